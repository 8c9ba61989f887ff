/*
 * Feeds short texts to the scanner and checks two things together: the returned count of
 * conversions and the targets, including those that must keep their old value once scanning ends.
 * Later tests run the number parsers over one table of texts and try the blank check on all 256
 * char values.
 */
#include "foundation/text/Sscanf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace
{

TEST(Sscanf, ReadsANumberAndAWord)
{
    int number = 0;
    char word[16] = "";
    EXPECT_EQ(Sscanf("12 abc", "%d %s", &number, word), 2);
    EXPECT_EQ(number, 12);
    EXPECT_STREQ(word, "abc");
}

TEST(Sscanf, StopsAtTheFirstMismatch)
{
    int number = -1;
    EXPECT_EQ(Sscanf("x=5", "y=%d", &number), 0);
    EXPECT_EQ(number, -1);

    int a = 0;
    int b = -1;
    // The 1 converts before ';' fails to match ',', so the count is 1 and b keeps its -1.
    EXPECT_EQ(Sscanf("1,2", "%d;%d", &a, &b), 1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, -1);
}

TEST(Sscanf, ReadsEveryConversion)
{
    char c = 0;
    int i = 0;
    float f = 0;
    std::uint32_t x = 0;
    char word[8] = "";
    // The format holds no spaces, so each conversion, %c included, has to skip the blanks before
    // its value by itself. That is why %c yields 'q' and not the first space.
    EXPECT_EQ(Sscanf("  q -42\t3.25 ff0A\nend", "%c%i%f%x%s", &c, &i, &f, &x, word), 5);
    EXPECT_EQ(c, 'q');
    EXPECT_EQ(i, -42);
    EXPECT_EQ(f, 3.25f);
    EXPECT_EQ(x, 0xFF0Au);
    EXPECT_STREQ(word, "end");
}

TEST(Sscanf, FormatSpaceMatchesNothingAndLiteralsMustMatch)
{
    int w = 0;
    int h = 0;
    // The input has no blanks around the x, so the spaces in the format must not demand any; the x
    // itself has to match.
    EXPECT_EQ(Sscanf("640x480", "%d x %d", &w, &h), 2);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
}

TEST(Sscanf, CountsANumberWithoutDigits)
{
    int number = 7;
    // Empty input still counts as one conversion and stores 0 over the 7, so a caller cannot tell
    // a missing number from a zero by the count.
    EXPECT_EQ(Sscanf("", "%d", &number), 1);
    EXPECT_EQ(number, 0);
}

TEST(Sscanf, EndsAtWidthsAndUnknownConversions)
{
    int a = 0;
    int b = 0;
    // The digit of a width ends the scan: a is converted, b is not touched, and the count stays at
    // 1.
    EXPECT_EQ(Sscanf("12 34", "%d %2d", &a, &b), 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(Sscanf("5%", "%d%%", &a), 1);
    EXPECT_EQ(Sscanf("5", "%u", &a), 0);
}

TEST(Sscanf, NullTargetsTakeTheInput)
{
    char word[8] = "";
    // A null %s target consumes "skipped" without counting it, which leaves 1 for the second word.
    EXPECT_EQ(Sscanf("skipped kept", "%s %s", nullptr, word), 1);
    EXPECT_STREQ(word, "kept");

    char c = 0;
    EXPECT_EQ(Sscanf("ab", "%c%c", nullptr, &c), 2) << "a null %c consumes nothing but counts";
    EXPECT_EQ(c, 'a');
}

TEST(Sscanf, NeverWritesPastATextBuffer)
{
    struct Guarded
    {
        char text[8];
        char guard[8];
    } target;
    // Painting the whole struct makes a write beyond text show up as a changed byte in guard.
    std::memset(&target, 'G', sizeof(target));
    int after = -1;
    // Eight bytes hold seven characters and the terminator, so the word is cut to "overlon". The
    // cut conversion is not counted and the 9 is never reached.
    EXPECT_EQ(Sscanf("overlong_word_from_a_file 9", "%s %d", target.text, &after), 0);
    EXPECT_STREQ(target.text, "overlon") << "cut and terminated";
    EXPECT_EQ(std::string(target.guard, 8), "GGGGGGGG");
    EXPECT_EQ(after, -1) << "scanning ends at a word that does not fit";

    char exact[8];
    EXPECT_EQ(Sscanf("1234567", "%s", exact), 1);
    EXPECT_STREQ(exact, "1234567");

    char bytes[32];
    std::memset(bytes, 'G', sizeof(bytes));
    // ScanText gives the capacity by hand: with 4 of the 32 bytes, "abc" and its terminator fill
    // bytes 0 to 3, and bytes[4] keeps its paint.
    EXPECT_EQ(Sscanf("abcdef", "%s", ScanText(bytes, 4)), 0);
    EXPECT_STREQ(bytes, "abc");
    EXPECT_EQ(bytes[4], 'G');
    EXPECT_EQ(Sscanf("abc", "%s", ScanText(bytes, 0)), 0);
}

TEST(Sscanf, EndsWhereATargetDoesNotFitItsConversion)
{
    int number = 0;
    float value = 0;
    char c = 0;
    EXPECT_EQ(Sscanf("5 6", "%d %d", &number), 1) << "no target for the second";
    EXPECT_EQ(Sscanf("5", "%f", &number), 0);
    EXPECT_EQ(Sscanf("5", "%d", &value), 0);
    EXPECT_EQ(Sscanf("word", "%s", &c), 0) << "a lone char holds no word";
    EXPECT_EQ(c, 0);
}

struct NumberCase
{
    const char* name;
    const char* text;
    int integer;
    float real;
    // Characters between the start of the text and the end pointer, leading blanks included: "
    // -17z" gives 4.
    int consumed;
    friend void PrintTo(const NumberCase& row, std::ostream* os) { *os << row.name; }
};

class NumberParsers : public testing::TestWithParam<NumberCase>
{
};

TEST_P(NumberParsers, ReadTheLeadingNumber)
{
    const NumberCase& row = GetParam();
    const char* end = nullptr;
    EXPECT_EQ(local_atoi(row.text, &end), row.integer);
    EXPECT_EQ(AtoI(row.text), row.integer);
    EXPECT_EQ(local_atof(row.text, &end), row.real);
    EXPECT_EQ(AtoF(row.text), row.real);
    // The call to local_atof has overwritten end by now, so this checks the float parser's
    // stopping point: 4 for "3.25".
    EXPECT_EQ(end - row.text, row.consumed);
}

// In the Wraps row 4294967297 is 2^32 + 1, which leaves 1 as a 32-bit integer. The expected float
// is 2^32 - 256, one float step below 2^32.
INSTANTIATE_TEST_SUITE_P(Texts, NumberParsers,
                         testing::Values(NumberCase{"NegativeAfterSpaces", " -17z", -17, -17.0f, 4},
                                         NumberCase{"Fraction", "3.25", 3, 3.25f, 4},
                                         NumberCase{"NoExponent", "1e3", 1, 1.0f, 1},
                                         NumberCase{"NoPlus", "+5", 0, 0.0f, 0},
                                         NumberCase{"VerticalTabIsNotSpace", "\v5", 0, 0.0f, 0},
                                         // The integer wraps; the float accumulates in single precision, which
                                         // loses more than one rounding of the whole number would.
                                         NumberCase{"Wraps", "4294967297", 1, 4294967040.0f, 10},
                                         NumberCase{"BareFraction", "-.5", 0, -0.5f, 3}),
                         [](const testing::TestParamInfo<NumberCase>& row) { return row.param.name; });

TEST(IsSpace, IsTheFiveBlanks)
{
    for (int c = 0; c < 256; ++c)
    {
        // The vertical tab is left out, although the C library's isspace accepts it.
        bool expected = c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
        EXPECT_EQ(IsSpace(static_cast<char>(c)), expected) << c;
    }
}

} // namespace
