#include "app/devices/sms/logic/SmsPassCodeGuard.h"

#include <algorithm>

const SmsPassCodeGuard::Entry* SmsPassCodeGuard::Find(const QString& number) const
{
    for (const Entry& entry : m_entries)
        if (entry.number == number)
            return &entry;
    return nullptr;
}

SmsPassCodeGuard::Entry* SmsPassCodeGuard::Find(const QString& number)
{
    return const_cast<Entry*>(static_cast<const SmsPassCodeGuard*>(this)->Find(number));
}

SmsPassCodeGuard::Entry& SmsPassCodeGuard::FindOrAdd(const QString& number, int64_t nowMs)
{
    if (Entry* entry = Find(number))
        return *entry;
    if (int(m_entries.size()) >= kTracked) {
        auto oldest = std::min_element(m_entries.begin(), m_entries.end(),
            [](const Entry& a, const Entry& b) { return a.lastSeenMs < b.lastSeenMs; });
        *oldest = Entry { number, 0, 0, nowMs, false };
        return *oldest;
    }
    m_entries.push_back(Entry { number, 0, 0, nowMs, false });
    return m_entries.back();
}

bool SmsPassCodeGuard::IsRefused(const QString& number, int64_t nowMs) const
{
    const Entry* entry = Find(number);
    return entry && entry->refused && nowMs < entry->refusedUntilMs;
}

bool SmsPassCodeGuard::RecordFailure(const QString& number, int64_t nowMs)
{
    Entry& entry = FindOrAdd(number, nowMs);
    entry.lastSeenMs = nowMs;
    if (entry.refused && nowMs >= entry.refusedUntilMs) {
        // The refusal is over: a fresh count.
        entry.refused = false;
        entry.failures = 0;
    }
    if (entry.refused)
        return false;
    if (++entry.failures < kMaxFailures)
        return false;
    entry.refused = true;
    entry.refusedUntilMs = nowMs + kRefusalMs;
    return true;
}

void SmsPassCodeGuard::RecordSuccess(const QString& number)
{
    if (Entry* entry = Find(number)) {
        entry->failures = 0;
        entry->refused = false;
    }
}
