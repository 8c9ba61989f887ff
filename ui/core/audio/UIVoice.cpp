/*
 * Drives one device voice through request, poll, start and stop. Request takes a reference on the
 * sample, Poll reports when it can be started, Start binds it to the device voice, and Stop gives
 * up the reference and the binding. The owner must stop a playing voice before a new Request,
 * which leaves the playing flag untouched.
 */
#include "ui/core/audio/UIVoice.h"

#include "engine/console/audio/ENgcAudio.h"
#include "engine/console/audio/ENgcAudioSampleManager.h"
#include "engine/core/EAudio.h"

void UIVoice::Allocate()
{
    if (!voice && _pActualAudio)
        voice = _pActualAudio->AudioAllocVoice();
}

void UIVoice::Free()
{
    Stop();
    if (voice && _pActualAudio)
    {
        _pActualAudio->UnbindVoice(voice);
        _pActualAudio->FreeVoice(voice);
    }
    voice = nullptr;
}

void UIVoice::Request(unsigned int id)
{
    // The old reference is dropped before its id is overwritten; otherwise nothing could release
    // it later.
    if (requested != 0 && _pAudiosampleman)
        _pAudiosampleman->DelRefAsync(requested, kDelRefDefault);
    sample = nullptr;
    requested = id;
    if (id != 0 && _pAudiosampleman)
        sample = static_cast<ERSampledata*>(_pAudiosampleman->AddRefAsync(id));
}

bool UIVoice::Poll()
{
    if (requested == 0)
        return false;
    if (!sample && _pAudiosampleman)
        sample = static_cast<ERSampledata*>(_pAudiosampleman->GetRef(requested));
    // The playing flag stays set until Stop, even if the sound has run out, so a finished one-shot
    // is not started again on the next frame.
    return sample && !playing;
}

void UIVoice::Start(bool looping)
{
    // Returning before the flag is set leaves Poll true, so the owner's next update tries again.
    if (!voice || !sample || !_pActualAudio)
        return;
    _pActualAudio->AudioBindVoice(voice, requested);
    playing = true;
    EVoiceDesc desc;
    desc.SetPlaying(true);
    desc.SetLeftVolume(leftVolume);
    desc.SetRightVolume(rightVolume);
    desc.SetPitch(1.0f);
    desc.SetLooping(looping);
    _pActualAudio->SetVoiceState(voice, desc);
}

void UIVoice::Stop()
{
    if (requested == 0)
        return;
    if (_pAudiosampleman)
        _pAudiosampleman->DelRefAsync(requested, kDelRefDefault);
    requested = 0;
    sample = nullptr;
    if (playing && voice && _pActualAudio)
    {
        EVoiceDesc desc;
        desc.SetPlaying(false);
        _pActualAudio->SetVoiceState(voice, desc);
        // The device's own hold on the sample goes with the sound, so that
        // a stopped voice keeps nothing loaded.
        _pActualAudio->UnbindVoice(voice);
    }
    playing = false;
}
