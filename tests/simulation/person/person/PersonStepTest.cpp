/*
 * Drives single persons through Simulate by hand, one tick number at a time, and judges each step
 * by what it leaves behind: call counts in the town's log, person data and entries of the person's
 * record. Ready supplies a person whose machine only waits, and Run feeds it consecutive ticks.
 * Spawned persons take the full step, unspawned ones a reduced one, so most tests begin by
 * choosing between the two. Log counts add up until something clears the log, and Ready does so at
 * its end, so a second Ready inside a test also discards what the first person logged.
 */
#include "simulation/person/services/PersonShellServices.h"
#include "simulation/town/household/FamilyImpl.h"
#include "tests/simulation/person/PersonFixture.h"

using persontest::Persons;

namespace
{

class Step : public Persons
{
protected:
    // A person in the world, linked to its record, spawned or not, whose
    // machine waits every tick.
    cXPerson* Ready(short recordId, bool spawned)
    {
        // The id names the person's record in the town, so two persons of one test need different
        // ids; a record that already has a live person would not link to the second.
        cXPerson* person = AddPerson(recordId);
        person->SetNoMainTreeTav(true);
        Stand(person, 2, 2);
        // PostInit is what registers the person with the spawner. Without it Simulate takes the
        // away step.
        if (spawned)
            person->PostInit();
        // Setting up may log calls of its own; clearing last makes the counts cover only the steps
        // that the test runs.
        town.log.Clear();
        return person;
    }
    void Run(cXPerson* person, int firstTick, int ticks)
    {
        // The last tick is firstTick + ticks - 1: Run(person, 60, 180) covers 60 to 239.
        for (int tick = firstTick; tick < firstTick + ticks; ++tick)
            person->Simulate(tick);
    }
};

} // namespace

TEST_F(Step, FullStepsCountAndWrapAtTheTopOfTheRange)
{
    cXPerson* person = Ready(20, true);
    const struct
    {
        // A short cannot hold 32768, so the count after 32767 starts again at 0. A count of -5
        // also becomes 0 and not -4.
        short before, after;
    } cases[] = {{0, 1}, {100, 101}, {32766, 32767}, {32767, 0}, {-5, 0}};
    for (const auto& c : cases)
    {
        person->SetPersonData(cXPerson::kStepCountEntry, c.before);
        EXPECT_NE(person->Simulate(1), 0);
        EXPECT_EQ(person->GetPersonData(cXPerson::kStepCountEntry), c.after) << c.before;
    }
}

TEST_F(Step, RecordEntriesEightToSeventeenAreClampedAtTheCeiling)
{
    cXPerson* person = Ready(21, true);
    Neighbor* record = person->GetNeighbor();
    // Entries 7 and 18 lie just outside the clamped range and must keep their 1500, which pins
    // both ends of it.
    for (int entry = 7; entry <= 18; ++entry)
        record->SetNeighborPersonData(entry, 1500);
    // A value below the ceiling shows that the step limits entries and does not simply overwrite
    // them with 1000.
    record->SetNeighborPersonData(12, 999);
    person->Simulate(1);
    EXPECT_EQ(record->GetNeighborPersonData(7), 1500);
    EXPECT_EQ(record->GetNeighborPersonData(8), 1000);
    EXPECT_EQ(record->GetNeighborPersonData(12), 999);
    EXPECT_EQ(record->GetNeighborPersonData(17), 1000);
    EXPECT_EQ(record->GetNeighborPersonData(18), 1500);
}

// One entry alone above the ceiling, whichever it is, is clamped all the same;
// one at the ceiling stays.
TEST_F(Step, ASingleRecordEntryAboveTheCeilingIsClamped)
{
    cXPerson* person = Ready(21, true);
    Neighbor* record = person->GetNeighbor();
    for (int over = 8; over <= 17; ++over)
    {
        // Every entry goes back to the ceiling first, so the one at `over` is the only one that
        // needs clamping in this pass.
        for (int entry = 8; entry <= 17; ++entry)
            record->SetNeighborPersonData(entry, cXPerson::kRecordDataCeiling);
        record->SetNeighborPersonData(over, cXPerson::kRecordDataCeiling + 1);
        person->Simulate(1);
        for (int entry = 8; entry <= 17; ++entry)
            EXPECT_EQ(record->GetNeighborPersonData(entry), cXPerson::kRecordDataCeiling) << over << " " << entry;
    }
}

