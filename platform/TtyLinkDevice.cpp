#include "platform/TtyLinkDevice.h"

bool TtyLinkDevice::OpenUsb(
    int vendorId, int productId, int baud, int lineConfiguration, int controlCode)
{
    m_device.SelectDevice(productId, vendorId);
    m_dtrKnown = false;
    return m_device.Open(baud, lineConfiguration, controlCode) > 0;
}

bool TtyLinkDevice::OpenPath(const std::string& path, int baud)
{
    m_device.SelectPath(path);
    m_dtrKnown = false;
    return m_device.Open(baud, 0, 0) > 0;
}

void TtyLinkDevice::SetDtr(bool on)
{
    if (m_dtrKnown && m_dtrOn == on)
        return;
    m_device.SetDtr(on);
    m_dtrKnown = true;
    m_dtrOn = on;
}

void TtyLinkDevice::Close()
{
    m_device.Close();
    m_dtrKnown = false;
}
