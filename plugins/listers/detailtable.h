#pragma once

#include "iimagelister.h"

#include <QHash>
#include <QTableWidget>
#include <QVector>

// The detail table: one row per shot of the collection, with the picture (put in by the program),
// the file name, the date and time and the size. Filling it reads only the files' information;
// nothing is decoded. The rows keep the collection's order until the user sorts them by a column
// (a click on its header; again for the other direction); from then on every fill is sorted the
// same way. The sort follows the header's sort indicator, so whoever sets the indicator sorts.
class DetailTable : public QTableWidget, public IImageLister2
{
    Q_OBJECT
    Q_INTERFACES(IImageLister2)

public:
    enum Column { PictureColumn, NameColumn, DateColumn, SizeColumn, ColumnCount };
    static constexpr int pictureSize = 34;

    explicit DetailTable(QWidget* parent = nullptr);

    QObject* object() override { return this; }
    void setCollection(IShotStore* files) override;
    // Makes the file's row current; reports no row change when it already is.
    void selectImageFile(IImageFile* file) override;

    // The row of a file of the current fill, or -1.
    int rowOf(IImageFile* file) const;
    // The files of the rows, top to bottom.
    QVector<IImageFile*> filesInRowOrder() const;
    // The column the rows are sorted by, or -1 while they keep the collection's order.
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // The texts of the date and size cells, in the default locale.
    static QString dateText(const QDateTime& time);
    static QString sizeText(qint64 bytes);

signals:
    // The rows were sorted anew.
    void sorted();

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateGeometryHints();
    void sortIndicatorChanged(int column, Qt::SortOrder order);
    void sortRows();
    void indexRows();

    QHash<IImageFile*, int> m_rowOfFile;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
