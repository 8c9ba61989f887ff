// The stand-in body parts: every model and texture the tav-making tables
// name becomes one resource, shaped and painted as the source says, and a
// source that says too little or too much is refused with its line.
#include "engine/resource/EResourceFormats.h"
#include "tools/disc/graphics/ModelWriter.h"
#include "tools/disc/graphics/PersonPartsWriter.h"
#include "tools/disc/graphics/TextureWriter.h"

#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <array>
#include <map>
#include <string>

namespace
{

const char* const kSource = "skin 8\n"
                            "layer 4\n"
                            "box 0 -0.1 -0.1 1.5 0.1 0.1 1.7 27  # head, on the rig's head node\n"
                            "box 4 -0.2 -0.1 1.0 0.2 0.1 1.5\n";

// Two species rows naming one model twice, an empty model ("none") and
// skins whose textures share a name across the rows.
const char* const kTables = R"({"tables": [
  {"name": "Tav::NPC", "rows": [{"name": "Adult"}]},
  {"name": "Tav::TavPartsQLM6", "rows": [
    {"name": "adult male",
     "p0": [{"name": "face", "modelIds": ["am_face_m0", "am_face_m1"], "compositedTextureIds": ["am_face_light"],
             "iconTextureIds": ["am_face_light_icon"]}],
     "p4": [{"name": "tee", "modelIds": ["am_tee_m0"], "compositedTextureIds": ["am_tee_red"]}],
     "p2": [{"name": "none", "modelIds": [""], "compositedTextureIds": []}],
     "skins": [{"name": "light", "textureIds": ["am_skin_light", "amSkin_Body_1"]}]},
    {"name": "teen male",
     "p4": [{"name": "tee", "modelIds": ["am_tee_m0", "tm_tee_m0"], "compositedTextureIds": ["am_tee_red"]}],
     "p7": [{"name": "specs", "modelIds": ["tm_specs_m0"]}],
     "skins": [{"name": "dark", "textureIds": ["am_skin_light", "tmSkin_Body_1"]}]}]}]})";

std::vector<std::uint32_t> Ids(const std::vector<tavsdisc::Resource>& resources)
{
    std::vector<std::uint32_t> ids;
    for (const tavsdisc::Resource& resource : resources)
        ids.push_back(resource.id);
    return ids;
}

TEST(PersonParts, EveryNamedModelAndTextureIsMadeOnceInTheOrderFirstNamed)
{
    tavsdisc::PersonPartsDesc desc;
    tavsdisc::PersonPartsResources made;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompilePersonPartsText(kSource, desc, error)) << error;
    ASSERT_TRUE(tavsdisc::BuildPersonParts(desc, kTables, made, error)) << error;
    using tavsdisc::ResourceId;
    EXPECT_EQ(Ids(made.models),
              (std::vector<std::uint32_t>{ResourceId("am_face_m0"), ResourceId("am_face_m1"), ResourceId("am_tee_m0"),
                                          ResourceId("tm_tee_m0"), ResourceId("tm_specs_m0")}));
    // Icons are not the model's; skins after the row's layers.
    EXPECT_EQ(Ids(made.textures), (std::vector<std::uint32_t>{ResourceId("am_face_light"), ResourceId("am_tee_red"),
                                                              ResourceId("am_skin_light"), ResourceId("amSkin_Body_1"),
                                                              ResourceId("tmSkin_Body_1")}));
    ASSERT_EQ(made.textures.size(), 5u);
}

// A texture as the disc keeps it: `size` x `size` texels in rows, each the
// given colour inside one of the rectangles (in the quadrant's 256 units)
// and clear elsewhere.
tavsdisc::Bytes Painted(int size, std::uint32_t colour, const std::vector<std::array<int, 4>>& rects)
{
    tavsdisc::TextureImage image;
    image.width = image.height = static_cast<std::uint16_t>(size);
    image.format = 133;
    image.bitsPerPixel = 32;
    tavsdisc::Bytes texels;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            bool in = false;
            for (const auto& r : rects)
                in = in || (x * 256 >= r[0] * size && x * 256 < r[2] * size && y * 256 >= r[1] * size &&
                            y * 256 < r[3] * size);
            for (int shift = 24; shift >= 0; shift -= 8)
                texels.push_back(in ? static_cast<std::uint8_t>(colour >> shift) : 0);
        }
    image.levels.push_back(texels);
    return tavsdisc::MakeDataHeader(EFormats::kTextures.maxVersion, EFormats::kTextures.magic,
                                    tavsdisc::MakeTexturePayload(image));
}

