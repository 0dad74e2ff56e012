#include "app/devices/serial/SerialBlockSettings.h"

#include "app/devices/BlockParameters.h"

#include <algorithm>
#include <climits>

namespace {

int WithMargin(int size)
{
    const long long capacity = (long long)size + SerialBlockSettings::kCapacityMargin;
    return int(std::clamp(capacity, 0LL, (long long)INT_MAX));
}

} // namespace

SerialBlockSettings SerialBlockSettings::FromParameters(const PARA_DLG_DATA& parameters)
{
    const BlockParameters p(parameters);
    SerialBlockSettings settings;
    settings.selector = p.Number(0, 0);
    settings.sendCapacity = WithMargin(p.Int(0, 2));
    settings.receiveCapacity = WithMargin(p.Int(0, 3));
    settings.reconnectPeriodMs = p.Int(0, 6);
    settings.usbDeviceIndex = p.Int(1, 0);
    settings.usbBaud = p.Int(1, 1);
    settings.usbMode = p.Number(1, 2);
    settings.btName = p.Text(2, 0);
    settings.btSecond = p.Text(2, 1);
    return settings;
}
