/*
 * Tests the manager that schedules story updates, scores candidate actions and runs the best one,
 * together with combined actions and the random search for tavs and households. Most tests use a
 * town of two women whose one measurement wants half the tavs to be male, with a factory whose
 * actions only write their name to a list. An update copies the measurements for each candidate,
 * lets the candidate change its copies and scores the difference, so the real town stays the same
 * between updates. Mode, alarm, group attenuation and clock are shared state: tests set time and
 * seed first, then call the manager directly instead of waiting for the alarm.
 */
#include "simulation/life/story/StoryProgressionManager.h"

#include "simulation/base/common/SimServices.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/life/services/LifeServices.h"
#include "simulation/life/story/Demographic.h"
#include "simulation/life/story/JobActions.h"
#include "simulation/life/story/TavActions.h"
#include "tests/simulation/life/story/StoryTown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

using namespace storytest;
using tavsdisc::DemographicActionSourceRow;
using tavsdisc::DemographicTableSource;

// The town's share of males, best at one half: the only measurement, so
// every update asks it, and it asks for "Add Tav" either way.
DemographicTableSource GenderTable()
{
    // The wanted value climbs from 0 at no males to 1 at one half and falls back to 0 at all
    // males. One male among three tavs is a share of 1/3, which lies two thirds of the way up, so
    // his arrival gains 2/3.
    return {"DemographicGenderBalance",
            DemographicRowKind::kDensity,
            {{0, 0, 0.0f, 1.0f, "Add Tav", "Add Tav"}, {0.5f, 0, 1.0f}, {1, 0, 0.0f}}};
}

// A male arrives: on the copies he is counted, in the town only the count
// of executions changes, so every update finds the same town.
class MaleArrives : public StoryAction
{
public:
    // The list of executed names belongs to the fixture and must outlive the action; the name is
    // copied into a string.
    MaleArrives(const ActionTuning* tuning, std::vector<std::string>* executed, const char* name)
        : StoryAction(tuning), mExecuted(executed), mName(name)
    {
    }
    // The tests set valid and multiplier from outside to steer this action.
    bool IsValid() const override { return valid; }
    float GetMultiplier() override { return multiplier; }
    void UpdateDemographics(std::vector<Demographic*>& demographics) override
    {
        TavCreationSpec spec;
        spec.isMale = true;
        for (Demographic* demographic : demographics)
            demographic->Add(spec);
    }
    void Execute() override { mExecuted->push_back(mName); }

    bool valid = true;
    float multiplier = 1.0f;

private:
    std::vector<std::string>* mExecuted;
    std::string mName;
};

// Makes the same recording action for both names, so the list shows which name ran and in what
// order.
class Arrivals : public StoryActionFactory
{
public:
    explicit Arrivals(std::vector<std::string>* executed) : mExecuted(executed) {}
    // Adds to the keys already in the vector and leaves those in place.
    void GetActionKeys(std::vector<const char*>& keys) override { keys.insert(keys.end(), {"Add Tav", "Kill Tav"}); }
    StoryAction* CreateAction(const char* key, const ActionTuning* tuning) override
    {
        return new MaleArrives(tuning, mExecuted, key);
    }

private:
    std::vector<std::string>* mExecuted;
};

class StoryManager : public StoryTown
{
protected:
    StoryManager() : StoryTown({lifetest::Levels(1, 10)})
    {
        FamilyImpl* household = Household(2);
        // Gender 1 is female here, so the share of males starts at 0, the farthest from the wanted
        // half.
        for (int i = 0; i < 2; ++i)
            Tav(household, kAdultDays).SetNeighborPersonData(Neighbor::kGender, 1);
    }

