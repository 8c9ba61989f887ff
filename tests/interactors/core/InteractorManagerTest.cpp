/*
 * Checks how the interactor manager builds a player's set of tools and changes the active one.
 * Creators registered per slot are called when the manager is initialized, so a test that adds one
 * has to start the manager again. A change request only waits; the next Update stops the old tool,
 * starts the new one and updates it in the same call. The recording interactors list those calls,
 * and the last fixture adds a clock moved by hand to follow the wait at a private lot. Manager,
 * creators and host are global, so teardown clears them.
 */
#include "interactors/core/InteractorManager.h"

#include "engine/core/EClock.h"
#include "interactors/core/InteractorHost.h"
#include "simulation/world/grid/LotsLayout.h"
#include "tests/interactors/core/TestInteractor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace InteractorModule;
using testsupport::TestInteractor;

namespace
{

// The slot is a template argument because a creator takes none: each instance is a plain function
// with its own address. The tests never delete what it returns.
template <InteractorType Slot>
Interactor* Make()
{
    return new TestInteractor(Slot);
}

} // namespace

// A clock the test moves by hand.
class HandClock : public EClockMan
{
public:
    void Start(EClock*) override {}
    float GetSec(EClock*) override { return seconds; }
    float seconds = 100.0f;
};

class HouseBuilt : public LotTreeServices
{
public:
    bool IsHouseBuilt() override { return true; }
};

namespace
{

// The client number comes back as startClient, which tells which of two requests started a tool.
Interactor::InteractorParams Request(InteractorType type, unsigned int client = 0, int player = 0)
{
    Interactor::InteractorParams params;
    params.type = type;
    params.player = player;
    params.clientData = client;
    return params;
}

} // namespace

// Slots 0, 1 and 4 have interactors, one player.
class InteractorManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The creators come first, since Start builds the set from them.
        InteractorManager::SetCreator(kDirectControl, &Make<kDirectControl>);
        InteractorManager::SetCreator(kRayInteractor, &Make<kRayInteractor>);
        InteractorManager::SetCreator(kWallManipulator, &Make<kWallManipulator>);
        SetInteractorHost(&host);
        Start(1, 2);
    }
    void TearDown() override
    {
        InteractorManager::DestroySingleton();
        for (InteractorType slot : {kDirectControl, kRayInteractor, kWallManipulator})
            InteractorManager::SetCreator(slot, nullptr);
        SetInteractorHost(nullptr);
    }

    void Start(int players, int most)
    {
        InteractorManager::InteractorParams params{players, most};
        manager().Initialize(params);
    }
    static InteractorManager& manager() { return *InteractorManager::GetSingleton(); }
    // The cast is unchecked and its result dereferenced, so this is for slots with a test creator;
    // ask GetSlot about an empty one.
    static TestInteractor& slot(InteractorType type, int player = 0)
    {
        return *static_cast<TestInteractor*>(manager().GetSlot(player, type));
    }
    bool Change(InteractorType type, unsigned int client = 0)
    {
        // The request goes out of scope on return, though the change is applied by a later Update.
        const Interactor::InteractorParams params = Request(type, client);
        return manager().ChangeActiveInteractor(&params);
    }

    testsupport::RecordingInteractorHost host;
};

TEST_F(InteractorManagerTest, SetsAreBuiltWithEmptySlotsWhereNoInteractorExists)
{
    EXPECT_EQ(slot(kDirectControl).calls, std::vector<std::string>{"create"});
    EXPECT_EQ(manager().GetSlot(0, 8), nullptr);
    EXPECT_EQ(manager().GetSlot(0, 10), nullptr);
    EXPECT_EQ(manager().GetSlot(0, kTavInteractor), nullptr);
    EXPECT_EQ(manager().GetPlayerInteractorType(0), kAnyInteractor);
}

// Each slot's interactor notes its creation and destruction in one list.
class OrderedInteractor : public TestInteractor
{
public:
    explicit OrderedInteractor(InteractorType slot) : TestInteractor(slot) {}
    void OnCreate() override { order.push_back(GetType()); }
    // A mere change of sign would leave slot 0 looking like its own creation, hence the offset:
    // slot 0 gives -100 and slot 3 gives -103.
    void OnDestroy() override { order.push_back(-GetType() - 100); }
    void UpdateObjectHighlights(EIObjectMan* objects) override
    {
        ++highlightPasses;
        TestInteractor::UpdateObjectHighlights(objects);
    }
    // Static, because the manager makes the objects itself and the list is read after it has torn
    // them down. A test has to reset both members before it counts.
    static inline std::vector<int> order;
    static inline int highlightPasses = 0;
};

