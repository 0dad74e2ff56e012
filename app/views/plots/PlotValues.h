#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>

struct SIM_PANEL_PARAM;

// Helpers shared by the 2-D and 3-D plot windows and views: reading model samples, sizing the
// point rings, merging limits and picking the time window of the sliders.
namespace PlotValues {

// Largest ring a plot data set asks for; larger requests are cut to it and reported.
inline constexpr uint64_t kMaxRingPoints = 1000000;
// The capacity a run without end time and without plot points gets.
inline constexpr uint64_t kDefaultRingPoints = 10000;

// Element `index` of a model sample buffer of data type `type` (3 float32, 4 float64, 6 int16,
// 7 int32, 8 int64, anything else unsigned bytes), with the fixed-point reading of the run.
float ReadElement(const void* values, int type, int index, const SIM_PANEL_PARAM& run);
// The generic codes 2 and 5 resolved by the 64-bit-types flag; other codes unchanged.
int ResolveDataType(int type, const SIM_PANEL_PARAM& run);

// The points a run keeps: plot points, bounded by end time / plot step + 1 when there is an end
// time (0 plot points take the bound; a plot step of 0 counts as a bound of 1, like the run
// parameters themselves); 0 when neither gives a number.
uint64_t RunPoints(uint64_t plotStep, uint64_t endTime, uint64_t plotPoints);
// Cuts `points` to kMaxRingPoints; reports the cut through the message window.
uint64_t CapRing(uint64_t points, const QString& what);

// sdata[index] as a number; a missing entry or a text that is no number gives 0.
float SdataNumber(const QStringList& sdata, int index);
QString SdataText(const QStringList& sdata, int index);
int32_t IdataValue(const QVector<int32_t>& idata, int index);

// One axis of a plot's range.
struct AxisRange
{
    float minimum;
    float maximum;
};
// Widens `range` by [newMin, newMax], opens a degenerate range (maximum below minimum + 0.001)
// and moves `origin` into it.
void MergeAxis(AxisRange& range, float newMin, float newMax, float& origin);

// The slider-chosen window over the first data set's n points: from, to and current index.
struct TimeWindow
{
    uint64_t from = 0;
    uint64_t to = 0;
    uint64_t current = 0;
};
TimeWindow PickWindow(uint64_t n, int fromSlider, int toSlider, int timeSlider);

} // namespace PlotValues
