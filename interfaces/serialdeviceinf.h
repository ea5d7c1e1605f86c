#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPortInfo>
#include <QString>

// The serial device. object() emits:
//   usbRefreshed()            the set of serial ports of the machine changed
//   bytesReceived(QByteArray) bytes arrived on the open port
//   portClosed()              the open port was closed or went away
// The program itself only calls object(); the device link drives the other operations.
class SerialDeviceInf
{
public:
    // Opens the port of that name (a name like "ttyACM0" or a full path) at the given baud
    // rate, 8 data bits, no parity, one stop bit. False when it cannot be opened.
    virtual bool openPort(const QString& portName, qint32 baudRate) = 0;
    // Closes the port; harmless when it is not open.
    virtual void closePort() = 0;
    // Writes bytes to the open port; the number written, or -1 on failure.
    virtual qint64 writeBytes(const QByteArray& data) = 0;
    virtual QObject* object() = 0;
};

// Lookup of a serial port by its USB identifiers.
class SerialRS232VirInf
{
public:
    // The port whose USB vendor and product ids match; a null QSerialPortInfo when none does.
    virtual QSerialPortInfo findPort(int vendorId, int productId) = 0;
};

#define SerialDeviceInf_iid "com.qv.SerialDeviceInf"
Q_DECLARE_INTERFACE(SerialDeviceInf, SerialDeviceInf_iid)
#define SerialRS232VirInf_iid "com.qv.SerialRS232VirInf"
Q_DECLARE_INTERFACE(SerialRS232VirInf, SerialRS232VirInf_iid)
