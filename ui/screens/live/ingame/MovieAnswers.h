// The answers the live-mode screens hand to their movies' variable reads: a
// fresh 32-byte buffer from the UI player's heap, which the player frees.
#pragma once

#include "ui/core/base/TavsVurHeap.h"

#include <algorithm>
#include <cstring>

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

} // namespace UI
