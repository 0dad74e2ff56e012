#pragma once

#include <QString>
#include <mutex>

// What the model last asked a speech block to say: volume, rate and pitch (each 0..100) and the
// text, handed from the model thread (Store) to the GUI thread (Take) under one short lock. The
// model's text is read up to its terminating NUL but never past kMaxTextBytes; a longer text is
// cut there and marked as cut. Store never allocates and never calls the engine.
//
// Threads: Store on the model thread, Take on the GUI thread; the lock is held only to copy.
class SpeechRequest
{
public:
    static constexpr int kMaxTextBytes = 1024;

    struct Values
    {
        int volume = 0;
        int rate = 50;
        int pitch = 50;
    };

    struct Snapshot
    {
        Values values;
        QString text; // Latin-1, as the model wrote it
        bool stop = false; // a negative volume came since the last Take
        bool cut = false; // a text longer than kMaxTextBytes came since the last Take
    };

    // Model thread: a negative volume asks for the speech in progress to stop and becomes 0;
    // then volume, rate and pitch are clamped to 0..100. A null text is an empty text.
    void Store(int volume, int rate, int pitch, const char* text);

    // GUI thread: the latest request; clears the stop and cut marks.
    Snapshot Take();

private:
    std::mutex m_lock;
    Values m_values; // guarded by m_lock
    char m_text[kMaxTextBytes] = {}; // guarded by m_lock
    int m_length = 0; // guarded by m_lock
    bool m_stop = false; // guarded by m_lock
    bool m_cut = false; // guarded by m_lock
};
