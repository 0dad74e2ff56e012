#pragma once

#include "app/core/SimPanelParam.h"

#include <cstdint>

class Tavrel;
struct BridgeContext;

// The application's side of the model runtime: registers the 33 callbacks, starts the model
// thread and wraps the run-control calls. GUI thread, except where a function says otherwise.

// Once per application start, after the database loaded: attaches the window's bridge context
// (what the callbacks reach; the window detaches it after the model thread has been joined),
// registers the callbacks, starts the model thread (times divided by the time divisor; 0 when it
// is 0) and hands the message callback to the I/O runtime and the multimedia library.
void BrivakInitialize(SIM_PANEL_PARAM& run, Tavrel* window, BridgeContext* context);
// The 33 setters in their fixed order (a part of BrivakInitialize).
void RegisterBrivakCallbacks();

// Binds every control and display of the attached context's panel views to model memory and
// registers every plot target (PanelViews::Bind over the model runtime); nothing while no
// context is attached. GUI thread.
void SimUpdateControlPlotValues();
// Takes every plot target of the attached context's panel views back from the model runtime,
// whose model outlives the window in the process: a later run must not write into channels that
// are gone (PanelViews::Release). GUI thread, after the model thread has been joined.
void SimReleasePlotTargets();
void* SimGetControlDataPointer(unsigned id, float defaultValue, bool setDefault, int type);

int64_t SimCurrentTimeStep();
void SimRun();
void SimPause();
void SimStop();
void SimExit();
bool SimIsRunning();
bool SimIsPaused();
bool SimIsStopped();
