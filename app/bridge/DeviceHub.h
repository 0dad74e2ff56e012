#pragma once

#include <cstdint>

// What the model's device callbacks reach of the device services: one call per callback, with
// the arguments the model passes. The device hub (app/devices/DeviceServices) implements it and
// hands each call to its kind's port; bridge tests attach a double. Qt-free.
//
// Threads: every function runs on the model thread, never blocks and, once a run has started,
// never allocates. A kind the panel does not have answers as for a panel without it: 0, nothing
// written, nothing done. The object lives while the bridge context that points to it is attached.
class DeviceHub
{
public:
    virtual ~DeviceHub() = default;

    // 14: the first camera whose camera index equals `camera`.
    virtual int ServeCameraFrame(int camera, unsigned char* buffer, int size) = 0;
    // 15, 16: the audio source and sink.
    virtual int ServeAudioSource(unsigned char* buffer, int size) = 0;
    virtual int ServeAudioSink(unsigned char* buffer, int size) = 0;
    // 17 to 20: the media-file readers of a block id (start and stop every one, frames and audio
    // from the first).
    virtual void ServeMediaFileStart(uint32_t blockId) = 0;
    virtual void ServeMediaFileStop(uint32_t blockId) = 0;
    virtual int ServeMediaFileImage(uint32_t blockId, unsigned char* buffer, int size) = 0;
    virtual int ServeMediaFileAudio(uint32_t blockId, unsigned char* buffer, int size) = 0;
    // 21 to 26: child processes, handed to the model as handles (never as pointers).
    virtual void* ServeChildProcInit(const char* program, const char* workDir, char separator,
        const char* arguments, const char* extraPaths, bool useAsGiven)
        = 0;
    virtual bool ServeChildProcStart(void* handle, int timeoutMs, bool detached) = 0;
    virtual int ServeChildProcState(void* handle) = 0;
    virtual int ServeChildProcReadStdout(void* handle, char* buffer, int size) = 0;
    virtual int ServeChildProcReadStderr(void* handle, char* buffer, int size) = 0;
    virtual void ServeChildProcDelete(void* handle) = 0;
    // 27: three floats of one sensor slot.
    virtual void ServeSensorData(int sensor, float* out3) = 0;
    // 29: the first speech block with that id sets *result; untouched when none.
    virtual void ServeSpeech(
        uint32_t speechBlockId, int volume, int rate, int pitch, char* text, int* result)
        = 0;
    // 31 to 33: the SMS service, the serial links (0 USB, 1 Bluetooth) and the BLE client.
    virtual void ServeSms(
        unsigned char* sendBuffer, int sendSize, unsigned char* recvBuffer, int recvSize)
        = 0;
    virtual int ServeSerial(unsigned char* buffer, int size, bool flag, int link) = 0;
    virtual void ServeBle(unsigned char* buffer1, int size1, unsigned char* buffer2, int size2,
        unsigned char* buffer3, int size3, int command)
        = 0;
};