template <InteractorType Slot>
Interactor* MakeOrdered()
{
    return new OrderedInteractor(Slot);
}

// The fold calls SetCreator once for each slot of the sequence. With on false it withdraws the
// creators again.
template <InteractorType... Slots>
void OfferEverySlot(std::integer_sequence<InteractorType, Slots...>, bool on)
{
    (InteractorManager::SetCreator(Slots, on ? &MakeOrdered<Slots> : nullptr), ...);
}

// Every slot that has an interactor, built in the set's own order and torn
// down in its other order (destructions noted as -100 - slot); 8 and 10
// never hold one, even with a creator offered.
TEST_F(InteractorManagerTest, TheSetIsBuiltAndTornDownInItsOwnOrders)
{
    OfferEverySlot(std::make_integer_sequence<InteractorType, InteractorManager::kSlotCount>(), true);
    OrderedInteractor::order.clear();
    Start(1, 2);
    EXPECT_EQ(OrderedInteractor::order, (std::vector<int>{0, 2, 1, 3, 7, 4, 5, 6, 9, 11, 12, 13}));
    EXPECT_EQ(manager().GetSlot(0, 8), nullptr);
    EXPECT_EQ(manager().GetSlot(0, 10), nullptr);
    OrderedInteractor::order.clear();
    manager().Shutdown();
    // The slots go down in the same order as they were built, 2 before 1 and 7 before 4, not in
    // reverse.
    EXPECT_EQ(OrderedInteractor::order,
              (std::vector<int>{-100, -102, -101, -103, -107, -104, -105, -106, -109, -111, -112, -113}));
    // TearDown withdraws three creators only, so the rest are withdrawn here.
    OfferEverySlot(std::make_integer_sequence<InteractorType, InteractorManager::kSlotCount>(), false);
}

// Without a current house there are no objects to light: the highlight
// pass is not run, the update is.
TEST_F(InteractorManagerTest, WithoutAHouseTheActiveInteractorGetsNoHighlightPass)
{
    InteractorManager::SetCreator(kDirectControl, &MakeOrdered<kDirectControl>);
    Start(1, 2);
    OrderedInteractor::highlightPasses = 0;
    ASSERT_TRUE(Change(kDirectControl));
    manager().Update(0.0f);
    manager().Update(0.0f);
    // The Update that starts the tool also updates it, so two calls give two updates.
    EXPECT_EQ(slot(kDirectControl).updates, 2);
    EXPECT_EQ(OrderedInteractor::highlightPasses, 0);
}

TEST_F(InteractorManagerTest, AChangeWaitsForTheNextUpdateAndOnlyOneMayWait)
{
    EXPECT_TRUE(Change(kDirectControl, 1));
    // Refused while the first request waits, and not kept for later: the ray tool is never
    // started, and client 1 is the one that arrives.
    EXPECT_FALSE(Change(kRayInteractor, 2));
    EXPECT_EQ(manager().GetPlayerInteractor(0, kAnyInteractor), nullptr);
    manager().Update(0.0f);
    EXPECT_EQ(manager().GetPlayerInteractorType(0), kDirectControl);
    EXPECT_EQ(slot(kDirectControl).startClient, 1u);
    EXPECT_EQ(slot(kDirectControl).updates, 1);
    EXPECT_TRUE(slot(kRayInteractor).calls == std::vector<std::string>{"create"});
}

TEST_F(InteractorManagerTest, AWaitForNoneMayBeReplacedAndTheReplacementWins)
{
    EXPECT_TRUE(manager().ChangeActiveInteractorToNull(0));
    EXPECT_FALSE(manager().ChangeActiveInteractorToNull(0));
    // A waiting change to none gives way to a tool, but not to another change to none.
    EXPECT_TRUE(Change(kRayInteractor));
    manager().Update(0.0f);
    EXPECT_EQ(manager().GetPlayerInteractorType(0), kRayInteractor);
}

