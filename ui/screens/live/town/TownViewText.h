// The small text helpers the town map and its lot window share: movie
// answers in numbers, 8-bit keys widened, and the index after a name's
// prefix.
#pragma once

#include "foundation/text/Printf.h"
#include "ui/core/base/UIObjectBase.h"
#include "ui/screens/live/ingame/MovieAnswers.h"

#include <cstring>
#include <string>

namespace UI
{
namespace townview
{

inline std::u16string Widen(const char* text)
{
    std::u16string out;
    for (; text && *text; ++text)
        out.push_back(static_cast<unsigned char>(*text));
    return out;
}

inline std::u16string Wide(const unsigned short* text)
{
    std::u16string out;
    for (; text && *text; ++text)
        out.push_back(*text);
    return out;
}

inline char* NumberAnswer(long long value)
{
    char text[32];
    Snprintf(text, sizeof text, "%lld", value);
    return NewMovieAnswer(text);
}

// The number after a known prefix; false for another name.
inline bool IndexAfter(const char* name, const char* prefix, unsigned int& index)
{
    const std::size_t length = std::strlen(prefix);
    if (std::strncmp(name, prefix, length) != 0)
        return false;
    index = UIObjectBase::GetVariableIndexAt(name, static_cast<unsigned int>(length));
    return UIObjectBase::IsIndexValid(index);
}

inline std::u16string MoneyText(int amount, bool symbol)
{
    unsigned short text[64] = {};
    UIObjectBase::makeMoneyString(amount, text, 64, symbol);
    return Wide(text);
}

} // namespace townview
} // namespace UI
