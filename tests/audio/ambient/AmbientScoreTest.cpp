// The ambient score's player on the real sound system, its scores on the
// disc and the sounds' generator seeded: which sounds the hours, the
// listener, the weather and the weighted draw let start, once a second, and
// how a started sound is placed, moved, faded and heard from another room.
#include "audio/ambient/AmbientScorePlayer.h"
#include "audio/system/cIVNSndSys.h"
#include "audio/tracks/cHitMan.h"
#include "engine/core/EEngine.h"
#include "engine/formats/audio/ERAmbientScore.h"
#include "simulation/base/tree/IsoHelpers.h"
#include "tests/audio/SoundDisc.h"
#include "tests/audio/manager/FakeAudioGame.h"
#include "tests/support/HeldWeather.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace
{

// A world of 64 by 64 tiles whose rooms are 4 west of x = 20 and 3 east of
// it, and a weather the test sets.
class AmbientGame : public FakeAudioGame
{
public:
    // The size is filled in even when the answer is false, so callers have to go by the return
    // value. Clearing `world` is how a test plays a game with no world loaded.
    bool GetWorldSize(int& width, int& height) override
    {
        width = height = 64;
        return world;
    }
    // The tile grid's y is the world's x.
    int GetRoomIdFromTile(float, float y, int) override { return y < 20.0f ? 4 : 3; }
    WeatherControl* GetWeatherManager() override { return &weather; }

    bool world = true;
    HeldWeather weather;
};

// Plain ints, so that cases can write values such as 200 without narrowing errors; Source and
// Record cut them to bytes. Designated initialisers must follow the order of the fields here. The
// defaults make a sound of kind 1 that is allowed all day, because start and end are equal.
struct SoundBytes
{
    int kind = 1;
    int flags = 0;
    int probability = 100;
    int distance = 40;
    int start = 0;
    int end = 0;
    int direction = 0;
    int spread = 0;
    int speed = 0;
    int volume = 100;
    EVec3 a{0.0f, 0.0f, 0.0f};
    EVec3 b{0.0f, 0.0f, 0.0f};
};

tavsdisc::AmbientSoundSource Source(const SoundBytes& s, std::vector<std::uint32_t> samples)
{
    tavsdisc::AmbientSoundSource source;
    source.first = {s.a.x, s.a.y, s.a.z};
    source.second = {s.b.x, s.b.y, s.b.z};
    // The order is that of the disc's byte record, not of SoundBytes: volume and flags come before
    // the kind. A swap here would still compile and yield a different sound.
    source.bytes = {static_cast<std::uint8_t>(s.volume),   static_cast<std::uint8_t>(s.flags),
                    static_cast<std::uint8_t>(s.kind),     static_cast<std::uint8_t>(s.probability),
                    static_cast<std::uint8_t>(s.distance), static_cast<std::uint8_t>(s.start),
                    static_cast<std::uint8_t>(s.end),      static_cast<std::uint8_t>(s.direction),
                    static_cast<std::uint8_t>(s.spread),   static_cast<std::uint8_t>(s.speed)};
    source.sampleIds = std::move(samples);
    return source;
}

// The record as the player reads it from a score.
ERAmbientSound Record(const SoundBytes& s, int samples = 1)
{
    ERAmbientSound sound;
    sound.mFirst[0] = s.a.x;
    sound.mFirst[1] = s.a.y;
    sound.mFirst[2] = s.a.z;
    sound.mSecond[0] = s.b.x;
    sound.mSecond[1] = s.b.y;
    sound.mSecond[2] = s.b.z;
    sound.mStored = static_cast<std::uint8_t>(s.volume);
    sound.mFlags = static_cast<std::uint8_t>(s.flags);
    sound.mKind = static_cast<std::uint8_t>(s.kind);
    sound.mWeight = static_cast<std::uint8_t>(s.probability);
    // The field is signed, so 200 is stored as -56. The case with a distance past 127 holds only
    // if the hearing test reads the byte back as unsigned.
    sound.mRadius = static_cast<std::int8_t>(s.distance);
    sound.mStart = static_cast<std::uint8_t>(s.start);
    sound.mEnd = static_cast<std::uint8_t>(s.end);
    sound.mDirection = static_cast<std::uint8_t>(s.direction);
    sound.mSpread = static_cast<std::uint8_t>(s.spread);
    // The speed lands in mDistance, while the hearing distance went into mRadius above. Mind the
    // names when adding a field.
    sound.mDistance = static_cast<std::uint8_t>(s.speed);
    // A count of 0 leaves the record with no sample at all, which the last test uses to make Start
    // fail.
    sound.mSampleIds.SetSize(samples);
    for (int i = 0; i < samples; ++i)
        sound.mSampleIds[i] = EResourceManager::CalcId("loop");
    return sound;
}

// Puts extra scores on the sound disc and gives each test its own game and player. The tests
// change process-wide state, namely the two random seeds and _dt, so SetUp saves these and
// TearDown puts them back.
class AmbientScore : public SoundDisc
{
protected:
    // "table": three slots, no minimum; "forced": a minimum of five;
    // "pair": two looping sounds heard everywhere; "never": a kind of 14
    // with a minimum of one.
    void AddFolders(tavsdisc::Disc& disc) override
    {
        // SoundDisc::SetUp calls this after pushing its own folders and before starting audio, so
        // the score folder already exists and can still grow. Only its resources are appended to;
        // adding a folder to the disc here could invalidate the iterator that the lambda uses.
        auto scores = std::find_if(disc.folders.begin(), disc.folders.end(),
                                   [](const tavsdisc::Folder& f) { return f.name == "ambientscores"; });
        ASSERT_NE(scores, disc.folders.end());
        const std::uint32_t loop = Id("loop");
        auto add = [&](const char* name, int minimum, int slots, std::vector<tavsdisc::AmbientSoundSource> sounds) {
            tavsdisc::AmbientScoreSource score;
            score.name = name;
            score.targetCount = static_cast<std::uint8_t>(minimum);
            score.maxSounds = static_cast<std::uint8_t>(slots);
            score.thirdByte = 100;
            score.sounds = std::move(sounds);
            scores->resources.push_back(
                tavsdisc::Resource{tavsdisc::ResourceId(name), tavsdisc::AmbientScoreData(score)});
        };
        add("table", 0, 3, {});
        // The minimum is higher than the number of slots, so it can never be met in full.
        add("forced", 5, 3, {});
        add("pair", 0, 2, {Source(SoundBytes{}, {loop}), Source(SoundBytes{}, {loop})});
        add("never", 1, 2, {Source(SoundBytes{.kind = 14}, {loop}), Source(SoundBytes{.kind = 200}, {loop})});
    }

    void SetUp() override
    {
        // The base must come first: it starts the audio device and swaps in the hand-set clock
        // that the rest builds on.
        SoundDisc::SetUp();
        ASSERT_NE(cIVNSndSys::CreateInstance(), nullptr);
        mSavedSeed = cHitMan::s_randSeed;
        mSavedSimulationSeed = GetSRandSeed();
        mSavedDt = _dt;
    }

    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the player lets go of its sounds while the
        // sound system still exists, and the audio device goes last.
        mPlayer.Shutdown();
        delete _vnSndSys;
        _vnSndSys = nullptr;
        cHitMan::SeedRand(mSavedSeed);
        SetSRandSeed(mSavedSimulationSeed);
        _dt = mSavedDt;
        SoundDisc::TearDown();
    }

    void Load(const char* score)
    {
        // Load answers true even for a score that does not exist, so Initialized is the check that
        // really tells whether the score was found.
        ASSERT_TRUE(mPlayer.Load(score));
        ASSERT_TRUE(mPlayer.Initialized()) << score;
    }

    // Seeds the generator so that its next SRand(n) is `draw`.
    static void SeedDrawing(unsigned int n, unsigned int draw)
    {
        // Searches upwards from seed 1 for one whose first draw is the wanted number. This keeps
        // the tests independent of the generator's formula, at the cost of a short search.
        for (unsigned int seed = 1; seed < 1000000; ++seed)
        {
            cHitMan::SeedRand(seed);
            if (cHitMan::SRand(n) == draw)
            {
                // The trial draw has already advanced the generator, so it is seeded again to make
                // the same number come up for the code under test.
                cHitMan::SeedRand(seed);
                return;
            }
        }
        // Ends only this helper; the calling test goes on with whatever seed was tried last, and
        // is marked as failed.
        FAIL() << "no seed draws " << draw << " of " << n;
    }

    void ListenAt(const EVec3& position) { mPlayer.UpdateListener(0, position, EVec3{0.0f, 1.0f, 0.0f}); }

    AmbientGame mGame;
    AmbientScorePlayer mPlayer;
    unsigned int mSavedSeed = 0;
    unsigned int mSavedSimulationSeed = 0;
    float mSavedDt = 0.0f;
};