TEST_F(InteractorManagerTest, AChangeToAnEmptySlotStopsTheActiveOneAndLeavesNone)
{
    // Slots 8 and 10 stay empty whatever is offered; 13 is empty here because the fixture has no
    // creator for it. The change is accepted all the same and takes effect as a change to none.
    for (InteractorType empty : {8, 10, 13})
    {
        SCOPED_TRACE(empty);
        ASSERT_TRUE(Change(kDirectControl));
        manager().Update(0.0f);
        ASSERT_TRUE(Change(empty));
        manager().Update(0.0f);
        EXPECT_EQ(slot(kDirectControl).calls.back(), "stop");
        EXPECT_EQ(manager().GetPlayerInteractor(0, kAnyInteractor), nullptr);
        EXPECT_EQ(manager().GetPlayerInteractorType(0), kAnyInteractor);
    }
}

TEST_F(InteractorManagerTest, TheSameToolRestartsOnlyWhenItsNotifyDiffers)
{
    for (bool same : {true, false})
    {
        SCOPED_TRACE(same);
        ASSERT_TRUE(Change(kWallManipulator, 1));
        manager().Update(0.0f);
        TestInteractor& tool = slot(kWallManipulator);
        // With same true the second request leaves the running tool alone, and it keeps client 1.
        // With false the tool is stopped and started with client 2.
        tool.same = same;
        tool.calls.clear();
        ASSERT_TRUE(Change(kWallManipulator, 2));
        manager().Update(0.0f);
        const std::vector<std::string> restart = {"stop", "start"};
        EXPECT_EQ(tool.calls, same ? std::vector<std::string>() : restart);
        EXPECT_EQ(tool.startClient, same ? 1u : 2u);
        EXPECT_EQ(manager().GetPlayerInteractorType(0), kWallManipulator);
        // Leaves no active tool, so that the next round's first change is a plain start.
        ASSERT_TRUE(manager().ChangeActiveInteractorToNull(0));
        manager().Update(0.0f);
    }
}

TEST_F(InteractorManagerTest, PlayerIdsAndTheirRecords)
{
    EXPECT_FALSE(manager().IsValidPlayerId(1));
    EXPECT_FALSE(manager().IsValidPlayerId(-1));
    ASSERT_TRUE(Change(kDirectControl));
    slot(kDirectControl).SetPosition(EVec3(3, 4, 0));
    slot(kDirectControl).SetExtents(EVec2(2, 1));
    manager().Update(0.0f);
    // The record is filled by Update from the active tool. With a single player, id -1 reads
    // player 0's record.
    const InteractorInfo& info = manager().GetPlayerInteractorInfo(-1);
    EXPECT_EQ(info.position.x, 3.0f);
    EXPECT_EQ(info.position.y, 4.0f);
    EXPECT_EQ(info.extents.x, 2.0f);

    // Nine players are cut to eight, so the valid ids are 0 to 7.
    Start(9, 9);
    EXPECT_TRUE(manager().IsValidPlayerId(7));
    EXPECT_FALSE(manager().IsValidPlayerId(8));
    // Out of order start-up parameters leave the manager as it was, its
    // player count too.
    Start(12, 2);
    EXPECT_FALSE(manager().IsValidPlayerId(9));
    // This would fail if the refused call had cut the count to 2.
    EXPECT_TRUE(manager().IsValidPlayerId(7));
}

TEST_F(InteractorManagerTest, BuildAndBuySlots)
{
    ASSERT_TRUE(Change(kWallManipulator));
    manager().Update(0.0f);
    EXPECT_TRUE(manager().PlayerInteractorIsBuildAndBuy(0));
    ASSERT_TRUE(Change(kDirectControl));
    manager().Update(0.0f);
    EXPECT_FALSE(manager().PlayerInteractorIsBuildAndBuy(0));
}

// Only the object tools hold an object, and only while their query says so.
TEST_F(InteractorManagerTest, UsingAnObjectNeedsAnObjectToolThatHoldsOne)
{
    // Static, so the lambda below reads it without a capture. It ends as true, the value a
    // repeated run has to start from.
    static bool holding = true;
    InteractorManager::SetCreator(kPlaceManipulator, &Make<kPlaceManipulator>);
    Start(1, 2);
    EXPECT_TRUE(Change(kPlaceManipulator));
    manager().Update(0.0f);
    EXPECT_FALSE(manager().IsPlayerUsingObject(0)) << "nobody answers for the tools yet";
    InteractorManager::SetHoldsObject([](const Interactor&) { return holding; });
    EXPECT_TRUE(manager().IsPlayerUsingObject(0));
    holding = false;
    EXPECT_FALSE(manager().IsPlayerUsingObject(0));
    holding = true;
    EXPECT_TRUE(Change(kWallManipulator));
    manager().Update(0.0f);
    EXPECT_FALSE(manager().IsPlayerUsingObject(0)) << "the wall tool places no object";
    EXPECT_FALSE(manager().IsPlayerUsingObject(3));
    InteractorManager::SetHoldsObject(nullptr);
    InteractorManager::SetCreator(kPlaceManipulator, nullptr);
}

