#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// Counts every global operator new of the benchmark process. Include this header in exactly
// one source file of a benchmark program: it replaces the global allocation functions.
namespace AllocationCounter {
inline std::atomic<uint64_t> g_count { 0 };
inline uint64_t Count()
{
    return g_count.load(std::memory_order_relaxed);
}
} // namespace AllocationCounter

#include <cstdlib>
#include <new>

void* operator new(std::size_t size)
{
    AllocationCounter::g_count.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    AllocationCounter::g_count.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
