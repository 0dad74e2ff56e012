#pragma once

#include <cstddef>
#include <sys/mman.h>
#include <unistd.h>

// A byte buffer that ends exactly where an inaccessible page begins: any code, the image
// library's own included, that reads or writes one byte past its end stops with a fault.
// (AddressSanitizer sees only instrumented code; this sees every access.)
class PageEndBuffer
{
public:
    explicit PageEndBuffer(std::size_t size)
        : m_size(size)
    {
        const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
        const std::size_t pages = (size + page - 1) / page + 1;
        m_length = pages * page;
        void* base
            = mmap(nullptr, m_length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED)
            return;
        m_base = static_cast<unsigned char*>(base);
        mprotect(m_base + m_length - page, page, PROT_NONE);
        m_data = m_base + m_length - page - size;
    }
    ~PageEndBuffer()
    {
        if (m_base)
            munmap(m_base, m_length);
    }
    PageEndBuffer(const PageEndBuffer&) = delete;
    PageEndBuffer& operator=(const PageEndBuffer&) = delete;

    unsigned char* data() { return m_data; }
    int size() const { return int(m_size); }
    bool valid() const { return m_data != nullptr; }

private:
    std::size_t m_size;
    std::size_t m_length = 0;
    unsigned char* m_base = nullptr;
    unsigned char* m_data = nullptr;
};
