#pragma once

#include "app/devices/DeviceKind.h"
#include "app/devices/sms/SmsPort.h"

#include <memory>

class DeviceTimers;
class SensorsService;
struct PARA_DLG_DATA;
struct SMS_SETTINGS;

// The SMS kind: the one SMS service of the panel (the first SMS block, code 10067; later ones
// are ignored), the SMS callback and the SMS timer's step. The hub's timers drive it; with its
// GPS flag the service switches the sensors kind's GPS slot on.
//
// Threads: the service is set on the GUI thread while the panel is built, before the model thread
// starts; Process runs on the model thread, ProcessSms on the GUI thread. Owns the service.
class SmsService : public DeviceKind
{
public:
    SmsService(DeviceTimers& timers, SensorsService& sensors);

    void InstallFactories(OtherBlockTable& table) override;

    // Panel building: only while there is none; false otherwise. Tests put their own port here.
    bool SetService(std::unique_ptr<SmsPort> service);
    SmsPort* Service() const { return m_service.get(); }
    DeviceTimers& Timers() { return m_timers; }

    // The settings of an SMS block's parameter tables.
    static SMS_SETTINGS SettingsOf(const PARA_DLG_DATA& parameters);
    // An SMS block: the service on the spool of the project folder, its settings and its timer;
    // false when the panel has one already.
    bool BuildSmsBlock(const PARA_DLG_DATA& parameters);

    // Model thread: nothing while there is no service.
    void Process(unsigned char* in, int inLength, unsigned char* out, int outLength);
    // GUI thread: the SMS timer's step.
    void ProcessSms();

private:
    DeviceTimers& m_timers;
    SensorsService& m_sensors;
    std::unique_ptr<SmsPort> m_service;
};
