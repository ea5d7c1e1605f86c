// The window's handling of the outside world other than shots, forwarded to its DeviceController:
// the action dispatch, the device link and its serial port, the removable drives, the message
// list and the user manual.

#include "widget.h"

#include "devicecontroller.h"

#include <QAction>

void Widget::slotAction()
{
    m_device->trigger(qobject_cast<QAction*>(sender()), m_language);
}

void Widget::slotDmmOpened()
{
    m_device->linkOpened();
}

void Widget::slotDmmClosed()
{
    m_device->linkClosed();
}

void Widget::slotMessage(QString msg)
{
    m_device->addMessage(msg);
}

void Widget::slotDmmDisplay(const DmmData* data)
{
    // This window shows no readings.
    Q_UNUSED(data)
}

void Widget::slotUSBRefreshed()
{
    m_device->refreshPort();
}

void Widget::slotDisksFresh(int count)
{
    Q_UNUSED(count)
    m_device->listDrives();
}

void Widget::slotLstDriverItemClicked(QListWidgetItem* item)
{
    m_device->openDrive(item);
}

void Widget::on_actionClearMsg_triggered()
{
    m_device->clearMessages();
}

void Widget::on_actionManual_triggered()
{
    m_device->openManual();
}

void Widget::on_actionTest_triggered() { }
