/*
 * Tests the registry that starts its clients in order of priority and shuts them down in reverse.
 * Clients enlist on construction and leave on destruction, and the registry itself is static state
 * shared by the whole program. The fixture therefore swaps in an empty registry for the length of
 * a test and restores the old one, while RecordingClient writes start-ups and shut-downs to a log
 * that the tests compare.
 */
#include "foundation/memory/EGlobalManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Records start-ups and shut-downs as "+priority" and "-priority".
class RecordingClient : public EGlobalManagerClient
{
public:
    RecordingClient(int priority, std::vector<std::string>* log, bool succeeds = true)
        : EGlobalManagerClient(priority), mPriority(priority), mLog(log), mSucceeds(succeeds)
    {
    }
    // Shutdown is called here because the object is still a RecordingClient; once the base
    // destructor runs, ManagedShutdown would no longer reach the override below.
    ~RecordingClient() override { Shutdown(); }

    bool Startup() override
    {
        // A failing start is logged as well, with ! in place of +.
        mLog->push_back((mSucceeds ? "+" : "!") + std::to_string(mPriority));
        return mSucceeds;
    }
    void ManagedShutdown() override { mLog->push_back("-" + std::to_string(mPriority)); }
    void SetSucceeds(bool succeeds) { mSucceeds = succeeds; }

private:
    int mPriority;
    std::vector<std::string>* mLog;
    bool mSucceeds;
};

// Every test runs on an empty registry with no start-up done, and leaves it
// so. The program's own clients (static objects of the library, registered
// before main) are set aside meanwhile and put back afterwards.
class EGlobalManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(EGlobalManager::m_startupComplete) << "the program's clients must not be running";
        mSavedCount = EGlobalManager::m_nClients;
        for (int i = 0; i < mSavedCount; ++i)
            mSaved[i] = EGlobalManager::m_clients[i];
        mSavedStarted = EGlobalManager::m_nStartedUpClients;
        // Setting the count to zero hides the old entries; the array is overwritten by the test's
        // clients, hence the copy above.
        EGlobalManager::m_nClients = 0;
        EGlobalManager::m_nStartedUpClients = 0;
    }
    void TearDown() override
    {
        // The test body has returned by now, so its local clients are gone and should have taken
        // their entries with them.
        EXPECT_EQ(EGlobalManager::m_nClients, 0) << "clients unregister when they are destroyed";
        EXPECT_FALSE(EGlobalManager::m_startupComplete);
        EXPECT_TRUE(EGlobalManager::m_shutdownComplete);
        for (int i = 0; i < mSavedCount; ++i)
            EGlobalManager::m_clients[i] = mSaved[i];
        EGlobalManager::m_nClients = mSavedCount;
        EGlobalManager::m_nStartedUpClients = mSavedStarted;
    }

    // Lives in the fixture so that it outlasts the clients, whose destructors may still write to
    // it.
    std::vector<std::string> log;

private:
    EGMClientData mSaved[EGlobalManager::kMaxClients] = {};
    int mSavedCount = 0;
    int mSavedStarted = 0;
};

using Log = std::vector<std::string>;

TEST_F(EGlobalManagerTest, StartsInPriorityOrderAndShutsDownInReverse)
{
    RecordingClient five(5, &log);
    RecordingClient three(3, &log);
    RecordingClient four(4, &log);
    RecordingClient two(2, &log);

    EXPECT_TRUE(EGlobalManager::Startup());
    EXPECT_EQ(log, (Log{"+2", "+3", "+4", "+5"}));

    log.clear();
    EXPECT_TRUE(EGlobalManager::Startup()) << "a second start-up starts nothing";
    EXPECT_TRUE(log.empty());

    EGlobalManager::Shutdown();
    EXPECT_EQ(log, (Log{"-5", "-4", "-3", "-2"}));
    log.clear();
    EGlobalManager::Shutdown();
    EXPECT_TRUE(log.empty()) << "a second shut-down does nothing";
}

