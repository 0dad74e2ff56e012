#pragma once

#include <QByteArray>
#include <QStringList>
#include <cstdint>

// The simulated Bluetooth LE peripheral of the stand-in helper: a counter echo with a
// thermometer. Each data message is answered with two blocks: the bytes that came in, then
// 8 bytes of status (the exchange number as uint32 and a temperature in degrees Celsius as a
// float, both little-endian). It also gathers the texts the helper hands the client on request:
// one when configured, one for the first exchange and for every kTextEvery-th.
class StandInPeripheral
{
public:
    static constexpr int kStatusBytes = 8;
    static constexpr uint32_t kTextEvery = 100;

    // The configuration text (message 4): kept and acknowledged with a text.
    void Configure(const QByteArray& configuration);
    // The reply to a data message.
    QByteArray Exchange(const QByteArray& input);
    // The texts gathered since the last call, each a level digit, the text and a NUL; empty when
    // there are none.
    QByteArray TakeTexts();

    uint32_t Exchanges() const { return m_exchanges; }
    static float Temperature(uint32_t exchange);

private:
    void AddText(int level, const QString& text);

    QByteArray m_configuration;
    uint32_t m_exchanges = 0;
    QByteArray m_texts;
};
