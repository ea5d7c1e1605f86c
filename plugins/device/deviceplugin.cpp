#include "deviceplugin.h"

#include "portfinder.h"

DevicePlugin::DevicePlugin() = default;

DevicePlugin::~DevicePlugin()
{
    // The link goes first: let it close the port while the device still exists.
    m_link.closeDevice();
}

QSerialPortInfo DevicePlugin::findPort(int vendorId, int productId)
{
    // The ports the serial device read last: its watch on /dev keeps them current, and reading
    // them again (a walk over every tty of the system) would cost the start-up as much again.
    return PortFinder::findPort(m_device.ports(), vendorId, productId);
}
