#pragma once

// One speech block as the model thread reaches it (SimSetTTSData), and its refresh-cycle step.
// Qt-free.
//
// Threads: SetData runs on the model thread and only stores the request under the block's short
// lock; the engine is used on the GUI thread only, by Process in the refresh cycle. The speech
// kind owns the object.
class SpeechPort
{
public:
    virtual ~SpeechPort() = default;

    // Model thread: stores volume, rate, pitch and text (Latin-1, NUL-terminated); 1 while the
    // engine speaks, else 0.
    virtual int SetData(int volume, int rate, int pitch, const char* text) = 0;

    // GUI thread: one refresh-cycle tick.
    virtual void Process() = 0;
};
