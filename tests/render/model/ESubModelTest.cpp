// The renderer's side of models: quad trees built from the parts' places and
// their queries, the parts' records as the renderer reads them, their display
// lists, morph targets and texture-coordinate transforms, and ray casts.
#include "render/model/ESubModelDraw.h"

#include "engine/formats/graphics/ERModel.h"
#include "render/model/EQuadTree.h"
#include "render/model/RaycastLastHit.h"
#include "render/window/E3DWindow.h"
#include "tests/render/context/ListKeepingDevice.h"
#include "tests/render/model/SubModelFixtures.h"
#include "tests/support/ResourceDisc.h"
#include "tools/disc/graphics/ShaderWriter.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace
{

using submodels::Ground;
using submodels::ListStrip;
using submodels::Square;
using tavsdisc::ModelDesc;
using tavsdisc::ModelPart;
using tavsdisc::ModelStrip;

// Installs the renderer's side for a test and takes it out again.
class SubModelTest : public testing::Test
{
protected:
    // Tests find m_displayList already set on a freshly loaded part, so the renderer has to be in
    // place before the first Load. It points at a member of the fixture, hence TearDown takes it
    // out before mDraw is destroyed; models local to a test body are gone by then.
    void SetUp() override { SetSubModelRenderer(&mDraw); }
    void TearDown() override { SetSubModelRenderer(nullptr); }

    // Sends the description through the writer and back through the reader, so a test sees a model
    // as it comes from its bytes. A failed load is recorded without ending the test and the null
    // pointer is handed on; tests that expect trouble with a version assert on it themselves.
    ResourcePtr<ERModel> Load(const ModelDesc& desc)
    {
        auto model = LoadModelBytes(tavsdisc::WriteModel(desc));
        EXPECT_NE(model, nullptr);
        return model;
    }

    ListKeepingDevice mDevice;
    ESubModelDraw mDraw;
};

// --- Quad trees ----------------------------------------------------------------

TEST_F(SubModelTest, TreeRecordsFromVersion67AndTheVertexSourceFrom73)
{
    struct Row
    {
        unsigned int version;
        int trees;
        bool source;
    };
    // Each threshold is met from both sides: 66 and 67 for the tree records, 72 and 73 for the
    // shared part. The shared strips are put in the description for every row, so the version
    // alone decides whether GetSharedPart returns anything.
    for (const Row& row : {Row{66, 0, false}, Row{67, 1, false}, Row{72, 1, false}, Row{73, 1, true}})
    {
        ModelDesc desc = Ground(0, 8.0f);
        desc.version = row.version;
        desc.subModels[0].hasShared = true;
        desc.subModels[0].shared.flags = 0x200;
        desc.subModels[0].shared.strips = {Square(0, 0, 8, 8, 0, 0x200)};
        auto model = Load(desc);
        ASSERT_NE(model, nullptr) << row.version;
        EXPECT_EQ(model->GetSubModel(0).GetTreeCount(), row.trees) << row.version;
        EXPECT_EQ(model->GetSubModel(0).GetSharedPart() != nullptr, row.source) << row.version;
    }
}

TEST_F(SubModelTest, ASubModelWithoutPartsUpdatesItsEmptyRoots)
{
    ModelDesc desc = Ground(0, 8.0f);
    // The description's tree record stays although its parts go, so a root is still built, with
    // nothing to hang in it.
    desc.subModels[0].parts.clear();
    auto model = Load(desc);
    const EQuadTree* root = model->GetSubModel(0).GetTree(0).tree;
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->IsLeaf());
    for (const EQuadTree* child : root->m_children)
        EXPECT_EQ(child, nullptr);
    // The bounds stay turned inside out, min near the largest float and max near the lowest. That
    // is the starting value for merging boxes: the first real box would replace both ends, and
    // here none arrives.
    EXPECT_EQ(root->m_actualBounds.min.x, 3.402823e38f);
    EXPECT_EQ(root->m_actualBounds.max.x, -3.402823e38f);
}

TEST_F(SubModelTest, APartOfDepthZeroIsTheRootsOwnLeaf)
{
    auto model = Load(Ground(0, 8.0f));
    const ESubModel& sub = model->GetSubModel(0);
    const EQuadTree* root = sub.GetTree(0).tree;
    ASSERT_NE(root, nullptr);
    // The tree stores a pointer into the submodel's own parts, not a copy, which is why addresses
    // are compared here.
    EXPECT_EQ(root->m_shader, &sub.GetPart(0));
    for (const EQuadTree* child : root->m_children)
        EXPECT_EQ(child, nullptr);
    // Only x and y follow the part, 0 to 8 here. The z range is a fixed half height around zero,
    // the 50 that later tests write out, whatever the part's own height.
    EXPECT_EQ(root->m_actualBounds.min, EVec3(0, 0, -EQuadTree::kActualBBZHeight));
    EXPECT_EQ(root->m_actualBounds.max, EVec3(8, 8, EQuadTree::kActualBBZHeight));
}

TEST_F(SubModelTest, QuadrantsSplitAtTheCentreAndABoundaryGoesToTheLowerQuadrant)
{
    EQuadTree root(EVec3(0, 0, -1), EVec3(4, 4, 1));
    // Upper means larger y. The 4 by 4 region splits at its centre (2, 2) in plan only: z is
    // handed to each quadrant whole, -1 to 1.
    const struct
    {
        EQuadTree::eQuadrants quadrant;
        EVec3 min, max;
    } rows[] = {{EQuadTree::kQuadrantUpperLeft, {0, 2, -1}, {2, 4, 1}},
                {EQuadTree::kQuadrantUpperRight, {2, 2, -1}, {4, 4, 1}},
                {EQuadTree::kQuadrantLowerRight, {2, 0, -1}, {4, 2, 1}},
                {EQuadTree::kQuadrantLowerLeft, {0, 0, -1}, {2, 2, 1}}};
    for (const auto& row : rows)
    {
        EBound3 box = root.GetChildBoundingBox(row.quadrant);
        EXPECT_EQ(box.min, row.min) << row.quadrant;
        EXPECT_EQ(box.max, row.max) << row.quadrant;
    }
    // A centre on the line x = 2 lies in quadrants 0 and 1: 0 is taken.
    EBound3 bounds(EVec3(1.5f, 2.5f, 0), EVec3(2.5f, 3.5f, 0));
    // The box runs from x = 1.5 to 2.5, so neither upper quadrant holds it whole; its centre (2,
    // 3) alone decides. The node found is the root's child 0, and child 1 still being null shows
    // that only the chosen path gets a node.
    EQuadTree* parent = root.ComputeParentForSMS(bounds, 1);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent, root.m_children[0]);
    EXPECT_EQ(root.m_children[1], nullptr);
    // Deeper than asked, or outside the region: none.
    EBound3 outside(EVec3(5, 5, 0), EVec3(6, 6, 0));
    // The centre (5.5, 5.5) lies past the region's far corner (4, 4), so no parent is found even
    // though the depth asked for is a valid one.
    EXPECT_EQ(root.ComputeParentForSMS(outside, 1), nullptr);
    // The node asked already lies one level down, so a request for depth 0 cannot be met from it.
    EXPECT_EQ(parent->ComputeParentForSMS(bounds, 0), nullptr);
}

