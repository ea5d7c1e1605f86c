#pragma once

#include <QObject>
#include <QPointer>

class DetailTable;
class ThumbnailList;

// Keeps the thumbnail list in the order of the detail table's rows. Both keep the collection's
// order until the user sorts the table; from then on the list follows every sort, and takes the
// table's order again after each fill (whichever of the two is filled last).
class ListOrder : public QObject
{
    Q_OBJECT

public:
    // Lives as long as the table (its parent).
    ListOrder(ThumbnailList* list, DetailTable* table);

    // Puts the list in the table's order now, if the table is sorted.
    void follow();

private:
    QPointer<ThumbnailList> m_list;
    QPointer<DetailTable> m_table;
};
