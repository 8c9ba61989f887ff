/*
 * Checks a bit array kept in 32-bit words: resizing, single-bit access, fields of several bits and
 * the scalers for quantised values. Most resize tests set bits, change the size, then count what
 * Get still reports, which shows both what was kept and what was cleared. The field tests write
 * the words directly through GetWords, so they depend on bit 0 being the lowest bit of word 0.
 */
#include "foundation/containers/EBitArray.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

// The range is half-open, and to may lie past the array's size.
void SetRange(EBitArray& bits, int from, int to)
{
    for (int i = from; i < to; ++i)
        bits.Set(i, true);
}

int CountSet(const EBitArray& bits, int from, int to)
{
    int count = 0;
    for (int i = from; i < to; ++i)
        count += bits.Get(i) ? 1 : 0;
    return count;
}

TEST(EBitArray, ReadsNothingOutsideTheSize)
{
    EBitArray bits;
    EXPECT_FALSE(bits.Get(0));
    ASSERT_TRUE(bits.SetSize(40));
    // Writes run past the size of 40 up to 64, the end of the second word. Get must still stop at
    // the size, so bit 40 reads as clear.
    SetRange(bits, 0, 64);
    EXPECT_FALSE(bits.Get(-1));
    EXPECT_FALSE(bits.Get(40));
    EXPECT_TRUE(bits.Get(39));
    EXPECT_TRUE(bits.Get(0));
}

TEST(EBitArray, BitsAreLittleEndianWithinWords)
{
    EBitArray bits;
    bits.SetSize(64);
    bits.Set(0, true);
    bits.Set(33, true);
    EXPECT_EQ(bits.GetWords()[0], 1u);
    // Bit 33 is bit 1 of the second word, since 33 = 32 + 1, which gives the value 2.
    EXPECT_EQ(bits.GetWords()[1], 2u);
    bits.Clear(0);
    EXPECT_EQ(bits.GetWords()[0], 0u);
}

TEST(EBitArray, ShrinkingInPlaceClearsTheDroppedBits)
{
    EBitArray bits;
    ASSERT_TRUE(bits.SetSize(40, 0));
    EXPECT_EQ(bits.GetCapacity(), 64);
    EXPECT_EQ(bits.GetElementCount(), 2);
    SetRange(bits, 0, 40);
    const unsigned* words = bits.GetWords();
    // Rounded up to a multiple of 64, 10 bits still need a capacity of 64, so the same words are
    // kept.
    ASSERT_TRUE(bits.SetSize(10, 64));
    EXPECT_EQ(bits.GetWords(), words);
    // Growing again exposes bits 10 to 39, which would read as set had the shrink only changed the
    // size.
    ASSERT_TRUE(bits.SetSize(40, 64));
    EXPECT_EQ(CountSet(bits, 0, 10), 10);
    EXPECT_EQ(CountSet(bits, 10, 40), 0);
}

TEST(EBitArray, ShrinkingIntoNewWordsClearsTheDroppedBitsToo)
{
    EBitArray bits;
    bits.SetSize(64);
    SetRange(bits, 0, 64);
    // Rounding to 32 halves the capacity here, so this shrink takes the path that moves to new
    // words.
    ASSERT_TRUE(bits.SetSize(10, 32));
    EXPECT_EQ(bits.GetCapacity(), 32);
    ASSERT_TRUE(bits.SetSize(32, 32));
    EXPECT_EQ(CountSet(bits, 0, 32), 10);
}

TEST(EBitArray, GrowingKeepsTheBitsAndAddsClearOnes)
{
    EBitArray bits;
    bits.SetSize(33);
    bits.Set(1, true);
    bits.Set(32, true);
    ASSERT_TRUE(bits.SetSize(1000));
    EXPECT_EQ(bits.GetCapacity(), 1024);
    EXPECT_TRUE(bits.Get(1));
    EXPECT_TRUE(bits.Get(32));
    EXPECT_EQ(CountSet(bits, 0, 1000), 2);
}

TEST(EBitArray, SizeZeroReleasesTheWords)
{
    EBitArray bits;
    bits.SetSize(100);
    ASSERT_TRUE(bits.SetSize(0));
    EXPECT_EQ(bits.GetWords(), nullptr);
    EXPECT_EQ(bits.GetCapacity(), 0);
    EXPECT_FALSE(bits.SetSize(40, 8));
}

class StarvedBitArray : public EBitArray
{
public:
    // Deallocate is called while the object is still a StarvedBitArray; once the base destructor
    // runs, virtual calls no longer reach this class's overrides.
    ~StarvedBitArray() override { Deallocate(); }
    bool starve = false;

protected:
    void* AllocateMemory(unsigned long bytes) override { return starve ? nullptr : EBitArray::AllocateMemory(bytes); }
};

