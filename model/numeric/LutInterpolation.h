#pragma once

// Arithmetic shared by the lookup tables SimLut1D and SimLut.
namespace LutInterpolation {

// The float nearest to 1e-8; a value lies within it when strictly between -1e-8 and 1e-8.
constexpr float kTolerance = 1e-8f;

inline bool WithinTolerance(float value)
{
    return value > -kTolerance && value < kTolerance;
}

// Uniform Catmull-Rom spline through y1 (t = 0) and y2 (t = 1), float32, the three terms added
// in order and the sum halved.
inline float CatmullRom(float y0, float y1, float y2, float y3, float t)
{
    const float t2 = t * t;
    const float t3 = t * t * t;
    return 0.5f
        * (((2.0f * y1 + t * (y2 - y0)) + t2 * (2.0f * y0 - 5.0f * y1 + 4.0f * y2 - y3))
            + t3 * (3.0f * y1 - y0 - 3.0f * y2 + y3));
}

} // namespace LutInterpolation
