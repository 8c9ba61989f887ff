#include "game/flow/CLoadingScreen.h"

#include "engine/core/EApp.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/resource/EResourceTypes.h"
#include "render/context/ERC.h"
#include "simulation/objects/services/SoundPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

CLoadingScreen::eLoadingScreenMode ScreenMode(int mode)
{
    return static_cast<CLoadingScreen::eLoadingScreenMode>(mode);
}

// Installs itself as the object sound player for as long as it lives, so it has to exist before
// the screen whose constructor it listens to.
class ModeRecorder : public cSoundPlayer
{
public:
    ModeRecorder() { SetObjectSoundPlayer(this); }
    ~ModeRecorder() override { SetObjectSoundPlayer(nullptr); }
    void SetGameMode(int mode) override { modes.push_back(mode); }
    std::vector<int> modes;
};

TEST(LoadingScreenSound, ModesTwoToNineSwitchToTheLoadingSoundMode)
{
    for (int mode = -1; mode <= 10; ++mode)
    {
        SCOPED_TRACE("mode " + std::to_string(mode));
        // A fresh recorder in each round keeps one mode's calls out of the next; declared before
        // the screen, it is also destroyed after it.
        ModeRecorder sound;
        const CLoadingScreen screen(ScreenMode(mode), nullptr);
        const bool loading = mode >= 2 && mode <= 9;
        EXPECT_EQ(sound.modes, loading ? std::vector<int>{3} : std::vector<int>{});
        EXPECT_FALSE(screen.IsShowingText()) << "no mode shows the text";
    }
}

