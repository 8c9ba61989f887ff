// The device's channel to the renderer: the start of a frame, every display
// list, the frame-complete event and the buffer swap go through it. The
// renderer supplies the scheduler; the engine only knows this interface.
#pragma once

#include "foundation/thread/EThread.h"

class EDL;
class EEvent;

class EScheduler : public EThread
{
public:
    ~EScheduler() override = default;
    void Main() override {}

    virtual bool Init() = 0;
    virtual void QueueSetupFrameBuffer(int field) = 0;
    // The list runs before the call returns; with deleteAfter it is then
    // freed.
    virtual void QueueDisplayList(EDL* list, bool deleteAfter) = 0;
    virtual void QueueSwapBuffer(int field, int retraces) = 0;
    // The event is released when the frame ended now reaches the screen.
    virtual void QueueCompletionEvent(EEvent& event) = 0;
    // Waits until the graphics processor has finished everything sent.
    virtual void Flush() = 0;
    virtual void Reserved1() {}
    virtual void Reserved2() {}
    virtual void Reserved3() {}
    virtual bool Reserved4() { return true; }

    // Raised by the renderer's retrace callback; nothing reads them.
    void IncVBlankCount() { ++mVBlankCount; }
    void IncFrameCount() { ++mFrameCount; }
    int GetVBlankCount() const { return mVBlankCount; }
    int GetFrameCount() const { return mFrameCount; }

private:
    int mVBlankCount = 0;
    int mFrameCount = 0;
};

// The scheduler; null until the renderer makes one.
extern EScheduler* _pSched;
