// The resource loader: one thread ("Resource Loader") performs every archive
// read, fed by a bounded first-in-first-out queue of commands. It also keeps
// the list of resource managers and the loaded global index.
#pragma once

#include "engine/core/EEvent.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/containers/TLinkedList.h"
#include "foundation/thread/ESyncObject.h"
#include "foundation/thread/EThread.h"

#include <atomic>

class EFile;
class EString;

struct EResLoadCmdResult
{
    bool done = false;
    unsigned int id = 0;
    unsigned int count = 0;
};

struct EResLoadCmd
{
    enum Kind : unsigned int
    {
        kNone = 0,
        kSyncMarker = 1,
        kStop = 2,
        kLoad = 3,
        kUnload = 4,
        kRead = 5,
        kWrite = 6,
        kCloseArchive = 7,
        kNone2 = 8,
        // Another manager's work done on the loader's thread: call(bufferOrEvent).
        kCall = 9,
    };

    unsigned int kind = kNone;
    EResourceManager* manager = nullptr;
    unsigned int id = 0;
    EFile* file = nullptr;
    unsigned int position = 0;
    unsigned int size = 0;
    EResLoadCmdResult* result = nullptr;
    void* bufferOrEvent = nullptr;
    bool synchronous = true;
    unsigned int unused = 1;
    int priority = -1;
    void (*call)(void*) = nullptr;
};

// A queue of command pointers: a free list of nodes linked newest to oldest,
// bounded by two semaphores.
class EResLoaderMsgPriQueue
{
public:
    EResLoaderMsgPriQueue() = default;
    ~EResLoaderMsgPriQueue() { Destroy(); }
    EResLoaderMsgPriQueue(const EResLoaderMsgPriQueue&) = delete;
    EResLoaderMsgPriQueue& operator=(const EResLoaderMsgPriQueue&) = delete;

    bool Create(int n);
    void Destroy();
    bool IsCreated() const { return mCapacity != 0; }
    bool Send(EResLoadCmd* command, bool block);
    bool Receive(EResLoadCmd** command, bool block);
    bool IsInQueue(EResourceManager* manager, unsigned int id);
    // Turns the newest queued load of (manager, id) into a no-op.
    bool CollapseDelRef(EResourceManager* manager, unsigned int id);
    void GetStats(int& count, int& peak, int& sent, int& capacity);
    int GetCount();

private:
    struct Node
    {
        EResLoadCmd* message;
        Node* previous; // the next newer node
        Node* next;     // the next older node
    };

    EMutex mLock;
    ESemaphore mFreeSlots;
    ESemaphore mMessages;
    int mCapacity = 0;
    int mCount = 0;
    int mSent = 0;
    int mPeak = 0;
    Node* mpNewest = nullptr;
    Node* mpOldest = nullptr;
    Node* mpFree = nullptr;
    Node* mpNodes = nullptr;
};

class EResourceLoader
{
public:
    virtual ~EResourceLoader() = default;
    virtual bool Init() = 0;
    virtual void Shutdown() = 0;
    virtual void TerminateThread() = 0;
    virtual bool IsCallingThread() = 0;
    virtual void FrameUpdate() {}
    virtual void FlushCommandQueue() = 0;
    // The frame's drain: flushes the queue, and from here on every manager
    // shows the simulation what was asked for so far (IsServed).
    virtual void DrainFrame() { FlushCommandQueue(); }
    virtual const unsigned char* AddManager(EResourceManager* manager) = 0;
    virtual void RemoveManager(EResourceManager* manager) = 0;
    virtual EResource* Load(EResourceManager* manager, unsigned int id, EFile* file, unsigned int offset,
                            unsigned int size, bool synchronous) = 0;
    virtual bool CollapseDelRef(EResourceManager* manager, unsigned int id) = 0;
    virtual void Unload(EResourceManager* manager, unsigned int id) = 0;
    virtual bool IsInQueue(EResourceManager* manager, unsigned int id) = 0;
    virtual unsigned int ReadData(EFile* file, void* buffer, unsigned int position, unsigned int length,
                                  bool synchronous, EResLoadCmdResult* result) = 0;
    virtual unsigned int ReadData(EResourceManager* manager, void* buffer, unsigned int position, unsigned int length,
                                  bool synchronous, EResLoadCmdResult* result) = 0;
    virtual unsigned int WriteData(EFile* file, void* buffer, unsigned int position, unsigned int length,
                                   bool synchronous, EResLoadCmdResult* result) = 0;
    virtual void GetQueueStats(int& count, int& peak, int& sent, int& capacity) = 0;
    virtual int GetQueuedCommandCount() = 0;
    virtual bool IsBusy() = 0;
    virtual EResourceManager* FindResourceManager(const char* folder) = 0;
    virtual void OpenFiles() = 0;
    virtual void CloseArchiveFile(EResourceManager* manager) = 0;
    virtual void AddRefDelRefAllResources() = 0;
    virtual bool FreeUnreferencedResources() = 0;
    virtual bool FreeOverFlowUnreferencedResources() = 0;
    virtual bool FreeUnreferencedResources(const char* folder) = 0;
    virtual int GetUnreferencedResourceCount() = 0;
    virtual int GetUnreferencedResourceCount(const char* folder) = 0;
    virtual void EnableReloads(bool enable) = 0;
    virtual void PauseLoads() = 0;
    virtual void UnPauseLoads() = 0;
    virtual bool AreLoadsPaused() = 0;
};

