/*
 * Checks that models of several versions load with the items their version carries, and then tries
 * queries, welding, drawing, morph targets and display lists on loaded models. Nearly every test
 * builds a ModelDesc, writes it to bytes and loads those, so the writer and the loader are tested
 * against each other. The two renderer classes install themselves for as long as they live and
 * record what the model asks of them. Damaged streams must leave a model empty and give a reason,
 * while a foreign header gives an empty model without a message.
 */
#include "engine/formats/graphics/ERModel.h"
#include "foundation/io/ByteOrder.h"
#include "foundation/memory/QZHeap.h"
#include "platform/os/OS.h"
#include "tests/engine/formats/graphics/ModelFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using tavsdisc::ModelDesc;
using tavsdisc::ModelPart;
using tavsdisc::ModelStrip;

// A model that carries every item of the format once or twice.
ModelDesc RichModel(unsigned int version)
{
    ModelDesc desc;
    // The description is the same for every version; what reaches the stream depends on this
    // number, so the expected counts differ from version to version.
    desc.version = version;
    desc.word = 0xABCD;
    desc.itemByte = 7;
    desc.attachments.resize(1);
    desc.attachments[0].fill(0x5A);
    // One volume is marked absent and one has points, so the test sees both answers of
    // HasLattices.
    tavsdisc::ModelVolume absent;
    absent.absent = true;
    tavsdisc::ModelVolume volume;
    volume.name = "bulge";
    volume.nx = volume.ny = volume.nz = 3;
    volume.frames = 2;
    // 3 * 3 * 3 = 27 points of three values for each of two frames. Frame 1 is frame 0 with 1.0
    // added to every value, so each of its stored offsets is the same.
    for (int f = 0; f < 2; ++f)
        for (int p = 0; p < 27; ++p)
            for (int c = 0; c < 3; ++c)
                volume.points.push_back(static_cast<float>(p % 3 + c) + static_cast<float>(f));
    desc.volumes = {absent, volume};
    tavsdisc::ModelMarker dummy;
    dummy.name = "attach";
    dummy.points.resize(2);
    tavsdisc::ModelMarker camera;
    // The blanks are there on purpose: the loaded name is expected without them, as "cam01".
    camera.name = "cam 01 ";
    camera.points.resize(1);
    camera.points[0].fieldOfView = 0.75f;
    desc.dummies = {dummy};
    desc.cameras = {camera};
    tavsdisc::ModelLight spot;
    spot.kind = 2;
    desc.lights = {tavsdisc::ModelLight{}, spot};
    // The first of two depth-sort settings. It is made to disagree with sortByDepth below, so the
    // test can tell which of them counts.
    desc.sortFirst = true;
    desc.scale = 2.0f;

    tavsdisc::ModelSubModel first;
    first.trees.resize(1);
    first.hasShared = true;
    // The source every strip of the submodel's parts draws from.
    first.shared.flags = 0x200 | 0x8;
    first.shared.strips = {FloatStrip({0, 0, 0, 1, 1, 1})};
    first.shared.strips[0].normals = {0, 0, 127, 0, 127, 0};
    ModelPart morphing;
    morphing.flags = 0x200 | 0x8 | 0x100 | 0x20;
    ModelStrip strip = FloatStrip({0, 0, 0, 1, 1, 1});
    strip.normals = {0, 0, 127, 0, 127, 0};
    // Two vertices take 8 values in each of the four arrays, four for each vertex.
    for (auto& deltas : strip.morphDeltas)
        deltas.assign(8, 1);
    strip.listVertexCount = 2;
    strip.indexStride = 1;
    strip.commandList = {9, 0, 1, 0, 0};
    strip.indexOffset = 1;
    strip.vertexFlags = {1, 0};
    morphing.strips = {strip};
    first.parts = {morphing};

    tavsdisc::ModelSubModel second;
    second.node = 2;
    ModelPart skinned;
    skinned.flags = 0x200 | 0x10;
    ModelStrip a = FloatStrip({1, 2, 3});
    a.skin = true;
    a.weightsOn = true;
    a.weights = {255, 0, 0, 0};
    // A palette entry is a bone and then its slot, so bone 4 goes into slot 0.
    a.palette = {{4, 0}};
    ModelStrip b = FloatStrip({-4, 5, 6});
    skinned.strips = {a, b};
    second.parts = {skinned};
    desc.subModels = {first, second};
    // The bounds come from the description, so this has to follow the line that puts both
    // submodels in.
    tavsdisc::ComputeModelBounds(desc);
    desc.flags = ERModel::kFlagWeldable | ERModel::kFlagDontCull;
    desc.matsInDisplayLists = true;
    desc.sortByDepth = false;
    desc.displayListBools = {true, false, true};
    return desc;
}

struct VersionRow
{
    unsigned int version;
    bool trees;        // 67 and later
    bool shared;       // 73 and later
    bool displayBools; // 69 and later
    int lightsEx;      // 71 and later
    bool vertexOrder;  // 63 and later
    bool morphDeltas;  // 60 and later
};

class ModelVersions : public testing::TestWithParam<VersionRow>
{
};

