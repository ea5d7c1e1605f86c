#pragma once

#include "detailtable.h"
#include "listorder.h"
#include "thumbnaillist.h"

#include <QObject>
#include <QPointer>

// The two lister contracts share their operations' names, so each gets its own face that
// forwards to its widget.
class ThumbnailListerFace : public IImageLister
{
public:
    QObject* object() override { return m_list; }
    void setCollection(IShotStore* files) override;
    void selectImageFile(IImageFile* file) override;

protected:
    // The list takes the detail table's order after every fill.
    virtual void followTable() = 0;

    QPointer<ThumbnailList> m_list;
};

class DetailListerFace : public IImageLister2
{
public:
    QObject* object() override { return m_table; }
    void setCollection(IShotStore* files) override;
    void selectImageFile(IImageFile* file) override;

protected:
    QPointer<DetailTable> m_table;
};

// Plug-in entry: one root object for the thumbnail list and the detail table. The program takes
// both widgets into its window, which then owns them. The list shows the shots in the order of
// the table's rows: when the user sorts the table, the list follows.
class ListersPlugin : public QObject, public ThumbnailListerFace, public DetailListerFace
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.qv.Listers")
    Q_INTERFACES(IImageLister IImageLister2)

public:
    ListersPlugin();
    ~ListersPlugin() override;

protected:
    void followTable() override;

private:
    QPointer<ListOrder> m_order;
};
