/*
 * Registers the factory for BLE blocks and passes the model's calls to the one client it made. The
 * factory reads the settings, builds the client and stores it through SetClient; Process then
 * finds it there.
 */
#include "app/devices/ble/BleService.h"

#include "app/devices/OtherBlockTable.h"
#include "app/devices/ble/BleBlockSettings.h"
#include "app/devices/ble/SimBleClient.h"

void BleService::InstallFactories(OtherBlockTable& table)
{
    table.SetFactory(
        kBleBlock, [this](const UI_PNL_OTH_BLK_STRUCT&, const PARA_DLG_DATA& parameters) {
            // Tested before anything is built, because constructing a SimBleClient already starts
            // its link worker's thread.
            if (m_client)
                return false; // one client per panel: later BLE blocks are ignored
            const BleBlockSettings s = BleBlockSettings::FromParameters(parameters);
            const int* n = s.numbers;
            return SetClient(std::make_unique<SimBleClient>(n[0], n[1], n[2], n[3], n[4], n[5],
                n[6], s.list1, s.list2, s.window, s.tcp, s.serverAddress, s.serverPort,
                s.cipherType, s.keyText));
        });
}

bool BleService::SetClient(std::unique_ptr<BlePort> client)
{
    // A refused client is destroyed on return, as the caller has given up its ownership.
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
