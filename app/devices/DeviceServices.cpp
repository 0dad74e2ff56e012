// The device services. Each kind's steps below stay empty until that kind is built; until then
// a panel has none of its devices.

#include "app/devices/DeviceServices.h"

DeviceServices::DeviceServices(QWidget* window)
    : m_window(window)
{
}

DeviceServices::~DeviceServices() = default;

void DeviceServices::ProcessSpeechBlocks()
{
}

void DeviceServices::PauseMediaFiles()
{
}

void DeviceServices::UpdateSensors()
{
}

void DeviceServices::UpdateSms()
{
}

void DeviceServices::EnsureSerialConnected()
{
}

int DeviceServices::ServeCameraFrame(int, unsigned char*, int)
{
    return 0; // no camera with that index
}

int DeviceServices::ServeAudioSource(unsigned char*, int)
{
    return 0; // no audio source
}

int DeviceServices::ServeAudioSink(unsigned char*, int)
{
    return 0; // no audio sink
}

void DeviceServices::ServeMediaFileStart(uint32_t)
{
}

void DeviceServices::ServeMediaFileStop(uint32_t)
{
}

int DeviceServices::ServeMediaFileImage(uint32_t, unsigned char*, int)
{
    return 0; // no media-file reader with that block id
}

int DeviceServices::ServeMediaFileAudio(uint32_t, unsigned char*, int)
{
    return 0;
}

void* DeviceServices::ServeChildProcInit(
    const char*, const char*, char, const char*, const char*, bool)
{
    return nullptr; // child processes cannot be created yet: no handle
}

bool DeviceServices::ServeChildProcStart(void*, int, bool)
{
    return false;
}

int DeviceServices::ServeChildProcState(void*)
{
    return 0;
}

int DeviceServices::ServeChildProcReadStdout(void*, char*, int)
{
    return 0;
}

int DeviceServices::ServeChildProcReadStderr(void*, char*, int)
{
    return 0;
}

void DeviceServices::ServeChildProcDelete(void*)
{
}

void DeviceServices::ServeSensorData(int, float*)
{
}

void DeviceServices::ServeSpeech(uint32_t, int, int, int, char*, int*)
{
    // No speech block with that id: the result is left untouched.
}

void DeviceServices::ServeSms(unsigned char*, int, unsigned char*, int)
{
}

int DeviceServices::ServeSerial(unsigned char*, int, bool, int)
{
    return 0; // link 0 USB, 1 Bluetooth; neither exists, any other link is none
}

void DeviceServices::ServeBle(unsigned char*, int, unsigned char*, int, unsigned char*, int, int)
{
}
