/*
 * Carries out resource loads, unloads, raw transfers and callbacks on one loader thread, and reads
 * the index files that say where resources lie in their archives. Requests from other threads
 * become heap-allocated commands that go through Enqueue into a bounded queue; Main takes them out
 * one at a time and ProcessMessage performs them. Requests made on the loader's own thread mostly
 * run in place, since queueing and waiting there would block the thread on itself. Two counters
 * tie the sides together: mUnfinished tells a flush whether it must wait, and mSentSinceFlush
 * decides when loads become synchronous. Init must succeed before other threads' loads and
 * transfers are accepted, and Shutdown drains, stops and joins in that order.
 */
#include "engine/resource/EResourceLoader.h"

#include "engine/resource/EFolder.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/io/ByteOrder.h"
#include "foundation/io/ENgcFileSystem.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/EString.h"
#include "foundation/text/Printf.h"
#include "foundation/text/QZStdCString.h"

#include <cstring>
#include <new>

// The null here is a constant initialisation, done before any constructor runs, so it cannot
// overwrite the pointer that the constructor of _resLoader stores.
EResourceLoaderImpl* _pResLoader = nullptr;
EResourceLoaderImpl _resLoader;

// --- EResLoaderMsgPriQueue ---------------------------------------------------

bool EResLoaderMsgPriQueue::Create(int n)
{
    if (n <= 0)
        return false;
    // The whole node pool is allocated once, so Send and Receive only relink nodes and need no
    // heap call under the lock.
    mpNodes = static_cast<Node*>(MainHeap()->MallocWrapper(sizeof(Node) * static_cast<unsigned long>(n), 0));
    if (!mpNodes)
        return false;
    // Slots start at n because every node is free, messages at 0 because nothing is queued. If
    // either semaphore fails, both are undone and the pool is given back, leaving the queue not
    // created.
    if (!mFreeSlots.Create(n, n) || !mMessages.Create(n, 0))
    {
        mFreeSlots.Destroy();
        mMessages.Destroy();
        MainHeap()->Free(mpNodes);
        mpNodes = nullptr;
        return false;
    }
    mpFree = nullptr;
    // Built from the back so that the list starts at node 0. With n = 3, node 2 points to null,
    // node 1 to node 2, node 0 to node 1, and mpFree ends at node 0.
    for (int i = n - 1; i >= 0; --i)
    {
        mpNodes[i] = Node{nullptr, nullptr, mpFree};
        mpFree = &mpNodes[i];
    }
    mpNewest = mpOldest = nullptr;
    mCount = mSent = mPeak = 0;
    // Set last, because IsCreated tests the capacity: until here Send and Receive refuse to work.
    mCapacity = n;
    return true;
}

void EResLoaderMsgPriQueue::Destroy()
{
    // Cleared first so that later calls find the queue not created. Commands still queued are not
    // deleted here; the owner has to receive and free them beforehand, as Shutdown does.
    mCapacity = 0;
    mFreeSlots.Destroy();
    mMessages.Destroy();
    MainHeap()->Free(mpNodes);
    mpNodes = nullptr;
    mpNewest = mpOldest = mpFree = nullptr;
    mCount = 0;
}

// Returns false when the queue is not created, or when it is full and block is false; the command
// then still belongs to the caller.
bool EResLoaderMsgPriQueue::Send(EResLoadCmd* command, bool block)
{
    // The slot is claimed before the lock is taken. A sender that waited for a slot while holding
    // mLock would keep Receive from ever freeing one. Owning a slot also guarantees that mpFree is
    // not null below.
    if (!IsCreated() || !mFreeSlots.Acquire(block ? kWaitForever : 0))
        return false;
    {
        EAutoMutex guard(mLock);
        Node* node = mpFree;
        mpFree = node->next;
        *node = Node{command, nullptr, mpNewest};
        // The new node's next already points at the former newest node; this sets the link back.
        // After sending A and then B, B.next is A, A.previous is B, mpNewest is B and mpOldest is
        // A.
        if (mpNewest)
            mpNewest->previous = node;
        mpNewest = node;
        if (!mpOldest)
            mpOldest = node;
        // mSent is a running total that Receive does not lower, unlike mCount.
        ++mSent;
        ++mCount;
        if (mCount > mPeak)
            mPeak = mCount;
    }
    // Announced only after the node is fully linked, so a receiver woken by it finds a message at
    // mpOldest.
    mMessages.Release();
    return true;
}

