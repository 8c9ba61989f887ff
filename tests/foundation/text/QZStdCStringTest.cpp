/*
 * Checks the string routines for 8-bit and 16-bit text, from case mapping and comparison to
 * copying, searching and conversion between UCS-2 and UTF-8. The conversion suites run tables of
 * inputs through one body that fills the output with a marker value, leaves spare room past the
 * allowed size and checks that this room stays untouched. Lengths returned by the converters leave
 * out the terminator, whereas destination sizes include it. A round trip over all nonzero 16-bit
 * units ties both directions together.
 */
#include "foundation/text/QZStdCString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using U16 = std::vector<unsigned short>;
using Bytes = std::vector<unsigned char>;

TEST(QZStdC, CaseMapsTouchOnlyAsciiLetters)
{
    // Trying all 256 values also covers the bytes from 128 up, which must come back unchanged.
    for (int c = 0; c < 256; ++c)
    {
        auto byte = static_cast<char>(c);
        char lower = QZ::StdC::Tolower(byte);
        char upper = QZ::StdC::Toupper(byte);
        if (c >= 'A' && c <= 'Z')
            EXPECT_EQ(lower, c + 32) << c;
        else
            EXPECT_EQ(lower, byte) << c;
        if (c >= 'a' && c <= 'z')
            EXPECT_EQ(upper, c - 32) << c;
        else
            EXPECT_EQ(upper, byte) << c;
    }
    // The low byte of 0x0141 is 0x41, the letter 'A', so a mapping that looked at the low byte
    // alone would change this unit.
    EXPECT_EQ(QZ::StdC::Tolower(static_cast<unsigned short>(0x0141)), 0x0141);
    EXPECT_EQ(QZ::StdC::Tolower(static_cast<unsigned short>(0x00C9)), 0x00C9);
    EXPECT_EQ(QZ::StdC::Toupper(static_cast<unsigned short>('q')), 'Q');
}

// Rows hold the expected signs, not exact differences. The count n applies to Strnicmp alone.
struct CompareCase
{
    const char* a;
    const char* b;
    int n;
    int strcmpSign;
    int stricmpSign;
    int strnicmpSign;
    friend void PrintTo(const CompareCase& row, std::ostream* os) { *os << '"' << row.a << "\" vs \"" << row.b << '"'; }
};

class QZStdCCompare : public testing::TestWithParam<CompareCase>
{
};

// Reduces a comparison result to -1, 0 or 1: for -7 the terms are 0 and 1, giving -1.
int Sign(int value)
{
    return (value > 0) - (value < 0);
}

TEST_P(QZStdCCompare, ComparesBytesAsUnsigned)
{
    const CompareCase& row = GetParam();
    EXPECT_EQ(Sign(QZ::StdC::Strcmp(row.a, row.b)), row.strcmpSign);
    EXPECT_EQ(Sign(QZ::StdC::Stricmp(row.a, row.b)), row.stricmpSign);
    EXPECT_EQ(Sign(QZ::StdC::Strnicmp(row.a, row.b, row.n)), row.strnicmpSign);
}

// "abc" and "abd" are equal over 2 because the difference lies in the third byte. The '[' row
// fixes the direction of folding: 0x5B is below 'a' (0x61) but would be above 'A' (0x41) if
// letters were raised instead of lowered.
INSTANTIATE_TEST_SUITE_P(Cases, QZStdCCompare,
                         testing::Values(CompareCase{"abc", "abc", 3, 0, 0, 0}, CompareCase{"abc", "ABC", 3, 1, 0, 0},
                                         CompareCase{"abc", "abd", 2, -1, -1, 0},
                                         CompareCase{"\xE9", "e", 1, 1, 1, 1},       // high bytes after ASCII
                                         CompareCase{"\xC9", "\xE9", 1, -1, -1, -1}, // no case beyond ASCII
                                         CompareCase{"ab", "abc", 5, -1, -1, -1},
                                         CompareCase{"[", "a", 1, -1, -1, -1}, // '[' lies between 'Z' and 'a'
                                         CompareCase{"", "", 1, 0, 0, 0}));

