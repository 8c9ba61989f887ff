// An ambient score played: about once a second the player looks over the
// score's sounds, keeps those whose hours cover the time of day, that a
// listener hears, that the weather allows and that do not play already, and
// starts at most one of them, by weighted chance, into a small pool of
// slots. The sound manager owns the game's player, feeds it the listener and
// the hour every frame and sets its volume.
#pragma once

#include "audio/ambient/AmbientSoundPlayer.h"
#include "foundation/math/EVector.h"

#include <cstdint>
#include <memory>
#include <vector>

class ERAmbientScore;
class ERAmbientSound;

// The bytes of a score's sound as the player reads them.
namespace AmbientRecord
{
enum Flag : std::uint8_t
{
    kLooping = 0x01, // follows the listener
    kRoomTracking = 0x02,
    kBorder = 0x04, // heard near the edges of its box, not deep inside
    kNoFade = 0x08, // no quarter-hour fades at the ends of its hours
    kSilentInRain = 0x10,
    kSilentInWind = 0x20,
};
int Volume(const ERAmbientSound& sound);
int Probability(const ERAmbientSound& sound);
// World units.
int Distance(const ERAmbientSound& sound);
// Tenths of a world unit a second.
int Speed(const ERAmbientSound& sound);
} // namespace AmbientRecord

class AmbientScorePlayer
{
public:
    enum State
    {
        kNone = 0,
        kStopped = 1,
        kStarted = 2,
        kPaused = 3,
    };

    struct ListenerInfo
    {
        ListenerInfo() = default;
        ListenerInfo(const ListenerInfo& other) = default;
        ListenerInfo& operator=(const ListenerInfo& other) = default;

        EVec3 position{0.0f, 0.0f, 0.0f};
        EVec3 direction{0.0f, 1.0f, 0.0f};
        // The room of the tile under the listener: 0 outside the world, -1
        // without one.
        int room = -1;
    };

    static const char* const sm_InGameScoreName;
    // Slots before a score says how many.
    static constexpr int kDefaultSlotCount = 2;
    // Milliseconds between two selections.
    static constexpr unsigned int kSelectionPeriod = 1000;

    AmbientScorePlayer();
    ~AmbientScorePlayer();
    AmbientScorePlayer(const AmbientScorePlayer&) = delete;
    AmbientScorePlayer& operator=(const AmbientScorePlayer&) = delete;

    // True also for a name that no score has: the player then stays
    // uninitialised.
    bool Load(const char* name);
    bool Initialized() const;
    void Start();
    void Stop(bool keep);
    void Shutdown();
    void SetPause(bool pause);

    void SetListenerCount(int count);
    void UpdateListener(unsigned int index, const EVec3& position, const EVec3& direction);
    // Every frame.
    void Update();
    bool KillAllAmbientSounds(bool keep);

    bool SoundRangeCoversCurTime(const ERAmbientSound& sound) const;
    bool SoundAlreadyPlaying(const ERAmbientSound& sound) const;
    bool SoundInHearingDistance(const ERAmbientSound& sound) const;
    bool SoundAllowedByWeatherState(const ERAmbientSound& sound) const;
    // The slot the draw filled, or null; `sum` is the candidates' summed
    // probabilities, `force` forbids an empty draw.
    AmbientSoundPlayer* AddSoundBasedOnProbability(const std::vector<const ERAmbientSound*>& candidates, int sum,
                                                   bool force);
    AmbientSoundPlayer* AddNewAmbientSoundPlayer(const ERAmbientSound* sound);
    void RemoveFinishedSounds();

    int GetState() const { return mState; }
    bool HasScore() const { return mpScore != nullptr; }
    const ERAmbientScore* GetScore() const { return mpScore; }
    // The score's volume in percent; 100 without a score.
    int GetScoreVolume() const;
    int GetPlayingCount() const { return mPlayingCount; }
    int GetMinimumSounds() const { return mMinimumSounds; }
    int GetSlotCount() const { return mSlotCount; }
    // Null before a score is loaded.
    AmbientSoundPlayer* GetSlot(int index) const;
    // 0 to 1024.
    void SetVolume(int volume) { mVolume = volume; }
    int GetVolume() const { return mVolume; }
    const std::vector<ListenerInfo>& GetListeners() const { return mListeners; }
    int GetListenerCount() const { return static_cast<int>(mListeners.size()); }
    // Hours, with minutes as the fraction.
    void SetCurrentTime(float hours) { mCurrentHour = hours; }
    float GetCurrentTime() const { return mCurrentHour; }
    unsigned int GetLastSelectionTime() const { return mLastSelectionTime; }

    // Told of every sound a slot starts (the run's report lists them).
    using StartWatcher = void (*)(const AmbientScorePlayer& player, const AmbientSoundPlayer& slot);
    static void SetStartWatcher(StartWatcher watcher);

    // The room of the world's tile under a point: 0 outside the world, -1
    // without one.
    static int RoomAt(const EVec3& point);

private:
    int mState = kNone;
    ERAmbientScore* mpScore = nullptr;
    std::unique_ptr<AmbientSoundPlayer[]> mpPlayers;
    int mPlayingCount = 0;
    int mVolume = 1024;
    int mMinimumSounds = 0;
    int mSlotCount = kDefaultSlotCount;
    std::vector<ListenerInfo> mListeners;
    float mCurrentHour = 0.0f;
    unsigned int mLastSelectionTime = 0;
};
