/*
 * Checks the sound path from encoded data to output: a generated tone is encoded as ADPCM, played
 * through voices, and compared sample by sample with what the decoder gives for the same bytes.
 * Some tests pull frames straight from the mixer with AXHostMix, while the WAV test steps the
 * frame clock and reads the written file back. Others look only at voice gains, voice allocation
 * or the choice of output. The mixer, the clock and the output are global, so the fixture starts
 * them before each test and shuts them down after it.
 */
#include "platform/ai/AI.h"
#include "platform/ax/AX.h"
#include "platform/host/AudioSink.h"
#include "platform/mix/MIX.h"
#include "tools/audio/DspAdpcm.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

// The frame clock is stepped by hand: what a test hears never depends on
// scheduling.
class Audio : public testing::Test
{
protected:
    void SetUp() override
    {
        // The clock is put in manual mode before the mixer starts, so frames advance only when a
        // test steps them.
        AIHostSetManualClock(true);
        AXInit();
        MIXInit();
        MIXSetSoundMode(MIX_SOUND_MODE_STEREO);
    }
    // Also runs after the WAV test, which has already called AXQuit, so a second AXQuit must be
    // harmless. Choosing "none" lets go of an output a test selected.
    void TearDown() override
    {
        MIXQuit();
        AXQuit();
        std::string error;
        HostSetAudioOutput("none", error);
        AIHostReset();
    }

    // An encoded tone, 32-byte aligned as the players keep their data.
    struct Sample
    {
        // Holds the decoded samples, not the generated ones: ADPCM loses detail, so only the
        // decoder's result can be matched exactly.
        std::vector<std::int16_t> pcm;
        tavsaudio::Header header;
        std::vector<unsigned char> storage;
        // Points into `storage`. Moving a Sample keeps the vector's buffer and this pointer valid,
        // but a copy would still point into the original's storage.
        unsigned char* data = nullptr;
    };

    // Encodes the tone, then decodes it again to get the expected samples. Only the data after the
    // header goes into `storage`, since the voice takes its coefficients and first predictor from
    // the parsed header.
    static Sample MakeSample(std::size_t count)
    {
        Sample s;
        tavsaudio::Pcm pcm;
        pcm.sampleRate = 32000;
        for (std::size_t i = 0; i < count; ++i)
            pcm.samples.push_back(static_cast<std::int16_t>(9000 * std::sin(0.07 * static_cast<double>(i))));
        tavsaudio::Bytes encoded = tavsaudio::Encode(pcm, false);
        std::string error;
        EXPECT_TRUE(tavsaudio::ParseHeader(encoded, s.header, error));
        tavsaudio::Pcm decoded;
        EXPECT_TRUE(tavsaudio::Decode(encoded, decoded, error));
        s.pcm = decoded.samples;
        s.storage.assign(encoded.size() + 64, 0);
        auto address = reinterpret_cast<std::uintptr_t>(s.storage.data());
        // Moves up to the next multiple of 32: an address ending at 40 gives 32 - 8 = 24 and lands
        // on 64. The outer remainder turns 32 into 0 when the address is already aligned. The 64
        // spare bytes cover the shift.
        s.data = s.storage.data() + ((32 - address % 32) % 32);
        std::memcpy(s.data, encoded.data() + tavsaudio::kHeaderSize, encoded.size() - tavsaudio::kHeaderSize);
        return s;
    }

    // Voice addresses count 4-bit units, so a byte address is doubled.
    static std::uint64_t Nibbles(const void* p) { return reinterpret_cast<std::uintptr_t>(p) * 2; }

    // A voice at unity gain in both ears, playing the sample once or looped.
    AXVPB* Start(const Sample& s, bool loop, const unsigned char* parking)
    {
        AXVPB* v = AXAcquireVoice(15, nullptr, 0);
        EXPECT_NE(v, nullptr);
        AXPBADPCM adpcm;
        std::memcpy(adpcm.coefficients, s.header.coefficients, sizeof(adpcm.coefficients));
        adpcm.predScale = s.header.predScale;
        AXSetVoiceAdpcm(v, adpcm);
        AXPBADDR addr;
        addr.loopFlag = loop ? 1 : 0;
        // The first two nibbles of an ADPCM frame are its predictor and scale, not samples, so
        // playback begins at the third.
        addr.currentAddress = Nibbles(s.data) + 2;
        // The end address names the last nibble itself, not the one after it.
        addr.endAddress = Nibbles(s.data) + s.header.nibbleCount - 1;
        // A one-shot voice goes to `parking` when it ends, so that must point at silent data; for
        // a looped voice it is not read and may be null.
        addr.loopAddress = loop ? addr.currentAddress : Nibbles(parking) + 2;
        AXSetVoiceAddr(v, addr);
        AXSetVoiceMix(v, AXPBMIX{AX_VOLUME_UNITY, AX_VOLUME_UNITY});
        AXSetVoiceState(v, AX_PB_STATE_RUN);
        return v;
    }

