/*
 * Turns numbered events into playing tracks and keeps their loudness in step with the listener.
 * HandleEvent is the way in: a play event finds its track, enters the event and its source in
 * mInstanceMap and takes volume and pan from where the sources are. Update runs the track runner,
 * feeds the ambient score and works the mapped events out again. Sources of one event share one
 * track, so their gains are summed. Init must come first, and pauses are counted, so a pause lasts
 * until as many resumes have come.
 */
#include "audio/manager/cBoxX.h"

#include "audio/ambient/AmbientScorePlayer.h"
#include "audio/front/cSoundPlayer.h"
#include "audio/manager/AudioGameServices.h"
#include "audio/manager/cAudioInfo.h"
#include "audio/tracks/cHitMan.h"
#include "audio/tracks/cTrack.h"
#include "engine/core/EApp.h"
#include "engine/core/EAudio.h"
#include "engine/core/EClock.h"
#include "engine/formats/audio/ERSoundResources.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/town/neighborhood/Globs.h"

#include <algorithm>
#include <cmath>

cBoxX* g_pBoxX = nullptr;
bool g_bBoxXIsInitted = false;
// Share kept by other sounds while the selected person has a social partner: a gain of 1024
// becomes 460.
float g_social_duck = 0.45f;
// Without an interactor the listener stands this far from the eye along the view, and g_cam_height
// lower.
float g_cam_dist = 3.0f;
float g_cam_height = 2.0f;

namespace
{

bool MovieRunning()
{
    return _pApp && _pApp->GetMovieState() != EApp::kMovieNone;
}

int Clamp(int gain)
{
    return std::clamp(gain, 0, cBoxX::kFullGain);
}

// Both this and Percent cut off fractions, so a round trip can lose one: 33 becomes 337, which
// reads back as 32.
int Scaled(int percent)
{
    return percent * 1024 / 100;
}

int Percent(int gain)
{
    return gain * 100 / 1024;
}

int SocialPartnerOfSelected()
{
    return cAudioInfo::GetSocialPartner(GetAudioGameServices().GetSelectedPersonId());
}

bool SourceData(int source, int field, int* value)
{
    return BoxxGlobalGetSourceParamValue(source, field, value) != 0;
}

// Given to the runner in Init, so that it can have an event's entries dropped here; the map's keys
// are plain pointers and do not keep an event alive.
void ForgetTrack(const ERSoundEvent* event)
{
    if (g_pBoxX)
        g_pBoxX->ForgetEvent(event);
}

cSoundCache* Cache()
{
    return g_pHitMan ? g_pHitMan->Cache() : nullptr;
}

cTrack* FindTrack(ERSoundEvent* event)
{
    cSoundCache* cache = Cache();
    return cache && event ? cache->GetTrackObject(event, false) : nullptr;
}

} // namespace

cBoxX::cBoxX()
{
    g_pBoxX = this;
}

cBoxX::~cBoxX()
{
    // The front end normally calls Shutdown itself before the delete; the flag keeps it from
    // running a second time.
    if (g_bBoxXIsInitted)
        Shutdown();
    g_bBoxXIsInitted = false;
    if (g_pBoxX == this)
        g_pBoxX = nullptr;
}

bool cBoxX::Init()
{
    g_pHitMan = new cHitMan;
    g_pHitMan->Init();
    g_pHitMan->RegisterSourceDataRequestHandler(&SourceData);
    g_pHitMan->RegisterTrackForgetHandler(&ForgetTrack);
    mpAmbientScorePlayer = new AmbientScorePlayer;
    mpHitTimer = new cHitTimer;
    // The frame counter starts on its first frame.
    mpHitTimer->running = true;
    mpHitTimer->ticks = 1;
    mEnabled = true;
    // Set last, because Update and HandleEvent rely on this flag alone before they use g_pHitMan.
    g_bBoxXIsInitted = true;
    return true;
}

