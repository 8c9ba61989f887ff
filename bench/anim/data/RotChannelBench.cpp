// One frame's sample of a keyed rotation at steady playback: the decoder's
// cursor moves a segment at a time, where a decoder without one walks from
// the first key for every sample. The cursor's cost should not grow with the
// key count.
#include "anim/data/EAnimDecomp.h"
#include "tools/disc/graphics/AnimWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace
{

// A rotation of `keys` keys three frames apart, every other key a spline
// key, packed from bit 1 (after its kind bit).
struct Channel
{
    EBitArray bits;
    int pos = 0;
    float last = 0.0f;

    explicit Channel(int keys)
    {
        tavsdisc::AnimDesc desc;
        desc.frameCount = static_cast<std::uint32_t>(3 * (keys - 1) + 1);
        desc.nodes.resize(1);
        tavsdisc::AnimChannel& channel = desc.nodes[0][0];
        channel.kind = tavsdisc::AnimChannel::Kind::kKeyed;
        channel.valueBits = 14;
        for (int k = 0; k < keys; ++k)
        {
            const float angle = 0.05f * static_cast<float>(k);
            tavsdisc::AnimKey key;
            key.frame = static_cast<std::uint32_t>(3 * k);
            key.value = {0.0f, std::sin(angle), 0.0f, std::cos(angle)};
            key.spline = k % 2 == 1;
            key.tension = 0.25f;
            channel.keys.push_back(key);
        }
        tavsdisc::AnimImage image;
        std::string error;
        if (!tavsdisc::BuildAnimImage(desc, image, error))
            return;
        bits.SetSize(static_cast<int>(image.bitCount));
        for (std::size_t w = 0; w < image.words.size(); ++w)
            bits.GetWords()[w] = image.words[w];
        pos = -image.nodes[0][0] + 1;
        last = static_cast<float>(desc.frameCount - 1);
    }
};

// 60 displayed frames a second over a 30 fps animation, looping.
float Advance(float t, float last)
{
    t += 0.5f;
    return t > last ? 0.0f : t;
}

void BM_RotChannelCursor(benchmark::State& state)
{
    Channel channel(static_cast<int>(state.range(0)));
    auto* decoder = new ERotDecomp;
    decoder->Init(&channel.bits, channel.pos);
    float t = 0.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(decoder->GetFrame(t));
        t = Advance(t, channel.last);
    }
    delete decoder;
}

// The reference: every sample starts again from the first key and steps
// to the segment that holds the frame.
void BM_RotChannelFromKey0(benchmark::State& state)
{
    Channel channel(static_cast<int>(state.range(0)));
    auto* decoder = new ERotDecomp;
    decoder->Init(&channel.bits, channel.pos);
    float t = 0.0f;
    for (auto _ : state)
    {
        decoder->Reset();
        while (static_cast<float>(decoder->FrameOfKey(decoder->GetSegment() + 1)) < t && decoder->NextSegment(t))
        {
        }
        benchmark::DoNotOptimize(decoder->GetFrame(t));
        t = Advance(t, channel.last);
    }
    delete decoder;
}

} // namespace

BENCHMARK(BM_RotChannelCursor)->Name("BM_RotChannel/cursor")->Arg(25)->Arg(200);
BENCHMARK(BM_RotChannelFromKey0)->Name("BM_RotChannel/fromKey0")->Arg(25)->Arg(200);
