#pragma once

#include <cstdint>

struct PlotTargetBinding;

// What binding reaches of the model: the addresses of model variables, and the registration of
// the plot targets that the model's plot callback feeds. The model bridge supplies the one over
// the model runtime; tests supply their own.
//
// Threads: GUI thread, while the model thread waits (run start, the pre-run call) or after it
// has been joined (release).
class ModelMemory
{
public:
    virtual ~ModelMemory() = default;

    // The address of element `index` of block `blockId`'s variable of data type code `type`, or
    // null when the model has none. With `setDefault` the model first stores `defaultValue`.
    virtual void* Address(
        uint32_t blockId, int index, bool setDefault, int type, float defaultValue)
        = 0;
    // Hands the model a plot target (with the target's kind), or takes it back.
    virtual void RegisterPlotTarget(const PlotTargetBinding& binding) = 0;
    virtual void ReleasePlotTarget(const PlotTargetBinding& binding) = 0;
};