bool EResLoaderMsgPriQueue::Receive(EResLoadCmd** command, bool block)
{
    // Mirror of Send: wait for a message first, then lock. The acquired count guarantees that
    // mpOldest is not null.
    if (!IsCreated() || !mMessages.Acquire(block ? kWaitForever : 0))
        return false;
    {
        EAutoMutex guard(mLock);
        Node* node = mpOldest;
        *command = node->message;
        // Taking the oldest moves the end one node towards the newer side. With A and B queued, A
        // is returned and B becomes both oldest and newest; taking B as well leaves both ends
        // null.
        mpOldest = node->previous;
        if (mpOldest)
            mpOldest->next = nullptr;
        else
            mpNewest = nullptr;
        *node = Node{nullptr, nullptr, mpFree};
        mpFree = node;
        --mCount;
    }
    // Released after the node is back on the free list, so a waiting sender finds it there.
    mFreeSlots.Release();
    return true;
}

// Sees loads still in the queue only. A load that the loader thread has already received is not
// found, even while it is being carried out.
bool EResLoaderMsgPriQueue::IsInQueue(EResourceManager* manager, unsigned int id)
{
    if (!manager || !IsCreated())
        return false;
    EAutoMutex guard(mLock);
    for (Node* node = mpNewest; node; node = node->next)
    {
        const EResLoadCmd* command = node->message;
        if (command && command->kind == EResLoadCmd::kLoad && command->manager == manager && command->id == id)
            return true;
    }
    return false;
}

bool EResLoaderMsgPriQueue::CollapseDelRef(EResourceManager* manager, unsigned int id)
{
    if (!manager || id == 0 || !IsCreated())
        return false;
    EAutoMutex guard(mLock);
    // Searches from the newest end, so with two queued loads of the same id the later one is
    // cancelled and the earlier one still runs. Holding the lock keeps Receive from handing the
    // command out while it is changed.
    for (Node* node = mpNewest; node; node = node->next)
    {
        EResLoadCmd* command = node->message;
        if (command && command->kind == EResLoadCmd::kLoad && command->manager == manager && command->id == id)
        {
            // The command keeps its node and its place, so the semaphores, mCount and the loader's
            // count of unfinished work stay correct. ProcessMessage later deletes it without
            // loading anything.
            command->kind = EResLoadCmd::kNone;
            return true;
        }
    }
    return false;
}

void EResLoaderMsgPriQueue::GetStats(int& count, int& peak, int& sent, int& capacity)
{
    // One lock around the four reads makes them belong to the same moment.
    EAutoMutex guard(mLock);
    count = mCount;
    peak = mPeak;
    sent = mSent;
    capacity = mCapacity;
}

int EResLoaderMsgPriQueue::GetCount()
{
    EAutoMutex guard(mLock);
    return mCount;
}

// --- EResourceLoaderImpl -----------------------------------------------------

EResourceLoaderImpl::EResourceLoaderImpl()
{
    _pResLoader = this;
}

EResourceLoaderImpl::~EResourceLoaderImpl()
{
    // The index is released separately below because it can be loaded without mInitialised being
    // set, for example when Init fails after reading it.
    if (mInitialised)
        Shutdown();
    deallocateGlobalIndex();
    if (_pResLoader == this)
        _pResLoader = nullptr;
}

bool EResourceLoaderImpl::Init()
{
    if (mInitialised)
        return true;
    mProcessing = false;
    // The results of reading the index files are not checked, so a missing index does not make
    // Init fail; folders without an index block simply get a null pointer.
    allocateGlobalIndex();
    // The queue has to exist before the thread starts, because Main receives from it at once.
    if (!mQueue.Create(kQueueSize))
        return false;
    SetThreadName("Resource Loader");
    if (!Create(kPriorityIndex, kStackSize, nullptr))
    {
        mQueue.Destroy();
        return false;
    }
    mThreadRunning = true;
    Start();
    mLoadsPaused = false;
    mInitialised = true;
    return true;
}

void EResourceLoaderImpl::Shutdown()
{
    if (!mInitialised)
        return;
    // A paused loader would never reach the stop command.
    UnPauseLoads();
    // Waits for the work already sent, so that the stop command normally finds nothing ahead of
    // it.
    FlushCommandQueue();
    TerminateThread();
    if (mThreadRunning)
    {
        // After the join no other thread receives, so the leftovers can be drained and the queue
        // destroyed.
        OSJoinThread(GetHandle(), nullptr);
        EThread::Destroy();
        mThreadRunning = false;
    }
    // Anything queued after the stop never ran.
    EResLoadCmd* command = nullptr;
    while (mQueue.Receive(&command, false))
        delete command;
    // Commands drained above did not pass through Main and were not subtracted. Left standing,
    // they would make the first flush after a new Init believe work was outstanding.
    mUnfinished = 0;
    mQueue.Destroy();
    deallocateGlobalIndex();
    for (int k = 0; k < kIndexFiles; ++k)
    {
        MainHeap()->Free(mpIndexFiles[k]);
        mpIndexFiles[k] = nullptr;
    }
    mInitialised = false;
    mProcessing = false;
}

