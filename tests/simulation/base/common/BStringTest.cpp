/*
 * Checks the shared, copy-on-write strings BString2 (16-bit units) and BString (bytes), then the
 * fixed-buffer StackString2 and StringBuffer2. Copies of a shared string point at one counted
 * buffer until one of them changes, so many tests compare data() pointers and ref_count() as well
 * as text. Fixed buffers instead cut whatever does not fit. Wide and Narrow convert between plain
 * literals and 16-bit text for input and comparison.
 */
#include "simulation/base/common/BString.h"
#include "simulation/base/common/StackString.h"
#include "simulation/base/common/StringBuffer2.h"
#include "tests/support/WideText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using widetest::Narrow;
using widetest::Wide;

// The widened text is a temporary that ends with the return statement; the result stays usable
// because the string holds its own copy.
BString2 S(const char* text)
{
    return BString2(Wide(text).data());
}

TEST(BString2, EmptyStringsAnswerTheStaticEmptyText)
{
    BString2 plain;
    BString2 erased = S("abc");
    erased.erase();
    BString2 partlyErased = S("abc");
    partlyErased.erase(0, 3);
    BString2 emptied = S("abc");
    emptied = Wide("").data();
    // However a string became empty, data() is null while c_str() points at one static terminator
    // shared by all four, so only c_str() can be read without a check.
    for (const BString2* s : {&plain, &erased, &partlyErased, &emptied})
    {
        EXPECT_EQ(s->data(), nullptr);
        ASSERT_NE(s->c_str(), nullptr);
        EXPECT_EQ(s->c_str()[0], 0);
        EXPECT_EQ(s->c_str(), plain.c_str());
    }
    EXPECT_EQ(BString2(static_cast<const unsigned short*>(nullptr)).reserve(), 0u);
}

TEST(BString2, CopiesShareUntilWrittenThroughTheWritableIndex)
{
    const BString2 original = S("tav");
    BString2 copy = original;
    EXPECT_EQ(copy.data(), original.data());
    EXPECT_EQ(original.ref_count(), 2u);

    // The const index reads without copying.
    const BString2& reader = copy;
    EXPECT_EQ(reader[1], 'a');
    // Index 3 equals the length and reads the terminator.
    EXPECT_EQ(reader[3], 0);
    EXPECT_EQ(copy.data(), original.data());

    // The writable index cannot tell a read from a write, so it separates the copy before handing
    // out a reference. The count of 2 becomes 1 on each side.
    copy[0] = 'c';
    EXPECT_NE(copy.data(), original.data());
    EXPECT_EQ(Narrow(original.c_str()), "tav");
    EXPECT_EQ(Narrow(copy.c_str()), "cav");
    EXPECT_EQ(original.ref_count(), 1u);
    EXPECT_EQ(copy.ref_count(), 1u);
}

TEST(BString2, EveryChangeCopiesASharedText)
{
    const BString2 original = S("hello");
    struct Change
    {
        const char* name;
        void (*apply)(BString2&);
        const char* result;
    };
    // Each row is one way of changing a string, applied to "hello". For example, erase(1, 3)
    // removes "ell" and leaves "ho".
    const Change changes[] = {
        {"append", [](BString2& s) { s += Wide("!").data(); }, "hello!"},
        {"appendChars", [](BString2& s) { s.append('x', 2); }, "helloxx"},
        {"erase", [](BString2& s) { s.erase(1, 3); }, "ho"},
        {"replace", [](BString2& s) { s.replace(0, 1, Wide("J").data()); }, "Jello"},
        {"assign", [](BString2& s) { s = Wide("bye").data(); }, "bye"},
    };
    for (const Change& change : changes)
    {
        // Every round starts with a fresh copy sharing the original's buffer. The count is back to
        // 1 afterwards only if the change moved the copy to another buffer.
        BString2 copy = original;
        change.apply(copy);
        EXPECT_EQ(Narrow(copy.c_str()), change.result) << change.name;
        EXPECT_EQ(Narrow(original.c_str()), "hello") << change.name;
        EXPECT_EQ(original.ref_count(), 1u) << change.name;
    }
    // Appending no characters leaves a shared text shared.
    BString2 copy = original;
    copy.append('x', 0);
    EXPECT_EQ(copy.data(), original.data());
}

TEST(BString2, SubstringsShareOnlyWhenWhole)
{
    const BString2 s = S("abcdef");
    // A substring covering the whole text reuses the buffer. A partial one gets its own, sized to
    // fit: three units and a terminator make 4.
    EXPECT_EQ(BString2(s, 0, BString2::npos).data(), s.data());
    EXPECT_EQ(Narrow(s.substr(2, 3).c_str()), "cde");
    EXPECT_EQ(s.substr(2, 3).reserve(), 4u);
    EXPECT_EQ(Narrow(s.substr(4).c_str()), "ef");
    // A start past the end gives an empty string rather than an error.
    EXPECT_EQ(Narrow(s.substr(9).c_str()), "");
}