TEST(QZStdC, StrncmpStopsAfterATerminator)
{
    // Both literals go on after an embedded zero. The differing bytes behind it are within n but
    // must not be compared.
    EXPECT_EQ(QZ::StdC::Strncmp("ab\0x", "ab\0y", 4), 0);
    EXPECT_LT(QZ::StdC::Strncmp("ab", "ac", 2), 0);
    EXPECT_EQ(QZ::StdC::Strncmp("ab", "ac", 1), 0);
}

TEST(QZStdC, SixteenBitComparisonsUseUnsignedUnits)
{
    // As a signed 16-bit value 0xFF00 would be negative and sort below 'A'; as an unsigned one it
    // sorts above.
    const unsigned short high[] = {0xFF00, 0};
    const unsigned short low[] = {0x0041, 0};
    const unsigned short lowLower[] = {0x0061, 0};
    EXPECT_GT(QZ::StdC::Strcmp(high, low), 0);
    EXPECT_GT(ewcscmp(high, low), 0);
    EXPECT_EQ(QZ::StdC::Stricmp(low, lowLower), 0);
}

TEST(QZStdC, StrdupCopiesAndNullStaysNull)
{
    char* copy = QZ::StdC::Strdup("text");
    EXPECT_STREQ(copy, "text");
    // The copy belongs to the caller and is given back through Strdel.
    QZ::StdC::Strdel(copy);
    EXPECT_EQ(QZ::StdC::Strdup(nullptr), nullptr);
    // An array is needed because Strlwr changes the text in place and a literal must not be
    // written to.
    char text[] = "MiXeD\xC9";
    EXPECT_STREQ(QZ::StdC::Strlwr(text), "mixed\xC9");
}

struct ToUtf8Case
{
    const char* name;
    U16 source; // without terminator
    // With -1 the source is read up to its terminator; otherwise this is the largest number of
    // units to read.
    int srcCount;
    int dstSize;
    Bytes expected; // without terminator
    friend void PrintTo(const ToUtf8Case& row, std::ostream* os) { *os << row.name; }
};

class CopyUCS2ToUTF8 : public testing::TestWithParam<ToUtf8Case>
{
};

TEST_P(CopyUCS2ToUTF8, WritesWholeCharactersAndTerminates)
{
    const ToUtf8Case& row = GetParam();
    U16 source = row.source;
    // The -1 rows need this terminator, and so does the row whose count of 10 exceeds its single
    // unit.
    source.push_back(0);
    // Four bytes beyond dstSize carry the marker 0x7F, so an overrun shows up in the loop at the
    // end.
    std::vector<char> out(static_cast<std::size_t>(row.dstSize) + 4, '\x7F');
    int written = QZ::StdC::CopyUCS2ToUTF8(source.data(), row.srcCount, out.data(), row.dstSize);
    ASSERT_EQ(written, static_cast<int>(row.expected.size()));
    EXPECT_EQ(Bytes(out.begin(), out.begin() + written), row.expected);
    EXPECT_EQ(out[static_cast<std::size_t>(written)], 0);
    for (std::size_t i = static_cast<std::size_t>(row.dstSize); i < out.size(); ++i)
        EXPECT_EQ(out[i], '\x7F') << "wrote past dstSize";
}

// A character is written only if all its bytes and the terminator fit: 0xE9 needs 2 + 1 bytes, so
// a size of 2 yields nothing. In StopsAtFirstMisfit the 'A' leaves three bytes, too few for the
// three of 0x20AC plus a terminator. Conversion ends there, although the 0x42 after it would have
// fitted.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyUCS2ToUTF8,
    testing::Values(ToUtf8Case{"TwoByteFits", {0x00E9}, -1, 3, {0xC3, 0xA9}},
                    ToUtf8Case{"TwoByteNoRoomForTerminator", {0x00E9}, -1, 2, {}},
                    ToUtf8Case{"OneTwoThreeBytes", {0x41, 0x7FF, 0x20AC}, -1, 16, {0x41, 0xDF, 0xBF, 0xE2, 0x82, 0xAC}},
                    ToUtf8Case{"StopsAtFirstMisfit", {0x41, 0x20AC, 0x42}, -1, 4, {0x41}},
                    ToUtf8Case{"CountLimitsSource", {0x41, 0x42, 0x43}, 2, 16, {0x41, 0x42}},
                    ToUtf8Case{"TerminatorInsideCount", {0x41}, 10, 16, {0x41}},
                    ToUtf8Case{"HighestUnit", {0xFFFF}, -1, 4, {0xEF, 0xBF, 0xBF}}),
    [](const testing::TestParamInfo<ToUtf8Case>& row) { return row.param.name; });

