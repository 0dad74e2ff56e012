#pragma once

// The five run hooks that the model runtime calls at fixed points of a run, through the
// forwarders of BridgeCallbacks.h. The main window implements them. Model thread.
class RunHooks
{
public:
    virtual ~RunHooks() = default;

    virtual void SimPreSimFunc() = 0;
    virtual void SimPostSimFunc() = 0;
    virtual void SimTimeStepStartFunc() = 0;
    virtual void SimTimeStepEndFunc() = 0;
    virtual void SimPlotStepFunc() = 0;
};
