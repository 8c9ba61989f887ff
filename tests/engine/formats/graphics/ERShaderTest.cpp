/*
 * Builds small disc images in memory, loads shaders from them through the resource managers, and
 * compares the resulting renderer definitions and reference counts with expected values. Most
 * tests share one fixture: StartWith lays out the disc and records how many renderer objects
 * exist, the test adds shaders by name, and TearDown checks that the counts are back where they
 * began. A test must therefore release what it adds, along with any clone or detached shader.
 * Tables of cases cover value normalisation, fallback to the default shader, time of day and
 * refused files. The last two tests need no disc, since they compare the text compiler and the
 * payload writer with expected bytes.
 */
#include "engine/formats/graphics/ERShader.h"

#include "engine/core/EGraphics.h"
#include "engine/formats/graphics/ERTexture.h"
#include "engine/formats/graphics/EShader.h"
#include "engine/formats/graphics/ETexture.h"
#include "foundation/io/ByteOrder.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/ResourceDisc.h"
#include "tools/disc/graphics/ShaderWriter.h"
#include "tools/disc/graphics/TextureWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using tavsdisc::Bytes;
using tavsdisc::MultiShaderSource;
using tavsdisc::ShaderPass;
using tavsdisc::ShaderSource;

// The disc entry holds an id made from the name, so a test must later pass the same name to Add or
// Drop to reach it.
tavsdisc::Resource Named(const std::string& name, Bytes data)
{
    return tavsdisc::Resource{tavsdisc::ResourceId(name), std::move(data)};
}

// An 8 by 4 image at 8 bits per pixel takes 8 * 4 * 1 = 32 bytes, which is the size of the single
// level. If width, height or depth changes, the level has to change with them. The fill value
// gives the three textures different contents.
Bytes SmallTexture(std::uint8_t fill)
{
    tavsdisc::TextureImage image;
    image.width = 8;
    image.height = 4;
    image.format = 132;
    image.bitsPerPixel = 8;
    image.levels.push_back(Bytes(32, fill));
    return tavsdisc::MakeDataHeader(12, ERTexture::kMagic, tavsdisc::MakeTexturePayload(image));
}

std::uint32_t Id(const char* name)
{
    return tavsdisc::ResourceId(name);
}

// Fields that are not set keep the writer's defaults, so a test states just the values it is
// about. Without a texture name the pass keeps its default texture id, and tests can grow passes
// afterwards without disturbing the first one.
ShaderSource OnePass(const char* texture = nullptr)
{
    ShaderSource shader;
    shader.passes.resize(1);
    if (texture)
        shader.passes[0].textureId = Id(texture);
    return shader;
}

// A disc with three textures and the shaders a test gives; the texture and
// shader managers started on it.
class ShaderTest : public ResourceDisc
{
protected:
    // Call this before Add, and once per test. The texture manager is started before the shader
    // manager because loading a shader takes references on its pass textures.
    void StartWith(std::vector<tavsdisc::Resource> shaders)
    {
        tavsdisc::Disc disc;
        disc.folders.push_back(tavsdisc::Folder{
            "textures",
            {Named("tex_a", SmallTexture(1)), Named("tex_b", SmallTexture(2)), Named("tex_c", SmallTexture(3))}});
        disc.folders.push_back(tavsdisc::Folder{"shaders", std::move(shaders)});
        StartOn(disc);
        Start(_textureman, "textures");
        Start(_shaderman, "shaders");
        // The baselines are read once the managers run and before any shader is loaded, so
        // whatever the managers hold for themselves is not counted against the test.
        mTexturesBefore = _pGfx->GetTextureCount();
        mShadersBefore = EShader::GetLiveCount();
    }
    void TearDown() override
    {
        // The default state is static and outlives the fixture. A test that sets it to 1 would
        // otherwise change which state the multi-shaders of the next test start in.
        ERShader::SetDefaultShaderState(0);
        // The counts are read before the base class teardown, while the managers are still
        // running. An empty map means that every AddRef was matched, including the references that
        // shaders took on their textures.
        EXPECT_EQ(_textureman.GetMap().GetCount(), 0) << "a texture reference leaked";
        EXPECT_EQ(_shaderman.GetMap().GetCount(), 0) << "a shader reference leaked";
        EXPECT_EQ(_pGfx->GetTextureCount(), mTexturesBefore);
        EXPECT_EQ(EShader::GetLiveCount(), mShadersBefore);
        EXPECT_EQ(ERShader::GetUpdateListSize(), 0);
        ResourceDisc::TearDown();
    }
    // Returns null when the file is refused. Each successful call takes one reference and needs
    // its own Drop, even when the shader was already loaded.
    ERShader* Add(const char* name) { return static_cast<ERShader*>(_shaderman.AddRef(name)); }
    void Drop(const char* name) { _shaderman.DelRef(name, kDelRefDefault); }

    int mTexturesBefore = 0;
    int mShadersBefore = 0;
};

// --- Plain shaders -----------------------------------------------------------

struct NormaliseCase
{
    const char* name;
    unsigned int version;
    std::uint32_t flags;
    std::uint16_t passFlags;
    std::uint8_t blend;
    std::uint8_t alpha;
    std::uint8_t texCoord;
    float scroll;
    // Expected.
    std::uint32_t flagsOut;
    std::uint8_t blendOut;
    // Levels are doubled on load and capped at 255: 100 gives 200, 127 gives 254, and 128 would
    // give 256 and so becomes 255.
    std::uint8_t alphaOut;
    std::uint8_t texCoordOut;
};

// Each row writes one pass with the input columns, loads it, and compares the renderer's
// definition with the output columns. Input and output sit in one row so that a rule can be read
// across it.
class ShaderNormalise : public ShaderTest, public testing::WithParamInterface<NormaliseCase>
{
};

