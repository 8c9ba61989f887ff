// The home-button glue over the host menu, on a disc folder holding the home
// menu files the disc builder writes, with the console clock stepped by hand.
#include "game/flow/FauvoHomeButton.h"

#include "engine/console/ENgcEngine.h"
#include "engine/console/XOSFont.h"
#include "engine/console/audio/ENgcAudioServices.h"
#include "engine/console/input/EControllerManager.h"
#include "platform/dvd/DVD.h"
#include "platform/hbm/HBM.h"
#include "platform/os/OS.h"
#include "platform/sc/SC.h"
#include "tools/disc/homemenu/HomeMenuWriter.h"

#include "tests/support/EngineTest.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// What the menu did to the sound, and whether the sound was paused before.
class FakeSoundPlayer : public ESoundPlayerServices
{
public:
    bool IsPaused() override { return paused; }
    void PauseMusic() override { calls.push_back("player pause music"); }
    void PauseSounds() override
    {
        paused = true;
        calls.push_back("player pause sounds");
    }
    void ResumeSounds() override
    {
        paused = false;
        calls.push_back("player resume sounds");
    }
    void ResumeMusic() override { calls.push_back("player resume music"); }
    bool paused = false;
    // Kept in call order, so a test compares the whole sequence and also notices an extra call.
    std::vector<std::string> calls;
};

// Pausing and resuming change what IsPlayingMusic answers afterwards, as on a device that really
// plays. The effect calls are not recorded.
class FakeAudioDevice : public EAudioDeviceServices
{
public:
    void Update() override {}
    bool IsPlayingMusic() override { return playing; }
    void PauseMusic() override
    {
        playing = false;
        calls.push_back("device pause music");
    }
    void ResumeMusic() override
    {
        playing = true;
        calls.push_back("device resume music");
    }
    void PauseEffects() override {}
    void ResumeEffects() override {}
    void Shutdown() override {}
    bool playing = true;
    std::vector<std::string> calls;
};

// Gives each test a fresh disc folder and a stepped clock. The disc root, the clock mode, the
// requested reset, the frame hooks and the audio flag belong to the process, not to the fixture,
// so they are set or put back around each test.
class HomeButton : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(tavsdisc::WriteHomeMenu(mDisc.Path(), error)) << error;
        ASSERT_TRUE(DVDHostSetRoot(mDisc.Path().c_str()));
        OSHostSetVirtualTime(true);
        s_RequestedReset.store(kResetNone);
        FauvoHomeButton::SetFrameHooks({});
    }
    void TearDown() override
    {
        // Also runs after tests that never started mButton or have already shut it down, so
        // Shutdown has to accept both.
        mButton.Shutdown();
        // A hook set by PointAndPress holds this fixture's pointer and must not remain once the
        // fixture is gone.
        FauvoHomeButton::SetFrameHooks({});
        s_RequestedReset.store(kResetNone);
        // The tests expect the flag back at 1 only when the choice requests no reset, so it is set
        // here for the next test.
        gAudioEnabled.store(1);
        OSHostSetVirtualTime(false);
        EngineTest::TearDown();
    }

    std::filesystem::path MenuFile(const char* name) const { return mDisc.Path() / tavsdisc::kHomeMenuFolder / name; }

    static void Advance(int ms) { OSHostAdvanceTime(OSMillisecondsToTicks(static_cast<std::uint64_t>(ms))); }

    // The remote as the menu's frames find it: the pointer at the screen
    // point of a layout button and A pressed in the second frame.
    void PointAndPress(float x, float y, std::uint32_t button)
    {
        FauvoHomeButton::GetFrameHooks().beginFrame = [this, x, y, button] {
            KPADStatus state;
            state.dpdValid = 1;
            // Layout units have their origin at the screen's centre and reach 304 across and 228
            // up, while the pointer runs from -1 to 1 with y downwards. The button at (110, -50)
            // becomes about (0.36, 0.22).
            state.posX = x / 304.0f;
            state.posY = -y / 228.0f;
            // The first frame only points and the second adds the button, so the menu sees a
            // change from released to pressed. This counts on mFrames being 0 when the menu opens.
            state.hold = mFrames >= 1 ? button : 0;
            WPADHostSetState(0, state);
            ++mFrames;
        };
    }

    TempFolder mDisc;
    FauvoHomeButton mButton;
    int mFrames = 0;
};

