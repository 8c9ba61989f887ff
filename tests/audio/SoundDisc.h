// The engine's audio device started on a disc of short samples and two music
// streams, its frame clock stepped by hand into a WAV file, the system clock
// set by the test, and the real resource loader behind the sample manager.
#pragma once

#include "engine/core/EClock.h"
#include "engine/formats/audio/ERAmbientScore.h"
#include "engine/resource/EResourceLoader.h"
#include "engine/resource/EResourceTypes.h"
#include "platform/ax/AX.h"
#include "tests/engine/audio/AudioDisc.h"
#include "tools/disc/media/AmbientScoreWriter.h"

#include <string>

// A clock whose seconds are what the test says.
class HandClock : public EClockMan
{
public:
    void Start(EClock*) override {}
    float GetSec(EClock*) override { return seconds; }
    float seconds = 100.0f;
};

class SoundDisc : public AudioDisc
{
protected:
    // Samples s0..s9 (one-shots of about 0.1 s), "long" (a one-shot of
    // 2 s) and "loop" (a looping one); streams "songA" and "songB"; the
    // ambient score "score1" with one sound, "loop" heard everywhere.
    void SetUp() override
    {
        AudioDisc::SetUp();
        tavsdisc::Folder samples{"samples", {}};
        for (int i = 0; i < 10; ++i)
            samples.resources.push_back(SoundResource("s" + std::to_string(i), EncodedTone(3200, 32000, false)));
        samples.resources.push_back(SoundResource("long", EncodedTone(64000, 32000, false)));
        samples.resources.push_back(SoundResource("loop", EncodedTone(14 * 100, 32000, true)));
        tavsdisc::Folder streams{"audiostreams", {}};
        streams.resources.push_back(SoundResource("songA", EncodedTone(200000, kStreamRate, true)));
        streams.resources.push_back(SoundResource("songB", EncodedTone(200000, kStreamRate, true)));
        // The game's score: the loop, everywhere, all day.
        tavsdisc::AmbientScoreSource score;
        score.name = "score1";
        score.maxSounds = 2;
        score.thirdByte = 100;
        tavsdisc::AmbientSoundSource everywhere;
        // Volume, flags, kind, probability, distance, hours, direction,
        // spread, speed.
        everywhere.bytes = {100, 0, 1, 100, 20, 0, 0, 0, 0, 0};
        everywhere.sampleIds = {Id("loop")};
        score.sounds.push_back(everywhere);
        tavsdisc::Folder scores{"ambientscores", {}};
        scores.resources.push_back(
            tavsdisc::Resource{tavsdisc::ResourceId("score1"), tavsdisc::AmbientScoreData(score)});
        tavsdisc::Disc disc;
        disc.folders.push_back(std::move(samples));
        disc.folders.push_back(std::move(streams));
        disc.folders.push_back(std::move(scores));
        AddFolders(disc);
        StartAudio(disc);
        Start(g_ambientscoreman, "ambientscores");
        mpSavedClock = _pClockMan;
        _pClockMan = &mClock;
    }

    // Folders of a test's own beside the sounds.
    virtual void AddFolders(tavsdisc::Disc&) {}

    void TearDown() override
    {
        _pClockMan = mpSavedClock;
        AudioDisc::TearDown();
    }

    static unsigned int Id(const char* name) { return EResourceManager::CalcId(name); }
    static void FinishLoads() { _pResLoader->FlushCommandQueue(); }

    // The mixer's gains of the voice an engine voice plays on.
    static AXPBMIX Levels(const EVoice* voice)
    {
        if (!voice || voice->handle == -1 || !gpSFX->GetVoice(voice->handle).voice)
            return AXPBMIX{};
        return gpSFX->GetVoice(voice->handle).voice->mix;
    }
    static std::uint32_t Ratio(const EVoice* voice) { return gpSFX->GetVoice(voice->handle).voice->src.ratio; }

    static int Refs(const char* sample)
    {
        EResource* r = _ngcAudioSampleMan.GetRef(sample);
        return r ? r->GetNumRefs() : 0;
    }

    HandClock mClock;
    EClockMan* mpSavedClock = nullptr;
};
