/*
 * Drives the renderer's geometry paths and compares the GX calls they make, which a recording
 * backend turns into lines of text. Tests either call a drawing method directly or build command
 * records and let the renderer execute them. The same strip may be sent vertex by vertex, played
 * from a compiled display list, or blended on the processor first, depending on which data comes
 * with it. Compiled lists are also examined byte by byte.
 */
#include "render/console/exec/ENgcRenderer.h"

#include "engine/formats/graphics/ETexture.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "render/console/exec/ENgcRenderSwitches.h"
#include "render/context/EDL.h"
#include "render/context/EGEVert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

class Geometry : public testing::Test
{
protected:
    void SetUp() override
    {
        GXHostReset();
        GXHostSetBackend(&mRecording);
        ENgcRenderStateCache::ResetStacks();
        mRenderer = std::make_unique<ENgcRenderer>();
        Cache().InitToDefaults(640, 480);
        Cache().Apply(false);
        // Throws away the lines of the initial state, so that a test sees only what it caused
        // itself.
        mRecording.TakeLines();
    }
    void TearDown() override
    {
        // A global switch that one test turns on; cleared here so that it is off again even when
        // that test fails.
        ImproveMAKVisualsHack = 0;
        mRenderer.reset();
        GXHostReset();
        ENgcRenderStateCache::ResetStacks();
    }

    ENgcRenderStateCache& Cache() { return mRenderer->GetRenderStateCache(); }
    std::vector<std::string> Lines()
    {
        // Makes sure everything sent so far has reached the backend, and the line it adds itself
        // is then dropped. Taking the lines empties the recording, so a test that checks several
        // things has to keep the result of one call.
        GXDrawDone();
        std::vector<std::string> lines = mRecording.TakeLines();
        if (!lines.empty() && lines.back() == "GXDrawDone")
            lines.pop_back();
        return lines;
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& prefix)
    {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.compare(0, prefix.size(), prefix) == 0; });
    }
    static std::string Find(const std::vector<std::string>& lines, const std::string& prefix)
    {
        for (const std::string& l : lines)
        {
            if (l.compare(0, prefix.size(), prefix) == 0)
                return l;
        }
        // An empty answer makes a comparison fail with the expected line shown, and no separate
        // check for a missing call is needed.
        return "";
    }
    void Run(const std::vector<EDLEntry>& entries)
    {
        // The copy in the member gives the end command a place behind the records. Only the
        // entries are copied: the arrays they point to must live until the run is over.
        mEntries = entries;
        EDLEntry end{};
        end.op = DL_End;
        mEntries.push_back(end);
        mRenderer->Execute(mEntries.data());
    }

    GXRecordingBackend mRecording;
    std::unique_ptr<ENgcRenderer> mRenderer;
    std::vector<EDLEntry> mEntries;
};

class IndexWidth : public Geometry, public testing::WithParamInterface<std::pair<int, const char*>>
{
};

TEST_P(IndexWidth, FollowsTheVertexCount)
{
    const int n = GetParam().first;
    std::vector<float> pos(static_cast<std::size_t>(4 * n));
    std::vector<unsigned char> colours(static_cast<std::size_t>(4 * n));
    unsigned char list[64] = {};
    // When a display list is given, the blend data argument carries the list's size in bytes
    // instead of an address, here 64. Without a list the same argument is a real pointer to
    // weights.
    mRenderer->TriStripPacked(n, pos.data(), nullptr, colours.data(), nullptr,
                              reinterpret_cast<const unsigned char*>(std::uintptr_t{64}), list, false);
    const std::vector<std::string> lines = Lines();
    EXPECT_TRUE(Has(lines, std::string("GXSetVtxDesc attr=pos type=") + GetParam().second));
    EXPECT_TRUE(Has(lines, std::string("GXSetVtxDesc attr=clr0 type=") + GetParam().second));
    EXPECT_TRUE(Has(lines, "GXCallDisplayList list=set size=64"));
}