TEST_F(HomeButton, TheBanIconFadesInHoldsAndFadesOutAndAPressDoesNotRestartIt)
{
    ASSERT_EQ(mButton.Init(), 0);
    mButton.Disable(0, 200);
    TRCHomeButton* menu = mButton.GetMenu();
    struct Step
    {
        int at; // ms since the first press
        bool pressed;
        int alpha;
        bool active;
    };
    // The icon takes 250 ms to fade in, stays full until 1250 ms and is gone at 1500 ms. Halfway
    // through either fade the alpha is 255 * 125 / 250 = 127.5, cut to 127. The presses at 500 and
    // 1375 ms fall inside this run and leave its timing alone.
    const Step steps[] = {{0, true, 0, true},      {125, false, 127, true},  {250, false, 255, true},
                          {500, true, 255, true},  {1250, false, 255, true}, {1375, true, 127, true},
                          {1500, false, 0, false}, {1600, false, 0, false}};
    int now = 0;
    for (const Step& step : steps)
    {
        // The steps hold absolute times, so the clock moves by the difference from the step
        // before.
        Advance(step.at - now);
        now = step.at;
        mButton.UpdateDraw(step.pressed);
        EXPECT_EQ(menu->GetBanIconAlpha(), step.alpha) << step.at << " ms";
        EXPECT_EQ(menu->IsBanIconActive(), step.active) << step.at << " ms";
    }
    EXPECT_FALSE(menu->IsRunning()) << "a blocked menu never opens";
    // Enabling clears an icon at once.
    mButton.UpdateDraw(true);
    EXPECT_TRUE(menu->IsBanIconActive());
    mButton.Enable();
    EXPECT_FALSE(menu->IsBanIconActive());
}

// One button press in the open menu and the reset it should request; kResetNone stands for going
// back to the game.
struct Choice
{
    const char* name;
    float x, y; // the button's centre in menu units
    std::uint32_t press;
    ResetType reset;
};

class HomeButtonChoices : public HomeButton, public testing::WithParamInterface<Choice>
{
};

TEST_P(HomeButtonChoices, CarryOutTheChoiceOverTheFrozenGame)
{
    ASSERT_EQ(mButton.Init(), 0);
    ASSERT_TRUE(_pCtrlMan && _pCtrlMan->Init());
    // Turned off beforehand, so that the menu turning it on and then putting it back can both be
    // seen.
    _pCtrlMan->ToggleDPD(false);
    // A second remote is brought up and read once, so that its disconnection by the menu can be
    // observed afterwards.
    KPADStatus second;
    WPADHostSetState(1, second);
    KPADRead(1, &second, 1);
    ASSERT_TRUE(WPADHostIsConnected(1));
    PointAndPress(GetParam().x, GetParam().y, GetParam().press);
    bool sensorWhileOpen = false;
    // PostFrameUpdate returns only when the menu has closed, so the sensor's state has to be
    // sampled from inside a frame. The value of the last frame is the one kept.
    FauvoHomeButton::GetFrameHooks().endFrame = [&] { sensorWhileOpen = _pCtrlMan->IsDPDEnabled(); };

    mButton.PostFrameUpdate(true);

    EXPECT_EQ(mFrames, 2) << "the menu ran its frames until the choice";
    EXPECT_TRUE(sensorWhileOpen);
    EXPECT_FALSE(mButton.GetMenu()->IsRunning());
    EXPECT_EQ(s_RequestedReset.load(), GetParam().reset);
    EXPECT_FALSE(WPADHostIsConnected(1)) << "only the first remote stays connected while the menu runs";
    // Only a return to the game is checked for a restored sensor and audio flag.
    if (GetParam().reset == kResetNone)
    {
        EXPECT_FALSE(_pCtrlMan->IsDPDEnabled()) << "the pointer sensor is as it was";
        EXPECT_EQ(gAudioEnabled.load(), 1);
    }
}

// The second row points at the same place as the reset row but presses HOME, which shows that HOME
// goes back whatever button the pointer is over.
INSTANTIATE_TEST_SUITE_P(Game, HomeButtonChoices,
                         testing::Values(Choice{"BackToTheGame", 0.0f, 80.0f, WPAD_BUTTON_A, kResetNone},
                                         Choice{"HomeAgainGoesBack", 110.0f, -50.0f, WPAD_BUTTON_HOME, kResetNone},
                                         Choice{"ConsoleMenu", -110.0f, -50.0f, WPAD_BUTTON_A, kResetReturnToMenu},
                                         Choice{"Reset", 110.0f, -50.0f, WPAD_BUTTON_A, kResetButton}),
                         [](const testing::TestParamInfo<Choice>& row) { return std::string(row.param.name); });