// Only queues the stop and does not wait. Being first in, first out, the queue lets commands sent
// earlier run before the thread ends.
void EResourceLoaderImpl::TerminateThread()
{
    auto* command = new EResLoadCmd;
    command->kind = EResLoadCmd::kStop;
    command->synchronous = false;
    sendCommand(command);
}

// On true the command belongs to the loader; on false it is still the caller's to delete.
bool EResourceLoaderImpl::Enqueue(EResLoadCmd* command)
{
    // Counted before sending. If the loader could finish the command before the count rose, the
    // count would dip below its true value and a flush could take outstanding work for finished.
    mUnfinished.fetch_add(1, std::memory_order_relaxed);
    mSentSinceFlush.fetch_add(1, std::memory_order_relaxed);
    if (mQueue.Send(command, true))
        return true;
    mUnfinished.fetch_sub(1, std::memory_order_relaxed);
    return false;
}

void EResourceLoaderImpl::sendCommand(EResLoadCmd* command)
{
    if (!Enqueue(command))
        delete command;
}

void EResourceLoaderImpl::FlushCommandQueue()
{
    // On the loader's own thread a wait for the marker would never end, since that thread is the
    // one that has to process it.
    if (IsCallingThread() || !mInitialised)
        return;
    // Every command sent has been carried out (the loader's release of the
    // count makes their results visible here): the caller finds the loader
    // idle already, and only the heap's compaction is left to do. A round
    // trip to the loader's thread each frame costs far more than the frame's
    // work on a busy machine.
    if (mUnfinished.load(std::memory_order_acquire) == 0)
    {
        ResourceHeap()->Compact();
        queueFlushed();
        return;
    }
    // The event lives on this stack frame, so the function must not return between queueing the
    // marker and the end of the wait.
    EEvent done(1);
    auto* command = new EResLoadCmd;
    command->kind = EResLoadCmd::kSyncMarker;
    command->bufferOrEvent = &done;
    if (!Enqueue(command))
    {
        delete command;
        return;
    }
    // The marker is behind everything this thread sent before it, so its arrival proves that work
    // done. While loads are paused this wait lasts until UnPauseLoads.
    done.Wait(true);
    queueFlushed();
}

void EResourceLoaderImpl::queueFlushed()
{
    mSentSinceFlush.store(0, std::memory_order_relaxed);
    // The release pairs with the acquire in GetFlushCount: a thread that sees the new count also
    // sees the results that the flush waited for.
    mFlushCount.fetch_add(1, std::memory_order_release);
}

void EResourceLoaderImpl::DrainFrame()
{
    // Flushed before mListLock is taken. A queued command that needed that lock on the loader's
    // thread would otherwise wait for this thread while this thread waited for it.
    FlushCommandQueue();
    EAutoMutex guard(mListLock);
    for (EResourceManager* m = mManagers.GetHead(); m; m = ManagerList::Next(m))
        m->FrameDrained();
}

// Returns the manager's folder block, or null when no loaded index names the folder. A manager
// added before the index is read gets its block later, from allocateGlobalIndex.
const unsigned char* EResourceLoaderImpl::AddManager(EResourceManager* manager)
{
    EAutoMutex guard(mListLock);
    mManagers.AddTail(manager);
    return getIndexPointer(manager->GetFolderName());
}

void EResourceLoaderImpl::RemoveManager(EResourceManager* manager)
{
    // Queued commands hold bare pointers to their manager, so those already sent must be finished
    // before the manager leaves the list.
    if (mInitialised)
        FlushCommandQueue();
    EAutoMutex guard(mListLock);
    for (EResourceManager* m = mManagers.GetHead(); m; m = ManagerList::Next(m))
    {
        // Unlinks only a manager actually found, so removing one that was not added changes
        // nothing.
        if (m == manager)
        {
            mManagers.Remove(manager);
            break;
        }
    }
}

