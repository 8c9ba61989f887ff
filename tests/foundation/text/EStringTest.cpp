/*
 * Exercises a byte string class and its 16-bit counterpart through their public calls. Each class
 * points every empty string at one shared static text, so many checks compare the c_str() pointer
 * itself and not only the characters. Tables of cases drive comparison, slicing and tokenizing,
 * while single tests cover aliasing, growth, searching and conversion. Null text is passed in
 * several places and counts as empty.
 */
#include "foundation/text/EString.h"
#include "foundation/text/EString2.h"
#include "tests/support/WideText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using widetest::Narrow;
using widetest::Wide;

TEST(EString, EmptyStringsShareTheStaticText)
{
    // A wide empty text has to end at the same narrow static as the others. The casts to const
    // char* in this test pick the narrow overload for null.
    const unsigned short emptyWide[] = {0};
    EString fromNothing;
    EString fromNull(static_cast<const char*>(nullptr));
    EString fromEmpty("");
    EString fromEmptyWide(emptyWide);
    EString fromTwoNulls(nullptr, "");
    for (const EString* s : {&fromNothing, &fromNull, &fromEmpty, &fromEmptyWide, &fromTwoNulls})
    {
        // Compares pointers: an empty string must use the shared text, not own a buffer that
        // merely holds a terminator.
        EXPECT_EQ(s->c_str(), EString::m_null);
        EXPECT_TRUE(s->IsEmpty());
    }
    EString emptied("text");
    emptied.Empty();
    EXPECT_EQ(emptied.c_str(), EString::m_null);
    EXPECT_EQ(EString::m_null[0], 0);
}

struct CompareCase
{
    const char* name;
    const char* self;
    const char* other;
    int sign;
    int noCaseSign;
    // GoogleTest finds this by argument lookup when it prints a parameter. Without it the struct
    // would be dumped as raw bytes, pointers included.
    friend void PrintTo(const CompareCase& row, std::ostream* os) { *os << row.name; }
};

class EStringCompare : public testing::TestWithParam<CompareCase>
{
};

TEST_P(EStringCompare, OrdersAsUnsignedBytes)
{
    const CompareCase& row = GetParam();
    EString self(row.self);
    // Reduces a result to -1, 0 or 1, because only the sign of a comparison is promised, not its
    // size.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    EXPECT_EQ(sign(self.Compare(row.other)), row.sign);
    EXPECT_EQ(sign(self.CompareNoCase(row.other)), row.noCaseSign);
}

// The byte 0xE9 is 233 and follows 'z' at 122, while as a signed char it would be -23 and come
// first. In the CaseOnly row 'a' (97) is greater than 'A' (65), and ignoring case makes the two
// equal.
INSTANTIATE_TEST_SUITE_P(
    Cases, EStringCompare,
    testing::Values(CompareCase{"EmptyVsEmpty", "", "", 0, 0}, CompareCase{"EmptyVsNull", "", nullptr, 0, 0},
                    CompareCase{"EmptyVsText", "", "a", -1, -1}, CompareCase{"TextVsNull", "a", nullptr, 1, 1},
                    CompareCase{"TextVsEmpty", "a", "", 1, 1}, CompareCase{"Less", "a", "b", -1, -1},
                    CompareCase{"CaseOnly", "abc", "ABC", 1, 0}, CompareCase{"HighByteAfterAscii", "\xE9", "z", 1, 1},
                    CompareCase{"Prefix", "ab", "abc", -1, -1}),
    [](const testing::TestParamInfo<CompareCase>& row) { return row.param.name; });

struct SliceCase
{
    const char* name;
    const char* text;
    char op; // 'L'eft, 'M'id, 'R'ight
    // The number of characters for Left and Right, but the start position for Mid.
    int a;
    // Used by Mid alone, as the count. -1 means up to the end of the text.
    int b;
    const char* expected;
    friend void PrintTo(const SliceCase& row, std::ostream* os) { *os << row.name; }
};

class EStringSlice : public testing::TestWithParam<SliceCase>
{
};

TEST_P(EStringSlice, ClampsToTheString)
{
    const SliceCase& row = GetParam();
    EString text(row.text);
    EString result = row.op == 'L' ? text.Left(row.a) : row.op == 'M' ? text.Mid(row.a, row.b) : text.Right(row.a);
    EXPECT_STREQ(result.c_str(), row.expected);
    // An empty slice has to fall back on the shared text too, whichever end it was cut from.
    if (!*row.expected)
    {
        EXPECT_EQ(result.c_str(), EString::m_null);
    }
}

