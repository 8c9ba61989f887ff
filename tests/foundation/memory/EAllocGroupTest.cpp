/*
 * Checks an allocator that cuts small pieces one after another out of a current block, while large
 * or strongly aligned requests get blocks of their own at the head of its list. Piece addresses,
 * block counts and the used offset show which path a request took. A group can also adopt a
 * main-heap block, and frees what it still lists when it is emptied. The last test covers the
 * frame allocator, which rotates two groups so that memory survives one Update and is freed by the
 * second.
 */
#include "foundation/memory/EAllocGroup.h"
#include "foundation/memory/QZHeap.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

std::uintptr_t Address(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p);
}

TEST(EAllocGroup, PiecesAreBumpedThroughTheCurrentBlock)
{
    EAllocGroup group;
    auto* first = static_cast<unsigned char*>(group.Alloc(100, 16));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Address(first) % 32, 0u);
    EXPECT_EQ(group.GetSize(), 1);
    // 100 rounds up to 112 for alignment 16. That piece ends at 212, where the single byte goes,
    // and 213 rounds up to 216 for alignment 4.
    EXPECT_EQ(group.Alloc(100, 16), first + 112);
    EXPECT_EQ(group.Alloc(1, 1), first + 212);
    EXPECT_EQ(group.Alloc(4, 4), first + 216);
    EXPECT_EQ(group.GetSize(), 1);
}

TEST(EAllocGroup, APieceMustEndBeforeTheBlockDoes)
{
    EAllocGroup group;
    void* whole = group.Alloc(3996, 4);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(group.GetSize(), 1) << "3,996 fits a fresh block";

    EAllocGroup other;
    void* start = other.Alloc(100, 4);
    void* next = other.Alloc(3996, 4);
    EXPECT_EQ(other.GetSize(), 2) << "100 + 3,996 is not below 4,096";
    EXPECT_EQ(next, EAllocGroup::GetData(other.Tail()));
    EXPECT_NE(next, start);
    EXPECT_EQ(other.GetUsedOffset(), 3996);
}

TEST(EAllocGroup, LargeOrStronglyAlignedPiecesGetBlocksAtTheHead)
{
    EAllocGroup group;
    void* pooled = group.Alloc(16, 8);
    void* large = group.Alloc(4096, 8);
    EXPECT_EQ(EAllocGroup::GetData(group.Head()), large);
    void* aligned = group.Alloc(64, 64);
    EXPECT_EQ(EAllocGroup::GetData(group.Head()), aligned);
    EXPECT_EQ(Address(aligned) % 64, 0u);
    EXPECT_EQ(EAllocGroup::GetData(group.Tail()), pooled);
    // The current block is untouched by separate blocks.
    EXPECT_EQ(group.Alloc(16, 8), static_cast<unsigned char*>(pooled) + 16);
    EXPECT_EQ(group.GetSize(), 3);
}

TEST(EAllocGroup, RefusesWhatItCannotHonour)
{
    EAllocGroup group;
    EXPECT_EQ(group.Alloc(-1, 4), nullptr);
    EXPECT_EQ(group.Alloc(16, 3), nullptr);
    EXPECT_EQ(group.Alloc(16, -8), nullptr);
    EXPECT_TRUE(group.IsEmpty());
    EXPECT_NE(group.Alloc(16, 0), nullptr) << "alignment 0 counts as 1";
}

TEST(EAllocGroup, DeallocateAllEmptiesAndTheNextPieceTakesANewBlock)
{
    EAllocGroup group;
    group.Alloc(100, 4);
    group.Alloc(5000, 4);
    void* adopted = MainHeap()->MallocWrapper(64, 0);
    group.AllocExternal(adopted);
    EXPECT_EQ(group.GetSize(), 3);
    group.DeallocateAll(); // frees the adopted block too; a leak checker would tell
    EXPECT_TRUE(group.IsEmpty());
    // An offset of twice the block size leaves no room for a further piece, so the next Alloc
    // opens a block instead of writing into a freed one.
    EXPECT_EQ(group.GetUsedOffset(), 2 * 4096);
    EXPECT_NE(group.Alloc(8, 8), nullptr);
    EXPECT_EQ(group.GetSize(), 1);
}

TEST(EAllocGroup, RemovingAnAdoptedBlockLeavesItToTheCaller)
{
    EAllocGroup group;
    void* adopted = MainHeap()->MallocWrapper(64, 0);
    group.AllocExternal(adopted);
    group.RemoveAllocExternal(adopted);
    // Removing a block the group no longer lists has no effect.
    group.RemoveAllocExternal(adopted);
    EXPECT_TRUE(group.IsEmpty());
    MainHeap()->Free(adopted);

    // Taking the current block away must not leave pieces coming from
    // whatever block is now last.
    void* current = group.Alloc(8, 8);
    void* other = MainHeap()->MallocWrapper(16, 0);
    group.AllocExternal(other);
    group.RemoveAllocExternal(current);
    void* next = group.Alloc(8, 8);
    // With the old offset of 8 kept, the next piece would be cut from the adopted block at exactly
    // this address.
    EXPECT_NE(next, static_cast<unsigned char*>(other) + 8);
    MainHeap()->Free(current);
}

TEST(EAllocGroup, MoveContentsHandsOverBlocksAndState)
{
    EAllocGroup source(1024);
    EAllocGroup target;
    void* piece = source.Alloc(100, 4);
    target.Alloc(10, 4);
    target.MoveContents(source);
    EXPECT_TRUE(source.IsEmpty());
    // Twice the source's block size of 1,024, the state of an empty group.
    EXPECT_EQ(source.GetUsedOffset(), 2048);
    EXPECT_EQ(source.GetBlockSize(), 1024);
    EXPECT_EQ(target.GetBlockSize(), 1024);
    // The target's own block is dropped in the move: one block is left, the source's, and pieces
    // go on after its first 100 bytes.
    EXPECT_EQ(target.GetSize(), 1);
    EXPECT_EQ(target.Alloc(4, 4), static_cast<unsigned char*>(piece) + 100);
}

TEST(EFrameAllocGroup, APieceLivesUntilTheFrameAfterNext)
{
    // Two updates first, so that both groups start out without pieces of earlier users.
    _frag.Update();
    _frag.Update();
    int frame = _frag.GetCurrentIndex();
    void* piece = _frag.Alloc(32, 16);
    ASSERT_NE(piece, nullptr);
    _frag.Update();
    EXPECT_FALSE(_frag.GetGroup(frame).IsEmpty()) << "still alive in the next frame";
    _frag.Update();
    EXPECT_EQ(_frag.GetCurrentIndex(), frame);
    EXPECT_TRUE(_frag.GetGroup(frame).IsEmpty());

    _frag.Alloc(8, 8);
    _frag.Update();
    _frag.Update();
    EXPECT_TRUE(_frag.GetGroup(0).IsEmpty());
    EXPECT_TRUE(_frag.GetGroup(1).IsEmpty());
}

} // namespace
