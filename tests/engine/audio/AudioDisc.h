// A disc with encoded samples and music streams, the sample and stream
// managers started on it, and the audio device started with its frame clock
// stepped by hand and its output written to a WAV file that the test reads
// back.
#pragma once

#include "engine/console/ENgcEngine.h"
#include "engine/console/audio/ENGCAudioStreamer.h"
#include "engine/console/audio/ENgcAudio.h"
#include "engine/console/audio/ENgcAudioSampleManager.h"
#include "engine/console/audio/ENgcSFXStreamer.h"
#include "foundation/thread/ESleep.h"
#include "platform/ai/AI.h"
#include "platform/ax/AX.h"
#include "platform/host/AudioSink.h"
#include "platform/mix/MIX.h"
#include "platform/os/OS.h"
#include "platform/sc/SC.h"
#include "tests/support/ResourceDisc.h"
#include "tools/audio/DspAdpcm.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

inline int FramesFor(std::size_t samples)
{
    return static_cast<int>((samples + AI_FRAME_SAMPLES - 1) / AI_FRAME_SAMPLES);
}

// A tone of `count` samples at `rate`, encoded.
inline tavsaudio::Bytes EncodedTone(std::size_t count, std::uint32_t rate, bool loop, tavsaudio::Pcm* source = nullptr)
{
    tavsaudio::Pcm pcm;
    pcm.sampleRate = rate;
    for (std::size_t i = 0; i < count; ++i)
        pcm.samples.push_back(static_cast<std::int16_t>(7000 * std::sin(0.031 * static_cast<double>(i)) +
                                                        3000 * std::sin(0.0013 * static_cast<double>(i))));
    if (source)
        *source = pcm;
    return tavsaudio::Encode(pcm, loop);
}

inline std::vector<std::int16_t> Decoded(const tavsaudio::Bytes& encoded)
{
    tavsaudio::Pcm pcm;
    std::string error;
    EXPECT_TRUE(tavsaudio::Decode(encoded, pcm, error)) << error;
    return pcm.samples;
}

class AudioDisc : public ResourceDisc
{
protected:
    // Played at a ratio of exactly one by the stream voices' converter.
    static constexpr std::uint32_t kStreamRate = 32029;

    void StartAudio(const tavsdisc::Disc& disc)
    {
        StartOn(disc);
        Start(_ngcAudioSampleMan, "samples");
        Start(_audiostreamman, "audiostreams");
        // In the test's own folder: copies of this program run side by side
        // would otherwise write and read back each other's output.
        // A case of a table names its row after a slash.
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '.');
        mWav = (mFolder.Outside() / (name + ".wav")).string();
        std::string error;
        AIHostSetManualClock(true);
        ASSERT_TRUE(HostSetAudioOutput("wav:" + mWav, error)) << error;
        gAudioEnabled.store(1);
        _ngcAudio.InitAudio();
        ASSERT_NE(gpStreamer, nullptr);
        ASSERT_NE(gpSFX, nullptr);
    }

    void TearDown() override
    {
        _ngcAudio.StopMusic();
        Step(2);
        _ngcAudio.Update();
        _ngcAudio.Shutdown();
        HostCloseAudioOutput();
        AIHostReset();
        gAudioEnabled.store(1);
        KeepOutputOfAFailure();
        ResourceDisc::TearDown();
    }

    // Steps audio frames one at a time; before each, waits until no stream
    // is still reading its disc, since the host disc is far slower than a
    // hand-stepped clock.
    void Step(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            WaitForReads();
            AIHostStepFrames(1);
        }
        WaitForReads();
    }

    // The streamer's state is changed by the drive's completions on their
    // own thread, with interrupts off; it is looked at under the same mask.
    static void WaitForReads()
    {
        ESleep sleep;
        for (int tries = 0; tries < 10000; ++tries)
        {
            bool enabled = OSDisableInterrupts();
            bool busy = false;
            for (int i = 0; i < ENgcAudio::kMusicRecords; ++i)
            {
                const NGCStreamInfo& record = _ngcAudio.GetMusicRecord(i);
                if (record.handle == -1 || !gpStreamer)
                    continue;
                const ENGCAudioStreamer::Stream* s = gpStreamer->FindStream(record.handle);
                busy = busy || (s && (s->state == ENGCAudioStreamer::kReadingFirst ||
                                      (s->flags & ENGCAudioStreamer::kReadInFlight)));
            }
            OSRestoreInterrupts(enabled);
            if (!busy)
                return;
            sleep.Sleep(1);
        }
        ADD_FAILURE() << "a stream read never completed";
    }

    // The left channel of everything written so far.
    std::vector<std::int16_t> Left()
    {
        HostCloseAudioOutput();
        std::ifstream in(mWav, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::int16_t> left;
        for (std::size_t at = 44; at + 4 <= bytes.size(); at += 4)
            left.push_back(static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8)));
        return left;
    }

    static const ENGCAudioStreamer::Stream* MusicStream()
    {
        for (int i = 0; i < ENgcAudio::kMusicRecords; ++i)
        {
            const NGCStreamInfo& record = _ngcAudio.GetMusicRecord(i);
            if (record.handle != -1)
                return gpStreamer->FindStream(record.handle);
        }
        return nullptr;
    }

    // The output goes with the test's folder; a failed test's is kept
    // beside the test program, named after the test and this process.
    void KeepOutputOfAFailure()
    {
        if (!HasFailure() || mWav.empty())
            return;
        std::error_code ignored;
        std::filesystem::path kept =
            std::filesystem::path(TAVS_TEST_OUTPUT_DIR) /
            (std::filesystem::path(mWav).stem().string() + "." + std::to_string(getpid()) + ".wav");
        std::filesystem::copy_file(mWav, kept, std::filesystem::copy_options::overwrite_existing, ignored);
    }

    std::string mWav;
};

inline tavsdisc::Resource SoundResource(const std::string& name, const tavsaudio::Bytes& encoded)
{
    return tavsdisc::Resource{tavsdisc::ResourceId(name), encoded};
}
