// The per-type resource cache: loaded resources of one type in a map sorted
// by id, their reference counts, the type's part of the global index and its
// archive file. Every lookup is by id; by-name operations hash the name
// first (CalcId).
#pragma once

#include "engine/resource/EResource.h"
#include "foundation/containers/ERedBlackTree.h"
#include "foundation/text/EString.h"
#include "foundation/thread/ESyncObject.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <unordered_map>
#include <unordered_set>

class EFile;
class EResourceManager;
class QZHeap;

extern int gUnsafeToFreeResourceEncountered;

// Sorted pairs {id, resource}; ids unique and ascending.
class EResourceMap
{
public:
    struct Entry
    {
        unsigned int id;
        EResource* resource;
    };

    EResourceMap() = default;
    ~EResourceMap() { RemoveAll(); }
    EResourceMap(const EResourceMap&) = delete;
    EResourceMap& operator=(const EResourceMap&) = delete;

    // The position of the id, or of the first larger one.
    int Search(unsigned int id) const;
    bool Find(unsigned int id, EResource** out) const;
    // Only grows, never past the capacity limit; a failed allocation
    // changes nothing.
    void SetCapacity(int n, const char* name);
    // The most entries the map grows to. The default keeps the growth's
    // arithmetic in range; a smaller one makes a map that refuses sooner.
    void SetCapacityLimit(int n) { mCapacityLimit = std::max(n, 0); }
    bool Insert(EResourceManager* manager, unsigned int id, EResource* resource, const char* name);
    bool Remove(unsigned int id);
    // Frees the array; the resources are not touched.
    void RemoveAll();

    int GetCount() const { return mCount; }
    int GetCapacity() const { return mCapacity; }
    int GetPeakCount() const { return mPeakCount; }
    int GetPeakReferencedCount() const { return mPeakReferencedCount; }
    const Entry& operator[](int i) const { return mpEntries[i]; }

private:
    Entry* mpEntries = nullptr;
    int mCount = 0;
    int mCapacity = 0;
    int mPeakCount = 0;
    int mPeakReferencedCount = 0;
    int mCapacityLimit = INT_MAX / 2;
};

// Unreferenced resources kept loaded until memory is wanted, oldest first.
class FreeResourceManager
{
public:
    static constexpr int kCapacity = 800;
    static constexpr int kMaxPerPass = 256;

    FreeResourceManager() = default;
    FreeResourceManager(const FreeResourceManager&) = delete;
    FreeResourceManager& operator=(const FreeResourceManager&) = delete;

    void SetOwnerLock(EThreadMutex* lock) { mpOwnerLock = lock; }
    void AddItem(EResource* resource);
    bool RemoveItem(EResource* resource);
    int MakeSpace(int n) { return MakeSpaceExceptInThisHeap(nullptr, n); }
    // Frees up to n of the oldest items, keeping those that lie in `heap`
    // and those not safe to delete; answers the sum of (size + 1) freed.
    int MakeSpaceExceptInThisHeap(QZHeap* heap, int n);
    int GetUnreferencedResourceCount() const { return mCount; }

private:
    EMutex mLock;
    EThreadMutex* mpOwnerLock = nullptr;
    EResource* mItems[kCapacity] = {};
    int mCount = 0;
};

class EResourceManager
{
public:
    struct ResourceIndexRecord
    {
        unsigned int id;
        unsigned int position;
        unsigned int length;
    };

    static constexpr int kDefaultSlots = 16;

    EResourceManager() = default;
    // For a manager whose type has no folder in the type table.
    explicit EResourceManager(unsigned int typeNumber) : mTypeNumber(typeNumber) {}
    virtual ~EResourceManager();
    EResourceManager(const EResourceManager&) = delete;
    EResourceManager& operator=(const EResourceManager&) = delete;

