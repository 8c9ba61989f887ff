// The person-data loader's part in the tav maker: the model rebuilds of the
// edited tavs, queued to the resource loader's thread one command at a time.
// Each renderer's count of queued commands changes only under the manager's
// mutex. Without a running loader the command runs at once on the caller's
// thread.
#pragma once

#include <functional>
#include <mutex>

class MakTavRenderer;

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
    // A display instance's model command; the count is raised here and
    // lowered once the loader has run it.
    static void QueueCommand(ETavsDataManagerClient* client, unsigned int command);
    static int GetPendingCommands(const ETavsDataManagerClient* client);
    static void QueueMAKCommand(MakTavRenderer* renderer, unsigned int command);
    // Waits until the resource loader's queue is empty.
    static void FlushCommands();
    // The renderer's queued count, read under the mutex.
    static int GetQueuedOperations(const MakTavRenderer* renderer);

private:
    static std::mutex s_mutex;
    // Under s_mutex.
    static void Queued(DataManagerCount& count);
    static void Ran(DataManagerCount& count, bool inline_);
    static int Pending(const DataManagerCount& count);
    // Sends the work to the loader thread, or runs it at once without one;
    // either way the count goes up now and down once the work is done.
    static void Queue(DataManagerCount& count, std::function<void()> work);
};
