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

bool ETavsDataManager::Queue(DataManagerCount& count, void (*run)(void*), void* data)
{
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        Queued(count);
    }
    return _pResLoader && _pResLoader->QueueCall(run, data);
}

void ETavsDataManager::QueueCommand(ETavsDataManagerClient* client, unsigned int command)
{
    if (!client)
        return;
    struct Item
    {
        ETavsDataManagerClient* client;
        unsigned int command;
        static void Run(Item* queued, bool inline_)
        {
            queued->client->tProcessCommand(queued->command);
            {
                std::lock_guard<std::mutex> lock(s_mutex);
                Ran(queued->client->m_pendingCommands, inline_);
            }
            delete queued;
        }
    };
    auto* queued = new Item{client, command};
    if (!Queue(
            client->m_pendingCommands, [](void* data) { Item::Run(static_cast<Item*>(data), false); }, queued))
        Item::Run(queued, true);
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
    struct Item
    {
        MakTavRenderer* renderer;
        unsigned int command;
        static void Run(Item* queued, bool inline_)
        {
            queued->renderer->ProcessDataManagerCommand(queued->command);
            {
                std::lock_guard<std::mutex> lock(s_mutex);
                Ran(queued->renderer->queuedOperations, inline_);
            }
            delete queued;
        }
    };
    auto* queued = new Item{renderer, command};
    if (!Queue(
            renderer->queuedOperations, [](void* data) { Item::Run(static_cast<Item*>(data), false); }, queued))
        Item::Run(queued, true);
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
