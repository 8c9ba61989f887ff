#include "foundation/memory/AllocPoolManager.h"
#include "foundation/memory/QZHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{

std::uintptr_t Address(const void* pointer)
{
    return reinterpret_cast<std::uintptr_t>(pointer);
}

bool InSomePoolOrHeap(const void* pointer)
{
    return QZHeap::GetProtectedPoolManager().FindPoolForBlock(pointer) ||
           MainHeap()->FindHeapForAddress(pointer) != nullptr;
}

// A static initialiser's allocation, before main: it must find the heaps
// carved (by itself or by an earlier one) and the MEM1 arena taken.
int* gEarly = new int(7);
bool gMem1TakenBeforeMain = OSGetMEM1ArenaLo() == OSGetMEM1ArenaHi();

TEST(GlobalNew, TheFirstAllocationsOfTheRunCarveTheHeapsBeforeMain)
{
    EXPECT_TRUE(gMem1TakenBeforeMain);
    EXPECT_EQ(*gEarly, 7);
    EXPECT_NE(QZHeap::GetProtectedPoolManager().FindPoolForBlock(gEarly), nullptr);
    EXPECT_GT(ResourceHeap()->GetRuntimeFreeMem(), 0);
}

// The compilers store into a fresh object with 16-byte aligned moves whatever
// its size (a 136-byte object is cleared with movaps), and every C++ library
// in the process allocates through this operator new: each size, odd ones
// too, plain, array, nothrow and on a named heap, gets the default new
// alignment.
TEST(GlobalNew, EveryRequestSizeGetsTheAlignmentTheCompilerAssumes)
{
    std::vector<void*> blocks;
    std::vector<void*> arrays;
    std::vector<void*> onHeap;
    for (std::size_t size = 0; size <= 600; ++size)
    {
        void* block = ::operator new(size);
        void* array = ::operator new[](size);
        void* nothrow = ::operator new(size, std::nothrow);
        void* model = ::operator new(size, ModelHeap());
        for (void* p : {block, array, nothrow, model})
        {
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(Address(p) % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u) << size;
        }
        blocks.insert(blocks.end(), {block, nothrow});
        arrays.push_back(array);
        onHeap.push_back(model);
    }
    for (void* block : onHeap)
        ::operator delete(block, ModelHeap());
    for (void* array : arrays)
        ::operator delete[](array);
    // Zero bytes still give distinct, deletable blocks.
    EXPECT_NE(blocks[0], ::operator new(0));
    for (void* block : blocks)
        ::operator delete(block);
}

struct alignas(16) Quad
{
    long double value;
};
struct alignas(32) Wide32
{
    unsigned char bytes[32];
    ~Wide32() { bytes[0] = 0; }
};
struct alignas(64) Wide64
{
    unsigned char bytes[24];
};
struct alignas(4096) Page
{
    unsigned char bytes[100];
};

template <typename T>
void ExpectAlignedAndOwned(std::size_t count)
{
    T* single = new T;
    EXPECT_EQ(Address(single) % alignof(T), 0u) << alignof(T);
    EXPECT_TRUE(InSomePoolOrHeap(single));
    delete single;
    T* array = new T[count];
    EXPECT_EQ(Address(array) % alignof(T), 0u) << alignof(T);
    delete[] array;
    T* quiet = new (std::nothrow) T;
    EXPECT_EQ(Address(quiet) % alignof(T), 0u);
    delete quiet;
}

TEST(GlobalNew, OverAlignedTypesComeBackAligned)
{
    ExpectAlignedAndOwned<Quad>(5);
    ExpectAlignedAndOwned<Wide32>(3); // an array cookie in front
    ExpectAlignedAndOwned<Wide64>(7);
    ExpectAlignedAndOwned<Page>(2);
}

TEST(GlobalNew, DeleteReturnsABlockToTheHeapItCameFrom)
{
    TextureHeap()->Compact();
    int before = TextureHeap()->GetRuntimeFreeMem();
    auto* texels = new (TextureHeap()) std::uint32_t[64 * 64];
    EXPECT_TRUE(TextureHeap()->BlockIsInHeap(texels));
    delete[] texels;
    TextureHeap()->Compact();
    EXPECT_EQ(TextureHeap()->GetRuntimeFreeMem(), before);
}

TEST(GlobalNew, StandardContainersLiveInThePoolsAndHeaps)
{
    int before = MainHeap()->GetRuntimeFreeMem();
    {
        std::map<int, std::string> names;
        std::vector<std::unique_ptr<std::vector<int>>> lists;
        for (int i = 0; i < 2000; ++i)
        {
            names[i] = std::string(static_cast<std::size_t>(i % 90), 'a');
            lists.push_back(std::make_unique<std::vector<int>>(static_cast<std::size_t>(i % 300), i));
        }
        EXPECT_TRUE(InSomePoolOrHeap(lists.data()));
        EXPECT_TRUE(InSomePoolOrHeap(lists[1999]->data()));
        EXPECT_TRUE(InSomePoolOrHeap(names[1500].data()));
        EXPECT_EQ((*lists[1234])[5], 1234);
    }
    MainHeap()->Compact();
    EXPECT_EQ(MainHeap()->GetRuntimeFreeMem(), before);
}

} // namespace

namespace
{

// An element with a destructor, so that new[] keeps a count in front of the
// elements; under the address sanitizer that cookie is poisoned.
struct Counted
{
    ~Counted() { ++sGone; }
    int value = 1;
    static inline int sGone = 0;
};

} // namespace

// The heap hands a freed array's block to whatever asks next, and the next
// owner writes from the block's first byte, where the array's cookie was.
// Under the sanitizer the cookie must be cleared as the array goes, or the
// first write to the new block is reported as an overflow.
TEST(GlobalNew, ABlockThatHeldAnArrayIsWholeForItsNextOwner)
{
    for (int round = 0; round < 64; ++round)
    {
        Counted* array = new Counted[5];
        void* before = reinterpret_cast<unsigned char*>(array) - sizeof(std::size_t);
        const int gone = Counted::sGone;
        delete[] array;
        EXPECT_EQ(Counted::sGone, gone + 5);
        auto* reused = static_cast<std::uint64_t*>(::operator new(5 * sizeof(Counted) + sizeof(std::size_t)));
        // Writes over the place the cookie was, whether or not the heap gave
        // the same block back.
        reused[0] = 0x1234;
        EXPECT_EQ(reused[0], 0x1234u);
        const bool same = reused == before;
        ::operator delete(reused);
        if (same)
            return;
    }
    GTEST_SKIP() << "the heap never gave the array's block back";
}
