/*
 * Keeps a folder's loaded resources in a map sorted by id, counts the references to them and
 * evicts unreferenced ones when memory or map slots run short. A request enters at addRef, is
 * served from the map by TryIncrement if it can be, and otherwise goes to the loader. Threads
 * other than the loader's note their queued work in mPending, so that an id whose state is about
 * to change is not answered from the map too early. The manager's mLock guards the map and the
 * pending records; the free cache has its own lock, taken after the manager's when both are held.
 * Init has to run first, since it sets the archive path, the folder index, the map's capacity and
 * the cache's owner lock. The heap callbacks at the end turn a failed allocation into eviction
 * passes.
 */
#include "engine/resource/EResourceManager.h"

#include "engine/core/EConsoleServices.h"
#include "engine/core/ERenderServices.h"
#include "engine/formats/audio/ERSoundResources.h"
#include "engine/resource/EFolder.h"
#include "engine/resource/EResourceLoader.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/io/ByteOrder.h"
#include "foundation/io/EChecksum.h"
#include "foundation/io/EFileSystem.h"
#include "foundation/io/ENgcFileSystem.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"
#include "foundation/text/QZStdCString.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Counts how often an eviction pass skipped a resource, either because it lies in the excluded
// heap or because it was not safe to delete. A resource skipped in several passes is counted each
// time.
int gUnsafeToFreeResourceEncountered = 0;

// --- EResourceMap ------------------------------------------------------------