TEST_P(ShaderNormalise, FileValuesAreNormalisedAtLoad)
{
    const NormaliseCase& c = GetParam();
    ShaderSource shader = OnePass();
    shader.flags = c.flags;
    ShaderPass& pass = shader.passes[0];
    pass.passFlags = c.passFlags;
    pass.blendMode = c.blend;
    pass.alphaLevel = c.alpha;
    pass.texCoordMode = c.texCoord;
    pass.scroll[0] = c.scroll;
    StartWith({Named("s", tavsdisc::MakeShaderFile(shader, c.version))});
    ERShader* loaded = Add("s");
    ASSERT_NE(loaded, nullptr);
    const EShaderDef& def = loaded->GetShader()->GetDef();
    EXPECT_EQ(def.flags, c.flagsOut);
    EXPECT_EQ(def.passes[0].blendMode, c.blendOut);
    EXPECT_EQ(def.passes[0].alphaLevel, c.alphaOut);
    EXPECT_EQ(def.passes[0].texCoordMode, c.texCoordOut);
    // The expected option bit has no column of its own, because it follows from the input: 0x40 is
    // set exactly when the row scrolls. Both sides are booleans, so a missing bit and an unwanted
    // one both fail.
    EXPECT_EQ((def.passes[0].option & 0x40) != 0, c.scroll != 0.0f);
    Drop("s");
}

// This is 0x40 | 0x08. The row that passes plain 8 lacks the 0x40 bit, and its blend mode 68 is
// replaced by 42, so rows that test other rules need 0x40 to keep their blend mode.
constexpr std::uint16_t kBlend = 0x48;
// A scrolling pass adds both bits to the shader's flags. The row with mode 4 and no scroll gains
// just 0x08000000, which shows that the two bits are set by separate rules.
constexpr std::uint32_t kScrolls = 0x80000000u | 0x08000000u;

// Versions 24 and 25 use the old group bits, which are translated on load, while version 26 keeps
// its own. So 0x2000 becomes 0x200 in version 25 and stays 0x2000 in version 26. In both, a file
// with no group bit ends up with 0x2000. Blend mode 104 limits the level to 127 before doubling,
// so 200 gives 254 rather than 255.
INSTANTIATE_TEST_SUITE_P(
    Table, ShaderNormalise,
    testing::Values(
        NormaliseCase{"OldGroup2000Becomes200", 25, 0x2000, kBlend, 68, 100, 0, 0, 0x200, 68, 200, 0},
        NormaliseCase{"OldGroup200Becomes400", 25, 0x200, kBlend, 68, 100, 0, 0, 0x400, 68, 200, 0},
        NormaliseCase{"OldGroup1000Becomes4000", 25, 0x1000, kBlend, 68, 100, 0, 0, 0x4000, 68, 200, 0},
        // 0x4000 is outside the first row's mask, so it gains 0x2000 and keeps 0x4000.
        NormaliseCase{"OldGroup4000GainsButKeeps", 25, 0x4000, kBlend, 68, 100, 0, 0, 0x6000, 68, 200, 0},
        NormaliseCase{"OldNoGroupGains2000", 24, 0, kBlend, 68, 100, 0, 0, 0x2000, 68, 200, 0},
        NormaliseCase{"NewGroup2000Stays", 26, 0x2000, kBlend, 68, 100, 0, 0, 0x2000, 68, 200, 0},
        NormaliseCase{"NewNoGroupGains2000", 26, 0, kBlend, 68, 100, 0, 0, 0x2000, 68, 200, 0},
        NormaliseCase{"NoBlendingMeansBlend42", 26, 0x2000, 8, 68, 100, 0, 0, 0x2000, 42, 200, 0},
        NormaliseCase{"Blend104ClampsAlphaTo127", 26, 0x2000, kBlend, 104, 200, 0, 0, 0x2000, 104, 254, 0},
        NormaliseCase{"AlphaAbove127Saturates", 26, 0x2000, kBlend, 68, 128, 0, 0, 0x2000, 68, 255, 0},
        NormaliseCase{"ScrollingMode1Becomes6", 26, 0x2000, kBlend, 68, 100, 1, 0.5f, 0x2000 | kScrolls, 68, 200, 6},
        NormaliseCase{"ScrollingMode0Becomes5", 26, 0x2000, kBlend, 68, 100, 0, 0.5f, 0x2000 | kScrolls, 68, 200, 5},
        NormaliseCase{"Mode4WithoutScrollMarksTexGen", 26, 0x2000, kBlend, 68, 100, 4, 0, 0x2000 | 0x08000000u, 68, 200,
                      4}),
    [](const testing::TestParamInfo<NormaliseCase>& row) { return std::string(row.param.name); });

// The file is built when the test runs, from a source the test chooses. The member is a plain
// function pointer, so the lambdas in the table cannot capture anything. PrintTo makes a failure
// show the row's name instead of the raw bytes of the struct.
struct DefaultShaderCase
{
    const char* name;
    Bytes (*file)(const ShaderSource&);
    friend void PrintTo(const DefaultShaderCase& row, std::ostream* os) { *os << row.name; }
};

class DefaultShader : public ShaderTest, public testing::WithParamInterface<DefaultShaderCase>
{
};