TEST_F(InteractorManagerTest, ShutdownStopsAndDestroysEverySlot)
{
    ASSERT_TRUE(Change(kDirectControl));
    manager().Update(0.0f);
    TestInteractor& direct = slot(kDirectControl);
    EXPECT_EQ(direct.calls, (std::vector<std::string>{"create", "start"}));
    manager().Shutdown();
    EXPECT_FALSE(manager().IsInitialized());
    EXPECT_EQ(manager().GetPlayerInteractor(0, kAnyInteractor), nullptr);
    EXPECT_EQ(InteractorManager::GetInputManager(), nullptr);
}

// Two lots side by side on a built house; the second has a shell and so is
// private.
class PrivateLotSwitchTest : public InteractorManagerTest
{
protected:
    void SetUp() override
    {
        InteractorManagerTest::SetUp();
        // The global clock is swapped for the one moved by hand and put back in TearDown, since
        // that one dies with the fixture.
        saved = _pClockMan;
        _pClockMan = &clock;
        SetLotTreeServices(&built);
        layout.AddLogicalLot(std::make_unique<LogicalLot>(1, 0.0f, 0.0f, 10.0f, 10.0f));
        layout.AddLogicalLot(std::make_unique<LogicalLot>(2, 10.0f, 0.0f, 20.0f, 10.0f));
        // Only a non-null shell matters here. The pointer is the address of an int, so nothing may
        // read through it.
        layout.GetLogicalLotFromIndex(1)->SetShell(reinterpret_cast<cXObject*>(&shell));
        layout.SetActiveLogicalLot(1);
        SetTownLayout(&layout);
    }
    void TearDown() override
    {
        SetTownLayout(nullptr);
        SetLotTreeServices(nullptr);
        _pClockMan = saved;
        InteractorManagerTest::TearDown();
    }

    EClockMan* saved = nullptr;
    HandClock clock;
    HouseBuilt built;
    LotsLayout layout;
    int shell = 0;
};

TEST_F(PrivateLotSwitchTest, TheClockShowsAFrameEarlyAndEverythingWaitsTwoSeconds)
{
    ASSERT_TRUE(Change(kDirectControl));
    manager().Update(0.0f);
    TestInteractor& direct = slot(kDirectControl);
    ASSERT_EQ(layout.GetActiveLogicalLot()->GetLogicalLotID(), 1);
    // Lot 2 under the cursor: world x is the lot grid's second coordinate.
    direct.SetPosition(EVec3(5.0f, 15.0f, 0.0f));
    // Lot 2 spans 10 to 20 by 0 to 10, so y = 15 with x = 5 lies inside it. This update only shows
    // the clock; the next one moves the active lot.
    manager().Update(0.0f);
    EXPECT_EQ(host.clock, std::vector<bool>{true});
    EXPECT_EQ(layout.GetActiveLogicalLot()->GetLogicalLotID(), 1);
    manager().Update(0.0f);
    EXPECT_EQ(layout.GetActiveLogicalLot()->GetLogicalLotID(), 2);
    const int updates = direct.updates;
    const int later = manager().GetPlayerInteractorType(0);
    // Accepted during the wait, but held back with everything else until it ends.
    ASSERT_TRUE(Change(kRayInteractor));
    // Counted from 100, the wait still holds at 1.99 seconds and is over at exactly 2. The update
    // that hides the clock also applies the waiting change.
    for (float t : {0.5f, 1.0f, 1.99f})
    {
        clock.seconds = 100.0f + t;
        manager().Update(0.0f);
        EXPECT_EQ(direct.updates, updates) << t;
        EXPECT_EQ(manager().GetPlayerInteractorType(0), later) << t;
    }
    clock.seconds = 102.0f;
    manager().Update(0.0f);
    EXPECT_EQ(host.clock, (std::vector<bool>{true, false}));
    EXPECT_EQ(manager().GetPlayerInteractorType(0), kRayInteractor);
}