    // The manager with "Add Tav" and "Kill Tav" made by the test's factory.
    StoryProgressionManager& Arriving(float weight, int group = 3, float maximumDelay = 2.0f,
                                      std::vector<DemographicTableSource> tables = {GenderTable()})
    {
        // Only "Add Tav" takes its weight, group and delay from the test. "Kill Tav" is tuned so
        // that it can be created, but the gender table never asks for it.
        StoryProgressionManager& manager =
            Manager({{"Add Tav", weight, group, 0.0f, maximumDelay}, {"Kill Tav", 1.0f, 1, 0.0f, -1.0f}}, tables);
        // Registered after the manager is made, so that these actions take the place of its own
        // for both names. Tests that cast an action to MaleArrives depend on this.
        manager.RegisterFactory(new Arrivals(&executed));
        return manager;
    }
    // Gives -1 when no alarm is pending. The remainder is checked first, because the division
    // would hide an alarm that is not a whole number of hours away.
    static int HoursUntilAlarm(const StoryProgressionManager& manager)
    {
        const Alarm* alarm = GetAlarmManager()->FindAlarm(manager.GetAlarmId());
        if (!alarm)
            return -1;
        const int seconds = GameTime::Now().GetDeltaSeconds(alarm->GetAlarmTime());
        EXPECT_EQ(seconds % 3600, 0);
        return seconds / 3600;
    }

    std::vector<std::string> executed;
};

TEST_F(StoryManager, TheNightlyUpdateFallsBetweenHalfPastMidnightAndHalfPastOne)
{
    StoryProgressionManager& manager = Arriving(1.0f);
    EXPECT_EQ(manager.GetMode(), kModeInfrequent);
    EXPECT_FLOAT_EQ(manager.GetDelayMultiplier(), 1.0f);
    EXPECT_NE(manager.GetAlarmId(), kInvalidAlarmId) << "made, it waits for the night";
    const struct
    {
        int hour;
        int minute;
        int hours;
    } kCases[] = {{14, 10, 11}, {14, 40, 10}, {23, 40, 1}, {0, 20, 1}, {0, 30, 24}, {0, 40, 24}, {6, 30, 18}};
    // Delays are whole hours, at least one, that land from 00:30 up to but not including 01:30.
    // From 14:10 eleven hours give 01:10, and from 14:40 ten give 00:40. At 00:30 one hour would
    // reach 01:30, just outside, so the update waits a full 24.
    for (const auto& c : kCases)
    {
        SetTimeOfDay(c.hour, c.minute);
        manager.ScheduleInfrequent();
        EXPECT_EQ(HoursUntilAlarm(manager), c.hours) << c.hour << ":" << c.minute;
        EXPECT_EQ(GetAlarmManager()->GetAlarmCount(), 1) << "the pending alarm is replaced";
    }
    manager.ScheduleFrequent();
    EXPECT_EQ(HoursUntilAlarm(manager), 1);
    manager.SetMode(kModeOff);
    EXPECT_FLOAT_EQ(manager.GetDelayMultiplier(), 0.0f);
    manager.SetMode(kModeFrequent);
    // Delays pass 60 times faster in this mode, and the update comes within the hour instead of at
    // night.
    EXPECT_FLOAT_EQ(manager.GetDelayMultiplier(), 60.0f);
    EXPECT_EQ(HoursUntilAlarm(manager), 1);
}

TEST_F(StoryManager, AGoodUpdateIsFollowedUpAnHourLaterByItsScore)
{
    // The gain of one male among two females is 2/3 of the weight; the
    // weights give best scores of about 0.5, well above 1 and none.
    const struct
    {
        float weight;
        float best;
        // The chance of a follow-up is 0.8 times the best score, with the score capped at 1: 0.5
        // gives 0.4, and anything above 1 gives 0.8. The best of 100 only marks the row whose
        // score has to be at least 1.
        double followUps;
    } kCases[] = {{0.108867f, 0.5f, 0.4}, {10.0f, 100.0f, 0.8}, {0.0f, 0.0f, 0.0}};
    for (const auto& c : kCases)
    {
        // In group 0 with a delay of -1 the action is not held back by its earlier runs, so all
        // 600 updates see the same best score.
        StoryProgressionManager& manager = Arriving(c.weight, 0, -1.0f);
        int followUps = 0;
        constexpr int kUpdates = 600;
        for (int i = 0; i < kUpdates; ++i)
        {
            // A new seed for each update varies the draws, while the whole run stays repeatable.
            SeedRand(static_cast<unsigned>(i + 1));
            // The result says whether a follow-up is wanted, not whether an action ran.
            followUps += manager.TryOneAction() ? 1 : 0;
            if (c.best < 1.0f)
                ASSERT_NEAR(manager.GetLastBestScore(), c.best, 0.01f) << c.weight;
            else
                ASSERT_GE(manager.GetLastBestScore(), 1.0f);
        }
        // With 600 draws at 0.4 the standard deviation is about 0.02, so 0.06 allows three of
        // them.
        EXPECT_NEAR(followUps / static_cast<double>(kUpdates), c.followUps, 0.06) << c.weight;
        EXPECT_EQ(executed.empty(), c.best == 0.0f) << "nothing scores, nothing runs";
        // The next row's factory writes to the same list, so it has to start empty.
        executed.clear();
    }
}

