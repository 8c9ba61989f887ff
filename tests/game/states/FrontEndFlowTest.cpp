// The front end from power-on to the main menu through the real game-flow
// machine, loading screen and requirements monitor, one 60 Hz frame at a
// time: the remote comes from an input script (the attachment the second
// screen waits for), its buttons and the menus from the front end's
// stand-in.
#include "game/flow/LoadingScreenStateMachine.h"
#include "game/flow/StateMachineManager.h"
#include "game/flow/TRCStateMachine.h"
#include "game/flow/TheTavsStateMachine.h"
#include "game/globals/EGlobal.h"
#include "game/standins/FrontEndStandIns.h"
#include "game/standins/TRCStandIns.h"
#include "game/states/frontend/MenuStates.h"
#include "game/states/frontend/NoticeStates.h"

#include "engine/console/input/EControllerManager.h"
#include "engine/formats/graphics/ERFont.h"
#include "platform/dvd/DVD.h"
#include "platform/host/InputSource.h"

#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Tavs = TheTavsStateMachine;
using LdSc = LoadingScreenStateMachine;
using TRC = TRCStateMachine;
using Screen = FrontEndServices::Screen;

constexpr float kFrame = 1.0f / 60.0f;

class FrontEnd : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        uiUpdate = EGlobal::IsUIUpdateEnabled();
        uiDraw = EGlobal::IsUIDrawEnabled();
        preGameMode = _globals.GetPreGameMode();
        transitionType = _globals.GetTransitionType();
        skipMovies = _globals.skip_startup_movies;
        skipLogo = _globals.skip_lurel_logo;
        EWiiController::ResetWPADInfoRequests();
        DVDHostSetDriveStatus(DVD_STATE_END);
        ASSERT_TRUE(_pCtrlMan && _pCtrlMan->Init());
        _dt = kFrame;
        StateMachineFlow::SetFlowRequest(static_cast<StateMachineFlow::eGameState>(0));
        StateMachineFlow::AcceptFlowRequest();
        _globals.skip_startup_movies = false;
        _globals.skip_lurel_logo = false;
        TRC::SetWindows(&windows);
        TRC::SetHooks({});
        Tavs::SetHooks({});
        SetFrontEndServices(&services);
        Tavs::UseFrontEndStates(true);
        StateMachineManager::Startup();
        tavs = new Tavs;
        loading = new LdSc;
        trc = new TRC;
        StateMachineManager::AddMachine(tavs);
        StateMachineManager::AddMachine(loading);
        StateMachineManager::AddMachine(trc)->Disable();
    }

    void TearDown() override
    {
        loading->DeleteLoadingScreen();
        for (StateMachine* machine :
             {static_cast<StateMachine*>(tavs), static_cast<StateMachine*>(loading), static_cast<StateMachine*>(trc)})
            machine->Shutdown();
        StateMachineManager::Shutdown();
        delete tavs;
        delete loading;
        delete trc;
        Tavs::UseFrontEndStates(false);
        SetFrontEndServices(nullptr);
        TRC::SetWindows(nullptr);
        InputHostSetSource(nullptr);
        EGlobal::SetUIUpdateEnable(uiUpdate);
        EGlobal::SetUIDrawEnable(uiDraw);
        _globals.SetPreGameMode(preGameMode);
        _globals.SetTransitionType(transitionType);
        _globals.skip_startup_movies = skipMovies;
        _globals.skip_lurel_logo = skipLogo;
        EngineTest::TearDown();
    }

    void Script(const char* text)
    {
        auto source = std::make_shared<ScriptedInputSource>();
        std::string error;
        ASSERT_TRUE(source->Parse(text, error)) << error;
        InputHostSetSource(source);
    }

    // One game frame: the remote read, the machines updated, then drawn,
    // the legal-notice line after them.
    void Frame()
    {
        _pCtrlMan->Update();
        services.drawn.clear();
        StateMachineManager::UpdateMachines(kFrame);
        services.UpdateLegalNotice(kFrame);
        StateMachineManager::DrawMachines(nullptr);
        services.DrawLegalNotice(nullptr);
        ++frames;
    }
    // The legal-notice line as last drawn: its opacity, -1 when not drawn.
    float LegalNoticeDrawn() const
    {
        for (const auto& drawn : services.drawn)
            if (drawn.text && drawn.picture == "legal_notice")
                return drawn.colour.w;
        return -1.0f;
    }
    // Frames until 'TAVS' is in the state; false when not within the limit.
    bool RunUntil(int state, int limit)
    {
        for (int i = 0; i < limit && tavs->GetCurStateId() != state; ++i)
            Frame();
        return tavs->GetCurStateId() == state;
    }
    float TimeInState() const { return tavs->GetTimeInState(); }

    GameStandIns::FrontEndStandIn services;
    GameStandIns::RecordingTRCWindows windows;
    Tavs* tavs = nullptr;
    LdSc* loading = nullptr;
    TRC* trc = nullptr;
    int frames = 0;
    // The game-wide values the states set, as the test found them.
    bool uiUpdate = true;
    bool uiDraw = true;
    std::uint32_t preGameMode = 0;
    int transitionType = 0;
    bool skipMovies = false;
    bool skipLogo = false;
};