TEST(QZStdC, UCS2ToUTF8RefusesNullAndEmptyDestinations)
{
    const unsigned short text[] = {0x41, 0};
    char out[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(QZ::StdC::CopyUCS2ToUTF8(nullptr, -1, out, 4), 0);
    EXPECT_EQ(QZ::StdC::CopyUCS2ToUTF8(text, -1, nullptr, 4), 0);
    EXPECT_EQ(QZ::StdC::CopyUCS2ToUTF8(text, -1, out, 0), 0);
    EXPECT_EQ(out[0], 'x');
}

struct FromUtf8Case
{
    const char* name;
    Bytes source; // without terminator unless the case is about one
    int srcSize;  // -1: up to the terminator appended below
    int dstCount;
    U16 expected;
    friend void PrintTo(const FromUtf8Case& row, std::ostream* os) { *os << row.name; }
};

class CopyUTF8ToUCS2 : public testing::TestWithParam<FromUtf8Case>
{
};

TEST_P(CopyUTF8ToUCS2, DecodesValidAndSkipsOrStopsAtInvalid)
{
    const FromUtf8Case& row = GetParam();
    Bytes source = row.source;
    source.push_back(0);
    std::vector<unsigned short> out(static_cast<std::size_t>(row.dstCount) + 2, 0x7777);
    int srcSize = row.srcSize < 0 ? -1 : row.srcSize;
    int written =
        QZ::StdC::CopyUTF8ToUCS2(reinterpret_cast<const char*>(source.data()), srcSize, out.data(), row.dstCount);
    ASSERT_EQ(written, static_cast<int>(row.expected.size()));
    EXPECT_EQ(U16(out.begin(), out.begin() + written), row.expected);
    EXPECT_EQ(out[static_cast<std::size_t>(written)], 0);
    for (std::size_t i = static_cast<std::size_t>(row.dstCount); i < out.size(); ++i)
        EXPECT_EQ(out[i], 0x7777) << "wrote past dstCount";
}

// A valid triple joins 4 + 6 + 6 bits: E2 82 AC gives 0x2000 + 0x80 + 0x2C = 0x20AC. A bad or
// overlong sequence is dropped at the length its lead byte announces, so C3 41 42 loses the 'A' as
// well and leaves 0x42. Sequences of four to six bytes are skipped. A stray continuation byte, FE
// or FF ends the conversion but keeps what was already written, and so does a sequence cut short
// by the size or the terminator.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyUTF8ToUCS2,
    testing::Values(FromUtf8Case{"Mixed", {0x61, 0xC3, 0xA9, 0x62}, 4, 16, {0x61, 0xE9, 0x62}},
                    FromUtf8Case{"ThreeByte", {0xE2, 0x82, 0xAC}, -1, 16, {0x20AC}},
                    FromUtf8Case{"OverlongPairConsumedSilently", {0xC0, 0x80, 0x41}, -1, 16, {0x41}},
                    FromUtf8Case{"OverlongC1PairConsumedSilently", {0xC1, 0xBF, 0x41}, -1, 16, {0x41}},
                    FromUtf8Case{"PairWithBadContinuation", {0xC3, 0x41, 0x42}, -1, 16, {0x42}},
                    FromUtf8Case{"OverlongTripleConsumedSilently", {0xE0, 0x9F, 0xBF, 0x41}, -1, 16, {0x41}},
                    FromUtf8Case{"LowestValidE0Triple", {0xE0, 0xA0, 0x80}, -1, 16, {0x0800}},
                    FromUtf8Case{"SurrogateUnitsPassThrough", {0xED, 0xA0, 0x80}, -1, 16, {0xD800}},
                    FromUtf8Case{"FourByteSkipped", {0xF0, 0x9F, 0x98, 0x80, 0x41}, -1, 16, {0x41}},
                    FromUtf8Case{"FiveByteSkipped", {0xF8, 0x88, 0x80, 0x80, 0x80, 0x41}, -1, 16, {0x41}},
                    FromUtf8Case{"SixByteSkipped", {0xFC, 0x84, 0x80, 0x80, 0x80, 0x80, 0x41}, -1, 16, {0x41}},
                    FromUtf8Case{"LoneContinuationStops", {0x41, 0x80, 0x42}, -1, 16, {0x41}},
                    FromUtf8Case{"FEStops", {0x41, 0xFE, 0x42}, -1, 16, {0x41}},
                    FromUtf8Case{"FFStops", {0xFF, 0x42}, -1, 16, {}},
                    FromUtf8Case{"PairCutBySize", {0x41, 0xC3, 0xA9}, 2, 16, {0x41}},
                    FromUtf8Case{"TripleCutBySize", {0xE2, 0x82, 0xAC}, 2, 16, {}},
                    FromUtf8Case{"PairCutByTerminator", {0x41, 0xC3}, -1, 16, {0x41}},
                    FromUtf8Case{"TripleCutByTerminator", {0xE2, 0x82}, -1, 16, {}},
                    FromUtf8Case{"SkipCutByTerminator", {0x41, 0xF0, 0x9F}, -1, 16, {0x41}},
                    FromUtf8Case{"SizeStopsBeforeTerminator", {0x41, 0x42, 0x43}, 2, 16, {0x41, 0x42}},
                    FromUtf8Case{"DestinationFull", {0x41, 0x42, 0x43}, -1, 3, {0x41, 0x42}},
                    FromUtf8Case{"DestinationOfOne", {0x41}, -1, 1, {}}),
    [](const testing::TestParamInfo<FromUtf8Case>& row) { return row.param.name; });