// Out-of-range arguments are clamped and never fail. Mid from 4 with count 9 in a six-character
// text has two characters left and gives "ef", and a start past the end gives an empty string.
INSTANTIATE_TEST_SUITE_P(
    Cases, EStringSlice,
    testing::Values(SliceCase{"LeftNegative", "abc", 'L', -3, 0, ""}, SliceCase{"LeftBeyond", "abc", 'L', 99, 0, "abc"},
                    SliceCase{"LeftTwo", "abc", 'L', 2, 0, "ab"}, SliceCase{"MidToEnd", "abcdef", 'M', 2, -1, "cdef"},
                    SliceCase{"MidCount", "abcdef", 'M', 2, 3, "cde"},
                    SliceCase{"MidCountBeyond", "abcdef", 'M', 4, 9, "ef"},
                    SliceCase{"MidStartBeyond", "abc", 'M', 7, -1, ""}, SliceCase{"RightTwo", "abc", 'R', 2, 0, "bc"},
                    SliceCase{"RightBeyond", "abc", 'R', 9, 0, "abc"},
                    SliceCase{"RightNegative", "abc", 'R', -1, 0, ""}),
    [](const testing::TestParamInfo<SliceCase>& row) { return row.param.name; });

struct TokenizeCase
{
    const char* name;
    const char* text;
    const char* delimiters;
    std::vector<std::string> tokens;
    friend void PrintTo(const TokenizeCase& row, std::ostream* os) { *os << row.name; }
};

class EStringTokenize : public testing::TestWithParam<TokenizeCase>
{
};

TEST_P(EStringTokenize, SkipsRunsOfDelimiters)
{
    const TokenizeCase& row = GetParam();
    TArray<EString, TArrayDefaultAllocator> out;
    // Success does not mean that tokens were found: the rows with empty text or only delimiters
    // return true and leave the array empty.
    ASSERT_TRUE(EString(row.text).Tokenize(row.delimiters, out));
    std::vector<std::string> tokens;
    for (int i = 0; i < out.GetSize(); ++i)
        tokens.emplace_back(out[i].c_str());
    EXPECT_EQ(tokens, row.tokens);
}

// Each character of the delimiter text separates on its own, and a run of them counts as one
// break. So ",,ab,,c," gives two tokens and no empty ones.
INSTANTIATE_TEST_SUITE_P(Cases, EStringTokenize,
                         testing::Values(TokenizeCase{"RunsAndEnds", ",,ab,,c,", ",", {"ab", "c"}},
                                         TokenizeCase{"Empty", "", ",", {}},
                                         TokenizeCase{"OnlyDelimiters", ",;,", ",;", {}},
                                         TokenizeCase{"NoDelimiter", "word", ",", {"word"}},
                                         TokenizeCase{"SeveralDelimiters", "a b\tc", " \t", {"a", "b", "c"}},
                                         TokenizeCase{"SingleCharacters", "x,y", ",", {"x", "y"}}),
                         [](const testing::TestParamInfo<TokenizeCase>& row) { return row.param.name; });

TEST(EString, LegalSymbolNamesAreUpperCaseLettersDigitsAndUnderscores)
{
    EString name("ab-c 9\xE9");
    name.MakeLegalSymbolName();
    // Each illegal byte becomes one underscore, so the length stays the same: '-', ' ' and 0xE9
    // are replaced and the digit is kept.
    EXPECT_STREQ(name.c_str(), "AB_C_9_");
    EString upper("mIx\xE9");
    upper.MakeUpper();
    // Only ASCII letters change case. The high byte passes through untouched.
    EXPECT_STREQ(upper.c_str(), "MIX\xE9");
}

TEST(EString, AssigningItsOwnTextIsSafe)
{
    EString text("abcdef");
    const EString& same = text; // as aliasing code would reach it
    text = same;
    EXPECT_STREQ(text.c_str(), "abcdef");
    // The source points into the buffer that is being replaced, so it must be read before that
    // buffer is released or overwritten.
    text = text.c_str() + 2;
    EXPECT_STREQ(text.c_str(), "cdef");
    // Appending its own text is harder still, as the terminator that ends the source is where the
    // first new character goes.
    text += text.c_str();
    EXPECT_STREQ(text.c_str(), "cdefcdef");
}

TEST(EString, FormatMayReadItsOwnText)
{
    EString text("ab");
    // Two arguments point into the string being written, so the result has to be complete before
    // the old text goes.
    ASSERT_TRUE(text.Format("%s-%s-%d", text.c_str(), text.c_str(), 7));
    EXPECT_STREQ(text.c_str(), "ab-ab-7");
    ASSERT_TRUE(text.Format("%s", ""));
    EXPECT_EQ(text.c_str(), EString::m_null);
    text.Convert(-1234);
    EXPECT_STREQ(text.c_str(), "-1234");
}

TEST(EString, AllocateGrowsWithoutLosingTheText)
{
    EString text("abc");
    ASSERT_TRUE(text.Allocate(100));
    EXPECT_STREQ(text.c_str(), "abc");
    const char* buffer = text.c_str();
    ASSERT_TRUE(text.Allocate(2));
    // A request below the present capacity keeps the same buffer, so pointers taken earlier remain
    // valid.
    EXPECT_EQ(text.c_str(), buffer);
    // Zero drops the text and returns to the shared static, while a negative size is refused.
    ASSERT_TRUE(text.Allocate(0));
    EXPECT_EQ(text.c_str(), EString::m_null);
    EXPECT_FALSE(text.Allocate(-1));
}

