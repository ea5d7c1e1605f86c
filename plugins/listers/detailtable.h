#pragma once

#include "iimagelister.h"

#include <QHash>
#include <QTableWidget>

// The detail table: one row per shot of the collection, in the collection's order, with the
// picture (put in by the program), the file name, the date and time and the size. Filling it
// reads only the files' information; nothing is decoded.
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

    // The texts of the date and size cells, in the default locale.
    static QString dateText(const QDateTime& time);
    static QString sizeText(qint64 bytes);

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateGeometryHints();

    QHash<IImageFile*, int> m_rowOfFile;
};
