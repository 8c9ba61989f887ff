/*
 * Drives the console context against a recording graphics backend and checks which calls draw or
 * set state at once and which leave records in a display list. The fixture builds one renderer and
 * opens a context on it in immediate or retained mode. Results are then read from the context's
 * own list, from the lists the device ran, from the renderer's state and from the text lines of
 * the backend. Reading the lines also empties them, so a test that wants only later output reads
 * once beforehand and drops the result.
 */
#include "render/console/context/ENgcRC.h"

#include "engine/formats/graphics/ETexture.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/context/EGEVert.h"
#include "tests/render/context/ListKeepingDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{

// Holds one renderer and at most one open context. The device and the recording backend are
// declared first, so they are destroyed last and outlive both.
class ConsoleContext : public testing::Test
{
protected:
    void SetUp() override
    {
        GXHostReset();
        GXHostSetBackend(&mRecording);
        ENgcRenderStateCache::ResetStacks();
        mRenderer = std::make_unique<ENgcRenderer>();
        mRenderer->GetRenderStateCache().InitToDefaults(640, 480);
        mRenderer->GetRenderStateCache().Apply(false);
        // The set-up has sent state of its own by now. Dropping those lines lets a test's first
        // reading start with its own calls.
        mRecording.TakeLines();
    }
    void TearDown() override
    {
        // The context was built on a reference to the renderer, so it has to go first. The host is
        // reset while mRecording still exists, because members are destroyed only after TearDown.
        mRc.reset();
        mRenderer.reset();
        GXHostReset();
        ENgcRenderStateCache::ResetStacks();
    }
    ENgcRC& Open(RCMode mode)
    {
        // A second Open destroys the context of the first, and references to that one go stale. A
        // list that is still wanted must be detached before then.
        mRc = std::make_unique<ENgcRC>(*mRenderer);
        mRc->Init(mode);
        return *mRc;
    }
    std::vector<std::string> Lines()
    {
        // The call leaves a line of its own, so a reading with no other output is the single line
        // "GXDrawDone" and not an empty vector.
        GXDrawDone();
        return mRecording.TakeLines();
    }
    // Only the start of a line is compared, so a test can leave out the trailing arguments. A line
    // shorter than the prefix simply does not match.
    static bool Has(const std::vector<std::string>& lines, const std::string& prefix)
    {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.compare(0, prefix.size(), prefix) == 0; });
    }
    // Reads the list of the open context, so Open must have been called, and the pointer must not
    // be kept past the next Open.
    const EDLEntry* First() const { return mRc->GetDisplayList()->GetStart(); }

    ListKeepingDevice mDevice;
    GXRecordingBackend mRecording;
    std::unique_ptr<ENgcRenderer> mRenderer;
    std::unique_ptr<ENgcRC> mRc;
};

TEST_F(ConsoleContext, AnImmediateVertexStripDrawsAtOnceAndRecordsNothing)
{
    ENgcRC& rc = Open(RC_IMMEDIATE);
    EGEVert verts[3] = {};
    rc.TriStrip(verts, 3);
    EXPECT_FALSE(rc.HasCommands());
    // The strip reaches the backend without a list being handed to the device. The list's vertex
    // count still rises by three, although it holds no commands.
    EXPECT_EQ(mDevice.GetExecuted(), 0);
    EXPECT_TRUE(Has(Lines(), "GXBegin primitive=strip format=2 vertices=3"));
    EXPECT_EQ(rc.GetDisplayList()->GetVertexCount(), 3);
}

TEST_F(ConsoleContext, ARetainedVertexStripIsRecorded)
{
    ENgcRC& rc = Open(RC_RETAINED);
    EGEVert verts[3] = {};
    rc.TriStrip(verts, 3);
    EXPECT_EQ(First()->op, DL_TriStrip);
    EXPECT_FALSE(Has(Lines(), "GXBegin"));
}

