#pragma once

#include <QString>
#include <cstdint>

// One queued message of the message window.
struct LogMessage
{
    int32_t level = 0; // 0 plain, 1 information, 2 warning, 3 error, others shown plain
    QString text;
    uint64_t time = 0; // as the sender gives it; 0 for the application's own messages
    int64_t wallMs = 0; // wall-clock milliseconds since the epoch when it was queued
};