int EResourceMap::Search(unsigned int id) const
{
    // Lower bound over the half-open range [lo, hi): the result is the first entry whose id is not
    // below the one sought, or mCount if there is none. With ids 10, 20, 30, a search for 25 tries
    // index 1 (20 is below, lo = 2), then index 2 (30 is not, hi = 2) and answers 2, the slot
    // where 25 would be inserted. Callers therefore compare the id themselves.
    int lo = 0;
    int hi = mCount;
    while (lo < hi)
    {
        int mid = lo + (hi - lo) / 2;
        if (mpEntries[mid].id < id)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// The map takes no lock of its own; the manager's lookups hold mLock around this call. A null out
// makes it a plain test for presence, and a miss sets out to null.
bool EResourceMap::Find(unsigned int id, EResource** out) const
{
    int i = Search(id);
    // The bound is tested first because Search answers mCount when every id is smaller.
    if (i < mCount && mpEntries[i].id == id)
    {
        if (out)
            *out = mpEntries[i].resource;
        return true;
    }
    if (out)
        *out = nullptr;
    return false;
}

// Grows the array and never shrinks it. The request is cut to mCapacityLimit, and a failed
// allocation leaves the old array in use, so callers learn the outcome by comparing mCount with
// mCapacity afterwards.
void EResourceMap::SetCapacity(int n, const char*)
{
    n = std::min(n, mCapacityLimit);
    if (n <= mCapacity)
        return;
    auto* entries = static_cast<Entry*>(MainHeap()->MallocWrapper(sizeof(Entry) * static_cast<unsigned long>(n), 0));
    if (!entries)
        return;
    if (mpEntries)
        std::memcpy(entries, mpEntries, sizeof(Entry) * static_cast<unsigned long>(mCapacity));
    // The new tail is zeroed so that unused slots hold id 0 and a null resource, as Remove also
    // leaves them.
    std::memset(entries + mCapacity, 0, sizeof(Entry) * static_cast<unsigned long>(n - mCapacity));
    MainHeap()->Free(mpEntries);
    mpEntries = entries;
    mCapacity = n;
}

// Keeps the entries sorted and the ids unique. False means either that the id is already present
// or that no slot could be had; AddResource tells the two apart with a Find.
bool EResourceMap::Insert(EResourceManager* manager, unsigned int id, EResource* resource, const char* name)
{
    if (mCount >= mCapacity)
        // Half again, and at least one: a map of one would otherwise never grow.
        SetCapacity(static_cast<int>(std::min<long long>(static_cast<long long>(mCapacity) + std::max(mCapacity / 2, 1),
                                                         mCapacityLimit)),
                    name);
    if (mCount >= mCapacity)
    {
        // The growth failed: make room by freeing unreferenced resources,
        // which leave this map.
        if (!manager || manager->GetUnreferencedResourceCount() == 0)
            return false;
        manager->MakeSpace();
        if (mCount >= mCapacity)
            return false;
    }
    // The position is worked out after MakeSpace, because evicting resources removes their entries
    // and shifts the rest.
    int position;
    if (mCount == 0)
        position = 0;
    else if (id > mpEntries[mCount - 1].id)
        position = mCount;
    else
    {
        // The id is not above the last one here, so Search lands on an existing entry and the read
        // below stays inside the array.
        position = Search(id);
        if (mpEntries[position].id == id)
            return false;
    }
    std::memmove(mpEntries + position + 1, mpEntries + position,
                 sizeof(Entry) * static_cast<unsigned long>(mCount - position));
    mpEntries[position] = Entry{id, resource};
    ++mCount;
    mPeakCount = std::max(mPeakCount, mCount);
    // Cached resources still have map entries, so the referenced count is the total less those: 50
    // entries with 12 unreferenced give 38.
    int unreferenced = manager ? manager->GetUnreferencedResourceCount() : 0;
    mPeakReferencedCount = std::max(mPeakReferencedCount, mCount - unreferenced);
    return true;
}

// Takes the entry out without deleting the resource. Its manager pointer is cleared, so an
// eviction pass that meets the resource later will not look for it in this map.
bool EResourceMap::Remove(unsigned int id)
{
    int i = Search(id);
    if (i >= mCount || mpEntries[i].id != id)
        return false;
    if (mpEntries[i].resource)
        mpEntries[i].resource->SetManager(nullptr);
    std::memmove(mpEntries + i, mpEntries + i + 1, sizeof(Entry) * static_cast<unsigned long>(mCount - i - 1));
    --mCount;
    mpEntries[mCount] = Entry{0, nullptr};
    return true;
}

// Frees the array without visiting the resources, which keep their counts, so holders can still
// give references back through DelRef after a shutdown. The capacity returns to zero and the next
// SetCapacity allocates afresh.
void EResourceMap::RemoveAll()
{
    MainHeap()->Free(mpEntries);
    mpEntries = nullptr;
    mCount = 0;
    mCapacity = 0;
    mPeakCount = 0;
    mPeakReferencedCount = 0;
}

// --- FreeResourceManager -----------------------------------------------------

void FreeResourceManager::AddItem(EResource* resource)
{
    // Nothing is cached until Init has supplied the owner lock, because an eviction pass cannot
    // run without it.
    if (!mpOwnerLock || !resource)
        return;
    mLock.Acquire(kWaitForever);
    bool full = mCount >= kCapacity;
    // The cache lock is let go before making space. Eviction takes the owner lock first and this
    // one second, and asking for them in the opposite order could deadlock.
    mLock.Release();
    if (full)
        MakeSpace(5);
    mLock.Acquire(kWaitForever);
    // Checked again because another thread may have filled the cache while it was unlocked, or
    // eviction may have found nothing it could free. The resource is then disposed of instead of
    // cached.
    if (mCount >= kCapacity)
    {
        mLock.Release();
        resource->SafeDelete();
        return;
    }
    mItems[mCount++] = resource;
    mLock.Release();
}

// The tail is moved down rather than the last item swapped in, which keeps the remaining order;
// eviction takes from the front. TryIncrement uses the answer to know whether a resource has to be
// put back.
bool FreeResourceManager::RemoveItem(EResource* resource)
{
    EAutoMutex guard(mLock);
    for (int i = 0; i < mCount; ++i)
    {
        if (mItems[i] == resource)
        {
            std::memmove(mItems + i, mItems + i + 1, sizeof(EResource*) * static_cast<unsigned long>(mCount - i - 1));
            mItems[--mCount] = nullptr;
            return true;
        }
    }
    return false;
}

// Evicts up to n resources, but no more than kMaxPerPass in a call, leaving out those whose object
// lies in the given heap. A null heap excludes nothing. The answer is the sum of their sizes plus
// one for each.
int FreeResourceManager::MakeSpaceExceptInThisHeap(QZHeap* heap, int n)
{
    if (!mpOwnerLock)
        return 0;
    // The owner lock comes first, matching TryIncrement, which calls into the cache with the
    // manager's lock already held.
    mpOwnerLock->Acquire(kWaitForever);
    mLock.Acquire(kWaitForever);
    int k = std::min(std::min(n, mCount), kMaxPerPass);
    // Partitions the first k items so that those to be freed end up in front. With A B C D, n = 3
    // and B unsafe, B changes places with C and k drops to 2; C is then tested in B's old slot,
    // and A and C are chosen while B and D stay cached.
    for (int i = 0; i < k;)
    {
        EResource* r = mItems[i];
        bool inHeap = heap && heap->BlockIsInHeap(r);
        if (inHeap || !r->IsSafeToDelete())
        {
            std::swap(mItems[i], mItems[k - 1]);
            --k;
            ++gUnsafeToFreeResourceEncountered;
            // i stays put because the item swapped in has not been tested yet.
            continue;
        }
        // The entry leaves the map while the owner lock is held, so no lookup can hand out a
        // resource that is about to be deleted.
        if (EResourceManager* manager = r->GetManager())
            const_cast<EResourceMap&>(manager->GetMap()).Remove(r->GetResId());
        ++i;
    }
    // The choice is copied out so that it can be deleted after the locks are released; the
    // kMaxPerPass cut on k keeps it within this array.
    EResource* chosen[kMaxPerPass];
    std::memcpy(chosen, mItems, sizeof(EResource*) * static_cast<unsigned long>(k));
    std::memmove(mItems, mItems + k, sizeof(EResource*) * static_cast<unsigned long>(mCount - k));
    mCount -= k;
    std::fill(mItems + mCount, mItems + mCount + k, nullptr);
    mpOwnerLock->Release();
    mLock.Release();
    int freed = 0;
    for (int i = 0; i < k; ++i)
    {
        // The size is read before the resource goes. The extra one makes a resource of size 0
        // count as progress: sizes 0 and 100 give 102, and a result of 0 means that nothing was
        // evicted.
        freed += static_cast<int>(chosen[i]->GetResSize()) + 1;
        chosen[i]->SafeDelete();
    }
    return freed;
}

// --- EResourceManager --------------------------------------------------------

EResourceManager::~EResourceManager()
{
    // Shutdown closes the archive as well. The second call covers a manager that is not
    // initialised, and does nothing when the pointer is already null.
    if (mInitialised)
        Shutdown();
    CloseArchiveFile();
}

// A null name and "undefined" in any letter case give 0, the id that addRef and GetRef answer with
// null.
unsigned int EResourceManager::CalcId(const char* name, bool)
{
    if (!name || QZ::StdC::Stricmp(name, "undefined") == 0)
        return 0;
    return EChecksum::ComputeSymbol(name, 0);
}

QZHeap* EResourceManager::GetHeap()
{
    return ResourceHeap();
}

// mpFolder is set before CalcPath and ApplyTypeTable, which read it. Without a loader the folder
// index stays null, and index lookups then find nothing.
bool EResourceManager::Init(const char* folder)
{
    mpFolder = folder;
    CalcPath();
    mFreeCache.SetOwnerLock(&mLock);
    mpFolderIndex = _pResLoader ? _pResLoader->AddManager(this) : nullptr;
    ApplyTypeTable();
    mArchiveOpenFailed = false;
    mInitialised = true;
    return true;
}

void EResourceManager::ApplyTypeTable()
{
    const EResourceTypeInfo* type = FindResourceType(mpFolder);
    mMap.SetCapacity(type ? type->slots : kDefaultSlots, mpFolder);
    // A manager without a folder of the table keeps the type its
    // constructor gave it (0 unless it is the game's data manager).
    if (type)
        mTypeNumber = type->number;
    // For the shader folder, requests for the first name are served with the resource of the
    // second.
    if (type && type->number == kResTypeShaders)
        AddSubstitution("FEETPORTAL1", "FEETPORTAL1_WII");
}

void EResourceManager::Shutdown()
{
    mMap.RemoveAll();
    mArchivePath = "";
    if (_pResLoader)
        _pResLoader->RemoveManager(this);
    mpFolderIndex = nullptr;
    CloseArchiveFile();
    mInitialised = false;
}

void EResourceManager::AddSubstitution(const char* from, const char* to)
{
    mSubstitutions.SetValue(CalcId(from), CalcId(to));
}

unsigned int EResourceManager::Substitute(unsigned int id) const
{
    // One step only: the replacement id is not looked up again, so substitutions do not chain.
    unsigned int value = id;
    if (mSubstitutions.Find(id, &value))
        return value;
    return id;
}

void EResourceManager::CalcPath()
{
    char path[EFolder::kArchivePathSize];
    EFolder::ArchivePath(mpFolder, path);
    mArchivePath = path;
}

// Takes no reference despite its result being a live pointer. It answers null for a resource that
// is merely cached, with no references, and for one with work still queued by other threads.
EResource* EResourceManager::GetRef(unsigned int id)
{
    if (id == 0)
        return nullptr;
    EAutoMutex guard(mLock);
    if (isPendingForCaller(id))
        return nullptr;
    EResource* resource = nullptr;
    if (mMap.Find(id, &resource) && resource->GetNumRefs() != 0)
        return resource;
    return nullptr;
}

// Tells what was last asked for an id whose work may still be queued. The loader's own thread gets
// null, and so does everyone once the flush count has moved on from the one the records were made
// under: records noted at count 4 are void at 5. The pointer leads into mPending, so mLock must be
// held while it is used.
const EResourceManager::Asked* EResourceManager::pendingFor(unsigned int id) const
{
    if (mPending.empty() || !_pResLoader || _pResLoader->IsCallingThread() ||
        _pResLoader->GetFlushCount() != mPendingFlush)
        return nullptr;
    const auto found = mPending.find(id);
    return found == mPending.end() ? nullptr : &found->second;
}

bool EResourceManager::isPendingForCaller(unsigned int id) const
{
    return pendingFor(id) != nullptr;
}

void EResourceManager::noteAsked(unsigned int id, Asked what)
{
    EAutoMutex guard(mLock);
    const unsigned int flushes = _pResLoader ? _pResLoader->GetFlushCount() : 0;
    // Records from an earlier flush count are thrown out before the new one goes in, so mPending
    // holds records of a single count.
    if (flushes != mPendingFlush)
    {
        mPending.clear();
        mPendingFlush = flushes;
    }
    // The latest ask wins: a load followed by an unload leaves kUnload, which PreloadResource
    // reads as not coming.
    mPending[id] = what;
    if (what == Asked::kLoad)
    {
        mAskedThisFrame.insert(id);
        // Set after the insert and with release order, so that FrameDrained can test for work
        // without taking the lock.
        mAskedAny.store(true, std::memory_order_release);
    }
}

// Needs a loader; both callers check for one and release mLock beforehand. The drop is noted
// before it is queued, so the caller's next lookup already treats the id as pending.
void EResourceManager::dropThroughLoader(unsigned int id)
{
    noteAsked(id, Asked::kUnload);
    // A load still queued takes the drop; one the loader has begun is
    // followed by the unload, so no drop is lost between the two.
    if (!_pResLoader->CollapseDelRef(this, id))
        _pResLoader->Unload(this, id);
}

EResource* EResourceManager::AddRef(unsigned int id, EFile* file, int size)
{
    return addRef(id, file, static_cast<unsigned int>(size), true);
}

EResource* EResourceManager::AddRef(const char* name, EFile* file, int size)
{
    return addRef(CalcId(name), file, static_cast<unsigned int>(size), true);
}

EResource* EResourceManager::AddRefAsync(unsigned int id)
{
    return addRef(id, nullptr, 0, false);
}

EResource* EResourceManager::AddRefAsync(const char* name)
{
    return addRef(CalcId(name), nullptr, 0, false);
}

// The common path of the AddRef and AddRefAsync forms that take an id or a name. It takes a
// reference from the map where it can and otherwise passes the request to the loader; null comes
// back for id 0, a refused count or a missing loader.
EResource* EResourceManager::addRef(unsigned int id, EFile* file, unsigned int size, bool synchronous)
{
    if (id == 0)
        return nullptr;
    id = Substitute(id);
    EResource* resource = nullptr;
    bool pending = false;
    {
        EAutoMutex guard(mLock);
        pending = isPendingForCaller(id);
    }
    // An id with work still queued goes through the queue too, behind that
    // work, whatever the loader has done of it by now.
    switch (pending ? IncrementResult::kNotLoaded : TryIncrement(id, &resource))
    {
    case IncrementResult::kTaken:
        // The caller's file stands at the resource's data. As nothing is read when the resource is
        // already loaded, those bytes are skipped to leave the file where a load would have ended.
        if (file && size != 0)
            file->Seek(size, EFile::eSeekCurrent);
        return resource;
    case IncrementResult::kRefused:
        // Loading another copy would not help a full count.
        return nullptr;
    case IncrementResult::kNotLoaded:
        break;
    }
    if (!_pResLoader)
        return nullptr;
    // The index is in memory: an id it lacks loads nothing. Such a request
    // still waits for the work queued before it, as any synchronous one
    // does, but sends no load of its own, which would make every such wait a
    // round trip to the loader's thread (an animation the disc lacks, asked
    // for again each frame).
    unsigned int position = 0;
    unsigned int length = 0;
    if (synchronous && !file && !_pResLoader->IsCallingThread() && !LookupId(id, position, length))
    {
        _pResLoader->FlushCommandQueue();
        return nullptr;
    }
    // Noted before the load is queued, so that this thread's later lookups see the id as pending.
    // The loader's own requests are not noted.
    if (!synchronous && !_pResLoader->IsCallingThread())
        noteAsked(id, Asked::kLoad);
    return _pResLoader->Load(this, id, file, 0, size, synchronous);
}

// Raises the count only. Unlike TryIncrement it neither takes the resource out of the free cache
// nor references its sub-resources, so it is meant for a resource that already has a holder.
void EResourceManager::AddRef(EResource* resource)
{
    if (!resource)
        return;
    EAutoMutex guard(mLock);
    resource->IncRefs();
}

// True means the resource is loaded or a load is already on its way; false means a load has just
// been requested. Repeated calls therefore do not pile up references.
bool EResourceManager::PreloadResource(unsigned int id)
{
    const unsigned int served = Substitute(id);
    if (_pResLoader && !_pResLoader->IsCallingThread())
    {
        EAutoMutex guard(mLock);
        // A pending record outranks the map: an id still mapped but with an unload queued counts
        // as absent, and a new load is queued behind that unload.
        const Asked* asked = pendingFor(served);
        if (asked ? *asked == Asked::kLoad : mMap.Find(served, nullptr))
            return true;
    }
    else if (IsLoaded(id) || (_pResLoader && _pResLoader->IsInQueue(this, served)))
        return true;
    // The id is passed on as it came, because addRef applies the substitution itself.
    AddRefAsync(id);
    return false;
}

bool EResourceManager::PreloadResource(const char* name)
{
    return PreloadResource(CalcId(name));
}

void EResourceManager::DelRef(unsigned int id, DelRefMode mode)
{
    EResource* resource = nullptr;
    bool pending = false;
    {
        EAutoMutex guard(mLock);
        id = Substitute(id);
        pending = isPendingForCaller(id);
        if (!mMap.Find(id, &resource))
            resource = nullptr;
    }
    // With work queued for the id, the drop has to follow it through the queue; applied directly,
    // it could overtake a load whose reference it is meant to give back.
    if (pending && _pResLoader)
    {
        dropThroughLoader(id);
        return;
    }
    if (resource)
        DelRef(resource, mode);
    else if (_pResLoader)
        // A load still queued would otherwise take the reference that this
        // drop means to give back.
        _pResLoader->CollapseDelRef(this, id);
}

// Gives back one reference, first by cancelling it against a queued load if the loader can. When
// the count reaches zero the map entry goes and the resource is disposed of.
void EResourceManager::DelRef(EResource* resource, DelRefMode)
{
    if (!resource)
        return;
    if (_pResLoader && _pResLoader->CollapseDelRef(this, resource->GetResId()))
        return;
    // A manager that was shut down (or never started) still counts the
    // references of what it handed out: its holders drop them later, and
    // ignoring those drops would keep every such resource for ever.
    mLock.Acquire(kWaitForever);
    // A drop with no reference left is ignored, which keeps the count from going below zero.
    if (resource->GetNumRefs() <= 0)
    {
        mLock.Release();
        return;
    }
    resource->DecRefs();
    if (resource->GetNumRefs() > 0)
    {
        mLock.Release();
        return;
    }
    // Only this resource's own entry goes: after a restart the id may
    // name another copy.
    EResource* mapped = nullptr;
    if (mMap.Find(resource->GetResId(), &mapped) && mapped == resource)
        mMap.Remove(resource->GetResId());
    // The lock is released before SafeDelete; with its entry gone, the resource can no longer be
    // found through the map.
    mLock.Release();
    resource->SafeDelete();
}

// Tries the cheap routes first: behind pending work, against a queued load, or directly on a
// mapped resource. Only what remains becomes an unload request. mLock is released before each call
// that changes the loader's queue.
void EResourceManager::DelRefAsync(unsigned int id, DelRefMode mode)
{
    mLock.Acquire(kWaitForever);
    if (_pResLoader && isPendingForCaller(id))
    {
        mLock.Release();
        dropThroughLoader(id);
        return;
    }
    mLock.Release();
    if (_pResLoader && _pResLoader->CollapseDelRef(this, id))
        return;
    mLock.Acquire(kWaitForever);
    EResource* resource = nullptr;
    // The direct drop needs a held resource that is not busy. A busy one is being revived by the
    // loader in TryIncrement, so its drop goes to the loader instead.
    if (mMap.Find(id, &resource) && resource->GetNumRefs() != 0 && resource->GetBusyCount() == 0)
    {
        mLock.Release();
        DelRef(resource, mode);
        return;
    }
    mLock.Release();
    if (!_pResLoader)
        return;
    if (!_pResLoader->IsCallingThread())
        noteAsked(id, Asked::kUnload);
    _pResLoader->Unload(this, id);
}

// A cached resource with no references counts as loaded too, unlike in GetRef.
bool EResourceManager::IsLoaded(unsigned int id)
{
    EAutoMutex guard(mLock);
    id = Substitute(id);
    return !isPendingForCaller(id) && mMap.Find(id, nullptr);
}

// Stricter than IsLoaded: an id asked for asynchronously stays unserved until FrameDrained, even
// if its load has finished in the meantime.
bool EResourceManager::IsServed(unsigned int id)
{
    EAutoMutex guard(mLock);
    id = Substitute(id);
    return !isPendingForCaller(id) && mMap.Find(id, nullptr) && mAskedThisFrame.count(id) == 0;
}

// Ends the frame's list of asked ids. The atomic flag spares the lock in frames without an ask.
void EResourceManager::FrameDrained()
{
    // An ask that races this check is one of the next frame's.
    if (!mAskedAny.load(std::memory_order_acquire))
        return;
    EAutoMutex guard(mLock);
    mAskedThisFrame.clear();
    // Relaxed order is enough here, because noteAsked sets the flag under the same lock.
    mAskedAny.store(false, std::memory_order_relaxed);
}

// An index entry of length 0 counts as invalid, though the id is listed.
bool EResourceManager::IsValid(unsigned int id) const
{
    unsigned int position = 0;
    unsigned int length = 0;
    return LookupId(id, position, length) && length != 0;
}

// 0 also stands for an id the index lacks, so this cannot tell a missing entry from one at
// position 0.
unsigned int EResourceManager::GetPos(unsigned int id)
{
    unsigned int position = 0;
    unsigned int length = 0;
    return LookupId(id, position, length) ? position : 0;
}

unsigned int EResourceManager::GetSize(unsigned int id)
{
    unsigned int position = 0;
    unsigned int length = 0;
    return LookupId(id, position, length) ? length : 0;
}

unsigned int EResourceManager::ReadData(void* buffer, unsigned int position, unsigned int length)
{
    if (!_pResLoader)
        return 0;
    return _pResLoader->ReadData(this, buffer, position, length, true, nullptr);
}

// Enters a resource and answers the one to use. If the id is already mapped, that is the mapped
// copy with a reference taken, or null if none could be taken. Whenever the answer is not the
// given resource, the given one still belongs to the caller.
EResource* EResourceManager::AddResource(EResource* resource, unsigned int id, bool loaded)
{
    if (!resource)
        return nullptr;
    mLock.Acquire(kWaitForever);
    // Entered by the asking thread itself: that thread knows it is there,
    // whatever the loader does with the work still queued for it.
    if (!mPending.empty() && !(_pResLoader && _pResLoader->IsCallingThread()))
        mPending.erase(id);
    bool inserted = mMap.Insert(this, id, resource, mpFolder);
    if (inserted)
    {
        // Set before the lock is released, so that no other thread can find the entry while its
        // manager or id is missing.
        resource->SetManager(this);
        resource->SetResId(id);
        resource->SetLoadedFlag(loaded);
    }
    bool mapped = !inserted && mMap.Find(id, nullptr);
    mLock.Release();
    if (mapped)
    {
        // Another copy of the id came first (a load nested in the load of
        // the same id): that copy takes the reference, and the given one is
        // left to the caller, who would otherwise hold an object no map
        // knows and no drop can free.
        EResource* first = nullptr;
        TryIncrementResource(id, &first);
        return first;
    }
    if (!inserted)
    {
        // The map could not grow: answering the resource would hand out an
        // object no map knows, which a second load of the id would copy and
        // no lookup would find. It stays the caller's, who learns of it.
        Printf("Resource Manager: resource %08x of \"%s\" not entered: the map of %d entries cannot grow\n", id,
               GetFolderName(), mMap.GetCount());
        return nullptr;
    }
    // Runs outside the lock, and only for a resource that was really entered.
    resource->Init();
    return resource;
}

// Drops the map entry and nothing else; the resource lives on with its count unchanged.
void EResourceManager::Detach(EResource* resource)
{
    if (!mInitialised || !resource)
        return;
    EAutoMutex guard(mLock);
    mMap.Remove(resource->GetResId());
}

bool EResourceManager::TryIncrementResource(unsigned int id, EResource** out)
{
    return TryIncrement(id, out) == IncrementResult::kTaken;
}

// Tries to take a reference on a mapped resource. kRefused means the count would not rise, so
// loading again is pointless; kNotLoaded sends addRef on to the loader. out is set only when the
// reference was taken.
EResourceManager::IncrementResult EResourceManager::TryIncrement(unsigned int id, EResource** out)
{
    EResource* dummy = nullptr;
    if (!out)
        out = &dummy;
    *out = nullptr;
    mLock.Acquire(kWaitForever);
    EResource* resource = nullptr;
    if (!mMap.Find(id, &resource))
    {
        mLock.Release();
        return IncrementResult::kNotLoaded;
    }
    IncrementResult result = IncrementResult::kNotLoaded;
    if (resource->GetNumRefs() != 0)
    {
        result = resource->IncRefs() ? IncrementResult::kTaken : IncrementResult::kRefused;
    }
    else if (_pResLoader && _pResLoader->IsCallingThread())
    {
        // A resource that is already busy was taken out of the cache by whoever made it busy.
        if (resource->GetBusyCount() == 0)
            mFreeCache.RemoveItem(resource);
        // The busy count protects the resource while mLock is released below: other threads
        // neither revive it nor drop it directly as long as the count is not zero.
        if (resource->IncBusy())
        {
            mLock.Release();
            resource->AddRefSubResources();
            mLock.Acquire(kWaitForever);
            // The reference is taken before the busy count is lowered, so the resource never
            // stands at zero in both.
            resource->IncRefs();
            resource->DecBusy();
            result = IncrementResult::kTaken;
        }
        else
        {
            result = IncrementResult::kRefused;
        }
    }
    else if (resource->GetBusyCount() == 0)
    {
        bool wasCached = mFreeCache.RemoveItem(resource);
        // Outside the loader's thread a cached resource is revived only if its sub-resources can
        // be had at once. If not, it returns to the cache and the result stays kNotLoaded, which
        // passes the request to the loader and its branch above.
        if (resource->TryIncrementSubResources())
        {
            resource->IncRefs();
            result = IncrementResult::kTaken;
        }
        else if (wasCached)
        {
            mFreeCache.AddItem(resource);
        }
    }
    mLock.Release();
    if (result == IncrementResult::kTaken)
        *out = resource;
    return result;
}

int EResourceManager::MakeSpace()
{
    if (mFreeCache.GetUnreferencedResourceCount() == 0)
        return 0;
    return mFreeCache.MakeSpace(3);
}

bool EResourceManager::FreeOverFlowUnreferencedResources()
{
    // The count is just an upper bound. The pass cuts it to the number cached and to kMaxPerPass,
    // so one call need not empty the cache.
    return mFreeCache.MakeSpaceExceptInThisHeap(GetHeap(), 0x7FFFFF) != 0;
}

bool EResourceManager::FreeUnreferencedResources()
{
    return mFreeCache.MakeSpace(0x7FFFFF) != 0;
}

void* EResourceManager::AllocNamed(const char*, unsigned long size, unsigned int align)
{
    return GetHeap()->MallocAlignedWrapper(size, align, 0, GetAllocFlags());
}

void EResourceManager::Free(void* pointer)
{
    if (pointer)
        GetHeap()->Free(pointer);
}

namespace
{

// The index is ordered by id for its binary search; sorting by position lets whole-folder passes
// walk the archive from front to back. Entries 5 at 900 and 7 at 100 come out as 7, then 5, and
// equal positions keep their id order.
std::vector<EResourceManager::ResourceIndexRecord> RecordsInArchiveOrder(const EResourceManager& manager)
{
    std::vector<EResourceManager::ResourceIndexRecord> records;
    int n = manager.GetIndexSize();
    records.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        EResourceManager::ResourceIndexRecord record{};
        manager.GetIndexRecord(i, record);
        records.push_back(record);
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const auto& a, const auto& b) { return a.position < b.position; });
    return records;
}

} // namespace

