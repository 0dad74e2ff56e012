#pragma once

// One media-file reader as the model thread reaches it (SimStartAVFile, SimStopAVFile,
// SimGetAVFileImg, SimGetAVFileAudio), and the pause that the main window's pause action gives
// it. Qt-free.
//
// Threads: the first four run on the model thread and never block or allocate: player control is
// queued to the reader's own thread, frames come through a frame slot
// (app/core/handover/FrameSlot.h). Pause runs on the GUI thread. The media-file kind owns the
// object.
class MediaFilePort
{
public:
    virtual ~MediaFilePort() = default;

    // Model thread.
    virtual void Start() = 0;
    virtual void Stop() = 0;
    // The byte count of the last finished frame or audio block, 0 while none is ready.
    virtual int GrabFrame(unsigned char* buffer, int length) = 0;
    virtual int GrabAudio(unsigned char* buffer, int length) = 0;

    // GUI thread: the pause action.
    virtual void Pause() = 0;
};