    virtual bool Startup() { return true; }
    virtual unsigned int GetPageSize() { return 0x1000; }
    virtual bool Init(const char* folder);
    virtual void Shutdown();
    virtual EResource* AddRefAsync(unsigned int id);
    virtual EResource* AddRefAsync(const char* name);
    virtual bool PreloadResource(unsigned int id);
    virtual bool PreloadResource(const char* name);
    // The open archive, opened first when needed; null when it cannot be.
    virtual EFile* GetArchiveFile();
    virtual QZHeap* GetHeap();
    virtual unsigned int GetAllocFlags() { return 0; }
    virtual bool CanCacheDefault() { return false; }
    virtual bool CanCache(EResource*) { return CanCacheDefault(); }
    // Makes the type's resource from the file, positioned at its data.
    virtual EResource* AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id) = 0;

    // 0 for null and for "undefined" in any case; the name hash otherwise.
    static unsigned int CalcId(const char* name, bool = true);

    EResource* GetRef(unsigned int id);
    EResource* GetRef(const char* name) { return GetRef(CalcId(name)); }
    // Synchronous: answers the resource, or null when it cannot be loaded.
    EResource* AddRef(unsigned int id, EFile* file = nullptr, int size = 0);
    EResource* AddRef(const char* name, EFile* file = nullptr, int size = 0);
    void AddRef(EResource* resource);
    void DelRef(unsigned int id, DelRefMode mode);
    void DelRef(const char* name, DelRefMode mode) { DelRef(CalcId(name), mode); }
    virtual void DelRef(EResource* resource, DelRefMode mode);
    void DelRefAsync(unsigned int id, DelRefMode mode);
    bool IsLoaded(unsigned int id);
    // Loaded, and not asked for asynchronously since the frame last drained
    // the loader: whether a resource asked for in this frame is in memory
    // yet depends on the loader thread's speed, so the simulation sees it
    // only from the drain on.
    bool IsServed(unsigned int id);
    // The frame has drained the loader: what was asked for so far is served.
    void FrameDrained();
    // Whether the index lists the id with a size: the resource exists,
    // loaded or not.
    bool IsValid(unsigned int id) const;
    bool IsLoaded(const char* name) { return IsLoaded(CalcId(name)); }
    unsigned int GetPos(unsigned int id);
    unsigned int GetSize(unsigned int id);
    unsigned int ReadData(void* buffer, unsigned int position, unsigned int length);
    // Enters the resource under the id and answers it. When the id is
    // already mapped, the mapped resource takes one more reference and is
    // answered instead (null when it can take none); the given resource is
    // then not entered and stays the caller's to free. A map that cannot
    // grow leaves the resource out and answers it as it is.
    EResource* AddResource(EResource* resource, unsigned int id) { return AddResource(resource, id, false); }
    // The resource that answers for the id, with the given reference: the
    // given one once entered, or the copy the map already holds (the given
    // one then stays the caller's, untouched). Null when the map takes
    // neither: the resource is not entered and stays the caller's to free.
    EResource* AddResource(EResource* resource, unsigned int id, bool loaded);
    void Detach(EResource* resource);
    bool TryIncrementResource(unsigned int id, EResource** out);
    int MakeSpace();
    bool FreeOverFlowUnreferencedResources();
    bool FreeUnreferencedResources();
    int GetUnreferencedResourceCount() const { return mFreeCache.GetUnreferencedResourceCount(); }
    void* Alloc(unsigned long size, unsigned int align) { return AllocNamed(mpFolder, size, align); }
    void* AllocNamed(const char* name, unsigned long size, unsigned int align);
    void Free(void* pointer);
    void AddRefAll();
    // Gives back the references AddRefAll took.
    void DelRefAll();
    void AddDelRefAll();

    // The folder index, in one of its two forms (EFolderIndex).
    bool HasNewHeader() const;
    unsigned int HeaderSize() const;
    const unsigned char* GetIndexHeader() const { return mpFolderIndex; }
    int GetIndexSize() const;
    const unsigned char* GetIDList() const;
    const unsigned char* GetPosLenList() const;
    unsigned int GetKeyByIndex(int i) const;
    static int BinarySearch(unsigned int id, const unsigned char* ids, int n);
    int GetIndexById(unsigned int id) const;
    bool LookupIndex(int i, unsigned int& position, unsigned int& length) const;
    bool LookupId(unsigned int id, unsigned int& position, unsigned int& length) const;
    bool GetIndexRecord(int i, ResourceIndexRecord& record) const;
    void SetFolderIndex(const unsigned char* index) { mpFolderIndex = index; }
    void CalcPath();
    void CloseArchiveFile();

    // The id a request for `id` is served with.
    unsigned int Substitute(unsigned int id) const;
    void AddSubstitution(const char* from, const char* to);

    const char* GetFolderName() const { return mpFolder ? mpFolder : ""; }
    unsigned int GetTypeNumber() const { return mTypeNumber; }
    const EString& GetArchivePath() const { return mArchivePath; }
    bool IsInitialised() const { return mInitialised; }
    bool IsStreamingArchive() const { return mStreamingArchive; }
    EThreadMutex& GetLock() { return mLock; }
    const EResourceMap& GetMap() const { return mMap; }
    // Entering a resource goes through AddResource alone.
    void SetMapCapacityLimit(int n) { mMap.SetCapacityLimit(n); }
    FreeResourceManager& GetFreeCache() { return mFreeCache; }

    EResourceManager* mpNextManager = nullptr;
    EResourceManager* mpPrevManager = nullptr;

