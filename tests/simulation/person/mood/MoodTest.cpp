#include "simulation/person/mood/MoodManager.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/motives/EventManager.h"
#include "simulation/person/person/PersonManagers.h"
#include "simulation/person/services/MoodServices.h"
#include "tests/simulation/person/PersonFixture.h"

#include <gtest/gtest.h>

using namespace Simulation;
using Mood::MoodAxis;
using Mood::MoodManager;

namespace
{

class Screens : public MoodServices
{
public:
    bool IsSelectedPerson(const Neighbor* owner) override { return owner && owner->GetPerson() && selected; }
    bool ShowTutorial(int tutorial, const char* key) override
    {
        ++tutorialCalls;
        lastKey = key ? key : "";
        return MoodServices::ShowTutorial(tutorial, key);
    }
    bool selected = false;
    int tutorialCalls = 0;
    std::string lastKey;
};

class Moods : public persontest::Persons
{
protected:
    Moods()
    {
        simulator.Init();
        InstallPersonNeighborServices();
        Events::CreateEventManager();
        SetMoodServices(&screens);
        person = AddPerson(40);
        record = person->GetNeighbor();
    }
    ~Moods() override
    {
        registry.KillAllObjects();
        records.clear();
        SetMoodServices(nullptr);
        Events::DestroyEventManager();
        SetNeighborServices(nullptr);
    }

    MoodManager& Mood() { return *Mood::GetMoodManager(record); }
    // Long enough to ease any gap fully.
    void Settle() { Mood().UpdateMood(1000.0f, false); }
    void Advance(int seconds) { simulator.SetGameTime(GameTime::Now() + seconds); }

