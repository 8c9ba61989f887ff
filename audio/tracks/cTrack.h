// A sound event playing: the event's sound-track program run one word at a
// time on the track clock, with at most one sounding note. Registers are
// 32-bit; those that name hit lists and patches hold checked handles (see
// TrackReference), never addresses, so a program cannot forge a reference.
#pragma once

#include <cstdint>

class ERSoundEvent;
class ERSoundTrackData;
struct SndEvtHitList;
struct SndEvtHitPatch;
class cSamplePatch;
class cSampleChannel;

// A hit list is its index + 1 (0: none); a patch is its list's handle in the
// upper half and its index in the lower half (0: none).
namespace TrackReference
{
inline constexpr std::int32_t List(unsigned int list)
{
    return static_cast<std::int32_t>(list + 1);
}
inline constexpr std::int32_t Patch(unsigned int list, unsigned int patch)
{
    return static_cast<std::int32_t>(((list + 1) << 16) | patch);
}
inline constexpr unsigned int kMaxLists = 0x7FFF;
inline constexpr unsigned int kMaxPatches = 0x10000;
} // namespace TrackReference

// A place in a program.
struct TrackDataReader
{
    const ERSoundTrackData* program = nullptr;
    unsigned int index = 0;

    // With no program the fixed end word; past the end the last word again,
    // without moving on.
    std::uint32_t ReadCommand();
    TrackDataReader& operator+=(unsigned int distance)
    {
        index += distance;
        return *this;
    }
};

class cTrack
{
public:
    static constexpr int kRegisters = 17;
    static constexpr int kInstructionsPerTick = 101;

    // `program`, when given, runs instead of the event's own: a program
    // tried outside any disc (the fuzz target) on an event's hit lists.
    explicit cTrack(ERSoundEvent* event, const ERSoundTrackData* program = nullptr);
    virtual ~cTrack();

    void PlayPause(int source, int volume, int pan, float startTime);
    void Pause();
    void Unpause();
    void Stop();
    void Kill();
    bool IsPlaying() const { return mPlaying; }
    bool IsPaused() const { return mPaused != 0; }
    void SetVolume(int volume) { SetRegister(9, volume); }
    void SetPan(int pan) { SetRegister(10, pan); }
    void SetFlag(bool flag) { mFlag = flag; }

    void NoteOn();
    void NoteOff();
    bool SetPatch(const SndEvtHitPatch* patch, float startTime);
    int CalculateCurrentVolume() const;
    void UpdateVolPan();

    unsigned int GetMinRange() const;
    unsigned int GetMaxRange() const;
    int GetControlGroup() const;
    int GetArgsType() const;
    int GetDuckPriority() const;
    unsigned int GetDuckFlags() const;
    bool SuperDucks() const;
    TrackDataReader StartPos() const;
    void SetInstanceId(int id) { mInstanceId = id; }
    int GetInstanceId() const { return mInstanceId; }
    void Activate();
    ERSoundEvent* GetEvent() const { return mpEvent; }
    cSampleChannel* GetChannel() const { return mpChannel; }

    bool OnStartPlaying();
    bool OnEndPlaying();
    void HandleTimerCallback();
    bool DoCommand();

    int RegisterVal(int r) const;
    bool SetRegister(int r, int value);
    void SetCompareFlags(int x, int y);
    // The handle of the list (clamped), 0 when the event has none.
    std::int32_t GetVHitList(int i) const;
    void HandleTrackFlowError(const char* message);

    int GetWakeTick() const { return mWakeTick; }
    // Seconds on the system clock the track's sound is to start at.
    float GetStartTime() const { return mStartTime; }
    // The text of the last flow error, null when none has happened.
    const char* LastFlowError() const { return mpLastError; }

    // Ducking as the cache last found it among the playing tracks.
    static std::uint8_t s_maxSfxDuckPri;
    static std::uint8_t s_maxMusicDuckPri;
    static bool s_superDuckEnabled;

private:
    const SndEvtHitList* ListOf(std::int32_t handle) const;
    const SndEvtHitPatch* PatchOf(std::int32_t handle) const;
    int ChoosePatchIndex(unsigned int count);
    void WaitTicks(int ticks);
    void Jump(unsigned int distance) { mCurrent += distance; }
    void SetReference(int r, std::int32_t handle);
    void ClearWorkRegisters();
    int Now() const;

    ERSoundEvent* mpEvent = nullptr;
    const ERSoundTrackData* mpProgram = nullptr;
    int mInstanceId = 0;
    cSamplePatch* mpPatch = nullptr;
    std::int32_t mHitList = 0;
    int mWakeTick = 0;
    TrackDataReader mCurrent;
    TrackDataReader mSaved;
    TrackDataReader mInstruction;
    bool mPlaying = false;
    int mPaused = 0;
    bool mEqual = false;
    bool mGreater = false;
    bool mLess = false;
    bool mFlag = false;
    int mLastRandomIndex = -1;
    float mStartTime = 0.0f;
    cSampleChannel* mpChannel = nullptr;
    // Registers 1 to 17 at [r - 1]; 17 is not stored (it reads the duck map).
    std::int32_t mRegisters[16] = {};
    const char* mpLastError = nullptr;
};
