/*
 * Drives a person's autonomy on a small lot: motives are set by hand, a tree primitive or an FBA
 * call makes the choice, and the test reads the queue, the person's data or the need left behind.
 * The simulator's globals, the clock, the random seed and the installed services are shared state,
 * so they have to be set before the call they influence. A change check is due only after the
 * clock has moved by kChangeCheckSeconds. Small service classes answer for jobs, homes and social
 * rules, and table-driven suites cover permission to act and the jump to a chosen object.
 */
#include "engine/core/EEngine.h"
#include "simulation/base/common/SimCoreStatics.h"
#include "simulation/base/tree/TreeTable.h"
#include "tests/simulation/base/objectdata/ObjectDbFixture.h"
#include "tests/simulation/objects/FakeWorldGrid.h"
#include "tests/simulation/person/AutonomyFixture.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

namespace autotest
{
namespace
{

using Simulation::CommodityKind;

// A person alone on the lot makes choice after choice: Hunger at -80 against
// 80 elsewhere wins most, and a seed replays the same choices.
TEST_F(Autonomy, AHungryPersonMostlyEatsAndASeedReplaysTheChoices)
{
    const cXObject* fridge = AddObject(kFridge, 2, 2);
    AddObject(kBed, 6, 6);
    AddObject(kTv, 7, 2);
    // Makes thirty choices with a fresh person, so the second run inherits no motives or queue
    // from the first. The seed is set after the person exists, since draws made while creating it
    // would otherwise shift the sequence.
    auto run = [&](unsigned int seed) {
        cXPerson* person = AddPerson();
        SeedRand(seed);
        std::vector<short> chosen;
        for (int i = 0; i < 30; ++i)
        {
            // The motives are put back before each choice because the action that ran may have
            // changed them; this keeps the odds the same in all thirty rounds.
            Commodities(person).SetCommodity(Simulation::kMotiveHunger, -80.0f);
            for (auto kind : {Simulation::kMotiveBladder, Simulation::kMotiveEnergy, Simulation::kMotiveHygiene,
                              Simulation::kMotiveFun})
                Commodities(person).SetCommodity(kind, 80.0f);
            chosen.push_back(Choose(person));
            EXPECT_EQ(person->GetPendingAction(), 0) << "the found action ran to its end";
        }
        return chosen;
    };
    const std::vector<short> first = run(11);
    const long eaten = std::count(first.begin(), first.end(), fridge->GetID());
    // The two bounds leave 21 to 29 meals out of 30, so at least one choice must go to the bed or
    // the television.
    EXPECT_GT(eaten, 20) << "Hunger outweighs the four sated motives";
    EXPECT_LT(eaten, 30) << "the draw is weighted, not fixed";
    // Compares the whole sequence and not just the number of meals, so two choices in swapped
    // order would fail as well.
    EXPECT_EQ(run(11), first);
}

TEST_F(Autonomy, ABabyOrAnUnspawnedPersonWaits)
{
    AddObject(kFridge, 2, 2);
    cXPerson* person = AddPerson();
    // Reset puts the person on the autonomy tree, which gives it a current frame; TryElement then
    // runs a single primitive on that frame without stepping the simulation.
    person->TreeTav::Reset(&tavTrees, kAutonomyTree);
    person->GetNeighbor()->SetTavType(Neighbor::kBaby);
    EXPECT_EQ(person->TryElement(person->GetCurElem(), kFindBestAction, nullptr), TreeTav::kPrimWait);
    // Back to adult first, so that the missing registration with the spawner is the one reason
    // left to wait.
    person->GetNeighbor()->SetTavType(Neighbor::kAdult);
    spawner.UnregisterTav(person);
    EXPECT_EQ(person->TryElement(person->GetCurElem(), kFindBestAction, nullptr), TreeTav::kPrimWait);
    // With the person registered again, the cleared data entry alone decides, and the answer
    // changes from wait to false.
    spawner.RegisterTav(person, false);
    person->SetPersonData(FBA::kMayChooseEntry, 0);
    EXPECT_EQ(person->TryElement(person->GetCurElem(), kFindBestAction, nullptr), TreeTav::kPrimFalse)
        << "person data 17 keeps autonomy away";
}

// Nothing runs, but an interaction waits in the queue (a carpool's call to
// get in, met as the person wakes). One that the next idle would run is left
// to run next instead of being overtaken by a choice of autonomy's; one that
// it would not run (no higher priority than the idle's) holds nothing up.
TEST_F(Autonomy, AnInteractionWaitingInTheQueueIsNotOvertaken)
{
    const struct
    {
        int priority;
        bool chosen;
    } kCases[] = {{50, false}, {1, false}, {0, true}};
    const cXObject* fridge = AddObject(kFridge, 2, 2);
    cXObject* desk = AddObject(kDesk, 6, 6);
    for (const auto& c : kCases)
    {
        cXPerson* person = AddPerson();
        // Hunger this low makes the fridge the expected choice, so an answer of 0 shows that the
        // waiting interaction held autonomy back.
        Commodities(person).SetCommodity(Simulation::kMotiveHunger, -100.0f);
        Interaction waiting(person, desk, 3, c.priority);
        ASSERT_TRUE(person->AddAction(&waiting, false));
        ASSERT_TRUE(person->IsIdle());
        EXPECT_EQ(Choose(person), c.chosen ? fridge->GetID() : 0) << "priority " << c.priority;
        ASSERT_GE(person->GetQueue().Count(), 1);
        // In every case the waiting interaction must still be the last one queued: a choice made
        // by autonomy neither drops it nor lands behind it.
        EXPECT_EQ(person->GetQueue().Peek(person->GetQueue().Count() - 1).GetObject(), desk) << c.priority;
    }
}

TEST_F(Autonomy, TheGosubPrimitiveNeedsAnObjectAndItsEntry)
{
    cXObject* fridge = AddObject(kFridge, 2, 2);
    cXPerson* person = AddPerson();
    person->TreeTav::Reset(&tavTrees, kAutonomyTree);
    StackElem* frame = person->GetCurElem();
    // The primitive takes its target from the frame's stack object and its entry from
    // kChosenEntryField, so the test steers it through those two. A target of 0 gives error 21.
    frame->stackObject = 0;
    EXPECT_EQ(person->TryElement(frame, kGosubFoundAction, nullptr), TreeTav::kPrimError);
    EXPECT_EQ(person->GetError(), 21);
    frame->stackObject = fridge->GetID();
    // The fridge has no entry 9, which is reported as error 22 and so can be told apart from a
    // missing object.
    person->SetData(FBA::kChosenEntryField, 9);
    EXPECT_EQ(person->TryElement(frame, kGosubFoundAction, nullptr), TreeTav::kPrimError);
    EXPECT_EQ(person->GetError(), 22);
    person->SetData(FBA::kChosenEntryField, 0);
    // With both in place the primitive answers continue, and the found action becomes the current
    // one at priority 2.
    EXPECT_EQ(person->TryElement(frame, kGosubFoundAction, nullptr), TreeTav::kPrimContinue);
    ASSERT_NE(person->GetCurrentAction(), nullptr);
    EXPECT_EQ(person->GetCurrentAction()->GetObject(), fridge);
    EXPECT_EQ(person->GetCurrentAction()->GetPriority(), 2);
}

TEST(ScoreSorter, KeepsTheBestAndSumsARepeatedKey)
{
    // Room for three. Keys 1, 2 and 3 fill it, then key 4 at 2.0 pushes out key 2 at 1.0; the
    // scores 0 and -3 do not get in.
    ScoreSorter<unsigned int, float> sorter(3);
    sorter.Add(1, 5.0f);
    sorter.Add(2, 1.0f);
    sorter.Add(3, 4.0f);
    sorter.Add(4, 2.0f);
    sorter.Add(5, 0.0f);
    sorter.Add(6, -3.0f);
    using Entries = std::vector<std::pair<unsigned int, float>>;
    EXPECT_EQ(static_cast<const Entries&>(sorter.Entries()), (Entries{{1, 5.0f}, {3, 4.0f}, {4, 2.0f}}));
    // A key already held adds to its score instead of taking a second place: 2.0 + 2.5 = 4.5.
    sorter.Add(4, 2.5f);
    EXPECT_FLOAT_EQ(sorter.Entries().at(4), 4.5f);
}

TEST(ScoreSorter, WeightsAreScoresRoundedUpAndTiesGoToTheLowestKey)
{
    ScoreSorter<unsigned int, float> sorter(5);
    sorter.Add(9, 0.5f);
    // Key 3 was added last and has the lower score, yet it wins: keys are visited in rising order,
    // not in order of insertion or score.
    sorter.Add(3, 0.3f);
    // Weights 1 and 1: both draws, 0 and 1, land on the first key visited.
    for (unsigned int seed = 1; seed < 6; ++seed)
    {
        SeedRand(seed);
        EXPECT_EQ(sorter.GetRandom(), 3u);
    }
    const ScoreSorter<unsigned int, float> empty(2);
    // With nothing to draw from, the answer is key 0, so a caller that takes 0 to mean nothing
    // must not use it as a real key.
    EXPECT_EQ(empty.GetRandom(), 0u);
}

// Jobs for the sleep tables.
class Jobs : public AutonomyServices
{
public:
    // The return value says whether the job exists, and a length of 0 means it does not. Start and
    // length are written in both cases.
    bool GetJob(cXPerson*, bool second, int& start, int& length) override
    {
        const Job& job = second ? secondJob : firstJob;
        start = job.start;
        length = job.length;
        return job.length > 0;
    }
    struct Job
    {
        int start = 0;
        int length = 0;
    };
    Job firstJob;
    Job secondJob;
};

TEST_F(Autonomy, SleepTimesFollowTheJobsAndTheLifeStage)
{
    Jobs jobs;
    SetAutonomyServices(&jobs);
    cXPerson* person = AddPerson();
    FBA& fba = person->GetFBA();
    // GetSleepTime fills wake first and bed second; the pair is turned round to read as a night,
    // bed then wake. The casts to int match the literals it is compared with.
    auto sleep = [&] {
        unsigned char wake = 0;
        unsigned char bed = 0;
        fba.GetSleepTime(wake, bed);
        return std::make_pair(int{bed}, int{wake});
    };
    // Without a job an adult sleeps from 22 to 7, and the hours tested next build on that night.
    EXPECT_EQ(sleep(), std::make_pair(22, 7));
    // Hours count from bedtime across midnight: 23 is 1 hour after 22, and 3 is 3 + 24 - 22 = 5.
    // Noon lies outside the night and gives -1.
    for (auto [hour, since] : {std::pair{23, 1}, {3, 5}, {12, -1}})
    {
        simulator.SetGlobal(cSimulator::kGlobalHour, static_cast<short>(hour));
        EXPECT_EQ(fba.ShouldBeInBedSinceWhen(), since) << hour;
    }
    // These hours sit on both edges of the rule: 16 is still free and 17 is not, then 6 still
    // calls the person home and 7, the wake hour, no longer does.
    for (auto [hour, home] : {std::pair{16, false}, {17, true}, {6, true}, {7, false}})
    {
        simulator.SetGlobal(cSimulator::kGlobalHour, static_cast<short>(hour));
        EXPECT_EQ(fba.NeedToReturnHome(), home) << hour;
    }
    // The earlier start, at 8, belongs to the second job. The person wakes at 6, two hours ahead
    // of it, and goes to bed at 21, which keeps the night at nine hours and comes after the first
    // job ends at 16 + 4 = 20.
    jobs.firstJob = {16, 4};
    jobs.secondJob = {8, 7};
    EXPECT_EQ(sleep(), std::make_pair(21, 6));
    // Both jobs are cleared, so the child's hours of 21 to 6 come from the life stage and not from
    // work.
    jobs.firstJob = {};
    jobs.secondJob = {};
    person->GetNeighbor()->SetTavType(Neighbor::kChild);
    EXPECT_EQ(sleep(), std::make_pair(21, 6));
}

// The needs an action serves that autonomy never gives up.
TEST_F(Autonomy, NoChangeFromBladderHungerHygieneWorkOrAnInvitation)
{
    AddObject(kTv, 7, 2);
    cXObject* bed = AddObject(kBed, 6, 6);
    cXPerson* person = AddPerson();
    FBA& fba = person->GetFBA();
    // Fun at -100 with a television on the lot is a strong reason to change, so a refusal below
    // has to come from the need being served.
    Commodities(person).SetCommodity(Simulation::kMotiveFun, -100.0f);
    person->SetCurrentAction(Interaction(person, bed, 0, 0));
    for (CommodityKind need : {Simulation::kMotiveBladder, Simulation::kMotiveHunger, Simulation::kMotiveHygiene,
                               Simulation::kMotiveWork, Simulation::kMotiveInvitation})
    {
        fba.SetNeed(need);
        // Each pass moves the clock by a full interval; without that the check could refuse merely
        // for being too early, and the need would not be tested.
        town.SetNowSeconds(town.NowSeconds() + FBA::kChangeCheckSeconds);
        Interaction out;
        EXPECT_FALSE(fba.ShouldChangeAction(out)) << std::hex << need;
        // A refusal must also leave the need alone, or the person would go on with its action
        // while recorded as serving another motive.
        EXPECT_EQ(fba.GetNeed(), need);
    }
    // The same check for a need that may give way finds the television.
    fba.SetNeed(Simulation::kMotiveEnergy);
    // Energy at 90 has little left to gain, so fun at -100 outweighs it. A yes both fills in the
    // interaction and moves the recorded need to fun.
    Commodities(person).SetCommodity(Simulation::kMotiveEnergy, 90.0f);
    town.SetNowSeconds(town.NowSeconds() + FBA::kChangeCheckSeconds);
    Interaction out;
    EXPECT_TRUE(fba.ShouldChangeAction(out));
    EXPECT_EQ(fba.GetNeed(), Simulation::kMotiveFun);
    ASSERT_NE(out.GetObject(), nullptr);
    EXPECT_EQ(out.GetObject()->GetGUID(), kTv);
}

// A child put to bed with its energy low wakes within its wake hour when its
// bladder calls: its energy, urgent at bedtime, is weighed as it is by then.
TEST_F(Autonomy, AChildLeavesBedAtItsWakeHourWhenItsBladderCalls)
{
    cXObject* bed = AddObject(kBed, 6, 6);
    cXObject* toilet = AddObject(kToilet, 2, 6);
    cXPerson* child = AddPerson();
    child->GetNeighbor()->SetTavType(Neighbor::kChild);
    // The tuning is kept per life stage. Copying the adult's entries for the two motives weighed
    // here makes a child's bladder and energy score as an adult's would.
    auto& tunings = Simulation::CommodityTuning::smCommodityTuningEntries;
    for (auto kind : {Simulation::kMotiveBladder, Simulation::kMotiveEnergy})
        tunings[Neighbor::kChild][kind] = tunings[Neighbor::kAdult][kind];
    FBA& fba = child->GetFBA();
    unsigned char wake = 0;
    unsigned char bedtime = 0;
    fba.GetSleepTime(wake, bedtime);
    ASSERT_EQ(std::make_pair(int{bedtime}, int{wake}), std::make_pair(21, 6));

    // The hour global and the clock in seconds are set separately: the hour decides whether it is
    // bedtime, and the seconds decide whether a check is due.
    auto check = [&](int hour, Interaction& out) {
        simulator.SetGlobal(cSimulator::kGlobalHour, static_cast<short>(hour));
        town.SetNowSeconds(town.NowSeconds() + FBA::kChangeCheckSeconds);
        return fba.ShouldChangeAction(out);
    };
    // 22 lies within the child's night of 21 to 6, so the needs are computed as they stand at
    // bedtime.
    simulator.SetGlobal(cSimulator::kGlobalHour, 22);
    for (auto kind :
         {Simulation::kMotiveBladder, Simulation::kMotiveHunger, Simulation::kMotiveHygiene, Simulation::kMotiveFun})
        Commodities(child).SetCommodity(kind, 100.0f);
    Commodities(child).SetCommodity(Simulation::kMotiveEnergy, -80.0f);
    // Records energy as the need, together with how urgent it was at -80; the later checks start
    // from this record.
    fba.ComputeNeeds();
    ASSERT_EQ(fba.GetNeed(), Simulation::kMotiveEnergy);
    child->SetCurrentAction(Interaction(child, bed, 0, 0));
    Interaction night;
    EXPECT_FALSE(check(2, night)) << "a sleeper in its bed hours stays";

    // By morning the energy is full and the bladder is at -60. If the bedtime urgency were still
    // used, energy could win and keep the child in bed.
    Commodities(child).SetCommodity(Simulation::kMotiveEnergy, 100.0f);
    Commodities(child).SetCommodity(Simulation::kMotiveBladder, -60.0f);
    Interaction morning;
    // The check runs at hour 6 itself, so the first hour after the night must already allow the
    // change.
    ASSERT_TRUE(check(wake, morning));
    EXPECT_EQ(fba.GetNeed(), Simulation::kMotiveBladder);
    EXPECT_EQ(morning.GetObject(), toilet);
}

// Right after a full choice, an action that advertises the need the check
// picks again is kept: weighed as it stands now, the need cannot outweigh
// itself, whether the change rule's draw lets the check go on or not.
TEST_F(Autonomy, TheSameNeedKeepsItsActionWhateverTheDraw)
{
    cXObject* tv = AddObject(kTv, 7, 2);
    cXPerson* person = AddPerson();
    FBA& fba = person->GetFBA();
    // Fun is left as the motive to choose from, so a new choice of need has to come back to it for
    // every seed.
    for (auto kind :
         {Simulation::kMotiveBladder, Simulation::kMotiveEnergy, Simulation::kMotiveHygiene, Simulation::kMotiveHunger})
        Commodities(person).RemoveCommodity(kind);
    person->SetCurrentAction(Interaction(person, tv, 0, 0));
    int allowed = 0;
    for (unsigned int seed = 1; seed <= 40; ++seed)
    {
        // Chosen at 50, now at -100: four times as urgent as when chosen.
        Commodities(person).SetCommodity(Simulation::kMotiveFun, 50.0f);
        fba.ComputeNeeds();
        ASSERT_EQ(fba.GetNeed(), Simulation::kMotiveFun);
        Commodities(person).SetCommodity(Simulation::kMotiveFun, -100.0f);
        // Starting from 0, a count of 1 afterwards proves that the check really ran and was not
        // turned away as too early.
        fba.SetChangeCheckCount(0);
        town.SetNowSeconds(town.NowSeconds() + FBA::kChangeCheckSeconds);
        // The new choice of a need draws once, then the change rule.
        SeedRand(seed);
        Rand();
        // Foretells the second draw: the change rule lets the check go on when it divides by 7,
        // about one time in seven.
        allowed += Rand() % 7 == 0 ? 1 : 0;
        // The third draw is noted before seeding again. The check has to use up exactly two, so
        // that the next Rand() in the test returns this value; a further draw would shift every
        // seeded choice that follows.
        const int next = Rand();
        SeedRand(seed);
        Interaction out;
        EXPECT_FALSE(fba.ShouldChangeAction(out)) << seed;
        EXPECT_EQ(fba.GetNeed(), Simulation::kMotiveFun);
        EXPECT_EQ(fba.GetChangeCheckCount(), 1u);
        EXPECT_EQ(out.GetObject(), nullptr);
        EXPECT_EQ(Rand(), next) << "the choice and the change rule draw once each";
    }
    // Guards the loop itself: if none of the 40 seeds had passed the rule, only the path where the
    // draw refuses would have been tested.
    EXPECT_GT(allowed, 0) << "some draws let the check go on";
}

TEST_F(Autonomy, ConstantsComeFromTheTableOnceAndDefaultWithoutIt)
{
    // The constants are loaded when a person is created and then kept, so they have to be dropped
    // before the next AddPerson can load them under another file id.
    ResetAutonomyConstants();
    const unsigned int globalFile = GlobalConstantsClient::fGlobalFileID;
    // No table is found under this id, so each constant takes its default.
    GlobalConstantsClient::fGlobalFileID = 0xFFFFFFFFu;
    AddPerson();
    EXPECT_TRUE(AutonomyConstantsLoaded());
    EXPECT_FLOAT_EQ(gLowAttenuation, 0.002f);
    EXPECT_FLOAT_EQ(gModerateAttenuation, 0.02f);
    EXPECT_FLOAT_EQ(gHighAttenuation, 0.1f);
    EXPECT_FLOAT_EQ(gVisLowAttenuation, 0.002f);
    EXPECT_FLOAT_EQ(gVisModerateAttenuation, 0.02f);
    EXPECT_FLOAT_EQ(gVisHighAttenuation, 0.1f);
    EXPECT_FLOAT_EQ(gFunctionalScoreDistanceAttenuation, 3.0f);

    ResetAutonomyConstants();
    // This table changes the high attenuation to 0.5. The other constants checked stay at their
    // defaults, the one for visible objects included, so a value from the table replaces no more
    // than its own constant.
    GlobalConstantsClient::fGlobalFileID = objtest::ObjectDb::Id("autonomy_tuning");
    AddPerson();
    EXPECT_FLOAT_EQ(gHighAttenuation, 0.5f);
    EXPECT_FLOAT_EQ(gVisHighAttenuation, 0.1f);
    EXPECT_FLOAT_EQ(gLowAttenuation, 0.002f);
    // A second person leaves the values alone.
    gHighAttenuation = 7.0f;
    // 7.0 is neither the default nor the table's value, so a second load would show at once.
    AddPerson();
    EXPECT_FLOAT_EQ(gHighAttenuation, 7.0f);
    // Drops the planted 7.0, so the next person created loads the constants again, this time under
    // the file id put back below.
    ResetAutonomyConstants();
    GlobalConstantsClient::fGlobalFileID = globalFile;
}

// Two persons that name each other through temp 0 are released together;
// one whose partner never answers gives up after three seconds.
TEST_F(Autonomy, TheJointStartHandshake)
{
    const int savedFrame = _framecount;
    const float savedDt = _dt;
    // A frame lasts half a second here, so waiting times can be read off the frame numbers. Both
    // engine globals are put back at the end because other tests share them.
    _dt = 0.5f;
    cXPerson* a = AddPerson(3, 3);
    cXPerson* b = AddPerson(5, 5);
    a->SetTemp(0, b->GetID());
    b->SetTemp(0, a->GetID());
    // The operand selects a temp, offset by two: 2 stands for temp 0, 3 for temp 1 and 4 for temp
    // 2, as the calls below show.
    constexpr signed char kTemp0 = 2;
    float elapsed = -1.0f;
    EXPECT_TRUE(a->SetSyncObject(kTemp0, a));
    _framecount = 100;
    EXPECT_EQ(a->SyncObjectIsReady(kTemp0, &elapsed), TreeTav::kPrimWait);
    _framecount = 103;
    // Three frames have passed, which is 1.5 seconds and within the limit of three, so the first
    // person keeps waiting.
    EXPECT_EQ(a->SyncObjectIsReady(kTemp0, &elapsed), TreeTav::kPrimWait);
    EXPECT_TRUE(b->SetSyncObject(kTemp0, b));
    _framecount = 104;
    // The second person asks once the first is already waiting, so it is released at once without
    // waiting a frame. Its own waiting flag drops, while the first person's stays up until that
    // one asks again.
    EXPECT_EQ(b->SyncObjectIsReady(kTemp0, &elapsed), TreeTav::kPrimTrue) << "b sees a waiting for it";
    EXPECT_FALSE(b->WaitingForSync());
    EXPECT_TRUE(a->WaitingForSync());
    _framecount = 106;
    EXPECT_EQ(a->SyncObjectIsReady(kTemp0, &elapsed), TreeTav::kPrimTrue);
    // The elapsed time counts from the partner's release, not from the start of the wait: (106 -
    // 104) * 0.5 = 1.0, although the first person began at frame 100.
    EXPECT_FLOAT_EQ(elapsed, 1.0f) << "two frames after b's release";
    // Once both are released neither may keep a sync object, or the next joint start would find a
    // stale partner.
    EXPECT_EQ(a->GetSyncObject(), nullptr);
    EXPECT_EQ(b->GetSyncObject(), nullptr);

    // Alone: six frames of half a second.
    a->SetTemp(1, b->GetID());
    constexpr signed char kTemp1 = 3;
    int frames = 0;
    int result = TreeTav::kPrimWait;
    // The limit of 20 frames makes a handshake that never ends fail the test instead of hanging
    // it.
    while (result == TreeTav::kPrimWait && frames < 20)
    {
        ++_framecount;
        result = a->SyncObjectIsReady(kTemp1, nullptr);
        ++frames;
    }
    // Giving up answers true, not an error, so the person carries on alone. Six frames of 0.5 make
    // the three seconds.
    EXPECT_EQ(result, TreeTav::kPrimTrue);
    EXPECT_EQ(frames, 6);
    a->SetTemp(2, 0);
    EXPECT_EQ(a->SyncObjectIsReady(4, &elapsed), TreeTav::kPrimError) << "no partner";
    _framecount = savedFrame;
    _dt = savedDt;
}

} // namespace
} // namespace autotest

