/*
 * Plays working days against a scripted clock and checks what the career manager returns, stores
 * and reports. The WorkDay fixture puts a log of likings and a list of dialog windows in place of
 * the town's services, so a test can read what the manager told them and answer a window itself. A
 * test makes a Worker, sets the time with At and calls AtWorkUpdate by hand. That call gives 2
 * while the worker stays at work, 1 when the clock ends the shift, and 0 when it is too early or a
 * leave was requested.
 */
#include "simulation/objects/services/DialogServices.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/RecordLifeManagers.h"
#include "simulation/town/record/Relationships.h"
#include "tests/simulation/life/careers/CareerGame.h"
#include "tests/simulation/town/TownFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace Simulation::Careers;
using lifetest::ActionSpec;
using lifetest::CareerSpec;
using lifetest::JobSpec;

namespace
{

constexpr int kOffice = 1;
constexpr int kSchool = CareerDataManager::cSchoolCareerID;
using P = PersonCareerManager;

// The liking each pair gained, the actor first.
class LikingLog : public TownRelationships
{
public:
    // Two different people count as related, whatever the third argument says, so no test has to
    // introduce them first.
    bool GetRelationship(const Neighbor* a, const Neighbor* b, bool) override { return a != b; }
    bool UpdateLiking(const Neighbor* a, const Neighbor* b, float delta) override
    {
        // A new pair starts at 0 and later changes add up. The order in the key matters: what a
        // gains towards b is kept apart from what b gains towards a.
        liking[{a->GetGUID(), b->GetGUID()}] += delta;
        return true;
    }
    void MakeAcquaintances(const Neighbor* a, const Neighbor* b) override
    {
        met.push_back({a->GetGUID(), b->GetGUID()});
    }
    std::map<std::pair<int, int>, float> liking;
    std::vector<std::pair<int, int>> met;
};

// Every window answered by the test itself; another window may be said to
// be up.
class Windows : public DialogServices
{
public:
    // The texts are copied at once, as the window does.
    void SpawnDialog(const UI::stTRCParams& params) override
    {
        // The parameters are kept whole, onSelect with them, so a test can answer long after the
        // update that asked.
        waiting.push_back(params);
        texts.push_back(ToU16(BString2(params.text)));
    }
    bool IsMessageWindowShowing() const override { return showing; }
    // Nothing takes an entry out, so indexes run on through a test and match those of texts: the
    // second window is waiting[1] even after the first was answered.
    std::vector<UI::stTRCParams> waiting;
    std::vector<std::u16string> texts;
    // Set by the test alone. SpawnDialog leaves it as it is, so an entry in waiting does not count
    // as a showing window.
    bool showing = false;
};

JobSpec NineToFive(std::vector<ActionSpec> actions)
{
    JobSpec job;
    // Nine plus eight hours puts the end of the shift at 17:00, which the tests below rely on.
    job.start = 9;
    job.hours = 8;
    // All seven days are working days, so the weekday the clock stands on cannot turn a worker
    // away.
    job.days = {1, 1, 1, 1, 1, 1, 1};
    job.actions = std::move(actions);
    return job;
}

// The tests address these actions by index: 0 takes one hour, 1 is the same but can be done once,
// 2 takes two hours. Reordering the list changes what they check.
CareerSpec Office()
{
    ActionSpec work;
    work.points = 10;
    work.hours = 1.0f;
    ActionSpec once = work;
    once.repeatable = false;
    ActionSpec third = work;
    third.hours = 2.0f;
    return lifetest::Levels(kOffice, 10, NineToFive({work, once, third}));
}

class WorkDay : public lifetest::CareerGame
{
protected:
    WorkDay() : CareerGame({Office(), lifetest::Levels(kSchool, 10, NineToFive({ActionSpec{}}))})
    {
        mPreviousRelationships = SetTownRelationships(&relationships);
        SetDialogServices(&windows);
    }
    // For fixtures that bring their own careers. It repeats the hooks of the default constructor,
    // so a new hook has to go into both and be taken back in the destructor.
    explicit WorkDay(const std::vector<CareerSpec>& careers) : CareerGame(careers)
    {
        mPreviousRelationships = SetTownRelationships(&relationships);
        SetDialogServices(&windows);
    }
    ~WorkDay() override
    {
        // Both hooks point at members of this fixture, which are destroyed right after this body,
        // so they are taken back first. The unloading below therefore runs with the earlier
        // relationships in place.
        SetDialogServices(nullptr);
        SetTownRelationships(mPreviousRelationships);
        // The town's records go before the catalogue their kinds are in.
        GetNeighborhood()->Unload();
    }

