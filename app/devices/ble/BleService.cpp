#include "app/devices/ble/BleService.h"

#include "app/devices/OtherBlockTable.h"

void BleService::InstallFactories(OtherBlockTable& table)
{
    table.SetFactory(kBleBlock, [&table](const UI_PNL_OTH_BLK_STRUCT&, const PARA_DLG_DATA&) {
        table.ReportNotAvailable(kBleBlock);
        return false;
    });
}

bool BleService::SetClient(std::unique_ptr<BlePort> client)
{
    if (m_client || !client)
        return false;
    m_client = std::move(client);
    return true;
}

void BleService::Process(const unsigned char* in, int inLength, unsigned char* out1, int out1Length,
    unsigned char* out2, int out2Length, int command)
{
    if (m_client)
        m_client->Process(in, inLength, out1, out1Length, out2, out2Length, command);
}
