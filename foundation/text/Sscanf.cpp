#include "foundation/text/Sscanf.h"

namespace
{

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

const char* SkipSpace(const char* text)
{
    while (IsSpace(*text))
        ++text;
    return text;
}

} // namespace

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

int local_atoi(const char* text, const char** end)
{
    text = SkipSpace(text);
    bool negative = *text == '-';
    if (negative)
        ++text;
    unsigned value = 0; // unsigned, so that an overlong number wraps as on the console
    while (IsDigit(*text))
        value = value * 10u + static_cast<unsigned>(*text++ - '0');
    if (end != nullptr)
        *end = text;
    return static_cast<int>(negative ? 0u - value : value);
}

int AtoI(const char* text)
{
    return local_atoi(text, nullptr);
}

float local_atof(const char* text, const char** end)
{
    text = SkipSpace(text);
    bool negative = *text == '-';
    if (negative)
        ++text;
    float value = 0.0f;
    while (IsDigit(*text))
        value = value * 10.0f + static_cast<float>(*text++ - '0');
    if (*text == '.')
    {
        ++text;
        float scale = 0.1f;
        while (IsDigit(*text))
        {
            value += static_cast<float>(*text++ - '0') * scale;
            scale *= 0.1f;
        }
    }
    if (end != nullptr)
        *end = text;
    return negative ? -value : value;
}

float AtoF(const char* text)
{
    return local_atof(text, nullptr);
}

int SscanfTargets(const char* input, const char* format, const ScanTarget* targets, int count)
{
    int stored = 0;
    int next = 0;
    const char* in = input;
    for (const char* f = format; *f != 0;)
    {
        if (IsSpace(*f))
        {
            ++f;
            continue;
        }
        if (*f != '%')
        {
            if (*in != *f)
                break;
            ++in;
            ++f;
            continue;
        }

        ++f;
        if (IsDigit(*f))
            break; // widths are not read
        in = SkipSpace(in);
        const char conversion = *f;
        if (conversion == 0)
            break;
        ++f;
        if (next >= count)
            break; // more conversions than targets
        const ScanTarget& target = targets[next++];
        const bool skip = target.pointer == nullptr;

        switch (conversion)
        {
        case 'c':
            if (skip)
            {
                ++stored; // nothing is consumed, but the conversion counts
                break;
            }
            if ((target.kind != ScanTarget::Kind::Char && target.kind != ScanTarget::Kind::Text) ||
                target.capacity == 0 || *in == 0)
                return stored;
            *static_cast<char*>(target.pointer) = *in++;
            ++stored;
            break;

        case 'd':
        case 'i':
        {
            if (!skip && target.kind != ScanTarget::Kind::Int)
                return stored;
            int value = local_atoi(in, &in);
            if (!skip)
            {
                *static_cast<int*>(target.pointer) = value;
                ++stored;
            }
            break;
        }

        case 'e':
        case 'f':
        case 'g':
        {
            if (!skip && target.kind != ScanTarget::Kind::Float)
                return stored;
            float value = local_atof(in, &in);
            if (!skip)
            {
                *static_cast<float*>(target.pointer) = value;
                ++stored;
            }
            break;
        }

        case 'x':
        {
            if (!skip && target.kind != ScanTarget::Kind::Hex)
                return stored;
            std::uint32_t value = 0;
            for (int digit; (digit = HexValue(*in)) >= 0; ++in)
                value = (value << 4) | static_cast<std::uint32_t>(digit);
            if (!skip)
            {
                *static_cast<std::uint32_t*>(target.pointer) = value;
                ++stored;
            }
            break;
        }

        case 's':
        {
            const char* word = in;
            while (*in != 0 && !IsSpace(*in))
                ++in;
            if (skip)
                break;
            if (target.kind != ScanTarget::Kind::Text || target.capacity == 0)
                return stored;
            std::size_t length = static_cast<std::size_t>(in - word);
            std::size_t kept = length < target.capacity ? length : target.capacity - 1;
            char* buffer = static_cast<char*>(target.pointer);
            for (std::size_t i = 0; i < kept; ++i)
                buffer[i] = word[i];
            buffer[kept] = 0;
            if (kept < length)
                return stored;
            ++stored;
            break;
        }

        default:
            return stored;
        }
    }
    return stored;
}