// Loads the folder synchronously and takes one reference on each entry, which DelRefAll gives
// back.
void EResourceManager::AddRefAll()
{
    if (!mpFolderIndex)
        return;
    for (const ResourceIndexRecord& record : RecordsInArchiveOrder(*this))
        AddRef(record.id, nullptr, 0);
}

void EResourceManager::DelRefAll()
{
    if (!mpFolderIndex)
        return;
    for (const ResourceIndexRecord& record : RecordsInArchiveOrder(*this))
        DelRef(record.id, kDelRefDefault);
}

// Drops each reference before the next load, so the pass itself never holds more than one
// resource.
void EResourceManager::AddDelRefAll()
{
    if (!mpFolderIndex)
        return;
    for (const ResourceIndexRecord& record : RecordsInArchiveOrder(*this))
    {
        AddRef(record.id, nullptr, 0);
        DelRef(record.id, kDelRefDefault);
    }
}

// --- The folder index --------------------------------------------------------

bool EResourceManager::HasNewHeader() const
{
    return EFolderIndex(mpFolderIndex).HasHeader();
}

unsigned int EResourceManager::HeaderSize() const
{
    return EFolderIndex(mpFolderIndex).GetHeaderSize();
}

int EResourceManager::GetIndexSize() const
{
    return static_cast<int>(EFolderIndex(mpFolderIndex).GetCount());
}

