/*
 * Keeps a fixed table of clients, sorts it by priority and runs their start-up and shutdown hooks.
 * The first m_nStartedUpClients entries are the started ones: start-up extends that prefix,
 * shutdown shrinks it from its end. The two completion flags make repeated or nested calls return
 * at once.
 */
#include "foundation/memory/EGlobalManager.h"

#include "platform/os/OS.h"

constinit EGMClientData EGlobalManager::m_clients[EGlobalManager::kMaxClients] = {};
constinit int EGlobalManager::m_nClients = 0;
constinit int EGlobalManager::m_nStartedUpClients = 0;
constinit bool EGlobalManager::m_startupComplete = false;
// Nothing is shut down before a start-up has happened.
constinit bool EGlobalManager::m_shutdownComplete = true;

void EGlobalManager::Register(EGlobalManagerClient* client, int priority)
{
    if (m_nClients >= kMaxClients)
        OSPanic(__FILE__, __LINE__, "EGlobalManager: more than %d start-up clients", kMaxClients);
    m_clients[m_nClients].client = client;
    m_clients[m_nClients].priority = priority;
    ++m_nClients;
}

void EGlobalManager::Unregister(EGlobalManagerClient* client)
{
    for (int i = 0; i < m_nClients; ++i)
    {
        if (m_clients[i].client != client)
            continue;
        // Closing the gap by shifting keeps the order, so the started clients remain a prefix of
        // the table.
        for (int j = i + 1; j < m_nClients; ++j)
            m_clients[j - 1] = m_clients[j];
        --m_nClients;
        // With 5 clients of which 3 are started, removing entry 1 leaves 2 started, while removing
        // entry 4 still leaves 3.
        if (i < m_nStartedUpClients)
            --m_nStartedUpClients;
        return;
    }
}

bool EGlobalManager::Startup()
{
    if (m_startupComplete)
        return true;
    // Set before any client runs, so a client that calls the base Startup from its own gets true
    // instead of starting the registry again.
    m_startupComplete = true;
    m_shutdownComplete = false;

    // An exchange sort, not a stable one: clients of equal priority end up in
    // the order these exact steps give, which start-up order depends on.
    for (int i = 0; i < m_nClients; ++i)
    {
        for (int j = i + 1; j < m_nClients; ++j)
        {
            if (m_clients[j].priority < m_clients[i].priority)
            {
                EGMClientData swap = m_clients[i];
                m_clients[i] = m_clients[j];
                m_clients[j] = swap;
            }
        }
    }

    for (; m_nStartedUpClients < m_nClients; ++m_nStartedUpClients)
    {
        if (!m_clients[m_nStartedUpClients].client->Startup())
        {
            // The failed client is not counted, and m_shutdownComplete stays false, so Shutdown
            // still reaches the clients started before it.
            m_startupComplete = false;
            return false;
        }
    }
    return true;
}

void EGlobalManager::Shutdown()
{
    if (m_shutdownComplete)
        return;
    m_shutdownComplete = true;
    m_startupComplete = false;
    while (m_nStartedUpClients >= 1)
    {
        m_clients[m_nStartedUpClients - 1].client->ManagedShutdown();
        --m_nStartedUpClients;
    }
}

EGlobalManagerClient::EGlobalManagerClient(int priority)
{
    EGlobalManager::Register(this, priority);
}

EGlobalManagerClient::~EGlobalManagerClient()
{
    Shutdown();
    EGlobalManager::Unregister(this);
}

bool EGlobalManagerClient::Startup()
{
    if (EGlobalManager::m_startupComplete)
        return true;
    return EGlobalManager::Startup();
}

void EGlobalManagerClient::Shutdown()
{
    if (!EGlobalManager::m_shutdownComplete)
        EGlobalManager::Shutdown();
}
