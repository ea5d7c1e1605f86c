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
    return PortFinder::findPort(vendorId, productId);
}
