// The start-up registry: the engine's long-lived singletons register with a
// priority while static objects are built, are started in ascending priority
// once the program is ready, and are shut down in the reverse order.
#pragma once

class EGlobalManagerClient;

struct EGMClientData
{
    EGlobalManagerClient* client;
    int priority;
};

class EGlobalManager
{
public:
    static constexpr int kMaxClients = 32;

    // Appends the client. Registering more than kMaxClients is a program
    // error and stops the program.
    static void Register(EGlobalManagerClient* client, int priority);
    // Forgets a client that is going away, so that the registry never holds
    // a dangling pointer. Called by the client's destructor.
    static void Unregister(EGlobalManagerClient* client);
    // Starts every client not yet started, in ascending priority. Stops at a
    // client whose Startup fails and returns false; a later call resumes at
    // that client. Returns true at once when start-up is already complete.
    static bool Startup();
    // Shuts the started clients down in the reverse order of their start-up;
    // does nothing when nothing was started since the last shutdown.
    static void Shutdown();

    // Every member is constant-initialised, so registration from any static
    // constructor finds the registry ready whatever the link order.
    static constinit EGMClientData m_clients[kMaxClients];
    static constinit int m_nClients;
    static constinit int m_nStartedUpClients;
    static constinit bool m_startupComplete;
    static constinit bool m_shutdownComplete;
};

class EGlobalManagerClient
{
public:
    explicit EGlobalManagerClient(int priority);
    // Shuts all started clients down, once. By the time this runs the derived
    // part of this client is gone, so a client whose own ManagedShutdown must
    // run calls Shutdown() from its own destructor.
    virtual ~EGlobalManagerClient();

    EGlobalManagerClient(const EGlobalManagerClient&) = delete;
    EGlobalManagerClient& operator=(const EGlobalManagerClient&) = delete;

    // Called by the registry, the base version answers true (the registry is
    // then starting). Called by name, EGlobalManagerClient::Startup() makes
    // sure the registry has started, for a client that needs the others
    // before it can work: true at once when start-up is complete, else the
    // registry's Startup() and its result.
    virtual bool Startup();
    virtual void ManagedShutdown() {}

    // Runs the registry's Shutdown() unless that has happened already.
    void Shutdown();
};
