/*
 * Records commands through ERC, detaches the finished EDL and compares its printed text, where
 * "block:slot" in front of each record shows where it landed and so how many slots the one before
 * it took. The usual path is Init, the calls under test, Terminate, DetachDisplayList, EDLPrint
 * and delete, in that order, because Terminate writes the End record and detaching hands the list
 * to the test. A device object on the stack installs itself as the current graphics device, so it
 * has to exist before Init asks for a list. Other tests read counters on the context, the list or
 * the device, and a table of rows checks how single calls are packed.
 */
#include "render/context/ERC.h"
#include "engine/console/ENgcEngine.h"
#include "engine/core/EMovie.h"
#include "engine/core/EScene.h"
#include "engine/formats/graphics/EShaderFormat.h"
#include "foundation/memory/FastAllocPool.h"
#include "render/context/EDLPrinter.h"
#include "render/context/EGEVert.h"
#include "tests/render/context/ListKeepingDevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Records into a fresh retained context and answers the printed list.
std::string Recorded(const std::function<void(ERC&)>& calls)
{
    // Declared before the context so that Init finds a device that makes lists, and so that the
    // context is destroyed while that device is still current.
    ListKeepingDevice device;
    ERC rc;
    rc.Init(RC_RETAINED);
    calls(rc);
    // Terminate also writes matrices that are still queued, so a recording that ends in matrix
    // calls shows them ahead of End.
    rc.Terminate();
    // The list belongs to this function once detached, and must be printed before it is deleted.
    EDL* list = rc.DetachDisplayList();
    std::string text = EDLPrint(list);
    delete list;
    return text;
}

// The newline that ends the text adds no empty last element, so the number of lines equals the
// number of printed records: "0:0 Noop\n0:1 End\n" gives 2.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The fields other than position are zeroed by the empty braces, and w is set to 1.
EGEVert Vert(float x, float y, float z)
{
    EGEVert v{};
    v.position = EVec4(x, y, z, 1.0f);
    return v;
}

// The last slot of a block is held back for the Goto that leads to the next block, or for the End.
// A block of 512 slots therefore holds 511 one-slot commands.
TEST(RenderContext, OneEntryCommandsFillABlockAndTheNextChainsThroughItsLastSlot)
{
    ListKeepingDevice device;
    ERC rc;
    rc.Init(RC_RETAINED);
    for (int i = 0; i < 511; ++i)
        rc.Noop();
    // 512 slots less 511 used leaves the reserved one, and no second block has been asked for yet.
    EXPECT_EQ(rc.GetEntriesLeft(), 1);
    EXPECT_EQ(rc.GetBlockCount(), 1);
    rc.Noop();
    EXPECT_EQ(rc.GetBlockCount(), 2);
    rc.Terminate();
    EDL* list = rc.DetachDisplayList();
    std::vector<std::string> lines = SplitLines(EDLPrint(list));
    // 511 Noops, the Goto, the 512th Noop in the new block and the End make 514.
    ASSERT_EQ(lines.size(), 514u);
    EXPECT_EQ(lines[510], "0:510 Noop");
    EXPECT_EQ(lines[511], "0:511 Goto");
    EXPECT_EQ(lines[512], "1:0 Noop");
    EXPECT_EQ(lines[513], "1:1 End");
    delete list;
}

// RectList takes four slots and needs a fifth free behind it for the link. When they are not
// there, the Goto goes into the next free slot and the whole record starts the new block.
TEST(RenderContext, ARecordNeverStraddlesTwoBlocks)
{
    ListKeepingDevice device;
    ERC rc;
    rc.Init(RC_RETAINED);
    for (int i = 0; i < 508; ++i)
        rc.Noop();
    ASSERT_EQ(rc.GetEntriesLeft(), 4);
    float rect[8] = {};
    // Exactly four left: more than four must be, so the record moves on.
    rc.RectList(1, rect, EVec4(1, 2, 3, 4), 0.5f);
    // The count now refers to the second block, with just the four slots of the rectangle record
    // gone.
    EXPECT_EQ(rc.GetEntriesLeft(), kDLBlockEntries - 4);
    rc.Terminate();
    EDL* list = rc.DetachDisplayList();
    std::vector<std::string> lines = SplitLines(EDLPrint(list));
    // A record prints as one line whatever its size: 508 Noops, Goto, RectList and End make 511.
    // Slots 509 to 511 of the first block are never reached, since the Goto sits at 508.
    ASSERT_EQ(lines.size(), 511u);
    EXPECT_EQ(lines[508], "0:508 Goto");
    EXPECT_EQ(lines[509], "1:0 RectList n=1 rects=set colour=(1, 2, 3, 4) z=(0.5)");
    EXPECT_EQ(lines[510], "1:4 End");
    delete list;
}

