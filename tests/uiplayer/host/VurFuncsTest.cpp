/*
 * Checks how the host's function slots are filled, tested and called through the global record
 * gVurFuncs. A RecordingVurHost fills the record for as long as it lives, logs the calls made
 * through it, and can empty single slots. Slots count from 1, which leaves 0 free to mean that no
 * slot is missing.
 */
#include "uiplayer/host/VurFuncs.h"
#include "tests/support/uiplayer/RecordingVurHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

TEST(VurFuncs, StartsWithEverySlotEmpty)
{
    const vurhost::VurFuncs funcs;
    for (int slot = 1; slot <= vurhost::kVurFuncsSlots; ++slot)
        EXPECT_FALSE(vurhost::IsSlotFilled(funcs, slot)) << slot;
    EXPECT_EQ(vurhost::FirstMissingSlot(funcs), 1);
}

TEST(VurFuncs, TheRecordingHostFillsEverySlotAndPutsTheRecordBack)
{
    // A copy of the global record, taken before the host exists. The inner block ends the host's
    // life, so the last loop sees what its destructor left.
    const vurhost::VurFuncs before = gVurFuncs;
    {
        RecordingVurHost host;
        for (int slot = 1; slot <= vurhost::kVurFuncsSlots; ++slot)
            EXPECT_TRUE(vurhost::IsSlotFilled(gVurFuncs, slot)) << slot;
        EXPECT_EQ(vurhost::FirstMissingSlot(gVurFuncs), 0);
    }
    for (int slot = 1; slot <= vurhost::kVurFuncsSlots; ++slot)
        EXPECT_EQ(vurhost::IsSlotFilled(gVurFuncs, slot), vurhost::IsSlotFilled(before, slot)) << slot;
}

// Which empty slot a host may leave: the optional ones and the sized free,
// which start-up fills; any other is missing.
TEST(VurFuncs, AnEmptyRequiredSlotIsMissingAndAnOptionalOneIsNot)
{
    const struct
    {
        int slot;
        int missing;
    } kCases[] = {{13, 0}, {32, 0}, {33, 0}, {38, 0}, {43, 0}, {3, 0}, {1, 1}, {20, 20}, {26, 26}, {40, 40}, {4, 4}};
    for (const auto& c : kCases)
    {
        // A new host for each case fills all slots again, so just the one cleared here is empty.
        RecordingVurHost host;
        host.Clear(c.slot);
        EXPECT_EQ(vurhost::FirstMissingSlot(gVurFuncs), c.missing) << "slot " << c.slot;
    }
}

// Each optional slot's caller calls it when filled and skips it when empty.
TEST(VurFuncs, AnEmptyOptionalSlotIsSkippedByItsCaller)
{
    int holder = 0;
    const struct
    {
        int slot;
        std::function<void()> call;
        const char* logged;
    } kCases[] = {
        {13, [] { vurhost::NotifyMovieInstantiated("menu", "_level0"); },
         "13 movieInstantiated \"menu\" \"_level0\" 1"},
        {32, [&] { vurhost::OfferCustomControl(&holder, nullptr); }, "32 customControlProcess"},
        {33, [&] { vurhost::NotifyPreDestruction(&holder); }, "33 preDestruction"},
        {38, [] { vurhost::NotifyUndefinedVariable("_root.x"); }, "38 undefinedVariable \"_root.x\""},
        {43, [&] { vurhost::NotifyInstanceCleared(&holder); }, "43 instanceCleared"},
    };
    for (const auto& c : kCases)
    {
        RecordingVurHost host;
        c.call();
        ASSERT_EQ(host.calls.size(), 1u) << c.slot;
        EXPECT_EQ(host.calls[0].rfind(c.logged, 0), 0u) << host.calls[0];
        // The log is emptied between the two calls. Otherwise the entry of the first would hide
        // whether the second was skipped.
        host.calls.clear();
        host.Clear(c.slot);
        c.call();
        EXPECT_TRUE(host.calls.empty()) << c.slot << ": " << (host.calls.empty() ? "" : host.calls[0]);
    }
}

TEST(VurFuncs, AnEmptySizedFreeFreesThroughSlot2)
{
    RecordingVurHost host;
    host.Clear(3);
    // Slot 3 was cleared, so the default goes in. It hands the block on to slot 2, and the log
    // therefore shows the allocation and then "2 free".
    vurhost::InstallDefaults(gVurFuncs);
    EXPECT_EQ(gVurFuncs.sizedFree, &vurhost::_passthruToMemFree);
    void* block = gVurFuncs.allocate(24);
    EXPECT_EQ(host.liveAllocations, 1);
    vurhost::SizedFree(block, 24);
    EXPECT_EQ(host.liveAllocations, 0);
    ASSERT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(host.calls[1].rfind("2 free ", 0), 0u) << host.calls[1];
}

TEST(VurFuncs, AFilledSizedFreeIsKeptAndGetsTheSize)
{
    RecordingVurHost host;
    // Here slot 3 is filled, and InstallDefaults must leave it alone: the log shows the host's own
    // sizedFree, with the size 8.
    vurhost::InstallDefaults(gVurFuncs);
    void* block = gVurFuncs.allocate(8);
    vurhost::SizedFree(block, 8);
    EXPECT_EQ(host.liveAllocations, 0);
    ASSERT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(host.calls[1].rfind("3 sizedFree ", 0), 0u) << host.calls[1];
    EXPECT_NE(host.calls[1].find(" 8"), std::string::npos) << host.calls[1];
}

} // namespace
