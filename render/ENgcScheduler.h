// The console's graphics scheduler: every queued operation is carried out at
// once on the calling thread by the renderer. Its "Scheduler" thread only
// hands received command records back to their pool; nothing posts to it.
#pragma once

#include "engine/core/EScheduler.h"
#include "foundation/memory/EGrowPool.h"
#include "foundation/thread/EMsgQueue.h"
#include "foundation/thread/ESyncObject.h"

#include <cstdint>

class ENgcRenderer;

// A command record of the scheduler's queue.
struct ESchedCommand
{
    int kind = 0;
    std::uintptr_t arg[2] = {};
};

class ENgcScheduler : public EScheduler
{
public:
    static constexpr int kQueueCapacity = 10;
    static constexpr int kThreadPriority = 9;
    static constexpr unsigned int kStackSize = 0x4000;

    // Sets _pSched. Commands go to the given renderer, or to the program's
    // renderer when null.
    explicit ENgcScheduler(ENgcRenderer* renderer = nullptr);
    ~ENgcScheduler() override;

    void Main() override;
    // Makes the queue and starts the thread; false when either cannot be had.
    // Once started, later calls answer true.
    bool Init() override;
    void QueueSetupFrameBuffer(int field) override;
    void QueueDisplayList(EDL* list, bool deleteAfter) override;
    void QueueSwapBuffer(int field, int retraces) override;
    void QueueCompletionEvent(EEvent& event) override;
    void Flush() override;

    ESchedCommand* AllocSchedCommand();
    // Null changes nothing.
    void FreeSchedCommand(ESchedCommand* command);
    int GetPoolBlockSize() const { return mPool.GetBlockSize(); }

private:
    ENgcRenderer& Renderer() const;

    EMsgQueue mQueue;
    TGrowPool<ESchedCommand> mPool;
    EMutex mPoolLock;
    ENgcRenderer* mpRenderer;
    bool mStarted = false;
};
