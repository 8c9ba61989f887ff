#include "engine/resource/EResPrefetch.h"

#include "engine/core/EApp.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/memory/QZHeap.h"

#include <cstring>

EScratchBuffMan _scratchBuffMan;
EResPrefetch _resPrefetch;

// --- EScratchBuffMan ---------------------------------------------------------

EScratchBuffMan::~EScratchBuffMan()
{
    Shutdown();
}

void EScratchBuffMan::Shutdown()
{
    if (mpBuffer)
        MainHeap()->Free(mpBuffer);
    mpBuffer = nullptr;
    mpHolder = nullptr;
    mpOwnerTag = nullptr;
    mOwnerLine = 0;
    mSize = kUnsetSize;
}

void EScratchBuffMan::Init()
{
    if (mpBuffer)
        return;
    mSize = _pApp ? _pApp->GetScratchBufferSize() : 0;
    if (mSize != 0)
        mpBuffer = MainHeap()->MallocAlignedWrapper(mSize, 16, 0, 0);
}

void EScratchBuffMan::TryAcquireBuffer(EScratchBuffUser* user, const char* tag, int line)
{
    if (!user)
        return;
    if (mpHolder == user)
    {
        user->AcquireBuffer(mpBuffer, EScratchBuffUser::kAlreadyHeld);
        return;
    }
    if (mpHolder)
        user->AcquireBuffer(nullptr, EScratchBuffUser::kHeldByOther);
    mpHolder = user;
    mpOwnerTag = tag;
    mOwnerLine = line;
    user->AcquireBuffer(mpBuffer, EScratchBuffUser::kGranted);
}

bool EScratchBuffMan::ReleaseBuffer(EScratchBuffUser*)
{
    EScratchBuffUser* former = mpHolder;
    mpHolder = nullptr;
    mpOwnerTag = nullptr;
    mOwnerLine = 0;
    if (former)
        former->ReleasedBuffer(former);
    return true;
}

// --- EResPrefetchFile --------------------------------------------------------

EResPrefetchFile::~EResPrefetchFile()
{
    mpManager = nullptr;
    mpRead = mpBufferStart = nullptr;
    mAvailable = mWord = mArchivePosition = 0;
}

void EResPrefetchFile::SetSource(EResourceManager* manager, const unsigned char* buffer, unsigned int available,
                                 unsigned int archivePosition)
{
    mpManager = manager;
    mpRead = mpBufferStart = buffer;
    mAvailable = buffer ? available : 0;
    mArchivePosition = archivePosition;
}

unsigned long EResPrefetchFile::ReadFromBuffer(void* buffer, unsigned long size)
{
    auto* out = static_cast<unsigned char*>(buffer);
    for (unsigned long i = 0; i < size; ++i)
    {
        out[i] = *mpRead++;
        ++mArchivePosition;
    }
    return size;
}

unsigned long EResPrefetchFile::Read(void* buffer, unsigned long size)
{
    if (size == 0)
        return 0;
    const unsigned char* end = mpBufferStart ? mpBufferStart + mAvailable : nullptr;
    unsigned long buffered = end && mpRead < end ? static_cast<unsigned long>(end - mpRead) : 0;
    if (size < buffered)
        return ReadFromBuffer(buffer, size);
    unsigned long delivered = buffered ? ReadFromBuffer(buffer, buffered) : 0;
    unsigned long rest = size - delivered;
    if (rest != 0 && mpManager)
    {
        unsigned int got = mpManager->ReadData(static_cast<unsigned char*>(buffer) + delivered, mArchivePosition,
                                               static_cast<unsigned int>(rest));
        mArchivePosition += got;
        delivered += got;
    }
    return delivered;
}

unsigned int EResPrefetchFile::Seek(unsigned int offset, SeekType type)
{
    if (type == eSeekStart)
        return offset;
    const unsigned char* end = mpBufferStart ? mpBufferStart + mAvailable : nullptr;
    if (end)
    {
        if (mpRead + offset < end)
            mpRead += offset;
        else
            mpRead = end;
    }
    mArchivePosition += offset;
    return mArchivePosition;
}

// --- EResPrefetch ------------------------------------------------------------

EResPrefetch::~EResPrefetch()
{
    if (mInitialised)
        Shutdown();
}

void EResPrefetch::AcquireBuffer(void* buffer, unsigned int)
{
    mpBufferStart = static_cast<unsigned char*>(buffer);
    mpWrite = mpBufferStart;
    mBlocksLoaded = 0;
}

void EResPrefetch::ReleasedBuffer(EScratchBuffUser*)
{
    ResetState();
}

bool EResPrefetch::CanReleaseBuffer()
{
    return !mActive && (!mQueue.IsCreated() || mQueue.IsEmpty());
}

bool EResPrefetch::Init()
{
    if (mInitialised)
        return true;
    mScratchSize = _scratchBuffMan.GetSize() == EScratchBuffMan::kUnsetSize ? 0 : _scratchBuffMan.GetSize();
    mBlockSize = _pApp ? _pApp->GetPrefetchBlockSize() : 0;
    mBlocksPerBuffer = mBlockSize ? mScratchSize / mBlockSize : 0;
    if (!mQueue.Create(kQueueSize))
        return false;
    SetThreadName("Resource Prefetcher");
    if (!Create(kPriorityIndex, kStackSize, nullptr))
    {
        mQueue.Destroy();
        return false;
    }
    mThreadRunning = true;
    Start();
    mInitialised = true;
    return true;
}

