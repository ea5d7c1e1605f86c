#include "picturecelldelegate.h"

#include <QWidget>

void PictureCellDelegate::updateEditorGeometry(
    QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

void PictureCellDelegate::destroyEditor(QWidget* editor, const QModelIndex&) const
{
    // The table has already hidden it and forgotten it.
    delete editor;
}
