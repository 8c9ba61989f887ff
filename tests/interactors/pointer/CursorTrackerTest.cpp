/*
 * Checks how the cursor tracker turns stick and pointer input into a cursor position, a clamped
 * arrow and a camera pan. The tests go through Step, which runs one Update for a frame of length
 * _dt, returns the arrow and leaves the pan in the fixture. The recording host supplies the
 * wide-screen settings and options and notes the cursor it is given, so a test sets the host up
 * before the tracker or step that depends on it.
 */
#include "interactors/pointer/CursorMovementTracker.h"

#include "engine/core/EEngine.h"
#include "interactors/core/InteractorHost.h"
#include "tests/support/RecordingInteractorHost.h"

#include <gtest/gtest.h>

using namespace InteractorModule;

// The live tools' tracker, (-50, 660, -35, 468), over frames of a set length.
class CursorTrackerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetInteractorHost(&host);
        // _dt is a global shared with other tests, so its value is kept here and put back in
        // TearDown.
        savedDt = _dt;
        _dt = 1.0f / 60.0f;
    }
    void TearDown() override
    {
        _dt = savedDt;
        SetInteractorHost(nullptr);
    }
    // The default pointer has x exactly 0, which the tracker takes as no pointer, so a call with
    // just a stick tests the stick alone.
    EVec2 Step(CursorMovementTracker& tracker, const EVec2& stick, const EVec2& pointer = EVec2(0.0f, 0.0f),
               bool rotating = false)
    {
        EVec2 arrow;
        tracker.Update(stick, arrow, pan, rotating, pointer);
        return arrow;
    }

    testsupport::RecordingInteractorHost host;
    float savedDt = 0.0f;
    EVec2 pan;
};

TEST_F(CursorTrackerTest, TheToolsCutoffsCentreTheCursorRangeAndAWideScreenWidensThem)
{
    CursorMovementTracker tools(-50, 660, -35, 468);
    // The centre is the midpoint in whole pixels: (-50 + 660) / 2 = 305, and (-35 + 468) / 2 =
    // 216.5, cut to 216.
    EXPECT_EQ(tools.GetCentreX(), 305);
    EXPECT_EQ(tools.GetCentreY(), 216);
    host.wideScreenOffset = 80;
    CursorMovementTracker wide(-50, 660, -35, 468);
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    wide.GetCutoffs(left, right, top, bottom);
    EXPECT_EQ(left, -130);
    EXPECT_EQ(right, 740);
    EXPECT_EQ(top, -35);
    EXPECT_EQ(bottom, 468);
}

TEST_F(CursorTrackerTest, AFullStickAcceleratesToItsTopSpeedAndStaysThere)
{
    CursorMovementTracker tracker(-50, 660, -35, 468);
    tracker.SetCursor(100, 216);
    // The speed grows by 800 / 60 = 13.3 px/s a frame and reaches 400 at frame 30, so the last ten
    // frames check the cap. Starting at x = 100, the run covers less than 170 px and stays far
    // from the right cutoff.
    for (int frame = 1; frame <= 40; ++frame)
    {
        Step(tracker, EVec2(1.0f, 0.0f));
        EXPECT_NEAR(tracker.GetSpeed(), std::min(800.0f * static_cast<float>(frame) / 60.0f, 400.0f), 1e-2f) << frame;
    }
    // At 400 px/s a 60 Hz frame moves 6.67 px, of which whole pixels count.
    const int before = tracker.GetCursorX();
    Step(tracker, EVec2(1.0f, 0.0f));
    EXPECT_EQ(tracker.GetCursorX() - before, 6);
    EXPECT_EQ(tracker.GetCursorY(), 216) << "the stick moved only sideways";
    tracker.Reset();
    EXPECT_EQ(tracker.GetSpeed(), 0.0f);
}

TEST_F(CursorTrackerTest, TheEdgeBandSlowsOnlyAMoveTowardTheEdge)
{
    _dt = 0.1f;
    const struct
    {
        const char* name;
        int x;
        float stick;
        int moved;
    } cases[] = {
        // From rest over 0.1 s the cursor would go 4 px.
        {"toward the left edge, 10 px inside the band: half", -40, -1.0f, -2},
        {"away from it at the same spot: all", -40, 1.0f, 4},
        {"toward it from outside the band: all", 100, -1.0f, -4},
        {"on the edge: held", -50, -1.0f, 0},
    };
    for (const auto& c : cases)
    {
        // A new tracker per row starts from rest: 0.5 * 800 * 0.1 * 0.1 = 4 px before the edge has
        // its say. The factor toward the edge is 0 on it, 0.5 at 10 px and 1 at 150 px.
        CursorMovementTracker tracker(-50, 660, -35, 468);
        tracker.SetCursor(c.x, 216);
        Step(tracker, EVec2(c.stick, 0.0f));
        EXPECT_EQ(tracker.GetCursorX() - c.x, c.moved) << c.name;
    }
}

