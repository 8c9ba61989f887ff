// The answers the live-mode screens hand to their movies' variable reads: a
// fresh 32-byte buffer from the UI player's heap, which the player frees;
// localised answers alike, in 16-bit units. Also the one reading of the
// index a movie puts after a fixed prefix in a name.
#pragma once

#include "foundation/text/Printf.h"
#include "ui/core/base/TavsVurHeap.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace UI
{

inline char* NewMovieAnswer(const char* text)
{
    constexpr std::size_t kAnswerSize = 32;
    char* answer = static_cast<char*>(TavsVurMalloc(kAnswerSize));
    std::memset(answer, 0, kAnswerSize);
    std::memcpy(answer, text, std::min(std::strlen(text), kAnswerSize - 1));
    return answer;
}

inline char* NewNumberAnswer(long long value)
{
    return NewMovieAnswer(std::to_string(value).c_str());
}

// Six decimals, as "%f" prints.
inline char* NewFloatAnswer(float value)
{
    char text[64] = {};
    Snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return NewMovieAnswer(text);
}

// At most 4096 units, terminated.
inline unsigned short* NewLocalizedAnswer(const std::u16string& text)
{
    constexpr std::size_t kUnits = 4096;
    const std::size_t units = std::min<std::size_t>(text.size(), kUnits - 1);
    auto* answer = static_cast<unsigned short*>(TavsVurMalloc((units + 1) * sizeof(unsigned short)));
    for (std::size_t i = 0; i < units; ++i)
        answer[i] = text[i];
    answer[units] = 0;
    return answer;
}

// The number of 1 to 4 decimal digits that ends the name after `prefix`,
// when it is below `limit`. Anything else (no prefix, no digits, a sign, a
// trailing letter, a longer number) reads as no index, so that a malformed
// name from a movie never selects or answers for an entry that is not there.
inline bool ReadMovieIndex(const char* name, const char* prefix, unsigned int limit, unsigned int& index)
{
    constexpr std::size_t kMaxDigits = 4;
    if (!name || !prefix)
        return false;
    const std::size_t head = std::strlen(prefix);
    if (std::strncmp(name, prefix, head) != 0)
        return false;
    const char* digits = name + head;
    const std::size_t length = std::strlen(digits);
    if (length == 0 || length > kMaxDigits)
        return false;
    unsigned int value = 0;
    for (std::size_t i = 0; i < length; ++i)
    {
        if (digits[i] < '0' || digits[i] > '9')
            return false;
        value = value * 10 + static_cast<unsigned int>(digits[i] - '0');
    }
    if (value >= limit)
        return false;
    index = value;
    return true;
}

// A text of the game's UTF-16 tables, up to its terminator.
inline std::u16string FromGameText(const unsigned short* text)
{
    std::u16string out;
    for (; text && *text; ++text)
        out.push_back(static_cast<char16_t>(*text));
    return out;
}

} // namespace UI
