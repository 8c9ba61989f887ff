/*
 * Exercises the reserve, preload, play and release operations of SyncAudio on a sound disc whose
 * loader and audio clock the tests step by hand. Every call goes through Try, which returns 1, 0
 * or -1; after a -1, GetErrorCode gives the reason. Tests that expect sound reserve a pair first,
 * then call Ready to preload a sample and wait for it, and only then play. What is still held is
 * judged from the channels, the tracking slots and the disc's reference counts.
 */
#include "audio/system/SyncAudio.h"
#include "audio/system/SoundSettings.h"
#include "tests/audio/SoundDisc.h"

#include <algorithm>
#include <memory>

namespace
{

using Audio::SyncAudio;

class Settings : public SoundSettings
{
public:
    bool IsSoundEnabled() const override { return enabled; }
    int GetEffectsVolume() const override { return volume; }
    bool enabled = true;
    int volume = 100;
};

class Sync : public SoundDisc
{
protected:
    void SetUp() override
    {
        SoundDisc::SetUp();
        SoundSettings::Set(&mSettings);
        mpSync = std::make_unique<SyncAudio>();
    }

    void TearDown() override
    {
        // SyncAudio goes first, while settings, loader and disc still exist, and FinishLoads lets
        // pending loader work end before the base fixture goes. The settings pointer is cleared
        // because mSettings dies with this fixture object, and googletest builds a new one for
        // each test.
        mpSync.reset();
        SoundSettings::Set(nullptr);
        FinishLoads();
        SoundDisc::TearDown();
    }

    // pair works both ways: a reservation writes the number it gave, or -1 when refused, while
    // play and release read it.
    int Try(short operation, unsigned int sample, short tag, short& pair)
    {
        return mpSync->TrySyncAudio(operation, static_cast<int>(sample), tag, pair);
    }
    int Try(short operation, unsigned int sample, short tag = 1)
    {
        short pair = 0;
        return Try(operation, sample, tag, pair);
    }
    // Preloads and waits for the loader, as a tree asks again each tick.
    void Ready(unsigned int sample)
    {
        // An ASSERT in a helper ends only the helper, so the calling test runs on after a failure
        // here. Before FinishLoads the same question may still get 0.
        ASSERT_EQ(Try(SyncAudio::kPreload, sample), 1);
        FinishLoads();
        ASSERT_EQ(Try(SyncAudio::kIsLoaded, sample), 1);
    }
    int SlotsOf(unsigned int sample) const
    {
        int n = 0;
        for (int i = 0; i < SyncAudio::kSamples; ++i)
            n += mpSync->GetSample(i).id == sample ? 1 : 0;
        return n;
    }
    int VoicesHeld() const
    {
        int n = 0;
        for (int i = 0; i < SyncAudio::kChannels; ++i)
            n += mpSync->GetChannel(i).voice ? 1 : 0;
        return n;
    }