TEST(QZStdC, EveryUnitRoundTripsThroughUTF8)
{
    // All units at once, in one text, then back.
    U16 units;
    // The loop starts at 1 because a zero unit would end the text.
    for (unsigned unit = 1; unit <= 0xFFFF; ++unit)
        units.push_back(static_cast<unsigned short>(unit));
    units.push_back(0);
    // A unit takes at most three bytes in UTF-8; one more byte leaves room for the terminator.
    std::vector<char> utf8(units.size() * 3 + 1);
    int bytes = QZ::StdC::CopyUCS2ToUTF8(units.data(), -1, utf8.data(), static_cast<int>(utf8.size()));
    // Units up to 0x7F take one byte, up to 0x7FF two and the rest three: 127 + 3840 + 190464 =
    // 194431.
    EXPECT_EQ(bytes, 0x7F + 2 * (0x7FF - 0x7F) + 3 * (0xFFFF - 0x7FF));
    U16 back(units.size());
    int count = QZ::StdC::CopyUTF8ToUCS2(utf8.data(), bytes, back.data(), static_cast<int>(back.size()));
    ASSERT_EQ(count, 0xFFFF);
    EXPECT_EQ(back, units);
}

TEST(QZStdC, UTF8ToUCS2RefusesNullAndEmptyDestinations)
{
    unsigned short out[2] = {0x7777, 0x7777};
    EXPECT_EQ(QZ::StdC::CopyUTF8ToUCS2(nullptr, -1, out, 2), 0);
    EXPECT_EQ(QZ::StdC::CopyUTF8ToUCS2("a", -1, nullptr, 2), 0);
    EXPECT_EQ(QZ::StdC::CopyUTF8ToUCS2("a", -1, out, 0), 0);
    EXPECT_EQ(out[0], 0x7777);
}

// Builds a terminated 16-bit text, so its size is one more than its length. Going through unsigned
// char keeps bytes from 128 up from being sign-extended.
U16 Wide(const char* text)
{
    U16 wide;
    for (; *text; ++text)
        wide.push_back(static_cast<unsigned char>(*text));
    wide.push_back(0);
    return wide;
}

