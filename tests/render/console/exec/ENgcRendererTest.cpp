/*
 * Checks how the renderer walks a display list: calls and returns, jumps between blocks, where it
 * stops, and whether each handler moves on by the length of its own record. Lists come either from
 * a recording context or from raw entries, the latter for sequences a context would not write. The
 * main evidence is the renderer's count of handler runs per opcode, with SaveState and Noop
 * serving as markers that show a point was reached. The last tests look at the set-up before a
 * draw and at the pointer to the current renderer.
 */
#include "render/console/exec/ENgcRenderer.h"

#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "render/context/EDL.h"
#include "render/context/ERC.h"
#include "tests/render/context/ListKeepingDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

class Executor : public testing::Test
{
protected:
    void SetUp() override
    {
        GXHostReset();
        GXHostSetBackend(&mRecording);
        ENgcRenderStateCache::ResetStacks();
        mRenderer = std::make_unique<ENgcRenderer>();
        mRenderer->GetRenderStateCache().InitToDefaults(640, 480);
    }
    void TearDown() override
    {
        // The renderer can still hold pointers into the lists it ran, so it goes first and the
        // lists after it.
        mRenderer.reset();
        for (EDL* list : mLists)
            delete list;
        GXHostReset();
        ENgcRenderStateCache::ResetStacks();
    }

    // A retained list recorded by a context; freed with the test.
    EDL* Record(const std::function<void(ERC&)>& calls)
    {
        // Terminate writes the closing End, and detaching hands the finished list to the caller.
        // That is why it goes into mLists, which TearDown frees.
        ERC rc;
        rc.Init(RC_RETAINED);
        calls(rc);
        rc.Terminate();
        mLists.push_back(rc.DetachDisplayList());
        return mLists.back();
    }
    // A list of the given entries as they stand, in one block.
    EDL* Raw(const std::vector<EDLEntry>& entries)
    {
        // Copies the entries unchanged into a single block. They must fit in kDLBlockBytes and
        // bring their own End, since nothing is added here.
        EDL* list = new EDL;
        auto* block = static_cast<EDLEntry*>(list->AllocFlushable(kDLBlockBytes, kDLBlockAlignment));
        std::memcpy(block, entries.data(), entries.size() * sizeof(EDLEntry));
        list->SetStart(block);
        mLists.push_back(list);
        return list;
    }
    static EDLEntry Entry(int op)
    {
        EDLEntry e{};
        e.op = static_cast<std::uint8_t>(op);
        return e;
    }
    std::uint64_t Runs(int op) const { return mRenderer->GetHandlerRuns(op); }
    // The sum over the whole table shows that nothing ran besides the opcodes a test counts one by
    // one.
    std::uint64_t TotalRuns() const
    {
        std::uint64_t total = 0;
        for (int op = 0; op < kDLOpCount; ++op)
            total += Runs(op);
        return total;
    }
    // Taking the lines empties the recorder, so a test calls this once to drop earlier traffic and
    // again to read its own.
    std::vector<std::string> GXLines()
    {
        GXDrawDone();
        std::vector<std::string> lines = mRecording.TakeLines();
        if (!lines.empty() && lines.back() == "GXDrawDone")
            lines.pop_back();
        return lines;
    }

    // Declared first and so destroyed last, after the renderer and the recorder.
    ListKeepingDevice mDevice;
    GXRecordingBackend mRecording;
    std::unique_ptr<ENgcRenderer> mRenderer;
    std::vector<EDL*> mLists;
};

TEST_F(Executor, AListOfOnlyEndRunsNothingElse)
{
    EDL* list = Record([](ERC&) {});
    mRenderer->Execute(list->GetStart());
    EXPECT_TRUE(mRenderer->IsDone());
    EXPECT_EQ(Runs(DL_End), 1u);
    EXPECT_EQ(TotalRuns(), 1u);
}

