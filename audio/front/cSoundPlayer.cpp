/*
 * Queues requests to play sound events until their resources are in memory, then hands them to the
 * manager at g_pBoxX with a start time. PlayBySource takes a reference and adds a request; Update,
 * once a frame, polls the queue, passes on what has loaded and then runs the manager and the sound
 * system. Pauses, volumes and most mode changes go through Forward as numbered events, which are
 * dropped unless Initialize has made both. Shutdown removes the manager; the destructor then
 * deletes the sound system.
 */
#include "audio/front/cSoundPlayer.h"

#include "audio/manager/AudioGameServices.h"
#include "audio/manager/cBoxX.h"
#include "audio/system/cIVNSndSys.h"
#include "engine/console/audio/ENgcAudio.h"
#include "engine/core/EApp.h"
#include "engine/core/EAudio.h"
#include "engine/core/EClock.h"
#include "engine/formats/audio/ERSoundResources.h"
#include "engine/resource/EResourceTypes.h"

cIVNSndSys* g_pSndSys = nullptr;

namespace Audio
{

cSoundPlayer* cSoundPlayer::s_pFrontEnd = nullptr;
cSoundPlayer::Watcher cSoundPlayer::s_pWatcher = nullptr;

namespace
{
// The mode the game goes back to when the disc error clears.
int iSavedGameSoundMode = snd::kModeLive;

void SetOptionsVolume(AudioGameServices::Volume which, int volume)
{
    GetAudioGameServices().SetVolume(which, volume);
}
} // namespace

cSoundPlayer::cSoundPlayer() = default;

cSoundPlayer::~cSoundPlayer()
{
    if (s_pFrontEnd == this)
        s_pFrontEnd = nullptr;
    // Shutdown leaves the sound system standing, so that the manager goes first and what it plays
    // through goes after it.
    if (mSoundSystemPresent && mpSndSys)
    {
        delete mpSndSys;
        if (g_pSndSys == mpSndSys)
            g_pSndSys = nullptr;
        mpSndSys = nullptr;
        mSoundSystemPresent = false;
    }
    for (const SoundEventInfo& request : mQueue)
        g_soundeventman.DelRefAsync(request.eventId, kDelRefDefault);
    mQueue.clear();
}

void cSoundPlayer::Initialize()
{
    if (mInitialized)
        return;
    if (GetAudioGameServices().GetDebugOption("enable_sound", true))
    {
        mpSndSys = cIVNSndSys::CreateInstance();
        g_pSndSys = mpSndSys;
        if (mpSndSys)
            mpSndSys->Initialize();
        // Without a sound system mInitialized stays false, so Ready refuses requests and Forward
        // drops events.
        if (!mInitialized && mpSndSys)
        {
            mSoundSystemPresent = true;
            auto* manager = new cBoxX; // registers itself as the game's
            manager->Init();
            mInitialized = true;
            s_pFrontEnd = this;
        }
    }
    else if (_pActualAudio)
    {
        _pActualAudio->StopMusic();
    }
    _ngcAudio.SetDiscErrorCallback(&DiscErrorCallback);
}

void cSoundPlayer::Shutdown()
{
    if (!mSoundSystemPresent || !mInitialized)
        return;
    mInitialized = false;
    if (s_pFrontEnd == this)
        s_pFrontEnd = nullptr;
    if (cBoxX* manager = g_pBoxX)
    {
        manager->Shutdown();
        delete manager;
        g_pBoxX = nullptr;
    }
}

void cSoundPlayer::Update()
{
    // The queue is worked off before the readiness and pause checks, so a request that finishes
    // loading during a pause still reaches the manager.
    for (auto it = mQueue.begin(); it != mQueue.end();)
    {
        EResource* loaded = g_soundeventman.GetRef(it->eventId);
        if (!loaded)
        {
            ++it;
            continue;
        }
        const SoundEventInfo request = *it;
        // Compared before the erase, since an iterator to an erased node may not be used; the
        // cursor then falls back to the end.
        const bool atCursor = it == mCursor;
        it = mQueue.erase(it);
        if (atCursor)
            mCursor = mQueue.end();
        // Counted from the request, not from the end of loading: asked for at 10.0 s with offset
        // 100, the event is timed for 10.5 s even if it arrives later.
        const float start = request.requestTime + 0.001f * static_cast<float>(request.startOffset + kStartLeadMs);
        if (g_pBoxX)
            g_pBoxX->MappedEvent(static_cast<ERSoundEvent*>(loaded), request.source, start, request.flag);
        // Given up only after the manager has been handed the event, which is still read through
        // this pointer until then.
        loaded->DelRef();
        Watch(request.eventId, nullptr, request.source, Outcome::kDispatched);
    }
    if (!Ready() || !g_pBoxX)
        return;
    g_pBoxX->UpdateGameMode();
    if (mPaused)
        return;
    g_pBoxX->Update(0);
    if (mpSndSys)
        mpSndSys->Update();
}

// The name is only a label, for whoever watches.
bool cSoundPlayer::PlayBySource(unsigned int eventId, short source, int startOffset, bool flag, const char* name)
{
    // An id of 0, a source of -2 or an event the resource manager does not accept is refused
    // before a reference is taken.
    if (!Ready() || eventId == 0 || source == -2 || !g_soundeventman.IsValid(eventId))
    {
        Watch(eventId, name, source, Outcome::kRefused);
        return false;
    }
    // The reference belongs to the queued request; KillSourceEvent, KillAllEvent and the
    // destructor give it back when the request is dropped.
    g_soundeventman.AddRefAsync(eventId);
    mQueue.push_back(SoundEventInfo{source, eventId, _sysclock.GetSec(), startOffset, flag});
    Watch(eventId, name, source, Outcome::kQueued);
    return true;
}

bool cSoundPlayer::PlayBySource(const char* name, short source, int startOffset, bool flag)
{
    if (!Ready() || !name || source == -2)
    {
        Watch(name ? EResourceManager::CalcId(name, true) : 0, name, source, Outcome::kRefused);
        return false;
    }
    return PlayBySource(EResourceManager::CalcId(name, true), source, startOffset, flag, name);
}

// Removes waiting requests only. A track already playing for the source is the manager's to update
// or stop, and its KillSource calls this for the queue.
void cSoundPlayer::KillSourceEvent(int source)
{
    for (auto it = mQueue.begin(); it != mQueue.end();)
    {
        if (it->source != source)
        {
            ++it;
            continue;
        }
        g_soundeventman.DelRefAsync(it->eventId, kDelRefDefault);
        it = mQueue.erase(it);
    }
    mCursor = mQueue.end();
}

void cSoundPlayer::KillAllEvent()
{
    for (const SoundEventInfo& request : mQueue)
        g_soundeventman.DelRefAsync(request.eventId, kDelRefDefault);
    mQueue.clear();
    mCursor = mQueue.end();
}

void cSoundPlayer::UnLoadAllEvents()
{
    for (const SoundEventInfo& request : mQueue)
        g_soundeventman.DelRefAsync(request.eventId, kDelRefDefault);
}

void cSoundPlayer::Forward(int code, int a, int b)
{
    // Time 0 makes HandleEvent use the current clock time. A volume or mode travels in a, a source
    // in b.
    if (Ready() && g_pBoxX)
        g_pBoxX->HandleEvent(code, a, b, nullptr, 0.0f, false);
}

void cSoundPlayer::SetGameMode(snd::eMode mode)
{
    if (!Ready() || !g_pBoxX || (_pApp && _pApp->GetMovieState() != EApp::kMovieNone))
        return;
    // Silencing goes straight to the mode manager, past HandleEvent's enabled check and the switch
    // of the ambient score; other modes go through the table so that SetAmbientScore sees the
    // change.
    if (mode == snd::kModeSilenced)
        g_pBoxX->GetModeManager().SetMode(mode);
    else
        Forward(cBoxX::kSetMode, mode);
}

int cSoundPlayer::GetGameMode() const
{
    return g_pBoxX ? g_pBoxX->GetModeManager().GetMode() : snd::kModeLoading;
}

void cSoundPlayer::EnableSound(bool on)
{
    Forward(cBoxX::kEnable, on ? 1 : 0);
}

void cSoundPlayer::QuietAll()
{
    mCursor = mQueue.end();
    Forward(cBoxX::kStopAll);
}

void cSoundPlayer::QuietBySourceID(int source)
{
    Forward(cBoxX::kStopSource, 0, source);
}

void cSoundPlayer::PauseSFX()
{
    Forward(cBoxX::kPauseEffects);
    NotifyViewChange();
}

void cSoundPlayer::ResumeSFX()
{
    Forward(cBoxX::kResumeEffects);
    NotifyViewChange();
}

void cSoundPlayer::PauseMusic()
{
    Forward(cBoxX::kPauseMusic);
    NotifyViewChange();
}

void cSoundPlayer::ResumeMusic()
{
    Forward(cBoxX::kResumeMusic);
    NotifyViewChange();
}

void cSoundPlayer::PauseSounds()
{
    // kPauseAll pauses the ambient score too, so its count rises by 2 here; ResumeSounds sends
    // both resumes and takes the 2 back.
    mPaused = true;
    Forward(cBoxX::kPauseAmbient);
    Forward(cBoxX::kPauseAll);
    NotifyViewChange();
}

void cSoundPlayer::ResumeSounds()
{
    Forward(cBoxX::kResumeAmbient);
    Forward(cBoxX::kResumeAll);
    NotifyViewChange();
    mPaused = false;
}

void cSoundPlayer::NotifyViewChange()
{
    // kViewChanged has no case of its own in HandleEvent; it is sent for the common ending, which
    // recomputes volume and pan.
    Forward(cBoxX::kViewChanged);
}

int cSoundPlayer::GetSFXVolume() const
{
    return GetAudioGameServices().GetVolume(AudioGameServices::kEffectsVolume);
}

int cSoundPlayer::GetMusicVolume() const
{
    return GetAudioGameServices().GetVolume(AudioGameServices::kMusicVolume);
}

int cSoundPlayer::GetVOXVolume() const
{
    return GetAudioGameServices().GetVolume(AudioGameServices::kVoiceVolume);
}

// The setters write the options first: a setting made before sound starts,
// or with sound off, is kept all the same.
void cSoundPlayer::SetSFXVolume(int volume)
{
    SetOptionsVolume(AudioGameServices::kEffectsVolume, volume);
    SetOptionsVolume(AudioGameServices::kAmbientVolume, volume);
    Forward(cBoxX::kEffectsVolume, volume);
    Forward(cBoxX::kAmbientVolume, volume);
}

void cSoundPlayer::SetOldFXVolume(int volume)
{
    SetOptionsVolume(AudioGameServices::kEffectsVolume, volume);
    SetOptionsVolume(AudioGameServices::kAmbientVolume, volume);
    Forward(cBoxX::kEffectsWithAmbientVolume, volume);
    Forward(cBoxX::kVoiceVolume, volume);
}

void cSoundPlayer::SetMusicVolume(int volume)
{
    SetOptionsVolume(AudioGameServices::kMusicVolume, volume);
    Forward(cBoxX::kMusicVolume, volume);
    Forward(cBoxX::kAmbientVolume, volume);
}

void cSoundPlayer::SetVOXVolume(int volume)
{
    SetOptionsVolume(AudioGameServices::kVoiceVolume, volume);
    Forward(cBoxX::kVoiceVolume, volume);
}

void cSoundPlayer::PlayMusic(const char* name, bool loop)
{
    if (_pActualAudio && name)
        _pActualAudio->PlayMusic(EPMDesc(EResourceManager::CalcId(name, true), loop));
}

void cSoundPlayer::StopMusic()
{
    if (_pActualAudio)
        _pActualAudio->StopMusic();
}

void DiscErrorCallback(bool error)
{
    // Null when sound is off or shut down, as the callback stays registered then.
    cSoundPlayer* player = cSoundPlayer::GetFrontEnd();
    if (!player || !g_pBoxX)
        return;
    if (error)
    {
        // A second report before the error clears must not save the
        // silenced mode over the one to go back to.
        if (player->GetGameMode() != snd::kModeSilenced)
            iSavedGameSoundMode = player->GetGameMode();
        player->SetGameMode(snd::kModeSilenced);
    }
    else
    {
        // If live mode (1) was saved at the error, 5 holds while the error lasts and 1 comes back
        // here.
        player->SetGameMode(static_cast<snd::eMode>(iSavedGameSoundMode));
    }
}

} // namespace Audio
