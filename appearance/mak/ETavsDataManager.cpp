/*
 * Hands work to the resource loader's thread and keeps two kinds of count for it. s_workQueued
 * covers all requests and decides between kIdle and kBusy, while a DataManagerCount belongs to one
 * renderer or client and goes up and down in Queue. The selector methods share s_wanted and
 * s_pCurrentPreloadSelector with the loader, so that an unload can overtake or wait for a load.
 * Work itself runs without s_mutex, since it may take that non-recursive lock.
 */
#include "appearance/mak/ETavsDataManager.h"

#include "appearance/mak/MakTavRenderer.h"
#include "engine/resource/EResourceLoader.h"
#include "platform/os/OS.h"
#include "simulation/objects/catalog/ObjSelector.h"

std::mutex ETavsDataManager::s_mutex;
int ETavsDataManager::s_workQueued = 0;
int ETavsDataManager::s_state = ETavsDataManager::kIdle;
ObjSelector* ETavsDataManager::s_pCurrentPreloadSelector = nullptr;
std::unordered_set<const ObjSelector*> ETavsDataManager::s_wanted;

void ETavsDataManager::incWorkQueued()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    ++s_workQueued;
    s_state = kBusy;
}

void ETavsDataManager::decWorkQueued()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    // kIdle returns only when the last outstanding request ends; the count is held at 0 from
    // below.
    if (--s_workQueued <= 0)
    {
        s_workQueued = 0;
        s_state = kIdle;
    }
}

int ETavsDataManager::GetState()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_state;
}

void ETavsDataManager::preload(ObjSelector* selector)
{
    selector->mPreloadState = 1;
}

void ETavsDataManager::undoPreload(ObjSelector* selector)
{
    selector->mPreloadState = 0;
}

void ETavsDataManager::QueueWork(std::function<void()> work)
{
    struct Item
    {
        std::function<void()> work;
        static void Run(Item* queued)
        {
            queued->work();
            decWorkQueued();
            delete queued;
        }
    };
    // Counted before the hand-over, because the loader may finish the item before QueueCall
    // returns. Lowering first would be clamped at 0, and the late raise would then leave the state
    // at kBusy for good.
    incWorkQueued();
    auto* queued = new Item{std::move(work)};
    // Once QueueCall accepts the item, Run owns and deletes it, so it must not be touched here
    // afterwards. If it is refused, it runs on this thread instead.
    if (!_pResLoader || !_pResLoader->QueueCall([](void* data) { Item::Run(static_cast<Item*>(data)); }, queued))
        Item::Run(queued);
}

void ETavsDataManager::Queued(DataManagerCount& count)
{
    const unsigned int flush = _pResLoader ? _pResLoader->GetFlushCount() : 0;
    // The first command after a flush starts a new tally. Two commands queued at flush count 7
    // give sinceFlush 2; one more at flush count 8 gives 1, not 3.
    if (count.flush != flush)
    {
        count.flush = flush;
        count.sinceFlush = 0;
    }
    ++count.running;
    ++count.sinceFlush;
}

void ETavsDataManager::Ran(DataManagerCount& count, bool inline_)
{
    --count.running;
    // Run on the queuing thread itself: it knows the command is done.
    if (inline_ && count.sinceFlush > 0)
        --count.sinceFlush;
}

int ETavsDataManager::Pending(const DataManagerCount& count)
{
    // The loader's thread sees what has really not finished. Other threads see sinceFlush, which
    // stays at 2 for two queued commands even after both ran, and drops to 0 once the flush count
    // moves on.
    if (!_pResLoader || _pResLoader->IsCallingThread())
        return count.running;
    return _pResLoader->GetFlushCount() == count.flush ? count.sinceFlush : 0;
}

