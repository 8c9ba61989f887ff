/*
 * Pins down the byte format of the stream operators and strings, and how reads behave at the end
 * of the data. Values go into a ByteSink that collects the bytes, and an EMemoryReadStream over
 * such bytes turns them back. Reads past the end set an error that stays set, so a chain of reads
 * can be checked once at its end.
 */
#include "foundation/io/EStream.h"
#include "foundation/io/EMemoryStream.h"
#include "tests/foundation/io/ByteSink.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

TEST(EStream, WritesEveryNumberMostSignificantByteFirst)
{
    ByteSink sink;
    sink << static_cast<unsigned char>(0xAB) << true << static_cast<unsigned short>(0x1234) << 0x89ABCDEFu << -2 << 1.0f
         << EVec3(2.0f, -0.0f, 0.5f);
    // -2 becomes FF FF FF FE, and 1.0f is sent as its bit pattern 3F 80 00 00. The -0.0f inside
    // the vector keeps its sign as 80 00 00 00. A bool takes one byte.
    const std::vector<unsigned char> expected = {0xAB, 0x01, 0x12, 0x34, 0x89, 0xAB, 0xCD, 0xEF, 0xFF, 0xFF,
                                                 0xFF, 0xFE, 0x3F, 0x80, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00,
                                                 0x80, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00};
    EXPECT_EQ(sink.bytes, expected);
}

TEST(EStream, ValuesComeBackAsTheyWent)
{
    ByteSink sink;
    EMat4 matrix;
    matrix.RotateZ(0.3f).PostTranslate({1, 2, 3});
    EBound3 box({-1, -2, -3}, {4, 5, 6});
    EBoundSphere sphere({7, 8, 9}, 10);
    sink << static_cast<unsigned short>(65535) << -123456 << 3.25f << matrix << box << sphere << false;
    // The matrix is 16 floats, the box 6 and the sphere 4, at four bytes each. With the scalars
    // the total is 115.
    ASSERT_EQ(sink.bytes.size(), 2u + 4 + 4 + 64 + 24 + 16 + 1);

    EMemoryReadStream in(sink.bytes.data(), static_cast<int>(sink.bytes.size()));
    unsigned short u16;
    int s32;
    float f;
    EMat4 matrixBack;
    EBound3 boxBack;
    EBoundSphere sphereBack;
    // Starts as the opposite of what was written, so a read that did nothing would show.
    bool flag = true;
    in >> u16 >> s32 >> f >> matrixBack >> boxBack >> sphereBack >> flag;
    EXPECT_FALSE(in.HasError());
    EXPECT_EQ(u16, 65535);
    EXPECT_EQ(s32, -123456);
    EXPECT_EQ(f, 3.25f);
    // The matrix must return bit for bit, so it is compared without a tolerance.
    EXPECT_EQ(std::memcmp(matrixBack.m, matrix.m, sizeof(matrix.m)), 0);
    EXPECT_EQ(boxBack.min, box.min);
    EXPECT_EQ(boxBack.max, box.max);
    EXPECT_EQ(sphereBack.centre, sphere.centre);
    EXPECT_EQ(sphereBack.radius, 10.0f);
    EXPECT_FALSE(flag);
    EXPECT_EQ(in.GetPosition(), static_cast<int>(sink.bytes.size()));
}

TEST(EStream, AnyNonZeroByteIsTrue)
{
    const unsigned char bytes[] = {0x00, 0x01, 0x80};
    EMemoryReadStream in(bytes, 3);
    // 0x80 has its lowest bit clear, so the third value shows that the whole byte counts.
    bool a = true, b = false, c = false;
    in >> a >> b >> c;
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
    EXPECT_TRUE(c);
}

TEST(EStream, AShortReadGivesZeroAndAStickyError)
{
    const unsigned char bytes[] = {0x12, 0x34, 0x56};
    EMemoryReadStream in(bytes, 3);
    unsigned int word = 99;
    in >> word;
    // Three bytes cannot fill the word. The result is 0, neither the old 99 nor a value built from
    // the bytes that were there.
    EXPECT_EQ(word, 0u);
    EXPECT_TRUE(in.HasError());
    unsigned char byte = 7;
    in >> byte;
    EXPECT_TRUE(in.HasError());
    EXPECT_EQ(byte, 0);
}

