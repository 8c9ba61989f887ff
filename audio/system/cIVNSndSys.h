// The sound system as its users see it: sounds made from sample ids (short
// effects on mixer voices) and stream ids (music on the engine's one music
// channel). Tracks, ambient sounds and the trees' synchronised samples all
// create their sounds through it.
#pragma once

class cIVNSnd
{
public:
    virtual ~cIVNSnd() = default;
    virtual bool IsValid() { return true; }
    // Reference counting: the last Release deletes the sound (an effect that
    // still sounds is faded out first). Both answer the new count.
    virtual int AddRef() = 0;
    virtual int Release() = 0;
    virtual bool Play() = 0;
    virtual bool IsPlaying() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void Unpause() = 0;
    virtual void Activate() {}
    virtual bool IsReady() { return true; }
    virtual bool IsLoaded() { return true; }
    // Volumes 0..1024; pans and spans 0..1024, 512 in the middle.
    virtual int GetVolume() = 0;
    virtual bool SetVolume(int volume) = 0;
    virtual void FadeVolume(int start, int target, unsigned int milliseconds) = 0;
    virtual int GetPan() = 0;
    virtual int GetSpan() = 0;
    virtual void SetPan(int pan) = 0;
    virtual void SetSpan(int span) = 0;
    virtual int GetFrequency() = 0;
    virtual void SetFrequency(int) {}
    virtual bool CanSetFrequency() { return true; }
    virtual void SetFlag(bool flag) { mFlag = flag; }
    virtual bool GetFlag() { return mFlag; }

    // Seconds on the system clock; -1 leaves the start time as it is.
    void SetTimeToPlayAt(float t)
    {
        if (t != -1.0f)
            mStartTime = t;
    }
    float GetTimeToPlayAt() const { return mStartTime; }

protected:
    // An effect with the flag must sound on time or not at all.
    bool mFlag = false;
    float mStartTime = 0.0f;
};

class cIVNSndSys
{
public:
    virtual ~cIVNSndSys() = default;
    virtual bool Initialize() = 0;
    // Once a frame.
    virtual void Update() = 0;
    virtual cIVNSnd* CreateSoundEffect(unsigned int sampleId, float startTime, bool flag) = 0;
    virtual cIVNSnd* CreateAudioStream(unsigned int streamId, bool loop, float startTime) = 0;

    // Makes the console's system and stores it in _vnSndSys.
    static cIVNSndSys* CreateInstance();
};

// The system, while one exists.
extern cIVNSndSys* _vnSndSys;
