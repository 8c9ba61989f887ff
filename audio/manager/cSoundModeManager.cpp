/*
 * Keeps the music stream and the volumes of effects, voice and ambient sound in step with the
 * current mode and the player's options. SetMode only arms a fade or cuts the stream; the
 * per-frame Update then moves the fades on, and starts a new stream in modes 2 and 4 once none is
 * playing. Running fades take precedence over the options, which apply again when a fade ends. The
 * control groups' volumes double as the record of what was last applied.
 */
#include "audio/manager/cSoundModeManager.h"

#include "audio/front/cSoundPlayer.h"
#include "audio/manager/AudioGameServices.h"
#include "audio/manager/cBoxX.h"
#include "audio/tracks/cHitMan.h"
#include "engine/console/ENgcEngine.h"
#include "engine/core/EAudio.h"
#include "engine/core/EEngine.h"

#include <algorithm>

const char* const cSoundModeManager::s_frontEndTracks[4] = {"mu_Theme", "mu_Load", "mu_MAK01", "mu_MAK02"};

namespace
{

int OptionVolume(AudioGameServices::Volume which)
{
    return GetAudioGameServices().GetVolume(which);
}

// Integer division truncates: 65 percent gives 66560 / 100 = 665, and 100 percent gives exactly
// 1024.
int OptionGain(int percent)
{
    return percent * 1024 / 100;
}

bool StreamPlaying()
{
    return _pActualAudio && _pActualAudio->IsPlayingMusic();
}

void StopStream()
{
    if (_pActualAudio)
        _pActualAudio->StopMusic();
}

// The front end writes the options and sends the groups their volumes; a
// manager without one keeps the options alone.
void SetEffectsVolume(int volume)
{
    if (Audio::cSoundPlayer* player = Audio::cSoundPlayer::GetFrontEnd())
    {
        player->SetSFXVolume(volume);
        return;
    }
    GetAudioGameServices().SetVolume(AudioGameServices::kEffectsVolume, volume);
    GetAudioGameServices().SetVolume(AudioGameServices::kAmbientVolume, volume);
}

} // namespace

void cSoundModeManager::SetMode(int mode)
{
    // Held only while the loading screen lasts.
    static int sfx_vol = 0;
    // Without this return, a repeated mode 3 would save the already swapped music volume as the
    // effects volume.
    if (mode == mMode)
        return;
    if (mode == 3)
    {
        sfx_vol = OptionVolume(AudioGameServices::kEffectsVolume);
        SetEffectsVolume(OptionVolume(AudioGameServices::kMusicVolume));
    }
    else if (mMode == 3)
    {
        // mMode still holds the old mode here, so leaving mode 3 for any other mode restores the
        // saved effects volume.
        SetEffectsVolume(sfx_vol);
    }
    mMode = mode;
    switch (mode)
    {
    case 1:
    case 3:
    case 5:
        // A change to one of these modes while a fade is still running cuts the stream at once
        // instead of starting another fade.
        if (mMusicFadingOut)
        {
            StopStream();
            ClearMusicFade();
        }
        else
        {
            FadeOutMusic(20);
        }
        break;
    case 2:
        break;
    default:
        FadeOutMusic(10);
        break;
    }
}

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

void cSoundModeManager::FadeOutMusic(unsigned int rate)
{
    mMusicFadingOut = true;
    mMusicFadeRate = rate;
}

void cSoundModeManager::FadeOutSFX(unsigned int rate)
{
    mSFXFadingOut = true;
    mSFXFadeRate = static_cast<int>(rate);
}

// Does nothing unless a fade is running. Clearing the flag lets the next UpdateSFXVolume take the
// options' branch, which restores the volumes.
void cSoundModeManager::FinishSFXFade()
{
    if (!mSFXFadingOut)
        return;
    mSFXFadingOut = false;
    if (g_pBoxX)
        g_pBoxX->HandleEvent(cBoxX::kStopAll, 0, 0, nullptr, 0.0f, false);
}

void cSoundModeManager::ClearMusicFade()
{
    mMusicFadingOut = false;
    mMusicFadeLevel = 0.0f;
}

void cSoundModeManager::Update()
{
    // Fades count calls that get past these two checks, so they stand still on undrawn frames and
    // while the front end is paused.
    if (!GetAudioGameServices().IsFrameDrawn())
        return;
    if (Audio::cSoundPlayer* player = Audio::cSoundPlayer::GetFrontEnd(); player && player->IsPaused())
        return;
    UpdateMusicVolume();
    UpdateSFXVolume();
    if (mMode == 5)
    {
        if (StreamPlaying())
            StopStream();
        return;
    }
    if (OptionVolume(AudioGameServices::kMusicVolume) == 0 || StreamPlaying() || ENgcEngine::IsDisplayingErrorMessage())
        return;
    // No stream is left to fade. A level kept from an interrupted fade, say 0.3, would otherwise
    // be where the next stream's fade began.
    ClearMusicFade();
    if (mMode == 2)
        StartFrontEndMusic(false);
    else if (mMode == 4)
        StartMAKMusic();
}