TEST_F(ConsoleContext, AnImmediateLineStripRunsAsItsCommandEnds)
{
    ENgcRC& rc = Open(RC_IMMEDIATE);
    EGEVert verts[2] = {};
    rc.LineStrip(verts, 2);
    // Unlike the vertex strip above, a line strip in immediate mode does pass through a list: it
    // is recorded, then run by the device before the call returns. The device keeps what it ran,
    // which is why the record can still be read here.
    ASSERT_EQ(mDevice.GetRan().size(), 1u);
    EXPECT_EQ(mDevice.GetRan()[0]->GetStart()->op, DL_LineStrip);
    // The context starts again on an empty list.
    EXPECT_FALSE(rc.HasCommands());
    EXPECT_FALSE(rc.IsTerminated());
}

TEST_F(ConsoleContext, AStaleTextureChangesNothing)
{
    ENgcRC& rc = Open(RC_IMMEDIATE);
    // Raw storage lets the test run the destructor by hand and keep the address. A plain local
    // would be destroyed a second time at the end of its scope.
    alignas(ETexture) unsigned char storage[sizeof(ETexture)];
    auto* stale = new (storage) ETexture;
    stale->~ETexture();
    rc.Texture(stale, 0);
    EXPECT_EQ(mRenderer->GetCurrentTexture(0), nullptr);
    EXPECT_EQ(mRenderer->GetStagesWithTexture(), 0);

    ETexture live;
    rc.Texture(&live, 0);
    EXPECT_EQ(mRenderer->GetCurrentTexture(0), &live);
    // Null is the way to empty a stage: stage 0 goes from the live texture back to none.
    rc.Texture(nullptr, 0);
    EXPECT_EQ(mRenderer->GetCurrentTexture(0), nullptr);
}

TEST_F(ConsoleContext, TheAlphaReferenceIsClampedToAByte)
{
    ENgcRC& rc = Open(RC_IMMEDIATE);
    // Scaled to a byte, -0.2 would fall below 0 and 1.5 would give about 382, so they end at 0 and
    // 255. Compare number 4 arrives as GX_EQUAL.
    rc.AlphaTest(true, 4, -0.2f, 0);
    EXPECT_EQ(mRenderer->GetRenderStateCache().GetAlphaCompare().ref0, 0);
    EXPECT_EQ(mRenderer->GetRenderStateCache().GetAlphaCompare().comp0, GX_EQUAL);
    rc.AlphaTest(true, 4, 1.5f, 0);
    EXPECT_EQ(mRenderer->GetRenderStateCache().GetAlphaCompare().ref0, 255);
    EXPECT_FALSE(rc.HasCommands());
}

TEST_F(ConsoleContext, StateCallsRunAtOnceInARetainedContextToo)
{
    ENgcRC& rc = Open(RC_RETAINED);
    // Mode bit 0x4 turns into back-face culling and compare number 2 into GX_LEQUAL. Both are read
    // from the state cache while the context is still open, so no replay is needed for them to
    // take effect.
    rc.SetGeometryModes(0x4);
    rc.ZTest(true, 2, 1, 0);
    EXPECT_EQ(mRenderer->GetRenderStateCache().cullMode, GX_CULL_BACK);
    EXPECT_EQ(mRenderer->GetRenderStateCache().GetZMode(), (ENgcRSZMode{1, GX_LEQUAL, 0}));
    EXPECT_FALSE(rc.HasCommands());
}