// A layer paints the rectangles its body part's shapes take in the skin
// quadrant, in the colour its last word names, and is clear elsewhere, so
// that what lies under it shows; a layer named "none" or "skin" is clear
// throughout; a one-piece torso paints the lower body's place too; the
// textures that hair and accessories wear themselves are plain, of the
// layer size; a skin is its colour throughout.
TEST(PersonParts, LayersPaintTheirPartsPlaceInTheSkinQuadrant)
{
    const char* const source = "skin 8\nlayer 4\n"
                               "box 0 -0.1 -0.1 1.5 0.1 0.1 1.7 27\n"
                               "paint 4 0 0 256 128\n"
                               "paint 5 0 128 256 192\n"
                               "paint 5 0 224 128 256\n";
    const char* const tables = R"({"tables": [{"name": "Tav::TavPartsQLM6", "rows": [
      {"name": "adult male",
       "p3": [{"name": "short", "modelIds": [], "compositedTextureIds": ["am_hair_short_blond"]}],
       "p4": [{"name": "tee", "modelIds": [], "compositedTextureIds": ["am_torso_tee_r", "am_torso_nude_skin"]},
              {"name": "dress", "flags": 95, "modelIds": [], "compositedTextureIds": ["am_torso_dress_w"]}],
       "p5": [{"name": "jeans", "modelIds": [], "compositedTextureIds": ["am_lowerbody_jeans_b"]}],
       "skins": [{"name": "light", "textureIds": ["am_skin_light"]}]}]}]})";
    tavsdisc::PersonPartsDesc desc;
    tavsdisc::PersonPartsResources made;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompilePersonPartsText(source, desc, error)) << error;
    ASSERT_TRUE(tavsdisc::BuildPersonParts(desc, tables, made, error)) << error;
    std::map<std::uint32_t, tavsdisc::Bytes> byId;
    for (const tavsdisc::Resource& texture : made.textures)
        byId[texture.id] = texture.data;
    using tavsdisc::ResourceId;
    struct Case
    {
        const char* name;
        tavsdisc::Bytes want;
    };
    const Case cases[] = {
        {"am_torso_tee_r", Painted(8, 0xB03028FF, {{0, 0, 256, 128}})},
        {"am_torso_nude_skin", Painted(8, 0, {})},
        {"am_torso_dress_w", Painted(8, 0xECECE4FF, {{0, 0, 256, 128}, {0, 128, 256, 192}, {0, 224, 128, 256}})},
        {"am_lowerbody_jeans_b", Painted(8, 0x283870FF, {{0, 128, 256, 192}, {0, 224, 128, 256}})},
        {"am_hair_short_blond", Painted(4, 0xD8B860FF, {{0, 0, 256, 256}})},
        {"am_skin_light", Painted(8, 0xF2D0B8FF, {{0, 0, 256, 256}})},
    };
    for (const Case& c : cases)
    {
        ASSERT_EQ(byId.count(ResourceId(c.name)), 1u) << c.name;
        EXPECT_EQ(byId[ResourceId(c.name)], c.want) << c.name;
    }
}

