/*
 * Checks two hashes: Compute, a CRC-32 over the bytes as given, and ComputeSymbol, which levels
 * case and punctuation before hashing. Compute is held against published values and against
 * ReferenceCrc, a slow loop that shares no table with it. ComputeSymbol is checked through a table
 * of fixed results, a table of pairs that must or must not agree, and a test that passes one
 * result back in as the start of the next call.
 */
#include "foundation/io/EChecksum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

// The textbook bit-by-bit CRC-32, to check the sliced loop against.
std::uint32_t ReferenceCrc(const unsigned char* bytes, std::size_t length)
{
    // With no bytes, the all-ones start and the final complement cancel out: ~0xFFFFFFFF is 0, the
    // same result Compute gives for empty input.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i)
    {
        crc ^= bytes[i];
        // The low bit leaves first, so the register shifts right and the polynomial is in its
        // bit-reversed form.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

struct SymbolCase
{
    const char* name;
    const char* text;
    unsigned expected;
    // GoogleTest finds this friend by argument type and prints the row's name; otherwise it would
    // dump the struct's raw bytes.
    friend void PrintTo(const SymbolCase& row, std::ostream* os) { *os << row.name; }
};

class ComputeSymbolTable : public testing::TestWithParam<SymbolCase>
{
};

TEST_P(ComputeSymbolTable, HashesTheNormalisedName)
{
    // A second argument of 0 starts a new hash, and only then does a leading digit get an
    // underscore before it.
    EXPECT_EQ(EChecksum::ComputeSymbol(GetParam().text, 0), GetParam().expected);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Examples, ComputeSymbolTable,
    testing::Values(SymbolCase{"Lower", "abc", 0xA3830348u}, SymbolCase{"Upper", "ABC", 0xA3830348u},
                    SymbolCase{"Dash", "a-c", 0x5CEF6F54u}, SymbolCase{"Space", "a c", 0x5CEF6F54u},
                    SymbolCase{"LeadingDigit", "3d", 0x1D7B5026u}, SymbolCase{"Empty", "", 0u},
                    SymbolCase{"Null", nullptr, 0u},
                    // The resource manager, not the hash, gives "undefined" the id 0.
                    SymbolCase{"UndefinedHashesAsAnyName", "undefined", EChecksum::Compute("UNDEFINED")},
                    SymbolCase{"UndefinedAnyCase", "UnDeFiNeD", EChecksum::Compute("UNDEFINED")}),
    [](const testing::TestParamInfo<SymbolCase>& row) { return row.param.name; });

struct SamePair
{
    const char* name;
    const char* first;
    const char* second;
    bool same;
    friend void PrintTo(const SamePair& row, std::ostream* os) { *os << row.name; }
};

class ComputeSymbolPairs : public testing::TestWithParam<SamePair>
{
};

TEST_P(ComputeSymbolPairs, AgreeOnlyWhenTheNormalisedNamesDo)
{
    const SamePair& row = GetParam();
    // Comparing the equality with the flag lets one body serve both kinds of row: a false row
    // fails if the two hashes collide.
    EXPECT_EQ(EChecksum::ComputeSymbol(row.first, 0) == EChecksum::ComputeSymbol(row.second, 0), row.same);
}

INSTANTIATE_TEST_SUITE_P(Pairs, ComputeSymbolPairs,
                         testing::Values(SamePair{"PunctuationAndCase", "Chair.Wood", "CHAIR_WOOD", true},
                                         SamePair{"Plural", "chair", "chairs", false},
                                         SamePair{"DigitGetsUnderscore", "3d", "_3d", true},
                                         SamePair{"HighBytes", "caf\xE9-\x80", "caf\xFF/\xA0", true},
                                         SamePair{"PathSeparators", "tex/wall\\brick.tga", "TEX_WALL_BRICK_TGA", true},
                                         // Long enough to go through the eight-byte loop and the tail.
                                         SamePair{"LongNames", "objects/furniture/chairs/dining_chair_wood.mdl",
                                                  "OBJECTS.FURNITURE.CHAIRS.DINING-CHAIR-WOOD.MDL", true}),
                         [](const testing::TestParamInfo<SamePair>& row) { return row.param.name; });

TEST(ComputeSymbol, ContinuesAHashWithoutTheDigitRule)
{
    // The nonzero start marks "3d" as the middle of a name, so the result is that of "ab3d" and
    // not of "ab_3d".
    unsigned first = EChecksum::ComputeSymbol("ab", 0);
    EXPECT_EQ(EChecksum::ComputeSymbol("3d", first), EChecksum::ComputeSymbol("ab3d", 0));
    EXPECT_NE(EChecksum::ComputeSymbol("3d", first), EChecksum::ComputeSymbol("ab_3d", 0));
    // Long pieces too, split where the eight-byte loop would not.
    const std::string whole = "characters/adult_female/outfits/formal_dress_03";
    // Starting at 1 keeps the head from being empty. The last split, 46 of 47 characters, leaves
    // the tail "3", a digit that must not gain an underscore.
    for (std::size_t split = 1; split < whole.size(); split += 5)
    {
        unsigned head = EChecksum::ComputeSymbol(whole.substr(0, split).c_str(), 0);
        EXPECT_EQ(EChecksum::ComputeSymbol(whole.substr(split).c_str(), head),
                  EChecksum::ComputeSymbol(whole.c_str(), 0))
            << split;
    }
    // Nothing to add leaves the running hash as it was, for an empty text and for null alike.
    EXPECT_EQ(EChecksum::ComputeSymbol("", 0x12345678u), 0x12345678u);
    EXPECT_EQ(EChecksum::ComputeSymbol(nullptr, 0x12345678u), 0x12345678u);
}

TEST(Compute, GivesTheStandardCrc32)
{
    EXPECT_EQ(EChecksum::Compute("123456789"), 0xCBF43926u);
    EXPECT_EQ(EChecksum::Compute("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(EChecksum::Compute("abc"), 0x352441C2u);
    EXPECT_EQ(EChecksum::Compute("abc"), EChecksum::Compute("abc", 3));
    EXPECT_NE(EChecksum::Compute("abc"), EChecksum::Compute("ABC")) << "case-sensitive";
    EXPECT_EQ(EChecksum::Compute(""), 0u);
    EXPECT_EQ(EChecksum::Compute(static_cast<const char*>(nullptr)), 0u);
    EXPECT_EQ(EChecksum::Compute("abc", 0), 0u);
    // A negative length counts as empty and must not turn into a huge unsigned one.
    EXPECT_EQ(EChecksum::Compute("abc", -1), 0u);
    EXPECT_EQ(EChecksum::m_table[1], 0x77073096u);
    EXPECT_EQ(EChecksum::m_table[255], 0x2D02EF8Du);
}

TEST(Compute, MatchesTheBitwiseDefinitionAtEveryLengthAndOffset)
{
    std::vector<unsigned char> data(300);
    // The multiplier is odd, so 256 consecutive indices give 256 different bytes.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 151 + 7); // every byte value, above 0x7F included
    for (std::size_t offset = 0; offset < 8; ++offset)
    {
        // Steps of 13 run through all remainders modulo 8 (0, 5, 2, 7, 4, 1, 6, 3), so the tail
        // after the eight-byte loop takes each possible size.
        for (std::size_t length = 0; length + offset <= data.size(); length += 13)
        {
            // Unaligned starts too: the loop reads eight bytes at a time.
            const unsigned char* piece = data.data() + offset;
            EXPECT_EQ(EChecksum::Compute(piece, static_cast<int>(length)), ReferenceCrc(piece, length))
                << "offset " << offset << " length " << length;
        }
    }
}

} // namespace
