// The demo house entered from the disc's default neighbourhood as a new game
// enters it, its household living a game hour through the simulator: the
// Tav menu, opened on the game's own selected tav, shows the needs the
// developer's trace reports for that tav at the same tick; a job offer to
// the household's unemployed tav, answered on the popup, gives the career
// chosen there; the next morning a parent boards the carpool at seven and
// works the shift on the career action screen.
#include "engine/console/storage/EWiiMemoryCard.h"
#include "game/GameStartup.h"
#include "game/GameTextServices.h"
#include "game/HeadlessRun.h"
#include "game/globals/EGlobal.h"
#include "game/report/ReportText.h"
#include "game/report/TraceReport.h"
#include "game/standins/WishesStandIns.h"
#include "interactors/core/InteractorManager.h"
#include "simulation/base/objectdata/ObjectDataServices.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/careers/CarPool.h"
#include "simulation/life/careers/CareerDataManager.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/life/wishes/WishesDatabase.h"
#include "simulation/life/wishes/WishesInstall.h"
#include "simulation/life/wishes/WishesManager.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/DialogServices.h"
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
#include "ui/core/text/Localization.h"
#include "ui/screens/live/career/CareerActionTarget.h"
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

// The played game's career screens, the arbiter's makers and services of
// this case, gone again however the case ends.
class CareerScreensUp
{
public:
    explicit CareerScreensUp(UI::InGameArbiter::Services* arbiterGame)
    {
        UI::InGameArbiter::SetServices(arbiterGame);
        UI::UpperLeftTarget::SetServices(&mPanel);
        UI::InGameArbiter::GetFactories() = {};
        UI::InstallCareerScreens();
    }
    ~CareerScreensUp()
    {
        UI::UninstallCareerScreens();
        UI::InGameArbiter::GetFactories() = {};
        UI::UpperLeftTarget::SetServices(nullptr);
        UI::InGameArbiter::SetServices(nullptr);
    }
    CareerScreensUp(const CareerScreensUp&) = delete;
    CareerScreensUp& operator=(const CareerScreensUp&) = delete;

private:
    ingametest::QuietPanel mPanel;
};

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
        SetGameTextServices(nullptr);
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
    // Frames until the test holds, for at most that many of the
    // simulator's ticks, the message windows answered as the headless game
    // answers them; whether it held.
    static bool PlayUntil(const std::function<bool()>& done, int most, const std::function<void()>& eachFrame = {})
    {
        const int start = Globs::pSimulator->GetTicks();
        while (Globs::pSimulator->GetTicks() - start < most && !done())
        {
            Globs::pSimulator->Simulate();
            GetDialogServices().AnswerWindows();
            if (eachFrame)
                eachFrame();
        }
        return done();
    }
    static std::string Clock()
    {
        const Simulation::Careers::CareerClock clock = Simulation::Careers::CareerClock::Now();
        char text[16];
        std::snprintf(text, sizeof(text), "%d %02d:%02d", clock.dayOfWeek, clock.hour, clock.minute);
        return text;
    }
    // The last call of that movie function the screens made, with its
    // arguments; empty when none.
    std::string LastCall(const std::string& function) const
    {
        const std::vector<std::string> calls = host.Calls("call");
        for (auto at = calls.rbegin(); at != calls.rend(); ++at)
            if (at->rfind("call " + function + " ", 0) == 0)
                return *at;
        return std::string();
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
    const CareerScreensUp screens(&arbiterGame);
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
}

