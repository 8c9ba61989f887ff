#include "audio/system/cVNSndSys.h"
#include "simulation/base/tree/cSimulator.h"
#include "tests/audio/SoundDisc.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{

class SoundSystem : public SoundDisc
{
protected:
    void SetUp() override
    {
        SoundDisc::SetUp();
        ASSERT_NE(cIVNSndSys::CreateInstance(), nullptr);
        mpSystem = static_cast<cVNSndSys*>(_vnSndSys);
    }

    void TearDown() override
    {
        delete mpSystem;
        Globs::pSimulator = nullptr;
        SoundDisc::TearDown();
    }

    cVNSnd* Effect(const char* sample, bool flag = false, float start = -1.0f)
    {
        return static_cast<cVNSnd*>(
            mpSystem->CreateSoundEffect(Id(sample), start == -1.0f ? mClock.seconds : start, flag));
    }

    // An effect at full volume and the pan, played and brought onto its
    // voice: one update asks for its sample, the next plays it and applies
    // its volume; one audio frame hands the levels to the mixer.
    cVNSnd* Sounding(const char* sample, int pan = 512)
    {
        cVNSnd* e = Effect(sample);
        e->SetVolume(1024);
        e->SetPan(pan);
        e->Play();
        mpSystem->Update();
        FinishLoads();
        mpSystem->Update();
        Step(1);
        return e;
    }

    bool Listed(const cVNSnd* effect) const
    {
        for (cVNSnd* e = mpSystem->GetFirstEffect(); e; e = e->GetNext())
        {
            if (e == effect)
                return true;
        }
        return false;
    }

    cVNSndSys* mpSystem = nullptr;
};

struct PanCase
{
    const char* name;
    int pan;
    float left;
    float right;
};

class EffectPans : public SoundSystem, public testing::WithParamInterface<PanCase>
{
};

// Hard right is silence on the left and the whole volume on the right; the
// middle is the whole volume on both sides.
TEST_P(EffectPans, TheMixerHearsThePan)
{
    const PanCase& c = GetParam();
    cVNSnd* e = Sounding("loop", c.pan);
    ASSERT_NE(e->GetVoice(), nullptr);
    float left = 0.0f;
    float right = 0.0f;
    e->getLRVolume(1024, left, right);
    EXPECT_FLOAT_EQ(left, c.left);
    EXPECT_FLOAT_EQ(right, c.right);
    // The device's pan law leaves a trace of under 2 % on the far side of a
    // hard pan.
    const AXPBMIX mix = Levels(e->GetVoice());
    EXPECT_NEAR(mix.left / 32768.0, c.left, 0.02);
    EXPECT_NEAR(mix.right / 32768.0, c.right, 0.02);
    e->Release();
}

INSTANTIATE_TEST_SUITE_P(Pans, EffectPans,
                         testing::Values(PanCase{"HardRight", 1024, 0.0f, 1.0f}, PanCase{"Middle", 512, 1.0f, 1.0f},
                                         PanCase{"HardLeft", 0, 1.0f, 0.0f}),
                         [](const auto& row) { return std::string(row.param.name); });

struct LRCase
{
    const char* name;
    int pan;
    int volume;
    float left;
    float right;
};

class LeftRight : public SoundSystem, public testing::WithParamInterface<LRCase>
{
};

// A pan past the far side comes round with the smaller side's phase turned.
TEST_P(LeftRight, VolumesFollowThePan)
{
    const LRCase& c = GetParam();
    cVNSnd* e = Effect("s1");
    e->SetPan(c.pan);
    float left = 0.0f;
    float right = 0.0f;
    e->getLRVolume(c.volume, left, right);
    e->Release();
    EXPECT_FLOAT_EQ(left, c.left);
    EXPECT_FLOAT_EQ(right, c.right);
}

