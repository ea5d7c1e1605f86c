/*
 * Drives one serial port and keeps a list of the machine's ports. The first listing runs on
 * another thread; takeFirstReading() collects it and must run before m_ports is read or replaced.
 * Afterwards a folder watch or a repeating timer leads to checkPorts(), which emits usbRefreshed()
 * only when the list differs. Bytes and fatal errors of the open port become bytesReceived() and
 * portClosed().
 */
#include "serialdevice.h"

#include "portfinder.h"

#include <QFileSystemWatcher>
#include <QSerialPortInfo>

SerialDevice::SerialDevice(QObject* parent, const QString& devFolder)
    : QObject(parent)
{
    // The lock is made here, on the thread that makes the device, before any reading starts.
    PortFinder::readingLock();
    m_firstReading = std::async(std::launch::async, &SerialDevice::machinePorts);

    // A plugged device makes several changes in /dev (the node, then its links): look once
    // they have settled.
    m_check.setSingleShot(true);
    m_check.setInterval(250);
    connect(&m_check, &QTimer::timeout, this, &SerialDevice::checkPorts);
    m_devWatcher = new QFileSystemWatcher(this);
    if (m_devWatcher->addPath(devFolder)) {
        // Each change restarts the running timer: changes at 0 and 100 ms give one check, at about
        // 350 ms.
        connect(m_devWatcher, &QFileSystemWatcher::directoryChanged, &m_check,
            qOverload<>(&QTimer::start));
    } else {
        // Without a watch on the folder, the ports are polled every two seconds instead.
        m_check.setSingleShot(false);
        m_check.setInterval(2000);
        m_check.start();
    }

    connect(&m_port, &QSerialPort::readyRead, this, [this] {
        const QByteArray data = m_port.readAll();
        if (!data.isEmpty())
            emit bytesReceived(data);
    });
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialDevice::onError);
}

SerialDevice::~SerialDevice()
{
    m_port.disconnect(this);
    m_port.close();
}

bool SerialDevice::openPort(const QString& portName, qint32 baudRate)
{
    closePort();
    m_port.setPortName(portName);
    if (!m_port.open(QIODevice::ReadWrite))
        return false;
    if (!m_port.setBaudRate(baudRate) || !m_port.setDataBits(QSerialPort::Data8)
        || !m_port.setParity(QSerialPort::NoParity) || !m_port.setStopBits(QSerialPort::OneStop)
        || !m_port.setFlowControl(QSerialPort::NoFlowControl)) {
        m_port.close();
        return false;
    }
    return true;
}

void SerialDevice::closePort()
{
    if (!m_port.isOpen())
        return;
    m_port.close();
    emit portClosed();
}

qint64 SerialDevice::writeBytes(const QByteArray& data)
{
    if (!m_port.isOpen())
        return -1;
    return m_port.write(data);
}

QList<QSerialPortInfo> SerialDevice::ports()
{
    takeFirstReading();
    return m_ports.ports;
}

void SerialDevice::setPortLister(std::function<QStringList()> lister)
{
    // Collected before the replacement: a first reading still pending would otherwise overwrite
    // the lister's result at the next call.
    takeFirstReading();
    m_lister = std::move(lister);
    m_ports = readPorts();
}

void SerialDevice::checkPorts()
{
    takeFirstReading();
    PortSet now = readPorts();
    if (now.texts == m_ports.texts)
        return;
    m_ports = std::move(now);
    emit usbRefreshed();
}

void SerialDevice::takeFirstReading()
{
    // get() waits for the thread if it is still reading and leaves the future invalid, so the
    // result is taken once and later calls change nothing.
    if (m_firstReading.valid())
        m_ports = m_firstReading.get();
}

SerialDevice::PortSet SerialDevice::readPorts() const
{
    if (m_lister)
        return { {}, m_lister() };
    return machinePorts();
}

void SerialDevice::onError(QSerialPort::SerialPortError error)
{
    // A port that fails to read or write, or whose device went away, is of no more use.
    const bool fatal = error == QSerialPort::ResourceError || error == QSerialPort::ReadError
        || error == QSerialPort::WriteError;
    if (!fatal || !m_port.isOpen())
        return;
    m_port.clearError();
    closePort();
}

SerialDevice::PortSet SerialDevice::machinePorts()
{
    PortSet set;
    set.ports = PortFinder::machinePorts();
    for (const QSerialPortInfo& info : qAsConst(set.ports)) {
        // One text per port, such as "/dev/ttyACM0 0483:5740" followed by the serial number, so a
        // different device at the same location still counts as a change.
        set.texts << QStringLiteral("%1 %2:%3 %4")
                         .arg(info.systemLocation())
                         .arg(info.vendorIdentifier(), 4, 16, QLatin1Char('0'))
                         .arg(info.productIdentifier(), 4, 16, QLatin1Char('0'))
                         .arg(info.serialNumber());
    }
    // Sorted, since checkPorts() compares the lists in order and a mere reordering is no change.
    set.texts.sort();
    return set;
}