TEST_F(StoryManager, TheAlarmUpdatesShufflesOncePerNightAndSchedulesTheNext)
{
    StoryProgressionManager& manager = Arriving(10.0f, 0, -1.0f);
    SetTimeOfDay(0, 30);
    manager.ScheduleInfrequent();
    ASSERT_TRUE(manager.IsShufflePending());
    // Updates that keep scoring are followed up within the hour until the
    // draw says no; then the next night.
    SeedRand(11);
    int hoursSeen = 0;
    // Each update has a chance of 0.8 to be followed up, so the loop normally ends well before 20.
    // The bound keeps it finite if the draws never say no.
    for (int update = 0; update < 20 && hoursSeen != 24; ++update)
    {
        Alarm* alarm = GetAlarmManager()->FindAlarm(manager.GetAlarmId());
        ASSERT_NE(alarm, nullptr);
        // The alarm is delivered by hand and the clock stays at 00:30, which is why the next night
        // is exactly 24 hours away.
        manager.OnAlarmReceive(alarm);
        // Together with the check on the pending shuffle below, this requires the first update to
        // be followed up. The seed above has to give that draw.
        EXPECT_FALSE(manager.IsShufflePending() && update == 0);
        hoursSeen = HoursUntilAlarm(manager);
        EXPECT_TRUE(hoursSeen == 1 || hoursSeen == 24) << hoursSeen;
        // A new shuffle becomes due only when the next night is scheduled; follow-ups within one
        // night do not ask for another.
        EXPECT_EQ(manager.IsShufflePending(), hoursSeen == 24);
    }
    EXPECT_EQ(hoursSeen, 24);
    EXPECT_FALSE(executed.empty());

    // In author mode an alarm does nothing and nothing is scheduled.
    storyHouseholds.author = true;
    const std::size_t ran = executed.size();
    const unsigned int pending = manager.GetAlarmId();
    manager.OnAlarmReceive(GetAlarmManager()->FindAlarm(pending));
    EXPECT_EQ(executed.size(), ran);
    EXPECT_EQ(manager.GetAlarmId(), pending);
    manager.ScheduleNextUpdate(3);
    // A request for 3 hours leaves the old alarm at 24 untouched.
    EXPECT_EQ(HoursUntilAlarm(manager), 24) << "the author's game schedules nothing";
    GetAlarmManager()->RemoveAlarm(pending);
    // The old manager reference must not be used from here on. The new manager is made while
    // author mode is on, so it starts without an alarm.
    StoryProgressionManager::Destroy();
    StoryProgressionManager& authored = Arriving(10.0f);
    EXPECT_EQ(authored.GetAlarmId(), kInvalidAlarmId);
}

