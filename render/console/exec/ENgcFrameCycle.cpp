// The renderer's side of a frame: the five frame commands, the two external
// frame buffers, the hand-over of a finished frame to the video from the
// retrace, and the watchdog that unsticks a frame the processor never
// reports finished.
#include "engine/console/ENgcEngine.h"
#include "engine/core/EEngine.h"
#include "engine/core/EEvent.h"
#include "engine/core/EGraphics.h"
#include "engine/core/EScheduler.h"
#include "foundation/thread/ESyncObject.h"
#include "platform/gx/GX.h"
#include "platform/os/OS.h"
#include "platform/vi/VI.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/context/EDL.h"

// Carries a frame from its commands to the screen. EndFrame takes s_copyMutex, publishes the
// frame's event and buffer, and sets a FIFO breakpoint behind the last command written. The
// breakpoint callback marks the frame available; a later retrace shows it, releases the mutex and
// signals the event. One frame at most is therefore handed over at a time, and the next EndFrame
// blocks until that one is shown. Retraces that find no finished frame are counted, and
// CheckRenderFIFOError uses the count to force a stuck frame through.
EMutex s_copyMutex;
EEvent* s_frameEvent = nullptr;
void* s_frameXfb = nullptr;
// Raised by the breakpoint callback or by ForceFIFOComplete, and lowered by the retrace that shows
// the frame. Volatile because interrupt callbacks change it under the application thread.
volatile std::uint8_t s_frameAvailable = 0;
volatile std::uint8_t s_breakPointSet = 0;
volatile std::uint16_t s_lastTokenFromGX = 0;
volatile std::int32_t s_missedVBlanks = -1;
int _fps = 0;
int _ngcFrameCount = 0;
int _ngcVerts = 0;
int _ngcStrips = 0;
int _ngcStateChangesPerFrame = 0;
float _ngcAveClocksPerVert = 0.0f;
float _ngcAveStripLength = 0.0f;
int _vertsperframe = 0;
float _aveclockspervert = 0.0f;
float _avestriplength = 0.0f;

namespace
{

// The renderer whose frames the retrace shows: the last one made.
ENgcRenderer* sFrameRenderer = nullptr;
// Retrace count of the last swap.
std::uint32_t sLastSwap = 0;
// Counted in blanks and compared with greater-than: 60 still waits, 61 acts, about a second at 60
// Hz.
constexpr std::int32_t kWaitCount = 60;

} // namespace

// Clears the pointer only if it names this renderer, so destroying an older one leaves the current
// one's frames alone. The retrace callback writes through the pointer, so it must not outlive its
// object.
void ForgetFrameRenderer(ENgcRenderer* renderer)
{
    if (sFrameRenderer == renderer)
        sFrameRenderer = nullptr;
}

void ENgcRenderer::ResetFrameCycle()
{
    // Interrupts stay off for the whole reset, so no callback sees half of it. The mutex is
    // released only when its count is zero, that is while it is held.
    bool enabled = OSDisableInterrupts();
    if (s_copyMutex.GetCount() == 0)
        s_copyMutex.Release();
    s_frameEvent = nullptr;
    s_frameXfb = nullptr;
    s_frameAvailable = 0;
    s_breakPointSet = 0;
    s_lastTokenFromGX = 0;
    s_missedVBlanks = -1;
    sLastSwap = 0;
    _fps = 0;
    _ngcFrameCount = 0;
    OSRestoreInterrupts(enabled);
}

void ENgcRenderer::ReleaseCopyWait()
{
    bool enabled = OSDisableInterrupts();
    if (s_copyMutex.GetCount() == 0)
        s_copyMutex.Release();
    OSRestoreInterrupts(enabled);
}

void ENgcRenderer::QueueBeginFrame(int field)
{
    ENgcRendCommand command;
    command.kind = ENgcRendCommand::kBeginFrame;
    command.arg[0] = static_cast<std::uintptr_t>(field);
    BeginFrame(&command);
}

