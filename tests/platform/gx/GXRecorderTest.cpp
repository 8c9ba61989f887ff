/*
 * Drives the GX calls against host back ends and checks what reaches them: as text lines from the
 * recording back end, or as lists and changed ranges noted by small local ones. Calls are gathered
 * into lists that the processor runs later, so a test has to drain it with GXDrawDone,
 * GXHostWaitIdle or a peek before it reads results. A test that installs a local back end puts
 * mRecording back before the local one is destroyed.
 */
#include "platform/gx/GD.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "platform/os/OS.h"
#include "platform/os/OSCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{

// Every test starts from a fresh processor with a recording back end.
class GXRecorder : public testing::Test
{
protected:
    void SetUp() override
    {
        GXHostReset();
        GXHostSetBackend(&mRecording);
    }
    // The reset comes while mRecording still exists, as fixture members are destroyed only after
    // TearDown.
    void TearDown() override { GXHostReset(); }

    std::vector<std::string> Lines()
    {
        // Waits until the processor has run everything recorded so far, so the lines are complete.
        // It is recorded too, which is why the last line is dropped below.
        GXDrawDone();
        std::vector<std::string> lines = mRecording.TakeLines();
        // The DrawDone that fetched them.
        if (!lines.empty() && lines.back() == "GXDrawDone")
            lines.pop_back();
        return lines;
    }

    GXRecordingBackend mRecording;
};

TEST_F(GXRecorder, EachCallIsALineWithNamedValues)
{
    // Known values are printed by name and others as numbers. GX_PNMTX4 shows as slot 12 because
    // each position matrix takes three rows, and the matrix is printed row by row. A colour is
    // packed with red in the top byte.
    GXSetZMode(true, GX_LEQUAL, true);
    GXSetCullMode(GX_CULL_BACK);
    GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
    GXSetChanAmbColor(GX_COLOR0A0, GXColor{0x20, 0x40, 0x60, 0xFF});
    Mtx m = {{1, 0, 0, 2}, {0, 1, 0, 3}, {0, 0, 1, -0.5f}};
    GXLoadPosMtxImm(m, GX_PNMTX4);
    GXSetViewport(0, 0, 640, 448, 0, 1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "GXSetZMode compare=1 function=lequal update=1",
                           "GXSetCullMode mode=back",
                           "GXSetBlendMode mode=blend src=srcalpha dst=invsrcalpha logic=0",
                           "GXSetChanAmbColor channel=4 color=0x204060ff",
                           "GXLoadPosMtxImm slot=12 [1 0 0 2 0 1 0 3 0 0 1 -0.5]",
                           "GXSetViewport left=0 top=0 width=640 height=448 near=0 far=1",
                       }));
}

TEST_F(GXRecorder, VertexWritesGoWithTheirBegin)
{
    GXBegin(GX_TRIANGLES, static_cast<GXVtxFmt>(4), 1);
    // The writes between GXBegin and GXEnd become floats on the Begin's own line. The packed
    // colour is split into four of them, 0xFF000080 giving 255 0 0 128.
    GXWritePosition3f(1.5f, -2, 0);
    GXWriteColor1u32(0xFF000080);
    GXEnd();
    GXWritePosition3f(9, 9, 9); // outside a Begin: nothing
    GXSetNumChans(1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "GXBegin primitive=triangles format=4 vertices=1 [1.5 -2 0 255 0 0 128]",
                           "GXSetNumChans count=1",
                       }));
}

// The host's write of many floats at once records what the single writes
// would, and likewise nothing outside a Begin.
TEST_F(GXRecorder, VertexDataWrittenAtOnceGoesWithItsBeginLikeSingleWrites)
{
    // The same seven floats that one position and one packed colour record, with the colour in
    // steps of 0 to 255 and not scaled to 1.
    const float vertex[] = {1.5f, -2.0f, 0.0f, 255.0f, 0.0f, 0.0f, 128.0f};
    GXBegin(GX_TRIANGLES, static_cast<GXVtxFmt>(4), 2);
    GXWritePosition3f(1.5f, -2, 0);
    GXWriteColor1u32(0xFF000080);
    GXHostWriteVertexData(vertex, 7);
    GXEnd();
    GXHostWriteVertexData(vertex, 7);
    GXSetNumChans(1);
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{
                  "GXBegin primitive=triangles format=4 vertices=2 [1.5 -2 0 255 0 0 128 1.5 -2 0 255 0 0 128]",
                  "GXSetNumChans count=1",
              }));
}