// ModelMatrices queues the matrices and also points the first palette slots at them, so two
// matrices give indices 0 and 1, while untouched slots keep 255. Nothing is written until the
// strip arrives, and the matrices must come before it.
TEST(RenderContext, QueuedMatricesAreWrittenBeforeTheNextDraw)
{
    EMat4 m[2];
    EGEVert verts[3] = {Vert(0, 0, 0), Vert(1, 0, 0), Vert(0, 1, 0)};
    EXPECT_EQ(Recorded([&](ERC& rc) {
                  rc.ModelMatrices(m, 2);
                  // The highest index is the count less one, here 2 - 1.
                  EXPECT_EQ(rc.GetHighestIndex(), 1);
                  rc.TriStrip(verts, 3);
              }),
              "0:0 ModelMatrices count=2 p=set\n"
              "0:1 ModelMatrixIndices indices=(0, 1, 255, 255)\n"
              "0:2 GeometrySetup\n"
              "0:3 TriStrip n=3 verts=set\n"
              "0:4 End\n");
}

// ModelMatrixList sets the matrices but leaves the palette alone, so just slot 1, named by
// ModelMatrixIndex, differs from 255. Both calls add to the same open command, which the next
// ordinary command closes.
TEST(RenderContext, ConsecutiveMatrixCallsFormOneCommandClosedByTheFlush)
{
    ListKeepingDevice device;
    ERC rc;
    rc.Init(RC_RETAINED);
    EMat4 m[3];
    rc.ModelMatrixList(m, 3);
    rc.ModelMatrixIndex(1, 2);
    EXPECT_EQ(rc.GetOpenCount(), 1);
    // Queued matrices do not count as recorded commands until the flush writes them.
    EXPECT_FALSE(rc.HasCommands());
    rc.Noop();
    EXPECT_EQ(rc.GetOpenCount(), 0);
    rc.Terminate();
    EDL* list = rc.DetachDisplayList();
    EXPECT_EQ(EDLPrint(list), "0:0 ModelMatrices count=3 p=set\n"
                              "0:1 ModelMatrixIndices indices=(255, 2, 255, 255)\n"
                              "0:2 Noop\n"
                              "0:3 End\n");
    // The need is the highest index plus one: 2 + 1.
    EXPECT_EQ(list->GetMatricesNeeded(), 3);
    delete list;
}

// Indices up to 247 refer to matrices and raise the highest index; 248 and above are stored in the
// palette without raising it. The pair 247 and 248 pins the boundary.
TEST(RenderContext, PaletteIndicesAboveTheMatricesDoNotRaiseTheHighestIndex)
{
    ListKeepingDevice device;
    ERC rc;
    rc.Init(RC_RETAINED);
    rc.ModelMatrixIndex(0, 248);
    EXPECT_EQ(rc.GetQueuedPalette(0), 248);
    EXPECT_EQ(rc.GetHighestIndex(), -1);
    rc.ModelMatrixId();
    // The identity call overwrites the 248 in slot 0, and the constant shows up as 254 in the text
    // below.
    EXPECT_EQ(rc.GetQueuedPalette(0), ERC::kPaletteIdentity);
    EXPECT_EQ(rc.GetHighestIndex(), -1);
    rc.ModelMatrixIndex(2, 247);
    EXPECT_EQ(rc.GetHighestIndex(), 247);
    rc.Terminate();
    EDL* list = rc.DetachDisplayList();
    // No matrices were set, so only the palette is written.
    EXPECT_EQ(EDLPrint(list), "0:0 ModelMatrixIndices indices=(254, 255, 247, 255)\n"
                              "0:1 End\n");
    // 247 + 1, although no matrix was given to this list: the need comes from the palette, and
    // whoever calls the list has to supply them.
    EXPECT_EQ(list->GetMatricesNeeded(), 248);
    delete list;
}

// A list records how many matrices it needs, and DisplayList compares that with the number queued
// by the caller. The test takes both sides of the limit, two and three matrices against a need of
// three.
TEST(RenderContext, ACalledListNeedingMoreMatricesThanQueuedIsSkipped)
{
    ListKeepingDevice device;
    ERC inner;
    inner.Init(RC_RETAINED);
    // Palette slot 0 asks for matrix 2, so the list needs 2 + 1 matrices without holding one
    // itself.
    inner.ModelMatrixIndex(0, 2);
    inner.Noop();
    inner.Terminate();
    EDL* called = inner.DetachDisplayList();
    ASSERT_EQ(called->GetMatricesNeeded(), 3);

    EMat4 m[3];
    // With two matrices the call leaves no DisplayList record, yet the queued matrices are still
    // written.
    EXPECT_EQ(Recorded([&](ERC& rc) {
                  rc.ModelMatrixList(m, 2);
                  rc.DisplayList(called);
              }),
              "0:0 ModelMatrices count=2 p=set\n"
              "0:1 ModelMatrixIndices indices=(255, 255, 255, 255)\n"
              "0:2 End\n");
    // Exactly as many as needed is enough. The null list that follows adds no record, so End comes
    // straight after the call.
    EXPECT_EQ(Recorded([&](ERC& rc) {
                  rc.ModelMatrixList(m, 3);
                  rc.DisplayList(called);
                  rc.DisplayList(nullptr);
              }),
              "0:0 ModelMatrices count=3 p=set\n"
              "0:1 ModelMatrixIndices indices=(255, 255, 255, 255)\n"
              "0:2 DisplayList\n"
              "  0:0 ModelMatrixIndices indices=(2, 255, 255, 255)\n"
              "  0:1 Noop\n"
              "  0:2 End\n"
              "0:3 End\n");
    // Both recordings point at this list and the printer descends into it, so it can go only after
    // the two have been printed.
    delete called;
}

