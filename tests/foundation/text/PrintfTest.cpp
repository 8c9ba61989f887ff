/*
 * Exercises a printf-style formatter whose rules differ from standard C in several places, so the
 * expected strings are the specification. Most cases are table rows: Format runs while a row is
 * built, and the shared test body later compares the stored text and returned length. The
 * remaining tests call the buffer, callback and number-writing functions directly to check
 * cutting, stored counts, a writer that gives up and refused field sizes.
 */
#include "foundation/text/Printf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace
{

// Formats into a buffer big enough for every row and records the format, so
// that a failing row names what it printed.
struct Formatted
{
    std::string format;
    std::string text;
    // The formatter's return value, kept beside the text so that the two can be checked
    // separately.
    int result;
};

Formatted Format(const char* format, ...)
{
    char buffer[2048];
    va_list arguments;
    va_start(arguments, format);
    // The list goes straight to Vsnprintf, the variant that takes arguments already collected.
    int result = Vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);
    // A result outside 0 to 2047 means the buffer does not hold the whole text, so the text is
    // left empty and the row fails. Building the string from pointer and length also keeps a stray
    // zero byte visible to the comparison.
    return Formatted{format, std::string(buffer, result >= 0 && result < 2048 ? static_cast<std::size_t>(result) : 0),
                     result};
}

struct PrintCase
{
    const char* name;
    Formatted actual;
    std::string expected;
    friend void PrintTo(const PrintCase& row, std::ostream* os) { *os << row.name; }
};

class PrintfTable : public testing::TestWithParam<PrintCase>
{
};

TEST_P(PrintfTable, PrintsTheExpectedText)
{
    const PrintCase& row = GetParam();
    EXPECT_EQ(row.actual.text, row.expected) << "format \"" << row.actual.format << "\"";
    // The returned length must equal the expected size, which catches a count that drifts from the
    // characters written.
    EXPECT_EQ(row.actual.result, static_cast<int>(row.expected.size())) << "format \"" << row.actual.format << "\"";
}

const unsigned short kWide[] = {'w', 'i', 'd', 'e', 0};
// Narrowing keeps the low byte of a unit: 0x0141 becomes 0x41, 0x20AC becomes 0xAC and 0x0100
// becomes 0, so 'x' is not reached.
const unsigned short kWideHighBytes[] = {0x0141, 0x20AC, 0x0100, 'x', 0}; // the third unit ends the text

// Minus wins over zero and plus wins over space, whatever their order. A sign flag also affects
// unsigned conversions, giving "+7 +ff". A negative star precision counts as 0, where standard C
// would treat it as absent, so the value 0 prints no digits. With "%06.3d" the precision makes
// "007" and the rest of the width is filled with spaces.
INSTANTIATE_TEST_SUITE_P(Flags, PrintfTable,
                         testing::Values(PrintCase{"Width", Format("%5d", 42), "   42"},
                                         PrintCase{"LeftJustify", Format("%-5d|", 42), "42   |"},
                                         PrintCase{"ZeroPadNegative", Format("%05d", -42), "-0042"},
                                         PrintCase{"ZeroPadWithPlus", Format("%+06d", 42), "+00042"},
                                         PrintCase{"MinusBeatsZero", Format("%0-5d|", 42), "42   |"},
                                         PrintCase{"Plus", Format("%+d", 5), "+5"},
                                         PrintCase{"Space", Format("% d", 5), " 5"},
                                         PrintCase{"PlusBeatsSpace", Format("%+ d", 5), "+5"},
                                         PrintCase{"SignFlagOnUnsigned", Format("%+u %+x", 7u, 255u), "+7 +ff"},
                                         PrintCase{"StarWidth", Format("%*d", 5, 42), "   42"},
                                         PrintCase{"NegativeStarLeftJustifies", Format("%*d|", -5, 42), "42   |"},
                                         PrintCase{"StarPrecision", Format("%.*d", 3, 7), "007"},
                                         PrintCase{"NegativeStarPrecisionIsZero", Format("[%.*d]", -2, 0), "[]"},
                                         PrintCase{"PrecisionDropsZeroFlag", Format("%06.3d", 7), "   007"}),
                         [](const testing::TestParamInfo<PrintCase>& row) { return row.param.name; });

