/*
 * Creates the sounds, keeps the lists they join and moves them on once a frame. Update first picks
 * the next sample to load, then starts waiting effects, steps their fades and deletes faded ones
 * that nobody holds, and last looks after the music channel. Samples for waiting effects are
 * loaded one at a time, with g_soundThatIsLoading naming the effect whose turn it is. Effects
 * unlink themselves when deleted, so the loops that delete them collect the pointers first.
 */
#include "audio/system/cVNSndSys.h"

#include "engine/console/audio/ENgcAudioSampleManager.h"
#include "engine/core/EAudio.h"
#include "engine/core/EClock.h"
#include "engine/resource/EResourceLoader.h"
#include "simulation/base/tree/cSimulator.h"

#include <cmath>
#include <vector>

cIVNSndSys* _vnSndSys = nullptr;
cVNSnd* cVNSndSys::g_soundThatIsLoading = nullptr;

namespace
{

// The console's sample manager tells no sizes: every sample is "unknown",
// so the load order comes from the volumes alone.
int SampleSize(unsigned int)
{
    return -1;
}

} // namespace

cIVNSndSys* cIVNSndSys::CreateInstance()
{
    _vnSndSys = new cVNSndSys;
    return _vnSndSys;
}

float cVNSndSys::GetSpeed()
{
    // Outside a game there is no simulation to keep pace with: the menus'
    // sounds play at their own pitch rather than not at all.
    const cSimulator* simulator = GetSimulator();
    return simulator ? simulator->GetSpeedMultiplier() : 1.0f;
}

cVNSndSys::cVNSndSys()
{
    g_soundThatIsLoading = nullptr;
}

cVNSndSys::~cVNSndSys()
{
    killDeadSounds();
    if (_vnSndSys == this)
        _vnSndSys = nullptr;
    // Sounds still held by someone outlive the lists: they give back their
    // voices and samples now and no longer reach the system.
    for (cVNSnd* e = mpEffects; e;)
    {
        cVNSnd* next = e->mpNext;
        e->reset();
        e->mpSystem = nullptr;
        e->mpNext = nullptr;
        e = next;
    }
    for (cVNMusic* m = mpMusic; m;)
    {
        cVNMusic* next = m->mpNext;
        // reset must run while mpSystem is still set, because it clears the system's active stream
        // through it.
        m->reset();
        m->mpSystem = nullptr;
        m->mpNext = nullptr;
        m = next;
    }
    mpEffects = nullptr;
    mpMusic = nullptr;
    mpActiveMusic = nullptr;
    g_soundThatIsLoading = nullptr;
    if (_pResLoader)
        _pResLoader->FlushCommandQueue();
    Update();
}

cIVNSnd* cVNSndSys::CreateSoundEffect(unsigned int sampleId, float startTime, bool flag)
{
    return new cVNSnd(this, sampleId, startTime, flag);
}

cIVNSnd* cVNSndSys::CreateAudioStream(unsigned int streamId, bool loop, float startTime)
{
    return new cVNMusic(this, streamId, loop, startTime);
}

void cVNSndSys::SetActiveMusic(cVNMusic* music)
{
    // Only a stream on this system's list is accepted, so null or a stream of another system
    // changes nothing.
    bool listed = false;
    for (cVNMusic* m = mpMusic; m; m = m->mpNext)
        listed = listed || m == music;
    if (!listed)
        return;
    if (mpActiveMusic && mpActiveMusic != music)
    {
        if (_pActualAudio)
            _pActualAudio->StopMusic();
        // With the channel free, the Play below takes it instead of only marking the stream as
        // playing.
        mpActiveMusic = nullptr;
    }
    mStreamStopCountdown = 0;
    music->Play();
}

void cVNSndSys::FreeUnusedSounds()
{
    if (auto* system = static_cast<cVNSndSys*>(_vnSndSys))
        system->killDeadSounds();
}

// Deletes every effect with a count of 0, even in the middle of its fade, whereas Update lets the
// fade finish.
void cVNSndSys::killDeadSounds()
{
    std::vector<cVNSnd*> dead;
    for (cVNSnd* e = mpEffects; e; e = e->mpNext)
    {
        if (e->mRefCount == 0)
            dead.push_back(e);
    }
    for (cVNSnd* e : dead)
        delete e;
}

void cVNSndSys::Update()
{
    UpdateSamples();
    UpdateMusic();
}

