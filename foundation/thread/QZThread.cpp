/*
 * Wraps OS thread calls and implements the recursive lock, whose use count covers the holder's
 * nested locks as well as waiting threads.
 */
#include "foundation/thread/QZThread.h"

namespace QZ::Thread
{

int Thread::sDefaultProcessor = -2;
unsigned long long Thread::sDefaultProcessorMask = ~0ull;
bool gThreadDynamicDataAllocated[32] = {};

ThreadId GetThreadId()
{
    return OSGetCurrentThread();
}

void ThreadSleep(const unsigned long long& milliseconds)
{
    if (milliseconds == 0)
        OSYieldThread();
    else
        OSSleepTicks(OSMillisecondsToTicks(milliseconds));
}

Futex::Futex() : mUseCount(0)
{
    OSInitSemaphore(&mSemaphore, 0);
}

void Futex::Lock()
{
    ThreadId self = GetThreadId();
    // The first user, or the owner locking again, goes straight in.
    if (mUseCount.Increment() != 1 && mOwner.load() != self)
        OSWaitSemaphore(&mSemaphore);
    mOwner.store(self);
    ++mRecursion;
}

void Futex::Unlock()
{
    if (--mRecursion > 0)
    {
        mUseCount.Decrement();
        return;
    }
    // Cleared before the decrement, since a new holder could otherwise have its ownership
    // overwritten.
    mOwner.store(nullptr);
    if (mUseCount.Decrement() != 0)
        OSSignalSemaphore(&mSemaphore);
}

} // namespace QZ::Thread