TEST_F(AmbientScore, HoursCoverTheirRangeAndOverMidnight)
{
    const ERAmbientSound night = Record({.start = 22, .end = 6});
    const ERAmbientSound day = Record({.start = 6, .end = 22});
    const ERAmbientSound always = Record({.start = 5, .end = 5});
    // The start hour belongs to the range and the end hour does not: at 22.0 night is on and day
    // is off, at 6.0 the other way round. When start is later than end the range wraps, so 23.5
    // passes as after 22 and 2.0 as before 6. Equal hours mean the whole day, not an empty range.
    const struct
    {
        float hour;
        bool night;
        bool day;
    } kCases[] = {{23.5f, true, false}, {2.0f, true, false},  {12.0f, false, true},  {22.0f, true, false},
                  {6.0f, false, true},  {5.99f, true, false}, {21.99f, false, true}, {0.0f, true, false}};
    for (const auto& c : kCases)
    {
        mPlayer.SetCurrentTime(c.hour);
        EXPECT_EQ(mPlayer.SoundRangeCoversCurTime(night), c.night) << c.hour;
        EXPECT_EQ(mPlayer.SoundRangeCoversCurTime(day), c.day) << c.hour;
        EXPECT_TRUE(mPlayer.SoundRangeCoversCurTime(always)) << c.hour;
    }
}