// A version 22 file is not parsed, and a header of another kind or version
// reads as version 0: each becomes the default one-pass shader, with its own
// renderer shader, whatever the payload says.
TEST_P(DefaultShader, IsOnePassWithoutTextureWhateverThePayload)
{
    // The source differs from the default in its texture, its pass count and its sort offset. If
    // the loader read any of the payload, at least one of the checks below would notice.
    ShaderSource shader = OnePass("tex_a");
    shader.passes.resize(3);
    shader.sortOffset = 5;
    // Taken before the managers start, so the expected growth of one covers start-up as well as
    // the load: the default definition gets one renderer shader of its own, and nothing else
    // creates any.
    int before = EShader::GetLiveCount();
    StartWith({Named("old", GetParam().file(shader))});
    ERShader* loaded = Add("old");
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->GetShader(), nullptr);
    EXPECT_EQ(EShader::GetLiveCount(), before + 1);
    EXPECT_FALSE(loaded->IsMultiShader());
    const EShaderDef& def = loaded->GetShader()->GetDef();
    EXPECT_EQ(def.passCount, 1);
    EXPECT_EQ(def.sortOffset, 0);
    EXPECT_EQ(def.flags, 0x2000u);
    EXPECT_EQ(def.word2, 8u);
    EXPECT_EQ(def.passes[0].texture, nullptr);
    EXPECT_EQ(def.passes[0].blendMode, 42); // the default pass does not blend
    EXPECT_EQ(def.passes[0].alphaLevel, 255);
    // The texture named in the payload must not even be requested, because an unparsed file has no
    // claim on it.
    EXPECT_EQ(_textureman.GetMap().GetCount(), 0);
    Drop("old");
}

INSTANTIATE_TEST_SUITE_P(
    Files, DefaultShader,
    testing::Values(
        DefaultShaderCase{"Version22", [](const ShaderSource& s) { return tavsdisc::MakeShaderFile(s, 22); }},
        DefaultShaderCase{"VersionTooOld", [](const ShaderSource& s) { return tavsdisc::MakeShaderFile(s, 21); }},
        DefaultShaderCase{"VersionTooNew", [](const ShaderSource& s) { return tavsdisc::MakeShaderFile(s, 27); }},
        DefaultShaderCase{"WrongMagic",
                          [](const ShaderSource& s) {
                              // The version is a valid 26 and the payload is well formed, so the
                              // magic alone causes the fallback.
                              return tavsdisc::MakeDataHeader(26, MakeMagic("SHDX"), tavsdisc::MakeShaderPayload(s));
                          }},
        DefaultShaderCase{"MultiShaderOfAnotherKind",
                          [](const ShaderSource&) {
                              MultiShaderSource multi;
                              multi.states = {{0, Id("A")}};
                              Bytes bytes = tavsdisc::MakeMultiShaderFile(multi);
                              // Byte 4 lies inside the 20-byte header, before the payload length
                              // at offset 16. The payload stays a correct multi-shader, yet the
                              // result must be the plain default shader and not a multi-shader.
                              bytes[4] = 'X';
                              return bytes;
                          }}),
    [](const testing::TestParamInfo<DefaultShaderCase>& row) { return std::string(row.param.name); });
// The writer and the loader share the record's defaults: a pass the text
// leaves alone loads as the pass a version 22 file gets.
TEST_F(ShaderTest, AWrittenDefaultShaderLoadsAsTheDefaultDefinition)
{
    // The first file is never parsed and the second is, so equal definitions show that parsing the
    // written defaults and normalising them arrives at the loader's built-in values. A default
    // changed on one side alone fails here.
    StartWith(
        {Named("old", tavsdisc::MakeShaderFile(OnePass(), 22)), Named("new", tavsdisc::MakeShaderFile(OnePass()))});
    ERShader* old = Add("old");
    ERShader* written = Add("new");
    ASSERT_NE(old, nullptr);
    ASSERT_NE(written, nullptr);
    const EShaderDef& a = old->GetShader()->GetDef();
    const EShaderDef& b = written->GetShader()->GetDef();
    EXPECT_EQ(b.passCount, a.passCount);
    EXPECT_EQ(b.sortOffset, a.sortOffset);
    EXPECT_EQ(b.flags, a.flags);
    EXPECT_EQ(b.word2, a.word2);
    const EShaderRenderPassDef& p = a.passes[0];
    const EShaderRenderPassDef& q = b.passes[0];
    EXPECT_EQ(q.passFlags, p.passFlags);
    EXPECT_EQ(q.option, p.option);
    EXPECT_EQ(q.blendMode, p.blendMode);
    EXPECT_EQ(q.alphaThreshold, p.alphaThreshold);
    EXPECT_EQ(q.alphaLevel, p.alphaLevel);
    EXPECT_EQ(q.texCoordMode, p.texCoordMode);
    Drop("old");
    Drop("new");
}

// The second and third passes both use mode 3, but only the second goes. The third then moves down
// to index 1 and stays there, so the rule must be applied once to the file's second pass and not
// again to whatever takes its place. Ids, texture resources and renderer passes have to shift
// together, and tex_b must end up unloaded.
TEST_F(ShaderTest, SecondPassInMode3IsDroppedWithItsTextureButNeverTheThird)
{
    ShaderSource shader = OnePass("tex_a");
    shader.passes.resize(3);
    shader.passes[1].textureId = Id("tex_b");
    shader.passes[1].texCoordMode = 3;
    shader.passes[2].textureId = Id("tex_c");
    shader.passes[2].texCoordMode = 3;
    StartWith({Named("s", tavsdisc::MakeShaderFile(shader))});
    ERShader* loaded = Add("s");
    ASSERT_NE(loaded, nullptr);
    const EShaderDef& def = loaded->GetShader()->GetDef();
    ASSERT_EQ(def.passCount, 2);
    EXPECT_EQ(loaded->GetTextureId(0), Id("tex_a"));
    EXPECT_EQ(loaded->GetTextureId(1), Id("tex_c"));
    EXPECT_EQ(def.passes[1].texture, loaded->GetTexture(1)->GetTexture());
    EXPECT_FALSE(_textureman.IsLoaded("tex_b"));
    Drop("s");
}

