#include "platform/os/OSInternal.h"

#include <chrono>
#include <climits>
#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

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

// How many waits that outlast the poll a semaphore's waiters keep polling
// through. A thread that waits for a timer (a sleep of a millisecond, every
// millisecond) would otherwise burn the poll on every wait; a handover finds
// polling worth it again at its first quick wait.
constexpr std::int32_t kPollWorthMax = 8;

// On a single processor a poll only keeps the thread it waits for from
// running (a run pinned to one core, a small container): there every wait
// sleeps at once.
std::int32_t PollWorthMax()
{
    static const std::int32_t worth = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        return sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) < 2 ? 0 : kPollWorthMax;
    }();
    return worth;
}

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

static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t) &&
                  std::atomic<std::uint32_t>::is_always_lock_free,
              "the wake sequence is waited on as a plain futex word");

// The kernel's wait on the word, without the library's own spinning and
// yielding in front of it: the poll above is the one spin a wait takes.
// It returns at once when the word no longer holds `expected`, so a wake-up
// given between the caller's last look and this call is not lost.
void FutexWait(std::atomic<std::uint32_t>* word, std::uint32_t expected)
{
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(word), FUTEX_WAIT_PRIVATE, expected, nullptr, nullptr, 0);
}

void FutexWakeOne(std::atomic<std::uint32_t>* word)
{
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

} // namespace

void OSInitSemaphore(OSSemaphore* sem, std::int32_t count)
{
    sem->count.store(count);
    sem->wakeSequence.store(0);
    sem->sleepers.store(0);
    sem->signalling.store(0);
    sem->pollWorth.store(PollWorthMax());
}

std::int32_t OSWaitSemaphore(OSSemaphore* sem)
{
    std::int32_t previous = TakeSettled(sem);
    if (previous > 0)
        return previous;

    OSThread* self = OSGetCurrentThread();
    os_detail::InterruptRelease release;
    os_detail::ThreadCheckpoint(self);
    const std::int32_t worth = sem->pollWorth.load(std::memory_order_relaxed);
    if (worth > 0)
    {
        previous = PollTake(sem, self);
        if (previous > 0)
        {
            if (worth < PollWorthMax())
                sem->pollWorth.store(PollWorthMax(), std::memory_order_relaxed);
            return previous;
        }
    }
    const auto asleep = std::chrono::steady_clock::now();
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
        FutexWait(&sem->wakeSequence, sequence);
        sem->sleepers.fetch_sub(1);
    }
    self->blockedOn.store(nullptr);
    // A unit that came within the poll's time would have been found by
    // polling; one that came later was not worth the poll.
    if (std::chrono::steady_clock::now() - asleep < kPollBeforeSleep)
    {
        if (worth < PollWorthMax())
            sem->pollWorth.store(PollWorthMax(), std::memory_order_relaxed);
    }
    else if (worth > 0)
    {
        sem->pollWorth.store(worth - 1, std::memory_order_relaxed);
    }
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
        FutexWakeOne(&sem->wakeSequence);
    }
}

} // namespace

void os_detail::WakeSemaphoreSleepers(OSSemaphore* sem)
{
    sem->wakeSequence.fetch_add(1);
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&sem->wakeSequence), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr,
            nullptr, 0);
}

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
