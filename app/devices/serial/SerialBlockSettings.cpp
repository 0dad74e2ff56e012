#include "app/devices/serial/SerialBlockSettings.h"

#include "app/core/ParaDlgData.h"

#include <algorithm>
#include <climits>

namespace {

const PARA_ENTITY* Entry(const PARA_DLG_DATA& parameters, int group, int entry)
{
    const PARA_ENTITY_GROUP* found = parameters.groups.value(group, nullptr);
    return found ? found->entities.value(entry, nullptr) : nullptr;
}

QString Text(const PARA_DLG_DATA& parameters, int group, int entry)
{
    const PARA_ENTITY* found = Entry(parameters, group, entry);
    return found ? found->text : QString();
}

int Int(const PARA_DLG_DATA& parameters, int group, int entry)
{
    return Text(parameters, group, entry).toInt(nullptr, 10);
}

int Number(const PARA_DLG_DATA& parameters, int group, int entry)
{
    const PARA_ENTITY* found = Entry(parameters, group, entry);
    return found ? found->number : 0;
}

int WithMargin(int size)
{
    const long long capacity = (long long)size + SerialBlockSettings::kCapacityMargin;
    return int(std::clamp(capacity, 0LL, (long long)INT_MAX));
}

} // namespace

SerialBlockSettings SerialBlockSettings::FromParameters(const PARA_DLG_DATA& parameters)
{
    SerialBlockSettings settings;
    settings.selector = Number(parameters, 0, 0);
    settings.sendCapacity = WithMargin(Int(parameters, 0, 2));
    settings.receiveCapacity = WithMargin(Int(parameters, 0, 3));
    settings.reconnectPeriodMs = Int(parameters, 0, 6);
    settings.usbDeviceIndex = Int(parameters, 1, 0);
    settings.usbBaud = Int(parameters, 1, 1);
    settings.usbMode = Number(parameters, 1, 2);
    settings.btName = Text(parameters, 2, 0);
    settings.btSecond = Text(parameters, 2, 1);
    return settings;
}