const unsigned char* EResourceManager::GetIDList() const
{
    return EFolderIndex(mpFolderIndex).GetIds();
}

// The position and length pairs follow the ids, which take 4 bytes each: with 3 entries the list
// starts 12 bytes after the first id.
const unsigned char* EResourceManager::GetPosLenList() const
{
    return mpFolderIndex ? GetIDList() + 4 * static_cast<std::size_t>(GetIndexSize()) : nullptr;
}

unsigned int EResourceManager::GetKeyByIndex(int i) const
{
    return EFolderIndex(mpFolderIndex).GetId(static_cast<unsigned int>(i));
}

// The count is checked before the cast, since a negative one would become a huge unsigned value. A
// negative answer means not found, which LookupId relies on.
int EResourceManager::BinarySearch(unsigned int id, const unsigned char* ids, int n)
{
    return n <= 0 ? -1 : EFolderIndex::Search(id, ids, static_cast<unsigned int>(n));
}

int EResourceManager::GetIndexById(unsigned int id) const
{
    return BinarySearch(id, GetIDList(), GetIndexSize());
}

// On failure position and length are left as they were, which is why callers set them to 0
// beforehand.
bool EResourceManager::LookupIndex(int i, unsigned int& position, unsigned int& length) const
{
    if (!mpFolderIndex || i < 0 || i >= GetIndexSize())
        return false;
    EFolderIndex index(mpFolderIndex);
    position = index.GetPosition(static_cast<unsigned int>(i));
    length = index.GetLength(static_cast<unsigned int>(i));
    return true;
}