    AlarmManager alarms;
    Screens screens;
    cXPerson* person = nullptr;
    Neighbor* record = nullptr;
};

TEST_F(Moods, StateFromTheMoodAndItsLowestAxis)
{
    const struct
    {
        int axis;
        int effect;
        int mood;
        int state;
    } rows[] = {
        {2, -30, -30, 3}, {2, -60, -60, 4}, {1, -11, -11, 1}, {4, -51, -51, 8}, {3, -10, -10, 0},
        {5, 9, 9, 0},     {5, 10, 10, 9},   {0, 40, 40, 10},  {0, 75, 75, 11},
    };
    for (const auto& row : rows)
    {
        MoodManager mood(record);
        mood.AddEffect(static_cast<MoodAxis>(row.axis), row.effect);
        mood.UpdateMood(1000.0f, false);
        EXPECT_EQ(mood.GetMoodValue(), row.mood) << row.axis << " " << row.effect;
        EXPECT_EQ(mood.GetMoodState(), row.state) << row.axis << " " << row.effect;
        EXPECT_EQ(mood.IsInNegativeMood(), row.mood <= -10);
    }
}

TEST_F(Moods, ABadMoodLedByAxisZeroKeepsItsState)
{
    Mood().AddEffect(Mood::kMoodAxis1, -30);
    Settle();
    ASSERT_EQ(Mood().GetMoodState(), 1);
    Mood().RemoveEffect(Mood::kMoodAxis1, -30);
    Mood().AddEffect(Mood::kMoodAxis0, -60);
    Settle();
    EXPECT_EQ(Mood().GetMoodValue(), -60);
    EXPECT_EQ(Mood().GetMoodState(), 1);
}

TEST_F(Moods, TheMoodIsClampedAndEasedInProportion)
{
    Mood().AddEffect(Mood::kMoodAxis1, 150);
    Mood().AddEffect(Mood::kMoodAxis5, 100);
    Settle();
    EXPECT_EQ(Mood().GetMoodValue(), 200);
    Mood().AddEffect(Mood::kMoodAxis1, -400);
    Settle();
    EXPECT_EQ(Mood().GetMoodValue(), -100);

    // A gap of 10 in all, with a budget of 5: every axis goes half way.
    MoodManager mood(record);
    mood.AddEffect(Mood::kMoodAxis1, 6);
    mood.AddEffect(Mood::kMoodAxis3, -4);
    mood.UpdateMood(0.5f, false);
    EXPECT_FLOAT_EQ(mood.GetAxisValue(Mood::kMoodAxis1), 3.0f);
    EXPECT_FLOAT_EQ(mood.GetAxisValue(Mood::kMoodAxis3), -2.0f);
    EXPECT_EQ(mood.GetMoodValue(), 1);
    // Skipping the easing, or no time, moves nothing.
    mood.UpdateMood(10.0f, true);
    mood.UpdateMood(0.0f, false);
    EXPECT_FLOAT_EQ(mood.GetAxisValue(Mood::kMoodAxis1), 3.0f);
}

TEST_F(Moods, MarkerColourRanges)
{
    const struct
    {
        int mood;
        int range;
    } rows[] = {{-100, 0}, {-37, 0}, {-36, 1}, {0, 1}, {23, 1}, {24, 2}, {200, 2}};
    for (const auto& row : rows)
        EXPECT_EQ(MoodManager::FindGlimmetColorIndex(row.mood), row.range) << row.mood;

    // Only the selected person colours the marker.
    Mood().AddEffect(Mood::kMoodAxis2, -50);
    Settle();
    EXPECT_EQ(screens.glimmetColorChanges, 0);
    screens.selected = true;
    Mood().RemoveEffect(Mood::kMoodAxis2, -80);
    Settle();
    EXPECT_EQ(screens.glimmetColorChanges, 1);
    EXPECT_FLOAT_EQ(screens.glimmetColor[1], 1.0f); // 30: green
    EXPECT_FLOAT_EQ(screens.glimmetParmsColor[0], 0.0f);
}

// An update that does not ease leaves the marker's own colour as it was; the
// tuning colour follows the mood on every update of the selected person.
TEST_F(Moods, OnlyAnEasingUpdateColoursTheMarker)
{
    screens.selected = true;
    const struct
    {
        float elapsed;
        bool skipEasing;
        int colourChanges;
    } rows[] = {{5.0f, false, 1}, {5.0f, true, 0}, {0.0f, false, 0}, {-5.0f, false, 0}};
    for (const auto& row : rows)
    {
        const int before = screens.glimmetColorChanges;
        screens.glimmetParmsColor[0] = -1.0f;
        Mood().UpdateMood(row.elapsed, row.skipEasing);
        EXPECT_EQ(screens.glimmetColorChanges - before, row.colourChanges) << row.elapsed << " " << row.skipEasing;
        EXPECT_NE(screens.glimmetParmsColor[0], -1.0f) << row.elapsed << " " << row.skipEasing;
    }
    screens.selected = false;
    screens.glimmetParmsColor[0] = -1.0f;
    Mood().UpdateMood(5.0f, true);
    EXPECT_EQ(screens.glimmetParmsColor[0], -1.0f);
}

TEST_F(Moods, TheMoodsMotiveFollowsABadMoodOfAxisFour)
{
    CommodityManager& commodities = *GetCommodityManager(record);
    Mood().AddEffect(Mood::kMoodAxis4, -20);
    Settle();
    EXPECT_EQ(Mood().GetForcedMotive(), MoodManager::kMotiveMoods);
    EXPECT_EQ(commodities.GetCommodity(MoodManager::kMotiveMoods), -100.0f);
    Mood().RemoveEffect(Mood::kMoodAxis4, -20);
    Settle();
    EXPECT_EQ(Mood().GetForcedMotive(), kNoCommodity);
    EXPECT_EQ(commodities.GetCommodity(MoodManager::kMotiveMoods), 100.0f);
}

TEST_F(Moods, LifetimeHappinessAboveTheBarOncePerGameMinute)
{
    Mood().AddEffect(Mood::kMoodAxis5, 150);
    Settle();
    const float start = record->GetLifetimeHappinessScore();
    Advance(60);
    Mood().UpdateMood(2.0f, false);
    EXPECT_FLOAT_EQ(record->GetLifetimeHappinessScore(), start + 2.0f); // elapsed x (150 - 100) x 0.02
    Advance(30);
    Mood().UpdateMood(2.0f, false);
    EXPECT_FLOAT_EQ(record->GetLifetimeHappinessScore(), start + 2.0f);
    Advance(30);
    Mood().UpdateMood(2.0f, false);
    EXPECT_FLOAT_EQ(record->GetLifetimeHappinessScore(), start + 4.0f);
}

TEST_F(Moods, ClosingBuildBuyShowsTheMoodTutorialFiveMinutesLaterOncePerSave)
{
    screens.selected = true;
    Mood().UpdateMood(0.0f, false); // registers for the event
    Events::EventManager* events = Events::GetEventManager();
    // Another person's close is not this one's.
    events->Notify(Events::kEventBuildBuyClosed, 0, nullptr);
    EXPECT_EQ(Mood().GetTutorialAlarmId(), kInvalidAlarmId);

    events->Notify(Events::kEventBuildBuyClosed, 0, person);
    ASSERT_NE(Mood().GetTutorialAlarmId(), kInvalidAlarmId);
    Advance(5 * 60 - 1);
    alarms.UpdateAlarmManager();
    EXPECT_EQ(screens.tutorialCalls, 0);
    Advance(1);
    alarms.UpdateAlarmManager();
    EXPECT_EQ(screens.shownTutorials, std::vector<int>{MoodManager::kMoodTutorial});
    EXPECT_EQ(screens.lastKey, "tutorial.mood");

    events->Notify(Events::kEventBuildBuyClosed, 0, person);
    Advance(5 * 60);
    alarms.UpdateAlarmManager();
    EXPECT_EQ(screens.tutorialCalls, 2);
    EXPECT_EQ(screens.shownTutorials.size(), 1u);
}

TEST_F(Moods, ADestroyedManagerLeavesNoAlarmBehind)
{
    // The person's own daily alarm is there from the start.
    const int before = alarms.GetAlarmCount();
    Mood().UpdateMood(0.0f, false);
    Events::GetEventManager()->Notify(Events::kEventBuildBuyClosed, 0, person);
    EXPECT_EQ(alarms.GetAlarmCount(), before + 1);
    registry.KillAllObjects();
    records.clear();
    EXPECT_EQ(alarms.GetAlarmCount(), 0);
    EXPECT_EQ(Events::GetEventManager()->GetRegistrationCount(), 0);
}

} // namespace
