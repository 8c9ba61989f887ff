// The career action screen over a Tav at work: pages of two actions, the
// choice through the result slot, resuming a running action, the
// completion sequence step by step, the detail grades with the two
// rewards, the meters' fractions and the movie's slot values.
#include "ui/screens/live/career/CareerActionTarget.h"
#include "simulation/base/tree/cSimulator.h"
#include "tests/simulation/life/careers/CareerGame.h"
#include "tests/ui/screens/live/career/CareerFixture.h"

#include <algorithm>
#include <memory>

namespace actiontest
{

using namespace careertest;
using lifetest::ActionSpec;
using Simulation::Careers::PersonCareerManager;
using UI::CareerActionTarget;

constexpr int kOffice = 1;

// Sets the two values every action here needs; the other fields keep the defaults of ActionSpec.
ActionSpec Action(int points, float hours)
{
    ActionSpec action;
    action.points = points;
    action.hours = hours;
    return action;
}

// Three actions: a skill action, a two-and-three-quarter hours one with
// feedback and needs, and a half-hour one without a skill's points.
std::vector<ActionSpec> ThreeActions()
{
    ActionSpec skill = Action(40, 1.0f);
    skill.trainedSkill = "Fishing";
    // The points make this action go through the skill step of the completion sequence, which the
    // third action, with a skill but no points, skips.
    skill.skillPoints = 8;
    skill.name = 501;
    skill.description = 601;
    ActionSpec feedback = Action(-20, 2.75f);
    feedback.boss = -5;
    feedback.coworker = 10;
    feedback.motives = {-20, 0, 20, -5};
    feedback.name = 502;
    ActionSpec plain = Action(10, 0.5f);
    plain.trainedSkill = "Fishing";
    plain.name = 503;
    return {skill, feedback, plain};
}

// A job that starts at hour 0, lasts 23 hours and runs on all seven days, so the worker has a
// shift on any day a test uses.
lifetest::JobSpec Job(std::vector<ActionSpec> actions)
{
    lifetest::JobSpec job;
    job.start = 0;
    job.hours = 23;
    job.days = {1, 1, 1, 1, 1, 1, 1};
    job.actions = std::move(actions);
    return job;
}

// Joins a real career manager to a fake movie and game. The movie side writes commands through the
// router, the screen answers through the two slots, and the slots act on the worker's career
// manager. Tests then compare the screen's values, the recorded calls and the career's own state.
class CareerAction : public lifetest::CareerGame
{
protected:
    explicit CareerAction(std::vector<ActionSpec> actions = ThreeActions())
        : CareerGame(
              {lifetest::Levels(kOffice, 3, Job(std::move(actions))),
               lifetest::Levels(Simulation::Careers::CareerDataManager::cSchoolCareerID, 3, Job({Action(5, 1.0f)}))})
    {
        // The services are process-wide, so they are set before any screen is made and taken back
        // in the destructor. Later changes to game, such as its rewards or data, are seen through
        // this same pointer.
        UI::SetCareerScreenServices(&game);
        game.data = &table->Data();
        worker = &NewRecord();
        // The worker needs both the job and the at-work mark, and becomes the selected person of
        // the households and of the game.
        EXPECT_TRUE(Careers(*worker).JoinCareer(kOffice, 0, false));
        worker->SetNeighborPersonData(PersonCareerManager::kAtWork, 1);
        households.selected = worker;
        game.selected = worker;
        // The result slot is the career manager's accept.
        answers.onResult = [this](short index) { Careers(*worker).CareerActionAccept(index); };
        // With both slots wired to the career manager, a choice or cancel in the screen really
        // starts or stops an action, which later checks read back from the manager.
        answers.onCancel = [this] { Careers(*worker).CareerActionCancel(); };
    }
    ~CareerAction() override
    {
        // Members are destroyed after this body, so without the reset the screen would still exist
        // when the services are cleared.
        screen.reset();
        UI::SetCareerScreenServices(nullptr);
    }

