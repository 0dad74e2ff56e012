// The device callbacks of model code: each hands its call to the device hub of the attached
// bridge context (the 2-D scene callback to the panel views). Without a context, or while the
// panel has no such device, the callback answers as for a panel without it: 0, nothing written,
// nothing done, and no message.

#include "app/bridge/BridgeCallbacks.h"
#include "app/bridge/BridgeContext.h"
#include "app/bridge/DeviceHub.h"
#include "app/views/PanelViews.h"

namespace {

DeviceHub* Devices()
{
    const BridgeContext* context = BridgeContextSlot::Current();
    return context ? context->devices : nullptr;
}

PanelViews* Views()
{
    const BridgeContext* context = BridgeContextSlot::Current();
    return context ? context->views : nullptr;
}

} // namespace

int SimGetCamData(int camera, unsigned char* buffer, int size)
{
    DeviceHub* devices = Devices();
    return devices ? devices->ServeCameraFrame(camera, buffer, size) : 0;
}

int SimGetAudSrcData(unsigned char* buffer, int size)
{
    DeviceHub* devices = Devices();
    return devices ? devices->ServeAudioSource(buffer, size) : 0;
}

int SimSetAudSinkData(unsigned char* buffer, int size)
{
    DeviceHub* devices = Devices();
    return devices ? devices->ServeAudioSink(buffer, size) : 0;
}

void SimStartAVFile(uint32_t blockId)
{
    if (DeviceHub* devices = Devices())
        devices->ServeMediaFileStart(blockId);
}

void SimStopAVFile(uint32_t blockId)
{
    if (DeviceHub* devices = Devices())
        devices->ServeMediaFileStop(blockId);
}

int SimGetAVFileImg(uint32_t blockId, unsigned char* buffer, int size)
{
    DeviceHub* devices = Devices();
    return devices ? devices->ServeMediaFileImage(blockId, buffer, size) : 0;
}

int SimGetAVFileAudio(uint32_t blockId, unsigned char* buffer, int size)
{
    DeviceHub* devices = Devices();
    return devices ? devices->ServeMediaFileAudio(blockId, buffer, size) : 0;
}

void* SimChildProcInit(const char* program, const char* workDir, char separator,
    const char* arguments, const char* extraPaths, bool useAsGiven)
{
    DeviceHub* devices = Devices();
    return devices ? devices->ServeChildProcInit(
               program, workDir, separator, arguments, extraPaths, useAsGiven)
                   : nullptr;
}

bool SimChildProcStart(void* handle, int timeoutMs, bool detached)
{
    DeviceHub* devices = Devices();
    return devices ? devices->ServeChildProcStart(handle, timeoutMs, detached) : false;
}

int SimChildProcState(void* handle)
{
    DeviceHub* devices = Devices();
    return devices ? devices->ServeChildProcState(handle) : 0;
}

int SimChildProcReadStdout(void* handle, char* buffer, int size)
{
    DeviceHub* devices = Devices();
    return devices ? devices->ServeChildProcReadStdout(handle, buffer, size) : 0;
}

int SimChildProcReadStderr(void* handle, char* buffer, int size)
{
    DeviceHub* devices = Devices();
    return devices ? devices->ServeChildProcReadStderr(handle, buffer, size) : 0;
}

void SimChildProcDelete(void* handle)
{
    if (DeviceHub* devices = Devices())
        devices->ServeChildProcDelete(handle);
}

void SimGetSensorData(int sensor, float* out3)
{
    if (DeviceHub* devices = Devices())
        devices->ServeSensorData(sensor, out3);
}

void SimSetScene2DData(uint32_t sceneId, float* pointData, int* pointInfo, int* pointCounts,
    float* lineData, int* lineInfo, int* lineCounts, float* circleData, int* circleInfo,
    int* circleCounts, float* squareData, int* squareInfo, int* squareCounts, float* wedgeData,
    int* wedgeInfo, int* wedgeCounts, float* textData, uint8_t* textChars, int* textCounts,
    uint8_t* tiles, uint8_t* tileColours)
{
    if (PanelViews* views = Views())
        views->ServeScene2DData(sceneId,
            { pointData, pointInfo, pointCounts, lineData, lineInfo, lineCounts, circleData,
                circleInfo, circleCounts, squareData, squareInfo, squareCounts, wedgeData,
                wedgeInfo, wedgeCounts, textData, textChars, textCounts, tiles, tileColours });
}

void SimSetTTSData(uint32_t speechBlockId, int volume, int rate, int pitch, char* text, int* result)
{
    if (DeviceHub* devices = Devices())
        devices->ServeSpeech(speechBlockId, volume, rate, pitch, text, result);
}

void SimProcessSms(unsigned char* sendBuffer, int sendSize, unsigned char* recvBuffer, int recvSize)
{
    if (DeviceHub* devices = Devices())
        devices->ServeSms(sendBuffer, sendSize, recvBuffer, recvSize);
}

int SimProcessSerial(unsigned char* buffer, int size, bool flag, int link)
{
    DeviceHub* devices = Devices();
    return devices ? devices->ServeSerial(buffer, size, flag, link) : 0;
}

void SimProcessBle(unsigned char* buffer1, int size1, unsigned char* buffer2, int size2,
    unsigned char* buffer3, int size3, int command)
{
    if (DeviceHub* devices = Devices())
        devices->ServeBle(buffer1, size1, buffer2, size2, buffer3, size3, command);
}
