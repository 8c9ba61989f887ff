// The sound front end with the real sound-event manager on a disc of the
// demo's sound events, the real sound manager behind it and the engine's
// audio started: requests wait for their event and start on the lead, the
// refusals, the pause counts, the volumes kept before sound starts, the
// disc error's silence and the front end's place in the game's layers.
#include "audio/ambient/AmbientScorePlayer.h"
#include "audio/front/AudioGameHooks.h"
#include "audio/front/cSoundPlayer.h"
#include "audio/manager/cBoxX.h"
#include "audio/tracks/cHitMan.h"
#include "audio/tracks/cTrack.h"
#include "engine/console/audio/ENgcAudio.h"
#include "engine/formats/audio/ERSoundResources.h"
#include "simulation/town/neighborhood/Globs.h"
#include "tests/audio/SoundDisc.h"
#include "tests/audio/manager/FakeAudioGame.h"
#include "tools/disc/media/SoundContent.h"
#include "tools/disc/media/SoundEventText.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace
{

// Compiles sound events onto a test disc, starts the managers that read it and drives one lazily
// made player through its life. A request goes from PlayBySource into the player's queue,
// FinishLoads brings its event in, and the next Update hands it to the manager, after which the
// tests look the track up by event name. The fake game and the globals g_pBoxX and g_pHitMan are
// shared state, so a switch like soundOn must be set before Started runs Initialize. Teardown goes
// the other way: player, event manager, then the base fixture.
class SoundFrontEnd : public SoundDisc
{
protected:
    // The demo's sound events, and one whose data cannot be read.
    void AddFolders(tavsdisc::Disc& disc) override
    {
        std::vector<tavsdisc::CompanionResource> events;
        std::string error;
        ASSERT_TRUE(tavsdisc::CompileSoundFolder(std::filesystem::path(TAVS_CONTENT_DIR) / "sounds", events, error))
            << error;
        for (tavsdisc::CompanionResource& made : events)
        {
            // Resources join the folder that already bears their name, so a second folder of the
            // same name is never added. The insert below hands back a fresh iterator, because
            // growing the list can invalidate the one found here.
            auto folder = std::find_if(disc.folders.begin(), disc.folders.end(),
                                       [&](const tavsdisc::Folder& f) { return f.name == made.folder; });
            if (folder == disc.folders.end())
                folder = disc.folders.insert(disc.folders.end(), tavsdisc::Folder{made.folder, {}});
            folder->resources.push_back(std::move(made.resource));
        }
        // Searched for only after the loop, since the inserts above may have moved the folders. If
        // the compiled content brought no "soundevents" folder, the assertion stops here instead
        // of writing through end().
        auto events_ = std::find_if(disc.folders.begin(), disc.folders.end(),
                                    [](const tavsdisc::Folder& f) { return f.name == "soundevents"; });
        ASSERT_NE(events_, disc.folders.end());
        // Not even a resource header.
        events_->resources.push_back(tavsdisc::Resource{tavsdisc::ResourceId("unreadable"), tavsdisc::Bytes{1, 2, 3}});
    }

    void SetUp() override
    {
        SoundDisc::SetUp();
        Start(g_soundtrackdataman, "soundtrackdatas");
        Start(g_soundeventman, "soundevents");
        // The manager's track cache reads the ducking left by the last test.
        cTrack::s_maxSfxDuckPri = 0;
        cTrack::s_maxMusicDuckPri = 0;
        cTrack::s_superDuckEnabled = false;
    }

    // The player is shut down while the event manager behind it is still up. The event manager is
    // then closed by hand and taken out of mManagers, so the base teardown does not find it there
    // a second time; the erase relies on SetUp having registered it.
    void TearDown() override
    {
        if (mpPlayer)
        {
            mpPlayer->Shutdown();
            mpPlayer.reset();
        }
        g_soundeventman.Shutdown();
        mManagers.erase(std::find(mManagers.begin(), mManagers.end(), &g_soundeventman));
        SoundDisc::TearDown();
    }

    // Makes the player on first use but does not initialize it, which lets a test see how it
    // behaves before sound starts.
    Audio::cSoundPlayer& Player()
    {
        if (!mpPlayer)
            mpPlayer = std::make_unique<Audio::cSoundPlayer>();
        return *mpPlayer;
    }
    // Returns the same object as Player(), so volumes set on it earlier are still in place when
    // Initialize runs.
    Audio::cSoundPlayer& Started()
    {
        Player().Initialize();
        return *mpPlayer;
    }
    // Yields null when the event is unknown, when no g_pHitMan exists or when the event has no
    // track. A non-null result does not mean that the track plays, so callers check IsPlaying as
    // well.
    static cTrack* TrackOf(const char* name)
    {
        auto* event = static_cast<ERSoundEvent*>(g_soundeventman.GetRef(name));
        return event && g_pHitMan ? g_pHitMan->Cache()->GetTrackObject(event, false) : nullptr;
    }

    // Declared before the player so that it is destroyed after it: the fake installs itself as the
    // game's services when built and removes itself when destroyed.
    FakeAudioGame mGame;
    std::unique_ptr<Audio::cSoundPlayer> mpPlayer;
};

// The start is the request time plus a lead of 0.4 s plus the offset in milliseconds. For a
// request at 100.0, offset -400 cancels the lead and gives 100.0, 0 gives 100.4 and 600 gives
// 101.0.
TEST_F(SoundFrontEnd, APlayWaitsForItsEventAndReachesTheManagerOnTheNextUpdate)
{
    const struct
    {
        int offset;
        float start;
    } kCases[] = {{-400, 100.0f}, {0, 100.4f}, {600, 101.0f}};
    Audio::cSoundPlayer& player = Started();
    ASSERT_TRUE(player.IsInitialized());
    for (const auto& c : kCases)
    {
        mClock.seconds = 100.0f;
        ASSERT_TRUE(player.PlayBySource("television", 0, c.offset, false));
        ASSERT_EQ(player.GetQueue().size(), 1u);
        // The clock moves on between request and dispatch, so a start counted from the update
        // would come out 0.25 s late and fail the comparison.
        mClock.seconds = 100.25f;
        FinishLoads();
        // From the second case on, a track of the previous round may still be cached, so both no
        // track and an idle one are accepted.
        const cTrack* before = TrackOf("television");
        EXPECT_TRUE(!before || !before->IsPlaying()) << "dispatched by the update, not by the request";
        player.Update();
        EXPECT_TRUE(player.GetQueue().empty());
        cTrack* track = TrackOf("television");
        ASSERT_NE(track, nullptr) << c.offset;
        EXPECT_TRUE(track->IsPlaying());
        EXPECT_FLOAT_EQ(track->GetStartTime(), c.start) << "offset " << c.offset;
        // Silences this round's track, so that the next case's check before the update does not
        // find it still playing.
        player.QuietAll();
        player.Update();
    }
}

// The event manager keeps an event it cannot read as an empty one: its
// request is handed on and plays nothing.
TEST_F(SoundFrontEnd, AnUnreadableEventIsHandedOnAndPlaysNothing)
{
    Audio::cSoundPlayer& player = Started();
    ASSERT_TRUE(player.PlayBySource("unreadable", 12, -400, false));
    // Queued behind the unreadable event to show that the bad one does not hold up the requests
    // after it.
    ASSERT_TRUE(player.PlayBySource("fridge", 13, -400, false));
    FinishLoads();
    player.Update();
    EXPECT_TRUE(player.GetQueue().empty());
    EXPECT_EQ(TrackOf("unreadable"), nullptr);
    ASSERT_NE(TrackOf("fridge"), nullptr);
    EXPECT_TRUE(TrackOf("fridge")->IsPlaying());
}

TEST_F(SoundFrontEnd, KillingASourceDropsItsQueuedRequests)
{
    Audio::cSoundPlayer& player = Started();
    // Nothing finishes loading or updates in this test, so all three requests are still queued
    // when the kill comes. Killing 12 has to remove the first and the last and leave 13 between
    // them.
    for (short source : {12, 13, 12})
        ASSERT_TRUE(player.PlayBySource("fridge", source, -400, false));
    player.KillSourceEvent(12);
    ASSERT_EQ(player.GetQueue().size(), 1u);
    EXPECT_EQ(player.GetQueue().front().source, 13);
    player.KillAllEvent();
    EXPECT_TRUE(player.GetQueue().empty());
}

TEST_F(SoundFrontEnd, RequestsAreRefusedWithoutSoundOrForTheReservedSource)
{
    // Player() rather than Started(), because the request must meet a player that has not been
    // initialized.
    EXPECT_FALSE(Player().PlayBySource("television", 0, 0, false)) << "before Initialize";
    Audio::cSoundPlayer& player = Started();
    EXPECT_FALSE(player.PlayBySource("television", -2, 0, false));
    EXPECT_FALSE(player.PlayBySource("no_such_event", 0, 0, false));
    // The cast selects the overload that takes a name; the next line reaches the numeric one with
    // 0. Both must refuse without queuing anything.
    EXPECT_FALSE(player.PlayBySource(static_cast<const char*>(nullptr), 0, 0, false));
    EXPECT_FALSE(player.PlayBySource(0u, 0, 0, false, nullptr));
    EXPECT_TRUE(player.GetQueue().empty());
    // TearDown calls Shutdown once more on this player, so a repeated call has to be harmless.
    player.Shutdown();
    EXPECT_FALSE(player.PlayBySource("television", 0, 0, false)) << "after Shutdown";
}

TEST_F(SoundFrontEnd, WithSoundOffTheFrontEndIsInertButKeepsTheVolumes)
{
    // Has to come before Started(): the fake answers the "enable_sound" option from this flag.
    mGame.soundOn = false;
    Audio::cSoundPlayer& player = Started();
    EXPECT_FALSE(player.IsInitialized());
    EXPECT_EQ(g_pBoxX, nullptr);
    EXPECT_EQ(player.GetGameMode(), 3) << "the mode without a manager";
    EXPECT_FALSE(player.PlayBySource("television", 0, 0, false));
    // Without a manager there is no control group to set, so the value has to reach the game's
    // options and be read back as the same 50.
    player.SetMusicVolume(50);
    EXPECT_EQ(mGame.GetVolume(AudioGameServices::kMusicVolume), 50);
    EXPECT_EQ(player.GetMusicVolume(), 50);
    // The disc error finds no manager to silence.
    _ngcAudio.GetDiscErrorCallback()(true);
    EXPECT_EQ(player.GetGameMode(), 3);
}

TEST_F(SoundFrontEnd, VolumesSetBeforeSoundStartsLandInTheOptions)
{
    Audio::cSoundPlayer& player = Player();
    // The player is not initialized yet, so these percentages can only be kept in the options. The
    // effects setting is written twice, once for effects and once for ambient sound.
    player.SetMusicVolume(50);
    player.SetSFXVolume(40);
    player.SetVOXVolume(70);
    EXPECT_EQ(mGame.GetVolume(AudioGameServices::kMusicVolume), 50);
    EXPECT_EQ(mGame.GetVolume(AudioGameServices::kEffectsVolume), 40);
    EXPECT_EQ(mGame.GetVolume(AudioGameServices::kAmbientVolume), 40);
    EXPECT_EQ(mGame.GetVolume(AudioGameServices::kVoiceVolume), 70);
    Started();
    // One call moves groups 1 and 3 together. Percent becomes a gain of up to 1024 with the
    // fraction dropped: 30 * 1024 / 100 = 307.2, kept as 307, and 80 below becomes 819.
    player.SetOldFXVolume(30);
    EXPECT_EQ(g_pHitMan->ControlGroup(1)->GetVolume(), 307);
    EXPECT_EQ(g_pHitMan->ControlGroup(3)->GetVolume(), 307);
    player.SetMusicVolume(80);
    EXPECT_EQ(g_pHitMan->ControlGroup(2)->GetVolume(), 819);
    EXPECT_EQ(g_pBoxX->GetAmbientScoreVolume(), 819) << "the music setting passes through the ambient score";
    // Comes back as exactly 30, whereas turning the group's 307 back into a truncated percentage
    // would give 29.
    EXPECT_EQ(player.GetSFXVolume(), 30);
}

TEST_F(SoundFrontEnd, PausingEffectsTwiceAndResumingOnceStaysPaused)
{
    Audio::cSoundPlayer& player = Started();
    // The pauses are counted: two pauses and one resume leave 1, and effects stay silent until the
    // count is back at 0.
    player.PauseSFX();
    player.PauseSFX();
    player.ResumeSFX();
    EXPECT_EQ(g_pBoxX->GetEffectsPauseCount(), 1);
    ASSERT_TRUE(player.PlayBySource("television", 0, -400, false));
    FinishLoads();
    player.Update();
    EXPECT_TRUE(player.GetQueue().empty()) << "dispatched all the same";
    cTrack* track = TrackOf("television");
    ASSERT_NE(track, nullptr);
    EXPECT_FALSE(track->IsPlaying());
    // The idle track goes at the next event; the next request makes another.
    player.ResumeSFX();
    ASSERT_TRUE(player.PlayBySource("television", 0, -400, false));
    FinishLoads();
    player.Update();
    // Looked up again because the pointer from the paused round may no longer be the event's
    // track.
    track = TrackOf("television");
    ASSERT_NE(track, nullptr);
    EXPECT_TRUE(track->IsPlaying());
}

TEST_F(SoundFrontEnd, PausedSoundsAreDispatchedButTheTracksDoNotAdvance)
{
    Audio::cSoundPlayer& player = Started();
    player.SetGameMode(snd::kModeLive);
    ASSERT_TRUE(player.PlayBySource("ui_click", 0, -400, false));
    FinishLoads();
    // Read before the pause as the measure of track progress: the paused update must leave it
    // alone, though it still empties the queue, and the first update after the resume must add
    // exactly one.
    const int frames = g_pBoxX->GetFrames();
    player.PauseSounds();
    EXPECT_TRUE(player.IsPaused());
    player.Update();
    EXPECT_TRUE(player.GetQueue().empty());
    EXPECT_EQ(g_pBoxX->GetFrames(), frames);
    player.ResumeSounds();
    EXPECT_FALSE(player.IsPaused());
    EXPECT_EQ(g_pBoxX->GetEffectsPauseCount(), 0);
    EXPECT_EQ(g_pBoxX->GetAmbientPauseCount(), 0) << "both ambient pauses given back";
    player.Update();
    EXPECT_EQ(g_pBoxX->GetFrames(), frames + 1);
}

TEST_F(SoundFrontEnd, ADiscErrorSilencesAndItsEndGivesTheModeBack)
{
    Audio::cSoundPlayer& player = Started();
    auto callback = _ngcAudio.GetDiscErrorCallback();
    ASSERT_EQ(callback, &Audio::DiscErrorCallback);
    // The second and third rows report the error several times before its single end. If a
    // repeated report saved the current mode again, kModeSilenced would replace the saved mode and
    // the end would restore silence.
    const struct
    {
        snd::eMode mode;
        int reports;
    } kCases[] = {{snd::kModeLive, 1}, {snd::kModeLive, 2}, {snd::kModeFrontEnd, 3}};
    for (const auto& c : kCases)
    {
        player.SetGameMode(c.mode);
        ASSERT_EQ(player.GetGameMode(), c.mode);
        for (int i = 0; i < c.reports; ++i)
            callback(true);
        EXPECT_EQ(player.GetGameMode(), snd::kModeSilenced);
        callback(false);
        EXPECT_EQ(player.GetGameMode(), c.mode) << c.reports << " reports";
    }
}

TEST_F(SoundFrontEnd, LiveModeStartsTheInGameScoreAndTheDiscErrorPausesIt)
{
    mGame.camera = false;
    Audio::cSoundPlayer& player = Started();
    player.SetGameMode(snd::kModeLive);
    // The same score player is watched through all the mode changes below, so the pointer is
    // fetched once.
    const AmbientScorePlayer* score = g_pBoxX->GetAmbientScorePlayer();
    ASSERT_NE(score, nullptr);
    EXPECT_NE(score->GetState(), AmbientScorePlayer::kStarted) << "no house";
    player.SetGameMode(snd::kModeLoading);
    EXPECT_FALSE(score->HasScore());
    // From the silence of a disc error the score comes back.
    player.SetGameMode(snd::kModeLive);
    // A plain switch to live mode did not start the score without a house, but the return from the
    // disc error does, with the house still absent.
    Audio::DiscErrorCallback(true);
    Audio::DiscErrorCallback(false);
    EXPECT_EQ(score->GetState(), AmbientScorePlayer::kStarted);
    EXPECT_EQ(score->GetScore(), g_ambientscoreman.GetRef(AmbientScorePlayer::sm_InGameScoreName));
    // Needed beside the comparison above, which would also hold if the lookup and the player both
    // gave null.
    EXPECT_NE(score->GetScore(), nullptr);
}

TEST_F(SoundFrontEnd, TheGameMakesTheFrontEndThatTheObjectsAndTheConsolePlayThrough)
{
    Audio::InstallGameHooks();
    GameHooks* hooks = GetGameHooks(GameSubsystem::kAudio);
    ASSERT_NE(hooks, nullptr);
    void* made = hooks->CreateManager(GameManager::kSoundPlayer);
    ASSERT_NE(made, nullptr);
    // The void pointer is read back as the global ::cSoundPlayer, the base class. Going from there
    // down to Audio::cSoundPlayer and up to ESoundPlayerServices lets the compiler adjust the
    // address, since the two bases need not share one.
    auto* base = static_cast<::cSoundPlayer*>(made);
    EXPECT_EQ(&GetObjectSoundPlayer(), base);
    EXPECT_EQ(static_cast<ESoundPlayerServices*>(static_cast<Audio::cSoundPlayer*>(base)), _pSoundPlayerServices);
    // The test never calls Initialize, and a player that is not initialized refuses requests, so
    // acceptance shows that the hook delivers one already started.
    EXPECT_TRUE(GetObjectSoundPlayer().PlayBySource("television", 0, -400, false));
    EXPECT_TRUE(base->GetPlays().empty()) << "the front end keeps no record";
    hooks->DestroyManager(GameManager::kSoundPlayer, made);
    EXPECT_EQ(_pSoundPlayerServices, nullptr);
    // After DestroyManager, base is used only as an address to compare and must not be
    // dereferenced.
    EXPECT_NE(&GetObjectSoundPlayer(), base);
    Audio::RemoveGameHooks();
}

} // namespace
