// The answers the live-mode screens hand to their movies' reads: a fresh
// 32-byte buffer from the UI player's heap for a variable, a text of its own
// length for a localised name; the player frees both.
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

// A localised answer: the text cut to the 8192-byte scratch the movies
// read, in a buffer of its own length from the player's heap.
inline unsigned short* NewLocalizedAnswer(const std::u16string& text)
{
    constexpr std::size_t kLocalizedUnits = 8192 / 2;
    const std::size_t units = std::min<std::size_t>(text.size(), kLocalizedUnits - 1);
    auto* answer = static_cast<unsigned short*>(TavsVurMalloc((units + 1) * sizeof(unsigned short)));
    for (std::size_t i = 0; i < units; ++i)
        answer[i] = text[i];
    answer[units] = 0;
    return answer;
}

} // namespace UI
