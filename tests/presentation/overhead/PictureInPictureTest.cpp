// The picture-in-picture view: who may open and close it, how long it
// stays, how it frames its object, its quiet first quarter second and the
// eight pieces of its frame.
#include "presentation/house/EHouse.h"
#include "presentation/overhead/EPictureInPicture.h"
#include "render/context/EDL.h"
#include "simulation/base/tree/IsoHelpers.h"
#include "tests/level/instances/ModelWorld.h"
#include "tests/presentation/overhead/OverheadFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace overheadtest;

// Holds the view under test with a person and an object to show. The services come first among the
// members, so they are destroyed after the view.
class Pip : public modelworld::ModelWorld
{
protected:
    // Seconds of updates in frames of dt.
    void Run(float seconds, float dt = 0.5f)
    {
        services.dt = dt;
        // The small slack absorbs rounding in the running sum, which could otherwise add a frame:
        // 0.2 seconds in steps of 0.1 gives two updates.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
            view->Update();
    }

    void SetUp() override
    {
        ModelWorld::SetUp();
        // Made after the world is up, because the view looks for the pieces of its frame as it is
        // constructed.
        view = std::make_unique<EPictureInPicture>();
    }
    void TearDown() override
    {
        // The view goes while the world is still there, as it may hold shaders from it.
        view.reset();
        ModelWorld::TearDown();
    }

    Services services;
    std::unique_ptr<EPictureInPicture> view;
    Thing tav{true};
    Thing lamp;
};

struct Lasting
{
    const char* name;
    int durationMs;
    float openAt;
    // Zero means the view must not close by time, and the test then stops after openAt.
    float closedBy;
};

class Durations : public Pip, public testing::WithParamInterface<Lasting>
{
};

// Runs to openAt and checks that the view is still there, then runs on to closedBy. In the limited
// rows the two are 0.5 seconds apart, one frame, so the closing frame is pinned.
TEST_P(Durations, CloseTheViewByTime)
{
    const Lasting& row = GetParam();
    view->DoPictureInPicture(true, &tav, true, row.durationMs, 3, 2, false, false, nullptr, false);
    ASSERT_TRUE(view->IsActive());
    Run(row.openAt);
    EXPECT_TRUE(view->IsActive()) << row.openAt;
    if (row.closedBy > 0.0f)
    {
        Run(row.closedBy - row.openAt);
        EXPECT_FALSE(view->IsActive()) << row.closedBy;
    }
}

// 100000 ms is open after 199 frames and closed after the 200th. 500000 ms is cut to two minutes:
// still open at 120 seconds and closed one frame later. Zero, a negative time and 1 ms set no
// limit.
INSTANTIATE_TEST_SUITE_P(Times, Durations,
                         testing::Values(Lasting{"ZeroNeverCloses", 0, 300.0f, 0.0f},
                                         Lasting{"NegativeNeverCloses", -5, 300.0f, 0.0f},
                                         Lasting{"HundredSeconds", 100000, 99.5f, 100.0f},
                                         Lasting{"NoLongerThanTwoMinutes", 500000, 120.0f, 120.5f},
                                         Lasting{"AMillisecondNeverCloses", 1, 300.0f, 0.0f}),
                         [](const testing::TestParamInfo<Lasting>& row) { return row.param.name; });