    CareerActionTarget& Open(int career = kOffice, int level = 0, bool filled = true)
    {
        // Assigning the new screen directly would build it before the old one is destroyed, and
        // both would hold the movie's names for a moment.
        screen.reset();
        screen = std::make_unique<CareerActionTarget>(static_cast<short>(career), static_cast<short>(level), false,
                                                      filled ? answers.result : answers.noResult, answers.cancel);
        // Drops what the constructor called, so the next look at the calls starts with the answer
        // to the movie's ready command.
        host.calls.clear();
        movie.Write("qlm7_career_action_ready", "");
        return *screen;
    }
    // A variable that nobody answers reads "(none)", which keeps it apart from one that answers
    // with an empty text.
    std::string Var(const std::string& name) { return movie.Read(name.c_str()).value_or("(none)"); }
    std::string Text(const std::string& name)
    {
        return Narrow(movie.Fetch(("getloc:" + name).c_str()).value_or(u"(none)"));
    }
    // The movie calls since the last look, without the path.
    Lines Calls()
    {
        Lines out;
        for (std::string line : host.Calls("call"))
        {
            // Removes the leading "call " and then the movie's path, so "call
            // Engine_stopActionTimer_Flash _root.CA1 0" becomes "Engine_stopActionTimer_Flash 0".
            line.erase(0, 5);
            if (const std::size_t path = line.find(" _root.CA1 "); path != std::string::npos)
                line.replace(path, 11, " ");
            out.push_back(line);
        }
        // Reading empties the record, so a test that needs several checks on the same calls must
        // keep the returned lines.
        host.calls.clear();
        return out;
    }
    static bool Has(const Lines& calls, const std::string& line)
    {
        return std::find(calls.begin(), calls.end(), line) != calls.end();
    }
    void Word(int word, int value) { worker->SetNeighborPersonData(word, static_cast<short>(value)); }

