#include "presentation/streaming/StreamerMgr.h"

#include "engine/core/Background.h"
#include "presentation/streaming/Streamable.h"
#include "presentation/streaming/StreamingServices.h"
#include "presentation/streaming/ViewableRegionMgr.h"

#include <algorithm>

// A background command that calls a member routine of its object. The one
// instance is posted again and again, so running it never deletes it.
template <class T>
class ExecuteMemberRoutineBackgroundCmd : public BackgroundCmd
{
public:
    using Routine = void (T::*)();
    ExecuteMemberRoutineBackgroundCmd(T* object, Routine routine) : mpObject(object), mRoutine(routine) {}
    void Execute() override { (mpObject->*mRoutine)(); }
    void Delete() override {}

private:
    T* mpObject;
    Routine mRoutine;
};

namespace
{
bool SameThing(const StreamablePtr& a, const void* key)
{
    return a->GetStreamKey() == key;
}

// Removes every request for the key from the list, first handing its
// prepared instance to the request that replaces it.
void RemoveStreamable(StreamableList& list, const StreamablePtr& replacement)
{
    const void* key = replacement->GetStreamKey();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const StreamablePtr& entry) {
                                  if (!SameThing(entry, key))
                                      return false;
                                  entry->SwitchInstanceForNewOwner(replacement);
                                  return true;
                              }),
               list.end());
}
} // namespace

// ---------------------------------------------------------------------------
// StreamChunk

bool StreamChunk::HasRequestFor(const void* key) const
{
    const auto matches = [key](const StreamablePtr& entry) { return SameThing(entry, key); };
    return std::any_of(mPending.begin(), mPending.end(), matches) ||
           std::any_of(mQueued.begin(), mQueued.end(), matches) ||
           std::any_of(mFinished.begin(), mFinished.end(), matches);
}

void StreamChunk::Add(const StreamablePtr& request, StreamableList& rejected, bool lock)
{
    if (lock)
        mMutex.Acquire(kWaitForever);
    // The thing in work counts too, not only the request: a second request
    // for it (a deletion's destroy beside an unload the background thread
    // is running) would finish first and free the object the other still
    // fades.
    const void* key = request->GetStreamKey();
    if (HasRequestFor(key) || (mInWork && SameThing(mInWork, key)))
        rejected.push_back(request);
    else
        mPending.push_back(request);
    if (lock)
        mMutex.Release();
}

void StreamChunk::Add(StreamableList& requests, StreamableList& rejected)
{
    EAutoMutex guard(mMutex);
    for (const StreamablePtr& request : requests)
        Add(request, rejected, false);
}

void StreamChunk::RemoveObjectFromStreamChunk(StreamableList& requests, StreamableList& removed)
{
    if (requests.empty())
        return;
    EAutoMutex guard(mMutex);
    for (auto it = requests.begin(); it != requests.end();)
    {
        const StreamablePtr request = *it;
        if (mInWork && SameThing(mInWork, request->GetStreamKey()))
        {
            // The background thread is working on it outside the mutex: the
            // new request must wait for it.
            request->IncrementDeleteTryCount();
            removed.push_back(request);
            it = requests.erase(it);
            continue;
        }
        RemoveStreamable(mPending, request);
        RemoveStreamable(mQueued, request);
        RemoveStreamable(mFinished, request);
        ++it;
    }
}

bool StreamChunk::PreLoad()
{
    EAutoMutex guard(mMutex);
    if (!mPending.empty())
    {
        for (const StreamablePtr& request : mPending)
            request->DoPreLoad();
        mQueued.insert(mQueued.end(), mPending.begin(), mPending.end());
        mPending.clear();
    }
    return mQueued.empty();
}

bool StreamChunk::PreUnload()
{
    EAutoMutex guard(mMutex);
    if (!mPending.empty())
    {
        for (const StreamablePtr& request : mPending)
        {
            if (request->HasOperation(Streamable::kLoad))
            {
                // A cancelled load: whatever it built goes again.
                request->SetOperation((request->GetOperation() & ~(Streamable::kLoad | Streamable::kFade)) |
                                      Streamable::kUnload);
                request->MarkCancelledLoad();
            }
            request->PreUnload();
        }
        mQueued.insert(mQueued.end(), mPending.begin(), mPending.end());
        mPending.clear();
    }
    return mQueued.empty();
}

void StreamChunk::GetNextStreamable(bool lock)
{
    if (lock)
        mMutex.Acquire(kWaitForever);
    if (!mInWork && !mQueued.empty())
    {
        mInWork = mQueued.front();
        mQueued.erase(mQueued.begin());
    }
    if (lock)
        mMutex.Release();
}