// The two counts on either side of the switch: 255 vertices already take 16-bit indices, although
// their highest index, 254, would still fit in a byte.
INSTANTIATE_TEST_SUITE_P(Geometry, IndexWidth,
                         testing::Values(std::make_pair(254, "index8"), std::make_pair(255, "index16")));

TEST_F(Geometry, WithoutAListEveryAttributeIsSentDirect)
{
    // Positions are four floats apart and the fourth is not sent. Each vertex goes out as
    // position, colour, then texture coordinates.
    const float pos[8] = {1, 2, 3, 0, 4, 5, 6, 0};
    const unsigned char colours[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const float uv[4] = {0.5f, 0.25f, 1, 0};
    mRenderer->TriStripPacked(2, pos, uv, colours, nullptr, nullptr, nullptr, false);
    EXPECT_EQ(Find(Lines(), "GXBegin"), "GXBegin primitive=strip format=7 vertices=2 [1 2 3 1 2 3 4 0.5 0.25 4 5 6 5 6 "
                                        "7 8 1 0]");
}

TEST_F(Geometry, AFloatListOfTenColouredTexturedVerticesTakesSixtyFourBytes)
{
    EDL list;
    float pos[40] = {};
    float uv[20] = {};
    unsigned char colours[40] = {};
    unsigned int size = 0;
    // The block belongs to the list passed in, so the test does not free it.
    unsigned char* block =
        ENgcRenderer::CreateGXDisplayList(&list, GX_TRIANGLESTRIP, 10, pos, uv, colours, nullptr, size, false);
    ASSERT_NE(block, nullptr);
    // A three-byte draw command and ten vertices of three one-byte indices make 33 bytes, which
    // are padded to the next multiple of 32.
    EXPECT_EQ(size, 64u);
    // The draw command, then position, colour and coordinate index of each
    // vertex, then padding.
    EXPECT_EQ(block[0], GX_TRIANGLESTRIP | 7);
    // The vertex count is 16 bits wide with its high byte first.
    EXPECT_EQ(block[1], 0);
    EXPECT_EQ(block[2], 10);
    for (int i = 0; i < 10; ++i)
    {
        for (int a = 0; a < 3; ++a)
            EXPECT_EQ(block[3 + 3 * i + a], i);
    }
    EXPECT_EQ(block[33], 0);
}

TEST_F(Geometry, AnIndexedListCountsTheTuplesItWrites)
{
    EDL list;
    float pos[16] = {};
    const unsigned short indices[6] = {0, 1, 2, 2, 1, 3};
    unsigned int size = 0;
    unsigned char* block = ENgcRenderer::CreateGXDisplayList(&list, GX_TRIANGLES, 6, indices, 4, pos, nullptr, nullptr,
                                                             nullptr, size, false);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[2], 6);
    // With positions alone each tuple is one byte, so the sixth follows the three-byte command at
    // offset 5 and holds the last index, 3. The count is that of the six indices, not of the four
    // vertices, and 3 + 6 = 9 bytes pad to 32.
    EXPECT_EQ(block[3 + 5], 3);
    EXPECT_EQ(size, 32u);
}

TEST_F(Geometry, AShortSkinnedListWritesEachVertexsPaletteMatrix)
{
    EDL list;
    const short pos[8] = {0, 0, 0, 2, 0, 0, 0, 1};
    unsigned int size = 0;
    unsigned char* block = ENgcRenderer::CreateGXDisplayList(&list, GX_TRIANGLESTRIP, 2, pos, nullptr, nullptr, nullptr,
                                                             size, false, true);
    ASSERT_NE(block, nullptr);
    // The fourth short of a position is its palette slot, and a matrix takes three rows of matrix
    // memory: slot 2 is written as 6 and slot 1 as 3. Each matrix byte comes before its vertex's
    // position index.
    EXPECT_EQ(block[3], 6);
    EXPECT_EQ(block[4], 0);
    EXPECT_EQ(block[5], 3);
    EXPECT_EQ(block[6], 1);
}

