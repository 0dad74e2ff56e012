#pragma once

#include <cstdint>

// The I/O runtime's serial port exports, as the model runtime calls them. They are bound when
// the library is loaded; the references are weak so that a runtime built without the serial
// family still loads, and SerialSP then reports the port as not accessible.
extern "C" {
__attribute__((weak)) void* SimSerialComm_Init(const char* portName, int baud,
    int lineConfiguration, int dataBits, int stopBits, int controlCode, int receiveBufferSize);
__attribute__((weak)) int SimSerialComm_IsPortOpen(void* handle);
__attribute__((weak)) int SimSerialComm_BytesAvailable(void* handle);
__attribute__((weak)) int SimSerialComm_PeekByte(void* handle, int position);
__attribute__((weak)) int SimSerialComm_Send(void* handle, const uint8_t* data, int n);
__attribute__((weak)) int SimSerialComm_Receive(
    void* handle, uint8_t* destination, int capacity, int minimum, int timeoutMs);
__attribute__((weak)) void SimSerialComm_Clear(void* handle);
}