TEST_P(ModelVersions, ParseToTheirItemsAndCounts)
{
    const VersionRow& row = GetParam();
    auto model = LoadModelBytes(tavsdisc::WriteModel(RichModel(row.version)));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetWord(), 0xABCDu);
    EXPECT_EQ(model->GetItemByte(), 7);
    ASSERT_EQ(model->GetAttachmentVertexCount(), 1);
    // An attachment is 64 bytes, all filled with 0x5A, so this looks at the last one.
    EXPECT_EQ(model->GetAttachmentVertices()[63], 0x5A);
    ASSERT_EQ(model->GetVolumeCount(), 2);
    EXPECT_FALSE(model->GetVolume(0).HasLattices());
    ASSERT_TRUE(model->GetVolume(1).HasLattices());
    // Frame 1 is kept as its offset from frame 0: 1.0 in 4096ths.
    EXPECT_EQ(model->GetVolume(1).GetPoint(1, 2, 2, 2)[0], 4096);
    ASSERT_EQ(model->GetDummyCount(), 1);
    EXPECT_EQ(model->GetDummy(0).GetPointCount(), 2);
    ASSERT_EQ(model->GetCameraCount(), 1);
    EXPECT_STREQ(model->GetCamera(0).GetName(), "cam01");
    EXPECT_FLOAT_EQ(model->GetCamera(0).GetPoint(0).fieldOfView, 0.75f);
    ASSERT_EQ(model->GetLightCount(), 2);
    EXPECT_EQ(model->GetLight(1).kind, TavsLightInfo::kSpot);
    EXPECT_EQ(model->GetLightExCount(), row.lightsEx);
    EXPECT_FLOAT_EQ(model->GetScale(), 2.0f);
    // The second depth-sort flag stands over the first.
    EXPECT_FALSE(model->GetMdfData().flags[MdfData::kSortByDepth]);
    EXPECT_EQ(model->GetDisplayListBools(0), row.displayBools);
    EXPECT_FALSE(model->GetDisplayListBools(1));
    EXPECT_TRUE(model->IsWeldable());
    EXPECT_TRUE(model->DontCull());
    EXPECT_FALSE(model->DontInterestFade());
    EXPECT_TRUE(model->AreMatsInDLs());

    ASSERT_EQ(model->GetSubModelCount(), 2);
    // One part in each of the two submodels. The shared part is not counted, as the number is the
    // same for the versions that have one.
    EXPECT_EQ(model->GetShaderCount(), 2);
    const ESubModel& first = model->GetSubModel(0);
    EXPECT_EQ(first.GetNodeIndex(), -1);
    EXPECT_EQ(first.GetTreeCount(), row.trees ? 1 : 0);
    EXPECT_EQ(first.GetSharedPart() != nullptr, row.shared);
    const ESMSStrip& strip = first.GetPart(0).GetStrip(0);
    EXPECT_EQ(strip.positionCount, 2);
    EXPECT_EQ(strip.normals.GetSize(), 6);
    EXPECT_EQ(strip.morphDeltas[0].GetSize(), row.morphDeltas ? 8 : 0);
    EXPECT_EQ(strip.commandList.GetSize(), 5);
    EXPECT_EQ(strip.indexOffset, 1u);
    EXPECT_EQ(strip.ListIndex(0), 1u);
    EXPECT_EQ(strip.vertexFlags.GetSize(), row.vertexOrder ? 2 : 0);
    const ESubModel& second = model->GetSubModel(1);
    EXPECT_EQ(second.GetNodeIndex(), 2);
    ASSERT_EQ(second.GetPart(0).GetStripCount(), 2);
    // A part with flag 0x10 keeps its positions as 16-bit integers, so the value is compared
    // exactly.
    EXPECT_EQ(second.GetPart(0).GetStrip(1).positions16[0], -4);
}

// 57 and 74 are the ends of the range, since the foreign header test takes 56 as too old and 75 as
// too new. The pair 68 and 70 lies around the display list flags of version 69, and 70 and 71
// around the extended lights.
INSTANTIATE_TEST_SUITE_P(
    Versions, ModelVersions,
    testing::Values(VersionRow{57, false, false, false, 0, false, false},
                    VersionRow{68, true, false, false, 0, true, true}, VersionRow{70, true, false, true, 0, true, true},
                    VersionRow{71, true, false, true, 2, true, true}, VersionRow{74, true, true, true, 2, true, true}),
    [](const testing::TestParamInfo<VersionRow>& row) { return "V" + std::to_string(row.param.version); });

