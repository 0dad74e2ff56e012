#pragma once

#include "common/SimDisplayMsg.h"
#include "model/brivak_global.h"

#include <cstdint>

// The callback registry: 33 function pointers through which the runtime and generated model
// code reach the application. The application sets every pointer through its setter before
// Sim_Initialize and never afterwards (thread start orders the writes before every read);
// from then on they are only read, by the model thread and by model code on any thread.
//
// The pointers the runtime calls itself (the five hooks, the run clock and the message
// callback) are never null: they start at harmless defaults, and a setter given null restores
// the default. The other pointers are null until registered; model code must not call them
// then.

using SimHookFunc = void (*)();
using SimUpdatePlotFunc
    = void (*)(uint64_t time, int kind, char* target, uint32_t dataSetId, void* data);
using SimGetImgDataFunc
    = bool (*)(const char* fileName, unsigned char* pixels, int width, int height, int format);
using SimLoadFromElementDbFunc = int (*)(int64_t key1, int64_t key2, int key3, int32_t** int32Out,
    int64_t** int64Out, float** floatOut, double** doubleOut);
using SimLoadFromArrayDbFunc = int (*)(int64_t key1, int64_t key2, int key3, uint8_t* uint8Dest,
    int32_t* int32Dest, int64_t* int64Dest, float* floatDest, double* doubleDest);
// The application's run clock in nanoseconds (see Sim_SetGetElapsedTimeCallBack).
using SimGetElapsedTimeFunc = uint64_t (*)(bool restart, bool sync);
using SimExprEvalToIntFunc = int (*)(const char* expression);
using SimExprEvalToFloatFunc = float (*)(const char* expression);
using SimGetCamDataFunc = int (*)(int camera, unsigned char* buffer, int size);
using SimAudioDataFunc = int (*)(unsigned char* buffer, int size);
using SimAVFileControlFunc = void (*)(uint32_t mediaBlockId);
using SimAVFileDataFunc = int (*)(uint32_t mediaBlockId, unsigned char* buffer, int size);
using SimChildProcInitFunc = void* (*)(const char* program, const char* workDir, char separator,
    const char* arguments, const char* extraPaths, bool useAsGiven);
using SimChildProcStartFunc = bool (*)(void* handle, int timeoutMs, bool detached);
using SimChildProcStateFunc = int (*)(void* handle);
using SimChildProcReadFunc = int (*)(void* handle, char* buffer, int size);
using SimChildProcDeleteFunc = void (*)(void* handle);
using SimGetSensorDataFunc = void (*)(int sensor, float* out3);
// Scene id, then five groups of (float, int, int) arrays, then float, uint8, int, uint8, uint8.
using SimSetScene2DDataFunc
    = void (*)(uint32_t sceneId, float*, int*, int*, float*, int*, int*, float*, int*, int*, float*,
        int*, int*, float*, int*, int*, float*, uint8_t*, int*, uint8_t*, uint8_t*);
// Volume 0..100 (negative: stop the speech in progress), rate and pitch 0..100 (50 the middle),
// the Latin-1 text up to its NUL; *status becomes 1 while the block speaks.
using SimSetTTSDataFunc
    = void (*)(uint32_t speechBlockId, int volume, int rate, int pitch, char* text, int* status);
using SimGetLocalIPsFunc
    = int (*)(char* buffer, int size, bool noIPv4, bool noIPv6, bool noLoopback);
using SimProcessSmsFunc
    = void (*)(unsigned char* sendBuffer, int sendSize, unsigned char* recvBuffer, int recvSize);
using SimProcessSerialFunc = int (*)(unsigned char* buffer, int size, bool flag, int port);
using SimProcessBleFunc
    = void (*)(unsigned char*, int, unsigned char*, int, unsigned char*, int, int command);

