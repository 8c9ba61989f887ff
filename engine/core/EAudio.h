// The engine's audio back end as the game's sound front end sees it: music
// streamed by resource id, voices that play sample resources, and global
// pause and resume. The console's device (ENgcAudio) fills it in; the base
// does nothing and answers 0 or false.
#pragma once

#include "engine/resource/EResourceManager.h"

class EVoice;

// A music request.
struct EPMDesc
{
    EPMDesc() = default;
    EPMDesc(unsigned int resourceId, bool loop) : id(resourceId), looping(loop) {}
    EPMDesc(const char* name, bool loop) : id(EResourceManager::CalcId(name, true)), looping(loop) {}

    unsigned int id = 0;
    unsigned int reserved0 = 0;
    int reserved1 = -1;
    bool looping = false;
    unsigned char reserved2 = 0;
};

// A voice's state, read and written by mask. Each setter stores its value
// and marks it changed; the looping flag goes with a play and is never
// applied on its own.
struct EVoiceDesc
{
    static constexpr unsigned int kVolume = 0x01;
    // The right volume is carried but not applied: the device positions a
    // voice by its pan.
    static constexpr unsigned int kRightVolume = 0x02;
    static constexpr unsigned int kPitch = 0x04;
    static constexpr unsigned int kPlay = 0x08;
    static constexpr unsigned int kPan = 0x20;
    static constexpr unsigned int kSpan = 0x40;

    unsigned int mask = 0;
    float volume = 1.0f;
    float second = 1.0f;
    float pitch = 1.0f;
    float pan = 0.0f;  // -1..1
    float span = 0.0f; // -1..1
    bool playing = false;
    bool looping = false;

    void SetLeftVolume(float v)
    {
        mask |= kVolume;
        volume = v;
    }
    void SetRightVolume(float v)
    {
        mask |= kRightVolume;
        second = v;
    }
    void SetPitch(float v)
    {
        mask |= kPitch;
        pitch = v;
    }
    void SetPlaying(bool on)
    {
        mask |= kPlay;
        playing = on;
    }
    void SetPan(float v)
    {
        mask |= kPan;
        pan = v;
    }
    void SetSpan(float v)
    {
        mask |= kSpan;
        span = v;
    }
    void SetLooping(bool on) { looping = on; }
};

class EAudio
{
public:
    virtual ~EAudio() = default;
    virtual void InitAudio() {}
    virtual void Shutdown() {}
    virtual void Update() {}
    virtual void Reserved4() {}
    virtual void Reserved5() {}
    virtual void Reserved6() {}
    virtual void PlayMusic(const EPMDesc&) {}
    virtual void StopMusic() {}
    virtual void PauseMusic() {}
    virtual void PauseFX() {}
    virtual void ResumeFX() {}
    virtual void ResumeMusic() {}
    virtual void SetMusicVolume(float) {}
    virtual float GetMusicVolume() { return 0.0f; }
    virtual void SetMusicPan(float) {}
    virtual float GetMusicPan() { return 0.0f; }
    virtual void SetMusicSpan(float) {}
    virtual float GetMusicSpan() { return 0.0f; }
    virtual bool IsPlayingMusic() { return false; }
    virtual EVoice* AudioAllocVoice() { return nullptr; }
    virtual void FreeVoice(EVoice*) {}
    virtual void AudioBindVoice(EVoice*, unsigned int) {}
    virtual void UnbindVoice(EVoice*) {}
    virtual void GetVoiceState(EVoice*, EVoiceDesc&) {}
    virtual void SetVoiceState(EVoice*, const EVoiceDesc&) {}
    virtual bool Reserved25() { return false; }
    virtual bool Reserved26() { return false; }
};

// The device; null until one is constructed.
extern EAudio* _pActualAudio;
