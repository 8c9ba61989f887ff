// The played game's career screens through a real arbiter: a job offer
// answered on the popup reaches the asking manager with the career chosen,
// a refused popup answers at once, a shift's action screen starts the
// manager's action and hears its completion, and an opportunity's answer
// comes back with the button pressed.
#include "ui/screens/live/career/GameCareerScreens.h"
#include "game/standins/OpportunityStandIns.h"
#include "simulation/objects/services/DialogServices.h"
#include "tests/simulation/life/careers/CareerGame.h"
#include "tests/ui/screens/live/career/CareerFixture.h"
#include "tests/ui/screens/live/ingame/InGameFixture.h"
#include "ui/screens/live/career/CareerActionTarget.h"
#include "ui/screens/live/career/CareerSelectionTarget.h"
#include "ui/screens/live/career/OpportunityTarget.h"

#include <memory>

namespace playedtest
{

using careertest::FakeCareerGame;
using careertest::Lines;
using Simulation::Careers::PersonCareerManager;
using UI::InGameArbiter;

constexpr int kOffice = 1;
constexpr int kHarbour = 2;

lifetest::JobSpec AllDay()
{
    lifetest::JobSpec job;
    job.start = 0;
    job.hours = 23;
    job.days = {1, 1, 1, 1, 1, 1, 1};
    lifetest::ActionSpec action;
    action.hours = 1.0f;
    action.points = 30;
    job.actions = {action, action};
    return job;
}

class PlayedCareers : public lifetest::CareerGame
{
protected:
    PlayedCareers()
        : CareerGame({lifetest::Levels(kOffice, 3, AllDay()), lifetest::Levels(kHarbour, 3, AllDay()),
                      lifetest::Levels(Simulation::Careers::CareerDataManager::cSchoolCareerID, 3, AllDay())})
    {
        UI::SetCareerScreenServices(&game);
        // The message windows the headless stand-ins queue stay this test's.
        SetDialogServices(&dialogs);
        InGameArbiter::SetServices(&arbiterGame);
        UI::UpperLeftTarget::SetServices(&panel);
        InGameArbiter::GetFactories() = {};
        UI::InstallCareerScreens();
        arbiter = std::make_unique<InGameArbiter>();
        game.data = &table->Data();
        worker = &NewRecord();
        households.selected = worker;
        game.selected = worker;
    }
    ~PlayedCareers() override
    {
        arbiter.reset();
        UI::GetGameCareerScreens().careerTutorialPlayed = false;
        InGameArbiter::GetFactories() = {};
        GameStandIns::GameOpportunityServices::SetPopupOpener(nullptr);
        Simulation::Careers::SetCareerScreens(&screens);
        UI::UpperLeftTarget::SetServices(nullptr);
        InGameArbiter::SetServices(nullptr);
        SetDialogServices(nullptr);
        UI::SetCareerScreenServices(nullptr);
    }
    PersonCareerManager& Worker() { return Careers(*worker); }
    template <class T>
    T* Slot(int id)
    {
        return dynamic_cast<T*>(arbiter->GetTarget(id).get());
    }