TEST_F(SubModelTest, LeavesSitInTheirQuadrantsAndInnerNodesHoldThemAll)
{
    // Depth 2 over 16 units gives 4 by 4 cells of 4 units, numbered along x first. Part 5 is 1 * 4
    // + 1, so column 1 of row 1, with its lower corner at (4, 4).
    auto model = Load(Ground(2, 16.0f));
    ESubModel& sub = model->GetSubModel(0);
    const EQuadTree* root = sub.GetTree(0).tree;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->m_actualBounds.min, EVec3(0, 0, -50));
    EXPECT_EQ(root->m_actualBounds.max, EVec3(16, 16, 50));
    // m_index must equal the part's place in the submodel, since queries hand back bare numbers
    // and callers turn them into parts with GetPart.
    for (int i = 0; i < sub.GetShaderCount(); ++i)
        EXPECT_EQ(sub.GetPart(i).m_index, i);
    // Part 5 is the cell (1, 1): the lower-left quarter's upper-right cell.
    const EQuadTree* leaf = root->m_children[EQuadTree::kQuadrantLowerLeft]->m_children[EQuadTree::kQuadrantUpperRight];
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->m_shader, &sub.GetPart(5));
    EXPECT_EQ(leaf->m_depth, 2);
    EXPECT_EQ(leaf->m_actualBounds.min, EVec3(4, 4, -50));
}

// A camera high above the ground looking straight down, seeing the world
// rectangle (x0, y0) to (x1, y1) at every depth of the tree's boxes.
void LookDownOn(E3DWindow& window, float x0, float y0, float x1, float y1)
{
    // The tree's boxes reach from z = -50 to 50, so 1060 lies beyond their far side. The angle is
    // fitted at that depth, and nearer the camera the view only narrows: a half height of 1.9
    // shrinks to 1.9 * 950 / 1060, about 1.7, at the boxes' top. The view therefore never reaches
    // past the rectangle asked for.
    const float height = 1000.0f;
    const float depth = height + 60.0f;
    const float halfHeight = (y1 - y0) / 2.0f;
    // The full vertical angle in degrees: twice the angle whose tangent is half height over depth.
    // The width follows from the aspect ratio passed below.
    const float fov = 2.0f * std::atan(halfHeight / depth) * 180.0f / 3.14159265f;
    window.SetProjection(fov, (x1 - x0) / (y1 - y0), 1.0f, 5000.0f);
    const EVec3 centre((x0 + x1) / 2.0f, (y0 + y1) / 2.0f, 0.0f);
    // The view runs along -z, so z cannot serve as the up direction; +y is used, which keeps the
    // world's y upright in the view.
    window.SetLookAt(centre + EVec3(0.0f, 0.0f, height), centre, EVec3(0.0f, 1.0f, 0.0f));
    window.SetViewport(TRect<float>{0.0f, 0.0f, 1.0f, 1.0f});
}

TEST_F(SubModelTest, FrustumQueriesReturnTheVisibleLeavesInDepthFirstOrder)
{
    auto model = Load(Ground(1, 8.0f));
    const EQuadTree* root = model->GetSubModel(0).GetTree(0).tree;
    ASSERT_NE(root, nullptr);
    // Parts in cell order: 0 lower left, 1 lower right, 2 upper left, 3
    // upper right; quadrants 0 to 3 visit 2, 3, 1, 0.
    TArray<unsigned int> all;
    // With a null window nothing is culled, so the four leaves come back and show the plain
    // visiting order that the culled queries below draw from.
    root->GetSMSListForFrustumVisibility(nullptr, all, nullptr);
    ASSERT_EQ(all.GetSize(), 4);
    EXPECT_EQ(all[0], 2u);
    EXPECT_EQ(all[3], 0u);

    E3DWindow upperRight;
    // The rectangle stops 0.1 short of the cell's borders at 4 and 8. Touching x = 4 or y = 4
    // would let neighbouring leaves into the result.
    LookDownOn(upperRight, 4.1f, 4.1f, 7.9f, 7.9f);
    TArray<unsigned int> visible;
    TArray<EBound3> bounds;
    // The boxes come back in step with the part numbers: entry i of one list belongs to entry i of
    // the other.
    root->GetSMSListForFrustumVisibility(&upperRight, visible, &bounds);
    ASSERT_EQ(visible.GetSize(), 1);
    EXPECT_EQ(visible[0], 3u);
    ASSERT_EQ(bounds.GetSize(), 1);
    EXPECT_EQ(bounds[0].min, EVec3(4, 4, -50));

    E3DWindow rightHalf;
    LookDownOn(rightHalf, 4.1f, 0.1f, 7.9f, 7.9f);
    TArray<unsigned int> filter;
    // The window sees the right-hand cells, parts 1 and 3. The filter names the parts to keep, not
    // those to drop, so only part 1 remains.
    filter.Add(1);
    TArray<unsigned int> filtered;
    TArray<EVec3> centres;
    root->GetSMSListForFrustumVisibility(&rightHalf, filtered, filter, centres);
    ASSERT_EQ(filtered.GetSize(), 1);
    EXPECT_EQ(filtered[0], 1u);
    ASSERT_EQ(centres.GetSize(), 1);
    // The centre of part 1's cell, x 4 to 8 and y 0 to 4, with the symmetric z range cancelling to
    // 0.
    EXPECT_EQ(centres[0], EVec3(6, 2, 0));
}

TEST_F(SubModelTest, AVerticalRayTakesItsCandidatesFromThePointQueryAtTheTreeOrigin)
{
    auto model = Load(Ground(1, 8.0f));
    ESubModel& sub = model->GetSubModel(0);
    struct Row
    {
        const char* name;
        EVec3 treeOrigin;
        bool hit;
    };
    // Upward from under part 0's square; the tree origin lies above the
    // trees' boxes, which a ray going up never meets.
    const Row rows[] = {{"over the part", EVec3(1, 1, 100), true}, {"over another part", EVec3(7, 7, 100), false}};
    for (const Row& row : rows)
    {
        EVec3 hit;
        float distance = 1000.0f;
        // The first point only chooses candidates; the ray itself starts at the second. Over (1,
        // 1) the candidate is part 0 and the hit lies 10 above the start at z = -10. Over (7, 7)
        // the one candidate is part 3, which the ray misses although it passes through part 0. The
        // sixth argument admits back faces, needed here because the ray comes from below.
        EXPECT_EQ(sub.RaycastIntersection(row.treeOrigin, EVec3(1, 1, -10), EVec3(0, 0, 1), hit, distance, true, true,
                                          nullptr),
                  row.hit)
            << row.name;
        if (row.hit)
        {
            EXPECT_FLOAT_EQ(distance, 10.0f) << row.name;
        }
    }
    // The same ray not quite vertical goes through the ray query, whose box
    // lies behind the tree origin.
    EVec3 hit;
    float distance = 1000.0f;
    EXPECT_FALSE(sub.RaycastIntersection(EVec3(1, 1, 100), EVec3(1, 1, -10), EVec3(0.0001f, 0, 1), hit, distance, true,
                                         true, nullptr));
}

// --- Part records --------------------------------------------------------------

TEST_F(SubModelTest, PartRecordsByVersionAndFlags)
{
    struct Row
    {
        const char* name;
        unsigned int version;
        unsigned int flags;
        int morphValues;
        int vertexFlags;
    };
    // The same flag bits give different results by version, so a reader that went by the flags
    // alone would take bytes that are not in the record. The morph rows differ at 59 against 60,
    // the list rows at 62 against 73.
    const Row rows[] = {
        {"v59 morph flag reads no deltas", 59, 0x200 | 0x100, 0, 0},
        {"v60 reads them", 60, 0x200 | 0x100, 12, 0},
        {"v73 list: flags without their byte", 73, 0x200 | 0x20, 0, 3},
        {"v62 list: neither", 62, 0x200 | 0x20, 0, 0},
    };
    for (const Row& row : rows)
    {
        ModelStrip strip = ListStrip({0, 0, 0, 1, 0, 0, 0, 1, 0}, row.flags);
        // Twelve values make four for each of the strip's three vertices. They are filled in for
        // each row, including those where none may be read back.
        for (auto& deltas : strip.morphDeltas)
            deltas.assign(12, 7);
        ModelDesc desc = OnePartModel({strip}, row.flags);
        desc.version = row.version;
        auto model = Load(desc);
        ASSERT_NE(model, nullptr) << row.name;
        const ESMSStrip& read = model->GetSubModel(0).GetPart(0).GetStrip(0);
        EXPECT_EQ(read.morphDeltas[3].GetSize(), row.morphValues) << row.name;
        // One flag entry a vertex at version 73, thus 3, and no entries at 62.
        EXPECT_EQ(read.vertexFlags.GetSize(), row.vertexFlags) << row.name;
        EXPECT_EQ(read.primitiveVertexCount, 3) << row.name;
    }
}