// The demo town's working morning: Ada boards the harbour's carpool at
// seven; once she is inside the works the player switches to her, and the
// at-work update opens the career action screen on the arbiter (with the
// game's own rules). The player chooses the first action through the movie,
// the simulation runs fast until it is done, the screen's result animations
// and meters show what the career manager reports, and the shift ends at
// four with the meters where the manager has them, the screen closing with
// the work day. The carpool brings her in
// at once (the car does not drive the road here), so only the screens
// around the ride are looked at; the ride itself is the tav's own while
// another is selected.
TEST_F(DemoHouse, AParentBoardsTheCarpoolAtSevenAndWorksTheShiftOnTheCareerScreen)
{
    using Simulation::Careers::CareerClock;
    using Simulation::Careers::CarPool;
    using Simulation::Careers::PersonCareerManager;
    using UI::CareerActionTarget;
    cXPerson* ada = PersonNamed("Ada");
    ASSERT_NE(ada, nullptr);
    Neighbor* record = ada->GetNeighbor();
    PersonCareerManager* careers = Simulation::Careers::GetPersonCareerManager(record);
    ASSERT_NE(careers, nullptr);
    ASSERT_EQ(careers->GetCareerID(false), 1) << "the harbour";
    const CarPool* carpool = careers->GetCarPool(false);
    ASSERT_NE(carpool, nullptr);
    // The game's texts, in English.
    localization::InstallTextServices();
    GetGameTextServices().LoadLanguage(0);
    // The new game's first day is her day off: to ten to seven the next
    // morning, the screens' stand-ins answering what comes up.
    const int firstDay = CareerClock::Now().dayOfWeek;
    ASSERT_TRUE(PlayUntil(
        [&] {
            const CareerClock now = CareerClock::Now();
            return now.dayOfWeek != firstDay && now.MinuteOfDay() >= 6 * 60 + 50;
        },
        30 * cSimulator::TICKS_PER_HOUR))
        << Clock();
    EXPECT_EQ(carpool->GetState(), CarPool::kNotified) << "told an hour ahead";

    // The arbiter with the game's own rules.
    const CareerScreensUp screens(nullptr);
    {
        UI::InGameArbiter arbiter;
        // The car comes at seven.
        ASSERT_TRUE(PlayUntil([&] { return carpool->GetState() >= CarPool::kSent; }, cSimulator::TICKS_PER_HOUR))
            << Clock();
        EXPECT_EQ(Clock().substr(2), "07:00");
        ASSERT_TRUE(PlayUntil([&] { return carpool->GetState() == CarPool::kAtWork; }, cSimulator::TICKS_PER_HOUR))
            << Clock();
        ASSERT_TRUE(PlayUntil([&] { return careers->IsAtWork(); }, cSimulator::TICKS_PER_HOUR)) << Clock();
        GameStartup::SelectPerson(ada);
        ASSERT_EQ(_globals.GetSelectedPerson(), ada);
        // Inside, the screen opens on the arbiter before the shift starts.
        auto screen = [&] { return dynamic_cast<CareerActionTarget*>(arbiter.GetCareerAction().get()); };
        ASSERT_TRUE(PlayUntil([&] { return screen() != nullptr; }, cSimulator::TICKS_PER_HOUR)) << Clock();
        EXPECT_TRUE(careers->IsAtWork());
        EXPECT_EQ(carpool->GetState(), CarPool::kAtWork);
        EXPECT_LT(CareerClock::Now().hour, 8) << Clock();
        CareerActionTarget* shift = screen();
        EXPECT_EQ(shift->GetNeighbor(), record);
        movie.Write("qlm7_career_action_ready", "1");
        EXPECT_EQ(movie.Read("CA1_careerAction_totalNumber").value_or(""), "3");
        EXPECT_EQ(movie.Fetch("getloc:CA1_title").value_or(u""), u"Harbour");

        // The player chooses a tile of the first page once one may be
        // started: she may have begun one herself in the tick she came in,
        // before the player switched to her; the screen then shows it to its
        // end, the movie answering its result animations.
        auto answerAnimations = [&] {
            const CareerActionTarget::stCompletedAction& done = shift->GetCompletedAction();
            if (done.IsRunning() && !done.ready)
                movie.Write(done.step == 4 ? "CA1_positiveMeterEnd0" : "CA1_meterComplete", "1");
        };
        if (movie.Read("CA1_careerAction_currentPage").value_or("") != "0")
            movie.Write("CA1_ScrollPrev", "1");
        EXPECT_EQ(movie.Fetch("getloc:CA1_careerActionName_0").value_or(u""), u"Work the Lines");
        int slot = -1;
        ASSERT_TRUE(PlayUntil(
            [&] {
                if (careers->IsActionInProgress() || shift->GetCompletedAction().IsRunning())
                    return false;
                for (slot = 0; slot < 2; ++slot)
                    if (movie.Read(("CA1_careerActionEnable_" + std::to_string(slot)).c_str()).value_or("") == "1")
                        return true;
                return false;
            },
            4 * cSimulator::TICKS_PER_HOUR,
            [&] {
                shift->Update();
                answerAnimations();
            }))
            << Clock();
        const Simulation::Careers::CareerAction chosen = careers->GetCurrentJob(false).GetActions()[slot];
        const int meterBefore = record->GetNeighborPersonData(PersonCareerManager::kPromotionMeter);
        movie.Write("CA1_Choice", ("careerAction_" + std::to_string(slot)).c_str());
        EXPECT_EQ(careers->GetCurrentAction(), slot);
        EXPECT_EQ(Globs::pSimulator->GetSpeed(), cSimulator::kSpeedFastest);
        EXPECT_EQ(record->GetNeighborPersonData(CareerActionTarget::kWordActionRunning), 1);
        EXPECT_EQ(movie.Read(("CA1_careerActionActive_" + std::to_string(slot)).c_str()).value_or(""), "1");

        // The UI's pass runs with the simulation: the timer moves, then the
        // manager applies the action and tells the screen.
        const int hours = static_cast<int>(chosen.GetDurationHours() + 1.0f);
        ASSERT_TRUE(PlayUntil([&] { return !careers->IsActionInProgress(); }, hours * cSimulator::TICKS_PER_HOUR,
                              [&] {
                                  if (careers->IsActionInProgress())
                                      shift->Update();
                              }))
            << Clock();
        EXPECT_NE(LastCall("Engine_SetActionTimer_Flash"), "");
        EXPECT_EQ(Globs::pSimulator->GetSpeed(), cSimulator::kSpeedNormal);
        const int meterAfter = record->GetNeighborPersonData(PersonCareerManager::kPromotionMeter);
        EXPECT_EQ(meterAfter, meterBefore + chosen.GetPromotionPoints());
        EXPECT_EQ(movie.Read("CA1_points").value_or(""), std::to_string(std::abs(chosen.GetPromotionPoints())));

        // The result animations, each answered by the movie as it ends, and
        // the promotion and boss meters drawn where the manager keeps them.
        const int boss = record->GetNeighborPersonData(PersonCareerManager::kBossMeter);
        ASSERT_GE(meterAfter, 0);
        ASSERT_GT(chosen.GetSkillPoints(), 0) << "both actions of the first page train fishing";
        const char* const bossMeter = CareerActionTarget::kFeedbackFunc[0][boss > 0 ? 0 : 1];
        const std::vector<std::pair<std::string, const char*>> steps = {
            {chosen.GetPromotionPoints() >= 0 ? "Engine_setPositivePoints_Flash" : "Engine_setNegativePoints_Flash",
             "CA1_pointsComplete"},
            {"Engine_setPositiveSkillPoints_Flash", "CA1_skillPointsComplete"},
            {"Engine_setPositiveMeter_Flash", "CA1_meterComplete"},
            {bossMeter, "CA1_positiveMeterEnd0"},
        };
        std::map<std::string, std::string> told;
        for (const auto& [call, answer] : steps)
        {
            host.calls.clear();
            shift->Update();
            told[call] = LastCall(call);
            EXPECT_NE(told[call], "") << call;
            movie.Write(answer, "1");
        }
        host.calls.clear();
        shift->Update();
        EXPECT_NE(LastCall("Engine_stopActionTimer_Flash"), "");
        EXPECT_FALSE(shift->GetCompletedAction().IsRunning());
        char text[96];
        std::snprintf(text, sizeof(text), "call Engine_setPositiveMeter_Flash _root.CA1 1 %.2f", meterAfter / 1000.0);
        EXPECT_EQ(told["Engine_setPositiveMeter_Flash"], text);
        std::snprintf(text, sizeof(text), "call %s _root.CA1 2 %.2f 1", bossMeter, std::abs(boss) / 100.0);
        EXPECT_EQ(told[bossMeter], text);

        // The rest of the shift, nothing more chosen: at four the day is
        // over and the meters stay where the action left them.
        ASSERT_TRUE(
            PlayUntil([&] { return !careers->IsAtWork(); }, 10 * cSimulator::TICKS_PER_HOUR, [&] { shift->Update(); }))
            << Clock();
        EXPECT_EQ(Clock().substr(2), "16:00");
        EXPECT_EQ(record->GetNeighborPersonData(PersonCareerManager::kPromotionMeter), meterAfter);
        EXPECT_EQ(record->GetNeighborPersonData(CareerActionTarget::kWordActionRunning), 0);
        // The screen goes with the work day.
        EXPECT_TRUE(shift->ToExit());
        arbiter.ExitNDelete();
        EXPECT_EQ(screen(), nullptr);
    }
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
