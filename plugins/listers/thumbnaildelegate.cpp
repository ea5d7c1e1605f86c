#include "thumbnaildelegate.h"

#include <QAbstractItemView>

void ThumbnailDelegate::initStyleOption(
    QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The base shrinks the decoration to the icon's own size; keep the whole box instead and
    // let the icon sit at its bottom.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option->widget))
        option->decorationSize = view->iconSize();
    option->decorationAlignment = Qt::AlignHCenter | Qt::AlignBottom;
    option->textElideMode = Qt::ElideMiddle;
}