// A null file means that the resource is looked up in the manager's archive. Null is also the
// normal answer to a queued asynchronous load, so it does not by itself mean failure.
EResource* EResourceLoaderImpl::Load(EResourceManager* manager, unsigned int id, EFile* file, unsigned int offset,
                                     unsigned int size, bool synchronous)
{
    // A reader that asks for another resource while loading arrives here on the loader's thread.
    // The nested load runs inside the outer one instead of waiting behind it.
    if (IsCallingThread())
        return DoLoadResource(manager, id, file, offset, size);
    if (!mInitialised)
        return nullptr;
    // Counted from the last flush, not from what the loader has left: the
    // queue's length at this moment follows the loader thread's pace, and
    // whether a request is answered at once must not.
    if (mSentSinceFlush.load(std::memory_order_relaxed) >= kSyncThreshold)
        synchronous = true;
    auto* command = new EResLoadCmd;
    command->kind = EResLoadCmd::kLoad;
    command->manager = manager;
    command->id = id;
    command->file = file;
    command->position = offset;
    command->size = size;
    command->synchronous = synchronous;
    // Archive files here have no base position, so loads stay first in,
    // first out.
    sendCommand(command);
    // A load turned synchronous by the threshold waits as well. After 244 sends without a flush,
    // the next load waits, and its flush sets the counter back to 0 for the loads that follow.
    if (!synchronous)
        return nullptr;
    FlushCommandQueue();
    return manager->GetRef(id);
}

bool EResourceLoaderImpl::CollapseDelRef(EResourceManager* manager, unsigned int id)
{
    return mQueue.CollapseDelRef(manager, id);
}

void EResourceLoaderImpl::Unload(EResourceManager* manager, unsigned int id)
{
    if (!manager || id == 0)
        return;
    if (IsCallingThread())
    {
        manager->DelRef(id, kDelRefDefault);
        return;
    }
    auto* command = new EResLoadCmd;
    command->kind = EResLoadCmd::kUnload;
    command->manager = manager;
    command->id = id;
    command->synchronous = false;
    sendCommand(command);
}

bool EResourceLoaderImpl::IsInQueue(EResourceManager* manager, unsigned int id)
{
    return mQueue.IsInQueue(manager, id);
}

// Returns the number of bytes moved, 0 for a null file or a failed seek.
unsigned int EResourceLoaderImpl::Transfer(unsigned int kind, EFile* file, void* buffer, unsigned int position,
                                           unsigned int length)
{
    if (!file)
        return 0;
    if (file->Seek(position, EFile::eSeekStart) != position || file->GetError() != 0)
        return 0;
    if (kind == EResLoadCmd::kWrite)
        return static_cast<unsigned int>(file->Write(buffer, length));
    return static_cast<unsigned int>(file->Read(buffer, length));
}

// Exactly one of manager and file is given by the callers here; with a manager, its archive is the
// file. An asynchronous call returns 0 at once and reports through result, so buffer and result
// must stay valid until the loader has processed the command.
unsigned int EResourceLoaderImpl::QueueTransfer(unsigned int kind, EResourceManager* manager, EFile* file, void* buffer,
                                                unsigned int position, unsigned int length, bool synchronous,
                                                EResLoadCmdResult* result)
{
    if (IsCallingThread())
    {
        if (manager)
            file = manager->GetArchiveFile();
        unsigned int count = Transfer(kind, file, buffer, position, length);
        if (result)
        {
            result->id = 0;
            result->count = count;
            result->done = true;
        }
        return count;
    }
    if (!mInitialised)
        return 0;
    auto* command = new EResLoadCmd;
    command->kind = kind;
    command->manager = manager;
    command->file = file;
    command->position = position;
    command->size = length;
    command->synchronous = synchronous;
    command->bufferOrEvent = buffer;
    command->result = result;
    if (!Enqueue(command))
    {
        delete command;
        return 0;
    }
    if (!synchronous)
        return 0;
    FlushCommandQueue();
    // The loader has replaced the requested length with the count moved. It leaves a synchronous
    // command undeleted so that this read is possible, which makes the deletion this function's
    // duty.
    unsigned int count = command->size;
    delete command;
    return count;
}

unsigned int EResourceLoaderImpl::ReadData(EFile* file, void* buffer, unsigned int position, unsigned int length,
                                           bool synchronous, EResLoadCmdResult* result)
{
    return QueueTransfer(EResLoadCmd::kRead, nullptr, file, buffer, position, length, synchronous, result);
}

unsigned int EResourceLoaderImpl::ReadData(EResourceManager* manager, void* buffer, unsigned int position,
                                           unsigned int length, bool synchronous, EResLoadCmdResult* result)
{
    if (!manager)
        return 0;
    return QueueTransfer(EResLoadCmd::kRead, manager, nullptr, buffer, position, length, synchronous, result);
}

