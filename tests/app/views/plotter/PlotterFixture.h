#pragma once

#include "app/core/PlotData.h"

#include <memory>
#include <vector>

// A time-plot channel of float values (data type 2, 32-bit) with `points` slots and a plot step
// of `stepNs`, filled through the model's own path (AddData).
inline std::unique_ptr<PlotData> MakeChannel(uint64_t points, uint64_t stepNs,
    const QString& name = "u", const QString& units = "V", int32_t channelIndex = 0)
{
    SIM_PANEL_PARAM para;
    para.plot_points = points;
    para.plot_step = stepNs;
    auto channel = std::make_unique<PlotData>(para, 1);
    channel->Initialize(1, units, "", name, units, 2, 0, channelIndex);
    return channel;
}

inline void Feed(PlotData& channel, uint64_t timeNs, float value)
{
    channel.AddData(timeNs, &value);
}

// Samples at 0, step, 2 step, ... with the given values.
inline void FeedValues(
    PlotData& channel, uint64_t stepNs, const std::vector<float>& values, uint64_t firstNs = 0)
{
    for (size_t i = 0; i < values.size(); ++i)
        Feed(channel, firstNs + i * stepNs, values[i]);
}
