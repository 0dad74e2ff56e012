#pragma once

// The BLE client as the model thread reaches it (SimProcessBle). Qt-free.
//
// Threads: Process runs on the model thread and advances the client by at most one send or one
// receive step; link set-up and sends that may wait run on the client's worker thread
// (app/core/handover/WorkerThread.h). The BLE kind owns the object.
class BlePort
{
public:
    virtual ~BlePort() = default;

    // Model thread: command 1 sends `in`, 0 polls, -1 and -2 reset.
    virtual void Process(const unsigned char* in, int inLength, unsigned char* out1, int out1Length,
        unsigned char* out2, int out2Length, int command)
        = 0;
};