bool EResourceManager::LookupId(unsigned int id, unsigned int& position, unsigned int& length) const
{
    if (!mpFolderIndex)
        return false;
    int i = GetIndexById(id);
    return i >= 0 && LookupIndex(i, position, length);
}

bool EResourceManager::GetIndexRecord(int i, ResourceIndexRecord& record) const
{
    if (!LookupIndex(i, record.position, record.length))
        return false;
    record.id = GetKeyByIndex(i);
    return true;
}

// Opens the archive on first use and keeps the handle. A failure is remembered too, until Init or
// CloseArchiveFile clears it, so later calls answer null without another attempt.
EFile* EResourceManager::GetArchiveFile()
{
    EAutoMutex guard(mLock);
    if (mpArchiveFile || mArchiveOpenFailed)
        return mpArchiveFile;
    EFile::DeviceType device = EFile::eDeviceAny;
    // The hard disk is chosen only when both of its areas are ready, the archive is not a
    // streaming one and the console service confirms that the file is there.
    if (_eorFileSys.HDDInitialized() && _eorFileSys.HDDTmpInitialized() && !mStreamingArchive &&
        _consoleServices.archiveOnHardDisk && _consoleServices.archiveOnHardDisk(mArchivePath.c_str()))
        device = EFile::eDeviceHardDisk;
    // A folder on the host does not grow a missing archive later, so a failed
    // open is reported once and answered as no archive rather than retried.
    EFile* file = nullptr;
    auto access = static_cast<EFile::AccessMode>(mStreamingArchive ? 1u : 0u);
    if (!_eorFileSys.Create(file, mArchivePath.c_str(), "rb", device, access, 0, GetPageSize()) || !file)
    {
        FaultPrintf("EResourceManager: cannot open the archive %s of \"%s\"\n", mArchivePath.c_str(), GetFolderName());
        mArchiveOpenFailed = true;
        return nullptr;
    }
    mpArchiveFile = file;
    return mpArchiveFile;
}

