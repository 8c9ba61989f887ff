#include "platform/thp/THP.h"

#include "platform/ax/AX.h"

#include <bit>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <turbojpeg.h>

namespace
{

std::uint32_t U32(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::int16_t S16(const std::uint8_t* p)
{
    return static_cast<std::int16_t>((p[0] << 8) | p[1]);
}

bool Inside(std::uint64_t offset, std::uint64_t length, std::uint32_t movieSize)
{
    return movieSize == 0 || offset + length <= movieSize;
}

} // namespace

void THPReadError::Set(EReadCode errorKind, std::uint32_t at, const char* format, ...)
{
    if (IsSet() || errorKind == EReadCode::kNone)
        return;
    kind = errorKind;
    offset = at;
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
}

bool THPReadHeader(const std::uint8_t* bytes, std::size_t size, std::uint32_t movieSize, THPHeader& h,
                   THPReadError& error)
{
    h = THPHeader{};
    if (!bytes || size < THP_HEADER_SIZE)
    {
        error.Set(EReadCode::kTruncated, 0, "movie: a header of %u bytes wanted, %zu present", THP_HEADER_SIZE,
                  bytes ? size : 0);
        return false;
    }
    THPParseHeaderBytes(bytes, h);
    if (std::memcmp(h.magic, THP_MAGIC, 4) != 0)
    {
        error.Set(EReadCode::kBadMagic, 0, "movie: magic %08x, no \"THP\" magic", U32(bytes));
        return false;
    }
    if (h.version != THP_VERSION)
    {
        error.Set(EReadCode::kBadVersion, 4, "movie: version %08x, %08x expected", h.version, THP_VERSION);
        return false;
    }
    if (h.numFrames == 0 || !std::isfinite(h.frameRate) || h.frameRate <= 0.0f || h.frameRate > 120.0f)
    {
        error.Set(EReadCode::kBadValue, h.numFrames == 0 ? 20 : 16,
                  "movie: %u frames at %g frames a second: no frames or no usable frame rate", h.numFrames,
                  static_cast<double>(h.frameRate));
        return false;
    }
    if (h.bufSize == 0 || h.bufSize > THP_MAX_FRAME_BYTES || h.firstFrameSize == 0 || h.firstFrameSize > h.bufSize)
    {
        error.Set(EReadCode::kBadValue, 8,
                  "movie: frames of up to %u bytes, the first of %u, beyond what can be buffered (at most %u)",
                  h.bufSize, h.firstFrameSize, THP_MAX_FRAME_BYTES);
        return false;
    }
    if (h.audioMaxSamples > THP_MAX_AUDIO_SAMPLES)
    {
        error.Set(EReadCode::kBadValue, 12, "movie: sound frames of %u samples are too long (at most %u)",
                  h.audioMaxSamples, THP_MAX_AUDIO_SAMPLES);
        return false;
    }
    if (!Inside(h.movieDataOffsets, h.movieDataSize, movieSize) || std::uint64_t{h.firstFrameSize} > h.movieDataSize ||
        (h.offsetDataOffsets != 0 && !Inside(h.offsetDataOffsets, 4ull * h.numFrames, movieSize)))
    {
        error.Set(EReadCode::kBadOffset, 28, "movie: data of %u bytes at %u lie outside its %u bytes", h.movieDataSize,
                  h.movieDataOffsets, movieSize);
        return false;
    }

    if (h.compInfoDataOffsets < THP_HEADER_SIZE || !Inside(h.compInfoDataOffsets, THP_COMPONENT_TABLE_SIZE, movieSize))
    {
        error.Set(EReadCode::kBadOffset, 32, "movie: the component table at %u lies outside %u..%u",
                  h.compInfoDataOffsets, THP_HEADER_SIZE, movieSize);
        return false;
    }
    return true;
}

bool THPReadComponents(const std::uint8_t* bytes, std::size_t size, THPMovieInfo& info, THPReadError& error)
{
    info.components = THPFrameCompInfo{};
    info.hasVideo = false;
    info.hasAudio = false;
    info.video = THPVideoInfo{};
    info.audio = THPAudioInfo{};
    std::uint64_t at = 0;
    const std::uint32_t base = info.header.compInfoDataOffsets;
    if (!bytes || size < THP_COMPONENT_TABLE_SIZE)
    {
        error.Set(EReadCode::kTruncated, base, "movie: a component table of %u bytes wanted, %zu present",
                  THP_COMPONENT_TABLE_SIZE, bytes ? size : 0);
        return false;
    }
    THPFrameCompInfo& table = info.components;
    THPParseComponentTableBytes(bytes + at, table);
    at += THP_COMPONENT_TABLE_SIZE;
    if (table.numComponents == 0 || table.numComponents > THP_MAX_COMPONENTS)
    {
        error.Set(EReadCode::kBadCount, base, "movie: %u components, 1 to %d expected", table.numComponents,
                  THP_MAX_COMPONENTS);
        return false;
    }
    for (std::uint32_t i = 0; i < table.numComponents; ++i)
    {
        switch (table.frameComp[i])
        {
        case THP_VIDEO_COMP:
            if (info.hasVideo || at + THP_VIDEO_INFO_SIZE > size)
            {
                if (info.hasVideo)
                    error.Set(EReadCode::kBadValue, base + 4 + i, "movie: component %u is a second video", i);
                else
                    error.Set(EReadCode::kTruncated, static_cast<std::uint32_t>(base + at),
                              "movie: video info of %u bytes wanted, %llu present", THP_VIDEO_INFO_SIZE,
                              static_cast<unsigned long long>(size - at));
                return false;
            }
            THPParseVideoInfoBytes(bytes + at, info.video);
            info.hasVideo = true;
            at += THP_VIDEO_INFO_SIZE;
            break;
        case THP_AUDIO_COMP:
        {
            if (at + THP_AUDIO_INFO_SIZE > size)
            {
                error.Set(EReadCode::kTruncated, static_cast<std::uint32_t>(base + at),
                          "movie: sound info of %u bytes wanted, %llu present", THP_AUDIO_INFO_SIZE,
                          static_cast<unsigned long long>(size - at));
                return false;
            }
            THPAudioInfo audio;
            THPParseAudioInfoBytes(bytes + at, audio);
            at += THP_AUDIO_INFO_SIZE;
            if (audio.sndChannels == 0 || audio.sndChannels > THP_MAX_AUDIO_CHANNELS || audio.sndFrequency == 0 ||
                audio.sndFrequency > 96000)
            {
                error.Set(EReadCode::kBadValue, static_cast<std::uint32_t>(base + at - THP_AUDIO_INFO_SIZE),
                          "movie: sound of %u channels at %u Hz is unplayable (1 to %u channels, up to 96000 Hz)",
                          audio.sndChannels, audio.sndFrequency, THP_MAX_AUDIO_CHANNELS);
                return false;
            }
            // Every sound component is one track; the first one's info
            // stands for all.
            if (!info.hasAudio)
                info.audio = audio;
            info.hasAudio = true;
            break;
        }
        default:
            error.Set(EReadCode::kBadValue, base + 4 + i, "movie: component %u is of an unknown kind %u", i,
                      table.frameComp[i]);
            return false;
        }
    }
    if (!info.hasVideo)
    {
        error.Set(EReadCode::kBadValue, base, "movie: %u components and no video", table.numComponents);
        return false;
    }
    const THPVideoInfo& v = info.video;
    if (v.xSize == 0 || v.ySize == 0 || v.xSize % 2 != 0 || v.ySize % 2 != 0 || v.xSize > THP_MAX_DIMENSION ||
        v.ySize > THP_MAX_DIMENSION)
    {
        error.Set(EReadCode::kBadValue, static_cast<std::uint32_t>(base + THP_COMPONENT_TABLE_SIZE),
                  "movie: a picture of %u x %u is not playable (even sizes up to %u)", v.xSize, v.ySize,
                  THP_MAX_DIMENSION);
        return false;
    }
    if (info.hasAudio && info.header.audioMaxSamples == 0)
    {
        error.Set(EReadCode::kBadValue, 12, "movie: sound, but sound frames of %u samples",
                  info.header.audioMaxSamples);
        return false;
    }
    return true;
}

bool THPReadMovieInfo(const std::uint8_t* bytes, std::size_t size, std::uint32_t movieSize, THPMovieInfo& info,
                      THPReadError& error)
{
    info = THPMovieInfo{};
    if (!THPReadHeader(bytes, size, movieSize, info.header, error))
        return false;
    std::uint32_t at = info.header.compInfoDataOffsets;
    if (at >= size)
    {
        error.Set(EReadCode::kTruncated, at, "movie: the component table at %u, %zu bytes present", at, size);
        return false;
    }
    return THPReadComponents(bytes + at, size - at, info, error);
}

bool THPParseFrame(const std::uint8_t* frame, std::size_t size, const THPFrameCompInfo& components, THPFrameView& view)
{
    view = THPFrameView{};
    std::uint64_t at = 8 + 4ull * components.numComponents;
    if (!frame || components.numComponents > THP_MAX_COMPONENTS || at > size)
        return false;
    view.nextFrameSize = U32(frame);
    view.previousFrameSize = U32(frame + 4);
    for (std::uint32_t i = 0; i < components.numComponents; ++i)
    {
        std::uint32_t length = U32(frame + 8 + 4 * i);
        if (at + length > size)
            return false;
        view.data[i] = frame + at;
        view.size[i] = length;
        at += length;
    }
    return true;
}

void* THPCreateVideoDecoder()
{
    return tjInitDecompress();
}

void THPDestroyVideoDecoder(void* handle)
{
    if (handle)
        tjDestroy(handle);
}

bool THPVideoDecode(void* handle, const std::uint8_t* jpeg, std::size_t size, std::uint32_t width, std::uint32_t height,
                    std::uint8_t* y, std::uint8_t* u, std::uint8_t* v)
{
    if (!handle || !jpeg || size == 0 || size > THP_MAX_FRAME_BYTES)
        return false;
    int w = 0;
    int h = 0;
    int subsampling = -1;
    int colourspace = -1;
    auto* source = const_cast<unsigned char*>(jpeg);
    auto length = static_cast<unsigned long>(size);
    if (tjDecompressHeader3(handle, source, length, &w, &h, &subsampling, &colourspace) != 0)
        return false;
    if (static_cast<std::uint32_t>(w) != width || static_cast<std::uint32_t>(h) != height || subsampling != TJSAMP_420)
        return false;
    unsigned char* planes[3] = {y, u, v};
    int strides[3] = {w, w / 2, w / 2};
    // Progressive pictures with endless scans are refused rather than
    // decoded for ever.
    return tjDecompressToYUVPlanes(handle, source, length, planes, w, strides, h,
                                   TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) == 0;
}

int THPAudioDecode(const std::uint8_t* data, std::size_t size, std::uint32_t channels, std::int16_t* stereo,
                   std::uint32_t maxSamples)
{
    if (!data || !stereo || channels == 0 || channels > THP_MAX_AUDIO_CHANNELS)
        return -1;
    std::size_t at = 0;
    std::uint32_t count = 0;
    for (std::uint32_t c = 0; c < channels; ++c)
    {
        if (size - at < THP_ADPCM_HEADER_SIZE)
            return -1;
        const std::uint8_t* header = data + at;
        std::uint32_t samples = U32(header);
        if (samples > maxSamples || (c > 0 && samples != count))
            return -1;
        count = samples;
        std::int16_t coefficients[16];
        for (int i = 0; i < 16; ++i)
            coefficients[i] = S16(header + 0x1C + 2 * i);
        std::int16_t history1 = S16(header + 0x40);
        std::int16_t history2 = S16(header + 0x42);
        at += THP_ADPCM_HEADER_SIZE;
        std::size_t frames = (samples + 13) / 14;
        if ((size - at) / 8 < frames)
            return -1;
        std::uint32_t written = 0;
        for (std::size_t f = 0; f < frames; ++f)
        {
            std::int16_t decoded[14];
            AXHostDecodeAdpcmFrame(data + at + 8 * f, coefficients, history1, history2, decoded);
            for (int i = 0; i < 14 && written < samples; ++i, ++written)
            {
                if (channels == 1)
                {
                    stereo[2 * written] = decoded[i];
                    stereo[2 * written + 1] = decoded[i];
                }
                else
                {
                    stereo[2 * written + c] = decoded[i];
                }
            }
        }
        at += 8 * frames;
    }
    return static_cast<int>(count);
}

void THPHostDrawYuv(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, std::uint32_t width,
                    std::uint32_t height, std::uint16_t* frameBuffer, std::uint32_t fbWidth, std::uint32_t fbHeight,
                    int x, int yPos, int w, int h)
{
    if (!y || !u || !v || !frameBuffer || width == 0 || height == 0 || w <= 0 || h <= 0)
        return;
    std::uint32_t stride = (fbWidth + 15u) & ~15u;
    // JPEG samples span 0..255; the video's span 16..235 (luma) and
    // 16..240 (chroma).
    auto luma = [](int value) { return static_cast<std::uint16_t>(16 + (value * 219 + 127) / 255); };
    auto chroma = [](int value) {
        int scaled = (value - 128) * 224;
        return static_cast<std::uint16_t>(128 + (scaled + (scaled < 0 ? -127 : 127)) / 255);
    };
    for (int row = 0; row < h; ++row)
    {
        int py = yPos + row;
        if (py < 0 || static_cast<std::uint32_t>(py) >= fbHeight)
            continue;
        auto sy = static_cast<std::uint32_t>(static_cast<std::uint64_t>(row) * height / static_cast<std::uint32_t>(h));
        std::uint16_t* line = frameBuffer + static_cast<std::size_t>(py) * stride;
        for (int col = 0; col < w; ++col)
        {
            int px = x + col;
            if (px < 0 || static_cast<std::uint32_t>(px) >= fbWidth)
                continue;
            auto sx =
                static_cast<std::uint32_t>(static_cast<std::uint64_t>(col) * width / static_cast<std::uint32_t>(w));
            std::size_t c = static_cast<std::size_t>(sy / 2) * (width / 2) + sx / 2;
            int chromaValue = (px % 2 == 0) ? u[c] : v[c];
            line[px] = static_cast<std::uint16_t>((luma(y[static_cast<std::size_t>(sy) * width + sx]) << 8) |
                                                  chroma(chromaValue));
        }
    }
}
