// Sound events with programs assembled from text, on a disc of their own,
// and a track runner started for one test.
#pragma once

#include "audio/tracks/cHitMan.h"
#include "audio/tracks/cTrack.h"
#include "engine/formats/audio/ERSoundResources.h"
#include "tests/support/ResourceDisc.h"
#include "tools/disc/media/SoundResourceWriter.h"
#include "tools/disc/media/TrackAssembler.h"

#include <string>

// Waits long enough for any test, then ends.
inline constexpr const char* kHold = "load r8, 30000\nwait r8\nend\n";

class TrackDisc : public ResourceDisc
{
protected:
    void AddEvent(const std::string& name, tavsdisc::SoundEventSource event, const std::string& program)
    {
        std::vector<std::uint32_t> words;
        std::string error;
        ASSERT_TRUE(tavsdisc::AssembleTrack(program, words, error)) << name << ": " << error;
        event.soundTrackId = tavsdisc::ResourceId(name + ".track");
        mTracks.resources.push_back(Made("soundtrackdatas", name + ".track", tavsdisc::SoundTrackPayload(words)));
        mEvents.resources.push_back(Made("soundevents", name, tavsdisc::SoundEventPayload(event)));
    }
    // Writes the disc of the events added, plus `more` folders, and starts the runner.
    void StartTracks(std::vector<tavsdisc::Folder> more = {})
    {
        tavsdisc::Disc disc;
        disc.folders.push_back(mTracks);
        disc.folders.push_back(mEvents);
        for (tavsdisc::Folder& f : more)
            disc.folders.push_back(std::move(f));
        StartOn(disc);
        StartManagers();
        mpRunner = new cHitMan;
        mpRunner->Init();
        // The ducking maxima are class-wide: an earlier test's stay until
        // the cache looks at its (here no) playing tracks.
        mpRunner->Cache()->UpdateDuckingPriorities();
    }
    virtual void StartManagers()
    {
        Start(g_soundtrackdataman, "soundtrackdatas");
        Start(g_soundeventman, "soundevents");
    }
    void TearDown() override
    {
        delete mpRunner;
        for (ERSoundEvent* e : mHeld)
            e->DelRef();
        // Events first: they hold their programs.
        g_soundeventman.Shutdown();
        mManagers.erase(std::find(mManagers.begin(), mManagers.end(), &g_soundeventman));
        ResourceDisc::TearDown();
    }

    ERSoundEvent* Event(const std::string& name)
    {
        auto* e = static_cast<ERSoundEvent*>(g_soundeventman.AddRef(name.c_str()));
        if (e)
            mHeld.push_back(e);
        return e;
    }
    // The event's track, prepared and unpaused as the sound manager does.
    cTrack* Play(const std::string& name, int source = 0, int volume = 1024, int pan = 512)
    {
        ERSoundEvent* e = Event(name);
        if (!e)
            return nullptr;
        cTrack* t = mpRunner->Cache()->GetTrackObject(e, true);
        if (!t)
            return nullptr;
        t->PlayPause(source, volume, pan, 0.0f);
        t->Unpause();
        return t;
    }
    void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            mpRunner->TimerCallback();
    }

    static tavsdisc::Resource Made(const std::string& folder, const std::string& name, const tavsdisc::Bytes& payload)
    {
        return tavsdisc::Resource{tavsdisc::ResourceId(name),
                                  tavsdisc::MakeResourceData(*tavsdisc::FindTypeFormat(folder), payload)};
    }

    tavsdisc::Folder mTracks{"soundtrackdatas", {}};
    tavsdisc::Folder mEvents{"soundevents", {}};
    std::vector<ERSoundEvent*> mHeld;
    cHitMan* mpRunner = nullptr;
};