// A missing texture does not fail the load: its pass stays in place with a null texture, so later
// passes keep their indexes. Passes 0 and 2 name the same texture and hold one reference each,
// which makes the count 2 rather than 1.
TEST_F(ShaderTest, PassTexturesAreReferencedAndAMissingOneLeavesItsPassBare)
{
    ShaderSource shader = OnePass("tex_a");
    shader.passes.resize(3);
    shader.passes[1].textureId = Id("no_such_texture");
    shader.passes[2].textureId = Id("tex_a");
    StartWith({Named("s", tavsdisc::MakeShaderFile(shader))});
    ERShader* loaded = Add("s");
    ASSERT_NE(loaded, nullptr);
    const EShaderDef& def = loaded->GetShader()->GetDef();
    ASSERT_NE(loaded->GetTexture(0), nullptr);
    EXPECT_EQ(def.passes[0].texture, loaded->GetTexture(0)->GetTexture());
    EXPECT_EQ(def.passes[1].texture, nullptr);
    EXPECT_EQ(loaded->GetTexture(0), loaded->GetTexture(2));
    EXPECT_EQ(loaded->GetTexture(0)->GetNumRefs(), 2);
    Drop("s"); // the teardown checks that both references went with it
}

TEST_F(ShaderTest, MultiTextureShaderStepsThroughItsSequence)
{
    ShaderSource shader = OnePass();
    // An id of 0 is a valid entry that shows no texture. It still takes up a slot, so the count is
    // 3 and step value 2 can refer to it.
    shader.sequenceTextureIds = {Id("tex_a"), Id("tex_b"), 0};
    shader.sequence = {0, 1, 1, 2};
    shader.framesPerImage = 2;
    StartWith({Named("seq", tavsdisc::MakeShaderFile(shader))});
    ERShader* loaded = Add("seq");
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsMultiTextureShader());
    ASSERT_EQ(loaded->GetMultiTextureCount(), 3u);
    EShader* renderer = loaded->GetShader();
    ETexture* a = loaded->GetMultiTexture(0)->GetTexture();
    ETexture* b = loaded->GetMultiTexture(1)->GetTexture();
    std::vector<ETexture*> shown;
    // Four steps of two frames make 8 frames. The texture is read before each update, so frame 0
    // shows the first step. Steps 0, 1, 1, 2 give a for two frames, b for four and null for two.
    for (int frame = 0; frame < 8; ++frame)
    {
        shown.push_back(renderer->GetTexture(0));
        renderer->Update(1.0f / 60);
    }
    EXPECT_EQ(shown, (std::vector<ETexture*>{a, a, b, b, b, b, nullptr, nullptr}));
    Drop("seq");
}

// A clone has a renderer shader of its own but points at the same textures, and it takes a
// reference on each. That is why tex_a goes from 1 reference to 2 and returns to 1 when the clone
// is deleted.
TEST_F(ShaderTest, CloneRefusesItsOwnOrALoadedIdAndOtherwiseSharesTheTextures)
{
    StartWith(
        {Named("s", tavsdisc::MakeShaderFile(OnePass("tex_a"))), Named("other", tavsdisc::MakeShaderFile(OnePass()))});
    ERShader* loaded = Add("s");
    ERShader* other = Add("other");
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(other, nullptr);
    // The three refused ids are the shader's own, one already loaded in the manager, and 0. Each
    // returns null and must leave no extra reference behind, which the count of 2 after the real
    // clone confirms.
    EXPECT_EQ(loaded->Clone(loaded->GetResId()), nullptr);
    EXPECT_EQ(loaded->Clone(other->GetResId()), nullptr);
    EXPECT_EQ(loaded->Clone(0), nullptr);
    ERShader* clone = loaded->Clone(Id("s_copy"));
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->GetShader(), loaded->GetShader());
    EXPECT_EQ(clone->GetTexture(0), loaded->GetTexture(0));
    EXPECT_EQ(clone->GetShader()->GetDef().passes[0].texture, loaded->GetTexture(0)->GetTexture());
    EXPECT_EQ(loaded->GetTexture(0)->GetNumRefs(), 2);
    // The clone is released directly through SafeDelete and not by name. Dropping the original
    // instead would leave the clone's texture reference in place.
    clone->SafeDelete();
    EXPECT_EQ(loaded->GetTexture(0)->GetNumRefs(), 1);
    Drop("s");
    Drop("other");
}

