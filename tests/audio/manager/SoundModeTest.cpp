// The sound modes on the real front end and manager with the engine's music
// stream on the mixer, its clock stepped by hand: the music fades of the
// mode changes, the loading screen's swap of the effects volume, the effects
// fade that ends in silence, and the front-end and create-a-person streams.
#include "audio/ambient/AmbientScorePlayer.h"
#include "audio/ambient/AmbientSoundPlayer.h"
#include "audio/front/cSoundPlayer.h"
#include "audio/manager/cBoxX.h"
#include "audio/tracks/cHitMan.h"
#include "engine/console/audio/ENgcAudio.h"
#include "engine/core/EEngine.h"
#include "tests/audio/SoundDisc.h"
#include "tests/audio/manager/FakeAudioGame.h"

#include <algorithm>
#include <memory>
#include <string>

namespace
{

class SoundModes : public SoundDisc
{
protected:
    void AddFolders(tavsdisc::Disc& disc) override
    {
        auto streams = std::find_if(disc.folders.begin(), disc.folders.end(),
                                    [](const tavsdisc::Folder& f) { return f.name == "audiostreams"; });
        ASSERT_NE(streams, disc.folders.end());
        for (const char* name : {"mu_Theme", "mu_MAK01", "mu_MAK02"})
            streams->resources.push_back(SoundResource(name, EncodedTone(200000, kStreamRate, true)));
    }

    void SetUp() override
    {
        SoundDisc::SetUp();
        mpPlayer = std::make_unique<Audio::cSoundPlayer>();
        mpPlayer->Initialize();
        ASSERT_NE(g_pBoxX, nullptr);
    }

    void TearDown() override
    {
        _ngcAudio.StopMusic();
        mpPlayer->Shutdown();
        mpPlayer.reset();
        SoundDisc::TearDown();
    }

    cSoundModeManager& Modes() { return g_pBoxX->GetModeManager(); }
    // The mode manager's part of a frame, then the audio clock.
    void Frame()
    {
        g_pBoxX->UpdateGameMode();
        Step(1);
    }
    // A stream's first read must be in before it counts as playing.
    void StartFrontEndMusic()
    {
        mpPlayer->SetGameMode(snd::kModeFrontEnd);
        g_pBoxX->UpdateGameMode();
        Step(2);
        ASSERT_TRUE(_ngcAudio.IsPlayingMusic());
        ASSERT_EQ(_ngcAudio.GetMusicRecord(0).id, static_cast<int>(Id("mu_Theme")));
    }
    static int Group(int group) { return g_pHitMan->ControlGroup(group)->GetVolume(); }
    // The engine bends the requested stream volume.
    static float Heard(float requested) { return requested * (1.0f + (1.0f - requested) * (1.0f - requested)); }