TEST_F(StoryManager, AnExecutedActionHoldsItsGroupBackUntilTheDelayHasPassed)
{
    StoryProgressionManager& manager = Arriving(10.0f);
    // The vector is indexed by group number, so its size is the highest tuned group plus one.
    ASSERT_EQ(manager.GetAttenuation().size(), 4u) << "groups 0 to 3";
    SetTimeOfDay(1, 0);
    SeedRand(5);
    manager.TryOneAction();
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_FLOAT_EQ(manager.GetAttenuation()[3], 0.5f);
    EXPECT_FLOAT_EQ(manager.GetAttenuation()[1], 0.0f);

    // Mode 1: a game day brings it back to nothing.
    AdvanceMinutes(12 * 60);
    manager.DecayAttenuation();
    // In this mode attenuation falls by 0.5 in a game day, so twelve hours take off 0.25.
    EXPECT_FLOAT_EQ(manager.GetAttenuation()[3], 0.25f);
    AdvanceMinutes(12 * 60);
    manager.DecayAttenuation();
    EXPECT_FLOAT_EQ(manager.GetAttenuation()[3], 0.0f);

    // Mode 2: 24 game minutes.
    manager.GetAttenuation()[3] = 0.5f;
    manager.SetMode(kModeFrequent);
    // At 60 times the speed, 12 minutes count as 720, the same twelve hours as above.
    AdvanceMinutes(12);
    manager.DecayAttenuation();
    EXPECT_NEAR(manager.GetAttenuation()[3], 0.25f, 1e-4f);
    AdvanceMinutes(12);
    manager.DecayAttenuation();
    EXPECT_NEAR(manager.GetAttenuation()[3], 0.0f, 1e-4f);

    // Mode 0: never.
    manager.GetAttenuation()[3] = 0.5f;
    manager.SetMode(kModeOff);
    // The delay multiplier is 0 in this mode, so even five days take nothing off.
    AdvanceMinutes(5 * 24 * 60);
    manager.DecayAttenuation();
    EXPECT_FLOAT_EQ(manager.GetAttenuation()[3], 0.5f);
}

TEST_F(StoryManager, AFullyAttenuatedGroupScoresNothingAndNeverRuns)
{
    StoryProgressionManager& manager = Arriving(10.0f);
    // Switching decay off keeps the attenuation at the value set by hand.
    manager.SetMode(kModeOff);
    // 1.5 covers a group pushed past full attenuation: the score must stop at 0 and not turn
    // negative.
    for (float attenuation : {1.0f, 1.5f})
    {
        manager.GetAttenuation()[3] = attenuation;
        SeedRand(3);
        EXPECT_FALSE(manager.TryOneAction());
        EXPECT_FLOAT_EQ(manager.GetLastBestScore(), 0.0f);
        EXPECT_TRUE(executed.empty()) << attenuation;
    }
    // Anything short of 1 leaves part of the score, and that is enough for the action to run.
    manager.GetAttenuation()[3] = 0.9f;
    SeedRand(3);
    manager.TryOneAction();
    EXPECT_EQ(executed.size(), 1u);
}

TEST_F(StoryManager, WithoutMeasurementsThereAreNoCandidates)
{
    // An empty table list leaves no measurement to ask for an action, so even a tuned and
    // registered action never comes up.
    StoryProgressionManager& manager = Arriving(10.0f, 3, 2.0f, {});
    EXPECT_TRUE(manager.GetDemographics().GetDemographics().empty());
    std::vector<StoryAction*> actions;
    manager.GetDemographics().GenerateActions(actions);
    EXPECT_TRUE(actions.empty());
    EXPECT_FALSE(manager.TryOneAction());
    EXPECT_TRUE(executed.empty());
}

