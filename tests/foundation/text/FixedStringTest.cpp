/*
 * Pins down what fixed-capacity strings do at their limits: cutting, null input, unusable buffers
 * and operations whose source is also the destination. The tests hand deliberately small stack
 * buffers to EFixedString and StringBuffer, while TString brings its own storage. Two
 * parameterized suites feed rows of input and expected output to a single check. The last test
 * follows an ELocString as it switches between a key and a text pointer.
 */
#include "foundation/text/EFixedString.h"
#include "foundation/text/ELocString.h"
#include "foundation/text/StringBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

TEST(EFixedString, CutsToTheCapacity)
{
    char buffer[4];
    // The capacity includes the terminator, so four bytes keep three characters of "abcdef".
    EFixedString s(buffer, 4, "abcdef");
    EXPECT_STREQ(s.c_str(), "abc");
    EXPECT_EQ(s.GetLength(), 3);
    s = static_cast<const char*>(nullptr);
    EXPECT_STREQ(s.c_str(), "");
    EXPECT_EQ(s.GetLength(), 0);
}

TEST(EFixedString, UnusableBuffersHoldNothing)
{
    // The 'x' is a marker: with capacity 0 not even a terminator may be written, so it must
    // survive until the string of capacity 1 takes over the byte.
    char buffer[1] = {'x'};
    EFixedString none(nullptr, 10, "abc");
    EFixedString zero(buffer, 0, "abc");
    EXPECT_STREQ(none.c_str(), "");
    EXPECT_STREQ(zero.c_str(), "");
    EXPECT_EQ(buffer[0], 'x');
    EFixedString one(buffer, 1, "abc");
    EXPECT_STREQ(one.c_str(), "");
}

struct ExtensionCase
{
    const char* path;
    const char* extension;
    friend void PrintTo(const ExtensionCase& row, std::ostream* os) { *os << '"' << row.path << '"'; }
};

class EFixedStringExtension : public testing::TestWithParam<ExtensionCase>
{
};

TEST_P(EFixedStringExtension, TakesTheTextAfterTheLastDotOfTheName)
{
    TString<260> path(GetParam().path);
    EXPECT_STREQ(path.ExtractExtension().c_str(), GetParam().extension);
    // Into itself as well.
    path.ExtractExtension(path);
    EXPECT_STREQ(path.c_str(), GetParam().extension);
}

// In "dir.x\\file" the dot comes before the backslash, so it belongs to the directory and the
// result is empty. "a.b.c" gives "c" because the last dot decides.
INSTANTIATE_TEST_SUITE_P(Paths, EFixedStringExtension,
                         testing::Values(ExtensionCase{"dir.x\\file", ""}, ExtensionCase{"a\\b.tex", "tex"},
                                         ExtensionCase{"a/b.c", "c"}, ExtensionCase{"noext", ""},
                                         ExtensionCase{"a.b.c", "c"}, ExtensionCase{"trailing.", ""},
                                         ExtensionCase{"", ""}));

TEST(EFixedString, SlicesIntoItselfOrAnother)
{
    TString<260> s("abcdef");
    char small[3];
    EFixedString out(small, 3);
    // Four characters are asked for, but the destination has room for two and a terminator.
    s.Left(out, 4);
    EXPECT_STREQ(out.c_str(), "ab");
    // A count of -1 takes everything from the start index to the end.
    s.Mid(out, 4, -1);
    EXPECT_STREQ(out.c_str(), "ef");
    // Source and destination share one buffer here, so the slice has to survive being moved down
    // over itself.
    s.Mid(s, 1, 3);
    EXPECT_STREQ(s.c_str(), "bcd");
    s.Left(s, 99);
    EXPECT_STREQ(s.c_str(), "bcd");
    s.Left(s, 1);
    EXPECT_STREQ(s.c_str(), "b");
}

TEST(EFixedString, FindsBytesAndTexts)
{
    TString<260> s("a.b.c");
    EXPECT_EQ(s.Find('.'), 1);
    EXPECT_EQ(s.FindReverse('.'), 3);
    EXPECT_EQ(s.Find('z'), -1);
    TString<260> name("Models\\Chair.MDL");
    EXPECT_EQ(name.FindNoCase("chair"), 7);
    EXPECT_EQ(name.FindNoCase(".mdl"), 12);
    EXPECT_EQ(name.FindNoCase("tables"), -1);
    EXPECT_TRUE(EFixedString::CharsEqualNoCase('a', 'A'));
}

TEST(EFixedString, RemoveDropsEveryOccurrence)
{
    TString<260> s("a-b--c-");
    TString<260> scratch;
    // The result lands in s itself; the first argument is working space, and the call below shows
    // that it may be s too.
    s.Remove(scratch, '-');
    EXPECT_STREQ(s.c_str(), "abc");
    EXPECT_EQ(s.GetLength(), 3);
    s.Remove(s, 'b');
    EXPECT_STREQ(s.c_str(), "ac");
}

TEST(TString, CopiesOwnTheirBuffer)
{
    TString<8> original("abc");
    TString<8> copy(original);
    original = "xyz";
    EXPECT_STREQ(copy.c_str(), "abc");
    EXPECT_NE(copy.c_str(), original.c_str());
    copy = original;
    EXPECT_STREQ(copy.c_str(), "xyz");
    EXPECT_NE(copy.c_str(), original.c_str());
}

