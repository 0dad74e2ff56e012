#pragma once

#include "model/brivak_global.h"

#include <cmath>
#include <cstdint>

// Distances, direction angles, polar conversion and offset, scale and rotation of points, in
// single precision. Degrees and radians convert with pi taken as 22/7, as everywhere in the
// model runtime, so a diagonal reads 44.98 degrees. Stateless; no errors are reported.

// A point, or (for Helper_ApplyRotation) angles in degrees about the X, Y and Z axes.
struct XYZP
{
    float x;
    float y;
    float z;
};

inline float GetDistance(const XYZP* p, const XYZP* q)
{
    const float dx = p->x - q->x;
    const float dy = p->y - q->y;
    const float dz = p->z - q->z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

BRIVAK_EXPORT float GetMinimumDistance(const XYZP* p, const XYZP* a, const XYZP* b);
BRIVAK_EXPORT float GetMaximumDistance(const XYZP* p, const XYZP* a, const XYZP* b);
// The point at `distance` from a toward b (beyond b, or behind a when negative).
BRIVAK_EXPORT void GetPointOnLine(const XYZP* a, const XYZP* b, float distance, XYZP* out);

// Direction angles in degrees, 0 to 360.
BRIVAK_EXPORT float AngleFromXAxis(float x0, float y0, float x1, float y1);
BRIVAK_EXPORT float AngleFromRefPoint(float x0, float y0, float referenceAngle, float x1, float y1);
// Angle toward (x2, y2) minus the angle toward (x1, y1), both seen from (x0, y0); not wrapped.
BRIVAK_EXPORT float AngleBetweenTwoPoints(
    float x0, float y0, float x1, float y1, float x2, float y2);
// Per coordinate plane (x: y-z, y: z-x, z: x-y), the angle at p0 from p1 to p2. out must be a
// record of its own.
BRIVAK_EXPORT void AngleBetweenTwoPoints(const XYZP* p0, const XYZP* p1, const XYZP* p2, XYZP* out);

BRIVAK_EXPORT void CalPolarToRect(float radius, float angle, float& x, float& y);
// Angle in radians; with wrap set a negative angle is moved up by a full turn.
BRIVAK_EXPORT void CalRectToPolar(float x, float y, float& radius, float& angle, uint8_t wrap);

BRIVAK_EXPORT void Helper_ApplyOffset(XYZP* point, const XYZP& offset);
BRIVAK_EXPORT void Helper_ApplyScale(XYZP* point, const XYZP& scale);
// Rotates the point about the origin by rotation.x degrees about X, then rotation.y about Y,
// then rotation.z about Z (right-handed); angles within 1e-8 of 0 are skipped.
BRIVAK_EXPORT void Helper_ApplyRotation(XYZP* point, const XYZP* rotation, const XYZP* origin);