TEST(ModelStrips, CommandStreamGivesPalettesSkinningWeightsAndTransposedDeltas)
{
    ModelStrip skinnedStrip = FloatStrip({0, 0, 0, 1, 0, 0});
    skinnedStrip.skin = true;
    skinnedStrip.weightsOn = true;
    // Four weights for each vertex: the first vertex hangs on column 0 and the second on column 2.
    skinnedStrip.weights = {255, 0, 0, 0, 0, 0, 255, 0};
    skinnedStrip.palette = {{3, 1}, {7, 2}};
    for (auto& deltas : skinnedStrip.morphDeltas)
        deltas.assign(8, 0);
    // Weights but no palette entries: the palette is the weighted columns.
    ModelStrip weighted = FloatStrip({0, 0, 0, 1, 0, 0});
    weighted.skin = false;
    weighted.weightsOn = true;
    // Vertex 0 has weight in column 1 and vertex 1 in column 3. With no palette given, the loader
    // is expected to make one of just these two columns, in rising order.
    weighted.weights = {0, 5, 0, 0, 0, 0, 0, 9};
    for (int a = 0; a < 4; ++a)
        for (int v = 0; v < 2; ++v)
            for (int k = 0; k < 4; ++k)
                weighted.morphDeltas[static_cast<std::size_t>(a)].push_back(
                    static_cast<std::int16_t>(100 * v + 10 * a + k));
    ModelDesc desc = OnePartModel({skinnedStrip, weighted}, 0x200 | 0x100);
    auto model = LoadModelBytes(tavsdisc::WriteModel(desc));
    ASSERT_NE(model, nullptr);
    const ESubModelShader& part = model->GetSubModel(0).GetPart(0);
    // The single-strip mark must be missing, as the part has two strips.
    EXPECT_EQ(part.GetFlags() & ESubModelShader::kSingleStrip, 0u);
    ASSERT_EQ(part.GetStripCount(), 2);
    const ESMSStrip& first = part.GetStrip(0);
    EXPECT_TRUE(first.skinned);
    // Each entry sets the bone of its slot.
    EXPECT_EQ(first.paletteCount, 2);
    EXPECT_TRUE(first.explicitPalette);
    EXPECT_EQ(first.palette[1], 3);
    EXPECT_EQ(first.palette[2], 7);
    EXPECT_EQ(first.weights.GetSize(), 8);
    const ESMSStrip& second = part.GetStrip(1);
    EXPECT_FALSE(second.skinned);
    EXPECT_EQ(second.paletteCount, 2);
    EXPECT_FALSE(second.explicitPalette);
    EXPECT_EQ(second.palette[0], 1);
    EXPECT_EQ(second.palette[1], 3);
    // Value k of array a comes back as value a of array k.
    for (int a = 0; a < 4; ++a)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(second.morphDeltas[k][4 + a], 100 + 10 * a + k) << a << "," << k;
}

TEST(ModelStrips, APartOfOnePlainStripIsMarkedSingle)
{
    // Only 0x200 is given as the part's flags, so the single-strip mark has to come from the
    // loader.
    auto model = LoadModelBytes(tavsdisc::WriteModel(OnePartModel({FloatStrip({1, 2, 3})}, 0x200)));
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model->GetSubModel(0).GetPart(0).GetFlags() & ESubModelShader::kSingleStrip, 0u);
}

TEST(ModelVolumes, PointsBeyondTheFixedRangeStopAtItsEnds)
{
    ModelDesc desc = OnePartModel({FloatStrip({1, 2, 3})});
    tavsdisc::ModelVolume volume;
    volume.nx = volume.ny = volume.nz = 1;
    volume.frames = 2;
    // The first three values are frame 0 and the zeros are frame 1. In 4096ths 0.5 is 2048, while
    // 1e30 and its negative lie far beyond a short and are held at 32767 and -32768.
    volume.points = {1e30f, -1e30f, 0.5f, 0, 0, 0};
    desc.volumes = {volume};
    auto model = LoadModelBytes(tavsdisc::WriteModel(desc));
    ASSERT_NE(model, nullptr);
    const short* point = model->GetVolume(0).GetPoint(0, 0, 0, 0);
    EXPECT_EQ(point[0], 32767);
    EXPECT_EQ(point[1], -32768);
    EXPECT_EQ(point[2], 2048);
}

TEST(ModelQueries, OrientedSphereAndFourBones)
{
    // The vertices at x = 1 and x = 3 give a sphere about (2, 0, 0) with radius 1.
    ModelDesc desc = OnePartModel({FloatStrip({1, 0, 0, 3, 0, 0})});
    tavsdisc::Bytes bytes = tavsdisc::WriteModel(desc);
    for (const char* name : {"ISPALMTREELEAF", "SOMEOTHERMODEL"})
    {
        MemoryFile file(bytes);
        ResourcePtr<ERModel> model(new ERModel);
        // Both models are loaded from the same bytes, so the id made from the name is the only
        // thing that can change the answer about four bones.
        model->SetResId(EResourceManager::CalcId(name));
        ASSERT_TRUE(model->LoadModel(&file, static_cast<unsigned int>(bytes.size())));
        EXPECT_EQ(model->WantsFourBones(), std::string(name) == "ISPALMTREELEAF");
        EMat4 matrix;
        // The largest of the three scales stretches the radius, 1 * 3 = 3, and the centre takes
        // the move in y to become (2, 5, 0).
        matrix.Scale(EVec3(1, 3, 2));
        matrix.m[3][1] = 5;
        EBoundSphere sphere;
        model->CalcOrientedBoundSphere(matrix, sphere);
        EXPECT_FLOAT_EQ(sphere.centre.x, 2.0f);
        EXPECT_FLOAT_EQ(sphere.centre.y, 5.0f);
        EXPECT_FLOAT_EQ(sphere.radius, 3.0f);
    }
}

