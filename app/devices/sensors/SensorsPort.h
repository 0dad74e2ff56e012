#pragma once

// The sensors object as the model thread reaches it (SimGetSensorData), and the sensor timer's
// step. Qt-free.
//
// Threads: GetData runs on the model thread (and in the SMS command language) and never blocks
// or allocates: it copies one slot's three values from a latest-value slot
// (app/core/handover/LatestValueSlot.h). UpdateData runs on the GUI thread on the sensor timer.
// The sensors kind owns the object.
class SensorsPort
{
public:
    virtual ~SensorsPort() = default;

    // Model thread: the three values of a slot into out[0..2]; a slot outside the table copies
    // nothing.
    virtual void GetData(int slot, float* out) = 0;

    // GUI thread: one sensor timer step.
    virtual void UpdateData() = 0;
};
