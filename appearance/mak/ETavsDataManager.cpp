#include "appearance/mak/ETavsDataManager.h"

#include "appearance/mak/MakTavRenderer.h"
#include "engine/resource/EResourceLoader.h"

std::mutex ETavsDataManager::s_mutex;

namespace
{
struct QueuedCommand
{
    MakTavRenderer* renderer;
    unsigned int command;
};
} // namespace

namespace
{
struct QueuedClientCommand
{
    ETavsDataManagerClient* client;
    unsigned int command;
};
} // namespace

void ETavsDataManager::QueueCommand(ETavsDataManagerClient* client, unsigned int command)
{
    if (!client)
        return;
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        ++client->m_pendingCommands;
    }
    auto run = [](void* data) {
        auto* queued = static_cast<QueuedClientCommand*>(data);
        queued->client->tProcessCommand(queued->command);
        {
            std::lock_guard<std::mutex> lock(s_mutex);
            --queued->client->m_pendingCommands;
        }
        delete queued;
    };
    auto* queued = new QueuedClientCommand{client, command};
    if (!_pResLoader || !_pResLoader->QueueCall(run, queued))
        run(queued);
}

int ETavsDataManager::GetPendingCommands(const ETavsDataManagerClient* client)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return client ? client->m_pendingCommands : 0;
}

void ETavsDataManager::QueueMAKCommand(MakTavRenderer* renderer, unsigned int command)
{
    if (!renderer || command != MakTavRenderer::kChangeClothingCommand)
        return;
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        ++renderer->queuedOperations;
    }
    auto run = [](void* data) {
        auto* queued = static_cast<QueuedCommand*>(data);
        queued->renderer->ProcessDataManagerCommand(queued->command);
        {
            std::lock_guard<std::mutex> lock(s_mutex);
            --queued->renderer->queuedOperations;
        }
        delete queued;
    };
    auto* queued = new QueuedCommand{renderer, command};
    if (!_pResLoader || !_pResLoader->QueueCall(run, queued))
        run(queued);
}

void ETavsDataManager::FlushCommands()
{
    if (_pResLoader)
        _pResLoader->FlushCommandQueue();
}

int ETavsDataManager::GetQueuedOperations(const MakTavRenderer* renderer)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return renderer->queuedOperations;
}