    RecordingUIHost host;
    UIRouter router;
    MovieSide movie{router};
    DialogServices dialogs;
    ingametest::FakeGame arbiterGame;
    ingametest::QuietPanel panel;
    FakeCareerGame game;
    std::unique_ptr<InGameArbiter> arbiter;
    Neighbor* worker = nullptr;
};

TEST_F(PlayedCareers, AJobOfferAnsweredOnThePopupGivesTheCareerChosen)
{
    // A tree waits for the answer.
    cXObject::sbModalDialogDisplayed = true;
    Worker().SelectCareer();
    auto* offer = Slot<UI::CareerSelectionTarget>(InGameArbiter::eIGT_CareerSelection);
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(Worker().IsSelectionOpen());
    movie.Write("qlm7_popup_career_ready", "");
    EXPECT_EQ(movie.Read("PPC_maxJobs").value_or(""), "2");
    // The second offer in the popup's own order.
    movie.Write("PPC_ScrollNext", "");
    const short chosen = offer->GetStatus().career.GetID();
    movie.Write("PPC_Choice", "0");
    EXPECT_FALSE(Worker().IsSelectionOpen());
    EXPECT_EQ(Worker().GetCareerIDSelected(), chosen);
    EXPECT_EQ(cXObject::overrideDialogReturnCode, 1);
    arbiter->ExitNDelete();
    EXPECT_EQ(Slot<UI::CareerSelectionTarget>(InGameArbiter::eIGT_CareerSelection), nullptr);
}

TEST_F(PlayedCareers, AJobOfferThePopupCannotShowIsRefusedAtOnce)
{
    arbiter->EnableTarget(InGameArbiter::eIGT_CareerSelection, false);
    cXObject::sbModalDialogDisplayed = true;
    Worker().SelectCareer();
    EXPECT_EQ(Slot<UI::CareerSelectionTarget>(InGameArbiter::eIGT_CareerSelection), nullptr);
    EXPECT_FALSE(Worker().IsSelectionOpen());
    EXPECT_EQ(cXObject::overrideDialogReturnCode, 0);
}

TEST_F(PlayedCareers, AManagerGoneBeforeTheAnswerHearsNothing)
{
    Worker().SelectCareer();
    ASSERT_NE(Slot<UI::CareerSelectionTarget>(InGameArbiter::eIGT_CareerSelection), nullptr);
    Simulation::Careers::GetCareerScreens().Forget(&Worker());
    cXObject::overrideDialogReturnCode = cXObject::kNoDialogAnswer;
    cXObject::sbModalDialogDisplayed = true;
    movie.Write("PPC_Choice", "0");
    EXPECT_EQ(cXObject::overrideDialogReturnCode, cXObject::kNoDialogAnswer);
}

TEST_F(PlayedCareers, TheShiftsActionScreenStartsTheManagersActionAndHearsItEnd)
{
    ASSERT_TRUE(Worker().JoinCareer(kOffice, 0, false));
    worker->SetNeighborPersonData(PersonCareerManager::kAtWork, 1);
    Worker().SpawnCareerActionUI(false);
    auto* screen = Slot<UI::CareerActionTarget>(InGameArbiter::eIGT_CareerAction);
    ASSERT_NE(screen, nullptr);
    movie.Write("qlm7_career_action_ready", "");
    movie.Write("CA1_Choice", "careerAction_1");
    ASSERT_TRUE(Worker().IsActionInProgress());
    EXPECT_EQ(Worker().GetCurrentAction(), 1);
    // The manager finishes it and tells the screen.
    GetSimulator()->SetTicks(Worker().GetActionEndTick());
    EXPECT_EQ(Worker().AtWorkUpdate(), 2);
    EXPECT_FALSE(Worker().IsActionInProgress());
    EXPECT_TRUE(screen->GetCompletedAction().IsRunning());
    EXPECT_EQ(movie.Read("CA1_points").value_or(""), "30");
    // Cancel with nothing running sends the Tav off and closes the screen.
    movie.Write("CA1_Choice", "-1");
    EXPECT_TRUE(Worker().IsLeaveRequested());
    EXPECT_TRUE(screen->ToExit());
}

TEST_F(PlayedCareers, AShiftFromTheScreenOpeningToTheEndOfTheDay)
{
    ASSERT_TRUE(Worker().JoinCareer(kOffice, 0, false));
    worker->SetNeighborPersonData(PersonCareerManager::kAtWork, 1);
    UI::GetGameCareerScreens().careerTutorialPlayed = true;
    SetClock(21, 0);
    GetSimulator()->SetTicks(21 * 60 * cSimulator::TICKS_PER_MINUTE);
    // The work day's update opens the screen once.
    EXPECT_EQ(Worker().AtWorkUpdate(), 2);
    auto* screen = Slot<UI::CareerActionTarget>(InGameArbiter::eIGT_CareerAction);
    ASSERT_NE(screen, nullptr);
    movie.Write("qlm7_career_action_ready", "");
    movie.Write("CA1_Choice", "careerAction_0");
    ASSERT_TRUE(Worker().IsActionInProgress());
    // An hour on the action is done; the movie answers each step.
    SetClock(22, 0);
    GetSimulator()->SetTicks(Worker().GetActionEndTick());
    EXPECT_EQ(Worker().AtWorkUpdate(), 2);
    for (const char* reply : {"", "CA1_pointsComplete", "", "CA1_meterComplete", "CA1_positiveMeterEnd0"})
    {
        if (*reply)
            movie.Write(reply, "");
        screen->Update();
    }
    EXPECT_EQ(screen->GetCompletedAction().step, UI::CareerActionTarget::kNoAnimation);
    const int meter = worker->GetNeighborPersonData(PersonCareerManager::kPromotionMeter);
    EXPECT_EQ(meter, 30);
    EXPECT_EQ(movie.Read("CA1_points").value_or(""), "30");
    // The shift's end sends the Tav home with the meter the manager keeps,
    // and the screen goes with it: left up, it would keep the other screens
    // out.
    SetClock(23, 0);
    EXPECT_EQ(Worker().AtWorkUpdate(), 1);
    EXPECT_EQ(worker->GetNeighborPersonData(PersonCareerManager::kPromotionMeter), meter);
    EXPECT_TRUE(screen->ToExit());
    arbiter->ExitNDelete();
    EXPECT_FALSE(arbiter->IsTargetActive(InGameArbiter::eIGT_CareerAction));
    EXPECT_TRUE(arbiter->CanCreateTarget(InGameArbiter::eIGT_TavMenu));
}

TEST_F(PlayedCareers, AnOpportunitysAnswerIsTheButtonPressed)
{
    GameStandIns::GameOpportunityServices opportunities;
    std::vector<int> got;
    EXPECT_TRUE(opportunities.SpawnOpportunity(9, u"Title", u"Text", [&got](int answer) { got.push_back(answer); }));
    auto* popup = Slot<UI::OpportunityTarget>(InGameArbiter::eIGT_Opportunity);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(careertest::Narrow(movie.Fetch("getloc:PPO_title").value_or(u"")), "Title");
    movie.Write("PPO_Choice", "1");
    EXPECT_EQ(got, std::vector<int>{1});
    // Refused while one is up is not opened; without an arbiter the
    // message window stands in.
    EXPECT_FALSE(opportunities.SpawnOpportunity(9, u"Again", u"Text", [](int) {}));
    arbiter.reset();
    EXPECT_TRUE(opportunities.SpawnOpportunity(9, u"Headless", u"Text", [](int) {}));
    EXPECT_TRUE(dialogs.IsMessageWindowShowing());
}

// The carpool's notice an hour before the car: a work notification with
// its text, on the notification stack only while there is one.
TEST_F(PlayedCareers, TheCarpoolsNoticeIsAWorkNotificationWhileThereIsAStack)
{
    struct NoStack : DialogServices
    {
        bool HasNotificationTarget() override { return false; }
    } noStack;
    SetDialogServices(&noStack);
    UI::GameCareerScreens& played = UI::GetGameCareerScreens();
    EXPECT_FALSE(played.HasNotificationScreen());
    played.ShowCarPoolNotice(worker, Simulation::Careers::CareerDataManager::kCarpoolWork1Hour, 0);
    EXPECT_TRUE(noStack.shown.empty());
    SetDialogServices(&dialogs);
    EXPECT_TRUE(played.HasNotificationScreen());
    played.ShowCarPoolNotice(worker, Simulation::Careers::CareerDataManager::kCarpoolWork1Hour, 0);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, DialogServices::Shown::kNotification);
    EXPECT_EQ(dialogs.shown[0].category, UI::kTNSWorkRelatedEvent);
    // The record has no person to name: the text alone, found by the UI
    // text's own name.
    EXPECT_EQ(careertest::Narrow(dialogs.shown[0].message), "<TNS_CarpoolWork1Hour>");
}

} // namespace playedtest