TEST_F(StoryManager, CandidatesComeFiftyAtMostAndEachUpdateCopiesTheMeasurements)
{
    StoryProgressionManager& manager = Arriving(10.0f);
    // The measurements have to be counted before they can ask for actions.
    manager.GetDemographics().Collect();
    std::vector<StoryAction*> actions;
    SeedRand(9);
    manager.GetDemographics().GenerateActions(actions);
    EXPECT_EQ(actions.size(), 50u) << "ten rounds of five";
    // The caller owns the generated actions.
    for (StoryAction* action : actions)
        delete action;
    SeedRand(9);
    manager.TryOneAction();
    EXPECT_EQ(manager.GetLastCloneCount(), 50) << "one valid measurement copied for each candidate";

    // The log names the action, its score and the error before.
    ASSERT_EQ(manager.GetLog().size(), 1u);
    const StoryProgressionManager::LogEntry& entry = manager.GetLog().back();
    EXPECT_EQ(entry.key, "Add Tav");
    EXPECT_GT(entry.score, 0.0f);
    // At a share of 0 the table gives 0 where 1 is the best, so the error is the full 1.
    EXPECT_FLOAT_EQ(entry.totalErrorBefore, 1.0f) << "no males where half are wanted";
    EXPECT_NE(entry.text.find("Add Tav"), std::string::npos);
    // Taking the log empties it, so the second call finds nothing. The entry above refers into
    // that log and is read before this.
    EXPECT_EQ(manager.TakeLog().size(), 1u);
    EXPECT_TRUE(manager.TakeLog().empty());
}

// The nightly update runs after midnight: its actions are dated by the
// calendar's day, not the day the game's clock began that morning.
TEST_F(StoryManager, TheLogDatesANightsActionByTheCalendar)
{
    StoryProgressionManager& manager = Arriving(10.0f);
    // Half past midnight after the game's second day.
    SetTimeOfDay(0, 30);
    SeedRand(9);
    // This is the follow-up draw and not proof of an action, so the seed has to be one that says
    // yes.
    ASSERT_TRUE(manager.TryOneAction());
    const std::string& text = manager.GetLog().back().text;
    // Finding the text at position 0 tests only the beginning; what follows the name is left open.
    EXPECT_EQ(text.rfind("story: 01-03 00:30 Add Tav: ", 0), 0u) << text;
}

TEST_F(StoryManager, ActionsAreMadeByNameWhenBothFactoryAndTuningExist)
{
    // The manager's own factories are used here, and just two actions get tuning. That separates a
    // missing factory from missing tuning.
    StoryProgressionManager& manager = Manager({{"Get Job (Adult)", 1.0f, 2, 0.0f, 1.0f}, {"Befriend", 1.0f, 9}}, {});
    EXPECT_EQ(manager.GetFactories().size(), 26u);
    for (const auto& [key, factory] : manager.GetFactories())
        EXPECT_TRUE(DemographicTuningTable::IsValidAction(key.c_str())) << key;
    EXPECT_EQ(manager.CreateAction("Quit Job (Adult)"), nullptr) << "no tuning";
    std::unique_ptr<StoryAction> befriend(manager.CreateAction("Befriend"));
    EXPECT_NE(dynamic_cast<ChangeRelationship*>(befriend.get()), nullptr);
    EXPECT_EQ(manager.CreateAction("Nothing"), nullptr);
    std::unique_ptr<StoryAction> job(manager.CreateAction("Get Job (Adult)"));
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->GetTuning()->GetName(), "Get Job (Adult)");
    EXPECT_EQ(dynamic_cast<GetJob*>(job.get()) != nullptr, true);
}

TEST_F(StoryManager, ACombinationNeedsBothActionsAndRunsThemInOrder)
{
    StoryProgressionManager& manager = Arriving(10.0f);
    const ActionTuning* tuning = manager.GetTuningTable().GetActionTuning("Add Tav");
    // "Have Baby" has no tuning in this manager, so the second action is null and the combination
    // has to cope with that.
    CombinationAction missing("Add Tav", "Have Baby", tuning);
    EXPECT_NE(missing.GetActionA(), nullptr);
    EXPECT_EQ(missing.GetActionB(), nullptr);
    EXPECT_FALSE(missing.IsValid());

    CombinationAction both("Add Tav", "Kill Tav", tuning);
    ASSERT_TRUE(both.IsValid());
    static_cast<MaleArrives*>(both.GetActionA())->multiplier = 2.0f;
    static_cast<MaleArrives*>(both.GetActionB())->multiplier = 0.25f;
    // The multipliers of the two actions are multiplied: 2.0 * 0.25 = 0.5.
    EXPECT_FLOAT_EQ(both.GetMultiplier(), 0.5f);
    static_cast<MaleArrives*>(both.GetActionA())->valid = false;
    EXPECT_FALSE(both.IsValid());
    // Execute does not ask about validity: the first action is invalid by now and both still run.
    // Callers have to check IsValid first.
    both.Execute();
    EXPECT_EQ(executed, (std::vector<std::string>{"Add Tav", "Kill Tav"}));
}