bool cBoxX::Shutdown()
{
    if (mpAmbientScorePlayer)
    {
        mpAmbientScorePlayer->Shutdown();
        delete mpAmbientScorePlayer;
        mpAmbientScorePlayer = nullptr;
    }
    // Emptied before the runner goes, so a ForgetTrack call during its shutdown finds nothing left
    // to erase.
    mInstanceMap.clear();
    if (g_pHitMan)
    {
        cHitMan* runner = g_pHitMan;
        runner->Shutdown();
        delete runner;
        g_pHitMan = nullptr;
    }
    delete mpHitTimer;
    mpHitTimer = nullptr;
    g_bBoxXIsInitted = false;
    return true;
}

int cBoxX::GetFrames() const
{
    return mpHitTimer ? mpHitTimer->ticks : 0;
}

void cBoxX::Update(unsigned int)
{
    if (!g_bBoxXIsInitted)
        return;
    if (mpHitTimer->running)
        ++mpHitTimer->ticks;
    // The runner moves first, so the volumes worked out at the end of the frame apply to the
    // tracks as they stand after its step.
    g_pHitMan->TimerCallback();
    AudioGameServices& game = GetAudioGameServices();
    const int mode = mModeManager.GetMode();
    // The ambient score advances only in modes 1 (live) and 4, and not while a lot is loading.
    if ((mode == 1 || mode == 4) && mpAmbientScorePlayer && game.IsLiveModeRunning() && !game.IsLiveModeLoadingLot())
    {
        int listeners = 0;
        EVec3 eye;
        EVec3 target;
        EVec3 toEye;
        // The three vectors serve only to learn whether there is a camera; GetListenerPosAndDir
        // asks for it again. Without one the listener count is 0.
        if (game.GetPlayerCamera(eye, target, toEye))
        {
            EVec3 position;
            EVec3 direction;
            GetListenerPosAndDir(position, direction);
            mpAmbientScorePlayer->UpdateListener(0, position, direction);
            listeners = 1;
        }
        mpAmbientScorePlayer->SetListenerCount(listeners);
        const cSimulator* simulator = GetSimulator();
        const int hour = simulator ? simulator->GetGlobal(cSimulator::kGlobalHour) : 0;
        const int minute = simulator ? simulator->GetGlobal(cSimulator::kGlobalMinute) : 0;
        // Minutes become a fraction of the hour: 18:30 gives about 18.5.
        mpAmbientScorePlayer->SetCurrentTime(static_cast<float>(hour) + static_cast<float>(minute) * 0.016667f);
        mpAmbientScorePlayer->Update();
    }
    UpdateAllSoundObjVolAndPan();
}

void cBoxX::UpdateGameMode()
{
    if (g_bBoxXIsInitted)
        mModeManager.Update();
}

bool cBoxX::MappedEvent(ERSoundEvent* event, int source, float time, bool flag)
{
    if (!event)
        return HandleEvent(kNone, 0, source, nullptr, time, flag);
    return HandleEvent(static_cast<int>(event->GetEventType()), 0, source, event, time, flag);
}

