#pragma once

#include <QObject>
#include <QVariant>

#include "iimagefile.h"
#include "ishotstore.h"

// Item data the listers give each new item (thumbnail list items; detail table column 1 items).
namespace ListerRole
{
enum : int
{
    ImageFile = Qt::UserRole + 1,   // the row's IImageFile*, as an integer of pointer width
    Label = Qt::UserRole + 2,       // detail table: a QLabel not yet in the table, likewise
    HasPicture = Qt::UserRole + 3,  // false or absent; true once the row has its picture
};

// The value a lister stores under ImageFile for file, and the file back from an item's value
// (nullptr where the item has none).
inline QVariant imageFileData(IImageFile* file)
{
    return QVariant::fromValue(reinterpret_cast<quintptr>(file));
}

inline IImageFile* imageFileOf(const QVariant& data)
{
    return reinterpret_cast<IImageFile*>(data.value<quintptr>());
}
}

// Thumbnail list: object() is a QListWidget.
class IImageLister
{
public:
    virtual QObject* object() = 0;
    virtual void setCollection(IShotStore* files) = 0;   // refill from files->files()
    virtual void selectImageFile(IImageFile* file) = 0;  // make that file's item current
};

// Detail table: object() is a QTableWidget; column 0 holds the picture, column 1 the name item.
class IImageLister2
{
public:
    virtual QObject* object() = 0;
    virtual void setCollection(IShotStore* files) = 0;
    virtual void selectImageFile(IImageFile* file) = 0;
};

#define IImageLister_iid "com.qv.IImageLister"
Q_DECLARE_INTERFACE(IImageLister, IImageLister_iid)
#define IImageLister2_iid "com.qv.IImageLister2"
Q_DECLARE_INTERFACE(IImageLister2, IImageLister2_iid)
