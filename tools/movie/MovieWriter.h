// The writer of the movie format (platform/thp/THP.h): pictures compressed as
// JPEG with 4:2:0 chroma, sound encoded to the samples' DSP-ADPCM format one
// movie frame at a time. The movie tool, the disc builder and the tests make
// their movies with it.
#pragma once

#include "tools/audio/DspAdpcm.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tavsmovie
{

using Bytes = std::vector<std::uint8_t>;

// 8-bit RGB, rows top to bottom.
struct Picture
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgb;
};

struct MovieSource
{
    std::vector<Picture> frames;
    float frameRate = 30.0f;
    bool hasSound = false;
    tavsaudio::Pcm sound; // cut or padded with silence to the movie's length
    int quality = 85;
};

// A JPEG of the picture with 4:2:0 chroma.
bool EncodeJpeg(const Picture& picture, int quality, Bytes& out, std::string& error);
// Every frame must have the first one's size, even and at most 2048 pixels
// on a side; the rate must lie in (0, 120].
bool BuildMovie(const MovieSource& source, Bytes& out, std::string& error);
// An 8-bit RGB or RGBA (alpha dropped) or grey PNG file.
bool ReadPng(const std::filesystem::path& file, Picture& out, std::string& error);
// The demo disc's logo: a ring drawn in on a dark field, then held.
std::vector<Picture> SynthesiseLogo(std::uint32_t width, std::uint32_t height, int frames);

} // namespace tavsmovie