bool cBoxX::HandleEvent(int code, int a, int b, ERSoundEvent* event, float time, bool flag)
{
    // A time below one second stands for "now"; Forward passes 0 for this.
    if (time < 1.0f)
        time = _sysclock.GetSec();
    if (code == kNone)
        return true;
    // While disabled, only kEnable gets through. True here means the event was taken and ignored,
    // not that it had an effect.
    if (!mEnabled && code != kEnable)
        return true;
    if (MovieRunning())
        return true;
    if (!g_bBoxXIsInitted)
        return false;
    // Used without a null check, which holds only because the test above has shown that Init ran.
    cSoundCache* cache = Cache();
    cache->CleanupIdleTracks();
    cache->UpdateDuckingPriorities();
    // The source travels in b, and 0 names none. The common ending is skipped, since KillSource
    // has already updated the events it touched.
    if (code == kStopSource)
    {
        if (b == 0)
            return false;
        KillSource(b);
        return true;
    }
    switch (code)
    {
    case kPlay:
        if (!Play(event, b, time, flag))
            return true;
        break;
    case kRestart:
        if (!event)
            break;
        // The source's other sounds and its waiting requests go first, so the event begins afresh
        // for it.
        KillSource(b);
        if (!Play(event, b, time, flag))
            return true;
        break;
    case kStopMusicStream:
        if (_pActualAudio)
            _pActualAudio->StopMusic();
        break;
    case kStopAll:
        // Tracks, waiting requests and event-source pairs all have to go: a request left in the
        // queue would start playing after the silence once it had loaded.
        cache->KillAll();
        if (Audio::cSoundPlayer* player = Audio::cSoundPlayer::GetFrontEnd())
            player->KillAllEvent();
        mInstanceMap.clear();
        if (mpAmbientScorePlayer)
            mpAmbientScorePlayer->Stop(false);
        break;
    case kPauseAll:
        Pause();
        break;
    case kResumeAll:
        Unpause();
        break;
    case kEnable:
        mEnabled = a != 0;
        if (!mEnabled)
            cache->KillAll();
        break;
    case kSetMode:
    {
        // Read before SetMode overwrites it, since SetAmbientScore decides by the pair of old and
        // new mode.
        const int previous = mModeManager.GetMode();
        mModeManager.SetMode(a);
        SetAmbientScore(previous);
        break;
    }
    case kEffectsWithAmbientVolume:
        g_pHitMan->ControlGroup(kEffectsGroup)->SetVolume(Scaled(a));
        SetAmbientScoreVolume(Scaled(a));
        break;
    case kMusicVolume:
        g_pHitMan->ControlGroup(kMusicGroup)->SetVolume(Scaled(a));
        if (_pActualAudio)
            _pActualAudio->SetMusicVolume(static_cast<float>(a) / 100.0f);
        // The engine's music stream takes a fraction, the control group a gain out of 1024: 50
        // becomes 0.5 here and 512 there.
        break;
    case kVoiceVolume:
        g_pHitMan->ControlGroup(kVoiceGroup)->SetVolume(Scaled(a));
        break;
    case kEffectsVolume:
        g_pHitMan->ControlGroup(kEffectsGroup)->SetVolume(Scaled(a));
        break;
    case kAmbientVolume:
        SetAmbientScoreVolume(Scaled(a));
        break;
    case kPauseAmbient:
        PauseAmbient();
        break;
    case kResumeAmbient:
        UnpauseAmbient();
        break;
    case kPauseEffects:
        PauseSFX();
        break;
    case kResumeEffects:
        UnpauseSFX();
        break;
    case kPauseMusic:
        PauseMusic();
        break;
    case kResumeMusic:
        UnpauseMusic();
        break;
    default:
        // The group volume reads (40, 41, 42, 45) are the getters beside
        // this table: an int argument cannot carry where to write.
        break;
    }
    UpdateAllSoundObjVolAndPan();
    return true;
}

// False for the early returns that skip the common ending.
bool cBoxX::Play(ERSoundEvent* event, int source, float time, bool flag)
{
    if (!event)
        return false;
    cTrack* track = Cache()->GetTrackObject(event, true);
    if (!track)
        return true;
    if (track->GetControlGroup() == kMusicGroup)
    {
        // A music event that comes during a music pause is dropped, not kept for later; the common
        // ending still runs.
        if (mMusicPauseCount != 0)
            return true;
    }
    else
    {
        // Other events are dropped while the selected person has a social partner and the
        // simulator's speed is not 0.
        if (SocialPartnerOfSelected() != 0 && cAudioInfo::GetSimSpeed() != 0)
            return false;
        if (mEffectsPauseCount != 0)
            return true;
    }
    // Pairs left from an earlier play would add their gains to this one, so they go once the track
    // has stopped.
    if (!track->IsPlaying())
        mInstanceMap.erase(event);
    // An event without an argument or a source has no place in the world: it plays centred at full
    // gain and is not entered in the map, so nothing ties its volume to a position.
    if (event->GetArgumentType() == 0 || source == 0)
    {
        track->PlayPause(source, kFullGain, 512, time);
        track->Unpause();
        return true;
    }
    // Must come before the volume is worked out, which sums over the pairs in the map; without
    // this pair a first play would come out at the floor volume of 1.
    AddToInstanceMap(event, source);
    int volume = 0;
    int pan = 512;
    GetSoundObjVolAndPan(event, volume, pan);
    track->SetFlag(flag);
    track->PlayPause(source, volume, pan, time);
    track->SetVolume(volume);
    track->SetPan(pan);
    // Last, so the track is let go with its flag, volume and pan already set.
    track->Unpause();
    return true;
}

