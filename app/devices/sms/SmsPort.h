#pragma once

// The SMS service as the model thread reaches it (SimProcessSms), and the SMS timer's step.
// Qt-free.
//
// Threads: Process runs on the model thread and never blocks on the service's own thread: it
// takes the pending message and leaves the reply under the service's short lock. ProcessSms
// runs on the GUI thread on the SMS timer. The SMS kind owns the object.
class SmsPort
{
public:
    virtual ~SmsPort() = default;

    // Model thread: interprets the pending message against the model's input buffer (`in`) and
    // output buffer (`out`).
    virtual void Process(unsigned char* in, int inLength, unsigned char* out, int outLength) = 0;

    // GUI thread: one SMS timer step (read, send).
    virtual void ProcessSms() = 0;
};