TEST_F(FrontEnd, TheNoticesLogoAndStartScreenLeadToTheMainMenu)
{
    // The attachment goes in after 45 s.
    Script("0 remote0\n2700 remote0 nunchuk 0 0\n");
    Frame();
    ASSERT_EQ(tavs->GetCurStateId(), Tavs::kHealthWarning);
    auto* warning = static_cast<TheTavsNGCHealthWarningState*>(tavs->FindStateById(Tavs::kHealthWarning));
    const unsigned int pageA = warning->GetPageA();
    const unsigned int pageB = warning->GetPageB();
    EXPECT_EQ(services.PictureName(pageA), "STRAPA_608X456_ENGLISH");
    EXPECT_EQ(services.PictureName(pageB), "STRAPB_608X456_ENGLISH");
    // One update activates the fader, the second starts the fade-in.
    EXPECT_TRUE(warning->GetFader().IsActive());
    EXPECT_FALSE(warning->GetFader().IsFadingIn());
    Frame();
    EXPECT_TRUE(warning->GetFader().IsFadingIn());
    const float fadeStart = TimeInState();
    ASSERT_GT(services.drawn.size(), 1u);
    EXPECT_EQ(services.drawn[0].picture, "") << "black first";
    EXPECT_EQ(services.drawn[1].picture, "STRAPA_608X456_ENGLISH");

    // The pages change at 5.5, 10.5 and 15.5 s after the fade-in began, and
    // a press held from 1.0 to 1.4 s changes nothing.
    std::vector<float> changes;
    unsigned int page = pageA;
    while (!warning->GetFader().IsFadingOut() && frames < 2000)
    {
        const float shown = TimeInState() + kFrame - fadeStart;
        services.buttonsDown = shown >= 1.0f && shown < 1.4f ? 0x0800 : 0;
        Frame();
        if (warning->GetPane()->GetBackgroundShader() != page)
        {
            page = warning->GetPane()->GetBackgroundShader();
            changes.push_back(TimeInState() - fadeStart);
        }
    }
    const float fadeOut = TimeInState() - fadeStart;
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_NEAR(changes[0], 5.5f, kFrame);
    EXPECT_NEAR(changes[1], 10.5f, kFrame);
    EXPECT_NEAR(changes[2], 15.5f, kFrame);
    EXPECT_EQ(page, pageB);
    EXPECT_NEAR(fadeOut, 20.5f, kFrame) << "no press after 1.5 s: the warning stays its full time";

    // Faded out in half a second: the attachment screen, which waits
    // without the attachment, whatever the time.
    ASSERT_TRUE(RunUntil(Tavs::kNunchuckRequired, 40));
    EXPECT_TRUE(trc->IsEnabled()) << "the player must be told of a missing remote here";
    services.buttonsDown = 0x0800;
    for (int i = 0; i < 2000 && frames < 2690; ++i)
        Frame();
    EXPECT_EQ(tavs->GetCurStateId(), Tavs::kNunchuckRequired);
    EXPECT_GT(TimeInState(), 20.0f);
    EXPECT_TRUE(windows.GetEvents().empty()) << "the screen itself asks for the attachment";
    // Attached: it fades out and the save check, the logo screen (done at
    // once), the studio logo and intro pass on to the pre-start load.
    ASSERT_TRUE(RunUntil(Tavs::kQZMovie, 60));
    EXPECT_EQ(tavs->GetPrevState()->GetId(), Tavs::kMemCardCheck) << "the save check passes in its start-up";
    EXPECT_FALSE(trc->IsEnabled());
    EXPECT_TRUE(services.HasScreen(Screen::kLogo));
    ASSERT_TRUE(RunUntil(Tavs::kPreStartScreenLoading, 4));
    EXPECT_EQ(tavs->GetPrevState()->GetId(), Tavs::kIntroMovie);
    EXPECT_TRUE(EGlobal::IsUIUpdateEnabled());

    // The start screen: its music, and the start button refused for 5 s
    // and while a requirement window shows.
    services.buttonsDown = 0;
    ASSERT_TRUE(RunUntil(Tavs::kStartScreen, 5));
    EXPECT_EQ(services.music, (std::vector<std::string>{"mu_Theme"}));
    const int startEntered = frames;
    std::vector<bool> shownAt;
    std::vector<float> legalNotice;
    while (frames - startEntered < 5 * 60 - 2)
    {
        services.startPressed = true;
        Frame();
        legalNotice.push_back(LegalNoticeDrawn());
        EXPECT_FALSE(LdSc::LoadInProgress()) << "start taken " << frames - startEntered << " frames in";
    }
    // The legal notice fades in over the start screen's first half second
    // (its first frame, the one that brought the screen up, and 29 more)
    // and stays; the start screen raised the disc thread's priority.
    ASSERT_GT(legalNotice.size(), 40u);
    EXPECT_NEAR(legalNotice[0], 2.0f / 30.0f, 1e-5f);
    EXPECT_LT(legalNotice[27], 1.0f);
    EXPECT_EQ(legalNotice[28], 1.0f);
    EXPECT_EQ(legalNotice.back(), 1.0f);
    EXPECT_EQ(services.hddPriorityRaises, 1);
    // The press-start line from 5 s on, 0.43 s on and 0.43 s off.
    for (int i = 0; i < 120; ++i)
    {
        windows.ShowCoreDialog(0);
        services.startPressed = true;
        Frame();
        bool line = false;
        for (const auto& drawn : services.drawn)
            line = line || (drawn.text && drawn.picture == "press_start_ngc");
        if (frames - startEntered >= 5 * 60 + 2)
            shownAt.push_back(line);
    }
    EXPECT_FALSE(LdSc::LoadInProgress()) << "not while a requirement window shows";
    std::vector<int> runs;
    for (std::size_t i = 0; i < shownAt.size(); ++i)
        if (i == 0 || shownAt[i] != shownAt[i - 1])
            runs.push_back(1);
        else
            ++runs.back();
    ASSERT_GE(runs.size(), 3u);
    // The inner runs: 0.43 s each, 25 or 26 frames.
    for (std::size_t i = 1; i + 1 < runs.size(); ++i)
        EXPECT_NEAR(runs[i], 0.43f * 60.0f, 1.0f) << i;

    windows.RemoveDialog();
    services.startPressed = true;
    Frame();
    EXPECT_TRUE(LdSc::LoadInProgress());
    EXPECT_EQ(services.uiSounds, (std::vector<std::string>{"UI_DEFAULT_CLICK", "UI_SELECT"}));
    EXPECT_EQ(services.legalNotice.GetFlags(), 0u) << "start takes the legal notice away at once";
    EXPECT_EQ(LegalNoticeDrawn(), -1.0f);
    // The menu's load, then the menu with its screen.
    ASSERT_TRUE(RunUntil(Tavs::kEnterMainMenu, 30));
    ASSERT_TRUE(RunUntil(Tavs::kMainMenu, 30));
    EXPECT_EQ(services.stageLabels, (std::vector<std::string>{"Startup"}));
    EXPECT_TRUE(services.HasScreen(Screen::kMainMenu));
    EXPECT_EQ(services.soundGameMode, 2);
    EXPECT_EQ(services.hddPriorityRaises, 2) << "the menu raises it again";
    EXPECT_FALSE(services.displayTiming) << "the frame timing shows only with the developer's option";
}

