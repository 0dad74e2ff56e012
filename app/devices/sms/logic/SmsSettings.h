#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// The pass code a service holds until its block's settings replace it. It acts as a secret, so it
// is only ever this default of the setting below, never written into a message or a log.
inline constexpr const char* kDefaultSmsPassCode = "50127";

// The settings of the SMS service, from the panel's SMS block (code 10067), copied by value.
// Written once before the model starts, read-only afterwards.
struct SMS_SETTINGS
{
    static constexpr int kTags = 8;
    static constexpr int kNumbers = 4;

    // A message whose age is this many seconds or more is ignored (the block's minutes x 60).
    uint32_t maxAgeSeconds = 900;
    // Period of the SMS timer; also the sensor timer's when the GPS is switched on here.
    uint32_t intervalMs = 1000;
    // Switch the GPS sensor slot on when the service starts.
    bool gps = false;
    // Tag entries "code#name" (the block's eight of each, empty ones included): names of places
    // in the model's input buffer (read) and output buffer (write).
    QStringList inputTags;
    QStringList outputTags;
    // First item of every command message; empty asks for none. Never shown or logged.
    QString passCode = kDefaultSmsPassCode;
    // Allowed sender numbers; an empty entry does not count.
    QString numbers[kNumbers];
};