// The pointer is cleared under the lock and the file destroyed after it, so a GetArchiveFile that
// runs in between opens a new file instead of answering the one being closed.
void EResourceManager::CloseArchiveFile()
{
    EFile* file = nullptr;
    {
        EAutoMutex guard(mLock);
        file = mpArchiveFile;
        mpArchiveFile = nullptr;
        mArchiveOpenFailed = false;
    }
    if (file)
        _eorFileSys.Destroy(file);
}

// --- Heap callbacks ----------------------------------------------------------

bool ResourceHeapFreeMemory(QZ::Allocator::GeneralAllocator*, unsigned long, unsigned long, void*)
{
    // The render services are flushed only after something was freed; otherwise the callback
    // reports failure at once.
    if (!_pResLoader || !_pResLoader->FreeOverFlowUnreferencedResources())
        return false;
    if (_pRenderServices)
        _pRenderServices->Flush();
    return true;
}

// Evicts sound resources until the freed total covers the request or nothing more can go. For 1000
// bytes and steps of 400 it stops after the third, at 1200.
bool AudioHeapFreeMemory(QZ::Allocator::GeneralAllocator*, unsigned long size, unsigned long, void*)
{
    unsigned long freed = 0;
    bool any = false;
    for (;;)
    {
        int step = g_soundeventman.MakeSpace();
        if (step == 0)
            break;
        any = true;
        freed += static_cast<unsigned long>(step);
        if (freed >= size)
            break;
    }
    return any;
}

