#pragma once

#include "app/core/MainWindowAccess.h"

// The main window as DataSingleton sees it, for benchmarks that post messages: folders in
// /tmp, the blink timer always running (so no message starts it), the highest level kept.
class BenchMainWindow : public MainWindowAccess
{
public:
    QString ProjectFolder() const override { return "/tmp"; }
    QString ProjectBinFolder() const override { return "/tmp"; }
    bool IsBlinkTimerActive() const override { return true; }
    void StartBlinkTimer(int) override { }
    int32_t HighestMsgLevel() const override { return m_level; }
    void SetHighestMsgLevel(int32_t level) override { m_level = level; }

private:
    int32_t m_level = 0;
};