TEST_F(FrontEnd, AMovieSkipByteLeavesTheLogoScreenInItsFirstUpdate)
{
    struct Case
    {
        bool skip;
        bool logoScreen;
        // Updates that end in the logo state.
        int updatesIn4;
    };
    for (const Case& c : {Case{true, true, 0}, Case{false, true, 1}, Case{false, false, 0}})
    {
        SCOPED_TRACE(testing::Message() << "skip " << c.skip << ", logo screen " << c.logoScreen);
        _globals.skip_lurel_logo = c.skip;
        services.logoScreenAvailable = c.logoScreen;
        tavs->Shutdown();
        tavs->DeleteAllStates();
        tavs->Startup();
        tavs->SetNextState(Tavs::kMemCardCheck, 0.0f);
        int in4 = 0;
        bool logosSeen = false;
        for (int i = 0; i < 3; ++i)
        {
            Frame();
            in4 += tavs->GetCurStateId() == Tavs::kQZMovie ? 1 : 0;
            logosSeen =
                logosSeen || tavs->GetCurStateId() == Tavs::kLurelLogo || tavs->GetCurStateId() == Tavs::kIntroMovie;
        }
        EXPECT_EQ(in4, c.updatesIn4);
        EXPECT_FALSE(logosSeen) << "the studio logo and intro are left in the update that enters them";
        EXPECT_GE(tavs->GetCurStateId(), Tavs::kPreStartScreenLoading);
        EXPECT_FALSE(services.HasScreen(Screen::kLogo)) << "the logo screen goes with its state";
    }
    _globals.skip_lurel_logo = false;
}