// Calling a list that has references of its own makes the outer list keep a reference to it, and
// the inner vertex count is added to the outer one.
TEST(RenderContext, ACalledListWithReferencesIsReferencedAndItsVerticesCounted)
{
    ListKeepingDevice device;
    ERC inner;
    inner.Init(RC_RETAINED);
    // There is no ETexture at this address, so the test relies on recording to note the pointer
    // without reading through it.
    auto* texture = reinterpret_cast<ETexture*>(0x1000);
    inner.Texture(texture, 1);
    EGEVert verts[4] = {};
    inner.LineStrip(verts, 4);
    inner.Terminate();
    EDL* called = inner.DetachDisplayList();
    EXPECT_EQ(called->GetVertexCount(), 4);
    EXPECT_EQ(called->GetReferencedTextures().GetSize(), 1);

    ERC rc;
    rc.Init(RC_RETAINED);
    rc.DisplayList(called);
    rc.Terminate();
    EDL* list = rc.DetachDisplayList();
    // The outer list draws nothing itself; the four vertices come from the called list.
    EXPECT_EQ(list->GetVertexCount(), 4);
    ASSERT_EQ(list->GetReferencedLists().GetSize(), 1);
    EXPECT_EQ(TNodeList<EDL*>::GetData(list->GetReferencedLists().Head()), called);
    // The placeholder that goes with a referenced list.
    ASSERT_EQ(list->GetReferencedTextures().GetSize(), 1);
    // The entry carries a null texture, so code that walks the referenced textures has to accept
    // null.
    EXPECT_EQ(TNodeList<ETexture*>::GetData(list->GetReferencedTextures().Head()), nullptr);
    list->Validate();
    // The outer list holds a pointer to the called one and is deleted first.
    delete list;
    delete called;
}

// A zero count is checked before anything is opened, so not even the GeometrySetup that normally
// precedes a strip is written, and null arrays are accepted with it.
TEST(RenderContext, ADrawOfNoVerticesRecordsNothingAndBeginsNoCommand)
{
    ListKeepingDevice device;
    ERC rc;
    rc.Init(RC_RETAINED);
    EGEVert verts[1] = {};
    rc.TriStrip(verts, 0);
    rc.LineList(verts, 0);
    rc.PointList(0, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(rc.HasCommands());
    EXPECT_FALSE(rc.IsOpen());
    // The whole block is still free, and the End written by Terminate lands in slot 0.
    EXPECT_EQ(rc.GetEntriesLeft(), kDLBlockEntries);
    rc.Terminate();
    EDL* list = rc.DetachDisplayList();
    EXPECT_EQ(EDLPrint(list), "0:0 End\n");
    EXPECT_EQ(list->GetVertexCount(), 0);
    delete list;
}

// Send terminates what has been recorded, gives it to the device and continues on a new list, so
// the same context can go on recording. An empty list is not sent at all.
TEST(RenderContext, SendRunsTheImmediateListOnceAndStartsAFreshOne)
{
    ListKeepingDevice device;
    ERC rc;
    rc.Init(RC_IMMEDIATE);
    rc.Send(); // nothing recorded yet
    EXPECT_EQ(device.GetExecuted(), 0);
    rc.SetAlpha(0.25f);
    rc.Send();
    ASSERT_EQ(device.GetExecuted(), 1);
    // The device keeps the lists it is asked to run and delete, which is why the sent one can
    // still be printed here.
    EXPECT_EQ(EDLPrint(device.GetRan()[0]), "0:0 SetAlpha alpha=0.25\n0:1 End\n");
    EXPECT_FALSE(rc.IsTerminated());
    EXPECT_FALSE(rc.HasCommands());

    rc.Noop();
    rc.Terminate();
    // A terminated list is not sent again.
    rc.Send();
    // The count stays at 1 because the context had been terminated by hand before the second Send.
    EXPECT_EQ(device.GetExecuted(), 1);
}

// ViewMatrix stores a copy of the matrix in the list's payload, and Send passes that payload on to
// the next list. The pointer in the sent list therefore stays good for as long as the next list
// lives.
TEST(RenderContext, DataTheSentListPointsAtLivesWithTheNextList)
{
    ListKeepingDevice device;
    ERC rc;
    rc.Init(RC_IMMEDIATE);
    EMat4 view;
    view.m[3][0] = 7.0f;
    rc.ViewMatrix(&view, 0, 0.0f);
    EDL* sent = rc.GetDisplayList();
    // Taken before Send, from the pointer at offset 4 of the first entry, so that the last check
    // reads the same memory after the move.
    const EMat4* copy = sent->GetStart()->Ptr<const EMat4>(4);
    rc.Send();
    // The payload moved to the fresh list; the sent one has none left.
    EXPECT_EQ(sent->GetPayloadGroup().GetSize(), 0);
    EXPECT_GT(rc.GetDisplayList()->GetPayloadGroup().GetSize(), 0);
    EXPECT_EQ(copy->m[3][0], 7.0f);
}

// Terminate moves a retained list that fits in one block into a smaller block and drops the
// full-sized one. An entry pointer taken before Terminate is therefore no longer valid afterwards.
TEST(RenderContext, ARetainedOneBlockListIsShrunkToItsUsedEntries)
{
    ListKeepingDevice device;
    ERC rc;
    rc.Init(RC_RETAINED);
    EDLEntry* block = rc.GetDisplayList()->GetStart();
    for (int i = 0; i < 19; ++i)
        rc.Stencil(i, 0, 1);
    rc.Terminate();
    EDL* list = rc.DetachDisplayList();
    // The old address is only compared from here on, never read, because its block has left the
    // list's group.
    EXPECT_NE(list->GetStart(), block);
    EXPECT_EQ(list->GetBlockGroup().Search(block), nullptr);
    EXPECT_NE(list->GetBlockGroup().Search(list->GetStart()), nullptr);
    std::vector<std::string> lines = SplitLines(EDLPrint(list));
    // 19 stencil records, numbered 0 to 18, and the End fill the new block exactly.
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[18], "0:18 Stencil a=18 b=0 c=1");
    EXPECT_EQ(lines[19], "0:19 End");
    delete list;
}