TEST_F(CursorTrackerTest, OneLongFrameMovesAtMostFiftyPixelsEitherWay)
{
    // A full second at this acceleration would carry the cursor hundreds of pixels. From the
    // centre, 50 px either way is well clear of the cutoffs, so the frame limit alone stops it.
    _dt = 1.0f;
    for (float direction : {-1.0f, 1.0f})
    {
        CursorMovementTracker tracker(-50, 660, -35, 468);
        tracker.SetCursor(305, 216);
        Step(tracker, EVec2(direction, 0.0f));
        EXPECT_EQ(tracker.GetCursorX(), 305 + static_cast<int>(direction * 50.0f)) << direction;
    }
}

TEST_F(CursorTrackerTest, AStillPointerHandsTheCursorToTheStickUntilItMoves)
{
    CursorMovementTracker tracker(-50, 660, -35, 468);
    const EVec2 pointer(0.5f, 0.2f);
    // Each update starts from the corner: the pointer puts the cursor back
    // under itself, a centred stick leaves it there.
    const auto drivenByPointer = [&](const EVec2& at) {
        tracker.SetCursor(0, 0);
        Step(tracker, EVec2(0.0f, 0.0f), at);
        return tracker.GetCursorX() != 0;
    };
    EXPECT_TRUE(drivenByPointer(pointer));
    // Reads what the call above left behind. The pointer is an offset from the centre in units of
    // the centre itself: 305 * 1.5 = 457.5 and 216 * 1.2 = 259.2, both cut to whole pixels.
    EXPECT_EQ(tracker.GetCursorX(), 457);
    EXPECT_EQ(tracker.GetCursorY(), 259);
    // The first call counts as a move; the 31 repeats after it still follow the pointer, and the
    // next one is handed to the stick.
    for (int still = 1; still <= 31; ++still)
        EXPECT_TRUE(drivenByPointer(pointer)) << still;
    EXPECT_FALSE(drivenByPointer(pointer)) << "31 still updates: the stick's";
    EXPECT_TRUE(drivenByPointer(EVec2(0.4f, 0.2f))) << "moved: the pointer's again";
    EXPECT_FALSE(drivenByPointer(EVec2(0.0f, 0.3f))) << "x exactly 0 is no pointer";
    // The option stays set in the host, so this check comes last. The pointer has moved to a
    // non-zero x, so neither stillness nor a missing pointer explains the refusal.
    host.options.push_back("stop_reading_DPD");
    EXPECT_FALSE(drivenByPointer(EVec2(0.7f, 0.3f)));
}

TEST_F(CursorTrackerTest, TheArrowStaysOnTheScreenTheWideScreenLetsItFurther)
{
    const struct
    {
        bool wide;
        int x;
        int y;
        EVec2 arrow;
    } cases[] = {
        {false, -40, -30, {0.0f, 0.0f}},      {false, 700, 460, {640.0f, 435.0f}}, {false, 305, 216, {305.0f, 216.0f}},
        {true, -200, 460, {-120.0f, 435.0f}}, {true, 900, -30, {760.0f, 0.0f}},    {true, -100, 10, {-100.0f, 10.0f}},
    };
    for (const auto& c : cases)
    {
        host.wideScreen = c.wide;
        // An offset of 300 widens the cutoffs to -350 and 960, so x = -200 and 900 lie within
        // them. The arrow still stops at -120 and 760: its limits don't follow the offset.
        host.wideScreenOffset = c.wide ? 300 : 0;
        CursorMovementTracker tracker(-50, 660, -35, 468);
        tracker.SetCursor(c.x, c.y);
        const EVec2 arrow = Step(tracker, EVec2(0.0f, 0.0f));
        EXPECT_EQ(arrow.x, c.arrow.x) << c.wide << " " << c.x;
        EXPECT_EQ(arrow.y, c.arrow.y) << c.wide << " " << c.y;
        EXPECT_EQ(host.cursorX, c.x) << "the on-screen cursor is not clamped";
    }
}

TEST_F(CursorTrackerTest, EdgePanFollowsTheStickOrTheEdgeInfluence)
{
    _dt = 0.1f;
    CursorMovementTracker tracker(-50, 660, -35, 468);
    tracker.SetCursor(-40, 216);
    // The cursor starts 10 px from the left edge, where the influence is 0.5, so a stick of -1
    // pans by -0.5.
    Step(tracker, EVec2(-1.0f, 0.0f));
    EXPECT_FLOAT_EQ(pan.x, -0.5f) << "stick times the influence";
    Step(tracker, EVec2(-1.0f, 0.0f), EVec2(0.0f, 0.0f), true);
    EXPECT_FLOAT_EQ(pan.x, -1.0f) << "rotating: the stick itself";
    Step(tracker, EVec2(0.25f, 0.5f), EVec2(0.3f, 0.1f));
    EXPECT_FLOAT_EQ(pan.x, 0.25f) << "with the pointer: the stick pans";
    EXPECT_FLOAT_EQ(pan.y, 0.5f);
    host.options.push_back("enable_DPD_Panning");
    // With the option set, the pan comes from the pointer and the stick's (0.25, 0.5) is ignored;
    // the pointer's y changes sign on the way.
    Step(tracker, EVec2(0.25f, 0.5f), EVec2(0.3f, 0.2f), true);
    EXPECT_FLOAT_EQ(pan.x, 0.3f) << "pointer panning while rotating";
    EXPECT_FLOAT_EQ(pan.y, -0.2f);
}