// One view serves all requests. While it is open a request for another object is ignored, and one
// for the object it shows closes it. The fourth argument is the time in ms, the fifth the value
// and the sixth the size steps.
TEST_F(Pip, RefusesRequestsWhileOpenButTheShownObjectClosesIt)
{
    const unsigned short caption[] = {'H', 'i', 0};
    view->DoPictureInPicture(true, &tav, true, 0, 7, 1, false, false, caption, true);
    EXPECT_EQ(view->GetObject(), &tav);
    EXPECT_EQ(view->GetValue(), 7);
    EXPECT_EQ(view->GetSizeSteps(), 1);
    EXPECT_TRUE(view->HasCaption());
    EXPECT_TRUE(view->GetFlag());
    // A requested time of 0 is kept as -1, which stands for no limit.
    EXPECT_FLOAT_EQ(view->GetDuration(), -1.0f);

    view->DoPictureInPicture(true, &lamp, true, 0, 3, 2, false, false, nullptr, false);
    EXPECT_EQ(view->GetObject(), &tav) << "refused while open";
    view->DoPictureInPicture(true, &tav, true, 0, 3, 2, false, false, nullptr, false);
    EXPECT_FALSE(view->IsActive()) << "the shown object again closes it";
    // Closing puts the value back to 1; the 3 of the closing request is not taken over.
    EXPECT_EQ(view->GetValue(), 1);

    // The eighth argument is true here and keeps even a closed view from opening.
    view->DoPictureInPicture(true, &lamp, true, 0, 3, 2, false, true, nullptr, false);
    EXPECT_FALSE(view->IsActive()) << "the refuse argument";
    view->DoPictureInPicture(true, &lamp, true, 0, 3, 2, false, false, nullptr, false);
    EXPECT_TRUE(view->IsActive());
    EXPECT_FALSE(view->HasCaption());
    // A false first argument closes the view whatever it shows, so no object is needed.
    view->DoPictureInPicture(false, nullptr, true, 0, 3, 2, false, false, nullptr, false);
    EXPECT_FALSE(view->IsActive());
}

// Update itself can open the view on the selected person, for 100 seconds with size 2 and value 3.
// The frame time stays 0 throughout, so nothing here closes by time.
TEST_F(Pip, OpensOnTheFlagAndClosesWithTheHud)
{
    services.selected = &tav;
    view->Update();
    EXPECT_FALSE(view->IsActive()) << "nothing sets the flag in play";
    services.pictureInPictureFlag = true;
    view->Update();
    EXPECT_TRUE(view->IsActive());
    EXPECT_EQ(view->GetObject(), &tav);
    EXPECT_FLOAT_EQ(view->GetDuration(), 100.0f);
    EXPECT_EQ(view->GetSizeSteps(), 2);
    EXPECT_EQ(view->GetValue(), 3);
    // The flag is lowered first, so that it cannot ask for the view in the same update that hides
    // the HUD.
    services.pictureInPictureFlag = false;
    services.hud = false;
    view->Update();
    EXPECT_FALSE(view->IsActive());
}

struct Framing
{
    const char* name;
    bool instance;
    float radius;
    float r;
};

class Framings : public Pip, public testing::WithParamInterface<Framing>
{
};

// The framing is half the instance radius, with radii below 2 counted as 2: 1 and 2 both give 1,
// and 6 gives 3.
TEST_P(Framings, LookDownAtTheObjectFromItsSize)
{
    const Framing& row = GetParam();
    // Without an instance the services report no centre. The view then aims at the tile position,
    // and the radius of 9 in that row has no effect.
    lamp.hasInstance = row.instance;
    services.instanceRadius = row.radius;
    EVec3 target;
    float r = 0.0f;
    EPictureInPicture::GetFraming(&lamp, target, r);
    EXPECT_FLOAT_EQ(r, row.r);
    EXPECT_EQ(target, row.instance ? services.instanceCentre : services.tilePosition);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Framings,
                         testing::Values(Framing{"SmallCountsAsTwo", true, 1.0f, 1.0f},
                                         Framing{"Two", true, 2.0f, 1.0f}, Framing{"Six", true, 6.0f, 3.0f},
                                         Framing{"NoInstanceAtItsTile", false, 9.0f, 1.0f}),
                         [](const testing::TestParamInfo<Framing>& row) { return row.param.name; });

