// The demo house entered from the disc's default neighbourhood as a new game
// enters it, its household living a game hour through the simulator: the
// Tav menu, opened on the game's own selected tav, shows the needs the
// developer's trace reports for that tav at the same tick; a job offer to
// the household's unemployed tav, answered on the popup, gives the career
// chosen there.
#include "engine/console/storage/EWiiMemoryCard.h"
#include "game/GameStartup.h"
#include "game/HeadlessRun.h"
#include "game/globals/EGlobal.h"
#include "game/report/ReportText.h"
#include "game/report/TraceReport.h"
#include "game/standins/WishesStandIns.h"
#include "interactors/core/InteractorManager.h"
#include "simulation/base/objectdata/ObjectDataServices.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/life/wishes/WishesDatabase.h"
#include "simulation/life/wishes/WishesInstall.h"
#include "simulation/life/wishes/WishesManager.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/HouseholdServices.h"
#include "simulation/town/services/LifeServices.h"
#include "simulation/town/services/NeighborServices.h"
#include "simulation/world/services/WorldServices.h"
#include "tests/support/CompiledContent.h"
#include "tests/support/NandFolder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "tests/ui/screens/live/ingame/InGameFixture.h"
#include "tools/disc/DiscWriter.h"
#include "tools/town/TownBuilder.h"
#include "ui/core/base/UIRouter.h"
#include "ui/screens/live/career/CareerSelectionTarget.h"
#include "ui/screens/live/career/GameCareerScreens.h"
#include "ui/screens/live/hud/LiveModeTarget.h"
#include "ui/screens/live/ingame/InGameArbiter.h"
#include "ui/screens/live/tavmenu/TavMenu.h"
#include "ui/screens/live/tavmenu/TavMenuServices.h"
#include "ui/screens/live/tavmenu/panels/SMNeedsTarget.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{

std::vector<std::string> sTraced;

void Trace(const char* line)
{
    sTraced.emplace_back(line);
}

// The demo disc with its default neighbourhood, as the disc builder writes
// it: made once a process, since the town's making keeps the looks it made.
const std::string* DemoDisc(std::string& error)
{
    static TempFolder folder;
    static std::string made;
    if (!made.empty())
        return &made;
    const tavsdisc::Disc* content = CompiledContent(TAVS_CONTENT_DIR, error);
    const std::string path = (folder.Path() / "disc").string();
    if (!content || !tavsdisc::WriteDisc(*content, path, error) ||
        !towntext::WriteDefaultNeighborhood(std::string(TAVS_CONTENT_DIR) + "/towns/default.town", path, error))
        return nullptr;
    made = path;
    return &made;
}

// The game installs its own services for the objects, the world, the
// households and the records' managers once a process, at its first start; other cases of the process
// may put in their own and take them out again. Each case's game gets the
// game's back.
class GameServicesKept
{
public:
    void Keep()
    {
        if (mKept)
            return;
        mKept = true;
        mData = &GetObjectDataServices();
        mObjects = &GetObjectWorldServices();
        mHouseholds = &GetHouseholdServices();
        mWorld = &GetWorldServices();
        mNeighbors = &GetNeighborServices();
    }
    void PutBack() const
    {
        if (!mKept)
            return;
        SetObjectDataServices(mData);
        SetObjectWorldServices(mObjects);
        SetHouseholdServices(mHouseholds);
        SetWorldServices(mWorld);
        SetNeighborServices(mNeighbors);
    }

private:
    bool mKept = false;
    ObjectDataServices* mData = nullptr;
    ObjectWorldServices* mObjects = nullptr;
    HouseholdServices* mHouseholds = nullptr;
    WorldServices* mWorld = nullptr;
    NeighborServices* mNeighbors = nullptr;
};

GameServicesKept sGameServices;

