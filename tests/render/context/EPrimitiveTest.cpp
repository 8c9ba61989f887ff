/*
 * Checks the shapes that are built from strips by recording them into a retained context and
 * reading the display list back. A test compares either the printed text, which shows the order of
 * state and drawing records, or the vertices of the strips, whose positions can be worked out by
 * hand. The conversion of colours to integers is tested directly, without a list.
 */
#include "render/context/EPrimitive.h"
#include "render/context/EDLPrinter.h"
#include "render/context/EGEVert.h"
#include "render/context/ERC.h"
#include "tests/render/context/ListKeepingDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{

// A retained recording of the calls, kept for its records.
class Recording
{
public:
    // The context lives only as long as this constructor. The list is ended, because Draws walks
    // until it meets DL_End, and then detached, so that it outlives the context and belongs to
    // this object.
    explicit Recording(const std::function<void(ERC&)>& calls)
    {
        ERC rc;
        rc.Init(RC_RETAINED);
        calls(rc);
        rc.Terminate();
        mpList = rc.DetachDisplayList();
    }
    ~Recording() { delete mpList; }
    // A copy would hold the same list, and both destructors would delete it.
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    std::string Text() const { return EDLPrint(mpList); }
    // The vertex records of the drawing records, in order.
    std::vector<std::vector<EGEVert>> Draws() const
    {
        std::vector<std::vector<EGEVert>> draws;
        // A record can take several entries, so the step depends on its op. Advancing by one could
        // land inside a record and read its data as an op.
        for (const EDLEntry* e = mpList->GetStart(); e->op != DL_End; e += EDLOpEntries(e->op))
        {
            if (e->op == DL_TriStrip || e->op == DL_LineStrip)
            {
                // The record holds a pointer to the vertices at offset 4 and their count in its
                // short field. The vertices are copied out, so the result stays valid after the
                // recording is gone.
                const auto* verts = e->Ptr<const EGEVert>(4);
                draws.emplace_back(verts, verts + e->Short());
            }
        }
        return draws;
    }

private:
    ListKeepingDevice mDevice;
    EDL* mpList = nullptr;
};

// A colour as floats and the four integers expected from it.
struct ColourCase
{
    const char* name;
    EVec4 colour;
    int words[4];
};

class ColourWords : public testing::TestWithParam<ColourCase>
{
};

// Each channel is multiplied by 128, cut to a whole number and held between 0 and 255. So 2 gives
// 256 and ends at 255, 0.999 gives 127.87 and becomes 127, 0.01 gives 1.28 and becomes 1, and both
// -1 and NaN become 0.
TEST_P(ColourWords, OneStandsFor128)
{
    int words[4];
    EPrimitive::ColourWords(GetParam().colour, words);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(words[i], GetParam().words[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Primitive, ColourWords,
                         testing::Values(ColourCase{"White", EVec4(1, 1, 1, 1), {128, 128, 128, 128}},
                                         ColourCase{"Clamped", EVec4(2, 0.5f, 0, 1), {255, 64, 0, 128}},
                                         ColourCase{"Negative", EVec4(-1, 0.999f, 0.01f, NAN), {0, 127, 1, 0}}),
                         [](const testing::TestParamInfo<ColourCase>& row) { return row.param.name; });

TEST(Primitive, AnOpaqueCubeLeavesTheRasterModesAndCoversSixFaces)
{
    // The three sides have different lengths, so a mix-up of axes shows in the corners. A strip of
    // n vertices makes n - 2 triangles: 12 and 4 vertices give 10 and 2, which is two for each of
    // the six faces.
    Recording r([](ERC& rc) { EPrimitive::Cube(&rc, EBound3(EVec3(0, 0, 0), EVec3(1, 2, 3)), EVec4(1, 1, 1, 1)); });
    EXPECT_EQ(r.Text(), "0:0 Texture stage=0 texture=null\n"
                        "0:1 ZTest enable=1 compare=2 b3=0 w=0\n"
                        "0:2 ModelMatrixIndices indices=(254, 255, 255, 255)\n"
                        "0:3 DisableGeometryModes w=0xFFFFFFF7\n"
                        "0:4 SetBlendMode w=0x2A e=0\n"
                        "0:5 SetCombineMode mode=0 pass=0\n"
                        "0:6 GeometrySetup\n"
                        "0:7 TriStrip n=12 verts=set\n"
                        "0:8 TriStrip n=4 verts=set\n"
                        "0:9 End\n");
    auto draws = r.Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0][4].position.XYZ(), EVec3(1, 2, 3));
    EXPECT_EQ(draws[0][8].position.XYZ(), EVec3(0, 2, 0));
    EXPECT_EQ(draws[0][11].colour[3], 128);
    // The face y = 0: #0, #1, then #5 in place of #2, and #3.
    EXPECT_EQ(draws[1][2].position.XYZ(), EVec3(0, 0, 3));
    EXPECT_EQ(draws[1][3].position.XYZ(), EVec3(1, 0, 3));
}