TEST_F(AmbientScore, TheKindSaysWhereAListenerHearsASound)
{
    // The point (13,13) is about 4.24 from (10,10) and is heard within 5, while a distance of
    // exactly 5 is not. A box from 10 to 20 grown by 2 reaches 22, so x = 21.5 is in and 22.5 is
    // out. Flag 4 turns the box into a border: at x = 11 the listener is 1 from a face and hears
    // it, at the centre it is 5 from the nearest side and does not, and outside it is heard
    // however far away.
    const struct
    {
        const char* what;
        SoundBytes sound;
        EVec3 listener;
        bool heard;
    } kCases[] = {
        {"a point within its distance", {.kind = 0, .distance = 5, .a = {10, 10, 0}}, {13, 13, 0}, true},
        {"a point at its distance", {.kind = 0, .distance = 5, .a = {10, 10, 0}}, {15, 10, 0}, false},
        {"everywhere", {.kind = 3}, {500, 500, 0}, true},
        {"the nearest tree, anywhere", {.kind = 5}, {500, 500, 0}, true},
        {"inside a box", {.kind = 2, .distance = 2, .a = {10, 20, 5}, .b = {20, 10, 0}}, {15, 15, 0}, true},
        {"beside a box within the distance",
         {.kind = 4, .distance = 2, .a = {10, 20, 5}, .b = {20, 10, 0}},
         {21.5f, 15, 0},
         true},
        {"beside a box beyond the distance",
         {.kind = 2, .distance = 2, .a = {10, 20, 5}, .b = {20, 10, 0}},
         {22.5f, 15, 0},
         false},
        {"a box does not test height",
         {.kind = 2, .distance = 2, .a = {10, 20, 5}, .b = {20, 10, 0}},
         {15, 15, 99},
         true},
        {"deep inside a bordered box",
         {.kind = 2, .flags = 4, .distance = 2, .a = {10, 20, 5}, .b = {20, 10, 0}},
         {15, 15, 0},
         false},
        {"near the edge of a bordered box",
         {.kind = 2, .flags = 4, .distance = 2, .a = {10, 20, 5}, .b = {20, 10, 0}},
         {11, 15, 0},
         true},
        {"far outside a bordered box",
         {.kind = 6, .flags = 4, .distance = 2, .a = {10, 20, 5}, .b = {20, 10, 0}},
         {99, 15, 0},
         true},
        {"kind 14", {.kind = 14}, {0, 0, 0}, false},
        {"kind 255", {.kind = 255}, {0, 0, 0}, false},
        {"a distance past 127", {.kind = 0, .distance = 200, .a = {0, 0, 0}}, {150, 0, 0}, true},
    };
    for (const auto& c : kCases)
    {
        ListenAt(c.listener);
        EXPECT_EQ(mPlayer.SoundInHearingDistance(Record(c.sound)), c.heard) << c.what;
    }
    // The last case left the listener at x = 150, within 200 of both records placed at the origin.
    // They fall silent only because the count is now 0, whereas kind 1 needs no listener.
    mPlayer.SetListenerCount(0);
    EXPECT_TRUE(mPlayer.SoundInHearingDistance(Record({.kind = 1}))) << "without listeners";
    EXPECT_FALSE(mPlayer.SoundInHearingDistance(Record({.kind = 2, .distance = 200})));
    EXPECT_FALSE(mPlayer.SoundInHearingDistance(Record({.kind = 0, .distance = 200})));
}