// Takes the source out of every event it plays. With sources 5 and 7 on one event, killing 5
// leaves the track playing at the volume of 7 alone; killing 7 as well stops it.
void cBoxX::KillSource(int source)
{
    for (auto it = mInstanceMap.begin(); it != mInstanceMap.end();)
    {
        if (it->second != source)
        {
            ++it;
            continue;
        }
        ERSoundEvent* event = it->first;
        it = mInstanceMap.erase(it);
        UpdateSoundObjVolAndPan(event);
    }
    // Requests still waiting for their event would otherwise start for this source later.
    if (Audio::cSoundPlayer* player = Audio::cSoundPlayer::GetFrontEnd())
        player->KillSourceEvent(source);
}

cBoxX::InstanceMap::iterator cBoxX::FindSndobInstancePair(ERSoundEvent* event, int source)
{
    auto [first, last] = mInstanceMap.equal_range(event);
    for (auto it = first; it != last; ++it)
        if (it->second == source)
            return it;
    return mInstanceMap.end();
}

void cBoxX::AddToInstanceMap(ERSoundEvent* event, int source)
{
    // A pair is entered once at most; a second entry would count the same source's gain twice.
    if (FindSndobInstancePair(event, source) == mInstanceMap.end())
        mInstanceMap.emplace(event, source);
}

void cBoxX::ForgetEvent(const ERSoundEvent* event)
{
    // The cast serves only the lookup by key; the event is not changed.
    mInstanceMap.erase(const_cast<ERSoundEvent*>(event));
    // Cleared too, or the current music would go on pointing at an event that has been let go.
    if (mCurrentMusicSource.event == event)
        mCurrentMusicSource = MusicSrcData{};
}

void cBoxX::SetAmbientScore(int previousMode)
{
    const int mode = mModeManager.GetMode();
    // Setting the same mode again must not reload the score or change the pause count.
    if (mode == previousMode || !mpAmbientScorePlayer)
        return;
    AmbientScorePlayer& player = *mpAmbientScorePlayer;
    switch (mode)
    {
    case 1:
        // Coming back from silence goes on with the score that was loaded, and loads one only if
        // there is none. From other modes the score starts anew, provided there is a current
        // house.
        if (previousMode == 5)
        {
            if (player.HasScore())
                UnpauseAmbient();
            else if (player.Load(AmbientScorePlayer::sm_InGameScoreName))
                player.Start();
        }
        else if (GetAudioGameServices().HasCurrentHouse())
        {
            player.Load(AmbientScorePlayer::sm_InGameScoreName);
            player.Start();
            // The pause count outlives the score, so a score loaded during a pause has to be told
            // of it.
            player.SetPause(mAmbientPauseCount != 0);
        }
        break;
    case 5:
        if (previousMode == 1 || previousMode == 4)
            PauseAmbient();
        break;
    case 4:
        if (previousMode == 5)
            UnpauseAmbient();
        break;
    default:
        // Modes other than 1, 4 and 5 drop the score, so a passage through mode 3 starts it anew
        // while one through 5 keeps it.
        player.Shutdown();
        break;
    }
}

void cBoxX::SetAmbientScoreVolume(int volume)
{
    if (mpAmbientScorePlayer)
        mpAmbientScorePlayer->SetVolume(volume);
}

int cBoxX::GetAmbientScoreVolume() const
{
    return mpAmbientScorePlayer ? mpAmbientScorePlayer->GetVolume() : 0;
}

