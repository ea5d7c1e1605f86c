#pragma once

#include "devicelink.h"
#include "serialdevice.h"

#include <QObject>

// The serial device and the device link both name their first operation object(); each gets a
// face of its own that forwards to the real object.
class SerialDeviceFace : public SerialDeviceInf
{
public:
    bool openPort(const QString& portName, qint32 baudRate) override
    {
        return m_device.openPort(portName, baudRate);
    }
    void closePort() override { m_device.closePort(); }
    qint64 writeBytes(const QByteArray& data) override { return m_device.writeBytes(data); }
    QObject* object() override { return &m_device; }

protected:
    SerialDevice m_device;
};

class DeviceLinkFace : public IDmm, public IMyDmm
{
public:
    QObject* object() override { return &m_link; }
    bool openDevice(SerialDeviceInf* port) override { return m_link.openDevice(port); }
    void closeDevice() override { m_link.closeDevice(); }
    bool isDeviceOpen() override { return m_link.isDeviceOpen(); }

protected:
    DeviceLink m_link;
};

// Plug-in entry: the serial device, the port lookup and the device link of the camera.
class DevicePlugin : public QObject,
                     public SerialDeviceFace,
                     public SerialRS232VirInf,
                     public DeviceLinkFace
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.qv.Device")
    Q_INTERFACES(SerialDeviceInf SerialRS232VirInf IDmm IMyDmm)

public:
    DevicePlugin();
    ~DevicePlugin() override;

    QSerialPortInfo findPort(int vendorId, int productId) override;
};