TEST_F(AmbientScore, TheWeatherAllowsItsOwnKindsAndSilencesTheShy)
{
    // The cases fit one wind level for each of kinds 6 to 9 and one rain level for each of 10 to
    // 13: kind 6 plays at wind 1 but not at 2, kind 13 at rain 4. Flag 0x10 silences a sound in
    // rain and 0x20 in wind of 3, though not of 2. The last case shows that a rain kind is judged
    // by its level alone, as it plays at rain 1 despite 0x10.
    const struct
    {
        int kind;
        int flags;
        int wind;
        int rain;
        bool allowed;
    } kCases[] = {
        {6, 0, 1, 0, true},    {6, 0, 2, 0, false},    {9, 0, 4, 0, true},    {7, 0, 0, 0, false},
        {10, 0, 0, 1, true},   {10, 0, 0, 0, false},   {13, 0, 0, 4, true},   {12, 0, 3, 1, false},
        {1, 0, 4, 4, true},    {1, 0x10, 0, 1, false}, {1, 0x10, 4, 0, true}, {2, 0x20, 3, 0, false},
        {2, 0x20, 2, 0, true}, {10, 0x10, 0, 1, true},
    };
    for (const auto& c : kCases)
    {
        // Both levels are set for every case, because the weather object keeps what the case
        // before gave it.
        mGame.weather.SetWindLevel(c.wind);
        mGame.weather.SetRainLevel(c.rain);
        EXPECT_EQ(mPlayer.SoundAllowedByWeatherState(Record({.kind = c.kind, .flags = c.flags})), c.allowed)
            << "kind " << c.kind << " flags " << c.flags << " wind " << c.wind << " rain " << c.rain;
    }
}

TEST_F(AmbientScore, TheDrawPicksByTheWeightsOrNothing)
{
    Load("table");
    const ERAmbientSound sounds[] = {Record({.probability = 10}), Record({.probability = 20}),
                                     Record({.probability = 30})};
    // Pointers into the array above, which has to outlive the slots: a slot keeps the record's
    // address, and the check below compares addresses.
    const std::vector<const ERAmbientSound*> candidates = {&sounds[0], &sounds[1], &sounds[2]};
    // The draw is out of 100 and is measured against the running sums 10, 30 and 60, each bound
    // included. So 10 still picks the first and 11 the second, 30 the second and 31 the third, and
    // anything from 61 up picks nothing.
    const struct
    {
        unsigned int draw;
        int picked; // -1: nothing
    } kCases[] = {{0, 0}, {10, 0}, {11, 1}, {30, 1}, {31, 2}, {60, 2}, {61, -1}, {99, -1}};
    for (const auto& c : kCases)
    {
        SeedDrawing(100, c.draw);
        const AmbientSoundPlayer* slot = mPlayer.AddSoundBasedOnProbability(candidates, 60, false);
        if (c.picked < 0)
            EXPECT_EQ(slot, nullptr) << c.draw;
        else
            EXPECT_EQ(slot ? slot->GetRecord() : nullptr, &sounds[c.picked]) << c.draw;
        EXPECT_EQ(mPlayer.GetPlayingCount(), c.picked < 0 ? 0 : 1);
        // Frees the slot, so that the next case counts from zero.
        mPlayer.KillAllAmbientSounds(false);
    }
}

