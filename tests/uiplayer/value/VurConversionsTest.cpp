/*
 * Checks how the player's values turn into text, integers, floats and truth, mostly with tables of
 * an input and its expected results. The cases centre on the ends of the ranges, on text that is
 * only partly a number, and on the rules that depend on the SWF version. That version is state
 * shared by all values and read at the time of a conversion, so the fixture sets it back after
 * each test.
 */
#include "uiplayer/value/VurConversions.h"
#include "tests/uiplayer/value/PlayerValues.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

class Conversions : public PlayerValues
{
protected:
    // The version would otherwise carry over into the next test. It is set back before the base
    // class shuts the value model down.
    void TearDown() override
    {
        VurSetSwfVersion(0);
        PlayerValues::TearDown();
    }

    static std::string Text(const VurValue* value)
    {
        QZStringC out;
        value->toString(out);
        return out.c_str();
    }
};

// A whole float prints by way of an integer: -0.0 loses its sign, and 3.0e9 saturates to
// 2147483647. Other floats print with six decimals.
TEST_F(Conversions, NumbersPrintIntegralFloatsWithoutDecimals)
{
    const struct
    {
        float value;
        const char* text;
    } kCases[] = {
        {3.0f, "3"}, {2.5f, "2.500000"}, {-0.5f, "-0.500000"}, {-0.0f, "0"}, {3.0e9f, "2147483647"}, {-7.0f, "-7"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Text(VurFloat::Create(c.value)), c.text) << c.value;
    EXPECT_EQ(Text(VurInteger::Create(-12)), "-12");
    EXPECT_EQ(Text(VurBoolean::Create(1)), "true");
    EXPECT_EQ(Text(VurBoolean::Create(0)), "false");
    EXPECT_EQ(Text(VurString::Create("abc")), "abc");
}

TEST_F(Conversions, TextsReadAsNumbersAndTruthSaturatingAtTheEnds)
{
    const struct
    {
        const char* text;
        std::int32_t integer;
        float number;
        // Here a text is true when its number is not zero, so "abc" and "0x0" are false like "0".
        bool truthV6;
    } kCases[] = {
        {"0x1A", 26, 26.0f, true},
        {"0x", 0, 0.0f, false},
        {"0", 0, 0.0f, false},
        {"12abc", 12, 12.0f, true},
        {"-4.75", -4, -4.75f, true},
        {"abc", 0, 0.0f, false},
        {"", 0, 0.0f, false},
        {"0x0", 0, 0.0f, false},
        {"99999999999999999999", INT32_MAX, 1.0e20f, true},
        {"-99999999999999999999", INT32_MIN, -1.0e20f, true},
        {"0xFFFFFFFFFFFF", INT32_MAX, 281474976710655.0f, true},
    };
    for (const auto& c : kCases)
    {
        const VurString* value = VurString::Create(c.text);
        EXPECT_EQ(value->toInteger(), c.integer) << c.text;
        // 0xFFFFFFFFFFFF is 2^48 - 1, which a float can only hold rounded to 2^48, so the
        // comparison allows a small rounding difference.
        EXPECT_FLOAT_EQ(value->toFloat(), c.number) << c.text;
        EXPECT_EQ(value->toBool(), c.truthV6) << c.text;
    }
    EXPECT_TRUE(std::isinf(Vur_atoff("1e999")));
    // 1e300 fits a double but not a float, unlike 1e999, which exceeds both.
    EXPECT_TRUE(std::isinf(Vur_atoff("1e300"))) << "past the float range, not undefined narrowing";
    EXPECT_LT(Vur_atoff("-1e300"), 0.0f);
}

TEST_F(Conversions, VersionSevenChangesTheUndefinedTextAndTheTruthOfTexts)
{
    const VurString* zero = VurString::Create("0");
    const VurString* empty = VurString::Create("");
    VurSetSwfVersion(6);
    EXPECT_FALSE(zero->toBool());
    EXPECT_EQ(Text(gpUndefinedValue), "");
    VurSetSwfVersion(7);
    // The same object that was false under version 6: from 7 on, a text is true when it is not
    // empty, whatever its number.
    EXPECT_TRUE(zero->toBool());
    EXPECT_FALSE(empty->toBool());
    EXPECT_EQ(Text(gpUndefinedValue), "undefined");
    EXPECT_FALSE(gpUndefinedValue->toBool());
    EXPECT_EQ(gpUndefinedValue->toInteger(), 0);
    EXPECT_EQ(gpUndefinedValue->toFloat(), 0.0f);
}

TEST_F(Conversions, FloatsBecomeIntegersByTruncationSaturated)
{
    const struct
    {
        // 2147483648.0f is one past INT32_MAX and must saturate, while -2147483648.0f fits
        // exactly. Casting a float outside the range, or NaN, is undefined in C++, so the
        // conversion cannot be a bare cast.
        float value;
        std::int32_t integer;
    } kCases[] = {
        {3.0e9f, INT32_MAX}, {2147483648.0f, INT32_MAX}, {-2147483648.0f, INT32_MIN}, {-3.0e9f, INT32_MIN}, {-3.7f, -3},
        {3.7f, 3},           {NAN, INT32_MIN},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(VurFloat::Create(c.value)->toInteger(), c.integer) << c.value;
    EXPECT_TRUE(VurFloat::Create(NAN)->toBool()) << "NaN counts as true";
    EXPECT_FALSE(VurFloat::Create(0.0f)->toBool());
    EXPECT_EQ(VurBoolean::Create(1)->toInteger(), 1);
    EXPECT_EQ(VurBoolean::Create(1)->toFloat(), 1.0f);
}

TEST_F(Conversions, OtherValuesHaveFixedTextsAndCountAsOneAndTrue)
{
    VurRegister* reg = VurRegister::Create(0);
    VurLookup* lookup = VurLookup::Create(0);
    EXPECT_EQ(Text(reg), "[Register]");
    if (lookup)
    {
        EXPECT_EQ(Text(lookup), "[Lookup]");
    }
    // The register has index 0 and still counts as 1 and true, so the answer does not come from
    // the index.
    EXPECT_EQ(reg->toInteger(), 1);
    EXPECT_EQ(reg->toFloat(), 1.0f);
    EXPECT_TRUE(reg->toBool());
    // This toString gets no size. The longest 32-bit integer, "-2147483648", takes 12 bytes with
    // its terminator.
    char buffer[16];
    VurInteger::Create(42)->toString(buffer);
    EXPECT_STREQ(buffer, "42");
}

} // namespace
