#include "platform/os/OSInternal.h"

#include <chrono>
#include <thread>

namespace
{

std::int32_t TryTake(OSSemaphore* sem)
{
    std::int32_t count = sem->count.load(std::memory_order_relaxed);
    while (count > 0)
    {
        if (sem->count.compare_exchange_weak(count, count - 1, std::memory_order_acquire, std::memory_order_relaxed))
            return count;
    }
    return count;
}

// A signaller touches the semaphore again after its unit shows (to look for
// sleepers), and a polling taker can return in between. A thread that waits
// for an event on its own stack frees it as soon as the wait returns, so a
// taker leaves only once no signal is under way.
void AwaitSignallers(const OSSemaphore* sem)
{
    for (unsigned int round = 1; sem->signalling.load(std::memory_order_acquire) != 0; ++round)
    {
        if (round % 64 == 0)
            std::this_thread::yield();
#if defined(__x86_64__) || defined(__i386__)
        else
            __builtin_ia32_pause();
#endif
    }
}

std::int32_t TakeSettled(OSSemaphore* sem)
{
    std::int32_t previous = TryTake(sem);
    if (previous > 0)
        AwaitSignallers(sem);
    return previous;
}

// How long a waiter polls before it sleeps. Threads that hand work back and
// forth (a requester and the thread serving it) mostly find the unit within
// this time; then neither pays for a sleep and a wake-up, and the signaller
// finds nobody asleep to wake.
constexpr auto kPollBeforeSleep = std::chrono::microseconds(50);

std::int32_t PollTake(OSSemaphore* sem, OSThread* self)
{
    auto until = std::chrono::steady_clock::now() + kPollBeforeSleep;
    for (unsigned int round = 1;; ++round)
    {
        std::int32_t previous = TakeSettled(sem);
        if (previous > 0)
            return previous;
        if (round % 64 == 0 &&
            (self->cancelRequested.load(std::memory_order_relaxed) || std::chrono::steady_clock::now() >= until))
            return previous;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
}

} // namespace

void OSInitSemaphore(OSSemaphore* sem, std::int32_t count)
{
    sem->count.store(count);
    sem->wakeSequence.store(0);
    sem->sleepers.store(0);
    sem->signalling.store(0);
}

std::int32_t OSWaitSemaphore(OSSemaphore* sem)
{
    std::int32_t previous = TakeSettled(sem);
    if (previous > 0)
        return previous;

    OSThread* self = OSGetCurrentThread();
    os_detail::InterruptRelease release;
    os_detail::ThreadCheckpoint(self);
    previous = PollTake(sem, self);
    if (previous > 0)
        return previous;
    self->blockedOn.store(sem);
    for (;;)
    {
        // A sleeper announces itself before its last try; a signaller adds
        // its unit before looking for sleepers. One of the two always sees
        // the other, so no wake-up is lost.
        std::uint32_t sequence = sem->wakeSequence.load();
        sem->sleepers.fetch_add(1);
        previous = TakeSettled(sem);
        if (previous > 0)
        {
            sem->sleepers.fetch_sub(1);
            break;
        }
        if (self->cancelRequested.load())
        {
            sem->sleepers.fetch_sub(1);
            self->blockedOn.store(nullptr);
            throw os_detail::ThreadExitUnwind{nullptr};
        }
        sem->wakeSequence.wait(sequence);
        sem->sleepers.fetch_sub(1);
    }
    self->blockedOn.store(nullptr);
    return previous;
}

std::int32_t OSTryWaitSemaphore(OSSemaphore* sem)
{
    return TakeSettled(sem);
}

namespace
{

void WakeOneSleeper(OSSemaphore* sem)
{
    if (sem->sleepers.load() > 0)
    {
        sem->wakeSequence.fetch_add(1);
        sem->wakeSequence.notify_one();
    }
}

} // namespace

std::int32_t OSSignalSemaphore(OSSemaphore* sem)
{
    sem->signalling.fetch_add(1);
    std::int32_t previous = sem->count.fetch_add(1);
    WakeOneSleeper(sem);
    sem->signalling.fetch_sub(1, std::memory_order_release); // the last touch
    return previous;
}

bool OSSignalSemaphoreBelow(OSSemaphore* sem, std::int32_t maximum)
{
    sem->signalling.fetch_add(1);
    bool added = false;
    std::int32_t count = sem->count.load(std::memory_order_relaxed);
    while (count < maximum)
    {
        if (sem->count.compare_exchange_weak(count, count + 1))
        {
            WakeOneSleeper(sem);
            added = true;
            break;
        }
    }
    sem->signalling.fetch_sub(1, std::memory_order_release); // the last touch
    return added;
}

std::int32_t OSGetSemaphoreCount(const OSSemaphore* sem)
{
    return sem->count.load();
}

void OSInitMutex(OSMutex* mutex)
{
    OSInitSemaphore(&mutex->lock, 1);
    mutex->owner.store(nullptr);
    mutex->count = 0;
}

void OSLockMutex(OSMutex* mutex)
{
    OSThread* self = OSGetCurrentThread();
    if (mutex->owner.load(std::memory_order_relaxed) == self)
    {
        ++mutex->count;
        return;
    }
    OSWaitSemaphore(&mutex->lock);
    mutex->owner.store(self, std::memory_order_relaxed);
    mutex->count = 1;
}

bool OSTryLockMutex(OSMutex* mutex)
{
    OSThread* self = OSGetCurrentThread();
    if (mutex->owner.load(std::memory_order_relaxed) == self)
    {
        ++mutex->count;
        return true;
    }
    if (OSTryWaitSemaphore(&mutex->lock) <= 0)
        return false;
    mutex->owner.store(self, std::memory_order_relaxed);
    mutex->count = 1;
    return true;
}

void OSUnlockMutex(OSMutex* mutex)
{
    if (mutex->owner.load(std::memory_order_relaxed) != OSGetCurrentThread())
        OSPanic(__FILE__, __LINE__, "OSUnlockMutex: the calling thread does not own the mutex");
    if (--mutex->count == 0)
    {
        mutex->owner.store(nullptr, std::memory_order_relaxed);
        OSSignalSemaphore(&mutex->lock);
    }
}

std::int32_t OSGetMutexCount(const OSMutex* mutex)
{
    return mutex->owner.load() ? mutex->count.load() : 0;
}
