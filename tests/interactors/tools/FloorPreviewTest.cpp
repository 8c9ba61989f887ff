#include "interactors/visual/FloorPreviews.h"

#include "engine/core/EGraphics.h"
#include "interactors/visual/InteractorVisualizer.h"
#include "render/context/EDL.h"
#include "render/context/EGEVert.h"
#include "render/context/ERC.h"
#include "tests/interactors/core/TestInteractor.h"

#include <gtest/gtest.h>

#include <vector>

using namespace InteractorModule;

namespace
{

// Takes the place of the global device for its own lifetime and puts the previous one back, so
// such devices must be destroyed in the reverse order of their making.
class QuadDevice : public EGraphics
{
public:
    QuadDevice() : previous_(_pGfx) { _pGfx = this; }
    ~QuadDevice() override { _pGfx = previous_; }
    EDL* AllocDisplayList(RCMode) override { return new EDL; }

private:
    EGraphics* previous_;
};

// A recorder is the visualizer's target from construction to destruction. The destructor clears
// that static pointer without restoring an earlier one, so two recorders must not overlap.
class QuadRecorder : public ERC
{
public:
    QuadRecorder()
    {
        Init(RC_RETAINED);
        InteractorVisualizer::s_pERC = this;
    }
    ~QuadRecorder() override
    {
        InteractorVisualizer::s_pERC = nullptr;
        // The detached list belongs to the recorder from here on and has to be freed; QuadDevice
        // makes its lists with a plain new.
        delete DetachDisplayList();
    }
    // The vertices are copied, so a test can read them after the drawing call has returned and its
    // own array is gone.
    void TriStrip(const EGEVert* verts, int n) override { quads.emplace_back(verts, verts + n); }
    void Lights(ELights* lights) override
    {
        // A null switches the lights off and is not recorded, so the count of ambients is the
        // number of times real lights were set.
        if (lights)
            ambients.push_back(lights->ambient.colour);
    }
    std::vector<std::vector<EGEVert>> quads;
    std::vector<EVec3> ambients;
};

// The floor tool's states as its preview reads them.
class FloorToolState : public FloorToolView
{
public:
    Interactor& GetFloorInteractor() override { return hands; }
    bool IsInAnchorState() const override { return anchored; }
    // Fill is the opposite of anchor here, so one flag picks between the rectangle and the room
    // fill and the two can't both be on.
    bool IsInFillState() const override { return !anchored; }
    bool IsInBuildState() const override { return true; }
    bool IsInRemoveState() const override { return false; }
    bool IsInInvalidState() const override { return invalid; }
    bool IsInPlaceMode() const override { return true; }
    bool GetIsAnchorDrawingOn() const override { return false; }
    unsigned int GetSelectedFloorShader() const override { return 1; }
    const EVec3& GetAnchorPos() const override { return anchor; }
    EVec3 GetEndPoint() const override { return EVec3(7.5f, 6.5f, 0.0f); }

