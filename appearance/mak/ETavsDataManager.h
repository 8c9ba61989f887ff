// The person-data loader's part in the tav maker: the model rebuilds of the
// edited tavs, queued to the resource loader's thread one command at a time.
// Each renderer's count of queued commands changes only under the manager's
// mutex. Without a running loader the command runs at once on the caller's
// thread.
#pragma once

#include <mutex>

class MakTavRenderer;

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
    short m_pendingCommands = 0;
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
};
