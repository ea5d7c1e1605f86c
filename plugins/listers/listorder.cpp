/*
 * Ties the table's sorted signal to a rearranging of the list, which is skipped while the sort
 * column is -1.
 */
#include "listorder.h"

#include "detailtable.h"
#include "thumbnaillist.h"

ListOrder::ListOrder(ThumbnailList* list, DetailTable* table)
    : QObject(table)
    , m_list(list)
    , m_table(table)
{
    connect(table, &DetailTable::sorted, this, &ListOrder::follow);
}

void ListOrder::follow()
{
    if (m_list && m_table && m_table->sortColumn() >= 0)
        m_list->arrangeLike(m_table->filesInRowOrder());
}
