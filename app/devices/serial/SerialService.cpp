#include "app/devices/serial/SerialService.h"

#include "app/devices/DeviceTimers.h"
#include "app/devices/OtherBlockTable.h"
#include "app/devices/serial/SerialBlockSettings.h"
#include "app/devices/serial/SimAndroidSerial.h"

#include <QTimer>

SerialService::SerialService(DeviceTimers& timers)
    : m_timers(timers)
    , m_makeLink([] { return std::make_unique<SimAndroidSerial>(); })
{
}

SerialService::~SerialService() = default;

void SerialService::InstallFactories(OtherBlockTable& table)
{
    table.SetFactory(kSerialBlock, [this](const UI_PNL_OTH_BLK_STRUCT&, const PARA_DLG_DATA& p) {
        return BuildBlock(SerialBlockSettings::FromParameters(p));
    });
}

void SerialService::SetLinkMaker(LinkMaker maker)
{
    m_makeLink = std::move(maker);
}

bool SerialService::BuildBlock(const SerialBlockSettings& s)
{
    bool made = false;
    if (s.selector == SerialBlockSettings::kBluetoothSelector && !m_links[kBluetoothLink]) {
        std::unique_ptr<SimAndroidSerial> link = m_makeLink();
        link->InitializeBt(s.btName, s.btSecond, s.sendCapacity, s.receiveCapacity);
        made = SetLink(kBluetoothLink, std::move(link));
    } else if (s.selector == SerialBlockSettings::kUsbSelector && !m_links[kUsbLink]) {
        std::unique_ptr<SimAndroidSerial> link = m_makeLink();
        link->InitializeUsb(
            s.usbDeviceIndex, s.usbBaud, s.usbMode, 0, s.sendCapacity, s.receiveCapacity);
        made = SetLink(kUsbLink, std::move(link));
    }
    m_timers.AddSerialTimer(s.reconnectPeriodMs);
    return made;
}

bool SerialService::SetLink(int link, std::unique_ptr<SerialPort> port)
{
    if ((link != kUsbLink && link != kBluetoothLink) || m_links[link] || !port)
        return false;
    m_links[link] = std::move(port);
    return true;
}

SerialPort* SerialService::Link(int link) const
{
    return link == kUsbLink || link == kBluetoothLink ? m_links[link].get() : nullptr;
}

int SerialService::SendRecv(unsigned char* buffer, int length, bool send, int link)
{
    SerialPort* port = Link(link);
    return port ? port->SendRecv(buffer, length, send) : 0;
}

void SerialService::EnsureConnected()
{
    for (const int link : { kBluetoothLink, kUsbLink })
        if (m_links[link])
            m_links[link]->EnsureConnected();
    if (QTimer* timer = m_timers.SerialTimer())
        timer->start();
}
