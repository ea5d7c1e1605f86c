#pragma once

#include <QStyledItemDelegate>

// The detail table's picture column, whose cells hold the rows' picture labels as cell widgets.
// A table with thousands of them places every label again at each layout: a label simply fills
// its cell, with none of the text layout a general delegate does to place an editor. A label the
// table lets go of (its row removed) is deleted at once, not on a later round of the event loop,
// so that a refilled table does not pay for the old rows while its new pictures arrive.
class PictureCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
};
