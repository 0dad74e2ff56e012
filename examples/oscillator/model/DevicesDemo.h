#pragma once

// The example's "Devices" tab: the frames of camera 0 (on a desktop without a camera, the
// virtual camera of the project's settings) and of the generated clip that the media-file block
// plays, each copied by the model into the image that an image window shows. Frames come one
// call late: each call hands over the frame the previous call asked for.
//
// Threads: Step runs on the model thread; the panel reads the two images in place from the GUI
// thread, as it reads the oscillator's image.
#include "model/runtime/SimCallbacks.h"

#include <cstdint>

namespace DevicesDemo {

constexpr uint32_t kCameraImageId = 200; // RGB888, kWidth x kHeight (image format 2)
constexpr uint32_t kClipImageId = 201; // ARGB32, kWidth x kHeight (image format 3)
constexpr uint32_t kClipBlockId = 203; // the media-file block (202 is the camera block)
constexpr int kCameraIndex = 0;
constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kCameraBytes = kWidth * kHeight * 3;
constexpr int kClipBytes = kWidth * kHeight * 4;
constexpr double kFramePeriodSeconds = 0.02; // model time between two requests

struct State
{
    unsigned char camera[kCameraBytes] = {};
    unsigned char clip[kClipBytes] = {};
    double nextFrame = 0.0;
};

inline State& Demo()
{
    static State state;
    return state;
}

inline void Reset()
{
    Demo().nextFrame = 0.0;
}

// Every kFramePeriodSeconds of model time: the camera's and the clip's next frames.
inline void Step(double time)
{
    State& s = Demo();
    if (time < s.nextFrame)
        return;
    s.nextFrame = time + kFramePeriodSeconds;
    if (Sim_GetCamData)
        Sim_GetCamData(kCameraIndex, s.camera, kCameraBytes);
    if (Sim_GetAVFileVideo)
        Sim_GetAVFileVideo(kClipBlockId, s.clip, kClipBytes);
}

// The images of the two image windows, or null for another block.
inline void* DataPointer(uint32_t id, int instance)
{
    if (instance != 0)
        return nullptr;
    if (id == kCameraImageId)
        return Demo().camera;
    if (id == kClipImageId)
        return Demo().clip;
    return nullptr;
}

} // namespace DevicesDemo
