#pragma once

#include <QString>
#include <cstdint>

// What the process-wide services (DataSingleton, the message window) need of the main window.
// The main window implements it; tests use a small stand-in. The folders never change after
// construction and may be read from any thread; the blink timer and the highest message level
// are used on the GUI thread only. Model-thread callbacks never come this way: they reach the
// application through the bridge context.
class MainWindowAccess
{
public:
    virtual ~MainWindowAccess() = default;

    virtual QString ProjectFolder() const = 0;
    virtual QString ProjectBinFolder() const = 0;

    virtual bool IsBlinkTimerActive() const = 0;
    virtual void StartBlinkTimer(int periodMs) = 0;
    virtual int32_t HighestMsgLevel() const = 0;
    virtual void SetHighestMsgLevel(int32_t level) = 0;
};