TEST_F(SubModelTest, PalettesBySlotAndFromTheWeightedColumns)
{
    ModelStrip bones = FloatStrip({0, 0, 0});
    bones.skin = true;
    bones.weightsOn = true;
    bones.weights = {255, 0, 0, 0};
    // The entry names a bone and a slot. It lands in slot 2 and keeps only its low byte, so 0x1234
    // reads back as 0x34.
    bones.palette = {{0x1234, 2}};
    ModelStrip weighted = FloatStrip({0, 0, 0, 1, 0, 0});
    weighted.weightsOn = true;
    // Four weights a vertex, two vertices. Without a palette of its own the strip gets one from
    // the columns that hold a weight: column 0 through the 9 and column 2 through the 5, which
    // gives the palette {0, 2} with a count of 2 and explicitPalette left at 0.
    weighted.weights = {9, 0, 0, 0, 0, 0, 5, 0};
    auto model = Load(OnePartModel({bones, weighted}));
    const ESubModelShader& part = model->GetSubModel(0).GetPart(0);
    const ESMSStrip& first = part.GetStrip(0);
    EXPECT_EQ(first.palette[2], 0x34);
    EXPECT_EQ(first.palette[0], 0) << "a read strip starts cleared";
    // The count is the number of entries, not the highest slot in use: a single entry in slot 2
    // counts as 1.
    EXPECT_EQ(first.paletteCount, 1);
    EXPECT_EQ(first.skinned, 1);
    const ESMSStrip& second = part.GetStrip(1);
    EXPECT_EQ(second.paletteCount, 2);
    EXPECT_EQ(second.palette[0], 0);
    EXPECT_EQ(second.palette[1], 2);
    EXPECT_EQ(second.explicitPalette, 0);
}

TEST_F(SubModelTest, AStripWithoutVerticesReadsNothingAndDrawsNothing)
{
    auto model = Load(OnePartModel({FloatStrip({}), FloatStrip({0, 0, 0, 1, 0, 0, 0, 1, 0})}));
    ESubModelShader& part = model->GetSubModel(0).GetPart(0);
    ESMSStrip& empty = part.GetStrip(0);
    EXPECT_EQ(empty.positionsF.GetSize(), 0);
    ERC rc;
    rc.Init(RC_RETAINED);
    // The return value tells whether a primitive came out: 0 for the strip without vertices, 1 for
    // the three-vertex strip behind it. The second call also shows that reading carried on
    // correctly past the empty strip.
    EXPECT_EQ(ESubModelDraw::CreateRCPrimitive(part, empty.primitiveVertexCount, &rc, &empty), 0u);
    EXPECT_EQ(ESubModelDraw::CreateRCPrimitive(part, 3, &rc, &part.GetStrip(1)), 1u);
    rc.Terminate();
}

TEST_F(SubModelTest, EveryPartRecordsItsListAndOnlyAPartWithAShaderDraws)
{
    auto model = Load(OnePartModel({Square(0, 0, 1, 1)}, submodels::kListParts));
    ESubModelShader& part = model->GetSubModel(0).GetPart(0);
    ASSERT_NE(part.m_displayList, nullptr);
    // Kept to be compared at the end: a transform that recorded the list again would be expected
    // to leave a different pointer.
    EDL* built = part.m_displayList;
    ERC rc;
    rc.Init(RC_RETAINED);
    // The part was given no shader, and Draw needs one while DrawGeometry does not. Both use the
    // same context, so the empty check has to come before DrawGeometry puts its commands in.
    model->Draw(&rc);
    EXPECT_FALSE(rc.HasCommands()) << "no shader, no draw";
    EXPECT_FALSE(ESubModelDraw::VertexBlend(part)) << "no shader, no blend";
    model->DrawGeometry(&rc);
    EXPECT_TRUE(rc.HasCommands());
    rc.Terminate();
    // The identity transform leaves the coordinates and the list alone.
    model->GetSubModel(0).TransformModelUV(EVec2(1, 1), EVec2(0, 0), 0, EVec2(1, 1), EVec2(0, 0), true, true);
    EXPECT_EQ(part.m_displayList, built);
}

TEST_F(SubModelTest, TextureCoordinatesScaleIntoTheirRectangle)
{
    ModelStrip strip = FloatStrip({0, 0, 0, 1, 0, 0, 0, 1, 0});
    strip.texCoords = {0.5f, 1.0f, 1.0f, 0.0f, 0.25f, 0.5f};
    ModelDesc desc = OnePartModel({strip}, 0x200 | 0x2);
    // This id is compared with the third argument of TransformModelUV. Calls passing 0 match it
    // and use the second scale and offset; the call passing 7 does not and uses the first pair.
    desc.subModels[0].parts[0].shaderId = 0;
    auto model = Load(desc);
    ESubModelShader& part = model->GetSubModel(0).GetPart(0);
    // The identity changes nothing, offsets added or not.
    for (bool addOffset : {true, false})
    {
        part.TransformModelUV(EVec2(1, 1), EVec2(0, 0), 0, EVec2(1, 1), EVec2(0, 0), addOffset, true);
        for (std::size_t i = 0; i < strip.texCoords.size(); ++i)
            EXPECT_EQ(part.GetStrip(0).texCoordsF[static_cast<int>(i)], strip.texCoords[i]) << i;
    }
    // The part's id (0) picks the second rectangle.
    part.TransformModelUV(EVec2(9, 9), EVec2(9, 9), 0, EVec2(0.5f, 0.25f), EVec2(0.5f, 0.0f), false, true);
    // From the second pair: u = 0.5 * 0.5 + 0.5 = 0.75 and v = 1.0 * 0.25 + 0.0 = 0.25. The offset
    // goes in although addOffset is false, so that argument governs the first pair only. Taking
    // the first pair by mistake would give 4.5 for u.
    EXPECT_FLOAT_EQ(part.GetStrip(0).texCoordsF[0], 0.75f);
    EXPECT_FLOAT_EQ(part.GetStrip(0).texCoordsF[1], 0.25f);
    part.TransformModelUV(EVec2(2, 2), EVec2(1, 1), 7, EVec2(1, 1), EVec2(0, 0), false, false);
    // Transforms build on one another, as the coordinates are rewritten in place: this starts from
    // 0.75, not from the 0.5 that was loaded, and 0.75 * 2 = 1.5. With the offset it would be 2.5.
    EXPECT_FLOAT_EQ(part.GetStrip(0).texCoordsF[0], 1.5f) << "no offset without addOffset";
}

