/*
 * Checks the LZSS coder against exact packed bytes, against its own decoder and against damaged
 * input. A packed block is a row of flag bytes, each followed by its items; a set bit, lowest
 * first, means a literal byte and a clear bit a two-byte match into the window. The helpers wrap
 * both directions in vectors sized by the returned length.
 */
#include "foundation/io/LZSSCompressor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<unsigned char>;

Bytes FromText(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// If nothing matches, each eight input bytes cost one flag byte more, which gives the factor 9/8;
// the 16 covers rounding. For 100 bytes the room is 112 + 16 = 128. A failure returns an empty
// vector, just as empty input does, so callers with input check for that.
Bytes Encode(const Bytes& input, int capacity = -1)
{
    Bytes out(capacity < 0 ? input.size() * 9 / 8 + 16 : static_cast<std::size_t>(capacity));
    int n =
        LZSSCompressor::Encode(input.data(), static_cast<int>(input.size()), out.data(), static_cast<int>(out.size()));
    if (n < 0)
        return {};
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// A failure is recorded here and gives an empty result, so the caller's comparison still runs.
Bytes Decode(const Bytes& packed, std::size_t capacity)
{
    Bytes out(capacity);
    int n = LZSSCompressor::Decode(packed.data(), static_cast<int>(packed.size()), out.data(),
                                   static_cast<int>(out.size()));
    EXPECT_GE(n, 0);
    out.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return out;
}

struct Vector
{
    const char* name;
    std::string input;
    Bytes packed;
    friend void PrintTo(const Vector& v, std::ostream* os) { *os << v.name; }
};

class LZSSVectors : public testing::TestWithParam<Vector>
{
};

TEST_P(LZSSVectors, EncodeGivesTheExactBytesAndDecodesBack)
{
    const Vector& v = GetParam();
    Bytes packed = Encode(FromText(v.input));
    EXPECT_EQ(packed, v.packed);
    // The 64 spare bytes show that the decoded length follows from the packed data and not from
    // the room offered.
    EXPECT_EQ(Decode(packed, v.input.size() + 64), FromText(v.input));
}

// In 0x07 the three lowest bits are set, so three literals come first and the fourth item is a
// match. Its first byte, EE, is the low part of the window index and the upper half of F3 adds the
// F, giving 0xFEE. The lower half holds the length less three: 3 + 3 = 6.
INSTANTIATE_TEST_SUITE_P(
    Known, LZSSVectors,
    testing::Values(Vector{"ThreeLiterals", "abc", {0x07, 'a', 'b', 'c'}},
                    // Three literals and a six-byte match at window index 4078 (0xFEE).
                    Vector{"RepeatIsAMatchAtTheFirstLiteral", "abcabcabc", {0x07, 'a', 'b', 'c', 0xEE, 0xF3}}),
    [](const testing::TestParamInfo<Vector>& row) { return row.param.name; });

TEST(LZSS, EmptyBlocksGiveZero)
{
    unsigned char out[4];
    EXPECT_EQ(LZSSCompressor::Encode(nullptr, 0, out, 4), 0);
    EXPECT_EQ(LZSSCompressor::Decode(nullptr, 0, out, 4), 0);
}

TEST(LZSS, ZerosStartWithAMatchIntoTheZeroedWindow)
{
    // The window starts out as zeros, so even the first byte has something to match. At 18 bytes a
    // match, 100 zeros need six matches, which is 12 bytes and one flag byte.
    Bytes zeros(100, 0);
    Bytes packed = Encode(zeros);
    ASSERT_FALSE(packed.empty());
    EXPECT_EQ(packed[0] & 1, 0) << "the first item is a match";
    EXPECT_LT(packed.size(), 20u);
    EXPECT_EQ(Decode(packed, 100), zeros);
}

TEST(LZSS, OverlappingMatchRepeatsThePattern)
{
    // Literal 'x' then a match at its own position of length 18: the copy
    // reads bytes it is producing.
    Bytes packed = {0x01, 'x', 0xEE, 0xFF};
    // The length half of 0xFF is 15, and 15 + 3 = 18. With the literal that makes 19 bytes.
    EXPECT_EQ(Decode(packed, 64), Bytes(19, 'x'));
}

TEST(LZSS, OutputOneByteTooSmallFails)
{
    Bytes input = FromText("the quick brown fox jumps over the lazy dog, the quick brown fox");
    Bytes packed = Encode(input);
    ASSERT_FALSE(packed.empty());
    Bytes small(packed.size() - 1);
    EXPECT_EQ(LZSSCompressor::Encode(input.data(), static_cast<int>(input.size()), small.data(),
                                     static_cast<int>(small.size())),
              -1);
    // Decoding into too little room also gives -1, but the output buffer has been changed by then.
    Bytes shortOut(input.size() - 1);
    EXPECT_EQ(LZSSCompressor::Decode(packed.data(), static_cast<int>(packed.size()), shortOut.data(),
                                     static_cast<int>(shortOut.size())),
              -1);
    // The bytes that fitted were still written.
    EXPECT_EQ(Bytes(shortOut.begin(), shortOut.end()), Bytes(input.begin(), input.end() - 1));
}

TEST(LZSS, TruncatedInputStopsAtTheLastWholeItem)
{
    Bytes packed = {0x07, 'a', 'b', 'c', 0xEE, 0xF3};
    Bytes cut(packed.begin(), packed.end() - 1); // the match pair lost its second byte
    // Half a match is dropped and the call still counts as a success, with a length of three.
    EXPECT_EQ(Decode(cut, 64), FromText("abc"));
}

TEST(LZSS, RandomRoundTrips)
{
    // A fixed seed makes a failing round come back on the next run.
    std::mt19937 rng(1234);
    for (int round = 0; round < 40; ++round)
    {
        std::size_t size = rng() % 20000;
        Bytes input(size);
        // Mixed data: runs, repeats of earlier text and noise, as saves have.
        for (std::size_t i = 0; i < size; ++i)
        {
            // The kind of data changes every 97 bytes, and the round number shifts which kind
            // comes first. In round 0, bytes 0 to 96 are noise, 97 to 193 a short run pattern and
            // 194 to 290 a repeat of earlier data, or zeros while there is none.
            unsigned mode = (i / 97 + round) % 3;
            if (mode == 0)
                input[i] = static_cast<unsigned char>(rng());
            else if (mode == 1)
                input[i] = static_cast<unsigned char>(i % 7);
            else
                input[i] = i >= 300 ? input[i - 300] : 0;
        }
        Bytes packed = Encode(input);
        if (size > 0)
        {
            ASSERT_FALSE(packed.empty()) << round;
        }
        // The output room is exactly the input size, so the decoder must manage without slack.
        EXPECT_EQ(Decode(packed, size), input) << "round " << round << " size " << size;
    }
}

TEST(LZSS, CorruptInputNeverLeavesItsBuffers)
{
    // The sanitizer build turns any stray read or write into a failure.
    std::mt19937 rng(99);
    for (int round = 0; round < 200; ++round)
    {
        Bytes garbage(rng() % 512);
        for (auto& b : garbage)
            b = static_cast<unsigned char>(rng());
        Bytes out(rng() % 1024);
        int n = LZSSCompressor::Decode(garbage.data(), static_cast<int>(garbage.size()), out.data(),
                                       static_cast<int>(out.size()));
        // Random bytes may well form a valid block, so success and failure are both accepted. The
        // result must be -1 or a length that fits the output.
        EXPECT_GE(n, -1);
        EXPECT_LE(n, static_cast<int>(out.size()));
    }
}

} // namespace