void ENgcRenderer::QueueDisplayList(EDL* list, bool deleteAfter)
{
    ENgcRendCommand command;
    command.kind = ENgcRendCommand::kDisplayList;
    command.arg[0] = reinterpret_cast<std::uintptr_t>(list);
    command.arg[1] = deleteAfter ? 1 : 0;
    DisplayList(&command);
}

void ENgcRenderer::QueueEndFrame(EEvent& event)
{
    ENgcRendCommand command;
    command.kind = ENgcRendCommand::kEndFrame;
    command.arg[0] = reinterpret_cast<std::uintptr_t>(&event);
    EndFrame(&command);
}

void ENgcRenderer::QueueSwap(int field, int minRetraces)
{
    ENgcRendCommand command;
    command.kind = ENgcRendCommand::kSwap;
    command.arg[0] = static_cast<std::uintptr_t>(field);
    command.arg[1] = static_cast<std::uintptr_t>(minRetraces);
    Swap(&command);
}

void ENgcRenderer::Flush()
{
    ENgcRendCommand command;
    command.kind = ENgcRendCommand::kFlush;
    Flush(&command);
}

void ENgcRenderer::BeginFrame(ENgcRendCommand*)
{
    mTevDirty = true;
    mLightingDirty = true;
    _ngcAveClocksPerVert = 0.0f;
    _ngcAveStripLength = 0.0f;
    _ngcStrips = 0;
    _ngcVerts = 0;
    _ngcStateChangesPerFrame = 0;
    // The clear request is taken over once here, so a change made during the frame counts from the
    // next one.
    _pGfx->SetFrameBufferClearFlag(_pGfx->FrameBufferClearRequestFlag());
}

void ENgcRenderer::DisplayList(ENgcRendCommand* command)
{
    EDL* list = reinterpret_cast<EDL*>(command->arg[0]);
    if (!list)
        return;
    Execute(list->GetStart());
    // Execute returns only when its walk over the list has ended, so the entries are no longer
    // being stepped through when the list goes.
    if (command->arg[1] != 0)
        DeallocateDisplayList(list, false);
}

void ENgcRenderer::EndFrame(ENgcRendCommand* command)
{
    sFrameRenderer = this;
    mCache.SaveState();
    mCache.SetModified();
    mCache.SetZMode(1, GX_ALWAYS, 1);
    mCache.Apply(false);
    // A GX copy that also clears the embedded buffer writes only the channels whose updates are
    // on, so colour and alpha are opened here and depth by the SetZMode call before.
    GXSetColorUpdate(true);
    GXSetAlphaUpdate(true);

    // The previous frame must have reached the screen.
    s_copyMutex.Acquire(kWaitForever);
    // Written only once the mutex is held: until then the retrace may still need the previous
    // frame's event and buffer.
    s_frameEvent = reinterpret_cast<EEvent*>(command->arg[0]);
    s_frameXfb = mpCurrentXfb;
    mAA.EndFrame();

    GXFlush();
    void* readPointer = nullptr;
    void* writePointer = nullptr;
    // The flush comes first so that the write pointer lies behind everything this frame has
    // queued.
    GXGetFifoPtrs(GXGetCPUFifo(), &readPointer, &writePointer);
    {
        // With interrupts on, the callback could run between these two lines and clear the flag
        // before it is set, leaving it at 1 for a breakpoint already passed.
        bool enabled = OSDisableInterrupts();
        GXEnableBreakPt(writePointer);
        s_breakPointSet = 1;
        OSRestoreInterrupts(enabled);
    }

    // The index alternates 0, 1, 0, so the next frame is built in one buffer while the video shows
    // the other. s_frameXfb already holds the finished one.
    mXfbIndex = (mXfbIndex + 1) % 2;
    mpCurrentXfb = mXfb[mXfbIndex];
    mCache.RestoreState();
    mTevDirty = true;
    mLightingDirty = true;
}

void ENgcRenderer::Swap(ENgcRendCommand*)
{
    // BeginFrame zeroes the running figures, so the finished frame's are kept here for display.
    // The buffer change itself happens in the retrace callback.
    _vertsperframe = _ngcVerts;
    _aveclockspervert = _ngcAveClocksPerVert;
    _avestriplength = _ngcAveStripLength;
    ++_ngcFrameCount;
}