class EResourceLoaderImpl : public EResourceLoader, public EThread
{
public:
    static constexpr int kQueueSize = 1500;
    // From this many commands sent since the last flush on, loads are done
    // on the caller's thread's behalf at once rather than queued behind the
    // rest.
    static constexpr int kSyncThreshold = 244;
    static constexpr int kPriorityIndex = 8;
    static constexpr unsigned int kStackSize = 0x8000;
    static constexpr int kIndexFiles = 2;

    EResourceLoaderImpl();
    ~EResourceLoaderImpl() override;

    bool Init() override;
    void Shutdown() override;
    void TerminateThread() override;
    bool IsCallingThread() override { return EThread::IsCallingThread(); }
    void FlushCommandQueue() override;
    void DrainFrame() override;
    const unsigned char* AddManager(EResourceManager* manager) override;
    void RemoveManager(EResourceManager* manager) override;
    EResource* Load(EResourceManager* manager, unsigned int id, EFile* file, unsigned int offset, unsigned int size,
                    bool synchronous) override;
    bool CollapseDelRef(EResourceManager* manager, unsigned int id) override;
    void Unload(EResourceManager* manager, unsigned int id) override;
    bool IsInQueue(EResourceManager* manager, unsigned int id) override;
    // Flushes completed so far: work asked before the latest one is done.
    unsigned int GetFlushCount() const { return mFlushCount.load(std::memory_order_acquire); }
    unsigned int ReadData(EFile* file, void* buffer, unsigned int position, unsigned int length, bool synchronous,
                          EResLoadCmdResult* result) override;
    unsigned int ReadData(EResourceManager* manager, void* buffer, unsigned int position, unsigned int length,
                          bool synchronous, EResLoadCmdResult* result) override;
    unsigned int WriteData(EFile* file, void* buffer, unsigned int position, unsigned int length, bool synchronous,
                           EResLoadCmdResult* result) override;
    void GetQueueStats(int& count, int& peak, int& sent, int& capacity) override;
    int GetQueuedCommandCount() override;
    // Runs call(data) on the loader's thread after the commands queued
    // before it; false when the loader is not running.
    bool QueueCall(void (*call)(void*), void* data);
    bool IsBusy() override;
    EResourceManager* FindResourceManager(const char* folder) override;
    void OpenFiles() override;
    void CloseArchiveFile(EResourceManager* manager) override;
    void AddRefDelRefAllResources() override;
    bool FreeUnreferencedResources() override;
    bool FreeOverFlowUnreferencedResources() override;
    bool FreeUnreferencedResources(const char* folder) override;
    int GetUnreferencedResourceCount() override;
    int GetUnreferencedResourceCount(const char* folder) override;
    void EnableReloads(bool enable) override { mReloadsEnabled = enable; }
    bool AreReloadsEnabled() const { return mReloadsEnabled; }
    void PauseLoads() override;
    void UnPauseLoads() override;
    bool AreLoadsPaused() override { return mLoadsPaused.load(); }
    void Main() override;

    bool IsInitialised() const { return mInitialised; }
    // The global index.
    void allocateGlobalIndex();
    void deallocateGlobalIndex();
    const unsigned char* getIndexPointer(const EString& folder);
    const unsigned char* getIndexPointer(const char* folder);
    // The bytes of loaded index file k (0 or 1), null when none was loaded.
    const unsigned char* GetIndexFile(int k) const { return k >= 0 && k < kIndexFiles ? mpIndexFiles[k] : nullptr; }

private:
    using ManagerList =
        TLinkedList<EResourceManager, &EResourceManager::mpPrevManager, &EResourceManager::mpNextManager>;

    void sendCommand(EResLoadCmd* command);
    bool ProcessMessage(EResLoadCmd* command);
    EResource* DoLoadResource(EResourceManager* manager, unsigned int id, EFile* file, unsigned int offset,
                              unsigned int size);
    unsigned int QueueTransfer(unsigned int kind, EResourceManager* manager, EFile* file, void* buffer,
                               unsigned int position, unsigned int length, bool synchronous, EResLoadCmdResult* result);
    static unsigned int Transfer(unsigned int kind, EFile* file, void* buffer, unsigned int position,
                                 unsigned int length);
    bool LoadIndexFile(int k);
    void RefuseEntriesPastArchives(const char* indexPath, unsigned char* data);

    ManagerList mManagers;
    bool mInitialised = false;
    unsigned char* mpIndexFiles[kIndexFiles] = {};
    EMutex mListLock;
    EResLoaderMsgPriQueue mQueue;
    bool mReloadsEnabled = false;
    bool Enqueue(EResLoadCmd* command);
    // Everything sent before the flush is done: the managers may show it.
    void queueFlushed();
    // Commands sent and not yet carried out, the one in hand included: a
    // flush with none outstanding need not wait for the loader's thread.
    std::atomic<int> mUnfinished{0};
    // Commands sent since the queue was last flushed: what a caller has
    // asked for, whatever the loader has done of it.
    std::atomic<int> mSentSinceFlush{0};
    std::atomic<unsigned int> mFlushCount{0};
    std::atomic<bool> mProcessing{false};
    std::atomic<bool> mLoadsPaused{false};
    EEvent mPauseEvent{1};
    bool mThreadRunning = false;
};

extern EResourceLoaderImpl* _pResLoader;
extern EResourceLoaderImpl _resLoader;
