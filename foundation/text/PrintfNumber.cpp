// Number texts for the formatting core, built backwards from the end of a
// stack buffer so that no length has to be known in advance.
#include "foundation/text/Printf.h"

#include <cmath>
#include <type_traits>

namespace
{

bool IsSignedConversion(int conversion)
{
    return conversion == 'd' || conversion == 'i';
}

unsigned BaseOf(int conversion)
{
    switch (conversion)
    {
    case 'x':
    case 'X':
    case 'p':
        return 16;
    case 'b':
        return 2;
    case 'o':
        return 8;
    default:
        return 10;
    }
}

char SignCharacter(const FormatData& data, bool negative)
{
    if (negative)
        return '-';
    if (data.sign == FormatData::kSignPlus)
        return '+';
    if (data.sign == FormatData::kSignSpace)
        return ' ';
    return 0;
}

template <typename Unsigned>
char* WriteInteger(const FormatData& data, Unsigned magnitude, bool negative, char* end)
{
    static_assert(std::is_unsigned_v<Unsigned>);
    if (data.width < 0 || data.width > kFormatMaxField)
        return nullptr;
    int precision = data.precision == FormatData::kNoPrecision ? 1 : data.precision;
    if (precision < 0 || precision > kFormatMaxField)
        return nullptr;

    const unsigned base = BaseOf(data.conversion);
    const char* digitSet = (data.conversion == 'x' || data.conversion == 'p') ? "0123456789abcdef" : "0123456789ABCDEF";

    char* p = end;
    if (precision != 0 || data.alternateForm || magnitude != 0)
    {
        // The common bases get constant divisors, which the compiler turns
        // into multiplications.
        switch (base)
        {
        case 10:
            do
            {
                *--p = static_cast<char>('0' + magnitude % 10);
                magnitude /= 10;
            } while (magnitude != 0);
            break;
        case 16:
            do
            {
                *--p = digitSet[magnitude & 15];
                magnitude >>= 4;
            } while (magnitude != 0);
            break;
        case 8:
            do
            {
                *--p = static_cast<char>('0' + (magnitude & 7));
                magnitude >>= 3;
            } while (magnitude != 0);
            break;
        default:
            do
            {
                *--p = static_cast<char>('0' + (magnitude & 1));
                magnitude >>= 1;
            } while (magnitude != 0);
            break;
        }
    }
    if (data.alternateForm && base == 8 && (p == end || *p != '0'))
        *--p = '0';

    const char sign = SignCharacter(data, negative);
    const bool prefix = sign == 0 && data.alternateForm && (base == 16 || base == 2);
    int minimumDigits = precision;
    if (data.justification == FormatData::kZeroPad)
        minimumDigits = data.width - (sign != 0 ? 1 : prefix ? 2 : 0);
    while (end - p < minimumDigits)
        *--p = '0';

    if (prefix)
    {
        *--p = data.conversion == 'p' ? 'x' : static_cast<char>(data.conversion);
        *--p = '0';
    }
    if (sign != 0)
        *--p = sign;
    return p;
}

char* WriteText(const char* text, char* end)
{
    int length = 0;
    while (text[length] != 0)
        ++length;
    char* p = end - length;
    for (int i = 0; i < length; ++i)
        p[i] = text[i];
    return p;
}

} // namespace

char* WriteLong(const FormatData& data, std::int32_t value, char* end)
{
    const bool negative = IsSignedConversion(data.conversion) && value < 0;
    std::uint32_t magnitude = static_cast<std::uint32_t>(value);
    if (negative)
        magnitude = 0u - magnitude;
    return WriteInteger(data, magnitude, negative, end);
}

char* WriteLongLong(const FormatData& data, std::int64_t value, char* end)
{
    const bool negative = IsSignedConversion(data.conversion) && value < 0;
    std::uint64_t magnitude = static_cast<std::uint64_t>(value);
    if (negative)
        magnitude = 0u - magnitude;
    return WriteInteger(data, magnitude, negative, end);
}

char* local_fcvt(float magnitude, int precision, char* end)
{
    // Everything stays in single precision, as the engine's data is float
    // only and a double would print digits the value never had.
    float integerPart = std::trunc(magnitude);
    float fraction = magnitude - integerPart;

    char* const fractionStart = end - precision;
    for (char* p = fractionStart; p < end; ++p)
    {
        if (fraction == 0.0f)
        {
            *p = '0';
            continue;
        }
        fraction *= 10.0f;
        int digit = static_cast<int>(fraction);
        if (digit > 9)
            digit = 9;
        fraction -= static_cast<float>(digit);
        *p = static_cast<char>('0' + digit);
    }
    bool roundUp = false;
    if (fraction != 0.0f)
        roundUp = static_cast<int>(fraction * 10.0f) > 4;

    char* p = fractionStart;
    *--p = '.';
    if (integerPart == 0.0f)
        *--p = '0';
    while (integerPart != 0.0f)
    {
        // The 0.01 absorbs the float error of the division, which would
        // otherwise turn a fraction of 0.3 into the digit 2.
        float quotient = integerPart / 10.0f;
        float whole = std::trunc(quotient);
        int digit = static_cast<int>(10.0f * ((quotient - whole) + 0.01f));
        if (digit > 9)
            digit = 9;
        *--p = static_cast<char>('0' + digit);
        integerPart = whole;
    }

    if (roundUp)
    {
        char* q = end;
        for (;;)
        {
            --q;
            if (*q == '.')
                continue;
            if (*q != '9')
            {
                ++*q;
                break;
            }
            *q = '0';
            if (q == p)
            {
                *--p = '1';
                break;
            }
        }
    }
    return p;
}

char* WriteDouble(const FormatData& data, double value, char* end)
{
    if (data.precision < 0 || data.precision > kFormatMaxFloatPrecision)
        return nullptr;
    if (data.width < 0 || data.width > kFormatMaxField)
        return nullptr;

    const float single = static_cast<float>(value);
    const bool upper = data.conversion == 'E' || data.conversion == 'F' || data.conversion == 'G';
    char* p;
    if (std::isinf(single))
        p = WriteText(upper ? "INF" : "inf", end);
    else if (std::isnan(single))
        p = WriteText(upper ? "NAN" : "nan", end);
    else
        p = local_fcvt(std::fabs(single), data.precision, end);

    // The sign bit decides, so that -0.001 printed with two decimals keeps
    // its '-'.
    const char sign = SignCharacter(data, std::signbit(single));
    if (sign != 0)
        *--p = sign;
    if (data.justification == FormatData::kRightJustify)
    {
        while (end - p < data.width)
            *--p = ' ';
    }
    return p;
}