int cBoxX::GetGroupVolumePercent(int group) const
{
    return g_pHitMan ? Percent(g_pHitMan->ControlGroup(group)->GetVolume()) : 0;
}

int cBoxX::GetAmbientVolumePercent() const
{
    return Percent(GetAmbientScoreVolume());
}

void cBoxX::Pause()
{
    PauseAmbient();
    PauseSFX();
    PauseMusic();
}

void cBoxX::Unpause()
{
    UnpauseAmbient();
    UnpauseSFX();
    UnpauseMusic();
}

void cBoxX::PauseSFX()
{
    ++mEffectsPauseCount;
    // Group 0 is paused with effects and voice; music has a count of its own.
    if (cSoundCache* cache = Cache())
        for (int group : {0, static_cast<int>(kEffectsGroup), static_cast<int>(kVoiceGroup)})
            cache->PauseGroup(group);
    if (g_pHitMan)
        g_pHitMan->DuckMapRemoveAll();
}

void cBoxX::UnpauseSFX()
{
    // Nested pauses: after two pauses the first resume leaves the count at 1 and the groups stay
    // paused. A resume too many does not take the count below 0.
    if (mEffectsPauseCount != 0)
        --mEffectsPauseCount;
    if (mEffectsPauseCount != 0)
        return;
    if (cSoundCache* cache = Cache())
        for (int group : {0, static_cast<int>(kEffectsGroup), static_cast<int>(kVoiceGroup)})
            cache->UnpauseGroup(group);
}

void cBoxX::PauseMusic()
{
    ++mMusicPauseCount;
    if (cSoundCache* cache = Cache())
        cache->PauseGroup(kMusicGroup);
    // The mode manager is held together with the music group and let go only when the last music
    // pause ends.
    mModeManager.Pause();
}

void cBoxX::UnpauseMusic()
{
    if (mMusicPauseCount != 0)
        --mMusicPauseCount;
    if (mMusicPauseCount != 0)
        return;
    if (cSoundCache* cache = Cache())
        cache->UnpauseGroup(kMusicGroup);
    mModeManager.Unpause();
}

void cBoxX::PauseAmbient()
{
    ++mAmbientPauseCount;
    if (mpAmbientScorePlayer)
        mpAmbientScorePlayer->SetPause(true);
}

void cBoxX::UnpauseAmbient()
{
    if (mAmbientPauseCount != 0)
        --mAmbientPauseCount;
    if (mAmbientPauseCount == 0 && mpAmbientScorePlayer)
        mpAmbientScorePlayer->SetPause(false);
}

void cBoxX::GetListenerPosAndDir(EVec3& position, EVec3& direction)
{
    AudioGameServices& game = GetAudioGameServices();
    EVec3 eye;
    EVec3 target;
    EVec3 toEye;
    if (!game.GetPlayerCamera(eye, target, toEye))
    {
        // Without a camera the listener stands at the origin facing along y.
        position = EVec3{0.0f, 0.0f, 0.0f};
        direction = EVec3{0.0f, 1.0f, 0.0f};
        return;
    }
    // An active interactor is the listener itself; the view direction is then the camera's
    // target-to-eye vector turned round.
    if (EVec3 interactor; game.GetActiveInteractorPosition(interactor))
    {
        direction = toEye * -1.0f;
        position = interactor;
        return;
    }
    direction = (target - eye).Normalize();
    // From an eye at (0, 0, 10) looking along x, the listener stands at (3, 0, 8). The floor below
    // keeps a low camera from putting it under height 0.
    position = eye + direction * g_cam_dist;
    position.z -= g_cam_height;
    if (position.z < 0.0f)
        position.z = 0.0f;
}