// Zero padding goes between prefix and digits: "%#08x" of 255 spends two places on "0x" and two on
// "ff", leaving four zeros. Zero keeps its "0x" prefix, unlike in standard C, and the h sizes do
// not narrow the value. "%I128x" must consume all sixteen bytes although it prints the low eight;
// the 9 after it shows that the argument list stays in step.
INSTANTIATE_TEST_SUITE_P(
    Integers, PrintfTable,
    testing::Values(
        PrintCase{"Hex", Format("%x", 255), "ff"}, PrintCase{"HexUpperAlternate", Format("%#X", 255), "0XFF"},
        PrintCase{"OctalAlternate", Format("%#o", 8), "010"}, PrintCase{"OctalAlternateOfZero", Format("%#o", 0), "0"},
        PrintCase{"Binary", Format("%b", 5), "101"}, PrintCase{"BinaryAlternate", Format("%#b", 5), "0b101"},
        PrintCase{"HexAlternateOfZero", Format("%#x", 0), "0x0"},
        PrintCase{"ZeroPadAfterPrefix", Format("%#08x", 255), "0x0000ff"},
        PrintCase{"Pointer", Format("%p", reinterpret_cast<void*>(0x1234)), "0x1234"},
        PrintCase{"PointerWide", Format("%p", reinterpret_cast<void*>(0x123456789ABCull)), "0x123456789abc"},
        PrintCase{"PointerIgnoresZeroFlag", Format("%08p", reinterpret_cast<void*>(0x12)), "    0x12"},
        PrintCase{"PrecisionZeroOfZero", Format("[%.0d]", 0), "[]"},
        PrintCase{"PrecisionPads", Format("%.3d", 7), "007"},
        PrintCase{"NegativeWithPrecision", Format("%.3d", -7), "-007"},
        PrintCase{"UnsignedOfMinusOne", Format("%u", -1), "4294967295"},
        PrintCase{"IntMinimum", Format("%d", std::numeric_limits<int>::min()), "-2147483648"},
        PrintCase{"ShortSizesDoNotTruncate", Format("%hhd %hu", 300, 70000), "300 70000"},
        PrintCase{"LongLong", Format("%lld", -1234567890123ll), "-1234567890123"},
        PrintCase{"I64Minimum", Format("%I64d", std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        PrintCase{"I64Hex", Format("%I64X", 0xFEDCBA9876543210ull), "FEDCBA9876543210"},
        PrintCase{"I32AndI16", Format("%I32d %I16d %I8u", -5, 6, 7), "-5 6 7"},
        PrintCase{"I128PrintsTheLow64Bits",
                  Format("%I128x|%d", (static_cast<unsigned __int128>(0xABCDu) << 64) | 0x1234u, 9), "1234|9"},
        PrintCase{"LongIsTheHostLong", Format("%ld %lu", -5000000000l, 5000000000ul), "-5000000000 5000000000"},
        PrintCase{"SizeT", Format("%zu %zx", static_cast<std::size_t>(1) << 40, static_cast<std::size_t>(255)),
                  "1099511627776 ff"},
        PrintCase{"BinaryOf64Bits", Format("%llb", 1ull << 63),
                  "1000000000000000000000000000000000000000000000000000000000000000"}),
    [](const testing::TestParamInfo<PrintCase>& row) { return row.param.name; });

// Values pass through single precision: 16777217 is 2^24 + 1, which a float cannot hold, so
// 16777216 is printed. Precision 0 keeps the decimal point, and a half rounds up, so 0.5 gives
// "1.". "%e" prints in fixed form and "%g" defaults to one decimal. Rounding may lengthen the
// number, as 99.999 becoming "100.00" shows.
INSTANTIATE_TEST_SUITE_P(
    Floats, PrintfTable,
    testing::Values(PrintCase{"Default", Format("%f", 1.5), "1.500000"},
                    PrintCase{"RoundsIntoTheIntegerPart", Format("%.1f", 9.96), "10.0"},
                    PrintCase{"HalfRoundsUp", Format("%.0f", 0.5), "1."},
                    PrintCase{"NegativeZeroDigitsKeepSign", Format("%.2f", -0.001), "-0.00"},
                    PrintCase{"PrecisionZeroKeepsPoint", Format("%.0f", 3.0), "3."},
                    PrintCase{"CarryOutOfFirstDigit", Format("%.2f", 99.999), "100.00"},
                    PrintCase{"ExponentFormIsFixed", Format("%e", 1234.5), "1234.500000"},
                    PrintCase{"GDefaultsToOneDecimal", Format("%g", 3.14159), "3.1"},
                    PrintCase{"SinglePrecision", Format("%.1f", 16777217.0), "16777216.0"},
                    // Digits come from float arithmetic, not from the exact binary value.
                    PrintCase{"FractionDigitsInSinglePrecision", Format("%.10f", 0.1), "0.1000000000"},
                    PrintCase{"Infinity", Format("%f", std::numeric_limits<double>::infinity()), "inf"},
                    PrintCase{"MinusInfinityUpper", Format("%F", -std::numeric_limits<double>::infinity()), "-INF"},
                    PrintCase{"NaN", Format("%g", std::numeric_limits<double>::quiet_NaN()), "nan"},
                    PrintCase{"RightWidth", Format("%8.2f|", 3.25), "    3.25|"},
                    PrintCase{"LeftWidth", Format("%-8.2f|", 3.25), "3.25    |"},
                    PrintCase{"ZeroPadAfterSign", Format("%08.2f", -1.5), "-0001.50"},
                    PrintCase{"Plus", Format("%+.1f", 2.0), "+2.0"},
                    PrintCase{"LongDouble", Format("%.2Lf|%d", 2.5L, 3), "2.50|3"},
                    // Integer digits too: the low ones of a large float come out 0.
                    PrintCase{"MaxFloat", Format("%.0f", 3.4028234663852886e38),
                              "340282350000000000000000000000000000000."}),
    [](const testing::TestParamInfo<PrintCase>& row) { return row.param.name; });

// A rejected conversion is copied to the output as written, and what matters next is which
// arguments it used up. "%a" takes its double, so "%d" still finds 7. "%.513f" takes nothing.
// "%*d" with 513 has taken the width but not the value, so the next "%d" prints 1. Widths and
// precisions up to 512 are accepted. In "%.3ls" three bytes reach into the second two-byte unit,
// so two characters come out.
INSTANTIATE_TEST_SUITE_P(
    TextAndInvalid, PrintfTable,
    testing::Values(PrintCase{"NullText", Format("%s", static_cast<const char*>(nullptr)), "(null)"},
                    PrintCase{"TextPrecision", Format("%.2s", "abc"), "ab"},
                    PrintCase{"TerminatorBeforePrecision", Format("%.3s", "ab\0cd"), "ab"},
                    PrintCase{"TextWidths", Format("[%5s][%-5s]", "ab", "ab"), "[   ab][ab   ]"},
                    PrintCase{"Char", Format("%c%c", 'o', 'k'), "ok"}, PrintCase{"Percent", Format("100%%"), "100%"},
                    PrintCase{"WideText", Format("%ls|%S", kWide, kWide), "wide|wide"},
                    PrintCase{"WideHighBytesEndAtZeroLowByte", Format("%ls", kWideHighBytes), "\x41\xAC"},
                    PrintCase{"WidePrecisionCountsBytes", Format("%.3ls", kWide), "wi"},
                    PrintCase{"NarrowCapitalS", Format("%hS", "narrow"), "narrow"},
                    PrintCase{"NullWideText", Format("%ls", static_cast<const unsigned short*>(nullptr)), "(null)"},
                    PrintCase{"UnknownConversion", Format("%q"), "%q"},
                    PrintCase{"CapitalCUnsupported", Format("%C"), "%C"},
                    PrintCase{"HexFloatTakesItsArgument", Format("%a %d", 1.5, 7), "%a 7"},
                    PrintCase{"BadISize", Format("%Iq"), "%Iq"}, PrintCase{"TrailingPercent", Format("abc%"), "abc%"},
                    PrintCase{"TrailingFlags", Format("abc%-5"), "abc%-5"},
                    PrintCase{"WidthOver512", Format("%600d", 5), "%600d"},
                    PrintCase{"PrecisionOver512", Format("%.513f|%d", 7), "%.513f|7"},
                    PrintCase{"StarWidthOver512", Format("%*d|%d", 513, 1, 2), "%*d|1"},
                    PrintCase{"Width512", Format("%512d", 1), std::string(511, ' ') + "1"},
                    PrintCase{"Precision512", Format("%.512d", 1), std::string(511, '0') + "1"},
                    PrintCase{"ZeroPad512", Format("%0512d", -1), "-" + std::string(510, '0') + "1"},
                    PrintCase{"FloatPrecision512", Format("%.512f", 1.0), "1." + std::string(512, '0')},
                    PrintCase{"FloatPrecision512OfMax", Format("%-512.512f|", -3.4e38),
                              "-340000000000000000000000000000000000000." + std::string(512, '0') + "|"}),
    [](const testing::TestParamInfo<PrintCase>& row) { return row.param.name; });

TEST(Snprintf, CutsTerminatesAndReturnsTheFullLength)
{
    char buffer[8] = "zzzzzzz";
    // The return value is the length the whole text would have had, so a caller can detect cutting
    // by comparing it with the size.
    EXPECT_EQ(Snprintf(buffer, 4, "abcdef"), 6);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(buffer[4], 'z') << "nothing is written past the size";

    // Size 1 leaves room for the terminator alone, yet all five digits are counted.
    EXPECT_EQ(Snprintf(buffer, 1, "%d", 12345), 5);
    EXPECT_STREQ(buffer, "");
    // A null buffer of size 0 turns the call into a measurement: "measure-42" has 10 characters.
    EXPECT_EQ(Snprintf(nullptr, 0, "%s-%d", "measure", 42), 10);

    char big[32];
    EXPECT_EQ(Snprintf(big, sizeof(big), "%s %d", "exact", 7), 7);
    EXPECT_STREQ(big, "exact 7");
    EXPECT_EQ(Sprintf(big, "%03d|%x", 5, 171), 6);
    EXPECT_STREQ(big, "005|ab");
}

TEST(Snprintf, ReadsAPreciseTextNoFurtherThanItsPrecision)
{
    // There is no terminator, so looking for one past the third byte would read outside the array.
    // The precision has to bound the scan itself.
    const char unterminated[3] = {'a', 'b', 'c'};
    char buffer[8];
    EXPECT_EQ(Snprintf(buffer, sizeof(buffer), "%.3s", unterminated), 3);
    EXPECT_STREQ(buffer, "abc");
}

TEST(Snprintf, CutsAWideFieldInASmallBuffer)
{
    char buffer[16];
    // The field is 512 wide and the bar makes 513. The buffer keeps 15 characters: the "x" and 14
    // of the padding spaces.
    EXPECT_EQ(Snprintf(buffer, sizeof(buffer), "%-512s|", "x"), 513);
    EXPECT_EQ(std::string(buffer), "x" + std::string(14, ' '));
}

TEST(Printf, CountStoresTheLengthSoFarInTheSizeAsked)
{
    char buffer[64];
    signed char asChar = 0;
    short asShort = 0;
    int asInt = 0;
    // Starting from -1 sets every bit, so a store of fewer bytes than the type has would leave
    // high bits behind and the value would not be 8.
    long asLong = -1;
    long long asLongLong = -1;
    // Two letters precede each count, so the stored values are 2, 4, 6, 8 and 10. The counts
    // themselves print nothing.
    Snprintf(buffer, sizeof(buffer), "ab%hhncd%hnef%ngh%lnij%lln|", &asChar, &asShort, &asInt, &asLong, &asLongLong);
    EXPECT_STREQ(buffer, "abcdefghij|");
    EXPECT_EQ(asChar, 2);
    EXPECT_EQ(asShort, 4);
    EXPECT_EQ(asInt, 6);
    EXPECT_EQ(asLong, 8) << "the whole host long is set";
    EXPECT_EQ(asLongLong, 10);

    // Counting goes on past the end of the buffer.
    int beyond = 0;
    // Three characters are stored, but the count follows the full 16 of the text.
    EXPECT_EQ(Snprintf(buffer, 4, "%s%n", "longer than four", &beyond), 16);
    EXPECT_EQ(beyond, 16);
}

TEST(Printf, AFailingWriterStopsTheOutput)
{
    // Records what reaches the writer; calls also includes the refused one.
    struct Sink
    {
        int calls = 0;
        std::string text;
    } sink;
    // The lambda captures nothing, so its state has to arrive through the context pointer.
    auto writer = [](const char* text, int length, void* context) {
        auto* s = static_cast<Sink*>(context);
        // The first two pieces are accepted. The third is refused before anything is appended.
        if (++s->calls > 2)
            return false;
        s->text.append(text, static_cast<std::size_t>(length));
        return true;
    };
    // VprintfCore8 wants a va_list, which only a variadic function can make from plain arguments.
    auto run = [&](const char* format, ...) {
        va_list arguments;
        va_start(arguments, format);
        int result = VprintfCore8(writer, &sink, format, arguments);
        va_end(arguments);
        return result;
    };
    // The pieces arrive as "a", "1", "b". The third is refused, so the result is -1 and a call
    // count of 3 proves that the writer is not tried again.
    EXPECT_EQ(run("a%db%dc%d", 1, 2, 3), -1);
    EXPECT_EQ(sink.text, "a1");
    EXPECT_EQ(sink.calls, 3);

    char buffer[8] = "zzzzzzz";
    // The context limits the writer to three characters although the array has eight.
    SnprintfContext8 context{buffer, 0, 3, false};
    EXPECT_TRUE(StringWriter8("abcdef", 6, &context));
    EXPECT_EQ(context.position, 3u);
    const unsigned short wide[] = {0x0141, 0x0142};
    // Cutting is not a failure: returning false here would stop the formatter, and the full length
    // could no longer be counted.
    EXPECT_TRUE(StringWriter16To8(wide, 2, &context)) << "a full buffer still succeeds";
    // The fourth byte is still 'z', so the writer neither goes past its limit nor adds a
    // terminator.
    EXPECT_EQ(std::string(buffer, 4), "abcz");
}

TEST(Printf, ReturnsTheFullLengthOfTheDebugPrint)
{
    std::string longText(600, 'x');
    // The debug print must count all 600 characters, however long the text is.
    EXPECT_EQ(Printf("%s", longText.c_str()), 600);
    EXPECT_EQ(Printf(""), 0);
}

TEST(WriteNumbers, RefuseFieldsThatCannotFit)
{
    char buffer[kFormatNumberCapacity];
    // The number writers receive the end of the buffer, and the text they produce finishes there.
    char* end = buffer + sizeof(buffer);
    FormatData data;
    data.conversion = 'd';
    // One past the largest width is refused with null instead of being cut. The same data then
    // serves both integer writers.
    data.width = kFormatMaxField + 1;
    EXPECT_EQ(WriteLong(data, 1, end), nullptr);
    EXPECT_EQ(WriteLongLong(data, 1, end), nullptr);
    data.conversion = 'f';
    // The width goes back to 0 so that the precision alone causes the next refusal.
    data.width = 0;
    data.precision = kFormatMaxFloatPrecision + 1;
    EXPECT_EQ(WriteDouble(data, 1.0, end), nullptr);
    data.precision = kFormatMaxFloatPrecision;
    char* text = WriteDouble(data, -1.0f, end);
    ASSERT_NE(text, nullptr);
    // The returned pointer is the first character, so its distance to the end is the length: '-',
    // '1' and '.' make 3, followed by the decimals.
    EXPECT_EQ(end - text, 3 + kFormatMaxFloatPrecision);
}

} // namespace
