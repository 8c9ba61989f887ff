/*
 * Builds small movies in memory with the movie writer and passes them through the THP reader,
 * frame parser and decoders. Header tests damage one field of a good movie and expect the matching
 * refusal. Decoding is compared with colour arithmetic and with the sample decoder, and drawing
 * with framebuffer pixels worked out by hand.
 */
#include "platform/thp/THP.h"
#include "platform/vi/VI.h"
#include "tools/audio/DspAdpcm.h"
#include "tools/movie/MovieWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;

tavsmovie::Picture Flat(std::uint32_t width, std::uint32_t height, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    tavsmovie::Picture picture{width, height, {}};
    for (std::uint32_t i = 0; i < width * height; ++i)
        picture.rgb.insert(picture.rgb.end(), {r, g, b});
    return picture;
}

// Frames differ in red only: 0, 50, 100 and so on, which fits a byte up to the sixth frame. The
// 4000 samples last 125 ms at 32000 Hz, a little more than the 120 ms of three frames. A failed
// build is reported but the bytes are still returned.
Bytes Movie(bool sound, int frames = 3)
{
    tavsmovie::MovieSource source;
    source.frameRate = 25.0f;
    for (int f = 0; f < frames; ++f)
        source.frames.push_back(Flat(48, 32, static_cast<std::uint8_t>(50 * f), 128, 200));
    if (sound)
    {
        source.hasSound = true;
        source.sound.sampleRate = 32000;
        for (int i = 0; i < 4000; ++i)
            source.sound.samples.push_back(static_cast<std::int16_t>(8000 * std::sin(i * 0.05)));
    }
    Bytes out;
    std::string error;
    EXPECT_TRUE(tavsmovie::BuildMovie(source, out, error)) << error;
    return out;
}

// Overwrites four bytes in big-endian order, the highest first. The caller must keep at + 4 within
// the vector, as nothing is checked here.
void PutU32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

TEST(THPFile, AWrittenMovieReadsBack)
{
    Bytes movie = Movie(true);
    THPMovieInfo info;
    THPReadError error;
    ASSERT_TRUE(THPReadMovieInfo(movie.data(), movie.size(), static_cast<std::uint32_t>(movie.size()), info, error))
        << error.text;
    EXPECT_EQ(info.header.numFrames, 3u);
    EXPECT_EQ(info.header.frameRate, 25.0f);
    EXPECT_EQ(info.video.xSize, 48u);
    EXPECT_EQ(info.video.ySize, 32u);
    ASSERT_TRUE(info.hasAudio);
    EXPECT_EQ(info.audio.sndFrequency, 32000u);
    // One frame's share of the sound: 32000 samples a second over 25 frames a second.
    EXPECT_EQ(info.header.audioMaxSamples, 1280u);
    EXPECT_EQ(info.header.movieDataOffsets + info.header.movieDataSize, movie.size());

    THPFrameView view;
    const std::uint8_t* first = movie.data() + info.header.movieDataOffsets;
    ASSERT_TRUE(THPParseFrame(first, info.header.firstFrameSize, info.components, view));
    // The first frame has none before it, so the size is 0.
    EXPECT_EQ(view.previousFrameSize, 0u);
    EXPECT_FALSE(THPParseFrame(first, 12, info.components, view)) << "component sizes past the frame";
}

struct HeaderCase
{
    const char* name;
    // Both the place that is overwritten and the offset the error must name, so a check that fails
    // for another field doesn't pass.
    std::size_t at;
    std::uint32_t value;
    EReadCode kind;
    const char* reason;
};

class THPBadHeader : public testing::TestWithParam<HeaderCase>
{
};

TEST_P(THPBadHeader, IsRefusedWithItsReason)
{
    const HeaderCase& c = GetParam();
    Bytes movie = Movie(true);
    PutU32(movie, c.at, c.value);
    THPMovieInfo info;
    THPReadError error;
    EXPECT_FALSE(THPReadMovieInfo(movie.data(), movie.size(), static_cast<std::uint32_t>(movie.size()), info, error));
    EXPECT_EQ(error.kind, c.kind) << error.text;
    EXPECT_EQ(error.offset, c.at) << error.text;
    EXPECT_NE(std::string(error.text).find(c.reason), std::string::npos) << error.text;
}

// Each row spoils one field, leaving the others good. 0x7FC00000 is a NaN as a float, which
// ordinary range comparisons can let through. A table at 0xFFFFFFF0 wraps to 0 when 16 is added in
// 32 bits, so a bounds check that added that way would miss it. In UnknownKind only the first
// byte, 7, is the kind.
INSTANTIATE_TEST_SUITE_P(
    Headers, THPBadHeader,
    testing::Values(HeaderCase{"Magic", 0, 0x54485051, EReadCode::kBadMagic, "magic 54485051"},
                    HeaderCase{"Version", 4, 0x00010000, EReadCode::kBadVersion, "version 00010000, 00011000 expected"},
                    HeaderCase{"HugeBuffer", 8, 0x7FFFFFFF, EReadCode::kBadValue, "up to 2147483647 bytes"},
                    HeaderCase{"NoFrames", 20, 0, EReadCode::kBadValue, "0 frames"},
                    HeaderCase{"NotANumberRate", 16, 0x7FC00000, EReadCode::kBadValue, "frame rate"},
                    HeaderCase{"DataPastTheEnd", 28, 0x7FFFFFFF, EReadCode::kBadOffset, "data of 2147483647 bytes"},
                    HeaderCase{"TablePastTheEnd", 32, 0xFFFFFFF0u, EReadCode::kBadOffset,
                               "component table at 4294967280"},
                    HeaderCase{"TooManyComponents", 48, 17, EReadCode::kBadCount, "17 components, 1 to 16 expected"},
                    HeaderCase{"UnknownKind", 52, 0x07FFFFFF, EReadCode::kBadValue, "unknown kind 7"},
                    HeaderCase{"OddWidth", 68, 47, EReadCode::kBadValue, "a picture of 47 x 32"},
                    HeaderCase{"ZeroChannels", 80, 0, EReadCode::kBadValue, "0 channels"}),
    [](const testing::TestParamInfo<HeaderCase>& row) { return row.param.name; });