unsigned int StreamChunk::Load()
{
    GetNextStreamable(true);
    // The background thread works on its own reference: a cancel may empty
    // the slot meanwhile, but never frees what is used here.
    StreamablePtr work = GetInWork();
    if (!work)
        return kNothingToDo;
    if (!work->IsLoadingReady())
        return kMissingMemory;
    {
        EAutoMutex guard(mMutex);
        if (mInWork != work) // cancelled before it started
            return kLoadedOne;
        // Started under the mutex, so a cancel now leaves it to finish.
        work->MarkLoadStarted();
    }
    work->DoLoad();
    EAutoMutex guard(mMutex);
    if (mInWork == work)
    {
        mFinished.push_back(work);
        mInWork.reset();
    }
    GetNextStreamable(false);
    return kLoadedOne;
}

void StreamChunk::UnLoad()
{
    GetNextStreamable(true);
    for (StreamablePtr work = GetInWork(); work; work = GetInWork())
    {
        work->DoUnLoad();
        EAutoMutex guard(mMutex);
        if (mInWork == work)
        {
            mFinished.push_back(work);
            mInWork.reset();
        }
        GetNextStreamable(false);
    }
}

bool StreamChunk::PostLoad()
{
    EAutoMutex guard(mMutex);
    mFinished.erase(std::remove_if(mFinished.begin(), mFinished.end(),
                                   [](const StreamablePtr& request) { return request->PostLoad(); }),
                    mFinished.end());
    return mFinished.empty();
}

bool StreamChunk::PostUnLoad()
{
    EAutoMutex guard(mMutex);
    mFinished.erase(std::remove_if(mFinished.begin(), mFinished.end(),
                                   [](const StreamablePtr& request) { return request->PostUnLoad(); }),
                    mFinished.end());
    return mFinished.empty();
}

void StreamChunk::CancelLoadingStreamingOperation(StreamableList& cancelled)
{
    EAutoMutex guard(mMutex);
    cancelled.insert(cancelled.end(), mPending.begin(), mPending.end());
    cancelled.insert(cancelled.end(), mQueued.begin(), mQueued.end());
    cancelled.insert(cancelled.end(), mFinished.begin(), mFinished.end());
    mPending.clear();
    mQueued.clear();
    mFinished.clear();
    if (mInWork && mInWork->HasOperation(Streamable::kLoad) && !mInWork->IsLoadStarted())
    {
        // It has built nothing; it goes to the unload chunk like the rest so
        // that its object's flags are settled there.
        cancelled.push_back(mInWork);
        mInWork.reset();
    }
}

bool StreamChunk::IsEmpty()
{
    EAutoMutex guard(mMutex);
    return mPending.empty() && mQueued.empty() && mFinished.empty() && !mInWork;
}

bool StreamChunk::Holds(const void* key)
{
    EAutoMutex guard(mMutex);
    return HasRequestFor(key) || (mInWork && SameThing(mInWork, key));
}

std::size_t StreamChunk::PendingCount()
{
    EAutoMutex guard(mMutex);
    return mPending.size();
}

std::size_t StreamChunk::QueuedCount()
{
    EAutoMutex guard(mMutex);
    return mQueued.size();
}

std::size_t StreamChunk::FinishedCount()
{
    EAutoMutex guard(mMutex);
    return mFinished.size();
}

StreamablePtr StreamChunk::GetInWork()
{
    EAutoMutex guard(mMutex);
    return mInWork;
}

// ---------------------------------------------------------------------------
// StreamerMgr

StreamerMgr::StreamerMgr()
{
    mPassDone.Create(1, 0);
    for (int i = 0; i < kNumPriorities; ++i)
        mLoadChunks.push_back(std::make_shared<StreamChunk>());
    mUnloadChunk = std::make_shared<StreamChunk>();
}

StreamerMgr::~StreamerMgr()
{
    // The command must not run on a streamer that has gone.
    WaitForBackground();
    delete mpUpdateCmd;
}

void StreamerMgr::Load(StreamableList& requests)
{
    if (requests.empty())
        return;
    StreamableList rejected;
    mUnloadChunk->RemoveObjectFromStreamChunk(requests, rejected);
    for (const StreamablePtr& request : requests)
        mLoadChunks[static_cast<std::size_t>(std::clamp(request->GetPriority(), 0, kNumPriorities - 1))]->Add(
            request, rejected, true);
    requests = std::move(rejected);
    mStatus = 0;
}

void StreamerMgr::UnLoad(StreamableList& requests)
{
    if (requests.empty())
        return;
    StreamableList rejected;
    for (const auto& chunk : mLoadChunks)
        chunk->RemoveObjectFromStreamChunk(requests, rejected);
    mUnloadChunk->Add(requests, rejected);
    requests = std::move(rejected);
}

void StreamerMgr::MainThreadUpdateUnloading()
{
    mUnloadChunk->PreUnload();
    mUnloadChunk->PostUnLoad();
}

void StreamerMgr::MainThreadUpdateLoading()
{
    for (const auto& chunk : mLoadChunks)
    {
        chunk->PreLoad();
        chunk->PostLoad();
    }
}