namespace autotest
{
namespace
{

// The game shell's answers that permission reads.
class Shell : public Simulation::CommodityServices
{
public:
    // Both answers are no by default, so a case that touches neither describes ordinary play.
    bool StressTestAppAutonomy() override { return stress; }
    bool IsIntroCameraRunning() override { return introCamera; }
    bool stress = false;
    bool introCamera = false;
};

// One row of the permission table. The function changes the state it is handed, and the row then
// names both outputs of TestAutonomy: the code it returns and the flag it writes. In the table, 1
// goes with a yes, 0 with a refusal and 2 with the intro camera, which also refuses.
struct PermissionCase
{
    const char* name;
    std::function<void(cXPerson*, regtest::World&, Shell&, cSimulator&, InteractorModule::PersonControl&)> set;
    int result;
    bool allowed;
};

class Permission : public Autonomy, public testing::WithParamInterface<PermissionCase>
{
protected:
    // The services and the direct interactor point at locals of the test body, so they are taken
    // out here. The manager goes back to initialized, which the Interactors test relies on.
    ~Permission() override
    {
        Simulation::SetCommodityServices(nullptr);
        InteractorModule::PersonInteractors::GetSingleton().SetDirectInteractor(nullptr);
        InteractorModule::PersonInteractors::GetSingleton().SetInitialized(true);
    }
};

TEST_P(Permission, DecidesWhetherAutonomyMayRun)
{
    Shell shell;
    Simulation::SetCommodityServices(&shell);
    InteractorModule::PersonControl direct;
    cXPerson* person = AddPerson();
    // The setup runs after the person is added, because some rows move it, give it an action or
    // select it.
    GetParam().set(person, world, shell, simulator, direct);
    // Starts as the opposite of the expected flag, so a call that forgot to write it would fail
    // every row.
    bool allowed = !GetParam().allowed;
    EXPECT_EQ(person->GetFBA().TestAutonomy(allowed), GetParam().result);
    EXPECT_EQ(allowed, GetParam().allowed);
    world.selected = nullptr;
}

using Direct = InteractorModule::PersonControl;
using Manager = InteractorModule::PersonInteractors;

// The first row changes nothing and is allowed; the others depart from it just far enough to reach
// one condition, and the row's name becomes the test's name, so a failure points at the rule
// concerned.
INSTANTIATE_TEST_SUITE_P(
    Table, Permission,
    testing::Values(
        PermissionCase{"Free", [](cXPerson*, regtest::World&, Shell&, cSimulator&, Direct&) {}, 1, true},
        PermissionCase{"Selected", [](cXPerson* p, regtest::World& w, Shell&, cSimulator&, Direct&) { w.selected = p; },
                       0, false},
        PermissionCase{"SelectedUnderStressTestWithoutInteractor",
                       [](cXPerson* p, regtest::World& w, Shell& s, cSimulator&, Direct&) {
                           // A selected person is normally left to the player. Under the stress
                           // test that ban falls away when no direct interactor is installed.
                           w.selected = p;
                           s.stress = true;
                       },
                       1, true},
        PermissionCase{"SelectedUnderStressTestNotHandedOver",
                       [](cXPerson* p, regtest::World& w, Shell& s, cSimulator&, Direct& d) {
                           w.selected = p;
                           s.stress = true;
                           // An installed interactor that has not been made autonomous keeps its
                           // hold on the person, even under the stress test.
                           Manager::GetSingleton().SetDirectInteractor(&d);
                       },
                       0, false},
        PermissionCase{"SelectedUnderStressTestHandedOver",
                       [](cXPerson* p, regtest::World& w, Shell& s, cSimulator&, Direct& d) {
                           w.selected = p;
                           s.stress = true;
                           // This call is the one difference from the row before, and it turns the
                           // refusal into a yes.
                           d.SetAutonomous();
                           Manager::GetSingleton().SetDirectInteractor(&d);
                       },
                       1, true},
        PermissionCase{"OutOfTheWorld",
                       [](cXPerson* p, regtest::World&, Shell&, cSimulator&, Direct&) {
                           // Locations are in sixteenths of a tile, so -16 is one whole tile
                           // before the origin on both axes.
                           p->SetLocation(FTilePt{-16, -16}, 1);
                       },
                       0, false},
        PermissionCase{"IntroCameraWaits",
                       [](cXPerson*, regtest::World&, Shell& s, cSimulator&, Direct&) { s.introCamera = true; }, 2,
                       false},
        PermissionCase{"PersonData17",
                       [](cXPerson* p, regtest::World&, Shell&, cSimulator&, Direct&) {
                           p->SetPersonData(FBA::kMayChooseEntry, 0);
                       },
                       0, false},
        PermissionCase{"OverrideOff",
                       [](cXPerson*, regtest::World&, Shell&, cSimulator& s, Direct&) {
                           // 0 refuses outright and 1 allows outright. The fixture's own value is
                           // neither: under it the plain case is allowed, yet the case with the
                           // interactors not up is refused.
                           s.SetGlobal(FBA::kFreeWillOverrideGlobal, 0);
                       },
                       0, false},
        PermissionCase{"OverrideOnBeforeTheInteractors",
                       [](cXPerson*, regtest::World&, Shell&, cSimulator& s, Direct&) {
                           // The override must be read first. The two settings that follow would
                           // each refuse by themselves, as the next two rows show, and still the
                           // answer is yes.
                           s.SetGlobal(FBA::kFreeWillOverrideGlobal, 1);
                           s.SetGlobal(FBA::kClassicFreeWillGlobal, 0);
                           Manager::GetSingleton().SetInitialized(false);
                       },
                       1, true},
        PermissionCase{"InteractorsNotUp",
                       [](cXPerson*, regtest::World&, Shell&, cSimulator&, Direct&) {
                           Manager::GetSingleton().SetInitialized(false);
                       },
                       0, false},
        PermissionCase{"ClassicFreeWillOff",
                       [](cXPerson*, regtest::World&, Shell&, cSimulator& s, Direct&) {
                           s.SetGlobal(FBA::kClassicFreeWillGlobal, 0);
                       },
                       0, false},
        PermissionCase{"TeleportWaitsForTheQueue",
                       [](cXPerson* p, regtest::World&, Shell&, cSimulator&, Direct&) {
                           // The current action must run to its end, so the teleport asked for
                           // below cannot happen yet and stays pending; autonomy is refused for as
                           // long as it does.
                           Interaction mustRun(p, p, 0, 10);
                           mustRun.SetMustRun(true);
                           p->SetCurrentAction(mustRun);
                           p->Teleport(EVec3(5.0f, 5.0f, 0.0f), false, false, false, false, nullptr, false);
                       },
                       0, false},
        PermissionCase{
            "JustSwitchedAway",
            [](cXPerson* p, regtest::World&, Shell&, cSimulator&, Direct&) { p->GetFBA().SetNextAutonomyUpdate(); }, 0,
            false}),
    [](const testing::TestParamInfo<PermissionCase>& row) { return std::string(row.param.name); });

} // namespace
} // namespace autotest