// An End inside a called list returns to the entry after the call, and only the End of the outer
// list finishes the run. Two Ends and a state stack two deep show that both lists ran to their
// end.
TEST_F(Executor, ACalledListResumesTheCallerAfterItsEnd)
{
    EDL* inner = Record([](ERC& rc) { rc.SaveState(); });
    EDL* outer = Record([&](ERC& rc) {
        rc.DisplayList(inner);
        rc.SaveState();
    });
    mRenderer->Execute(outer->GetStart());
    EXPECT_TRUE(mRenderer->IsDone());
    EXPECT_EQ(Runs(DL_SaveState), 2u);
    EXPECT_EQ(Runs(DL_End), 2u);
    EXPECT_EQ(mRenderer->GetReturnDepth(), 0);
    // The nested list is a record of the last call followed and is not cleared on return.
    EXPECT_EQ(mRenderer->GetNestedList(), inner);
    EXPECT_EQ(ENgcRenderStateCache::GetStateStackPos(), 2);
}

// Lists 0 to depth, each calling the next, then a Noop; the last only ends.
std::vector<EDL*> Chain(Executor* self, const std::function<EDL*(const std::function<void(ERC&)>&)>& record, int depth)
{
    (void)self;
    // One list more than there are calls. They are recorded from the innermost outwards because
    // each needs the finished pointer to the next.
    std::vector<EDL*> lists(static_cast<std::size_t>(depth) + 1);
    lists[static_cast<std::size_t>(depth)] = record([](ERC&) {});
    for (int i = depth - 1; i >= 0; --i)
    {
        EDL* next = lists[static_cast<std::size_t>(i) + 1];
        lists[static_cast<std::size_t>(i)] = record([&](ERC& rc) {
            rc.DisplayList(next);
            rc.Noop();
        });
    }
    return lists;
}

// Ten calls link eleven lists, which gives eleven Ends and, as the innermost list has no Noop, ten
// Noops.
TEST_F(Executor, TenNestedCallsUnwindToTheFirstCallersNextEntry)
{
    auto record = [this](const std::function<void(ERC&)>& calls) { return Record(calls); };
    std::vector<EDL*> lists = Chain(this, record, 10);
    mRenderer->Execute(lists[0]->GetStart());
    EXPECT_TRUE(mRenderer->IsDone());
    EXPECT_EQ(Runs(DL_DisplayList), 10u);
    EXPECT_EQ(Runs(DL_End), 11u);
    // Every caller ran on after its call, the first one last.
    EXPECT_EQ(Runs(DL_Noop), 10u);
    EXPECT_EQ(mRenderer->GetReturnDepth(), 0);
}

// The return stack holds ten addresses. Of the twelve lists the call from lists[10] to lists[11]
// is the eleventh: its handler runs and is counted, but the walk stays in lists[10] and goes on
// with its Noop. Lists 0 to 10 therefore give eleven Ends and eleven Noops.
TEST_F(Executor, AnEleventhNestedCallIsNotFollowed)
{
    auto record = [this](const std::function<void(ERC&)>& calls) { return Record(calls); };
    std::vector<EDL*> lists = Chain(this, record, 11);
    mRenderer->Execute(lists[0]->GetStart());
    EXPECT_TRUE(mRenderer->IsDone());
    EXPECT_EQ(Runs(DL_DisplayList), 11u);
    // The innermost list never ran; its caller went on after the call.
    EXPECT_EQ(mRenderer->GetNestedList(), lists[10]);
    EXPECT_EQ(Runs(DL_End), 11u);
    EXPECT_EQ(Runs(DL_Noop), 11u);
    EXPECT_EQ(mRenderer->GetReturnDepth(), 0);
}

TEST_F(Executor, AnOpcodePastTheTableStopsAtOnce)
{
    EDLEntry stop = Entry(200);
    EDL* list = Raw({Entry(DL_Noop), stop, Entry(DL_SaveState), Entry(DL_End)});
    mRenderer->Execute(list->GetStart());
    EXPECT_EQ(Runs(DL_Noop), 1u);
    EXPECT_EQ(Runs(DL_SaveState), 0u);
    EXPECT_EQ(Runs(DL_End), 0u);
    // The reader had already stepped past the unknown entry at index 1 when it stopped, so it
    // points at index 2.
    EXPECT_EQ(mRenderer->GetCurrentEntry(), list->GetStart() + 2);
}

