// A sound event's track through the runner and the real mixer, the audio
// clock stepped by hand into a WAV file.
#include "audio/system/cVNSndSys.h"
#include "audio/tracks/cHitMan.h"
#include "audio/tracks/cTrack.h"
#include "engine/formats/audio/ERSoundResources.h"
#include "tests/audio/SoundDisc.h"
#include "tools/disc/media/SoundContent.h"
#include "tools/disc/media/SoundEventText.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{

class TrackMixer : public SoundDisc
{
protected:
    // The demo's sound events, and the television's sample beside the
    // fixture's own.
    void AddFolders(tavsdisc::Disc& disc) override
    {
        const std::filesystem::path content = TAVS_CONTENT_DIR;
        std::vector<tavsdisc::CompanionResource> events;
        std::string error;
        ASSERT_TRUE(tavsdisc::CompileSoundFolder(content / "sounds", events, error)) << error;
        for (tavsdisc::CompanionResource& made : events)
        {
            auto folder = std::find_if(disc.folders.begin(), disc.folders.end(),
                                       [&](const tavsdisc::Folder& f) { return f.name == made.folder; });
            // An insert can invalidate older iterators, so folder takes the one it returns. New
            // folders go at the end, which keeps index 0 in place for the sample added below.
            if (folder == disc.folders.end())
                folder = disc.folders.insert(disc.folders.end(), tavsdisc::Folder{made.folder, {}});
            folder->resources.push_back(std::move(made.resource));
        }
        const std::filesystem::path sample = content / "samples" / "tv_on.synth";
        std::ifstream in(sample, std::ios::binary);
        tavsdisc::Bytes payload((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string name;
        ASSERT_TRUE(tavsdisc::CompileSoundContent("samples", sample, payload, name, error)) << error;
        // Relies on folder 0 being the fixture's samples folder. The id comes from the name that
        // CompileSoundContent filled in.
        disc.folders[0].resources.push_back(tavsdisc::Resource{tavsdisc::ResourceId(name), payload});
    }

    void SetUp() override
    {
        SoundDisc::SetUp();
        Start(g_soundtrackdataman, "soundtrackdatas");
        Start(g_soundeventman, "soundevents");
        ASSERT_NE(cIVNSndSys::CreateInstance(), nullptr);
        mpSystem = static_cast<cVNSndSys*>(_vnSndSys);
        mRunner.Init();
        // The ducking maxima are class-wide: an earlier test's stay until
        // the cache looks at its (here no) playing tracks.
        mRunner.Cache()->UpdateDuckingPriorities();
    }

    void TearDown() override
    {
        // The runner goes first, since its tracks use the event and the sound system. The test's
        // event reference, the system and the event manager follow. Events hold their programs, so
        // they must be gone before the base fixture takes down the managers left in mManagers.
        mRunner.Shutdown();
        if (mpEvent)
            mpEvent->DelRef();
        delete mpSystem;
        g_soundeventman.Shutdown();
        mManagers.erase(std::find(mManagers.begin(), mManagers.end(), &g_soundeventman));
        SoundDisc::TearDown();
    }

    // One game frame: the runner's tick, the system's update, one audio frame.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            // In this order a sample requested by a track in this tick can finish loading before
            // the frame is mixed, so the result does not hang on the loader thread's speed. The
            // clock moves last, so 60 frames make one second.
            mRunner.TimerCallback();
            mpSystem->Update();
            FinishLoads();
            Step(1);
            mClock.seconds += 1.0f / 60.0f;
        }
    }

    static int Peak(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to)
    {
        int peak = 0;
        // A range past the end of the recording is cut short, and an empty one gives 0.
        for (std::size_t i = from; i < to && i < samples.size(); ++i)
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        return peak;
    }

    cVNSndSys* mpSystem = nullptr;
    cHitMan mRunner;
    ERSoundEvent* mpEvent = nullptr;
};

TEST_F(TrackMixer, TheDemoTelevisionsLoopSoundsUntilItsTrackStops)
{
    mpEvent = static_cast<ERSoundEvent*>(g_soundeventman.AddRef("television"));
    ASSERT_NE(mpEvent, nullptr);
    ASSERT_NE(mpEvent->GetSoundTrackData(), nullptr);
    cTrack* track = mRunner.Cache()->GetTrackObject(mpEvent, true);
    ASSERT_NE(track, nullptr);
    track->PlayPause(0, 1024, 512, mClock.seconds);
    track->Unpause();
    Frames(60);
    // The error text is null when nothing went wrong, and a null C string must not be streamed,
    // hence the empty one.
    EXPECT_TRUE(track->IsPlaying()) << (track->LastFlowError() ? track->LastFlowError() : "");
    track->Stop();
    Frames(40);
    EXPECT_FALSE(track->IsPlaying()) << "the fade-out ended in a kill";
    std::vector<std::int16_t> left = Left();
    // Without this an empty recording would pass the silence check, as Peak gives 0 for no
    // samples.
    ASSERT_GT(left.size(), 100u);
    // Of the 100 frames stepped, the first half lies before the stop at frame 60, and the last
    // tenth is the final ten frames.
    EXPECT_GT(Peak(left, 0, left.size() / 2), 1000) << "the loop sounded";
    EXPECT_EQ(Peak(left, left.size() - left.size() / 10, left.size()), 0) << "and fell silent once stopped";
}

} // namespace