namespace autotest
{
namespace
{

// A household that lives on the lot and has just moved in.
class Home : public AutonomyServices
{
public:
    AbstractLot* GetHomeLot(cXPerson*) override { return home; }
    bool JustMovedIntoHome(cXPerson*) override { return movedIn; }
    // Null means the person has no home, which the test of the beds starts from.
    AbstractLot* home = nullptr;
    bool movedIn = true;
};

TEST_F(Autonomy, ANewHomeIsExploredFirst)
{
    Home home;
    SetAutonomyServices(&home);
    cXObject* fridge = AddObject(kFridge, 2, 2);
    AddObject(kBed, 6, 6);
    AddObject(kTv, 7, 2);
    cXPerson* person = AddPerson();
    // The home can be filled in only now, because the lot is read from the person just added.
    home.home = person->GetCurrentLot();
    person->TreeTav::Reset(&tavTrees, kAutonomyTree);
    StackElem* frame = person->GetCurElem();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(person->TryElement(frame, kFindBestAction, nullptr), TreeTav::kPrimTrue);
    // Exploring is an entry on the person itself, so the stack object is the person, and the
    // object to look at travels as the first of four parameters.
    EXPECT_EQ(person->GetData(FBA::kChosenEntryField), FBA::kExploreEntry);
    EXPECT_EQ(frame->stackObject, person->GetID());
    ASSERT_EQ(frame->GetNbParams(), 4);
    // Three of the five first motives are drawn, so one of the three objects
    // serves one of them.
    const cXObject* explored = cXObject::GetObjectFromID(frame->params[0]);
    ASSERT_NE(explored, nullptr);
    EXPECT_NE(explored, person);

    // With the flag off, the same primitive falls back to an ordinary choice: hunger is the motive
    // left, so the fridge's entry 0 is expected.
    home.movedIn = false;
    person->TreeTav::Reset(&tavTrees, kAutonomyTree);
    // The reset rebuilds the stack, so the frame has to be fetched again; the pointer from the
    // first half may no longer be used.
    frame = person->GetCurElem();
    Commodities(person).SetCommodity(Simulation::kMotiveHunger, -100.0f);
    for (auto kind :
         {Simulation::kMotiveBladder, Simulation::kMotiveEnergy, Simulation::kMotiveHygiene, Simulation::kMotiveFun})
        Commodities(person).RemoveCommodity(kind);
    EXPECT_EQ(person->TryElement(frame, kFindBestAction, nullptr), TreeTav::kPrimTrue);
    EXPECT_EQ(person->GetData(FBA::kChosenEntryField), 0);
    EXPECT_EQ(frame->stackObject, fridge->GetID());
}

TEST_F(Autonomy, BedsAreRankedAndTheBestIsRemembered)
{
    Home home;
    SetAutonomyServices(&home);
    cXObject* bed = AddObject(kBed, 6, 6);
    cXObject* sofa = AddObject(kBed, 7, 7);
    cXObject* fridge = AddObject(kFridge, 2, 2);
    bed->SetData(FBA::kObjectFunctionField, FBA::kFunctionBed);
    sofa->SetData(FBA::kObjectFunctionField, FBA::kFunctionSofa);
    // The function field alone does not make a bed: an object that advertises no sleep ranks 0
    // whatever the field says.
    fridge->SetData(FBA::kObjectFunctionField, FBA::kFunctionBed); // offers no sleep
    cXPerson* person = AddPerson();
    FBA& fba = person->GetFBA();
    for (auto [object, rank] : {std::pair{bed, 4}, {sofa, 2}, {fridge, 0}})
    {
        // A copy is handed over, so the test's own pointer stays the same whatever the call does
        // with its argument.
        cXObject* place = object;
        EXPECT_EQ(fba.ScoreBedOrSofa(place), rank) << object->GetGUID();
    }
    EXPECT_EQ(fba.GetBestBedOrSofa(), nullptr) << "no home";
    home.home = person->GetCurrentLot();
    // Once a home is known, the search picks the bed at 4 over the sofa at 2 and stores its id
    // with the neighbor, which the next line reads back.
    EXPECT_EQ(fba.GetBestBedOrSofa(), bed);
    EXPECT_EQ(person->GetNeighbor()->GetNeighborPersonData(FBA::kBedEntry), bed->GetID());
    cXObject* place = bed;
    // Being remembered lifts the bed from 4 to 5, so it would now beat another bed that ranks 4
    // and the person keeps to the same one.
    EXPECT_EQ(fba.ScoreBedOrSofa(place), 5) << "the remembered bed";
}

} // namespace
} // namespace autotest

