#include "serialdevice.h"

#include <QFileSystemWatcher>
#include <QSerialPortInfo>

SerialDevice::SerialDevice(QObject* parent, const QString& devFolder)
    : QObject(parent)
    , m_lister(&SerialDevice::machinePorts)
{
    m_ports = m_lister();

    // A plugged device makes several changes in /dev (the node, then its links): look once
    // they have settled.
    m_check.setSingleShot(true);
    m_check.setInterval(250);
    connect(&m_check, &QTimer::timeout, this, &SerialDevice::checkPorts);
    m_devWatcher = new QFileSystemWatcher(this);
    if (m_devWatcher->addPath(devFolder)) {
        connect(m_devWatcher, &QFileSystemWatcher::directoryChanged, &m_check,
            qOverload<>(&QTimer::start));
    } else {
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

void SerialDevice::setPortLister(std::function<QStringList()> lister)
{
    m_lister = std::move(lister);
    m_ports = m_lister();
}

void SerialDevice::checkPorts()
{
    const QStringList now = m_lister();
    if (now == m_ports)
        return;
    m_ports = now;
    emit usbRefreshed();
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

QStringList SerialDevice::machinePorts()
{
    QStringList ports;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : infos) {
        ports << QStringLiteral("%1 %2:%3 %4")
                     .arg(info.systemLocation())
                     .arg(info.vendorIdentifier(), 4, 16, QLatin1Char('0'))
                     .arg(info.productIdentifier(), 4, 16, QLatin1Char('0'))
                     .arg(info.serialNumber());
    }
    ports.sort();
    return ports;
}