    Settings mSettings;
    std::unique_ptr<SyncAudio> mpSync;
};

// One call and its expected answer. Result 1 with error 0 marks a request that finds nothing to do
// and still succeeds.
struct Refusal
{
    const char* name;
    short operation;
    const char* sample; // null: id 0
    short tag;
    short pair;
    int result;
    int error;
};

class SyncRefusals : public Sync, public testing::WithParamInterface<Refusal>
{
};

TEST_P(SyncRefusals, EachOperationAnswersWithItsCode)
{
    const Refusal& c = GetParam();
    short pair = c.pair;
    const unsigned int id = c.sample ? Id(c.sample) : 0;
    EXPECT_EQ(Try(c.operation, id, c.tag, pair), c.result);
    EXPECT_EQ(mpSync->GetErrorCode(), c.error);
    // The code is told once.
    EXPECT_EQ(mpSync->GetErrorCode(), 0);
    EXPECT_EQ(VoicesHeld(), 0);
}

// The codes also show the order of the checks. s1 is not preloaded in either play row, yet pair -1
// answers 105, and only pair 0 gets as far as 106. Likewise sample 0 answers 104, not 106. Row
// names become test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Operations, SyncRefusals,
                         testing::Values(Refusal{"ReserveWithoutATag", 0, nullptr, 0, 0, -1, 51},
                                         Refusal{"PreloadSampleZero", 1, nullptr, 1, 0, -1, 104},
                                         Refusal{"AskLoadedOfANeverPreloadedSample", 2, "s1", 1, 0, -1, 106},
                                         Refusal{"PlayOnPairMinusOne", 3, "s1", 1, -1, -1, 105},
                                         Refusal{"PlaySampleZero", 3, nullptr, 1, 0, -1, 104},
                                         Refusal{"PlayANeverPreloadedSample", 3, "s1", 1, 0, -1, 106},
                                         Refusal{"ReleaseSampleZero", 4, nullptr, 1, 0, -1, 104},
                                         Refusal{"ReleaseANeverPreloadedSample", 4, "s1", 1, 0, 1, 0},
                                         Refusal{"ReleasePairMinusOne", 5, nullptr, 1, -1, -1, 105},
                                         Refusal{"ReleaseAnUnreservedPair", 5, nullptr, 1, 2, 1, 0},
                                         Refusal{"AnUnknownOperation", 9, "s1", 1, 0, 1, 0}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Sync, SixPairsAreReservedInOrderAndTheSeventhIsRefused)
{
    for (short i = 0; i < SyncAudio::kPairs; ++i)
    {
        // 99 is no valid pair, so finding i afterwards proves that the call wrote it.
        short pair = 99;
        ASSERT_EQ(Try(SyncAudio::kReserve, 0, static_cast<short>(10 + i), pair), 1);
        EXPECT_EQ(pair, i);
    }
    EXPECT_EQ(VoicesHeld(), SyncAudio::kChannels);
    short pair = 99;
    EXPECT_EQ(Try(SyncAudio::kReserve, 0, 20, pair), -1);
    EXPECT_EQ(pair, -1);
    EXPECT_EQ(mpSync->GetErrorCode(), 102);

    // The fourth reservation's pair goes back whole and is the next one had.
    pair = 3;
    // Pair n owns channels 2n and 2n + 1, so pair 3 gives back channels 6 and 7. It was reserved
    // with tag 13 but is released with tag 0: the pair number alone decides.
    EXPECT_EQ(Try(SyncAudio::kReleaseChannel, 0, 0, pair), 1);
    EXPECT_EQ(mpSync->GetChannel(6).voice, nullptr);
    EXPECT_EQ(mpSync->GetChannel(7).voice, nullptr);
    EXPECT_EQ(VoicesHeld(), SyncAudio::kChannels - 2);
    pair = 99;
    EXPECT_EQ(Try(SyncAudio::kReserve, 0, 21, pair), 1);
    EXPECT_EQ(pair, 3);
}

TEST_F(Sync, APreloadIsLoadedOnlyOnceTheLoaderHasItAndReferencesAreCounted)
{
    const unsigned int id = Id("s2");
    // The loader thread is held so that the sample is still on its way.
    _pResLoader->PauseLoads();
    ASSERT_EQ(Try(SyncAudio::kPreload, id), 1);
    ASSERT_EQ(Try(SyncAudio::kPreload, id), 1);
    EXPECT_EQ(SlotsOf(id), 1);
    EXPECT_EQ(Try(SyncAudio::kIsLoaded, id), 0);
    _pResLoader->UnPauseLoads();
    FinishLoads();
    EXPECT_EQ(Try(SyncAudio::kIsLoaded, id), 1);
    // Two preloads make one resource reference: the tracking entry counts its users itself and
    // holds the sample once.
    EXPECT_EQ(Refs("s2"), 1);

    // This release takes the entry's count from 2 to 1, so entry and data stay. The next one takes
    // it to 0 and drops both, after which the id is as unknown as one never preloaded, hence -1
    // and 106.
    EXPECT_EQ(Try(SyncAudio::kReleaseSample, id), 1);
    EXPECT_EQ(SlotsOf(id), 1);
    EXPECT_EQ(Try(SyncAudio::kIsLoaded, id), 1);
    EXPECT_EQ(Try(SyncAudio::kReleaseSample, id), 1);
    EXPECT_EQ(SlotsOf(id), 0);
    FinishLoads();
    EXPECT_EQ(Refs("s2"), 0);
    EXPECT_EQ(Try(SyncAudio::kIsLoaded, id), -1);
    EXPECT_EQ(mpSync->GetErrorCode(), 106);
}

TEST_F(Sync, TheThirteenthSampleFindsNoTrackingEntry)
{
    // s0 to s9 with long and loop fill all twelve entries. A preload takes its entry at once, so
    // the limit is reached without waiting for the loader.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(Try(SyncAudio::kPreload, Id(("s" + std::to_string(i)).c_str())), 1);
    ASSERT_EQ(Try(SyncAudio::kPreload, Id("long")), 1);
    ASSERT_EQ(Try(SyncAudio::kPreload, Id("loop")), 1);
    EXPECT_EQ(Try(SyncAudio::kPreload, 12345), -1);
    EXPECT_EQ(mpSync->GetErrorCode(), 103);
}

// A whole tree's round: reserve, preload, wait, play, release; every voice,
// slot and reference comes back.
TEST_F(Sync, ARoundTripReturnsEverything)
{
    const unsigned int id = Id("long");
    short pair = -1;
    ASSERT_EQ(Try(SyncAudio::kReserve, 0, 7, pair), 1);
    Ready(id);
    ASSERT_EQ(Try(SyncAudio::kPlay, id, 7, pair), 1);
    EXPECT_TRUE(mpSync->GetChannel(2 * pair).bound);
    EXPECT_FALSE(mpSync->GetChannel(2 * pair + 1).bound);
    EXPECT_EQ(Refs("long"), 2); // the preload's and the voice's
    // Playing again rebinds the same voice.
    ASSERT_EQ(Try(SyncAudio::kPlay, id, 7, pair), 1);
    EXPECT_EQ(Refs("long"), 2);

    // A pair past the last is no channel: nothing is bound for it.
    short beyond = SyncAudio::kPairs;
    EXPECT_EQ(Try(SyncAudio::kPlay, id, 7, beyond), 1);
    EXPECT_EQ(Refs("long"), 2);

    // The sample is released while its voice is still bound. The voice has its own reference, so
    // the count can reach 0 only after the channel is released too.
    EXPECT_EQ(Try(SyncAudio::kReleaseSample, id), 1);
    EXPECT_EQ(Try(SyncAudio::kReleaseChannel, 0, 7, pair), 1);
    EXPECT_EQ(VoicesHeld(), 0);
    EXPECT_EQ(SlotsOf(id), 0);
    FinishLoads();
    EXPECT_EQ(Refs("long"), 0);
    // The tracking entry is free again: six more reservations succeed.
    for (short i = 0; i < SyncAudio::kPairs; ++i)
        ASSERT_EQ(Try(SyncAudio::kReserve, 0, 1, pair), 1);
}

struct Setting
{
    const char* name;
    bool enabled;
    int volume;
    bool bound;
    int voiceVolume; // the player's byte, 0..127
};

class SyncSettings : public Sync, public testing::WithParamInterface<Setting>
{
};

// Switched off, a play does nothing and still succeeds; the effects volume
// scales the voice.
TEST_P(SyncSettings, APlayFollowsTheSoundSettings)
{
    const Setting& c = GetParam();
    mSettings.enabled = c.enabled;
    mSettings.volume = c.volume;
    const unsigned int id = Id("loop");
    short pair = -1;
    ASSERT_EQ(Try(SyncAudio::kReserve, 0, 3, pair), 1);
    Ready(id);
    EXPECT_EQ(Try(SyncAudio::kPlay, id, 3, pair), 1);
    const Audio::SyncSoundChannel& channel = mpSync->GetChannel(2 * pair);
    EXPECT_EQ(channel.bound, c.bound);
    if (c.bound)
    {
        // The percentage is scaled to the byte: 100 gives 127, and 50 gives 50 * 127 / 100 = 63.5,
        // cut to 63.
        EXPECT_EQ(gpSFX->GetVoice(channel.voice->handle).volume, c.voiceVolume);
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, SyncSettings,
                         testing::Values(Setting{"SoundOff", false, 100, false, 0},
                                         Setting{"FullVolume", true, 100, true, 127},
                                         Setting{"HalfVolume", true, 50, true, 63}),
                         [](const auto& row) { return std::string(row.param.name); });

// Played at a chosen audio frame, the sample is heard in the mix from that
// frame on and not before.
TEST_F(Sync, ASynchronisedSampleIsHeardFromTheFrameItPlaysAt)
{
    const unsigned int id = Id("long");
    short pair = -1;
    ASSERT_EQ(Try(SyncAudio::kReserve, 0, 5, pair), 1);
    Ready(id);
    constexpr int kSilentFrames = 20;
    Step(kSilentFrames);
    ASSERT_EQ(Try(SyncAudio::kPlay, id, 5, pair), 1);
    Step(10);
    const std::vector<std::int16_t> heard = Left();
    const std::size_t from = kSilentFrames * AI_FRAME_SAMPLES;
    // The iterators below reach 30 frames into the recording and would run past the end of a
    // shorter one.
    ASSERT_GE(heard.size(), from + 10 * AI_FRAME_SAMPLES);
    EXPECT_TRUE(std::all_of(heard.begin(), heard.begin() + static_cast<std::ptrdiff_t>(from),
                            [](std::int16_t s) { return s == 0; }));
    // Each frame after the play carries the tone.
    for (int frame = 0; frame < 10; ++frame)
    {
        const auto begin = heard.begin() + static_cast<std::ptrdiff_t>(from + frame * AI_FRAME_SAMPLES);
        // A tone crosses zero, so single samples may be 0; one nonzero sample shows that the frame
        // is not silent.
        EXPECT_TRUE(std::any_of(begin, begin + AI_FRAME_SAMPLES, [](std::int16_t s) { return s != 0; }))
            << "frame " << frame;
    }
}

} // namespace