TEST(EBitArray, FailedAllocationKeepsTheOldWords)
{
    StarvedBitArray bits;
    bits.SetSize(32);
    bits.Set(5, true);
    bits.starve = true;
    // 100 bits need four words where one is held, so the resize must allocate and gets null. Size,
    // capacity and bit 5 must all survive that.
    EXPECT_FALSE(bits.SetSize(100));
    EXPECT_EQ(bits.GetSize(), 32);
    EXPECT_EQ(bits.GetCapacity(), 32);
    EXPECT_TRUE(bits.Get(5));
}

TEST(EBitArray, GrowByRoundsUpToWholeWords)
{
    EBitArray bits;
    EXPECT_EQ(bits.GetGrowBy(), 4096);
    bits.SetGrowBy(33);
    EXPECT_EQ(bits.GetGrowBy(), 64);
}

TEST(EBitArray, QuantisationScalers)
{
    // The divisor is the largest value the bits can hold: 2^7 - 1 = 127 for 8 signed bits, 2^8 - 1
    // = 255 for 8 unsigned ones.
    EXPECT_FLOAT_EQ(EBitArray::SignedBitsToFloatScaler(8), 1.0f / 127.0f);
    EXPECT_FLOAT_EQ(EBitArray::UnsignedBitsToFloatScaler(8), 1.0f / 255.0f);
    EXPECT_FLOAT_EQ(EBitArray::SignedBitsToFloatScaler(16), 1.0f / 32767.0f);
    // One signed bit or zero unsigned bits would give a divisor of 0, so the scaler is 0 instead.
    EXPECT_EQ(EBitArray::SignedBitsToFloatScaler(1), 0.0f);
    EXPECT_EQ(EBitArray::UnsignedBitsToFloatScaler(0), 0.0f);
}

// Two words: 0x89ABCDEF then 0x01234567, so that fields can span them.
struct FieldCase
{
    const char* name;
    int pos;
    int n;
    unsigned value;
    int signedValue;
};

class EBitArrayFields : public ::testing::TestWithParam<FieldCase>
{
};

TEST_P(EBitArrayFields, ReadLeastSignificantBitFirst)
{
    EBitArray bits;
    ASSERT_TRUE(bits.SetSize(64));
    bits.GetWords()[0] = 0x89ABCDEFu;
    bits.GetWords()[1] = 0x01234567u;
    const FieldCase& c = GetParam();
    EXPECT_EQ(bits.Get(c.pos, c.n), c.value);
    EXPECT_EQ(bits.GetSigned(c.pos, c.n), c.signedValue);
}

// In spansWords, the top four bits of word 0 give 8 and the low four of word 1 give 7 above them,
// so 0x78. In signedNegative, five bits from bit 4 are 0x1E = 30; the top one is set, so the
// signed value is 30 - 32 = -2. Bits beyond the storage read as zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, EBitArrayFields,
    ::testing::Values(FieldCase{"none", 5, 0, 0, 0}, FieldCase{"lowNibble", 0, 4, 0xF, -1},
                      FieldCase{"wholeWord", 0, 32, 0x89ABCDEFu, static_cast<int>(0x89ABCDEFu)},
                      FieldCase{"spansWords", 28, 8, 0x78, 0x78}, FieldCase{"secondWord", 32, 16, 0x4567, 0x4567},
                      FieldCase{"wordAcross", 16, 32, 0x456789ABu, 0x456789AB}, FieldCase{"oneBitSet", 0, 1, 1, -1},
                      FieldCase{"signedNegative", 4, 5, 0x1E, -2}, FieldCase{"pastTheStorage", 60, 16, 0x0, 0},
                      FieldCase{"farPast", 4000, 8, 0, 0}),
    [](const ::testing::TestParamInfo<FieldCase>& row) { return std::string(row.param.name); });

TEST(EBitArray, FloatIsTheRawWordAtAnyBit)
{
    EBitArray bits;
    ASSERT_TRUE(bits.SetSize(64));
    bits.GetWords()[0] = 0x3FC00000u << 4; // 1.5 from bit 4, across the two words
    bits.GetWords()[1] = 0x3FC00000u >> 28;
    // The shifts leave 0xFC000000 in word 0 and 3 in word 1; reading 32 bits from bit 4 joins them
    // back into 0x3FC00000.
    EXPECT_EQ(bits.GetFloat(4), 1.5f);
}

} // namespace