// Notes the depth clear and the frame's rectangles.
class FrameLog : public modelworld::CallLog
{
public:
    // The log has no device behind it, so it brings its own frame memory for the drawing code to
    // use.
    FrameLog() { mpDL = new EDL; }
    ~FrameLog() override
    {
        // Freed and nulled here, before the base destructor runs, so that no stale pointer is left
        // in the base.
        delete mpDL;
        mpDL = nullptr;
    }
    void ZClear(float, float, float, float, float) override { ++clears; }
    // Keeps the corners alone; the order of the list is the order of drawing.
    void Rect(const EVec2& p0, const EVec2& p1, const EVec2&, const EVec2&, const EVec4&, float) override
    {
        rects.push_back({p0, p1});
    }
    int clears = 0;
    std::vector<std::pair<EVec2, EVec2>> rects;
};

TEST_F(Pip, DrawsNothingInTheFirstQuarterSecondThenTheFrame)
{
    // The view takes its frame when it is made.
    view.reset();
    // The shaders must exist before the view is made again, because it takes its frame pieces
    // once, in its constructor.
    for (const char* piece : EPictureInPicture::kPieceNames)
        AddShader(piece, 0);
    view = std::make_unique<EPictureInPicture>();
    // The shift gives the coordinates 80 and 96. Any position but the origin would do here, since
    // the end of the test uses (0, 0) for an object outside the world.
    lamp.SetLocation(FTilePt(5 << 4, 6 << 4));
    services.objects[lamp.GetID()] = &lamp;
    EHouse house(EVec2(), 0, false);
    SetCurHouse(&house);
    view->DoPictureInPicture(true, &lamp, true, 10000, 3, 0, false, false, nullptr, false);
    FrameLog rc;
    // Two frames bring the clock to 0.2 seconds, still inside the quiet quarter; the third,
    // further down, brings it to 0.3.
    Run(0.2f, 0.1f);
    view->Draw(&rc);
    EXPECT_EQ(rc.clears, 0);
    EXPECT_TRUE(rc.rects.empty());
    Run(0.1f, 0.1f);
    view->Draw(&rc);
    // Cleared before the first ASSERT, which may leave the test early and would otherwise leave a
    // pointer to the destroyed local house.
    SetCurHouse(nullptr);
    EXPECT_EQ(rc.clears, 1);
    ASSERT_EQ(rc.rects.size(), 8u);

    // The view's rectangle as drawn: clamped to pixels, the frame's edge a
    // pixel in.
    const float u = 1.0f / 640.0f;
    // One pixel as a fraction of a picture 640 wide and 448 high.
    const float v = 1.0f / 448.0f;
    const float x0 = EPictureInPicture::ClampToPixelX(1.015625f);
    const float y0 = EPictureInPicture::ClampToPixelY(40.0f / 448.0f);
    const float x1 = EPictureInPicture::ClampToPixelX(1.015625f + 0.1f) - u;
    // The height is the width times the screen's aspect, which makes the view square to the eye:
    // 0.1 of the width and 0.1333 of the height are equal lengths on a 4:3 screen.
    const float y1 = EPictureInPicture::ClampToPixelY(40.0f / 448.0f + 0.1f * services.aspect) - v;
    // Listed in drawing order, the four edges and then the four corners. A corner is 16 pixels
    // square, for example from x0 - 5 to x0 + 11, and the edges start and end where the corners
    // do, so the pieces meet without overlapping.
    const struct
    {
        const char* name;
        EVec2 ul;
        EVec2 lr;
    } pieces[] = {
        {"PIP_TOP", {x0 + 11 * u, y0 - 5 * v}, {x1 - 5 * u, y0 + 11 * v}},
        {"PIP_BTM", {x0 + 11 * u, y1 - 6 * v}, {x1 - 5 * u, y1 + 10 * v}},
        {"PIP_LFT", {x0 - 5 * u, y0 + 11 * v}, {x0 + 11 * u, y1 - 6 * v}},
        {"PIP_RGT", {x1 - 5 * u, y0 + 11 * v}, {x1 + 11 * u, y1 - 6 * v}},
        {"PIP_TL", {x0 - 5 * u, y0 - 5 * v}, {x0 + 11 * u, y0 + 11 * v}},
        {"PIP_TR", {x1 - 5 * u, y0 - 5 * v}, {x1 + 11 * u, y0 + 11 * v}},
        {"PIP_BL", {x0 - 5 * u, y1 - 6 * v}, {x0 + 11 * u, y1 + 10 * v}},
        {"PIP_BR", {x1 - 5 * u, y1 - 6 * v}, {x1 + 11 * u, y1 + 10 * v}},
    };
    for (size_t i = 0; i < 8; ++i)
    {
        // One side is made a std::string so that the text is compared and not the two pointers.
        EXPECT_EQ(EPictureInPicture::kPieceNames[i], std::string(pieces[i].name));
        EXPECT_NEAR(rc.rects[i].first.x, pieces[i].ul.x, 1e-6f) << pieces[i].name;
        EXPECT_NEAR(rc.rects[i].first.y, pieces[i].ul.y, 1e-6f) << pieces[i].name;
        EXPECT_NEAR(rc.rects[i].second.x, pieces[i].lr.x, 1e-6f) << pieces[i].name;
        EXPECT_NEAR(rc.rects[i].second.y, pieces[i].lr.y, 1e-6f) << pieces[i].name;
    }

    // Once the object leaves the world nothing is drawn and it is let go.
    lamp.SetLocation(FTilePt(0, 0));
    // The eight rectangles of the earlier draw must go, or the check for an empty list would see
    // them.
    rc.rects.clear();
    view->Draw(&rc);
    EXPECT_TRUE(rc.rects.empty());
    EXPECT_EQ(view->GetObject(), nullptr);
}