    testsupport::TestInteractor hands{kFloorPainter};
    bool anchored = false;
    bool invalid = false;
    EVec3 anchor = EVec3(5.5f, 5.5f, 0.0f);
};

constexpr float kHalfPi = 3.14159265f / 2.0f;

// Both marks move an eighth of a tile outwards, away from each other. For "-x +y" the anchor goes
// from (5.5, 5.5) to (5.625, 5.375) and the cursor from (3.5, 8.5) to (3.375, 8.625). The angle
// grows by a quarter turn per quadrant, from +x +y through -x +y and -x -y to +x -y, and a single
// tile counts as +x +y.
TEST(FloorPreview, TheCornerCursorsSitOnOppositeCornersAndTurnWithTheDrag)
{
    const EVec3 anchor(5.5f, 5.5f, 0.0f);
    const struct
    {
        const char* name;
        EVec3 cursor;
        float ax, ay, cx, cy, angle;
    } cases[] = {
        {"one tile", EVec3(5.5f, 5.5f, 0.0f), -0.125f, -0.125f, 0.125f, 0.125f, 0.0f},
        {"+x +y", EVec3(7.5f, 8.5f, 0.0f), -0.125f, -0.125f, 0.125f, 0.125f, 0.0f},
        {"-x +y", EVec3(3.5f, 8.5f, 0.0f), 0.125f, -0.125f, -0.125f, 0.125f, kHalfPi},
        {"-x -y", EVec3(3.5f, 2.5f, 0.0f), 0.125f, 0.125f, -0.125f, -0.125f, 2.0f * kHalfPi},
        {"+x -y", EVec3(7.5f, 2.5f, 0.0f), -0.125f, 0.125f, 0.125f, -0.125f, 3.0f * kHalfPi},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const FloorCorners corners = GetFloorCorners(anchor, c.cursor);
        EXPECT_FLOAT_EQ(corners.anchor.x, anchor.x + c.ax);
        EXPECT_FLOAT_EQ(corners.anchor.y, anchor.y + c.ay);
        EXPECT_FLOAT_EQ(corners.anchor.z, 0.1f);
        EXPECT_FLOAT_EQ(corners.cursor.x, c.cursor.x + c.cx);
        EXPECT_FLOAT_EQ(corners.cursor.y, c.cursor.y + c.cy);
        EXPECT_FLOAT_EQ(corners.angle, c.angle);
    }
}

// The low edge is the smaller coordinate less 1 and the high edge the larger one. For the cursor
// at (2.5, 7.5), x runs from 1.5 to 5.5 and y from 4.5 to 7.5, so the texture repeats 4 times by
// 3. The anchor's height of 1 comes back as 1.015, just above the floor.
TEST(FloorPreview, TheRectangleCoversWholeTilesAndRepeatsTheFloorOncePerTile)
{
    QuadDevice device;
    const struct
    {
        EVec3 cursor;
        float x0, y0, x1, y1;
    } cases[] = {
        {EVec3(5.5f, 5.5f, 0.0f), 4.5f, 4.5f, 5.5f, 5.5f},
        {EVec3(2.5f, 7.5f, 0.0f), 1.5f, 4.5f, 5.5f, 7.5f},
    };
    for (const auto& c : cases)
    {
        // A new recorder for each case starts with no quads, so the count of one belongs to this
        // draw alone.
        QuadRecorder rc;
        DrawFloorRectPreview(EVec3(5.5f, 5.5f, 1.0f), c.cursor);
        ASSERT_EQ(rc.quads.size(), 1u);
        const std::vector<EGEVert>& q = rc.quads[0];
        ASSERT_EQ(q.size(), 4u);
        // (x1, y0), (x0, y0), (x1, y1), (x0, y1).
        EXPECT_FLOAT_EQ(q[0].position.x, c.x1);
        EXPECT_FLOAT_EQ(q[0].position.y, c.y0);
        EXPECT_FLOAT_EQ(q[3].position.x, c.x0);
        EXPECT_FLOAT_EQ(q[3].position.y, c.y1);
        EXPECT_FLOAT_EQ(q[0].position.z, 1.015f);
        EXPECT_FLOAT_EQ(q[2].uv.x, c.x1 - c.x0);
        EXPECT_FLOAT_EQ(q[2].uv.y, c.y1 - c.y0);
        EXPECT_EQ(q[0].normal[2], 127);
        EXPECT_EQ(q[0].colour[3], 128);
    }
}

// The refusal alone decides the colour. The anchored flag changes which preview is drawn, and both
// kinds must set their lights exactly once.
TEST(FloorPreview, AFillOrRectangleThatCannotBeAppliedIsLitRed)
{
    QuadDevice device;
    const struct
    {
        const char* name;
        bool anchored;
        bool invalid;
        EVec3 ambient;
    } cases[] = {
        {"a room fill", false, false, white},
        {"a refused room fill", false, true, red},
        {"a rectangle", true, false, white},
        {"a refused rectangle", true, true, red},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        InteractorVisualizer visualizer;
        FloorToolState tool;
        tool.anchored = c.anchored;
        tool.invalid = c.invalid;
        QuadRecorder rc;
        DrawFloorTool(visualizer, tool);
        ASSERT_EQ(rc.ambients.size(), 1u);
        EXPECT_EQ(rc.ambients[0], c.ambient);
    }
}

} // namespace