TEST_F(SubModelTest, GetMinMaxXTakesFloatsAsFloatsAndShortsUnscaled)
{
    auto floats = Load(OnePartModel({FloatStrip({-2.5f, 0, 0, 3.25f, 0, 0})}));
    float lo = 1e8f, hi = -1e8f;
    floats->GetSubModel(0).GetMinMaxX(&lo, &hi);
    EXPECT_EQ(lo, -2.5f);
    EXPECT_EQ(hi, 3.25f);
    auto shorts = Load(OnePartModel({FloatStrip({-4096, 0, 0, 100, 0, 0})}, 0x200 | 0x10));
    // Turned inside out again before the second model, so that no end of the first model's range
    // can be carried over into the answer.
    lo = 1e8f, hi = -1e8f;
    shorts->GetSubModel(0).GetMinMaxX(&lo, &hi);
    // Flag 0x10 stores positions as shorts with 4096 to a unit, as the ray tests below use them.
    // The raw -4096 comes back instead of -1, so a caller has to scale the range of such a part
    // itself.
    EXPECT_EQ(lo, -4096.0f);
    EXPECT_EQ(hi, 100.0f);
}

TEST_F(SubModelTest, MorphTargetsRegisterOnlyWhenTheyMatchAndBlendIntoTheMorphStrips)
{
    auto base = Load(OnePartModel({FloatStrip({0, 0, 0, 1, 0, 0}), FloatStrip({0, 0, 0})}));
    auto target = Load(OnePartModel({FloatStrip({2, 0, 0, 3, 4, 0}), FloatStrip({1, 1, 1})}));
    auto longer = Load(OnePartModel({FloatStrip({2, 0, 0, 3, 4, 0}), FloatStrip({1, 1, 1, 2, 2, 2})}));
    ESubModelShader& part = base->GetSubModel(0).GetPart(0);
    part.AllocateMorphTargetArray(2, 1);
    // The first strips match, but the second has two vertices against the base's one. A single
    // mismatch refuses the whole target, since blending walks base and target vertex by vertex.
    EXPECT_FALSE(part.RegisterCurrentBrowseMorphTarget(&longer->GetSubModel(0).GetPart(0), 0));
    EXPECT_EQ(part.GetMorphStripCount(), 0) << "a refused target allocates nothing";
    ASSERT_TRUE(part.RegisterCurrentBrowseMorphTarget(&target->GetSubModel(0).GetPart(0), 1));
    ASSERT_EQ(part.GetMorphStripCount(), 2);
    const float browse[2] = {0.0f, 0.5f};
    const float user[2] = {0.0f, 0.0f};
    // After this step the morph strip holds only the weighted targets: the second vertex's x is 3
    // * 0.5 = 1.5, the base not yet included. Slot 0 was refused and stays empty; its weight is 0.
    EXPECT_TRUE(part.ApplyMorphTargetsToStripsMorph(browse, user));
    EXPECT_FLOAT_EQ(part.GetMorphStrip(0).positionsF[3], 1.5f);
    // The base is added in this separate step, so it must follow the blend: x = 1 + 1.5 = 2.5 and
    // y = 0 + 4 * 0.5 = 2. Targets thus act as offsets from the base; blending towards them as
    // poses would give x = 2.
    EXPECT_TRUE(part.SumStripsMorph());
    EXPECT_FLOAT_EQ(part.GetMorphStrip(0).positionsF[3], 2.5f) << "base 1 + 1.5";
    EXPECT_FLOAT_EQ(part.GetMorphStrip(0).positionsF[4], 2.0f);
    const int slots[2] = {1, -1};
    // Browse slot 1 moves to user slot 0, and -1 marks an unused entry. It is a move, not a copy:
    // the browse slot is null afterwards. The part keeps a pointer into the other model, so that
    // model has to outlive the registration.
    part.PromoteCurrentBrowseMorphTarget(slots, 0);
    EXPECT_EQ(part.GetUserMorphTarget(0), &target->GetSubModel(0).GetPart(0));
    EXPECT_EQ(part.GetBrowseMorphTarget(1), nullptr);
}

// A list recorded from the morph strips draws their positions by
// reference: when the strips are let go the part's list is recorded again
// from its own strips; a part whose list was never built, or without morph
// strips, is left alone.
TEST_F(SubModelTest, LettingTheMorphStripsGoRecordsTheListAgainFromThePartsOwnStrips)
{
    struct Rebuilds : ESubModelRenderer
    {
        // Only notes the call and builds nothing, so the test sees whether and for which part a
        // rebuild was asked for.
        void BuildDisplayList(ESubModelShader& part, ESMBuildDisplayListData* data) override
        {
            built.push_back({&part, data});
        }
        std::vector<std::pair<ESubModelShader*, ESMBuildDisplayListData*>> built;
    };
    struct Case
    {
        const char* what;
        bool morphs;
        bool list;
        bool rebuilt;
    } const cases[] = {
        {"a list over morph strips", true, true, true},
        {"no morph strips", false, true, false},
        {"no list", true, false, false},
    };
    for (const Case& c : cases)
    {
        auto base = Load(OnePartModel({FloatStrip({0, 0, 0, 1, 0, 0, 0, 1, 0})}, submodels::kListParts));
        auto target = Load(OnePartModel({FloatStrip({1, 0, 0, 1, 0, 0, 1, 0, 0})}, submodels::kListParts));
        ESubModelShader& part = base->GetSubModel(0).GetPart(0);
        ASSERT_NE(part.m_displayList, nullptr) << c.what;
        if (c.morphs)
        {
            part.AllocateMorphTargetArray(1, 1);
            ASSERT_TRUE(part.RegisterCurrentBrowseMorphTarget(&target->GetSubModel(0).GetPart(0), 0)) << c.what;
            ASSERT_EQ(part.GetMorphStripCount(), 1) << c.what;
        }
        // Drops the list while the morph strips stay, the state of a part whose list was never
        // built.
        if (!c.list)
            mDraw.ReleasePart(part);
        Rebuilds rebuilds;
        // The counting renderer is in place for this one call. It lives on the loop's stack, so
        // mDraw has to be put back before the iteration ends and the models are let go.
        SetSubModelRenderer(&rebuilds);
        part.FreeMorphStripResource();
        SetSubModelRenderer(&mDraw);
        EXPECT_EQ(part.GetMorphStripCount(), 0) << c.what;
        ASSERT_EQ(rebuilds.built.size(), c.rebuilt ? 1u : 0u) << c.what;
        if (c.rebuilt)
        {
            EXPECT_EQ(rebuilds.built[0].first, &part) << c.what;
            // Null data asks for a list from the part's own strips; anything else could still
            // refer to the morph strips just freed.
            EXPECT_EQ(rebuilds.built[0].second, nullptr) << c.what;
        }
    }
}

// --- Refused records -----------------------------------------------------------

struct RefusedPart
{
    // Becomes the ending of the test's name through the lambda that closes the table, so it must
    // be unique and made of letters, digits and underscores only.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; each edits
    // only the part it is handed.
    void (*change)(ModelPart&);
    EReadCode why;
};

// Built without the SubModelTest fixture, so no renderer is installed by it: the refusal has to
// come from the reader itself.
class RefusedParts : public testing::TestWithParam<RefusedPart>
{
};

TEST_P(RefusedParts, RefuseTheModelWithTheOffset)
{
    ModelDesc desc = OnePartModel({Square(0, 0, 1, 1)}, submodels::kListParts);
    GetParam().change(desc.subModels[0].parts[0]);
    tavsdisc::Bytes bytes = tavsdisc::WriteModel(desc);
    MemoryFile file(bytes);
    // The model is made here and loaded by hand, so that after the failure both the model and the
    // file's reason can still be looked at. A refused load must leave no half-read submodel
    // behind.
    ResourcePtr<ERModel> model(new ERModel);
    EXPECT_FALSE(model->LoadModel(&file, static_cast<unsigned int>(bytes.size())));
    EXPECT_EQ(model->GetSubModelCount(), 0);
    EXPECT_EQ(file.GetReason().GetCode(), GetParam().why) << file.GetReason().GetText();
    // The offset lies in the part's record, past the model's own header.
    EXPECT_GT(file.GetReason().GetOffset(), 20u) << file.GetReason().GetText();
    EXPECT_LT(file.GetReason().GetOffset(), bytes.size()) << file.GetReason().GetText();
}

