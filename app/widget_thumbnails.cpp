// The window's side of the thumbnail walk's two signals, which the browse controller handles.

#include "widget.h"

void Widget::slotLister2AddLabel(int row, QLabel* label)
{
    m_browse->addTableLabel(row, label);
}

void Widget::slotRefreshLister1(int row)
{
    m_browse->refreshListRow(row);
}