TEST(ModelQueries, ScaleMatrixIsTheIdentityForScaleZero)
{
    for (float scale : {0.0f, 2.0f})
    {
        ModelDesc desc = OnePartModel({FloatStrip({1, 2, 3})});
        desc.scale = scale;
        auto model = LoadModelBytes(tavsdisc::WriteModel(desc));
        ASSERT_NE(model, nullptr);
        const EMat4* matrix = model->GetScaleMatrix();
        ASSERT_NE(matrix, nullptr);
        // A scale of 0 would flatten the model to a point, so it stands for no scaling.
        float expected = scale == 0.0f ? 1.0f : scale;
        EXPECT_FLOAT_EQ(matrix->m[0][0], expected);
        EXPECT_FLOAT_EQ(matrix->m[2][2], expected);
        // The corner element stays 1 at scale 2, since only the three axes are scaled.
        EXPECT_FLOAT_EQ(matrix->m[3][3], 1.0f);
    }
}

// --- Welding -----------------------------------------------------------------

ModelDesc WeldableModel(std::vector<ModelStrip> strips, unsigned int flags = 0x200 | 0x8)
{
    // Sets the weldable flag, which both models need before a weld changes anything. The default
    // part flags are for strips with float positions and normals; the tests without normals pass
    // their own.
    ModelDesc desc = OnePartModel(std::move(strips), flags);
    desc.flags = ERModel::kFlagWeldable;
    return desc;
}

// Takes the strip by value and gives every vertex the same normal, three bytes for each three
// position values.
ModelStrip WithNormals(ModelStrip strip, std::int8_t x, std::int8_t y, std::int8_t z)
{
    for (std::size_t i = 0; i < strip.positions.size() / 3; ++i)
        strip.normals.insert(strip.normals.end(), {x, y, z});
    return strip;
}

// Reads a vertex of the first strip in whichever form the part keeps it, so the float and the
// short welding tests share one reader.
EVec3 Position(const ERModel& model, int vertex)
{
    const ESMSStrip& strip = model.GetSubModel(0).GetPart(0).GetStrip(0);
    if (strip.positions16.GetSize() > 0)
        return EVec3(strip.positions16[3 * vertex], strip.positions16[3 * vertex + 1],
                     strip.positions16[3 * vertex + 2]);
    return EVec3(strip.positionsF[3 * vertex], strip.positionsF[3 * vertex + 1], strip.positionsF[3 * vertex + 2]);
}

TEST(ModelWeld, SharedVerticesMeetAtTheMeanOfBothSides)
{
    auto self = LoadModelBytes(
        tavsdisc::WriteModel(WeldableModel({WithNormals(FloatStrip({0, 0, 0, 10, 0, 0, 20, 0, 0}), 0, 0, 127)})));
    auto other = LoadModelBytes(tavsdisc::WriteModel(
        WeldableModel({WithNormals(FloatStrip({0.2f, 0, 0, 5, 0, 0, 5.3f, 0, 0, 10.4f, 0, 0, 21, 0, 0}), 127, 0, 0)})));
    ASSERT_NE(self, nullptr);
    ASSERT_NE(other, nullptr);
    // The radius is 1. The pairs 0 with 0.2 and 10 with 10.4 are nearer than that and meet at 0.1
    // and 10.2, and both models are changed.
    self->WeldSharedVerts(other.get(), 1.0f);

    EXPECT_FLOAT_EQ(Position(*self, 0).x, 0.1f);
    EXPECT_FLOAT_EQ(Position(*other, 0).x, 0.1f);
    EXPECT_FLOAT_EQ(Position(*self, 1).x, 10.2f);
    EXPECT_FLOAT_EQ(Position(*other, 3).x, 10.2f);
    // No partner in this model: the other's close pair stays as it was.
    EXPECT_FLOAT_EQ(Position(*other, 1).x, 5.0f);
    EXPECT_FLOAT_EQ(Position(*other, 2).x, 5.3f);
    // Exactly the radius apart is not a match.
    EXPECT_FLOAT_EQ(Position(*self, 2).x, 20.0f);
    EXPECT_FLOAT_EQ(Position(*other, 4).x, 21.0f);
    // The weld normal is this model's.
    const ESMSStrip& strip = other->GetSubModel(0).GetPart(0).GetStrip(0);
    // The normal here was (127, 0, 0) and is now (0, 0, 127), taken over from this model and not
    // averaged as the position is.
    EXPECT_EQ(strip.normals[0], 0);
    EXPECT_EQ(strip.normals[2], 127);
    EXPECT_EQ(strip.normals[3], 127); // vertex 1, not welded
}

