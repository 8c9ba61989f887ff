// The game's sound manager: numbered events from the front end and from the
// sound events themselves start and stop tracks, every positioned sound's
// volume and pan follow the listener, the loudest positioned music source is
// the one heard, the number of running tracks stays bounded and pauses are
// counted per sound group.
#pragma once

#include "audio/manager/cSoundModeManager.h"
#include "foundation/math/EVector.h"

#include <map>
#include <vector>

class AmbientScorePlayer;
class ERSoundEvent;
class cHitMan;
class cTrack;
struct cHitTimer;

class cBoxX
{
public:
    enum Event
    {
        kNone = 0,
        kPlay = 1,
        kStopMusicStream = 19,
        kStopAll = 20,
        kPauseAll = 21,
        kResumeAll = 22,
        kStopSource = 23,
        kRestart = 30,
        kEnable = 34,
        kSetMode = 36,
        kEffectsWithAmbientVolume = 37,
        kMusicVolume = 38,
        kVoiceVolume = 39,
        kEffectsVolume = 43,
        kAmbientVolume = 44,
        kViewChanged = 46,
        kPauseAmbient = 47,
        kResumeAmbient = 48,
        kPauseEffects = 49,
        kResumeEffects = 50,
        kPauseMusic = 51,
        kResumeMusic = 52,
    };

    // The control groups of the tracks.
    enum Group
    {
        kEffectsGroup = 1,
        kMusicGroup = 2,
        kVoiceGroup = 3,
    };

    static constexpr int kMaxActiveTracks = 24;
    static constexpr int kFullGain = 1024;

    struct MusicSrcData
    {
        ERSoundEvent* event = nullptr;
        int source = 0;
        int loudness = 0;
        bool operator==(const MusicSrcData& o) const { return event == o.event && source == o.source; }
        bool operator<(const MusicSrcData& o) const { return loudness < o.loudness; }
    };

    using InstanceMap = std::multimap<ERSoundEvent*, int>;

    cBoxX();
    virtual ~cBoxX();
    cBoxX(const cBoxX&) = delete;
    cBoxX& operator=(const cBoxX&) = delete;

    bool Init();
    bool Shutdown();
    virtual void Update(unsigned int);
    void UpdateGameMode();
    bool HandleEvent(int code, int a, int b, ERSoundEvent* event, float time, bool flag);
    bool MappedEvent(ERSoundEvent* event, int source, float time, bool flag);

    void KillSource(int source);
    void SetAmbientScore(int previousMode);
    void SetAmbientScoreVolume(int volume);
    int GetAmbientScoreVolume() const;
    // The volumes the forwarded settings left, in percent (what events 40,
    // 41, 42 and 45 read).
    int GetGroupVolumePercent(int group) const;
    int GetAmbientVolumePercent() const;

    void Pause();
    void Unpause();
    void PauseSFX();
    void UnpauseSFX();
    void PauseMusic();
    void UnpauseMusic();
    void PauseAmbient();
    void UnpauseAmbient();

    void UpdateAllSoundObjVolAndPan();
    void UpdateSoundObjVolAndPan(ERSoundEvent* event);
    void CheckForTooManySounds();

    // The listener: player 0's interactor looking along the camera, else a
    // point ahead of and below the eye; without a camera the origin, facing +y.
    static void GetListenerPosAndDir(EVec3& position, EVec3& direction);
    static bool CalculateSurroundVol(const EVec3& listener, const EVec3& facing, const EVec3& sound, float minRange,
                                     float maxRange, int& left, int& right, int& front, int& back, int& overall);
    // An object's sound heard from the listener.
    static bool GetSurroundVol(const EVec3& sound, float minRange, float maxRange, int& left, int& right, int& front,
                               int& back, int soundObject);
    // An ambient sound heard from the ambient player's first listener.
    static bool GetSurroundVol(const AmbientScorePlayer& player, const EVec3& sound, float minRange, float maxRange,
                               int& left, int& right, int& front, int& back, int& overall);
    static bool GetInstanceSurroundVol(int source, float minRange, float maxRange, int& left, int& right, int& front,
                                       int& back);
    static bool GetInstanceSurroundVol(int source, const cTrack* track, int& left, int& right, int& front, int& back);
    bool GetSoundObjSurroundVols(ERSoundEvent* event, int& left, int& right, int& front, int& back);
    // The summed surround gains of an event's instances as one volume and pan.
    void GetSoundObjVolAndPan(ERSoundEvent* event, int& volume, int& pan);
    static void ConvertSurroundToVolPan(int left, int right, int front, int back, int& volume, int& pan);

    InstanceMap::iterator FindSndobInstancePair(ERSoundEvent* event, int source);
    void AddToInstanceMap(ERSoundEvent* event, int source);
    // The cache deleted the event's track.
    void ForgetEvent(const ERSoundEvent* event);

    bool IsEnabled() const { return mEnabled; }
    const InstanceMap& GetInstanceMap() const { return mInstanceMap; }
    cSoundModeManager& GetModeManager() { return mModeManager; }
    const cSoundModeManager& GetModeManager() const { return mModeManager; }
    AmbientScorePlayer* GetAmbientScorePlayer() const { return mpAmbientScorePlayer; }
    int GetEffectsPauseCount() const { return mEffectsPauseCount; }
    int GetMusicPauseCount() const { return mMusicPauseCount; }
    int GetAmbientPauseCount() const { return mAmbientPauseCount; }
    const MusicSrcData& GetCurrentMusicSource() const { return mCurrentMusicSource; }
    int GetFrames() const;

private:
    bool Play(ERSoundEvent* event, int source, float time, bool flag);
    void UpdateSoundObjVolAndPan(InstanceMap::iterator first, InstanceMap::iterator last);

    bool mEnabled = true;
    cHitTimer* mpHitTimer = nullptr;
    InstanceMap mInstanceMap;
    cSoundModeManager mModeManager;
    AmbientScorePlayer* mpAmbientScorePlayer = nullptr;
    int mEffectsPauseCount = 0;
    int mMusicPauseCount = 0;
    int mAmbientPauseCount = 0;
    MusicSrcData mCurrentMusicSource;
    std::vector<MusicSrcData> mMusicCandidates;
};

extern cBoxX* g_pBoxX;
extern bool g_bBoxXIsInitted;
extern float g_social_duck;
extern float g_cam_dist;
extern float g_cam_height;
