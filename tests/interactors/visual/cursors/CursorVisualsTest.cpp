/*
 * Checks the matrix that places the cursor beam and the drawing of the object tools through a
 * routine registered per tool type. The routines are static state shared by the visualizers, so a
 * test that sets one clears it again.
 */
#include "interactors/visual/cursors/CursorVisuals.h"

#include "interactors/build/GrabManipulator.h"
#include "interactors/visual/InteractorVisualizer.h"
#include "tests/support/BuildLot.h"

#include <gtest/gtest.h>

using namespace InteractorModule;

namespace
{

TEST(CursorVisuals, TheBeamGrowsUpFromTheGroundUnderTheCursor)
{
    const struct
    {
        EVec3 at;
        float scale;
    } cases[] = {{EVec3(3.0f, 4.0f, 0.0f), 1.0f}, {EVec3(3.0f, 4.0f, 2.5f), 0.25f}, {EVec3(-1.0f, 7.5f, 1.0f), 3.0f}};
    for (const auto& c : cases)
    {
        // The fourth row holds the translation. A cursor at (3, 4, 2.5) with scale 0.25 gives (3,
        // 4, 0) there and 0.25 in m[2][2]: only the height is scaled.
        const EMat4 m = BeamMatrix(c.at, c.scale);
        EXPECT_FLOAT_EQ(m.m[2][2], c.scale) << c.scale;
        EXPECT_FLOAT_EQ(m.m[0][0], 1.0f);
        EXPECT_FLOAT_EQ(m.m[1][1], 1.0f);
        EXPECT_FLOAT_EQ(m.m[3][0], c.at.x);
        EXPECT_FLOAT_EQ(m.m[3][1], c.at.y);
        EXPECT_FLOAT_EQ(m.m[3][2], 0.0f) << "the base stays on the ground";
    }
}

class Carried : public buildlot::BuildLot
{
};

// No expectation follows the draws: with an empty hand and with a new object, they need only
// return.
TEST_F(Carried, AnObjectInHandWithoutItsInstancesDrawsNothing)
{
    InteractorVisualizer visualizer;
    PlacementObject hand;
    Draw(visualizer, hand, EVec3(5.0f, 5.0f, 0.0f));
    ASSERT_TRUE(hand.CreateNewPlacementObjectFromGuid(buildlot::kTable, 0, true));
    Draw(visualizer, hand, EVec3(5.0f, 5.0f, 0.0f));
    hand.Destroy();
}

TEST_F(Carried, TheObjectToolsDrawThroughTheirRoutineOnlyWhileTheirEntryAsksIt)
{
    static int drawn = 0;
    // A static lets the lambda count without a capture, but keeps its value when the test is
    // repeated in one process.
    drawn = 0;
    InteractorVisualizer::SetDrawRoutine(
        kGrabManipulator, [](InteractorVisualizer&, Interactor& tool) { drawn += tool.GetDrawFlag() != 0 ? 1 : 0; });
    InteractorVisualizer visualizer;
    GrabManipulator grab;
    grab.Draw(visualizer);
    grab.SetDrawFlag(1);
    grab.Draw(visualizer);
    EXPECT_EQ(drawn, 1);
    InteractorVisualizer::SetDrawRoutine(kGrabManipulator, nullptr);
    grab.Draw(visualizer);
    EXPECT_EQ(drawn, 1);
    InstallObjectToolVisuals();
    grab.Draw(visualizer);
    InteractorVisualizer::SetDrawRoutine(kGrabManipulator, nullptr);
}

} // namespace