struct StringCase
{
    const char* name;
    std::string bytes; // what the stream holds
    int bufferSize;
    // What ReadString returns: the bytes taken from the stream, including the ending zero if there
    // was one, even when less was stored.
    int consumed;
    std::string text;
    bool error;
    friend void PrintTo(const StringCase& row, std::ostream* os) { *os << row.name; }
};

class ReadStringCases : public testing::TestWithParam<StringCase>
{
};

TEST_P(ReadStringCases, StoresWhatFitsAndConsumesTheWholeText)
{
    const StringCase& row = GetParam();
    EMemoryReadStream in(row.bytes.data(), static_cast<int>(row.bytes.size()));
    // One byte more than ReadString is told about, filled with a mark that must survive.
    std::vector<char> buffer(static_cast<std::size_t>(row.bufferSize) + 1, '#');
    EXPECT_EQ(in.ReadString(buffer.data(), row.bufferSize), row.consumed);
    EXPECT_EQ(std::string(buffer.data()), row.text);
    EXPECT_EQ(buffer[static_cast<std::size_t>(row.bufferSize)], '#') << "wrote past the buffer";
    EXPECT_EQ(in.HasError(), row.error);
}

// The letters run from a to z and start over, so a shorter text is the beginning of any longer
// one. That lets a row give the cut text as Text with a smaller length.
std::string Text(std::size_t length)
{
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
        text += static_cast<char>('a' + i % 26);
    return text;
}

// A text that fits is kept whole: nine letters and the zero fill a buffer of 10. One that does not
// fit is cut to 79 characters or to the buffer size less one, whichever is smaller, so sizes 1024,
// 10 and 32 keep 79, 9 and 31. A missing zero sets the error but leaves the stored text usable.
INSTANTIATE_TEST_SUITE_P(Strings, ReadStringCases,
                         testing::Values(StringCase{"Short", Text(100) + '\0' + "next", 1024, 101, Text(100), false},
                                         StringCase{"ExactFit", Text(9) + '\0', 10, 10, Text(9), false},
                                         StringCase{"OverlongIsCutAt79", Text(1100) + '\0', 1024, 1101, Text(79),
                                                    false},
                                         StringCase{"OverlongInASmallBuffer", Text(30) + '\0', 10, 31, Text(9), false},
                                         StringCase{"EndsWithoutZero", Text(5), 64, 5, Text(5), true},
                                         StringCase{"EmptyStream", std::string(), 16, 0, std::string(), true},
                                         StringCase{"RunawayTextStopsAtTheCap", Text(EStream::kMaxStringLength + 500),
                                                    32, EStream::kMaxStringLength, Text(31), true}),
                         [](const testing::TestParamInfo<StringCase>& row) { return row.param.name; });

TEST(EStream, WriteStringCountsTheZero)
{
    ByteSink sink;
    EXPECT_EQ(sink.WriteString("abc"), 4);
    // A null string is written like an empty one, as a single zero.
    EXPECT_EQ(sink.WriteString(nullptr), 1);
    EXPECT_EQ(sink.bytes, (std::vector<unsigned char>{'a', 'b', 'c', 0, 0}));
}

TEST(EMemoryReadStream, NullDestinationDoesNotMoveAndTheEndIsRespected)
{
    const unsigned char bytes[] = {1, 2, 3, 4, 5};
    EMemoryReadStream in(bytes, 5);
    EXPECT_EQ(in.Read(nullptr, 3), 0);
    EXPECT_EQ(in.GetPosition(), 0);
    unsigned char out[8] = {};
    EXPECT_EQ(in.Read(out, 3), 3);
    EXPECT_FALSE(in.HasError());
    // Two bytes are left of the eight asked for. They are delivered at the start of the buffer, so
    // out[1] is the 5, and the shortfall sets the error.
    EXPECT_EQ(in.Read(out, 8), 2);
    EXPECT_EQ(out[1], 5);
    EXPECT_TRUE(in.HasError());
    EXPECT_EQ(in.GetPosition(), 5);
    EXPECT_EQ(in.Write(out, 1), 0);
}

} // namespace