// Replace and Swap differ in who owns the reference passed in. After Replace the caller still owns
// its own and must release it; after Swap it does not. Mixing them up shows in the counts or at
// teardown.
TEST_F(ShaderTest, ReplacedSwappedAndWrappedTexturesKeepTheirReferencesStraight)
{
    StartWith({Named("s", tavsdisc::MakeShaderFile(OnePass("tex_a")))});
    ERShader* shader = Add("s");
    ASSERT_NE(shader, nullptr);
    auto* b = static_cast<ERTexture*>(_textureman.AddRef("tex_b"));
    ASSERT_NE(b, nullptr);
    // Replace takes a reference of its own and drops the old texture's.
    shader->ReplaceTexture(b, 0);
    EXPECT_FALSE(_textureman.IsLoaded("tex_a"));
    // One reference is the test's own from AddRef and the other is the shader's. Swapping in tex_c
    // gives up the shader's share, leaving the 1 that the test releases by name below.
    EXPECT_EQ(b->GetNumRefs(), 2);
    EXPECT_EQ(shader->GetShader()->GetDef().passes[0].texture, b->GetTexture());
    // Swap adopts the caller's reference.
    auto* c = static_cast<ERTexture*>(_textureman.AddRef("tex_c"));
    ASSERT_NE(c, nullptr);
    shader->SwapTexture(c, 0);
    EXPECT_EQ(b->GetNumRefs(), 1);
    EXPECT_EQ(c->GetNumRefs(), 1);
    EXPECT_EQ(shader->GetTextureId(0), Id("tex_c"));
    _textureman.DelRef("tex_b", kDelRefDefault);

    // A renderer texture made elsewhere becomes the only pass, wrapped in a
    // texture resource of its own; the shader leaves its manager.
    ETextureDef def;
    def.width = 8;
    def.height = 4;
    def.format = 132;
    def.bitsPerPixel = 8;
    ETexture* made = _pGfx->CreateTexture(def, false);
    ASSERT_NE(made, nullptr);
    // From here on the shader has to be deleted directly. It is no longer in the manager, so
    // dropping it by name would not reach it. Its previous texture is released in the same call.
    shader->CreateEShaderForTexture(made);
    EXPECT_FALSE(_shaderman.IsLoaded("s"));
    EXPECT_FALSE(_textureman.IsLoaded("tex_c"));
    ASSERT_NE(shader->GetTexture(0), nullptr);
    EXPECT_EQ(shader->GetTexture(0)->GetTexture(), made);
    // The wrapper's size is worked out from the definition above: 8 * 4 pixels at one byte each
    // gives 32.
    EXPECT_EQ(shader->GetTexture(0)->GetResSize(), 32u);
    EXPECT_EQ(shader->GetShader()->GetDef().passes[0].texture, made);
    EXPECT_EQ(shader->GetShader()->GetDef().flags, 3u);
    shader->SafeDelete(); // frees the wrapper and the renderer texture with it
}

TEST_F(ShaderTest, ReferencingOnlyLoadedTexturesGivesBackWhatItTookWhenOneIsMissing)
{
    ShaderSource shader = OnePass("tex_a");
    shader.passes.resize(2);
    shader.passes[1].textureId = Id("tex_b");
    StartWith({Named("s", tavsdisc::MakeShaderFile(shader))});
    ERShader* loaded = Add("s");
    ASSERT_NE(loaded, nullptr);
    // This releases the textures and clears the renderer's pass pointers, so that the renderer is
    // not left pointing at freed textures. The ids are kept, and they are what the two calls below
    // use to find the textures again.
    loaded->DelRefSubResources();
    EXPECT_FALSE(_textureman.IsLoaded("tex_a"));
    EXPECT_EQ(loaded->GetTextureId(1), Id("tex_b")); // the ids stay for later
    EXPECT_EQ(loaded->GetShader()->GetDef().passes[0].texture, nullptr);

    ERTexture* a = static_cast<ERTexture*>(_textureman.AddRef("tex_a"));
    // The attempt succeeds for all passes or for none. Pass 0 could be satisfied, but pass 1
    // cannot, so tex_a must return to the single reference held by the test and pass 0 must stay
    // empty.
    EXPECT_FALSE(loaded->TryIncrementSubResources()); // tex_b is not loaded
    EXPECT_EQ(a->GetNumRefs(), 1);
    EXPECT_EQ(loaded->GetTexture(0), nullptr);
    // Unlike the attempt above, this loads what is missing. The shader takes its second reference
    // on tex_a, tex_b comes in from the disc, and the renderer's passes are pointed at the
    // textures again.
    loaded->AddRefSubResources();
    EXPECT_EQ(a->GetNumRefs(), 2);
    ASSERT_NE(loaded->GetTexture(1), nullptr);
    EXPECT_EQ(loaded->GetShader()->GetDef().passes[1].texture, loaded->GetTexture(1)->GetTexture());
    _textureman.DelRef("tex_a", kDelRefDefault);
    Drop("s");
}

// --- Multi-shaders -----------------------------------------------------------

Bytes Multi(std::uint8_t mode, float blend, std::vector<std::pair<std::uint8_t, const char*>> states)
{
    // States are written under the ids of their names, and the named shaders must be on the same
    // disc for the states to load. Tests may list the states out of order, because the loader
    // sorts them.
    MultiShaderSource shader;
    shader.mode = mode;
    shader.blendTime = blend;
    for (const auto& [value, name] : states)
        shader.states.emplace_back(value, Id(name));
    return tavsdisc::MakeMultiShaderFile(shader);
}

TEST_F(ShaderTest, MultiShaderSortsItsStatesAndShowsTheDefaultState)
{
    StartWith({Named("A", tavsdisc::MakeShaderFile(OnePass("tex_a"))),
               Named("B", tavsdisc::MakeShaderFile(OnePass("tex_b"))),
               Named("C", tavsdisc::MakeShaderFile(OnePass("tex_c"))),
               Named("multi", Multi(1, 0.0f, {{40, "A"}, {8, "B"}, {72, "C"}}))});
    // Set before Add, because loading picks the starting state. The number is an index into the
    // sorted states and not a state value: index 1 of 8, 40, 72 is 40.
    ERShader::SetDefaultShaderState(1);
    ERShader* multi = Add("multi");
    ASSERT_NE(multi, nullptr);
    EXPECT_TRUE(multi->IsMultiShader());
    EXPECT_TRUE(multi->IsDayNightShader());
    const MultiShaderInfo& info = multi->GetMultiShaderInfo();
    ASSERT_EQ(info.stateCount, 3);
    // The shader ids must move with their values. The file lists 40 A, 8 B, 72 C, so after sorting
    // the ids read B, A, C. Sorting the values alone would show the wrong shader for a state.
    EXPECT_EQ(std::vector<int>(info.stateValues, info.stateValues + 3), (std::vector<int>{8, 40, 72}));
    EXPECT_EQ(std::vector<std::uint32_t>(info.stateShaderIds, info.stateShaderIds + 3),
              (std::vector<std::uint32_t>{Id("B"), Id("A"), Id("C")}));
    EXPECT_EQ(multi->GetMultiShaderStateID(72), Id("C"));
    // An unknown value gives 0, not the nearest state.
    EXPECT_EQ(multi->GetMultiShaderStateID(9), 0u);
    // Index 1 of the sorted states: 40, shader A, whose renderer shader it shows.
    EXPECT_EQ(multi->GetCurrentStateValue(), 40);
    ASSERT_NE(multi->GetCurrentShader(), nullptr);
    EXPECT_EQ(multi->GetCurrentShader()->GetResId(), Id("A"));
    EXPECT_EQ(multi->GetShader(), multi->GetCurrentShader()->GetShader());
    EXPECT_EQ(multi->GetTextureId(0), Id("tex_a"));
    // Two shaders are loaded, the multi-shader and its current state A, yet the update list has
    // one entry.
    EXPECT_EQ(ERShader::GetUpdateListSize(), 1);
    Drop("multi");
    // The multi-shader holds the reference on its current state, so dropping it unloads A as well.
    EXPECT_FALSE(_shaderman.IsLoaded("A"));
}

