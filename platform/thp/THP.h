// Host stand-in for the console's movie library: the movie file format, and
// the decoders of its video (JPEG pictures, decoded to Y, U and V planes)
// and sound (DSP-ADPCM, the samples' own format).
//
// A movie file, all numbers big-endian:
//   header (48 bytes): magic "THP\0", version 0x00011000, largest frame in
//     bytes, most sound samples in one frame, frame rate (float), frame
//     count, size of the first frame, size of all frames, then four offsets
//     from the movie's start: component table, frame offset table (0: none),
//     first frame, last frame.
//   component table (20 bytes): component count (at most 16), then 16 bytes
//     naming each component's kind (0 video, 1 sound, 0xFF none); each
//     component's info follows in table order: video 12 bytes (width,
//     height, video type), sound 16 bytes (channels, frequency, samples in
//     the movie, tracks).
//   frame offset table: one word per frame, its offset from the first frame.
//   frames, back to back: the next frame's size, the previous frame's size,
//     one size word per component, then each component's data. A video
//     component is a baseline JPEG picture with 4:2:0 chroma; a sound
//     component is, per channel, one encoded sound (96-byte header and
//     8-byte frames of 14 samples).
#pragma once

#include "platform/ReadCode.h"

#include <bit>
#include <cstddef>
#include <cstdint>

inline constexpr std::uint32_t THP_VERSION = 0x00011000;
inline constexpr std::uint32_t THP_HEADER_SIZE = 48;
// What a player reads to open a movie: the header and the component table
// lie inside it.
inline constexpr std::uint32_t THP_HEADER_BLOCK_SIZE = 64;
inline constexpr std::uint32_t THP_COMPONENT_TABLE_SIZE = 20;
inline constexpr int THP_MAX_COMPONENTS = 16;
inline constexpr std::uint8_t THP_VIDEO_COMP = 0;
inline constexpr std::uint8_t THP_AUDIO_COMP = 1;
inline constexpr std::uint8_t THP_NOCOMP_COMP = 0xFF;
inline constexpr std::uint32_t THP_VIDEO_INFO_SIZE = 12;
inline constexpr std::uint32_t THP_AUDIO_INFO_SIZE = 16;
inline constexpr std::uint32_t THP_ADPCM_HEADER_SIZE = 96;

// Limits of what the host plays; a file beyond them is refused at open.
inline constexpr std::uint32_t THP_MAX_DIMENSION = 2048;
inline constexpr std::uint32_t THP_MAX_FRAME_BYTES = 8u << 20;
inline constexpr std::uint32_t THP_MAX_AUDIO_SAMPLES = 1u << 16;
inline constexpr std::uint32_t THP_MAX_AUDIO_CHANNELS = 2;

// A movie's first four bytes.
inline constexpr char THP_MAGIC[4] = {'T', 'H', 'P', 0};

struct THPHeader
{
    char magic[4] = {};
    std::uint32_t version = 0;
    std::uint32_t bufSize = 0;
    std::uint32_t audioMaxSamples = 0;
    float frameRate = 0.0f;
    std::uint32_t numFrames = 0;
    std::uint32_t firstFrameSize = 0;
    std::uint32_t movieDataSize = 0;
    std::uint32_t compInfoDataOffsets = 0;
    std::uint32_t offsetDataOffsets = 0;
    std::uint32_t movieDataOffsets = 0;
    std::uint32_t finalFrameDataOffsets = 0;
};

// The header as its THP_HEADER_SIZE bytes, most significant byte first; the
// reader's checks are THPReadHeader's.
inline void THPParseHeaderBytes(const std::uint8_t* bytes, THPHeader& h)
{
    auto word = [bytes](int i) {
        const std::uint8_t* p = bytes + 4 * i;
        return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
    };
    for (int i = 0; i < 4; ++i)
        h.magic[i] = static_cast<char>(bytes[i]);
    h.version = word(1);
    h.bufSize = word(2);
    h.audioMaxSamples = word(3);
    h.frameRate = std::bit_cast<float>(word(4));
    h.numFrames = word(5);
    h.firstFrameSize = word(6);
    h.movieDataSize = word(7);
    h.compInfoDataOffsets = word(8);
    h.offsetDataOffsets = word(9);
    h.movieDataOffsets = word(10);
    h.finalFrameDataOffsets = word(11);
}

