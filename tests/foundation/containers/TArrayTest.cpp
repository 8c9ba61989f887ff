/*
 * Tests a growable array template: how capacity grows, how inserts shift elements, when storage is
 * kept or released, and what a refused or failed call leaves behind. Contents and Texts copy an
 * array into a standard vector for comparison. Tracked counts live objects and FailingAllocator
 * refuses memory on demand. Both keep that state in static members, so a test must put the flag
 * back to false and destroy the objects it made.
 */
#include "foundation/containers/TArray.h"
#include "foundation/text/EString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

template <typename T, typename A>
std::vector<T> Contents(const TArray<T, A>& array)
{
    // An empty array may hold a null pointer; adding zero to it is valid and yields an empty
    // vector.
    return std::vector<T>(array.GetData(), array.GetData() + array.GetSize());
}

std::vector<std::string> Texts(const TArray<EString>& array)
{
    std::vector<std::string> texts;
    for (int i = 0; i < array.GetSize(); ++i)
        texts.emplace_back(array[i].c_str());
    return texts;
}

// Counts live objects, so that every construction is matched by exactly one
// destruction whatever the array does with its storage.
struct Tracked
{
    static inline int live = 0;
    int value = 0;
    Tracked() { ++live; }
    Tracked(const Tracked& other) : value(other.value) { ++live; }
    // Assignment overwrites an object that already exists, so the count stays as it is.
    Tracked& operator=(const Tracked&) = default;
    ~Tracked() { --live; }
};

// A policy whose heap can be told to have nothing.
struct FailingAllocator
{
    // Affects allocation only. Free keeps working, so storage taken earlier can still be returned
    // while this is set.
    static inline bool fail = false;
    static void* Alloc(unsigned long size) { return fail ? nullptr : TArrayDefaultAllocator::Alloc(size); }
    static void* AllocAligned(unsigned long size, unsigned long alignment)
    {
        return fail ? nullptr : TArrayDefaultAllocator::AllocAligned(size, alignment);
    }
    static void Free(void* storage) { TArrayDefaultAllocator::Free(storage); }
};

