/*
 * Plays one sample as an effect on a mixer voice of its own. Play starts it at once if the sample
 * is loaded and the start time has come; otherwise it sets mPlayPending, and the system's Update
 * sees to the loading and calls Play again. Volume changes set a target and a step count, which
 * Update works off while the effect has a voice. Each effect links itself into the system's
 * mpEffects list and leaves it in its destructor.
 */
#include "audio/system/cVNSndSys.h"

#include "engine/console/audio/ENgcAudioSampleManager.h"
#include "engine/core/EAudio.h"
#include "engine/core/EClock.h"

#include <algorithm>
#include <cmath>

cVNSnd::cVNSnd(cVNSndSys* system, unsigned int sampleId, float startTime, bool flag)
    : mpSystem(system), mSampleId(sampleId)
{
    mStartTime = startTime;
    mFlag = flag;
    mpNext = system->mpEffects;
    system->mpEffects = this;
}

cVNSnd::~cVNSnd()
{
    reset();
    if (mpSystem)
    {
        for (cVNSnd** link = &mpSystem->mpEffects; *link; link = &(*link)->mpNext)
        {
            if (*link == this)
            {
                *link = mpNext;
                break;
            }
        }
    }
    // Otherwise the next Update would ask a deleted effect whether its sample is loaded.
    if (cVNSndSys::g_soundThatIsLoading == this)
        cVNSndSys::g_soundThatIsLoading = nullptr;
}

bool cVNSnd::IsSampleLoaded() const
{
    return _pAudiosampleman && _pAudiosampleman->GetRef(mSampleId) != nullptr;
}

int cVNSnd::Release()
{
    if (mRefCount == 1)
    {
        if (IsPlaying() && mpVoice)
        {
            // Still sounding: it fades to silence first, and the system
            // deletes it once the fade is done.
            mFadeSteps = 1;
            mTargetVolume = 0;
            // The count of 0 marks the effect for Update, which deletes it once mFadeSteps is 0 as
            // well.
            mRefCount = 0;
            return 0;
        }
        delete this;
        return 0;
    }
    return --mRefCount;
}

bool cVNSnd::Play()
{
    // mPlayRequested holds the wish to play, mPlayPending that it is still to be carried out.
    // Update starts a waiting effect only when both are set, so Stop can cancel it by clearing the
    // first.
    mPlayRequested = true;
    mPlayPending = false;
    if (!IsSampleLoaded() || mStartTime > _sysclock.GetSec())
    {
        mPlayPending = true;
        return true;
    }
    EAudio* audio = _pActualAudio;
    if (!audio)
        return true;
    bool fresh = false;
    if (!mpVoice)
    {
        mpVoice = audio->AudioAllocVoice();
        if (mpVoice)
            audio->AudioBindVoice(mpVoice, mSampleId);
        // Only a voice just allocated needs pan and span here; later changes reach it through
        // SetPan and SetSpan.
        fresh = mpVoice != nullptr;
    }
    if (mpVoice)
    {
        float left = 0.0f;
        float right = 0.0f;
        getLRVolume(mCurrentVolume, left, right);
        auto* sample = static_cast<ERSampledata*>(_pAudiosampleman->GetRef(mSampleId));
        EVoiceDesc desc;
        // A pan or span set while the effect waited for its voice is where
        // it sounds from the start.
        if (fresh)
        {
            desc.SetPan(static_cast<float>(mPan - 512) / 512.0f);
            desc.SetSpan(static_cast<float>(mSpan - 512) / 512.0f);
        }
        desc.SetPlaying(true);
        desc.SetLeftVolume(left);
        desc.SetRightVolume(right);
        desc.SetLooping(sample && sample->IsLooping());
        desc.SetPitch(mPaused ? 0.0f : cVNSndSys::GetSpeed());
        audio->SetVoiceState(mpVoice, desc);
    }
    return true;
}

bool cVNSnd::IsPlaying()
{
    // With a voice the mixer decides, so an effect that has run out answers false although
    // mPlayRequested is still set. Without one, an effect waiting for its sample or its time
    // counts as playing.
    if (mpVoice && _pActualAudio)
    {
        EVoiceDesc desc;
        _pActualAudio->GetVoiceState(mpVoice, desc);
        return desc.playing;
    }
    return mPlayPending || mPlayRequested || cVNSndSys::g_soundThatIsLoading == this;
}

void cVNSnd::Stop()
{
    if (mpVoice && _pActualAudio)
    {
        EVoiceDesc desc;
        desc.SetPlaying(false);
        _pActualAudio->SetVoiceState(mpVoice, desc);
        _pActualAudio->UnbindVoice(mpVoice);
        _pActualAudio->FreeVoice(mpVoice);
        mpVoice = nullptr;
    }
    mPlayRequested = false;
}

