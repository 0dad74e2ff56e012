#pragma once

#include "app/devices/DeviceKind.h"
#include "app/devices/sms/SmsPort.h"

#include <memory>

class DeviceTimers;

// The SMS kind: the one SMS service of the panel (the first SMS block, code 10067), the SMS
// callback and the SMS timer's step. The hub's timers drive it. This build has no SMS service
// class: an SMS block is reported once as not available and the callback does nothing.
//
// Threads: the service is set on the GUI thread while the panel is built, before the model thread
// starts; Process runs on the model thread, ProcessSms on the GUI thread. Owns the service.
class SmsService : public DeviceKind
{
public:
    explicit SmsService(DeviceTimers& timers);

    void InstallFactories(OtherBlockTable& table) override;

    // Panel building: only while there is none; false otherwise.
    bool SetService(std::unique_ptr<SmsPort> service);
    SmsPort* Service() const { return m_service.get(); }
    DeviceTimers& Timers() { return m_timers; }

    // Model thread: nothing while there is no service.
    void Process(unsigned char* in, int inLength, unsigned char* out, int outLength);
    // GUI thread: the SMS timer's step.
    void ProcessSms();

private:
    DeviceTimers& m_timers;
    std::unique_ptr<SmsPort> m_service;
};