TEST(EString, Searches)
{
    EString text("Path/To/File.TEX");
    EXPECT_EQ(text.FindNoCase("file.tex"), 8);
    EXPECT_EQ(text.FindNoCase("TO"), 5);
    EXPECT_EQ(text.FindNoCase("x/"), -1);
    EXPECT_EQ(text.FindNoCase(""), 0);
    // Only the first n characters count, here "Path/", so the 'x' is never compared. Unlike
    // FindNoCase, the match depends on case.
    EXPECT_TRUE(text.BeginsWith("Path/x", 5));
    EXPECT_FALSE(text.BeginsWith("path", 4));
    EXPECT_FALSE(text.BeginsWith("Pa", 3)) << "the prefix ends before n";
    EXPECT_FALSE(EString("ab").BeginsWith("abc", 3));
    EXPECT_TRUE(EString::CharsEqualNoCase('q', 'Q'));
    // These two bytes are the two cases of one letter in Latin-1, but folding covers ASCII only.
    EXPECT_FALSE(EString::CharsEqualNoCase('\xC9', '\xE9'));
}

TEST(EString, TrimAndConcatenate)
{
    EString text("  \t value ");
    text.TrimLeft(" \t");
    EXPECT_STREQ(text.c_str(), "value ");
    const unsigned short wide[] = {'x', 0x20AC, 0};
    EString joined = EString("a") + wide;
    // Each 16-bit unit is cut to its low byte, so 0x20AC becomes 0xAC.
    EXPECT_STREQ(joined.c_str(), "ax\xAC");
    EXPECT_STREQ((EString("a") + static_cast<const char*>(nullptr)).c_str(), "a");
    EXPECT_EQ(EString("abc").GetLength(), 3);
}

TEST(EString, DupStringCopiesOntoTheMainHeap)
{
    char* copy = DupString("abc");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "abc");
    // The caller owns the copy and gives it back through the main heap.
    MainHeap()->Free(copy);
    EXPECT_EQ(DupString(nullptr), nullptr);
}

TEST(EString2, ReplaceChangesOnlyTheFirstOccurrence)
{
    auto text = Wide("one two one");
    auto one = Wide("one");
    auto three = Wide("3");
    auto missing = Wide("four");
    EString2 s(text.data());
    EXPECT_TRUE(s.Replace(one.data(), three.data()));
    // The second "one" stays, and the replacement may be shorter than what it replaces.
    EXPECT_EQ(Narrow(s.c_str()), "3 two one");
    EXPECT_FALSE(s.Replace(missing.data(), three.data()));
    EXPECT_EQ(Narrow(s.c_str()), "3 two one");
}

TEST(EString2, FindsExactUnits)
{
    auto text = Wide("abcabc");
    auto empty = Wide("");
    auto ca = Wide("ca");
    auto cab = Wide("CAB");
    EString2 s(text.data());
    EXPECT_EQ(s.Find(empty.data()), 0);
    EXPECT_EQ(s.Find(ca.data()), 2);
    // The search depends on case: "cab" in lower case would be found at 2.
    EXPECT_EQ(s.Find(cab.data()), -1);
}

TEST(EString2, BuildsCopiesAndConcatenations)
{
    auto ab = Wide("ab");
    auto cd = Wide("cd");
    EString2 joined(ab.data(), cd.data());
    EXPECT_EQ(Narrow(joined.c_str()), "abcd");
    EXPECT_EQ(joined.GetLength(), 4);
    EXPECT_EQ(Narrow(joined.Left(3).c_str()), "abc");
    EXPECT_EQ(Narrow(joined.Left(99).c_str()), "abcd");
    // The wide class has its own shared empty text, and a negative count leads to it.
    EXPECT_EQ(joined.Left(-1).c_str(), _estring2Null);
    EXPECT_EQ(Narrow((joined + ab.data()).c_str()), "abcdab");
    // The cast selects the constructor that takes a single unit.
    EString2 one(static_cast<unsigned short>('z'));
    EXPECT_EQ(Narrow(one.c_str()), "z");
    EXPECT_EQ(one[0], 'z');

    EString2 copy(joined);
    const EString2& same = copy;
    copy = same;
    EXPECT_EQ(Narrow(copy.c_str()), "abcd");
    // As with the byte string, the source lies inside the string's own buffer.
    copy = copy.c_str() + 1;
    EXPECT_EQ(Narrow(copy.c_str()), "bcd");
    copy.Empty();
    EXPECT_EQ(copy.c_str(), _estring2Null);
    EXPECT_EQ(EString2(static_cast<const unsigned short*>(nullptr)).c_str(), _estring2Null);
    EXPECT_EQ(StrLenC16(nullptr), 0);
    EXPECT_EQ(Narrow(_estring2Error), "<error>");
}

} // namespace