void ENgcRenderer::Flush(ENgcRendCommand*)
{
    GXDrawDone();
}

void* ENgcRenderer::GetExternalFrameBuffer() const
{
    return mpCurrentXfb == mXfb[0] ? mXfb[1] : mXfb[0];
}

void ENgcRenderer::CycleToNextFrameBuffer()
{
    VISetNextFrameBuffer(mpCurrentXfb);
    mXfbIndex = (mXfbIndex + 1) % 2;
    mpCurrentXfb = mXfb[mXfbIndex];
    // VISetNextFrameBuffer takes effect at the first retrace after VIFlush, so the wait ensures
    // the buffer is on screen on return.
    VIFlush();
    VIWaitForRetrace();
}

void ENgcRenderer::VIPreRetraceCallback(std::uint32_t retraceCount)
{
    if (_pSched)
        _pSched->IncVBlankCount();
    if (s_frameAvailable)
    {
        // Swaps are at least two retraces apart. After a swap at 100, a frame ready at 101 stays
        // available and is shown at 102.
        if (retraceCount > sLastSwap + 1)
        {
            VISetNextFrameBuffer(s_frameXfb);
            VIFlush();
            s_copyMutex.Release();
            s_frameAvailable = 0;
            if (s_frameEvent)
                s_frameEvent->iRelease();
            std::uint32_t last = sFrameRenderer ? sFrameRenderer->mLastRetraceCount : sLastSwap;
            _d_retraces = static_cast<int>(retraceCount - last);
            if (_pSched)
                _pSched->IncFrameCount();
            // Whole-number division: at 60 Hz, two retraces give 30 and three give 20. Zero
            // retraces would divide by zero, so the full rate is used.
            _fps = _d_retraces != 0 ? _tvHZ / _d_retraces : _tvHZ;
            if (sFrameRenderer)
                sFrameRenderer->mLastRetraceCount = retraceCount;
            sLastSwap = retraceCount;
            if (ENgcEngine::IsDisplayingErrorMessage())
            {
                ENgcEngine::ResumeMusic();
                ENgcEngine::SetIsDisplayingErrorMessage(false);
            }
        }
        s_missedVBlanks = 0;
    }
    else if (s_missedVBlanks >= 0)
    {
        s_missedVBlanks = s_missedVBlanks + 1;
        // Only here can the idle loop's FIFO check become due.
        if (s_missedVBlanks > kWaitCount && _pEngine)
            _pEngine->WakeIdle();
    }
}

void ENgcRenderer::BreakPtCallback()
{
    s_frameAvailable = 1;
    s_breakPointSet = 0;
    // The processor stands still at a breakpoint; disabling it lets reading go on into the next
    // frame's commands.
    GXDisableBreakPt();
}

void ENgcRenderer::DrawSyncCallback(std::uint16_t token)
{
    s_lastTokenFromGX = token;
}

int ENgcRenderer::GetMissedVBlankCount()
{
    return s_frameAvailable ? 0 : s_missedVBlanks;
}

void ENgcRenderer::ResetMissedVBlankCount()
{
    s_missedVBlanks = 0;
}

bool ENgcRenderer::IsReadIdle()
{
    bool readIdle = false;
    GXGetGPStatus(nullptr, nullptr, &readIdle, nullptr, nullptr);
    return readIdle;
}

void ENgcRenderer::ForceFIFOComplete()
{
    // Does what the breakpoint callback would have done, so the next retrace allowed to swap shows
    // the frame and frees a waiting EndFrame. An idle reader is left alone.
    if (!IsReadIdle())
        s_frameAvailable = 1;
}

void CheckRenderFIFOError()
{
    if (ENgcRenderer::GetMissedVBlankCount() > kWaitCount)
    {
        // Reset first, so another 60 blanks must pass before the check can act again.
        ENgcRenderer::ResetMissedVBlankCount();
        ENgcRenderer::ForceFIFOComplete();
    }
}
