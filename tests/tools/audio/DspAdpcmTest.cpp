/*
 * Checks the sound codec and the WAV reader and writer against sounds made in memory. Generated
 * signals are encoded and decoded, and the loss is measured as a signal-to-noise ratio with a
 * floor for each kind of signal. Other tests patch single bytes of valid data, so each refusal has
 * one known cause and is matched by a piece of its message. The extreme case must decode to
 * clamped samples without an error.
 */
#include "tools/audio/DspAdpcm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace
{

using tavsaudio::Bytes;
using tavsaudio::Pcm;

// Ratio of the summed squares in decibels: an error a tenth of the signal's size gives 10 *
// log10(100) = 20. An exact match answers 200, since the division would have a zero divisor.
// decoded must be at least as long as source, because it is indexed by source's length.
double SignalToNoiseDb(const std::vector<std::int16_t>& source, const std::vector<std::int16_t>& decoded)
{
    double signal = 0.0, noise = 0.0;
    for (std::size_t i = 0; i < source.size(); ++i)
    {
        signal += static_cast<double>(source[i]) * source[i];
        double d = static_cast<double>(source[i]) - decoded[i];
        noise += d * d;
    }
    if (noise == 0.0)
        return 200.0;
    return 10.0 * std::log10(signal / noise);
}

// One row of the parameterised test. minimumSnrDb is lower for signals that are harder to predict,
// and generate depends on the index alone, so every run sees the same samples.
struct Sound
{
    const char* name;
    std::size_t samples;
    double minimumSnrDb;
    std::int16_t (*generate)(std::size_t i);
};

// The tone has 4205 samples, which is 300 frames of 14 and 5 left over. The square wave starts at
// -32768 and changes sides every 50 samples, so its jumps often fall inside a frame.
const Sound kSounds[] = {
    // Whole frames and a part frame; a tone, a sweep, full scale, noise.
    {"Tone", 14 * 300 + 5, 30.0,
     [](std::size_t i) { return static_cast<std::int16_t>(8000 * std::sin(0.05 * static_cast<double>(i))); }},
    {"Sweep", 6000, 20.0,
     [](std::size_t i) {
         // The phase grows with the square of t, so its step grows by 0.00004 radians a sample and
         // reaches about 0.24 at the end of the 6000 samples.
         double t = static_cast<double>(i);
         return static_cast<std::int16_t>(12000 * std::sin(0.00002 * t * t));
     }},
    {"FullScaleSquare", 1400, 20.0,
     [](std::size_t i) { return static_cast<std::int16_t>((i / 50) % 2 ? 32767 : -32768); }},
    {"Noise", 2800, 6.0,
     [](std::size_t i) {
         // Unsigned multiplication wraps, which scatters neighbouring indices without a random
         // generator. The low 16 bits less 32768 cover the whole sample range; index 0 gives
         // -32768.
         std::uint32_t x = static_cast<std::uint32_t>(i) * 2654435761u;
         x ^= x >> 13;
         return static_cast<std::int16_t>(static_cast<std::int32_t>(x & 0xFFFF) - 32768);
     }},
};

// The parameterised tests are registered under the prefix Sounds, so they do not clash with the
// plain tests that also use the suite name Codec.
class Codec : public testing::TestWithParam<Sound>
{
};

TEST_P(Codec, DecodesBackWithinTheCodecsError)
{
    const Sound& sound = GetParam();
    Pcm source;
    source.sampleRate = 22050;
    for (std::size_t i = 0; i < sound.samples; ++i)
        source.samples.push_back(sound.generate(i));
    Bytes encoded = tavsaudio::Encode(source, false);
    // Adding 13 rounds a part frame up to a whole one of 8 bytes: 4205 samples make 4218 / 14 =
    // 301 frames, so 2408 bytes after the header.
    ASSERT_EQ(encoded.size(), tavsaudio::kHeaderSize + (sound.samples + 13) / 14 * 8);

    Pcm decoded;
    std::string error;
    ASSERT_TRUE(tavsaudio::Decode(encoded, decoded, error)) << error;
    EXPECT_EQ(decoded.sampleRate, 22050u);
    // Has to stop the test on a mismatch, since the ratio below indexes both lists by the same
    // count.
    ASSERT_EQ(decoded.samples.size(), source.samples.size());
    EXPECT_GE(SignalToNoiseDb(source.samples, decoded.samples), sound.minimumSnrDb);
}

INSTANTIATE_TEST_SUITE_P(Sounds, Codec, testing::ValuesIn(kSounds),
                         [](const testing::TestParamInfo<Sound>& row) { return std::string(row.param.name); });

TEST(Codec, SilenceEncodesToSilenceAndTheHeaderCountsNibbles)
{
    Pcm source;
    source.samples.assign(29, 0); // two frames and one sample
    Bytes encoded = tavsaudio::Encode(source, true);
    tavsaudio::Header header;
    std::string error;
    ASSERT_TRUE(tavsaudio::ParseHeader(encoded, header, error)) << error;
    EXPECT_EQ(header.sampleCount, 29u);
    // A full frame is 16 nibbles, 2 of header and 14 samples. The last frame counts only its 2
    // header nibbles and its single sample, not the padding, so the total is 35.
    EXPECT_EQ(header.nibbleCount, 16u + 16u + 3u);
    EXPECT_TRUE(header.loop);
    Pcm decoded;
    ASSERT_TRUE(tavsaudio::Decode(encoded, decoded, error));
    EXPECT_EQ(decoded.samples, source.samples);
}

TEST(Codec, MalformedSoundsAreRefusedWithTheNumbers)
{
    Pcm source;
    source.samples.assign(100, 1000);
    Bytes good = tavsaudio::Encode(source, false);
    struct Row
    {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    // 100 samples take 8 frames, or 64 bytes; without the last frame only 56 follow a header that
    // still promises the full count.
    Bytes cut(good.begin(), good.end() - 8);
    Bytes moreSamples = good;
    // The count is stored high byte first, so byte 3 is its lowest and turns 100 into 200. The
    // nibble count stays at the 116 that 100 samples need.
    moreSamples[3] = 200; // 200 samples in the nibbles of 100
    std::vector<Row> rows = {
        {"no header", Bytes(40, 0), "96-byte header"},
        {"data cut short", cut, "bytes of data follow"},
        {"more samples than nibbles", moreSamples, "do not fit"},
    };
    for (const Row& row : rows)
    {
        Pcm out;
        std::string error;
        EXPECT_FALSE(tavsaudio::Decode(row.bytes, out, error)) << row.name;
        EXPECT_NE(error.find(row.reason), std::string::npos) << row.name << ": " << error;
    }
}

TEST(Codec, ExtremeCoefficientsAndHistoryClampInsteadOfOverflowing)
{
    Pcm source;
    source.samples.assign(14, 0);
    Bytes bytes = tavsaudio::Encode(source, false);
    // Even offsets get 0x7F and odd ones 0xFF, which read high byte first as 0x7FFF. Two products
    // of 32767 by 32767 already add up to 2147352578, only 131069 short of the 32-bit limit,
    // before any sample data is added.
    for (std::size_t at = 0x1C; at < 0x44; ++at)
        bytes[at] = (at % 2) ? 0xFF : 0x7F; // every coefficient and both history words 0x7FFF
    bytes[tavsaudio::kHeaderSize] = 0x7F;   // the largest scale
    // Both nibbles are 7, the largest positive value of a signed 4-bit number, so each sample
    // pushes further upward and has to be held at 32767.
    for (std::size_t i = 1; i < 8; ++i)
        bytes[tavsaudio::kHeaderSize + i] = 0x77;
    Pcm decoded;
    std::string error;
    ASSERT_TRUE(tavsaudio::Decode(bytes, decoded, error)) << error;
    for (std::int16_t sample : decoded.samples)
        EXPECT_EQ(sample, 32767);
}

// Builds a WAV file field by field without checking the values, so that tests can ask for formats
// the reader must refuse.
Bytes Wav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, const Bytes& data)
{
    Bytes out;
    // Writes the lowest byte first, as RIFF requires: 0x1234 in two bytes becomes 34 12.
    auto put = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The size leaves out the first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data chunk's header make 36, plus the data.
    put(36 + static_cast<std::uint32_t>(data.size()), 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(format, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * channels * bits / 8, 4);
    put(channels * bits / 8, 2);
    put(bits, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put(static_cast<std::uint32_t>(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

TEST(Wav, ReadsWhatItWritesAndMixesStereoAndEightBitToMono)
{
    std::vector<std::int16_t> stereo = {1000, 3000, -2000, -4000, 32767, 32767};
    Pcm pcm;
    std::string error;
    ASSERT_TRUE(tavsaudio::ReadWav(tavsaudio::WriteWav(stereo, 44100, 2), pcm, error)) << error;
    EXPECT_EQ(pcm.sampleRate, 44100u);
    // Each pair is averaged: 1000 and 3000 give 2000. The pair of 32767 shows that the sum is
    // formed in more than 16 bits.
    EXPECT_EQ(pcm.samples, (std::vector<std::int16_t>{2000, -3000, 32767}));

    ASSERT_TRUE(tavsaudio::ReadWav(Wav(1, 1, 8000, 8, {0, 128, 255}), pcm, error)) << error;
    // Eight-bit samples are unsigned around 128, so each becomes (b - 128) * 256: 0 gives -32768
    // and 255 gives 32512.
    EXPECT_EQ(pcm.samples, (std::vector<std::int16_t>{-32768, 0, 127 * 256}));
}

TEST(Wav, MalformedFilesAreRefusedWithAReason)
{
    Bytes lying = Wav(1, 1, 8000, 16, {1, 2, 3, 4});
    // Offset 40 is the low byte of the data size, after 12 bytes of RIFF header, 24 of format
    // chunk and the 4 letters of the tag. It turns 4 into 255.
    lying[40] = 0xFF; // a data chunk larger than the file
    Bytes noData = Wav(1, 1, 8000, 16, {});
    // Cuts the 44-byte file just after the format chunk, so the data chunk's own header is gone
    // too.
    noData.resize(36);
    struct Row
    {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    const Row rows[] = {
        {"not RIFF", Bytes(20, 'x'), "not a RIFF WAVE"},
        {"chunk past the end", lying, "runs past the end"},
        {"float samples", Wav(3, 1, 8000, 32, {0, 0, 0, 0}), "only 8- or 16-bit"},
        {"six channels", Wav(1, 6, 8000, 16, {0, 0}), "only 8- or 16-bit"},
        {"rate beyond 16 bits", Wav(1, 1, 96000, 16, {0, 0}), "only 8- or 16-bit"},
        {"no data chunk", noData, "no data chunk"},
    };
    for (const Row& row : rows)
    {
        Pcm pcm;
        std::string error;
        EXPECT_FALSE(tavsaudio::ReadWav(row.bytes, pcm, error)) << row.name;
        EXPECT_NE(error.find(row.reason), std::string::npos) << row.name << ": " << error;
    }
}

} // namespace
