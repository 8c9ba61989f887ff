// Leaving a lot and arriving on one, and listening for controller input.
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "simulation/objects/services/TreeWalkServices.h"
#include "tests/simulation/objects/PrimitiveFixture.h"

#include <gtest/gtest.h>

#include <array>

namespace primtest
{
namespace
{

// Run takes this number as the opcode. The two opcodes lay out their operand block differently: 69
// reads three packed bytes, while 39 has two big-endian words followed by scope, flag and event
// bytes.
constexpr short kLotTransition = 69;
constexpr short kListenForInput = 39;
// Index of the person-data cell holding the travelling mark. On arrival, the ids with 9 here are
// collected and id 3, left at 0, is passed over.
constexpr int kTravelling = 43;

// Records 1 to 8 with their person data, and neighbourhood variables.
class Records : public ObjectTownServices, public TreeWalkServices
{
public:
    Records()
    {
        // personData has no initialiser, so its cells are indeterminate until this loop fills
        // them; vars is zeroed by its braces.
        for (auto& data : personData)
            data.fill(0);
    }
    // The pointer is only a handle, which Index turns back into an id. It must not be
    // dereferenced.
    Neighbor* GetRecordByPersonID(short id) override { return id >= 1 && id <= 8 ? FakeRecord(id) : nullptr; }
    short* GetRecordPersonData(Neighbor* record) override { return personData[Index(record)].data(); }
    bool SetRecordPersonData(Neighbor* record, int index, short value) override
    {
        personData[Index(record)][static_cast<std::size_t>(index)] = value;
        return true;
    }
    short* GetNeighborhoodVarRef(int index) override { return &vars[static_cast<std::size_t>(index)]; }
    // Gives 0 after 8, so a walk that starts from 0 visits 1 to 8 and then stops.
    short GetNextNeighborID(short id) override { return id < 8 ? static_cast<short>(id + 1) : 0; }
    short& Data(int id, int index) { return personData[static_cast<std::size_t>(id)][static_cast<std::size_t>(index)]; }

    std::array<std::array<short, 109>, 9> personData;
    std::array<short, 36> vars{};

private:
    // Undoes the address arithmetic of the fake records: 0x1020 less 0x1000 is 0x20, and divided
    // by 16 gives row 2. A null record would wrap to a huge index, so callers must pass a pointer
    // from GetRecordByPersonID.
    static std::size_t Index(Neighbor* record)
    {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(record) - 0x1000) / 16);
    }
};

class Shell : public ObjectShellServices
{
public:
    // The lot being left. The first test expects this 3 both as the previous lot and as the
    // traveller's new mark.
    short GetCurrentHouseNumber() override { return 3; }
    short GetSelectedNeighborID() override { return selected; }
    void SetGameDataSelectedNeighborID(short id) override { gameDataSelected = id; }
    short GetPlayerPrimaryNeighborID() override { return primary; }
    short selected = 0;
    short gameDataSelected = 0;
    short primary = 0;
};

class Transitions : public Primitives
{
protected:
    Transitions()
    {
        SetObjectTownServices(&records);
        SetTreeWalkServices(&records);
        SetObjectShellServices(&shell);
        Globs::pSimulator = &simulator;
    }
    ~Transitions() override
    {
        // simulator is a member of this fixture, so the global pointer has to be cleared before
        // the member is destroyed.
        Globs::pSimulator = nullptr;
        SetObjectShellServices(nullptr);
        SetTreeWalkServices(nullptr);
    }
    // Packed operands: a literal is 126 + value.
    int Leave(int destination, int kind) { return Run(kLotTransition, Bytes(126 + destination, 126 + kind, 0)); }
    // Bytes not set here stay zero. The third byte selects the direction in these tests: 0 leaves
    // and 1 arrives.
    static XPrimParam Bytes(int a, int b, int c)
    {
        XPrimParam block{};
        block.bytes[0] = static_cast<std::uint8_t>(a);
        block.bytes[1] = static_cast<std::uint8_t>(b);
        block.bytes[2] = static_cast<std::uint8_t>(c);
        return block;
    }

    Records records;
    Shell shell;
    cSimulator simulator;
};

TEST_F(Transitions, LeavingClearsEveryOtherTravellerAndStartsTheMove)
{
    for (int id = 1; id <= 8; ++id)
        records.Data(id, kTravelling) = 7;
    // Cell 46 of the traveller's data comes back below as the request's transitionId.
    records.Data(2, 46) = 11;
    // Temp 0 names the traveller. The globals that follow get different values, so that a mix-up
    // between neighbourhood variables 21 and 25 would show.
    me->SetTemp(0, 2);
    simulator.SetGlobal(0, 13);
    simulator.SetGlobal(8, 21);
    EXPECT_EQ(Leave(5, 5), 1);
    // The move itself then marks the traveller as coming from this lot.
    for (int id = 1; id <= 8; ++id)
        EXPECT_EQ(records.Data(id, kTravelling), id == 2 ? 3 : 0) << id;
    EXPECT_EQ(records.vars[21], 13);
    EXPECT_EQ(records.vars[25], 21);
    EXPECT_EQ(shell.GetTransitionType(), 3);
    EXPECT_EQ(shell.GetPreviousLot(), 3);
    const HouseTransitionRequest& request = shell.GetHouseTransition();
    EXPECT_TRUE(request.pending);
    EXPECT_EQ(request.targetHouse, 5);
    EXPECT_EQ(request.transitionId, 11);
}

