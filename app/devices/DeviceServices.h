#pragma once

#include "app/bridge/DeviceHub.h"
#include "app/devices/DeviceTimers.h"
#include "app/devices/OtherBlockTable.h"

#include <cstdint>
#include <memory>
#include <vector>

class AudioService;
class BleService;
class CameraService;
class DeviceKind;
class MediaFileService;
class ProcessService;
class QWidget;
class SensorsService;
class SerialService;
class SmsService;
class SpeechService;

// The device hub: one object per device kind (camera, audio, media file, sensors, serial, SMS,
// BLE, speech, child processes, each in app/devices/<kind>/), the other-block table that their
// factories fill, and the device timers. Panel building hands each other block to the table;
// the main window's refresh, pause, run start and run stop are fanned out to every kind in that
// order; the model's device callbacks (DeviceHub, through the bridge context) go to the kind's
// port. Each kind answers as for a panel without it until it has its device.
//
// Threads: created, filled and destroyed on the GUI thread; the DeviceHub functions run on the
// model thread (see each kind for its hand-over). The kinds and their device lists are complete
// before the model thread starts. Owns the kinds, the table and the timers; `window` is the
// main window, the parent of the timers.
class DeviceServices : public DeviceHub
{
public:
    explicit DeviceServices(QWidget* window);
    ~DeviceServices() override;

    DeviceServices(const DeviceServices&) = delete;
    DeviceServices& operator=(const DeviceServices&) = delete;

    // Panel building: the device of one other block, through its kind's factory.
    void BuildOtherBlock(const UI_PNL_OTH_BLK_STRUCT* block);
    OtherBlockTable& OtherBlocks() { return m_otherBlocks; }
    DeviceTimers& Timers() { return m_timers; }

    CameraService& Cameras() { return *m_camera; }
    AudioService& Audio() { return *m_audio; }
    MediaFileService& MediaFiles() { return *m_mediaFile; }
    SensorsService& Sensors() { return *m_sensors; }
    SerialService& Serial() { return *m_serial; }
    SmsService& Sms() { return *m_sms; }
    BleService& Ble() { return *m_ble; }
    SpeechService& Speech() { return *m_speech; }
    ProcessService& Processes() { return *m_process; }

    // The fan-out to every kind: the refresh cycle (speech output), the pause action (media
    // files), a run start from the stopped state and a stop.
    void Refresh();
    void Pause();
    void RunStart();
    void RunStop();
    // The sensor, SMS and serial-connection timers' steps.
    void UpdateSensors();
    void UpdateSms();
    void EnsureSerialConnected();
    // Once the model thread has been joined: the objects the model created and left.
    void ReleaseModelObjects();

    // DeviceHub: the model thread's device callbacks.
    int ServeCameraFrame(int camera, unsigned char* buffer, int size) override;
    int ServeAudioSource(unsigned char* buffer, int size) override;
    int ServeAudioSink(unsigned char* buffer, int size) override;
    void ServeMediaFileStart(uint32_t blockId) override;
    void ServeMediaFileStop(uint32_t blockId) override;
    int ServeMediaFileImage(uint32_t blockId, unsigned char* buffer, int size) override;
    int ServeMediaFileAudio(uint32_t blockId, unsigned char* buffer, int size) override;
    void* ServeChildProcInit(const char* program, const char* workDir, char separator,
        const char* arguments, const char* extraPaths, bool useAsGiven) override;
    bool ServeChildProcStart(void* handle, int timeoutMs, bool detached) override;
    int ServeChildProcState(void* handle) override;
    int ServeChildProcReadStdout(void* handle, char* buffer, int size) override;
    int ServeChildProcReadStderr(void* handle, char* buffer, int size) override;
    void ServeChildProcDelete(void* handle) override;
    void ServeSensorData(int sensor, float* out3) override;
    void ServeSpeech(
        uint32_t speechBlockId, int volume, int rate, int pitch, char* text, int* result) override;
    void ServeSms(
        unsigned char* sendBuffer, int sendSize, unsigned char* recvBuffer, int recvSize) override;
    int ServeSerial(unsigned char* buffer, int size, bool flag, int link) override;
    void ServeBle(unsigned char* buffer1, int size1, unsigned char* buffer2, int size2,
        unsigned char* buffer3, int size3, int command) override;

    QWidget* Window() const { return m_window; }

private:
    QWidget* m_window = nullptr;
    OtherBlockTable m_otherBlocks;
    DeviceTimers m_timers;
    std::unique_ptr<CameraService> m_camera;
    std::unique_ptr<AudioService> m_audio;
    std::unique_ptr<MediaFileService> m_mediaFile;
    std::unique_ptr<SensorsService> m_sensors;
    std::unique_ptr<SerialService> m_serial;
    std::unique_ptr<SmsService> m_sms;
    std::unique_ptr<BleService> m_ble;
    std::unique_ptr<SpeechService> m_speech;
    std::unique_ptr<ProcessService> m_process;
    std::vector<DeviceKind*> m_kinds; // the fan-out order
};
