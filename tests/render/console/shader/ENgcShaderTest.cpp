// Shaders: the update list, flip-book and scrolling animation, selection
// through the console context and its cache, cloning and the shadow alpha.
#include "render/console/shader/ENgcShader.h"

#include "engine/core/EGraphics.h"
#include "engine/formats/graphics/ETexture.h"
#include "platform/gx/GXBackend.h"
#include "render/console/context/ENgcRC.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/console/state/ENgcRenderStateCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{

// Shaders made here come from plain new and are deleted through their base. Deletion matters
// beyond memory: it also takes an animated shader off the shared update list.
struct ShaderDeleter
{
    void operator()(EShader* shader) const { delete shader; }
};
using Shader = std::unique_ptr<EShader, ShaderDeleter>;

// A failed Create is reported but does not stop the test, so the caller gets a shader object
// either way.
Shader Make(EShaderDef def)
{
    auto* shader = new ENgcShader;
    EXPECT_TRUE(shader->Create(def));
    return Shader(shader);
}

// Keeps passCount and the size of the passes vector in step, so tests can fill in passes[0] up to
// passes[passes - 1] without resizing.
EShaderDef Def(std::uint32_t flags, int passes = 1)
{
    EShaderDef def;
    def.flags = flags;
    def.passCount = static_cast<std::uint8_t>(passes);
    def.passes.resize(static_cast<std::size_t>(passes));
    return def;
}

// The update list and the record of the last selected shader are static and outlive a test. The
// fixture clears that record on both sides of a test and notes the list size at the start, so list
// checks are made relative to mListed rather than to zero.
class Shaders : public testing::Test
{
protected:
    void SetUp() override
    {
        EShader::DirtyShader();
        mListed = EShader::GetUpdateListSize();
    }
    void TearDown() override { EShader::DirtyShader(); }
    int mListed = 0;
};

struct ListCase
{
    const char* name;
    std::uint32_t flags;
    bool listed;
};

class UpdateList : public Shaders, public testing::WithParamInterface<ListCase>
{
};

TEST_P(UpdateList, OnlyAnimatedShadersJoinUntilTheyGo)
{
    Shader shader = Make(Def(GetParam().flags));
    EXPECT_EQ(shader->GetShaderUpdate() != nullptr, GetParam().listed);
    EXPECT_EQ(EShader::GetUpdateListSize(), mListed + (GetParam().listed ? 1 : 0));
    // Destroying the shader must unlink it; a leftover entry would be visited by a later
    // UpdateAll.
    shader.reset();
    EXPECT_EQ(EShader::GetUpdateListSize(), mListed);
}

// 0x84000000 is the Scrolling and FlipBook bits combined, and it still adds just one entry to the
// list. The hold bit without a flip-book gives nothing to animate, so that shader stays off the
// list.
INSTANTIATE_TEST_SUITE_P(Flags, UpdateList,
                         testing::Values(ListCase{"Plain", 0, false}, ListCase{"HeldOnly", 0x02000000, false},
                                         ListCase{"Lit", 0x00000008, false}, ListCase{"Scrolling", 0x80000000, true},
                                         ListCase{"FlipBook", 0x04000000, true}, ListCase{"Both", 0x84000000, true}),
                         [](const testing::TestParamInfo<ListCase>& row) { return std::string(row.param.name); });

TEST_F(Shaders, AFlipBookAdvancesAStepEveryThreeUpdatesAndWraps)
{
    ETexture frames[4];
    // The tables are handed over by pointer. They are declared before the shader and so are
    // destroyed after it.
    ETexture* frameTable[4] = {&frames[0], &frames[1], &frames[2], &frames[3]};
    std::uint8_t sequence[4] = {0, 1, 2, 3};
    EShaderDef def = Def(EShaderDef::kFlagSequence, 2);
    def.passes[0].sequenceTextures = frameTable;
    def.passes[0].sequence = sequence;
    def.passes[0].sequenceTextureCount = 4;
    def.passes[0].framesPerImage = 3;
    def.passes[0].sequenceLength = 4;
    Shader shader = Make(def);
    std::vector<int> positions;
    for (int i = 0; i < 12; ++i)
    {
        EShader::UpdateAll(1.0f / 60);
        positions.push_back(shader->GetSequencePosition());
    }
    // With three frames per image, the changes fall on updates 3, 6, 9 and 12. The last one runs
    // past position 3 and wraps to 0.
    EXPECT_EQ(positions, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0}));
    // Whatever the pass, a flip-book shows the first pass's frame.
    EXPECT_EQ(shader->GetTexture(1), &frames[0]);
    // Two updates after the wrap are not enough for a step, so frame 0 stays; the third brings
    // frame 1.
    EShader::UpdateAll(1.0f / 60);
    EShader::UpdateAll(1.0f / 60);
    EXPECT_EQ(shader->GetTexture(0), &frames[0]);
    EShader::UpdateAll(1.0f / 60);
    EXPECT_EQ(shader->GetTexture(0), &frames[1]);
    // Updates with no elapsed time do not move the sequence, however many there are.
    for (int i = 0; i < 10; ++i)
        shader->Update(0.0f);
    EXPECT_EQ(shader->GetSequencePosition(), 1);
    // Held, it stays.
    shader->SetSurfaceProperty(EShaderDef::kFlagStopSequence);
    for (int i = 0; i < 6; ++i)
        shader->Update(1.0f);
    EXPECT_EQ(shader->GetSequencePosition(), 1);
}

