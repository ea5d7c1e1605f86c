#pragma once

#include <QStyledItemDelegate>

// Draws every thumbnail in a box of the list's full icon size, the picture sitting on the file
// name, so pictures of any shape line up and the names stay on one line across a row.
class ThumbnailDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