bool EResPrefetch::SendRequest(EPrefetchMsg* request, bool wait)
{
    if (!request)
        return false;
    if (!mQueue.IsCreated() || !mQueue.Send(reinterpret_cast<EMsgQueue::Message>(request), wait))
    {
        delete request;
        return false;
    }
    return true;
}

void EResPrefetch::Main()
{
    for (;;)
    {
        EMsgQueue::Message message = 0;
        if (!mQueue.Receive(&message, !mActive))
        {
            if (mActive)
                LoadAnotherBlock();
            continue;
        }
        auto* request = reinterpret_cast<EPrefetchMsg*>(message);
        switch (request->kind)
        {
        case EPrefetchMsg::kTerminate:
            delete request;
            return;
        case EPrefetchMsg::kCancel:
            DoCancel(request);
            break;
        case EPrefetchMsg::kBegin:
            DoBegin(request);
            break;
        case EPrefetchMsg::kFlush:
            DoFlush(request);
            break;
        default:
            delete request;
            break;
        }
    }
}

void EResPrefetch::DoBegin(EPrefetchMsg* request)
{
    if (mScratchSize != 0 && mScratchSize != kUnset && request->manager)
    {
        _scratchBuffMan.TryAcquireBuffer(this, __FILE__, __LINE__);
        mpManager = request->manager;
        mId = request->id;
        mStartPosition = mReadPosition = mpManager->GetPos(mId);
        mSize = mpManager->GetSize(mId);
        mFullBlocks = mBlockSize ? mSize / mBlockSize : 0;
        mRemainder = mBlockSize ? mSize % mBlockSize : mSize;
        mProgress = 0.0f;
        mActive = true;
    }
    delete request;
}

void EResPrefetch::DoCancel(EPrefetchMsg* request)
{
    ResetState();
    if (request->event)
        request->event->Release();
    delete request;
}

void EResPrefetch::DoFlush(EPrefetchMsg* request)
{
    while (mActive)
        LoadAnotherBlock();
    if (request->event)
        request->event->Release();
    delete request;
}

void EResPrefetch::ReadBlock(unsigned int length)
{
    if (mpManager && mpWrite)
        mpManager->ReadData(mpWrite, mReadPosition, length);
    if (mpWrite)
        mpWrite += length;
    mReadPosition += length;
}

void EResPrefetch::LoadAnotherBlock()
{
    if (!mActive)
        return;
    if (mBlockSize == 0 || !mpBufferStart)
    {
        // Nothing can be read into: the prefetch is over.
        mActive = false;
        mProgress = 1.0f;
        return;
    }
    if (mSize > mScratchSize)
    {
        if (mBlocksLoaded < mBlocksPerBuffer)
        {
            ReadBlock(mBlockSize);
            ++mBlocksLoaded;
            mProgress = static_cast<float>(mBlocksLoaded) / static_cast<float>(mBlocksPerBuffer);
        }
        if (mBlocksLoaded >= mBlocksPerBuffer)
        {
            mActive = false;
            mProgress = 1.0f;
        }
        return;
    }
    if (mBlocksLoaded < mFullBlocks)
    {
        ReadBlock(mBlockSize);
        ++mBlocksLoaded;
        mProgress = static_cast<float>(mBlocksLoaded) / static_cast<float>(mFullBlocks);
        if (mBlocksLoaded == mFullBlocks && mRemainder == 0)
        {
            mActive = false;
            mProgress = 1.0f;
        }
        return;
    }
    if (mRemainder != 0)
        ReadBlock(mRemainder);
    mActive = false;
    mProgress = 1.0f;
}

void EResPrefetch::Flush()
{
    if (!mActive || !mInitialised)
        return;
    EEvent done(1);
    auto* request = new EPrefetchMsg;
    request->kind = EPrefetchMsg::kFlush;
    request->id = 0xFFFFFFFFu;
    request->event = &done;
    if (SendRequest(request, true))
        done.Wait(true);
}

void EResPrefetch::TerminateThread()
{
    auto* request = new EPrefetchMsg;
    request->kind = EPrefetchMsg::kTerminate;
    SendRequest(request, true);
}

void EResPrefetch::Shutdown()
{
    if (!mInitialised)
        return;
    Flush();
    TerminateThread();
    if (mThreadRunning)
    {
        OSJoinThread(GetHandle(), nullptr);
        EThread::Destroy();
        mThreadRunning = false;
    }
    EMsgQueue::Message message = 0;
    while (mQueue.Receive(&message, false))
        delete reinterpret_cast<EPrefetchMsg*>(message);
    mQueue.Destroy();
    mInitialised = false;
}

void EResPrefetch::ResetState()
{
    mpManager = nullptr;
    mId = 0;
    mReadPosition = mSize = mStartPosition = 0;
    mFullBlocks = mRemainder = 0;
    mBlocksLoaded = 0;
    mpWrite = mpBufferStart = nullptr;
    mProgress = 0.0f;
    mActive = false;
    if (_scratchBuffMan.GetHolder() == this)
        _scratchBuffMan.ReleaseBuffer(this);
}
