/*
 * Turns a movie's variable writes into one-shot sounds and answers its query about pending loads.
 * The constructor registers a write prefix and a read name; SetVariable then resolves the sound
 * through UIAUDIO's table, and GetVariable asks the host's callback.
 */
#include "ui/core/audio/UIAUDIOTarget.h"

#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"
#include "ui/core/audio/UIAUDIO.h"

#include <cstring>
#include <string>

UIAUDIOTarget::PendingLoads UIAUDIOTarget::spPendingLoads = nullptr;

UIAUDIOTarget::UIAUDIOTarget()
{
    BindCallbacks();
    SetName(kName);
    UIObjectBaseInit();
    InstallSetVariableCommand(kAudioPrefix);
    InstallGetVariableCommand(kAsyncPending);
}

UIAUDIOTarget::~UIAUDIOTarget()
{
    UIObjectBaseClean();
}

void UIAUDIOTarget::SetVariable(const char* name, const char* value)
{
    if (!name || !name[0] || !value)
        return;
    const char* first = std::strchr(name, ':');
    if (!first)
        return;
    // "audio:DEF_Click" and "audio:DEF_Click:x" both give "DEF_Click". The copy supplies the
    // terminator that GetSound's comparison needs when a second colon follows.
    const char* start = first + 1;
    const char* end = std::strchr(start, ':');
    const std::size_t length = end ? static_cast<std::size_t>(end - start) : std::strlen(start);
    const std::string sound(start, length);
    UIAUDIO* audio = UIAUDIO::Instance();
    if (unsigned int id = audio->GetSound(sound.c_str()))
        audio->PlaySound(id);
}

char* UIAUDIOTarget::GetVariable(const char* name)
{
    auto* answer = static_cast<char*>(VurHeap()->Malloc(kAnswerSize, 0));
    if (!answer)
        return nullptr;
    // A name other than kAsyncPending is answered with an empty string; null means only that the
    // heap had no room.
    answer[0] = 0;
    if (name && std::strcmp(name, kAsyncPending) == 0)
        Snprintf(answer, kAnswerSize, "%s", spPendingLoads && spPendingLoads() ? "1" : "0");
    return answer;
}