namespace autotest
{
namespace
{

// A job at the desk, and persons one may talk to.
class Career : public AutonomyServices
{
public:
    // There is a first job from 9 to 17 and no second one. The hours are written even when the
    // answer is no, so a caller has to go by the return value.
    bool GetJob(cXPerson*, bool second, int& start, int& length) override
    {
        start = 9;
        length = 8;
        return !second && employed;
    }
    unsigned int GetWorkplaceGUID(cXPerson*, bool) override { return kDesk; }
    // While friendly is null no partner qualifies, which is how the social test gets its empty
    // neighborhood.
    bool CanSocializeWith(cXPerson*, cXPerson* other) override { return other == friendly; }
    float CalculateDesireToSocializeWith(cXPerson*, cXPerson*) override { return 10.0f; }
    // Agrees to any pair it is asked about, so CanSocializeWith is the one filter on partners.
    bool GetHighestScoringInteractionForAutonomy(cXPerson* person, cXPerson* partner, Interaction& out) override
    {
        out = Interaction(person, partner, FBA::kSocialEntry, 0);
        return true;
    }
    bool employed = true;
    cXPerson* friendly = nullptr;
};

TEST_F(Autonomy, WorkIsTheWorkplacesFirstEntryThatAdvertisesIt)
{
    Career career;
    SetAutonomyServices(&career);
    cXObject* desk = AddObject(kDesk, 8, 8);
    cXPerson* person = AddPerson();
    FBA& fba = person->GetFBA();
    fba.SetNeed(Simulation::kMotiveWork);
    Interaction out;
    ASSERT_TRUE(fba.FindBestInteraction(out));
    EXPECT_EQ(out.GetObject(), desk);
    // The search goes to the desk by the workplace's GUID and stops at entry 3, the first there
    // that advertises work.
    EXPECT_EQ(out.GetEntryIndex(), 3);
    EXPECT_EQ(out.GetPriority(), 2);
    // Going to work leaves the record of the last object used untouched.
    EXPECT_EQ(fba.GetLastObjectID(), 0);

    // Out of reach for autonomy: the work need is marked met and the needs
    // are chosen anew.
    Commodities(person).AddCommodity(Simulation::kMotiveWork);
    Commodities(person).SetCommodity(Simulation::kMotiveWork, -50.0f);
    desk->SetData(kFieldCountdown, 3);
    fba.SetNeed(Simulation::kMotiveWork);
    Interaction refused;
    EXPECT_FALSE(fba.FindBestInteraction(refused));
    // Filling the motive takes the pressure off a need that nothing can serve at the moment;
    // otherwise the person would pick work again and fail again.
    EXPECT_FLOAT_EQ(Commodities(person).GetCommodity(Simulation::kMotiveWork), 100.0f);
    EXPECT_NE(fba.GetNeed(), Simulation::kMotiveWork);
}

TEST_F(Autonomy, ASocialNeedFindsAPartnerNearbyOrIsMet)
{
    Career career;
    SetAutonomyServices(&career);
    cXPerson* person = AddPerson(3, 3);
    cXPerson* other = AddPerson(5, 5);
    Commodities(person).AddCommodity(Simulation::kMotiveSocial);
    Commodities(person).SetCommodity(Simulation::kMotiveSocial, -60.0f);
    FBA& fba = person->GetFBA();
    fba.SetNeed(Simulation::kMotiveSocial);
    Interaction none;
    EXPECT_FALSE(fba.FindBestInteraction(none)) << "nobody to talk to";
    // As with work, a need that finds no one is marked as met, here going from -60 to 100.
    EXPECT_FLOAT_EQ(Commodities(person).GetCommodity(Simulation::kMotiveSocial), 100.0f);

    career.friendly = other;
    // The need is set again because the failed search may have left another one. The motive is
    // still at 100, so the search follows the recorded need and not the motive's value.
    fba.SetNeed(Simulation::kMotiveSocial);
    Interaction out;
    ASSERT_TRUE(fba.FindBestInteraction(out));
    EXPECT_EQ(out.GetObject(), other);
    EXPECT_EQ(out.GetEntryIndex(), FBA::kSocialEntry);
}

} // namespace
} // namespace autotest

