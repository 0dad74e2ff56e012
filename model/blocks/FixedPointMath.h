#pragma once

#include "model/brivak_global.h"

#include <cstdint>

// Fixed-point maths for model code that computes without floating-point values.
//
// A value is an int32 holding raw / 2^17 (1.0 is 131072): range -16384.0 to just below 16384.0.
// Angles of sin, cos and tan are radians with pi taken as 22/7, as everywhere in the model
// runtime; fxdpt_atan2 answers in degrees. Results beyond the range saturate at the largest or
// smallest value. fxdpt_log and fxdpt_log10 of 0 or a negative value give the raw value -1.
// Stateless: every function may run on any thread at once.
extern "C" {
BRIVAK_EXPORT int32_t fxdpt_sqrt(int32_t a);
BRIVAK_EXPORT int32_t fxdpt_log(int32_t a);
BRIVAK_EXPORT int32_t fxdpt_log10(int32_t a);
BRIVAK_EXPORT int32_t fxdpt_exp(int32_t a);
BRIVAK_EXPORT int32_t fxdpt_pow(int32_t base, int32_t exponent);
BRIVAK_EXPORT int32_t fxdpt_sin(int32_t angle);
BRIVAK_EXPORT int32_t fxdpt_cos(int32_t angle);
BRIVAK_EXPORT int32_t fxdpt_tan(int32_t angle);
// Angle of the point (second, first) from the second argument's axis toward the first, from
// -180 to 180 degrees, within 0.03 degrees.
BRIVAK_EXPORT int32_t fxdpt_atan2(int32_t first, int32_t second);
// Writes [-]D.DDDDDD (units digit and six decimals) into text, which must hold 10 bytes;
// returns the bytes written including the terminator.
BRIVAK_EXPORT int fxdpt_str(int32_t a, char* text);
}