    RecordingUIHost host;
    UIRouter router;
    // Built from the router, which is why the router is declared above it.
    MovieSide movie{router};
    FakeCareerGame game;
    Answers answers;
    Neighbor* worker = nullptr;
    std::unique_ptr<CareerActionTarget> screen;
};

// Three actions at two a page give page 0 with actions 0 and 1, and page 1 with action 2 in its
// first slot. Slot keys are relative to the page shown, so the same key names another action after
// scrolling.
TEST_F(CareerAction, ThreeActionsShowAsPagesOfTwo)
{
    Open();
    EXPECT_EQ(Var("CA1_exists"), "loaded");
    EXPECT_EQ(Var("CA1_careerAction_totalNumber"), "3");
    EXPECT_EQ(Var("CA1_careerAction_currentPage"), "0");
    EXPECT_EQ(Text("CA1_careerActionName_0"), "text 501");
    EXPECT_EQ(Text("CA1_careerActionName_1"), "text 502");
    EXPECT_EQ(Var("CA1_careerActionEnable_1"), "1");
    // 2.75 hours show as 2 hours and 0.75 * 60 = 45 minutes, with the separator as a text key
    // between them.
    EXPECT_EQ(Var("CA1_careerActionTime_1"), "2<time_seperator>45");
    movie.Write("CA1_ScrollNext", "");
    EXPECT_EQ(Var("CA1_careerAction_currentPage"), "1");
    EXPECT_EQ(Text("CA1_careerActionName_0"), "text 503");
    EXPECT_EQ(Var("CA1_careerActionTime_0"), "0<time_seperator>30");
    // The second slot of the last page, and the keys that name no slot.
    for (const char* n : {"1", "2", "3"})
    {
        SCOPED_TRACE(n);
        EXPECT_EQ(Text(std::string("CA1_careerActionName_") + n), "");
        EXPECT_EQ(Var(std::string("CA1_careerActionEnable_") + n), "0");
        EXPECT_EQ(Var(std::string("CA1_careerActionTime_") + n), "");
    }
    EXPECT_EQ(Var("CA1_careerType"), "0");
}

// Starting an action does three things: it calls the result slot, sets the game to its fastest
// speed and marks the worker's running word. Reopening must set the speed again without calling
// the slot, because a second result would start the action anew.
TEST_F(CareerAction, ChoosingStartsTheActionOnceAndReopeningResumesIt)
{
    Open();
    movie.Write("CA1_Choice", "careerAction_0");
    EXPECT_EQ(answers.got, Lines{"result 0"});
    EXPECT_EQ(game.speeds, std::vector<int>{cSimulator::kSpeedFastest});
    EXPECT_EQ(worker->GetNeighborPersonData(CareerActionTarget::kWordActionRunning), 1);
    ASSERT_TRUE(Careers(*worker).IsActionInProgress());
    EXPECT_EQ(Var("CA1_careerActionActive_0"), "1");
    EXPECT_EQ(Var("CA1_careerActionActive_1"), "0");
    // A second choice while it runs is refused.
    movie.Write("CA1_Choice", "careerAction_1");
    EXPECT_EQ(answers.got, Lines{"result 0"});

    // Half-way through, the screen is made again.
    GetSimulator()->SetTicks(GetSimulator()->GetTicks() + Careers(*worker).GetActionEndTick() / 2);
    Open();
    EXPECT_EQ(answers.got, Lines{"result 0"});
    EXPECT_EQ(game.speeds, (std::vector<int>{cSimulator::kSpeedFastest, cSimulator::kSpeedFastest}));
    EXPECT_EQ(screen->GetStatus().progressingIndex, 0u);
    EXPECT_EQ(Var("CA1_careerActionActive_0"), "1");
    screen->Update();
    const Lines calls = Calls();
    ASSERT_FALSE(calls.empty());
    // Only the start of the call is compared: the timer must be at some fraction below one,
    // whatever the exact tick gives.
    EXPECT_EQ(calls.back().rfind("Engine_SetActionTimer_Flash 2 0 0.", 0), 0u) << calls.back();
}

TEST_F(CareerAction, AResumedActionOnTheSecondPageShowsThatPage)
{
    // Accepted on the career manager itself, before there is a screen, so the result slot stays
    // unused. Index 2 at two actions a page is page 1, position 0.
    Careers(*worker).CareerActionAccept(2);
    Open();
    EXPECT_TRUE(answers.got.empty());
    EXPECT_EQ(Var("CA1_careerAction_currentPage"), "1");
    EXPECT_EQ(screen->GetStatus().progressingPosition, 0u);
    EXPECT_EQ(Var("CA1_careerActionActive_0"), "1");
}

// Each step waits for the movie's command that the previous animation has ended, and the next
// Update then moves on by one step and starts the next animation. The table lists the command, the
// step reached and the call that must appear.
TEST_F(CareerAction, TheCompletionSequenceStepsWithTheMovie)
{
    Open();
    movie.Write("CA1_Choice", "careerAction_0");
    // The action is ended in the career manager first, and only then is the screen told that it is
    // complete.
    Careers(*worker).CareerActionCancel();
    screen->NotifyActionCompleted();
    // Empties the record, so the calls of the choice cannot satisfy the checks on the first step.
    Calls();
    EXPECT_EQ(Var("CA1_points"), "40");
    struct Step
    {
        const char* command;
        unsigned int stepAfter;
        const char* shown;
    };
    // The first step has no command because the notification alone is enough to start it. The
    // chosen action gives 40 points and trains a skill, so the points and skill steps both have
    // something to show.
    const Step steps[] = {
        {nullptr, 1, "Engine_setPositivePoints_Flash 0"},
        {"CA1_pointsComplete", 2, "Engine_setPositiveSkillPoints_Flash 0"},
        {"CA1_skillPointsComplete", 3, "Engine_setPositiveMeter_Flash 1 0.00"},
        {"CA1_meterComplete", 4, "Engine_setBossPositiveFeedback_Flash 1 0"},
        {"CA1_negativeMeterEnd1", 5, "Engine_stopActionTimer_Flash 0"},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.shown);
        if (step.command)
            movie.Write(step.command, "");
        screen->Update();
        EXPECT_EQ(screen->GetCompletedAction().step, step.stepAfter);
        // Calls() empties the record at each step, so a call counts only for the step that made
        // it.
        EXPECT_TRUE(Has(Calls(), step.shown));
        // Nothing moves until the movie answers.
        screen->Update();
        EXPECT_EQ(screen->GetCompletedAction().step, step.stepAfter);
    }
    // Later commands change nothing, and a new choice is taken again.
    movie.Write("CA1_pointsComplete", "");
    // The sequence is over once ready is false, and that is what lets the screen take the next
    // choice.
    EXPECT_FALSE(screen->GetCompletedAction().ready);
    movie.Write("CA1_Choice", "careerAction_1");
    EXPECT_EQ(answers.got, (Lines{"result 0", "result 1"}));
}

