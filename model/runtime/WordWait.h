#pragma once

#include <atomic>
#include <cstdint>

// Sleeping on a 32-bit thread word until its writer changes it: the Linux futex on the word
// itself. The waiter names the value it saw; it sleeps only while the word still holds that
// value, so a change made between its look and its sleep is never missed. The writer stores
// first and then wakes. Every sleep has a bound, and a waiter looks again after a wake or when
// the bound passes, whatever the reason, so a writer that stores without waking (a thread body
// of someone else's) is seen at the latest after the bound.
namespace WordWait {

// Sleeps while `word` holds `seen`, at most `timeoutNs` (at least 1 ns). May return early.
void SleepWhile(const std::atomic<int32_t>& word, int32_t seen, int64_t timeoutNs);
// Wakes every thread sleeping on `word`.
void WakeAll(const std::atomic<int32_t>& word);

} // namespace WordWait