namespace autotest
{
namespace
{

// The person's step asks autonomy whether to give up what it does; a yes
// replaces the queue with the new interaction, pushed to the head.
TEST_F(Autonomy, TheStepHandsAnUrgentNeedToTheQueue)
{
    cXObject* bed = AddObject(kBed, 6, 6);
    cXObject* tv = AddObject(kTv, 7, 2);
    cXPerson* person = AddPerson();
    Commodities(person).SetCommodity(Simulation::kMotiveFun, -100.0f);
    // The person is in bed for its energy, a need that may give way, while fun is at its most
    // urgent.
    person->GetFBA().SetNeed(Simulation::kMotiveEnergy);
    person->SetCurrentAction(Interaction(person, bed, 0, 0));
    person->TreeTav::Reset(&tavTrees, kWaitTree);
    // The clock has not moved since the action began, so this step must leave the bed alone
    // despite the urgent motive.
    person->Simulate(1);
    EXPECT_EQ(person->GetCurrentAction()->GetObject(), bed) << "too early for a change check";

    town.SetNowSeconds(town.NowSeconds() + FBA::kChangeCheckSeconds);
    person->Simulate(2);
    bool queued = false;
    // The order of the queue is left open: each action is either the new one for the television,
    // at priority 2 and pushed to the head, or an old one already cancelled.
    for (int i = 0; i < person->CountActions(true); ++i)
    {
        const Interaction* action = person->GetIndAction(i, true);
        if (action->GetObject() == tv)
        {
            queued = true;
            EXPECT_EQ(action->GetPriority(), 2);
            EXPECT_TRUE(action->GetPushToHead());
        }
        else
            EXPECT_TRUE(action->GetCancelled()) << "the old action gives way";
    }
    // Needed because the loop would also pass on an empty queue, or on one holding nothing but
    // cancelled actions.
    EXPECT_TRUE(queued);
}

} // namespace
} // namespace autotest