struct ClosestCase
{
    const char* name;
    int hour;
    int minute;
    int state; // expected state value
};

class ClosestTime : public ShaderTest, public testing::WithParamInterface<ClosestCase>
{
};

// State values count quarter hours, so 8, 40 and 72 stand for 2:00, 10:00 and 18:00. At 9:59 the
// time is 9 * 4 + 3 = 39, the first later state is 40, and the one before it, 8, is chosen. At
// 10:00 the time is 40, the first later state is 72, and 40 is chosen.
TEST_P(ClosestTime, SelectsTheStateBeforeTheFirstLaterOne)
{
    StartWith({Named("A", tavsdisc::MakeShaderFile(OnePass("tex_a"))),
               Named("B", tavsdisc::MakeShaderFile(OnePass("tex_b"))),
               Named("C", tavsdisc::MakeShaderFile(OnePass("tex_c"))),
               Named("multi", Multi(1, 0.0f, {{40, "A"}, {8, "B"}, {72, "C"}}))});
    // The middle state is used as the start so that a kept state can be told apart from a jump to
    // the first or last one.
    ERShader::SetDefaultShaderState(1); // starts at 40
    ERShader* multi = Add("multi");
    ASSERT_NE(multi, nullptr);
    ERShader::InitDayNightShaders(GetParam().hour, GetParam().minute);
    EXPECT_EQ(multi->GetCurrentStateValue(), GetParam().state);
    EXPECT_EQ(multi->GetCurrentShader()->GetResId(), multi->GetMultiShaderStateID(GetParam().state));
    Drop("multi");
}

// At 1:00 the time is 4 and the first later state is already the lowest, so 8 is used. From 18:00
// on, no state is later than the time, and the shader stays at its starting value of 40.
INSTANTIATE_TEST_SUITE_P(Table, ClosestTime,
                         testing::Values(ClosestCase{"Before8", 1, 0, 8}, ClosestCase{"At9h59", 9, 59, 8},
                                         ClosestCase{"At10h00", 10, 0, 40},
                                         ClosestCase{"At18h00KeepsCurrent", 18, 0, 40},
                                         ClosestCase{"At23h59KeepsCurrent", 23, 59, 40}),
                         [](const testing::TestParamInfo<ClosestCase>& row) { return std::string(row.param.name); });

// One change can be under way at a time. Requests for the current state, for an unknown value, or
// made during a pending change are dropped and not queued, so C must not have been loaded by the
// flush.
TEST_F(ShaderTest, AsyncSwitchIgnoresTheCurrentStateAPendingChangeAndUnknownStates)
{
    StartWith({Named("A", tavsdisc::MakeShaderFile(OnePass("tex_a"))),
               Named("B", tavsdisc::MakeShaderFile(OnePass("tex_b"))),
               Named("C", tavsdisc::MakeShaderFile(OnePass("tex_c"))),
               Named("weather", Multi(0, 0.0f, {{0, "A"}, {1, "B"}, {2, "C"}}))});
    ERShader* multi = Add("weather");
    ASSERT_NE(multi, nullptr);
    multi->SetShaderASyncForState(0); // current
    EXPECT_FALSE(multi->IsStateChangePending());
    multi->SetShaderASyncForState(9); // unknown
    EXPECT_FALSE(multi->IsStateChangePending());
    multi->SetShaderASyncForState(1);
    EXPECT_TRUE(multi->IsStateChangePending());
    multi->SetShaderASyncForState(2); // a change is already under way
    // The flush completes the pending load of B. The state itself does not change until the next
    // update, which adopts the loaded shader and releases A.
    _resLoader.FlushCommandQueue();
    EXPECT_FALSE(_shaderman.IsLoaded("C"));
    // The weather passed each frame drives the switch; without a blend time it
    // is adopted at once.
    ERShader::UpdateAll(1.0f / 60, 1, 12, 0);
    EXPECT_FALSE(multi->IsStateChangePending());
    EXPECT_EQ(multi->GetCurrentStateValue(), 1);
    EXPECT_EQ(multi->GetCurrentShader()->GetResId(), Id("B"));
    EXPECT_FALSE(_shaderman.IsLoaded("A"));
    // A change driven by the weather takes three steps: this update requests state 2, the flush
    // loads C, and the following update adopts it.
    ERShader::UpdateAll(1.0f / 60, 2, 12, 0);
    _resLoader.FlushCommandQueue();
    ERShader::UpdateAll(1.0f / 60, 2, 12, 0);
    EXPECT_EQ(multi->GetCurrentShader()->GetResId(), Id("C"));
    Drop("weather");
}

