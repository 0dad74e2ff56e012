#include "model/runtime/WordWait.h"

#include <climits>
#include <ctime>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

static_assert(
    sizeof(std::atomic<int32_t>) == sizeof(int32_t) && std::atomic<int32_t>::is_always_lock_free,
    "a futex needs the atomic to be the plain 32-bit word");

namespace {

int* WordAddress(const std::atomic<int32_t>& word)
{
    return reinterpret_cast<int*>(const_cast<std::atomic<int32_t>*>(&word));
}

} // namespace

namespace WordWait {

void SleepWhile(const std::atomic<int32_t>& word, int32_t seen, int64_t timeoutNs)
{
    if (timeoutNs < 1)
        timeoutNs = 1;
    timespec relative {};
    relative.tv_sec = time_t(timeoutNs / 1000000000);
    relative.tv_nsec = long(timeoutNs % 1000000000);
    // The kernel compares the word with `seen` under its own lock before it sleeps.
    syscall(SYS_futex, WordAddress(word), FUTEX_WAIT_PRIVATE, seen, &relative, nullptr, 0);
}

void WakeAll(const std::atomic<int32_t>& word)
{
    syscall(SYS_futex, WordAddress(word), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

} // namespace WordWait