unsigned int EResourceLoaderImpl::WriteData(EFile* file, void* buffer, unsigned int position, unsigned int length,
                                            bool synchronous, EResLoadCmdResult* result)
{
    return QueueTransfer(EResLoadCmd::kWrite, nullptr, file, buffer, position, length, synchronous, result);
}

// The data pointer is passed on untouched and must stay valid until the call has run. There is no
// notice of completion; a caller that needs one can flush afterwards.
bool EResourceLoaderImpl::QueueCall(void (*call)(void*), void* data)
{
    if (!mInitialised || !call)
        return false;
    auto* command = new EResLoadCmd;
    command->kind = EResLoadCmd::kCall;
    command->call = call;
    command->bufferOrEvent = data;
    command->synchronous = false;
    if (Enqueue(command))
        return true;
    delete command;
    return false;
}

// Returns false only for the stop command, which ends Main's loop. The kinds handled here free
// their command, except a synchronous transfer, whose requester still reads it.
bool EResourceLoaderImpl::ProcessMessage(EResLoadCmd* command)
{
    if (!command || command->kind > EResLoadCmd::kCall)
        return true;
    switch (command->kind)
    {
    case EResLoadCmd::kNone:
    case EResLoadCmd::kNone2:
        break;
    case EResLoadCmd::kSyncMarker:
    {
        // The flushing caller wakes to an idle loader: the heap is compacted
        // and the loader no longer counts as busy before the event is given.
        auto* event = static_cast<EEvent*>(command->bufferOrEvent);
        // The event pointer was copied out first, because it is stored in the command deleted
        // here.
        delete command;
        ResourceHeap()->Compact();
        mProcessing = false;
        // The last use of the event: once released, the waiting caller may return and its stack
        // event is gone.
        event->Release();
        return true;
    }
    case EResLoadCmd::kStop:
        delete command;
        return false;
    case EResLoadCmd::kLoad:
        ResourceHeap()->Compact();
        // The presence test is made when the command runs, not when it was sent. Of two queued
        // loads of one id, the second can thus be answered by the resource that the first one
        // entered.
        if (command->manager && !command->manager->TryIncrementResource(command->id, nullptr))
            DoLoadResource(command->manager, command->id, command->file, command->position, command->size);
        if (command->result)
        {
            command->result->id = command->id;
            // For a load, the count is the size given in the request, and done says that the
            // command was handled, not that a resource resulted.
            command->result->count = command->size;
            command->result->done = true;
        }
        break;
    case EResLoadCmd::kUnload:
        if (command->manager)
            command->manager->DelRef(command->id, kDelRefDefault);
        break;
    case EResLoadCmd::kRead:
    case EResLoadCmd::kWrite:
    {
        // With a manager the archive is fetched now, on the loader's thread, so an archive closed
        // by an earlier command is not used through an old pointer.
        EFile* file = command->manager ? command->manager->GetArchiveFile() : command->file;
        command->size = Transfer(command->kind, file, command->bufferOrEvent, command->position, command->size);
        if (command->result)
        {
            command->result->id = 0;
            command->result->count = command->size;
            command->result->done = true;
        }
        // The requester of a synchronous transfer takes the count and frees it.
        if (command->synchronous)
            return true;
        break;
    }
    case EResLoadCmd::kCloseArchive:
        if (command->manager)
            command->manager->CloseArchiveFile();
        break;
    case EResLoadCmd::kCall:
        if (command->call)
            command->call(command->bufferOrEvent);
        break;
    }
    delete command;
    return true;
}