TEST(BString2, BuffersAreSizedExactly)
{
    BString2 s = S("ab");
    // reserve() counts the terminator too, so "ab" answers 3 and "abcd" answers 5.
    EXPECT_EQ(s.reserve(), 3u);
    s += Wide("cd").data();
    EXPECT_EQ(s.reserve(), 5u);
    s.erase(1, 2);
    EXPECT_EQ(Narrow(s.c_str()), "ad");
    EXPECT_EQ(s.reserve(), 5u); // shrinking keeps the buffer
    // Replacing zero units is an insertion. "abcd" needs 5 units and fits the buffer kept from
    // before; "aXYZWd" below needs 7 and makes it grow.
    s.replace(1, 0, Wide("bc").data());
    EXPECT_EQ(Narrow(s.c_str()), "abcd");
    s.replace(1, 2, Wide("XYZW").data());
    EXPECT_EQ(Narrow(s.c_str()), "aXYZWd");
    EXPECT_EQ(s.reserve(), 7u);
    // Here the third argument is extra room on top of the length: 3 + 10 = 13.
    EXPECT_EQ(BString2(Wide("abc").data(), 3, 10).reserve(), 13u);
}

TEST(BString2, SelfAppendAndSelfReplaceUseTheOldText)
{
    BString2 s = S("ab");
    s += s;
    EXPECT_EQ(Narrow(s.c_str()), "abab");
    // The source is the string being changed. Old "abab" loses "ba" at 1 and gains its own first
    // three units "aba", giving a + aba + b. Reading the source after moving the tail would give
    // wrong text.
    s.replace(1, 2, s, 0, 3);
    EXPECT_EQ(Narrow(s.c_str()), "aabab");
    // Five units are asked for from position 3, but only "ab" is left, so the count is cut to 2.
    s.append(s, 3, 5);
    EXPECT_EQ(Narrow(s.c_str()), "aababab");
}

struct FindCase
{
    const char* name;
    const char* text;
    const char* pattern;
    unsigned int from;
    unsigned int expected;
};

class BString2Find : public testing::TestWithParam<FindCase>
{
};

TEST_P(BString2Find, FindsTheFirstOccurrence)
{
    const FindCase& c = GetParam();
    EXPECT_EQ(S(c.text).find(S(c.pattern), c.from), c.expected);
}

// An empty pattern is never found, even in non-empty text, and a start past the length answers
// npos. "Overlap" needs a step back after a partial match: in "aabab" the pattern "bab" begins at
// 2.
INSTANTIATE_TEST_SUITE_P(
    Texts, BString2Find,
    testing::Values(FindCase{"Overlap", "aabab", "bab", 0, 2}, FindCase{"Absent", "aabab", "abb", 0, BString2::npos},
                    FindCase{"EmptyPattern", "abc", "", 0, BString2::npos},
                    FindCase{"EmptyText", "", "a", 0, BString2::npos}, FindCase{"FromPosition", "abcabc", "abc", 1, 3},
                    FindCase{"AtEnd", "xxxab", "ab", 0, 3}, FindCase{"PatternLonger", "ab", "abc", 0, BString2::npos},
                    FindCase{"PastLength", "abc", "a", 7, BString2::npos}),
    [](const testing::TestParamInfo<FindCase>& row) { return std::string(row.param.name); });

TEST(BString2, FindCharacterAndLastNotOf)
{
    const BString2 s = S("ab  ");
    EXPECT_EQ(s.find('b', 0), 1u);
    EXPECT_EQ(s.find('b', 2), BString2::npos);
    EXPECT_EQ(s.find('a', 4), BString2::npos);
    EXPECT_EQ(s.find_last_not_of(' '), 1u);
    // The second argument is where the backward search begins, so from 0 only the 'a' is looked
    // at.
    EXPECT_EQ(s.find_last_not_of(' ', 0), 0u);
    EXPECT_EQ(S("   ").find_last_not_of(' '), BString2::npos);
    EXPECT_EQ(BString2().find_last_not_of(' '), BString2::npos);
}

TEST(BString2, CompareOrdersByUnitsThenLength)
{
    EXPECT_LT(S("abc").compare(S("abcd")), 0);
    EXPECT_GT(S("abcd").compare(S("abc")), 0);
    EXPECT_EQ(S("abc").compare(S("abc")), 0);
    EXPECT_LT(S("abc").compare(S("abd")), 0);
    EXPECT_LT(BString2().compare(S("a")), 0);
    EXPECT_EQ(BString2().compare(BString2()), 0);
    // Units compare as unsigned values.
    const unsigned short high[] = {0x8000, 0};
    // As a signed 16-bit value 0x8000 would be negative and sort below 'a'.
    EXPECT_GT(BString2(high).compare(S("a")), 0);
    // The number is a start position in the string itself: from 2 on, "xxabc" reads "abc".
    EXPECT_EQ(S("xxabc").compare(Wide("abc").data(), 2), 0);
    EXPECT_EQ(S("xxabc").compare(Wide("abz").data(), 2, 2), 1); // the first two agree, one unit longer
    EXPECT_TRUE(S("abc") == S("abc"));
    EXPECT_TRUE(S("abc") != S("ab"));
}

