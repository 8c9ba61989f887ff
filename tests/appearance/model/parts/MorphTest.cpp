// Morph values as targets and weights, the slider regions, the value
// ranges' clamps, the weld neighbours of each part and the layout
// rectangle as a texture-coordinate transform.
#include "appearance/model/parts/MorphUtilities.h"
#include "appearance/model/parts/TavModelPart.h"
#include "tests/appearance/model/PersonFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Checks morph arithmetic, weld lists and the rectangle-to-UV conversion against tables of
// expected numbers. Weight rows run as a parameterised suite, one test per row, while the other
// tables are looped over inside a single test. The range tests read their limits through the
// global game services, so their fixture installs a database for the length of each test; the rest
// run without one.
struct WeightCase
{
    const char* name;
    float value;
    unsigned int normal;
    int i1;
    float w1;
    int i2;
    float w2;
};

class MorphWeights : public testing::TestWithParam<WeightCase>
{
};

TEST_P(MorphWeights, NameTheTargetsAroundTheValue)
{
    const WeightCase& c = GetParam();
    float w1 = -1.0f;
    float w2 = -1.0f;
    // Preset to -7 rather than -1, so that an expected -1 has to be written by the call and cannot
    // be a leftover.
    int i1 = -7;
    int i2 = -7;
    MorphUtilities::GetWeightedTargets(c.value, c.normal, w1, i1, w2, i2);
    EXPECT_EQ(i1, c.i1);
    EXPECT_EQ(i2, c.i2);
    // A weight is compared only where a target is expected; beside an index of -1 the row's 0.0f
    // is filler.
    if (c.i1 >= 0)
    {
        EXPECT_FLOAT_EQ(w1, c.w1);
    }
    if (c.i2 >= 0)
    {
        EXPECT_FLOAT_EQ(w2, c.w2);
    }
}

