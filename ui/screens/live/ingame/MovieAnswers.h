// The answers the live-mode screens hand to their movies' variable reads: a
// fresh 32-byte buffer from the UI player's heap, which the player frees.
#pragma once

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

// A localised text for the movie, cut at 4095 units (the 8192-byte buffer
// the player reads).
inline unsigned short* NewMovieText(const std::u16string& text)
{
    constexpr std::size_t kMaxUnits = 8192 / 2 - 1;
    const std::size_t units = std::min(text.size(), kMaxUnits);
    auto* answer = static_cast<unsigned short*>(TavsVurMalloc((units + 1) * sizeof(unsigned short)));
    for (std::size_t i = 0; i < units; ++i)
        answer[i] = text[i];
    answer[units] = 0;
    return answer;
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