TEST(PersonParts, ABodyPartWithoutABoxWearsTheHeadsAndTheBoxesCornersAreItsVertices)
{
    tavsdisc::PersonPartsDesc desc;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompilePersonPartsText(kSource, desc, error)) << error;
    EXPECT_EQ(tavsdisc::PersonPartModelText(desc, 7), tavsdisc::PersonPartModelText(desc, 0));
    // The head follows its rig node, and so do the parts that wear its box;
    // the torso's box names none.
    tavsdisc::ModelDesc head;
    ASSERT_TRUE(tavsdisc::CompileModelText(tavsdisc::PersonPartModelText(desc, 7), head, error)) << error;
    ASSERT_EQ(head.subModels.size(), 1u);
    EXPECT_EQ(head.subModels[0].node, 27);
    tavsdisc::ModelDesc model;
    ASSERT_TRUE(tavsdisc::CompileModelText(tavsdisc::PersonPartModelText(desc, 4), model, error)) << error;
    EXPECT_EQ(model.flags & 0x02u, 0x02u) << "weldable";
    ASSERT_EQ(model.subModels.size(), 1u);
    EXPECT_EQ(model.subModels[0].node, -1);
    ASSERT_EQ(model.subModels[0].parts.size(), 1u);
    float low[3] = {1e9f, 1e9f, 1e9f};
    float high[3] = {-1e9f, -1e9f, -1e9f};
    std::size_t vertices = 0;
    for (const tavsdisc::ModelStrip& strip : model.subModels[0].parts[0].strips)
    {
        vertices += strip.positions.size() / 3;
        for (std::size_t i = 0; i < strip.positions.size(); ++i)
        {
            low[i % 3] = std::min(low[i % 3], strip.positions[i]);
            high[i % 3] = std::max(high[i % 3], strip.positions[i]);
        }
    }
    EXPECT_EQ(vertices, 18u);
    // Its strips are posed by the root, as it follows no node; the head's by
    // its node.
    for (const tavsdisc::ModelStrip& strip : model.subModels[0].parts[0].strips)
    {
        ASSERT_EQ(strip.palette.size(), 1u);
        EXPECT_EQ(strip.palette[0].matrix, 0u);
    }
    ASSERT_TRUE(tavsdisc::CompileModelText(tavsdisc::PersonPartModelText(desc, 0), model, error)) << error;
    for (const tavsdisc::ModelStrip& strip : model.subModels[0].parts[0].strips)
    {
        ASSERT_EQ(strip.palette.size(), 1u);
        EXPECT_EQ(strip.palette[0].matrix, 27u);
    }
    // Positions are fixed point, 4096 to the metre, as a person's pose
    // scales them.
    EXPECT_EQ(model.subModels[0].parts[0].flags & 0x10u, 0x10u) << "short positions";
    EXPECT_FLOAT_EQ(low[0], std::round(-0.2f * 4096));
    EXPECT_FLOAT_EQ(low[2], 1.0f * 4096);
    EXPECT_FLOAT_EQ(high[1], std::round(0.1f * 4096));
    EXPECT_FLOAT_EQ(high[2], 1.5f * 4096);
}

// A morph target holds the moves of the vertices of its model one for one,
// which the engine adds to the model: the same count in the same order, no
// move in height (the seams' rings stay), the sides pushed out a tenth a
// step about the box's middle.
TEST(PersonParts, MorphTargetsWidenTheirModelsBoxVertexForVertex)
{
    tavsdisc::PersonPartsDesc desc;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompilePersonPartsText(kSource, desc, error)) << error;
    tavsdisc::ModelDesc base;
    tavsdisc::ModelDesc target;
    ASSERT_TRUE(tavsdisc::CompileModelText(tavsdisc::PersonPartModelText(desc, 4), base, error)) << error;
    ASSERT_TRUE(tavsdisc::CompileModelText(tavsdisc::PersonPartModelText(desc, 4, 2), target, error)) << error;
    const auto& from = base.subModels[0].parts[0].strips;
    const auto& to = target.subModels[0].parts[0].strips;
    ASSERT_EQ(from.size(), to.size());
    for (std::size_t s = 0; s < from.size(); ++s)
    {
        ASSERT_EQ(from[s].positions.size(), to[s].positions.size()) << "strip " << s;
        for (std::size_t i = 0; i < from[s].positions.size(); i += 3)
        {
            // The box of part 4 runs from -0.2 to 0.2 across x, its middle 0.
            EXPECT_NEAR(to[s].positions[i], from[s].positions[i] * 0.2f, 1.0f) << "strip " << s << " vertex " << i / 3;
            EXPECT_FLOAT_EQ(to[s].positions[i + 2], 0.0f) << "strip " << s << " vertex " << i / 3;
        }
    }
    // In the tables a set's second model is its first target.
    tavsdisc::PersonPartsResources made;
    ASSERT_TRUE(tavsdisc::BuildPersonParts(desc, kTables, made, error)) << error;
    ASSERT_GE(made.models.size(), 2u);
    EXPECT_NE(made.models[0].data, made.models[1].data) << "am_face_m1 is am_face_m0 widened";
    EXPECT_EQ(made.models[0].data.size(), made.models[1].data.size());
}

