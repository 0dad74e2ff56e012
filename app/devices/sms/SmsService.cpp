#include "app/devices/sms/SmsService.h"

#include "app/devices/OtherBlockTable.h"

SmsService::SmsService(DeviceTimers& timers)
    : m_timers(timers)
{
}

void SmsService::InstallFactories(OtherBlockTable& table)
{
    table.SetFactory(kSmsBlock, [&table](const UI_PNL_OTH_BLK_STRUCT&, const PARA_DLG_DATA&) {
        table.ReportNotAvailable(kSmsBlock);
        return false;
    });
}

bool SmsService::SetService(std::unique_ptr<SmsPort> service)
{
    if (m_service || !service)
        return false;
    m_service = std::move(service);
    return true;
}

void SmsService::Process(unsigned char* in, int inLength, unsigned char* out, int outLength)
{
    if (m_service)
        m_service->Process(in, inLength, out, outLength);
}

void SmsService::ProcessSms()
{
    if (m_service)
        m_service->ProcessSms();
}
