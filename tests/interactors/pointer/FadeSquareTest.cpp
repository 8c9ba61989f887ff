/*
 * Steps a FadeSquare through chosen frame times against a counting model source, and checks its
 * size, its transparency, when it stops drawing and how it holds its model. The fixture puts the
 * source in place before each test and removes it afterwards, and each square is a local of the
 * test body, so it is destroyed while its source is still installed. Time enters only as the
 * argument of Update, so the expected values are exact points on the fade.
 */
#include "interactors/pointer/FadeSquare.h"

#include "engine/formats/graphics/ERModel.h"
#include "engine/resource/EResourceManager.h"
#include "interactors/visual/InteractorResourceSet.h"

#include <gtest/gtest.h>

#include <set>

using namespace InteractorModule;

// The model manager as the square sees it: the model loads when the test
// says so, and the references it holds are counted.
class SquareModels : public InteractorResourceSource
{
public:
    // Counts the reference even while the model is not loaded and null is returned, so a square
    // owes a DelRefAsync from its first request on.
    EResource* AddRefAsync(unsigned int id) override
    {
        ++refs;
        return GetRef(id);
    }
    EResource* GetRef(unsigned int id) override
    {
        return loaded && id == EResourceManager::CalcId("CURSOR_SQUARE") ? &model : nullptr;
    }
    void DelRefAsync(unsigned int) override { --refs; }

    int refs = 0;
    bool loaded = false;
    ERModel model;
};

class FadeSquareTest : public testing::Test
{
protected:
    void SetUp() override { InteractorResourceSource::SetSources(&models, nullptr, nullptr); }
    void TearDown() override { InteractorResourceSource::SetSources(nullptr, nullptr, nullptr); }

    SquareModels models;
};

TEST_F(FadeSquareTest, ScaleAndAlphaOverTheFadeWithAndWithoutAPulse)
{
    const struct
    {
        bool pulse;
        float after;
        float scale;
        float alpha;
    } cases[] = {
        // A plain fade shrinks from 1.0 to 0.5 radii and fades from 0.5 to 0.
        {false, 0.0f, 1.0f, 0.5f},
        {false, 0.25f, 0.75f, 0.25f},
        {false, 0.5f, 0.5f, 0.0f},
        // A pulse first runs from 3 radii, alpha 0, to 1 radius, alpha 0.5;
        // at its end the second fade starts whole.
        {true, 0.0f, 3.0f, 0.0f},
        {true, 0.25f, 2.0f, 0.25f},
        {true, 0.5f, 1.0f, 0.5f},
    };
    // Each row gets a fresh square. For the pulse after 0.25, half of its 0.5 has passed: the
    // scale is 3 - 2 * 0.5 = 2 and the alpha 0.5 * 0.5 = 0.25.
    for (const auto& c : cases)
    {
        FadeSquare square;
        square.StartDraw(EVec3(1.0f, 2.0f, 0.0f), c.pulse);
        square.StartFade();
        if (c.after > 0.0f)
            square.Update(c.after);
        EXPECT_NEAR(square.GetScale(), c.scale, 1e-5f) << c.pulse << " " << c.after;
        EXPECT_NEAR(square.GetAlpha(), c.alpha, 1e-5f) << c.pulse << " " << c.after;
    }
}

TEST_F(FadeSquareTest, AStartedSquareWaitsForItsFadeAndAPulseAddsOneMore)
{
    FadeSquare square;
    EXPECT_FALSE(square.ShouldDraw()) << "stopped when made";
    square.StartDraw(EVec3(1.0f, 2.0f, 0.0f), false);
    // These frames add up to about 10, twenty times the length of a fade, yet the time left must
    // not move before StartFade.
    for (int frame = 0; frame < 100; ++frame)
        square.Update(0.1f);
    EXPECT_EQ(square.GetTime(), 0.5f) << "never faded: full size";
    EXPECT_TRUE(square.ShouldDraw());
    square.StartFade();
    square.Update(0.7f);
    EXPECT_FALSE(square.ShouldDraw()) << "a long frame ends the fade at once";

    square.StartDraw(EVec3(1.0f, 2.0f, 0.0f), true);
    square.StartFade();
    // 0.6 uses up the pulse's 0.5 and takes the remaining 0.1 from the fade after it, which leaves
    // 0.5 - 0.1 = 0.4.
    square.Update(0.6f);
    EXPECT_TRUE(square.ShouldDraw());
    EXPECT_FALSE(square.IsPulsing());
    EXPECT_NEAR(square.GetTime(), 0.4f, 1e-5f) << "the overshoot shortens the second fade";
    square.StopDraw();
    EXPECT_FALSE(square.ShouldDraw());
}

TEST_F(FadeSquareTest, TheModelArrivesWithItsLoadAndItsOneReferenceGoesWithTheSquare)
{
    {
        FadeSquare square;
        EXPECT_EQ(models.refs, 1);
        EXPECT_FALSE(square.HasModel());
        // Without the model nothing is drawn, whatever the context.
        square.Draw(nullptr, EVec3(1.0f, 1.0f, 1.0f));
        models.loaded = true;
        // An update of no length is enough to pick up the model. It must not add a lasting
        // reference: the count is back at 0 once the square is gone.
        square.Update(0.0f);
        EXPECT_TRUE(square.HasModel());
    }
    EXPECT_EQ(models.refs, 0);
    {
        // The model is loaded by now, so the square has it from construction, without an Update.
        FadeSquare loaded;
        EXPECT_TRUE(loaded.HasModel());
    }
    EXPECT_EQ(models.refs, 0);
}
