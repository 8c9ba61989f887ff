// The pacing primitives on registered objects: waiting, removing objects,
// random numbers, conditional stops, refreshes and the house transitions.
#include "simulation/base/tree/IsoHelpers.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "simulation/objects/services/ObjectTownServices.h"
#include "tests/simulation/base/tree/TreeFixture.h"
#include "tests/simulation/objects/FakeWorldGrid.h"
#include "tests/simulation/objects/RegistryFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace regtest;

// Builds a parameter block of big-endian 16-bit words, with the bytes after them zero. The list
// must fit into the block. Words({0, 8}) gives the bytes 0, 0, 0, 8, so a flag byte at offset 2 is
// the high half of the second word.
XPrimParam Words(std::initializer_list<short> values)
{
    XPrimParam block{};
    int i = 0;
    for (short v : values)
    {
        WriteU16BE(block.bytes + 2 * i, static_cast<std::uint16_t>(v));
        ++i;
    }
    return block;
}

// Gives each test two registered objects and a frame on the stack of the first, with the second as
// its stack object. Primitives are run one at a time on that frame by opcode, so no tree or
// simulator is needed and a test can read the frame's parameters and state between runs.
class TreeControl : public Registry
{
protected:
    TreeControl()
    {
        me = Add(kVase);
        other = Add(kLamp);
        // The qualified name picks TreeTav's own Initialize whatever a derived class overrides. In
        // these tests each object that runs primitives gets this call before its first frame is
        // taken.
        me->TreeTav::Initialize(4, me->GetTemps());
        frame = me->GetStack().GetNewFrame();
        frame->stackObject = other->GetID();
        frame->SetNbParams(2);
        frame->SetNbLocals(2);
    }
    // The flag is global and these tests provoke errors on purpose, so it is cleared here to keep
    // it from reaching a later test.
    ~TreeControl() override { g_bTreeAssert = false; }

    int Run(short opcode, const XPrimParam& block)
    {
        // TryElement takes a block it may write to; the copy lets a test run the same constant
        // block many times.
        XPrimParam copy = block;
        return me->TryElement(frame, opcode, &copy);
    }

    cXObject* me = nullptr;
    cXObject* other = nullptr;
    // Lives on the stack of me, so it has to be fetched again whenever me is replaced.
    StackElem* frame = nullptr;
};

// Idle 3 waits three times, then answers true, whether the object counts
// its parameter down itself or the registry sleeps it between runs.
TEST_F(TreeControl, IdleThreeWaitsThreeTimesThenTrue)
{
    for (bool optimised : {false, true})
    {
        SCOPED_TRACE(optimised);
        // A countdown in data field 25 keeps the object from sleeping.
        me->SetData(kFieldCountdown, optimised ? 0 : 1);
        // Both passes start from the same state: the earlier pass has used up the parameter, so it
        // is set again along with the idle status.
        me->SetIdleStatus(ObjectModule::kIdleFresh);
        frame->params[0] = 3;
        const XPrimParam block = Words({0});
        // One answer a tick: the registry skips a sleeping object, counting
        // its status down, and the object waits through that tick too.
        std::vector<int> ticks;
        int runs = 0;
        // The limit of 8 ends the loop should the primitive never stop waiting.
        while (ticks.size() < 8 && (ticks.empty() || ticks.back() == TreeTav::kPrimWait))
        {
            if (const int idle = me->GetIdleStatus(); idle > 0)
            {
                me->SetIdleStatus(idle - 1);
                ticks.push_back(TreeTav::kPrimWait);
                continue;
            }
            ticks.push_back(Run(0, block));
            ++runs;
        }
        EXPECT_EQ(ticks, (std::vector<int>{2, 2, 2, 1}));
        // Without sleep each of the four ticks runs the primitive. With sleep the first run waits
        // and leaves a status of 2, two ticks count that down without a run, and the second run
        // answers true.
        EXPECT_EQ(runs, optimised ? 2 : 4);
        EXPECT_EQ(me->GetIdleStatus(), ObjectModule::kIdleFresh);
    }
}

TEST_F(TreeControl, IdleEdges)
{
    // A negative count is raised to 0 and needs no wait.
    frame->params[0] = -4;
    EXPECT_EQ(Run(0, Words({0})), TreeTav::kPrimTrue);
    EXPECT_EQ(frame->params[0], 0);
    // The block's word picks the parameter to count down. The frame has two, so 2 is one past the
    // end and -1 lies before the start.
    for (short index : {short{2}, short{-1}})
    {
        EXPECT_EQ(Run(0, Words({index})), TreeTav::kPrimError);
        EXPECT_EQ(me->GetError(), 8);
        me->ClearError();
    }
}

