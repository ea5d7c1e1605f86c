#pragma once

#include "idmm.h"
#include "linesplitter.h"

#include <QObject>
#include <QPointer>

#include <functional>

// The link to the camera over its USB serial port. It opens the camera's port through the
// serial device at 115200 baud, 8N1, and turns every text line the camera sends into message()
// and display(). It answers both device-link contracts.
class DeviceLink : public QObject, public IDmm, public IMyDmm
{
    Q_OBJECT
    Q_INTERFACES(IDmm IMyDmm)

public:
    static constexpr int cameraVendorId = 0x0483;
    static constexpr int cameraProductId = 0x5740;
    static constexpr qint32 baudRate = 115200;

    explicit DeviceLink(QObject* parent = nullptr);
    ~DeviceLink() override;

    QObject* object() override { return this; }
    // Opens the camera's port through the device; emits opened() before it returns true.
    // True without a second opened() when the link is open already.
    bool openDevice(SerialDeviceInf* port) override;
    // Closes the link and emits closed(); nothing when it is not open.
    void closeDevice() override;
    bool isDeviceOpen() override { return m_port != nullptr; }

    // Where the camera's port is: by default the port with the camera's USB ids; empty when
    // the camera is not there.
    void setPortLocator(std::function<QString()> locator);

signals:
    void opened();
    void closed();
    // One line of text from the camera.
    void message(QString text);
    // One reading; the record stays valid until the next reading.
    void display(const DmmData* data);

private slots:
    void onBytesReceived(const QByteArray& bytes);
    void onDevicePortClosed();

private:
    // Stops listening to the device and forgets it.
    void detach();
    // The link is closed: the last partial line goes out, then closed().
    void finish();
    void deliver(const QString& line);

    std::function<QString()> m_locator;
    SerialDeviceInf* m_port = nullptr;
    QPointer<QObject> m_portObject;
    LineSplitter m_splitter;
    DmmData m_reading;
};