TEST_F(Geometry, NoListIsCompiledWithoutAnOwnerOrVertices)
{
    EDL list;
    float pos[4] = {};
    // Starts at something other than 0, to show that the size is cleared when no list is made.
    unsigned int size = 7;
    EXPECT_EQ(
        ENgcRenderer::CreateGXDisplayList(nullptr, GX_TRIANGLESTRIP, 1, pos, nullptr, nullptr, nullptr, size, false),
        nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(
        ENgcRenderer::CreateGXDisplayList(&list, GX_TRIANGLESTRIP, 0, pos, nullptr, nullptr, nullptr, size, false),
        nullptr);
}

// A skinned short strip: positions of four shorts whose fourth holds the
// palette slot, one weight byte a slot.
struct SkinnedStrip
{
    short pos[12] = {1, 2, 3, 0, 4, 5, 6, 1, 7, 8, 9, 2};
    // Each vertex gives its full weight of 255 to a single slot, the same one its fourth short
    // names, so blending here and drawing with the palette should agree.
    unsigned char blend[12] = {255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0};
    unsigned char list[64] = {};

    // The five-entry record with a command list and blend data present.
    std::vector<EDLEntry> Entries()
    {
        std::vector<EDLEntry> entries(5);
        EDLEntry* r = entries.data();
        r->op = DL_TriStripPackedInt;
        r->SetShort(3);
        r->SetWord(64);
        r->b1 = 2;
        r->SetU32(8, 4);
        // Pointers are stored at byte offsets that run on over the five entries; only the first
        // entry has an operation code. They point into this object, so it must outlive the run.
        r->SetPtr(12, pos);
        r->SetPtr(28, blend);
        r->SetPtr(36, list);
        return entries;
    }
};

TEST_F(Geometry, ASkinnedShortStripDrawsItsListWithThePalette)
{
    SkinnedStrip strip;
    Run(strip.Entries());
    const std::vector<std::string> lines = Lines();
    EXPECT_TRUE(Has(lines, "GXSetVtxDesc attr=pnmtxidx type=direct"));
    EXPECT_TRUE(Has(lines, "GXSetVtxDesc attr=pos type=index8"));
    EXPECT_TRUE(Has(lines, "GXLoadPosMtxImm slot=0"));
    // Matrices are numbered in steps of three, so slot 9 is the fourth one of the palette.
    EXPECT_TRUE(Has(lines, "GXLoadPosMtxImm slot=9"));
    EXPECT_TRUE(Has(lines, "GXCallDisplayList list=set size=64"));
    EXPECT_FALSE(Has(lines, "GXBegin"));
}

TEST_F(Geometry, InCreateAPersonASkinnedShortStripIsBlendedHere)
{
    ImproveMAKVisualsHack = 1;
    SkinnedStrip strip;
    // Palette slot 1 moves by 100 along x.
    Cache().modelMtx[1][0][3] = 100;
    Run(strip.Entries());
    const std::vector<std::string> lines = Lines();
    EXPECT_FALSE(Has(lines, "GXCallDisplayList"));
    // Only the second vertex uses slot 1, so only its x moves: 4 + 100 = 104. The positions are
    // now sent directly and the compiled list is left alone.
    EXPECT_EQ(Find(lines, "GXBegin"), "GXBegin primitive=strip format=3 vertices=3 [1 2 3 104 5 6 7 8 9]");
    // The hardware then applies the view alone.
    EXPECT_FLOAT_EQ(Cache().modelMtx[1][0][3], 0);
}

TEST_F(Geometry, AFloatStripWithBlendDataAndNoListIsBlendedHere)
{
    const float pos[8] = {1, 2, 3, 0, 4, 5, 6, 0};
    const unsigned char blend[8] = {255, 0, 0, 0, 0, 0, 0, 0};
    Cache().modelMtx[0][0][3] = 10;
    mRenderer->TriStripPacked(2, pos, nullptr, nullptr, nullptr, blend, nullptr, false);
    // The vertex of four zero weights lands at the origin.
    EXPECT_EQ(Find(Lines(), "GXBegin"), "GXBegin primitive=strip format=7 vertices=2 [11 2 3 0 0 0]");
}

TEST_F(Geometry, ANormalBlendedToZeroLengthIsSentAsZero)
{
    const float pos[4] = {0, 0, 0, 0};
    const signed char normals[4] = {127, 0, 0, 0};
    // Equal weights of 128 on opposite directions add up to a zero vector, which has no length to
    // divide by. The expected result is plain zeros.
    const unsigned char blend[4] = {128, 128, 0, 0};
    // Slot 1 turns the normal round: the two halves cancel.
    for (int i = 0; i < 3; ++i)
        Cache().modelMtx[1][i][i] = -1;
    mRenderer->TriStripPacked(1, pos, nullptr, nullptr, normals, blend, nullptr, false);
    EXPECT_EQ(Find(Lines(), "GXBegin"), "GXBegin primitive=strip format=7 vertices=1 [0 0 0 0 0 0]");

    // With all the weight on the unchanged slot 0 the normal comes through as it was, 127 along x.
    const unsigned char whole[4] = {255, 0, 0, 0};
    mRenderer->TriStripPacked(1, pos, nullptr, nullptr, normals, whole, nullptr, false);
    EXPECT_EQ(Find(Lines(), "GXBegin"), "GXBegin primitive=strip format=7 vertices=1 [0 0 0 127 0 0]");
}

struct MorphRecord
{
    short src[4] = {};
    // The fourth short of a delta picks its weight: this one uses weight 1, the next weight 0 and
    // the last weight 2.
    short delta0[4] = {10, 0, 0, 1};
    short delta1[4] = {0, 0, 0, 0};
    short delta2[4] = {0, 4, 0, 2};
    short base[4] = {100, 200, 300, 0};

    std::vector<EDLEntry> Entries()
    {
        std::vector<EDLEntry> entries(4);
        EDLEntry* r = entries.data();
        r->op = DL_VertexMorph;
        r->SetShort(1);
        r->SetPtr(8, src);
        r->SetPtr(12, delta0);
        r->SetPtr(16, delta1);
        r->SetPtr(20, delta2);
        r->SetPtr(24, base);
        // A second command behind the four-entry record, which runs only if the renderer steps
        // over exactly that record.
        EDLEntry save{};
        save.op = DL_SaveState;
        entries.push_back(save);
        return entries;
    }
};

TEST_F(Geometry, VertexMorphAddsWeightedDeltasToTheBase)
{
    MorphRecord m;
    float weights[24] = {};
    weights[1] = 0.5f;
    weights[2] = 2.0f;
    mRenderer->VertexMorphWeightsList(weights);
    Run(m.Entries());
    // Base plus weighted deltas: 100 + 10 * 0.5 = 105 and 200 + 4 * 2 = 208. No delta touches z,
    // so it stays 300.
    EXPECT_EQ(m.src[0], 105);
    EXPECT_EQ(m.src[1], 208);
    EXPECT_EQ(m.src[2], 300);
}

TEST_F(Geometry, VertexMorphWithMorphingOffLeavesTheTargetAndSkipsItsRecord)
{
    MorphRecord m;
    mRenderer->SetVertexMorphing(false);
    Run(m.Entries());
    // Nothing is written to the target, not even the base position, yet the command after the
    // record still runs.
    EXPECT_EQ(m.src[0], 0);
    EXPECT_EQ(mRenderer->GetHandlerRuns(DL_SaveState), 1u);
}

TEST_F(Geometry, ParticleListEndOfNoneFreesTheBufferAndDrawsNothing)
{
    ASSERT_NE(mRenderer->ParticleListBegin(4, 0), nullptr);
    mRenderer->ParticleListEnd(0);
    EXPECT_EQ(mRenderer->GetParticleBuffer(), nullptr);
    EXPECT_FALSE(Has(Lines(), "GXBegin"));
}

TEST_F(Geometry, ParticlesDrawAQuadEachAndNeverMoreThanTheBufferHolds)
{
    auto* buffer = static_cast<unsigned char*>(mRenderer->ParticleListBegin(1, 0));
    ASSERT_NE(buffer, nullptr);
    // A particle is 64 bytes that mix floats and integers. Words 4 and 5 are the distances from
    // the centre to the edges, so the first corner lies at (-1, -2).
    float f[16] = {};
    f[4] = 1;
    f[5] = 2;
    std::int32_t w[16];
    // Copies the floats bit for bit, after which the colour words are set as integers.
    std::memcpy(w, f, sizeof(f));
    w[8] = 255;
    w[11] = 127;
    std::memcpy(buffer, w, 64);
    // Claims five particles in a buffer made for one, so a single quad of four vertices is drawn.
    // Its alpha is doubled on the way, from 127 to 254.
    mRenderer->ParticleListEnd(5);
    const std::string draw = Find(Lines(), "GXBegin");
    EXPECT_EQ(draw.rfind("GXBegin primitive=quads format=7 vertices=4 [-1 -2 0 255 0 0 254 0 0", 0), 0u) << draw;
    EXPECT_EQ(mRenderer->GetParticleBuffer(), nullptr);
}

TEST_F(Geometry, VertexStripsAreSkippedUnderTheirModeBitAndShortLineStripsDrawNothing)
{
    EGEVert verts[3] = {};
    Cache().geometryModes = ENgcRenderer::kGeomNoVertStrips;
    mRenderer->TriStrip(verts, 3);
    // One vertex makes no line, so this draws nothing whatever the mode bits are.
    mRenderer->LineStrip(verts, 1);
    EXPECT_FALSE(Has(Lines(), "GXBegin"));
    Cache().geometryModes = 0;
    verts[1].position = EVec4(1, 2, 3, 1);
    // Too large for a byte; it is sent as 255.
    verts[1].colour[0] = 0x1FF;
    mRenderer->LineStrip(verts, 2);
    EXPECT_EQ(Find(Lines(), "GXBegin"), "GXBegin primitive=linestrip format=2 vertices=2 [0 0 0 0 0 0 0 1 2 3 255 0 0 "
                                        "0]");
}

} // namespace