extern "C" {

// The stored pointers, read by the runtime and by generated model code.
BRIVAK_EXPORT extern SimHookFunc Sim_PreSimFunc;
BRIVAK_EXPORT extern SimHookFunc Sim_PostSimFunc;
BRIVAK_EXPORT extern SimHookFunc Sim_TimeStepStartFunc;
BRIVAK_EXPORT extern SimHookFunc Sim_TimeStepEndFunc;
BRIVAK_EXPORT extern SimHookFunc Sim_PlotStepFunc;
BRIVAK_EXPORT extern SimUpdatePlotFunc UpdatePlotData;
BRIVAK_EXPORT extern SimGetImgDataFunc Sim_GetImgData;
BRIVAK_EXPORT extern SimLoadFromElementDbFunc Sim_LoadFromElementDataBase;
BRIVAK_EXPORT extern SimLoadFromArrayDbFunc Sim_LoadFromArrayDataBase;
BRIVAK_EXPORT extern SimGetElapsedTimeFunc Sim_GetElapsedTime;
BRIVAK_EXPORT extern SimDisplayMsgFunc Sim_DisplayMsg;
BRIVAK_EXPORT extern SimExprEvalToIntFunc Sim_ExprEvalToInt;
BRIVAK_EXPORT extern SimExprEvalToFloatFunc Sim_ExprEvalToFloat;
BRIVAK_EXPORT extern SimGetCamDataFunc Sim_GetCamData;
BRIVAK_EXPORT extern SimAudioDataFunc Sim_GetAudSrcData;
BRIVAK_EXPORT extern SimAudioDataFunc Sim_SetAudSinkData;
BRIVAK_EXPORT extern SimAVFileControlFunc Sim_GetAVFileStart;
BRIVAK_EXPORT extern SimAVFileControlFunc Sim_GetAVFileStop;
BRIVAK_EXPORT extern SimAVFileDataFunc Sim_GetAVFileVideo;
BRIVAK_EXPORT extern SimAVFileDataFunc Sim_GetAVFileAudio;
BRIVAK_EXPORT extern SimChildProcInitFunc Sim_ChildProcInit;
BRIVAK_EXPORT extern SimChildProcStartFunc Sim_ChildProcStart;
BRIVAK_EXPORT extern SimChildProcStateFunc Sim_ChildProcState;
BRIVAK_EXPORT extern SimChildProcReadFunc Sim_ChildProcReadStdout;
BRIVAK_EXPORT extern SimChildProcReadFunc Sim_ChildProcReadStderr;
BRIVAK_EXPORT extern SimChildProcDeleteFunc Sim_ChildProcDelete;
BRIVAK_EXPORT extern SimGetSensorDataFunc Sim_GetSensorData;
BRIVAK_EXPORT extern SimSetScene2DDataFunc Sim_SetScene2DData;
BRIVAK_EXPORT extern SimSetTTSDataFunc Sim_SetTTSData;
BRIVAK_EXPORT extern SimGetLocalIPsFunc Sim_GetLocalIPs;
BRIVAK_EXPORT extern SimProcessSmsFunc Sim_ProcessSms;
BRIVAK_EXPORT extern SimProcessSerialFunc Sim_ProcessSerial;
BRIVAK_EXPORT extern SimProcessBleFunc Sim_ProcessBle;

// The setters, one per pointer, called by the application before Sim_Initialize.
BRIVAK_EXPORT void Sim_SetPreSimFuncCallBack(SimHookFunc callback);
BRIVAK_EXPORT void Sim_SetPostSimFuncCallBack(SimHookFunc callback);
BRIVAK_EXPORT void Sim_SetTimeStepStartFuncCallBack(SimHookFunc callback);
BRIVAK_EXPORT void Sim_SetTimeStepEndFuncCallBack(SimHookFunc callback);
BRIVAK_EXPORT void Sim_SetPlotStepFuncCallBack(SimHookFunc callback);
BRIVAK_EXPORT void Sim_SetUpdatePlotFunctionCallBack(SimUpdatePlotFunc callback);
BRIVAK_EXPORT void Sim_SetGetImgDataFunctionCallBack(SimGetImgDataFunc callback);
BRIVAK_EXPORT void Sim_SetLoadFromElementDbCallBack(SimLoadFromElementDbFunc callback);
BRIVAK_EXPORT void Sim_SetLoadFromArrayDbCallBack(SimLoadFromArrayDbFunc callback);
BRIVAK_EXPORT void Sim_SetGetElapsedTimeCallBack(SimGetElapsedTimeFunc callback);
BRIVAK_EXPORT void Sim_SetSimDisplayMsgCallBack(SimDisplayMsgFunc callback);
BRIVAK_EXPORT void Sim_SetSimExprEvalToIntCallBack(SimExprEvalToIntFunc callback);
BRIVAK_EXPORT void Sim_SetSimExprEvalToFloatCallBack(SimExprEvalToFloatFunc callback);
BRIVAK_EXPORT void Sim_SetSimGetCamDataCallBack(SimGetCamDataFunc callback);
BRIVAK_EXPORT void Sim_SetSimGetAudSrcDataCallBack(SimAudioDataFunc callback);
BRIVAK_EXPORT void Sim_SetSimSetAudSinkDataCallBack(SimAudioDataFunc callback);
BRIVAK_EXPORT void Sim_SetSimGetAVFileStartCallBack(SimAVFileControlFunc callback);
BRIVAK_EXPORT void Sim_SetSimGetAVFileStopCallBack(SimAVFileControlFunc callback);
BRIVAK_EXPORT void Sim_SetSimGetAVFileVideoCallBack(SimAVFileDataFunc callback);
BRIVAK_EXPORT void Sim_SetSimGetAVFileAudioCallBack(SimAVFileDataFunc callback);
BRIVAK_EXPORT void Sim_SetSimChildProcInitCallBack(SimChildProcInitFunc callback);
BRIVAK_EXPORT void Sim_SetSimChildProcStartCallBack(SimChildProcStartFunc callback);
BRIVAK_EXPORT void Sim_SetSimChildProcStateCallBack(SimChildProcStateFunc callback);
BRIVAK_EXPORT void Sim_SetSimChildProcReadStdoutCallBack(SimChildProcReadFunc callback);
BRIVAK_EXPORT void Sim_SetSimChildProcReadStderrCallBack(SimChildProcReadFunc callback);
BRIVAK_EXPORT void Sim_SetSimChildProcDeleteCallBack(SimChildProcDeleteFunc callback);
BRIVAK_EXPORT void Sim_SetSimGetSensorDataCallBack(SimGetSensorDataFunc callback);
BRIVAK_EXPORT void Sim_SetSimSetScene2DDataCallBack(SimSetScene2DDataFunc callback);
BRIVAK_EXPORT void Sim_SetSimSetTTSDataCallBack(SimSetTTSDataFunc callback);
BRIVAK_EXPORT void Sim_SetSimGetLocalIPsCallBack(SimGetLocalIPsFunc callback);
BRIVAK_EXPORT void Sim_SetSimProcessSmsCallBack(SimProcessSmsFunc callback);
BRIVAK_EXPORT void Sim_SetSimProcessSerialCallBack(SimProcessSerialFunc callback);
BRIVAK_EXPORT void Sim_SetSimProcessBleCallBack(SimProcessBleFunc callback);

} // extern "C"
