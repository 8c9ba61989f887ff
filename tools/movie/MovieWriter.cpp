/*
 * Encodes pictures and optional sound as a THP movie in memory, and can supply the pictures, read
 * from PNG files or drawn as a logo. BuildMovie compresses each picture with EncodeJpeg and adds
 * its slice of sound; once all frame sizes are known it links the frames and lays out the file.
 * The output runs from header through component table, stream details and frame offsets to the
 * frame data, the last two starting at multiples of 32 bytes. Functions that can fail return false
 * with a message.
 */
#include "tools/movie/MovieWriter.h"

#include "platform/thp/THP.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include <png.h>
#include <turbojpeg.h>

namespace tavsmovie
{

namespace
{

// Appends the highest byte first: 0x01020304 becomes 01 02 03 04.
void PutU32(Bytes& out, std::uint32_t value)
{
    for (int i = 3; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Overwrites four bytes already in the buffer, in the same byte order as PutU32. at + 4 must not
// pass the end.
void SetU32(Bytes& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * (3 - i)));
}

// A size of 33 grows to 64, while a multiple of 32 stays as it is.
void PadTo32(Bytes& out)
{
    while (out.size() % 32 != 0)
        out.push_back(0);
}

} // namespace

// Pixels must be packed RGB, three bytes each with no gap between rows: a 4 by 2 picture needs
// exactly 24 bytes. On failure out is left alone.
bool EncodeJpeg(const Picture& picture, int quality, Bytes& out, std::string& error)
{
    if (picture.width == 0 || picture.height == 0 ||
        picture.rgb.size() != std::size_t{picture.width} * picture.height * 3)
    {
        error = "a picture's pixels do not match its size";
        return false;
    }
    tjhandle handle = tjInitCompress();
    if (!handle)
    {
        error = "the JPEG encoder cannot start";
        return false;
    }
    // A null buffer makes the encoder allocate one of the size it needs. It has to be released
    // with tjFree, which also accepts the null left by an early failure.
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // The 0 after the width says that rows follow each other without padding. 4:2:0 sampling
    // stores colour at half the width and height.
    int result =
        tjCompress2(handle, picture.rgb.data(), static_cast<int>(picture.width), 0, static_cast<int>(picture.height),
                    TJPF_RGB, &jpeg, &size, TJSAMP_420, std::clamp(quality, 1, 100), TJFLAG_ACCURATEDCT);
    // The message belongs to the handle, so it is copied before tjDestroy.
    if (result != 0)
        error = std::string("JPEG encoding failed: ") + tjGetErrorStr2(handle);
    else
        out.assign(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(handle);
    return result == 0;
}

// Clears out first and writes to it only after the last check, so it is empty after any failure.
bool BuildMovie(const MovieSource& source, Bytes& out, std::string& error)
{
    out.clear();
    if (source.frames.empty())
    {
        error = "a movie needs at least one frame";
        return false;
    }
    // isfinite is needed for NaN, which would pass both comparisons.
    if (!std::isfinite(source.frameRate) || source.frameRate <= 0.0f || source.frameRate > 120.0f)
    {
        error = "the frame rate must lie above 0 and at most 120";
        return false;
    }
    const std::uint32_t width = source.frames[0].width;
    const std::uint32_t height = source.frames[0].height;
    // The first picture sets the size for all. Even sides halve into whole numbers for the 4:2:0
    // colour planes.
    if (width == 0 || height == 0 || width % 2 != 0 || height % 2 != 0 || width > THP_MAX_DIMENSION ||
        height > THP_MAX_DIMENSION)
    {
        error = "the pictures must have even sizes of at most 2048 pixels";
        return false;
    }
    const auto frameCount = static_cast<std::uint32_t>(source.frames.size());
    const bool sound = source.hasSound;
    const std::uint32_t rate = sound ? source.sound.sampleRate : 0;
    if (sound && (rate == 0 || rate > 96000))
    {
        error = "the sound's sample rate is not playable";
        return false;
    }

    // Each frame's share of the sound: frame i covers the samples from
    // floor(i * rate / fps) up to floor((i + 1) * rate / fps).
    auto soundStart = [&](std::uint32_t i) {
        // Rounding the position, not the length, keeps sound and picture from drifting apart. At
        // 32000 Hz and 30 frames a second the starts are 0, 1066, 2133 and 3200, so the frames get
        // 1066, 1067 and 1067 samples.
        return static_cast<std::uint32_t>(std::floor(static_cast<double>(i) * rate / source.frameRate));
    };
    std::vector<Bytes> frames;
    std::uint32_t maxSamples = 0;
    for (std::uint32_t i = 0; i < frameCount; ++i)
    {
        const Picture& picture = source.frames[i];
        if (picture.width != width || picture.height != height)
        {
            error = "frame " + std::to_string(i) + " is not the size of the first";
            return false;
        }
        Bytes jpeg;
        if (!EncodeJpeg(picture, source.quality, jpeg, error))
            return false;
        Bytes audio;
        if (sound)
        {
            std::uint32_t first = soundStart(i);
            std::uint32_t count = soundStart(i + 1) - first;
            tavsaudio::Pcm part;
            part.sampleRate = rate;
            // Starts as silence, which remains wherever the sound ends before the pictures do.
            // Sound beyond the last frame is left out.
            part.samples.assign(count, 0);
            for (std::uint32_t s = 0; s < count; ++s)
            {
                std::size_t at = std::size_t{first} + s;
                if (at < source.sound.samples.size())
                    part.samples[s] = source.sound.samples[at];
            }
            audio = tavsaudio::Encode(part, false);
            maxSamples = std::max(maxSamples, count);
        }
        // A frame opens with 12 bytes of sizes, or 16 with sound, followed by the JPEG and then
        // the audio. The neighbours' sizes are not known yet, so their places are held by zeros.
        Bytes frame;
        PutU32(frame, 0); // next frame's size, filled in below
        PutU32(frame, 0); // previous frame's size
        PutU32(frame, static_cast<std::uint32_t>(jpeg.size()));
        if (sound)
            PutU32(frame, static_cast<std::uint32_t>(audio.size()));
        frame.insert(frame.end(), jpeg.begin(), jpeg.end());
        frame.insert(frame.end(), audio.begin(), audio.end());
        // Padding comes before any size is recorded, so links, offsets and the largest size all
        // include it.
        PadTo32(frame);
        frames.push_back(std::move(frame));
    }
    std::uint32_t largest = 0;
    // Second pass, now that every size is final. With frames of 64, 96 and 128 bytes the middle
    // one stores 128 and 64; the first has 0 as its previous size and the last has 0 as its next.
    for (std::uint32_t i = 0; i < frameCount; ++i)
    {
        auto size = static_cast<std::uint32_t>(frames[i].size());
        largest = std::max(largest, size);
        SetU32(frames[i], 0, i + 1 < frameCount ? static_cast<std::uint32_t>(frames[i + 1].size()) : 0);
        SetU32(frames[i], 4, i > 0 ? static_cast<std::uint32_t>(frames[i - 1].size()) : 0);
    }
    if (largest > THP_MAX_FRAME_BYTES)
    {
        error = "a frame is larger than a player buffers";
        return false;
    }

    const std::uint32_t componentOffset = THP_HEADER_SIZE;
    const std::uint32_t componentBytes =
        THP_COMPONENT_TABLE_SIZE + THP_VIDEO_INFO_SIZE + (sound ? THP_AUDIO_INFO_SIZE : 0);
    // Adding 31 and clearing the low five bits rounds up to a multiple of 32: 100 becomes 128, and
    // 128 stays.
    const std::uint32_t offsetTable = (componentOffset + componentBytes + 31u) & ~31u;
    const std::uint32_t movieData = (offsetTable + 4 * frameCount + 31u) & ~31u;
    // Summed in 64 bits so that the total cannot wrap before the 4 GiB check. An offset that was
    // cut to 32 bits implies a total which that check refuses.
    std::uint64_t dataSize = 0;
    std::vector<std::uint32_t> offsets;
    for (const Bytes& frame : frames)
    {
        offsets.push_back(static_cast<std::uint32_t>(dataSize));
        dataSize += frame.size();
    }
    if (movieData + dataSize > 0xFFFFFFFFull)
    {
        error = "the movie would be larger than 4 GiB";
        return false;
    }

    out.reserve(movieData + dataSize);
    THPHeader header;
    std::memcpy(header.magic, THP_MAGIC, sizeof header.magic);
    header.version = THP_VERSION;
    header.bufSize = largest;
    header.audioMaxSamples = maxSamples;
    header.frameRate = source.frameRate;
    header.numFrames = frameCount;
    // Gives the size of the first frame, as each frame's first word gives that of the next, so the
    // movie can be read in sequence without the offset table.
    header.firstFrameSize = static_cast<std::uint32_t>(frames[0].size());
    header.movieDataSize = static_cast<std::uint32_t>(dataSize);
    header.compInfoDataOffsets = componentOffset;
    header.offsetDataOffsets = offsetTable;
    header.movieDataOffsets = movieData;
    // The offsets count from the start of the frame data, so that start is added to get a file
    // position. back() is valid because an empty movie was refused at the top.
    header.finalFrameDataOffsets = movieData + offsets.back();
    out.resize(THP_HEADER_SIZE);
    THPWriteHeaderBytes(header, out.data());

    THPFrameCompInfo table;
    table.numComponents = sound ? 2 : 1;
    // All slots are marked unused first, then video takes slot 0 and sound, if present, slot 1.
    // The info blocks below follow in the same order.
    std::memset(table.frameComp, THP_NOCOMP_COMP, sizeof(table.frameComp));
    table.frameComp[0] = THP_VIDEO_COMP;
    if (sound)
        table.frameComp[1] = THP_AUDIO_COMP;
    out.resize(componentOffset + componentBytes);
    // Taken only after the resize, which may move the buffer. out must not grow again while at is
    // in use.
    std::uint8_t* at = out.data() + componentOffset;
    THPWriteComponentTableBytes(table, at);
    at += THP_COMPONENT_TABLE_SIZE;
    THPWriteVideoInfoBytes(THPVideoInfo{width, height, 0}, at);
    at += THP_VIDEO_INFO_SIZE;
    // One channel at the given rate. The sample total is the sum of the frames' shares, not the
    // length of the source sound.
    if (sound)
        THPWriteAudioInfoBytes(THPAudioInfo{1, rate, soundStart(frameCount), 1}, at);
    // The zeros fill the gap up to the rounded start, so the table lands where the header says.
    // The resize before the frame data does the same.
    out.resize(offsetTable, 0);
    for (std::uint32_t offset : offsets)
        PutU32(out, offset);
    out.resize(movieData, 0);
    for (const Bytes& frame : frames)
        out.insert(out.end(), frame.begin(), frame.end());
    return true;
}

bool ReadPng(const std::filesystem::path& file, Picture& out, std::string& error)
{
    png_image image;
    // libpng's simplified reader expects the structure zeroed and its version set before the first
    // call.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    std::error_code ignored;
    // The error code overload does not throw. A path that cannot be examined falls through to
    // libpng, which reports the failure.
    if (std::filesystem::is_directory(file, ignored))
    {
        error = file.string() + " is a folder, not a file";
        return false;
    }
    if (!png_image_begin_read_from_file(&image, file.string().c_str()))
    {
        error = file.string() + ": not a PNG picture that can be read (" + image.message + ")";
        return false;
    }
    // Set between the two read calls, so that libpng converts grey, palette and alpha pictures to
    // 8-bit RGB.
    image.format = PNG_FORMAT_RGB;
    // Checked before the pixel buffer is allocated, so a huge size in a header cannot claim
    // memory. The read has begun by now, so leaving needs png_image_free.
    if (image.width == 0 || image.height == 0 || image.width > THP_MAX_DIMENSION || image.height > THP_MAX_DIMENSION)
    {
        png_image_free(&image);
        error = file.string() + ": pictures may be at most 2048 pixels on a side";
        return false;
    }
    out.width = image.width;
    out.height = image.height;
    // The zeros matter for pictures with transparency: without a background colour libpng blends
    // onto what the buffer holds, here black.
    out.rgb.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr))
    {
        // The message lives inside image, so it is copied before the free. out may already hold
        // the size and some pixels at this point.
        error = file.string() + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

// Draws a ring and a central dot over a vertical gradient, computing each pixel of each frame from
// its position. A frame count of zero or less gives an empty list.
std::vector<Picture> SynthesiseLogo(std::uint32_t width, std::uint32_t height, int frames)
{
    std::vector<Picture> out;
    const double cx = width / 2.0;
    const double cy = height / 2.0;
    const double radius = std::min(width, height) * 0.3;
    // Applies on each side of the radius, so the ring is twice this wide. At 200 by 100 the radius
    // is 30 and the thickness 5.4, so the ring spans 24.6 to 35.4.
    const double thickness = std::max(2.0, radius * 0.18);
    const double pi = std::acos(-1.0);
    // With 30 frames, frame 0 shows 1/20 of the ring, frame 19 completes it, and frames 20 to 29
    // hold it.
    for (int f = 0; f < frames; ++f)
    {
        // The ring is drawn in over the first two thirds, then held.
        double drawn = std::min(1.0, (f + 1) / (frames * 2.0 / 3.0));
        Picture picture;
        picture.width = width;
        picture.height = height;
        picture.rgb.resize(std::size_t{width} * height * 3);
        for (std::uint32_t y = 0; y < height; ++y)
        {
            for (std::uint32_t x = 0; x < width; ++x)
            {
                // The half moves the sample to the middle of the pixel, which keeps the figure
                // symmetric about the centre.
                double dx = x + 0.5 - cx;
                double dy = y + 0.5 - cy;
                double distance = std::sqrt(dx * dx + dy * dy);
                // Maps the direction to 0 to 1, clockwise from straight down: left is 0.25, up 0.5
                // and right 0.75. The ring therefore opens at the bottom and closes there.
                double angle = (std::atan2(dx, -dy) + pi) / (2.0 * pi);
                std::uint8_t* p = &picture.rgb[(std::size_t{y} * width + x) * 3];
                bool ring = std::abs(distance - radius) < thickness && angle <= drawn;
                // The dot grows along with the ring, up to a quarter of its radius.
                bool dot = distance < radius * 0.25 * drawn;
                if (ring || dot)
                {
                    p[0] = 64;
                    // Green fades from 240 to 160 along the ring, so it stays within a byte.
                    p[1] = static_cast<std::uint8_t>(160 + 80 * (1.0 - angle));
                    p[2] = 96;
                }
                else
                {
                    // Runs from 16 in the top row to just under 40 at the bottom, which leaves
                    // room for the 16 added to blue.
                    auto shade = static_cast<std::uint8_t>(16 + 24.0 * y / height);
                    p[0] = shade;
                    p[1] = shade;
                    p[2] = static_cast<std::uint8_t>(shade + 16);
                }
            }
        }
        out.push_back(std::move(picture));
    }
    return out;
}

} // namespace tavsmovie