INSTANTIATE_TEST_SUITE_P(Pans, LeftRight,
                         testing::Values(LRCase{"QuarterRightHalfVolume", 768, 512, 0.25f, 0.5f},
                                         LRCase{"QuarterLeft", 256, 1024, 1.0f, 0.5f},
                                         LRCase{"SilentMiddle", 512, 0, 0.0f, 0.0f},
                                         LRCase{"PastTheRight", 1280, 1024, -0.5f, 1.0f},
                                         LRCase{"PastTheLeft", -256, 1024, 1.0f, -0.5f}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(SoundSystem, AReleasedSoundingEffectFadesOutAndGoesOnTheUpdateAfter)
{
    cVNSnd* e = Sounding("loop");
    ASSERT_NE(e->GetVoice(), nullptr);
    ASSERT_GT(Levels(e->GetVoice()).left, 0);
    EXPECT_EQ(e->Release(), 0);
    ASSERT_TRUE(Listed(e));
    mpSystem->Update();
    ASSERT_TRUE(Listed(e));
    EXPECT_EQ(e->GetCurrentVolume(), 0);
    Step(1);
    EXPECT_EQ(Levels(e->GetVoice()).left, 0);
    EXPECT_EQ(Levels(e->GetVoice()).right, 0);
    mpSystem->Update();
    EXPECT_FALSE(Listed(e));
    EXPECT_EQ(mpSystem->GetFirstEffect(), nullptr);
    FinishLoads();
    EXPECT_EQ(Refs("loop"), 0);
}

TEST_F(SoundSystem, ASilentEffectIsDeletedByItsRelease)
{
    cVNSnd* e = Effect("s1");
    EXPECT_EQ(e->AddRef(), 2);
    EXPECT_EQ(e->Release(), 1);
    EXPECT_TRUE(Listed(e));
    EXPECT_EQ(e->Release(), 0);
    EXPECT_EQ(mpSystem->GetFirstEffect(), nullptr);
}

TEST_F(SoundSystem, ASpeedChangeRepitchesEverySoundingEffectWithinOneUpdate)
{
    cSimulator simulator;
    Globs::pSimulator = &simulator;
    simulator.SetFastForwardEnable(true);
    simulator.SetSpeed(cSimulator::kSpeedNormal);
    ASSERT_FLOAT_EQ(simulator.GetSpeedMultiplier(), 1.0f);
    cVNSnd* a = Sounding("loop");
    cVNSnd* b = Sounding("long");
    const std::uint32_t before[] = {Ratio(a->GetVoice()), Ratio(b->GetVoice())};
    simulator.SetSpeed(cSimulator::kSpeedFast);
    mpSystem->Update();
    EXPECT_NEAR(Ratio(a->GetVoice()), 5.0 * before[0], 20.0);
    EXPECT_NEAR(Ratio(b->GetVoice()), 5.0 * before[1], 20.0);
    simulator.SetSpeed(cSimulator::kSpeedSlow);
    mpSystem->Update();
    EXPECT_NEAR(Ratio(a->GetVoice()), 0.5 * before[0], 4.0);
    a->Stop();
    b->Stop();
    a->Release();
    b->Release();
}

TEST_F(SoundSystem, OutsideAGameEffectsPlayAtTheirOwnPitch)
{
    cVNSnd* e = Sounding("loop");
    ASSERT_NE(e->GetVoice(), nullptr);
    const double own = 32000.0 / 32028.66 * 65536.0;
    EXPECT_NEAR(Ratio(e->GetVoice()), own, 2.0);
    e->Release();
}

struct LateCase
{
    const char* name;
    float late;
    bool plays;
};

class FlaggedLateness : public SoundSystem, public testing::WithParamInterface<LateCase>
{
};

// A flagged effect belongs to its moment: one whose sample would come more
// than 0.2 s after it is given up before its load starts.
TEST_P(FlaggedLateness, AFlaggedEffectPlaysOnTimeOrNever)
{
    const LateCase& c = GetParam();
    cVNSnd* e = Effect("s2", true);
    e->SetVolume(1024);
    e->Play();
    ASSERT_TRUE(e->IsPending());
    mClock.seconds += c.late;
    for (int i = 0; i < 4; ++i)
    {
        mpSystem->Update();
        FinishLoads();
    }
    EXPECT_EQ(e->GetVoice() != nullptr, c.plays);
    EXPECT_EQ(e->IsLoadRequested(), c.plays);
    EXPECT_EQ(_ngcAudioSampleMan.IsLoaded(Id("s2")), c.plays);
    e->Stop();
    e->Release();
}

INSTANTIATE_TEST_SUITE_P(Lateness, FlaggedLateness,
                         testing::Values(LateCase{"OnTime", 0.0f, true}, LateCase{"ATenthLate", 0.1f, true},
                                         LateCase{"ThreeTenthsLate", 0.3f, false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(SoundSystem, OnlyOneSampleLoadsAtATime)
{
    std::vector<cVNSnd*> effects;
    for (const char* sample : {"s3", "s4", "s5"})
    {
        effects.push_back(Effect(sample));
        effects.back()->SetVolume(1024);
        effects.back()->Play();
    }
    for (int update = 1; update <= 3; ++update)
    {
        // Loads stay held back until the update has chosen.
        _pResLoader->PauseLoads();
        mpSystem->Update();
        int requested = 0;
        int loaded = 0;
        for (cVNSnd* e : effects)
        {
            requested += e->IsLoadRequested() ? 1 : 0;
            loaded += _ngcAudioSampleMan.IsLoaded(e->GetSampleId()) ? 1 : 0;
        }
        EXPECT_EQ(requested, update);
        EXPECT_EQ(loaded, update - 1);
        ASSERT_NE(cVNSndSys::g_soundThatIsLoading, nullptr);
        // The one loading is chosen again until its sample is in.
        cVNSnd* loading = cVNSndSys::g_soundThatIsLoading;
        mpSystem->Update();
        EXPECT_EQ(cVNSndSys::g_soundThatIsLoading, loading);
        _pResLoader->UnPauseLoads();
        FinishLoads();
    }
    mpSystem->Update();
    for (cVNSnd* e : effects)
    {
        EXPECT_NE(e->GetVoice(), nullptr);
        e->Stop();
        e->Release();
    }
}

struct GraceCase
{
    const char* name;
    int effects;
    float waited;
    bool givenUp;
};

class LoadGrace : public SoundSystem, public testing::WithParamInterface<GraceCase>
{
};

// How long an effect may wait for its sample shrinks as more wait with it:
// 30 s alone, 4.0 - 0.4 s for each waiting effect below nine, else 0.2 s.
TEST_P(LoadGrace, TheLeastUrgentWaitingEffectIsGivenUpAfterItsGrace)
{
    const GraceCase& c = GetParam();
    std::vector<cVNSnd*> effects;
    for (int i = 0; i < c.effects; ++i)
    {
        effects.push_back(Effect(("s" + std::to_string(i)).c_str()));
        effects.back()->Play();
    }
    mClock.seconds += c.waited;
    _pResLoader->PauseLoads();
    mpSystem->Update();
    // The newest is first in the list: with equal scores it is the one the
    // rule looks at.
    cVNSnd* worst = effects.back();
    EXPECT_EQ(!worst->IsRequested(), c.givenUp);
    for (int i = 0; i + 1 < c.effects; ++i)
        EXPECT_TRUE(effects[i]->IsRequested()) << i;
    _pResLoader->UnPauseLoads();
    FinishLoads();
    for (cVNSnd* e : effects)
        e->Release();
}

INSTANTIATE_TEST_SUITE_P(Grace, LoadGrace,
                         testing::Values(GraceCase{"AloneWithinThirtySeconds", 1, 29.0f, false},
                                         GraceCase{"AlonePastThirtySeconds", 1, 31.0f, true},
                                         GraceCase{"ThreeWithinTwoPointEight", 3, 2.7f, false},
                                         GraceCase{"ThreePastTwoPointEight", 3, 2.9f, true},
                                         GraceCase{"EightWithinZeroPointEight", 8, 0.7f, false},
                                         GraceCase{"EightPastZeroPointEight", 8, 0.9f, true},
                                         GraceCase{"NineWithinAFifth", 9, 0.15f, false},
                                         GraceCase{"NinePastAFifth", 9, 0.25f, true}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(SoundSystem, AnEffectWaitsForItsStartTime)
{
    cVNSnd* e = Effect("s6", false, mClock.seconds + 1.0f);
    e->SetVolume(1024);
    e->Play();
    for (int i = 0; i < 3; ++i)
    {
        mpSystem->Update();
        FinishLoads();
    }
    EXPECT_EQ(e->GetVoice(), nullptr);
    EXPECT_TRUE(e->IsPlaying());
    mClock.seconds += 1.0f;
    mpSystem->Update();
    EXPECT_NE(e->GetVoice(), nullptr);
    e->Stop();
    EXPECT_EQ(e->GetVoice(), nullptr);
    EXPECT_FALSE(e->IsPlaying());
    e->Release();
}

// The pan of an effect set before it had a voice is where it sounds.
TEST_F(SoundSystem, APanSetBeforeThePlayReachesTheVoice)
{
    cVNSnd* e = Sounding("loop", 1024);
    EXPECT_EQ(gpSFX->GetVoice(e->GetVoice()->handle).pan, 126);
    e->Release();
}

TEST_F(SoundSystem, AFadeMovesTheVolumeStepByStepToItsTarget)
{
    cVNSnd* e = Sounding("loop");
    ASSERT_EQ(e->GetCurrentVolume(), 1024);
    e->FadeVolume(1024, 0, 165); // five steps
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i)
    {
        mpSystem->Update();
        seen.push_back(e->GetCurrentVolume());
    }
    EXPECT_EQ(seen, (std::vector<int>{768, 512, 256, 0, 0}));
    e->Release();
}

// A paused effect stands still, also while a fade moves its volume, and
// goes on at the simulation's pace when unpaused.
TEST_F(SoundSystem, APausedEffectStaysStillThroughAFade)
{
    cVNSnd* e = Sounding("loop");
    const std::uint32_t own = Ratio(e->GetVoice());
    e->Pause();
    EXPECT_EQ(Ratio(e->GetVoice()), 0u);
    e->FadeVolume(1024, 512, 100);
    mpSystem->Update();
    EXPECT_LT(e->GetCurrentVolume(), 1024);
    EXPECT_EQ(Ratio(e->GetVoice()), 0u);
    e->Unpause();
    EXPECT_EQ(Ratio(e->GetVoice()), own);
    e->Release();
}

TEST_F(SoundSystem, FreeUnusedSoundsDeletesTheReleasedAndKeepsTheHeld)
{
    cVNSnd* held = Effect("s7");
    cVNSnd* faded = Sounding("loop");
    faded->Release();
    cVNSndSys::FreeUnusedSounds();
    EXPECT_TRUE(Listed(held));
    EXPECT_FALSE(Listed(faded));
    held->Release();
}

// A sound still held when the system goes gives back its voice and sample
// then, and its holder's last release later touches no system.
TEST_F(SoundSystem, ASoundHeldPastTheSystemGivesBackItsVoiceAndSample)
{
    cVNSnd* e = Sounding("loop");
    ASSERT_NE(e->GetVoice(), nullptr);
    delete mpSystem;
    mpSystem = nullptr;
    EXPECT_EQ(_vnSndSys, nullptr);
    EXPECT_EQ(e->GetVoice(), nullptr);
    EXPECT_EQ(Refs("loop"), 0);
    EXPECT_EQ(e->Release(), 0);
}

class Music : public SoundSystem
{
protected:
    cVNMusic* Stream(const char* name)
    {
        return static_cast<cVNMusic*>(mpSystem->CreateAudioStream(Id(name), true, mClock.seconds));
    }
    // The stream the engine plays, by resource id; 0 when none.
    static unsigned int EngineStream()
    {
        for (int i = 0; i < ENgcAudio::kMusicRecords; ++i)
        {
            const NGCStreamInfo& record = _ngcAudio.GetMusicRecord(i);
            if (record.id != -1 && record.handle != -1)
                return static_cast<unsigned int>(record.id);
        }
        return 0;
    }
};

TEST_F(Music, PlayingASecondStreamLeavesTheFirstButSetActiveMusicReplacesIt)
{
    cVNMusic* a = Stream("songA");
    cVNMusic* b = Stream("songB");
    a->Play();
    EXPECT_EQ(mpSystem->GetActiveMusic(), a);
    EXPECT_EQ(EngineStream(), Id("songA"));
    b->Play();
    EXPECT_EQ(mpSystem->GetActiveMusic(), a);
    EXPECT_EQ(EngineStream(), Id("songA"));
    mpSystem->SetActiveMusic(b);
    EXPECT_EQ(mpSystem->GetActiveMusic(), b);
    EXPECT_EQ(EngineStream(), Id("songB"));
    Step(2);
    mpSystem->Update();
    EXPECT_EQ(mpSystem->GetActiveMusic(), b);
    a->Release();
    b->Release();
    EXPECT_EQ(mpSystem->GetActiveMusic(), nullptr);
    EXPECT_EQ(EngineStream(), 0u);
}

// The first update silences whatever the engine still played and brings the
// active stream in again.
TEST_F(Music, AStreamPlayedBeforeTheFirstUpdateKeepsPlaying)
{
    cVNMusic* a = Stream("songA");
    a->Play();
    a->SetVolume(1024);
    // Its first read in: a stream stopped while its first read is on the
    // way holds its slot until the read completes.
    Step(2);
    ASSERT_TRUE(_ngcAudio.IsPlayingMusic());
    ASSERT_EQ(mpSystem->GetStreamStopCountdown(), 1);
    for (int i = 0; i < 4; ++i)
    {
        mpSystem->Update();
        Step(1);
    }
    EXPECT_EQ(mpSystem->GetStreamStopCountdown(), 0);
    EXPECT_EQ(mpSystem->GetActiveMusic(), a);
    EXPECT_TRUE(_ngcAudio.IsPlayingMusic());
    EXPECT_FLOAT_EQ(_ngcAudio.GetMusicVolume(), 1.0f);
    a->Release();
}

struct FadeCase
{
    const char* name;
    int start;
    int target;
    float expected;
};

class MusicFades : public Music, public testing::WithParamInterface<FadeCase>
{
};

TEST_P(MusicFades, TheFadeStepsReachTheTargetOnTheEngineStream)
{
    const FadeCase& c = GetParam();
    cVNMusic* a = Stream("songA");
    mpSystem->SetActiveMusic(a);
    mpSystem->Update();
    a->FadeVolume(c.start, c.target, 330); // ten steps
    EXPECT_EQ(a->GetFadeSteps(), 10);
    for (int i = 0; i < 10; ++i)
    {
        mpSystem->Update();
        Step(1);
    }
    EXPECT_EQ(a->GetFadeSteps(), 0);
    EXPECT_FLOAT_EQ(_ngcAudio.GetMusicVolume(), c.expected);
    a->Release();
}

INSTANTIATE_TEST_SUITE_P(Fades, MusicFades,
                         testing::Values(FadeCase{"In", 0, 1024, 1.0f}, FadeCase{"Out", 1024, 0, 0.0f}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Music, AStreamThatEndsIsNoLongerActive)
{
    cVNMusic* a = static_cast<cVNMusic*>(mpSystem->CreateAudioStream(Id("songA"), true, mClock.seconds));
    mpSystem->SetActiveMusic(a);
    ASSERT_EQ(mpSystem->GetActiveMusic(), a);
    // As when a stream runs out; a first read still on its way holds the
    // stream until it is in.
    _ngcAudio.StopMusic();
    ESleep sleep;
    for (int tries = 0; tries < 1000 && _ngcAudio.IsPlayingMusic(); ++tries)
    {
        Step(1);
        sleep.Sleep(1);
    }
    ASSERT_FALSE(_ngcAudio.IsPlayingMusic());
    mpSystem->Update();
    EXPECT_EQ(mpSystem->GetActiveMusic(), nullptr);
    EXPECT_FALSE(a->IsPlaying());
    a->Release();
}

} // namespace
