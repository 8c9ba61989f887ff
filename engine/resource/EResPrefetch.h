// The resource prefetcher ("Resource Prefetcher") reads one resource's
// archive bytes ahead, block by block, into the engine's scratch buffer, and
// the scratch-buffer manager lends that buffer to one user at a time. Both
// sizes come from the application; at 0 no buffer exists and every prefetch
// request is dropped.
#pragma once

#include "engine/core/EEvent.h"
#include "foundation/io/EFile.h"
#include "foundation/thread/EMsgQueue.h"
#include "foundation/thread/EThread.h"

class EResourceManager;

class EScratchBuffUser
{
public:
    enum AcquireMode : unsigned int
    {
        kAlreadyHeld = 0,
        kGranted = 1,
        kHeldByOther = 2,
    };
    virtual ~EScratchBuffUser() = default;
    virtual void AcquireBuffer(void* buffer, unsigned int mode) = 0;
    virtual void ReleasedBuffer(EScratchBuffUser* user) = 0;
};

class EScratchBuffMan
{
public:
    static constexpr unsigned int kUnsetSize = 0xDEADBEEFu;

    EScratchBuffMan() = default;
    ~EScratchBuffMan();
    EScratchBuffMan(const EScratchBuffMan&) = delete;
    EScratchBuffMan& operator=(const EScratchBuffMan&) = delete;

    void Init();
    // Frees the buffer and forgets its size and holder, so that the next
    // Init asks the application again (an engine started again).
    void Shutdown();
    void TryAcquireBuffer(EScratchBuffUser* user, const char* tag, int line);
    bool ReleaseBuffer(EScratchBuffUser* user);

    void* GetBuffer() const { return mpBuffer; }
    unsigned int GetSize() const { return mSize; }
    EScratchBuffUser* GetHolder() const { return mpHolder; }

private:
    const char* mpOwnerTag = nullptr;
    int mOwnerLine = 0;
    EScratchBuffUser* mpHolder = nullptr;
    void* mpBuffer = nullptr;
    unsigned int mSize = kUnsetSize;
};

extern EScratchBuffMan _scratchBuffMan;

// Reads through the prefetched bytes, then from the archive.
class EResPrefetchFile : public EFile
{
public:
    EResPrefetchFile() = default;
    ~EResPrefetchFile() override;
    void Destroy() override {}
    unsigned long Read(void* buffer, unsigned long size) override;
    unsigned long Write(const void*, unsigned long) override { return 0; }
    unsigned int Seek(unsigned int offset, SeekType type) override;
    unsigned int Tell() override { return mArchivePosition; }
    unsigned long ReadFromBuffer(void* buffer, unsigned long size);

    void SetSource(EResourceManager* manager, const unsigned char* buffer, unsigned int available,
                   unsigned int archivePosition);

private:
    EResourceManager* mpManager = nullptr;
    const unsigned char* mpRead = nullptr;
    const unsigned char* mpBufferStart = nullptr;
    unsigned int mAvailable = 0;
    unsigned int mWord = 0;
    unsigned int mArchivePosition = 0;
};

struct EPrefetchMsg
{
    enum Kind : unsigned int
    {
        kCancel = 0,
        kBegin = 1,
        kFlush = 2,
        kTerminate = 3,
    };
    unsigned int kind = kCancel;
    unsigned int id = 0;
    unsigned int word = 0;
    EResourceManager* manager = nullptr;
    EEvent* event = nullptr;
};

class EResPrefetch : public EScratchBuffUser, public EThread
{
public:
    static constexpr int kQueueSize = 2048;
    static constexpr int kPriorityIndex = 6;
    static constexpr unsigned int kStackSize = 0x2000;
    static constexpr unsigned int kUnset = 0xDEADBEAFu;

    EResPrefetch() = default;
    ~EResPrefetch() override;

    void AcquireBuffer(void* buffer, unsigned int mode) override;
    void ReleasedBuffer(EScratchBuffUser* user) override;
    bool CanReleaseBuffer();
    void Main() override;
    void TerminateThread();

    bool Init();
    void Shutdown();
    void Flush();
    void ResetState();
    void LoadAnotherBlock();
    // Requests are taken over: the prefetcher frees them.
    bool SendRequest(EPrefetchMsg* request, bool wait);

    bool IsInitialised() const { return mInitialised; }
    bool IsActive() const { return mActive; }
    float GetProgress() const { return mProgress; }
    unsigned int GetBlocksLoaded() const { return mBlocksLoaded; }
    unsigned int GetFullBlocks() const { return mFullBlocks; }
    unsigned int GetRemainder() const { return mRemainder; }
    unsigned int GetBlocksPerBuffer() const { return mBlocksPerBuffer; }

    // Handle one request as the thread would (for the thread and its tests).
    void DoBegin(EPrefetchMsg* request);
    void DoCancel(EPrefetchMsg* request);
    void DoFlush(EPrefetchMsg* request);

private:
    void ReadBlock(unsigned int length);

    EResPrefetchFile mFile;
    EMsgQueue mQueue;
    bool mInitialised = false;
    bool mThreadRunning = false;
    EResourceManager* mpManager = nullptr;
    unsigned int mId = 0;
    unsigned int mReadPosition = 0;
    unsigned int mSize = 0;
    unsigned int mStartPosition = 0;
    unsigned int mFullBlocks = 0;
    unsigned int mRemainder = 0;
    unsigned int mBlockSize = kUnset;
    unsigned int mScratchSize = kUnset;
    unsigned int mBlocksPerBuffer = kUnset;
    unsigned int mBlocksLoaded = 0;
    unsigned char* mpWrite = nullptr;
    unsigned char* mpBufferStart = nullptr;
    float mProgress = 0.0f;
    bool mActive = false;
};

extern EResPrefetch _resPrefetch;