// The heights of a model's corners, lowest and highest, in metres.
std::pair<float, float> Heights(const std::string& modelText)
{
    tavsdisc::ModelDesc model;
    std::string error;
    EXPECT_TRUE(tavsdisc::CompileModelText(modelText, model, error)) << error;
    float low = 1e9f;
    float high = -1e9f;
    for (const tavsdisc::ModelSubModel& sub : model.subModels)
        for (const tavsdisc::ModelPart& part : sub.parts)
            for (const tavsdisc::ModelStrip& strip : part.strips)
                for (std::size_t i = 2; i < strip.positions.size(); i += 3)
                {
                    low = std::min(low, strip.positions[i] / 4096.0f);
                    high = std::max(high, strip.positions[i] / 4096.0f);
                }
    return {low, high};
}

// A child's rig is the grown-ups' made smaller, so its parts are the
// grown-ups' boxes at its scale and sit on its nodes; a teen's parts stay
// the grown-ups' size, since the person model draws a teen at 0.9 itself.
// The stage is read from a row's name.
TEST(PersonParts, EachLifeStageWearsBoxesOfItsOwnSize)
{
    tavsdisc::PersonPartsDesc desc;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompilePersonPartsText(std::string(kSource) + "stage child 0.5\n", desc, error)) << error;
    using Stage = tavsdisc::PersonPartsDesc;
    const auto grown = Heights(tavsdisc::PersonPartModelText(desc, 0, 0, Stage::kGrownUp));
    const auto teen = Heights(tavsdisc::PersonPartModelText(desc, 0, 0, Stage::kTeen));
    const auto child = Heights(tavsdisc::PersonPartModelText(desc, 0, 0, Stage::kChild));
    EXPECT_NEAR(grown.first, 1.5f, 1e-3f);
    EXPECT_NEAR(grown.second, 1.7f, 1e-3f);
    EXPECT_EQ(teen, grown);
    EXPECT_NEAR(child.first, 0.75f, 1e-3f);
    EXPECT_NEAR(child.second, 0.85f, 1e-3f);

    const char* const tables = R"({"tables": [{"name": "Tav::TavPartsQLM6", "rows": [
      {"name": "child female", "p0": [{"name": "face", "modelIds": ["cf_face_m0"]}]},
      {"name": "elder female", "p0": [{"name": "face", "modelIds": ["ef_face_m0"]}]},
      {"name": "teen female", "p0": [{"name": "face", "modelIds": ["tf_face_m0"]}]}]}]})";
    tavsdisc::PersonPartsResources made;
    ASSERT_TRUE(tavsdisc::BuildPersonParts(desc, tables, made, error)) << error;
    ASSERT_EQ(made.models.size(), 3u);
    tavsdisc::ModelDesc model;
    ASSERT_TRUE(tavsdisc::CompileModelText(tavsdisc::PersonPartModelText(desc, 0, 0, Stage::kChild), model, error));
    EXPECT_EQ(made.models[0].data, tavsdisc::WriteModel(model)) << "the child's face";
    ASSERT_TRUE(tavsdisc::CompileModelText(tavsdisc::PersonPartModelText(desc, 0), model, error));
    EXPECT_EQ(made.models[1].data, tavsdisc::WriteModel(model)) << "the elder's face";
    EXPECT_EQ(made.models[2].data, made.models[1].data) << "the teen's face";
}

// A body part of several boxes (a body's legs on their own bones) makes one
// model whose strips each follow their box's node, every box where it was
// given, and its targets widen every box about the box's own middle.
TEST(PersonParts, APartOfSeveralBoxesPosesEachByItsOwnNode)
{
    const char* const source = "skin 8\nlayer 4\n"
                               "box 0 -0.1 -0.1 -0.1 0.1 0.1 0.1 27\n"
                               "box 5 -0.2 -0.1 -0.2 0.2 0.1 0.0 1\n"
                               "box 5 -0.1 -0.1 -0.4 0.1 0.1 0.0 6\n"
                               "box 5 0.2 -0.1 -0.4 0.4 0.1 0.0 36\n";
    tavsdisc::PersonPartsDesc desc;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompilePersonPartsText(source, desc, error)) << error;
    for (int target : {0, 1})
    {
        tavsdisc::ModelDesc model;
        ASSERT_TRUE(tavsdisc::CompileModelText(tavsdisc::PersonPartModelText(desc, 5, target), model, error)) << error;
        ASSERT_EQ(model.subModels.size(), 1u);
        const auto& strips = model.subModels[0].parts[0].strips;
        // Three strips a box: the sides, the top and the bottom.
        ASSERT_EQ(strips.size(), 9u);
        const unsigned int nodes[3] = {1, 6, 36};
        const float middles[3] = {0.0f, 0.0f, 0.3f};
        const float halves[3] = {0.2f, 0.1f, 0.1f};
        for (std::size_t s = 0; s < strips.size(); ++s)
        {
            const std::size_t box = s / 3;
            ASSERT_EQ(strips[s].palette.size(), 1u);
            EXPECT_EQ(strips[s].palette[0].matrix, nodes[box]) << "strip " << s;
            float low = 1e9f;
            float high = -1e9f;
            for (std::size_t i = 0; i < strips[s].positions.size(); i += 3)
            {
                low = std::min(low, strips[s].positions[i]);
                high = std::max(high, strips[s].positions[i]);
            }
            const float middle = target == 0 ? middles[box] : 0.0f;
            const float half = target == 0 ? halves[box] : halves[box] * 0.1f;
            EXPECT_NEAR(low, (middle - half) * 4096, 1.0f) << "strip " << s << " target " << target;
            EXPECT_NEAR(high, (middle + half) * 4096, 1.0f) << "strip " << s << " target " << target;
        }
    }
}