class DemoHouse : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        const std::string* disc = DemoDisc(error);
        ASSERT_NE(disc, nullptr) << error;
        sGameServices.PutBack();
        ASSERT_TRUE(game.Start(*disc, error)) << error;
        sGameServices.Keep();
        // The engine's start resets the flash: the flash folder comes after.
        nand = std::make_unique<NandFolder>();
        ASSERT_EQ(_wiiMemoryCard.InitMemoryCard(), 1);
        // A new game: the default neighbourhood into the save file, the town,
        // then the demo house.
        std::string why;
        ASSERT_EQ(file.CopyDefaultNghToCache(HeadlessRun::kDefaultNghName, &why), 1) << why;
        ASSERT_EQ(file.LoadFromMemoryCardCache(), 1);
        ASSERT_EQ(file.LoadHouseContents(kHouse, nullptr, true), 1);
        ASSERT_TRUE(GameStartup::StartGame(kHouse));
        ASSERT_EQ(GetNeighborhood()->Load(&file), 0);
        ASSERT_EQ(GetNeighborhood()->LoadHouse(&file, kHouse, Globs::kTransitionNewGame), 0);
        // Live mode's start brings the player's hands up before the house.
        InteractorModule::InitializeInteractorModule();
        GameStartup::EnterHouse(kHouse);
        InteractorModule::InteractorManager::GetSingleton()->Update(0.0f);
        HeadlessRun::EnterLiveMode(1);
    }
    void TearDown() override
    {
        cXObject::sbModalDialogDisplayed = false;
        cXObject::overrideDialogReturnCode = cXObject::kNoDialogAnswer;
        UI::SetTavMenuServices(nullptr);
        GameReport::SetOutputs(nullptr, nullptr, nullptr);
        HeadlessRun::LeaveLiveMode();
        GameStartup::EndGame();
        nand.reset();
        game.Stop();
    }

    // The trace's motives of the tav as one period's report gives them.
    static std::map<std::string, int> ReportedNeeds(const std::string& name)
    {
        sTraced.clear();
        GameReport::SetOutputs(Trace, nullptr, nullptr);
        TraceReport(kHouse).Report();
        GameReport::SetOutputs(nullptr, nullptr, nullptr);
        static const std::regex kLine(R"(\d\d-\d\d \d\d:\d\d (\S+)((?: [a-z]+ -?\d+)*) .*\n?)");
        std::map<std::string, int> needs;
        for (const std::string& line : sTraced)
        {
            std::smatch match;
            if (!std::regex_match(line, match, kLine) || match[1] != name)
                continue;
            std::istringstream values(match[2].str());
            std::string key;
            int value = 0;
            while (values >> key >> value)
                needs[key] = value;
        }
        return needs;
    }

    // The household's tav of that first name in the house.
    static cXPerson* PersonNamed(const std::string& name)
    {
        for (SimObject* object : ObjectModule::Get()->GetPersonList())
            if (auto* person = dynamic_cast<cXPerson*>(object); person && person->IsInWorld() &&
                                                                person->GetNeighbor() &&
                                                                name == GameReport::NameOf(person->GetNeighbor()))
                return person;
        return nullptr;
    }
    void Play(int ticks)
    {
        for (int tick = 0; tick < ticks; ++tick)
            Globs::pSimulator->Simulate();
    }

    static constexpr int kHouse = 1;
    towntext::DiscGame game;
    std::unique_ptr<NandFolder> nand;
    NghResFile file;
    RecordingUIHost host;
    UIRouter router;
    MovieSide movie{router};
};