// Two sources are served: an open file, where the resource is part of a larger stream, and the
// manager's archive, where the index supplies position and length. The resource is entered under
// its id before it is returned.
EResource* EResourceLoaderImpl::DoLoadResource(EResourceManager* manager, unsigned int id, EFile* file,
                                               unsigned int offset, unsigned int size)
{
    if (!manager)
        return nullptr;
    unsigned int length = size;
    bool haveEnd = false;
    unsigned int end = 0;
    const bool fromArchive = file == nullptr;
    if (file)
    {
        if (manager->GetTypeNumber() == kResTypeGameData)
            file->Seek(offset, EFile::eSeekStart);
        else
        {
            // Remembers where this resource ends in the surrounding stream. From position 100 with
            // size 40 the end is 140, whatever the reader consumes.
            end = file->Tell() + size;
            haveEnd = true;
        }
    }
    else
    {
        unsigned int position = 0;
        // Replaces length with the indexed one, so the size passed by the caller plays no part in
        // an archive load. An id that is not in the index ends the load quietly.
        if (!manager->LookupId(id, position, length))
            return nullptr;
        file = manager->GetArchiveFile();
        if (!file)
            return nullptr;
        // The index comes from outside: a resource must lie inside its archive.
        if (static_cast<unsigned long long>(position) + length > file->GetLength())
        {
            FaultPrintf("Resource Loader: resource %08x of \"%s\" lies at %u+%u, past the end of %s (%u bytes)\n", id,
                        manager->GetFolderName(), position, length, manager->GetArchivePath().c_str(),
                        file->GetLength());
            return nullptr;
        }
        // The sum above is formed in 64 bits on purpose: position 4294967000 plus length 1000
        // would wrap to 704 in 32 bits and pass the test.
        if (file->Seek(position, EFile::eSeekStart) != position)
            return nullptr;
    }
    EResource* resource = manager->AllocateAndLoadResource(file, length, id);
    // A resource of the archive that its reader refuses is a damaged disc;
    // the reader has said why, and this names where.
    if (!resource && fromArchive)
        FaultPrintf("Resource Loader: resource %08x of \"%s\" (%u bytes in %s) does not load\n", id,
                    manager->GetFolderName(), length, manager->GetArchivePath().c_str());
    if (resource)
    {
        // A size set by the resource's own reader is kept; only a zero is filled in with the
        // stored length.
        if (resource->GetResSize() == 0)
            resource->SetResSize(length);
        // AddResource returns the resource that holds the id afterwards, which need not be the one
        // passed in.
        EResource* entered = manager->AddResource(resource, id, true);
        if (entered != resource)
        {
            // A load nested in this one made the id first; this copy is
            // surplus and the first one answers for both loads.
            resource->SafeDelete();
            resource = entered;
        }
    }
    // A reader that stopped at 132 of an expected 140 is moved on to 140, so the caller's next
    // read starts after this resource. It runs for a failed load too.
    if (haveEnd && file->Tell() != end)
        file->Seek(end, EFile::eSeekStart);
    return resource;
}

void EResourceLoaderImpl::Main()
{
    for (;;)
    {
        mProcessing = false;
        EResLoadCmd* command = nullptr;
        if (!mQueue.Receive(&command, true))
            continue;
        // The pause is tested after a command has been taken, so a paused loader holds one command
        // that is no longer in the queue. mUnfinished still counts it, which keeps a flush from
        // passing it by.
        if (mLoadsPaused)
            mPauseEvent.Wait(true);
        mProcessing = true;
        const bool goOn = ProcessMessage(command);
        // Lowered only after the work is done; the release publishes the results to a flush that
        // reads 0. For a marker this comes after its event, so a flush made right away may still
        // see 1 and simply make another round trip.
        mUnfinished.fetch_sub(1, std::memory_order_release);
        if (!goOn)
            break;
    }
    mProcessing = false;
}

void EResourceLoaderImpl::GetQueueStats(int& count, int& peak, int& sent, int& capacity)
{
    mQueue.GetStats(count, peak, sent, capacity);
}

int EResourceLoaderImpl::GetQueuedCommandCount()
{
    return mQueue.GetCount();
}

// Commands waiting behind a pause do not count as busy, so a caller polling this does not wait for
// work that cannot advance.
bool EResourceLoaderImpl::IsBusy()
{
    return (!mLoadsPaused && mQueue.GetCount() != 0) || mProcessing;
}

EResourceManager* EResourceLoaderImpl::FindResourceManager(const char* folder)
{
    if (!folder)
        return nullptr;
    EAutoMutex guard(mListLock);
    for (EResourceManager* m = mManagers.GetHead(); m; m = ManagerList::Next(m))
    {
        // Folder names match without regard to case, and the first match in list order wins.
        if (QZ::StdC::Stricmp(m->GetFolderName(), folder) == 0)
            return m;
    }
    return nullptr;
}

void EResourceLoaderImpl::OpenFiles()
{
    // Lets earlier commands, closes of archives among them, finish before the archives are fetched
    // here.
    FlushCommandQueue();
    EAutoMutex guard(mListLock);
    for (EResourceManager* m = mManagers.GetHead(); m; m = ManagerList::Next(m))
        m->GetArchiveFile();
}

void EResourceLoaderImpl::CloseArchiveFile(EResourceManager* manager)
{
    if (!manager || manager->IsStreamingArchive())
        return;
    // Without a running loader, or on its own thread, the close happens in place. Otherwise it is
    // queued behind earlier reads, so none of those loses its archive.
    if (IsCallingThread() || !mInitialised)
    {
        EAutoMutex guard(mListLock);
        manager->CloseArchiveFile();
        return;
    }
    auto* command = new EResLoadCmd;
    command->kind = EResLoadCmd::kCloseArchive;
    command->manager = manager;
    sendCommand(command);
    // Makes the call synchronous: the close command has been handled by the time the caller
    // continues.
    FlushCommandQueue();
}

