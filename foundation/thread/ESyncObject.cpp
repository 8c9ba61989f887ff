#include "foundation/thread/ESyncObject.h"

bool ESyncObject::Release(const char*, int)
{
    return Release();
}

ESemaphore::~ESemaphore()
{
    if (mpSemaphore)
        Destroy();
}

bool ESemaphore::Create(int maximum, int initial)
{
    mMaximum = maximum;
    OSInitSemaphore(&mSemaphore, initial == -1 ? maximum : initial);
    mpSemaphore = &mSemaphore;
    return true;
}

void ESemaphore::Destroy()
{
    mpSemaphore = nullptr;
}

bool ESemaphore::Acquire(unsigned int timeout)
{
    if (timeout == kWaitForever)
    {
        OSWaitSemaphore(mpSemaphore);
        return true;
    }
    return OSTryWaitSemaphore(mpSemaphore) > 0;
}

bool ESemaphore::ReleaseBelowMaximum()
{
    // The check against the maximum and the signal are one atomic step: no
    // interrupt mask (one global lock on the host, taken by every mutex
    // release in the program) is needed round them.
    OSSignalSemaphoreBelow(mpSemaphore, mMaximum);
    return true;
}

bool ESemaphore::Release()
{
    return ReleaseBelowMaximum();
}

bool ESemaphore::iRelease()
{
    return ReleaseBelowMaximum();
}

EMutex::EMutex()
{
    mSemaphore.Create(1, 1);
}

bool EMutex::Acquire(unsigned int timeout)
{
    return mSemaphore.Acquire(timeout);
}

bool EMutex::Release()
{
    return mSemaphore.Release();
}

bool EMutex::Release(const char*, int)
{
    return Release();
}

bool EMutex::Acquire(const char*, int, unsigned int timeout)
{
    return Acquire(timeout);
}

bool EThreadMutex::Acquire(unsigned int)
{
    QZ::Thread::ThreadId self = QZ::Thread::GetThreadId();
    for (;;)
    {
        EMutex::Acquire(kWaitForever);
        if (mRecursionCount == 0 || mOwner == self)
            break;
        // Never wait for the owner while holding the guard: the owner needs
        // the guard to let go.
        EMutex::Release();
        mInner.Acquire(kWaitForever);
        mInner.Release();
    }
    if (mRecursionCount == 0)
    {
        mInner.Acquire(kWaitForever);
        mOwner = self;
    }
    ++mRecursionCount;
    EMutex::Release();
    return true;
}

bool EThreadMutex::Release()
{
    EMutex::Acquire(kWaitForever);
    if (mRecursionCount == 1)
    {
        mInner.Release();
        mOwner = nullptr;
    }
    --mRecursionCount;
    EMutex::Release();
    return true;
}
