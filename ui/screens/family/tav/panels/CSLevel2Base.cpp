/*
 * Gives the panels their common plumbing: the shared view and screen pointers, calls into the
 * movie, and the buffers that answer its questions. Numbers are formatted and passed on to the
 * text form of Answer, and both forms of Localized end in one fixed-size, zero-filled buffer. The
 * two pointers are static, so setting either one changes it for every panel at once.
 */
#include "ui/screens/family/tav/panels/CSLevel2Base.h"

#include "foundation/text/Printf.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/screens/buildbuy/catalog/BBIndexedNames.h"
#include "ui/screens/family/tav/CSServices.h"
#include "ui/screens/family/tav/CSView.h"
#include "ui/screens/system/support/MovieAnswers.h"

#include <algorithm>
#include <cstring>

namespace UI
{

namespace
{

constexpr int kAnswerBytes = 32;
constexpr std::size_t kLocalizedUnits = 8192 / 2;

} // namespace

CSView* CSLevel2Base::m_pView = nullptr;
CreateATavTarget* CSLevel2Base::m_pTarget = nullptr;

CSLevel2Base::CSLevel2Base()
{
    BindCallbacks();
    SetName("CSLevel2Base");
    UIObjectBaseInit();
}

CSLevel2Base::~CSLevel2Base()
{
    UIObjectBaseClean();
}

MakTavDescription* CSLevel2Base::GetTavDesc()
{
    return m_pView ? m_pView->GetTavDesc() : nullptr;
}

void CSLevel2Base::CallMovie(const char* function)
{
    VurViewer_CallFunction(function, nullptr, kMoviePath, 0, nullptr);
}

char* CSLevel2Base::Answer(int value)
{
    // A 32-bit number needs at most 11 characters and a terminator, so 32 bytes never cut it.
    char text[kAnswerBytes];
    Snprintf(text, sizeof text, "%d", value);
    return Answer(text);
}

char* CSLevel2Base::Answer(const char* text)
{
    return NewMovieAnswer(text ? text : "");
}

unsigned short* CSLevel2Base::Localized(const std::u16string& text)
{
    // One unit is held back for the terminator: of 5000 units, 4095 are copied and the last stays
    // 0.
    const std::size_t units = std::min(text.size(), kLocalizedUnits - 1);
    // Each call allocates a new buffer that is not kept here, so it passes to the caller.
    auto* answer = static_cast<unsigned short*>(TavsVurMalloc(kLocalizedUnits * sizeof(unsigned short)));
    for (std::size_t i = 0; i < units; ++i)
        answer[i] = text[i];
    std::fill(answer + units, answer + kLocalizedUnits, static_cast<unsigned short>(0));
    return answer;
}

unsigned short* CSLevel2Base::Localized(const unsigned short* text)
{
    std::u16string copy;
    // A null text gives an empty answer, and the scan stops at 4095 units even if no terminator
    // has been met.
    for (; text && *text && copy.size() < kLocalizedUnits - 1; ++text)
        copy.push_back(*text);
    return Localized(copy);
}

std::u16string CSLevel2Base::UIText(const char* key)
{
    return GetCSServices().GetUIString(key);
}

bool CSLevel2Base::StartsWith(const char* name, const char* prefix)
{
    return name && prefix && std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

bool CSLevel2Base::ReadIndex(const char* name, const char* prefix, unsigned int& index)
{
    return BBNames::ReadIndex(name, prefix, 0xFFFFFFFFu, index);
}

} // namespace UI
