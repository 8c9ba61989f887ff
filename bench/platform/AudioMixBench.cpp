// One audio frame of the software mixer: every running voice decoded,
// rate-converted and summed. The "core_percent" counter is the frame's time
// in percent of the 5 ms the frame lasts: the part of one core that the
// mixing takes.
#include "platform/ai/AI.h"
#include "platform/ax/AX.h"
#include "platform/mix/MIX.h"
#include "tools/audio/DspAdpcm.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{

void BM_MixAudioFrame(benchmark::State& state)
{
    const int voices = static_cast<int>(state.range(0));
    AIHostSetManualClock(true);
    AXInit();
    MIXInit();
    MIXSetSoundMode(MIX_SOUND_MODE_STEREO);

    tavsaudio::Pcm pcm;
    pcm.sampleRate = 22050; // not the output rate: the converter works too
    for (int i = 0; i < 14 * 2000; ++i)
        pcm.samples.push_back(static_cast<std::int16_t>(8000 * std::sin(0.02 * i)));
    tavsaudio::Bytes encoded = tavsaudio::Encode(pcm, true);
    tavsaudio::Header header;
    std::string error;
    tavsaudio::ParseHeader(encoded, header, error);
    std::vector<unsigned char> storage(encoded.size() + 32);
    unsigned char* data = storage.data() + (32 - reinterpret_cast<std::uintptr_t>(storage.data()) % 32) % 32;
    std::memcpy(data, encoded.data() + tavsaudio::kHeaderSize, encoded.size() - tavsaudio::kHeaderSize);
    const std::uint64_t base = reinterpret_cast<std::uintptr_t>(data) * 2;

    for (int i = 0; i < voices; ++i)
    {
        AXVPB* v = AXAcquireVoice(15, nullptr, 0);
        AXPBADPCM adpcm;
        std::memcpy(adpcm.coefficients, header.coefficients, sizeof(adpcm.coefficients));
        adpcm.predScale = header.predScale;
        AXSetVoiceAdpcm(v, adpcm);
        AXPBADDR addr;
        addr.loopFlag = 1;
        // Voices start at different places, as real ones would.
        addr.loopAddress = base + 2;
        addr.currentAddress = base + 16 * static_cast<std::uint64_t>(i * 37 % 1900) + 2;
        addr.endAddress = base + header.nibbleCount - 1;
        AXSetVoiceAddr(v, addr);
        AXSetVoiceSrcRatio(v, 22050.0f / 32000.0f);
        MIXInitChannel(v, 0, 0, -960, -960, 0, i * 127 / (voices > 1 ? voices - 1 : 1), 127, -60);
        AXSetVoiceState(v, AX_PB_STATE_RUN);
    }
    MIXUpdateSettings();

    std::int16_t frame[AI_FRAME_SAMPLES * 2];
    // A plain figure, timed here: a rate counter would be printed as seconds.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        MIXUpdateSettings();
        AXHostMix(frame, AI_FRAME_SAMPLES);
        benchmark::DoNotOptimize(frame);
    }
    const double frameSeconds = static_cast<double>(AI_FRAME_SAMPLES) / AI_SAMPLE_RATE;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["core_percent"] = 100.0 * seconds / (static_cast<double>(state.iterations()) * frameSeconds);
    MIXQuit();
    AXQuit();
    AIHostReset();
}

BENCHMARK(BM_MixAudioFrame)->Arg(1)->Arg(16)->Arg(64)->Arg(96)->Unit(benchmark::kMicrosecond);

} // namespace