TEST(THPDecode, PicturesComeBackCloseToTheirColours)
{
    Bytes movie = Movie(false, 1);
    THPMovieInfo info;
    THPReadError error;
    ASSERT_TRUE(THPReadMovieInfo(movie.data(), movie.size(), 0, info, error));
    THPFrameView view;
    ASSERT_TRUE(
        THPParseFrame(movie.data() + info.header.movieDataOffsets, info.header.firstFrameSize, info.components, view));
    // Colour planes have half the width and half the height of the luma plane, so 48 x 32 needs 24
    // x 16 for each.
    std::vector<std::uint8_t> y(48 * 32), u(24 * 16), v(24 * 16);
    void* decoder = THPCreateVideoDecoder();
    ASSERT_TRUE(THPVideoDecode(decoder, view.data[0], view.size[0], 48, 32, y.data(), u.data(), v.data()));
    // (0, 128, 200) in full-range YCbCr.
    EXPECT_NEAR(y[100], 0.299 * 0 + 0.587 * 128 + 0.114 * 200, 3);
    // Luma comes to about 97.9 and Cb to about 185.6; the margin of 3 allows for lossy
    // compression.
    EXPECT_NEAR(u[10], 128 - 0.168736 * 0 - 0.331264 * 128 + 0.5 * 200, 3);
    EXPECT_FALSE(THPVideoDecode(decoder, view.data[0], view.size[0], 64, 32, y.data(), u.data(), v.data()))
        << "a picture of another size";
    EXPECT_FALSE(THPVideoDecode(decoder, view.data[0], view.size[0] / 2, 48, 32, y.data(), u.data(), v.data()))
        << "a cut-short picture";
    THPDestroyVideoDecoder(decoder);
}

TEST(THPDecode, SoundDecodesAsTheSampleDecoderDoes)
{
    tavsaudio::Pcm pcm;
    // A ramp from -15000 to 14700.
    for (int i = 0; i < 100; ++i)
        pcm.samples.push_back(static_cast<std::int16_t>(i * 300 - 15000));
    tavsaudio::Bytes encoded = tavsaudio::Encode(pcm, false);
    tavsaudio::Pcm expected;
    std::string error;
    ASSERT_TRUE(tavsaudio::Decode(encoded, expected, error));
    // Output is interleaved left and right, so 100 samples need 200 entries; a single channel is
    // copied to both sides. The capacity passed and the count returned are per channel.
    std::vector<std::int16_t> stereo(200);
    ASSERT_EQ(THPAudioDecode(encoded.data(), encoded.size(), 1, stereo.data(), 100), 100);
    for (int i = 0; i < 100; ++i)
    {
        EXPECT_EQ(stereo[2 * i], expected.samples[i]) << i;
        EXPECT_EQ(stereo[2 * i + 1], expected.samples[i]) << i;
    }
    // Sound that doesn't fit is refused with -1, not cut to 99 samples.
    EXPECT_EQ(THPAudioDecode(encoded.data(), encoded.size(), 1, stereo.data(), 99), -1) << "more than fits";
    EXPECT_EQ(THPAudioDecode(encoded.data(), encoded.size() - 8, 1, stereo.data(), 100), -1) << "cut short";
    EXPECT_EQ(THPAudioDecode(encoded.data(), encoded.size(), 2, stereo.data(), 100), -1) << "a missing channel";
}

TEST(THPDraw, PlanesLandInStudioRangeAndAreClipped)
{
    std::vector<std::uint8_t> y = {0, 255, 0, 255, 255, 255, 0, 0};
    std::vector<std::uint8_t> u = {128, 0};
    std::vector<std::uint8_t> v = {128, 255};
    const std::uint32_t fbWidth = 16;
    // Each pixel is 16 bits, luma in the high byte and one colour value in the low byte.
    std::vector<std::uint16_t> fb(16 * 4, VI_XFB_BLACK);
    // A 4 x 2 picture at x = -1: its first column falls off the left edge.
    THPHostDrawYuv(y.data(), u.data(), v.data(), 4, 2, fb.data(), fbWidth, 4, -1, 1, 4, 2);
    EXPECT_EQ(fb[0], VI_XFB_BLACK) << "row 0 untouched";
    // Screen column 0 shows picture column 1, whose luma is 255; screen column 1 shows picture
    // column 2, whose luma is 0.
    EXPECT_EQ(fb[16 + 0] >> 8, 235) << "full white is luma 235";
    EXPECT_EQ(fb[16 + 1] >> 8, 16) << "full black is luma 16";
    EXPECT_EQ(fb[16 + 0] & 0xFF, 128) << "even pixels carry Cb";
    // Odd and even go by the screen column, not the picture's. Screen column 1 is picture column
    // 2, which takes the second colour sample, where Cr is 255.
    EXPECT_EQ(fb[16 + 1] & 0xFF, 240) << "odd pixels carry Cr, 255 becomes 240";
    EXPECT_EQ(fb[16 + 3], VI_XFB_BLACK) << "nothing beyond the picture";
    // Screen row 2, column 2 is the picture's last pixel, y[7], which is 0.
    EXPECT_EQ(fb[32 + 2] >> 8, 16);
}

} // namespace
