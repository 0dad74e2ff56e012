// The records of a 3-D plot data set.

#include "app/views/plots/Plot3dData.h"

#include <new>

// Walks the allocated slots, not the filled ones, because SizeRing gives each slot a record in
// advance. Deleting a null slot does nothing.
PLOT3D_DATA_STRUCT::~PLOT3D_DATA_STRUCT()
{
    for (uint64_t i = 0; i < points.GetAllocatedSize(); ++i)
        delete Slot(i);
}

void PLOT3D_DATA_STRUCT::SizeRing(uint64_t capacity)
{
    for (uint64_t i = 0; i < points.GetAllocatedSize(); ++i)
        delete Slot(i);
    points.SetSize(capacity);
    for (uint64_t i = 0; i < points.GetAllocatedSize(); ++i) {
        // A failed allocation leaves a null slot instead of throwing.
        auto* record = new (std::nothrow) PLOT3D_POINT_STRUCT;
        if (record)
            record->slot = uint32_t(i);
        points.SetAt(i, record);
    }
}
