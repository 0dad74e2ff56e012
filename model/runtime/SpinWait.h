#pragma once

// One pass of a busy-wait. The runtime's waits spin without sleeping or yielding; the pause
// hint only tells the core that this is a spin loop.
inline void SpinPause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
    asm volatile("yield");
#endif
}
