#include "thumbnaillist.h"

#include "thumbnaildelegate.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <limits>

namespace {
// An item that sorts by the place it is given (arrangeLike), not by its text.
class ThumbnailItem : public QListWidgetItem
{
public:
    using QListWidgetItem::QListWidgetItem;

    bool operator<(const QListWidgetItem& other) const override
    {
        const auto* item = dynamic_cast<const ThumbnailItem*>(&other);
        return item ? place < item->place : QListWidgetItem::operator<(other);
    }

    QVariant data(int role) const override
    {
        return role == ListerRole::HasPicture ? QVariant(hasPicture) : QListWidgetItem::data(role);
    }

    void setData(int role, const QVariant& value) override
    {
        // The mark is shown nowhere: setting it tells no view, which would measure the item again.
        if (role == ListerRole::HasPicture)
            hasPicture = value.toBool();
        else
            QListWidgetItem::setData(role, value);
    }

    int place = 0;
    bool hasPicture = false;
};
}

ThumbnailList::ThumbnailList(QWidget* parent)
    : QListWidget(parent)
    , m_placeholder(makePlaceholderIcon())
{
    setViewMode(QListView::IconMode);
    setIconSize(QSize(pictureWidth, pictureHeight));
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setUniformItemSizes(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideMiddle);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Thousands of shots on a card: lay them out in batches so the list answers at once.
    setLayoutMode(QListView::Batched);
    setItemDelegate(new ThumbnailDelegate(this));
    updateGrid();
}

void ThumbnailList::setCollection(IShotStore* files)
{
    const QList<IImageFile*> list = files ? files->files() : QList<IImageFile*>();
    clear();
    m_rowOfFile.clear();
    m_rowOfFile.reserve(list.size());

    for (IImageFile* file : list) {
        if (!file)
            continue;
        // Everything is set before the item joins the list: one insertion, no change signals.
        auto* item = new ThumbnailItem(m_placeholder, file->fileInfo().fileName());
        item->setData(ListerRole::ImageFile, ListerRole::imageFileData(file));
        m_rowOfFile.insert(file, count());
        addItem(item);
    }
}

QListWidgetItem* ThumbnailList::itemOf(IImageFile* file) const
{
    const auto found = m_rowOfFile.constFind(file);
    if (!file || found == m_rowOfFile.constEnd())
        return nullptr;
    QListWidgetItem* candidate = item(found.value());
    // Someone else may have changed the list since the fill: trust only a matching item.
    if (!candidate || ListerRole::imageFileOf(candidate->data(ListerRole::ImageFile)) != file)
        return nullptr;
    return candidate;
}

void ThumbnailList::arrangeLike(const QVector<IImageFile*>& files)
{
    QHash<IImageFile*, int> placeOf;
    placeOf.reserve(files.size());
    for (int place = 0; place < files.size(); ++place)
        placeOf.insert(files.at(place), place);
    for (int row = 0; row < count(); ++row) {
        auto* listItem = dynamic_cast<ThumbnailItem*>(item(row));
        if (!listItem)
            continue;
        IImageFile* file = ListerRole::imageFileOf(listItem->data(ListerRole::ImageFile));
        listItem->place = placeOf.value(file, std::numeric_limits<int>::max());
    }
    // A stable sort: items of equal place keep their order.
    sortItems(Qt::AscendingOrder);
    indexRows();
}

void ThumbnailList::indexRows()
{
    m_rowOfFile.clear();
    m_rowOfFile.reserve(count());
    for (int row = 0; row < count(); ++row)
        m_rowOfFile.insert(ListerRole::imageFileOf(item(row)->data(ListerRole::ImageFile)), row);
}

void ThumbnailList::selectImageFile(IImageFile* file)
{
    QListWidgetItem* target = itemOf(file);
    if (!target || target == currentItem())
        return;
    setCurrentItem(target);
    scrollToItem(target);
}

QIcon ThumbnailList::makePlaceholderIcon()
{
    // A soft card with a picture glyph, in the landscape shape of the camera's shots.
    const QSize size(pictureWidth, pictureWidth * 3 / 4);
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF card = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 1, -1, -1);
    QLinearGradient fill(card.topLeft(), card.bottomLeft());
    fill.setColorAt(0.0, QColor(0xee, 0xf0, 0xf3));
    fill.setColorAt(1.0, QColor(0xd6, 0xda, 0xe0));
    p.setPen(QPen(QColor(0xc3, 0xc8, 0xcf), 1));
    p.setBrush(fill);
    p.drawRoundedRect(card, 6, 6);

    const QColor glyph(0xa9, 0xb0, 0xba);
    p.setPen(Qt::NoPen);
    p.setBrush(glyph);
    const QPointF c = card.center();
    p.drawEllipse(QPointF(c.x() + 18, c.y() - 14), 7, 7);
    QPainterPath hills;
    hills.moveTo(c.x() - 34, c.y() + 22);
    hills.lineTo(c.x() - 12, c.y() - 6);
    hills.lineTo(c.x() + 2, c.y() + 10);
    hills.lineTo(c.x() + 12, c.y() + 2);
    hills.lineTo(c.x() + 34, c.y() + 22);
    hills.closeSubpath();
    p.drawPath(hills);
    p.end();
    return QIcon(pixmap);
}

void ThumbnailList::dataChanged(
    const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles)
{
    // Every cell is one grid cell with a picture box of the full icon size, whatever the picture:
    // a new picture changes no item's size, and measuring the item again (laying out its name)
    // for each of thousands of thumbnails is spared. Any other change is measured as usual.
    if (roles.size() == 1 && roles.first() == Qt::DecorationRole && gridSize().isValid()) {
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    QListWidget::dataChanged(topLeft, bottomRight, roles);
}

void ThumbnailList::changeEvent(QEvent* event)
{
    QListWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateGrid();
}

void ThumbnailList::updateGrid()
{
    // One cell: the picture box, one line of name under it, and a margin around both.
    const int margin = 8;
    const int textHeight = fontMetrics().height();
    setGridSize(QSize(pictureWidth + 2 * margin, pictureHeight + textHeight + 3 * margin));
}