void cVNSnd::Pause()
{
    if (mpVoice && _pActualAudio)
    {
        EVoiceDesc desc;
        desc.SetPitch(0.0f);
        _pActualAudio->SetVoiceState(mpVoice, desc);
    }
    mPaused = true;
}

void cVNSnd::Unpause()
{
    if (mpVoice && _pActualAudio)
    {
        EVoiceDesc desc;
        desc.SetPitch(cVNSndSys::GetSpeed());
        _pActualAudio->SetVoiceState(mpVoice, desc);
    }
    mPaused = false;
}

bool cVNSnd::SetVolume(int volume)
{
    if (volume == mTargetVolume)
        return false;
    mTargetVolume = volume;
    // One step makes the next Update set the target outright. Without a voice the step waits until
    // there is one.
    mFadeSteps = 1;
    return true;
}

void cVNSnd::FadeVolume(int, int target, unsigned int milliseconds)
{
    // The start volume is ignored and the fade begins at mCurrentVolume. The floor of 50 ms
    // guarantees a step: 50 / 33 gives 1, 1000 / 33 gives 30.
    mFadeSteps = static_cast<int>(static_cast<double>(std::max(milliseconds, 50u)) / 33.0);
    mTargetVolume = target;
}

void cVNSnd::SetVolumeInternal(int volume)
{
    volume = std::clamp(volume, 0, 1024);
    if (mpVoice && _pActualAudio)
    {
        const float v = static_cast<float>(volume) / 1024.0f;
        EVoiceDesc desc;
        desc.SetLeftVolume(v);
        desc.SetRightVolume(v);
        // A paused effect keeps still through a fade.
        desc.SetPitch(mPaused ? 0.0f : cVNSndSys::GetSpeed());
        _pActualAudio->SetVoiceState(mpVoice, desc);
    }
    mCurrentVolume = volume;
}

void cVNSnd::SetPan(int pan)
{
    if (pan == mPan)
        return;
    mPan = pan;
    if (mpVoice && _pActualAudio)
    {
        EVoiceDesc desc;
        desc.SetPan(static_cast<float>(pan - 512) / 512.0f);
        _pActualAudio->SetVoiceState(mpVoice, desc);
    }
}

void cVNSnd::SetSpan(int span)
{
    if (span == mSpan)
        return;
    mSpan = span;
    if (mpVoice && _pActualAudio)
    {
        EVoiceDesc desc;
        desc.SetSpan(static_cast<float>(span - 512) / 512.0f);
        _pActualAudio->SetVoiceState(mpVoice, desc);
    }
}

void cVNSnd::reset()
{
    if (mpVoice && _pActualAudio)
    {
        _pActualAudio->UnbindVoice(mpVoice);
        _pActualAudio->FreeVoice(mpVoice);
    }
    mpVoice = nullptr;
    // Only an effect that asked for the load gives a reference back, and clearing the flag keeps a
    // second reset from giving it back twice.
    if (mLoadRequested)
    {
        if (_pAudiosampleman)
            _pAudiosampleman->DelRefAsync(mSampleId, kDelRefDefault);
        mLoadRequested = false;
    }
}

// Lowers the side the pan moves away from: pan 768 gives p = 0.5, so left is 0.5 and right 1.0.
// Pan 1280 gives p = 1.5, which folds back to 0.5 with wrapped set.
void cVNSnd::getLRVolume(int volume, float& left, float& right)
{
    left = 1.0f;
    right = 1.0f;
    float p = static_cast<float>(mPan - 512) / 512.0f;
    bool wrapped = false;
    // Past the far side the sound comes round behind: its phase turns.
    if (p < -1.0f)
    {
        p = -2.0f - p;
        wrapped = true;
    }
    else if (p > 1.0f)
    {
        p = 2.0f - p;
        wrapped = true;
    }
    if (p >= 0.0f)
        left -= p;
    else
        right += p;
    float leftSign = mLeftSign < 0.0f ? -1.0f : 1.0f;
    float rightSign = mRightSign < 0.0f ? -1.0f : 1.0f;
    // The two signs must differ exactly when the sound is wrapped. If they do not fit, the quieter
    // side is turned: at pan 1280 left goes from 0.5 to -0.5, and a return to 768 turns it back.
    if (wrapped != (leftSign != rightSign))
    {
        if (left <= right)
            leftSign = -leftSign;
        else
            rightSign = -rightSign;
    }
    left *= leftSign;
    right *= rightSign;
    // Stored before the volume is applied, since a volume of 0 would lose the sign the next call
    // needs.
    mLeftSign = left;
    mRightSign = right;
    const float scale = static_cast<float>(volume) / 1024.0f;
    left *= scale;
    right *= scale;
}
