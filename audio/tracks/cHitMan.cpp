/*
 * Runs the sound tracks from one clock: TimerCallback advances the tick and lets each listed track
 * that the cache still holds run its program. Tracks live in the cache's fixed slots, found by
 * their event, and join or leave the update list as they are unpaused, paused or killed. A change
 * to a control group or the duck map recomputes the volumes of listed tracks. Init must come
 * before the first tick, since it publishes g_pHitMan, through which tracks reach the clock, the
 * groups and the cache.
 */
#include "audio/tracks/cHitMan.h"

#include "audio/tracks/cTrack.h"
#include "engine/formats/audio/ERSoundResources.h"

#include <algorithm>
#include <cstdint>
#include <vector>

cHitMan* g_pHitMan = nullptr;
// The highest priority in mDuckMap, recomputed at each change to the map; 0 when it is empty.
int cHitMan::s_activeDuckPri = 0;
unsigned int cHitMan::s_randSeed = cHitMan::kRandSeed;

void cHitControlGroup::SetVolume(int volume)
{
    // Stored first, because the refreshed tracks read it back through GetVolume.
    mVolume = volume;
    if (g_pHitMan)
        g_pHitMan->UpdateGroupVolumes(mId);
}

// Outside a tick the cursor rests at end(), so RemoveFromUpdateList cannot take a listed track for
// the one being ticked.
cHitMan::cHitMan() : mCursor(mUpdateList.end()), mpCache(new cSoundCache) {}

cHitMan::~cHitMan()
{
    Shutdown();
    delete mpCache;
    if (g_pHitMan == this)
        g_pHitMan = nullptr;
}

void cHitMan::Init()
{
    std::fill(std::begin(mSequenceGroups), std::end(mSequenceGroups), nullptr);
    g_pHitMan = this;
    // Each runner draws the same numbers from its start.
    s_randSeed = kRandSeed;
    // Tick 0 would read as "no wake tick": a track played before the first
    // tick would never run, so the clock starts one tick on.
    mTimer.running = true;
    mTimer.ticks = 1;
    mInitialised = true;
}

void cHitMan::Shutdown()
{
    // Tracks go first: their destructors change the duck map, which recomputes the volumes of
    // tracks still listed, and that looks up control groups and would create them anew.
    if (mpCache)
        mpCache->Shutdown();
    for (auto& [id, group] : mControlGroups)
        delete group;
    mControlGroups.clear();
    mUpdateList.clear();
    mCursor = mUpdateList.end();
    mDuckMap.clear();
    s_activeDuckPri = 0;
    mTimer.running = false;
    mInitialised = false;
}

void cHitMan::TimerCallback()
{
    if (!mInitialised)
        return;
    ++mTimer.ticks;
    mCursor = mUpdateList.begin();
    while (mCursor != mUpdateList.end())
    {
        cTrack* track = *mCursor;
        auto before = mCursor;
        if (mpCache->IsInMemory(track))
            track->HandleTimerCallback();
        // A removal of the track itself has moved the cursor on already.
        if (mCursor == before)
            ++mCursor;
    }
}

void cHitMan::AddToUpdateList(cTrack* track)
{
    // Keeps a track from being listed, and so ticked, twice.
    RemoveFromUpdateList(track);
    mUpdateList.push_back(track);
}

bool cHitMan::RemoveFromUpdateList(const cTrack* track)
{
    auto it = std::find(mUpdateList.begin(), mUpdateList.end(), track);
    if (it == mUpdateList.end())
        return false;
    // With A and B listed, A killing itself during its tick leaves the cursor on B, the next to
    // run. Erasing another entry does not disturb a list iterator.
    if (it == mCursor)
        mCursor = mUpdateList.erase(it);
    else
        mUpdateList.erase(it);
    return true;
}

bool cHitMan::IsListed(const cTrack* track) const
{
    return std::find(mUpdateList.begin(), mUpdateList.end(), track) != mUpdateList.end();
}

cHitControlGroup* cHitMan::ControlGroup(int id)
{
    auto it = mControlGroups.find(id);
    if (it != mControlGroups.end())
        return it->second;
    // Groups are made on first use at volume 1024, which leaves a track's volume unchanged, and
    // belong to the runner until Shutdown.
    auto* group = new cHitControlGroup(id);
    mControlGroups[id] = group;
    return group;
}

bool cHitMan::GetSourceDataField(int source, int field, int* value) const
{
    return mpSourceData && mpSourceData(source, field, value);
}

void cHitMan::ForgetTrack(const ERSoundEvent* event) const
{
    if (mpForget)
        mpForget(event);
}

void cHitMan::SetSequenceGroupTrackId(int group, ERSoundEvent* event)
{
    // Group -10 uses entry 0 and group 1024 entry 1034; a group outside that range is ignored. No
    // reference to the event is added.
    if (group >= kFirstGroup && group <= kLastGroup)
        mSequenceGroups[group - kFirstGroup] = event;
}

ERSoundEvent* cHitMan::SequenceGroupTrackId(int group) const
{
    if (group < kFirstGroup || group > kLastGroup)
        return nullptr;
    return mSequenceGroups[group - kFirstGroup];
}

void cHitMan::RecomputeActiveDuckPri()
{
    int highest = 0;
    for (const auto& [track, priority] : mDuckMap)
        highest = std::max(highest, priority);
    s_activeDuckPri = highest;
}

void cHitMan::DuckMapSetSndobPri(cTrack* track, int priority)
{
    if (priority != 0)
        mDuckMap[track] = priority;
    else
        mDuckMap.erase(track);
    RecomputeActiveDuckPri();
    UpdateActiveTrackVolumes();
}

int cHitMan::DuckMapMaxPri() const
{
    return s_activeDuckPri;
}