const char* const kPieces = "skin 8\nlayer 4\n"
                            "piece 0 27 0 0 256 128\n"
                            "ring 2.0 0 0 0 0\n"
                            "ring 1.9 0 0 0.1 0.2\n"
                            "ring 1.855 0 0.1 0.05 0.05\n"
                            "piece 4 4 0 0 256 96\n"
                            "ring 1.7 0 0 0.05 0.05\n"
                            "ring 1.2 0 0 0.15 0.1\n"
                            "ring 1.0 0 0 0.15 0.1\n"
                            "piece 5 1 0 144 256 176\n"
                            "ring 1.0 0 0 0.15 0.1\n"
                            "ring 0.8 0 0 0 0\n";

tavsdisc::ModelDesc Compiled(const std::string& text)
{
    tavsdisc::ModelDesc model;
    std::string error;
    EXPECT_TRUE(tavsdisc::CompileModelText(text, model, error)) << error;
    return model;
}

// A piece is a loft of its rings: a strip between each pair, eight sides
// round and the first side again, the lower ring's vertex before the
// upper's; its vertices follow its node, face outward, and take its
// texture rectangle, round from the back across and ring by ring down, in
// the fixed point of the positions; a ring of no radius closes the end.
TEST(PersonParts, PiecesAreLoftsOfTheirRingsWithTheirTextureRectangle)
{
    tavsdisc::PersonPartsDesc desc;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompilePersonPartsText(kPieces, desc, error)) << error;
    const tavsdisc::ModelDesc model = Compiled(tavsdisc::PersonPartModelText(desc, 0));
    ASSERT_EQ(model.subModels.size(), 1u);
    EXPECT_EQ(model.subModels[0].node, 27);
    const tavsdisc::ModelPart& part = model.subModels[0].parts[0];
    EXPECT_EQ(part.shaderId, tavsdisc::ResourceId("TAVSKIN"));
    ASSERT_EQ(part.strips.size(), 2u);
    for (const tavsdisc::ModelStrip& strip : part.strips)
    {
        ASSERT_EQ(strip.positions.size(), 18u * 3);
        ASSERT_EQ(strip.texCoords.size(), 18u * 2);
        ASSERT_EQ(strip.normals.size(), 18u * 3);
        ASSERT_EQ(strip.palette.size(), 1u);
        EXPECT_EQ(strip.palette[0].matrix, 27u);
    }
    struct Case
    {
        const char* what;
        std::size_t strip;
        std::size_t vertex;
        float x, y, z, u, v;
        int normalAxis; // the axis the normal points along (0 x, 1 y, 2 z), -1 unchecked
    };
    const Case cases[] = {
        {"back of the second ring", 0, 0, 0.0f, -0.2f, 1.9f, 0.0f, 64.0f, 1},
        {"the crown", 0, 1, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 2},
        {"side of the second ring", 0, 4, 0.1f, 0.0f, 1.9f, 64.0f, 64.0f, 0},
        {"front of the second ring", 0, 8, 0.0f, 0.2f, 1.9f, 128.0f, 64.0f, 1},
        {"front of the last ring", 1, 8, 0.0f, 0.15f, 1.855f, 128.0f, 128.0f, -1},
        {"the first side again", 1, 16, 0.0f, 0.05f, 1.855f, 256.0f, 128.0f, -1},
    };
    for (const Case& c : cases)
    {
        const tavsdisc::ModelStrip& strip = part.strips[c.strip];
        const std::size_t at = c.vertex * 3;
        EXPECT_NEAR(strip.positions[at], c.x * 4096, 1.0f) << c.what;
        EXPECT_NEAR(strip.positions[at + 1], c.y * 4096, 1.0f) << c.what;
        EXPECT_NEAR(strip.positions[at + 2], c.z * 4096, 1.0f) << c.what;
        EXPECT_NEAR(strip.texCoords[c.vertex * 2], c.u / 256 * 4096, 1.0f) << c.what;
        EXPECT_NEAR(strip.texCoords[c.vertex * 2 + 1], c.v / 256 * 4096, 1.0f) << c.what;
        if (c.normalAxis >= 0)
        {
            const float along = strip.normals[at + static_cast<std::size_t>(c.normalAxis)];
            // Outward: the way the vertex lies from the piece's axis, or up
            // at the crown; mostly along that axis (a normal's 1 is 127).
            const float outward = c.normalAxis == 2 ? 1.0f : c.normalAxis == 0 ? c.x : c.y;
            EXPECT_GT(outward > 0 ? along : -along, 80.0f) << c.what;
        }
    }
}

