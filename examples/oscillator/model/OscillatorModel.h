#pragma once

#include <cstdint>

// The example's model: a driven, damped mass on a spring,
//   m x'' = F + F0 + K + P + D A sin(phi) - (c + c0) x' - k x,   phi' = w,
// with K the kick force while the panel's push button is held, D the drive switch (1 on,
// 0 off), F0 and c0 the two offsets of the set-value entry and P the push of the keyboard
// control (the Left and Right arrow keys while it is armed); the drive's phase is integrated,
// so turning the frequency dial never jumps it. Its energy m x'^2 / 2 + k x^2 / 2 is an output.
// stepped every millisecond of model time. Its variables are the panel's blocks; the spring
// constant k and the mass m come from the project's database (key 1, 0, 0: k, m).
namespace OscillatorModel {

// Block ids of the model variables (float32 each, instance 0).
constexpr uint32_t kForceId = 1; // input F, N
constexpr uint32_t kDampingId = 2; // input c, N s/m
constexpr uint32_t kDriveId = 3; // input A, N
constexpr uint32_t kDriveFrequencyId = 4; // input w, rad/s
constexpr uint32_t kDriveOnId = 5; // input D, 1 on, 0 off
constexpr uint32_t kKickId = 6; // input K, N
constexpr uint32_t kOffsetsId = 7; // inputs F0 (N) and c0 (N s/m), a float32 array of 2
constexpr uint32_t kKeysId = 8; // the keyboard control's input block, 260 int32 words
constexpr uint32_t kPositionId = 10; // output x, m
constexpr uint32_t kVelocityId = 11; // output x', m/s
constexpr uint32_t kEnergyId = 12; // output E, J
// The I/O board emulated in process ("Board", one user input and one user output): the
// position goes out on its output UDO0 and comes back on its input UDI0.
constexpr uint32_t kBoardPositionId = 15; // input from the board, m
constexpr uint32_t kBoardQosId = 16; // int32 written by the board master: 1 good, 0 late, -1 none
constexpr uint32_t kBoardQosShownId = 17; // the same as a float32 for the panel
// The plot blocks, one channel each (instance 0): the drive force D A sin(phi), position and
// velocity.
constexpr uint32_t kDrivePlotId = 20;
constexpr uint32_t kPositionPlotId = 21;
constexpr uint32_t kVelocityPlotId = 22;
constexpr int kPlotChannels = 3;
// The x-y plot of the phase portrait: position (m) against velocity (m/s), one pair per step.
constexpr uint32_t kPhasePlotId = 23;
// The x-y-z plot of the orbit, in centimetres so that its spheres stay small beside it:
// position, velocity over the natural frequency (sqrt(k / m)) and the drive force (in cN).
constexpr uint32_t kOrbitPlotId = 24;
constexpr double kOrbitScale = 100.0;
// Every plot target the model fills: the three channels, then the two plots.
constexpr int kPlotTargets = kPlotChannels + 2;

// The data views: a table of the latest positions (float32, kHistoryColumns x kHistoryRows,
// dimension 1 fastest), an RGB image of the mass on its spring (instance 0; instance 1 is the
// keyboard and mouse block the image window writes), and a text terminal (instance 0 the
// model's lines to the panel, instance 1 the panel's line to the model).
constexpr uint32_t kHistoryId = 30;
constexpr int kHistoryColumns = 8;
constexpr int kHistoryRows = 4;
constexpr uint32_t kImageId = 31;
constexpr int kImageWidth = 160;
constexpr int kImageHeight = 120;
constexpr int kImageLineBytes = kImageWidth * 3; // RGB888, already a multiple of 4
constexpr uint32_t kTerminalId = 32;
constexpr int kTerminalBytes = 64;
constexpr double kReportSeconds = 1.0; // model time between two status lines

constexpr float kDefaultDamping = 0.5f;
constexpr float kDefaultDrive = 1.0f;
constexpr double kDefaultStiffness = 40.0;
constexpr double kDefaultMass = 1.0;
constexpr float kDefaultDriveFrequency = 3.0f; // rad/s
constexpr float kDefaultDriveOn = 1.0f;
constexpr int kOffsets = 2;
constexpr int kKeyWords = 260;
// Key words of the input block, by the low byte of the X keysym: Left 0xFF51, Right 0xFF53.
constexpr int kLeftKeyWord = 0x51;
constexpr int kRightKeyWord = 0x53;
constexpr float kKeyPush = 5.0f; // N while an arrow key is held
constexpr double kStepSeconds = 0.001; // one model step
// The project's time divisor: model time handed to the plot callback is in microseconds.
constexpr uint64_t kTimeDivisorNs = 1000;

} // namespace OscillatorModel