TEST_F(Shaders, ScrollingOffsetsWrapIntoPlusMinusOne)
{
    EShaderDef def = Def(EShaderDef::kFlagScrolls, 4);
    for (EShaderRenderPassDef& pass : def.passes)
    {
        pass.option |= EShaderRenderPassDef::kOptionScrolls;
        pass.scroll[0] = 0.5f;
        pass.scroll[1] = -1.5f;
    }
    // Pass 1 keeps its scroll speeds but loses the option bit, which shows that the bit and not
    // the speed decides.
    def.passes[1].option = 0;
    Shader shader = Make(def);
    float* offsets = shader->GetShaderUpdate()->offsets[0];
    // Starting at 0.9 forces a wrap on the first update: 0.9 + 0.5 * 0.5 is 1.15, which becomes
    // 0.15. The other axis goes to -0.75, then to -1.5, which wraps to -0.5.
    offsets[0] = 0.9f;
    shader->Update(0.5f);
    EXPECT_NEAR(shader->GetScrollOffset(0)[0], 0.15f, 1e-6f);
    EXPECT_NEAR(shader->GetScrollOffset(0)[1], -0.75f, 1e-6f);
    shader->Update(0.5f);
    EXPECT_NEAR(shader->GetScrollOffset(0)[1], -0.5f, 1e-6f);
    // A pass without its scroll bit keeps still.
    EXPECT_EQ(shader->GetScrollOffset(1)[0], 0.0f);
    // Pass 2 started at 0 and has had two updates of 0.5 at speed 0.5, so it stands at 0.5 without
    // a wrap.
    EXPECT_NEAR(shader->GetScrollOffset(2)[0], 0.5f, 1e-6f);
    // The record has three passes: the fourth does not scroll.
    EXPECT_EQ(shader->GetScrollOffset(3), nullptr);
    // A frame time that is not a number does not hang the wrap.
    shader->Update(1e30f);
    // The step just added is about 5e29, where subtracting 1 no longer changes a float. A wrap
    // that went down by ones would never finish, so the result only has to end up in range.
    EXPECT_LE(shader->GetScrollOffset(0)[0], 1.0f);
    EXPECT_GE(shader->GetScrollOffset(0)[0], -1.0f);
}

// Counts the Texture calls and passes them on, so the renderer still builds its layers as usual.
// The count is how the selection tests tell a real selection from one the cache skipped.
class CountingContext : public ENgcRC
{
public:
    using ENgcRC::ENgcRC;
    void Texture(ETexture* texture, int stage) override
    {
        ++textures;
        ENgcRC::Texture(texture, stage);
    }
    int textures = 0;
};

class Selection : public Shaders
{
protected:
    void SetUp() override
    {
        Shaders::SetUp();
        GXHostReset();
        ENgcRenderStateCache::ResetStacks();
        mRenderer = std::make_unique<ENgcRenderer>();
        mContext = std::make_unique<CountingContext>(*mRenderer);
    }
    void TearDown() override
    {
        // The context was built on a reference to the renderer and has to go first.
        mContext.reset();
        mRenderer.reset();
        GXHostReset();
        Shaders::TearDown();
    }
    std::unique_ptr<ENgcRenderer> mRenderer;
    std::unique_ptr<CountingContext> mContext;
};

TEST_F(Selection, TheSameShaderTwiceIssuesItsTexturesOnceUntilDirtied)
{
    Shader shader = Make(Def(0, 2));
    Shader other = Make(Def(0, 1));
    // A two-pass shader issues one texture per pass and leaves two layers in the renderer.
    shader->Select(mContext.get(), 0);
    EXPECT_EQ(mContext->textures, 2);
    EXPECT_EQ(mRenderer->GetLayerCount(), 2);
    // Another context's shader reaches the renderer behind the cache's back.
    mRenderer->SetShader(other.get(), 0);
    shader->Select(mContext.get(), 0);
    EXPECT_EQ(mContext->textures, 2);
    EXPECT_EQ(mRenderer->GetLayerCount(), 1);
    EShader::DirtyShader();
    shader->Select(mContext.get(), 0);
    EXPECT_EQ(mContext->textures, 4);
    EXPECT_EQ(mRenderer->GetLayerCount(), 2);
    // The shadow mask skips the cache and selects no texture.
    shader->SelectForShadowMask(mContext.get());
    // The mask pass makes one Texture call of its own, taking the count from 4 to 5, and leaves
    // the record of the last shader as it was.
    EXPECT_EQ(mContext->textures, 5);
    EXPECT_EQ(EShader::m_gLastShaderSet, shader.get());
}

