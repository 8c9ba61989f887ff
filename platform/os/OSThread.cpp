#include "platform/os/OSInternal.h"

#include <condition_variable>
#include <mutex>
#include <new>

#include <pthread.h>
#include <sched.h>

namespace
{

// Host threads run on stacks of this size whatever the console stack was:
// host code (and the sanitizers) need far more than a console thread had.
constexpr std::size_t kHostStackSize = 8u * 1024u * 1024u;

// One lock and one condition guard every thread's state. Never destroyed:
// detached host threads report their end through it, possibly during exit.
struct ThreadGlobals
{
    std::mutex mutex;
    std::condition_variable changed;
};

ThreadGlobals& Globals()
{
    alignas(ThreadGlobals) static unsigned char storage[sizeof(ThreadGlobals)];
    static ThreadGlobals* globals = new (storage) ThreadGlobals;
    return *globals;
}

void* Trampoline(void* arg)
{
    auto* thread = static_cast<OSThread*>(arg);
    os_detail::tCurrentThread = thread;
    void* value = nullptr;
    try
    {
        value = thread->entry(thread->arg);
    }
    catch (const os_detail::ThreadExitUnwind& exit)
    {
        value = exit.value;
    }
    OSRestoreInterrupts(true);

    ThreadGlobals& globals = Globals();
    {
        std::lock_guard<std::mutex> lock(globals.mutex);
        thread->exitValue = value;
        thread->state = OSThreadState::Moribund;
        globals.changed.notify_all();
    }
    // The record may be gone from here on: its owner can reap it as soon as
    // the lock is released.
    return nullptr;
}

void StartHostThread(OSThread* thread)
{
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, kHostStackSize);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t host;
    int error = pthread_create(&host, &attr, Trampoline, thread);
    pthread_attr_destroy(&attr);
    if (error != 0)
        OSPanic(__FILE__, __LINE__, "the host refused a thread (error %d)", error);
}

bool ValidPriority(OSPriority priority)
{
    return priority >= OS_PRIORITY_MIN && priority <= OS_PRIORITY_MAX;
}

// Wakes a thread out of whatever wait of this layer it is in.
void WakeForCancel(OSThread* thread)
{
    if (OSSemaphore* sem = thread->blockedOn.load())
        os_detail::WakeSemaphoreSleepers(sem);
    Globals().changed.notify_all();
}

} // namespace

namespace os_detail
{

void ThreadCheckpoint(OSThread* self)
{
    if (self->cancelRequested.load())
        throw ThreadExitUnwind{nullptr};
    ThreadGlobals& globals = Globals();
    bool suspended;
    {
        std::lock_guard<std::mutex> lock(globals.mutex);
        suspended = self->suspendCount > 0;
    }
    if (suspended)
    {
        // The interrupt lock is never taken while the thread lock is held
        // (alarm handlers take them in the other order), so let go of it first.
        InterruptRelease release;
        std::unique_lock<std::mutex> lock(globals.mutex);
        globals.changed.wait(lock, [self] { return self->suspendCount <= 0 || self->cancelRequested.load(); });
    }
    if (self->cancelRequested.load())
        throw ThreadExitUnwind{nullptr};
}

} // namespace os_detail

bool OSCreateThread(OSThread* thread, OSThreadFunc entry, void* arg, void* stackTop, std::uint32_t stackSize,
                    OSPriority priority, std::uint16_t attributes)
{
    if (!thread || !entry || !ValidPriority(priority))
        return false;
    std::lock_guard<std::mutex> lock(Globals().mutex);
    if (thread->state == OSThreadState::Ready || thread->state == OSThreadState::Running)
        return false;
    thread->entry = entry;
    thread->arg = arg;
    thread->stackTop = stackTop;
    thread->stackSize = stackSize;
    thread->attributes = attributes;
    thread->priority.store(priority);
    thread->state = OSThreadState::Ready;
    thread->suspendCount = 1;
    thread->adopted = false;
    thread->cancelRequested.store(false);
    thread->blockedOn.store(nullptr);
    thread->exitValue = nullptr;
    return true;
}

std::int32_t OSResumeThread(OSThread* thread)
{
    ThreadGlobals& globals = Globals();
    std::lock_guard<std::mutex> lock(globals.mutex);
    std::int32_t previous = thread->suspendCount;
    if (previous > 0 && --thread->suspendCount == 0)
    {
        if (thread->state == OSThreadState::Ready)
        {
            thread->state = OSThreadState::Running;
            StartHostThread(thread);
        }
        else
        {
            globals.changed.notify_all();
        }
    }
    return previous;
}

