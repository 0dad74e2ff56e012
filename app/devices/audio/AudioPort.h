#pragma once

// The audio source and sink as the model thread reaches them (SimGetAudSrcData,
// SimSetAudSinkData): raw PCM bytes in the format the device took. Qt-free.
//
// Threads: GetData and SetData run on the model thread and never block or allocate; they read
// or fill a sample ring (app/core/handover/SampleRing.h) that the audio object drains or fills
// on its own thread. The audio kind owns the objects.
class AudioSourcePort
{
public:
    virtual ~AudioSourcePort() = default;

    // Model thread: copies up to `size` captured bytes; the count, 0 when none is ready.
    virtual int GetData(unsigned char* buffer, int size) = 0;
};

class AudioSinkPort
{
public:
    virtual ~AudioSinkPort() = default;

    // Model thread: takes the whole block to play or nothing; the count taken.
    virtual int SetData(const unsigned char* buffer, int size) = 0;
};