TEST(StringBuffer, AppendsAreCutToTheCapacity)
{
    char buffer[8];
    StringBuffer s(buffer, 8);
    s.copy("abcde");
    // Five characters are held and seven fit, so "xyz" loses its last one.
    s.append("xyz");
    EXPECT_STREQ(s.c_str(), "abcdexy");
    EXPECT_EQ(s.charAt(6), 'y');
    // Index 7 is the terminator's place, and a negative index also answers 0 instead of reading
    // outside the buffer.
    EXPECT_EQ(s.charAt(7), 0);
    EXPECT_EQ(s.charAt(-1), 0);
    s.appendChar('!');
    EXPECT_STREQ(s.c_str(), "abcdexy");
}

TEST(StringBuffer, AppendCountsStopAtTheTextsEnd)
{
    char buffer[32];
    StringBuffer s(buffer, sizeof(buffer));
    // The count is an upper limit: 2 cuts "abc" to "ab", while 10 stops at the end of "de".
    s.append("abc", 2);
    s.append("de", 10);
    s.append(nullptr, 3);
    s.appendChar('-');
    s.appendNum(-42);
    EXPECT_STREQ(s.c_str(), "abde--42");
    s.append(s, 3);
    EXPECT_STREQ(s.c_str(), "abde--42abd");
    // The text being read is also the one that grows, so the append must stop at the original 11
    // characters; the result has 22.
    s.append(s);
    EXPECT_STREQ(s.c_str(), "abde--42abdabde--42abd");
    char otherBuffer[4];
    StringBuffer other(otherBuffer, sizeof(otherBuffer));
    other.copy(s);
    EXPECT_STREQ(other.c_str(), "abd");
    s.erase();
    EXPECT_EQ(s.length(), 0);
}

struct NoCaseCase
{
    const char* self;
    const char* text;
    int n;
    int expected;
    friend void PrintTo(const NoCaseCase& row, std::ostream* os)
    {
        *os << '"' << row.self << "\" vs \"" << row.text << "\" over " << row.n;
    }
};

class StringBufferCompareNoCase : public testing::TestWithParam<NoCaseCase>
{
};

TEST_P(StringBufferCompareNoCase, ComparesLoweredBytesThenLengths)
{
    char buffer[32];
    StringBuffer s(buffer, sizeof(buffer));
    s.copy(GetParam().self);
    EXPECT_EQ(s.compareNoCase(GetParam().text, GetParam().n), GetParam().expected);
}

// Expected values are exact, not just signs. A differing byte gives the difference of the lowered
// bytes; otherwise the result is the string's own length minus n, so "abc" over 6 gives 3 - 6 =
// -3.
INSTANTIATE_TEST_SUITE_P(Cases, StringBufferCompareNoCase,
                         testing::Values(NoCaseCase{"Hello", "hello", 5, 0}, NoCaseCase{"Hello", "help", 4, 'l' - 'p'},
                                         NoCaseCase{"abc", "abcdef", 6, -3}, NoCaseCase{"abcdef", "ABC", 3, 3},
                                         NoCaseCase{"ab", "ab", 0, 2}, NoCaseCase{"a\xE9", "a\xC9", 2, 32},
                                         NoCaseCase{"\xE9", "z", 1, -23 - 'z'}, // bytes are signed here
                                         NoCaseCase{"ab", "a", 2, 'b'}));

TEST(StringBuffer, CompareIsUnsignedBytewise)
{
    char a[8];
    char b[8];
    StringBuffer x(a, 8);
    StringBuffer y(b, 8);
    x.copy("\xE9");
    y.copy("z");
    // As an unsigned byte 0xE9 is 233 and ranks above 'z' (122), the opposite of the order
    // compareNoCase gives.
    EXPECT_GT(x.compare(y), 0);
    y.copy("\xE9");
    EXPECT_EQ(x.compare(y), 0);
    EXPECT_EQ(x.compareNoCase(y), 0);
}

TEST(StringBuffer, UnusableBuffersHoldNothing)
{
    StringBuffer none(nullptr, 8);
    none.append("abc");
    none.appendChar('x');
    EXPECT_STREQ(none.c_str(), "");
    char one[1];
    StringBuffer tiny(one, 1);
    tiny.append("abc");
    EXPECT_STREQ(tiny.c_str(), "");
}

TEST(ELocString, TextIsNeverNull)
{
    ELocString loc;
    EXPECT_NE(loc.c_str(), nullptr);
    EXPECT_EQ(loc.c_str()[0], 0);
    const unsigned short hello[] = {'h', 'i', 0};
    const unsigned short empty[] = {0};
    // SetPtr takes the address of a pointer to the text, hence this extra variable.
    const unsigned short* slot = hello;
    loc.SetPtrKey("UI_KEY");
    EXPECT_STREQ(loc.GetKey(), "UI_KEY");
    loc.SetPtr(&slot);
    // Setting a text pointer drops the key set before it.
    EXPECT_EQ(loc.GetKey(), nullptr);
    EXPECT_EQ(loc.c_str(), hello);
    slot = empty;
    loc.SetPtr(&slot);
    // An empty text is answered with a different pointer, which still leads to a terminator.
    EXPECT_NE(loc.c_str(), empty);
    EXPECT_EQ(loc.c_str()[0], 0);
    loc.SetPtr(nullptr);
    EXPECT_EQ(loc.c_str()[0], 0);
    loc.SetPtrKey("OTHER");
    EXPECT_EQ(loc.text, nullptr);
}

} // namespace
