// What the console services need of sound: the console's audio device, the
// game's sound player and the movie player's sound. All three live above
// the engine core or arrive later, so each fills in its pointer when it
// starts; until then the pointer is null and the console services go
// without it.
#pragma once

// The game's sound player (the audio front end).
class ESoundPlayerServices
{
public:
    virtual ~ESoundPlayerServices() = default;
    virtual bool IsPaused() = 0;
    // Pause so that the matching resume continues where it stopped.
    virtual void PauseMusic() = 0;
    virtual void PauseSounds() = 0;
    virtual void ResumeSounds() = 0;
    virtual void ResumeMusic() = 0;
};

// The console's audio device.
class EAudioDeviceServices
{
public:
    virtual ~EAudioDeviceServices() = default;
    // Runs on the console's event thread every 10 ms.
    virtual void Update() = 0;
    virtual bool IsPlayingMusic() = 0;
    virtual void PauseMusic() = 0;
    virtual void ResumeMusic() = 0;
    virtual void PauseEffects() = 0;
    virtual void ResumeEffects() = 0;
    virtual void Shutdown() = 0;
};

extern ESoundPlayerServices* _pSoundPlayerServices;
extern EAudioDeviceServices* _pAudioDeviceServices;
// Pauses (true) or resumes the sound of a playing movie; null without a
// movie player.
extern void (*_pMoviePauseSound)(bool pause);