TEST_F(Step, StirCrazyComesAfterAWeekIndoors)
{
    cXPerson* person = Ready(22, true);
    const auto indoors = [person](bool inside) { person->SetData(kFieldRoom, static_cast<short>(inside ? 3 : 0)); };
    town.SetNowSeconds(1000);
    indoors(false);
    person->Simulate(1); // outdoors: the clock starts here
    indoors(true);
    const struct
    {
        // A week is 7 * 24 * 3600 = 604800 seconds, counted from the outdoor step at 1000. The
        // expected counts are running totals: one second short adds nothing, the exact week adds
        // the first moodlet, and a step one second later adds it again.
        unsigned int now;
        int added;
    } cases[] = {{1000 + 604799, 0}, {1000 + 604800, 1}, {1000 + 604801, 2}};
    for (const auto& c : cases)
    {
        town.SetNowSeconds(c.now);
        // The tick number stays at 2 throughout; the town's clock alone makes the week pass.
        person->Simulate(2);
        EXPECT_EQ(town.log.Count("AddMoodlet 172 13"), c.added) << c.now;
    }
    // One outdoor step restarts the week. The clock has not moved since, so the indoor step after
    // it finds no time elapsed and the total stays at 2.
    indoors(false);
    person->Simulate(3);
    indoors(true);
    person->Simulate(4);
    EXPECT_EQ(town.log.Count("AddMoodlet 172 13"), 2);
}

TEST_F(Step, OutdoorsIsTheOutsideRoomOutsideARabbitHole)
{
    cXPerson* person = Ready(30, true);
    const struct
    {
        // Room 256 counts as outside just as room 0 does, while being in a rabbit hole overrules
        // room 0.
        short room;
        short rabbitHole;
        bool outdoors;
    } cases[] = {{0, 0, true}, {3, 0, false}, {0, 1, false}, {256, 0, true}};
    for (const auto& c : cases)
    {
        person->SetData(kFieldRoom, c.room);
        person->GetNeighbor()->SetNeighborPersonData(Neighbor::kRabbitHole, c.rabbitHole);
        EXPECT_EQ(person->IsOutdoors(), c.outdoors) << c.room << " " << c.rabbitHole;
    }
    // Without a record the answer is false even in room 0. The link is put back afterwards.
    person->SetNeighbor(nullptr);
    person->SetData(kFieldRoom, 0);
    EXPECT_FALSE(person->IsOutdoors());
    person->SetNeighbor(town.FindNeighbor(30));
}

TEST_F(Step, APausedStepNeitherAgesNorTouchesTheCoolMoodlet)
{
    cXPerson* person = Ready(23, true);
    simulator.Pause();
    Run(person, 1, 5);
    EXPECT_EQ(town.log.Count("UpdateAge"), 0);
    EXPECT_EQ(town.log.Count("AddMoodlet 34 0"), 0);
    EXPECT_EQ(town.log.Count("RemoveMoodlet 34"), 0);
    // A pause holds back ageing and the moodlet but not the step itself: all five paused steps are
    // counted.
    EXPECT_EQ(person->GetPersonData(cXPerson::kStepCountEntry), 5);
    simulator.Resume();
    person->Simulate(6);
    EXPECT_EQ(town.log.Count("UpdateAge"), 1);
    EXPECT_EQ(town.log.Count("AddMoodlet 34 0"), 1);
    // Moodlet 34 goes with having nothing to do: the idle step at tick 6 added it, and a step with
    // a current action removes it.
    person->SetHasCurrentAction(true);
    person->Simulate(7);
    EXPECT_EQ(town.log.Count("RemoveMoodlet 34"), 1);
}

TEST_F(Step, APregnantRecordUpdatesItsPregnancy)
{
    cXPerson* person = Ready(24, true);
    person->Simulate(1);
    EXPECT_EQ(town.log.Count("UpdatePregnancy"), 0);
    person->GetNeighbor()->SetNeighborPersonData(Neighbor::kPregnant, 1);
    person->Simulate(2);
    EXPECT_EQ(town.log.Count("UpdatePregnancy"), 1);
}

TEST_F(Step, CommoditiesUpdateOncePerSixtyTicks)
{
    cXPerson* person = Ready(25, true);
    // Ticks 60 to 239 hold three updates, at 60, 120 and 180, whereas the mood is updated on all
    // 180 ticks.
    Run(person, 60, 180);
    EXPECT_EQ(town.log.Count("UpdateCommodities"), 3);
    EXPECT_EQ(town.log.Count("AutoSatisfyCommodities"), 0);
    EXPECT_EQ(town.log.Count("UpdateMood"), 180);
}

TEST_F(Step, FrozenCommoditiesStillUpdateTheMood)
{
    cXPerson* person = Ready(26, true);
    person->SetPersonData(cXPerson::kFrozenCommoditiesEntry, 1);
    // Ticks 60 to 179 would bring two commodity updates, at 60 and 120, if the entry did not
    // freeze them.
    Run(person, 60, 120);
    EXPECT_EQ(town.log.Count("UpdateCommodities"), 0);
    EXPECT_EQ(town.log.Count("UpdateMood"), 120);
}

