// The person-data loader's part in the tav maker: the model rebuilds of the
// edited tavs and the object kinds' data, queued to the resource loader's
// thread one request at a time. Each renderer's count of queued commands
// changes only under the manager's mutex. Without a running loader the
// request runs at once on the caller's thread.
#pragma once

#include <functional>
#include <mutex>
#include <unordered_set>

class MakTavRenderer;
class ObjSelector;

// A count of commands queued to the loader's thread and not yet run, as the
// queuing thread sees it: a command counts until the loader's queue has
// been flushed after it was queued, however soon the loader ran it, so what
// the game does next does not follow the loader thread's pace. Changed under
// the manager's mutex.
struct DataManagerCount
{
    // Queued and not yet run: the loader thread's own view.
    int running = 0;
    // Queued since the loader's flush count `flush`.
    int sinceFlush = 0;
    unsigned int flush = 0;
};

// What the manager runs a model command for: a person's display instance,
// which lies above this library. Its count of commands queued and not yet
// finished changes only under the manager's mutex.
class ETavsDataManagerClient
{
public:
    virtual ~ETavsDataManagerClient() = default;
    // On the resource loader's thread.
    virtual void tProcessCommand(unsigned int command) = 0;

protected:
    friend class ETavsDataManager;
    DataManagerCount m_pendingCommands;
};

class ETavsDataManager
{
public:
    static constexpr int kIdle = 0;
    static constexpr int kBusy = 2;
    // Deletes the client on the loader's thread, after the commands queued
    // before it; its count is left as it is.
    static constexpr unsigned int kDestroyCommand = 2;

    // A display instance's model command (0 or 1) or its destruction (2);
    // the count is raised here and lowered once the loader has run it.
    // Commands above 2 are ignored.
    static void QueueCommand(ETavsDataManagerClient* client, unsigned int command);
    static int GetPendingCommands(const ETavsDataManagerClient* client);
    static void QueueMAKCommand(MakTavRenderer* renderer, unsigned int command);
    // Waits until the resource loader's queue is empty.
    static void FlushCommands();
    // The renderer's queued count, read under the mutex.
    static int GetQueuedOperations(const MakTavRenderer* renderer);

    // The kind's data is wanted: it is marked preloaded once the loader
    // reaches the request, unless it is no longer wanted by then. An idle
    // manager asks nothing for a kind that is preloaded already. `sync`
    // waits for the loader.
    static void LoadSelectorData(ObjSelector* selector, bool sync);
    // No longer wanted, and no longer preloaded. When the loader is on this
    // very kind, it is waited for first, so that it cannot mark it again.
    static void UnloadSelectorData(ObjSelector* selector, bool sync);
    static bool IsSelectorWanted(const ObjSelector* selector);
    // The manager reports no load progress: always -1.
    static float GetLoadProgress() { return -1.0f; }
    // kIdle, or kBusy while any request is outstanding.
    static int GetState();

private:
    static std::mutex s_mutex;
    // Under s_mutex: requests handed to the loader and not yet run, the
    // state they give, the kind the loader is on, and the wanted kinds.
    static int s_workQueued;
    static int s_state;
    static ObjSelector* s_pCurrentPreloadSelector;
    static std::unordered_set<const ObjSelector*> s_wanted;
    static void incWorkQueued();
    static void decWorkQueued();
    static void preload(ObjSelector* selector);
    static void undoPreload(ObjSelector* selector);
    // Runs `work` on the loader's thread, or at once without one, counting
    // it as queued work until it has run.
    static void QueueWork(std::function<void()> work);
    // Under s_mutex.
    static void Queued(DataManagerCount& count);
    static void Ran(DataManagerCount& count, bool inline_);
    static int Pending(const DataManagerCount& count);
    // Sends the work to the loader thread, or runs it at once without one;
    // either way the count goes up now and down once the work is done.
    static void Queue(DataManagerCount& count, std::function<void()> work);
};