void StreamerMgr::MainThreadUpdate()
{
    MainThreadUpdateUnloading();
    MainThreadUpdateLoading();
    StreamingServices& services = GetStreamingServices();
    if (IsWorking() && !services.HasBackgroundCommand())
    {
        if (!mpUpdateCmd)
            mpUpdateCmd = new ExecuteMemberRoutineBackgroundCmd<StreamerMgr>(this, &StreamerMgr::RunPostedPass);
        const int running = mPassesInFlight++;
        // Without a background thread (a tool, a test, shutdown) the pass
        // runs here, but never beside one still running there.
        if (!services.SendBackgroundCommand(mpUpdateCmd))
        {
            if (running == 0)
                RunPostedPass();
            else
                --mPassesInFlight;
        }
        if (mWaitForBackground)
            WaitForBackground();
    }
}

void StreamerMgr::WaitForBackground()
{
    // The pass gives its unit after its count drops, so a waiter that finds
    // the count up sleeps until at least that unit comes.
    while (mPassesInFlight.load() > 0)
        GetStreamingServices().AwaitBackground(mPassDone);
    // The pass that ended last may still be giving its unit: once this
    // returns the streamer may go, so nothing of it may still be touched.
    while (mPassesSignalling.load(std::memory_order_acquire) != 0)
        GetStreamingServices().YieldToBackground();
}

void StreamerMgr::RunPostedPass()
{
    BackGroundThreadUpdate();
    mPassesSignalling.fetch_add(1);
    --mPassesInFlight;
    mPassDone.Release();
    mPassesSignalling.fetch_sub(1, std::memory_order_release); // the last touch
}

void StreamerMgr::BackGroundThreadUpdate()
{
    StreamingServices& services = GetStreamingServices();
    services.SetBackgroundPriority(kStreamingPriorityIndex);
    UpdateUnLoadImpl();
    UpdateLoadImpl();
    services.SetBackgroundPriority(kIdlePriorityIndex);
}

void StreamerMgr::UpdateUnLoadImpl()
{
    mUnloadChunk->UnLoad();
}

void StreamerMgr::UpdateLoadImpl()
{
    StreamingServices& services = GetStreamingServices();
    const double start = services.Now();
    const auto elapsed = [&] { return services.Now() - start; };
    StreamableBudget::ResetLargestFreeBlock();
    unsigned int result = 0;
    double deadline = 0.0;
    unsigned int status[kNumPriorities] = {2, 2, 2, 2, 2};
    const auto anyLoading = [&] {
        return std::any_of(std::begin(status), std::end(status),
                           [](unsigned int s) { return s == StreamChunk::kLoadedOne; });
    };
    for (int i = 0; elapsed() < kPassBudget && anyLoading(); ++i)
    {
        const int k = i % kNumPriorities;
        deadline += fPerItemBudget[k];
        // In the first cycle a priority that ends early leaves its time to
        // the next; afterwards any priority may use what is left.
        for (;;)
        {
            const double now = elapsed();
            if (i < kNumPriorities ? now > deadline : now > kPassBudget)
                break;
            status[k] = mLoadChunks[static_cast<std::size_t>(k)]->Load();
            result |= status[k];
            if (status[k] != StreamChunk::kLoadedOne)
                break;
        }
    }
    mStatus = result;
}

bool StreamerMgr::IsLoadingDone()
{
    return std::all_of(mLoadChunks.begin(), mLoadChunks.end(), [](const auto& chunk) { return chunk->IsEmpty(); });
}

bool StreamerMgr::IsUnloadingDone()
{
    return mUnloadChunk->IsEmpty();
}

bool StreamerMgr::IsStreaming(const void* key)
{
    return mUnloadChunk->Holds(key) ||
           std::any_of(mLoadChunks.begin(), mLoadChunks.end(), [key](const auto& chunk) { return chunk->Holds(key); });
}

bool StreamerMgr::InternalCancelAllLoadingRequest()
{
    StreamableList cancelled;
    for (const auto& chunk : mLoadChunks)
        chunk->CancelLoadingStreamingOperation(cancelled);
    // A request refused for a duplicate waits for the next turn rather than
    // being lost with its object's flags.
    cancelled.insert(cancelled.begin(), mCancelWaiting.begin(), mCancelWaiting.end());
    mCancelWaiting.clear();
    if (!cancelled.empty())
        mUnloadChunk->Add(cancelled, mCancelWaiting);
    return IsWorking() || !mCancelWaiting.empty();
}

void StreamerMgr::CancelAllLoadingRequest()
{
    StreamingServices& services = GetStreamingServices();
    if (services.IsBackgroundThread())
        return;
    for (;;)
    {
        const bool shutDown = !mpRegion || mpRegion->ShutDown();
        if (shutDown && !InternalCancelAllLoadingRequest())
            break;
        if (mpRegion)
            mpRegion->CleanObjectDeletedList();
        MainThreadUpdate();
        services.YieldToBackground();
    }
}
