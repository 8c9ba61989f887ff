// Carries out the region manager's load and unload requests: one chunk of
// requests per load priority and one for unloading. Each request is
// prepared and finished on the main thread and built on the background
// command thread, whose loading is time-sliced by priority.
#pragma once

#include "foundation/thread/ESyncObject.h"

#include <atomic>
#include <memory>
#include <vector>

class Streamable;
class ViewableRegionMgr;
template <class T>
class ExecuteMemberRoutineBackgroundCmd;

using StreamablePtr = std::shared_ptr<Streamable>;
using StreamableList = std::vector<StreamablePtr>;

class StreamChunk
{
public:
    enum StreamOperationStatus : unsigned int
    {
        kNothingToDo = 1,
        kLoadedOne = 2,
        kMissingMemory = 4,
    };

    // Accepted unless a request for the same thing is pending, queued,
    // finished or in work; refused ones go to rejected. With lock false the
    // caller holds the mutex.
    void Add(const StreamablePtr& request, StreamableList& rejected, bool lock);
    void Add(StreamableList& requests, StreamableList& rejected);
    // Removes the chunk's requests for the things the list streams, handing
    // their prepared instances over; a list request whose thing is in work
    // is bounced into removed with its delete-try count raised.
    void RemoveObjectFromStreamChunk(StreamableList& requests, StreamableList& removed);
    // Main thread. Each reports whether queued (or finished) is now empty.
    bool PreLoad();
    bool PostLoad();
    bool PreUnload();
    bool PostUnLoad();
    // Background thread.
    unsigned int Load();
    void UnLoad();
    void GetNextStreamable(bool lock);
    // Gives up everything but a request whose load has started.
    void CancelLoadingStreamingOperation(StreamableList& cancelled);
    bool IsEmpty();
    // A request for the thing is pending, queued, in work or finished.
    bool Holds(const void* key);

    // For tests and the dump of the streamer's state.
    std::size_t PendingCount();
    std::size_t QueuedCount();
    std::size_t FinishedCount();
    StreamablePtr GetInWork();

private:
    bool HasRequestFor(const void* key) const;

    EMutex mMutex;
    StreamableList mPending;
    StreamableList mQueued;
    StreamableList mFinished;
    StreamablePtr mInWork;
};

class StreamerMgr
{
public:
    static constexpr int kNumPriorities = 5;
    // Seconds of background loading each pass, and each priority's share.
    static constexpr double kPassBudget = 0.005;
    static constexpr double fPerItemBudget[kNumPriorities] = {0.00025, 0.001, 0.001, 0.0005, 0.00225};
    static constexpr int kStreamingPriorityIndex = 4;
    static constexpr int kIdlePriorityIndex = 3;

    StreamerMgr();
    ~StreamerMgr();
    StreamerMgr(const StreamerMgr&) = delete;
    StreamerMgr& operator=(const StreamerMgr&) = delete;

    // The one region manager, whose ShutDown the cancel loop calls.
    void SetViewableRegionMgr(ViewableRegionMgr* region) { mpRegion = region; }
    // A repeatable run waits, each frame, for the background pass it posted.
    void SetWaitForBackground(bool wait) { mWaitForBackground = wait; }

    // Main thread: what the streamer does not accept stays in the list.
    void Load(StreamableList& requests);
    void UnLoad(StreamableList& requests);
    void MainThreadUpdate();
    // Background thread.
    void BackGroundThreadUpdate();

    bool IsLoadingDone();
    bool IsUnloadingDone();
    bool IsWorking() { return !IsLoadingDone() || !IsUnloadingDone(); }
    bool IsMissingMemory() const { return (mStatus.load() & StreamChunk::kMissingMemory) != 0; }
    // Main thread: some chunk still holds a request for the thing, whose
    // completion is yet to come.
    bool IsStreaming(const void* key);
    unsigned int GetStatus() const { return mStatus.load(); }

    // Main thread only: returns once every chunk is empty.
    void CancelAllLoadingRequest();
    bool InternalCancelAllLoadingRequest();

    StreamChunk& GetLoadChunk(int priority) { return *mLoadChunks[static_cast<std::size_t>(priority)]; }
    StreamChunk& GetUnloadChunk() { return *mUnloadChunk; }

    void UpdateLoadImpl();
    void UpdateUnLoadImpl();

private:
    void MainThreadUpdateUnloading();
    void MainThreadUpdateLoading();
    void WaitForBackground();
    // The posted command's routine: one pass, then the count of passes in
    // flight drops.
    void RunPostedPass();

    std::atomic<unsigned int> mStatus{1};
    std::vector<std::shared_ptr<StreamChunk>> mLoadChunks;
    std::shared_ptr<StreamChunk> mUnloadChunk;
    ViewableRegionMgr* mpRegion = nullptr;
    // The one background command, posted again and again.
    ExecuteMemberRoutineBackgroundCmd<StreamerMgr>* mpUpdateCmd = nullptr;
    // Posted passes not yet run to their end.
    std::atomic<int> mPassesInFlight{0};
    // Given after a pass's count drops, for a main thread that waits for the
    // passes to end; holds at most one unit, which a waiter may find stale.
    ESemaphore mPassDone;
    // Passes between their count's drop and their last touch of mPassDone.
    std::atomic<int> mPassesSignalling{0};
    bool mWaitForBackground = false;
    StreamableList mCancelWaiting;
};
