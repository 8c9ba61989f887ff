#include "audio/manager/cSoundModeManager.h"

#include "engine/core/EAudio.h"

void cSoundModeManager::Pause()
{
    if (mMode != 3 && _pActualAudio)
        _pActualAudio->PauseMusic();
}

void cSoundModeManager::Unpause()
{
    if (_pActualAudio)
        _pActualAudio->ResumeMusic();
}
