#pragma once

#include <cstdint>

// What the model's plot callback feeds: one sample at a time into a time-plot channel, a 2-D or
// a 3-D plot window. Binding hands the model a PlotTarget pointer with the target's kind; the
// model hands both back with every sample, and the callback appends to the target whatever its
// class, so no caller casts a pointer by a kind number.
//
// Threads: AppendSample runs on the model thread and takes the target's own hand-over lock or
// flag; Kind is fixed for the target's life. A target stays registered only while it exists:
// the views take their targets back after the model thread has been joined.
class PlotTarget
{
public:
    // Plot kinds as the model passes them back; stored by the model with each target.
    static constexpr int kTimePlotKind = 2;
    static constexpr int kPlot2dKind = 4;
    static constexpr int kPlot3dKind = 5;

    // The kinds that name a target; the plot callback drops a sample of any other kind.
    static constexpr bool IsPlotKind(int kind)
    {
        return kind == kTimePlotKind || kind == kPlot2dKind || kind == kPlot3dKind;
    }

    // Model thread: one sample of the data set with block id `dataSetId`, time in ns; `values`
    // holds the set's elements in the model's data type. Never allocates.
    virtual void AppendSample(uint64_t timeNs, uint32_t dataSetId, const void* values) = 0;
    // The kind the model stores with this target.
    virtual int Kind() const = 0;

protected:
    PlotTarget() = default;
    ~PlotTarget() = default;
    PlotTarget(const PlotTarget&) = default;
    PlotTarget& operator=(const PlotTarget&) = default;
};

// One registration of a target with the model runtime: the plot block's id and instance (the
// element of a time-plot block, 0 for the 2-D and 3-D sets) and the target.
struct PlotTargetBinding
{
    uint32_t blockId = 0;
    int instance = 0;
    PlotTarget* target = nullptr;
};
