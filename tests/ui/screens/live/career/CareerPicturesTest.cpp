// The career screens on the demo disc's shell: the career action screen of
// a worker's shift with an action's details, and a press on a tile choosing
// it; the job offer paged to its second offer and accepted; the opportunity
// popup declined.
#include "engine/resource/EResourceManager.h"
#include "simulation/life/careers/CareerServices.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/HouseholdServices.h"
#include "tests/simulation/objects/CatalogFixture.h"
#include "tests/ui/screens/live/career/CareerFixture.h"
#include "tests/ui/screens/live/ingame/InGameFixture.h"
#include "tests/ui/screens/system/ShellScene.h"
#include "tools/disc/gamedata/CompiledTableSet.h"
#include "ui/core/base/UI2D.h"
#include "ui/screens/live/career/CareerActionTarget.h"
#include "ui/screens/live/career/CareerSelectionTarget.h"
#include "ui/screens/live/career/GameCareerScreens.h"
#include "ui/screens/live/career/OpportunityTarget.h"
#include "ui/screens/live/hud/LiveModeTarget.h"
#include "ui/screens/live/tavmenu/NeedTable.h"
#include "uiplayer/player/VurPlayer.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace careerpictures
{

using careertest::Lines;
using UI::InGameArbiter;

// Three actions: the first may be started and moves every detail; the
// second waits for the coworkers to like the worker better, the third for
// the boss.
lifetest::JobSpec Job(int wage)
{
    lifetest::JobSpec job;
    job.wage = wage;
    job.start = 0;
    job.hours = 23;
    job.days = {1, 1, 1, 1, 1, 1, 1};
    lifetest::ActionSpec work;
    work.name = 11;
    work.description = 21;
    work.hours = 2.5f;
    work.boss = 20;
    work.coworker = -4;
    work.trainedSkill = "Fishing";
    work.skillPoints = 8;
    work.motives = {-50, 0, 0, 0};
    work.bossUnlock = -100;
    work.coworkerUnlock = -100;
    lifetest::ActionSpec meet;
    meet.name = 12;
    meet.bossUnlock = -100;
    meet.coworkerUnlock = -10;
    lifetest::ActionSpec late;
    late.name = 13;
    late.bossUnlock = 80;
    late.coworkerUnlock = -100;
    job.actions = {work, meet, late};
    return job;
}

// The texts as the fake gives them, but the durations' separator a colon,
// and the workplaces', skills' and needs' pictures the game's: the demo's
// workplaces, skill rows and need table, drawn from the disc's picture sheets.
struct PictureCareerGame : careertest::FakeCareerGame
{
    std::u16string GetUIString(const char* key) override
    {
        return std::string(key) == "time_seperator" ? u":" : FakeCareerGame::GetUIString(key);
    }
    unsigned int SkillIcon(int skill) override { return UI::CareerScreenServices::SkillIcon(skill); }
    unsigned int NeedIcon(unsigned int kind) override { return UI::CareerScreenServices::NeedIcon(kind); }
    unsigned int CareerIcon(const Simulation::Careers::Career& career) override
    {
        return UI::CareerScreenServices::CareerIcon(career);
    }
};

std::string DemoText(const std::string& path)
{
    std::ifstream file(std::string(TAVS_CONTENT_DIR) + "/" + path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::string DemoObjectTables()
{
    return DemoText("quickdatas/TAVSOBJECTS.json");
}

// The demo's catalogue, whose workplaces carry their pictures.
class DemoCatalog
{
public:
    DemoCatalog()
        : mObjects(DemoObjectTables()), mCreateATav(DemoText("quickdatas/CREATEATAV.json")),
          mCatalog(DemoText("binaries/allobjects.odf.json"), true, mObjects.c_str(), mCreateATav.c_str())
    {
    }

private:
    std::string mObjects;
    std::string mCreateATav;
    cattest::Catalog mCatalog;
};

// The careers work at the demo's harbour and newspaper office.
lifetest::CareerSpec AtWorkplace(int id, int workplace, int wage)
{
    lifetest::CareerSpec career = lifetest::Levels(id, 3, Job(wage));
    career.workplace = workplace;
    return career;
}

// The careers database the person's career manager reads.
class CareerHooks : public GameHooks
{
public:
    void* CreateManager(GameManager which) override
    {
        return which == GameManager::kCareerData && data ? data : nullptr;
    }
    Simulation::Careers::CareerDataManager* data = nullptr;
};

class SelectedHousehold : public HouseholdServices
{
public:
    Neighbor* GetSelectedRecord() override { return selected; }
    Neighbor* selected = nullptr;
};

class CareerPicture : public systemscreens::ShellScene
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(objectTables.Compile(DemoObjectTables())) << objectTables.Error();
        Simulation::Skills::SkillManager::DestroySkillTable();
        Simulation::Skills::SkillManager::ParseSkillData(&objectTables.Tables());
        catalog = std::make_unique<DemoCatalog>();
        career.table = std::make_unique<lifetest::CareerTable>(
            std::vector<lifetest::CareerSpec>{AtWorkplace(1, kHarbour, 14), AtWorkplace(2, kNewspaper, 20)});
        UI::SetCareerScreenServices(&career);
        hooks.data = &career.table->Data();
        SetGameHooks(GameSubsystem::kLife, &hooks);
        SetHouseholdServices(&households);
        SetNeighborServices(&neighbors);
        Globs::InitGameSingletons();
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
        UI::LiveModeTarget::SetServices(nullptr);
        worker.reset();
        Globs::ResetGameSingletons();
        SetNeighborServices(nullptr);
        SetHouseholdServices(nullptr);
        SetGameHooks(GameSubsystem::kLife, nullptr);
        UI::SetCareerScreenServices(nullptr);
        Simulation::Skills::SkillManager::DestroySkillTable();
        UI::NeedTable::DestroySingleton();
        catalog.reset();
    }
    // A person at work in career 1 at its second level, the one the player
    // directs, with a career manager of its own.
    Neighbor& Worker()
    {
        worker = std::make_unique<Neighbor>(static_cast<short>(1), nullptr);
        worker->InitializeManagers();
        Simulation::Careers::PersonCareerManager* careers = Simulation::Careers::GetPersonCareerManager(worker.get());
        EXPECT_NE(careers, nullptr);
        if (careers)
        {
            careers->SetCareerID(false, 1);
            careers->SetJobLevel(false, 1);
        }
        worker->SetNeighborPersonData(Simulation::Careers::PersonCareerManager::kAtWork, 1);
        households.selected = worker.get();
        career.selected = worker.get();
        return *worker;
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

    static constexpr int kHarbour = 2050752577;
    static constexpr int kNewspaper = 2050752578;
    std::unique_ptr<DemoCatalog> catalog;
    tavsdisc::CompiledTableSet objectTables;
    CareerHooks hooks;
    SelectedHousehold households;
    Simulation::Careers::CareerNeighborServices neighbors;
    std::unique_ptr<Neighbor> worker;
    PictureCareerGame career;
    ingametest::FakeGame game;
    ingametest::QuietPanel panel;
    careertest::Answers answers;
    std::unique_ptr<InGameArbiter> arbiter;

    // The worker on the screen of its shift: well on with the promotion,
    // liked by the boss, less so by the coworkers, its bonus at 700.
    void OpenShift()
    {
        Neighbor& at = Worker();
        at.SetNeighborPersonData(UI::CareerActionTarget::kWordPromotion, 400);
        at.SetNeighborPersonData(UI::CareerActionTarget::kWordBoss, 60);
        at.SetNeighborPersonData(UI::CareerActionTarget::kWordCoworker, -30);
        at.SetNeighborPersonData(UI::CareerActionTarget::kWordBonusLimit, 700);
        career.coworkers = {7};
        answers.onResult = [this](short index) {
            if (auto* careers = Simulation::Careers::GetPersonCareerManager(worker.get()))
                careers->CareerActionAccept(index);
        };
        Until([this] { return arbiter->IsFlashReady(); });
        arbiter->CareerActionResult() = answers.result;
        arbiter->CareerActionClose() = answers.cancel;
        arbiter->StartCareerAction(1, 1, false);
        Until([this] { return Ready(InGameArbiter::eIGT_CareerAction); });
    }
};

// Around the list: the level, the promotion meter with the bonus marker, the
// boss's and the coworkers' meters with the lock marks of the two actions
// that wait for them (whose tiles are faint); the details of the action in
// focus with its four grades and the pictures of its skill and its need,
// and back to its description.
TEST_F(CareerPicture, TheCareerActionScreenWithTheDetailsOfAnAction)
{
    OpenShift();
    EXPECT_TRUE(WasTold("call Engine_updateCareerActionList_Flash()"));
    EXPECT_TRUE(WasTold("call Engine_SetLevel_Flash(\"2\")"));
    EXPECT_TRUE(WasTold("call Engine_setPositiveMeter_Flash(\"0.40\")"));
    EXPECT_TRUE(WasTold("call Engine_setBonusLimit_Flash(\"0.70\")"));
    EXPECT_TRUE(WasTold("call Engine_setBossLockPosition_Flash(\"0\", \"0.80\")"));
    EXPECT_TRUE(WasTold("call Engine_setCoworkerLockPosition_Flash(\"0\", \"0.10\")"));
    Press(516, 365);
    EXPECT_TRUE(WasTold("call Engine_showActionDetails_Flash()"));
    Settle();
    // The fishing action's skill and the energy it costs, as the demo's
    // skill row and the need table name their pictures.
    const auto picture = [](const char* name) {
        const UI2D::Record* record = UI2D::Instance()->FindEntry(name);
        return record ? record->shaderId : 0u;
    };
    EXPECT_EQ(picture("detailIcon_2"), EResourceManager::CalcId("SKILL_ICON_FISHING", true));
    EXPECT_EQ(picture("detailIcon_3"), EResourceManager::CalcId("MOODLET_WELLRESTED", true));
    ExpectGolden("career-action-details.png");
    // The button in its place closes them again: the action's description.
    systemscreens::Told().clear();
    Press(516, 365);
    EXPECT_TRUE(WasTold("call Engine_showActionInformation_Flash()"));
    Settle();
    ExpectGolden("career-action-description.png");
}

// A press on the first tile chooses it: the action runs, and the view below
// the tiles shows its feedback with the arrows of the boss's and the
// coworkers' feedback.
TEST_F(CareerPicture, TheCareerActionScreenAndAChoice)
{
    OpenShift();
    Press(450, 100);
    EXPECT_EQ(answers.got, Lines{"result 0"});
    Simulation::Careers::PersonCareerManager* careers = Simulation::Careers::GetPersonCareerManager(worker.get());
    ASSERT_NE(careers, nullptr);
    EXPECT_EQ(careers->GetCurrentAction(), 0);
    EXPECT_TRUE(WasTold("call Engine_showActionFeedback_Flash()"));
    EXPECT_TRUE(WasTold("call Engine_setBossPositiveFeedback_Flash(\"1\")"));
    EXPECT_TRUE(WasTold("call Engine_setCoworkerNegativeFeedback_Flash(\"1\")"));
    EXPECT_TRUE(WasTold("call Engine_setCoworkerNegativeMeter_Flash(\"0.30\", \"0\")"));
    Settle();
    ExpectGolden("career-action.png");
}

// The heads-up display's mood, which the test moves.
struct DisplayedMood : UI::LiveModeTarget::Services
{
    bool HasSimulator() override { return true; }
    bool HasSelectedRecord() override { return true; }
    int GetMood() override { return mood; }
    int mood = 100;
};

// The heads-up display over the career action screen: the screen brings it
// on top as it opens and lets it keep refreshing, so the mood bar stays in
// view at the lower left beside the screen's panel and follows the mood.
TEST_F(CareerPicture, TheDisplayStaysInViewOverTheCareerActionScreen)
{
    DisplayedMood shown;
    UI::LiveModeTarget::SetServices(&shown);
    arbiter.reset();
    InGameArbiter::GetFactories().liveMode = [] { return std::make_shared<UI::LiveModeTarget>(); };
    arbiter = std::make_unique<InGameArbiter>();
    Until([this] {
        return arbiter->IsFlashReady() && arbiter->GetLiveModeDisplay() &&
               arbiter->GetLiveModeDisplay()->IsDisplayReady();
    });
    systemscreens::Told().clear();
    OpenShift();
    EXPECT_TRUE(WasTold("call Engine_setHUDScreenOnTop_Flash()"));
    // The mood falls while the screen is up: the display shows it.
    shown.mood = 0;
    systemscreens::Told().clear();
    Settle();
    const std::vector<std::string>& told = systemscreens::Told();
    EXPECT_NE(std::find_if(told.begin(), told.end(),
                           [](const std::string& line) { return line.rfind("call Engine_setMoodBar_Flash(", 0) == 0; }),
              told.end());
    ExpectGolden("career-action-with-display.png");
    arbiter.reset();
    UI::LiveModeTarget::SetServices(nullptr);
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
    // The offer in view shows the picture of its career's workplace.
    const UI2D::Record* shown = UI2D::Instance()->FindEntry("careerIcon");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->shaderId,
              EResourceManager::CalcId(second == 2 ? "ICON_WORKPLACE_NEWSPAPER" : "ICON_WORKPLACE_HARBOUR", true));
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