void ETavsDataManager::Queue(DataManagerCount& count, std::function<void()> work)
{
    struct Item
    {
        DataManagerCount* count;
        std::function<void()> work;
        static void Run(Item* queued, bool inline_)
        {
            queued->work();
            {
                std::lock_guard<std::mutex> lock(s_mutex);
                // The count is reached through a pointer into its owner, so the renderer or client
                // has to live until its queued work has ended.
                Ran(*queued->count, inline_);
            }
            delete queued;
            decWorkQueued();
        }
    };
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        Queued(count);
    }
    incWorkQueued();
    auto* queued = new Item{&count, std::move(work)};
    if (!_pResLoader || !_pResLoader->QueueCall([](void* data) { Item::Run(static_cast<Item*>(data), false); }, queued))
        Item::Run(queued, true);
}

void ETavsDataManager::QueueCommand(ETavsDataManagerClient* client, unsigned int command)
{
    if (!client || command > kDestroyCommand)
        return;
    if (command == kDestroyCommand)
    {
        // Goes through QueueWork rather than Queue, which would lower a count inside the client
        // just deleted.
        QueueWork([client] { delete client; });
        return;
    }
    Queue(client->m_pendingCommands, [client, command] { client->tProcessCommand(command); });
}

void ETavsDataManager::LoadSelectorData(ObjSelector* selector, bool sync)
{
    if (!selector)
        return;
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        // The wish is recorded even when the early return below finds the kind preloaded already,
        // so IsSelectorWanted holds in both cases.
        s_wanted.insert(selector);
        if (s_state == kIdle && selector->mPreloadState == 1)
            return;
    }
    QueueWork([selector] {
        bool wanted = false;
        {
            std::lock_guard<std::mutex> lock(s_mutex);
            s_pCurrentPreloadSelector = selector;
            // The wish is looked up when the request runs, not when it was queued, so an unload in
            // between turns the request into a no-op.
            wanted = s_wanted.count(selector) != 0;
        }
        if (wanted)
            preload(selector);
        std::lock_guard<std::mutex> lock(s_mutex);
        s_pCurrentPreloadSelector = nullptr;
    });
    if (sync)
        FlushCommands();
}

void ETavsDataManager::UnloadSelectorData(ObjSelector* selector, bool /*sync*/)
{
    if (!selector)
        return;
    bool onLoader = false;
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        // Erasing the wish first makes requests still waiting in the queue skip this selector.
        s_wanted.erase(selector);
        if (s_state != kBusy && selector->mPreloadState != 1)
            return;
        onLoader = s_pCurrentPreloadSelector == selector;
    }
    // The flush happens outside the lock because the loader needs s_mutex to finish the request
    // being waited for.
    if (onLoader)
        FlushCommands();
    std::lock_guard<std::mutex> lock(s_mutex);
    undoPreload(selector);
}

bool ETavsDataManager::IsSelectorWanted(const ObjSelector* selector)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_wanted.count(selector) != 0;
}

namespace
{
// A scripted run's frames keep their own clock: there a poll of a tav
// maker's clothes work first waits for what was queued, as the house's load
// does, so that the tav's load ends in the same frame however busy the host
// is. Not under the lock: the work's end takes it.
void SettleUnderVirtualTime()
{
    if (OSHostIsVirtualTime() && _pResLoader && !_pResLoader->IsCallingThread())
        _pResLoader->FlushCommandQueue();
}
} // namespace

int ETavsDataManager::GetPendingCommands(const ETavsDataManagerClient* client)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return client ? Pending(client->m_pendingCommands) : 0;
}

void ETavsDataManager::QueueMAKCommand(MakTavRenderer* renderer, unsigned int command)
{
    // Only kChangeClothingCommand is passed on; other commands leave the renderer's count
    // unchanged.
    if (!renderer || command != MakTavRenderer::kChangeClothingCommand)
        return;
    Queue(renderer->queuedOperations, [renderer, command] { renderer->ProcessDataManagerCommand(command); });
}

void ETavsDataManager::FlushCommands()
{
    if (_pResLoader)
        _pResLoader->FlushCommandQueue();
}

int ETavsDataManager::GetQueuedOperations(const MakTavRenderer* renderer)
{
    // This comes before the lock, and only this query settles first; GetPendingCommands reads its
    // count without waiting.
    SettleUnderVirtualTime();
    std::lock_guard<std::mutex> lock(s_mutex);
    return Pending(renderer->queuedOperations);
}