TEST_F(ConsoleContext, VertexMorphSyncNeedsAllFourDestinations)
{
    ENgcRC& rc = Open(RC_RETAINED);
    short src[16];
    for (int i = 0; i < 16; ++i)
        src[i] = static_cast<short>(i + 1);
    short d0[16] = {}, d1[16] = {}, d3[16] = {};
    // One null destination stops the whole call: even d3, which is a valid array, stays zero, and
    // no record is added.
    short* partial[4] = {d0, d1, nullptr, d3};
    rc.VertexMorphAndSyncCache(4, src, partial);
    EXPECT_FALSE(rc.HasCommands());
    EXPECT_EQ(d3[0], 0);

    short d2[16] = {};
    short* all[4] = {d0, d1, d2, d3};
    rc.VertexMorphAndSyncCache(4, src, all);
    // Four vertices of four shorts are 32 bytes. The data is in the destination as soon as the
    // call returns, even in retained mode, and a record is added as well, with the count and, at
    // offset 24, the last destination.
    EXPECT_EQ(std::memcmp(d3, src, 32), 0);
    EXPECT_EQ(First()->op, DL_VertexMorph);
    EXPECT_EQ(First()->Short(), 4u);
    EXPECT_EQ(First()->Ptr<short>(24), d3);
}

TEST_F(ConsoleContext, AShortCallerListOfTwoVerticesRecordsNothing)
{
    ENgcRC& rc = Open(RC_RETAINED);
    short pos[12] = {};
    unsigned char list[32] = {};
    // A triangle strip needs three vertices, so a count of 2 is dropped. With 3 the caller's list
    // is recorded along with its format number 4 and its size of 32 bytes.
    rc.TriStripDLRef(list, 32, 4, 2, pos, 0, static_cast<const short*>(nullptr), 0, nullptr, 0, nullptr, false, false);
    EXPECT_FALSE(rc.HasCommands());
    rc.TriStripDLRef(list, 32, 4, 3, pos, 0, static_cast<const short*>(nullptr), 0, nullptr, 0, nullptr, false, true);
    EXPECT_EQ(First()->op, DL_NgcGXDisplayListInt);
    EXPECT_EQ(First()->b1, 4);
    EXPECT_EQ(First()->U32(32), 32u);
}

TEST_F(ConsoleContext, ARetainedFloatStripIsCopiedAndCompiled)
{
    ENgcRC& rc = Open(RC_RETAINED);
    float pos[40] = {};
    float uv[20] = {};
    unsigned char colours[40] = {};
    // A marker in the second vertex: finding 7 at a different address proves that the positions
    // were copied and not just pointed to.
    pos[4] = 7;
    rc.TriStrip(10, pos, uv, colours, nullptr, nullptr, nullptr, false);
    const EDLEntry* e = First();
    ASSERT_EQ(e->op, DL_TriStripPacked);
    EXPECT_EQ(e->Word(), 10u);
    EXPECT_NE(e->Ptr<const float>(8), pos);
    EXPECT_EQ(e->Ptr<const float>(8)[4], 7);
    // The arrays share one block, each on 32 bytes.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(e->Ptr<const float>(8)) % 32, 0u);
    // Ten positions of four floats take 160 bytes, already a multiple of 32, so the next array
    // follows without padding.
    EXPECT_EQ(e->Ptr<const unsigned char>(12) - e->Ptr<const unsigned char>(8), 160);
    ASSERT_NE(e->Ptr<const unsigned char>(28), nullptr);
    // The size of the compiled list in bytes. Such lists are sized in steps of 32: ten vertices
    // with three arrays take 64 here, while three vertices with positions alone take 32 in the
    // triangle list test.
    EXPECT_EQ(e->U32(24), 64u);
    EXPECT_EQ(rc.GetDisplayList()->GetVertexCount(), 10);
}

TEST_F(ConsoleContext, ARetainedListReplaysThroughTheExecutor)
{
    ENgcRC& rc = Open(RC_RETAINED);
    float pos[12] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0};
    rc.TriStrip(3, pos, nullptr, nullptr, nullptr, nullptr, nullptr, false);
    // The list is ended first, then detached, so that the unique_ptr owns it when the second Open
    // destroys the context that recorded it.
    rc.Terminate();
    std::unique_ptr<EDL> list(rc.DetachDisplayList());
    // Drains what recording may have sent, so the lines checked below come from the replay.
    Lines();

    ENgcRC& now = Open(RC_IMMEDIATE);
    now.DisplayList(list.get());
    const std::vector<std::string> lines = Lines();
    EXPECT_TRUE(Has(lines, "GXSetVtxDesc attr=pos type=index8"));
    EXPECT_TRUE(Has(lines, "GXCallDisplayList"));
}