TEST_F(AmbientScore, AForcedDrawOrASumOfAHundredAlwaysStartsOne)
{
    Load("forced");
    const ERAmbientSound small[] = {Record({.probability = 10}), Record({.probability = 20}),
                                    Record({.probability = 30})};
    const ERAmbientSound large[] = {Record({.probability = 40}), Record({.probability = 60})};
    // Unforced, the small weights add up to only 60 and many of these seeds would pick nothing.
    // The large ones reach 100, which leaves no draw without a sound. Each round takes two of the
    // three slots, so they must be emptied before the next.
    for (unsigned int seed = 1; seed <= 300; ++seed)
    {
        cHitMan::SeedRand(seed);
        EXPECT_NE(mPlayer.AddSoundBasedOnProbability({&small[0], &small[1], &small[2]}, 60, true), nullptr) << seed;
        EXPECT_NE(mPlayer.AddSoundBasedOnProbability({&large[0], &large[1]}, 100, false), nullptr) << seed;
        mPlayer.KillAllAmbientSounds(false);
    }
    // Every slot taken, the draw starts nothing.
    for (int i = 0; i < mPlayer.GetSlotCount(); ++i)
        ASSERT_NE(mPlayer.AddNewAmbientSoundPlayer(&large[0]), nullptr);
    // AddNewAmbientSoundPlayer takes a slot even though Start was not called. With weights adding
    // up to 100, the null can only come from the lack of a free slot.
    EXPECT_EQ(mPlayer.AddSoundBasedOnProbability({&large[0], &large[1]}, 100, false), nullptr);
}

TEST_F(AmbientScore, ASelectionPassComesOnceASecond)
{
    Load("pair");
    // The time is set before Start because the first row relies on a pass being due in the very
    // millisecond of the start.
    mClock.seconds = 100.0f;
    mPlayer.Start();
    ASSERT_EQ(mPlayer.GetState(), AmbientScorePlayer::kStarted);
    ListenAt({5, 5, 0});
    const struct
    {
        float seconds;
        int playing;
    } kPasses[] = {
        {100.0f, 1},   // the same millisecond as the start selects
        {100.5f, 1},   // within a second: nothing
        {100.999f, 1}, // 999 ms: still nothing
        {101.0f, 2},   // a second since the pass at the start
        {103.0f, 2},   // every slot taken
    };
    // The passes come on the host's clock: the simulation's generator is
    // left alone, so that a seeded day repeats.
    SetSRandSeed(77);
    // Each pass adds one sound at most, though both are certain candidates. The second is counted
    // from the last pass and not from the last Update: otherwise the call at 100.999 would push
    // the pass at 101.0 back.
    for (const auto& pass : kPasses)
    {
        mClock.seconds = pass.seconds;
        mPlayer.Update();
        EXPECT_EQ(mPlayer.GetPlayingCount(), pass.playing) << pass.seconds;
    }
    EXPECT_EQ(GetSRandSeed(), 77u);
    // Stopped, the slots empty and nothing is selected.
    mPlayer.Stop(false);
    // Two seconds after the last update, so a pass would be due if the player were still running.
    mClock.seconds = 105.0f;
    mPlayer.Update();
    EXPECT_EQ(mPlayer.GetPlayingCount(), 0);
    EXPECT_EQ(mPlayer.GetState(), AmbientScorePlayer::kStopped);
}

TEST_F(AmbientScore, KindsAboveThirteenNeverStart)
{
    Load("never");
    mClock.seconds = 100.0f;
    mPlayer.Start();
    ListenAt({0, 0, 0});
    // Five updates a second apart give a pass each time. The score's minimum of one cannot bring
    // in kinds 14 and 200 either.
    for (int second = 0; second < 5; ++second)
    {
        mClock.seconds = 100.0f + static_cast<float>(second);
        mPlayer.Update();
    }
    EXPECT_EQ(mPlayer.GetPlayingCount(), 0);
}

TEST_F(AmbientScore, AnUnknownScoreLeavesThePlayerUninitialised)
{
    EXPECT_TRUE(mPlayer.Load("no such score"));
    EXPECT_FALSE(mPlayer.Initialized());
    // Start, Update and SetPause must all be harmless on a player without a score, and none of
    // them may move it out of kNone.
    mPlayer.Start();
    EXPECT_EQ(mPlayer.GetState(), AmbientScorePlayer::kNone);
    mPlayer.Update();
    mPlayer.SetPause(true);
    EXPECT_EQ(mPlayer.GetState(), AmbientScorePlayer::kNone);
    EXPECT_EQ(mPlayer.GetSlotCount(), AmbientScorePlayer::kDefaultSlotCount);
}