// The action names a skill but gives no points for it. After the points animation two updates
// bring the sequence to step 3, although the movie never sends CA1_skillPointsComplete.
TEST_F(CareerAction, ASkillActionWithoutPointsDoesNotWaitForTheSkillAnimation)
{
    Open();
    movie.Write("CA1_ScrollNext", "");
    movie.Write("CA1_Choice", "careerAction_0");
    // Slot 0 on page 1 is action 1 * 2 + 0 = 2, the one without skill points.
    ASSERT_EQ(answers.got, Lines{"result 2"});
    Careers(*worker).CareerActionCancel();
    screen->NotifyActionCompleted();
    screen->Update();
    movie.Write("CA1_pointsComplete", "");
    screen->Update();
    screen->Update();
    EXPECT_EQ(screen->GetCompletedAction().step, 3u);
    const Lines calls = Calls();
    EXPECT_FALSE(Has(calls, "Engine_setPositiveSkillPoints_Flash 0"));
    EXPECT_TRUE(Has(calls, "Engine_setPositiveMeter_Flash 1 0.00"));
}

// The promotion word stands at its upper limit of 1000 before the screen opens. The chosen action
// carries -20 points, yet the screen shows 0 and uses the call for positive points.
TEST_F(CareerAction, PointsAtTheMeterLimitBeforeAndAfterShowNone)
{
    Word(CareerActionTarget::kWordPromotion, 1000);
    Open();
    EXPECT_TRUE(screen->IsMeterAtLimit());
    movie.Write("CA1_Choice", "careerAction_1");
    Careers(*worker).CareerActionCancel();
    screen->NotifyActionCompleted();
    EXPECT_EQ(Var("CA1_points"), "0");
    screen->Update();
    EXPECT_TRUE(Has(Calls(), "Engine_setPositivePoints_Flash 0"));
}

