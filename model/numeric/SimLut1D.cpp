#include "model/numeric/SimLut1D.h"

#include "model/numeric/LutInterpolation.h"

#include <cmath>

using LutInterpolation::CatmullRom;
using LutInterpolation::WithinTolerance;

void SimLut1D::CalNearest(const float* breakpoints, int count, float x)
{
    if (breakpoints == nullptr || count < 1) {
        m_lowerIndex = m_upperIndex = m_nearestIndex = -1;
        return;
    }
    m_nearestIndex = 0;
    m_lowerIndex = m_upperIndex = count - 1;
    for (int i = 0; i < count; ++i) {
        if (breakpoints[i] > x) {
            m_lowerIndex = i == 0 ? 0 : i - 1;
            m_upperIndex = i;
            break;
        }
    }
    if (m_lowerIndex == m_upperIndex) {
        m_nearestIndex = m_lowerIndex;
        return;
    }
    const float toLower = std::fabs(x - breakpoints[m_lowerIndex]);
    const float toUpper = std::fabs(x - breakpoints[m_upperIndex]);
    m_nearestIndex = toLower < toUpper ? m_lowerIndex : m_upperIndex; // midway goes up
}

void SimLut1D::LookupNearNeigh(const float* values, float* out) const
{
    *out = IsEmpty() ? 0.0f : values[m_nearestIndex];
}

bool SimLut1D::TakesNearestValue(const float* breakpoints, float x) const
{
    return m_lowerIndex == m_upperIndex || WithinTolerance(x - breakpoints[m_nearestIndex]);
}

void SimLut1D::LookupLinInter(
    const float* breakpoints, const float* values, float x, float* out) const
{
    if (IsEmpty()) {
        *out = 0.0f;
        return;
    }
    if (TakesNearestValue(breakpoints, x)) {
        *out = values[m_nearestIndex];
        return;
    }
    const float slope = (values[m_upperIndex] - values[m_lowerIndex])
        / (breakpoints[m_upperIndex] - breakpoints[m_lowerIndex]);
    *out = values[m_lowerIndex] + (x - breakpoints[m_lowerIndex]) * slope;
}

void SimLut1D::LookupCubicInter(
    const float* breakpoints, const float* values, int count, float x, float* out)
{
    // The bracket must lie inside the table the caller passes now.
    if (IsEmpty() || m_upperIndex >= count) {
        *out = 0.0f;
        return;
    }
    m_outerLowerIndex = m_lowerIndex == 0 ? 0 : m_lowerIndex - 1;
    m_outerUpperIndex = m_upperIndex + 1 >= count ? count - 1 : m_upperIndex + 1;
    if (TakesNearestValue(breakpoints, x)) {
        *out = values[m_nearestIndex];
        return;
    }
    const float t = std::fabs(breakpoints[m_lowerIndex] - x)
        / std::fabs(breakpoints[m_upperIndex] - breakpoints[m_lowerIndex]);
    *out = CatmullRom(values[m_outerLowerIndex], values[m_lowerIndex], values[m_upperIndex],
        values[m_outerUpperIndex], t);
}