TEST(TArray, AddGrowsCapacityByPowersOfTwo)
{
    TArray<int> array;
    // Capacity after each add. It doubles when the array is full: the fifth add takes it from 4 to
    // 8, the ninth from 8 to 16.
    const int expected[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
    for (int i = 0; i < 9; ++i)
    {
        ASSERT_TRUE(array.Add(i));
        EXPECT_EQ(array.GetCapacity(), expected[i]) << "after add " << i + 1;
        EXPECT_EQ(array.GetSize(), i + 1);
    }
    EXPECT_EQ(Contents(array), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

struct InsertCase
{
    const char* name;
    std::vector<int> initial;
    int reserve; // capacity before the insert; 0 keeps the tight one
    int index;
    std::vector<int> source;
    std::vector<int> expected;
    int expectedCapacity;
    friend void PrintTo(const InsertCase& row, std::ostream* os) { *os << row.name; }
};

class TArrayInsert : public testing::TestWithParam<InsertCase>
{
};

TEST_P(TArrayInsert, PlacesTheElementsAndMovesTheRest)
{
    const InsertCase& row = GetParam();
    TArray<int> array;
    // For IntoEmpty the count here is zero and data() may be null; such a call must still succeed.
    ASSERT_TRUE(array.Insert(row.initial.data(), 0, static_cast<int>(row.initial.size())));
    if (row.reserve)
    {
        // Passing the present size changes the capacity alone.
        ASSERT_TRUE(array.SetSize(array.GetSize(), row.reserve));
    }
    ASSERT_TRUE(array.Insert(row.source.data(), row.index, static_cast<int>(row.source.size())));
    EXPECT_EQ(Contents(array), row.expected);
    EXPECT_EQ(array.GetCapacity(), row.expectedCapacity);
}

// Three initial elements get a capacity of 4. One more still fits, while two more need 5 and round
// up to 8. With 6 reserved, those 5 fit and the capacity stays 6, so that row shifts the elements
// in place.
INSTANTIATE_TEST_SUITE_P(Cases, TArrayInsert,
                         testing::Values(InsertCase{"TwoInTheMiddle", {1, 2, 3}, 0, 1, {8, 9}, {1, 8, 9, 2, 3}, 8},
                                         InsertCase{
                                             "TwoInTheMiddleWithRoom", {1, 2, 3}, 6, 1, {8, 9}, {1, 8, 9, 2, 3}, 6},
                                         InsertCase{"AtTheFront", {1, 2, 3}, 0, 0, {9}, {9, 1, 2, 3}, 4},
                                         InsertCase{"AtTheEnd", {1, 2, 3}, 0, 3, {9}, {1, 2, 3, 9}, 4},
                                         InsertCase{"IntoEmpty", {}, 0, 0, {7, 8, 9}, {7, 8, 9}, 4},
                                         InsertCase{"NothingAtAll", {1}, 0, 1, {}, {1}, 1}),
                         [](const testing::TestParamInfo<InsertCase>& row) { return row.param.name; });

TEST(TArray, InsertOfOwnElementsSurvivesGrowth)
{
    // The source lies in the storage that growing frees and shifting moves.
    TArray<EString> array;
    const char* words[] = {"alpha", "beta", "gamma", "delta"};
    for (const char* word : words)
        array.Add(EString(word));
    ASSERT_EQ(array.GetCapacity(), 4);
    // The array is full at 4, so this add needs a new block while its argument still refers into
    // the old one.
    ASSERT_TRUE(array.Add(array[0]));
    // Five elements plus three fill the capacity of 8 exactly, so nothing is reallocated this
    // time. Making room at the front moves the source from indexes 1 to 3 up to 4 to 6, and
    // reading it at the old place would copy the wrong words.
    ASSERT_TRUE(array.Insert(&array[1], 0, 3));
    EXPECT_EQ(Texts(array),
              (std::vector<std::string>{"beta", "gamma", "delta", "alpha", "beta", "gamma", "delta", "alpha"}));
}

TEST(TArray, RejectsPositionsOutsideTheArray)
{
    TArray<int> array;
    int values[] = {1, 2};
    array.Insert(values, 0, 2);
    // With two elements, 2 is the last valid position, meaning append; 3 would leave a gap.
    EXPECT_FALSE(array.Insert(values, 3, 1));
    EXPECT_FALSE(array.Insert(values, -1, 1));
    EXPECT_FALSE(array.Insert(values, 0, -1));
    EXPECT_FALSE(array.SetSize(-1));
    // Five elements cannot fit into a requested capacity of 2, so the call is refused and nothing
    // is cut off.
    EXPECT_FALSE(array.SetSize(5, 2));
    EXPECT_EQ(Contents(array), (std::vector<int>{1, 2}));
}

TEST(TArray, SetSizeZeroReleasesTheStorage)
{
    TArray<int> array;
    array.SetSize(3);
    ASSERT_NE(array.GetData(), nullptr);
    ASSERT_TRUE(array.SetSize(0, 0));
    EXPECT_EQ(array.GetData(), nullptr);
    EXPECT_EQ(array.GetSize(), 0);
    EXPECT_EQ(array.GetCapacity(), 0);
}

TEST(TArray, SetSizeAtTheSameCapacityKeepsTheStorage)
{
    TArray<int> array;
    int values[] = {1, 2, 3};
    array.Insert(values, 0, 3);
    ASSERT_EQ(array.GetCapacity(), 4);
    ASSERT_TRUE(array.SetSize(3, 4));
    int* storage = array.GetData();
    ASSERT_TRUE(array.SetSize(2, 4));
    EXPECT_EQ(array.GetData(), storage);
    EXPECT_EQ(array.GetSize(), 2);

    TArray<int> tight;
    tight.SetSize(3);
    // From empty, SetSize takes exactly the three asked for, where Insert above rounded up to 4.
    ASSERT_EQ(tight.GetCapacity(), 3);
    storage = tight.GetData();
    // A capacity of 0 asks for a tight fit, which this array already has, so the block stays.
    ASSERT_TRUE(tight.SetSize(3, 0));
    EXPECT_EQ(tight.GetData(), storage);
    EXPECT_EQ(tight.GetCapacity(), 3);
}

TEST(TArray, EveryElementIsConstructedAndDestroyedOnce)
{
    {
        TArray<Tracked> array;
        Tracked one;
        one.value = 1;
        for (int i = 0; i < 5; ++i)
            array.Add(one);
        EXPECT_EQ(Tracked::live, 1 + 5);
        array.SetSize(2);
        EXPECT_EQ(Tracked::live, 1 + 2);
        // The capacity of 16 needs a new block. Both old elements must be copied over and
        // destroyed in the old block, and one more is constructed, so the array holds three.
        array.SetSize(3, 16);
        EXPECT_EQ(Tracked::live, 1 + 3);
        EXPECT_EQ(array[1].value, 1);
        array.Insert(&one, 1, 1);
        EXPECT_EQ(Tracked::live, 1 + 4);
        array.RemoveAll();
        EXPECT_EQ(Tracked::live, 1);
        // Leaves an element for the array's destructor, so the final zero covers that path as
        // well.
        array.Add(one);
    }
    EXPECT_EQ(Tracked::live, 0);
}

TEST(TArray, FailedGrowthChangesNothing)
{
    TArray<int, FailingAllocator> array;
    int values[] = {1, 2, 3, 4};
    ASSERT_TRUE(array.Insert(values, 0, 4));
    const int* storage = array.GetData();
    FailingAllocator::fail = true;
    // The array is full at 4, so adding has to allocate.
    EXPECT_FALSE(array.Add(5));
    // Shrinking the capacity also takes a new block. When that fails, the size must stay 4 as
    // well.
    EXPECT_FALSE(array.SetSize(2, 2));
    FailingAllocator::fail = false;
    EXPECT_EQ(array.GetData(), storage);
    EXPECT_EQ(array.GetCapacity(), 4);
    EXPECT_EQ(Contents(array), (std::vector<int>{1, 2, 3, 4}));
}

struct alignas(16) Aligned16
{
    float lanes[4];
};

TEST(TArray, OverAlignedElementsGetAlignedStorage)
{
    TArray<Aligned16> array;
    for (int i = 1; i <= 9; ++i)
    {
        array.SetSize(i);
        // One block can be aligned by chance, so the check is repeated for nine sizes.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(array.GetData()) % 16, 0u) << i;
    }
}

TEST(TArray, FreeAllReleasesOwnedBlocks)
{
    TArray<char*> array;
    // Each DupString block belongs to the array's entry until FreeAll, which releases the strings
    // along with the storage. The null entry added next must do no harm there.
    for (const char* text : {"one", "two"})
        array.Add(DupString(text));
    array.Add(nullptr);
    array.FreeAll();
    EXPECT_EQ(array.GetSize(), 0);
    EXPECT_EQ(array.GetData(), nullptr);
}

TEST(TArray, ResourcePoliciesHoldElements)
{
    TArray<int, TArrayERModelAllocator> models;
    TArray<int, TArrayERAnimAllocator> anims;
    TArray<int, TArrayERCharacterAllocator> characters;
    TArray<int, TArrayERSoundEventAllocator> sounds;
    // Twenty adds take each policy through several reallocations, so the last elements also show
    // that the contents were carried over.
    for (int i = 0; i < 20; ++i)
    {
        models.Add(i);
        anims.Add(i);
        characters.Add(i);
        sounds.Add(i);
    }
    EXPECT_EQ(models[19] + anims[19] + characters[19] + sounds[19], 4 * 19);
}

} // namespace
