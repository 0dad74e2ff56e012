#include "io/board/BoardPortText.h"

namespace BoardPortText {

namespace {

QString Field(const QStringList& fields, int i)
{
    return i < fields.size() ? fields.at(i) : QString();
}

int Count(const QString& text)
{
    const int value = text.trimmed().toInt();
    return value < 0 ? 0 : value;
}

} // namespace

QString PortAlias(const QString& text, const QString& table, bool useAliases)
{
    if (!useAliases || text.isEmpty())
        return text;
    const QStringList entries = table.split(';', Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        const QStringList parts = entry.split(',');
        if (parts.size() >= 2 && parts.at(0) == text)
            return parts.at(1);
    }
    return text;
}

QString DeviceText(const QString& field)
{
    return field.split('$').at(0);
}

Emulation ParseEmulation(const QString& field)
{
    Emulation emulation;
    const QStringList groups = field.split('$');
    if (groups.size() < 2)
        return emulation;
    const QStringList parts = groups.at(1).split('#');
    if (parts.size() < 3)
        return emulation;
    emulation.name = parts.at(0);
    emulation.udiCount = Count(parts.at(1));
    emulation.udoCount = Count(parts.at(2));
    const int total = emulation.udiCount + emulation.udoCount;
    if (total == 0 || total > 128)
        emulation.name.clear();
    return emulation;
}

NetworkDevice ParseNetworkDevice(const QString& deviceText)
{
    const QStringList parts = deviceText.split('#');
    NetworkDevice device;
    device.address = Field(parts, 0);
    const QString a = Field(parts, 1).trimmed();
    const QString b = Field(parts, 2).trimmed();
    const auto is = [](const QString& s, const char* word) {
        return s.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    };
    if (is(a, "udp") || is(b, "udp"))
        device.transportKind = 1;
    else if (is(a, "mac") || is(b, "mac"))
        device.transportKind = 2;
    // A number outside the port range names no port.
    const auto port = [](const QString& text) {
        const int value = text.toInt();
        return value > 0 && value <= 65535 ? value : 0;
    };
    const int portA = port(a);
    const int portB = port(b);
    device.port = portA != 0 ? portA : (portB != 0 ? portB : kDefaultPort);
    device.inProcess = is(a, kInProcessKeyword) || is(b, kInProcessKeyword);
    device.client = is(Field(parts, 3).trimmed(), "client");
    return device;
}

SerialDevice ParseSerialDevice(const QString& deviceText, bool rs485)
{
    const QStringList parts = deviceText.split('#');
    int at = 0;
    SerialDevice device;
    const auto next = [&](const char* fallback) {
        const QString text = Field(parts, at++);
        return text.isEmpty() ? QString::fromLatin1(fallback) : text;
    };
    if (rs485)
        device.address = next("0").toInt();
    device.baud = next("115200").toUInt();
    device.controlCode = next("0").toInt();
    return device;
}

bool IsRs485(const QString& portText)
{
    const QStringList parts = portText.split('#');
    return parts.size() > 1
        && parts.at(1).compare(QLatin1String("rs485"), Qt::CaseInsensitive) == 0;
}

} // namespace BoardPortText