TEST(ModelWeld, ShortPositionsRoundHalfAwayFromZero)
{
    auto self = LoadModelBytes(tavsdisc::WriteModel(WeldableModel({FloatStrip({2, 0, 0, -2, 0, 0})}, 0x200 | 0x10)));
    auto other = LoadModelBytes(tavsdisc::WriteModel(WeldableModel({FloatStrip({3, 0, 0, -3, 0, 0})}, 0x200 | 0x10)));
    ASSERT_NE(self, nullptr);
    ASSERT_NE(other, nullptr);
    // 2 and 3 meet at 2.5, which a short cannot hold: it is stored as 3, and -2.5 as -3. Adding a
    // half and truncating would turn -2.5 into -2.
    self->WeldSharedVerts(other.get(), 2.0f);
    EXPECT_EQ(Position(*self, 0).x, 3.0f);
    EXPECT_EQ(Position(*other, 0).x, 3.0f);
    EXPECT_EQ(Position(*self, 1).x, -3.0f);
    EXPECT_EQ(Position(*other, 1).x, -3.0f);

    struct Row
    {
        float value;
        short expected;
    };
    // Besides the halves, the rows hold ordinary rounding either way and values far outside a
    // short, which stop at its ends.
    for (Row row : {Row{2.5f, 3}, Row{-2.5f, -3}, Row{2.4f, 2}, Row{-2.6f, -3}, Row{1e9f, 32767}, Row{-1e9f, -32768}})
    {
        short stored[3] = {};
        EWeldVert vert;
        // The weld vertex only points at its storage; the shorts flag tells SetWeldPos which type
        // to write there.
        vert.position = stored;
        vert.shorts = true;
        ERModel::SetWeldPos(&vert, EVec3(row.value, 0, 0));
        EXPECT_EQ(stored[0], row.expected) << row.value;
    }
}

TEST(ModelWeld, ModelsThatAreNotWeldableAreLeftAlone)
{
    ModelDesc plain = OnePartModel({FloatStrip({0, 0, 0})});
    // Only the other model is weldable, and the vertices are 0.5 apart with a radius of 1. One
    // model without the flag is enough to stop the weld.
    auto self = LoadModelBytes(tavsdisc::WriteModel(plain));
    auto other = LoadModelBytes(tavsdisc::WriteModel(WeldableModel({FloatStrip({0.5f, 0, 0})}, 0x200)));
    self->WeldSharedVerts(other.get(), 1.0f);
    EXPECT_FLOAT_EQ(Position(*other, 0).x, 0.5f);
}

// --- Drawing -----------------------------------------------------------------

class RecordingRenderer : public ESubModelRenderer
{
public:
    RecordingRenderer() { SetSubModelRenderer(this); }
    ~RecordingRenderer() override { SetSubModelRenderer(nullptr); }

    void Draw(ESubModel& sub, ERC*) override { drawn.push_back(&sub); }
    void ModelMatrices(ERC*, const EMat4*, int count) override { direct = count; }
    void ModelMatrixList(ERC*, const EMat4*, int count) override { listed = count; }
    // The view stands at the origin and looks along z, so a matrix's z is its depth. Whether there
    // is a view at all is up to hasView.
    bool GetCurrent3DView(EVec3& pos, EVec3& dir) override
    {
        pos = EVec3(0, 0, 0);
        dir = EVec3(0, 0, 1);
        return hasView;
    }

    std::vector<ESubModel*> drawn;
    int direct = 0;
    int listed = 0;
    bool hasView = true;
};

// Makes submodels with no parts, one for each node index, where -1 ties the submodel to no node.
// That is enough to test order and visibility.
ModelDesc NodeModel(std::vector<int> nodes, bool sort)
{
    ModelDesc desc;
    for (int node : nodes)
    {
        tavsdisc::ModelSubModel sub;
        sub.node = node;
        desc.subModels.push_back(sub);
    }
    desc.sortByDepth = sort;
    return desc;
}

// Turns the recorded addresses back into submodel indices, in the order they were drawn, so an
// expected order can be written as plain numbers.
std::vector<int> DrawnIndices(const ERModel& model, const RecordingRenderer& renderer)
{
    std::vector<int> indices;
    for (ESubModel* sub : renderer.drawn)
        for (int i = 0; i < model.GetSubModelCount(); ++i)
            if (&model.GetSubModel(i) == sub)
                indices.push_back(i);
    return indices;
}

