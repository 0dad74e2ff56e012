#pragma once

#include "app/core/CirArray.h"

#include <QString>
#include <cstdint>

namespace Qt3DCore {
class QEntity;
class QTransform;
} // namespace Qt3DCore
namespace Qt3DExtras {
class QText2DEntity;
} // namespace Qt3DExtras

// One point of a 3-D plot data set. Its sphere (and, in a line set, its line) is one instance
// of the set's instanced draw, at the record's own slot of the set's buffers.
struct PLOT3D_POINT_STRUCT
{
    float x = 0;
    float y = 0;
    float z = 0;
    uint64_t time = 0; // model time of the sample in ns
    uint32_t slot = 0; // the record's place in its set's instance and line buffers; fixed
};

// One data set of a 3-D plot window; the data sets of one panel item stand next to each other
// and share its id. Owns its ring and every point record; the entities (and the instanced
// spheres and lines the view keeps per set) belong to the scene.
struct PLOT3D_DATA_STRUCT
{
    PLOT3D_DATA_STRUCT() = default;
    ~PLOT3D_DATA_STRUCT();
    PLOT3D_DATA_STRUCT(const PLOT3D_DATA_STRUCT&) = delete;
    PLOT3D_DATA_STRUCT& operator=(const PLOT3D_DATA_STRUCT&) = delete;

    // Sizes the ring to `capacity` slots, each with a fresh record that knows its slot.
    void SizeRing(uint64_t capacity);
    PLOT3D_POINT_STRUCT* Slot(uint64_t slot) const
    {
        return static_cast<PLOT3D_POINT_STRUCT*>(points.GetAt(slot));
    }

    QString title;
    QString x_units;
    QString y_units;
    QString z_units;
    int32_t data_type = 0;
    int32_t size = 0;
    int32_t decimation = 0;
    int32_t decimation_count = 0;
    bool line_set = false;
    uint32_t id = 0;
    Qt3DExtras::QText2DEntity* text_entity = nullptr;
    Qt3DCore::QTransform* marker = nullptr;
    CirArrayP points; // oldest first
};
