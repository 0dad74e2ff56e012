#include "app/devices/sensors/SensorsService.h"

#include "app/core/DataSingleton.h"
#include "app/devices/BlockParameters.h"
#include "app/devices/DeviceTimers.h"
#include "app/devices/OtherBlockTable.h"
#include "app/devices/sensors/Sensors.h"
#include "platform/Assets.h"

#include <climits>

namespace {

constexpr int kSelectors = 5; // G0.E0 .. G0.E4: sensor codes 1 to 13, 0 for none
constexpr int kPeriodEntry = 5; // G0.E5: the sensor timer's period in ms

} // namespace

SensorsService::SensorsService(DeviceTimers& timers)
    : m_timers(timers)
{
}

SensorsService::~SensorsService() = default;

void SensorsService::InstallFactories(OtherBlockTable& table)
{
    table.SetFactory(kSensorsBlock, [this](const UI_PNL_OTH_BLK_STRUCT&, const PARA_DLG_DATA& p) {
        return BuildSensorsBlock(p);
    });
}

bool SensorsService::SetSensors(std::unique_ptr<SensorsPort> sensors)
{
    if (m_sensors || !sensors)
        return false;
    m_sensors = std::move(sensors);
    return true;
}

::Sensors* SensorsService::EnsureSensors()
{
    if (!m_sensors) {
        auto sensors = std::make_unique<::Sensors>(
            QorvPlatform::ResolveAssetsPath(DataSingleton::ProjectPath()));
        m_device = sensors.get();
        m_sensors = std::move(sensors);
    }
    return m_device;
}

bool SensorsService::BuildSensorsBlock(const PARA_DLG_DATA& parameters)
{
    const BlockParameters p(parameters);
    ::Sensors* sensors = EnsureSensors();
    if (QTimer* timer = m_timers.SensorTimer())
        timer->stop();
    for (int selector = 0; selector < kSelectors; ++selector) {
        const int code = p.Number(0, selector);
        if (code >= 1 && sensors)
            sensors->SetActive(code - 1, true);
    }
    const uint32_t period = p.Unsigned(0, kPeriodEntry);
    m_timers.RestartSensorTimer(int(qMin<uint32_t>(period, INT_MAX)));
    return true;
}

void SensorsService::InitSensor(int slot, int periodMs)
{
    if (::Sensors* sensors = EnsureSensors())
        sensors->SetActive(slot, true);
    m_timers.EnsureSensorTimer(periodMs);
}

void SensorsService::GetData(int slot, float* out)
{
    if (m_sensors && out)
        m_sensors->GetData(slot, out);
}

void SensorsService::UpdateData()
{
    if (m_sensors)
        m_sensors->UpdateData();
}