namespace
{

TEST_F(Geometry, ScreenTrianglesNeedAStageZeroTextureAndRestoreTheFrameState)
{
    const float pos[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    std::vector<EDLEntry> entries(3);
    entries[0].op = DL_NgcScreenTriList;
    entries[0].SetWord(3);
    entries[0].SetPtr(8, pos);
    // No texture is selected yet, so the record is passed over. The same entries draw once stage 0
    // has one.
    Run(entries);
    EXPECT_FALSE(Has(Lines(), "GXBegin"));

    ETexture texture;
    mRenderer->SetTexture(&texture, 0);
    // A viewport unlike the full screen, so that both the change for the draw and the return to it
    // afterwards can be seen.
    Cache().viewport = ENgcRSViewport{5, 5, 50, 50, 0, 1};
    Cache().SetModified(ENgcRenderStateCache::kViewport);
    Cache().Apply(false);
    // Drops the lines of the viewport just applied, leaving only those of the draw to check.
    Lines();
    Run(entries);
    const std::vector<std::string> lines = Lines();
    EXPECT_TRUE(Has(lines, "GXSetViewport left=0 top=0 width=640 height=480"));
    EXPECT_EQ(Find(lines, "GXBegin"), "GXBegin primitive=triangles format=2 vertices=3 [0 0 0 1 0 0 0 1 0]");
    // The draw replaces the viewport, projection and current matrix for its own use, so all three
    // are checked for their values from before it.
    EXPECT_FLOAT_EQ(Cache().viewport.left, 5);
    EXPECT_EQ(Cache().projectionMode, ENgcRenderStateCache::kPerspective);
    EXPECT_EQ(Cache().GetCurrentMtx(), GX_PNMTX4);
    // The texture is a local, so the renderer must stop pointing at it before it is destroyed.
    mRenderer->SetTexture(nullptr, 0);
}

} // namespace