TEST(Ewcs, SearchesAnswerNullForTheTerminatorAndEmptyPatterns)
{
    U16 text = Wide("abcabc");
    U16 empty = Wide("");
    U16 ca = Wide("ca");
    U16 cb = Wide("cb");
    // Unlike the standard wcschr, a search for the terminator finds nothing. The empty pattern
    // below likewise gives null, where wcsstr would return the start of the text.
    EXPECT_EQ(ewcschr(text.data(), 0), nullptr);
    EXPECT_EQ(ewcschr(text.data(), 'c'), text.data() + 2);
    EXPECT_EQ(ewcschr(text.data(), 'z'), nullptr);
    EXPECT_EQ(ewcsstr(text.data(), empty.data()), nullptr);
    EXPECT_EQ(ewcsstr(text.data(), ca.data()), text.data() + 2);
    // The 'c' at index 2 matches but is followed by 'a', and the one at index 5 by the terminator,
    // so both attempts fail.
    EXPECT_EQ(ewcsstr(text.data(), cb.data()), nullptr);
}

TEST(Ewcs, CopiesConcatenatesAndPads)
{
    U16 buffer(8, 0x7777);
    U16 ab = Wide("ab");
    U16 cd = Wide("cd");
    ewcscpy(buffer.data(), ab.data());
    ewcscat(buffer.data(), cd.data());
    EXPECT_EQ(U16(buffer.begin(), buffer.begin() + 5), Wide("abcd"));
    EXPECT_EQ(ewcslen(buffer.data()), 4);

    U16 padded(6, 0x7777);
    ewcsncpy(padded.data(), ab.data(), 5);
    // Two units are copied and zeros fill up to n = 5; the sixth unit keeps its marker.
    EXPECT_EQ(padded, (U16{'a', 'b', 0, 0, 0, 0x7777}));
    U16 cut(4, 0x7777);
    ewcsncpy(cut.data(), ab.data(), 2);
    EXPECT_EQ(cut, (U16{'a', 'b', 0x7777, 0x7777})) << "no terminator when the source fills n";

    // The result is the difference of the first unequal units, here -2.
    EXPECT_EQ(ewcsncmp(ab.data(), cd.data(), 1), 'a' - 'c');
    U16 abx = Wide("abx");
    EXPECT_EQ(ewcsncmp(ab.data(), abx.data(), 2), 0);
    // At the third unit the terminator of "ab" meets 'x', and 0 is the smaller.
    EXPECT_LT(ewcsncmp(ab.data(), abx.data(), 3), 0);
}

TEST(NarrowWiden, WidensSignedAndNarrowsToTheLowByte)
{
    unsigned short wide[4];
    EXPECT_EQ(CopyCharStrToWString("a\xE9", wide, 4), 2);
    EXPECT_EQ(wide[0], 'a');
    // The byte 0xE9 is -23 as a signed char, and sign extension turns it into 0xFFE9.
    EXPECT_EQ(wide[1], 0xFFE9);
    EXPECT_EQ(wide[2], 0);
    // The size of 3 includes the terminator, so two of the six characters are copied.
    EXPECT_EQ(CopyCharStrToWString("abcdef", wide, 3), 2);
    EXPECT_EQ(wide[2], 0);

    const unsigned short euro[] = {0x20AC, 0x41, 0};
    char narrow[3];
    EXPECT_EQ(CopyWStringToCharStr(euro, narrow, 3), 2);
    // Narrowing drops the high byte, so 0x20AC leaves 0xAC.
    EXPECT_EQ(static_cast<unsigned char>(narrow[0]), 0xAC);
    EXPECT_EQ(narrow[1], 'A');
    EXPECT_EQ(narrow[2], 0);
    EXPECT_EQ(CopyWStringToCharStr(euro, narrow, 0), 0);
}

TEST(NarrowWiden, IntToWStringPadsToTheWidth)
{
    unsigned short wide[16];
    EXPECT_EQ(IntToWString(-42, wide, 16, 0), 3);
    EXPECT_EQ(U16(wide, wide + 4), Wide("-42"));
    // The last argument is the smallest width, filled with leading zeros; 0 asks for no padding.
    EXPECT_EQ(IntToWString(7, wide, 16, 3), 3);
    EXPECT_EQ(U16(wide, wide + 4), Wide("007"));
    // A number that does not fit keeps its leading digits: with room for two, 12345 becomes "12".
    EXPECT_EQ(IntToWString(12345, wide, 3, 0), 2);
    EXPECT_EQ(U16(wide, wide + 3), Wide("12"));
}

} // namespace