TEST(Primitive, ATranslucentCubeTurnsBlendingOn)
{
    Recording r([](ERC& rc) { EPrimitive::Cube(&rc, EBound3(), EVec4(1, 0, 0, 0.5f)); });
    std::string text = r.Text();
    // In the opaque cube SetBlendMode follows DisableGeometryModes directly. An alpha of 0.5 puts
    // a SetRasterModes record between them, moves the blend record to entry 5 and changes its
    // word.
    EXPECT_NE(text.find("0:4 SetRasterModes b1=0 w=0x50\n"
                        "0:5 SetBlendMode w=0x7F44 e=0\n"),
              std::string::npos)
        << text;
    // Alpha is scaled like the other channels: 0.5 times 128 is 64.
    EXPECT_EQ(r.Draws()[0][0].colour[3], 64);
}

TEST(Primitive, ASphereIsOneStripABandWithTheTextureRunningOnceAround)
{
    const int n = 16;
    Recording r(
        [](ERC& rc) { EPrimitive::Sphere(&rc, EBoundSphere(EVec3(1, 2, 3), 2.0f), EVec4(1, 1, 1, 1), n, 1, 1); });
    auto draws = r.Draws();
    ASSERT_EQ(draws.size(), 16u);
    for (const auto& strip : draws)
    {
        // A band has 16 columns and one more that closes the seam, with two vertices each: 17
        // times 2 is 34. The even vertex of a column lies on the band's upper edge and the odd one
        // on its lower edge, so column 16 is the pair 32 and 33.
        ASSERT_EQ(strip.size(), 34u);
        EXPECT_EQ(strip[0].uv.x, 0.0f);
        EXPECT_EQ(strip[32].uv.x, 1.0f);
        // The seam closes on the first column's positions.
        EXPECT_EQ(strip[32].position, strip[0].position);
        EXPECT_EQ(strip[33].position, strip[1].position);
    }
    // v runs from the lower pole (0) to the upper (1).
    EXPECT_EQ(draws[0][1].uv.y, 0.0f);
    EXPECT_FLOAT_EQ(draws[0][0].uv.y, 1.0f / n);
    EXPECT_EQ(draws[15][0].uv.y, 1.0f);
    // With the centre at z = 3 and a radius of 2, the poles lie at 1 and 5.
    EXPECT_NEAR(draws[0][1].position.z, 1.0f, 1e-5f);
    EXPECT_NEAR(draws[15][0].position.z, 5.0f, 1e-5f);
    // Normals point out of the centre.
    EXPECT_EQ(draws[15][0].normal[2], 127);
    EXPECT_EQ(draws[0][1].normal[2], -127);
}

TEST(Primitive, ASphereOfNoBandsDrawsNothing)
{
    Recording r([](ERC& rc) { EPrimitive::Sphere(&rc, EBoundSphere(), EVec4(1, 1, 1, 1), 0, 1, 1); });
    // With no bands even the state records are left out, so the list holds nothing but its end.
    EXPECT_EQ(r.Text(), "0:0 End\n");
}

// The axis the circle turns about, then the axes that receive the sine and the cosine of the
// angle.
struct CircleCase
{
    const char* name;
    int axis;
    int sinAxis;
    int cosAxis;
};

class WireCircleAxes : public testing::TestWithParam<CircleCase>
{
};

TEST_P(WireCircleAxes, PutsSineInTheFirstOtherAxis)
{
    const CircleCase c = GetParam();
    // Each coordinate of the centre is different, so an offset added to the wrong axis cannot pass
    // unnoticed.
    const EVec3 centre(10, 20, 30);
    Recording r([&](ERC& rc) { EPrimitive::WireCircle(&rc, 2.0f, c.axis, EVec4(1, 1, 1, 1), 4, centre); });
    auto draws = r.Draws();
    ASSERT_EQ(draws.size(), 1u);
    // Four segments need five points, because the last repeats the first to close the line. The
    // final check compares those two exactly.
    ASSERT_EQ(draws[0].size(), 5u);
    const EGEVert& quarter = draws[0][1]; // angle π/2: sin 1, cos 0
    EXPECT_FLOAT_EQ(quarter.position[c.axis], centre[c.axis]);
    EXPECT_FLOAT_EQ(quarter.position[c.sinAxis], centre[c.sinAxis] + 2.0f);
    EXPECT_NEAR(quarter.position[c.cosAxis], centre[c.cosAxis], 1e-5f);
    EXPECT_FLOAT_EQ(draws[0][0].position[c.cosAxis], centre[c.cosAxis] + 2.0f);
    EXPECT_EQ(draws[0][4].position, draws[0][0].position);
}

INSTANTIATE_TEST_SUITE_P(Primitive, WireCircleAxes,
                         testing::Values(CircleCase{"AboutX", 0, 1, 2}, CircleCase{"AboutY", 1, 0, 2},
                                         CircleCase{"AboutZ", 2, 0, 1}),
                         [](const testing::TestParamInfo<CircleCase>& row) { return row.param.name; });

