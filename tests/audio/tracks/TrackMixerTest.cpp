// A sound event's track through the runner and the real mixer, the audio
// clock stepped by hand into a WAV file.
#include "audio/system/cVNSndSys.h"
#include "audio/tracks/cHitMan.h"
#include "audio/tracks/cTrack.h"
#include "engine/formats/audio/ERSoundResources.h"
#include "tests/audio/SoundDisc.h"
#include "tools/disc/media/SoundResourceWriter.h"
#include "tools/disc/media/TrackAssembler.h"

#include <algorithm>
#include <cstdlib>

namespace
{

class TrackMixer : public SoundDisc
{
protected:
    void AddFolders(tavsdisc::Disc& disc) override
    {
        // The television's loop: a short sample started again whenever it
        // ends, for as long as the event plays.
        std::vector<std::uint32_t> words;
        std::string error;
        ASSERT_TRUE(tavsdisc::AssembleTrack("noteon\nwaitnote\nend\n", words, error)) << error;
        tavsdisc::SoundEventSource tv;
        tv.looping = 1;
        tv.hitLists = {{{0, Id("s1")}}};
        tv.soundTrackId = Id("tv.track");
        disc.folders.push_back(tavsdisc::Folder{"soundtrackdatas", {Made("soundtrackdatas", "tv.track", tavsdisc::SoundTrackPayload(words))}});
        disc.folders.push_back(tavsdisc::Folder{"soundevents", {Made("soundevents", "tv", tavsdisc::SoundEventPayload(tv))}});
    }

    void SetUp() override
    {
        SoundDisc::SetUp();
        Start(g_soundtrackdataman, "soundtrackdatas");
        Start(g_soundeventman, "soundevents");
        ASSERT_NE(cIVNSndSys::CreateInstance(), nullptr);
        mpSystem = static_cast<cVNSndSys*>(_vnSndSys);
        mRunner.Init();
    }

    void TearDown() override
    {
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
            mRunner.TimerCallback();
            mpSystem->Update();
            FinishLoads();
            Step(1);
            mClock.seconds += 1.0f / 60.0f;
        }
    }

    static tavsdisc::Resource Made(const std::string& folder, const std::string& name, const tavsdisc::Bytes& payload)
    {
        return tavsdisc::Resource{tavsdisc::ResourceId(name),
                                  tavsdisc::MakeResourceData(*tavsdisc::FindTypeFormat(folder), payload)};
    }

    static int Peak(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to)
    {
        int peak = 0;
        for (std::size_t i = from; i < to && i < samples.size(); ++i)
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        return peak;
    }

    cVNSndSys* mpSystem = nullptr;
    cHitMan mRunner;
    ERSoundEvent* mpEvent = nullptr;
};

TEST_F(TrackMixer, TheTelevisionsLoopSoundsUntilItsTrackStops)
{
    mpEvent = static_cast<ERSoundEvent*>(g_soundeventman.AddRef("tv"));
    ASSERT_NE(mpEvent, nullptr);
    ASSERT_NE(mpEvent->GetSoundTrackData(), nullptr);
    cTrack* track = mRunner.Cache()->GetTrackObject(mpEvent, true);
    ASSERT_NE(track, nullptr);
    track->PlayPause(0, 1024, 512, mClock.seconds);
    track->Unpause();
    Frames(60);
    EXPECT_TRUE(track->IsPlaying()) << (track->LastFlowError() ? track->LastFlowError() : "");
    track->Stop();
    Frames(40);
    EXPECT_FALSE(track->IsPlaying()) << "the fade-out ended in a kill";
    std::vector<std::int16_t> left = Left();
    ASSERT_GT(left.size(), 100u);
    EXPECT_GT(Peak(left, 0, left.size() / 2), 1000) << "the loop sounded";
    EXPECT_EQ(Peak(left, left.size() - left.size() / 10, left.size()), 0) << "and fell silent once stopped";
}

} // namespace