TEST_F(GXRecorder, CalledListsArePrintedDrawByDrawOrRefused)
{
    alignas(32) static std::uint8_t block[32];
    GDLObj object;
    GDInitGDLObj(&object, block, sizeof block);
    GDSetCurrent(&object);
    GDBegin(GX_QUADS, static_cast<GXVtxFmt>(5), 4);
    for (std::uint16_t i = 0; i < 4; ++i)
        GDWriteU16(i);
    // The list is 3 + 4 * 2 = 11 bytes long before it is padded to 32.
    GDPadCurr32();
    GDSetCurrent(nullptr);
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_INDEX16);
    GXCallDisplayList(block, 32);
    GXSetVtxDesc(GX_VA_TEX0, GX_INDEX16); // now the vertices are 4 bytes
    // The list is read with the descriptors in force at the call. Four vertices now need 16 bytes
    // and 16 - 3 = 13 are left. With the full 32 bytes there would be 29, and the padding would
    // pass for indices.
    GXCallDisplayList(block, 16);
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "GXClearVtxDesc",
                           "GXSetVtxDesc attr=pos type=index16",
                           "GXCallDisplayList list=set size=32",
                           "  draw primitive=quads format=5 vertices=4 at=0",
                           "GXSetVtxDesc attr=tex0 type=index16",
                           "GXCallDisplayList list=set size=16",
                           "  refused: list: draw command at offset 0 has 4 vertices of 4 bytes, 13 bytes left",
                       }));
}

// Atomic, so the callback may run on another thread than the test's.
std::atomic<int> gBreaks{0};
std::atomic<bool> gBreakWithInterruptsDisabled{false};

void OnBreak()
{
    // Stored before the count goes up, so whoever sees the new count also sees this flag.
    gBreakWithInterruptsDisabled = OSInterruptsDisabled();
    gBreaks.fetch_add(1);
}

TEST_F(GXRecorder, BreakpointAtTheWritePointerFiresOnceTheProcessorGetsThere)
{
    alignas(32) static std::uint8_t fifo[4096];
    GXFifoObj* object = GXInit(fifo, sizeof fifo);
    // The counter is a global and outlives the test, so a repeated run has to start it again from
    // zero.
    gBreaks = 0;
    GXSetBreakPtCallback(OnBreak);
    GXSetNumTevStages(1);
    GXFlush();
    void* read = nullptr;
    void* write = nullptr;
    GXGetFifoPtrs(GXGetCPUFifo(), &read, &write);
    EXPECT_EQ(GXGetCPUFifo(), object);
    // The breakpoint goes at the end of what has been flushed. GXDrawDone then waits for the
    // processor to pass it, so the count can be read without a race.
    GXEnableBreakPt(write);
    GXDrawDone();
    EXPECT_EQ(gBreaks.load(), 1);
    EXPECT_TRUE(gBreakWithInterruptsDisabled.load());
    bool readIdle = false;
    bool reached = false;
    GXGetGPStatus(nullptr, nullptr, &readIdle, nullptr, &reached);
    EXPECT_TRUE(readIdle);
    EXPECT_TRUE(reached);
    // With the breakpoint off, further work must leave the count at 1.
    GXDisableBreakPt();
    GXSetNumTevStages(2);
    GXDrawDone();
    EXPECT_EQ(gBreaks.load(), 1);
}

class RangeBackend : public GXBackend
{
public:
    void Run(const GXCommandList&) override {}
    // Appends without a lock, so ranges may be read only once the processor is idle.
    void RangeChanged(const void* start, std::uint32_t bytes) override { ranges.push_back({start, bytes}); }
    std::vector<std::pair<const void*, std::uint32_t>> ranges;
};

TEST_F(GXRecorder, CacheControlReachesTheBackEndAndPeeksReadZeroWithoutPixels)
{
    RangeBackend backend;
    GXHostSetBackend(&backend);
    static std::uint8_t data[64];
    DCFlushRange(data, 64);
    DCStoreRange(data + 32, 32);
    // Starts non-zero so that the 0 below can only have come from the peek.
    std::uint32_t colour = 0xFFFFFFFF;
    GXPeekARGB(1, 1, &colour); // waits for the processor
    EXPECT_EQ(colour, 0u);
    // A store counts as a change just as a flush does, and the second range is kept although it
    // lies inside the first.
    ASSERT_EQ(backend.ranges.size(), 2u);
    EXPECT_EQ(backend.ranges[0].first, data);
    EXPECT_EQ(backend.ranges[1].second, 32u);
    GXHostSetBackend(&mRecording);
}

// The order in which ranges and lists reach the back end.
class OrderBackend : public GXBackend
{
public:
    void Run(const GXCommandList&) override
    {
        // The lock lets Take run on the test's thread while the processor is still adding events.
        std::lock_guard lock(mutex);
        events.emplace_back("list");
    }
    void RangeChanged(const void*, std::uint32_t bytes) override
    {
        std::lock_guard lock(mutex);
        events.push_back("range " + std::to_string(bytes));
    }
    std::vector<std::string> Take()
    {
        std::lock_guard lock(mutex);
        // Leaves the vector empty, so the next Take returns only what came later.
        return std::exchange(events, {});
    }
    std::mutex mutex;
    std::vector<std::string> events;
};

