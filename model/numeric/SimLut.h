#pragma once

#include <cstdint>

// Lookup table of points in any number of dimensions: CalNearest finds the point nearest to
// the query, then a lookup (nearest, linear or cubic) writes that point's outputs or
// interpolates along the segment of neighbouring points that passes closest to the query.
// Offsets are element offsets into the point table (multiples of dim). The tables belong to the
// caller and are passed to every call. A plain record (no constructor).
//
// Threads: none; a record serves one caller at a time, the tables are only read.
class SimLut
{
public:
    // Finds the nearest point (a tie keeps the earlier one) and the farthest distance. Only
    // whole points are scanned; a table without one marks the record so that every lookup
    // writes zeros.
    void CalNearest(const float* points, int total, const float* query, int dim);
    // Euclidean distance of two vectors of n floats, summed in index order; 0 when n < 1.
    static float GetDisNdReal(const float* a, const float* b, int n);
    void LookupNearNeigh(const float* outputs, float* out, int outCount) const;
    void LookupLinInter(const float* points, const float* outputs, int total, const float* query,
        int dim, float* out, int outCount);
    void LookupCubicInter(const float* points, const float* outputs, int total, const float* query,
        int dim, float* out, int outCount);

    int32_t m_outerLowerOffset; // point before the lower bracket point (cubic lookup)
    int32_t m_lowerOffset; // nearest point; after an interpolation, the lower bracket point
    int32_t m_upperOffset; // upper bracket point (interpolating lookups)
    int32_t m_outerUpperOffset; // point after the upper bracket point (cubic lookup)
    float m_smallestDistance; // distance from the query to the nearest point
    float m_largestDistance; // distance from the query to the farthest point

private:
    bool HoldsPoint(int total, int dim) const;
    bool Bracket(const float* points, int total, const float* query, int dim, float* t);
};
