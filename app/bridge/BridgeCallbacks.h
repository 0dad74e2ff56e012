#pragma once

#include <cstdint>

// The application's callbacks for model code, registered with the model runtime in this order
// by RegisterBrivakCallbacks. Each runs on the thread of its caller: the model thread for
// everything the model calls, any thread for SimDisplayMsg. They find the application through
// the attached bridge context (BridgeContext.h), never through the main window; while none is
// attached, or where the object a callback serves does not exist, they return 0 or do nothing.

// 1 to 5: the run hooks.
void SimPreSimFunc();
void SimPostSimFunc();
void SimTimeStepStartFunc();
void SimTimeStepEndFunc();
void SimPlotStepFunc();
// 6: a plot sample for a plot target (app/core/PlotTarget.h); time in model units; a kind other
// than the plot kinds, or a null target, does nothing.
void BrivakPlotCallBack(uint64_t time, int kind, char* target, uint32_t dataSetId, void* values);
// 7: an image file scaled to width x height in pixel format 0 grey, 1 RGB555, 2 RGB888, other
// ARGB32, lines padded to 4 bytes; false when it cannot be loaded.
bool BrivakGetImgData(const char* file, unsigned char* dst, int width, int height, int format);
// 8: the run clock in ns.
uint64_t SimGetElapsedTime(bool restart, bool sync);
// 9, 10: the simulation database (DataBaseCallbacks.cpp), first record whose three keys match;
// its count, 0 when none does. The element lookup hands out the record's own arrays (types 6 to
// 8), the array lookup copies the record's elements of its type into the matching buffer.
int SimSetLoadFromElementDbCallBack(int64_t key1, int64_t key2, int32_t key3, int32_t** ints,
    int64_t** longs, float** floats, double** doubles);
int SimSetLoadFromArrayDbCallBack(int64_t key1, int64_t key2, int32_t key3, uint8_t* bytes,
    int32_t* ints, int64_t* longs, float* floats, double* doubles);
// 11: a message from any library.
void SimDisplayMsg(const char* text, int level, unsigned long time, unsigned char suppressRepeat);
// 12, 13: a script expression, on one engine per calling thread that keeps no state between
// calls.
int SimExprEvalToInt(const char* expression);
float SimExprEvalToFloat(const char* expression);
// 14 to 29: device services (DeviceCallbacks.cpp); 28 reaches the 2-D scene windows.
int SimGetCamData(int camera, unsigned char* buffer, int size);
int SimGetAudSrcData(unsigned char* buffer, int size);
int SimSetAudSinkData(unsigned char* buffer, int size);
void SimStartAVFile(uint32_t blockId);
void SimStopAVFile(uint32_t blockId);
int SimGetAVFileImg(uint32_t blockId, unsigned char* buffer, int size);
int SimGetAVFileAudio(uint32_t blockId, unsigned char* buffer, int size);
void* SimChildProcInit(const char* program, const char* workDir, char separator,
    const char* arguments, const char* extraPaths, bool useAsGiven);
bool SimChildProcStart(void* handle, int timeoutMs, bool detached);
int SimChildProcState(void* handle);
int SimChildProcReadStdout(void* handle, char* buffer, int size);
int SimChildProcReadStderr(void* handle, char* buffer, int size);
void SimChildProcDelete(void* handle);
void SimGetSensorData(int sensor, float* out3);
void SimSetScene2DData(uint32_t sceneId, float*, int*, int*, float*, int*, int*, float*, int*, int*,
    float*, int*, int*, float*, int*, int*, float*, uint8_t*, int*, uint8_t*, uint8_t*);
// 29: volume, rate and pitch with the text.
void SimSetTTSData(
    uint32_t speechBlockId, int volume, int rate, int pitch, char* text, int* result);
// 30: the local addresses joined by ",", at most size - 1 characters and a NUL; the count.
int SimGetLocalIPs(char* buffer, int size, bool noIPv4, bool noIPv6, bool noLoopback);
// 31 to 33: SMS, serial and BLE links (DeviceCallbacks.cpp).
void SimProcessSms(
    unsigned char* sendBuffer, int sendSize, unsigned char* recvBuffer, int recvSize);
int SimProcessSerial(unsigned char* buffer, int size, bool flag, int link);
void SimProcessBle(unsigned char* buffer1, int size1, unsigned char* buffer2, int size2,
    unsigned char* buffer3, int size3, int command);
