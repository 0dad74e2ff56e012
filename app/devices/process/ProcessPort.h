#pragma once

// One child process as the model reaches it (SimChildProcStart, SimChildProcState,
// SimChildProcReadStdout, SimChildProcReadStderr). The model holds it only as a handle of the
// process kind's handle table, never as a pointer. Qt-free.
//
// Threads: every call runs on the model thread and polls without waiting: the process itself
// runs on a worker thread with its own event loop. The handle table and the callers that hold a
// reference own the object.
class ProcessPort
{
public:
    virtual ~ProcessPort() = default;

    // Starts the program again; 1 when started, 0 when the object is unusable.
    virtual int Restart(int timeoutMs, bool detached, bool log) = 0;
    // -2 unusable, -1 detached, 0 starting, 1 running, 2 finished.
    virtual int State(bool log) = 0;
    // Copies at most `length` bytes of the output available now; the count.
    virtual int ReadStdOutputs(char* buffer, int length) = 0;
    virtual int ReadStdErrors(char* buffer, int length) = 0;
    // Ends an attached program at once without waiting for it; the object itself may be
    // released later, on another thread (after the model deleted it).
    virtual void EndProgram() { }
};