// A row spoils one thing in an otherwise good part, mostly just past its limit: slot 4 where slots
// run from 0 to 3, index 4 over a square's four positions, quadrants 4 and -2 around the range -1
// to 3. A refusal with another code would mean that a different check caught it first.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedParts,
    testing::Values(
        RefusedPart{"PaletteSlotOutsideTheFour",
                    [](ModelPart& p) {
                        p.strips[0].palette = {{1, 4}};
                    },
                    EReadCode::kBadValue},
        RefusedPart{"AFifthPaletteEntry",
                    [](ModelPart& p) {
                        // The fifth entry repeats slot 3, a valid slot, so the number of entries
                        // is the only thing wrong and the code is kBadCount rather than the
                        // kBadValue of the row above.
                        p.strips[0].palette = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 3}};
                    },
                    EReadCode::kBadCount},
        RefusedPart{"AStripRecordBeyondTheCount",
                    [](ModelPart& p) {
                        p.strips.push_back(p.strips[0]);
                        // Two strips are written while the header announces one, so the reader
                        // meets a strip record it has no room for.
                        p.stripCountOverride = 1;
                    },
                    EReadCode::kBadCount},
        RefusedPart{"ListLongerThanItsBlock", [](ModelPart& p) { p.strips[0].listVertexCount = 40; },
                    EReadCode::kBadCount},
        RefusedPart{"IndexOffsetBeyondTheBlock",
                    [](ModelPart& p) {
                        // One more than the block's size, so the offset is past even the position
                        // right after its last byte.
                        p.strips[0].indexOffset = static_cast<std::uint32_t>(p.strips[0].commandList.size() + 1);
                    },
                    EReadCode::kBadOffset},
        RefusedPart{"IndexPastThePositions",
                    [](ModelPart& p) { p.strips[0].commandList[p.strips[0].indexOffset + 1] = 4; },
                    EReadCode::kBadValue},
        RefusedPart{"ListWithoutIndices", [](ModelPart& p) { p.strips[0].indexStride = 0; }, EReadCode::kBadValue},
        RefusedPart{"QuadrantFour", [](ModelPart& p) { p.quadrant = 4; }, EReadCode::kBadValue},
        RefusedPart{"QuadrantBelowMinusOne", [](ModelPart& p) { p.quadrant = -2; }, EReadCode::kBadValue},
        RefusedPart{"TreeDeeperThanTheLimit", [](ModelPart& p) { p.quadTreeDepth = 1000000; }, EReadCode::kBadValue}),
    [](const testing::TestParamInfo<RefusedPart>& row) { return std::string(row.param.name); });

TEST_F(SubModelTest, UnknownTokensAreSkipped)
{
    tavsdisc::Bytes bytes = tavsdisc::WriteModel(OnePartModel({FloatStrip({0, 0, 0})}));
    // The part's end token stands before the bounds and the trailing flags.
    const std::size_t end = bytes.size() - (16 + 24 + 24 + 1 + 3 + 3 + 4) - 1;
    // The position is counted back from the end: 16 + 24 + 24 + 1 + 3 + 3 + 4 = 75 bytes follow
    // the token. Should the writer's trailing data change length, the test stops here instead of
    // inserting a byte at some other place.
    ASSERT_EQ(bytes[end], 6);
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(end), 9);
    // The big-endian word at offset 16 has to grow with the inserted byte; left alone, it would
    // describe a model one byte shorter than the data.
    WriteU32BE(bytes.data() + 16, ReadU32BE(bytes.data() + 16) + 1);
    auto model = LoadModelBytes(bytes);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetSubModel(0).GetPart(0).GetStrip(0).positionCount, 1);
}

// --- Ray casts -----------------------------------------------------------------

TEST(RayTriangle, ParallelRaysDistancesAndEdges)
{
    // A right triangle on z = 0 whose corners run anticlockwise seen from above, so its front
    // faces +z. A point lies in it when x and y are not negative and x + y is at most 1, which
    // puts (0.5, 0.5) on the long edge.
    const EVec3 a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    struct Row
    {
        const char* name;
        EVec3 origin, direction;
        float distance;
        bool hit;
    };
    // The incoming distance is an inclusive limit: a hit at 2 passes with a limit of 2 and fails
    // with 1.999. A hit at 0, where the ray starts on the plane, does not count, and a slope of
    // 0.000001 is still taken as parallel.
    const Row rows[] = {
        {"down onto it", {0.25f, 0.25f, 2}, {0, 0, -1}, 10, true},
        {"parallel", {0.25f, 0.25f, 0}, {1, 0, 0.000001f}, 10, false},
        {"exactly at the distance", {0.25f, 0.25f, 2}, {0, 0, -1}, 2, true},
        {"beyond the distance", {0.25f, 0.25f, 2}, {0, 0, -1}, 1.999f, false},
        {"at t = 0", {0.25f, 0.25f, 0}, {0, 0, -1}, 10, false},
        {"from behind, two-sided", {0.25f, 0.25f, -2}, {0, 0, 1}, 10, true},
        {"on the long edge", {0.5f, 0.5f, 2}, {0, 0, -1}, 10, true},
        {"outside", {0.75f, 0.75f, 2}, {0, 0, -1}, 10, false},
    };
    for (const Row& row : rows)
    {
        // A fresh variable for each row, because the function takes the limit by reference and the
        // rows must not affect one another.
        float distance = row.distance;
        EVec3 hit(9, 9, 9);
        EXPECT_EQ(_RayTriIntersection(row.origin, row.direction, a, b, c, distance, hit, true), row.hit) << row.name;
        if (row.hit)
        {
            EXPECT_EQ(hit, EVec3(row.origin.x, row.origin.y, 0)) << row.name;
        }
    }
    float distance = 10;
    EVec3 hit;
    // The ray rises from below and meets the side facing -z. The same ray hits in the table, where
    // the last argument lets both sides count.
    EXPECT_FALSE(_RayTriIntersection(EVec3(0.25f, 0.25f, -2), EVec3(0, 0, 1), a, b, c, distance, hit, false))
        << "the back face, one-sided";
}

