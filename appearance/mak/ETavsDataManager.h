// The person-data loader's part in the tav maker: the model rebuilds of the
// edited tavs, queued to the resource loader's thread one command at a time.
// Each renderer's count of queued commands changes only under the manager's
// mutex. Without a running loader the command runs at once on the caller's
// thread.
#pragma once

#include <mutex>

class MakTavRenderer;

class ETavsDataManager
{
public:
    static void QueueMAKCommand(MakTavRenderer* renderer, unsigned int command);
    // Waits until the resource loader's queue is empty.
    static void FlushCommands();
    // The renderer's queued count, read under the mutex.
    static int GetQueuedOperations(const MakTavRenderer* renderer);

private:
    static std::mutex s_mutex;
};