TEST_F(GXRecorder, ChangedRangesAreNoWorkOwedYetReachTheBackEndBeforeTheNextList)
{
    OrderBackend backend;
    GXHostSetBackend(&backend);
    // The cache reaches the processor once the recorder has been used.
    GXSetNumTevStages(1);
    GXFlush();
    GXHostWaitIdle();
    // Throws away the events of the warm-up, so the comparison below starts with the first range.
    backend.Take();
    static std::uint8_t data[64];
    DCFlushRange(data, 16);
    DCFlushRange(data + 16, 32);
    bool readIdle = false;
    bool commandIdle = false;
    GXGetGPStatus(nullptr, nullptr, &readIdle, &commandIdle, nullptr);
    // Both flags must read idle although the two ranges may still be queued.
    EXPECT_TRUE(readIdle);
    EXPECT_TRUE(commandIdle);
    GXSetNumTevStages(1);
    GXFlush();
    // No list follows this range, so only the idle wait can deliver it. The ranges before the list
    // stay ahead of it, and neighbouring ones are not merged.
    DCFlushRange(data, 8);
    // An idle wait runs what is queued, ranges too.
    GXHostWaitIdle();
    EXPECT_EQ(backend.Take(), (std::vector<std::string>{"range 16", "range 32", "list", "range 8"}));
    GXHostSetBackend(&mRecording);
}

TEST_F(GXRecorder, AnIdleWaitEndsWhileAnotherThreadKeepsChangingRanges)
{
    // A range flushed between the processor's last item and the waiter's
    // look at the queue must still be run, or the wait never ends.
    RangeBackend backend;
    GXHostSetBackend(&backend);
    GXSetNumTevStages(1);
    GXFlush();
    std::atomic<int> flushed{0};
    std::thread loader([&] {
        static std::uint8_t data[16];
        for (; flushed.load() < 100000; ++flushed)
            DCFlushRange(data, 16);
    });
    // Goes on until both limits are met, so waits overlap the loader for as long as it runs. The
    // loader counts a range only after its flush has returned.
    for (int waits = 0; waits < 500 || flushed.load() < 100000; ++waits)
        GXHostWaitIdle();
    loader.join();
    // Runs ranges queued after the loop's last wait. The total then shows that each flush arrived
    // once, none dropped or merged although they are all alike.
    GXHostWaitIdle();
    EXPECT_EQ(backend.ranges.size(), 100000u);
    GXHostSetBackend(&mRecording);
}

// Keeps each list's begins and counts the lists.
class ListBackend : public GXBackend
{
public:
    void Run(const GXCommandList& list) override
    {
        // Counts each list handed over, while the loop below notes how many floats each Begin
        // carries.
        ++lists;
        for (const GXCommand& command : list)
            if (command.op == GXOp::Begin)
                beginFloats.push_back(command.data.size());
    }
    void RangeChanged(const void*, std::uint32_t) override {}
    std::atomic<int> lists{0};
    std::vector<std::size_t> beginFloats;
};

TEST_F(GXRecorder, ALongRecordingReachesTheProcessorBeforeTheFlushAndNeverInsideABegin)
{
    ListBackend backend;
    GXHostSetBackend(&backend);
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    // 200 begins of 256 positions: 600 KiB of writes, more than one list's
    // worth, and no flush until the end.
    constexpr int kBegins = 200;
    for (int b = 0; b < kBegins; ++b)
    {
        GXBegin(GX_QUADS, GX_VTXFMT0, 256);
        for (int v = 0; v < 256; ++v)
            GXWritePosition3f(static_cast<float>(v), static_cast<float>(b), 0.0f);
        GXEnd();
    }
    GXDrawDone();
    // More than two lists means that some were handed over while recording went on. A Begin split
    // between lists would add entries beyond 200 and leave some below 768 floats.
    EXPECT_GT(backend.lists.load(), 2);
    ASSERT_EQ(backend.beginFloats.size(), static_cast<std::size_t>(kBegins));
    for (std::size_t floats : backend.beginFloats)
        EXPECT_EQ(floats, 256u * 3u);
    GXHostSetBackend(&mRecording);
}

TEST(GX, OverscanShrinksTheCopyAndMovesTheVideoOrigin)
{
    GXRenderModeObj mode;
    // The vertical margin is taken off at both top and bottom: 480 - 2 * 16 = 448 lines, starting
    // 16 lines down. A horizontal margin of 0 leaves the width at 640.
    GXAdjustForOverscan(&GXNtsc480Prog, &mode, 0, 16);
    EXPECT_EQ(mode.fbWidth, 640);
    EXPECT_EQ(mode.efbHeight, 448);
    EXPECT_EQ(mode.xfbHeight, 448);
    EXPECT_EQ(mode.viYOrigin, 16);
    EXPECT_EQ(mode.viHeight, 448);
    EXPECT_FLOAT_EQ(GXGetYScaleFactor(448, 448), 1.0f);
}

} // namespace
