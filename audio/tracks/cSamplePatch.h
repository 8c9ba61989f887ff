// One note of a track: the patch (which sample or stream, when, and the
// caller's flag) and the channel that holds its sound while it sounds.
#pragma once

#include <cstdint>

struct SndEvtHitPatch;
class cIVNSnd;

class cSamplePatch
{
public:
    cSamplePatch(const SndEvtHitPatch* patch, float startTime, bool flag);
    ~cSamplePatch();
    // The sound through the sound system; none without one.
    cIVNSnd* CreateSnd();
    void FreeSnd();
    class cSampleChannel* CreateChannel();

    cIVNSnd* GetSnd() const { return mpSnd; }
    float GetStartTime() const { return mStartTime; }
    bool GetFlag() const { return mFlag; }

private:
    std::uint32_t mSampleId = 0;
    std::uint32_t mStreamId = 0;
    float mStartTime = 0.0f;
    bool mFlag = false;
    cIVNSnd* mpSnd = nullptr;
};

class cSampleChannel
{
public:
    explicit cSampleChannel(cSamplePatch* patch);
    ~cSampleChannel();
    void SetChannelPatch(cSamplePatch* patch);
    void NoteOn();
    void NoteOff();
    bool IsPlaying();
    void Pause();
    void Unpause();
    void SetVolume(int volume);
    void SetPan(int pan);
    void Shutdown() { NoteOff(); }
    cIVNSnd* GetSnd() const { return mpSnd; }

private:
    void TakeSound();

    cSamplePatch* mpPatch = nullptr;
    cIVNSnd* mpSnd = nullptr;
};