// The four grades stand for boss, coworkers, skill and needs, in that order. The second action's
// boss value of -5 grades -1 and its coworker value of 10 grades 1. Reward 14 turns the boss value
// into 0, and reward 15 raises the coworker value from 10 to 15, which grades 2.
TEST_F(CareerAction, DetailGradesFollowTheRewards)
{
    game.boss = 5;
    game.coworkers = {77, 78};
    struct Case
    {
        const char* name;
        std::set<int> rewards;
        unsigned int slot;
        std::string grades;
        short boss;
        short coworker;
        unsigned int need;
    };
    const Case cases[] = {
        {"feedback and needs", {}, 1, "-1 1 0 -1", -5, 10, 0x01000002u},
        {"a professional slacker", {14}, 1, "0 1 0 -1", 0, 10, 0x01000002u},
        {"an office hero", {15}, 1, "-1 2 0 -1", -5, 15, 0x01000002u},
        {"a skill action", {}, 0, "0 0 1 0", 0, 0, 0u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Set before the screen is opened again, so every case starts from a new screen with its
        // own rewards.
        game.rewards = c.rewards;
        Open();
        // The highlight chooses which slot the details describe, and the info command then opens
        // them.
        movie.Write("CA1_Highlight", ("careerAction_" + std::to_string(c.slot)).c_str());
        movie.Write("CA1_Info", "1");
        EXPECT_TRUE(Has(Calls(), "Engine_showActionDetails_Flash 0"));
        std::string grades;
        for (int k = 0; k < 4; ++k)
            grades += (k ? " " : "") + Var("CA1_detailProgression_" + std::to_string(k));
        EXPECT_EQ(grades, c.grades);
        EXPECT_EQ(screen->GetStatus().bossValue, c.boss);
        EXPECT_EQ(screen->GetStatus().coworkerValue, c.coworker);
        EXPECT_EQ(screen->GetStatus().needKind, c.need);
        EXPECT_EQ(screen->GetStatus().bossGUID, 5u);
        // Two coworkers are known to the game; the screen takes the first.
        EXPECT_EQ(screen->GetStatus().coworkerGUID, 77u);
    }
}

// Both limits belong to the outer grades: -10 already gives -2 and 15 already gives 2. Values
// between a limit and zero give -1 or 1, and only zero itself gives 0.
TEST(CareerActionGrades, TheThresholdsOfEachKind)
{
    struct Case
    {
        int value;
        int grade;
    };
    // Boss feedback: {-10, 15}.
    const Case cases[] = {{-11, -2}, {-10, -2}, {-9, -1}, {0, 0}, {14, 1}, {15, 2}, {40, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(CareerActionTarget::GradeOf(c.value, -10, 15), c.grade) << c.value;
}

// The two halves of the promotion meter have different scales: -150 of -300 and 500 of 1000 both
// draw as 0.50. The bonus limit is shown only between the ends, so 1000 and -300 hide it while 500
// draws it at 0.50.
TEST_F(CareerAction, TheMetersAsTheMovieDrawsThem)
{
    struct Case
    {
        int promotion;
        int bonus;
        Lines expected;
    };
    const Case cases[] = {
        {-150, 1000, {"Engine_setNegativeMeter_Flash 1 0.50", "Engine_setBonusLimitVisibility_Flash 1 0"}},
        {500,
         500,
         {"Engine_setPositiveMeter_Flash 1 0.50", "Engine_setBonusLimit_Flash 1 0.50",
          "Engine_setBonusLimitVisibility_Flash 1 1"}},
        {-300, -300, {"Engine_setNegativeMeter_Flash 1 1.00", "Engine_setBonusLimitVisibility_Flash 1 0"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.promotion);
        Word(CareerActionTarget::kWordPromotion, c.promotion);
        Word(CareerActionTarget::kWordBonusLimit, c.bonus);
        // One screen at a time holds the movie's names.
        screen.reset();
        screen = std::make_unique<CareerActionTarget>(kOffice, 0, false, answers.result, answers.cancel);
        host.calls.clear();
        movie.Write("qlm7_career_action_ready", "");
        const Lines calls = Calls();
        for (const std::string& line : c.expected)
            EXPECT_TRUE(Has(calls, line)) << line;
    }
}

// The relationship meters are drawn as the screen comes up, still, before
// any action is chosen.
TEST_F(CareerAction, TheRelationshipMetersShowFromTheFirstUpdate)
{
    // Relationship values are drawn out of 100 and the sign picks the call: 60 gives the positive
    // meter at 0.60, and -30 the negative meter at 0.30, without its sign.
    Word(CareerActionTarget::kWordBoss, 60);
    Word(CareerActionTarget::kWordCoworker, -30);
    Open();
    const Lines calls = Calls();
    EXPECT_TRUE(Has(calls, "Engine_setBossPositiveMeter_Flash 2 0.60 0"));
    EXPECT_TRUE(Has(calls, "Engine_setCoworkerNegativeMeter_Flash 2 0.30 0"));
}

TEST_F(CareerAction, LockPositionsOfTheActionsThatWaitForTheBossOrACoworker)
{
    ActionSpec first = Action(1, 1.0f);
    first.bossUnlock = 30;
    first.coworkerUnlock = 40;
    ActionSpec second = Action(1, 1.0f);
    second.coworkerUnlock = 50;
    ActionSpec floor = Action(1, 1.0f);
    floor.bossUnlock = -100;
    // Replacing the table destroys the data that game.data points to, so the pointer is set again
    // before a screen is opened.
    table = std::make_unique<lifetest::CareerTable>(
        std::vector<lifetest::CareerSpec>{lifetest::Levels(kOffice, 3, Job({first, second, floor}))});
    game.data = &table->Data();
    Word(CareerActionTarget::kWordBoss, 50);
    Open();
    // The first action gives its boss threshold only; the floor is none.
    EXPECT_EQ(screen->GetUnlockThreshold(0, 0), 30);
    EXPECT_EQ(screen->GetUnlockThreshold(0, 1), 0);
    // The first argument picks the meter, 0 for the boss and 1 for coworkers; the second is a
    // place in that meter's own list. The second action is therefore the first entry for
    // coworkers, since the first action's 40 is left out.
    EXPECT_EQ(screen->GetUnlockThreshold(1, 0), 50);
    // With the boss at 20, below the threshold of 30, the lock is drawn at 0.30 of the meter; the
    // coworker lock is at 0.50.
    Word(CareerActionTarget::kWordBoss, 20);
    Open();
    const Lines calls = Calls();
    EXPECT_FALSE(Has(calls, "Engine_setBossLockPosition_Flash 2 0 0"));
    EXPECT_TRUE(Has(calls, "Engine_setBossLockPosition_Flash 2 0 0.30"));
    EXPECT_TRUE(Has(calls, "Engine_setCoworkerLockPosition_Flash 2 0 0.50"));
}

// A slot value needs the prefix "careerAction_" followed by a number and nothing else.
// "careerAction_1z" is refused as a whole and is not read as slot 1.
TEST_F(CareerAction, MovieValuesWithoutASlotNumberAreIgnored)
{
    Open();
    for (const char* value : {"", "careerAction", "careerAction_", "careerAction_x", "careerAction_1z", "short_0"})
    {
        SCOPED_TRACE(value);
        movie.Write("CA1_Choice", value);
        movie.Write("CA1_Highlight", value);
        movie.Write("CA1_mouseOver", value);
    }
    EXPECT_TRUE(answers.got.empty());
    EXPECT_EQ(Var("CA1_careerAction_selected"), "0");
    // A well-formed value does move the selection, which shows that the "0" above came from
    // refusing the others.
    movie.Write("CA1_Highlight", "careerAction_1");
    EXPECT_EQ(Var("CA1_careerAction_selected"), "1");
}

// The value "-1" means cancel. While an action runs it stops the action and its timer and leaves
// the screen open; with nothing running it closes the screen. The cancel slot is called both
// times.
TEST_F(CareerAction, CancelStopsARunningActionOrClosesTheScreen)
{
    Open();
    movie.Write("CA1_Choice", "careerAction_0");
    // Empties the record, so the timer calls checked below can only come from the cancel.
    Calls();
    movie.Write("CA1_Choice", "-1");
    EXPECT_EQ(answers.got, (Lines{"result 0", "cancel"}));
    EXPECT_FALSE(screen->ToExit());
    EXPECT_FALSE(Careers(*worker).IsActionInProgress());
    const Lines calls = Calls();
    EXPECT_TRUE(Has(calls, "Engine_stopActionTimer_Flash 0"));
    EXPECT_TRUE(Has(calls, "Engine_SetActionTimer_Flash 2 0 0.00"));
    movie.Write("CA1_Choice", "-1");
    EXPECT_TRUE(screen->ToExit());
    // Once closing, choices are ignored.
    movie.Write("CA1_Choice", "careerAction_0");
    EXPECT_EQ(answers.got, (Lines{"result 0", "cancel", "cancel"}));
}

// Career 9 is not in the table, and level 3 lies past the three levels 0 to 2, so both list no
// actions and no title. Without a result slot the three actions are still listed, but choosing one
// starts nothing and leaves the game speed alone.
TEST_F(CareerAction, WithoutAJobOrAResultSlotNothingStarts)
{
    struct Case
    {
        const char* name;
        int career;
        int level;
        bool filled;
        const char* total;
    };
    const Case cases[] = {
        {"no such career", 9, 0, true, "0"},
        {"a level past the career", kOffice, 3, true, "0"},
        {"no result slot", kOffice, 0, false, "3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Open(c.career, c.level, c.filled);
        EXPECT_EQ(Var("CA1_careerAction_totalNumber"), c.total);
        movie.Write("CA1_Choice", "careerAction_0");
        EXPECT_TRUE(answers.got.empty());
        EXPECT_TRUE(game.speeds.empty());
        EXPECT_EQ(Text("CA1_title"), c.total[0] == '0' ? "" : "career 1");
    }
    // The school career reports type 1, where the office career reports 0.
    Open(Simulation::Careers::CareerDataManager::cSchoolCareerID, 0);
    EXPECT_EQ(Var("CA1_careerType"), "1");
}

} // namespace actiontest
