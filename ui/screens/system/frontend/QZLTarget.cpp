/*
 * Loads the logo's movie screen, blocks the buttons and then waits for the movie to report back
 * through SetVariable. The start report plays a sound through a replaceable function pointer, and
 * the end report sets the flag that IsDone returns. The destructor unloads the screen and gives
 * back the button filter.
 */
#include "ui/screens/system/frontend/QZLTarget.h"

#include "engine/resource/EResourceManager.h"
#include "ui/core/audio/UIAUDIO.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/core/screens/UIScreenManager.h"

#include <cstring>

namespace
{

constexpr const char* kSettable[] = {"QZL_start", "QZL_end", "QZL_select", "QZL_cancel", "QZL_square", "QZL_circle"};

void PlayThroughUI(unsigned int soundId)
{
    if (UIAUDIO* audio = UIAUDIO::Existing())
        audio->PlaySound(soundId);
}

QZLTarget::SoundPlayer sPlayer = &PlayThroughUI;

} // namespace

void QZLTarget::SetSoundPlayer(SoundPlayer player)
{
    // Null selects the default player, so sPlayer can be called without a check.
    sPlayer = player ? player : &PlayThroughUI;
}

QZLTarget::QZLTarget()
{
    BindCallbacks();
    SetName(kName);
    UIObjectBaseInit();
    InstallGetVariableCommand("QZL_exists");
    for (const char* name : kSettable)
        InstallSetVariableCommand(name);
    mFilter = pushVurButtonFilterALL(kName);
    InstallUpdate(kUpdatePriority);
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->LoadUIScreen(kScreen);
}

QZLTarget::~QZLTarget()
{
    UIObjectBaseClean();
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->UnloadUIScreen(kScreen);
    popVurButtonFilter(mFilter);
}

// The select, cancel, square and circle names are installed too but change nothing here.
void QZLTarget::SetVariable(const char* name, const char*)
{
    if (std::strcmp(name, "QZL_start") == 0)
        sPlayer(EResourceManager::CalcId(kLogoSound, true));
    else if (std::strcmp(name, "QZL_end") == 0)
        mDone = true;
}

char* QZLTarget::GetVariable(const char* name)
{
    char* answer = static_cast<char*>(TavsVurMalloc(kAnswerSize));
    if (!answer)
        return nullptr;
    // Zeroing first makes an unknown name answer with an empty string.
    std::memset(answer, 0, kAnswerSize);
    if (std::strcmp(name, "QZL_exists") == 0)
        std::strcpy(answer, "loaded");
    return answer;
}
