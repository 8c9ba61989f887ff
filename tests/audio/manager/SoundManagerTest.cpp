// The sound manager: the distance law and the channel gains, the listener,
// the source data the programs read, its events, the pause counts and the
// bound on running tracks.
#include "audio/front/AudioGameHooks.h"
#include "audio/manager/cAudioInfo.h"
#include "audio/manager/cBoxX.h"
#include "simulation/town/neighborhood/Globs.h"
#include "tests/audio/manager/FakeAudioGame.h"
#include "tests/audio/tracks/TrackDisc.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace
{

// Checks the sound manager in two stages. The first calls cBoxX's static functions without a
// manager: positions and ranges go in, directional gains from 0 to 1024 come out, and these are
// folded into a volume and a pan. The second stage builds a cBoxX over a disc of generated events,
// sends it events through HandleEvent and reads the result from pause counts, control groups and
// tracks. A FakeAudioGame supplies camera, interactor and flow state where a test needs them, and
// it has to exist before the call that asks for them.
struct Gains
{
    // Starts at -1, which no gain can be, so an output the function leaves unwritten shows up as a
    // mismatch instead of passing for silence.
    int left = -1;
    int right = -1;
    int front = -1;
    int back = -1;
    int overall = -1;
    bool heard = false;
};

// The listener is fixed at the origin, so the sound's coordinates are also its offset and their
// length is its distance.
Gains SurroundAt(const EVec3& sound, float minRange, float maxRange, const EVec3& facing = EVec3{0.0f, 1.0f, 0.0f})
{
    Gains g;
    g.heard = cBoxX::CalculateSurroundVol(EVec3{0.0f, 0.0f, 0.0f}, facing, sound, minRange, maxRange, g.left, g.right,
                                          g.front, g.back, g.overall);
    return g;
}

struct SurroundCase
{
    const char* name;
    EVec3 sound;
    float minRange;
    float maxRange;
    Gains expected;
    // Both run from 0 to 1024. A pan of 0 is hard left, 1024 hard right and 512 the centre, which
    // is also the pan expected for silence.
    int volume;
    int pan;
};

class Surround : public testing::TestWithParam<SurroundCase>
{
};

// The overall gain falls in a straight line from full at minRange to 0 at maxRange: distance 8 in
// a range of 4 to 12 gives (12 - 8) / (12 - 4) = 0.5, so 512. A sound straight ahead then has 512
// * sqrt(0.5) = 362 on each side. At one unit the direction no longer counts and all gains are
// full.
TEST_P(Surround, GainsVolumeAndPan)
{
    const SurroundCase& c = GetParam();
    const Gains g = SurroundAt(c.sound, c.minRange, c.maxRange);
    EXPECT_EQ(g.heard, c.expected.heard);
    EXPECT_EQ(g.left, c.expected.left);
    EXPECT_EQ(g.right, c.expected.right);
    EXPECT_EQ(g.front, c.expected.front);
    EXPECT_EQ(g.back, c.expected.back);
    EXPECT_EQ(g.overall, c.expected.overall);
    int volume = -1;
    int pan = -1;
    // In these rows the volume equals the louder of left and right. Front and back leave it alone:
    // straight ahead has 1024 in front, yet the volume is 724.
    cBoxX::ConvertSurroundToVolPan(g.left, g.right, g.front, g.back, volume, pan);
    EXPECT_EQ(volume, c.volume);
    EXPECT_EQ(pan, c.pan);
}

// Facing +y with +z up: +x is to the right. sqrt(0.5) of 1024 is 724.
INSTANTIATE_TEST_SUITE_P(
    SoundManager, Surround,
    testing::Values(
        SurroundCase{"AtOneUnitFullWhateverTheRange",
                     {0.0f, 1.0f, 0.0f},
                     50.0f,
                     100.0f,
                     {1024, 1024, 1024, 1024, 1024, true},
                     1024,
                     512},
        SurroundCase{"AtOneUnitFullInATinyRange",
                     {0.0f, 0.0f, 1.0f},
                     0.0f,
                     0.0f,
                     {1024, 1024, 1024, 1024, 1024, true},
                     1024,
                     512},
        SurroundCase{
            "StraightAheadIsCentred", {0.0f, 5.0f, 0.0f}, 10.0f, 20.0f, {724, 724, 1024, 0, 1024, true}, 724, 512},
        SurroundCase{"AtMinRangeFull", {0.0f, -4.0f, 0.0f}, 4.0f, 12.0f, {724, 724, 0, 1024, 1024, true}, 724, 512},
        SurroundCase{"HalfwayToMaxHalf", {0.0f, 8.0f, 0.0f}, 4.0f, 12.0f, {362, 362, 512, 0, 512, true}, 362, 512},
        SurroundCase{"AtMaxRangeSilent", {0.0f, 12.0f, 0.0f}, 4.0f, 12.0f, {0, 0, 0, 0, 0, false}, 0, 512},
        SurroundCase{
            "ToTheRightPansRight", {5.0f, 0.0f, 0.0f}, 10.0f, 20.0f, {0, 1024, 724, 724, 1024, true}, 1024, 1024},
        SurroundCase{"ToTheLeftPansLeft", {-5.0f, 0.0f, 0.0f}, 10.0f, 20.0f, {1024, 0, 724, 724, 1024, true}, 1024, 0},
        SurroundCase{"NaNDistanceSilent", {NAN, 0.0f, 0.0f}, 10.0f, 20.0f, {0, 0, 0, 0, 0, false}, 0, 512}),
    [](const auto& row) { return std::string(row.param.name); });

// The two positions mirror each other across the line of sight, so the left gain of one is the
// right gain of the other and the sums balance.
TEST(SoundManagerSurround, TwoInstancesOnEitherSideSumToTheCentre)
{
    const Gains a = SurroundAt(EVec3{-5.0f, 2.0f, 0.0f}, 2.0f, 20.0f);
    const Gains b = SurroundAt(EVec3{5.0f, 2.0f, 0.0f}, 2.0f, 20.0f);
    // Makes sure that each sound really is off centre; two centred ones would satisfy the checks
    // below without testing the sum.
    ASSERT_NE(a.left, a.right);
    int volume = 0;
    int pan = 0;
    cBoxX::ConvertSurroundToVolPan(a.left + b.left, a.right + b.right, 0, 0, volume, pan);
    EXPECT_EQ(a.left + b.left, a.right + b.right);
    EXPECT_EQ(pan, 512);
    // Two loud instances can add up to more than a single channel holds, so the volume is capped
    // at 1024.
    EXPECT_EQ(volume, std::min(a.left + b.left, 1024));
}

TEST(SoundManagerSurround, ASoundWithoutASourcePlaysFrontLeftAndRight)
{
    int l = 0;
    int r = 0;
    int f = 0;
    // Begins at -1 while the others begin at 0, so that the expected 0 proves that the back gain
    // was written.
    int b = -1;
    EXPECT_TRUE(cBoxX::GetInstanceSurroundVol(0, 8.0f, 60.0f, l, r, f, b));
    EXPECT_EQ(l, 1024);
    EXPECT_EQ(r, 1024);
    EXPECT_EQ(f, 1024);
    EXPECT_EQ(b, 0);
}

TEST(SoundManagerSurround, WithoutACameraAnObjectSoundIsNotHeard)
{
    FakeAudioGame game;
    int l = -1;
    int r = -1;
    int f = -1;
    int b = -1;
    // The fake starts without a camera. The four outputs add up to -4 beforehand, so a sum of 0
    // shows that they are cleared even when the answer is false.
    EXPECT_FALSE(cBoxX::GetSurroundVol(EVec3{0.0f, 1.5f, 0.0f}, 2.0f, 10.0f, l, r, f, b, 0));
    EXPECT_EQ(l + r + f + b, 0);
    game.camera = true;
    // Looking along +y from (0, -3, 2), the listener lands on (0, 0, 0). The sound is then 0.5
    // away, inside the one unit where gains are full; measured from the eye it would be about 4
    // away and quieter.
    game.eye = EVec3{0.0f, -3.0f, 2.0f};
    game.target = EVec3{0.0f, 0.0f, 2.0f};
    EXPECT_TRUE(cBoxX::GetSurroundVol(EVec3{0.0f, 0.5f, 0.0f}, 2.0f, 10.0f, l, r, f, b, 0));
    EXPECT_EQ(l, 1024) << "the listener stands 3 ahead of the eye and 2 below it";
}

struct ListenerCase
{
    const char* name;
    bool camera;
    EVec3 eye;
    EVec3 target;
    bool interactor;
    EVec3 position;
    EVec3 direction;
};

class Listener : public testing::TestWithParam<ListenerCase>
{
};

// Eye to target gives a unit direction, and the listener stands 3 along it and 2 lower. From (0,
// 0, 1) towards (3, 4, 1) the direction is (0.6, 0.8, 0), so x and y are 1.8 and 2.4, while z
// would be -1 and is held at 0.
TEST_P(Listener, StandsWhereTheCameraAndInteractorSay)
{
    const ListenerCase& c = GetParam();
    FakeAudioGame game;
    game.camera = c.camera;
    game.eye = c.eye;
    game.target = c.target;
    // The same for all rows, though only the interactor's row uses it: its direction is this
    // vector negated, (0, 1, 0), and not the line from eye to target. Without a camera the
    // interactor is ignored too.
    game.toEye = EVec3{0.0f, -1.0f, 0.0f};
    game.interactor = c.interactor;
    game.interactorAt = EVec3{5.0f, 6.0f, 0.5f};
    EVec3 position;
    EVec3 direction;
    cBoxX::GetListenerPosAndDir(position, direction);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(position[i], c.position[i], 1e-5f) << i;
        EXPECT_NEAR(direction[i], c.direction[i], 1e-5f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    SoundManager, Listener,
    testing::Values(
        ListenerCase{"NoCamera", false, {}, {}, true, {0, 0, 0}, {0, 1, 0}},
        ListenerCase{"AheadOfAndBelowTheEye", true, {0, 0, 10}, {0, 4, 10}, false, {0, 3, 8}, {0, 1, 0}},
        ListenerCase{"NeverBelowTheGround", true, {0, 0, 1}, {3, 4, 1}, false, {1.8f, 2.4f, 0}, {0.6f, 0.8f, 0}},
        ListenerCase{"TheInteractorLooksAlongTheView", true, {0, 0, 10}, {3, 4, 1}, true, {5, 6, 0.5f}, {0, 1, 0}}),
    [](const auto& row) { return std::string(row.param.name); });

// In flow states 6 and 8, field 0 tells the edited person's gender, 1 for 0x2000 and 0 for 0x1000,
// and the other fields tried read 0. The source number 7 belongs to no person here, so in flow
// state 0 it reads 0 as well.
TEST(SoundManagerSourceData, CreateAPersonStatesAnswerTheEditedPersonsGenderAlone)
{
    FakeAudioGame game;
    Audio::InstallGameHooks();
    const struct
    {
        int flow;
        unsigned int gender;
        int field;
        int value;
    } kCases[] = {
        {6, 0x2000, 0, 1},
        {8, 0x2000, 0, 1},
        {8, 0x1000, 0, 0},
        {6, 0x2000, 1, 0},
        {6, 0x2000, 20, 0},
        // Outside those states, only a person has data.
        {0, 0x2000, 0, 0},
    };
    for (const auto& c : kCases)
    {
        game.flow = c.flow;
        game.gender = c.gender;
        // Set to -1 for each row, so an expected 0 must have been written by the call.
        int value = -1;
        EXPECT_EQ(BoxxGlobalGetSourceParamValue(7, c.field, &value), 1);
        EXPECT_EQ(value, c.value) << "flow " << c.flow << " field " << c.field;
    }
    // Field 20 is still answered but 21 is refused: the call returns 0 and leaves the caller's
    // variable as it was, so callers must look at the result before using the value.
    int untouched = -5;
    EXPECT_EQ(BoxxGlobalGetSourceParamValue(7, 21, &untouched), 0);
    EXPECT_EQ(untouched, -5);
    Audio::RemoveGameHooks();
}

using tavsdisc::SoundEventSource;

// Builds an event that differs from the others only in its control group. The group decides which
// pause count and which volume apply to it: the tests use 1 for effects and 2 for music.
SoundEventSource InGroup(int group)
{
    SoundEventSource e;
    e.eventType = 1;
    e.controlGroup = static_cast<std::uint8_t>(group);
    e.hitLists = {{{0, 21}}};
    return e;
}

class SoundManager : public TrackDisc
{
protected:
    // Adds the events fx0, fx1 and so on in group 1 and mu0 onwards in group 2, all before
    // StartTracks. Tests find them again through these names.
    void Start(int effects, int music = 0)
    {
        for (int i = 0; i < effects; ++i)
            AddEvent("fx" + std::to_string(i), InGroup(1), kHold);
        for (int i = 0; i < music; ++i)
            AddEvent("mu" + std::to_string(i), InGroup(2), kHold);
        StartTracks();
        // The manager makes the runner of its own.
        delete mpRunner;
        // Cleared so that nothing reaches the deleted runner; from here on the manager's own
        // runner is the one in use, found through g_pHitMan.
        mpRunner = nullptr;
        mBox = std::make_unique<cBoxX>();
        ASSERT_TRUE(mBox->Init());
    }
    void TearDown() override
    {
        // The manager goes before the track fixture is taken down, so that it does not outlive the
        // events its tracks were made from.
        mBox.reset();
        TrackDisc::TearDown();
    }
    // Returns null if the event is missing or the manager refuses it. An event accepted while its
    // group is paused still gives a track, only an idle one, so a non-null result does not prove
    // that it sounds.
    cTrack* PlayEvent(const std::string& name)
    {
        ERSoundEvent* e = Event(name);
        if (!e || !mBox->MappedEvent(e, 0, 0.0f, false))
            return nullptr;
        return g_pHitMan->Cache()->GetTrackObject(e, false);
    }

    FakeAudioGame mGame;
    std::unique_ptr<cBoxX> mBox;
};

TEST(SoundManagerEvents, BeforeInitAreRefusedAndAStopOfSourceZeroDoesNothing)
{
    cBoxX box;
    EXPECT_FALSE(box.HandleEvent(cBoxX::kStopAll, 0, 0, nullptr, 0.0f, false));
    EXPECT_TRUE(box.HandleEvent(cBoxX::kNone, 0, 0, nullptr, 0.0f, false));
    ASSERT_TRUE(box.Init());
    // The third argument is the source. Source 0 is refused, while 9 is accepted although nothing
    // was ever played for it.
    EXPECT_FALSE(box.HandleEvent(cBoxX::kStopSource, 0, 0, nullptr, 0.0f, false));
    EXPECT_TRUE(box.HandleEvent(cBoxX::kStopSource, 0, 9, nullptr, 0.0f, false));
}

TEST_F(SoundManager, WhileDisabledOnlyTheEnableEventActs)
{
    Start(1);
    ASSERT_NE(PlayEvent("fx0"), nullptr);
    // kEnable carries its state in the second argument: 0 switches the manager off and 1 on again.
    EXPECT_TRUE(mBox->HandleEvent(cBoxX::kEnable, 0, 0, nullptr, 0.0f, false));
    EXPECT_EQ(g_pHitMan->NumActiveTracks(), 0) << "disabling kills every track";
    // Reports success yet changes nothing. Had the pause been counted, effects would still be
    // paused after the manager is enabled again.
    EXPECT_TRUE(mBox->HandleEvent(cBoxX::kPauseEffects, 0, 0, nullptr, 0.0f, false));
    EXPECT_EQ(mBox->GetEffectsPauseCount(), 0);
    mBox->HandleEvent(cBoxX::kEnable, 1, 0, nullptr, 0.0f, false);
    EXPECT_TRUE(mBox->IsEnabled());
}

TEST_F(SoundManager, PausingEffectsTwiceAndResumingOnceStaysPaused)
{
    Start(1, 1);
    cTrack* effect = PlayEvent("fx0");
    cTrack* music = PlayEvent("mu0");
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(music, nullptr);
    // Leaves the effects count at 1 + 1 - 1 = 1, so the effect is still paused; only the next
    // resume brings it to 0.
    for (int code : {cBoxX::kPauseEffects, cBoxX::kPauseEffects, cBoxX::kResumeEffects})
        mBox->HandleEvent(code, 0, 0, nullptr, 0.0f, false);
    EXPECT_EQ(mBox->GetEffectsPauseCount(), 1);
    EXPECT_TRUE(effect->IsPaused());
    EXPECT_FALSE(music->IsPaused()) << "music has a count of its own";
    mBox->HandleEvent(cBoxX::kResumeEffects, 0, 0, nullptr, 0.0f, false);
    EXPECT_FALSE(effect->IsPaused());
    // One resume more than there were pauses. If the count went to -1, the next pause would only
    // bring it back to 0 and nothing would stop.
    mBox->HandleEvent(cBoxX::kResumeEffects, 0, 0, nullptr, 0.0f, false);
    EXPECT_EQ(mBox->GetEffectsPauseCount(), 0) << "never below 0";
}

TEST_F(SoundManager, AnEffectAskedForWhileEffectsArePausedDoesNotStart)
{
    Start(1);
    // One event raises the separate counts together. The effect requested afterwards is accepted
    // and gets its track, but the track is not started.
    mBox->HandleEvent(cBoxX::kPauseAll, 0, 0, nullptr, 0.0f, false);
    EXPECT_EQ(mBox->GetMusicPauseCount(), 1);
    EXPECT_EQ(mBox->GetAmbientPauseCount(), 1);
    cTrack* effect = PlayEvent("fx0");
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->IsPlaying());
}

struct CrowdCase
{
    const char* name;
    int tracks;
    // Volumes set on tracks 3 and 7 (1024 leaves them as they are).
    int third;
    int seventh;
    // The music track's volume, far below the rest.
    bool quietMusic;
    // An index into the order in which the tracks were played. No index equals -1, so with that
    // value the loop expects all tracks to go on playing.
    int stopped; // index of the track that stops, -1 for none
};

class TooManySounds : public SoundManager, public testing::WithParamInterface<CrowdCase>
{
};

TEST_P(TooManySounds, TheQuietestEffectBelowFullStops)
{
    const CrowdCase& c = GetParam();
    // The music track counts towards the total: 24 with quiet music means 23 effects and one music
    // event. It is played last and so sits at the back of the list, clear of indices 3 and 7.
    Start(c.tracks - (c.quietMusic ? 1 : 0), c.quietMusic ? 1 : 0);
    std::vector<cTrack*> tracks;
    for (int i = 0; i < c.tracks - (c.quietMusic ? 1 : 0); ++i)
        tracks.push_back(PlayEvent("fx" + std::to_string(i)));
    if (c.quietMusic)
        tracks.push_back(PlayEvent("mu0"));
    for (cTrack* t : tracks)
        ASSERT_NE(t, nullptr);
    // Confirms that the full crowd is running before any volume changes; otherwise a track stopped
    // earlier would be mistaken for the work of the check.
    ASSERT_EQ(g_pHitMan->NumActiveTracks(), c.tracks) << "all at full volume, none stopped on the way";
    tracks[3]->SetVolume(c.third);
    tracks[7]->SetVolume(c.seventh);
    if (c.quietMusic)
        tracks.back()->SetVolume(10);
    // Called directly and once, so at most one track may stop, however many are below full volume.
    mBox->CheckForTooManySounds();
    for (int i = 0; i < static_cast<int>(tracks.size()); ++i)
        EXPECT_EQ(tracks[i]->IsPlaying(), i != c.stopped) << i;
}

// The check acts at 24 running tracks and not at 23. Among the effects below 1024 the lowest goes,
// so 500 loses to 700, and of two at 600 the earlier one, index 3, stops. Music at 10 is passed
// over and the effect at 900 stops instead. With all tracks at 1024 none is chosen.
INSTANTIATE_TEST_SUITE_P(SoundManager, TooManySounds,
                         testing::Values(CrowdCase{"AllAtFull", 24, 1024, 1024, false, -1},
                                         CrowdCase{"TheQuietestOfTwo", 24, 700, 500, false, 7},
                                         CrowdCase{"TheFirstOfEqualVolumes", 24, 600, 600, false, 3},
                                         CrowdCase{"NeverTheMusic", 24, 1024, 900, true, 7},
                                         CrowdCase{"TwentyThreeAreNotTooMany", 23, 700, 500, false, -1}),
                         [](const auto& row) { return std::string(row.param.name); });

// Outside live mode no positioned sound is updated, but every event still
// ends with the check on running tracks.
TEST_F(SoundManager, InTheFrontEndModeEveryEventStillBoundsTheTracks)
{
    Start(24);
    // Sent before the tracks are played, so the whole crowd builds up outside live mode.
    mBox->HandleEvent(cBoxX::kSetMode, 2, 0, nullptr, 0.0f, false);
    ASSERT_EQ(mBox->GetModeManager().GetMode(), 2);
    std::vector<cTrack*> tracks;
    for (int i = 0; i < 24; ++i)
        tracks.push_back(PlayEvent("fx" + std::to_string(i)));
    tracks[5]->SetVolume(100);
    // Stands for an arbitrary event: it names no track, yet the check at its end finds 24 running
    // and stops the one at 100, which leaves 23.
    mBox->HandleEvent(cBoxX::kViewChanged, 0, 0, nullptr, 0.0f, false);
    EXPECT_FALSE(tracks[5]->IsPlaying());
    EXPECT_EQ(g_pHitMan->NumActiveTracks(), 23);
}

// Percent goes in and a gain out of 1024 is stored: 80 becomes 819.2 and is kept as 819. Reading
// it back gives 819 * 100 / 1024 = 79.98, so 79. The values 50 and 100 survive because they map
// exactly to 512 and 1024.
TEST_F(SoundManager, VolumeEventsSetTheGroupsAndReadBackInPercent)
{
    Start(1);
    mBox->HandleEvent(cBoxX::kMusicVolume, 80, 0, nullptr, 0.0f, false);
    // A single event sets the effects group and the ambient volume, which is why both read 50
    // below.
    mBox->HandleEvent(cBoxX::kEffectsWithAmbientVolume, 50, 0, nullptr, 0.0f, false);
    mBox->HandleEvent(cBoxX::kVoiceVolume, 100, 0, nullptr, 0.0f, false);
    EXPECT_EQ(g_pHitMan->ControlGroup(2)->GetVolume(), 819);
    EXPECT_EQ(mBox->GetGroupVolumePercent(2), 79) << "both conversions truncate";
    EXPECT_EQ(mBox->GetGroupVolumePercent(1), 50);
    EXPECT_EQ(mBox->GetAmbientVolumePercent(), 50);
    EXPECT_EQ(mBox->GetGroupVolumePercent(3), 100);
}

} // namespace