TEST_F(SubModelTest, RaysThroughTheListsOfTheTreesCandidates)
{
    auto model = Load(Ground(1, 8.0f));
    ESubModel& sub = model->GetSubModel(0);
    // Through the shared edge of part 0's two triangles: both hit at one
    // distance, the later stands.
    RaycastLastHit last;
    EVec3 hit;
    float distance = 100.0f;
    ASSERT_TRUE(
        sub.RaycastIntersection(EVec3(2, 2, 10), EVec3(2, 2, 10), EVec3(0, 0, -1), hit, distance, false, true, &last));
    EXPECT_FLOAT_EQ(distance, 10.0f);
    EXPECT_EQ(last.m_partIndex, 0);
    EXPECT_EQ(last.m_stripIndex, 0);
    // A triangle is named by its last vertex in the strip, so a square has triangles 2 and 3. The
    // point (2, 2) lies on both, and 3 comes later in the strip.
    EXPECT_EQ(last.m_triangle, 3);
    EXPECT_EQ(last.m_vertexFlags, 103u);

    // A second cast along a slanted ray onto compressed parts: the last-hit
    // record's part and strip, after one triangle.
    auto packed = Load(Ground(1, 4.0f, true));
    ESubModel& packedSub = packed->GetSubModel(0);
    RaycastLastHit moving;
    // The ray drops 10 units to z = 0 and drifts by (0.5, 0.2), landing at (1, 3.2). The cells are
    // 2 units wide, so that is the upper left one, part 2.
    const EVec3 from(0.5f, 3, 10), along(0.05f, 0.02f, -1);
    distance = 100.0f;
    ASSERT_TRUE(packedSub.RaycastIntersection(from, from, along, hit, distance, true, false, &moving));
    const RaycastLastHit first = moving;
    EXPECT_EQ(first.m_partIndex, 2);
    // The counter runs on from earlier casts, so only the difference across the second cast means
    // anything. It must be 1: the recorded triangle is tried first and, with the full cast
    // switched off, that hit is enough.
    const unsigned long long before = RaycastTriangleTests();
    distance = 100.0f;
    ASSERT_TRUE(packedSub.RaycastIntersection(from, from, along, hit, distance, true, false, &moving));
    EXPECT_EQ(RaycastTriangleTests() - before, 1u);
    EXPECT_NEAR(hit.x, 1.0f, 1e-4f);
    EXPECT_EQ(moving.m_partIndex, first.m_partIndex);
    EXPECT_EQ(moving.m_stripIndex, first.m_stripIndex);
    EXPECT_EQ(moving.m_triangle, first.m_triangle);

    // Part 0's two triangles share two corners; a triangle with itself all
    // three.
    RaycastLastHit a = last, b = last;
    // The records must agree on instance slot and submodel before their corners can be compared.
    // After that only the triangle differs, 2 against 3.
    a.m_instanceSlot = b.m_instanceSlot = 0;
    a.m_subModelIndex = b.m_subModelIndex = 0;
    a.m_triangle = 2;
    EVec3 shared[3];
    EXPECT_EQ(RaycastLastHit::CoincidenceTest(a, b, shared, model.get()), 2);
    // The two triangles meet along the square's diagonal from (4, 0) to (0, 4), the line on which
    // the first cast's point (2, 2) lies.
    EXPECT_EQ(shared[0], EVec3(4, 0, 0));
    EXPECT_EQ(RaycastLastHit::CoincidenceTest(b, b, shared, model.get()), 3);
    // An invalidated record shares nothing with another one, even though the record it was copied
    // from did.
    b.Invalidate();
    EXPECT_EQ(RaycastLastHit::CoincidenceTest(a, b, shared, model.get()), 0);
}

// A vertical ray passes over a strip whose corners lie elsewhere in plan,
// and meets it wherever its corners were moved to after the load.
TEST_F(SubModelTest, AVerticalRayMeetsAStripOnlyOverItsCornersWhereverTheyAre)
{
    struct Row
    {
        const char* name;
        EVec3 origin;
        EVec3 direction;
        bool hits;
    };
    // The last row starts outside the strip's extent in plan but reaches x = -1 + 0.2 * 10 = 1 at
    // z = 0. The strip may thus be passed over by its extent only for vertical rays; doing so for
    // a slanted one would lose this hit.
    const Row rows[] = {
        {"inside", EVec3(2, 2, 10), EVec3(0, 0, -1), true},
        {"on the far edge", EVec3(4, 2, 10), EVec3(0, 0, -1), true},
        {"on the near corner", EVec3(0, 0, 10), EVec3(0, 0, -1), true},
        {"past the far edge", EVec3(4.01f, 2, 10), EVec3(0, 0, -1), false},
        {"before the near edge", EVec3(2, -0.01f, 10), EVec3(0, 0, -1), false},
        {"slanting in from outside", EVec3(-1, 2, 10), EVec3(0.2f, 0, -1), true},
    };
    for (const bool compressed : {false, true})
    {
        // Compressed positions store 4096 to a unit, so the corner at 4 is written as 16384. The
        // rays stay in plain units, and the same table has to hold for both kinds.
        const float unit = compressed ? 4096.0f : 1.0f;
        const unsigned int flags = submodels::kListParts | (compressed ? 0x10u : 0u);
        auto model = Load(OnePartModel({Square(0, 0, 4 * unit, 4 * unit, 0, flags)}, flags));
        ESubModelShader& part = model->GetSubModel(0).GetPart(0);
        for (const Row& row : rows)
        {
            EVec3 hit;
            float distance = 100.0f;
            // Casts at the part directly, with no tree in between, so a miss comes from the strip
            // and not from a leaf that was never offered.
            EXPECT_EQ(RaycastIntersection(part, row.origin, row.direction, hit, distance, false, true, nullptr),
                      row.hits)
                << row.name << (compressed ? ", compressed" : "");
        }
    }

    // The renderer morphs a strip with deltas in its own positions as it
    // draws: such a strip keeps no extent to be passed over by.
    const unsigned int morphFlags = submodels::kListParts | 0x100;
    ModelStrip morphing = Square(0, 0, 4, 4, 0, morphFlags);
    for (auto& deltas : morphing.morphDeltas)
        deltas.assign(16, 7);
    auto morphed = Load(OnePartModel({morphing}, morphFlags));
    EXPECT_FALSE(morphed->GetSubModel(0).GetPart(0).GetStrip(0).planKnown);

    // Welding moves this square's right-hand corners half way to the other
    // square's left-hand ones.
    auto weldable = [&](float x0, float x1) {
        ModelDesc desc = OnePartModel({Square(x0, 0, x1, 4)}, submodels::kListParts);
        desc.flags = ERModel::kFlagWeldable;
        return Load(desc);
    };
    // The right-hand corners at x = 4 and the left-hand ones at x = 5 are 1 apart, within the weld
    // distance of 2, and both move to 4.5. So 4.25 falls inside the first square and 4.75 inside
    // the second, although both points lay in the gap before.
    auto self = weldable(0, 4);
    auto other = weldable(5, 9);
    ESubModelShader& mine = self->GetSubModel(0).GetPart(0);
    ESubModelShader& theirs = other->GetSubModel(0).GetPart(0);
    const EVec3 down(0, 0, -1);
    EVec3 hit;
    float distance = 100.0f;
    // The miss before the weld matters beyond the check itself: the strip has been cast at with
    // its old corners, so an extent kept from that time would still wrongly reject the same ray
    // afterwards.
    ASSERT_FALSE(RaycastIntersection(mine, EVec3(4.25f, 2, 10), down, hit, distance, false, true, nullptr));
    self->WeldSharedVerts(other.get(), 2.0f);
    distance = 100.0f;
    EXPECT_TRUE(RaycastIntersection(mine, EVec3(4.25f, 2, 10), down, hit, distance, false, true, nullptr));
    distance = 100.0f;
    EXPECT_TRUE(RaycastIntersection(theirs, EVec3(4.75f, 2, 10), down, hit, distance, false, true, nullptr));
}

