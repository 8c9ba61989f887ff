#include "engine/core/Background.h"

#include "engine/resource/EResourceLoader.h"
#include "foundation/containers/EFloatTree.h"
#include "foundation/text/Printf.h"
#include "foundation/thread/QZThread.h"

BackgroundImpl* _pBackground = nullptr;
BackgroundImpl _background;

namespace
{

bool OnBackgroundThread()
{
    return _pBackground && _pBackground->IsCallingThread();
}

bool OnResLoaderThread()
{
    return _pResLoader && _pResLoader->IsCallingThread();
}

// The float tree's two node pools belong to this thread and the resource
// loader's; the tree lives below the engine, so the engine names them to it
// before anything runs.
[[maybe_unused]] const bool gFloatTreePoolsNamed =
    (EFloatTreeSetPoolThreads(OnBackgroundThread, OnResLoaderThread), true);

} // namespace

BackgroundImpl::BackgroundImpl()
{
    _pBackground = this;
}

BackgroundImpl::~BackgroundImpl()
{
    if (mInitialised)
        Shutdown();
    if (_pBackground == this)
        _pBackground = nullptr;
}

bool BackgroundImpl::Init()
{
    if (!mQueue.Create(kQueueSize))
        return false;
    mRunning = true;
    mTerminateSent = false;
    SetThreadName("Background");
    if (!Create(kPriorityIndex, kStackSize, nullptr))
    {
        mQueue.Destroy();
        return false;
    }
    Start();
    mInitialised = true;
    // Shutdown takes the object out of the global; a later start (the
    // engine started again in the same process) puts it back.
    _pBackground = this;
    return true;
}

void BackgroundImpl::Main()
{
    while (mRunning)
    {
        EMsgQueue::Message message = 0;
        if (mQueue.Receive(&message, true))
        {
            auto* command = reinterpret_cast<BackgroundCmd*>(message);
            command->Execute();
            command->Delete();
        }
        QZ::Thread::ThreadSleep(0);
    }
}

bool BackgroundImpl::SendCommand(BackgroundCmd* command)
{
    if (!command)
        return false;
    if (mQueue.IsCreated() && mQueue.Send(reinterpret_cast<EMsgQueue::Message>(command), false))
        return true;
    Printf("Background: queue full, command refused\n");
    command->Delete();
    return false;
}

void BackgroundImpl::Flush()
{
    if (IsCallingThread() || !mQueue.IsCreated() || !mInitialised)
        return;
    if (mTerminateSent)
    {
        // Nothing queued from now on would run: the commands before the
        // terminate command have all run once the thread has ended.
        OSJoinThread(GetHandle(), nullptr);
        return;
    }
    EEvent done(1);
    // Waits for a free slot rather than dropping the flush on a full queue:
    // a dropped flush would leave the caller waiting for ever.
    auto* command = new FlushBackgroundCmd(&done);
    mQueue.Send(reinterpret_cast<EMsgQueue::Message>(command), true);
    done.Wait(true);
}

void BackgroundImpl::TerminateThread()
{
    if (!mQueue.IsCreated() || mTerminateSent)
        return;
    // Waits for a free slot: a dropped terminate command would leave the
    // thread running on a queue that Shutdown is about to destroy.
    auto* command = new TerminateBackgroundCmd(mRunning);
    mQueue.Send(reinterpret_cast<EMsgQueue::Message>(command), true);
    mTerminateSent = true;
}

void BackgroundImpl::Shutdown()
{
    if (mInitialised)
    {
        Flush();
        TerminateThread();
        // The thread leaves its loop after the terminate command; wait for it
        // so that the queue is not destroyed under it.
        OSJoinThread(GetHandle(), nullptr);
        EThread::Destroy();
    }
    // Commands queued after the terminate command never run; free them.
    EMsgQueue::Message message = 0;
    while (mQueue.IsCreated() && mQueue.Receive(&message, false))
        reinterpret_cast<BackgroundCmd*>(message)->Delete();
    if (mQueue.IsCreated())
        mQueue.Destroy();
    mInitialised = false;
    if (_pBackground == this)
        _pBackground = nullptr;
}