TEST_F(AmbientScore, PausingPausesEveryPlayingSlot)
{
    Load("pair");
    mPlayer.Start();
    ListenAt({0, 0, 0});
    mPlayer.Update();
    ASSERT_EQ(mPlayer.GetPlayingCount(), 1);
    mPlayer.SetPause(true);
    EXPECT_EQ(mPlayer.GetState(), AmbientScorePlayer::kPaused);
    // A pass would be due by now, with a slot free and the second sound waiting, so a count that
    // stays at 1 shows that the pause holds selection back.
    mClock.seconds += 2.0f;
    mPlayer.Update();
    EXPECT_EQ(mPlayer.GetPlayingCount(), 1) << "no selection while paused";
    mPlayer.SetPause(false);
    EXPECT_EQ(mPlayer.GetState(), AmbientScorePlayer::kStarted);
}

// A sound that follows the listener is at full surround volume but for its
// quarter-hour fades.
TEST_F(AmbientScore, ALoopFadesInAndOutOverAQuarterHour)
{
    Load("table");
    ListenAt({5, 5, 0});
    const ERAmbientSound fading = Record({.kind = 1, .flags = 1, .start = 6, .end = 9});
    // Flag 8 switches the fade off. Run side by side with the fading loop, it shows that the
    // volume changes come from the fade and from nothing else.
    const ERAmbientSound steady = Record({.kind = 1, .flags = 1 | 8, .start = 6, .end = 9});
    AmbientSoundPlayer* slot = mPlayer.AddNewAmbientSoundPlayer(&fading);
    AmbientSoundPlayer* other = mPlayer.AddNewAmbientSoundPlayer(&steady);
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(slot->Start());
    ASSERT_TRUE(other->Start());
    // The fade is linear over 0.25 hours at each end of 6 to 9. At 6.0625 a quarter of it has
    // passed, giving 1024 x 0.25 = 256; at 8.875 half of it is left, giving 512. Both ends are
    // silent.
    const struct
    {
        float hour;
        int volume;
    } kCases[] = {{6.25f, 1024}, {6.0625f, 256}, {6.0f, 0}, {7.5f, 1024}, {8.875f, 512}, {9.0f, 0}};
    for (const auto& c : kCases)
    {
        mPlayer.SetCurrentTime(c.hour);
        slot->Update();
        other->Update();
        EXPECT_EQ(slot->GetVolume(), c.volume) << c.hour;
        EXPECT_EQ(other->GetVolume(), 1024) << "no fade, " << c.hour;
        EXPECT_EQ(slot->GetPan(), 512) << c.hour;
    }
    // The record, the score and the player scale what the sound is given.
    mPlayer.SetVolume(512);
    mPlayer.SetCurrentTime(7.0f);
    slot->Update();
    // At 7.0 no fade applies, so the slot stands at 1024. The record's volume of 100 leaves that
    // whole and the player's 512 halves it.
    EXPECT_EQ(slot->GetSound()->GetVolume(), 512);
}

TEST_F(AmbientScore, ASoundInAnotherRoomIsHeardAtFortyFivePercent)
{
    Load("table");
    // Flag 2 makes the sound remember its room, here 3 because x = 25 lies east of 20. Its twin
    // without the flag has room -1 and serves as the measure of the volume at the same distance.
    const ERAmbientSound tracked = Record({.kind = 0, .flags = 2, .distance = 40, .a = {25, 5, 0}});
    const ERAmbientSound untracked = Record({.kind = 0, .distance = 40, .a = {25, 5, 0}});
    ListenAt({5, 5, 0});
    ASSERT_EQ(mPlayer.GetListeners()[0].room, 4);
    AmbientSoundPlayer* inRoom3 = mPlayer.AddNewAmbientSoundPlayer(&tracked);
    AmbientSoundPlayer* plain = mPlayer.AddNewAmbientSoundPlayer(&untracked);
    ASSERT_TRUE(inRoom3->Start());
    ASSERT_TRUE(plain->Start());
    EXPECT_EQ(inRoom3->GetRoom(), 3);
    EXPECT_EQ(plain->GetRoom(), -1);
    const int full = plain->GetVolume();
    ASSERT_GT(full, 0);
    // The expected value is cut to an int the same way as the volume, since rounding could put it
    // one off.
    EXPECT_EQ(inRoom3->GetVolume(), static_cast<int>(static_cast<float>(full) * 0.45f));
    // From room 3 itself, and from where the listener hears it as loud.
    ListenAt({45, 5, 0});
    // x = 45 is 20 tiles from the sound, just as x = 5 was, so distance cannot explain a change.
    // Only the room differs, and the two sounds must now be equally loud.
    ASSERT_EQ(mPlayer.GetListeners()[0].room, 3);
    inRoom3->Update();
    plain->Update();
    EXPECT_EQ(inRoom3->GetVolume(), plain->GetVolume());
}

