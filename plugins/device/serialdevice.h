#pragma once

#include "serialdeviceinf.h"

#include <QObject>
#include <QSerialPort>
#include <QStringList>
#include <QTimer>

#include <functional>

class QFileSystemWatcher;

// The machine's serial device: one QSerialPort that the device link opens, reads and closes, and
// a watch on the set of serial ports. Serial ports come and go as nodes in /dev; when /dev cannot
// be watched the set is polled every two seconds.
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
    // How the set of ports is read: by default one text per port of QSerialPortInfo.
    void setPortLister(std::function<QStringList()> lister);
    // Reads the set of ports and emits usbRefreshed when it differs from the last one read.
    void checkPorts();

signals:
    void usbRefreshed();
    void bytesReceived(QByteArray data);
    void portClosed();

private:
    void onError(QSerialPort::SerialPortError error);
    static QStringList machinePorts();

    QSerialPort m_port;
    std::function<QStringList()> m_lister;
    QStringList m_ports;
    QFileSystemWatcher* m_devWatcher = nullptr;
    QTimer m_check;
};
