#pragma once

#include "serialdeviceinf.h"

#include <QList>
#include <QObject>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <future>

class QFileSystemWatcher;

// The machine's serial device: one QSerialPort that the device link opens, reads and closes, and
// a watch on the set of serial ports. Serial ports come and go as nodes in /dev; when /dev cannot
// be watched the set is polled every two seconds. The first reading of the set (a walk over every
// tty of the system, tens of milliseconds on a large machine) runs on a thread of its own, so
// that it costs the program's start nothing; the set is taken from it when first needed.
class SerialDevice : public QObject, public SerialDeviceInf
{
    Q_OBJECT
    Q_INTERFACES(SerialDeviceInf)

public:
    // devFolder: the folder whose changes mean ports may have come or gone.
    explicit SerialDevice(
        QObject* parent = nullptr, const QString& devFolder = QStringLiteral("/dev"));
    ~SerialDevice() override;

    bool openPort(const QString& portName, qint32 baudRate) override;
    void closePort() override;
    qint64 writeBytes(const QByteArray& data) override;
    QObject* object() override { return this; }

    bool isOpen() const { return m_port.isOpen(); }
    // The machine's serial ports as last read (waits for the first reading if it still runs).
    // Empty when a port lister is set.
    QList<QSerialPortInfo> ports();
    // How the set of ports is read: by default one text per port of QSerialPortInfo.
    void setPortLister(std::function<QStringList()> lister);
    // Reads the set of ports and emits usbRefreshed when it differs from the last one read.
    void checkPorts();

signals:
    void usbRefreshed();
    void bytesReceived(QByteArray data);
    void portClosed();

private:
    // The ports of one reading, and one text per port (location, ids, serial number), sorted,
    // to tell two readings apart.
    struct PortSet
    {
        QList<QSerialPortInfo> ports;
        QStringList texts;
    };

    void onError(QSerialPort::SerialPortError error);
    void takeFirstReading();
    PortSet readPorts() const;
    static PortSet machinePorts();

    QSerialPort m_port;
    std::function<QStringList()> m_lister; // set by tests; the machine's ports otherwise
    std::future<PortSet> m_firstReading;
    PortSet m_ports;
    QFileSystemWatcher* m_devWatcher = nullptr;
    QTimer m_check;
};