    // Output is interleaved left, right, so the even entries are the left ear.
    static std::vector<std::int16_t> Left(const std::vector<std::int16_t>& stereo)
    {
        std::vector<std::int16_t> left;
        for (std::size_t i = 0; i < stereo.size(); i += 2)
            left.push_back(stereo[i]);
        return left;
    }
};

TEST_F(Audio, AOneShotVoicePlaysTheDecodedSamplesThenParksOnItsLoopAddress)
{
    // 283 samples: twenty full frames of 14 and a partial one, so the end falls inside a frame.
    Sample s = MakeSample(14 * 20 + 3);
    alignas(32) static unsigned char zeros[256] = {};
    AXVPB* v = Start(s, false, zeros);
    std::vector<std::int16_t> out(2 * 400);
    AXHostMix(out.data(), 400);
    std::vector<std::int16_t> left = Left(out);
    // At a ratio of one the interpolator answers each sample one step late.
    EXPECT_EQ(left[0], 0);
    for (std::size_t i = 0; i < s.pcm.size(); ++i)
        ASSERT_EQ(left[i + 1], s.pcm[i]) << i;
    // Sample 282 comes out at index 283; everything from 284 on must be silence from the parking
    // buffer.
    for (std::size_t i = s.pcm.size() + 1; i < left.size(); ++i)
        ASSERT_EQ(left[i], 0) << i;
    EXPECT_EQ(out[2 * 5 + 1], out[2 * 5]);
    EXPECT_EQ(AXGetVoiceState(v), AX_PB_STATE_STOP);
    EXPECT_EQ(AXGetVoiceCurrentAddr(v), Nibbles(zeros) + 2);
}

TEST_F(Audio, ALoopingVoiceStartsOverAtItsLoopAddress)
{
    Sample s = MakeSample(14 * 10);
    Start(s, true, nullptr);
    // Three passes of 140 samples, plus one for the interpolator's delay.
    std::vector<std::int16_t> out(2 * (3 * 140 + 1));
    AXHostMix(out.data(), 3 * 140 + 1);
    std::vector<std::int16_t> left = Left(out);
    // At i = 140 sample 0 is expected again, so the seam may neither drop nor repeat a sample.
    for (std::size_t i = 0; i < 3 * 140; ++i)
        ASSERT_EQ(left[i + 1], s.pcm[i % 140]) << i;
}

TEST_F(Audio, TheRatioSetsHowFastAVoiceReadsItsSamples)
{
    Sample s = MakeSample(14 * 40);
    alignas(32) static unsigned char zeros[256] = {};
    AXVPB* v = Start(s, false, zeros);
    AXSetVoiceSrcRatio(v, 2.0f);
    std::vector<std::int16_t> out(2 * 100);
    AXHostMix(out.data(), 100);
    std::vector<std::int16_t> left = Left(out);
    // Two samples are consumed per output step: output 1 is sample 1, output 2 is sample 3, output
    // 99 is sample 197, well short of the 560 available.
    for (std::size_t i = 1; i < 100; ++i)
        ASSERT_EQ(left[i], s.pcm[2 * i - 1]) << i;
}

// `input` and `fader` are in tenths of a decibel, `pan` runs from 0 at the left to 127 at the
// right, and `left` and `right` are the expected gains as fractions of unity.
struct MixCase
{
    const char* name;
    std::uint32_t mode;
    int input;
    int fader;
    int pan;
    bool mute;
    float left;
    float right;
};

// Levels add before conversion: -30 and -30 make -60, or -6 dB, and 10^(-6/20) is about 0.501. The
// mono row pans hard left, which in stereo would silence the right ear.
const MixCase kMixCases[] = {
    {"Centre", MIX_SOUND_MODE_STEREO, 0, 0, 64, false, 1.0f, 1.0f},
    {"HardLeft", MIX_SOUND_MODE_STEREO, 0, 0, 0, false, 1.0f, 0.0f},
    {"HardRight", MIX_SOUND_MODE_STEREO, 0, 0, 127, false, 0.0f, 1.0f},
    {"MinusSixDecibels", MIX_SOUND_MODE_STEREO, 0, -60, 64, false, 0.501f, 0.501f},
    {"InputAndFaderAdd", MIX_SOUND_MODE_STEREO, -30, -30, 64, false, 0.501f, 0.501f},
    {"FaderFloorIsSilence", MIX_SOUND_MODE_STEREO, 0, -904, 64, false, 0.0f, 0.0f},
    {"InputFloorIsSilence", MIX_SOUND_MODE_STEREO, -904, 0, 64, false, 0.0f, 0.0f},
    {"Muted", MIX_SOUND_MODE_STEREO, 0, 0, 64, true, 0.0f, 0.0f},
    {"MonoIgnoresPan", MIX_SOUND_MODE_MONO, 0, 0, 0, false, 1.0f, 1.0f},
};