TEST(Primitive, AWireSphereOfOneRingDrawsTheThreeGreatCircles)
{
    Recording r(
        [](ERC& rc) { EPrimitive::WireSphere(&rc, EBoundSphere(EVec3(1, 1, 1), 3.0f), EVec4(1, 1, 1, 1), 8, 1); });
    auto draws = r.Draws();
    ASSERT_EQ(draws.size(), 3u);
    // The circles come in axis order, so the strip's index is also the axis it turns about. On
    // that axis every point keeps the centre's coordinate, and its distance from the centre is the
    // radius of 3.
    for (int axis = 0; axis < 3; ++axis)
    {
        for (const EGEVert& v : draws[static_cast<std::size_t>(axis)])
        {
            EXPECT_FLOAT_EQ(v.position[axis], 1.0f);
            EVec3 offset = v.position.XYZ() - EVec3(1, 1, 1);
            EXPECT_NEAR(offset.Mag(), 3.0f, 1e-5f);
        }
    }
}

// A direction along z has no cross product with z to take a side from, so the head is built on x
// and y instead. It is drawn as a shaft of two points and two further strips, one for each side
// vector.
TEST(Primitive, AVectorAlongZUsesTheXAndYSideVectors)
{
    Recording r([](ERC& rc) { EPrimitive::Vector(&rc, EVec3(0, 0, 0), EVec3(0, 0, 1), 0.4f, EVec4(1, 1, 1, 1)); });
    auto draws = r.Draws();
    ASSERT_EQ(draws.size(), 3u);
    ASSERT_EQ(draws[0].size(), 2u);
    ASSERT_EQ(draws[1].size(), 3u);
    ASSERT_EQ(draws[2].size(), 7u);
    EXPECT_EQ(draws[0][1].position.XYZ(), EVec3(0, 0, 1));
    // Base 0.6 along the shaft, the head's corners 0.1 out.
    EXPECT_NEAR((draws[1][0].position.XYZ() - EVec3(0.1f, 0, 0.6f)).Mag(), 0.0f, 1e-6f);
    EXPECT_NEAR((draws[1][2].position.XYZ() - EVec3(-0.1f, 0, 0.6f)).Mag(), 0.0f, 1e-6f);
    EXPECT_NEAR((draws[2][0].position.XYZ() - EVec3(0, 0.1f, 0.6f)).Mag(), 0.0f, 1e-6f);
    EXPECT_EQ(draws[2][1].position.XYZ(), EVec3(0, 0, 1));
}

TEST(Primitive, AVectorAcrossZTakesItsSidesFromTheCrossProduct)
{
    // The head size is a length and not a share of the vector: a size of 1 on a vector of length 2
    // puts the base at x = 1, with the corners 0.25 out.
    Recording r([](ERC& rc) { EPrimitive::Vector(&rc, EVec3(0, 0, 0), EVec3(2, 0, 0), 1.0f, EVec4(1, 1, 1, 1)); });
    auto draws = r.Draws();
    ASSERT_EQ(draws.size(), 3u);
    // d = x, s1 = d × z = -y, s2 = s1 × d = z.
    EXPECT_NEAR((draws[1][0].position.XYZ() - EVec3(1, -0.25f, 0)).Mag(), 0.0f, 1e-6f);
    EXPECT_NEAR((draws[2][0].position.XYZ() - EVec3(1, 0, 0.25f)).Mag(), 0.0f, 1e-6f);
}

TEST(Primitive, LineStripsDrawOnePolylineWithTheLineState)
{
    std::vector<EVec3> points = {EVec3(0, 0, 0), EVec3(1, 0, 0), EVec3(1, 1, 0)};
    Recording r([&](ERC& rc) { EPrimitive::LineStrips(&rc, points, EVec4(0, 1, 0, 1)); });
    // Compared with the cube, the line state has no geometry, blend or combine records but sets
    // the alpha. The three points make one strip, not a strip for each segment.
    EXPECT_EQ(r.Text(), "0:0 Texture stage=0 texture=null\n"
                        "0:1 ZTest enable=1 compare=2 b3=0 w=0\n"
                        "0:2 ModelMatrixIndices indices=(254, 255, 255, 255)\n"
                        "0:3 SetAlpha alpha=1\n"
                        "0:4 GeometrySetup\n"
                        "0:5 LineStrip n=3 verts=set\n"
                        "0:6 End\n");
    auto draws = r.Draws();
    EXPECT_EQ(draws[0][2].position, EVec4(1, 1, 0, 1));
    EXPECT_EQ(draws[0][2].normal[2], 127);
    EXPECT_EQ(draws[0][2].uv, EVec4(1, 1, 0, 0));
    EXPECT_EQ(draws[0][2].colour[1], 128);
}

} // namespace
