/*
 * Plays music streams on the engine's single music channel, which belongs to the stream in the
 * system's mpActiveMusic. Streams link themselves into the system's mpMusic list when built and
 * unlink when destroyed. A volume change sets a number of fade steps, which the system's Update
 * counts down before the final volume goes to the engine. Pausing and stopping touch the engine
 * only for the active stream.
 */
#include "audio/system/cVNSndSys.h"

#include "engine/core/EAudio.h"

#include <algorithm>

cVNMusic::cVNMusic(cVNSndSys* system, unsigned int streamId, bool loop, float startTime)
    : mpSystem(system), mLoop(loop), mStreamId(streamId)
{
    mStartTime = startTime;
    mpNext = system->mpMusic;
    system->mpMusic = this;
}

cVNMusic::~cVNMusic()
{
    // reset comes before the unlinking because it needs mpSystem to give up the channel. A null
    // mpSystem means the system went first and has already detached this stream.
    reset();
    if (!mpSystem)
        return;
    for (cVNMusic** link = &mpSystem->mpMusic; *link; link = &(*link)->mpNext)
    {
        if (*link == this)
        {
            *link = mpNext;
            break;
        }
    }
    if (mpSystem->mpActiveMusic == this)
        mpSystem->mpActiveMusic = nullptr;
}

int cVNMusic::Release()
{
    if (mRefCount == 1)
    {
        Stop();
        delete this;
        return 0;
    }
    return --mRefCount;
}

bool cVNMusic::Play()
{
    mPlaying = true;
    EAudio* audio = _pActualAudio;
    if (!mpSystem || !audio)
        return true;
    // A paused stream loses the channel to the newcomer. While another one is sounding, this call
    // only marks the stream as playing.
    if (mpSystem->mStreamPaused && mpSystem->mpActiveMusic)
        mpSystem->mpActiveMusic->Stop();
    // The channel is the active stream's until it is stopped or given away.
    if (!mpSystem->mpActiveMusic)
    {
        mpSystem->mpActiveMusic = this;
        EPMDesc desc(mStreamId, mLoop);
        audio->StopMusic();
        audio->SetMusicVolume(0.0f);
        audio->PlayMusic(desc);
        // The stream starts silent; this one step lets the next Update set its volume and pan.
        mFadeSteps = 1;
    }
    return true;
}

void cVNMusic::Stop()
{
    EAudio* audio = _pActualAudio;
    // A stream without the channel only clears mPlaying, so it cannot silence the one that has it.
    if (IsActive() && mPlaying)
    {
        mpSystem->mStreamStopCountdown = 0;
        mpSystem->mStreamStopped = true;
        mpSystem->mpActiveMusic = nullptr;
        if (audio)
        {
            audio->SetMusicVolume(0.0f);
            audio->SetMusicPan(0.0f);
            audio->StopMusic();
        }
        mpSystem->mStreamPaused = false;
    }
    mPlaying = false;
}

void cVNMusic::Pause()
{
    if (!IsActive() || !_pActualAudio)
        return;
    _pActualAudio->PauseMusic();
    mpSystem->mStreamPaused = true;
}

void cVNMusic::Unpause()
{
    if (!IsActive() || !_pActualAudio)
        return;
    _pActualAudio->ResumeMusic();
    mpSystem->mStreamPaused = false;
}

void cVNMusic::Activate()
{
    if (mpSystem)
        mpSystem->SetActiveMusic(this);
}

bool cVNMusic::SetVolume(int volume)
{
    if (volume != mVolume)
        mFadeSteps = 1;
    SetVolumeInternal(volume);
    return true;
}

void cVNMusic::SetVolumeInternal(int volume)
{
    EAudio* audio = _pActualAudio;
    const float engine = audio ? audio->GetMusicVolume() : 0.0f;
    if (static_cast<float>(volume) / 1024.0f == engine)
        return;
    mVolume = std::clamp(volume, 0, 1024);
    if (IsActive() && mFadeSteps == 0 && audio)
    {
        audio->SetMusicVolume(static_cast<float>(mVolume) / 1024.0f);
        audio->SetMusicPan(static_cast<float>(mPan - 512) / 512.0f);
    }
}

void cVNMusic::FadeVolume(int start, int target, unsigned int milliseconds)
{
    // With no steps pending, SetVolumeInternal may send the start volume to the engine at once.
    // The steps for the target follow: 1000 ms give 30.
    mFadeSteps = 0;
    SetVolumeInternal(start);
    mVolume = std::clamp(target, 0, 1024);
    mFadeSteps = static_cast<int>(static_cast<double>(milliseconds) / 33.0);
}

void cVNMusic::SetPan(int pan)
{
    if (pan == mPan)
        return;
    mPan = pan;
    if (IsActive() && mpSystem->mStreamStopCountdown == 0 && mFadeSteps == 0 && _pActualAudio)
    {
        _pActualAudio->SetMusicVolume(static_cast<float>(mVolume) / 1024.0f);
        // Pan 0..1024 becomes -1..1, so 768 gives 0.5.
        _pActualAudio->SetMusicPan(static_cast<float>(mPan - 512) / 512.0f);
    }
}

void cVNMusic::SetSpan(int span)
{
    mSpan = span;
    if (IsActive() && mpSystem->mStreamStopCountdown == 0 && mFadeSteps == 0 && _pActualAudio)
    {
        _pActualAudio->SetMusicVolume(static_cast<float>(mVolume) / 1024.0f);
        _pActualAudio->SetMusicSpan(static_cast<float>(mSpan - 512) / 512.0f);
    }
}

void cVNMusic::reset()
{
    if (!IsActive())
        return;
    mPlaying = false;
    mpSystem->mpActiveMusic = nullptr;
    mpSystem->mStreamPaused = false;
    if (_pActualAudio)
        _pActualAudio->StopMusic();
}
