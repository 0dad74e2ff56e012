#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// One received message as the phone's SMS side hands it over: five fields separated by "#",
// SIM slot, subscription id, sender number, age in milliseconds, text. Only the fifth field is
// the text: a further "#" and what follows are not part of it. Stateless; any thread.
struct SmsRawRecord
{
    static constexpr int kFields = 5;

    int32_t simSlot = -1;
    int32_t subscriptionId = -1;
    QString number;
    int64_t ageMs = 0;
    QString text;

    // The record's fields; nothing when it has fewer than five. Numbers that are not numbers
    // read as 0, numbers out of range as the nearest end of their range.
    static std::optional<SmsRawRecord> Parse(const QString& record);

    // Whether a message of this age is still to be read under a maximum age in seconds: its age
    // in whole seconds (rounded toward zero) is below the maximum, so a negative age is too.
    bool IsYoungerThan(uint32_t maxAgeSeconds) const
    {
        return ageMs / 1000 < int64_t(maxAgeSeconds);
    }
};