    FakeAudioGame mGame;
    std::unique_ptr<Audio::cSoundPlayer> mpPlayer;
};

struct MusicFadeCase
{
    const char* name;
    snd::eMode to;
    // 0: no second change.
    int then;
    int thenAfter;
    int stopsOnFrame;
    // Silence stops the stream without finishing the fade.
    bool fadeLeftOver = false;
};

class SoundModeMusicFades : public SoundModes, public testing::WithParamInterface<MusicFadeCase>
{
};

TEST_P(SoundModeMusicFades, TheFrontEndMusicEndsOnItsFrame)
{
    const MusicFadeCase& c = GetParam();
    StartFrontEndMusic();
    mpPlayer->SetGameMode(c.to);
    int frame = 0;
    while (frame < 200 && _ngcAudio.IsPlayingMusic())
    {
        if (c.then != 0 && frame == c.thenAfter)
        {
            mpPlayer->SetGameMode(static_cast<snd::eMode>(c.then));
            // The engine lets a stopped stream go on its next audio frame.
            Step(1);
            break;
        }
        Frame();
        ++frame;
        if (frame == c.stopsOnFrame - 1)
        {
            EXPECT_TRUE(_ngcAudio.IsPlayingMusic()) << "one frame before";
        }
    }
    EXPECT_EQ(frame, c.stopsOnFrame);
    EXPECT_FALSE(_ngcAudio.IsPlayingMusic());
    EXPECT_EQ(Modes().IsFadingMusic(), c.fadeLeftOver);
}

// From full volume at 20/1024 a frame the level is 4/1024 after 51 frames.
INSTANTIATE_TEST_SUITE_P(SoundModes, SoundModeMusicFades,
                         testing::Values(MusicFadeCase{"IntoLiveFades", snd::kModeLive, 0, 0, 52},
                                         MusicFadeCase{"IntoTheLoadingScreenFades", snd::kModeLoading, 0, 0, 52},
                                         MusicFadeCase{"IntoSilenceStopsOnTheFirstFrame", snd::kModeSilenced, 0, 0, 1,
                                                       true},
                                         MusicFadeCase{"TheLoadingScreenDuringTheFadeStopsAtOnce", snd::kModeLive,
                                                       snd::kModeLoading, 10, 10}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(SoundModes, AFadeStepsTheStreamDownFromFull)
{
    StartFrontEndMusic();
    mpPlayer->SetGameMode(snd::kModeLive);
    Frame();
    EXPECT_FLOAT_EQ(_ngcAudio.GetMusicVolume(), Heard(1.0f - 20.0f / 1024.0f));
}

TEST_F(SoundModes, WithTheMusicSettingAtZeroNoFrontEndMusicStarts)
{
    mpPlayer->SetMusicVolume(0);
    mpPlayer->SetGameMode(snd::kModeFrontEnd);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_FALSE(_ngcAudio.IsPlayingMusic());
}

TEST_F(SoundModes, TheLoadingScreenPlaysEffectsAtTheMusicVolume)
{
    mpPlayer->SetSFXVolume(80);
    mpPlayer->SetMusicVolume(40);
    mpPlayer->SetGameMode(snd::kModeLive);
    mpPlayer->SetGameMode(snd::kModeLoading);
    EXPECT_EQ(mGame.GetVolume(AudioGameServices::kEffectsVolume), 40);
    EXPECT_EQ(mGame.GetVolume(AudioGameServices::kAmbientVolume), 40);
    Frame();
    EXPECT_EQ(Group(cBoxX::kEffectsGroup), 40 * 1024 / 100);
    EXPECT_EQ(g_pBoxX->GetAmbientScoreVolume(), 40 * 1024 / 100);
    mpPlayer->SetGameMode(snd::kModeLive);
    EXPECT_EQ(mGame.GetVolume(AudioGameServices::kEffectsVolume), 80);
    EXPECT_EQ(mGame.GetVolume(AudioGameServices::kAmbientVolume), 80);
    Frame();
    EXPECT_EQ(Group(cBoxX::kEffectsGroup), 80 * 1024 / 100);
}

TEST_F(SoundModes, AnEffectsFadeEndsInSilenceAndStopsEverything)
{
    mGame.house = true;
    mpPlayer->SetGameMode(snd::kModeLive);
    mGame.SetVolume(AudioGameServices::kVoiceVolume, 50);
    mGame.SetVolume(AudioGameServices::kAmbientVolume, 0);
    Frame();
    ASSERT_EQ(Group(cBoxX::kEffectsGroup), 1024);
    ASSERT_EQ(Group(cBoxX::kVoiceGroup), 512);
    ASSERT_EQ(g_pBoxX->GetAmbientScoreVolume(), 0);
    const AmbientScorePlayer* score = g_pBoxX->GetAmbientScorePlayer();
    ASSERT_EQ(score->GetState(), AmbientScorePlayer::kStarted);
    Modes().FadeOutSFX(32);
    for (int i = 1; i < 32; ++i)
        Frame();
    EXPECT_TRUE(Modes().IsFadingSFX());
    EXPECT_EQ(Group(cBoxX::kEffectsGroup), 32);
    EXPECT_EQ(Group(cBoxX::kVoiceGroup), 0);
    EXPECT_EQ(score->GetState(), AmbientScorePlayer::kStarted);
    Frame();
    EXPECT_FALSE(Modes().IsFadingSFX());
    EXPECT_EQ(Group(cBoxX::kEffectsGroup), 0);
    EXPECT_EQ(score->GetState(), AmbientScorePlayer::kStopped) << "everything stopped";
    // The options take the groups back on the next frame.
    Frame();
    EXPECT_EQ(Group(cBoxX::kEffectsGroup), 1024);
    EXPECT_EQ(Group(cBoxX::kVoiceGroup), 512);
}

// A lot's load fades the effects out; live mode's sounds resuming finish a
// fade still on its way, as its end would: everything stops at once and the
// options take the groups back on the next frame, rather than the fade
// ending in the lot's first seconds and taking its sounds with it. Without a
// fade running nothing stops.
TEST_F(SoundModes, FinishingAnEffectsFadeStopsAtOnceAndNothingWithoutOne)
{
    for (const bool fading : {true, false})
    {
        SCOPED_TRACE(fading ? "fading" : "not fading");
        mGame.house = true;
        mpPlayer->SetGameMode(snd::kModeLive);
        Frame();
        const AmbientScorePlayer* score = g_pBoxX->GetAmbientScorePlayer();
        ASSERT_EQ(score->GetState(), AmbientScorePlayer::kStarted);
        if (fading)
        {
            Modes().FadeOutSFX(32);
            for (int i = 0; i < 10; ++i)
                Frame();
            ASSERT_EQ(Group(cBoxX::kEffectsGroup), 1024 - 10 * 32);
        }
        Modes().FinishSFXFade();
        EXPECT_FALSE(Modes().IsFadingSFX());
        EXPECT_EQ(score->GetState(), fading ? AmbientScorePlayer::kStopped : AmbientScorePlayer::kStarted);
        Frame();
        EXPECT_EQ(Group(cBoxX::kEffectsGroup), 1024);
        EXPECT_FALSE(Modes().IsFadingSFX());
        mpPlayer->SetGameMode(snd::kModeFrontEnd);
        Frame();
    }
}

// In live mode the manager hands the in-game score the listener of the
// player camera each frame, and the score starts its sound; the ambient
// pause holds it and the loading screen ends it.
TEST_F(SoundModes, LiveModePlaysTheInGameScoreFromTheCamerasListener)
{
    mGame.house = true;
    mGame.camera = true;
    mGame.liveMode = true;
    mGame.eye = EVec3{10.0f, 10.0f, 8.0f};
    mGame.target = EVec3{10.0f, 20.0f, 0.0f};
    mpPlayer->SetGameMode(snd::kModeLive);
    const AmbientScorePlayer* score = g_pBoxX->GetAmbientScorePlayer();
    ASSERT_EQ(score->GetState(), AmbientScorePlayer::kStarted);
    g_pBoxX->Update(0);
    ASSERT_EQ(score->GetListenerCount(), 1);
    EVec3 position;
    EVec3 direction;
    cBoxX::GetListenerPosAndDir(position, direction);
    EXPECT_EQ(score->GetListeners()[0].position, position);
    EXPECT_EQ(score->GetPlayingCount(), 1) << "the score's one sound, heard everywhere";
    const AmbientSoundPlayer* slot = score->GetSlot(0);
    ASSERT_TRUE(slot && slot->IsValid());
    EXPECT_EQ(slot->GetSampleId(), Id("loop"));
    g_pBoxX->HandleEvent(cBoxX::kPauseAmbient, 0, 0, nullptr, 0.0f, false);
    EXPECT_EQ(score->GetState(), AmbientScorePlayer::kPaused);
    g_pBoxX->HandleEvent(cBoxX::kResumeAmbient, 0, 0, nullptr, 0.0f, false);
    EXPECT_EQ(score->GetState(), AmbientScorePlayer::kStarted);
    EXPECT_EQ(score->GetPlayingCount(), 1);
    mpPlayer->SetGameMode(snd::kModeLoading);
    EXPECT_EQ(score->GetState(), AmbientScorePlayer::kNone);
    EXPECT_EQ(score->GetPlayingCount(), 0);
    // Without live mode the score is not fed.
    mGame.liveMode = false;
    mpPlayer->SetGameMode(snd::kModeLive);
    g_pBoxX->Update(0);
    EXPECT_EQ(score->GetPlayingCount(), 0);
}

TEST_F(SoundModes, CreateAPersonAlternatesItsTwoStreamsAtTheirGain)
{
    mpPlayer->SetMusicVolume(80);
    _framecount = 0;
    const struct
    {
        int index;
        const char* stream;
    } kTurns[] = {{2, "mu_MAK01"}, {3, "mu_MAK02"}, {2, "mu_MAK01"}};
    mpPlayer->SetGameMode(snd::kModeMak);
    for (const auto& turn : kTurns)
    {
        // Each one as the last one ends.
        _ngcAudio.StopMusic();
        Step(1);
        g_pBoxX->UpdateGameMode();
        Step(2);
        ASSERT_TRUE(_ngcAudio.IsPlayingMusic()) << turn.stream;
        EXPECT_EQ(Modes().GetMAKTrackIndex(), turn.index);
        EXPECT_EQ(_ngcAudio.GetMusicRecord(0).id, static_cast<int>(Id(turn.stream)));
        EXPECT_FLOAT_EQ(_ngcAudio.GetMusicVolume(), Heard(0.8f * 0.65f));
    }
}

} // namespace