TEST_F(TreeControl, SelfKillWaitsOnceThenTrueAndIsQueuedOnce)
{
    const XPrimParam block = Words({0, 0});
    EXPECT_EQ(Run(18, block), TreeTav::kPrimWait);
    // The state in the frame tells the second run that the kill was already asked for. That is why
    // it answers true and the queue holds the id once, not twice.
    EXPECT_EQ(frame->primitiveState, 1);
    EXPECT_EQ(Run(18, block), TreeTav::kPrimTrue);
    EXPECT_EQ(registry.GetKillQueue(), (std::vector<short>{me->GetID()}));
    EXPECT_FALSE(me->GetMiscFlag(cXObject::kMiscKilledWithoutKeep));
}

TEST_F(TreeControl, KillByWhomAndFlags)
{
    struct Case
    {
        const char* name;
        short whom;
        unsigned char flags;
        bool inMain;
        int answer;
        // 1 stands for me, 2 for the other object and 0 for nobody, since the real ids are known
        // only once the objects exist.
        short killed;
    };
    // Killing itself answers true without the wait if bit 0x1 is set or the tree is not the main
    // one. Bit 0x2 marks the victim as killed without keep. Whom 2 names nobody and answers false.
    const Case cases[] = {
        {"self, continue flag", 0, 0x1, true, 1, 1},
        {"self outside the main tree", 0, 0, false, 1, 1},
        {"stack object", 1, 0, true, 1, 2},
        {"stack object without keep", 1, 0x2, true, 1, 2},
        {"nobody", 2, 0, true, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The flush deals with what the last case queued, so both objects and the frame are made
        // anew and the queue can be compared with exactly one id.
        registry.KillQueueFlush();
        me = Add(kVase);
        other = Add(kLamp);
        me->TreeTav::Initialize(4, me->GetTemps());
        frame = me->GetStack().GetNewFrame();
        frame->stackObject = other->GetID();
        XPrimParam block = Words({c.whom});
        block.bytes[2] = c.flags;
        // sInMainTav is static, shared by every tree, so the old value is put back right after the
        // call.
        const bool saved = TreeTav::sInMainTav;
        TreeTav::sInMainTav = c.inMain;
        // Starting at -1 shows that the id is written even when nobody is killed, where 0 is
        // expected.
        short killed = -1;
        EXPECT_EQ(me->TryKillObject(frame, &block, &killed), c.answer);
        TreeTav::sInMainTav = saved;
        const short expected = c.killed == 1 ? me->GetID() : c.killed == 2 ? other->GetID() : 0;
        EXPECT_EQ(killed, expected);
        if (expected != 0)
        {
            EXPECT_EQ(registry.GetKillQueue(), (std::vector<short>{expected}));
            // A queued object is still registered and can be found by its id until the queue is
            // flushed.
            EXPECT_EQ(cXObject::GetObjectFromID(expected)->GetMiscFlag(cXObject::kMiscKilledWithoutKeep),
                      (c.flags & 0x2) != 0);
        }
    }
    XPrimParam bad = Words({3});
    EXPECT_EQ(me->TryKillObject(frame, &bad, nullptr), TreeTav::kPrimError);
    EXPECT_EQ(me->GetError(), 9);
}

TEST_F(TreeControl, RandomStaysInItsRangeAndRefusesZero)
{
    // A fixed seed makes the 300 draws the same on each run, so the check that all six values turn
    // up, about 50 times each, cannot fail by chance.
    SetSRandSeed(12345);
    // temp 0 = random(literal 6)
    const XPrimParam six = Words({0, 8, 6, 7});
    std::vector<int> seen(6, 0);
    for (int i = 0; i < 300; ++i)
    {
        ASSERT_EQ(Run(8, six), TreeTav::kPrimTrue);
        const short value = me->GetTemp(0);
        // These two assertions stop the test before a value out of range could index past the end
        // of seen.
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 6);
        ++seen[static_cast<std::size_t>(value)];
    }
    for (int count : seen)
        EXPECT_GT(count, 0);
    // The same seed draws the same numbers.
    SetSRandSeed(12345);
    // The primitive must draw once from the shared generator with its own range, so a direct call
    // after the same seed gives the same number.
    const unsigned int first = SRand(6);
    SetSRandSeed(12345);
    Run(8, six);
    EXPECT_EQ(me->GetTemp(0), static_cast<short>(first));

    // A range of 0 leaves nothing to draw from and gives error 4, not a value.
    EXPECT_EQ(Run(8, Words({0, 8, 0, 7})), TreeTav::kPrimError);
    EXPECT_EQ(me->GetError(), 4);
    me->ClearError();
    // A literal cannot be written.
    EXPECT_EQ(Run(8, Words({0, 7, 6, 7})), TreeTav::kPrimError);
    EXPECT_EQ(me->GetError(), 19);
}