TEST_F(Transitions, LeavingKeepsTheTravellersOwnMark)
{
    for (int id = 1; id <= 8; ++id)
        records.Data(id, kTravelling) = 7;
    me->SetTemp(0, 2);
    // Kind 2 leaves the traveller's 7 in place, where kind 5 in the test above ended with 3. The
    // other persons are cleared either way.
    EXPECT_EQ(Leave(5, 2), 1);
    for (int id = 1; id <= 8; ++id)
        EXPECT_EQ(records.Data(id, kTravelling), id == 2 ? 7 : 0) << id;
}

TEST_F(Transitions, TheTravellerDefaultsToTheSelectedPersonThenThePlayersPrimary)
{
    records.Data(4, 46) = 44;
    records.Data(6, 46) = 66;
    shell.primary = 6;
    EXPECT_EQ(Leave(5, 5), 1);
    EXPECT_EQ(shell.GetHouseTransition().transitionId, 66);
    // primary is still 6 here, so getting 44 proves that a selected person comes before it.
    shell.selected = 4;
    EXPECT_EQ(Leave(5, 5), 1);
    EXPECT_EQ(shell.GetHouseTransition().transitionId, 44);
    EXPECT_EQ(shell.gameDataSelected, 4);
}

TEST_F(Transitions, ArrivingCollectsAtMostSixTravellers)
{
    // Seven persons are marked and 3 is left out, so the result must skip a gap and also drop id 8
    // as the seventh.
    for (int id : {1, 2, 4, 5, 6, 7, 8})
        records.Data(id, kTravelling) = 9;
    // The 99s show which temps get written: six ids fill temps 0 to 5, and temps 6 and 7 keep
    // their 99.
    for (int i = 0; i < 8; ++i)
        me->SetTemp(i, 99);
    EXPECT_EQ(Run(kLotTransition, Bytes(0, 0, 1)), 1);
    const short expected[8] = {1, 2, 4, 5, 6, 7, 99, 99};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(me->GetTemp(i), expected[i]) << i;

    // A lone traveller.
    shell.SetTransitionType(4);
    // The marks of the other seven are still set, yet only 3 is reported, and temp 1 is
    // overwritten with 0.
    shell.SetTransitioningNeighborID(3);
    EXPECT_EQ(Run(kLotTransition, Bytes(0, 0, 1)), 1);
    EXPECT_EQ(me->GetTemp(0), 3);
    EXPECT_EQ(me->GetTemp(1), 0);
}

// Listening: listener operand in temp 0, person in temp 1.
XPrimParam Listen(int flags, int event)
{
    XPrimParam block{};
    WriteU16BE(block.bytes, 0);
    WriteU16BE(block.bytes + 2, 1);
    block.bytes[4] = 8; // temps
    block.bytes[5] = 8;
    // In the test below, 0 adds a listener, 1 removes one and 2 drops them all.
    block.bytes[6] = static_cast<std::uint8_t>(flags);
    block.bytes[7] = static_cast<std::uint8_t>(event);
    return block;
}

TEST_F(Transitions, ListeningForInput)
{
    cXObject* radio = Add(kRadio);
    TestPerson* person = AddPerson();
    me->SetTemp(0, radio->GetID());
    me->SetTemp(1, person->GetID());
    EXPECT_EQ(Run(kListenForInput, Listen(0, 7)), 1);
    ASSERT_EQ(simulator.GetListeners().size(), 1u);
    EXPECT_EQ(simulator.GetListeners()[0].command, 0u) << "event 7 has no command of its own";
    EXPECT_EQ(Run(kListenForInput, Listen(0, 1)), 1);
    EXPECT_EQ(simulator.GetListeners().back().command, 5u);
    EXPECT_EQ(Run(kListenForInput, Listen(1, 1)), 1);
    EXPECT_EQ(simulator.GetListeners().size(), 1u);
    me->SetTemp(1, 0); // no person is needed to drop them all
    EXPECT_EQ(Run(kListenForInput, Listen(2, 0)), 1);
    EXPECT_TRUE(simulator.GetListeners().empty());

    struct Case
    {
        const char* name;
        short listener, person;
        short error;
    };
    // Each row spoils one operand and keeps the other good, so the error code can be traced to
    // that operand.
    const Case cases[] = {
        {"no listener", 0, person->GetID(), 23},
        {"a listener without an input tree", me->GetID(), person->GetID(), 101},
        {"no person", radio->GetID(), 0, 28},
        {"a person that is not one", radio->GetID(), me->GetID(), 28},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        me->SetTemp(0, c.listener);
        me->SetTemp(1, c.person);
        EXPECT_EQ(Run(kListenForInput, Listen(0, 1)), -1);
        EXPECT_EQ(me->GetError(), c.error);
    }
}

} // namespace
} // namespace primtest
