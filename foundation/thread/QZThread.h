// The thread helpers underneath the engine's synchronisation objects:
// thread ids, millisecond sleeps, interrupt-safe integers and a recursive
// lock built on a semaphore.
#pragma once

#include "platform/os/OS.h"

#include <atomic>

namespace QZ::Thread
{

using ThreadId = OSThread*;

// The current OS thread; its handle serves as the id everywhere.
ThreadId GetThreadId();

// 0 only yields the processor; anything else sleeps that many milliseconds.
void ThreadSleep(const unsigned long long& milliseconds);

// An integer that every thread and alarm handler may read and change at
// once. The console made these atomic by masking interrupts; the host's
// atomics give the same guarantee without a global lock.
template <typename T>
class AtomicInt
{
public:
    explicit AtomicInt(T value = T()) { SetValue(value); }
    AtomicInt(const AtomicInt&) = delete;
    AtomicInt& operator=(const AtomicInt&) = delete;

    T SetValue(T value) { return mValue.exchange(value); }
    T GetValue() const { return mValue.load(); }
    operator T() const { return GetValue(); }
    T Increment() { return mValue.fetch_add(1) + 1; }
    T Decrement() { return mValue.fetch_sub(1) - 1; }

private:
    std::atomic<T> mValue;
};

// A recursive lock that costs one atomic increment when uncontended and
// blocks on an OS semaphore otherwise.
class Futex
{
public:
    Futex();
    Futex(const Futex&) = delete;
    Futex& operator=(const Futex&) = delete;

    void Lock();
    void Unlock();
    ThreadId GetOwner() const { return mOwner.load(); }
    int GetRecursionCount() const { return mRecursion; }

private:
    AtomicInt<unsigned int> mUseCount;
    int mRecursion = 0;
    std::atomic<ThreadId> mOwner{nullptr};
    OSSemaphore mSemaphore;
};

class Thread
{
public:
    // Library statics of the thread package; set at start-up, read by nobody.
    static int sDefaultProcessor;
    static unsigned long long sDefaultProcessorMask;
};

extern bool gThreadDynamicDataAllocated[32];

} // namespace QZ::Thread