TEST(LoadingScreenSpinner, AdvancesEveryFourthSixtyHertzFrameAndWraps)
{
    CLoadingScreen screen(ScreenMode(0), nullptr);
    EXPECT_FALSE(screen.IsInitialized());
    EXPECT_EQ(screen.GetState(), 0);
    std::vector<int> frames;
    for (int i = 0; i < 68; ++i)
    {
        // Three updates add up to 0.048 s and leave frame 0, the fourth reaches 0.064 s and steps
        // to 1. Sixteen frames of four updates make a cycle of 64, so update 68 shows frame 1
        // again.
        screen.Update(0.016f);
        frames.push_back(screen.GetFrameIndex());
    }
    EXPECT_TRUE(screen.IsInitialized()) << "the first update initialises";
    EXPECT_EQ(screen.GetState(), 3);
    const struct
    {
        int update;
        int frame;
    } cases[] = {{1, 0}, {3, 0}, {4, 1}, {8, 2}, {60, 15}, {63, 15}, {64, 0}, {68, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(frames[static_cast<std::size_t>(c.update - 1)], c.frame) << "after update " << c.update;
}

// The rectangles a draw makes.
class RectRC : public ERC
{
public:
    void Rect(const EVec2& p0, const EVec2& p1, const EVec2& t0, const EVec2& t1, const EVec4& colour, float) override
    {
        rects.push_back({p0, p1, t0, t1, colour});
    }
    // A depth clear draws a rectangle of its own.
    void ZClear(float, float, float, float, float) override { ++depthClears; }
    struct Drawn
    {
        EVec2 from;
        EVec2 to;
        EVec2 uvFrom;
        EVec2 uvTo;
        EVec4 colour;
    };
    std::vector<Drawn> rects;
    int depthClears = 0;
};

class MovieApp : public EApp
{
public:
    bool IsMoviePlaying() override { return true; }
};

// The background and every spinner frame resident but the second.
class LoadingScreenDraw : public testing::Test
{
protected:
    void SetUp() override
    {
        // The graphics object is shared beyond this fixture, so its size is kept here and put back
        // in TearDown.
        mWidth = _pGfx->GetScreenWidth();
        mHeight = _pGfx->GetScreenHeight();
        _pGfx->SetScreenSize(640, 480);
        _shaderman.Init("shaders");
        Enter(EResourceManager::CalcId("BACKGROUND_LOAD_SCREEN", true));
        for (int n = 0; n < CLoadingScreen::kFrameCount; ++n)
            if (n != 1)
                Enter(CLoadingScreen::kLoadingShaderID[static_cast<std::size_t>(n)]);
    }
    void TearDown() override
    {
        for (ERShader* shader : mShaders)
        {
            // Detached before deletion, so that the manager holds no pointer to a freed shader
            // when it shuts down.
            _shaderman.Detach(shader);
            delete shader;
        }
        _shaderman.Shutdown();
        _pGfx->SetScreenSize(mWidth, mHeight);
    }
    void Enter(unsigned int id)
    {
        auto* shader = new ERShader;
        ASSERT_EQ(_shaderman.AddResource(shader, id, true), shader);
        mShaders.push_back(shader);
    }
    // Updates until the spinner shows `frame`.
    static void ShowFrame(CLoadingScreen& screen, int frame)
    {
        // A step of zero seconds initialises the screen without moving the spinner; the loop then
        // advances until the wanted index comes round, so `frame` must be one the spinner reaches.
        screen.Update(0.0f);
        while (screen.GetFrameIndex() != frame)
            screen.Update(0.06f);
    }

    int mWidth = 0;
    int mHeight = 0;
    std::vector<ERShader*> mShaders;
};

TEST_F(LoadingScreenDraw, TheBackgroundFillsTheScreenAndTheSpinnerIsA128PixelSquareInTheMiddle)
{
    CLoadingScreen screen(ScreenMode(3), nullptr);
    ASSERT_NE(screen.GetBackgroundShader(), nullptr);
    RectRC rc;
    screen.DrawTopmost(&rc, 0.5f);
    EXPECT_TRUE(rc.rects.empty()) << "nothing before the first update";

    ShowFrame(screen, 0);
    screen.DrawTopmost(&rc, 0.5f);
    ASSERT_EQ(rc.rects.size(), 2u);
    const RectRC::Drawn& back = rc.rects[0];
    EXPECT_FLOAT_EQ(back.from.x, 0.0f);
    EXPECT_FLOAT_EQ(back.to.x, 1.0f);
    EXPECT_FLOAT_EQ(back.to.y, 1.0f);
    EXPECT_FLOAT_EQ(back.uvFrom.y, 1.0f) << "the picture is read bottom row first";
    EXPECT_FLOAT_EQ(back.uvTo.y, 0.0f);
    EXPECT_FLOAT_EQ(back.colour.w, 0.5f);
    const RectRC::Drawn& spinner = rc.rects[1];
    // Half of 128 pixels is 64: 0.1 of the width but about 0.133 of the height. The spinner spans
    // 0.4 to 0.6 across and about 0.367 to 0.633 down, which is square in pixels.
    EXPECT_FLOAT_EQ(spinner.from.x, 0.5f - 64.0f / 640.0f);
    EXPECT_FLOAT_EQ(spinner.to.x, 0.5f + 64.0f / 640.0f);
    EXPECT_FLOAT_EQ(spinner.from.y, 0.5f - 64.0f / 480.0f);
    EXPECT_FLOAT_EQ(spinner.to.y, 0.5f + 64.0f / 480.0f);
    EXPECT_FLOAT_EQ(spinner.colour.w, 0.5f);
    // The same context also served the draw before the first update, so a total of two shows that
    // the early draw cleared nothing either.
    EXPECT_EQ(rc.depthClears, 2) << "each layer lies over what came before";
}

TEST_F(LoadingScreenDraw, AMissingFrameLeavesTheSpinnerBlankAndTheBackgroundDrawn)
{
    CLoadingScreen screen(ScreenMode(3), nullptr);
    EXPECT_EQ(screen.GetFrameShader(1), nullptr);
    ShowFrame(screen, 1);
    RectRC rc;
    screen.DrawTopmost(&rc, 1.0f);
    ASSERT_EQ(rc.rects.size(), 1u);
    // A top edge at 0 identifies the background, since the spinner would start near 0.367.
    EXPECT_FLOAT_EQ(rc.rects[0].from.y, 0.0f);
}

TEST_F(LoadingScreenDraw, NothingIsDrawnWhileAMoviePlays)
{
    CLoadingScreen screen(ScreenMode(3), nullptr);
    ShowFrame(screen, 0);
    RectRC rc;
    {
        // The app is not handed to the screen; it only has to be alive during the draw.
        MovieApp app;
        screen.DrawTopmost(&rc, 1.0f);
    }
    EXPECT_TRUE(rc.rects.empty());
}

} // namespace
