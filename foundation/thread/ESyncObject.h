// The synchronisation objects shared by all of the engine's threads: counting
// semaphores, a plain mutex, a recursive mutex and a scope guard.
//
// Timeouts have two meanings only: kWaitForever waits; any other value makes
// a single try. Nothing here waits for a bounded time.
#pragma once

#include "foundation/thread/QZThread.h"
#include "platform/os/OS.h"

inline constexpr unsigned int kWaitForever = 0xFFFFFFFFu;

class ESyncObject
{
public:
    virtual ~ESyncObject() = default;
    virtual bool Acquire(unsigned int timeout) = 0;
    virtual bool Release() = 0;
    // The debug build's release with the caller's place; the place is unused.
    virtual bool Release(const char* file, int line);
};

class ESemaphore : public ESyncObject
{
public:
    ESemaphore() = default;
    ~ESemaphore() override;
    ESemaphore(const ESemaphore&) = delete;
    ESemaphore& operator=(const ESemaphore&) = delete;

    // An initial count of -1 means the maximum.
    bool Create(int maximum, int initial);
    void Destroy();
    bool Acquire(unsigned int timeout) override;
    // Drops the release when the count is already at the maximum.
    bool Release() override;
    using ESyncObject::Release;
    // Release from an alarm handler, which already runs with interrupts masked.
    bool iRelease();

    bool IsCreated() const { return mpSemaphore != nullptr; }
    int GetCount() const { return mpSemaphore ? OSGetSemaphoreCount(mpSemaphore) : 0; }
    int GetMaximum() const { return mMaximum; }

private:
    bool ReleaseBelowMaximum();

    OSSemaphore* mpSemaphore = nullptr;
    int mMaximum = 0;
    OSSemaphore mSemaphore;
};

// Not recursive: a thread that acquires it twice blocks itself.
class EMutex : public ESyncObject
{
public:
    EMutex();
    bool Acquire(unsigned int timeout) override;
    bool Release() override;
    bool Release(const char* file, int line) override;
    virtual bool Acquire(const char* file, int line, unsigned int timeout);

    // The count of the semaphore beneath: 1 when free, 0 when held.
    int GetCount() const { return mSemaphore.GetCount(); }

private:
    ESemaphore mSemaphore;
};

// A recursive mutex. The EMutex base is a short guard round the owner and
// count; the inner mutex is what stays held while some thread owns this one.
class EThreadMutex : public EMutex
{
public:
    EThreadMutex() = default;
    // The timeout is ignored: acquiring always waits.
    bool Acquire(unsigned int timeout) override;
    bool Release() override;
    using EMutex::Acquire;
    using EMutex::Release;

    int GetRecursionCount() const { return mRecursionCount; }
    QZ::Thread::ThreadId GetOwner() const { return mOwner; }

private:
    EMutex mInner;
    QZ::Thread::ThreadId mOwner = nullptr;
    int mRecursionCount = 0;
};

class EAutoMutex
{
public:
    explicit EAutoMutex(EMutex& mutex) : mMutex(mutex) { mMutex.Acquire(kWaitForever); }
    ~EAutoMutex() { mMutex.Release(); }
    EAutoMutex(const EAutoMutex&) = delete;
    EAutoMutex& operator=(const EAutoMutex&) = delete;

private:
    EMutex& mMutex;
};