TEST_F(TreeControl, BreakStopsOnlyOnASetConditionWithTheBreakEnabled)
{
    struct Case
    {
        short condition;
        short flags;
        int answer;
    };
    // Bit 0x2 enables the break and bit 0x1 holds it back again, so only condition 5 with flags 2
    // stops. The 7 in the block makes the condition a literal.
    for (const Case& c : {Case{0, 2, 1}, Case{0, 0, 1}, Case{5, 2, -1}, Case{5, 3, 1}, Case{5, 0, 1}})
    {
        me->ClearError();
        EXPECT_EQ(Run(15, Words({c.condition, 7, c.flags})), c.answer) << c.condition << " " << c.flags;
        if (c.answer == -1)
        {
            EXPECT_EQ(me->GetError(), 62);
        }
    }
}

TEST_F(TreeControl, UpdateChecksWhomAndWhat)
{
    EXPECT_EQ(Run(7, Words({0, 0})), TreeTav::kPrimTrue);
    EXPECT_EQ(Run(7, Words({1, 3})), TreeTav::kPrimTrue);
    // The first word says whom, 0 for the object itself and 1 for the stack object, and the second
    // says what. A value out of range in either gives error 3; asking for a stack object when
    // there is none gives 21.
    EXPECT_EQ(Run(7, Words({0, 5})), TreeTav::kPrimError);
    EXPECT_EQ(me->GetError(), 3);
    me->ClearError();
    EXPECT_EQ(Run(7, Words({2, 0})), TreeTav::kPrimError);
    EXPECT_EQ(me->GetError(), 3);
    me->ClearError();
    frame->stackObject = 0;
    EXPECT_EQ(Run(7, Words({1, 0})), TreeTav::kPrimError);
    EXPECT_EQ(me->GetError(), 21);
}

TEST_F(TreeControl, GrabPutsTheStackObjectIntoThisOne)
{
    worldtest::FakeWorldGrid grid;
    cXObject* lamp = Add(kLamp);
    Stand(lamp, 3, 3);
    lamp->TreeTav::Initialize(4, lamp->GetTemps());
    // The lamp runs the primitive, so it needs a frame of its own, and the stack object of that
    // frame is the thing to be grabbed.
    StackElem* own = lamp->GetStack().GetNewFrame();
    own->stackObject = other->GetID();
    // Any height, off grass.
    other->SetData(4, static_cast<short>(0xFFFF));
    other->SetData(kFieldPlacementFlags, 0x1);
    XPrimParam block{};
    EXPECT_EQ(lamp->TryElement(own, 4, &block), TreeTav::kPrimTrue) << cXObject::gPlacementError;
    EXPECT_EQ(other->GetContainer(), lamp);
    EXPECT_EQ(other->GetCurFlags(), 0);

    // With a display model, the grabbed object's display flags are told.
    auto* shownLamp = reinterpret_cast<ITavInstance*>(0x40);
    // These addresses belong to no real model. They serve only to be told apart, and both are
    // taken off the objects again before the test ends.
    auto* shownOther = reinterpret_cast<ITavInstance*>(0x80);
    lamp->SetInstance(shownLamp);
    other->SetInstance(shownOther);
    block.bytes[0] = 1;
    // The other object is already in the lamp here; grabbing it a second time still answers true.
    EXPECT_EQ(lamp->TryElement(own, 4, &block), TreeTav::kPrimTrue);
    EXPECT_EQ(other->GetCurFlags(), 0x1C0);
    EXPECT_EQ(world.flaggedInstances.back(), shownOther);
    lamp->SetInstance(nullptr);
    other->SetInstance(nullptr);
    // A held object cannot take its holder.
    own->stackObject = lamp->GetID();
    // The lamp contains the other object, so putting the lamp into it would close a loop of
    // containers. This case and the empty stack object below are refusals, not errors, so the
    // error stays 0.
    EXPECT_EQ(other->TryElement(own, 4, &block), TreeTav::kPrimFalse);
    own->stackObject = 0;
    EXPECT_EQ(lamp->TryElement(own, 4, &block), TreeTav::kPrimFalse);
    EXPECT_EQ(lamp->GetError(), 0);
}