// The start address tells whether a list was moved. 600 Noops run past the 511 that fit in one
// block, so the retained list keeps its start; the immediate list has a single block but keeps its
// start as well.
TEST(RenderContext, ATwoBlockListAndAnImmediateListAreNotShrunk)
{
    ListKeepingDevice device;
    ERC rc;
    rc.Init(RC_RETAINED);
    EDLEntry* first = rc.GetDisplayList()->GetStart();
    for (int i = 0; i < 600; ++i)
        rc.Noop();
    rc.Terminate();
    EDL* list = rc.DetachDisplayList();
    EXPECT_EQ(list->GetStart(), first);
    delete list;

    ERC immediate;
    immediate.Init(RC_IMMEDIATE);
    EDLEntry* block = immediate.GetDisplayList()->GetStart();
    immediate.Noop();
    immediate.Terminate();
    EXPECT_EQ(immediate.GetDisplayList()->GetStart(), block);
}

// When a further block is refused, the reserved last slot takes the End instead of a Goto. The
// list stays well formed, holding what was recorded up to then.
TEST(RenderContext, ABlockThatCannotBeHadEndsTheListWhereItIs)
{
    ListKeepingDevice device;
    // The budget has to be set before Init, because the device reads it when it makes the list.
    // One block is granted and the second request returns null.
    device.SetBlockBudget(1);
    ERC rc;
    rc.Init(RC_RETAINED);
    for (int i = 0; i < 511; ++i)
        rc.Noop();
    // Filling 511 slots is not a failure; the context fails at the command that needs the second
    // block.
    EXPECT_FALSE(rc.HasFailed());
    rc.SetAlpha(0.5f);
    EXPECT_TRUE(rc.HasFailed());
    // Nothing more is written, however much is asked.
    float rect[8] = {};
    rc.RectList(1, rect, EVec4(), 0.0f);
    rc.Noop();
    // Code that asks for entries directly gets null after a failure and must check for it.
    EXPECT_EQ(rc.NewEntry(1), nullptr);
    EXPECT_EQ(rc.GetBlockCount(), 1);
    rc.Terminate();
    EDL* list = rc.DetachDisplayList();
    EXPECT_TRUE(list->IsTerminated());
    std::vector<std::string> lines = SplitLines(EDLPrint(list));
    // 511 Noops and the End; the SetAlpha that ran into the limit left no trace.
    ASSERT_EQ(lines.size(), 512u);
    EXPECT_EQ(lines[510], "0:510 Noop");
    EXPECT_EQ(lines[511], "0:511 End");
    delete list;

    // Init starts over.
    device.SetBlockBudget(-1);
    // Init clears the failure and takes a new list from the device, which now has no block limit.
    rc.Init(RC_RETAINED);
    EXPECT_FALSE(rc.HasFailed());
    rc.Noop();
    rc.Terminate();
    list = rc.DetachDisplayList();
    EXPECT_EQ(EDLPrint(list), "0:0 Noop\n0:1 End\n");
    delete list;
}

// No device object is made here. Init fails, and recording and terminating must still be harmless
// with no list behind the context.
TEST(RenderContext, WithoutADeviceThatMakesListsNothingIsRecorded)
{
    // The engine's own device makes no lists.
    ERC rc;
    rc.Init(RC_IMMEDIATE);
    EXPECT_TRUE(rc.HasFailed());
    rc.Noop();
    rc.Terminate();
    EXPECT_EQ(rc.GetDisplayList(), nullptr);
}