// A straight-down ray keeps every triangle whose plan holds its point, even
// on a corner or an edge, and finds nothing beside the ground.
TEST_F(SubModelTest, AStraightDownRayHitsTheGroundOnItsCornersAndEdgesOnly)
{
    struct Case
    {
        float x, y;
        bool hits;
    };
    // The ground is one square from 0 to 4. The points (2, 2) and (1, 3) lie on the diagonal
    // between its triangles, other hits lie on its outline, and the misses are as little as 0.001
    // outside.
    const Case cases[] = {{0, 0, true},       {4, 4, true},        {0, 4, true},   {4, 0, true},
                          {2, 0, true},       {4, 2, true},        {2, 2, true},   {1, 3, true},
                          {4.001f, 2, false}, {2, -0.001f, false}, {-1, -1, false}};
    for (bool compressed : {false, true})
    {
        auto model = Load(Ground(0, 4.0f, compressed));
        ESubModel& sub = model->GetSubModel(0);
        for (const Case& c : cases)
        {
            EVec3 hit;
            float distance = 100.0f;
            const EVec3 from(c.x, c.y, 10);
            EXPECT_EQ(sub.RaycastIntersection(from, from, EVec3(0, 0, -1), hit, distance, true, true, nullptr), c.hits)
                << c.x << " " << c.y << (compressed ? " compressed" : "");
            if (c.hits)
            {
                EXPECT_FLOAT_EQ(distance, 10.0f) << c.x << " " << c.y;
            }
        }
    }
}

// A full cast straight down goes through the cells the submodel keeps of
// its leaves' triangles, and finds at every point what walking its trees
// finds: the hit, its distance and point, and the record of the triangle,
// strip and part. The parts' triangles reach out of their leaves and
// overlap on a quarter grid, sharing corners and edges, so the nearest
// (and at one distance the last) decides; points lie on corners, edges,
// leaf borders and outside.
TEST_F(SubModelTest, AFullCastStraightDownFindsThroughItsCellsWhatTheTreesFind)
{
    for (const bool compressed : {false, true})
    {
        const float unit = compressed ? 4096.0f : 1.0f;
        const unsigned int flags = submodels::kListParts | (compressed ? 0x10u : 0u);
        ModelDesc desc = Ground(2, 8.0f, compressed);
        // Set inside the loop, so both passes draw the same sequence of numbers and a failure
        // comes back identically on the next run. The generator relies on unsigned arithmetic
        // wrapping round, and takes the upper bits of the seed.
        unsigned int seed = 11;
        auto next = [&](unsigned int range) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<float>((seed >> 16) % range);
        };
        for (ModelPart& part : desc.subModels[0].parts)
        {
            // The leaf's lower corner. The part's bounds are left as they are while its strips are
            // replaced, so the tree still goes by the original cells.
            const float x0 = part.bounds[0], y0 = part.bounds[1];
            part.strips.clear();
            for (int strip = 0; strip < 2; ++strip)
            {
                std::vector<float> corners;
                for (int i = 0; i < 12; ++i)
                {
                    // next(17) / 4 runs from 0 to 4 in quarter steps, so corners lie from 1 unit
                    // before the cell's lower side to 3 beyond it. The cells are 2 units wide,
                    // which makes an overhang of 1 on either side.
                    corners.push_back((x0 - 1.0f + next(17) / 4.0f) * unit);
                    corners.push_back((y0 - 1.0f + next(17) / 4.0f) * unit);
                    // Whole heights 0, 1 and 2 only, so that triangles often meet at the same
                    // distance and the rule for ties is put to work.
                    corners.push_back(next(3) * unit);
                }
                part.strips.push_back(ListStrip(corners, flags));
            }
        }
        auto model = Load(desc);
        ESubModel& sub = model->GetSubModel(0);
        const EVec3 down(0, 0, -1);
        struct Cast
        {
            bool hit = false;
            // Going in it is the limit, coming out the hit's distance. Each cast has its own, so
            // the first cannot shorten the second.
            float distance = 100.0f;
            EVec3 point;
            RaycastLastHit last;
        };
        int hits = 0;
        // An eighth is exact in binary, so the loops land exactly on the corners' quarter grid and
        // on 8.5. That makes 73 by 73 points, 5329 casts, of which more than 3000 have to hit.
        for (float x = -0.5f; x <= 8.5f; x += 0.125f)
            for (float y = -0.5f; y <= 8.5f; y += 0.125f)
            {
                const EVec3 from(x, y, 10.0f);
                // Not a full cast: the trees are walked (a fresh record
                // offers no part to try first).
                Cast walked;
                walked.hit = sub.RaycastIntersection(from, from, down, walked.point, walked.distance, false, false,
                                                     &walked.last);
                Cast celled;
                celled.hit =
                    sub.RaycastIntersection(from, from, down, celled.point, celled.distance, false, true, &celled.last);
                const std::string at = std::to_string(x) + " " + std::to_string(y) + (compressed ? " compressed" : "");
                ASSERT_EQ(celled.hit, walked.hit) << at;
                // Compared exactly and before the misses are left out: on a miss both casts must
                // also leave the same distance. The point and the record are compared only after a
                // hit.
                EXPECT_EQ(celled.distance, walked.distance) << at;
                if (!walked.hit)
                    continue;
                ++hits;
                EXPECT_EQ(celled.point, walked.point) << at;
                EXPECT_EQ(celled.last.m_partIndex, walked.last.m_partIndex) << at;
                EXPECT_EQ(celled.last.m_stripIndex, walked.last.m_stripIndex) << at;
                EXPECT_EQ(celled.last.m_triangle, walked.last.m_triangle) << at;
                EXPECT_EQ(celled.last.m_vertexFlags, walked.last.m_vertexFlags) << at;
                EXPECT_EQ(celled.last.m_shaderId, walked.last.m_shaderId) << at;
            }
        EXPECT_GT(hits, 3000) << "the casts should mostly land on the ground";
        // The cells hang from mpRendererData. Without this check the comparison could pass with
        // both casts walking the trees.
        EXPECT_NE(sub.mpRendererData, nullptr);
        // Whatever moves the corners lets the cells go.
        model->ForgetStripPlans();
        EXPECT_EQ(sub.mpRendererData, nullptr);
    }
}

TEST_F(SubModelTest, DegenerateTrianglesNeverShareMoreThanThreeCorners)
{
    ModelDesc desc = Ground(0, 8.0f);
    // The first three corners coincide and the fourth stands apart, so triangle 2 is a single
    // point and triangle 3 is a line.
    desc.subModels[0].parts[0].strips = {ListStrip({0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0})};
    auto model = Load(desc);
    RaycastLastHit a;
    a.m_instanceSlot = 0;
    a.m_subModelIndex = 0;
    a.m_partIndex = 0;
    a.m_stripIndex = 0;
    a.m_triangle = 2;
    EVec3 shared[3];
    // Each corner of the point-like triangle equals each corner of its twin, nine matching pairs.
    // The count has to stop at 3, which is also the size of the array.
    EXPECT_EQ(RaycastLastHit::CoincidenceTest(a, a, shared, model.get()), 3);
    EVec3 hit;
    float distance = 100.0f;
    EXPECT_FALSE(model->GetSubModel(0).RaycastIntersection(EVec3(0, 0, 5), EVec3(0, 0, 5), EVec3(0, 0, -1), hit,
                                                           distance, false, true, nullptr))
        << "a degenerate triangle is never hit";
}

TEST_F(SubModelTest, FloatPartsWithoutAListAreNeverHit)
{
    ModelDesc desc = Ground(0, 8.0f);
    // The square covers (2, 2), so its shape cannot explain the miss: casts go through a strip's
    // list, and this part has none.
    desc.subModels[0].parts[0].flags = 0x200;
    desc.subModels[0].parts[0].strips = {FloatStrip({0, 0, 0, 8, 0, 0, 0, 8, 0, 8, 8, 0})};
    auto model = Load(desc);
    EVec3 hit;
    float distance = 100.0f;
    EXPECT_FALSE(model->GetSubModel(0).RaycastIntersection(EVec3(2, 2, 5), EVec3(2, 2, 5), EVec3(0, 0, -1), hit,
                                                           distance, false, true, nullptr));
    // A cast that finds nothing leaves the caller's limit as it was.
    EXPECT_EQ(distance, 100.0f);
}

} // namespace

