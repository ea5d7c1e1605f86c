/*
 * Lists the machine's serial ports under a process-wide lock, sorts them by name and returns the
 * first whose USB ids match.
 */
#include "portfinder.h"

#include <QCoreApplication>
#include <QVariant>

#include <algorithm>

namespace PortFinder {

int match(const QVector<PortIds>& ports, int vendorId, int productId)
{
    for (int i = 0; i < ports.size(); ++i) {
        const PortIds& port = ports.at(i);
        // The 16-bit ids are widened rather than the arguments narrowed: 0x10483 would otherwise
        // be cut to 0x0483 and match.
        if (port.hasVendorId && port.hasProductId && int(port.vendorId) == vendorId
            && int(port.productId) == productId) {
            return i;
        }
    }
    return -1;
}

PortIds idsOf(const QSerialPortInfo& port)
{
    return { port.portName(), port.hasVendorIdentifier(), port.vendorIdentifier(),
        port.hasProductIdentifier(), port.productIdentifier() };
}

QSerialPortInfo findPort(QList<QSerialPortInfo> ports, int vendorId, int productId)
{
    std::sort(ports.begin(), ports.end(), [](const QSerialPortInfo& a, const QSerialPortInfo& b) {
        return a.portName() < b.portName();
    });
    QVector<PortIds> ids;
    ids.reserve(ports.size());
    for (const QSerialPortInfo& port : ports)
        ids.append(idsOf(port));
    // ids was filled in the sorted order, so the index found there also fits ports.
    const int found = match(ids, vendorId, productId);
    return found < 0 ? QSerialPortInfo() : ports.at(found);
}

QSerialPortInfo findPort(int vendorId, int productId)
{
    return findPort(machinePorts(), vendorId, productId);
}

QList<QSerialPortInfo> machinePorts()
{
    std::lock_guard<std::mutex> lock(readingLock());
    return QSerialPortInfo::availablePorts();
}

std::mutex& readingLock()
{
    static std::mutex withoutApplication;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return withoutApplication;
    // The mutex's address is kept as an integer in a dynamic property of the application, where
    // each copy of the plug-in finds it; a static alone could give each copy a mutex of its own.
    const char* name = "kelvo.serialPortReadingLock";
    QVariant kept = application->property(name);
    if (!kept.isValid()) {
        // Lives as long as the process: a copy of the plug-in may still read after another
        // copy is unloaded.
        kept = QVariant::fromValue(reinterpret_cast<quintptr>(new std::mutex));
        application->setProperty(name, kept);
    }
    return *reinterpret_cast<std::mutex*>(kept.value<quintptr>());
}

}