TEST_F(HomeButton, SoundsPausedBeforeTheMenuStayPausedAfterIt)
{
    ASSERT_EQ(mButton.Init(), 0);
    FakeSoundPlayer player;
    FakeAudioDevice device;
    // The fakes are locals, so the real services are put back before the test returns. Between the
    // swap and that point only EXPECT checks are used, because a failed ASSERT would leave at once
    // and keep the globals pointing at dead objects.
    ESoundPlayerServices* oldPlayer = _pSoundPlayerServices;
    EAudioDeviceServices* oldDevice = _pAudioDeviceServices;
    _pSoundPlayerServices = &player;
    _pAudioDeviceServices = &device;
    struct Row
    {
        bool playerPaused;
        bool musicPlaying;
        std::vector<std::string> playerCalls;
        std::vector<std::string> deviceCalls;
    };
    // In the first row the player stops music before sounds and resumes them in the opposite
    // order. In the second, sounds are already paused and no music plays, so the menu must make no
    // call at all; a resume there would start sounds the game had stopped.
    const Row rows[] = {
        {false,
         true,
         {"player pause music", "player pause sounds", "player resume sounds", "player resume music"},
         {"device pause music", "device resume music"}},
        {true, false, {}, {}},
    };
    for (const Row& row : rows)
    {
        player.paused = row.playerPaused;
        player.calls.clear();
        device.playing = row.musicPlaying;
        device.calls.clear();
        // Each round opens the menu anew and needs its first frame without the button held again.
        mFrames = 0;
        PointAndPress(0.0f, 80.0f, WPAD_BUTTON_A);
        // Checks from inside the menu's run that audio is disabled while the previous frame is
        // drawn.
        FauvoHomeButton::GetFrameHooks().drawPrevFrame = [] { EXPECT_EQ(gAudioEnabled.load(), 0); };
        mButton.PostFrameUpdate(true);
        EXPECT_EQ(player.calls, row.playerCalls);
        EXPECT_EQ(device.calls, row.deviceCalls);
        EXPECT_EQ(player.paused, row.playerPaused);
        EXPECT_FALSE(mButton.GetMusicMark());
    }
    _pSoundPlayerServices = oldPlayer;
    _pAudioDeviceServices = oldDevice;
}

TEST_F(HomeButton, TheLayoutAndRegionFollowTheConsoleLanguage)
{
    struct Row
    {
        std::uint8_t language;
        const char* layout;
        int region;
    };
    // Languages 2 and 6 have a layout and a region of their own, while 7 and 9 fall back to the
    // layout and region of language 0.
    const Row rows[] = {{0, "/homeBtn.arc", 0},
                        {2, "/homeBtn_GER.arc", 2},
                        {6, "/homeBtn_NED.arc", 6},
                        {7, "/homeBtn.arc", 0},
                        {9, "/homeBtn.arc", 0}};
    for (const Row& row : rows)
    {
        // Set before Init, which picks the layout and region; the Shutdown at the end of the round
        // lets the next Init choose again.
        ASSERT_TRUE(SCHostSetLanguage(row.language));
        ASSERT_EQ(mButton.Init(), 0);
        EXPECT_STREQ(mButton.GetMenu()->GetLayoutName(), row.layout);
        EXPECT_EQ(mButton.GetMenu()->GetDataInfo().region, row.region);
        EXPECT_EQ(HBMHostGetRegion(), row.region);
        mButton.Shutdown();
    }
}

