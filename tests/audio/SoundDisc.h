// The engine's audio device started on a disc of short samples and two music
// streams, its frame clock stepped by hand into a WAV file, the system clock
// set by the test, and the real resource loader behind the sample manager.
#pragma once

#include "engine/core/EClock.h"
#include "engine/resource/EResourceLoader.h"
#include "platform/ax/AX.h"
#include "tests/engine/audio/AudioDisc.h"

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
    // 2 s) and "loop" (a looping one); streams "songA" and "songB".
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
        tavsdisc::Disc disc;
        disc.folders.push_back(std::move(samples));
        disc.folders.push_back(std::move(streams));
        AddFolders(disc);
        StartAudio(disc);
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