namespace
{

// Parts whose shaders come from a disc: one that rays pass through, one
// that they hit.
class ShadedSubModelTest : public ResourceDisc
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, then the shaders are compiled, the disc is put in and the
        // shader manager started on its folder. Loading a model needs all of this, as its parts
        // look their shaders up by id.
        ResourceDisc::SetUp();
        tavsdisc::Folder shaders{"shaders", {}};
        // The two words differ only in the bit 0x20000000, the one that makes NoRayCast true. The
        // 8 they share shows up again as the render flags of a hit.
        for (const auto& [name, word] : {std::pair<const char*, const char*>{"noray", "0x20000008"}, {"solid", "8"}})
        {
            tavsdisc::Bytes file;
            std::string error;
            ASSERT_TRUE(tavsdisc::CompileShaderText(std::string("shader\nword ") + word + "\npass\n", file, error))
                << error;
            shaders.resources.push_back(tavsdisc::Resource{tavsdisc::ResourceId(name), file});
        }
        StartOn(tavsdisc::Disc{{shaders}, {}});
        Start(_shaderman, "shaders");
        SetSubModelRenderer(&mDraw);
    }
    void TearDown() override
    {
        // The model is a member here and would outlive this function, so it is let go by hand
        // while the renderer and the shaders its parts refer to are still there. The base fixture
        // is taken down last.
        mModel.reset();
        SetSubModelRenderer(nullptr);
        ResourceDisc::TearDown();
    }

    ListKeepingDevice mDevice;
    ESubModelDraw mDraw;
    ResourcePtr<ERModel> mModel;
};

TEST_F(ShadedSubModelTest, ANoRayCastShaderIsNeverHitNotEvenThroughTheLastHitRecord)
{
    ModelDesc desc = Ground(0, 4.0f, true);
    desc.subModels[0].parts[0].shaderId = tavsdisc::ResourceId("noray");
    // The tree is keyed by the shader's id.
    desc.subModels[0].trees[0].key = tavsdisc::ResourceId("noray");
    mModel = LoadModelBytes(tavsdisc::WriteModel(desc));
    ASSERT_NE(mModel, nullptr);
    ESubModel& sub = mModel->GetSubModel(0);
    ESubModelShader& part = sub.GetPart(0);
    ASSERT_NE(part.GetShader(), nullptr);
    EXPECT_TRUE(ESubModelDraw::NoRayCast(part));
    // The part does have its leaf in the tree, so the misses below come from the shader's flag and
    // not from a part the query never found.
    EXPECT_EQ(sub.GetTree(0).tree->m_shader, &part);

    EVec3 hit;
    float distance = 100.0f;
    EXPECT_FALSE(
        sub.RaycastIntersection(EVec3(1, 1, 5), EVec3(1, 1, 5), EVec3(0, 0, -1), hit, distance, true, true, nullptr));
    RaycastLastHit last;
    // A record made up by hand offers part 0 for trial before the tree is walked. With the full
    // cast off, that shortcut has to heed the shader's flag as well.
    last.m_partIndex = 0;
    last.m_stripIndex = 0;
    last.m_triangle = 3;
    EXPECT_FALSE(
        sub.RaycastIntersection(EVec3(1, 1, 5), EVec3(1, 1, 5), EVec3(0, 0, -1), hit, distance, true, false, &last));
    // Neither of the two casts may have touched the limit.
    EXPECT_EQ(distance, 100.0f);
}

TEST_F(ShadedSubModelTest, AHitCarriesItsShadersIdAndRenderFlags)
{
    ModelDesc desc = Ground(0, 4.0f, true);
    desc.subModels[0].parts[0].shaderId = tavsdisc::ResourceId("solid");
    desc.subModels[0].trees[0].key = tavsdisc::ResourceId("solid");
    mModel = LoadModelBytes(tavsdisc::WriteModel(desc));
    ASSERT_NE(mModel, nullptr);
    RaycastLastHit last;
    EVec3 hit;
    float distance = 100.0f;
    ASSERT_TRUE(mModel->GetSubModel(0).RaycastIntersection(EVec3(1, 1, 5), EVec3(1, 1, 5), EVec3(0, 0, -1), hit,
                                                           distance, true, true, &last));
    EXPECT_EQ(last.m_shaderId, tavsdisc::ResourceId("solid"));
    // The shader's own word, copied into the record, so a caller can judge the surface without
    // looking the shader up.
    EXPECT_EQ(last.m_shaderRenderFlags, 8u);
    EXPECT_EQ(last.m_partIndex, 0);
    // A part with a shader records its list and draws it.
    ASSERT_NE(mModel->GetSubModel(0).GetPart(0).m_displayList, nullptr);
    ERC rc;
    rc.Init(RC_RETAINED);
    mModel->Draw(&rc);
    EXPECT_TRUE(rc.HasCommands());
    rc.Terminate();
}

} // namespace

#include "platform/gx/GXBackend.h"
#include "render/ENgcGraphics.h"
#include "render/console/exec/ENgcRenderer.h"

#include <fstream>
#include <sstream>

namespace
{

// The demo box compiled from the content folder, loaded while the console
// device is current: each part records its strips once into a retained list
// of the strips' precompiled command lists, and every draw replays it.
TEST(SubModelOnTheConsole, TheDemoBoxReplaysItsRetainedListThroughTheExecutor)
{
    // Host, state stacks and backend are shared by the whole process, so they are reset before and
    // after; earlier tests must not colour the recorded lines.
    GXHostReset();
    ENgcRenderStateCache::ResetStacks();
    // Declared outside the inner block, so the renderer, device and model are gone before the
    // backend is taken out and destroyed.
    GXRecordingBackend recording;
    GXHostSetBackend(&recording);
    {
        auto renderer = std::make_unique<ENgcRenderer>();
        ENgcGraphics device(renderer.get());
        std::ifstream file(std::string(TAVS_SOURCE_DIR) + "/content/models/demobox.model");
        std::stringstream text;
        text << file.rdbuf();
        tavsdisc::ModelDesc desc;
        std::string error;
        ASSERT_TRUE(tavsdisc::CompileModelText(text.str(), desc, error)) << error;
        auto model = LoadModelBytes(tavsdisc::WriteModel(desc));
        ASSERT_NE(model, nullptr);
        ESubModelShader& part = model->GetSubModel(0).GetPart(0);
        ASSERT_NE(part.m_displayList, nullptr);
        // Throws away the lines recorded so far, among them those from loading the model, so that
        // only the frames' own calls are counted.
        recording.TakeLines();

        // The second frame is the real test of a retained list: drawing must not use it up, and
        // the calls must be the same in number again.
        for (int frame = 0; frame < 2; ++frame)
        {
            ERC* rc = device.Open(RC_IMMEDIATE);
            ASSERT_NE(rc, nullptr);
            model->DrawGeometry(rc);
            device.Close(rc);
            // Waits until the commands have been carried out, so the lines taken next hold the
            // whole frame and none slip into the following one.
            GXDrawDone();
            int calls = 0;
            for (const std::string& line : recording.TakeLines())
                calls += line.rfind("GXCallDisplayList", 0) == 0 ? 1 : 0;
            // One precompiled list a face.
            EXPECT_EQ(calls, part.GetStripCount()) << "frame " << frame;
        }
        // The model goes first, letting go of its part's list while the device is still there.
        model.reset();
    }
    GXHostSetBackend(nullptr);
    GXHostReset();
    ENgcRenderStateCache::ResetStacks();
    // The test installs no renderer by name, yet the part got its list at load. None may stay
    // registered for later tests once the objects of the block are gone.
    SetSubModelRenderer(nullptr);
}

} // namespace
