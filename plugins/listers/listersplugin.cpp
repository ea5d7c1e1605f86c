/*
 * Builds the list, the table and the ListOrder between them, and forwards each face's calls to its
 * widget through QPointers, so a call after the window has deleted a widget does nothing.
 */
#include "listersplugin.h"

#include <QCoreApplication>

void ThumbnailListerFace::setCollection(IShotStore* files)
{
    if (m_list)
        m_list->setCollection(files);
    // The fill has just put the items in the collection's order, so a sorted table's order must be
    // applied again.
    followTable();
}

void ThumbnailListerFace::selectImageFile(IImageFile* file)
{
    if (m_list)
        m_list->selectImageFile(file);
}

void DetailListerFace::setCollection(IShotStore* files)
{
    if (m_table)
        m_table->setCollection(files);
}

void DetailListerFace::selectImageFile(IImageFile* file)
{
    if (m_table)
        m_table->selectImageFile(file);
}

ListersPlugin::ListersPlugin()
{
    m_list = new ThumbnailList;
    m_table = new DetailTable;
    m_order = new ListOrder(m_list, m_table);
}

void ListersPlugin::followTable()
{
    if (m_order)
        m_order->follow();
}

ListersPlugin::~ListersPlugin()
{
    // Widgets that no window took are ours; after the application is gone they are left alone.
    if (!QCoreApplication::instance())
        return;
    if (m_list && !m_list->parent())
        delete m_list.data();
    if (m_table && !m_table->parent())
        delete m_table.data();
}