TEST(ModelDraw, HierarchicalSkipsHiddenNodesAndSortsFarToNear)
{
    struct Row
    {
        const char* name;
        bool sort;
        bool view;
        std::vector<int> expected;
    };
    // Submodel 2 hangs on the hidden node 1 and submodel 4 on node 7 of 3, so neither is drawn.
    // Submodel 3 has depth 3 and submodel 1 depth 1, so the farther one goes first. Submodel 0 has
    // no node and leads in each row. Without a view there is no depth to sort by, and the file's
    // order stays.
    const Row rows[] = {
        {"depth sorted", true, true, {0, 3, 1}},
        {"no 3D window", true, false, {0, 1, 3}},
        {"unsorted", false, true, {0, 1, 3}},
    };
    for (const Row& row : rows)
    {
        RecordingRenderer renderer;
        renderer.hasView = row.view;
        // Submodel 4 names a node beyond the matrices handed over.
        auto model = LoadModelBytes(tavsdisc::WriteModel(NodeModel({-1, 0, 1, 2, 7}, row.sort)));
        ASSERT_NE(model, nullptr);
        EMat4 matrices[3];
        matrices[0].Translate(EVec3(0, 0, 1));
        matrices[1].Translate(EVec3(0, 0, 5));
        matrices[2].Translate(EVec3(0, 0, 3));
        EACNodeState nodes[3];
        nodes[1].flags = EACNodeState::kHidden;
        model->DrawHierarchical(nullptr, matrices, nodes, 3);
        EXPECT_EQ(DrawnIndices(*model, renderer), row.expected) << row.name;
        EXPECT_EQ(renderer.direct, 3) << row.name;
    }
    RecordingRenderer renderer;
    auto model = LoadModelBytes(tavsdisc::WriteModel(NodeModel({-1}, false)));
    // With no matrices, or with a count of 0, nothing at all is drawn, not even the submodel that
    // has no node.
    model->DrawHierarchical(nullptr, nullptr, nullptr, 3);
    EMat4 matrix;
    model->DrawHierarchical(nullptr, &matrix, nullptr, 0);
    EXPECT_TRUE(renderer.drawn.empty());
}

// --- Morph targets -----------------------------------------------------------

TEST(ModelMorph, PromoteMovesTheFirstTwoWeightedSlotsIntoEmptyUserSlots)
{
    ModelDesc one = NodeModel({-1}, false);
    auto base = LoadModelBytes(tavsdisc::WriteModel(one));
    std::vector<ResourcePtr<ERModel>> targets;
    for (int i = 0; i < 3; ++i)
    {
        targets.push_back(LoadModelBytes(tavsdisc::WriteModel(one)));
        // The array gives a reference back when a slot is emptied, so the test adds one for each
        // slot it fills. ResourcePtr keeps its own.
        targets.back()->AddRef(); // the slot's reference
    }
    auto twoSubs = LoadModelBytes(tavsdisc::WriteModel(NodeModel({-1, -1}, false)));
    base->AllocateMorphTargetArray(4, 2);
    // Refused because the target has two submodels and the base only one. The next one is refused
    // because 4 is past the last of four slots.
    EXPECT_FALSE(base->RegisterCurrentBrowseMorphTarget(twoSubs.get(), 0));
    EXPECT_FALSE(base->RegisterCurrentBrowseMorphTarget(targets[0].get(), 4));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(base->RegisterCurrentBrowseMorphTarget(targets[static_cast<std::size_t>(i)].get(), i));
    // Putting the same target into its slot again succeeds and must not use up the slot's
    // reference; the count at the end would show it.
    EXPECT_TRUE(base->RegisterCurrentBrowseMorphTarget(targets[0].get(), 0));
    // Cleared after registering, so that the dirty flag checked below can only come from the
    // weights.
    base->SetMorphDirtyFlag(false);
    base->SetCurrentBrowseMorphTargetWeight(0, 0.5f, 1.0f);
    // The weight that counts is the product of the two numbers, 0.5 * 0.5 = 0.25, found again in
    // user slot 3.
    base->SetCurrentBrowseMorphTargetWeight(1, 0.5f, 0.5f);
    base->SetCurrentBrowseMorphTargetWeight(2, 0.75f, 1.0f);
    EXPECT_TRUE(base->IsMorphDirty());

    // Region 1 is user slots 2 and 3. Browse slots 0 and 1 move there and are emptied, and the
    // third target stays where it is, as there is no room left.
    base->PromoteCurrentBrowseMorphTarget(1);
    EXPECT_EQ(base->GetUserTarget(2), targets[0].get());
    EXPECT_EQ(base->GetUserTarget(3), targets[1].get());
    EXPECT_FLOAT_EQ(base->GetUserWeight(3), 0.25f);
    EXPECT_EQ(base->GetBrowseTarget(0), nullptr);
    EXPECT_EQ(base->GetBrowseTarget(2), targets[2].get());
    // The submodels keep target pointers of their own, which have to move together with the
    // model's.
    EXPECT_EQ(base->GetSubModel(0).GetUserTarget(2), &targets[0]->GetSubModel(0));
    EXPECT_EQ(base->GetSubModel(0).GetBrowseTarget(0), nullptr);
    // The region's user slots are taken now: nothing more moves there.
    base->PromoteCurrentBrowseMorphTarget(1);
    EXPECT_EQ(base->GetBrowseTarget(2), targets[2].get());
    EXPECT_EQ(base->GetUserTarget(3), targets[1].get());

    base->CleanMorphTargets(false);
    EXPECT_EQ(base->GetBrowseCount(), 0);
    // Only the reference held by ResourcePtr is left, so each slot's reference was given back
    // once, whether its target had been promoted or not.
    for (auto& target : targets)
        EXPECT_EQ(target->GetNumRefs(), 1);
}

// --- Refused files -----------------------------------------------------------

struct CorruptModel
{
    const char* name;
    tavsdisc::Bytes bytes;
    EReadCode why;
};