std::int32_t OSSuspendThread(OSThread* thread)
{
    OSThread* self = OSGetCurrentThread();
    std::int32_t previous;
    {
        std::lock_guard<std::mutex> lock(Globals().mutex);
        previous = thread->suspendCount++;
    }
    if (thread == self)
        os_detail::ThreadCheckpoint(self);
    return previous;
}

void OSYieldThread()
{
    os_detail::ThreadCheckpoint(OSGetCurrentThread());
    sched_yield();
}

void OSSleepTicks(OSTime ticks)
{
    OSThread* self = OSGetCurrentThread();
    os_detail::ThreadCheckpoint(self);
    // From the clock the waits are timed by: under a virtual time base the
    // frame's time stands still, and a sleep counted from it would end at
    // once, turning every sleeping loop into a spin until the next frame.
    auto deadline = os_detail::TimeToSteady(os_detail::AlarmNow() + (ticks > 0 ? ticks : 0));
    ThreadGlobals& globals = Globals();
    {
        os_detail::InterruptRelease release;
        std::unique_lock<std::mutex> lock(globals.mutex);
        globals.changed.wait_until(lock, deadline, [self] { return self->cancelRequested.load(); });
    }
    os_detail::ThreadCheckpoint(self);
}

void OSExitThread(void* value)
{
    if (OSGetCurrentThread()->adopted)
        OSPanic(__FILE__, __LINE__, "OSExitThread: this thread was not created by OSCreateThread");
    throw os_detail::ThreadExitUnwind{value};
}

void OSCancelThread(OSThread* thread)
{
    if (thread == OSGetCurrentThread())
        OSExitThread(nullptr);

    ThreadGlobals& globals = Globals();
    os_detail::InterruptRelease release;
    std::unique_lock<std::mutex> lock(globals.mutex);
    switch (thread->state)
    {
    case OSThreadState::Unused:
        return;
    case OSThreadState::Ready:
    case OSThreadState::Moribund:
        thread->state = OSThreadState::Unused;
        return;
    case OSThreadState::Running:
        break;
    }
    if (thread->adopted)
    {
        // There is no entry to unwind to on a thread the layer did not start.
        OSReport("OSCancelThread: ignored for a thread not created by OSCreateThread\n");
        return;
    }
    thread->cancelRequested.store(true);
    WakeForCancel(thread);
    globals.changed.wait(lock, [thread] { return thread->state != OSThreadState::Running; });
    thread->state = OSThreadState::Unused;
}

bool OSJoinThread(OSThread* thread, void** value)
{
    if (!thread || thread == OSGetCurrentThread())
        return false;
    ThreadGlobals& globals = Globals();
    os_detail::InterruptRelease release;
    std::unique_lock<std::mutex> lock(globals.mutex);
    if (thread->state == OSThreadState::Unused || thread->adopted)
        return false;
    globals.changed.wait(
        lock, [thread] { return thread->state == OSThreadState::Moribund || thread->state == OSThreadState::Unused; });
    if (value)
        *value = thread->exitValue;
    return true;
}

namespace os_detail
{
constinit thread_local OSThread* tCurrentThread = nullptr;

// A thread the layer did not start (the process's first, a test's or a
// library's) becomes one of its threads the first time it asks.
OSThread* AdoptCurrentThread()
{
    thread_local OSThread adopted;
    adopted.adopted = true;
    adopted.state = OSThreadState::Running;
    adopted.suspendCount = 0;
    tCurrentThread = &adopted;
    return tCurrentThread;
}
} // namespace os_detail

bool OSSetThreadPriority(OSThread* thread, OSPriority priority)
{
    if (!thread || !ValidPriority(priority))
        return false;
    thread->priority.store(priority);
    return true;
}

OSPriority OSGetThreadPriority(const OSThread* thread)
{
    return thread->priority.load();
}

bool OSIsThreadTerminated(const OSThread* thread)
{
    std::lock_guard<std::mutex> lock(Globals().mutex);
    return thread->state == OSThreadState::Moribund || thread->state == OSThreadState::Unused;
}

bool OSIsThreadSuspended(const OSThread* thread)
{
    std::lock_guard<std::mutex> lock(Globals().mutex);
    return thread->suspendCount > 0;
}