// Gives each side a gain out of 1024 from distance and bearing. Returns false, with all gains 0,
// for a sound out of range or too faint to hear.
bool cBoxX::CalculateSurroundVol(const EVec3& listener, const EVec3& facing, const EVec3& sound, float minRange,
                                 float maxRange, int& left, int& right, int& front, int& back, int& overall)
{
    left = right = front = back = overall = 0;
    minRange = std::max(minRange, 1.0f);
    // Keeps the ranges at least 1 apart, so the division in the falloff below cannot be by zero.
    maxRange = std::max(maxRange, minRange + 1.0f);
    const EVec3 offset = sound - listener;
    const float d = offset.Mag();
    // A NaN distance fails ordinary comparisons and would slip through to the integer conversions,
    // so it is tested by name.
    if (std::isnan(d) || d >= maxRange)
        return false;
    // On top of the listener a bearing means nothing, so all sides get full gain.
    if (d <= 1.0f)
    {
        left = right = front = back = overall = kFullGain;
        return true;
    }
    // Falls in a straight line from 1 at minRange to 0 at maxRange, and is held at 1 nearer than
    // that: with ranges 10 and 50, a sound at 30 gets 0.5.
    const float attenuation = std::min(1.0f - (d - minRange) / (maxRange - minRange), 1.0f);
    if (attenuation < 0.001f)
        return false;
    // Height counts in the distance above but not in the bearing, which is taken on the ground
    // plane.
    EVec3 f{facing.x, facing.y, 0.0f};
    f.Normalize();
    // In the listener's frame: x is to the right, y straight ahead.
    EVec3 rel{offset.x * f.y - offset.y * f.x, offset.x * f.x + offset.y * f.y, 0.0f};
    rel.Normalize();
    // The squares of opposite sides add up to the same total at any bearing. At attenuation 0.5 a
    // sound dead ahead gets 512 in front, 362 left and right, and 0 behind. The lower bound guards
    // the root against rounding.
    auto gain = [attenuation](float side) {
        return static_cast<int>(1024.0f * attenuation * std::sqrt(0.5f * std::max(0.0f, 1.0f + side)));
    };
    right += gain(rel.x);
    left += gain(-rel.x);
    front += gain(rel.y);
    back += gain(-rel.y);
    overall = static_cast<int>(1024.0f * attenuation);
    return true;
}

bool cBoxX::GetSurroundVol(const EVec3& sound, float minRange, float maxRange, int& left, int& right, int& front,
                           int& back, int soundObject)
{
    left = right = front = back = 0;
    AudioGameServices& game = GetAudioGameServices();
    if (game.IsLiveModeLoadingLot())
        return false;
    minRange = std::max(minRange, 2.0f);
    maxRange = std::max(maxRange, minRange + 2.0f);
    EVec3 eye;
    EVec3 target;
    EVec3 toEye;
    if (!game.GetPlayerCamera(eye, target, toEye))
        return false;
    EVec3 position;
    EVec3 direction;
    GetListenerPosAndDir(position, direction);
    int overall = 0;
    const bool heard =
        CalculateSurroundVol(position, direction, sound, minRange, maxRange, left, right, front, back, overall);
    const int selected = game.GetSelectedPersonId();
    const int partner = cAudioInfo::GetSocialPartner(selected);
    // Sounds of the selected person and of the partner keep their gain; soundObject is 0 for a
    // source without a partner, so that one is turned down.
    if (heard && partner != 0 && partner != soundObject && selected != soundObject)
        for (int* g : {&left, &right, &front, &back})
            *g = static_cast<int>(static_cast<float>(*g) * g_social_duck);
    for (int* g : {&left, &right, &front, &back})
        *g = Clamp(*g);
    return heard;
}

bool cBoxX::GetSurroundVol(const AmbientScorePlayer& player, const EVec3& sound, float minRange, float maxRange,
                           int& left, int& right, int& front, int& back, int& overall)
{
    left = right = front = back = overall = 0;
    // A player without listeners hears nothing.
    if (player.GetListeners().empty())
        return false;
    minRange = std::max(minRange, 1.0f);
    maxRange = std::max(maxRange, minRange + 1.0f);
    // Only the first listener is heard from, however many there are.
    const AmbientScorePlayer::ListenerInfo& listener = player.GetListeners().front();
    EVec3 direction = listener.direction;
    direction.Normalize();
    const bool heard = CalculateSurroundVol(listener.position, direction, sound, minRange, maxRange, left, right, front,
                                            back, overall);
    // No sound is exempt here, as an ambient sound has no source object. The duck touches the four
    // sides but not overall.
    if (heard && SocialPartnerOfSelected() != 0)
        for (int* g : {&left, &right, &front, &back})
            *g = static_cast<int>(static_cast<float>(*g) * g_social_duck);
    for (int* g : {&left, &right, &front, &back})
        *g = Clamp(*g);
    return heard;
}