TEST_F(AmbientScore, TheListenersRoomIsNoneWithoutAWorldAndZeroOutsideIt)
{
    // The world runs from 0 up to but not including 64 on both axes: 63.5 is inside, 64 and -1 are
    // outside and give 0. Having no world gives -1, so the two situations can be told apart.
    const struct
    {
        bool world;
        EVec3 at;
        int room;
    } kCases[] = {{true, {5, 5, 0}, 4},  {true, {30, 63.5f, 0}, 3}, {true, {-1, 5, 0}, 0},
                  {true, {5, 64, 0}, 0}, {true, {64, 5, 0}, 0},     {false, {5, 5, 0}, -1}};
    for (const auto& c : kCases)
    {
        mGame.world = c.world;
        ListenAt(c.at);
        EXPECT_EQ(mPlayer.GetListeners()[0].room, c.room) << c.at.x << ", " << c.at.y;
    }
}

TEST_F(AmbientScore, AMovingSoundGoesItsWayAtItsSpeed)
{
    Load("table");
    ListenAt({5, 5, 0});
    const ERAmbientSound moving = Record({.kind = 0, .distance = 40, .direction = 64, .speed = 15, .a = {8, 8, 0}});
    AmbientSoundPlayer* slot = mPlayer.AddNewAmbientSoundPlayer(&moving);
    ASSERT_TRUE(slot->Start());
    // trunc(64 x 360 / 255) = 90 degrees.
    EXPECT_NEAR(slot->GetVelocityX(), 0.0f, 1e-5f);
    // The speed byte counts tenths of a tile a second: 15 becomes 1.5.
    EXPECT_FLOAT_EQ(slot->GetVelocityY(), 1.5f);
    // Movement goes by the frame time and not by the hand-set clock. Two updates of 0.5 s at 1.5
    // carry the sound from y = 8 to 9.5.
    _dt = 0.5f;
    slot->Update();
    slot->Update();
    EXPECT_NEAR(slot->GetPosition().x, 8.0f, 1e-5f);
    EXPECT_FLOAT_EQ(slot->GetPosition().y, 9.5f);
    // A spread turns it by up to as many degrees either way.
    const ERAmbientSound spread = Record({.kind = 0, .direction = 64, .spread = 10, .speed = 10});
    for (unsigned int seed = 1; seed <= 50; ++seed)
    {
        cHitMan::SeedRand(seed);
        AmbientSoundPlayer* turned = mPlayer.AddNewAmbientSoundPlayer(&spread);
        ASSERT_TRUE(turned->Start());
        // The speed must not be 0 here, or the velocity would have no direction to measure. The
        // small margin in the checks allows for float rounding at exactly 80 and 100 degrees.
        const float degrees = std::atan2(turned->GetVelocityY(), turned->GetVelocityX()) * 180.0f / 3.14159265f;
        EXPECT_GE(degrees, 80.0f - 1e-3f) << seed;
        EXPECT_LE(degrees, 100.0f + 1e-3f) << seed;
        mPlayer.KillAllAmbientSounds(false);
    }
}