    // A grown-up of the town, with a GUID of its own.
    Neighbor& Person(int days = 30)
    {
        // The call gives 0 on success and hands the new record back through the pointer. EXPECT is
        // used because ASSERT cannot stand in a function that returns a value.
        Neighbor* record = nullptr;
        EXPECT_EQ(GetNeighborhood()->AddNewCharacter(&record, false), 0);
        record->SetNeighborPersonData(Neighbor::kAgeInDays, static_cast<short>(days));
        return *record;
    }
    // An office worker at the level, inside the workplace.
    Neighbor& Worker(int level = 2)
    {
        // Six o'clock is three hours before the shift, so joining falls outside working hours.
        // Only the clock is set here; a test calls At before it looks at ticks.
        SetClock(6, 0);
        Neighbor& record = Person();
        EXPECT_TRUE(CareerGame::Careers(record).JoinCareer(kOffice, level, false));
        // Set by hand, as nobody walks to the workplace here. Without it CareerActionAccept and
        // CareerActionCancel refuse.
        record.SetNeighborPersonData(P::kAtWork, 1);
        return record;
    }
    // The scripted clock: the hour and minute of day 1 and the tick count
    // that goes with them.
    void At(int hour, int minute)
    {
        SetClock(hour, minute);
        // Clock and ticks have to move together, because an action's end is held in ticks. 16:30
        // becomes 990 minutes times the ticks of a minute.
        GetSimulator()->SetTicks((hour * 60 + minute) * cSimulator::TICKS_PER_MINUTE);
    }
    static void Reward(Neighbor& record, int reward)
    {
        // The reward is added through the concrete manager, hence the cast. A failed ASSERT leaves
        // only this function, and the test that called it goes on.
        auto* rewards = dynamic_cast<Simulation::StoredLifetimeRewardManager*>(record.GetLifetimeRewardManager());
        ASSERT_NE(rewards, nullptr);
        rewards->AddReward(static_cast<unsigned short>(reward));
    }
    // Completes an action begun now by moving the clock past its end.
    int Finish(PersonCareerManager& careers, int hour, int minute)
    {
        At(hour, minute);
        return careers.AtWorkUpdate();
    }