// Shared by the callbacks of the heaps that belong to a single manager. It aims for three times
// the request: for 1000 bytes it goes on until 3000 are counted or a step frees nothing.
bool FreeMemory(QZ::Allocator::GeneralAllocator*, unsigned long size, EResourceManager& manager)
{
    if (manager.GetUnreferencedResourceCount() == 0)
        return false;
    unsigned long freed = 0;
    for (;;)
    {
        int step = manager.MakeSpace();
        if (step == 0)
            break;
        freed += static_cast<unsigned long>(step);
        if (freed >= 3 * size)
            break;
    }
    return true;
}

bool ShaderHeapFreeMemory(QZ::Allocator::GeneralAllocator* allocator, unsigned long size, unsigned long, void*)
{
    return FreeMemory(allocator, size, _shaderman);
}

bool AnimationHeapFreeMemory(QZ::Allocator::GeneralAllocator* allocator, unsigned long size, unsigned long, void*)
{
    return FreeMemory(allocator, size, _animman);
}

bool FlashesHeapFreeMemory(QZ::Allocator::GeneralAllocator* allocator, unsigned long size, unsigned long, void*)
{
    return FreeMemory(allocator, size, _flashman);
}

// Textures, like models below, are followed by a flush of the render services once an eviction has
// been reported.
bool TextureHeapFreeMemory(QZ::Allocator::GeneralAllocator* allocator, unsigned long size, unsigned long, void*)
{
    bool freed = FreeMemory(allocator, size, _textureman);
    if (freed && _pRenderServices)
        _pRenderServices->Flush();
    return freed;
}

