/*
 * Ties the device's signals to a line splitter: bytes arriving on the open port become lines, and
 * each line goes out as message() and then display(). m_port marks the link as open; closing from
 * either side runs detach() and then finish(), so closed() comes last, after any partial line.
 */
#include "devicelink.h"

#include "portfinder.h"

DeviceLink::DeviceLink(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<const DmmData*>("const DmmData*");
    m_locator
        = [] { return PortFinder::findPort(cameraVendorId, cameraProductId).systemLocation(); };
}

DeviceLink::~DeviceLink()
{
    // The device may already be gone with its plug-in: only let go of its signals.
    if (m_portObject)
        m_portObject->disconnect(this);
}

void DeviceLink::setPortLocator(std::function<QString()> locator)
{
    m_locator = std::move(locator);
}

bool DeviceLink::openDevice(SerialDeviceInf* port)
{
    if (m_port)
        return true;
    if (!port || !port->object())
        return false;
    const QString location = m_locator ? m_locator() : QString();
    if (location.isEmpty() || !port->openPort(location, baudRate))
        return false;

    // The device is reached through its contract: connect by the signals it documents.
    QObject* device = port->object();
    connect(device, SIGNAL(bytesReceived(QByteArray)), this, SLOT(onBytesReceived(QByteArray)));
    connect(device, SIGNAL(portClosed()), this, SLOT(onDevicePortClosed()));
    connect(device, SIGNAL(destroyed()), this, SLOT(onDevicePortClosed()));
    m_port = port;
    m_portObject = device;
    m_splitter = LineSplitter();
    emit opened();
    return true;
}

void DeviceLink::closeDevice()
{
    if (!m_port)
        return;
    // detach() clears both members, so the pointer is kept first; it is null if the device object
    // is gone. Detaching before closePort() matters: a portClosed() emitted there would otherwise
    // reach onDevicePortClosed() and closed() would go out twice.
    SerialDeviceInf* port = m_portObject ? m_port : nullptr;
    detach();
    if (port)
        port->closePort();
    finish();
}

void DeviceLink::onBytesReceived(const QByteArray& bytes)
{
    const QStringList lines = m_splitter.feed(bytes);
    for (const QString& line : lines)
        deliver(line);
}

void DeviceLink::onDevicePortClosed()
{
    if (!m_port)
        return;
    detach();
    finish();
}

void DeviceLink::detach()
{
    if (m_portObject)
        m_portObject->disconnect(this);
    m_portObject = nullptr;
    m_port = nullptr;
}

void DeviceLink::finish()
{
    const QString rest = m_splitter.flush();
    if (!rest.isEmpty())
        deliver(rest);
    emit closed();
}

void DeviceLink::deliver(const QString& line)
{
    // One record is reused for every reading, so a receiver that keeps the pointer sees the next
    // line's values; copy what must last.
    m_reading.line = line;
    m_reading.time = QDateTime::currentDateTime();
    emit message(line);
    emit display(&m_reading);
}