// Where the torso meets the lower body their ring is one, and every target
// of the body's clothing moves it alike in both (the weld holds); the
// neck's ring, which the head shares, stays.
TEST(PersonParts, BodyTargetsMoveTheWaistAlikeAndLeaveTheNeck)
{
    tavsdisc::PersonPartsDesc desc;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompilePersonPartsText(kPieces, desc, error)) << error;
    // Moves of the vertices at the height, by their place at rest.
    auto moves = [&](int part, int target, float height) {
        const tavsdisc::ModelDesc base = Compiled(tavsdisc::PersonPartModelText(desc, part));
        const tavsdisc::ModelDesc moved = Compiled(tavsdisc::PersonPartModelText(desc, part, target));
        std::map<std::pair<long, long>, std::pair<float, float>> out;
        const auto& from = base.subModels[0].parts[0].strips;
        const auto& to = moved.subModels[0].parts[0].strips;
        EXPECT_EQ(from.size(), to.size());
        for (std::size_t s = 0; s < from.size() && s < to.size(); ++s)
            for (std::size_t i = 0; i + 2 < from[s].positions.size(); i += 3)
                if (std::lround(from[s].positions[i + 2]) == std::lround(height * 4096))
                {
                    EXPECT_FLOAT_EQ(to[s].positions[i + 2], 0.0f);
                    out[{std::lround(from[s].positions[i]), std::lround(from[s].positions[i + 1])}] = {
                        to[s].positions[i], to[s].positions[i + 1]};
                }
        return out;
    };
    for (int target = 1; target <= 4; ++target)
    {
        const auto torso = moves(4, target, 1.0f);
        ASSERT_EQ(torso.size(), 8u) << "target " << target;
        EXPECT_EQ(torso, moves(5, target, 1.0f)) << "target " << target;
        for (const auto& [at, move] : moves(4, target, 1.7f))
            EXPECT_EQ(move, std::make_pair(0.0f, 0.0f)) << "target " << target;
    }
    // Narrower, wider, broader: the waist's side vertex moves in, out, out.
    const std::pair<long, long> side{std::lround(0.15f * 4096), 0};
    EXPECT_LT(moves(4, 1, 1.0f).at(side).first, 0.0f);
    EXPECT_GT(moves(4, 2, 1.0f).at(side).first, 0.0f);
    EXPECT_GT(moves(4, 3, 1.0f).at(side).first, 0.0f);
    // The belly's target rounds the front above the waist.
    const std::pair<long, long> front{0, std::lround(0.1f * 4096)};
    EXPECT_GT(moves(4, 4, 1.2f).at(front).second, 0.0f);
}