// Packing of single records.
struct Packing
{
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::function<void(ERC&)> call;
    // Includes the End record, whose slot number shows how many slots the call used.
    const char* text;
};

class RecordPacking : public testing::TestWithParam<Packing>
{
};

TEST_P(RecordPacking, StoresTheFields)
{
    EXPECT_EQ(Recorded(GetParam().call), GetParam().text);
}

// Packed words can be worked out from the arguments. SetBlendMode(1, 2, 3, 0, 0.5f, 7) puts the
// first four in two bits each, 1 + (2 << 2) + (3 << 4) = 0x39, and 0.5 * 255 cut to 127 = 0x7F
// above them, giving 0x7F39. Disabling modes stores the complement, so 0x80 becomes 0xFFFFFF7F.
// CopyScreenToTexture cuts toward zero: 1.9 becomes 1 and -5.5 becomes -5.
INSTANTIATE_TEST_SUITE_P(
    RenderContext, RecordPacking,
    testing::Values(
        Packing{"BlendMode", [](ERC& rc) { rc.SetBlendMode(1, 2, 3, 0, 0.5f, 7); },
                "0:0 SetBlendMode w=0x7F39 e=7\n0:1 End\n"},
        Packing{"DisableGeometryModes", [](ERC& rc) { rc.DisableGeometryModes(0x80); },
                "0:0 DisableGeometryModes w=0xFFFFFF7F\n0:1 End\n"},
        Packing{"DisableRasterModes", [](ERC& rc) { rc.DisableRasterModes(0x40, 3); },
                "0:0 DisableRasterModes b1=3 w=0xFFFFFFBF\n0:1 End\n"},
        Packing{"AlphaTest", [](ERC& rc) { rc.AlphaTest(true, 4, 0.5f, 9); },
                "0:0 AlphaTest enable=1 compare=4 b3=127 w=9\n0:1 End\n"},
        Packing{"ZTest", [](ERC& rc) { rc.ZTest(true, 2, 1, 0); }, "0:0 ZTest enable=1 compare=2 b3=1 w=0\n0:1 End\n"},
        Packing{"TextureMatrix",
                [](ERC& rc) {
                    EMat4 m;
                    // With a matrix this makes a TextureMatrix record; the next row passes null,
                    // which turns the call into a DisableGeometryModes that clears bit 0x100.
                    rc.TextureMatrix(&m, static_cast<ETCTransformSource>(3), false, true, 1);
                },
                "0:0 TextureMatrix src=3 flags=10 p=set\n0:1 End\n"},
        Packing{"NoTextureMatrix",
                [](ERC& rc) { rc.TextureMatrix(nullptr, static_cast<ETCTransformSource>(0), true, true, 1); },
                "0:0 DisableGeometryModes w=0xFFFFFEFF\n0:1 End\n"},
        Packing{"EnvironmentMapOn", [](ERC& rc) { rc.EnvironmentMap(true, true, 0); },
                "0:0 TextureMatrix src=4 flags=5 p=set\n0:1 End\n"},
        Packing{"EnvironmentMapOff", [](ERC& rc) { rc.EnvironmentMap(false, true, 0); },
                "0:0 DisableGeometryModes w=0xFFFFFF7F\n0:1 End\n"},
        Packing{"Lights",
                [](ERC& rc) {
                    ELights lights;
                    // The two counts are stored in the entry beside the pointer. A null pointer,
                    // as in the next row, records both as 0.
                    lights.numDirLights = 2;
                    lights.numPointLights = 3;
                    rc.Lights(&lights);
                },
                "0:0 Lights dir=2 point=3 p=set\n0:1 End\n"},
        Packing{"NoLights", [](ERC& rc) { rc.Lights(nullptr); }, "0:0 Lights dir=0 point=0 p=null\n0:1 End\n"},
        Packing{"SetCombineMode", [](ERC& rc) { rc.SetCombineMode(5, 1); },
                "0:0 SetCombineMode mode=5 pass=1\n0:1 End\n"},
        Packing{"RecalcMatrices", [](ERC& rc) { rc.RecalcMatrices(1, 2); }, "0:0 RecalcMatrices a=1 b=2\n0:1 End\n"},
        Packing{"SetMipMap", [](ERC& rc) { rc.SetMipMap(-0.5f, 2); }, "0:0 SetMipMap b1=2 bias=-0.5\n0:1 End\n"},
        Packing{"Debug", [](ERC& rc) { rc.Debug(11, 3); }, "0:0 Debug first=11 second=3\n0:1 End\n"},
        Packing{"ClipRect",
                [](ERC& rc) {
                    // The four floats are stored in the record itself, which takes three slots:
                    // End is at 0:3.
                    rc.ClipRect(TRect<float>{1, 2, 3, 4});
                },
                "0:0 ClipRect rect=(1, 2, 3, 4)\n0:3 End\n"},
        Packing{"ScissorOff", [](ERC& rc) { rc.Scissor(nullptr); }, "0:0 Scissor p=null\n0:1 End\n"},
        Packing{"DirectRect", [](ERC& rc) { rc.DirectRect(EVec2(1, 2), EVec2(3, 4), EVec4(5, 6, 7, 8), 9); },
                "0:0 DirectRect p0=(1, 2) p1=(3, 4) colour=(5, 6, 7, 8) z=(9)\n0:6 End\n"},
        Packing{"RectColourPointer",
                [](ERC& rc) {
                    EVec4 colours[2] = {EVec4(1, 0, 0, 1), EVec4(0, 1, 0, 1)};
                    // Of the two colours passed by pointer, the record holds the first.
                    rc.Rect(EVec2(1, 1), EVec2(2, 2), colours, EVec2(3, 3), EVec2(4, 4), 0.5f);
                },
                "0:0 Rect points=(1, 1, 2, 2, 3, 3, 4, 4) colour=(1, 0, 0, 1) z=(0.5)\n0:8 End\n"},
        Packing{"CopyScreenToTexture",
                [](ERC& rc) { rc.CopyScreenToTexture(nullptr, EVec4(1.9f, 2, 3, 4), EVec2(-5.5f, 6)); },
                "0:0 CopyScreenToTexture texture=null rect=(3, 2, 4, 1) pos=(-5, 6)\n0:4 End\n"},
        Packing{"LineStreakList", [](ERC& rc) { rc.LineStreakList(2, EVec4(1, 2, 3, 4), EVec4(5, 6, 7, 8), nullptr); },
                "0:0 LineStreakList n=2 a=(1, 2, 3, 4) b=(5, 6, 7, 8)\n0:5 End\n"},
        Packing{"TriIndexedIsAStateCommand",
                [](ERC& rc) {
                    unsigned char indices[3] = {0, 1, 2};
                    // Unlike the strips, this call is not preceded by a GeometrySetup.
                    rc.TriIndexed(3, indices);
                },
                "0:0 TriIndexed n=3 indices=set\n0:1 End\n"},
        Packing{"ShortStripInTheExecutorsLayout",
                [](ERC& rc) {
                    short pos[8] = {};
                    unsigned char blend[8] = {};
                    // Two vertices at a stride of four shorts use the eight shorts of pos. The
                    // strip itself takes five slots, 1 to 5, after the GeometrySetup in slot 0.
                    rc.TriStrip(2, pos, nullptr, nullptr, nullptr, blend, nullptr, true);
                },
                "0:0 GeometrySetup\n"
                "0:1 TriStripPackedInt n=2 gxSize=0 flags=3 stride=4 pos=set uv=null colours=null "
                "normals=null blend=set param=0 gx=null\n"
                "0:6 End\n"}),
    [](const testing::TestParamInfo<Packing>& row) { return row.param.name; });

