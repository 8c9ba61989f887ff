/*
 * Forwards the engine's queued graphics operations straight to the renderer, and runs a thread
 * that takes command pointers from mQueue and frees them into mPool. The constructor prepares the
 * pool, and Init creates the queue before the thread that waits on it. mPoolLock guards the pool,
 * since callers may allocate while the thread frees.
 */
#include "render/ENgcScheduler.h"

#include "foundation/memory/QZHeap.h"
#include "render/console/exec/ENgcRenderer.h"

extern ENgcRenderer _ngcRenderer;

ENgcScheduler::ENgcScheduler(ENgcRenderer* renderer) : mPool(MainHeap()), mpRenderer(renderer)
{
    mPool.Init();
    _pSched = this;
}

ENgcScheduler::~ENgcScheduler()
{
    // A newer scheduler may have taken _pSched; its pointer is then left alone.
    if (_pSched == this)
        _pSched = nullptr;
}

ENgcRenderer& ENgcScheduler::Renderer() const
{
    return mpRenderer ? *mpRenderer : _ngcRenderer;
}

void ENgcScheduler::Main()
{
    for (;;)
    {
        EMsgQueue::Message message = 0;
        if (mQueue.Receive(&message, true))
            FreeSchedCommand(reinterpret_cast<ESchedCommand*>(message));
    }
}

bool ENgcScheduler::Init()
{
    if (mStarted)
        return true;
    // A queue left by an attempt whose thread failed is used again.
    if (!mQueue.IsCreated() && !mQueue.Create(kQueueCapacity))
        return false;
    SetThreadName("Scheduler");
    if (!Create(kThreadPriority, kStackSize, nullptr))
        return false;
    Start();
    mStarted = true;
    return true;
}

void ENgcScheduler::QueueSetupFrameBuffer(int field)
{
    Renderer().QueueBeginFrame(field);
}

void ENgcScheduler::QueueDisplayList(EDL* list, bool deleteAfter)
{
    Renderer().QueueDisplayList(list, deleteAfter);
}

void ENgcScheduler::QueueSwapBuffer(int field, int retraces)
{
    Renderer().QueueSwap(field, retraces);
}

void ENgcScheduler::QueueCompletionEvent(EEvent& event)
{
    Renderer().QueueEndFrame(event);
}

void ENgcScheduler::Flush()
{
    Renderer().Flush();
}

ESchedCommand* ENgcScheduler::AllocSchedCommand()
{
    mPoolLock.Acquire(kWaitForever);
    void* block = mPool.Alloc();
    mPoolLock.Release();
    // A block may have been used before, so the record is constructed afresh in it.
    return block ? new (block) ESchedCommand : nullptr;
}

void ENgcScheduler::FreeSchedCommand(ESchedCommand* command)
{
    if (!command)
        return;
    mPoolLock.Acquire(kWaitForever);
    mPool.Free(command);
    mPoolLock.Release();
}