TEST_F(EGlobalManagerTest, EqualPrioritiesFollowTheExchangeSort)
{
    // Registered as 3a, 2, 3b, 1: the exchange sort moves 3a behind 3b.
    RecordingClient a(3, &log);
    RecordingClient two(2, &log);
    RecordingClient b(3, &log);
    RecordingClient one(1, &log);
    // Exchanging whenever a later entry has a lower priority number gives 2, 3a, 3b, 1, then 1,
    // 3a, 3b, 2, then 1, 2, 3b, 3a.
    EGlobalManager::Startup();
    ASSERT_EQ(EGlobalManager::m_nClients, 4);
    EXPECT_EQ(EGlobalManager::m_clients[0].client, &one);
    EXPECT_EQ(EGlobalManager::m_clients[1].client, &two);
    EXPECT_EQ(EGlobalManager::m_clients[2].client, &b);
    EXPECT_EQ(EGlobalManager::m_clients[3].client, &a);
    EGlobalManager::Shutdown();
}

TEST_F(EGlobalManagerTest, DestroyingAClientBeforeStartUpShutsNothingDown)
{
    RecordingClient kept(1, &log);
    {
        // Destroyed at the end of this scope, before a start-up: it leaves the registry without
        // logging -2.
        RecordingClient dropped(2, &log);
    }
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(EGlobalManager::m_nClients, 1);
}

TEST_F(EGlobalManagerTest, DestroyingAnyClientShutsAllDownOnce)
{
    RecordingClient one(1, &log);
    auto two = std::make_unique<RecordingClient>(2, &log);
    RecordingClient three(3, &log);
    EGlobalManager::Startup();
    log.clear();

    // Held by pointer so it can go while the others live. Client 3 is stopped before 2 although 2
    // is the one destroyed.
    two.reset();
    EXPECT_EQ(log, (Log{"-3", "-2", "-1"}));
    log.clear();
    EGlobalManager::Shutdown();
    EXPECT_TRUE(log.empty());
}

TEST_F(EGlobalManagerTest, AFailedStartUpStopsThereAndResumesThere)
{
    RecordingClient one(1, &log);
    RecordingClient two(2, &log);
    RecordingClient three(3, &log, false);
    RecordingClient four(4, &log);

    EXPECT_FALSE(EGlobalManager::Startup());
    EXPECT_EQ(log, (Log{"+1", "+2", "!3"}));
    // Counts the successful starts and is also the index at which the next Startup resumes.
    EXPECT_EQ(EGlobalManager::m_nStartedUpClients, 2);

    log.clear();
    three.SetSucceeds(true);
    EXPECT_TRUE(EGlobalManager::Startup());
    EXPECT_EQ(log, (Log{"+3", "+4"})) << "the first two are not started again";
    EGlobalManager::Shutdown();
}

TEST_F(EGlobalManagerTest, AFailedStartUpShutsDownOnlyTheStartedClients)
{
    RecordingClient one(1, &log);
    RecordingClient two(2, &log);
    RecordingClient three(3, &log, false);
    RecordingClient four(4, &log);

    EXPECT_FALSE(EGlobalManager::Startup());
    log.clear();
    EGlobalManager::Shutdown();
    // Client 3 was tried but failed, so it gets no shut-down; client 4 was not reached.
    EXPECT_EQ(log, (Log{"-2", "-1"}));
}

TEST_F(EGlobalManagerTest, AClientCanMakeSureTheRegistryHasStarted)
{
    // A client that needs the others, as the file system does from its Init.
    class Dependent : public EGlobalManagerClient
    {
    public:
        Dependent() : EGlobalManagerClient(9) {}
        // The qualified call runs the base class version, which brings up the whole registry,
        // client 1 included.
        bool Init() { return EGlobalManagerClient::Startup(); }
    };
    RecordingClient one(1, &log);
    Dependent dependent;
    EXPECT_TRUE(dependent.Init());
    EXPECT_EQ(log, (Log{"+1"}));
    EXPECT_TRUE(dependent.Init());
    EXPECT_EQ(log, (Log{"+1"})) << "started once";
    EGlobalManager::Shutdown();
}

} // namespace
