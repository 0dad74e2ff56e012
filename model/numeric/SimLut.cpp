#include "model/numeric/SimLut.h"

#include "model/numeric/LutInterpolation.h"

#include <cmath>

using LutInterpolation::CatmullRom;
using LutInterpolation::WithinTolerance;

namespace {

void CopyOutputs(const float* outputs, int offset, float* out, int outCount)
{
    for (int i = 0; i < outCount; ++i)
        out[i] = outputs[offset + i];
}

void ZeroOutputs(float* out, int outCount)
{
    for (int i = 0; i < outCount; ++i)
        out[i] = 0.0f;
}

// Where the query lies along the segment from a to b: the parameter of its projection, clamped
// to [0, 1], and the distance from the query to that point of the segment.
struct SegmentPosition
{
    float t;
    float distance;
};

SegmentPosition ProjectOnSegment(const float* a, const float* b, const float* query, int dim)
{
    float along = 0.0f;
    float lengthSquared = 0.0f;
    for (int i = 0; i < dim; ++i) {
        along += (query[i] - a[i]) * (b[i] - a[i]);
        lengthSquared += (b[i] - a[i]) * (b[i] - a[i]);
    }
    float t = lengthSquared > 0.0f ? along / lengthSquared : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    float distanceSquared = 0.0f;
    for (int i = 0; i < dim; ++i) {
        const float gap = query[i] - (a[i] + t * (b[i] - a[i]));
        distanceSquared += gap * gap;
    }
    return { t, std::sqrt(distanceSquared) };
}

} // namespace

float SimLut::GetDisNdReal(const float* a, const float* b, int n)
{
    float sum = 0.0f;
    for (int i = 0; i < n; ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return n < 1 ? 0.0f : std::sqrt(sum);
}

void SimLut::CalNearest(const float* points, int total, const float* query, int dim)
{
    m_smallestDistance = m_largestDistance = 0.0f;
    m_lowerOffset = -1;
    if (points == nullptr || query == nullptr || dim < 1)
        return;
    for (int o = 0; o <= total - dim; o += dim) {
        const float d = GetDisNdReal(points + o, query, dim);
        if (o == 0) {
            m_smallestDistance = m_largestDistance = d;
            m_lowerOffset = 0;
            continue;
        }
        if (d < m_smallestDistance) {
            m_smallestDistance = d;
            m_lowerOffset = o;
        }
        if (d > m_largestDistance)
            m_largestDistance = d;
    }
}

void SimLut::LookupNearNeigh(const float* outputs, float* out, int outCount) const
{
    if (m_lowerOffset < 0)
        ZeroOutputs(out, outCount);
    else
        CopyOutputs(outputs, m_lowerOffset, out, outCount);
}

bool SimLut::HoldsPoint(int total, int dim) const
{
    return dim >= 1 && m_lowerOffset >= 0 && m_lowerOffset <= total - dim;
}

// Picks the segment to interpolate on: of the segments from the previous point to the nearest
// one and from the nearest one to the next, the one passing closer to the query (equal
// distances take the next). Deciding by the segments rather than by the distances to the
// neighbouring points keeps unequal grids right, and interpolating from the first and the last
// point on keeps the lookup continuous there. Sets the bracket offsets and t along it; false
// when the query coincides with the nearest point or the table has a single point.
bool SimLut::Bracket(const float* points, int total, const float* query, int dim, float* t)
{
    const int nearest = m_lowerOffset;
    m_upperOffset = nearest;
    const int previous = nearest - dim;
    const int next = nearest + dim;
    const bool hasPrevious = previous >= 0;
    const bool hasNext = next <= total - dim;
    if (WithinTolerance(m_smallestDistance) || (!hasPrevious && !hasNext))
        return false;
    SegmentPosition before = { 1.0f, 0.0f };
    SegmentPosition after = { 0.0f, 0.0f };
    if (hasPrevious)
        before = ProjectOnSegment(points + previous, points + nearest, query, dim);
    if (hasNext)
        after = ProjectOnSegment(points + nearest, points + next, query, dim);
    if (hasNext && (!hasPrevious || after.distance <= before.distance)) {
        m_upperOffset = next;
        *t = after.t;
    } else {
        m_lowerOffset = previous;
        *t = before.t;
    }
    return true;
}

void SimLut::LookupLinInter(const float* points, const float* outputs, int total,
    const float* query, int dim, float* out, int outCount)
{
    if (!HoldsPoint(total, dim)) {
        ZeroOutputs(out, outCount);
        return;
    }
    float t = 0.0f;
    if (!Bracket(points, total, query, dim, &t) || t <= 0.0f || t >= 1.0f) {
        CopyOutputs(outputs, t >= 1.0f ? m_upperOffset : m_lowerOffset, out, outCount);
        return;
    }
    for (int i = 0; i < outCount; ++i) {
        const float lower = outputs[m_lowerOffset + i];
        out[i] = lower + t * (outputs[m_upperOffset + i] - lower);
    }
}

void SimLut::LookupCubicInter(const float* points, const float* outputs, int total,
    const float* query, int dim, float* out, int outCount)
{
    if (!HoldsPoint(total, dim)) {
        ZeroOutputs(out, outCount);
        return;
    }
    float t = 0.0f;
    const bool bracketed = Bracket(points, total, query, dim, &t);
    m_outerLowerOffset = m_lowerOffset - dim < 0 ? m_lowerOffset : m_lowerOffset - dim;
    m_outerUpperOffset = m_upperOffset + 2 * dim <= total ? m_upperOffset + dim : m_upperOffset;
    if (!bracketed || t <= 0.0f || t >= 1.0f) {
        CopyOutputs(outputs, t >= 1.0f ? m_upperOffset : m_lowerOffset, out, outCount);
        return;
    }
    for (int i = 0; i < outCount; ++i) {
        out[i] = CatmullRom(outputs[m_outerLowerOffset + i], outputs[m_lowerOffset + i],
            outputs[m_upperOffset + i], outputs[m_outerUpperOffset + i], t);
    }
}