TEST(BString2, ConcatenationAndWidening)
{
    const BString2 joined = S("ab") + Wide("cd").data();
    EXPECT_EQ(Narrow(joined.c_str()), "abcd");
    EXPECT_EQ(joined.reserve(), 5u);
    BString2 s;
    s.assignDebug("Tav");
    EXPECT_EQ(Narrow(s.c_str()), "Tav");
    s.assignDebug(nullptr);
    EXPECT_EQ(s.length(), 0u);
    EXPECT_EQ(BString2::s_empty.length(), 0u);
}

TEST(BString, SharesAndComparesBytes)
{
    const BString a("name");
    BString b = a;
    EXPECT_EQ(b.data(), a.data());
    b = "other";
    EXPECT_STREQ(a.c_str(), "name");
    EXPECT_STREQ(b.c_str(), "other");
    EXPECT_LT(BString("abc").compare(BString("abcd")), 0);
    // The same rule for bytes: 0xff taken as a signed char would be -1 and sort before 'a'.
    EXPECT_GT(BString("\xff").compare(BString("a")), 0);
    EXPECT_TRUE(BString("x") == BString("x"));
    EXPECT_EQ(BString(nullptr).reserve(), 0u);
    EXPECT_STREQ(BString().c_str(), "");
    EXPECT_EQ(BString().data(), nullptr);
}

TEST(StackString2, HoldsCapacityLessOneAndCopiesIntoItsOwnBuffer)
{
    StackString2<4> a(Wide("abcdef").data());
    EXPECT_EQ(Narrow(a.c_str()), "abc");
    StackString2<4> b(a);
    b.copy(Wide("z").data());
    EXPECT_EQ(Narrow(a.c_str()), "abc");
    EXPECT_EQ(Narrow(b.c_str()), "z");
    // Assignment has to copy the text, not a buffer pointer; otherwise b would read a's storage,
    // which the last check rules out.
    b = a;
    EXPECT_EQ(Narrow(b.c_str()), "abc");
    EXPECT_NE(b.c_str(), a.c_str());
}

TEST(StringBuffer2, NeverOverflowsItsBuffer)
{
    // The builder is told of four units; the fifth is a guard that must still hold 0xBBBB at the
    // end.
    unsigned short storage[5] = {0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA, 0xBBBB};
    StringBuffer2 s(storage, 4);
    s.append(Wide("ab").data());
    // "ab" leaves room for one more unit beside the terminator, so only 'c' of "cdef" goes in.
    // Later appends to the full buffer change nothing.
    s.append(Wide("cdef").data());
    EXPECT_EQ(Narrow(s.c_str()), "abc");
    s.append(Wide("x").data());
    s.appendChar('y');
    EXPECT_EQ(Narrow(s.c_str()), "abc");
    EXPECT_EQ(storage[4], 0xBBBB);

    s.copy(Wide("z").data());
    // Appending a zero unit leaves text and length as they were.
    s.appendChar(0);
    EXPECT_EQ(Narrow(s.c_str()), "z");
    s.append(Wide("abc").data(), 1);
    EXPECT_EQ(Narrow(s.c_str()), "za");
}

TEST(StringBuffer2, NumbersSearchAndIndexing)
{
    unsigned short storage[32];
    StringBuffer2 s(storage, 32);
    s.appendNum(-42);
    EXPECT_EQ(Narrow(s.c_str()), "-42");
    // The text is now "-42 abab", eight units long, with "ab" at 4 and 6. The positions below rely
    // on this.
    s.append(Wide(" abab").data());
    EXPECT_EQ(s.find(Wide("ab").data(), 0), 4);
    EXPECT_EQ(s.find(Wide("ab").data(), 5), 6);
    EXPECT_EQ(s.find(Wide("abc").data(), 0), -1);
    // Unlike the string class, the builder finds an empty pattern wherever
    // it starts looking, up to the end of the text.
    EXPECT_EQ(s.find(Wide("").data(), 3), 3);
    EXPECT_EQ(s.find(Wide("").data(), 8), 8);
    EXPECT_EQ(s.find(nullptr, 0), 0);
    EXPECT_EQ(s.find(Wide("").data(), 9), -1);
    EXPECT_EQ(s.charAt(0), '-');
    EXPECT_EQ(s.charAt(8), 0);
    EXPECT_EQ(s.charAt(-1), 0);
    // charAt answers 0 at the end, but AddrAt gives no address for the terminator.
    EXPECT_EQ(s.AddrAt(8), nullptr);
    EXPECT_EQ(s.AddrAt(1), storage + 1);
    s.assignDebug("wide");
    EXPECT_EQ(Narrow(s.c_str()), "wide");
    s.assignDebug(nullptr);
    EXPECT_EQ(s.length(), 0);
}

} // namespace