TEST_F(Executor, GotoCarriesTheRunIntoTheNextBlock)
{
    // 600 entries are more than one block holds, so the recorder has to link a second block.
    // Exactly one Goto shows that two were enough.
    EDL* list = Record([](ERC& rc) {
        for (int i = 0; i < 600; ++i)
            rc.Noop();
    });
    mRenderer->Execute(list->GetStart());
    EXPECT_TRUE(mRenderer->IsDone());
    EXPECT_EQ(Runs(DL_Noop), 600u);
    EXPECT_EQ(Runs(DL_Goto), 1u);
}

TEST_F(Executor, OpcodeTenRunsAnEmptyHandler)
{
    EDL* list = Raw({Entry(DL_None10), Entry(DL_SaveState), Entry(DL_End)});
    mRenderer->Execute(list->GetStart());
    EXPECT_TRUE(mRenderer->IsDone());
    EXPECT_EQ(Runs(DL_SaveState), 1u);
}

TEST_F(Executor, EmptyHandlersChangeNothing)
{
    ENgcRenderStateCache& cache = mRenderer->GetRenderStateCache();
    // Sends the defaults and then drops their lines, so any change or GX call seen afterwards
    // belongs to the three handlers.
    cache.Apply(false);
    GXLines();
    EDL* list = Raw({Entry(DL_Noop), Entry(DL_ReadMetrics), Entry(DL_NgcTexInvalidateAll), Entry(DL_End)});
    mRenderer->Execute(list->GetStart());
    EXPECT_TRUE(mRenderer->IsDone());
    EXPECT_FALSE(cache.IsModified());
    // The stages have been dirty since the renderer was made. The point here is that an empty
    // handler does not clear the flag either.
    EXPECT_TRUE(mRenderer->IsTevDirty());
    EXPECT_TRUE(GXLines().empty());
}

TEST_F(Executor, AClipRectDrawsNothingAndTheNextEntryRuns)
{
    EDL* list = Record([](ERC& rc) {
        rc.ClipRect(TRect<float>{0, 0, 10, 10});
        rc.SaveState();
    });
    mRenderer->Execute(list->GetStart());
    // The handler is counted although it sends nothing, so the record was run and not merely
    // jumped over.
    EXPECT_EQ(Runs(DL_ClipRect), 1u);
    EXPECT_EQ(Runs(DL_SaveState), 1u);
    EXPECT_TRUE(mRenderer->IsDone());
    EXPECT_TRUE(GXLines().empty());
}

// Every handler moves past its own record: the record's later entries hold
// an opcode that would stop the run, so only a correct skip reaches the
// SaveState after it.
class RecordSkip : public Executor, public testing::WithParamInterface<int>
{
};

TEST_P(RecordSkip, TheNextCommandFollowsTheRecord)
{
    const int op = GetParam();
    std::vector<EDLEntry> entries;
    // The record carries nothing but its opcode. Each handler must therefore cope with null
    // pointers and zero counts as well as skip the right distance.
    entries.push_back(Entry(op));
    // EDLOpEntries counts the first entry too, so a record of five gets four fillers. A skip that
    // is too short lands on a filler and stops; one that is too long misses the SaveState.
    for (int i = 1; i < EDLOpEntries(op); ++i)
        entries.push_back(Entry(200));
    entries.push_back(Entry(DL_SaveState));
    entries.push_back(Entry(DL_End));
    EDL* list = Raw(entries);
    mRenderer->Execute(list->GetStart());
    EXPECT_EQ(Runs(op), 1u) << EDLOpName(op);
    EXPECT_EQ(Runs(DL_SaveState), 1u) << EDLOpName(op);
    EXPECT_TRUE(mRenderer->IsDone()) << EDLOpName(op);
}

std::vector<int> OrdinaryOpcodes()
{
    std::vector<int> ops;
    for (int op = 0; op < kDLOpCount; ++op)
    {
        // Control flow has tests of its own; the others run on.
        if (op != DL_DisplayList && op != DL_Goto && op != DL_End && op != DL_SaveState)
            ops.push_back(op);
    }
    return ops;
}