// Each of the head's targets moves its own region: by the type info's codes
// a nose target pushes only the front of the face forward, at the nose's
// height.
TEST(PersonParts, AHeadsNoseTargetMovesOnlyTheFrontOfTheFace)
{
    tavsdisc::PersonPartsDesc desc;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompilePersonPartsText(kPieces, desc, error)) << error;
    tavsdisc::HeadTargets head;
    head.codeAndStyle = {{0, 0}, {1, 0}, {2, 0}, {2, 1}};
    tavsdisc::PersonPartModelOptions options;
    options.head = &head;
    for (int target : {2, 3})
    {
        options.target = target;
        const tavsdisc::ModelDesc moved = Compiled(tavsdisc::PersonPartModelText(desc, 0, options));
        const tavsdisc::ModelDesc base = Compiled(tavsdisc::PersonPartModelText(desc, 0));
        int forward = 0;
        for (std::size_t s = 0; s < base.subModels[0].parts[0].strips.size(); ++s)
        {
            const auto& from = base.subModels[0].parts[0].strips[s].positions;
            const auto& to = moved.subModels[0].parts[0].strips[s].positions;
            for (std::size_t i = 0; i + 2 < from.size(); i += 3)
            {
                // In front of the ring's centre, 0.1 forward.
                const bool nose = std::lround(from[i]) == 0 && from[i + 1] > 0.1f * 4096 + 1 &&
                                  std::lround(from[i + 2]) == std::lround(1.855f * 4096);
                EXPECT_FLOAT_EQ(to[i], 0.0f);
                if (nose)
                {
                    // The second style twice the first.
                    EXPECT_NEAR(to[i + 1], 0.012f * static_cast<float>(target - 1) * 4096, 1.0f);
                    ++forward;
                }
                else
                    EXPECT_FLOAT_EQ(to[i + 1], 0.0f);
            }
        }
        EXPECT_EQ(forward, 1) << "the front vertex of the nose's ring";
    }
}

// A one-piece torso wears the lower body's pieces, as the lower body is not
// drawn under it; a hair set that paints nothing (a bald head) names the
// face's shader, the grown man's or everybody else's, so that the head's
// skin covers it.
TEST(PersonParts, OnePieceTorsosWearTheLegsAndBaldHairShowsTheFace)
{
    const std::string source =
        std::string(kPieces) + "piece 3 27 0 0 256 24\nring 2.01 0 0 0 0\nring 1.9 0 0 0.1 0.1\n";
    tavsdisc::PersonPartsDesc desc;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompilePersonPartsText(source, desc, error)) << error;
    const char* const tables = R"({"tables": [{"name": "Tav::TavPartsQLM6", "rows": [
      {"name": "adult male",
       "p3": [{"name": "bald", "modelIds": ["am_hair_bald_m0"], "compositedTextureIds": ["am_hair_bald_none"]},
              {"name": "short", "modelIds": ["am_hair_short_m0"], "compositedTextureIds": ["am_hair_short_red"]}],
       "p4": [{"name": "dress", "flags": 95, "modelIds": ["am_torso_dress_m0"], "compositedTextureIds": []},
              {"name": "tee", "flags": 31, "modelIds": ["am_torso_tee_m0"], "compositedTextureIds": []}]},
      {"name": "adult female",
       "p3": [{"name": "bald", "modelIds": ["af_hair_bald_m0"], "compositedTextureIds": ["af_hair_bald_none"]}]}]}]})";
    tavsdisc::PersonPartsResources made;
    ASSERT_TRUE(tavsdisc::BuildPersonParts(desc, tables, made, error)) << error;
    std::map<std::uint32_t, tavsdisc::Bytes> byId;
    for (const tavsdisc::Resource& model : made.models)
        byId[model.id] = model.data;
    auto written = [&](int part, const tavsdisc::PersonPartModelOptions& options) {
        return tavsdisc::WriteModel(Compiled(tavsdisc::PersonPartModelText(desc, part, options)));
    };
    using tavsdisc::ResourceId;
    tavsdisc::PersonPartModelOptions plain;
    tavsdisc::PersonPartModelOptions onePiece;
    onePiece.onePiece = true;
    tavsdisc::PersonPartModelOptions man;
    man.shader = "AM_BASE_FACE";
    tavsdisc::PersonPartModelOptions woman;
    woman.shader = "AF_BASE_FACE";
    EXPECT_EQ(byId[ResourceId("am_torso_tee_m0")], written(4, plain));
    EXPECT_EQ(byId[ResourceId("am_torso_dress_m0")], written(4, onePiece));
    EXPECT_EQ(Compiled(tavsdisc::PersonPartModelText(desc, 4, onePiece)).subModels[0].parts[0].strips.size(), 3u);
    EXPECT_EQ(byId[ResourceId("am_hair_short_m0")], written(3, plain));
    EXPECT_EQ(byId[ResourceId("am_hair_bald_m0")], written(3, man));
    EXPECT_EQ(byId[ResourceId("af_hair_bald_m0")], written(3, woman));
}

