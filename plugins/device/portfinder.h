#pragma once

#include <QSerialPortInfo>
#include <QString>
#include <QVector>

#include <mutex>

// Finds a serial port by the USB vendor and product ids of its device.
namespace PortFinder {
// What the lookup needs to know of one port.
struct PortIds
{
    QString name;
    bool hasVendorId = false;
    quint16 vendorId = 0;
    bool hasProductId = false;
    quint16 productId = 0;
};

// The index of the first port whose ids both match, or -1. Ids outside 0..65535 match nothing.
int match(const QVector<PortIds>& ports, int vendorId, int productId);
PortIds idsOf(const QSerialPortInfo& port);
// The matching port of ports, the first by name when there are several; a null info if none.
QSerialPortInfo findPort(QList<QSerialPortInfo> ports, int vendorId, int productId);
// The same among the machine's ports, read now.
QSerialPortInfo findPort(int vendorId, int productId);
// The machine's serial ports, read now. One reading at a time in the process: libudev, which
// reads them, keeps shared state that two threads reading at once would race on.
QList<QSerialPortInfo> machinePorts();
// The lock of those readings. One for the whole process, however many copies of this plug-in it
// has loaded (the program's tests load several): the application object keeps it. The first call
// makes it, and must come before any reading on another thread starts.
std::mutex& readingLock();
}