TEST_F(Step, AnUnspawnedPersonIsOnlyKeptPlausible)
{
    const struct
    {
        // An unspawned person who is selectable is not auto-satisfied; one who is not selectable
        // is, once per 60 ticks. The step count grows in both cases.
        bool selectable;
        int autoSatisfied;
    } cases[] = {{false, 3}, {true, 0}};
    short id = 27;
    for (const auto& c : cases)
    {
        cXPerson* person = Ready(id++, false);
        town.SetSelectable(c.selectable ? person : nullptr);
        Run(person, 60, 180);
        EXPECT_EQ(town.log.Count("AutoSatisfyCommodities"), c.autoSatisfied);
        EXPECT_EQ(town.log.Count("UpdateCommodities"), 0);
        EXPECT_EQ(town.log.Count("UpdateMoodlets"), 0);
        EXPECT_EQ(person->GetPersonData(cXPerson::kStepCountEntry), 180);
        town.SetSelectable(nullptr);
    }
}

TEST_F(Step, APersonBeingKilledIsLeftAlone)
{
    cXPerson* person = Ready(29, true);
    // The flag is added to those already set, so nothing else about the person changes.
    person->SetData(kFieldFlags, static_cast<short>(person->GetFlags() | cXObject::kFlagBeingKilled));
    // The return value is 1 although the step did nothing, so it cannot be used to tell whether a
    // step took place.
    EXPECT_EQ(person->Simulate(1), 1);
    EXPECT_EQ(person->GetPersonData(cXPerson::kStepCountEntry), 0);
    EXPECT_TRUE(town.log.Calls().empty());
}

TEST_F(Step, TheCommodityStepRunsForWhomItShould)
{
    const struct
    {
        const char* name;
        // Being kept off the lot stops both commodities and mood, unless the person is in a rabbit
        // hole. A service type stops the commodities alone, and a restricted-lot status of 2
        // brings them back.
        short notHere, rabbitHole, service, restrictedStatus;
        int updates, moods;
    } cases[] = {
        {"plain", 0, 0, 0, 0, 1, 60},
        {"kept off this lot", 1, 0, 0, 0, 0, 0},
        {"kept off this lot, in a rabbit hole", 1, 1, 0, 0, 1, 60},
        {"service person", 0, 0, 3, 0, 0, 60},
        {"visiting service person", 0, 0, 3, 2, 1, 60},
    };
    short id = 40;
    for (const auto& c : cases)
    {
        cXPerson* person = Ready(id++, true);
        Neighbor* record = person->GetNeighbor();
        person->SetData(cXPerson::kFieldNotSimulatedHere, c.notHere);
        record->SetNeighborPersonData(Neighbor::kRabbitHole, c.rabbitHole);
        record->SetNeighborPersonData(Neighbor::kServiceType, c.service);
        // The lot is filled in only together with a status; rows without one leave both entries at
        // 0.
        record->SetNeighborPersonData(Neighbor::kRestrictedLot, static_cast<short>(c.restrictedStatus ? 5 : 0));
        record->SetNeighborPersonData(Neighbor::kRestrictedLotStatus, c.restrictedStatus);
        town.log.Clear();
        // Ticks 60 to 119 contain a single commodity update, so 1 and 60 are the full counts.
        Run(person, 60, 60);
        EXPECT_EQ(town.log.Count("UpdateCommodities"), c.updates) << c.name;
        EXPECT_EQ(town.log.Count("UpdateMood"), c.moods) << c.name;
        person->SetData(cXPerson::kFieldNotSimulatedHere, 0);
    }
}

TEST_F(Step, ADyingPersonGivesWayUnlessItMustNotBeInterrupted)
{
    cXPerson* person = Ready(50, true);
    EXPECT_FALSE(person->ShouldInterrupt());
    person->GetNeighbor()->SetNeighborPersonData(cXPerson::kRecordDyingEntry, 1);
    EXPECT_TRUE(person->ShouldInterrupt());
    // The person is still dying here; the no-interrupt entry takes precedence over it.
    person->SetPersonData(cXPerson::kNoInterruptEntry, 1);
    EXPECT_FALSE(person->ShouldInterrupt());
}