bool cBoxX::GetInstanceSurroundVol(int source, float minRange, float maxRange, int& left, int& right, int& front,
                                   int& back)
{
    // A source that is not an object is heard in full, with nothing behind.
    if (source <= 0)
    {
        left = right = front = kFullGain;
        back = 0;
        return true;
    }
    cAudioWorldCoord coord;
    if (!cAudioInfo::GetObjectPosition(source, coord))
        return false;
    // Ranges are bytes in quarter world units.
    float lo = minRange * 0.25f;
    // Range bytes 40 and 200 become 10 and 50 units. A maximum not above the minimum is set 2
    // units beyond it.
    float hi = maxRange * 0.25f;
    if (hi <= lo)
        hi = lo + 2.0f;
    // Only a source with a social partner passes its id on, which lets GetSurroundVol leave the
    // selected pair at full level.
    const int exempt = cAudioInfo::GetSocialPartner(source) != 0 ? source : 0;
    return GetSurroundVol(EVec3{coord.x, coord.y, coord.z}, lo, hi, left, right, front, back, exempt);
}

bool cBoxX::GetInstanceSurroundVol(int source, const cTrack* track, int& left, int& right, int& front, int& back)
{
    return GetInstanceSurroundVol(source, static_cast<float>(track->GetMinRange()),
                                  static_cast<float>(track->GetMaxRange()), left, right, front, back);
}

bool cBoxX::GetSoundObjSurroundVols(ERSoundEvent* event, int& left, int& right, int& front, int& back)
{
    left = right = front = back = 0;
    const cTrack* track = FindTrack(event);
    if (!track)
        return false;
    auto [first, last] = mInstanceMap.equal_range(event);
    for (auto it = first; it != last; ++it)
    {
        int l = 0;
        int r = 0;
        int f = 0;
        int b = 0;
        // A source out of hearing adds nothing but stays in the map, so it is heard again once it
        // comes into range.
        if (!GetInstanceSurroundVol(it->second, track, l, r, f, b))
            l = r = f = b = 0;
        // A side effect for UpdateAllSoundObjVolAndPan, which picks the loudest music source from
        // this list after going through the map.
        if (event->GetControlGroup() == kMusicGroup)
            mMusicCandidates.push_back(MusicSrcData{event, it->second, l + r + f + b});
        left += l;
        right += r;
        front += f;
        back += b;
    }
    // Barely audible rather than silent.
    if (left == 0 && right == 0 && front == 0 && back == 0)
        left = right = front = 1;
    return true;
}

void cBoxX::GetSoundObjVolAndPan(ERSoundEvent* event, int& volume, int& pan)
{
    int left = 0;
    int right = 0;
    int front = 0;
    int back = 0;
    GetSoundObjSurroundVols(event, left, right, front, back);
    volume = 0;
    pan = 512;
    ConvertSurroundToVolPan(left, right, front, back, volume, pan);
}

// The louder side gives the volume, the ratio of the two the pan, where 0 is left, 512 centre and
// 1024 right. Left 1024 with right 512 gives volume 1024 and pan 256. Front and back do not count.
void cBoxX::ConvertSurroundToVolPan(int left, int right, int /*front*/, int /*back*/, int& volume, int& pan)
{
    if (left + right == 0)
    {
        volume = 0;
        pan = 512;
        return;
    }
    if (left >= right)
    {
        volume = left;
        pan = 512 - static_cast<int>(1024.0f * (1.0f - static_cast<float>(right) / static_cast<float>(left)) * 0.5f);
    }
    else
    {
        volume = right;
        pan = 512 + static_cast<int>(1024.0f * (1.0f - static_cast<float>(left) / static_cast<float>(right)) * 0.5f);
    }
    // Clamped after the pan is known: sums over several sources may pass 1024, and clamping the
    // sides first would shift the pan.
    volume = Clamp(volume);
}