class MixGains : public Audio, public testing::WithParamInterface<MixCase>
{
};

TEST_P(MixGains, FollowLevelPanMuteAndModeAtTheNextUpdate)
{
    const MixCase& c = GetParam();
    MIXSetSoundMode(c.mode);
    AXVPB* v = AXAcquireVoice(15, nullptr, 0);
    ASSERT_NE(v, nullptr);
    MIXInitChannel(v, 0, 0, -960, -960, 0, 64, 127, 0);
    MIXUpdateSettings();
    AXPBMIX before = v->mix;
    MIXSetInput(v, c.input);
    MIXSetFader(v, c.fader);
    MIXSetPan(v, c.pan);
    if (c.mute)
        MIXMute(v);
    // The setters only record the change; the voice keeps its old mix until MIXUpdateSettings
    // runs.
    EXPECT_EQ(v->mix.left, before.left) << "applied before the update";
    EXPECT_EQ(v->mix.right, before.right) << "applied before the update";
    MIXUpdateSettings();
    // A gain of 32768 is unity, so the division makes it 1.0.
    EXPECT_NEAR(v->mix.left / 32768.0, c.left, 0.01);
    EXPECT_NEAR(v->mix.right / 32768.0, c.right, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Cases, MixGains, testing::ValuesIn(kMixCases),
                         [](const testing::TestParamInfo<MixCase>& row) { return std::string(row.param.name); });

TEST_F(Audio, AMoreUrgentVoiceTakesTheLeastUrgentOneWhenAllAreTaken)
{
    // Static because a lambda passed as a plain function pointer cannot capture a local.
    static AXVPB* dropped = nullptr;
    std::vector<AXVPB*> voices;
    // Voice 7 alone gets priority 5, the rest 15; a larger number is more urgent.
    for (int i = 0; i < AX_MAX_VOICES; ++i)
        voices.push_back(AXAcquireVoice(
            i == 7 ? 5 : 15, [](AXVPB* v) { dropped = v; }, 0));
    EXPECT_EQ(AXAcquireVoice(5, nullptr, 0), nullptr) << "none is less urgent than 5";
    AXVPB* urgent = AXAcquireVoice(15, nullptr, 0);
    EXPECT_EQ(dropped, voices[7]);
    EXPECT_EQ(urgent, voices[7]);
    // Voice 7 now runs at 15 like the others, so the tie is settled by order of acquisition.
    EXPECT_EQ(AXAcquireVoice(31, nullptr, 0), voices[0]) << "then the first of the least urgent";
}

TEST_F(Audio, TheFrameClockRunsTheCallbackAndWritesEachFrameToTheWavFile)
{
    TempFolder folder;
    std::string path = folder.File("frames.wav");
    std::string error;
    ASSERT_TRUE(HostSetAudioOutput("wav:" + path, error)) << error;
    static int calls = 0;
    // The static initialiser runs only once, so the count is cleared here for a repeated run.
    calls = 0;
    AXRegisterCallback([] { ++calls; });
    Sample s = MakeSample(14 * 100);
    Start(s, true, nullptr);
    std::uint64_t before = AIHostGetFrameCount();
    AIHostStepFrames(3);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(AIHostGetFrameCount(), before + 3);
    AXQuit(); // frames without a mixer are silence
    AIHostStepFrames(1);
    // Closed before reading, so that the whole recording is in the file.
    HostCloseAudioOutput();

    std::ifstream in(path, std::ios::binary);
    tavsaudio::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    tavsaudio::Pcm pcm;
    ASSERT_TRUE(tavsaudio::ReadWav(bytes, pcm, error)) << error;
    EXPECT_EQ(pcm.sampleRate, AI_SAMPLE_RATE);
    ASSERT_EQ(pcm.samples.size(), 4 * AI_FRAME_SAMPLES);
    // Stops one short of three frames because output lags by one sample; `% 1400` follows the
    // loop.
    for (std::size_t i = 0; i + 1 < 3 * AI_FRAME_SAMPLES; ++i)
        ASSERT_EQ(pcm.samples[i + 1], s.pcm[i % 1400]) << i;
    for (std::size_t i = 3 * AI_FRAME_SAMPLES; i < 4 * AI_FRAME_SAMPLES; ++i)
        ASSERT_EQ(pcm.samples[i], 0);
}

TEST_F(Audio, OutputsOtherThanAWavFileOrNoneAreRefused)
{
    // An unknown name, an empty path and a folder that does not exist are each turned down.
    std::string error;
    EXPECT_FALSE(HostSetAudioOutput("speakers", error));
    EXPECT_NE(error.find("wav:FILE, device or none"), std::string::npos);
    EXPECT_FALSE(HostSetAudioOutput("wav:", error));
    EXPECT_FALSE(HostSetAudioOutput("wav:/no/such/folder/x.wav", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

} // namespace