TEST_F(Selection, AShaderRemadeAtTheSameAddressIsSelected)
{
    // Placement new in one buffer guarantees that both shaders get the same address, which the
    // heap would not.
    alignas(EShader) unsigned char memory[sizeof(ENgcShader)];
    EShaderDef def = Def(0, 1);
    auto* first = ::new (memory) ENgcShader;
    first->Create(def);
    first->Select(mContext.get(), 0);
    EXPECT_EQ(mContext->textures, 1);
    // The destructor has to clear the last-shader record. If it stayed, it would equal the address
    // of the second shader, whose Select would be skipped as a repeat and leave the count at 1.
    first->~ENgcShader();
    EXPECT_EQ(EShader::m_gLastShaderSet, nullptr);
    EXPECT_FALSE(first->IsValid());
    auto* second = ::new (memory) ENgcShader;
    second->Create(def);
    second->Select(mContext.get(), 0);
    EXPECT_EQ(mContext->textures, 2);
    // The memory belongs to the stack, so the destructor is called by hand and nothing is deleted.
    second->~ENgcShader();
}

TEST_F(Selection, TheContextIgnoresADestroyedShader)
{
    Shader live = Make(Def(0, 2));
    alignas(EShader) unsigned char memory[sizeof(ENgcShader)];
    // The two shaders differ in their pass count, so the layer count tells which one the renderer
    // holds: 2 for the live one, 1 if the destroyed one had got through.
    EShaderDef one = Def(0, 1);
    auto* gone = ::new (memory) ENgcShader;
    gone->Create(one);
    gone->~ENgcShader();
    mContext->Shader(live.get(), 0);
    mContext->Shader(gone, 0);
    EXPECT_EQ(mRenderer->GetLayerCount(), 2);
}

TEST(ShaderAlpha, TheShadowAlphaIsScaledTo127AndClamped)
{
    const struct
    {
        // The value is limited to 0 to 1, scaled by 127 and cut to an integer: 0.5 gives 63.5 and
        // so 63, while 2.0 is held at 127 and -1.0 at 0.
        float alpha;
        int expected;
    } cases[] = {{2.0f, 127}, {-1.0f, 0}, {0.5f, 63}, {1.0f, 127}, {0.0f, 0}};
    for (const auto& c : cases)
    {
        // The setter is static and writes to the global renderer, so the value stays after the
        // test; the last case leaves it at 0.
        ENgcShader::SetShadowAlpha(c.alpha);
        EXPECT_EQ(_ngcRenderer.GetShadowAlpha(), c.expected) << c.alpha;
    }
}

TEST_F(Shaders, TheConsoleClearsItsOwnRenderFlagsAndAlphaPassesAreFound)
{
    EShaderDef def = Def(0, 1);
    // Create clears bits 5 to 8 and keeps the low five, so 0x1FF becomes 0x1F.
    def.word2 = 0x1FF;
    def.passes[0].passFlags = EShaderRenderPassDef::kPassBlend;
    def.passes[0].blendMode = 0x44;
    Shader shader = Make(def);
    EXPECT_EQ(shader->GetDef().word2, 0x1Fu);
    EXPECT_TRUE(shader->IsAlphaShader());
    shader->GetMutableDef().passes[0].blendMode = 0x6A; // D reads the destination
    EXPECT_TRUE(shader->IsAlphaShader());
    // This value differs from 0x6A only in bit 0x40, and without that bit the pass no longer
    // counts as alpha.
    shader->GetMutableDef().passes[0].blendMode = 0x2A; // source colour only
    EXPECT_FALSE(shader->IsAlphaShader());
    // 0x48 has the 0x40 bit again, but with the blend flag cleared on the next line the blend mode
    // is not considered.
    shader->GetMutableDef().passes[0].blendMode = 0x48;
    shader->GetMutableDef().passes[0].passFlags = 0;
    EXPECT_FALSE(shader->IsAlphaShader());
    shader->ClearZTest();
    EXPECT_EQ(shader->GetDef().passes[0].option & EShaderRenderPassDef::kOptionDepthCompare, 0);
}

TEST_F(Shaders, ACloneHasItsOwnRecordAndTheFrameState)
{
    ETexture frame;
    ETexture* frames[1] = {&frame};
    std::uint8_t sequence[2] = {0, 0};
    EShaderDef def = Def(EShaderDef::kFlagSequence | EShaderDef::kFlagScrolls, 1);
    def.passes[0].sequenceTextures = frames;
    def.passes[0].sequence = sequence;
    def.passes[0].sequenceTextureCount = 1;
    def.passes[0].framesPerImage = 1;
    // One update takes this two-step sequence from position 0 to 1, so a clone that started afresh
    // would be told apart by its position.
    def.passes[0].sequenceLength = 2;
    Shader shader = Make(def);
    shader->Update(1.0f);
    // The clone is a separate object that the caller must delete. It needs its own update record
    // because each shader takes its entry off the list when it goes; hence the list holds two more
    // than at the start.
    Shader copy(shader->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsValid());
    EXPECT_EQ(copy->GetSequencePosition(), 1);
    ASSERT_NE(copy->GetShaderUpdate(), nullptr);
    EXPECT_NE(copy->GetShaderUpdate(), shader->GetShaderUpdate());
    EXPECT_EQ(EShader::GetUpdateListSize(), mListed + 2);
}

} // namespace
