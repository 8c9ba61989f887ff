// The translations between the grid's and the display's wall words.
#include "presentation/walls/WallRemap.h"
#include "tests/presentation/walls/WallFixture.h"

#include "engine/resource/EResourceManager.h"
#include "platform/os/OS.h"

#include <cmath>

using namespace walltest;

namespace
{

// The normals are not unit length, yet the choice holds because only dot products are compared.
// (1, 0.4) scores 1 on the x axis against 1.4 / sqrt(2) = 0.99 on the diagonal and stays straight;
// (1, 0.5) scores 1.06 there and becomes 16. A straight segment depends on the normal's sign,
// while both faces of a diagonal give the same segment.
TEST(WallRemap, NormalsFaceTheirSegment)
{
    const struct
    {
        EVec3 normal;
        unsigned int segment;
    } cases[] = {
        {{0, -1, 0}, 8},
        {{-1, 0, 0}, 4},
        {{1, 1, 0}, 16},
        {{1, -1, 0}, 32},
        {{0, 1, 0}, 2},
        {{1, 0, 0}, 1},
        {{-1, -1, 0}, 16},
        {{-1, 1, 0}, 32},
        // Every axis ties with a zero normal: the horizontal axis, first of
        // the equal ones, wins, and zero is not positive.
        {{0, 0, 0}, 4},
        // Nearer the horizontal axis than the diagonal.
        {{1, 0.4f, 0}, 1},
        {{1, 0.5f, 0}, 16},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetWallSegmentFromNormal(c.normal), c.segment)
            << c.normal.x << "," << c.normal.y << "," << c.normal.z;
}

TEST(WallRemap, AnExactTieGoesToTheHorizontalAxis)
{
    // (1, y) with y chosen so that its dot product with the first diagonal
    // equals 1 in the arithmetic the helper uses.
    const float k = 1.0f / std::sqrt(2.0f);
    // Solving (1 + y) / sqrt(2) = 1 gives y = 0.41421, but rounding can leave the float result a
    // step or so away from 1.
    float y = std::sqrt(2.0f) - 1.0f;
    // Moves y one representable float at a time, up while the sum is below 1 and down while it is
    // above, and gives up after 64 steps.
    for (int i = 0; i < 64 && 1.0f * k + y * k != 1.0f; ++i)
        y = std::nextafter(y, 1.0f * k + y * k < 1.0f ? 1.0f : 0.0f);
    ASSERT_EQ(1.0f * k + y * k, 1.0f) << "no exact tie found";
    EXPECT_EQ(GetWallSegmentFromNormal(EVec3(1.0f, y, 0.0f)), 1u);
}

TEST(WallRemap, FenceSetUpIndexes)
{
    // The position in this array is the expected index, so the order of the segments is what is
    // being tested.
    const unsigned int segments[] = {8, 2, 4, 1, 32, 16};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(RemapWallId(segments[i]), i);
    EXPECT_EQ(RemapWallId(16), 5);
    EXPECT_EQ(RemapWallId(64), -1);
    EXPECT_EQ(RemapWallId(0), -1);
    // 3 is the bits 1 and 2 together: an index belongs to exactly one segment bit, and a
    // combination gets -1 just as no bit does.
    EXPECT_EQ(RemapWallId(3), -1);
}

TEST(WallRemap, DirectionsAndSidesFromASegment)
{
    // On a diagonal the sign of the normal's x picks the side: 16 with x = 1 steps (1, 1) to side
    // 2. An x of 0 counts as negative, so it steps (-1, -1) to side 4. A segment that is none of
    // the six gives no step and side 0.
    const struct
    {
        unsigned int segment;
        float nx;
        int dx, dy;
        unsigned int side;
    } cases[] = {
        {1, 0, 1, 0, 0},    {2, 0, 0, 1, 0},     {4, 0, -1, 0, 0},   {8, 0, 0, -1, 0},
        {16, 1, 1, 1, 2},   {16, -1, -1, -1, 4}, {16, 0, -1, -1, 4}, {32, 1, 1, -1, 3},
        {32, -1, -1, 1, 1}, {64, 1, 0, 0, 0},    {0, 1, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        // 99 is no valid side, so a call that left the argument unwritten would fail even where 0
        // is expected.
        unsigned int side = 99;
        const CTilePt step = GetDirFromNormal(EVec3(c.nx, 0.0f, 0.0f), c.segment, side);
        EXPECT_EQ(step.GetX(), c.dx) << c.segment << " " << c.nx;
        EXPECT_EQ(step.GetY(), c.dy) << c.segment << " " << c.nx;
        EXPECT_EQ(side, c.side) << c.segment << " " << c.nx;
    }
}

TEST(WallRemap, OppositeDiagonalSides)
{
    // Sides 1 and 3 swap, as do 2 and 4, matching the pairs that segments 32 and 16 give above; 0
    // and anything past 4 give 0.
    const unsigned int expected[] = {0, 3, 4, 1, 2, 0, 0};
    for (unsigned int side = 0; side < 7; ++side)
        EXPECT_EQ(GetOppositeDiagonalSide(side), expected[side]) << side;
}

TEST(WallRemap, DoorAndWindowWallsCastThePlainWallsShadow)
{
    WallServicesScope scope;
    for (int v = 0; v < kWallVariants; ++v)
    {
        EXPECT_EQ(RemapWallShadowId(g_wallTable[0][v]), g_wallTable[0][v]) << "plain ids come back unchanged";
        for (int row = 1; row < kWallTableRows; ++row)
            EXPECT_EQ(RemapWallShadowId(g_wallTable[row][v]), g_wallTable[0][v]) << WallModelName(row, v);
        EXPECT_EQ(RemapWallShadowId(g_diagWallTable[v]), g_diagWallTable[v]);
    }
    EXPECT_EQ(RemapWallShadowId(12345u), 12345u);
    // Checked by name as well as through the table, so that a table with its columns out of step
    // would not pass unnoticed.
    EXPECT_EQ(RemapWallShadowId(EResourceManager::CalcId("WALL_STRAIGHT_DOOR_DOUBLE_LEFT_LEFT_EXTENDS_CAP", true)),
              EResourceManager::CalcId("WALL_STRAIGHT_LEFT_EXTENDS_CAP", true));
}

TEST(WallRemap, WallpaperOfAWallSetRowAndOfARowTheSetDoesNotHave)
{
    WallServicesScope scope;
    scope.services.hasWallSet = true;
    scope.services.wallSet = {0x1111u, 0x2222u};
    EXPECT_EQ(RemapWallpaperId(0), 0x1111u);
    EXPECT_EQ(RemapWallpaperId(1), 0x2222u);
    // Each row is reported once only, so rows reported by an earlier test have to be forgotten or
    // the counts below could come out as 0.
    ForgetReportedWallpaperIds();
    OSHostSetReportEnabled(true);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RemapWallpaperId(2), 0u);
    EXPECT_EQ(RemapWallpaperId(2), 0u);
    EXPECT_EQ(RemapWallpaperId(0xFFFFFFFFu), 0u);
    // The two ids are still in the list, but the set now counts as having 0 rows. Row 0 succeeded
    // earlier without a report, so this is its first.
    scope.services.hasWallSet = false;
    EXPECT_EQ(RemapWallpaperId(0), 0u) << "without a wall set no row is in it";
    const std::string said = testing::internal::GetCapturedStderr();
    auto count = [&said](const std::string& what) {
        int n = 0;
        for (size_t at = said.find(what); at != std::string::npos; at = said.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("wall pattern 2 is outside the wall set of 2 rows"), 1) << said;
    EXPECT_EQ(count("wall pattern 4294967295 is outside"), 1) << said;
    EXPECT_EQ(count("wall pattern 0 is outside the wall set of 0 rows"), 1) << said;
}

} // namespace
