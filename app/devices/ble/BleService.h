#pragma once

#include "app/devices/DeviceKind.h"
#include "app/devices/ble/BlePort.h"

#include <memory>

// The BLE kind: the one BLE client of the panel (SimBleClient, made by the first BLE block, code
// 10069; later BLE blocks are ignored) and the BLE callback, which does nothing while the panel
// has no client.
//
// Threads: the client is set on the GUI thread while the panel is built, before the model thread
// starts; Process runs on the model thread. Owns the client (deleted with the hub, after the
// model thread has ended).
class BleService : public DeviceKind
{
public:
    void InstallFactories(OtherBlockTable& table) override;

    // Panel building: only while there is none; false otherwise.
    bool SetClient(std::unique_ptr<BlePort> client);
    BlePort* Client() const { return m_client.get(); }

    // Model thread: nothing while there is no client.
    void Process(const unsigned char* in, int inLength, unsigned char* out1, int out1Length,
        unsigned char* out2, int out2Length, int command);

private:
    std::unique_ptr<BlePort> m_client;
};