bool ModelHeapFreeMemory(QZ::Allocator::GeneralAllocator* allocator, unsigned long size, unsigned long, void*)
{
    bool freed = FreeMemory(allocator, size, _modelman);
    if (freed && _pRenderServices)
        _pRenderServices->Flush();
    return freed;
}

// Installs the callbacks, or clears them when install is false. The heaps must exist by then, as
// each is called directly.
void InstallResourceHeapHandlers(bool install)
{
    struct Handler
    {
        QZHeap* heap;
        QZ::Allocator::GeneralAllocator::MallocFailureFunction function;
    };
    // Two heaps share FlashesHeapFreeMemory, so a shortage in either one evicts from the same
    // manager.
    const Handler handlers[] = {
        {ResourceHeap(), ResourceHeapFreeMemory},   {ModelHeap(), ModelHeapFreeMemory},
        {TextureHeap(), TextureHeapFreeMemory},     {ShaderHeap(), ShaderHeapFreeMemory},
        {AnimationHeap(), AnimationHeapFreeMemory}, {VurHeap(), FlashesHeapFreeMemory},
        {FlashesHeap(), FlashesHeapFreeMemory},     {AudioHeap(), AudioHeapFreeMemory},
    };
    for (const Handler& handler : handlers)
        handler.heap->SetMallocFailureFunction(install ? handler.function : nullptr, nullptr);
}
