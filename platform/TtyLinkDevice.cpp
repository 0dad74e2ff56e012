#include "platform/TtyLinkDevice.h"

bool TtyLinkDevice::OpenUsb(
    int vendorId, int productId, int baud, int lineConfiguration, int controlCode)
{
    m_device.SelectDevice(productId, vendorId);
    return m_device.Open(baud, lineConfiguration, controlCode) > 0;
}

bool TtyLinkDevice::OpenPath(const std::string& path, int baud)
{
    m_device.SelectPath(path);
    return m_device.Open(baud, 0, 0) > 0;
}
