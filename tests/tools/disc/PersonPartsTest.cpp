// The stand-in body parts: every model and texture the tav-making tables
// name becomes one resource, shaped and painted as the source says, and a
// source that says too little or too much is refused with its line.
#include "engine/resource/EResourceFormats.h"
#include "tools/disc/graphics/ModelWriter.h"
#include "tools/disc/graphics/PersonPartsWriter.h"

#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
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
    // A skin of 8 x 8 32-bit texels outweighs a layer of 4 x 4 by 192 bytes.
    ASSERT_EQ(made.textures.size(), 5u);
    EXPECT_EQ(made.textures[2].data.size() - made.textures[0].data.size(), (8 * 8 - 4 * 4) * 4u);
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
        {"skin 8\nlayer 4\nbox 4 0 0 0 1 1 1\n", "the head's box (body part 0) is wanted"},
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
