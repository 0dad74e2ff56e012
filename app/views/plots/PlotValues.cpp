// Sample reading, ring sizing, limits and time windows of the plot windows.

#include "app/views/plots/PlotValues.h"

#include "app/core/DataSingleton.h"
#include "app/core/SimPanelParam.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace PlotValues {

namespace {

// Copies the bytes out instead of casting the pointer, so the sample buffer need not be aligned
// for T. The index counts elements of T, not bytes.
template <typename T> T Load(const void* values, int index)
{
    T value;
    std::memcpy(&value, static_cast<const char*>(values) + sizeof(T) * size_t(index), sizeof(T));
    return value;
}

} // namespace

// Codes 2 and 5 have no case here and would be read as single bytes, so a type goes through
// ResolveDataType first.
float ReadElement(const void* values, int type, int index, const SIM_PANEL_PARAM& run)
{
    const bool fixed = run.fixed_point != 0;
    switch (type) {
    case 3:
        if (fixed) {
            // The remainder keeps the shift within 0 to 31. With 8 fraction bits a raw 384 reads
            // as 384 / 256 = 1.5.
            const int q = int(uint32_t(run.fraction_bits) % 32u);
            return float(Load<int32_t>(values, index)) / std::ldexp(1.0f, q);
        }
        return Load<float>(values, index);
    case 4:
        if (fixed) {
            // The division runs in double and is narrowed to float last, so the 64-bit raw value
            // is not cut to float precision before scaling.
            const int q = int(uint32_t(run.fraction_bits) % 64u);
            return float(double(Load<int64_t>(values, index)) / std::ldexp(1.0, q));
        }
        return float(Load<double>(values, index));
    case 6:
        return float(Load<int16_t>(values, index));
    case 7:
        return float(Load<int32_t>(values, index));
    case 8:
        return float(double(Load<int64_t>(values, index)));
    default:
        return float(Load<uint8_t>(values, index));
    }
}

int ResolveDataType(int type, const SIM_PANEL_PARAM& run)
{
    if (type == 2)
        return run.types_64bit ? 4 : 3;
    if (type == 5)
        return run.types_64bit ? 8 : 7;
    return type;
}

uint64_t RunPoints(uint64_t plotStep, uint64_t endTime, uint64_t plotPoints)
{
    if (endTime == 0)
        return plotPoints;
    // The extra point is the sample at time 0: end time 10 with step 3 gives 10 / 3 + 1 = 4
    // points, at 0, 3, 6 and 9.
    const uint64_t bound = plotStep == 0 ? 1 : endTime / plotStep + 1;
    return plotPoints == 0 || plotPoints > bound ? bound : plotPoints;
}

uint64_t CapRing(uint64_t points, const QString& what)
{
    if (points <= kMaxRingPoints)
        return points;
    DataSingleton::PostMessage(2,
        QCoreApplication::translate("Tavrel", "%1: %2 plot points asked, %3 kept")
            .arg(what)
            .arg(points)
            .arg(kMaxRingPoints));
    return kMaxRingPoints;
}

float SdataNumber(const QStringList& sdata, int index)
{
    bool ok = false;
    // value() returns an empty string for an index outside the list, and its conversion fails like
    // that of any text that is no number.
    const float value = sdata.value(index).toFloat(&ok);
    return ok ? value : 0.0f;
}

QString SdataText(const QStringList& sdata, int index)
{
    return sdata.value(index);
}

int32_t IdataValue(const QVector<int32_t>& idata, int index)
{
    return idata.value(index, 0);
}

void MergeAxis(AxisRange& range, float newMin, float newMax, float& origin)
{
    // The range can only grow here, so calling this for one data set after another collects the
    // limits of them all.
    range.minimum = std::min(range.minimum, newMin);
    range.maximum = std::max(range.maximum, newMax);
    // A range of 5 to 5 becomes 5 to 10. At 0 to 0 doubling changes nothing, and -2 to -2 would
    // turn into -2 to -4; the next check makes these 0 to 1 and -2 to -1.
    if (range.maximum < range.minimum + 0.001f)
        range.maximum = 2 * range.minimum;
    // Doubling opens a range only for a positive minimum; a zero or negative one gets width 1
    // so that mapping a value never divides by zero or mirrors the plot.
    if (!(range.maximum > range.minimum))
        range.maximum = range.minimum + 1.0f;
    // An origin already inside the range, ends included, stays where it is.
    if (origin < range.minimum || origin > range.maximum)
        origin = range.minimum;
}

TimeWindow PickWindow(uint64_t n, int fromSlider, int toSlider, int timeSlider)
{
    TimeWindow window;
    fromSlider = std::clamp(fromSlider, 0, 999);
    toSlider = std::clamp(toSlider, 0, 999);
    timeSlider = std::clamp(timeSlider, 0, 999);
    // Must come before n - 1, which would wrap around for an unsigned 0; without samples all three
    // indexes stay 0.
    if (n == 0)
        return window;
    const double last = double(n - 1);
    // Sliders count thousandths of the last index. With n = 101, from 0, to 999 and time 500, the
    // window is 0 to 99 and current is 49, from 99 * 500 / 1000 = 49.5 cut down.
    window.from = uint64_t(double(fromSlider) / 1000.0 * last);
    // Keeps the span from going negative when the sliders arrive crossed, since a negative double
    // must not be converted to an unsigned index.
    window.to = std::max(window.from, uint64_t(double(toSlider) / 1000.0 * last));
    const double span = double(window.to) - double(window.from);
    window.current = window.from + uint64_t(std::trunc(span * timeSlider / 1000.0));
    return window;
}

} // namespace PlotValues
