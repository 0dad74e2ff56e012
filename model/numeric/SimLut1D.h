#pragma once

#include <cstdint>

// One-dimensional lookup table: CalNearest brackets the query in ascending breakpoints, then a
// lookup (nearest, linear or cubic) reads the record and writes one value. The tables belong to
// the caller and are passed to every call; the record holds only indices. A plain record (no
// constructor): in zero-filled model memory it starts at index 0.
//
// Threads: none; a record serves one caller at a time, the tables are only read.
class SimLut1D
{
public:
    // Brackets x and finds the nearest breakpoint. An empty table (count below 1 or no
    // breakpoints) marks the record so that every lookup writes 0.
    void CalNearest(const float* breakpoints, int count, float x);
    void LookupNearNeigh(const float* values, float* out) const;
    void LookupLinInter(const float* breakpoints, const float* values, float x, float* out) const;
    // Uniform Catmull-Rom through the bracket, the end value standing in for a missing outer
    // neighbour.
    void LookupCubicInter(
        const float* breakpoints, const float* values, int count, float x, float* out);

    int32_t m_outerLowerIndex; // breakpoint before the lower one (cubic lookup)
    int32_t m_lowerIndex; // lower breakpoint of the bracket
    int32_t m_upperIndex; // upper breakpoint of the bracket
    int32_t m_outerUpperIndex; // breakpoint after the upper one (cubic lookup)
    int32_t m_nearestIndex; // breakpoint nearest to the query

private:
    bool IsEmpty() const { return m_nearestIndex < 0; }
    bool TakesNearestValue(const float* breakpoints, float x) const;
};