// A fade of 2 seconds updated in steps of 0.5 moves a quarter at a time. The first update adopts
// the target and starts at 0, three more give 0.25, 0.5 and 0.75, and the last ends the fade and
// switches. The zeros passed for weather and time do not pull this mode 2 shader back to state 0.
TEST_F(ShaderTest, CrossFadeBlendsInQuarterStepsThenSwitches)
{
    ShaderSource from = OnePass("tex_a");
    // The endpoints are 0 and 1, so a blended value equals the fade fraction and can be compared
    // with it directly.
    from.passes[0].alphaThreshold = 0.0f;
    from.passes[0].alphaLevel = 0;
    from.material.colour0[0] = 0.0f;
    ShaderSource to = OnePass("tex_a"); // the same texture: it may fade
    to.passes[0].alphaThreshold = 1.0f;
    to.passes[0].alphaLevel = 100; // 200 once doubled
    to.material.colour0[0] = 1.0f;
    ShaderSource other = OnePass("tex_b");
    StartWith({Named("from", tavsdisc::MakeShaderFile(from)), Named("to", tavsdisc::MakeShaderFile(to)),
               Named("other", tavsdisc::MakeShaderFile(other)),
               Named("fade", Multi(2, 2.0f, {{0, "from"}, {1, "to"}, {2, "other"}}))});
    ERShader* multi = Add("fade");
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->GetMultiShaderInfo().blendTime, 2.0f);
    EShader* shown = multi->GetShader();
    // Held here too, so that its renderer shader outlives the switch.
    ASSERT_EQ(Add("from")->GetShader(), shown);
    multi->SetShaderASyncForState(1);
    _resLoader.FlushCommandQueue();
    multi->Update(0.5f, 0, 0, 0); // adopts the target and starts the fade
    EXPECT_TRUE(multi->IsBlending());
    ASSERT_NE(multi->GetIncomingShader(), nullptr);
    for (float f : {0.25f, 0.5f, 0.75f})
    {
        multi->Update(0.5f, 0, 0, 0);
        ASSERT_TRUE(multi->IsBlending()) << f;
        // The fade writes into the definition of the shader being left, which stays the visible
        // one until the end. Levels mix after doubling: 0 to 200 gives 50, 100 and 150.
        EXPECT_FLOAT_EQ(shown->GetDef().passes[0].alphaThreshold, f);
        EXPECT_FLOAT_EQ(shown->GetDef().material.colour0[0], f);
        EXPECT_EQ(shown->GetDef().passes[0].alphaLevel, static_cast<int>(f * 200));
    }
    multi->Update(0.5f, 0, 0, 0);
    EXPECT_FALSE(multi->IsBlending());
    EXPECT_EQ(multi->GetIncomingShader(), nullptr);
    EXPECT_EQ(multi->GetCurrentShader()->GetResId(), Id("to"));
    // The shader faded from is back at its own values.
    EXPECT_FLOAT_EQ(shown->GetDef().passes[0].alphaThreshold, 0.0f);
    EXPECT_EQ(shown->GetDef().passes[0].alphaLevel, 0);
    Drop("from");

    // A state whose textures differ switches at once.
    multi->SetShaderASyncForState(2);
    _resLoader.FlushCommandQueue();
    multi->Update(0.5f, 0, 0, 0);
    EXPECT_FALSE(multi->IsBlending());
    EXPECT_EQ(multi->GetCurrentShader()->GetResId(), Id("other"));
    Drop("fade");
}

// A multi-shader that names itself loads with no current shader. In the ring, ring1 loads ring2,
// but ring2's state leads back to ring1 and stays empty. Both loads must finish, and a single Drop
// must release the whole chain.
TEST_F(ShaderTest, MultiShaderNamingItselfLoadsWithoutEndlessNesting)
{
    StartWith({Named("loop", Multi(2, 0.0f, {{0, "loop"}})), Named("ring1", Multi(2, 0.0f, {{0, "ring2"}})),
               Named("ring2", Multi(2, 0.0f, {{0, "ring1"}}))});
    ERShader* multi = Add("loop");
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->GetCurrentShader(), nullptr);
    Drop("loop");
    ERShader* ring = Add("ring1");
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(ring->GetCurrentShader(), nullptr);
    EXPECT_EQ(ring->GetCurrentShader()->GetResId(), Id("ring2"));
    EXPECT_EQ(ring->GetCurrentShader()->GetCurrentShader(), nullptr);
    Drop("ring1");
}

// --- Corrupt files -----------------------------------------------------------

struct CorruptShader
{
    const char* name;
    Bytes bytes;
    EReadCode why;
};

// Removes bytes from the end and rewrites the payload length at offset 16, not counting the
// 20-byte header. The header then agrees with the shorter file, so the reader gets past the length
// check and fails on the contents. At least 20 bytes must remain, or the unsigned length wraps
// around.
Bytes Cut(Bytes bytes, std::size_t drop)
{
    bytes.resize(bytes.size() - drop);
    WriteU32BE(bytes.data() + 16, static_cast<std::uint32_t>(bytes.size() - 20));
    return bytes;
}

