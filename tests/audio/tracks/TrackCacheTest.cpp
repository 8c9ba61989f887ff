/*
 * Tests how the track cache hands out and cleans its 64 slots, and how ducking, control groups,
 * retriggering and stopping act on a track. Each test adds its events first and then calls
 * StartTracks, which writes them to the disc and creates the runner, so later additions would not
 * be found. Play takes an event's track and unpauses it, and the kHold program keeps it waiting
 * while slots, volumes and registers are read.
 */
#include "tests/audio/tracks/TrackDisc.h"

#include <string>

namespace
{

using tavsdisc::SoundEventSource;

SoundEventSource Grouped(int group, int priority = 0, int duckFlags = 0, int superDuck = 0)
{
    SoundEventSource e;
    e.controlGroup = static_cast<std::uint8_t>(group);
    e.duckingPriority = static_cast<std::uint8_t>(priority);
    e.duckedGroups = static_cast<std::uint8_t>(duckFlags);
    e.silenceWhenDucking = static_cast<std::uint8_t>(superDuck);
    e.hitLists = {{{0, 21}}};
    return e;
}

class TrackCache : public TrackDisc
{
protected:
    void AddNumbered(int n)
    {
        for (int i = 0; i < n; ++i)
            AddEvent("e" + std::to_string(i), Grouped(1), kHold);
    }
};

TEST_F(TrackCache, A65thDistinctEventGetsNoTrack)
{
    AddNumbered(65);
    StartTracks();
    // Asking with true takes a slot for an event that has none. After e0 to e63 the cache is full,
    // so e64 gets null.
    for (int i = 0; i < 64; ++i)
        ASSERT_NE(mpRunner->Cache()->GetTrackObject(Event("e" + std::to_string(i)), true), nullptr) << i;
    EXPECT_EQ(mpRunner->Cache()->GetTrackObject(Event("e64"), true), nullptr);
    ERSoundEvent* third = Event("e3");
    EXPECT_EQ(mpRunner->Cache()->GetTrackObject(third, false)->GetEvent(), third) << "a held event still finds its own";
}

TEST_F(TrackCache, FortyPlayingTracksLoseEightFromTheCursor)
{
    AddNumbered(41);
    StartTracks();
    for (int i = 0; i < 40; ++i)
        ASSERT_NE(Play("e" + std::to_string(i)), nullptr);
    // One idle track, which goes whatever the count.
    mpRunner->Cache()->GetTrackObject(Event("e40"), true);
    ASSERT_EQ(mpRunner->Cache()->GetCursor(), 41);
    // The tracks hold slots 0 to 40. The idle one in slot 40 goes, and 40 playing against 32 kept
    // leaves eight more to delete.
    mpRunner->Cache()->CleanupIdleTracks();
    int kept = 0;
    for (int i = 0; i < cSoundCache::kSlots; ++i)
        kept += mpRunner->Cache()->Slot(i) != nullptr;
    EXPECT_EQ(kept, 32);
    // From slot 41 round: 41..63 are empty, so slots 0..7 go.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(mpRunner->Cache()->Slot(i), nullptr) << i;
    for (int i = 8; i < 40; ++i)
        EXPECT_NE(mpRunner->Cache()->Slot(i), nullptr) << i;
    EXPECT_EQ(mpRunner->NumActiveTracks(), 32) << "deleted tracks leave the update list";
}

struct DuckCase
{
    const char* name;
    int superDuck;
    int group;
    int priority;
    int volume;
};

class Ducking : public TrackDisc, public testing::WithParamInterface<DuckCase>
{
};

TEST_P(Ducking, ALowerPriorityEffectIsHalvedOrSilenced)
{
    const DuckCase& c = GetParam();
    // The ducker has priority 5 but counts as 4, and its flag value 1 covers group 1. A group 1
    // track of priority 3 is below 4 and drops to 512, or to 0 with superDuck set, while priority
    // 5 keeps 1024. Groups 2 and 3 keep theirs even at priority 0.
    AddEvent("ducker", Grouped(1, 5, 1, c.superDuck), kHold);
    AddEvent("other", Grouped(c.group, c.priority), kHold);
    StartTracks();
    cTrack* ducker = Play("ducker");
    cTrack* other = Play("other");
    // The maxima come from the tracks playing at this moment, so the call has to follow both
    // plays.
    mpRunner->Cache()->UpdateDuckingPriorities();
    EXPECT_EQ(other->CalculateCurrentVolume(), c.volume);
    EXPECT_EQ(ducker->CalculateCurrentVolume(), 1024) << "no track ducks itself";
    EXPECT_EQ(mpRunner->DuckMapMaxPri(), 4) << "it entered the duck map below its own priority";
    EXPECT_EQ(other->RegisterVal(17), 4) << "register 17 reads the map's highest";
    ducker->Kill();
    // Kill alone takes the ducker out of the map, with no second update.
    EXPECT_EQ(mpRunner->DuckMapMaxPri(), 0);
}

INSTANTIATE_TEST_SUITE_P(TrackCache, Ducking,
                         testing::Values(DuckCase{"EffectHalved", 0, 1, 3, 512}, DuckCase{"EffectSilenced", 1, 1, 3, 0},
                                         DuckCase{"EffectOfEqualPriority", 0, 1, 5, 1024},
                                         DuckCase{"VoiceNeverDucked", 1, 3, 0, 1024},
                                         DuckCase{"MusicNotDuckedByAnEffectsDucker", 0, 2, 0, 1024}),
                         [](const testing::TestParamInfo<DuckCase>& row) { return row.param.name; });

TEST_F(TrackCache, ControlGroupTwoAtHalfHalvesTheMusic)
{
    SoundEventSource music = Grouped(2);
    music.volume = 800;
    AddEvent("music", music, kHold);
    AddEvent("effect", Grouped(1), kHold);
    StartTracks();
    // 800 * 512 / 1024 = 400, which the group's volume of 512 then halves to 200.
    cTrack* m = Play("music", 0, 512);
    cTrack* e = Play("effect");
    EXPECT_EQ(m->CalculateCurrentVolume(), 400) << "event volume x R9 / 1024";
    mpRunner->ControlGroup(2)->SetVolume(512);
    EXPECT_EQ(m->CalculateCurrentVolume(), 200);
    EXPECT_EQ(e->CalculateCurrentVolume(), 1024);
}

TEST_F(TrackCache, NoRetriggerKeepsAPlayingTrackWhereItIs)
{
    SoundEventSource once = Grouped(1);
    once.option = 1;
    AddEvent("once", once, "load r4, 1\n" + std::string(kHold));
    AddEvent("again", Grouped(1), "load r4, 1\n" + std::string(kHold));
    StartTracks();
    for (const char* name : {"once", "again"})
    {
        cTrack* t = Play(name);
        Tick();
        ASSERT_EQ(t->RegisterVal(4), 1) << name;
        // One tick has put 1 in register 4. Playing again restarts the ordinary event with that
        // register at 0, read before its program runs; option 1 leaves the running track alone.
        Play(name);
        EXPECT_EQ(t->RegisterVal(4), std::string(name) == "once" ? 1 : 0) << name;
    }
}

TEST_F(TrackCache, StopFadesOutAndKills)
{
    AddEvent("fade", Grouped(1), kHold);
    StartTracks();
    cTrack* t = Play("fade");
    Tick();
    t->Stop();
    // Without a sounding channel there is nothing to fade.
    EXPECT_FALSE(t->IsPlaying());
    mpRunner->Cache()->CleanupIdleTracks();
    EXPECT_FALSE(mpRunner->Cache()->IsInMemory(Event("fade")));
}

} // namespace