TEST(PersonParts, RefusedSources)
{
    struct Case
    {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"layer 4\nbox 0 0 0 0 1 1 1\n", "the skin and layer sizes are wanted"},
        {"skin 6\n", "line 1: a skin size must be a multiple of 4 from 4 to 1024"},
        {"skin 8\nlayer 2048\n", "line 2: a layer size must be a multiple of 4 from 4 to 1024"},
        {"skin 8\nlayer 4\nbox 25 0 0 0 1 1 1\n", "line 3: box needs a body part 0 to 24"},
        {"skin 8\nlayer 4\nbox 0 0 0 0 1 1\n", "line 3: box needs six bounds after its body part"},
        {"skin 8\nlayer 4\nbox 0 0 0 1 1 1 1\n", "line 3: a box's low corner lies below its high corner on every axis"},
        {"skin 8\nlayer 4\nbox 0 0 0 0 1 1 1 256\n", "line 3: a box's rig node is -1 (none) or 0 to 255"},
        {"skin 8\nlayer 4\nbox 0 0 0 0 1 1 1 head\n", "line 3: a box's rig node is -1 (none) or 0 to 255"},
        {"skin 8\nlayer 4\nbox 0 0 0 0 1 1 1 27 28\n", "line 3: a box ends with its rig node"},
        {"skin 8\nlayer 4\nbox 4 0 0 0 1 1 1\n", "the head's box or piece (body part 0) is wanted"},
        {"skin 8\nlayer 4\nring 1 0 0 1 1\n", "line 3: ring outside a piece"},
        {"skin 8\nlayer 4\npiece 0 27 0 0 256 256\nring 1 0 0 1 1\n", "every piece wants two rings or more"},
        {"skin 8\nlayer 4\npiece 25 27 0 0 256 256\n", "line 3: piece needs a body part 0 to 24"},
        {"skin 8\nlayer 4\npiece 0 256 0 0 256 256\n", "line 3: a piece's rig node is 0 to 255"},
        {"skin 8\nlayer 4\npiece 0 27 0 0 256 300\n",
         "line 3: a piece's texture rectangle is four numbers from 0 to 256"},
        {"skin 8\nlayer 4\npiece 0 27 0 0 256 256 1\n", "line 3: a piece ends with its texture rectangle"},
        {"skin 8\nlayer 4\npiece 0 27 0 0 256 256\nring 1 0 0 -1 1\n",
         "line 4: a ring is its height, its centre and two radii of 0 or more"},
        {"skin 8\nlayer 4\npiece 0 27 0 0 256 256\nring 1 0 0 1\n",
         "line 4: a ring is its height, its centre and two radii of 0 or more"},
        {"skin 8\nlayer 4\npaint 4 0 0 256\n", "line 3: a paint's rectangle is four numbers from 0 to 256"},
        {"skin 8\nlayer 4\npaint 4 0 10 256 10\n",
         "line 3: a paint's rectangle runs from its low corner to its high corner"},
        {"skin 8\nlayer 4\ncolour red\n", "line 3: unknown statement \"colour\""},
        {"skin 8\nlayer 4\nstage baby 0.5\n", "line 3: stage names child or teen"},
        {"skin 8\nlayer 4\nstage child 0\n", "line 3: a stage's scale is one number above 0 and at most 4"},
        {"skin 8\nlayer 4\nstage child\n", "line 3: a stage's scale is one number above 0 and at most 4"},
        {"skin 8\nlayer 4\nstage teen 0.9 1\n", "line 3: a stage's scale is one number above 0 and at most 4"},
    };
    for (const Case& c : cases)
    {
        tavsdisc::PersonPartsDesc desc;
        std::string error;
        EXPECT_FALSE(tavsdisc::CompilePersonPartsText(c.text, desc, error)) << c.text;
        EXPECT_EQ(error, c.why) << c.text;
    }
    tavsdisc::PersonPartsDesc desc;
    tavsdisc::PersonPartsResources made;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompilePersonPartsText(kSource, desc, error)) << error;
    for (const char* tables : {"not json", R"({"tables": [{"name": "Tav::NPC", "rows": []}]})"})
    {
        EXPECT_FALSE(tavsdisc::BuildPersonParts(desc, tables, made, error)) << tables;
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