TEST_F(DemoHouse, TheMenuShowsTheNeedsTheTraceReportsForTheSelectedTav)
{
    // A game hour: the needs have moved from where the load left them.
    Play(3600);
    cXPerson* selected = _globals.GetSelectedPerson();
    ASSERT_NE(selected, nullptr);
    // A copy: the report's own naming reuses the word's storage.
    const std::string name = GameReport::NameOf(selected->GetNeighbor());
    const std::map<std::string, int> reported = ReportedNeeds(name);
    ASSERT_FALSE(reported.empty()) << name << " has no line in the report";

    // The menu opened on its needs with the game's own services: it reads
    // the tav the game selected, and the movie is told each need's bar.
    UI::SetTavMenuServices(nullptr);
    UI::TavMenu menu(0, 0);
    movie.Write("qlm7_main_tav_menu_ready", "1");
    const char* const shown[UI::SMNeedsTarget::kNeedCount] = {"hunger",  "energy",  "social",
                                                              "bladder", "hygiene", "fun"};
    int moved = 0;
    for (unsigned int position = 0; position < UI::SMNeedsTarget::kNeedCount; ++position)
    {
        ASSERT_EQ(reported.count(shown[position]), 1u) << name << " " << shown[position];
        const int value = reported.at(shown[position]);
        const std::optional<std::string> bar = movie.Read(("SM1_needsPercentage_" + std::to_string(position)).c_str());
        ASSERT_TRUE(bar.has_value()) << shown[position];
        // The bar is (v + 100) / 200; the report cuts v toward zero.
        const float need = std::stof(*bar) * 200.0f - 100.0f;
        EXPECT_NEAR(need, value + (value < 0 ? -0.5f : 0.5f), 0.51f) << shown[position] << " bar " << *bar;
        moved += value != 100;
    }
    EXPECT_GT(moved, 0) << "an hour of play moves some need off full";
}

// The played game's job offer: the career manager asks the installed career
// screens, the popup opens on the arbiter with the careers the demo offers
// an adult, and the one paged to and accepted is the career recorded, not
// the first offered; the waiting tree hears 1.
TEST_F(DemoHouse, AJobOfferAcceptedOnThePopupGivesTheCareerPagedTo)
{
    Play(60);
    cXPerson* ben = PersonNamed("Ben");
    ASSERT_NE(ben, nullptr);
    Simulation::Careers::PersonCareerManager* careers = Simulation::Careers::GetPersonCareerManager(ben->GetNeighbor());
    ASSERT_NE(careers, nullptr);
    ingametest::FakeGame arbiterGame;
    ingametest::QuietPanel panel;
    UI::InGameArbiter::SetServices(&arbiterGame);
    UI::UpperLeftTarget::SetServices(&panel);
    UI::InGameArbiter::GetFactories() = {};
    UI::InstallCareerScreens();
    {
        UI::InGameArbiter arbiter;
        cXObject::sbModalDialogDisplayed = true;
        careers->SelectCareer();
        auto* offer =
            dynamic_cast<UI::CareerSelectionTarget*>(arbiter.GetTarget(UI::InGameArbiter::eIGT_CareerSelection).get());
        ASSERT_NE(offer, nullptr);
        movie.Write("qlm7_popup_career_ready", "");
        EXPECT_EQ(movie.Read("PPC_maxJobs").value_or(""), "2") << "the harbour and the newspaper";
        const short first = offer->GetStatus().career.GetID();
        movie.Write("PPC_ScrollNext", "");
        const short chosen = offer->GetStatus().career.GetID();
        EXPECT_NE(chosen, first);
        movie.Write("PPC_Choice", "0");
        EXPECT_FALSE(careers->IsSelectionOpen());
        EXPECT_EQ(careers->GetCareerIDSelected(), chosen);
        EXPECT_EQ(cXObject::overrideDialogReturnCode, 1);
        arbiter.ExitNDelete();
        EXPECT_FALSE(arbiter.IsTargetActive(UI::InGameArbiter::eIGT_CareerSelection));
    }
    UI::UninstallCareerScreens();
    UI::InGameArbiter::GetFactories() = {};
    UI::UpperLeftTarget::SetServices(nullptr);
    UI::InGameArbiter::SetServices(nullptr);
}