// Targets are numbered with the normal point left out. With normal 1, point 0 is target 0 and
// point 2 is target 1, so 1.5 lies halfway between the unmorphed body (-1) and target 1 at 0.5.
INSTANTIATE_TEST_SUITE_P(Regions, MorphWeights,
                         testing::Values(
                             // Region 4: point 1 is the unmorphed body.
                             WeightCase{"BelowNormal", 0.5f, 1, 0, 0.5f, -1, 0.0f},
                             WeightCase{"AboveNormal", 1.5f, 1, -1, 0.0f, 1, 0.5f},
                             // At the end the second target's weight is 0 and it is dropped.
                             WeightCase{"AtTheEnd", 2.0f, 1, 1, 1.0f, -1, 0.0f},
                             WeightCase{"AtNormal", 1.0f, 1, -1, 0.0f, -1, 0.0f},
                             // Region 0: the normal point is 0, so points 1 and 2 are targets 0 and 1.
                             WeightCase{"FaceBetweenTargets", 1.25f, 0, 0, 0.75f, 1, 0.25f}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(MorphWeights, UndroppedFormKeepsTheZeroWeight)
{
    float w1 = 0.0f;
    float w2 = 0.0f;
    int i1 = 0;
    int i2 = 0;
    // The raw form returns index 2 here, one past targets 0 and 1 of a two-target region, so its
    // user must heed the zero weight before using the index.
    MorphUtilities::GetMorphTargetIndicesAndWeights(2.0f, 1, w1, i1, w2, i2);
    EXPECT_EQ(i1, 1);
    EXPECT_EQ(i2, 2);
    EXPECT_FLOAT_EQ(w2, 0.0f);
}

TEST(MorphRegions, SliderRegionsMapOntoTheModelsRegions)
{
    // Indexed by slider region; each entry equals (region + 4) % 7, so slider 0 gives 4 and slider
    // 3 wraps to 0.
    const int want[] = {4, 5, 6, 0, 1, 2, 3};
    for (int region = 0; region < 7; ++region)
        EXPECT_EQ(MorphTargetParam::ConvertEventRegionToMorphTargetParamRegion(region), want[region]) << region;
    EXPECT_EQ(MorphTargetParam::ConvertEventRegionToMorphTargetParamRegion(7), Tav::kNoMorphRegion);
    EXPECT_EQ(MorphTargetParam::ConvertEventRegionToMorphTargetParamRegion(-1), Tav::kNoMorphRegion);
}

class MorphRanges : public testing::Test
{
protected:
    // The member is built before this body runs and destroyed after the destructor's body, so the
    // services do not point at a dead database.
    MorphRanges() { SetMakGameServices(&database); }
    ~MorphRanges() override { SetMakGameServices(nullptr); }
    persontest::Database database;
};

TEST_F(MorphRanges, ScaleIsClampedAndOtherRegionsAreUnmorphedAtZero)
{
    // Region 4 runs from the generic start (0) to 2.
    EXPECT_FLOAT_EQ(MorphTargetParam::ConvertMorphValToScale(3.0f, 0, 4), 1.0f);
    // Clamping comes before scaling: -1 is raised to 0, and 3 above is lowered to 2, which keeps
    // the scale within 0 to 1.
    EXPECT_FLOAT_EQ(MorphTargetParam::ConvertMorphValToScale(-1.0f, 0, 4), 0.0f);
    EXPECT_FLOAT_EQ(MorphTargetParam::ConvertMorphValToScale(1.0f, 0, 4), 0.5f);
    EXPECT_FLOAT_EQ(MorphTargetParam::GetMorphValNormal(0, 4), 1.0f);
    EXPECT_FLOAT_EQ(MorphTargetParam::GetMorphValNormal(0, 9), 0.0f);
    // Body regions have fixed target counts; others the generic list's size.
    EXPECT_EQ(MorphTargetParam::GetNumMorphTargets(0, 4), 2);
    EXPECT_EQ(MorphTargetParam::GetNumMorphTargets(0, 6), 1);
    EXPECT_EQ(MorphTargetParam::GetNumMorphTargets(0, 9), 3);
    EXPECT_EQ(MorphTargetParam::GetNumMorphTargets(8, 4), 0);
}

// Weld neighbours ----------------------------------------------------------------

struct WeldCase
{
    int bodyPart;
    unsigned int capacity;
    std::vector<int> want;
};

TEST(WeldConnections, EachPartListsItsSeamsWhenThereIsRoom)
{
    using namespace Character;
    const WeldCase cases[] = {
        {kHead, 3, {kScalp, kTorso}},
        {kHead, 1, {}},
        {kScalp, 3, {kHead}},
        {kTorso, 3, {kLowerBody, kHead}},
        // The torso wants room for three, though it lists two.
        {kTorso, 2, {}},
        {kLowerBody, 2, {kTorso, kShoes}},
        {kShoes, 1, {kLowerBody}},
        {kHair, 3, {}},
        {kGlasses, 3, {}},
        {kBracelet, 3, {}},
    };
    for (const WeldCase& c : cases)
    {
        std::unique_ptr<TavModelPart> part(TavModelPart::CreateInstance(c.bodyPart));
        ASSERT_TRUE(part);
        int list[3] = {-1, -1, -1};
        // Starts at 99, so an empty result has to come from the call writing 0.
        unsigned int count = 99;
        part->GetWeldableBodyPartConnections(list, count, c.capacity);
        EXPECT_EQ(std::vector<int>(list, list + count), c.want) << c.bodyPart << " room " << c.capacity;
        // Slots between the count and the capacity must be filled with kNoBodyPart, even when too
        // little room makes the count 0.
        for (unsigned int i = count; i < c.capacity; ++i)
            EXPECT_EQ(list[i], TavModelPart::kNoBodyPart) << c.bodyPart;
    }
    // No room: nothing is written.
    std::unique_ptr<TavModelPart> torso(TavModelPart::CreateInstance(kTorso));
    int untouched[1] = {-1};
    unsigned int count = 5;
    // With capacity 0 the count is still reset, from 5 to 0.
    torso->GetWeldableBodyPartConnections(untouched, count, 0);
    EXPECT_EQ(untouched[0], -1);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(TavModelPart::CreateInstance(11), nullptr);
}

TEST(UVTransform, LayoutRectangleBecomesScaleAndOffset)
{
    struct Case
    {
        // Left, top, right, bottom in texels of a 256-texel square. For {64, 0, 128, 32} the scale
        // is 64/256 = 0.25 by 32/256 = 0.125, and the offset is the corner, 64/256 = 0.25 and 0.
        TRect<unsigned short> rect;
        float sx, sy, ox, oy;
    };
    const Case cases[] = {
        {{0, 128, 256, 256}, 1.0f, 0.5f, 0.0f, 0.5f},
        {{64, 0, 128, 32}, 0.25f, 0.125f, 0.25f, 0.0f},
        {{0, 0, 256, 256}, 1.0f, 1.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        EVec2 scale;
        EVec2 offset;
        TavModelPart::RectToUVTransform(c.rect, scale, offset);
        EXPECT_FLOAT_EQ(scale.x, c.sx);
        EXPECT_FLOAT_EQ(scale.y, c.sy);
        EXPECT_FLOAT_EQ(offset.x, c.ox);
        EXPECT_FLOAT_EQ(offset.y, c.oy);
    }
}

} // namespace