void EResourceLoaderImpl::AddRefDelRefAllResources()
{
    EAutoMutex guard(mListLock);
    for (EResourceManager* m = mManagers.GetHead(); m; m = ManagerList::Next(m))
    {
        if (m->GetTypeNumber() == kResTypeDatasets)
        {
            m->AddDelRefAll();
            m->FreeUnreferencedResources();
        }
    }
}

bool EResourceLoaderImpl::FreeUnreferencedResources()
{
    EAutoMutex guard(mListLock);
    // In the loop the call stands to the left of the or. The other way round, the first manager
    // that freed something would short-circuit the calls to the rest.
    bool any = false;
    for (EResourceManager* m = mManagers.GetHead(); m; m = ManagerList::Next(m))
        any = m->FreeUnreferencedResources() || any;
    return any;
}

bool EResourceLoaderImpl::FreeOverFlowUnreferencedResources()
{
    EAutoMutex guard(mListLock);
    bool any = false;
    // The same order of operands as above keeps every manager being asked after one has answered
    // true.
    for (EResourceManager* m = mManagers.GetHead(); m; m = ManagerList::Next(m))
        any = m->FreeOverFlowUnreferencedResources() || any;
    return any;
}

bool EResourceLoaderImpl::FreeUnreferencedResources(const char* folder)
{
    EResourceManager* manager = FindResourceManager(folder);
    // An unknown folder gives false, the same answer as a folder with nothing to free.
    return manager && manager->FreeUnreferencedResources();
}

int EResourceLoaderImpl::GetUnreferencedResourceCount()
{
    EAutoMutex guard(mListLock);
    int total = 0;
    for (EResourceManager* m = mManagers.GetHead(); m; m = ManagerList::Next(m))
        total += m->GetUnreferencedResourceCount();
    return total;
}

int EResourceLoaderImpl::GetUnreferencedResourceCount(const char* folder)
{
    EResourceManager* manager = FindResourceManager(folder);
    return manager ? manager->GetUnreferencedResourceCount() : 0;
}

void EResourceLoaderImpl::PauseLoads()
{
    // A release left over from an earlier resume, which no paused thread
    // took, would let one command through this pause.
    while (mPauseEvent.Wait(false))
    {
    }
    // Takes effect at the next command; one already being carried out runs to its end.
    mLoadsPaused = true;
}

void EResourceLoaderImpl::UnPauseLoads()
{
    // Cleared before the release, so the woken loader does not stop again at its next command. If
    // nobody was waiting, the release remains and PauseLoads removes it next time.
    mLoadsPaused = false;
    mPauseEvent.Release();
}

// --- The global index --------------------------------------------------------