// The played game's wishes display: while live mode's display is up and
// ready, a wish the game's display is given for the selected tav shows on
// it with the bookmark's icon, points and short text, and leaves it again;
// the life rules' lifetime-wish and happiness news reach it, and the
// lifetime wish's name is its manager's description.
TEST_F(DemoHouse, TheSelectedTavsWishesShowOnTheLiveModeDisplay)
{
    cXPerson* selected = _globals.GetSelectedPerson();
    ASSERT_NE(selected, nullptr);
    Neighbor* record = selected->GetNeighbor();
    Simulation::WishesManager* wishes = Simulation::GetPersonWishesManager(record);
    ASSERT_NE(wishes, nullptr);
    const WishesDatabase* database = GetWishes();
    ASSERT_TRUE(database && database->GetNumTrees() > 0);
    const Wishes::Tree* tree = database->GetTreeByIndex(0);
    ASSERT_NE(tree->GetRoot(), nullptr);
    const Wishes::Bookmark wish(tree->GetTreeId(), 0, 0, 0, tree->GetRoot(), false, GameTime(0));
    BString2 text;
    wish.GetShortText(text, record);
    ingametest::FakeGame arbiterGame;
    ingametest::QuietPanel panel;
    UI::InGameArbiter::SetServices(&arbiterGame);
    UI::UpperLeftTarget::SetServices(&panel);
    UI::InGameArbiter::GetFactories() = {};
    UI::InstallLiveModeDisplay();
    {
        UI::InGameArbiter arbiter;
        for (unsigned int step = 0; step < UI::InGameArbiter::kLoadSteps; ++step)
            arbiter.Update();
        auto* hud = dynamic_cast<UI::LiveModeTarget*>(arbiter.GetLiveModeDisplay().get());
        ASSERT_NE(hud, nullptr);
        movie.Write("qlm7_hud_live_mode_ready", "1");
        Simulation::WishesDisplay* display = Simulation::GetWishesDisplay();
        ASSERT_NE(display, nullptr);
        const std::size_t headless = GameStartup::GetWishesDisplay().pending.size();
        ASSERT_TRUE(display->AddPendingWish(record, wish));
        const UI::WishNode* shown = hud->GetPendingWishes().GetCurrent();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->GetIdentifier().IsSameNode(wish.GetIdentifier()));
        EXPECT_EQ(shown->GetIcon(), wish.GetShader());
        EXPECT_EQ(shown->GetPoints(), static_cast<unsigned int>(wish.GetNode()->GetHappinessPoints()));
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(shown->GetWishName().c_str())),
                  std::u16string(reinterpret_cast<const char16_t*>(text.c_str())));
        EXPECT_EQ(movie.Fetch("getloc:HLM_pendingWishName").value_or(u"?"),
                  std::u16string(reinterpret_cast<const char16_t*>(text.c_str())));
        EXPECT_EQ(GameStartup::GetWishesDisplay().pending.size(), headless) << "the display took it";
        display->RemovePendingWish(record, wish.GetIdentifier());
        EXPECT_TRUE(hud->GetPendingWishes().Empty());
        // A lifetime wish chosen: the life rules tell the display, which
        // shows the meter's wish and names it; a score risen by 51 wins.
        EXPECT_EQ(movie.Fetch("getloc:HLM_lifeTimeWishName").value_or(u"?"), u"");
        wishes->SetRandomLifetimeWish();
        ASSERT_TRUE(wishes->IsLifetimeWishChosen());
        host.calls.clear();
        GetLifeServices().NotifyLTWishChanged();
        record->SetLifetimeHappinessScore(record->GetLifetimeHappinessScore() + 51.0f);
        std::vector<std::string> calls;
        for (const std::string& line : host.Calls("call"))
            if (line.find("LifeTimeWish") != std::string::npos || line.find("Hapiness") != std::string::npos)
                calls.push_back(line);
        EXPECT_EQ(calls, (std::vector<std::string>{"call Engine_setLifeTimeWishEnable_Flash _root.HLM 1 1",
                                                   "call Engine_setHapinessWin_Flash _root.HLM 0"}));
        EXPECT_EQ(movie.Fetch("getloc:HLM_lifeTimeWishName").value_or(u"?"),
                  std::u16string(reinterpret_cast<const char16_t*>(wishes->GetLifetimeWishDescription(false).c_str())));
        arbiter.ExitNDelete();
    }
    UI::InGameArbiter::GetFactories() = {};
    UI::UpperLeftTarget::SetServices(nullptr);
    UI::InGameArbiter::SetServices(nullptr);
}

} // namespace
