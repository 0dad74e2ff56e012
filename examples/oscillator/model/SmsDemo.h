#pragma once

#include "model/runtime/SimCallbacks.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

// The example's device demo: the phone's sensors on meters and the SMS block's buffers. Each
// step the model reads the accelerometer, the compass, the ambient temperature and the GPS
// (sensor slots 0, 6, 10 and 12) into its own variables for the "Sensors" tab, offers its
// position and velocity to the SMS block (input buffer: two float32 at bytes 0 and 4, the tags
// "position" and "velocity") and takes a force from it (output buffer: a float32 at byte 0, the
// tag "force"), which replaces the force slider's value as a slider move would.
//
// Threads: the model thread runs Step; the panel reads the shown variables with one relaxed
// atomic load each, as the model stores them.
namespace SmsDemo {

// Block ids (float32, instance 0).
constexpr uint32_t kAccelerationId = 300; // x, y, z in m/s^2, an array of 3
constexpr uint32_t kHeadingId = 301; // compass (degrees), temperature (degrees Celsius): 2
constexpr uint32_t kGpsId = 302; // latitude, longitude (degrees), altitude (m), an array of 3
constexpr uint32_t kSmsForceId = 303; // the last force an SMS set, N
constexpr int kSmsBufferBytes = 8;

struct State
{
    float acceleration[3] = {};
    float heading[2] = {}; // compass, temperature
    float gps[3] = {};
    float smsForce = 0.0f;
    unsigned char smsIn[kSmsBufferBytes] = {};
    unsigned char smsOut[kSmsBufferBytes] = {};
};

inline State& Demo()
{
    static State state;
    return state;
}

inline void Show(float& variable, float value)
{
    __atomic_store(&variable, &value, __ATOMIC_RELAXED);
}

// No SMS write yet: a quiet NaN in the force's place, which no write leaves.
inline void ArmSmsOutput()
{
    const float none = std::nanf("");
    std::memcpy(Demo().smsOut, &none, sizeof(none));
}

inline void Reset()
{
    State& s = Demo();
    for (float* shown : { &s.acceleration[0], &s.acceleration[1], &s.acceleration[2], &s.heading[0],
             &s.heading[1], &s.gps[0], &s.gps[1], &s.gps[2], &s.smsForce })
        Show(*shown, 0.0f);
    ArmSmsOutput();
}

inline void ReadSensors()
{
    if (!Sim_GetSensorData)
        return;
    State& s = Demo();
    float values[3] = {};
    Sim_GetSensorData(0, values);
    for (int i = 0; i < 3; ++i)
        Show(s.acceleration[i], values[i]);
    Sim_GetSensorData(6, values);
    Show(s.heading[0], values[0]);
    Sim_GetSensorData(10, values);
    Show(s.heading[1], values[0]);
    // The GPS slot holds thousandths of a degree and of a metre.
    Sim_GetSensorData(12, values);
    for (int i = 0; i < 3; ++i)
        Show(s.gps[i], values[i] / 1000.0f);
}

// One model step: the sensors, then the SMS block with the position and velocity; a force that
// an SMS wrote is stored into `force` (the panel's force variable).
inline void Step(float position, float velocity, float& force)
{
    ReadSensors();
    if (!Sim_ProcessSms)
        return;
    State& s = Demo();
    std::memcpy(s.smsIn, &position, sizeof(position));
    std::memcpy(s.smsIn + 4, &velocity, sizeof(velocity));
    Sim_ProcessSms(s.smsIn, kSmsBufferBytes, s.smsOut, kSmsBufferBytes);
    float written;
    std::memcpy(&written, s.smsOut, sizeof(written));
    if (std::isnan(written))
        return;
    Show(force, written);
    Show(s.smsForce, written);
    ArmSmsOutput();
}

inline void* Pointer(uint32_t id, int instance)
{
    if (instance != 0)
        return nullptr;
    State& s = Demo();
    switch (id) {
    case kAccelerationId:
        return s.acceleration;
    case kHeadingId:
        return s.heading;
    case kGpsId:
        return s.gps;
    case kSmsForceId:
        return &s.smsForce;
    default:
        return nullptr;
    }
}

} // namespace SmsDemo
