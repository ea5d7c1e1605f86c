// The thumbnail walk of the open folder: its start after the listers are filled, its stop before
// they change, and the window's side of its two signals.

#include "widget.h"

#include "diplaythumbnailthread.h"

#include <QListWidget>
#include <QTableWidget>

void Widget::startThumbnailThread()
{
    // The walk reads the lists on this thread and only loads and scales pictures on its own.
    m_diplayThumbnailThread = new DiplayThumbnailThread(m_listerWidget, m_lister2Widget);
    // Connected before the start, so no signal of the walk is lost.
    connect(m_diplayThumbnailThread, &DiplayThumbnailThread::addLabel, this,
        &Widget::slotLister2AddLabel);
    connect(m_diplayThumbnailThread, &DiplayThumbnailThread::refreshLister1, this,
        &Widget::slotRefreshLister1);
    if (!m_diplayThumbnailThread->isRunning())
        m_diplayThumbnailThread->start(QThread::InheritPriority);
}

void Widget::stopThumbnailThread()
{
    // Waits at most 5000 ms; a thread still running then is disposed of once it finishes, and
    // its late results are dropped.
    DiplayThumbnailThread::stopAndDispose(
        m_diplayThumbnailThread, DiplayThumbnailThread::defaultStopTimeoutMs);
}

void Widget::slotLister2AddLabel(int row, QLabel* label)
{
    ThumbnailRows::addTableLabel(m_lister2Widget, row, label);
}

void Widget::slotRefreshLister1(int row)
{
    ThumbnailRows::refreshListRow(m_listerWidget, row, m_diplayThumbnailThread);
}