void cVNSndSys::UpdateSamples()
{
    if (!g_soundThatIsLoading || g_soundThatIsLoading->IsSampleLoaded())
        StartLoadingNextSound();

    const float speed = GetSpeed();
    const bool speedChanged = std::fabs(speed - mLastSpeed) > 0.01f;
    mLastSpeed = speed;
    const float now = _sysclock.GetSec();

    std::vector<cVNSnd*> dead;
    for (cVNSnd* e = mpEffects; e; e = e->mpNext)
    {
        if (e->mPlayPending && e->mPlayRequested && e->mStartTime <= now && e->IsSampleLoaded())
            e->Play();
        if (!e->mpVoice)
            continue;
        // The last fade step was taken in an earlier frame, so the voice has already been set to
        // its target volume when the effect is deleted.
        if (e->mFadeSteps == 0 && e->mRefCount == 0)
        {
            dead.push_back(e);
        }
        else if (e->mFadeSteps != 0)
        {
            // Counting down first leaves the number of steps still to come as the divisor, and the
            // branch for 0 keeps it from dividing by zero.
            --e->mFadeSteps;
            if (e->mFadeSteps == 0 || e->mCurrentVolume == e->mTargetVolume)
            {
                e->mFadeSteps = 0;
                e->SetVolumeInternal(e->mTargetVolume);
            }
            else
            {
                // Rounded away from zero, so that every step moves.
                const double step = static_cast<double>(e->mTargetVolume - e->mCurrentVolume) / e->mFadeSteps;
                // From 0 to 1000 with 4 steps, the first update has 3 left and moves by 334, the
                // second by 333 to 667, the third by 333 to 1000; the fourth sets the target
                // itself.
                const int moved = static_cast<int>(step < 0 ? std::floor(step) : std::ceil(step));
                e->SetVolumeInternal(e->mCurrentVolume + moved);
            }
        }
        // SetVolumeInternal also sends the pitch, so repeating the current volume is how a new
        // simulation speed reaches a voice that is already sounding.
        if (speedChanged)
            e->SetVolumeInternal(e->mCurrentVolume);
    }
    for (cVNSnd* e : dead)
        delete e;
}

void cVNSndSys::StartLoadingNextSound()
{
    const float now = _sysclock.GetSec();
    cVNSnd* loading = g_soundThatIsLoading;
    int count = 0;
    cVNSnd* worst = nullptr;
    cVNSnd* best = nullptr;
    int worstScore = 0;
    int bestScore = 0;
    // Clearing both flags ends the wait without deleting the effect; its holder still has it and
    // may call Play again.
    auto giveUp = [](cVNSnd* e) {
        e->mPlayPending = false;
        e->mPlayRequested = false;
    };
    for (cVNSnd* e = mpEffects; e; e = e->mpNext)
    {
        if (!e->mPlayPending || e->IsSampleLoaded())
            continue;
        const int size = SampleSize(e->mSampleId);
        if (!e->mFlag)
            ++count;
        // A flagged sound belongs to its moment: late is never.
        if (e->mFlag && e != loading && (now - e->mStartTime > 0.2f || e->mTargetVolume < 10))
        {
            giveUp(e);
            continue;
        }
        // The cast turns an unknown size of -1 into the largest unsigned value, so it is not taken
        // for a small sample.
        if (e != loading && e->mTargetVolume <= 1 && static_cast<unsigned int>(size) < 600u)
        {
            giveUp(e);
            continue;
        }
        int score = (size > 1500 || e->mTargetVolume > 300) ? 1 : 0;
        if (e->mFlag)
            score = 0;
        // The highest score is loaded next, the lowest may be given up. On a tie the first one met
        // stays, which is the newest, as effects join at the head of the list.
        if (!worst || score < worstScore)
        {
            worst = e;
            worstScore = score;
        }
        if (!best || score > bestScore)
        {
            best = e;
            bestScore = score;
        }
    }
    if (worst)
    {
        // The more effects wait, the shorter the patience: one gets 30 seconds, two get 3.2, eight
        // get 0.8, nine or more 0.2. Flagged effects are not counted, and the one already loading
        // is spared.
        const float grace = count == 1 ? 30.0f : count < 9 ? 4.0f - 0.4f * static_cast<float>(count) : 0.2f;
        if (now - worst->mStartTime > grace && worst != loading)
            giveUp(worst);
    }
    g_soundThatIsLoading = best;
    if (best)
    {
        _pAudiosampleman->AddRefAsync(best->mSampleId);
        // Tells reset that a reference was taken and has to go back.
        best->mLoadRequested = true;
    }
}

void cVNSndSys::UpdateMusic()
{
    EAudio* audio = _pActualAudio;
    if (!audio)
        return;
    if (mStreamStopCountdown == 1 && (mStreamStopped || mpMusic))
    {
        mStreamStopCountdown = 0;
        audio->SetMusicVolume(0.0f);
        audio->SetMusicPan(0.0f);
        audio->StopMusic();
        // The engine's stream was just stopped under the active one, which
        // must therefore start again rather than count as still playing.
        if (cVNMusic* active = mpActiveMusic)
        {
            mpActiveMusic = nullptr;
            active->FadeVolume(0, active->mVolume, 50);
            active->Play();
        }
    }
    if (mStreamStopCountdown == 0)
    {
        for (cVNMusic* m = mpMusic; m; m = m->mpNext)
        {
            if (m->mFadeSteps == 0)
                continue;
            // The step is counted off before the call because SetVolumeInternal reaches the engine
            // only at 0 steps. Streams without the channel count down too, but leave the engine
            // alone.
            if (--m->mFadeSteps == 0)
            {
                m->SetVolumeInternal(m->mVolume);
                continue;
            }
            if (m != mpActiveMusic)
                continue;
            const float target = static_cast<float>(m->mVolume) / 1024.0f;
            const float now = audio->GetMusicVolume();
            if (now > target)
                audio->SetMusicVolume(now - 1.32f < target ? target : now - 1.32f);
            else if (now < target)
                audio->SetMusicVolume(now + 0.66f > target ? target : now + 0.66f);
        }
    }
    // A stream that has run to its end gives up the channel here, so that the next Play can take
    // it. A paused one is exempt and keeps the channel for Unpause.
    if (mpActiveMusic && !mStreamPaused && !audio->IsPlayingMusic())
    {
        mpActiveMusic->mPlaying = false;
        mpActiveMusic = nullptr;
    }
}
