// The career screens on the demo disc's shell: the career action screen's
// two tiles of a job, a press on one choosing it; the job offer paged to
// its second offer and accepted; the opportunity popup declined.
#include "simulation/town/record/Neighbor.h"
#include "tests/ui/screens/live/career/CareerFixture.h"
#include "tests/ui/screens/live/ingame/InGameFixture.h"
#include "tests/ui/screens/system/ShellScene.h"
#include "ui/screens/live/career/CareerActionTarget.h"
#include "ui/screens/live/career/CareerSelectionTarget.h"
#include "ui/screens/live/career/GameCareerScreens.h"
#include "ui/screens/live/career/OpportunityTarget.h"
#include "uiplayer/player/VurPlayer.h"

namespace careerpictures
{

using careertest::Lines;
using UI::InGameArbiter;

lifetest::JobSpec Job(int wage)
{
    lifetest::JobSpec job;
    job.wage = wage;
    lifetest::ActionSpec work;
    work.name = 11;
    work.hours = 2.0f;
    lifetest::ActionSpec meet;
    meet.name = 12;
    job.actions = {work, meet, work};
    return job;
}

class CareerPicture : public systemscreens::ShellScene
{
protected:
    void SetUp() override
    {
        career.table = std::make_unique<lifetest::CareerTable>(
            std::vector<lifetest::CareerSpec>{lifetest::Levels(1, 3, Job(14)), lifetest::Levels(2, 3, Job(20))});
        UI::SetCareerScreenServices(&career);
        InGameArbiter::SetServices(&game);
        UI::UpperLeftTarget::SetServices(&panel);
        panel.dt = 1.0f / 30.0f;
        ShellScene::SetUp();
        InGameArbiter::GetFactories() = {};
        UI::InstallCareerScreens();
        arbiter = std::make_unique<InGameArbiter>();
        beforeFrame = [this] {
            if (arbiter)
                arbiter->Update();
        };
    }
    void TearDown() override
    {
        arbiter.reset();
        ShellScene::TearDown();
        UI::UninstallCareerScreens();
        InGameArbiter::GetFactories() = {};
        UI::UpperLeftTarget::SetServices(nullptr);
        InGameArbiter::SetServices(nullptr);
        UI::SetCareerScreenServices(nullptr);
    }
    void Until(const std::function<bool()>& done, int most = 60)
    {
        for (int frame = 0; frame < most && !done(); ++frame)
            Frame();
        if (!done())
            for (const std::string& line : systemscreens::Told())
                std::printf("told %s\n", line.c_str());
        ASSERT_TRUE(done());
    }
    void Press(int x, int y)
    {
        constexpr std::uint8_t kPointerButton = 1;
        VurSetMousePosition(x, y, 0);
        Frame();
        VurAddToInputQueue(0, 0, kPointerButton, 0);
        Frame();
        VurAddToInputQueue(0, 1, kPointerButton, 0);
        Frame();
    }
    bool Ready(int slot)
    {
        const std::shared_ptr<UIObjectBase> screen = arbiter->GetTarget(slot);
        return screen && screen->IsFlashReady();
    }
    void Settle()
    {
        for (int frame = 1; frame <= 3; ++frame)
            Frame(frame == 3);
    }

    careertest::FakeCareerGame career;
    ingametest::FakeGame game;
    ingametest::QuietPanel panel;
    careertest::Answers answers;
    Neighbor selected;
    std::unique_ptr<InGameArbiter> arbiter;
};

TEST_F(CareerPicture, TheCareerActionScreenAndAChoice)
{
    // A Tav well on with the promotion, liked by the boss, less so by the
    // coworkers.
    selected.SetNeighborPersonData(UI::CareerActionTarget::kWordPromotion, 400);
    selected.SetNeighborPersonData(UI::CareerActionTarget::kWordBoss, 60);
    selected.SetNeighborPersonData(UI::CareerActionTarget::kWordCoworker, -30);
    career.selected = &selected;
    Until([this] { return arbiter->IsFlashReady(); });
    arbiter->CareerActionResult() = answers.result;
    arbiter->CareerActionClose() = answers.cancel;
    arbiter->StartCareerAction(1, 0, false);
    Until([this] { return Ready(InGameArbiter::eIGT_CareerAction); });
    EXPECT_TRUE(WasTold("call Engine_updateCareerActionList_Flash()"));
    EXPECT_TRUE(WasTold("call Engine_setPositiveMeter_Flash(\"0.40\")"));
    // A press on the second tile chooses the second action and shows the
    // boss's and the coworkers' meters.
    Press(440, 200);
    EXPECT_EQ(answers.got, Lines{"result 1"});
    EXPECT_TRUE(WasTold("call Engine_setCoworkerNegativeMeter_Flash(\"0.30\", \"0\")"));
    Settle();
    ExpectGolden("career-action.png");
}

TEST_F(CareerPicture, TheJobOfferPagedAndAccepted)
{
    Until([this] { return arbiter->IsFlashReady(); });
    arbiter->JobOfferAccept() = answers.accept;
    arbiter->JobOfferCancel() = answers.cancel;
    arbiter->SpawnCareerSelection({{1, 0}, {2, 1}}, {}, nullptr);
    Until([this] { return Ready(InGameArbiter::eIGT_CareerSelection); });
    auto* offer =
        dynamic_cast<UI::CareerSelectionTarget*>(arbiter->GetTarget(InGameArbiter::eIGT_CareerSelection).get());
    ASSERT_NE(offer, nullptr);
    Press(165, 355);
    EXPECT_EQ(offer->GetStatus().index, 1);
    const int second = offer->GetStatus().career.GetID();
    Settle();
    ExpectGolden("job-offer.png");
    Press(250, 355);
    EXPECT_EQ(answers.got, Lines{"accept " + std::to_string(second) + " " + (second == 2 ? "1" : "0")});
}

TEST_F(CareerPicture, TheOpportunityPopupDeclined)
{
    Until([this] { return arbiter->IsFlashReady(); });
    arbiter->OpportunityAnswer() = answers.answer;
    const std::u16string title = u"A fish for the harbour";
    const std::u16string description = u"Catch a fish and bring it to the harbour master by six.";
    ELocString t;
    t.text = reinterpret_cast<const unsigned short*>(title.c_str());
    ELocString d;
    d.text = reinterpret_cast<const unsigned short*>(description.c_str());
    arbiter->SpawnOpportunity(0, t, d);
    Until([this] { return Ready(InGameArbiter::eIGT_Opportunity); });
    Settle();
    ExpectGolden("opportunity.png");
    Press(400, 321);
    EXPECT_EQ(answers.got, Lines{"answer 1"});
}

} // namespace careerpictures
