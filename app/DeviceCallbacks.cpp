// The device callbacks of model code. Each is the one place where its device service plugs in;
// until a panel can create the device (cameras, audio, media files, child processes, sensors,
// 2-D scenes, speech, SMS, serial links, BLE), the callback answers as for a panel without it:
// 0, nothing written, nothing done, and no message.

#include "app/BridgeCallbacks.h"

int SimGetCamData(int, unsigned char*, int)
{
    return 0; // no camera with that index
}

int SimGetAudSrcData(unsigned char*, int)
{
    return 0; // no audio source
}

int SimSetAudSinkData(unsigned char*, int)
{
    return 0; // no audio sink
}

void SimStartAVFile(uint32_t)
{
}

void SimStopAVFile(uint32_t)
{
}

int SimGetAVFileImg(uint32_t, unsigned char*, int)
{
    return 0; // no media-file reader with that block id
}

int SimGetAVFileAudio(uint32_t, unsigned char*, int)
{
    return 0;
}

void* SimChildProcInit(const char*, const char*, char, const char*, const char*, bool)
{
    return nullptr; // child processes cannot be created yet: no handle
}

bool SimChildProcStart(void*, int, bool)
{
    return false;
}

int SimChildProcState(void*)
{
    return 0;
}

int SimChildProcReadStdout(void*, char*, int)
{
    return 0;
}

int SimChildProcReadStderr(void*, char*, int)
{
    return 0;
}

void SimChildProcDelete(void*)
{
}

void SimGetSensorData(int, float*)
{
}

void SimSetScene2DData(uint32_t, float*, int*, int*, float*, int*, int*, float*, int*, int*, float*,
    int*, int*, float*, int*, int*, float*, uint8_t*, int*, uint8_t*, uint8_t*)
{
}

void SimSetTTSData(uint32_t, int, int, int, char*, int*)
{
    // No speech block with that id: the result is left untouched.
}

void SimProcessSms(unsigned char*, int, unsigned char*, int)
{
}

int SimProcessSerial(unsigned char*, int, bool, int)
{
    return 0; // link 0 USB, 1 Bluetooth; neither exists, any other link is none
}

void SimProcessBle(unsigned char*, int, unsigned char*, int, unsigned char*, int, int)
{
}
