#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// Holds back a sender that keeps sending wrong pass codes: after kMaxFailures wrong ones in a row
// from one number, every message from that number is refused for kRefusalMs, whatever it holds;
// a right pass code clears the count. The newest kTracked numbers are remembered (the one least
// recently seen makes room).
//
// Threads: one thread (the model thread, inside the SMS callback). Times are milliseconds of a
// monotonic clock that the caller passes in.
class SmsPassCodeGuard
{
public:
    static constexpr int kMaxFailures = 3;
    static constexpr int64_t kRefusalMs = 10 * 60 * 1000;
    static constexpr int kTracked = 32;

    // True while messages from the number are refused.
    bool IsRefused(const QString& number, int64_t nowMs) const;
    // A wrong pass code from the number; true when it starts a refusal.
    bool RecordFailure(const QString& number, int64_t nowMs);
    // A right pass code from the number.
    void RecordSuccess(const QString& number);

private:
    struct Entry
    {
        QString number;
        int failures = 0;
        int64_t refusedUntilMs = 0;
        int64_t lastSeenMs = 0;
        bool refused = false;
    };

    Entry* Find(const QString& number);
    const Entry* Find(const QString& number) const;
    Entry& FindOrAdd(const QString& number, int64_t nowMs);

    std::vector<Entry> m_entries;
};
