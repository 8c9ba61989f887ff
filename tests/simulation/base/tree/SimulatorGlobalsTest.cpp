// The simulator's globals and its global events.
#include "tests/simulation/base/tree/SimulatorFixture.h"

namespace
{

using namespace simtest;
using namespace treetest;

// ---------------------------------------------------------------------------
// Globals and global events

TEST_F(Simulator, GlobalsAreBoundsCheckedAndSomeAreReadOnlyToTrees)
{
    // Global 46 takes no value: the write is dropped and reads give 0.
    sim.SetGlobal(46, 123);
    EXPECT_EQ(sim.GetGlobal(46), 0);
    short* ref = nullptr;
    // 11, 32 and 46 are valid indices whose globals are refused to trees, while the others lie
    // outside the table. On refusal the pointer is left untouched, so ref must still be null
    // afterwards.
    for (int index : {11, 32, 46, 48, -1, 1000, -32768})
        EXPECT_EQ(sim.GetGlobalRef(index, &ref), 0) << index;
    EXPECT_EQ(ref, nullptr);
    // 47 is the last index, and a write through the reference reaches the global itself.
    ASSERT_EQ(sim.GetGlobalRef(47, &ref), 1);
    *ref = 9;
    EXPECT_EQ(sim.GetGlobal(47), 9);
    sim.SetGlobal(-1, 5);
    sim.SetGlobal(48, 5);
    EXPECT_EQ(sim.GetGlobal(-1), 0);
    EXPECT_EQ(sim.GetGlobal(48), 0);

    game.cheats = 0x12345678;
    EXPECT_EQ(sim.GetPlayerCheatsValue(), 0x12345678);
    // A global is a short, so this one shows the upper 16 bits of the cheats value.
    EXPECT_EQ(sim.GetGlobal(32), 0x1234);
    EXPECT_EQ(sim.GetGlobal(46), 0) << "still reads 0";
    // The value is too large for a short and is split at ten thousand: 123456 gives 3456 in global
    // 33 and 12 in global 34.
    sim.SetObjectsValue(123456);
    EXPECT_EQ(sim.GetGlobal(33), 3456);
    EXPECT_EQ(sim.GetGlobal(34), 12);
}

TEST_F(Simulator, InitSetsTheStartState)
{
    EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalYear), 2010);
    EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalHour), 6);
    EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalMinute), 30);
    EXPECT_EQ(sim.GetTimeOfDay(), GameTime::kMorning);
    EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalRestoreSpeed), -1);
    EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalKept39), -1);
    EXPECT_EQ(sim.GetGlobal(12), 4);
    EXPECT_EQ(sim.GetGlobal(20), 3);
    // The 5 comes from TestGame, so Init has asked the game services for the language.
    EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalLanguage), 5);
    EXPECT_EQ(sim.GetLotValue(), 8500);
    EXPECT_EQ(sim.GetSpeed(), 0);
}

// Constructing a Commander is enough to enter it in the dispatch line and destroying it takes it
// out, so the order of the declarations below is the order under test. Every receiver is called
// even when another handles the command.
TEST(GlobalDispatch, CallsEveryReceiverNewestFirst)
{
    std::vector<int> order;
    struct Receiver : Commander
    {
        Receiver(std::vector<int>& o, int n, int h) : log(o), name(n), handles(h) {}
        int DoCommand(short code, int) override
        {
            log.push_back(name);
            // A killOn of 0 means any code. Otherwise the victim lives until that code arrives.
            if (victim && (killOn == 0 || code == killOn))
                victim.reset();
            return handles;
        }
        std::vector<int>& log;
        int name;
        int handles;
        short killOn = 0;
        std::unique_ptr<Commander> victim;
    };
    Receiver oldest(order, 1, 1);
    Receiver middle(order, 2, 0);
    Receiver newest(order, 3, 0);
    EXPECT_EQ(GlobalDispatch(200, 0), 1) << "only the oldest handles it";
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));

    // A receiver that destroys the next one in line during the dispatch.
    order.clear();
    // Built just before its killer, so that newest first puts it directly behind the killer in the
    // line. Its 4 must not show up in the log.
    auto doomed = std::make_unique<Receiver>(order, 4, 0);
    Receiver killer(order, 5, 0);
    killer.victim = std::move(doomed);
    EXPECT_EQ(GlobalDispatch(200, 0), 1);
    EXPECT_EQ(order, (std::vector<int>{5, 3, 2, 1}));

    // The same from inside a nested dispatch: the outer one must step over
    // the receiver destroyed in the inner one.
    struct Announcer : Commander
    {
        int DoCommand(short code, int) override
        {
            if (code == 200)
                GlobalDispatch(201, 0);
            return 0;
        }
    };
    order.clear();
    Receiver below(order, 6, 0);
    auto doomedToo = std::make_unique<Receiver>(order, 7, 0);
    Announcer announcer;
    Receiver killer2(order, 8, 0);
    killer2.victim = std::move(doomedToo);
    // The victim survives the outer command 200 and dies in the nested 201, when the outer
    // dispatch stands at the announcer and has the victim next in line.
    killer2.killOn = 201;
    GlobalDispatch(200, 0);
    // The outer call logs 8 and reaches the announcer. The nested one logs 8, 6, 5, 3, 2, 1,
    // having destroyed 7. The outer one then goes on with 6, 5, 3, 2, 1. The announcer logs
    // nothing.
    EXPECT_EQ(order, (std::vector<int>{8, 8, 6, 5, 3, 2, 1, 6, 5, 3, 2, 1}));
}

TEST_F(Simulator, ObjectAboutToBeDestroyedMovesTheCurrentObjectOn)
{
    sim.SimulateObject(nullptr, false);
    // Names object 0, the current one, so the simulator moves on to id 1 and stops. The later
    // command, sent once an object is gone, is left unhandled.
    EXPECT_EQ(GlobalDispatch(Commander::kObjectAboutToBeDestroyed, 0), 1);
    EXPECT_EQ(sim.GetCurrentObjectID(), 1);
    EXPECT_TRUE(sim.IsStopped());
    EXPECT_EQ(GlobalDispatch(Commander::kObjectDestroyed, 1), 0);
}

} // namespace