// Takes the bytes by value, so the stream passed in stays whole for the next case.
tavsdisc::Bytes Patched(tavsdisc::Bytes bytes, std::size_t at, std::uint32_t value)
{
    WriteU32BE(bytes.data() + at, value);
    return bytes;
}

std::vector<CorruptModel> CorruptModels()
{
    std::vector<CorruptModel> cases;
    ModelDesc empty;
    tavsdisc::Bytes plain = tavsdisc::WriteModel(empty);
    // Payload offsets of the leading counts, after the 20-byte header.
    cases.push_back(
        {"PayloadPastTheEnd", Patched(plain, 16, static_cast<std::uint32_t>(plain.size())), EReadCode::kTruncated});
    // An empty model writes no items after its leading counts, so these follow each other every 4
    // bytes from payload offset 53 to 69, with the submodel count at 78. Any item added to the
    // empty model would move them.
    cases.push_back({"AttachmentCount", Patched(plain, 20 + 53, 0x01000000), EReadCode::kBadCount});
    cases.push_back({"VolumeCount", Patched(plain, 20 + 57, 0x7FFFFFFF), EReadCode::kBadCount});
    cases.push_back({"DummyCount", Patched(plain, 20 + 61, 1000), EReadCode::kBadCount});
    cases.push_back({"CameraCount", Patched(plain, 20 + 65, 0xFFFFFFFF), EReadCode::kBadCount});
    // Three lights are few enough to pass as a count, so reading goes on and fails when the data
    // runs out. That is why the reason differs from the other counts.
    cases.push_back({"LightCount", Patched(plain, 20 + 69, 3), EReadCode::kTruncated});
    cases.push_back({"SubModelCount", Patched(plain, 20 + 78, 0x40000000), EReadCode::kBadCount});
    tavsdisc::Bytes cut = tavsdisc::WriteModel(RichModel(74));
    cut.resize(cut.size() / 2);
    // The header's payload length is set to what is left after its 20 bytes, so the cut is not
    // noticed at the header but only inside the model's data.
    cases.push_back({"CutShort", Patched(cut, 16, static_cast<std::uint32_t>(cut.size() - 20)), EReadCode::kBadValue});

    // Builds a part that is in order, lets the caller spoil one thing in it, and writes the model.
    // The override fields change the count that is written and leave the data as it is.
    auto withStrip = [](auto change) {
        ModelStrip strip = FloatStrip({1, 2, 3, 4, 5, 6});
        ModelDesc desc = OnePartModel({strip}, 0x200 | 0x20);
        desc.subModels[0].parts[0].strips[0].commandList = {1, 2, 3, 4};
        desc.subModels[0].parts[0].strips[0].vertexFlags = {};
        desc.subModels[0].parts[0].strips[0].hasVertexFlags = false;
        change(desc.subModels[0].parts[0]);
        return tavsdisc::WriteModel(desc);
    };
    cases.push_back(
        {"StripCount", withStrip([](ModelPart& p) { p.stripCountOverride = 0x10000000; }), EReadCode::kBadCount});
    // Two strips follow an announced count of one, so the count must be checked again while the
    // strips are being read.
    cases.push_back({"MoreStripsThanAnnounced", withStrip([](ModelPart& p) {
                         p.strips.push_back(p.strips[0]);
                         p.stripCountOverride = 1;
                     }),
                     EReadCode::kBadCount});
    cases.push_back({"PositionCount", withStrip([](ModelPart& p) { p.strips[0].positionCountOverride = 0x20000000; }),
                     EReadCode::kBadCount});
    // The index data is 4 bytes long, so a start at 5 lies outside it.
    cases.push_back(
        {"IndexStartPastItsData", withStrip([](ModelPart& p) { p.strips[0].indexOffset = 5; }), EReadCode::kBadOffset});
    cases.push_back({"VertexOrderPastTheEnd", withStrip([](ModelPart& p) {
                         p.strips[0].listVertexCount = 0x30000000;
                         p.strips[0].hasVertexFlags = true;
                     }),
                     EReadCode::kBadCount});
    ModelDesc volume;
    tavsdisc::ModelVolume huge;
    // 2000 * 2000 * 2000 * 4 is 32000000000 points, and none of them is written.
    huge.nx = huge.ny = huge.nz = 2000;
    huge.frames = 4;
    volume.volumes.push_back(huge);
    cases.push_back({"VolumeLattice", tavsdisc::WriteModel(volume), EReadCode::kBadCount});
    // A shape whose product wraps 64 bits.
    volume.volumes[0].nx = volume.volumes[0].ny = volume.volumes[0].nz = 2642246;
    cases.push_back({"VolumeShapeWraps", tavsdisc::WriteModel(volume), EReadCode::kBadCount});
    return cases;
}

class RefusedModel : public testing::TestWithParam<CorruptModel>
{
};

