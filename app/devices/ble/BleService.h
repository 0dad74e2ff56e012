#pragma once

#include "app/devices/DeviceKind.h"
#include "app/devices/ble/BlePort.h"

#include <memory>

// The BLE kind: the one BLE client of the panel (the first BLE block, code 10069) and the BLE
// callback. This build has no BLE client class: a BLE block is reported once as not available
// and the callback does nothing.
//
// Threads: the client is set on the GUI thread while the panel is built, before the model thread
// starts; Process runs on the model thread. Owns the client.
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