    // Declared before the other members, so it is destroyed after them.
    CompiledCatalog catalog{""};
    LikingLog relationships;
    Windows windows;

private:
    TownRelationships* mPreviousRelationships = nullptr;
};

TEST_F(WorkDay, AShiftTickByTick)
{
    Neighbor& record = Worker();
    PersonCareerManager& careers = CareerGame::Careers(record);
    // Arriving 61 minutes early is too early; 60 is in time.
    At(7, 59);
    EXPECT_EQ(careers.AtWorkUpdate(), 0);
    At(8, 0);
    // Exactly one hour before nine is accepted. This first accepted update also marks the shift as
    // started and checks the colleagues.
    EXPECT_EQ(careers.AtWorkUpdate(), 2);
    EXPECT_EQ(record.GetNeighborPersonData(P::kShiftStarted), 1);
    EXPECT_TRUE(careers.AreColleaguesChecked());
    // Every simulated minute to the end of the shift: at work until 17:00.
    int completed = 0;
    // Stands for no action seen yet, so that the first action begun is not counted as one
    // completed.
    short last = -1;
    for (int minute = 8 * 60 + 1; minute < 17 * 60; ++minute)
    {
        At(minute / 60, minute % 60);
        ASSERT_EQ(careers.AtWorkUpdate(), 2) << minute / 60 << ":" << minute % 60;
        // Counts a change away from an action. A gap of -1 between two actions is not counted
        // twice: 0, -1, 2 adds one. The same action chosen twice running adds nothing, so the
        // count can only be too low.
        if (last != -1 && careers.GetCurrentAction() != last)
            ++completed;
        last = careers.GetCurrentAction();
        EXPECT_LE(careers.GetCareerActionProgress(), 1.0f);
    }
    EXPECT_GT(completed, 3) << "the autonomous worker goes from action to action";
    EXPECT_GT(record.GetNeighborPersonData(P::kPromotionMeter), 0);
    At(17, 0);
    // The end of the shift clears the running action, the colleagues check and the busy flag
    // together, which leaves nothing over for the next day.
    EXPECT_EQ(careers.AtWorkUpdate(), 1);
    EXPECT_FALSE(careers.IsActionInProgress());
    EXPECT_FALSE(careers.AreColleaguesChecked());
    EXPECT_EQ(record.GetNeighborPersonData(P::kBusyInAction), 0);
}

TEST_F(WorkDay, AnActionTheJobDoesNotOfferIsRefusedWithoutEffect)
{
    Neighbor& record = Worker();
    PersonCareerManager& careers = CareerGame::Careers(record);
    At(10, 0);
    // The office job has actions 0 to 2, so 3 is the first index past the end.
    EXPECT_FALSE(careers.CareerActionAccept(3));
    EXPECT_FALSE(careers.CareerActionAccept(-1));
    EXPECT_FALSE(careers.IsActionInProgress());
    EXPECT_EQ(record.GetNeighborPersonData(P::kBusyInAction), 0);
    EXPECT_EQ(record.GetNeighborPersonData(P::kPromotionMeter), 0);
    // Not at work: refused as well.
    record.SetNeighborPersonData(P::kAtWork, 0);
    EXPECT_FALSE(careers.CareerActionAccept(0));
    record.SetNeighborPersonData(P::kAtWork, 1);
    ASSERT_TRUE(careers.CareerActionAccept(2));
    // Action 2 lasts 2.0 hours, counted from the tick at which it was accepted.
    EXPECT_EQ(careers.GetActionEndTick(), GetSimulator()->GetTicks() + 2 * cSimulator::TICKS_PER_HOUR);
    EXPECT_FALSE(careers.CareerActionAccept(0)) << "one action at a time";
    EXPECT_EQ(record.GetNeighborPersonData(P::kBusyInAction), 1);
}

TEST_F(WorkDay, AOneTimeActionComesBackWithAPromotion)
{
    Neighbor& record = Worker(2);
    PersonCareerManager& careers = CareerGame::Careers(record);
    households.selected = &record; // the player chooses
    At(10, 0);
    ASSERT_TRUE(careers.CareerActionAccept(1));
    // An action of the selected worker runs at the fastest speed, and its completion brings back
    // the normal one.
    EXPECT_EQ(GetSimulator()->GetSpeed(), cSimulator::kSpeedFastest);
    EXPECT_EQ(Finish(careers, 11, 0), 2);
    EXPECT_FALSE(careers.IsActionInProgress());
    EXPECT_EQ(GetSimulator()->GetSpeed(), cSimulator::kSpeedNormal);
    EXPECT_EQ(record.GetNeighborPersonData(P::kPromotionMeter), 10);
    EXPECT_FALSE(careers.IsActionValid(1, false));
    EXPECT_FALSE(careers.CareerActionAccept(1));
    // The action stays used up for as long as the level does. Going from level 2 to 3 makes it
    // available again.
    careers.UpdateJobLevel(3, false);
    EXPECT_TRUE(careers.IsActionValid(1, false));
    EXPECT_TRUE(careers.CareerActionAccept(1));
}

class ActionRewards : public WorkDay
{
protected:
    // Action 0 lowers all three values and action 1 raises them, which lets one table of cases
    // check a reward in both directions.
    static CareerSpec Career()
    {
        ActionSpec bad;
        bad.points = -10;
        bad.boss = -5;
        bad.coworker = -5;
        ActionSpec good;
        good.points = 10;
        good.boss = 4;
        good.coworker = 5;
        return lifetest::Levels(kOffice, 10, NineToFive({bad, good}));
    }
    ActionRewards() : WorkDay({Career()}) {}
};

TEST_F(ActionRewards, SlackersAndOfficeHeroes)
{
    constexpr int kBad = 0;
    constexpr int kGood = 1;
    struct Case
    {
        // -1 stands for a worker without a reward.
        int reward;
        int action;
        int promotion;
        int boss;
        int coworker;
        float coworkerLiking;
        float bossLiking;
    };
    // The likings follow the action's points at 0.3 each: -5 gives -1.5 and 4 gives 1.2. Reward 14
    // spares the promotion and boss losses but not the coworker loss. Reward 15 makes the coworker
    // points half as large again: 5 becomes 7.5, stored as 7 in the meter, while the liking is
    // 2.25. For the bad action the meter falls by 7, yet the liking stays at -1.5.
    for (const Case& c : {Case{-1, kBad, -10, -5, -5, -1.5f, -1.5f}, Case{14, kBad, 0, 0, -5, -1.5f, 0.0f},
                          Case{14, kGood, 10, 4, 5, 1.5f, 1.2f}, Case{15, kGood, 10, 4, 7, 2.25f, 1.2f},
                          Case{15, kBad, -10, -5, -7, -1.5f, -1.5f}})
    {
        // The log belongs to the fixture and is shared by the cases, while the people are made
        // anew for each.
        relationships.liking.clear();
        Neighbor& record = Worker();
        PersonCareerManager& careers = CareerGame::Careers(record);
        Neighbor& first = Person();
        Neighbor& second = Person();
        Neighbor& boss = Person();
        careers.AddCoworker(first.GetGUID(), false);
        careers.AddCoworker(second.GetGUID(), false);
        careers.SetBoss(boss.GetGUID(), kOffice, false);
        if (c.reward >= 0)
            Reward(record, c.reward);
        const Job job = careers.GetCurrentJob(false);
        // The completion is called directly, so neither the clock nor an accepted action plays a
        // part. Both coworkers are expected to get the full change, not a share of it.
        careers.ActionCompleted(job, job.GetActions().VectorGetByIndex(c.action), false);
        const std::string what = std::to_string(c.reward) + " " + std::to_string(c.action);
        EXPECT_EQ(record.GetNeighborPersonData(P::kPromotionMeter), c.promotion) << what;
        EXPECT_EQ(record.GetNeighborPersonData(P::kBossMeter), c.boss) << what;
        EXPECT_EQ(record.GetNeighborPersonData(P::kCoworkerMeter), c.coworker) << what;
        for (const Neighbor* coworker : {&first, &second})
            EXPECT_NEAR((relationships.liking[{record.GetGUID(), coworker->GetGUID()}]), c.coworkerLiking, 1e-4)
                << what;
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments. A pair that was never logged reads as 0, so the 0.0 case also passes when the
        // boss was not told at all.
        EXPECT_NEAR((relationships.liking[{record.GetGUID(), boss.GetGUID()}]), c.bossLiking, 1e-4) << what;
    }
}

class Thresholds : public WorkDay
{
protected:
    static CareerSpec Career()
    {
        ActionSpec climb;
        // One completion takes the boss meter from 0 to 30, past the unlocks at 10 and 20 in a
        // single step.
        climb.boss = 30;
        ActionSpec first = climb;
        first.bossUnlock = 10;
        ActionSpec second = climb;
        second.bossUnlock = 20;
        return lifetest::Levels(kOffice, 10, NineToFive({climb, first, second}));
    }
    Thresholds() : WorkDay({Career()}) {}
};

TEST_F(Thresholds, CrossingTwoAnnouncesTheFirstNewlyUnlocked)
{
    Neighbor& record = Worker();
    PersonCareerManager& careers = CareerGame::Careers(record);
    households.selected = &record;
    // Without this the action screen would not open, and the test accepts its action through that
    // screen.
    screens.careerTutorialPlayed = true;
    At(9, 0);
    ASSERT_EQ(careers.AtWorkUpdate(), 2);
    ASSERT_EQ(screens.GetCareerAction(), &careers);
    EXPECT_FALSE(careers.IsActionUnlocked(1, false));
    // Drops the notices from opening the screen, so that the count below covers this one action.
    screens.actionNotices.clear();
    ASSERT_TRUE(screens.OnActionAccept(0, false));
    EXPECT_EQ(Finish(careers, 10, 0), 2);
    EXPECT_EQ(record.GetNeighborPersonData(P::kBossMeter), 30);
    // Two thresholds were crossed but one unlock is announced, and it comes before the completion
    // notice.
    ASSERT_EQ(screens.actionNotices.size(), 2u);
    EXPECT_EQ(screens.actionNotices[0].text, "unlocked");
    EXPECT_EQ(screens.actionNotices[1].text, "completed");
}

TEST_F(WorkDay, TheShiftEndsMidAction)
{
    // A tav the player does not direct ends the day and drops its action.
    Neighbor& other = Worker();
    PersonCareerManager& otherCareers = CareerGame::Careers(other);
    At(16, 30);
    // A one-hour action begun at 16:30 would end at 17:30, half an hour after the shift.
    ASSERT_TRUE(otherCareers.CareerActionAccept(0));
    At(17, 0);
    // Nobody is selected yet, so no window is asked for and the unfinished action earns no points.
    EXPECT_EQ(otherCareers.AtWorkUpdate(), 1);
    EXPECT_FALSE(otherCareers.IsActionInProgress());
    EXPECT_EQ(other.GetNeighborPersonData(P::kPromotionMeter), 0);
    EXPECT_TRUE(windows.waiting.empty());

    // The selected one is asked whether to stay; staying finishes the
    // action, which then ends the day after hours.
    Neighbor& record = Worker();
    PersonCareerManager& careers = CareerGame::Careers(record);
    households.selected = &record;
    At(16, 30);
    ASSERT_TRUE(careers.CareerActionAccept(0));
    At(17, 0);
    // The worker still counts as at work while the question is open. The staying flag is set
    // before any answer, and answer 0 merely leaves it set.
    EXPECT_EQ(careers.AtWorkUpdate(), 2);
    ASSERT_EQ(windows.waiting.size(), 1u);
    EXPECT_EQ(windows.texts[0], u"endofworkdaydialog");
    EXPECT_EQ(record.GetNeighborPersonData(P::kStayingAfterWork), 1);
    windows.waiting[0].onSelect(0);
    EXPECT_EQ(record.GetNeighborPersonData(P::kStayingAfterWork), 1);
    At(17, 10);
    EXPECT_EQ(careers.AtWorkUpdate(), 2) << "staying late is not too early";
    At(17, 30);
    // The action's end is reached here: the points are added, the staying flag falls and a leave
    // is requested, but the update still gives 2. Only the next one gives 0.
    EXPECT_EQ(careers.AtWorkUpdate(), 2);
    EXPECT_EQ(record.GetNeighborPersonData(P::kPromotionMeter), 10);
    EXPECT_EQ(record.GetNeighborPersonData(P::kStayingAfterWork), 0);
    EXPECT_TRUE(careers.IsLeaveRequested());
    EXPECT_EQ(careers.AtWorkUpdate(), 0);

    // Going home at once: any other answer ends the day there.
    Neighbor& third = Worker();
    PersonCareerManager& thirdCareers = CareerGame::Careers(third);
    households.selected = &third;
    At(16, 30);
    ASSERT_TRUE(thirdCareers.CareerActionAccept(0));
    At(17, 0);
    EXPECT_EQ(thirdCareers.AtWorkUpdate(), 2);
    // The answered window of the second worker is still in the list, so this one has index 1.
    ASSERT_EQ(windows.waiting.size(), 2u);
    windows.waiting[1].onSelect(1);
    EXPECT_TRUE(thirdCareers.IsLeaveRequested());
    EXPECT_EQ(third.GetNeighborPersonData(P::kStayingAfterWork), 0);
}

TEST_F(WorkDay, AWindowAnsweredAfterTheManagerWentDoesNothing)
{
    Neighbor& record = Worker();
    households.selected = &record;
    At(16, 30);
    ASSERT_TRUE(CareerGame::Careers(record).CareerActionAccept(0));
    At(17, 0);
    ASSERT_EQ(CareerGame::Careers(record).AtWorkUpdate(), 2);
    ASSERT_EQ(windows.waiting.size(), 1u);
    // Destroys the record and its manager while the window's callback lives on in the test's list.
    // The references taken above must not be used after this.
    GetNeighborhood()->Unload();
    // There is nothing to compare: the test passes when the callback returns without reaching for
    // the manager. The fixture's destructor then unloads the town a second time.
    windows.waiting[0].onSelect(0);
}

TEST_F(WorkDay, CancellingAndKickingOut)
{
    Neighbor& record = Worker();
    PersonCareerManager& careers = CareerGame::Careers(record);
    At(10, 0);
    ASSERT_TRUE(careers.CareerActionAccept(0));
    // A cancel with an action running drops just the action. The next one finds none and asks to
    // leave instead.
    EXPECT_TRUE(careers.CareerActionCancel());
    EXPECT_FALSE(careers.IsActionInProgress());
    EXPECT_FALSE(careers.IsLeaveRequested());
    EXPECT_TRUE(careers.CareerActionCancel());
    EXPECT_TRUE(careers.IsLeaveRequested());
    EXPECT_EQ(careers.AtWorkUpdate(), 0);

    // A new action is accepted even after the leave, since the worker is still marked as at work.
    // KickOutFromWork then drops it and requests the leave in one call.
    ASSERT_TRUE(careers.CareerActionAccept(0));
    careers.KickOutFromWork();
    EXPECT_FALSE(careers.IsActionInProgress());
    EXPECT_TRUE(careers.IsLeaveRequested());
    record.SetNeighborPersonData(P::kAtWork, 0);
    EXPECT_FALSE(careers.CareerActionCancel());
}

// The selected tav's action screen opens once the tutorial was played and
// no message window is up or waiting.
TEST_F(WorkDay, TheActionScreenWaitsForMessageWindows)
{
    Neighbor& record = Worker();
    PersonCareerManager& careers = CareerGame::Careers(record);
    households.selected = &record;
    screens.careerTutorialPlayed = true;
    windows.showing = true;
    At(9, 0);
    // The shift goes on under a foreign window; only the screen is held back. A later update opens
    // it without being asked again.
    EXPECT_EQ(careers.AtWorkUpdate(), 2);
    EXPECT_FALSE(careers.IsActionScreenShown());
    EXPECT_EQ(screens.GetCareerAction(), nullptr);
    windows.showing = false;
    At(9, 1);
    EXPECT_EQ(careers.AtWorkUpdate(), 2);
    EXPECT_TRUE(careers.IsActionScreenShown());
    EXPECT_EQ(screens.GetCareerAction(), &careers);
}

// Each end of a work day tells the wishes: by the clock, and on leaving when
// asked to.
TEST_F(WorkDay, TheWishesHearTheDayIsOver)
{
    LifeServices& life = GetLifeServices();
    Neighbor& record = Worker();
    PersonCareerManager& careers = CareerGame::Careers(record);
    // The services' log outlives a test and ids come again: counted from here.
    const std::string note = "WorkOrSchoolDayOver " + std::to_string(record.GetID());
    // The checks compare against this count, so notes left by earlier tests under the same id do
    // no harm.
    const int before = life.Count(note);
    At(10, 0);
    ASSERT_EQ(careers.AtWorkUpdate(), 2);
    EXPECT_EQ(life.Count(note), before);
    At(17, 0);
    EXPECT_EQ(careers.AtWorkUpdate(), 1);
    EXPECT_EQ(life.Count(note), before + 1);
    // Turning the clock back to ten begins a second shift on the same day.
    At(10, 0);
    ASSERT_EQ(careers.AtWorkUpdate(), 2);
    // The first cancel drops the action the worker chose, the next asks to
    // leave.
    while (!careers.IsLeaveRequested())
        ASSERT_TRUE(careers.CareerActionCancel());
    // Leaving adds exactly one note, however many cancels it took.
    EXPECT_EQ(careers.AtWorkUpdate(), 0);
    EXPECT_EQ(life.Count(note), before + 2);
}

} // namespace
