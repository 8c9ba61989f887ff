// What draws the recorded commands, on the processor's thread. One back end
// is installed at a time (GXHostSetBackend); the default is the null one.
#pragma once

#include "platform/gx/GXCommand.h"
#include "platform/gx/GXVertexState.h"

#include <mutex>
#include <string>
#include <vector>

class GXBackend
{
public:
    virtual ~GXBackend() = default;
    // Runs one flushed list in order. Copies write their destinations and
    // peeks their results before it returns.
    virtual void Run(const GXCommandList& list) = 0;
    // A range of memory changed (DCFlushRange and its kin) or every texture
    // was invalidated (GXInvalidateTexAll comes as a command): converted
    // copies of it are dropped. Called on the processor's thread.
    virtual void RangeChanged(const void* start, std::uint32_t bytes)
    {
        (void)start;
        (void)bytes;
    }
};

// Draws nothing: copies leave their destinations alone and peeks read 0.
class GXNullBackend : public GXBackend
{
public:
    void Run(const GXCommandList& list) override;
};

// Keeps every command as a line of text (GXFormatCommand), a list's draw
// commands under its GXCallDisplayList line as indented lines; otherwise as
// the null back end. Thread-safe.
class GXRecordingBackend : public GXBackend
{
public:
    void Run(const GXCommandList& list) override;
    // The lines so far, which are then forgotten.
    std::vector<std::string> TakeLines();

private:
    GXVertexState mState; // the processor's thread only
    std::mutex mMutex;
    std::vector<std::string> mLines;
};

// Installs the back end the processor runs lists with (after finishing what
// it has); null installs the null back end. Returns the one it replaces
// (null for the built-in null back end).
GXBackend* GXHostSetBackend(GXBackend* backend);
GXBackend* GXHostGetBackend();
// Host: the floats of several GXWrite* calls inside GXBegin at once, as
// those calls would write them one by one (the colour's bytes and the
// normal's as floats); a writer of many vertices takes the recorder once.
void GXHostWriteVertexData(const float* values, std::size_t count);
// Host: the processor as a fresh start finds it: nothing recorded, no
// callbacks, no breakpoint, the null back end.
void GXHostReset();
// Host: waits until the processor has run everything handed over to it
// (GXFlush), the callbacks of a breakpoint it passed included; records
// nothing, unlike GXDrawDone.
void GXHostWaitIdle();
// Host: the processor's status reports its FIFO read busy, as a processor
// stuck in a list would, until turned off (or GXHostReset).
void GXHostForceReadBusy(bool busy);
