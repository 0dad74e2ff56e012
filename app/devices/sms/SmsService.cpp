/*
 * Builds the panel's SMS service from a block's parameters and hands the model's SMS callback and
 * the timer's step on to it. The factory installed for kSmsBlock leads to BuildSmsBlock, which
 * initialises the service before storing it and adding its timer. Process and ProcessSms both go
 * through m_service, which is set once and not replaced, and do nothing while it is null.
 */
#include "app/devices/sms/SmsService.h"

#include "app/core/DataSingleton.h"
#include "app/devices/BlockParameters.h"
#include "app/devices/DeviceTimers.h"
#include "app/devices/OtherBlockTable.h"
#include "app/devices/sensors/SensorsService.h"
#include "app/devices/sms/SimAndroidSms.h"
#include "platform/Assets.h"
#include "platform/devices/SmsSpool.h"

#include <algorithm>
#include <limits>

SmsService::SmsService(DeviceTimers& timers, SensorsService& sensors)
    : m_timers(timers)
    , m_sensors(sensors)
{
}

void SmsService::InstallFactories(OtherBlockTable& table)
{
    // The factory holds `this`, so the table must not call it after this object is gone.
    table.SetFactory(kSmsBlock,
        [this](const UI_PNL_OTH_BLK_STRUCT&, const PARA_DLG_DATA& p) { return BuildSmsBlock(p); });
}

bool SmsService::SetService(std::unique_ptr<SmsPort> service)
{
    // The parameter owns the port, so a refused one is destroyed on return and the first stays.
    if (m_service || !service)
        return false;
    m_service = std::move(service);
    return true;
}

SMS_SETTINGS SmsService::SettingsOf(const PARA_DLG_DATA& parameters)
{
    const BlockParameters p(parameters);
    SMS_SETTINGS settings;
    // A block without the entry keeps the pass code's default; an empty entry asks for none.
    if (p.Has(0, 0))
        settings.passCode = p.Text(0, 0);
    // Minutes to seconds in 64 bits, held within the field: no overflow, and a negative number
    // of minutes leaves no message young enough.
    settings.maxAgeSeconds = uint32_t(
        std::clamp<int64_t>(int64_t(p.Int(0, 3)) * 60, 0, std::numeric_limits<uint32_t>::max()));
    // A negative interval becomes 0 before the cast, which would otherwise turn -1 into
    // 4294967295.
    settings.intervalMs = uint32_t(std::max(0, p.Int(0, 4)));
    for (int i = 0; i < SMS_SETTINGS::kNumbers; ++i)
        settings.numbers[i] = p.Text(0, 5 + i);
    for (int i = 0; i < SMS_SETTINGS::kTags; ++i) {
        settings.inputTags << p.Text(1, i);
        settings.outputTags << p.Text(2, i);
    }
    settings.gps = p.Number(1, 8) != 0;
    return settings;
}

bool SmsService::BuildSmsBlock(const PARA_DLG_DATA& parameters)
{
    if (m_service)
        return false;
    const SMS_SETTINGS settings = SettingsOf(parameters);
    const QString spool = QorvPlatform::SmsSpool::FolderFor(
        QorvPlatform::ResolveAssetsPath(DataSingleton::ProjectPath()));
    auto service = std::make_unique<SimAndroidSms>(std::make_unique<QorvPlatform::SmsSpool>(spool),
        [this](int slot, int periodMs) { m_sensors.InitSensor(slot, periodMs); });
    service->Initialize(settings);
    m_service = std::move(service);
    // The field is unsigned and the timer takes an int, so the value is held at INT32_MAX instead
    // of turning negative.
    m_timers.AddSmsTimer(int(std::min<uint32_t>(settings.intervalMs, INT32_MAX)));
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
