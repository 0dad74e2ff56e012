#pragma once

#include <QList>
#include <QString>
#include <cstdint>

class Sensors;
struct SIM_DATA_BASE_STRUCT;

// What the process-wide services (DataSingleton, the message window, the database callbacks)
// need of the main window. The main window implements it; tests use a small stand-in.
// The folders never change after construction and may be read from any thread; the blink timer
// and the highest message level are used on the GUI thread only; the database list is filled
// before the model starts and only read while it runs.
class MainWindowAccess
{
public:
    virtual ~MainWindowAccess() = default;

    virtual QString ProjectFolder() const = 0;
    virtual QString ProjectBinFolder() const = 0;
    // The sensors object; null until it has been created.
    virtual Sensors* SensorsObject() const = 0;

    virtual bool IsBlinkTimerActive() const = 0;
    virtual void StartBlinkTimer(int periodMs) = 0;
    virtual int32_t HighestMsgLevel() const = 0;
    virtual void SetHighestMsgLevel(int32_t level) = 0;

    virtual QList<SIM_DATA_BASE_STRUCT*>& DataBaseRecords() = 0;
};