// One recording runs through many calls, so a change in the size of any record shifts the slot
// numbers after it. The data is declared outside the lambda and lives until the text has been
// made.
TEST(RenderContext, RecordsEveryRecordedOpcodeInTheExecutorsLayout)
{
    EMat4 m;
    EViewport viewport;
    TRect<float> scissor{0, 0, 640, 480};
    EMaterial material{};
    EGEVert verts[2] = {};
    float pos[8] = {};
    float uv[4] = {};
    unsigned char colours[8] = {};
    EGEPackedParticle particles[2] = {};
    float rects[16] = {};
    auto callback = [](unsigned int, unsigned short, unsigned char) {};
    std::string text = Recorded([&](ERC& rc) {
        rc.Viewport(&viewport);
        rc.Scissor(&scissor);
        rc.ViewMatrix(&m, 0, 0.0f);
        rc.ProjectionMatrix(&m);
        rc.WindowMatrix(&m);
        rc.Texture(nullptr, 1);
        rc.EnableGeometryModes(0x8);
        rc.SetGeometryModes(0x3);
        rc.EnableRasterModes(0x50, 1);
        rc.SetRasterModes(0x40, 0);
        rc.SaveState();
        rc.RestoreState();
        rc.Material(&material);
        // One call writes two records, the parameters first and the function after them.
        rc.Callback(callback, 5, 6, 7);
        rc.RenderSurface(nullptr, 2);
        rc.SaveImageData(nullptr);
        rc.MovieFrame(nullptr);
        rc.ParticleList(2, particles);
        rc.ParticleListRot(1, particles);
        rc.RectListRot(1, rects, EVec4(1, 1, 1, 1), 2.0f);
        // The first geometry draw brings in the GeometrySetup at 0:24. The draws after it need no
        // second one, as no state command comes between them.
        rc.TriStrip(verts, 2);
        rc.SpriteList(verts, 2);
        rc.LineList(verts, 2);
        rc.TriStrip(2, pos, uv, colours, nullptr, nullptr, nullptr, false);
        // Makes the same TriStripPacked record as the call above; here the blend/size pointer is
        // set and uv is null.
        rc.TriStripRef(2, pos, nullptr, colours, nullptr, colours, nullptr, false);
        rc.Vertex(2, 9, pos, uv, nullptr, nullptr, nullptr);
        rc.PointList(2, pos, uv, colours, nullptr, nullptr);
        rc.SpriteList(2, pos, nullptr, nullptr, nullptr, nullptr);
        // Leaves no record: the sprite list at 0:44 takes four slots and End follows at 0:48.
        rc.QuadList(2, pos, uv, colours, nullptr, nullptr, false);
    });
    EXPECT_EQ(text, "0:0 Viewport p=set\n"
                    "0:1 Scissor p=set\n"
                    "0:2 ViewMatrix p=set\n"
                    "0:3 ProjectionMatrix p=set\n"
                    "0:4 WindowMatrix p=set\n"
                    "0:5 Texture stage=1 texture=null\n"
                    "0:6 EnableGeometryModes w=0x8\n"
                    "0:7 SetGeometryModes w=0x3\n"
                    "0:8 EnableRasterModes b1=1 w=0x50\n"
                    "0:9 SetRasterModes b1=0 w=0x40\n"
                    "0:10 SaveState\n"
                    "0:11 RestoreState\n"
                    "0:12 Material p=set\n"
                    "0:13 CallbackParam a=5 b=6 c=7\n"
                    "0:14 Callback fn=set\n"
                    "0:15 RenderSurface b1=2 p=null\n"
                    "0:16 SaveImageData p=null\n"
                    "0:17 MovieFrame p=null\n"
                    "0:18 ParticleList n=2 particles=set\n"
                    "0:19 ParticleListRot n=1 particles=set\n"
                    "0:20 RectListRot n=1 rects=set colour=(1, 1, 1, 1) z=(2)\n"
                    "0:24 GeometrySetup\n"
                    "0:25 TriStrip n=2 verts=set\n"
                    "0:26 SpriteList n=2 verts=set\n"
                    "0:27 LineList n=2 verts=set\n"
                    "0:28 TriStripPacked n=2 twoSets=0 pos=set uv=set colours=set normals=null "
                    "blend/size=null gx=null\n"
                    "0:32 TriStripPacked n=2 twoSets=0 pos=set uv=null colours=set normals=null "
                    "blend/size=set gx=null\n"
                    "0:36 Vertex n=2 k=9 pos=set uv=set colours=null normals=null blend=null\n"
                    "0:40 PointListPacked n=2 pos=set uv=set colours=set normals=null blend=null\n"
                    "0:44 SpriteListPacked n=2 pos=set uv=null colours=null normals=null blend=null\n"
                    "0:48 End\n");
}