protected:
    EResource* addRef(unsigned int id, EFile* file, unsigned int size, bool synchronous);
    bool mStreamingArchive = false;

private:
    // What a reference attempt without loading found.
    enum class IncrementResult
    {
        kTaken,
        kNotLoaded,
        kRefused,
    };
    IncrementResult TryIncrement(unsigned int id, EResource** out);
    void ApplyTypeTable();

    EThreadMutex mLock;
    const char* mpFolder = nullptr;
    unsigned int mTypeNumber = 0;
    EString mArchivePath;
    bool mInitialised = false;
    const unsigned char* mpFolderIndex = nullptr;
    EFile* mpArchiveFile = nullptr;
    bool mArchiveOpenFailed = false;
    FreeResourceManager mFreeCache;
    EResourceMap mMap;
    TRedBlackTree<unsigned int, unsigned int> mSubstitutions;
    // Asked for asynchronously since the last drain; under mLock.
    std::unordered_set<unsigned int> mAskedThisFrame;
    // Set with the first of mAskedThisFrame: the drain of a frame that asked
    // this manager for nothing takes no lock. Most frames ask most managers
    // for nothing.
    std::atomic<bool> mAskedAny{false};
    // What was last asked of the loader thread for an id since the queue
    // was last flushed; under mLock. The thread does it at its own pace, so
    // until a flush the map's answer for such an id differs from run to
    // run: every question from another thread is answered as if the work
    // were still queued.
    enum class Asked : unsigned char
    {
        kLoad,
        kUnload,
    };
    std::unordered_map<unsigned int, Asked> mPending;
    // The loader's flush count when mPending was begun: a later flush has
    // done all of it.
    unsigned int mPendingFlush = 0;
    const Asked* pendingFor(unsigned int id) const;
    // Whether the calling thread must not see the map's state for the id
    // (under mLock).
    bool isPendingForCaller(unsigned int id) const;
    void noteAsked(unsigned int id, Asked what);
    // Gives a reference back through the loader's queue, after the work
    // already asked for the id.
    void dropThroughLoader(unsigned int id);
};

// Heap out-of-memory handlers: true when the allocation should be retried.
namespace QZ::Allocator
{
class GeneralAllocator;
}
bool ResourceHeapFreeMemory(QZ::Allocator::GeneralAllocator* allocator, unsigned long size, unsigned long minimum,
                            void* context);
bool AudioHeapFreeMemory(QZ::Allocator::GeneralAllocator* allocator, unsigned long size, unsigned long minimum,
                         void* context);
bool FreeMemory(QZ::Allocator::GeneralAllocator* allocator, unsigned long size, EResourceManager& manager);
bool ShaderHeapFreeMemory(QZ::Allocator::GeneralAllocator* allocator, unsigned long size, unsigned long minimum,
                          void* context);
bool AnimationHeapFreeMemory(QZ::Allocator::GeneralAllocator* allocator, unsigned long size, unsigned long minimum,
                             void* context);
bool FlashesHeapFreeMemory(QZ::Allocator::GeneralAllocator* allocator, unsigned long size, unsigned long minimum,
                           void* context);
bool TextureHeapFreeMemory(QZ::Allocator::GeneralAllocator* allocator, unsigned long size, unsigned long minimum,
                           void* context);
bool ModelHeapFreeMemory(QZ::Allocator::GeneralAllocator* allocator, unsigned long size, unsigned long minimum,
                         void* context);
// Puts the handlers on the resource heaps (or, with false, takes them off).
void InstallResourceHeapHandlers(bool install);
