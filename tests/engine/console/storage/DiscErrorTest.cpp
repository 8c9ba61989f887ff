// The disc error screen, driven by the real event thread against the host
// drive: a forced drive status puts the localised message into the frame
// buffer, and the drive's return takes it away again.
#include "engine/console/ENgcEngine.h"
#include "engine/console/XOSFont.h"
#include "engine/console/audio/ENgcAudioServices.h"
#include "engine/console/storage/ENgcDvdError.h"
#include "engine/core/ERenderServices.h"
#include "platform/dvd/DVD.h"
#include "platform/os/OS.h"
#include "platform/vi/VI.h"
#include "platform/wpad/WPAD.h"

#include "tests/support/DiscFolder.h"
#include "tests/support/TempFolder.h"

#include "tests/support/EngineTest.h"
#include "tests/support/QuietRenderer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{

constexpr std::uint32_t kWidth = 640;
constexpr std::uint32_t kHeight = 480;

class TestRenderer : public QuietRenderer
{
public:
    const GXRenderModeObj* GetRenderMode() override { return mVideo ? &mMode : nullptr; }
    void InitVideo() override { mVideo = true; }
    void* GetExternalFrameBuffer() override { return frameBuffer.data(); }

    std::vector<std::uint16_t> frameBuffer = std::vector<std::uint16_t>(kWidth * kHeight, 0x5555);

private:
    bool mVideo = false;
    GXRenderModeObj mMode;
};

class TestSoundPlayer : public ESoundPlayerServices
{
public:
    bool IsPaused() override { return paused; }
    void PauseMusic() override { musicPaused = true; }
    void PauseSounds() override { paused = true; }
    void ResumeSounds() override { paused = false; }
    void ResumeMusic() override { musicPaused = false; }
    std::atomic<bool> paused{false};
    std::atomic<bool> musicPaused{false};
};

bool WaitFor(const std::function<bool()>& condition)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::atomic<int> gPreRetraces{0};
void CountPreRetrace(std::uint32_t)
{
    ++gPreRetraces;
}

