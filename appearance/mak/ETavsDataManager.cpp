#include "appearance/mak/ETavsDataManager.h"

#include "appearance/mak/MakTavRenderer.h"
#include "engine/resource/EResourceLoader.h"

std::mutex ETavsDataManager::s_mutex;

void ETavsDataManager::Queued(DataManagerCount& count)
{
    const unsigned int flush = _pResLoader ? _pResLoader->GetFlushCount() : 0;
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
                Ran(*queued->count, inline_);
            }
            delete queued;
        }
    };
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        Queued(count);
    }
    auto* queued = new Item{&count, std::move(work)};
    if (!_pResLoader || !_pResLoader->QueueCall([](void* data) { Item::Run(static_cast<Item*>(data), false); }, queued))
        Item::Run(queued, true);
}

void ETavsDataManager::QueueCommand(ETavsDataManagerClient* client, unsigned int command)
{
    if (!client)
        return;
    Queue(client->m_pendingCommands, [client, command] { client->tProcessCommand(command); });
}

int ETavsDataManager::GetPendingCommands(const ETavsDataManagerClient* client)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return client ? Pending(client->m_pendingCommands) : 0;
}

void ETavsDataManager::QueueMAKCommand(MakTavRenderer* renderer, unsigned int command)
{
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
    std::lock_guard<std::mutex> lock(s_mutex);
    return Pending(renderer->queuedOperations);
}