TEST_F(FrontEnd, WhenTheApplicationSkipsTheStartScreenThePreStartLoadGoesToTheMenusLoad)
{
    // The loading screen's machine enters its first state.
    Frame();
    for (bool skip : {false, true})
    {
        SCOPED_TRACE(skip);
        services.skipToMainMenu = skip;
        tavs->Shutdown();
        tavs->DeleteAllStates();
        tavs->Startup();
        tavs->SetNextState(Tavs::kPreStartScreenLoading, 0.0f);
        Frame();
        ASSERT_TRUE(LdSc::LoadInProgress());
        EXPECT_EQ(static_cast<int>(loading->GetMode()), 0);
        // The system load in the next update, its end in the one after.
        Frame();
        Frame();
        EXPECT_EQ(services.backgroundSteps.back(), FrontEndServices::BackgroundStep::kInitSystemLoad);
        EXPECT_EQ(tavs->GetCurStateId(), skip ? Tavs::kEnterMainMenu : Tavs::kStartScreen);
        // The menu's load goes on behind the screen in mode 1; the start
        // screen's picture has it taken down.
        EXPECT_EQ(LdSc::LoadInProgress(), skip);
        if (skip)
        {
            EXPECT_EQ(static_cast<int>(loading->GetMode()), 1);
        }
    }
}

TEST_F(FrontEnd, ThePicturesFollowTheLanguageAndTheScreenShape)
{
    struct Case
    {
        int language;
        bool wide;
        const char* pageA;
        const char* attachment;
    };
    const Case cases[] = {
        {1, false, "STRAPA_608X456_ENGLISH", "WII_NUNCHUCK_REQUIRED_US_ENGLISH"},
        {2, true, "STRAPA_16_9_832X456_GERMAN", "WII_NUNCHUCK_REQUIRED_FRENCH_W"},
        {3, false, "STRAPA_608X456_FRENCH", "WII_NUNCHUCK_REQUIRED_US_ENGLISH"},
        {4, false, "STRAPA_608X456_SPANISH_EU", "WII_NUNCHUCK_REQUIRED_US_ENGLISH"},
        {5, true, "STRAPA_16_9_832X456_ITALIAN", "WII_NUNCHUCK_REQUIRED_SPANISH_W"},
        {6, false, "STRAPA_608X456_DUTCH", "WII_NUNCHUCK_REQUIRED_US_ENGLISH"},
        {0, false, "STRAPA_608X456_ENGLISH", "WII_NUNCHUCK_REQUIRED_US_ENGLISH"},
    };
    // The warning follows the console's language; the attachment screen the
    // game's text language (2 French, 5 Spanish), given the same number
    // here.
    for (const Case& c : cases)
    {
        EXPECT_EQ(TheTavsNGCHealthWarningState::PictureName(false, c.wide, c.language), c.pageA);
        EXPECT_EQ(TheTavsWiiNunchuckRequiredState::PictureName(c.wide, c.language), c.attachment);
    }
}

TEST_F(FrontEnd, TheNoticesWriteInTheGameFontTakingItWhenTheGlobalsHaveNone)
{
    ERFont taken;
    ERFont held;
    services.gameFont = &taken;
    ERFont* const before = GetPaneServices().GetDefaultFont();
    {
        // Before the game's defaults: each screen takes its own reference.
        TheTavsNGCHealthWarningState warning;
        GetPaneServices().SetDefaultFont(nullptr);
        warning.Startup();
        EXPECT_EQ(GetPaneServices().GetDefaultFont(), &taken);
        EXPECT_EQ(services.gameFontRefs, 1);
        warning.Shutdown();
        TheTavsWiiNunchuckRequiredState attachment;
        GetPaneServices().SetDefaultFont(nullptr);
        attachment.Startup();
        EXPECT_EQ(GetPaneServices().GetDefaultFont(), &taken);
        EXPECT_EQ(services.gameFontRefs, 2);
        attachment.Shutdown();
    }
    {
        // With the globals' font no reference is taken.
        _globals.SetGameFont(&held);
        TheTavsNGCHealthWarningState warning;
        warning.Startup();
        EXPECT_EQ(GetPaneServices().GetDefaultFont(), &held);
        warning.Shutdown();
        TheTavsWiiNunchuckRequiredState attachment;
        attachment.Startup();
        EXPECT_EQ(GetPaneServices().GetDefaultFont(), &held);
        attachment.Shutdown();
        EXPECT_EQ(services.gameFontRefs, 2);
        _globals.SetGameFont(nullptr);
    }
    GetPaneServices().SetDefaultFont(before);
}

} // namespace
