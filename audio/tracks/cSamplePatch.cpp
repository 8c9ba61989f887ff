/*
 * Turns a track's patch into a sound and plays it. The patch creates the sound once and keeps the
 * first reference; the channel adds its own, so each side releases only what it took. The channel
 * borrows the patch without owning it, so the patch must outlive any use of the channel.
 */
#include "audio/tracks/cSamplePatch.h"

#include "audio/system/cIVNSndSys.h"
#include "engine/core/EClock.h"
#include "engine/formats/audio/ERSoundResources.h"

cSamplePatch::cSamplePatch(const SndEvtHitPatch* patch, float startTime, bool flag)
    : mSampleId(patch->sampleId), mStreamId(patch->streamId), mStartTime(startTime), mFlag(flag)
{
}

cSamplePatch::~cSamplePatch()
{
    FreeSnd();
}

cIVNSnd* cSamplePatch::CreateSnd()
{
    if (mpSnd || !_vnSndSys)
        return mpSnd;
    // A stream started by a track does not loop by itself: a looping event
    // restarts its program, which starts the note again.
    if (mSampleId != 0)
        mpSnd = _vnSndSys->CreateSoundEffect(mSampleId, mStartTime, mFlag);
    else
        mpSnd = _vnSndSys->CreateAudioStream(mStreamId, false, mStartTime);
    return mpSnd;
}

void cSamplePatch::FreeSnd()
{
    if (mpSnd)
        mpSnd->Release();
    mpSnd = nullptr;
}

cSampleChannel* cSamplePatch::CreateChannel()
{
    return new cSampleChannel(this);
}

cSampleChannel::cSampleChannel(cSamplePatch* patch)
{
    SetChannelPatch(patch);
}

cSampleChannel::~cSampleChannel()
{
    NoteOff();
}

void cSampleChannel::TakeSound()
{
    cIVNSnd* snd = mpPatch->GetSnd() ? mpPatch->GetSnd() : mpPatch->CreateSnd();
    if (!snd)
        return;
    snd->SetTimeToPlayAt(mpPatch->GetStartTime());
    snd->SetFlag(mpPatch->GetFlag());
    snd->AddRef();
    mpSnd = snd;
}

void cSampleChannel::SetChannelPatch(cSamplePatch* patch)
{
    mpPatch = patch;
    // Drops the old patch's sound, or TakeSound would overwrite the pointer and its reference
    // would never be released.
    NoteOff();
    if (mpPatch)
        TakeSound();
}

void cSampleChannel::NoteOn()
{
    if (!mpSnd && mpPatch)
        TakeSound();
    if (!mpSnd)
        return;
    float now = _sysclock.GetSec();
    // A start time already past becomes now; a future one is kept.
    if (mpSnd->GetTimeToPlayAt() < now)
        mpSnd->SetTimeToPlayAt(now);
    mpSnd->Play();
}

void cSampleChannel::NoteOff()
{
    if (mpSnd)
        mpSnd->Release();
    mpSnd = nullptr;
}

bool cSampleChannel::IsPlaying()
{
    return mpSnd && mpSnd->IsPlaying();
}

void cSampleChannel::Pause()
{
    // Goes through the patch, so it reaches the sound even after NoteOff has dropped the channel's
    // reference.
    if (mpPatch && mpPatch->GetSnd())
        mpPatch->GetSnd()->Pause();
}

void cSampleChannel::Unpause()
{
    if (mpPatch && mpPatch->GetSnd())
        mpPatch->GetSnd()->Unpause();
}

void cSampleChannel::SetVolume(int volume)
{
    // The volume is not remembered when no sound is held, which is why cTrack sends it again after
    // each note on.
    if (mpSnd)
        mpSnd->SetVolume(volume);
}

void cSampleChannel::SetPan(int pan)
{
    if (!mpSnd && mpPatch)
        TakeSound();
    if (mpSnd)
        mpSnd->SetPan(pan);
}