namespace autotest
{
namespace
{

TEST(Interactors, OneTileInEachDirectionAndThePlainWall)
{
    // Odd directions are the diagonals, and opposite directions are four apart: 1 is (1, -1) and 5
    // is (-1, 1).
    const std::pair<int, int> steps[8] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    for (int direction = 0; direction < 8; ++direction)
    {
        // Different starting values for x and y would expose a swap of the two.
        int x = 10;
        int y = 20;
        InteractorModule::OffsetCoordsInDirection(direction, x, y);
        EXPECT_EQ(std::make_pair(x - 10, y - 20), steps[direction]) << direction;
    }
    EXPECT_TRUE(InteractorModule::IsNormalStyle(1));
    EXPECT_FALSE(InteractorModule::IsNormalStyle(0));
    EXPECT_FALSE(InteractorModule::IsNormalStyle(2));
    const InteractorModule::PersonInteractors& manager = InteractorModule::PersonInteractors::GetSingleton();
    EXPECT_TRUE(manager.IsInitialized());
    EXPECT_EQ(manager.GetPlayerInteractor(0, InteractorModule::kDirectControl), nullptr);
}

} // namespace
} // namespace autotest

namespace autotest
{
namespace
{

// The advertised 50 plus what the desire curve gains from the person's
// value up by 50: a quarter of the curve's span at -100, nothing once full.
TEST_F(Autonomy, AnAdvertisementIsWorthItsAmountAndTheDesireItMeets)
{
    cXObject* tv = AddObject(kTv, 7, 2);
    cXPerson* person = AddPerson();
    const Interaction watch(person, tv, 0, 0);
    // The curve spans 1 over the 200 points from -100 to 100, so 50 points are worth 0.25. At 100
    // the value cannot rise further, and the advertised 50 stands alone.
    for (auto [value, score] : {std::pair{-100.0f, 50.25f}, {100.0f, 50.0f}})
    {
        Commodities(person).SetCommodity(Simulation::kMotiveFun, value);
        EXPECT_FLOAT_EQ(watch.ScoreInteraction(person, Simulation::kMotiveFun), score) << value;
    }
}

} // namespace
} // namespace autotest