// A view without a time limit keeps the same quiet quarter second and then
// draws: its clock runs though nothing closes it by time.
TEST_F(Pip, AViewWithoutATimeLimitDrawsAfterItsFirstQuarterSecond)
{
    view.reset();
    for (const char* piece : EPictureInPicture::kPieceNames)
        AddShader(piece, 0);
    view = std::make_unique<EPictureInPicture>();
    lamp.SetLocation(FTilePt(5 << 4, 6 << 4));
    services.objects[lamp.GetID()] = &lamp;
    // The three times that set no limit. Each turn opens the view again and expects the quiet time
    // again, so the clock has to restart with each opening.
    for (const int durationMs : {0, -5, 1})
    {
        view->DoPictureInPicture(true, &lamp, true, durationMs, 3, 0, false, false, nullptr, false);
        ASSERT_TRUE(view->IsActive()) << durationMs;
        FrameLog rc;
        Run(0.2f, 0.1f);
        view->Draw(&rc);
        EXPECT_TRUE(rc.rects.empty()) << durationMs;
        Run(0.1f, 0.1f);
        view->Draw(&rc);
        EXPECT_EQ(rc.rects.size(), 8u) << durationMs;
        // Thirty long frames, well past the two minutes that a limited view may last.
        Run(300.0f, 10.0f);
        EXPECT_TRUE(view->IsActive()) << durationMs;
        // The next turn asks for the same lamp. With the view still open, that request would close
        // it and not open it.
        view->DoPictureInPicture(false, nullptr, true, 0, 3, 0, false, false, nullptr, false);
    }
}

TEST(PipPixels, ClampKeepsTheRectangleOnPixelSteps)
{
    // 0.00078125 is half of 1/640, so an edge at zero comes out one whole pixel in. The line below
    // does the same for half of 1/448.
    EXPECT_FLOAT_EQ(EPictureInPicture::ClampToPixelX(0.0f), 2 * 0.00078125f);
    EXPECT_FLOAT_EQ(EPictureInPicture::ClampToPixelY(0.0f), 2 * 0.00111607f);
    EXPECT_FLOAT_EQ(EPictureInPicture::ClampToPixelX(-0.5f), 0.5f - 0.00078125f + 0.00078125f);
}

} // namespace
