#pragma once

#include <cstdint>
#include <dlfcn.h>
#include <string>

// libQuelt.so loaded with dlopen and the channel exports resolved by the names model code
// links: plain C names for SimSharedMem_, C++ names for SimRemData_. Used by the two-process
// channel test and its peer program; one thread.
struct QueltLibrary
{
    explicit QueltLibrary(const char* path)
    {
        m_handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (!m_handle) {
            missing = dlerror();
            return;
        }
        ok = Resolve(SharedMemInit, "SimSharedMem_Init")
            && Resolve(SharedMemIsOpen, "SimSharedMem_IsOpen")
            && Resolve(SharedMemIsWriteAcknowledged, "SimSharedMem_IsWriteAcknowledged")
            && Resolve(SharedMemWrite, "SimSharedMem_Write")
            && Resolve(SharedMemRead, "SimSharedMem_Read")
            && Resolve(SharedMemClear, "SimSharedMem_Clear")
            && Resolve(RemDataInit, "_Z15SimRemData_InitPKcS0_ii")
            && Resolve(RemDataIsOpen, "_Z17SimRemData_IsOpenPv")
            && Resolve(RemDataWrite, "_Z16SimRemData_WritePvPKhi")
            && Resolve(RemDataRead, "_Z15SimRemData_ReadPvPhi")
            && Resolve(RemDataClear, "_Z16SimRemData_ClearPv");
    }
    ~QueltLibrary()
    {
        if (m_handle)
            dlclose(m_handle);
    }
    QueltLibrary(const QueltLibrary&) = delete;
    QueltLibrary& operator=(const QueltLibrary&) = delete;

    template <typename Function> bool Resolve(Function& function, const char* name)
    {
        function = reinterpret_cast<Function>(dlsym(m_handle, name));
        if (!function)
            missing = name;
        return function != nullptr;
    }

    bool ok = false;
    std::string missing;
    void* (*SharedMemInit)(int, int, const char*) = nullptr;
    int (*SharedMemIsOpen)(void*) = nullptr;
    int (*SharedMemIsWriteAcknowledged)(void*) = nullptr;
    int (*SharedMemWrite)(void*, const uint8_t*, int) = nullptr;
    int (*SharedMemRead)(void*, uint8_t*, int) = nullptr;
    void (*SharedMemClear)(void*) = nullptr;
    void* (*RemDataInit)(const char*, const char*, int, int) = nullptr;
    int (*RemDataIsOpen)(void*) = nullptr;
    int (*RemDataWrite)(void*, const unsigned char*, int) = nullptr;
    int (*RemDataRead)(void*, unsigned char*, int) = nullptr;
    void (*RemDataClear)(void*) = nullptr;

private:
    void* m_handle = nullptr;
};
