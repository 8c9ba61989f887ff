// The writer of the sound formats: DSP-ADPCM samples and music streams (a
// 96-byte header and 8-byte frames of 14 four-bit samples), WAV files in and
// out, and a few synthesised sounds for the demo disc. The disc builder
// encodes with it; tests build their sound fixtures with it.
#pragma once

#include "engine/formats/audio/EAdpcmFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavsaudio
{

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t kHeaderSize = EAdpcmFormat::kHeaderSize;
inline constexpr std::size_t kFrameBytes = 8;
inline constexpr std::size_t kFrameSamples = 14;

struct Pcm
{
    std::uint32_t sampleRate = 32000;
    std::vector<std::int16_t> samples; // mono
};

// The header's fields are the format's (EAdpcmFormat.h); `loop` is its
// loop marker read as a flag.
struct Header : EAdpcmHeaderFields
{
    bool loop = false;
};

// Nibbles of n samples: two for the header of every frame begun, one per
// sample.
std::uint32_t NibblesOf(std::uint32_t samples);
// Bytes of data that hold n samples: whole frames.
std::uint32_t DataBytesOf(std::uint32_t samples);

// Encodes mono PCM: the header (96 bytes, big-endian) and the frames. The
// coefficients are eight predictor pairs, one fitted to the sound by least
// squares and seven fixed; each frame takes the pair and scale that
// reproduce it best. `loop` marks the sound as looping from its start.
Bytes Encode(const Pcm& pcm, bool loop);
bool ParseHeader(const Bytes& data, Header& header, std::string& error);
// Decodes an encoded sound (header and frames) back to PCM.
bool Decode(const Bytes& data, Pcm& out, std::string& error);

// 8- or 16-bit integer PCM, one or two channels (mixed to one), at most
// 65535 Hz. Every chunk size is checked against the bytes there are.
bool ReadWav(const Bytes& file, Pcm& out, std::string& error);
// 16-bit PCM WAV with `channels` interleaved channels.
Bytes WriteWav(const std::vector<std::int16_t>& interleaved, std::uint32_t sampleRate, int channels);

// Deterministic sounds for the demo disc: "music" (a short looping tune),
// "chime", "click", "pop", the interface's "rise", "fall", "blip" and
// "buzz", and the front end's ambience "wind", "wave", "bird", "gull" and
// "creak".
bool Synthesise(const std::string& kind, Pcm& out, std::string& error);

} // namespace tavsaudio