INSTANTIATE_TEST_SUITE_P(Executor, RecordSkip, testing::ValuesIn(OrdinaryOpcodes()),
                         [](const testing::TestParamInfo<int>& row) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and opcode ten is given one by hand.
                             return row.param == DL_None10 ? std::string("Op10") : std::string(EDLOpName(row.param));
                         });

TEST_F(Executor, TheQuadListRecordSkipsItsThreeExtraEntries)
{
    // The figures include the entry with the opcode, so 4 means three more behind it. Raw records
    // elsewhere put their End at this index.
    EXPECT_EQ(EDLOpEntries(DL_QuadList), 4);
    EXPECT_EQ(EDLOpEntries(DL_ClipRect), 3);
    EXPECT_EQ(EDLOpEntries(DL_Rect), 8);
    EXPECT_EQ(EDLOpEntries(DL_TriStripPackedInt), 5);
}

TEST_F(Executor, GeometrySetupRebuildsLightingAndStagesOnce)
{
    ENgcRenderStateCache& cache = mRenderer->GetRenderStateCache();
    // Sends everything pending and drops the lines, so the list compared below holds only what the
    // set-up changed.
    cache.Apply(false);
    GXLines();
    EDL* list = Raw({Entry(DL_GeometrySetup), Entry(DL_End)});
    mRenderer->Execute(list->GetStart());
    EXPECT_FALSE(mRenderer->IsTevDirty());
    EXPECT_FALSE(mRenderer->IsLightingDirty());
    // The set-up writes to the cache; the GX calls are made here. The cache sends differences
    // only, so a value that already matches adds no line.
    cache.Apply(false);
    // Both channels take the vertex colour; without a texture the stages are
    // the rasterised colour and a stage passing it on, drawn opaque.
    EXPECT_EQ(GXLines(), (std::vector<std::string>{
                             "GXSetBlendMode mode=none src=zero dst=zero logic=0",
                             "GXSetNumTevStages count=2",
                             "GXSetTevOrder stage=1 coord=255 map=255 channel=255",
                             "GXSetTevColorIn stage=1 a=15 b=15 c=15 d=0",
                             "GXSetTevAlphaIn stage=1 a=7 b=7 c=7 d=0",
                             "GXSetTevColorOp stage=1 op=0 bias=0 scale=0 clamp=1 out=0",
                             "GXSetTevAlphaOp stage=1 op=0 bias=0 scale=0 clamp=1 out=0",
                             "GXSetChanAmbColor channel=4 color=0xffffffff",
                             "GXSetChanMatColor channel=4 color=0xffffffff",
                             "GXSetChanCtrl channel=0 enable=0 ambient=0 material=1 lights=0 diffuse=2 attenuation=2",
                             "GXSetChanCtrl channel=2 enable=0 ambient=0 material=1 lights=0 diffuse=2 attenuation=2",
                             "GXSetNumTexGens count=0",
                         }));
    // Nothing is dirty now, so the set-up before a draw does nothing.
    mRenderer->LightAndTevSetup();
    EXPECT_FALSE(cache.IsModified());
    // Marks the set-up as needed again with no command run, so the next call rebuilds a state that
    // was clean.
    mRenderer->SetForceUpdate();
    mRenderer->LightAndTevSetup();
    EXPECT_TRUE(cache.IsModified());
}

TEST_F(Executor, TheRendererIsTheCurrentOneWhileItLives)
{
    EXPECT_EQ(GetCurrentRenderer(), mRenderer.get());
    // A made-up address that points at no object. With no texture selected, DeselectTextures may
    // compare the pointer but must not read through it.
    auto* texture = reinterpret_cast<ETexture*>(0x40);
    EXPECT_EQ(mRenderer->GetCurrentTexture(0), nullptr);
    EXPECT_EQ(mRenderer->GetCurrentTexture(2), nullptr);
    mRenderer->DeselectTextures(texture);
    // Destroying the renderer has to clear the global pointer, or later users would reach a freed
    // object.
    mRenderer.reset();
    EXPECT_EQ(GetCurrentRenderer(), nullptr);
}

} // namespace