void cSoundModeManager::StartMusicTrack(const char* name, float gain)
{
    mMusicFadingOut = false;
    if (!_pActualAudio)
        return;
    _pActualAudio->PlayMusic(EPMDesc(name, false));
    _pActualAudio->SetMusicVolume(gain * static_cast<float>(OptionVolume(AudioGameServices::kMusicVolume)) / 100.0f);
    _pActualAudio->SetMusicPan(0.0f);
    _pActualAudio->SetMusicSpan(0.0f);
}

void cSoundModeManager::StartFrontEndMusic(bool looping)
{
    StartMusicTrack(GetFrontEndMusicTrack(looping), 1.0f);
}

void cSoundModeManager::StartMAKMusic()
{
    // The first pick follows the parity of the frame counter, 2 or 3; after that the two indices
    // alternate.
    if (mMAKTrackIndex != 2 && mMAKTrackIndex != 3)
        mMAKTrackIndex = 2 + (_framecount & 1);
    else
        mMAKTrackIndex = mMAKTrackIndex == 3 ? 2 : 3;
    // At its own gain from the start: the volume upkeep applies it only when
    // the music setting changes.
    StartMusicTrack(s_frontEndTracks[mMAKTrackIndex], kMakMusicGain);
}

void cSoundModeManager::UpdateMusicVolume()
{
    if (!StreamPlaying())
        return;
    if (mMusicFadingOut)
    {
        // A level of zero means the fade has not stepped yet, so it starts from the stream's own
        // volume. At rate 20, a stream at 1.0 loses about 0.02 per step and stops on the 52nd.
        float v = mMusicFadeLevel != 0.0f ? mMusicFadeLevel : _pActualAudio->GetMusicVolume();
        v -= static_cast<float>(mMusicFadeRate) / 1024.0f;
        if (v <= 0.0f)
        {
            ClearMusicFade();
            StopStream();
            return;
        }
        _pActualAudio->SetMusicVolume(v);
        mMusicFadeLevel = v;
        return;
    }
    if (!g_pHitMan)
        return;
    const int volume = OptionGain(OptionVolume(AudioGameServices::kMusicVolume));
    cHitControlGroup* group = g_pHitMan->ControlGroup(cBoxX::kMusicGroup);
    // The group's volume is compared rather than the stream's, which in mode 4 is scaled down and
    // would not match.
    if (group->GetVolume() == volume)
        return;
    group->SetVolume(volume);
    float stream = static_cast<float>(volume) / 1024.0f;
    if (mMode == 4)
        stream *= kMakMusicGain;
    _pActualAudio->SetMusicVolume(stream);
}

void cSoundModeManager::UpdateSFXVolume()
{
    if (!g_pHitMan || !g_pBoxX)
        return;
    cHitControlGroup* effects = g_pHitMan->ControlGroup(cBoxX::kEffectsGroup);
    cHitControlGroup* voice = g_pHitMan->ControlGroup(cBoxX::kVoiceGroup);
    int s = effects->GetVolume();
    int v = voice->GetVolume();
    int a = g_pBoxX->GetAmbientScoreVolume();
    bool apply = false;
    if (mSFXFadingOut)
    {
        // The groups and the ambient score carry the fade's progress themselves, each clamped at
        // zero. At rate 100, volumes of 1024 and 250 become 924 and 150; the sounds stop only when
        // all three reach zero.
        s = std::max(s - mSFXFadeRate, 0);
        v = std::max(v - mSFXFadeRate, 0);
        a = std::max(a - mSFXFadeRate, 0);
        if (s == 0 && v == 0 && a == 0)
        {
            mSFXFadingOut = false;
            g_pBoxX->HandleEvent(cBoxX::kStopAll, 0, 0, nullptr, 0.0f, false);
        }
        apply = true;
    }
    else
    {
        // The pairs hold pointers, so writing through value changes s, v and a themselves. One
        // differing volume is enough to have all three sent below.
        for (auto [value, which] :
             {std::pair{&s, AudioGameServices::kEffectsVolume}, std::pair{&v, AudioGameServices::kVoiceVolume},
              std::pair{&a, AudioGameServices::kAmbientVolume}})
        {
            const int target = OptionGain(OptionVolume(which));
            if (*value != target)
            {
                *value = target;
                apply = true;
            }
        }
    }
    if (!apply)
        return;
    effects->SetVolume(s);
    voice->SetVolume(v);
    g_pBoxX->SetAmbientScoreVolume(a);
}