TEST_F(StoryManager, EachNewGameSchedulesTheManagerAgain)
{
    Simulation::LifeSimCareerServices careers;
    const SimServices saved = GetSimServices();
    SimServices services = saved;
    // The career services are in place before the singletons are made again below. They live on
    // this stack, so the saved services are put back at the end.
    services.career = &careers;
    SetSimServices(services);
    StoryProgressionManager& manager = Arriving(1.0f);
    const unsigned int first = manager.GetAlarmId();
    ASSERT_NE(GetAlarmManager()->FindAlarm(first), nullptr);

    GetNeighborhood()->Unload();
    Globs::ResetGameSingletons();
    Globs::InitGameSingletons();
    // The new game's simulator asked for the manager: the same one, with an
    // alarm in the new alarm manager.
    EXPECT_EQ(StoryProgressionManager::Get(), &manager);
    EXPECT_NE(manager.GetAlarmId(), first);
    EXPECT_NE(GetAlarmManager()->FindAlarm(manager.GetAlarmId()), nullptr);
    SetSimServices(saved);
}

// ---------------------------------------------------------------------------
// The search helpers

struct AnyTav
{
    // Accepts every tav, so that whatever is missing from the result was left out by the search
    // itself.
    bool IsValid(Neighbor*) const { return true; }
};

TEST_F(StoryManager, TheSearchKeepsToTheOtherHouseholdsOfTheTown)
{
    // Removes the fixture's two women, who would otherwise be found as well.
    GetNeighborhood()->Unload();
    FamilyImpl* played = Household(1);
    Neighbor& player = Tav(played, kAdultDays);
    Select(&player);
    Tav(dynamic_cast<FamilyImpl*>(GetNeighborhood()->BaseMakeNewFamily(false, 0)), kAdultDays);
    Tav(Household(LotsLayout::kOutOfTownLots[0]), kAdultDays);
    FamilyImpl* neighbours = Household(3);
    // A service tav in the same household as the neighbour shows that the search leaves out single
    // tavs and not just whole households.
    Tav(neighbours, kAdultDays).SetServiceNPCType(3);
    Neighbor& neighbour = Tav(neighbours, kAdultDays);

    std::set<Neighbor*> found;
    // One draw could miss a wrong tav by luck. Forty seeds collected in a set make it likely that
    // anyone who can be drawn turns up.
    for (unsigned seed = 1; seed <= 40; ++seed)
    {
        SeedRand(seed);
        found.insert(StoryAction::SelectRandomTavDescription(AnyTav{}));
    }
    EXPECT_EQ(found, (std::set<Neighbor*>{&neighbour}));

    struct NoTav
    {
        bool IsValid(Neighbor*) const { return false; }
    };
    // When no tav passes the filter, the search ends with null.
    EXPECT_EQ(StoryAction::SelectRandomTavDescription(NoTav{}), nullptr);
    struct AnyHousehold
    {
        bool IsValid(FamilyImpl*) const { return true; }
    };
    std::set<FamilyImpl*> drawn;
    for (unsigned seed = 1; seed <= 40; ++seed)
    {
        SeedRand(seed);
        drawn.insert(StoryAction::SelectRandomHousehold(AnyHousehold{}));
    }
    // Unlike the search for tavs, the search for households also draws the one living out of town.
    EXPECT_EQ(drawn.size(), 2u) << "out of town counts, the player's and the unusable do not";
    EXPECT_EQ(drawn.count(played), 0u);
    EXPECT_EQ(drawn.count(neighbours), 1u);
}

} // namespace
