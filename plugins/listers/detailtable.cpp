#include "detailtable.h"

#include "filedetailitem.h"
#include "nameitem.h"
#include "picturecelldelegate.h"

#include <QDateTime>
#include <QEvent>
#include <QHeaderView>
#include <QLocale>

DetailTable::DetailTable(QWidget* parent)
    : QTableWidget(0, ColumnCount, parent)
{
    // The picture column needs no title: its pictures say what they are.
    setHorizontalHeaderLabels({ QString(), tr("Name"), tr("Date"), tr("Size") });
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setShowGrid(false);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideMiddle);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setItemDelegateForColumn(PictureColumn, new PictureCellDelegate(this));

    QHeaderView* header = horizontalHeader();
    header->setHighlightSections(false);
    header->setSectionResizeMode(PictureColumn, QHeaderView::Fixed);
    header->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(DateColumn, QHeaderView::Interactive);
    header->setSectionResizeMode(SizeColumn, QHeaderView::Interactive);
    horizontalHeaderItem(SizeColumn)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A first click shows the newest or the largest shots first, names from A.
    horizontalHeaderItem(DateColumn)->setData(Qt::InitialSortOrderRole, Qt::DescendingOrder);
    horizontalHeaderItem(SizeColumn)->setData(Qt::InitialSortOrderRole, Qt::DescendingOrder);
    // The header flips its indicator on a click; the table sorts when the indicator changes.
    header->setSectionsClickable(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setSortIndicatorShown(true);
    connect(header, &QHeaderView::sortIndicatorChanged, this, &DetailTable::sortIndicatorChanged);
    updateGeometryHints();
}

void DetailTable::setCollection(IShotStore* files)
{
    const QList<IImageFile*> list = files ? files->files() : QList<IImageFile*>();
    // Dropping the rows frees their items, and with them the labels that never became cell
    // widgets; the labels that did go with their rows.
    setRowCount(0);
    m_rowOfFile.clear();
    m_rowOfFile.reserve(list.size());

    int rows = 0;
    for (IImageFile* file : list)
        rows += file ? 1 : 0;
    setRowCount(rows);

    int row = 0;
    for (IImageFile* file : list) {
        if (!file)
            continue;
        const QFileInfo info = file->fileInfo();
        const QString path = info.absoluteFilePath();
        setItem(row, NameColumn, new NameItem(file, info.fileName()));
        setItem(row, DateColumn, new FileDetailItem(FileDetailItem::Date, path));
        setItem(row, SizeColumn, new FileDetailItem(FileDetailItem::Size, path));
        m_rowOfFile.insert(file, row);
        ++row;
    }
    if (m_sortColumn >= 0)
        sortRows();
}

QVector<IImageFile*> DetailTable::filesInRowOrder() const
{
    QVector<IImageFile*> files;
    files.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row) {
        const QTableWidgetItem* name = item(row, NameColumn);
        files.append(name ? ListerRole::imageFileOf(name->data(ListerRole::ImageFile)) : nullptr);
    }
    return files;
}

void DetailTable::sortIndicatorChanged(int column, Qt::SortOrder order)
{
    if (column == m_sortColumn && order == m_sortOrder)
        return;
    // The picture column has nothing to sort by: the indicator goes back where it was.
    if (column != NameColumn && column != DateColumn && column != SizeColumn) {
        horizontalHeader()->setSortIndicator(m_sortColumn, m_sortOrder);
        return;
    }
    m_sortColumn = column;
    m_sortOrder = order;
    sortRows();
}

void DetailTable::sortRows()
{
    // The pictures (cell widgets) and the selection move with their rows.
    sortItems(m_sortColumn, m_sortOrder);
    indexRows();
    emit sorted();
}

void DetailTable::indexRows()
{
    m_rowOfFile.clear();
    m_rowOfFile.reserve(rowCount());
    const QVector<IImageFile*> files = filesInRowOrder();
    for (int row = 0; row < files.size(); ++row)
        m_rowOfFile.insert(files.at(row), row);
}

int DetailTable::rowOf(IImageFile* file) const
{
    const auto found = m_rowOfFile.constFind(file);
    if (!file || found == m_rowOfFile.constEnd())
        return -1;
    const QTableWidgetItem* name = item(found.value(), NameColumn);
    // Someone else may have changed the table since the fill: trust only a matching row.
    if (!name || ListerRole::imageFileOf(name->data(ListerRole::ImageFile)) != file)
        return -1;
    return found.value();
}

void DetailTable::selectImageFile(IImageFile* file)
{
    const int row = rowOf(file);
    if (row < 0 || (currentIndex().isValid() && currentRow() == row))
        return;
    setCurrentCell(row, NameColumn);
    scrollToItem(item(row, NameColumn));
}

QString DetailTable::dateText(const QDateTime& time)
{
    return QLocale().toString(time, QLocale::ShortFormat);
}

QString DetailTable::sizeText(qint64 bytes)
{
    // The same text as the information panel and the report give the file size.
    return QStringLiteral("%1 KB").arg(QLocale().toString(bytes / 1024.0, 'f', 1));
}

void DetailTable::changeEvent(QEvent* event)
{
    QTableWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateGeometryHints();
}

void DetailTable::updateGeometryHints()
{
    const int margin = 4;
    verticalHeader()->setDefaultSectionSize(qMax(pictureSize, fontMetrics().height()) + margin);
    setColumnWidth(PictureColumn, pictureSize + 2 * margin);
    // Wide enough for a typical date and size of the default locale without measuring every row.
    const QDateTime sample(QDate(2024, 12, 28), QTime(23, 58, 59));
    const int padding = 3 * fontMetrics().averageCharWidth();
    setColumnWidth(DateColumn, fontMetrics().horizontalAdvance(dateText(sample)) + padding);
    setColumnWidth(SizeColumn, fontMetrics().horizontalAdvance(sizeText(888888888)) + padding);
}
