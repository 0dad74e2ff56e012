#include "app/devices/serial/SerialService.h"

#include "app/devices/OtherBlockTable.h"

SerialService::SerialService(DeviceTimers& timers)
    : m_timers(timers)
{
}

void SerialService::InstallFactories(OtherBlockTable& table)
{
    table.SetFactory(kSerialBlock, [&table](const UI_PNL_OTH_BLK_STRUCT&, const PARA_DLG_DATA&) {
        table.ReportNotAvailable(kSerialBlock);
        return false;
    });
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
    for (const std::unique_ptr<SerialPort>& link : m_links)
        if (link)
            link->EnsureConnected();
}