TEST_F(HomeButton, AMissingMenuFileLeavesHomeInertAndAMissingSoundArchiveDoesNot)
{
    // The sound archive is optional: Init still returns 0 without it. Each file named in the loop
    // below is required, and Init returns 1 when it is absent.
    std::filesystem::remove(MenuFile("HomeButtonSe.arc"));
    ASSERT_EQ(mButton.Init(), 0);
    mButton.Shutdown();

    for (const char* name : {"home.csv", "homeBtnIcon.tpl", "homeBtn_ENG.arc"})
    {
        std::string error;
        // Writes the whole folder again, which brings back the file removed in the round before,
        // so exactly one is missing each time.
        ASSERT_TRUE(tavsdisc::WriteHomeMenu(mDisc.Path(), error)) << error;
        std::filesystem::remove(MenuFile(name));
        EXPECT_EQ(mButton.Init(), 1) << name;
        EXPECT_EQ(mButton.GetMenu(), nullptr);
        EXPECT_EQ(TRCHomeButton::GetInstance(), nullptr) << "the failed menu is destroyed";
        // With no menu behind them both calls must do nothing, even with HOME pressed, and no
        // reset may be requested.
        mButton.PostFrameUpdate(true);
        mButton.UpdateDraw(true);
        EXPECT_EQ(s_RequestedReset.load(), kResetNone);
    }
}

TEST_F(HomeButton, TheDiscOutIconNeedsAWholeBitmap)
{
    struct Row
    {
        const char* name;
        std::uintmax_t length; // of the bitmap file; 0: removed
        bool drawn;
    };
    // The bitmap is used only at its full length. A file one byte short is turned down just like a
    // bare header or no file, and Init succeeds in all four rows.
    const Row rows[] = {
        {"Whole", 9462, true}, {"OneByteShort", 9461, false}, {"HeaderOnly", 54, false}, {"Missing", 0, false}};
    // Every pixel starts with the same value, so a changed pixel proves that something was drawn.
    // The buffer's size is passed on in bytes, two per pixel.
    std::vector<std::uint16_t> frame(640 * 480, 0x1080);
    XOSFontSetXFB(frame.data(), 640, static_cast<int>(frame.size() * 2));
    for (const Row& row : rows)
    {
        std::string error;
        ASSERT_TRUE(tavsdisc::WriteHomeMenu(mDisc.Path(), error)) << error;
        if (row.length == 0)
            std::filesystem::remove(MenuFile("homeBtnIcon.dat"));
        else
            std::filesystem::resize_file(MenuFile("homeBtnIcon.dat"), row.length);
        // The shared button object is used instead of mButton because HomeButton_DiskEjectUpdate
        // takes no argument and works on this one. Init installs that function as the eject
        // callback and Shutdown clears it.
        ASSERT_EQ(_wiiHomeButton.Init(), 0) << row.name;
        EXPECT_EQ(_pHomeButtonDiskEjectUpdate, HomeButton_DiskEjectUpdate);
        _wiiHomeButton.Disable(0, 200);
        WPADHostSetState(0, KPADStatus{});
        EXPECT_FALSE(HomeButton_DiskEjectUpdate()) << row.name << ": no HOME, no icon";
        KPADStatus home;
        home.hold = WPAD_BUTTON_HOME;
        WPADHostSetState(0, home);
        EXPECT_EQ(HomeButton_DiskEjectUpdate(), row.drawn) << row.name;
        Advance(100); // the fade's first 100 ms: drawn at 40 %
        EXPECT_EQ(HomeButton_DiskEjectUpdate(), row.drawn) << row.name;
        EXPECT_EQ(_wiiHomeButton.GetMenu()->GetBanIconData() != nullptr, row.drawn) << row.name;
        _wiiHomeButton.Shutdown();
        EXPECT_EQ(_pHomeButtonDiskEjectUpdate, nullptr);
    }
    // Detaches the font code from the vector before the vector is destroyed.
    XOSFontSetXFB(nullptr, 0, 0);
    // The whole icon went into the frame buffer at (64, 64): its centre is red.
    const std::uint16_t centre = frame[(64 + 40) * 640 + 64 + 28];
    EXPECT_NE(centre, 0x1080);
}

// Create returns null while a menu exists, and Destroy frees the place again. The 40-character
// directory is too long for the menu, so Init has to refuse it with false.
TEST_F(HomeButton, OneMenuAtATimeAndALongDirectoryStaysTerminated)
{
    TRCWiiInit init;
    init.allocAligned = HBAllocFuncAlign;
    init.alloc = HBAllocFunc;
    init.free = HBFreeFunc;
    TRCHomeButton* first = TRCHomeButton::Create(&init);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TRCHomeButton::Create(&init), nullptr);
    const std::string longDir(40, 'd');
    EXPECT_FALSE(first->Init(longDir.c_str(), TRCHomeButton::kInputKPAD));
    TRCHomeButton::Destroy(first);
    EXPECT_EQ(TRCHomeButton::GetInstance(), nullptr);
}

} // namespace
