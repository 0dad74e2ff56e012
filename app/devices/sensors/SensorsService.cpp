#include "app/devices/sensors/SensorsService.h"

#include "app/devices/OtherBlockTable.h"

SensorsService::SensorsService(DeviceTimers& timers)
    : m_timers(timers)
{
}

void SensorsService::InstallFactories(OtherBlockTable& table)
{
    table.SetFactory(kSensorsBlock, [&table](const UI_PNL_OTH_BLK_STRUCT&, const PARA_DLG_DATA&) {
        table.ReportNotAvailable(kSensorsBlock);
        return false;
    });
}

bool SensorsService::SetSensors(std::unique_ptr<SensorsPort> sensors)
{
    if (m_sensors || !sensors)
        return false;
    m_sensors = std::move(sensors);
    return true;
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