TEST_F(AmbientScore, ASoundIsPlacedByItsKind)
{
    Load("table");
    // The corners are given with the larger y first, so the box spans 10 to 40 in x, 10 to 30 in y
    // and 0 to 5 in z.
    const ERAmbientSound box = Record({.kind = 2, .distance = 3, .a = {10, 30, 5}, .b = {40, 10, 0}});
    const ERAmbientSound nearby = Record({.kind = 3, .distance = 4});
    const ERAmbientSound loopInBox = Record({.kind = 4, .flags = 1, .a = {10, 30, 5}, .b = {40, 10, 0}});
    const ERAmbientSound border = Record({.kind = 2, .flags = 1 | 4, .a = {10, 30, 5}, .b = {40, 10, 0}});
    ListenAt({8, 20, 2});
    for (unsigned int seed = 1; seed <= 20; ++seed)
    {
        cHitMan::SeedRand(seed);
        AmbientSoundPlayer* inBox = mPlayer.AddNewAmbientSoundPlayer(&box);
        AmbientSoundPlayer* nearListener = mPlayer.AddNewAmbientSoundPlayer(&nearby);
        ASSERT_TRUE(inBox->Start());
        ASSERT_TRUE(nearListener->Start());
        // The part of the box within 3 of the listener, at height 10.
        const EVec3 at = inBox->GetPosition();
        // The listener at (8,20) reaches 5 to 11 in x and 17 to 23 in y. Cut with the box, that
        // leaves 10 to 11 and 17 to 23.
        EXPECT_GE(at.x, 10.0f);
        EXPECT_LE(at.x, 11.0f);
        EXPECT_GE(at.y, 17.0f);
        EXPECT_LE(at.y, 23.0f);
        EXPECT_EQ(at.z, 10.0f);
        const EVec3 offset = nearListener->GetPosition() - EVec3{8, 20, 2};
        // Each axis is bounded by itself, so the sound falls within a cube around the listener and
        // may be farther away than 4 in a straight line.
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_LE(std::fabs(offset[axis]), 4.0f) << axis;
        mPlayer.KillAllAmbientSounds(false);
    }
    // A loop in a box is at the box's point nearest to the listener, as
    // the listener moves.
    AmbientSoundPlayer* loop = mPlayer.AddNewAmbientSoundPlayer(&loopInBox);
    ASSERT_TRUE(loop->Start());
    // Each coordinate is clamped to the box: x = 8 is raised to 10, while 20 and 2 are already
    // inside and stay. After the move below, all three are above the box and come down to 40, 30
    // and 5.
    EXPECT_EQ(loop->GetPosition(), (EVec3{10, 20, 2}));
    ListenAt({50, 40, 9});
    loop->Update();
    EXPECT_EQ(loop->GetPosition(), (EVec3{40, 30, 5}));
    mPlayer.KillAllAmbientSounds(false);
    // On the border: the listener's place outside, the nearest face inside.
    AmbientSoundPlayer* edge = mPlayer.AddNewAmbientSoundPlayer(&border);
    ListenAt({50, 20, 2});
    ASSERT_TRUE(edge->Start());
    EXPECT_EQ(edge->GetPosition(), (EVec3{50, 20, 2}));
    // The box's floor is at 0, so its top face stands for both.
    ListenAt({37, 20, 0.5f});
    // The nearest face wins and only its coordinate changes. From (37,20,0.5) the side at x = 40
    // is 3 away, closer than the top at 4.5.
    edge->Update();
    EXPECT_EQ(edge->GetPosition(), (EVec3{40, 20, 0.5f}));
    // Here the side at y = 10 is nearest, 2 away. In the last step the top is, 1 above the
    // listener, so z alone moves to 5.
    ListenAt({20, 12, 0.5f});
    edge->Update();
    EXPECT_EQ(edge->GetPosition(), (EVec3{20, 10, 0.5f}));
    ListenAt({20, 20, 4.0f});
    edge->Update();
    EXPECT_EQ(edge->GetPosition(), (EVec3{20, 20, 5.0f}));
}

TEST_F(AmbientScore, ARecordWithoutSamplesNeverStarts)
{
    Load("table");
    const ERAmbientSound silent = Record({}, 0);
    AmbientSoundPlayer* slot = mPlayer.AddNewAmbientSoundPlayer(&silent);
    // A slot is handed out without a look at the samples. The lack of them shows only at Start,
    // which fails, creates no sound and leaves the slot finished.
    ASSERT_NE(slot, nullptr);
    EXPECT_FALSE(slot->Start());
    EXPECT_EQ(slot->GetSound(), nullptr);
    EXPECT_TRUE(slot->IsFinished());
}

} // namespace
