// The console's sound system: effects play on mixer voices from samples that
// the audio sample manager loads on demand, one load at a time; one music
// stream at a time owns the engine's music channel. Application thread only;
// the loads themselves finish on the resource loader's thread.
#pragma once

#include "audio/system/cIVNSndSys.h"

class EVoice;
class cVNSnd;
class cVNMusic;

class cVNSndSys : public cIVNSndSys
{
public:
    cVNSndSys();
    ~cVNSndSys() override;
    cVNSndSys(const cVNSndSys&) = delete;
    cVNSndSys& operator=(const cVNSndSys&) = delete;

    bool Initialize() override { return true; }
    void Update() override;
    cIVNSnd* CreateSoundEffect(unsigned int sampleId, float startTime, bool flag) override;
    cIVNSnd* CreateAudioStream(unsigned int streamId, bool loop, float startTime) override;

    // Gives the engine's music channel to a stream of this system.
    void SetActiveMusic(cVNMusic* music);
    // Deletes every effect nobody holds any more.
    static void FreeUnusedSounds();

    cVNSnd* GetFirstEffect() const { return mpEffects; }
    cVNMusic* GetFirstMusic() const { return mpMusic; }
    cVNMusic* GetActiveMusic() const { return mpActiveMusic; }
    int GetStreamStopCountdown() const { return mStreamStopCountdown; }

    // The effect whose sample is loading, or null.
    static cVNSnd* g_soundThatIsLoading;

    // The simulator's speed multiplier, the effects' pitch.
    static float GetSpeed();

private:
    friend class cVNSnd;
    friend class cVNMusic;

    void UpdateSamples();
    void UpdateMusic();
    void StartLoadingNextSound();
    void killDeadSounds();

    cVNSnd* mpEffects = nullptr;
    cVNMusic* mpMusic = nullptr;
    cVNMusic* mpActiveMusic = nullptr;
    int mStreamStopCountdown = 1;
    bool mStreamStopped = false;
    bool mStreamPaused = false;
    float mLastSpeed = 0.0f;
};

// A sound effect: a sample on a voice of its own.
class cVNSnd : public cIVNSnd
{
public:
    cVNSnd(cVNSndSys* system, unsigned int sampleId, float startTime, bool flag);
    ~cVNSnd() override;
    cVNSnd(const cVNSnd&) = delete;
    cVNSnd& operator=(const cVNSnd&) = delete;

    int AddRef() override { return ++mRefCount; }
    int Release() override;
    bool Play() override;
    bool IsPlaying() override;
    void Stop() override;
    void Pause() override;
    void Unpause() override;
    int GetVolume() override { return mTargetVolume; }
    bool SetVolume(int volume) override;
    void FadeVolume(int start, int target, unsigned int milliseconds) override;
    int GetPan() override { return mPan; }
    int GetSpan() override { return mSpan; }
    void SetPan(int pan) override;
    void SetSpan(int span) override;
    int GetFrequency() override { return 22050; }

    void SetVolumeInternal(int volume);
    // The voice's left and right volumes for `volume` at the effect's pan.
    void getLRVolume(int volume, float& left, float& right);

    unsigned int GetSampleId() const { return mSampleId; }
    EVoice* GetVoice() const { return mpVoice; }
    int GetRefCount() const { return mRefCount; }
    int GetCurrentVolume() const { return mCurrentVolume; }
    int GetFadeSteps() const { return mFadeSteps; }
    bool IsPending() const { return mPlayPending; }
    bool IsRequested() const { return mPlayRequested; }
    bool IsLoadRequested() const { return mLoadRequested; }
    cVNSnd* GetNext() const { return mpNext; }

private:
    friend class cVNSndSys;

    void reset();
    bool IsSampleLoaded() const;

    // Null once the system has gone before the sound.
    cVNSndSys* mpSystem;
    int mRefCount = 1;
    bool mLoadRequested = false;
    bool mPlayPending = false;
    bool mPlayRequested = false;
    bool mPaused = false;
    unsigned int mSampleId = 0;
    EVoice* mpVoice = nullptr;
    int mTargetVolume = 0;
    int mPan = 513;
    int mSpan = 513;
    float mLeftSign = 1.0f;
    float mRightSign = 1.0f;
    int mFadeSteps = 0;
    int mCurrentVolume = 0;
    cVNSnd* mpNext = nullptr;
};

// A music stream on the engine's music channel.
class cVNMusic : public cIVNSnd
{
public:
    cVNMusic(cVNSndSys* system, unsigned int streamId, bool loop, float startTime);
    ~cVNMusic() override;
    cVNMusic(const cVNMusic&) = delete;
    cVNMusic& operator=(const cVNMusic&) = delete;

    int AddRef() override { return ++mRefCount; }
    int Release() override;
    bool Play() override;
    bool IsPlaying() override { return mPlaying; }
    void Stop() override;
    void Pause() override;
    void Unpause() override;
    void Activate() override;
    int GetVolume() override { return mVolume; }
    bool SetVolume(int volume) override;
    void FadeVolume(int start, int target, unsigned int milliseconds) override;
    int GetPan() override { return mPan; }
    int GetSpan() override { return mSpan; }
    void SetPan(int pan) override;
    void SetSpan(int span) override;
    int GetFrequency() override { return 0; }

    void SetVolumeInternal(int volume);

    unsigned int GetStreamId() const { return mStreamId; }
    int GetFadeSteps() const { return mFadeSteps; }
    bool IsActive() const { return mpSystem && mpSystem->mpActiveMusic == this; }
    cVNMusic* GetNext() const { return mpNext; }

private:
    friend class cVNSndSys;

    void reset();

    cVNSndSys* mpSystem;
    int mRefCount = 1;
    bool mPlaying = false;
    bool mLoop = false;
    unsigned int mStreamId = 0;
    int mVolume = 0;
    int mPan = 512;
    int mSpan = 512;
    int mFadeSteps = 1;
    cVNMusic* mpNext = nullptr;
};