inline void THPWriteHeaderBytes(const THPHeader& h, std::uint8_t* out)
{
    const std::uint32_t words[12] = {0,
                                     h.version,
                                     h.bufSize,
                                     h.audioMaxSamples,
                                     std::bit_cast<std::uint32_t>(h.frameRate),
                                     h.numFrames,
                                     h.firstFrameSize,
                                     h.movieDataSize,
                                     h.compInfoDataOffsets,
                                     h.offsetDataOffsets,
                                     h.movieDataOffsets,
                                     h.finalFrameDataOffsets};
    for (int i = 0; i < 12; ++i)
        for (int b = 0; b < 4; ++b)
            out[4 * i + b] = static_cast<std::uint8_t>(words[i] >> (24 - 8 * b));
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(h.magic[i]);
}

struct THPFrameCompInfo
{
    std::uint32_t numComponents = 0;
    std::uint8_t frameComp[THP_MAX_COMPONENTS] = {};
};

struct THPVideoInfo
{
    std::uint32_t xSize = 0;
    std::uint32_t ySize = 0;
    std::uint32_t videoType = 0;
};

struct THPAudioInfo
{
    std::uint32_t sndChannels = 0;
    std::uint32_t sndFrequency = 0;
    std::uint32_t sndNumSamples = 0;
    std::uint32_t sndNumTracks = 0;
};

namespace thpbytes
{
inline std::uint32_t Word(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
inline void PutWord(std::uint8_t* p, std::uint32_t value)
{
    for (int b = 0; b < 4; ++b)
        p[b] = static_cast<std::uint8_t>(value >> (24 - 8 * b));
}
} // namespace thpbytes

// The component table and the infos as their bytes (THP_COMPONENT_TABLE_SIZE,
// THP_VIDEO_INFO_SIZE and THP_AUDIO_INFO_SIZE of them), most significant byte
// first; the reader's checks are THPReadComponents's.
inline void THPParseComponentTableBytes(const std::uint8_t* bytes, THPFrameCompInfo& table)
{
    table.numComponents = thpbytes::Word(bytes);
    for (int i = 0; i < THP_MAX_COMPONENTS; ++i)
        table.frameComp[i] = bytes[4 + i];
}

inline void THPWriteComponentTableBytes(const THPFrameCompInfo& table, std::uint8_t* out)
{
    thpbytes::PutWord(out, table.numComponents);
    for (int i = 0; i < THP_MAX_COMPONENTS; ++i)
        out[4 + i] = table.frameComp[i];
}

inline void THPParseVideoInfoBytes(const std::uint8_t* bytes, THPVideoInfo& video)
{
    video = {thpbytes::Word(bytes), thpbytes::Word(bytes + 4), thpbytes::Word(bytes + 8)};
}

inline void THPWriteVideoInfoBytes(const THPVideoInfo& video, std::uint8_t* out)
{
    thpbytes::PutWord(out, video.xSize);
    thpbytes::PutWord(out + 4, video.ySize);
    thpbytes::PutWord(out + 8, video.videoType);
}

inline void THPParseAudioInfoBytes(const std::uint8_t* bytes, THPAudioInfo& audio)
{
    audio = {thpbytes::Word(bytes), thpbytes::Word(bytes + 4), thpbytes::Word(bytes + 8), thpbytes::Word(bytes + 12)};
}

inline void THPWriteAudioInfoBytes(const THPAudioInfo& audio, std::uint8_t* out)
{
    thpbytes::PutWord(out, audio.sndChannels);
    thpbytes::PutWord(out + 4, audio.sndFrequency);
    thpbytes::PutWord(out + 8, audio.sndNumSamples);
    thpbytes::PutWord(out + 12, audio.sndNumTracks);
}

// Everything a player needs to know of a movie before its first frame.
struct THPMovieInfo
{
    THPHeader header;
    THPFrameCompInfo components;
    bool hasVideo = false;
    bool hasAudio = false;
    THPVideoInfo video;
    THPAudioInfo audio;
};

// The most bytes the component table and the component infos take.
inline constexpr std::uint32_t THP_COMPONENT_BLOCK_MAX =
    THP_COMPONENT_TABLE_SIZE + THP_MAX_COMPONENTS * THP_AUDIO_INFO_SIZE;

// Why a movie was refused: the kind, the byte offset in the movie of the
// field at fault and a sentence with the numbers involved. The first one set
// stays.
struct THPReadError
{
    EReadCode kind = EReadCode::kNone;
    std::uint32_t offset = 0;
    char text[160] = {};