TEST_F(Step, AFullStepUpdatesTheRecordsManagers)
{
    cXPerson* person = Ready(51, true);
    Run(person, 1, 3);
    EXPECT_EQ(town.log.Count("UpdateOpportunityManager"), 3);
    // The record's managers include a career.
    EXPECT_EQ(town.log.Count("UpdateCareer"), 3);
    // This count is kept by the shell services and not by the town's log, so clearing the log does
    // not reset it and only a lower bound is checked.
    EXPECT_GE(GetPersonShellServices().CountSocialResets(), 3);

    // An unspawned person's step is the away step.
    cXPerson* away = Ready(52, false);
    Run(away, 1, 3);
    EXPECT_EQ(town.log.Count("UpdateOpportunityManager"), 0);
}

TEST_F(Step, ANewcomerIsSentHomeOnlyOnceItIsNoLongerSpawned)
{
    cXPerson* person = Ready(53, true);
    FamilyImpl family(7);
    // The flag outlives two steps, because leaving needs both a household and a person who is not
    // spawned. Only the third step meets both conditions, and it clears the flag.
    person->FlagNewFamilyMember();
    person->Simulate(1);
    EXPECT_TRUE(person->IsNewFamilyMember()) << "no household yet";
    person->GetNeighbor()->SetFamily(&family);
    person->Simulate(2);
    EXPECT_TRUE(person->IsNewFamilyMember()) << "spawned";
    spawner.UnregisterTav(person);
    person->Simulate(3);
    EXPECT_FALSE(person->IsNewFamilyMember());
    // The family is a local object, so the record must let go of it before the test body ends.
    person->GetNeighbor()->SetFamily(nullptr);
}

TEST_F(Step, WasSeenRecentlyMeansDrawnLessThanFifteenSecondsAgo)
{
    cXPerson* person = Ready(54, true);
    person->SetLastGameTimeRendered(1000);
    const struct
    {
        // The window is open at its far end: 1014 - 1000 = 14 still counts, 15 does not. A clock
        // that stands before the last drawing, as at 999, counts as not seen.
        unsigned int now;
        bool seen;
    } cases[] = {{1000, true}, {1014, true}, {1015, false}, {999, false}};
    for (const auto& c : cases)
    {
        town.SetNowSeconds(c.now);
        EXPECT_EQ(person->WasSeenRecently(), c.seen) << c.now;
    }
}

TEST_F(Step, TheUnspawnedPartnerOfTheRunningInteractionIsSpawned)
{
    cXPerson* person = Ready(55, true);
    cXPerson* partner = Ready(56, false);
    // The interaction goes in at the front of the queue, and the current-action flag then makes it
    // the running one. Its object is the partner, whom the step must spawn.
    person->GetQueue().Insert(Interaction(person, partner, 0, 1), 0);
    person->SetHasCurrentAction(true);
    person->Simulate(1);
    EXPECT_TRUE(spawner.IsTavSpawned(partner));
    EXPECT_EQ(spawner.log.Count("AssignTav 2"), 1);
    person->Simulate(2);
    EXPECT_EQ(spawner.log.Count("AssignTav 2"), 1) << "already spawned";
    // Entry and flag are taken back together, so the person does not claim a running interaction
    // with an empty queue.
    person->GetQueue().Remove(0);
    person->SetHasCurrentAction(false);
}

TEST_F(Step, TheSelectedPersonsMotiveFailureLetterboxesTheCamera)
{
    PersonShellServices shell;
    // The local services stand in for the shared ones so that the letterbox state starts fresh.
    // They must be replaced again before the test ends, since `shell` is destroyed with it.
    SetPersonShellServices(&shell);
    // Changes the one bit and keeps the record's other state flags.
    const auto InMotiveFailure = [](cXPerson* who, bool on) {
        Neighbor* record = who->GetNeighbor();
        const short flags = record->GetNeighborPersonData(Neighbor::kStateFlags);
        record->SetNeighborPersonData(
            Neighbor::kStateFlags,
            static_cast<short>(on ? flags | Neighbor::kFlagInMotiveFailure : flags & ~Neighbor::kFlagInMotiveFailure));
    };
    cXPerson* person = Ready(57, true);
    cXPerson* other = Ready(58, true);
    InMotiveFailure(other, true);
    other->Simulate(1);
    EXPECT_FALSE(shell.IsLetterBoxed()) << "not selected";
    world.selected = person;
    person->Simulate(2);
    EXPECT_FALSE(shell.IsLetterBoxed());
    InMotiveFailure(person, true);
    person->Simulate(3);
    EXPECT_TRUE(shell.IsLetterBoxed());
    // The letterbox follows the flag at the selected person's next step, not at the moment the
    // flag changes.
    InMotiveFailure(person, false);
    person->Simulate(4);
    EXPECT_FALSE(shell.IsLetterBoxed());
    world.selected = nullptr;
    SetPersonShellServices(nullptr);
}
