#pragma once

#include <cstdint>

// A counter that costs a few nanoseconds to read and runs at a fixed rate: the time-stamp
// counter on x86, the virtual counter on ARM. It only tells the model loop when the real-time
// clock is worth reading; nothing takes a time from it. Where no such counter exists, Read
// answers 0 and the loop reads the clock on every check.
namespace CycleCounter {

constexpr bool kAvailable =
#if defined(__x86_64__) || defined(__i386__) || defined(__aarch64__)
    true;
#else
    false;
#endif

inline uint64_t Read()
{
#if defined(__x86_64__) || defined(__i386__)
    return __builtin_ia32_rdtsc();
#elif defined(__aarch64__)
    uint64_t value;
    asm volatile("mrs %0, cntvct_el0" : "=r"(value));
    return value;
#else
    return 0;
#endif
}

} // namespace CycleCounter
