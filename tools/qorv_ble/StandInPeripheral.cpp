/*
 * Simulates a device that echoes data and reports a temperature. Configure and Exchange queue
 * texts in one shared buffer, which TakeTexts hands over and leaves empty.
 */
#include "tools/qorv_ble/StandInPeripheral.h"

#include <cmath>
#include <cstring>

void StandInPeripheral::Configure(const QByteArray& configuration)
{
    m_configuration = configuration;
    const QList<QByteArray> fields = configuration.split(';');
    AddText(0,
        QString("qorv_ble stand-in: simulated peripheral \"QORV counter\" ready (%1 configuration "
                "fields)")
            .arg(fields.size()));
}

QByteArray StandInPeripheral::Exchange(const QByteArray& input)
{
    ++m_exchanges;
    const float temperature = Temperature(m_exchanges);
    // Three bytes in give eleven out: the echo, then the status with the counter in its bytes 0 to
    // 3 and the temperature in 4 to 7.
    QByteArray reply = input;
    char status[kStatusBytes];
    std::memcpy(status, &m_exchanges, 4); // little-endian on every target we build for
    std::memcpy(status + 4, &temperature, 4);
    reply.append(status, kStatusBytes);
    if (m_exchanges == 1 || m_exchanges % kTextEvery == 0)
        AddText(1,
            QString("qorv_ble stand-in: exchange %1, %2 bytes in")
                .arg(m_exchanges)
                .arg(input.size()));
    return reply;
}

QByteArray StandInPeripheral::TakeTexts()
{
    QByteArray texts;
    texts.swap(m_texts);
    return texts;
}

float StandInPeripheral::Temperature(uint32_t exchange)
{
    // Swings between 15 and 25 with the exchange number; exchange 1 gives about 20.5.
    return float(20.0 + 5.0 * std::sin(double(exchange) / 10.0));
}

void StandInPeripheral::AddText(int level, const QString& text)
{
    m_texts.append(char('0' + level));
    m_texts.append(text.toLatin1());
    m_texts.append('\0');
}