// Person records by id, each with its 109 cells.
class Records : public ObjectTownServices
{
public:
    short cells[3][109] = {};
    // A record is just the address of a row of cells, used as a handle and never read as a
    // Neighbor here.
    Neighbor* Record(int n) { return reinterpret_cast<Neighbor*>(&cells[n]); }
    void GetAllRecords(std::vector<Neighbor*>& out) override
    {
        for (int i = 0; i < 3; ++i)
            out.push_back(Record(i));
    }
    // Ids count from 1 and rows from 0: person 3 is row 2, and person 30 has no record.
    Neighbor* GetRecordByPersonID(short id) override { return id >= 1 && id <= 3 ? Record(id - 1) : nullptr; }
    bool SetRecordPersonData(Neighbor* record, int index, short value) override
    {
        // Writes without a record are counted, so the test can prove that the caller skips unknown
        // persons before it gets here.
        if (!record)
            ++withoutRecord;
        for (auto& row : cells)
            if (record == reinterpret_cast<Neighbor*>(&row))
                row[index] = value;
        return true;
    }
    short* GetNeighborhoodVarRef(int index) override { return index == 1 ? &var1 : nullptr; }
    // Starts at 1 so that a transition clearing it to 0 can be seen.
    short var1 = 1;
    int withoutRecord = 0;
};

class Shell : public ObjectShellServices
{
public:
    short GetCurrentHouseNumber() override { return 7; }
    bool SetSelectedFamilyHouseNumber(short house) override
    {
        familyHouse = house;
        return true;
    }
    void GotoMainMenu() override { ++mainMenu; }
    short familyHouse = 0;
    int mainMenu = 0;
};

TEST_F(TreeControl, TransitionsFillTheHouseTransitionRequest)
{
    Records town;
    Shell shell;
    // Both services are locals of this test, handed over by pointer. They must be unset at the
    // end, before the locals go out of scope.
    SetObjectTownServices(&town);
    SetObjectShellServices(&shell);
    struct Case
    {
        short kind;
        HouseTransitionRequest expected;
    };
    // Kind 5 takes the house number passed in, 4, as its target, while kind 0 asks for house 1
    // whatever was passed.
    const Case cases[] = {
        {2, {false, true, false, false, 0, 0}},
        {3, {true, false, false, false, 0, 0}},
        {5, {true, false, true, false, 4, 0}},
        {0, {false, false, true, true, 1, 0}},
    };
    for (const Case& c : cases)
    {
        // The request lives in the shell and would carry fields over from the previous case.
        shell.GetHouseTransition() = HouseTransitionRequest{};
        me->TransitionToNewHouse(4, c.kind, 0);
        const HouseTransitionRequest& r = shell.GetHouseTransition();
        EXPECT_EQ(r.pending, c.expected.pending) << c.kind;
        EXPECT_EQ(r.mainMenu, c.expected.mainMenu) << c.kind;
        EXPECT_EQ(r.changeHouse, c.expected.changeHouse) << c.kind;
        EXPECT_EQ(r.reload, c.expected.reload) << c.kind;
        EXPECT_EQ(r.targetHouse, c.expected.targetHouse) << c.kind;
    }
    EXPECT_EQ(shell.mainMenu, 1);
    EXPECT_EQ(town.var1, 0);

    // The persons of temps 0 to 5 go along; a temp naming no record is
    // passed over, and every other record forgets its lot.
    town.cells[2][43] = 9;
    me->SetTemp(0, 1);
    // Person 30 has no record and must be skipped without ending the walk, as person 2 comes after
    // it.
    me->SetTemp(1, 30);
    me->SetTemp(2, 2);
    // Temp 6 lies just past the six that are read. Person 3 therefore stays behind, and the 9 in
    // its cell 43 turns to 0.
    me->SetTemp(6, 3);
    shell.GetHouseTransition() = HouseTransitionRequest{};
    // Kind 4 leaves the request untouched; the same call with kind 5 fills it.
    me->TransitionToLot(12, 4, 3);
    EXPECT_FALSE(shell.GetHouseTransition().pending);
    me->TransitionToLot(12, 5, 3);
    // The persons who go along are marked with the current house, 7, not with the target, 12.
    EXPECT_EQ(town.cells[0][43], 7);
    EXPECT_EQ(town.cells[1][43], 7);
    EXPECT_EQ(town.cells[2][43], 0);
    EXPECT_EQ(town.withoutRecord, 0);
    const HouseTransitionRequest& r = shell.GetHouseTransition();
    EXPECT_TRUE(r.pending && r.changeHouse);
    EXPECT_EQ(r.targetHouse, 12);
    EXPECT_EQ(r.transitionId, 3);
    EXPECT_EQ(shell.familyHouse, 12);
    SetObjectShellServices(nullptr);
    SetObjectTownServices(nullptr);
}

} // namespace