std::vector<CorruptShader> CorruptShaders()
{
    ShaderSource two = OnePass();
    two.passes.resize(2);
    ShaderSource sequence = OnePass();
    sequence.sequenceTextureIds = {Id("tex_a"), Id("tex_b")};
    sequence.sequence = {0, 1, 0};
    Bytes beyond = tavsdisc::MakeShaderFile(two);
    // The header now claims 256 MiB in a file of a few hundred bytes at most, so the length has to
    // be checked against the file before the payload is used.
    WriteU32BE(beyond.data() + 16, 0x10000000);
    Bytes manyPasses = tavsdisc::MakeShaderFile(two);
    // Offset 20 is the first payload byte, the pass count. It now asks for 200 passes where the
    // payload has room for 2.
    manyPasses[20] = 200;
    MultiShaderSource multi;
    multi.states = {{0, Id("A")}, {1, Id("B")}};
    // The cut sizes decide which part is damaged. Two 48-byte passes plus one byte reach into the
    // fields before them. Four bytes go past the three sequence steps into the texture ids, while
    // one byte takes just the last step. Without any states, one byte cuts the multi-shader's own
    // 6-byte head.
    return {
        {"PayloadBeyondTheFile", beyond, EReadCode::kTruncated},
        {"PassCountBeyondThePayload", manyPasses, EReadCode::kBadCount},
        {"HeaderCut", Cut(tavsdisc::MakeShaderFile(two), 2 * 48 + 1), EReadCode::kTruncated},
        {"SequenceIdsCut", Cut(tavsdisc::MakeShaderFile(sequence), 4), EReadCode::kBadCount},
        {"SequenceStepsCut", Cut(tavsdisc::MakeShaderFile(sequence), 1), EReadCode::kBadCount},
        {"MultiStatesCut", Cut(tavsdisc::MakeMultiShaderFile(multi), 1), EReadCode::kBadCount},
        {"MultiHeadCut", Cut(tavsdisc::MakeMultiShaderFile(MultiShaderSource{}), 1), EReadCode::kTruncated},
    };
}

class CorruptShaderFile : public ShaderTest, public testing::WithParamInterface<CorruptShader>
{
};

TEST_P(CorruptShaderFile, IsRefused)
{
    StartWith({Named("bad", GetParam().bytes)});
    // A refused file must leave neither a renderer shader nor a manager entry behind. There is no
    // Drop for it, so the empty map at teardown checks the second part.
    int before = EShader::GetLiveCount();
    EXPECT_EQ(Add("bad"), nullptr);
    EXPECT_EQ(EShader::GetLiveCount(), before);

    // The reader says why, on the file it was handed.
    MemoryFile file(GetParam().bytes);
    // The manager returns just null, so the file is read again directly to get at the reason. The
    // shader still has to be deleted after the failed load.
    auto* shader = new ERShader;
    EXPECT_FALSE(shader->LoadSized(file, file.GetLength()));
    shader->SafeDelete();
    EXPECT_EQ(file.GetReason().GetCode(), GetParam().why) << file.GetReason().GetText();
}

// The table is evaluated while the tests are registered, before any fixture exists, so
// CorruptShaders may build bytes but must not depend on a running manager.
INSTANTIATE_TEST_SUITE_P(Files, CorruptShaderFile, testing::ValuesIn(CorruptShaders()),
                         [](const testing::TestParamInfo<CorruptShader>& row) { return std::string(row.param.name); });

// The compiled text is compared byte for byte with what the writer makes from the same values, so
// the compiler adds no format of its own. A line starting with # is a comment, whereas # before a
// number in a texture line gives the id directly instead of a name.
TEST(ShaderText, CompilesPlainAndMultiShadersAndRefusesNonsense)
{
    const std::string plain = "# a water shader\n"
                              "shader\n"
                              "sort -2\n"
                              "colour0 0.5 0.5 1 1\n"
                              "pass\n"
                              "texture tex_a\n"
                              "passflags 0x48\n"
                              "scroll 0.1 0\n"
                              "pass\n"
                              "texture #0x1234\n";
    Bytes file;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileShaderText(plain, file, error)) << error;
    ShaderSource expected = OnePass("tex_a");
    expected.sortOffset = -2;
    // The text gives all four components, but just the first two are set here. The 1 1 at the end
    // of that line has to equal the writer's defaults.
    expected.material.colour0[0] = expected.material.colour0[1] = 0.5f;
    expected.passes[0].passFlags = 0x48;
    expected.passes[0].scroll[0] = 0.1f;
    expected.passes.emplace_back();
    expected.passes[1].textureId = 0x1234;
    EXPECT_EQ(file, tavsdisc::MakeShaderFile(expected));

    ASSERT_TRUE(
        tavsdisc::CompileShaderText("multishader timeofday\nblendtime 2\nstate 40 A\nstate 8 B\n", file, error));
    MultiShaderSource multi;
    multi.mode = 1;
    multi.blendTime = 2.0f;
    multi.states = {{40, Id("A")}, {8, Id("B")}};
    EXPECT_EQ(file, tavsdisc::MakeMultiShaderFile(multi));

    // In order: empty text, a pass before any shader line, a shader without a pass, a value that
    // is not a number, an unknown mode, an unknown keyword, and a state value of 300, which does
    // not fit in one byte.
    for (const char* bad : {"", "pass\n", "shader\n", "shader\npass\nblend x\n", "multishader sometimes\n",
                            "shader\npass\nwobble 3\n", "multishader weather\nstate 300 A\n"})
        EXPECT_FALSE(tavsdisc::CompileShaderText(bad, file, error)) << bad;
}

// Fixes the layout with literal bytes, because comparing the writer with itself would miss a
// change in format. The mode takes one byte, 2.0 follows as the big-endian float 40 00 00 00, then
// the count 2. All state values come next, 3 and 7, and after them all the ids, 4 bytes each with
// the high byte first.
TEST(ShaderFormat, MultiShaderPayloadBytes)
{
    MultiShaderSource multi;
    multi.mode = 1;
    multi.blendTime = 2.0f;
    multi.states = {{3, 0x11223344u}, {7, 0xAABBCCDDu}};
    const Bytes expected = {0x01, 0x40, 0x00, 0x00, 0x00, 0x02, 0x03, 0x07,
                            0x11, 0x22, 0x33, 0x44, 0xAA, 0xBB, 0xCC, 0xDD};
    EXPECT_EQ(tavsdisc::MakeMultiShaderPayload(multi), expected);
}

} // namespace