    bool IsSet() const { return kind != EReadCode::kNone; }
    void Set(EReadCode errorKind, std::uint32_t at, const char* format, ...) __attribute__((format(printf, 4, 5)));
};

// The header from the first bytes of a movie. `movieSize` bounds every
// offset and size it gives; 0 leaves them unbounded. False, with the reason
// in `error`, for a wrong magic or version, sizes beyond the host's limits,
// or offsets outside the movie.
bool THPReadHeader(const std::uint8_t* bytes, std::size_t size, std::uint32_t movieSize, THPHeader& header,
                   THPReadError& error);
// The component table and infos (the bytes at the header's component table
// offset) into `info`, whose header is already read. False for a table that
// does not fit, a component of an unknown kind, more than one video
// component, no video, or sizes beyond the host's limits.
// The offsets in `error` are the movie's: the table lies at the header's
// component table offset.
bool THPReadComponents(const std::uint8_t* bytes, std::size_t size, THPMovieInfo& info, THPReadError& error);
// Both, from the start of a movie held whole (or at least up to its
// component infos).
bool THPReadMovieInfo(const std::uint8_t* bytes, std::size_t size, std::uint32_t movieSize, THPMovieInfo& info,
                      THPReadError& error);

// One frame's components, pointing into the frame's bytes.
struct THPFrameView
{
    std::uint32_t nextFrameSize = 0;
    std::uint32_t previousFrameSize = 0;
    const std::uint8_t* data[THP_MAX_COMPONENTS] = {};
    std::uint32_t size[THP_MAX_COMPONENTS] = {};
};

// False when the component sizes do not fit in the frame's bytes.
bool THPParseFrame(const std::uint8_t* frame, std::size_t size, const THPFrameCompInfo& components, THPFrameView& view);

// Decodes a JPEG picture of exactly width x height (even numbers) with 4:2:0
// chroma into planes of width x height and (width/2) x (height/2) bytes.
// False for anything else. `handle` is a decoder of THPCreateVideoDecoder,
// one per thread.
void* THPCreateVideoDecoder();
void THPDestroyVideoDecoder(void* handle);
bool THPVideoDecode(void* handle, const std::uint8_t* jpeg, std::size_t size, std::uint32_t width, std::uint32_t height,
                    std::uint8_t* y, std::uint8_t* u, std::uint8_t* v);

// Decodes one frame's sound component of `channels` channels into
// interleaved stereo pairs (a single channel goes to both sides). Answers the
// pairs written, or -1 for a component whose channels disagree in length,
// hold more than `maxSamples` samples or are cut short.
int THPAudioDecode(const std::uint8_t* data, std::size_t size, std::uint32_t channels, std::int16_t* stereo,
                   std::uint32_t maxSamples);

// Full-range (JPEG) planes drawn into a YUV 4:2:2 frame buffer (see
// platform/vi) of fbWidth x fbHeight at (x, y), scaled to w x h and clipped
// to the buffer.
void THPHostDrawYuv(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, std::uint32_t width,
                    std::uint32_t height, std::uint16_t* frameBuffer, std::uint32_t fbWidth, std::uint32_t fbHeight,
                    int x, int yPos, int w, int h);
