#pragma once

class OtherBlockTable;

// One device kind of the hub (camera, audio, media file, sensors, serial, SMS, BLE, speech,
// child processes): how panel building reaches it and what the hub fans out to every kind.
// Each kind lives in app/devices/<kind>/ with its port (<Kind>Port.h, what the model thread
// calls) and its object, which derives from this.
//
// Threads: GUI thread. The hub owns every kind and deletes them after the model thread has
// ended.
class DeviceKind
{
public:
    virtual ~DeviceKind() = default;

    // Panel building: the kind's factories for its other-block codes.
    virtual void InstallFactories(OtherBlockTable& table) = 0;

    // The hub's fan-out, in kind order: the refresh cycle (while the model runs or is paused),
    // the pause action, a run start from the stopped state, a stop.
    virtual void Refresh() { }
    virtual void Pause() { }
    virtual void RunStart() { }
    virtual void RunStop() { }
};
