// The sound front end: the one object the rest of the game asks for sound.
// A request to play a sound event waits in a queue until the event is in
// memory and then goes to the sound manager, timed from the moment it was
// asked for; pauses, silences, volumes and the game sound mode go to the
// manager as its numbered events. With the debug option "enable_sound" off
// it makes neither sound system nor manager, and every request is refused
// or ignored.
#pragma once

#include "engine/console/audio/ENgcAudioServices.h"
#include "simulation/objects/services/SoundPlayer.h"

#include <list>

class cIVNSndSys;
class ERSoundEvent;

namespace snd
{
enum eMode : int
{
    kModeLive = 1,
    kModeFrontEnd = 2,
    kModeLoading = 3,
    kModeMak = 4,
    kModeSilenced = 5,
};
} // namespace snd

namespace Audio
{

struct SoundEventInfo
{
    int source = 0;
    unsigned int eventId = 0;
    // Seconds on the system clock.
    float requestTime = 0.0f;
    // Milliseconds after the request, less the fixed lead.
    int startOffset = 0;
    bool flag = false;
};

class cSoundPlayer : public ::cSoundPlayer, public ESoundPlayerServices
{
public:
    // A request starts this long after it was made when its offset is 0;
    // an offset of minus this starts it at once.
    static constexpr int kStartLeadMs = 400;

    // What became of a request, for whoever watches (the run's report).
    enum class Outcome
    {
        kRefused,
        kQueued,
        // Handed to the sound manager.
        kDispatched,
    };
    // `name`: the request's name when it had one.
    using Watcher = void (*)(unsigned int eventId, const char* name, int source, Outcome outcome);

    cSoundPlayer();
    ~cSoundPlayer() override;
    cSoundPlayer(const cSoundPlayer&) = delete;
    cSoundPlayer& operator=(const cSoundPlayer&) = delete;

    void Initialize();
    void Shutdown();
    // Once a frame.
    void Update();

    bool PlayBySource(unsigned int eventId, short source, int startOffset, bool flag, const char* name) override;
    bool PlayBySource(const char* name, short source, int startOffset, bool flag) override;
    void KillSourceEvent(int source);
    void KillAllEvent();
    // Gives back the queued requests' events, keeping the requests.
    void UnLoadAllEvents();

    void SetGameMode(snd::eMode mode);
    void SetGameMode(int mode) override { SetGameMode(static_cast<snd::eMode>(mode)); }
    int GetGameMode() const;
    void EnableSound(bool on);
    void QuietAll();
    void QuietBySourceID(int source) override;
    void PauseSFX();
    void ResumeSFX();
    void PauseMusic() override;
    void ResumeMusic() override;
    void PauseSounds() override;
    void ResumeSounds() override;
    void NotifyViewChange();
    bool IsPaused() override { return mPaused; }

    // The options record's volumes, 0 to 100.
    int GetSFXVolume() const;
    int GetMusicVolume() const;
    int GetVOXVolume() const;
    void SetSFXVolume(int volume);
    void SetOldFXVolume(int volume);
    void SetMusicVolume(int volume);
    void SetVOXVolume(int volume);

    // The engine's music stream.
    void PlayMusic(const char* name, bool loop);
    void StopMusic();

    bool IsInitialized() const { return mInitialized; }
    bool HasSoundSystem() const { return mSoundSystemPresent; }
    const std::list<SoundEventInfo>& GetQueue() const { return mQueue; }
    static void SetWatcher(Watcher watcher) { s_pWatcher = watcher; }

    // The game's front end while one is initialised.
    static cSoundPlayer* GetFrontEnd() { return s_pFrontEnd; }

private:
    bool Ready() const { return mInitialized && mSoundSystemPresent; }
    void Forward(int code, int a = 0, int b = 0);
    static void Watch(unsigned int eventId, const char* name, int source, Outcome outcome)
    {
        if (s_pWatcher)
            s_pWatcher(eventId, name, source, outcome);
    }

    bool mInitialized = false;
    cIVNSndSys* mpSndSys = nullptr;
    bool mSoundSystemPresent = false;
    bool mPaused = false;
    std::list<SoundEventInfo> mQueue;
    std::list<SoundEventInfo>::iterator mCursor = mQueue.end();

    static cSoundPlayer* s_pFrontEnd;
    static Watcher s_pWatcher;
};

// The engine audio's disc-error callback: silences the game while the drive
// reports an error and gives back the mode from before once it clears.
void DiscErrorCallback(bool error);

} // namespace Audio

// The sound system the front end made, while it exists.
extern cIVNSndSys* g_pSndSys;
