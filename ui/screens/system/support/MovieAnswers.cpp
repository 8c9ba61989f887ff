/*
 * Copies text and numbers into fresh blocks of the UI heap, so that the caller's own buffer may go
 * once the call returns.
 */
#include "ui/screens/system/support/MovieAnswers.h"

#include "foundation/text/Printf.h"
#include "ui/core/base/TavsVurHeap.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::size_t kAnswerBytes = 32;
} // namespace

char* NewMovieAnswer(const char* text)
{
    char* answer = static_cast<char*>(TavsVurMalloc(kAnswerBytes));
    std::memset(answer, 0, kAnswerBytes);
    // Copying at most 31 bytes leaves the last zero of the memset as terminator: a 40-character
    // text is cut to 31.
    if (text)
        std::memcpy(answer, text, std::min(std::strlen(text), kAnswerBytes - 1));
    return answer;
}

char* NewNumberAnswer(int value)
{
    char text[kAnswerBytes];
    Snprintf(text, sizeof text, "%d", value);
    return NewMovieAnswer(text);
}

unsigned short* NewExactTextAnswer(const unsigned short* text)
{
    std::size_t length = 0;
    while (text && text[length])
        ++length;
    auto* answer = static_cast<unsigned short*>(TavsVurMalloc(static_cast<unsigned int>(length + 1) * 2));
    if (length > 0)
        std::memcpy(answer, text, length * 2);
    answer[length] = 0;
    return answer;
}