TEST_P(RefusedModel, LoadsNothing)
{
    MemoryFile file(GetParam().bytes);
    ResourcePtr<ERModel> model(new ERModel);
    EXPECT_FALSE(model->LoadModel(&file, static_cast<unsigned int>(GetParam().bytes.size())));
    // The counts are read after the failure: whatever was loaded before the bad value must have
    // been dropped again.
    EXPECT_EQ(model->GetSubModelCount(), 0);
    EXPECT_EQ(model->GetVolumeCount(), 0);
    EXPECT_EQ(model->GetAttachmentVertexCount(), 0);
    EXPECT_EQ(file.GetReason().GetCode(), GetParam().why) << file.GetReason().GetText();
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedModel, testing::ValuesIn(CorruptModels()),
                         [](const testing::TestParamInfo<CorruptModel>& row) { return row.param.name; });

// A header of another kind or version is no model: the manager still makes
// one, empty, and says nothing. Loaded over a model, it empties it.
TEST(ForeignModelHeader, GivesAnEmptyModelWithoutAMessage)
{
    // The heaps report their layout when first carved: before the capture.
    InitMemoryManager();
    tavsdisc::Bytes rich = tavsdisc::WriteModel(RichModel(74));
    struct Row
    {
        const char* name;
        tavsdisc::Bytes bytes;
    };
    // The version is the header's first 32-bit value and the magic its second. The last row has 15
    // bytes, fewer than the 20 of a full header.
    const Row rows[] = {{"wrong magic", Patched(rich, 4, 0x4D4F4458u)},
                        {"version too old", Patched(rich, 0, 56)},
                        {"version too new", Patched(rich, 0, 75)},
                        {"too short for a header", tavsdisc::Bytes(rich.begin(), rich.begin() + 15)}};
    for (const Row& row : rows)
    {
        // Reports are switched on so that a message would really reach the captured output. The
        // former setting is kept and put back before the checks, some of which can leave the test
        // early.
        bool wasEnabled = OSHostReportEnabled();
        OSHostSetReportEnabled(true);
        testing::internal::CaptureStderr();
        MemoryFile file(row.bytes);
        EResource* resource =
            _modelman.AllocateAndLoadResource(&file, static_cast<unsigned int>(row.bytes.size()), 0x1234);
        MemoryFile again(row.bytes);
        // A full model first, so that the refresh from the foreign bytes has submodels, volumes
        // and attachments to remove.
        ResourcePtr<ERModel> reloaded = LoadModelBytes(rich);
        ASSERT_NE(reloaded, nullptr);
        reloaded->Refresh(&again);
        std::string printed = testing::internal::GetCapturedStderr();
        OSHostSetReportEnabled(wasEnabled);

        ASSERT_NE(resource, nullptr) << row.name;
        auto* model = static_cast<ERModel*>(resource);
        for (const ERModel* empty : {static_cast<const ERModel*>(model), static_cast<const ERModel*>(reloaded.get())})
        {
            EXPECT_EQ(empty->GetSubModelCount(), 0) << row.name;
            EXPECT_EQ(empty->GetVolumeCount(), 0) << row.name;
            EXPECT_EQ(empty->GetAttachmentVertexCount(), 0) << row.name;
        }
        EXPECT_EQ(model->GetResSize(), 0u) << row.name;
        EXPECT_EQ(printed, "") << row.name;
        // The manager handed over a plain pointer that no ResourcePtr holds, so it is released by
        // hand in each round.
        model->SafeDelete();
    }
}

class DisplayListRenderer : public ESubModelRenderer
{
public:
    DisplayListRenderer() { SetSubModelRenderer(this); }
    ~DisplayListRenderer() override { SetSubModelRenderer(nullptr); }
    // Notes what is asked for and answers through data->result, as a real builder would. minX and
    // maxX keep the values of the last call only.
    void BuildDisplayList(ESubModelShader&, ESMBuildDisplayListData* data) override
    {
        names.push_back(data && data->name ? data->name : "(null)");
        minX = data->minX;
        maxX = data->maxX;
        data->result = 5;
    }
    std::vector<std::string> names;
    float minX = 0;
    float maxX = 0;
};

// Every part is built with the resource name and the model's x range.
TEST(ModelDisplayLists, EachPartIsBuiltWithTheResourceNameAndTheXRange)
{
    // Has to be there before the model is loaded, because the display lists are built during the
    // load: the names are checked straight after it.
    DisplayListRenderer renderer;
    ModelDesc desc = OnePartModel({FloatStrip({1, 2, 3, -4, 5, 6})}, 0x200);
    desc.subModels.push_back(desc.subModels[0]);
    // The second part lies at x = 7 alone and the first runs from -4 to 1, so only a range taken
    // over the whole model gives -4 to 7.
    desc.subModels[1].parts[0].strips = {FloatStrip({7, 0, 0})};
    ResourcePtr<ERModel> model = LoadModelBytes(tavsdisc::WriteModel(desc));
    ASSERT_NE(model, nullptr);
    // The model is loaded from bytes with no resource name, and N/A is passed in its place, once
    // for each part.
    EXPECT_EQ(renderer.names, (std::vector<std::string>{"N/A", "N/A"}));
    EXPECT_EQ(renderer.minX, -4.0f);
    EXPECT_EQ(renderer.maxX, 7.0f);
    // The 5 that the renderer left as its result has become the model's flag.
    EXPECT_EQ(model->GetDisplayListFlag(), 5);
}

} // namespace