namespace autotest
{
namespace
{

// A person just teleported jumps straight to the next thing it chooses on
// its lot, unless the selected person is near enough to see it. The
// selected person stands far beyond this small world.
struct JumpCase
{
    const char* name;
    bool teleported;
    bool selected;
    // Used for both x and y, and ignored when nobody is selected.
    int selectedTile;
    bool jumps;
};

// The lot on a grid of tiles, so that a teleport finds a free one.
class TiledLotGrid : public worldtest::FakeWorldGrid
{
public:
    // Questions about lots go to the LotGrid member, and the rest is inherited from the fake grid,
    // so a tile found for the teleport is judged by the same lot the fixture uses.
    int GetLotIDAt(const EVec3& p) const override { return lot.GetLotIDAt(p); }
    LotGrid lot;
};

class JumpToTheChoice : public Autonomy, public testing::WithParamInterface<JumpCase>
{
protected:
    JumpToTheChoice() = default;
    // The selected person belongs to this test's world, so the pointer is cleared before the next
    // test can read it.
    ~JumpToTheChoice() override { world.selected = nullptr; }
    TiledLotGrid tiles;
};

TEST_P(JumpToTheChoice, OnlyWhereTheSelectedPersonCannotSee)
{
    const JumpCase& c = GetParam();
    // The fridge is six tiles from the person on both axes, so ending up beside it can only be the
    // result of a jump.
    cXObject* fridge = AddObject(kFridge, 8, 8);
    cXPerson* person = AddPerson(2, 2);
    person->SetData(kFieldPlacementFlags, 0x3);
    person->SetData(4, 1);
    if (c.selected)
        world.selected = AddPerson(c.selectedTile, c.selectedTile);
    Commodities(person).SetCommodity(Simulation::kMotiveHunger, -80.0f);
    person->SetTeleportOnNextInteraction(c.teleported);
    EXPECT_EQ(Choose(person), fridge->GetID()) << "the choice runs either way";
    // The shift turns sixteenths of a tile into whole tiles, and 8 is the fridge's tile.
    const int dx = (person->GetLocation().x >> 4) - 8;
    const int dy = (person->GetLocation().y >> 4) - 8;
    // The larger of the two distances is at most 1 on the fridge's tile and the eight around it,
    // so any free neighbor counts as arrival.
    EXPECT_EQ(std::max(std::abs(dx), std::abs(dy)) <= 1, c.jumps) << dx << " " << dy;
    // Without a jump the person must still be exactly on its starting tile; running the chosen
    // action does not move it.
    EXPECT_EQ((person->GetLocation().x >> 4) == 2 && (person->GetLocation().y >> 4) == 2, !c.jumps);
    // The request is used up by the choice even where the jump was refused, so it cannot surface
    // at some later interaction.
    EXPECT_FALSE(person->GetTeleportOnNextInteraction()) << "the request is spent";
    EXPECT_FALSE(person->IsTeleportPending());
}

// One row allows the jump, and each of the others breaks a single condition. Having nobody
// selected refuses it too: the rule wants a selected person who is far away, as at tile 60, and
// not merely nobody near. Tile 12 is four tiles from the fridge and counts as in sight.
INSTANTIATE_TEST_SUITE_P(Table, JumpToTheChoice,
                         testing::Values(JumpCase{"FarFromTheSelected", true, true, 60, true},
                                         JumpCase{"NotTeleported", false, true, 60, false},
                                         JumpCase{"InSightOfTheSelected", true, true, 12, false},
                                         JumpCase{"NobodySelected", true, false, 0, false}),
                         [](const testing::TestParamInfo<JumpCase>& row) { return std::string(row.param.name); });

} // namespace
} // namespace autotest