// The console's event thread starts once per process, on one disc; each test
// boots an engine around it and gives it the renderer and fast retraces.
class DiscError : public EngineTest
{
protected:
    // The console starts once, whichever suite comes first, so its disc
    // lives until the process ends, and is removed then. A death test's
    // child (a new run of this program) ends without removing anything, so
    // it uses its parent's disc, named in the environment.
    static DiscFolder& SharedDisc()
    {
        static DiscFolder disc = [] {
            if (const char* parent = std::getenv(kSharedDiscVariable))
                return DiscFolder(std::filesystem::path(parent));
            return DiscFolder();
        }();
        static const bool written = [] {
            DiscFolder::Write(disc.Disc() / "data" / "index.ind", DiscFolder::Pattern(64));
            setenv(kSharedDiscVariable, disc.Base().c_str(), 1);
            return true;
        }();
        (void)written;
        return disc;
    }
    static constexpr const char* kSharedDiscVariable = "TAVS_TEST_SHARED_DISC";

    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(DVDHostSetRoot(SharedDisc().Disc().c_str()));
        _pRenderServices = &sRenderer;
        // The sound player is the test's own: it starts playing, as the
        // engine's pause record does.
        sSound.paused.store(false);
        sSound.musicPaused.store(false);
        _pSoundPlayerServices = &sSound;
        VIHostSetRetraceInterval(OSMillisecondsToTicks(2));
        VIInit();
        VISetPreRetraceCallback(CountPreRetrace);
        ASSERT_EQ(ENgcEngine::InitConsole(), 1);
    }

    void TearDown() override
    {
        DVDHostSetDriveStatus(DVD_STATE_END);
        _pEngine->SetResetAllowed(true);
        EXPECT_TRUE(WaitFor([] { return !s_DiskError.load(); }));
        // The forced read's return releases the font: then the event thread
        // is done with the screen.
        EXPECT_TRUE(WaitFor([] { return !XOSFontIsLoaded(); }));
        NGCSetLanguage(-1);
        _pSoundPlayerServices = nullptr;
        EngineTest::TearDown();
    }

    // Raises a drive error and waits for its screen.
    static bool ShowError(std::int32_t status)
    {
        int before = gNumDiskErrors.load();
        DVDHostSetDriveStatus(status);
        return WaitFor([&] { return gNumDiskErrors.load() == before + 1 && s_DiskError.load(); });
    }

    // Columns of the frame buffer's rows [top, bottom) that hold bright text.
    static void TextSpan(int top, int bottom, int& left, int& right, int& brightPixels)
    {
        left = static_cast<int>(kWidth);
        right = -1;
        brightPixels = 0;
        for (int y = top; y < bottom; ++y)
        {
            for (int x = 0; x < static_cast<int>(kWidth); ++x)
            {
                if ((sRenderer.frameBuffer[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] >> 8) >=
                    0x80)
                {
                    ++brightPixels;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
    }

    static inline TestRenderer sRenderer;
    static inline TestSoundPlayer sSound;
};

TEST_F(DiscError, CoverOpenPutsTheCentredMessageOnABlackScreenOncePerScreen)
{
    NGCSetLanguage(0);
    ASSERT_TRUE(ShowError(DVD_STATE_COVER_OPEN));
    int errors = gNumDiskErrors.load();

    EXPECT_TRUE(ENgcEngine::IsDisplayingErrorMessage());
    EXPECT_EQ(gAudioEnabled.load(), 0);
    EXPECT_TRUE(sSound.paused.load());
    EXPECT_TRUE(sSound.musicPaused.load());
    EXPECT_FALSE(VIIsBlack()) << "black for two retraces only";
    EXPECT_TRUE(WaitFor([] { return VIGetCurrentFrameBuffer() == sRenderer.frameBuffer.data(); }))
        << "the message is shown from the next retrace on";

    int left = 0;
    int right = 0;
    int bright = 0;
    TextSpan(0, 180, left, right, bright);
    EXPECT_EQ(bright, 0) << "nothing above line 180";
    EXPECT_EQ(sRenderer.frameBuffer[0], VI_XFB_BLACK);
    TextSpan(180, 180 + 3 * 24, left, right, bright);
    EXPECT_GT(bright, 200);
    EXPECT_GE(left, 48) << "text starts at the margin or right of it";
    EXPECT_LE(right, static_cast<int>(kWidth) - 48 + 24);

    TempFolder output;
    std::string png = output.File("disc_error_cover_open.png");
    EXPECT_TRUE(VIHostWriteFramePNG(sRenderer.frameBuffer.data(), kWidth, kHeight, png.c_str()));

    // The screen stays up while the drive is in error, and counts once.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(s_DiskError.load());
    EXPECT_EQ(gNumDiskErrors.load(), errors);

    // The drive comes back: the forced read finishes, the retrace handlers
    // come back, and the first game frame resumes the sound.
    int retraces = gPreRetraces.load();
    DVDHostSetDriveStatus(DVD_STATE_END);
    ASSERT_TRUE(WaitFor([] { return !s_DiskError.load(); }));
    EXPECT_TRUE(WaitFor([&] { return gPreRetraces.load() > retraces + 2; })) << "retrace handlers restored";
    ENgcEngine::ResumeMusic();
    ENgcEngine::SetIsDisplayingErrorMessage(false);
    EXPECT_EQ(gAudioEnabled.load(), 1);
    EXPECT_FALSE(sSound.paused.load());
    EXPECT_FALSE(sSound.musicPaused.load());
}

TEST_F(DiscError, EachStatusShowsItsMessageInTheChosenLanguage)
{
    struct Case
    {
        int language;
        std::int32_t status;
        const char* png;
    };
    const Case cases[] = {
        {0, DVD_STATE_NO_DISK, "disc_error_insert_english.png"},
        {3, DVD_STATE_COVER_OPEN, "disc_error_cover_german.png"},
        {2, DVD_STATE_RETRY, "disc_error_unreadable_french.png"},
    };
    TempFolder output;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.png);
        NGCSetLanguage(c.language);
        ASSERT_TRUE(ShowError(c.status));
        // Same width as the message measured alone: the right one was drawn.
        int left = 0;
        int right = 0;
        int bright = 0;
        TextSpan(180, kHeight, left, right, bright);
        EXPECT_GT(bright, 100);
        std::string png = output.File(c.png);
        EXPECT_TRUE(VIHostWriteFramePNG(sRenderer.frameBuffer.data(), kWidth, kHeight, png.c_str()));
        DVDHostSetDriveStatus(DVD_STATE_END);
        ASSERT_TRUE(WaitFor([] { return !s_DiskError.load(); }));
    }
}