void cBoxX::UpdateSoundObjVolAndPan(ERSoundEvent* event)
{
    auto [first, last] = mInstanceMap.equal_range(event);
    // No source is left for the event, as after KillSource, so its track has nothing to play for.
    if (first == last)
    {
        if (cTrack* track = FindTrack(event))
            track->Stop();
        return;
    }
    UpdateSoundObjVolAndPan(first, last);
}

void cBoxX::UpdateSoundObjVolAndPan(InstanceMap::iterator first, InstanceMap::iterator last)
{
    // Positions steer volume only in mode 1; in other modes the track is left as it is.
    if (first == last || mModeManager.GetMode() != 1)
        return;
    ERSoundEvent* event = first->first;
    cTrack* track = FindTrack(event);
    if (!track)
        return;
    int volume = 0;
    int pan = 512;
    GetSoundObjVolAndPan(event, volume, pan);
    // During a music fade the volume is not touched here. The test comes after the calculation so
    // that the music candidates are gathered all the same.
    if (track->GetControlGroup() == kMusicGroup && mModeManager.IsFadingMusic())
        return;
    track->SetVolume(volume);
    track->SetPan(pan);
}

void cBoxX::UpdateAllSoundObjVolAndPan()
{
    if (mModeManager.GetMode() != 1)
    {
        CheckForTooManySounds();
        return;
    }
    if (mInstanceMap.empty())
        return;
    // Plays and kills since the last pass have also added candidates through the volume
    // calculation; only this pass may count.
    mMusicCandidates.clear();
    for (auto first = mInstanceMap.begin(); first != mInstanceMap.end();)
    {
        // Steps from event to event: equal keys lie together in the map, so a shared track is set
        // once for all its sources.
        auto last = mInstanceMap.upper_bound(first->first);
        UpdateSoundObjVolAndPan(first, last);
        first = last;
    }
    if (!mMusicCandidates.empty())
    {
        // The pair may have left the map since it was chosen, and the choice must then be open
        // again.
        if (mCurrentMusicSource.event &&
            FindSndobInstancePair(mCurrentMusicSource.event, mCurrentMusicSource.source) == mInstanceMap.end())
            mCurrentMusicSource = MusicSrcData{};
        // Sorted upwards, so the loudest is at the back; among equals it is the one gathered last.
        std::stable_sort(mMusicCandidates.begin(), mMusicCandidates.end());
        const MusicSrcData& loudest = mMusicCandidates.back();
        // A silent candidate never takes over, and Activate is called only when the choice differs
        // from the current source.
        if (loudest.loudness > 0 && !(loudest == mCurrentMusicSource))
        {
            mCurrentMusicSource = loudest;
            if (cTrack* track = FindTrack(loudest.event))
                track->Activate();
            else
                mCurrentMusicSource = MusicSrcData{};
        }
        mMusicCandidates.clear();
    }
    CheckForTooManySounds();
}

void cBoxX::CheckForTooManySounds()
{
    // Each call stops one track at most, so a larger surplus is worked off over several calls.
    if (!g_pHitMan || g_pHitMan->NumActiveTracks() < kMaxActiveTracks)
        return;
    cSoundCache* cache = Cache();
    cTrack* quietest = nullptr;
    // Starting at full gain with a strict comparison means a track at 1024 is never picked; if all
    // stand there, none is stopped. Music is passed over.
    int lowest = kFullGain;
    for (cTrack* track : g_pHitMan->GetUpdateList())
    {
        if (!cache->IsInMemory(track) || track->GetControlGroup() == kMusicGroup)
            continue;
        const int volume = track->CalculateCurrentVolume();
        if (volume < lowest)
        {
            lowest = volume;
            quietest = track;
        }
    }
    if (quietest)
        quietest->Stop();
}
