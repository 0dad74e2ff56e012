#include "app/devices/DeviceServices.h"

#include "app/devices/audio/AudioService.h"
#include "app/devices/ble/BleService.h"
#include "app/devices/camera/CameraService.h"
#include "app/devices/mediafile/MediaFileService.h"
#include "app/devices/process/ProcessService.h"
#include "app/devices/sensors/SensorsService.h"
#include "app/devices/serial/SerialService.h"
#include "app/devices/sms/SmsService.h"
#include "app/devices/speech/SpeechService.h"

#include <QWidget>

DeviceServices::DeviceServices(QWidget* window)
    : m_window(window)
    , m_timers(
          window, [this] { UpdateSensors(); }, [this] { UpdateSms(); },
          [this] { EnsureSerialConnected(); })
    , m_camera(std::make_unique<CameraService>(window))
    , m_audio(std::make_unique<AudioService>())
    , m_mediaFile(std::make_unique<MediaFileService>(window))
    , m_sensors(std::make_unique<SensorsService>(m_timers))
    , m_serial(std::make_unique<SerialService>(m_timers))
    , m_sms(std::make_unique<SmsService>(m_timers, *m_sensors))
    , m_ble(std::make_unique<BleService>())
    , m_speech(std::make_unique<SpeechService>(window))
    , m_process(std::make_unique<ProcessService>())
    , m_kinds { m_camera.get(), m_audio.get(), m_mediaFile.get(), m_sensors.get(), m_serial.get(),
        m_sms.get(), m_ble.get(), m_speech.get(), m_process.get() }
{
    for (DeviceKind* kind : m_kinds)
        kind->InstallFactories(m_otherBlocks);
}

DeviceServices::~DeviceServices() = default;

void DeviceServices::BuildOtherBlock(const UI_PNL_OTH_BLK_STRUCT* block)
{
    m_otherBlocks.Build(block);
}

void DeviceServices::Refresh()
{
    for (DeviceKind* kind : m_kinds)
        kind->Refresh();
}

void DeviceServices::Pause()
{
    for (DeviceKind* kind : m_kinds)
        kind->Pause();
}

void DeviceServices::RunStart()
{
    for (DeviceKind* kind : m_kinds)
        kind->RunStart();
}

void DeviceServices::RunStop()
{
    for (DeviceKind* kind : m_kinds)
        kind->RunStop();
}

void DeviceServices::UpdateSensors()
{
    m_sensors->UpdateData();
}

void DeviceServices::UpdateSms()
{
    m_sms->ProcessSms();
}

void DeviceServices::EnsureSerialConnected()
{
    m_serial->EnsureConnected();
}

void DeviceServices::ReleaseModelObjects()
{
    m_process->ReleaseAll();
}

int DeviceServices::ServeCameraFrame(int camera, unsigned char* buffer, int size)
{
    return m_camera->GrabFrame(camera, buffer, size);
}

int DeviceServices::ServeAudioSource(unsigned char* buffer, int size)
{
    return m_audio->GetData(buffer, size);
}

int DeviceServices::ServeAudioSink(unsigned char* buffer, int size)
{
    return m_audio->SetData(buffer, size);
}

void DeviceServices::ServeMediaFileStart(uint32_t blockId)
{
    m_mediaFile->Start(blockId);
}

void DeviceServices::ServeMediaFileStop(uint32_t blockId)
{
    m_mediaFile->Stop(blockId);
}

int DeviceServices::ServeMediaFileImage(uint32_t blockId, unsigned char* buffer, int size)
{
    return m_mediaFile->GrabFrame(blockId, buffer, size);
}

int DeviceServices::ServeMediaFileAudio(uint32_t blockId, unsigned char* buffer, int size)
{
    return m_mediaFile->GrabAudio(blockId, buffer, size);
}

void* DeviceServices::ServeChildProcInit(const char* program, const char* workDir, char separator,
    const char* arguments, const char* extraPaths, bool useAsGiven)
{
    return m_process->Init({ program, workDir, separator, arguments, extraPaths, useAsGiven });
}

bool DeviceServices::ServeChildProcStart(void* handle, int timeoutMs, bool detached)
{
    return m_process->Start(handle, timeoutMs, detached);
}

int DeviceServices::ServeChildProcState(void* handle)
{
    return m_process->State(handle);
}

int DeviceServices::ServeChildProcReadStdout(void* handle, char* buffer, int size)
{
    return m_process->ReadStdout(handle, buffer, size);
}

int DeviceServices::ServeChildProcReadStderr(void* handle, char* buffer, int size)
{
    return m_process->ReadStderr(handle, buffer, size);
}

void DeviceServices::ServeChildProcDelete(void* handle)
{
    m_process->Delete(handle);
}

void DeviceServices::ServeSensorData(int sensor, float* out3)
{
    m_sensors->GetData(sensor, out3);
}

void DeviceServices::ServeSpeech(
    uint32_t speechBlockId, int volume, int rate, int pitch, char* text, int* result)
{
    m_speech->SetData(speechBlockId, volume, rate, pitch, text, result);
}

void DeviceServices::ServeSms(
    unsigned char* sendBuffer, int sendSize, unsigned char* recvBuffer, int recvSize)
{
    m_sms->Process(sendBuffer, sendSize, recvBuffer, recvSize);
}

int DeviceServices::ServeSerial(unsigned char* buffer, int size, bool flag, int link)
{
    return m_serial->SendRecv(buffer, size, flag, link);
}

void DeviceServices::ServeBle(unsigned char* buffer1, int size1, unsigned char* buffer2, int size2,
    unsigned char* buffer3, int size3, int command)
{
    m_ble->Process(buffer1, size1, buffer2, size2, buffer3, size3, command);
}