TEST_F(ConsoleContext, ClearXFBFillsWithVideoBlack)
{
    // The buffer is two bytes longer than the size passed, and the 0xAA bytes at its end show that
    // the fill stops exactly there.
    unsigned char buffer[10];
    std::memset(buffer, 0xAA, sizeof(buffer));
    ClearXFB(buffer, 8);
    const unsigned char expected[10] = {0x10, 0x80, 0x10, 0x80, 0x10, 0x80, 0x10, 0x80, 0xAA, 0xAA};
    EXPECT_EQ(std::memcmp(buffer, expected, sizeof(buffer)), 0);
}

} // namespace

namespace
{

TEST_F(ConsoleContext, AShortTriangleListIsCopiedAndReplaysFromItsCompiledList)
{
    ENgcRC& rc = Open(RC_RETAINED);
    // Three vertices of four shorts, which gives the stride of 8 bytes seen in the replay.
    short pos[12] = {0, 0, -1, 0, 10, 0, -1, 0, 0, 10, -1, 0};
    rc.TriList(3, pos, nullptr, nullptr, nullptr, nullptr, false);
    const EDLEntry* e = First();
    ASSERT_EQ(e->op, DL_NgcTriListInt);
    EXPECT_NE(e->Ptr<const short>(8), pos);
    ASSERT_NE(e->Ptr<const unsigned char>(28), nullptr);
    EXPECT_EQ(e->U32(24), 32u);
    rc.Terminate();
    std::unique_ptr<EDL> list(rc.DetachDisplayList());
    Lines();
    // The renderer runs the detached list directly, with no second context in between.
    mRenderer->Execute(list->GetStart());
    const std::vector<std::string> lines = Lines();
    EXPECT_TRUE(Has(lines, "GXSetArray attr=pos base=set stride=8"));
    EXPECT_TRUE(Has(lines, "GXCallDisplayList list=set size=32"));
}

// Fog and the scramble go straight to the renderer from either mode and
// record nothing: the fog only when it changes, its colour as four bytes.
TEST_F(ConsoleContext, FogAndScrambleReachTheRendererAtOnce)
{
    ENgcRC& rc = Open(RC_RETAINED);
    Lines();
    rc.SetFogType(1, 0.0f, 1250.0f);
    // Type 1 sends nothing, so the only line is the one that the reading itself adds.
    EXPECT_EQ(Lines(), std::vector<std::string>{"GXDrawDone"});
    rc.SetFogType(2, 0.0f, 1250.0f);
    std::vector<std::string> lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("GXSetFog type=4 ", 0), 0u) << lines[0];
    rc.SetFogValues(0.5f, EVec4(1.0f, 0.5f, 0.0f, 1.0f));
    lines = Lines();
    ASSERT_FALSE(lines.empty());
    // Each channel is scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 0x7f.
    EXPECT_NE(lines[0].find("color=0xff7f00ff"), std::string::npos) << lines[0];
    EXPECT_EQ(mRenderer->GetFog().GetType(), GX_FOG_EXP);

    rc.ScrambleRect(EVec2(0.0f, 0.0f), EVec2(0.25f, 0.25f), 0.0f);
    EXPECT_FALSE(rc.HasCommands());
    EXPECT_TRUE(Has(Lines(), "GXPokeBlendMode"));
    EXPECT_EQ(_ngcScrambleRectPixels, ENgcRenderer::ScrambleBlockSize(EVec2(0.0f, 0.0f), EVec2(0.25f, 0.25f)));
}

} // namespace