TEST(RenderContext, TheCompositeHelpersRecordThroughTheCalls)
{
    // The depth passed in becomes the z of the rectangle, which fills slots 7 to 14. Afterwards
    // the alpha and depth tests are set to fixed values, while the blend mode, combine mode,
    // texture and raster modes stay as the clear left them.
    EXPECT_EQ(Recorded([](ERC& rc) { rc.ZClear(0, 0, 640, 480, 0.25f); }),
              "0:0 AlphaTest enable=1 compare=1 b3=127 w=0\n"
              "0:1 ZTest enable=1 compare=1 b3=0 w=0\n"
              "0:2 SetRasterModes b1=0 w=0x40\n"
              "0:3 SetBlendMode w=0x64 e=0\n"
              "0:4 SetCombineMode mode=0 pass=0\n"
              "0:5 Texture stage=0 texture=null\n"
              "0:6 DisableGeometryModes w=0xFFFFFFDF\n"
              "0:7 Rect points=(0, 0, 640, 480, 0, 0, 1, 1) colour=(1, 1, 1, 1) z=(0.25)\n"
              "0:15 AlphaTest enable=1 compare=5 b3=127 w=0\n"
              "0:16 ZTest enable=1 compare=2 b3=0 w=0\n"
              "0:17 End\n");
    // The first four arguments are the corners of the rectangle and the last, 6, goes into the
    // third stencil field. A second Stencil record puts zeros back once the rectangle is drawn.
    EXPECT_EQ(Recorded([](ERC& rc) { rc.StencilClear(1, 2, 3, 4, 6); }),
              "0:0 ZTest enable=1 compare=1 b3=1 w=0\n"
              "0:1 AlphaTest enable=0 compare=5 b3=127 w=0\n"
              "0:2 SetRasterModes b1=0 w=0x40\n"
              "0:3 Stencil a=2 b=0 c=6\n"
              "0:4 Rect points=(1, 2, 3, 4, 0, 0, 0, 0) colour=(1, 0, 0, 0) z=(1)\n"
              "0:12 Stencil a=0 b=0 c=0\n"
              "0:13 AlphaTest enable=1 compare=5 b3=127 w=0\n"
              "0:14 ZTest enable=1 compare=2 b3=0 w=0\n"
              "0:15 End\n");
}