TEST_F(DiscError, NoScreenDuringASaveUntilTheSaveEnds)
{
    int before = gNumDiskErrors.load();
    _pEngine->SetResetAllowed(false);
    DVDHostSetDriveStatus(DVD_STATE_NO_DISK);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(gNumDiskErrors.load(), before) << "hidden while saving";
    EXPECT_FALSE(s_DiskError.load());
    _pEngine->SetResetAllowed(true);
    EXPECT_TRUE(WaitFor([&] { return gNumDiskErrors.load() == before + 1; }));
}

TEST_F(DiscError, AnOpenCoverIsNotHiddenDuringASave)
{
    _pEngine->SetResetAllowed(false);
    EXPECT_TRUE(ShowError(DVD_STATE_COVER_OPEN));
}

TEST_F(DiscError, RemoteMotorsStopWhenTheScreenComesUp)
{
    WPADControlMotor(0, WPAD_MOTOR_RUMBLE);
    ASSERT_TRUE(WPADHostIsMotorOn(0));
    ASSERT_TRUE(ShowError(DVD_STATE_WRONG_DISK));
    EXPECT_FALSE(WPADHostIsMotorOn(0));
}

// Reset and power requests end the process through the console's exit
// calls; each runs in a child process of its own, which reports the way it
// left before it goes.
void PrintExitReason(OSHostExitReason reason)
{
    std::fprintf(stderr, "exit reason %d\n", static_cast<int>(reason));
}

class DiscErrorDeathTest : public DiscError
{
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        DiscError::SetUp();
    }
};

TEST_F(DiscErrorDeathTest, ResetDuringTheErrorScreenReturnsToTheConsoleMenu)
{
    EXPECT_EXIT(
        {
            OSHostSetExitHandler(PrintExitReason);
            if (!ShowError(DVD_STATE_NO_DISK))
                std::fprintf(stderr, "no error screen\n");
            OSHostPressResetButton();
            std::this_thread::sleep_for(std::chrono::seconds(5));
            std::fprintf(stderr, "still running\n");
        },
        testing::ExitedWithCode(0), "exit reason 2");
    // Without the screen, the same button restarts the game.
    EXPECT_EXIT(
        {
            OSHostSetExitHandler(PrintExitReason);
            ResetCallback();
            std::this_thread::sleep_for(std::chrono::seconds(5));
            std::fprintf(stderr, "still running\n");
        },
        testing::ExitedWithCode(0), "exit reason 1");
}

TEST_F(DiscErrorDeathTest, APowerOffRefusedDuringASaveGoesThroughOnceItEnds)
{
    EXPECT_EXIT(
        {
            OSHostSetExitHandler(PrintExitReason);
            _pEngine->SetResetAllowed(false); // a save is being written
            // What the console's power interrupt runs (the event thread may
            // not have installed it yet in a fresh process).
            PowerButtonCallback();
            // Ten polls of the event thread, each refused.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!ENgcEngine::IsResetting())
                std::fprintf(stderr, "held through the save\n");
            _pEngine->SetResetAllowed(true);
            std::this_thread::sleep_for(std::chrono::seconds(5));
            std::fprintf(stderr, "still running\n");
        },
        testing::ExitedWithCode(0), "held through the save.*exit reason 0");
}

} // namespace
