#pragma once

// One camera as the model thread reaches it (SimGetCamData): frames of the block's output size,
// 3 bytes per pixel in R, G, B order. Qt-free.
//
// Threads: GrabFrame runs on the model thread and never blocks or allocates: it arms the next
// grab and copies or reports the frame that the camera's own side has finished, through a
// hand-over object (app/core/handover/). The camera kind owns the object.
class CameraPort
{
public:
    virtual ~CameraPort() = default;

    // Model thread: the byte count of the last finished frame, 0 while none is ready.
    virtual int GrabFrame(unsigned char* buffer, int length) = 0;
};