TEST(RenderContext, DrawBoxDrawsTheSidesThenBothEnds)
{
    ListKeepingDevice device;
    ERC rc;
    rc.Init(RC_RETAINED);
    rc.DrawBox(EVec3(0, 0, 0), EVec3(1, 2, 3), 0.5f);
    rc.Terminate();
    EDL* list = rc.DetachDisplayList();
    EXPECT_EQ(EDLPrint(list), "0:0 Texture stage=0 texture=null\n"
                              "0:1 SetAlpha alpha=0.5\n"
                              "0:2 ZTest enable=1 compare=2 b3=1 w=0\n"
                              "0:3 GeometrySetup\n"
                              "0:4 TriStrip n=10 verts=set\n"
                              "0:5 TriStrip n=4 verts=set\n"
                              "0:6 TriStrip n=4 verts=set\n"
                              "0:7 ZTest enable=1 compare=2 b3=0 w=0\n"
                              "0:8 SetAlpha alpha=1\n"
                              "0:9 End\n");
    // Slots 0 to 3 hold state and the GeometrySetup, so the ten-vertex strip is entry 4. Each of
    // these strips takes one slot, which puts the second end at entry 6.
    const EDLEntry* sides = list->GetStart() + 4;
    const auto* v = sides->Ptr<const EGEVert>(4);
    // The strip starts at the high corner and reaches the low corner at its sixth vertex.
    EXPECT_EQ(v[0].position, EVec4(1, 2, 3, 1));
    EXPECT_EQ(v[5].position, EVec4(0, 0, 0, 1));
    EXPECT_EQ(v[9].position, EVec4(0, 2, 3, 1));
    EXPECT_EQ(v[9].colour[3], 128);
    EXPECT_EQ(v[9].normal[2], 127);
    const auto* lowEnd = (sides + 2)->Ptr<const EGEVert>(4);
    // This end lies in the plane x = 0, the low side of the box.
    EXPECT_EQ(lowEnd[0].position, EVec4(0, 0, 3, 1));
    EXPECT_EQ(lowEnd[3].position, EVec4(0, 2, 0, 1));
    // Ten for the sides and four for each end.
    EXPECT_EQ(list->GetVertexCount(), 18);
    delete list;
}

TEST(RenderContext, ListsComeFromTheListPoolOnceTheEngineHasMadeIt)
{
    // Has to run first, since it makes the pool that the list below is checked against.
    ENgcEngine::InitMemoryManager();
    ProtectedAllocPool* pool = ENgcEngine::GetDLProtectedPool();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->GetBlockCount(), ENgcEngine::kDLPoolBlocks);
    EDL* list = new ENgcDL;
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(pool->BlockIsInPool(list));
    delete list;
}

// Lets a test decide whether Update sees the movie as finished.
class ScriptedMovie : public EMovie
{
public:
    bool finished = false;
    bool IsFinished() override { return finished; }
};

TEST(RenderContext, APlayingMovieSendsItsFrameAndAFinishedOneOpensNothing)
{
    ListKeepingDevice device;
    ScriptedMovie movie;
    movie.finished = true;
    movie.Update();
    // A finished movie must return before it opens a context, not merely send an empty list.
    EXPECT_EQ(device.GetOpened(), 0);

    movie.finished = false;
    movie.Start(3, 4);
    EXPECT_EQ(movie.GetX(), 3);
    movie.Update();
    EXPECT_EQ(device.GetOpened(), 1);
    // The list reaches the kept ones because the device runs an immediate list when its context is
    // closed.
    ASSERT_EQ(device.GetRan().size(), 1u);
    EXPECT_EQ(EDLPrint(device.GetRan()[0]), "0:0 MovieFrame p=set\n0:1 End\n");
}

} // namespace

namespace
{

// Counts what a retained list's owner asks of the device when it frees it.
class FreeingDevice : public ListKeepingDevice
{
public:
    // Counts without passing the call on, whereas Destroy below both counts and frees the list
    // through its base.
    void Flush() override { ++flushes; }
    void Destroy(EDL* list) override
    {
        ++destroyed;
        ListKeepingDevice::Destroy(list);
    }
    int flushes = 0;
    int destroyed = 0;
};

TEST(RenderContext, DeallocatingAListWaitsForTheProcessorOnlyWhenAsked)
{
    FreeingDevice device;
    ERC rc;
    rc.Init(RC_RETAINED);
    rc.Noop();
    rc.Terminate();
    DeallocateDisplayList(rc.DetachDisplayList(), false);
    EXPECT_EQ(device.flushes, 0);
    EXPECT_EQ(device.destroyed, 1);
    // The context gave its first list away, so it needs another Init before it can record. The
    // second list holds nothing but End and is destroyed just the same.
    rc.Init(RC_RETAINED);
    rc.Terminate();
    DeallocateDisplayList(rc.DetachDisplayList(), true);
    // The counters run over both calls: one flush from the second, and a destroy from each.
    EXPECT_EQ(device.flushes, 1);
    EXPECT_EQ(device.destroyed, 2);
}

} // namespace
