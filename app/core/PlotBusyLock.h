#pragma once

#include "app/core/PlotData.h"

// Holds a plot channel's busy flag for one scope, so every return path of a GUI reader lets the
// model thread append again. Not copyable; the channel must outlive the lock.
class PlotBusyLock
{
public:
    explicit PlotBusyLock(PlotData* channel)
        : m_channel(channel)
    {
        m_channel->TakeBusy();
    }
    ~PlotBusyLock() { m_channel->ReleaseBusy(); }
    PlotBusyLock(const PlotBusyLock&) = delete;
    PlotBusyLock& operator=(const PlotBusyLock&) = delete;

private:
    PlotData* m_channel;
};