void cHitMan::DuckMapRemoveAll()
{
    mDuckMap.clear();
    s_activeDuckPri = 0;
    UpdateActiveTrackVolumes();
}

void cHitMan::UpdateActiveTrackVolumes()
{
    // The loop below calls into tracks from a copy, not from the live list. Listed tracks past the
    // 64th keep the volume they had.
    std::vector<cTrack*> first;
    for (cTrack* t : mUpdateList)
    {
        if (first.size() == 64)
            break;
        first.push_back(t);
    }
    for (cTrack* t : first)
        t->UpdateVolPan();
}

void cHitMan::UpdateGroupVolumes(int group)
{
    // A paused track is off the list, so it takes the group's new volume only at its next
    // UpdateVolPan, such as the one in NoteOn.
    for (cTrack* t : mUpdateList)
    {
        if (mpCache->IsInMemory(t) && t->GetControlGroup() == group)
            t->UpdateVolPan();
    }
}

int cHitMan::Random(int high, int low) const
{
    // The high bound is excluded: Random(15, 10) gives 10 to 14, and equal bounds give low.
    return low + static_cast<int>(SRand(static_cast<unsigned int>(high - low)));
}

unsigned int cHitMan::SRand(unsigned int n)
{
    // The simulation's recurrence, on a state of its own.
    const std::uint64_t t = std::uint64_t{s_randSeed} * 1103515245u + 12345u;
    s_randSeed = static_cast<unsigned int>(t);
    // From seed 1, t is 1103527590 and t >> 16 is 16838, so SRand(100) gives 38.
    const auto next = static_cast<unsigned int>(t >> 16);
    return n != 0 ? next % n : 0;
}

cTrack* cSoundCache::GetTrackObject(ERSoundEvent* event, bool create)
{
    for (cTrack* t : mSlots)
    {
        if (t && t->GetEvent() == event)
        {
            // A hit moves the cursor too, so lookups also decide where the next track goes and
            // which one CleanupIdleTracks drops first.
            mCursor = (mCursor + 1) % kSlots;
            return t;
        }
    }
    if (!create)
        return nullptr;
    for (int probe = 0; probe < kSlots; ++probe)
    {
        int slot = mCursor;
        mCursor = (mCursor + 1) % kSlots;
        if (!mSlots[slot])
        {
            mSlots[slot] = new cTrack(event);
            return mSlots[slot];
        }
    }
    return nullptr;
}

bool cSoundCache::IsInMemory(const ERSoundEvent* event) const
{
    return std::any_of(std::begin(mSlots), std::end(mSlots),
                       [event](const cTrack* t) { return t && t->GetEvent() == event; });
}

bool cSoundCache::IsInMemory(const cTrack* track) const
{
    return track && IsInMemory(track->GetEvent());
}

void cSoundCache::Delete(int slot)
{
    cTrack* t = mSlots[slot];
    // Comes before the delete, while the track still holds its reference to the event.
    if (g_pHitMan)
        g_pHitMan->ForgetTrack(t->GetEvent());
    t->Kill();
    delete t; // clears the slot
    mSlots[slot] = nullptr;
}

void cSoundCache::CleanupIdleTracks()
{
    int playing = 0;
    for (int i = 0; i < kSlots; ++i)
    {
        if (!mSlots[i])
            continue;
        if (mSlots[i]->IsPlaying())
            ++playing;
        else
            Delete(i);
    }
    // Only playing tracks are left by now. With 35 of them, three are deleted, starting at the
    // cursor's slot.
    for (int n = 0; n < kSlots && playing > kMaxPlaying; ++n)
    {
        int slot = (mCursor + n) % kSlots;
        if (mSlots[slot])
        {
            Delete(slot);
            --playing;
        }
    }
}

void cSoundCache::UpdateDuckingPriorities()
{
    // Rebuilt from nothing, so a track that has stopped no longer counts. Tracks hear the result
    // at their next UpdateVolPan.
    cTrack::s_maxSfxDuckPri = 0;
    cTrack::s_maxMusicDuckPri = 0;
    cTrack::s_superDuckEnabled = false;
    for (cTrack* t : mSlots)
    {
        if (!t || !t->IsPlaying())
            continue;
        auto priority = static_cast<std::uint8_t>(t->GetDuckPriority());
        if (t->GetDuckFlags() & 1u)
            cTrack::s_maxSfxDuckPri = std::max(cTrack::s_maxSfxDuckPri, priority);
        if (t->GetDuckFlags() & 2u)
            cTrack::s_maxMusicDuckPri = std::max(cTrack::s_maxMusicDuckPri, priority);
        if (t->SuperDucks())
            cTrack::s_superDuckEnabled = true;
    }
}

void cSoundCache::KillAll()
{
    for (cTrack* t : mSlots)
    {
        if (t)
            t->Kill();
    }
}

void cSoundCache::PauseGroup(int group)
{
    for (cTrack* t : mSlots)
    {
        if (t && (group == -1 || t->GetControlGroup() == group))
            t->Pause();
    }
}

void cSoundCache::UnpauseGroup(int group)
{
    for (cTrack* t : mSlots)
    {
        if (t && (group == -1 || t->GetControlGroup() == group))
            t->Unpause();
    }
}

void cSoundCache::onTrackDelete(const cTrack* track)
{
    for (cTrack*& t : mSlots)
    {
        if (t == track)
        {
            t = nullptr;
            return;
        }
    }
}

void cSoundCache::Shutdown()
{
    for (int i = 0; i < kSlots; ++i)
    {
        if (mSlots[i])
        {
            cTrack* t = mSlots[i];
            mSlots[i] = nullptr;
            delete t;
        }
    }
}
