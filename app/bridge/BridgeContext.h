#pragma once

#include <QList>
#include <QString>
#include <cstdint>

class DeviceHub;
class PanelViews;
class RunClock;
class RunHooks;
struct SIM_DATA_BASE_STRUCT;

// What the model bridge's callbacks reach of the application: the run parameters they read, the
// run clock, the panel views (plot channels and view windows), the device hub, the run hooks and
// the simulation database. The main window owns one and fills it before the model thread starts.
//
// Threads: the fields are written on the GUI thread before the context is attached and never
// change while it is attached; the model thread and the GUI thread only read them. The objects
// it points to keep their own thread rules.
struct BridgeContext
{
    uint32_t timeDivisor = 0; // plot sample times in model units times this give ns
    double realTimeFactor = 1.0;
    QString projectFolder; // the main window's, for image files that moved with the project
    RunClock* clock = nullptr;
    PanelViews* views = nullptr;
    DeviceHub* devices = nullptr; // the device services (app/devices/), or a test's double
    RunHooks* hooks = nullptr;
    // The records of "sim_db.dat", loaded before the model thread starts and not changed while
    // it runs; the database callbacks search it without a lock.
    const QList<SIM_DATA_BASE_STRUCT*>* dataBase = nullptr;
};

// The one context the callbacks use, an atomic pointer: set before the model thread starts and
// cleared only after it has been joined, so no callback reaches an object that is gone. While
// none is attached every callback answers as for a panel without the object it serves.
namespace BridgeContextSlot {

// GUI thread, before Sim_Initialize.
void Attach(BridgeContext* context);
// GUI thread, after the model thread has been joined; clears the slot only while it holds this
// context (a newer window's context stays).
void Detach(BridgeContext* context);
// Any thread.
BridgeContext* Current();

} // namespace BridgeContextSlot
