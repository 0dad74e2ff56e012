// The records of a 2-D plot data set.

#include "app/views/plots/Plot2dData.h"

#include <new>

PLOT2D_DATA_STRUCT::~PLOT2D_DATA_STRUCT()
{
    for (uint64_t i = 0; i < points.GetAllocatedSize(); ++i)
        delete static_cast<PLOT2D_POINT_STRUCT*>(points.GetAt(i));
}

void PLOT2D_DATA_STRUCT::SizeRing(uint64_t capacity)
{
    for (uint64_t i = 0; i < points.GetAllocatedSize(); ++i)
        delete static_cast<PLOT2D_POINT_STRUCT*>(points.GetAt(i));
    points.SetSize(capacity);
    // A ring whose memory could not be had keeps no slot; appends then do nothing.
    for (uint64_t i = 0; i < points.GetAllocatedSize(); ++i)
        points.SetAt(i, new (std::nothrow) PLOT2D_POINT_STRUCT);
}
