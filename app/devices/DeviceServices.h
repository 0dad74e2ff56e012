#pragma once

#include <cstdint>

class QWidget;

// The device objects of the panel's other blocks (cameras, audio, media files, child processes,
// sensors, speech, SMS, serial links, BLE) and what the model's device callbacks and the main
// window's device slots do with them. Each kind adds its objects and its steps here (one
// subfolder of app/devices/ per kind), so the main window holds no device of its own.
//
// Threads: created, filled and destroyed on the GUI thread. The Serve* functions are the model's
// device callbacks and run on the model thread; each kind serves them through its own hand-over.
// Until a kind exists its function answers as for a panel without it: 0, nothing written,
// nothing done and no message. Owns every device object; `window` is the main window, the
// parent of the devices that need one.
class DeviceServices
{
public:
    explicit DeviceServices(QWidget* window);
    ~DeviceServices();

    DeviceServices(const DeviceServices&) = delete;
    DeviceServices& operator=(const DeviceServices&) = delete;

    // Refresh cycle: speech output of every speech block.
    void ProcessSpeechBlocks();
    // Pause: every media-file reader.
    void PauseMediaFiles();
    // The sensor, SMS and serial-connection timers' slots.
    void UpdateSensors();
    void UpdateSms();
    void EnsureSerialConnected();

    // Model thread: the device callbacks, with the arguments the model passes.
    int ServeCameraFrame(int camera, unsigned char* buffer, int size);
    int ServeAudioSource(unsigned char* buffer, int size);
    int ServeAudioSink(unsigned char* buffer, int size);
    void ServeMediaFileStart(uint32_t blockId);
    void ServeMediaFileStop(uint32_t blockId);
    int ServeMediaFileImage(uint32_t blockId, unsigned char* buffer, int size);
    int ServeMediaFileAudio(uint32_t blockId, unsigned char* buffer, int size);
    void* ServeChildProcInit(const char* program, const char* workDir, char separator,
        const char* arguments, const char* extraPaths, bool useAsGiven);
    bool ServeChildProcStart(void* handle, int timeoutMs, bool detached);
    int ServeChildProcState(void* handle);
    int ServeChildProcReadStdout(void* handle, char* buffer, int size);
    int ServeChildProcReadStderr(void* handle, char* buffer, int size);
    void ServeChildProcDelete(void* handle);
    void ServeSensorData(int sensor, float* out3);
    void ServeSpeech(
        uint32_t speechBlockId, int engine, int locale, int voice, char* text, int* result);
    void ServeSms(unsigned char* sendBuffer, int sendSize, unsigned char* recvBuffer, int recvSize);
    int ServeSerial(unsigned char* buffer, int size, bool flag, int link);
    void ServeBle(unsigned char* buffer1, int size1, unsigned char* buffer2, int size2,
        unsigned char* buffer3, int size3, int command);

    QWidget* Window() const { return m_window; }

private:
    QWidget* m_window = nullptr;
};
