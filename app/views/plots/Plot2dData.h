#pragma once

#include "app/core/CirArray.h"

#include <QColor>
#include <QString>
#include <cstdint>

// One point of a 2-D plot data set.
struct PLOT2D_POINT_STRUCT
{
    float x = 0;
    float y = 0;
    uint64_t time = 0; // model time of the sample in ns
    int32_t display_state = 0; // 0 outside the time window, 1 inside, 2 at the current time
};

// One data set (one panel item) of a 2-D plot window. Owns its ring and every point record in
// it: the records are made once when the ring is sized and reused by every append.
struct PLOT2D_DATA_STRUCT
{
    PLOT2D_DATA_STRUCT() = default;
    ~PLOT2D_DATA_STRUCT();
    PLOT2D_DATA_STRUCT(const PLOT2D_DATA_STRUCT&) = delete;
    PLOT2D_DATA_STRUCT& operator=(const PLOT2D_DATA_STRUCT&) = delete;

    // Sizes the ring to `capacity` slots, each with a fresh record.
    void SizeRing(uint64_t capacity);

    QString x_units;
    QString y_units;
    QString title;
    int32_t data_type = 0;
    int32_t point_size = 0;
    bool connect = false;
    uint32_t id = 0;
    QColor color;
    CirArrayP points; // oldest first
};
