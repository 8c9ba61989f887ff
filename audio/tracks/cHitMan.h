// The track runner: the track clock, the tracks it ticks, the control groups
// that scale volumes, the duck map and the sequence groups, and the fixed
// cache of tracks, one per sound event.
#pragma once

#include <list>
#include <map>

class cTrack;
class ERSoundEvent;

class cHitControlGroup
{
public:
    explicit cHitControlGroup(int id) : mId(id) {}
    // Refreshes every listed track of the group.
    void SetVolume(int volume);
    int GetVolume() const { return mVolume; }
    int GetId() const { return mId; }

private:
    int mId;
    int mVolume = 1024;
};

struct cHitTimer
{
    bool running = false;
    int ticks = 0;
};

class cSoundCache
{
public:
    static constexpr int kSlots = 64;
    static constexpr int kMaxPlaying = 32;

    ~cSoundCache() { Shutdown(); }
    cTrack* GetTrackObject(ERSoundEvent* event, bool create);
    bool IsInMemory(const ERSoundEvent* event) const;
    bool IsInMemory(const cTrack* track) const;
    void CleanupIdleTracks();
    void UpdateDuckingPriorities();
    void KillAll();
    // -1: every track.
    void PauseGroup(int group);
    void UnpauseGroup(int group);
    void onTrackDelete(const cTrack* track);
    void Shutdown();
    int GetCursor() const { return mCursor; }
    cTrack* Slot(int i) const { return mSlots[i]; }

private:
    void Delete(int slot);

    cTrack* mSlots[kSlots] = {};
    int mCursor = 0;
};

// What the tracks ask of the sound manager: the source object's data, and
// to forget the instances of an event whose track the cache deletes.
using SourceDataRequestHandler = bool (*)(int source, int field, int* value);
using TrackForgetHandler = void (*)(const ERSoundEvent* event);

class cHitMan
{
public:
    static constexpr int kFirstGroup = -10;
    static constexpr int kLastGroup = 1024;

    cHitMan();
    ~cHitMan();
    void Init();
    void Shutdown();
    // One tick of the track clock; once a frame.
    void TimerCallback();
    void AddToUpdateList(cTrack* track);
    bool RemoveFromUpdateList(const cTrack* track);
    int NumActiveTracks() const { return static_cast<int>(mUpdateList.size()); }
    const std::list<cTrack*>& GetUpdateList() const { return mUpdateList; }
    bool IsListed(const cTrack* track) const;
    cHitControlGroup* ControlGroup(int id);
    void RegisterSourceDataRequestHandler(SourceDataRequestHandler handler) { mpSourceData = handler; }
    bool GetSourceDataField(int source, int field, int* value) const;
    void RegisterTrackForgetHandler(TrackForgetHandler handler) { mpForget = handler; }
    void ForgetTrack(const ERSoundEvent* event) const;
    void SetSequenceGroupTrackId(int group, ERSoundEvent* event);
    ERSoundEvent* SequenceGroupTrackId(int group) const;
    void DuckMapSetSndobPri(cTrack* track, int priority);
    int DuckMapMaxPri() const;
    void DuckMapRemoveAll();
    void UpdateActiveTrackVolumes();
    void UpdateGroupVolumes(int group);
    int Random(int high, int low) const;
    // A number in [0, n), 0 for n = 0, from the tracks' own generator.
    static unsigned int SRand(unsigned int n);
    static void SeedRand(unsigned int seed) { s_randSeed = seed; }
    int Now() const { return mTimer.ticks; }
    cSoundCache* Cache() const { return mpCache; }

    static int s_activeDuckPri;
    // The sounds draw from a generator of their own: drawing from the
    // simulation's would make a town's day depend on whether sound is on
    // and on how many frames it had.
    static unsigned int s_randSeed;
    static constexpr unsigned int kRandSeed = 1;

private:
    void RecomputeActiveDuckPri();

    std::list<cTrack*> mUpdateList;
    std::list<cTrack*>::iterator mCursor;
    cHitTimer mTimer;
    bool mInitialised = false;
    std::map<int, cHitControlGroup*> mControlGroups;
    SourceDataRequestHandler mpSourceData = nullptr;
    TrackForgetHandler mpForget = nullptr;
    std::map<cTrack*, int> mDuckMap;
    cSoundCache* mpCache = nullptr;
    ERSoundEvent* mSequenceGroups[kLastGroup - kFirstGroup + 1] = {};
};

// The one runner, while it exists.
extern cHitMan* g_pHitMan;