bool EResourceLoaderImpl::LoadIndexFile(int k)
{
    char path[32];
    if (k == 0)
        Snprintf(path, sizeof(path), "DATA/INDEX.IND");
    else
        Snprintf(path, sizeof(path), "DATA/INDEX%d.IND", k);
    EFile* file = nullptr;
    if (!_eorFileSys.Create(file, path, "rb", EFile::eDeviceAny, EFile::eAccessAny, 0, 0) || !file)
    {
        // The second index is optional; the first one names every resource.
        if (k == 0)
            Printf("Resource Loader: cannot open the index %s; no resource can be loaded\n", path);
        return false;
    }
    unsigned int fileLength = file->GetLength();
    // The block table is read into a fixed buffer first, because the size of the whole index is
    // known only from its last entry. The limit on count has to be tested before the table is
    // read, as it keeps that read within the buffer.
    unsigned char table[EFolder::kMaxIndexTableSize];
    bool ok = false;
    EReadReason& reason = file->GetReason();
    reason.Clear();
    unsigned int count = 0;
    if (file->Read(table, 4) != 4)
        reason.Set(EReadCode::kTruncated, 0, "index: %u bytes hold no block count", fileLength);
    else if ((count = ReadU32BE(table)) > EFolder::kMaxBlocks)
        reason.Set(EReadCode::kBadCount, 0, "index: %u blocks, at most %u fit the block table", count,
                   EFolder::kMaxBlocks);
    else
    {
        unsigned int tableSize = EFolder::GetIndexSize(count);
        if (file->Read(table + 4, tableSize - 4) != tableSize - 4)
            reason.Set(EReadCode::kTruncated, 4, "index: the block table needs %u bytes, the file has %u", tableSize,
                       fileLength);
        else
        {
            // The end offset follows the count and one offset for each block: with 3 blocks it is
            // read at byte 16.
            unsigned int dataSize = ReadU32BE(table + 4 * (count + 1));
            // The lower bound keeps the subtraction below from wrapping, as it would for an end of
            // 8 with a table of 20 bytes. The upper bound keeps the allocation within the size of
            // the file.
            if (dataSize < tableSize || dataSize > fileLength)
                reason.Set(EReadCode::kBadOffset, 4 * (count + 1), "index: the blocks end at %u, outside %u..%u",
                           dataSize, tableSize, fileLength);
            else
            {
                auto* data = static_cast<unsigned char*>(MainHeap()->MallocWrapper(dataSize, 0));
                if (!data)
                    reason.Set(EReadCode::kNoMemory, 0, "index: no memory for %u bytes", dataSize);
                else
                {
                    // The table has already been consumed from the file, so it is copied to the
                    // front and only the remainder is read behind it.
                    std::memcpy(data, table, tableSize);
                    if (file->Read(data + tableSize, dataSize - tableSize) != dataSize - tableSize)
                        reason.Set(EReadCode::kTruncated, tableSize, "index: %u bytes announced, fewer present",
                                   dataSize);
                    else if (EFolder::Validate(data, dataSize, reason))
                    {
                        // Done on the validated block and before the pointer is stored, so lookups
                        // do not see the entries that are to be left out.
                        RefuseEntriesPastArchives(path, data);
                        mpIndexFiles[k] = data;
                        ok = true;
                    }
                    // Ownership passes to mpIndexFiles only on success; on a short read or a
                    // refused index the buffer is freed here.
                    if (!ok)
                        MainHeap()->Free(data);
                }
            }
        }
    }
    if (!ok)
        FaultPrintf("Resource Loader: the index %s is refused: %s\n", path, reason.GetText());
    _eorFileSys.Destroy(file);
    return ok;
}

void EResourceLoaderImpl::RefuseEntriesPastArchives(const char* indexPath, unsigned char* data)
{
    // Said here, once, rather than by every load that would trip over it.
    EFolder::RefuseEntriesPastArchives(
        data,
        [](const char* archive, std::uint64_t& length) {
            // Tells the check how long an archive is. False means that it could not be opened, so
            // no length is known.
            EFile* file = nullptr;
            if (!_eorFileSys.Create(file, archive, "rb", EFile::eDeviceAny, EFile::eAccessAny, 0, 0) || !file)
                return false;
            length = file->GetLength();
            _eorFileSys.Destroy(file);
            return true;
        },
        [indexPath](const EReadReason& reason) {
            FaultPrintf("Resource Loader: the index %s leaves out a resource: %s\n", indexPath, reason.GetText());
        });
}

void EResourceLoaderImpl::allocateGlobalIndex()
{
    // Drops an earlier index first, so calling this again replaces the files instead of leaking
    // them.
    deallocateGlobalIndex();
    for (int k = 0; k < kIndexFiles; ++k)
        LoadIndexFile(k);
    // Managers that registered before this point received no block from these files, so each one
    // is given its block now.
    EAutoMutex guard(mListLock);
    for (EResourceManager* m = mManagers.GetHead(); m; m = ManagerList::Next(m))
        m->SetFolderIndex(getIndexPointer(m->GetFolderName()));
}

void EResourceLoaderImpl::deallocateGlobalIndex()
{
    for (int k = 0; k < kIndexFiles; ++k)
    {
        MainHeap()->Free(mpIndexFiles[k]);
        mpIndexFiles[k] = nullptr;
    }
    // The managers' blocks came from the files just freed, so their pointers are cleared as well.
    EAutoMutex guard(mListLock);
    for (EResourceManager* m = mManagers.GetHead(); m; m = ManagerList::Next(m))
        m->SetFolderIndex(nullptr);
}

const unsigned char* EResourceLoaderImpl::getIndexPointer(const EString& folder)
{
    return getIndexPointer(folder.c_str());
}

const unsigned char* EResourceLoaderImpl::getIndexPointer(const char* folder)
{
    // Index file 0 has precedence: file 1 is searched only when file 0 is absent or does not name
    // the folder. Blocks of the same folder in both files are not merged.
    for (int k = 0; k < kIndexFiles; ++k)
    {
        if (!mpIndexFiles[k])
            continue;
        if (const unsigned char* block = EFolder(mpIndexFiles[k]).FindFolderIndex(folder))
            return block;
    }
    return nullptr;
}
