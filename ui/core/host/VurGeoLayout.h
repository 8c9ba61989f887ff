// The layout of a movie's geometry entry (the archive entry "<movie>.geo"),
// which the movie assembler writes and the UI player's host reads: every
// shape pre-triangulated, each texture its cache slot. Big-endian; offsets
// count from the entry's first byte and a zero offset is none. The reader
// checks every count and offset against the entry's size before it takes
// anything, so that a short or lying entry is refused with its numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vurgeo
{

constexpr std::size_t kHeaderSize = 44;
constexpr std::size_t kCharacterCountAt = 24;
constexpr std::size_t kCharactersAt = 28;
constexpr std::size_t kTextureCountAt = 32;
constexpr std::size_t kTexturesAt = 36;
constexpr std::size_t kTextureCacheAt = 40;
constexpr std::size_t kCharacterRecordSize = 12;
constexpr std::size_t kTextureRecordSize = 8;
constexpr std::size_t kUnitSize = 104;
constexpr std::size_t kUnitTextureIdAt = 80;
constexpr std::size_t kUnitTextureHandleAt = 84;
constexpr std::size_t kUnitUVAt = 88;
// Three (x, y) float pairs a triangle.
constexpr std::size_t kTriangleSize = 24;

constexpr std::uint32_t kUnitSolid = 1;
constexpr std::uint32_t kUnitTextured = 4;
constexpr std::uint32_t kUnitTexturedToo = 5;

// The unit types the host draws; any other is skipped.
constexpr bool IsTextured(std::uint32_t type)
{
    return type == kUnitTextured || type == kUnitTexturedToo;
}
constexpr bool IsDrawn(std::uint32_t type)
{
    return type == kUnitSolid || IsTextured(type);
}

struct Unit
{
    std::uint32_t type = 0;
    std::uint32_t colour = 0; // 0xAARRGGBB
    // x, y of each vertex, three vertices a triangle.
    std::vector<float> vertices;
    std::uint32_t textureCharacter = 0;
    std::int32_t textureHandle = -1;
    float uv[4] = {}; // left u, top v, right u, bottom v
    int TriangleCount() const { return static_cast<int>(vertices.size() / 6); }
};

struct Character
{
    std::uint32_t id = 0;
    std::vector<Unit> units;
};

struct Texture
{
    std::uint32_t character = 0;
    // The cache slot, and the number in the texture's name "%03d.tgq".
    std::uint32_t index = 0;
    std::int32_t cached = -1;
};

struct Geometry
{
    std::vector<Character> characters;
    std::vector<Texture> textures;

    // The texture record of a character, or -1.
    int FindTexture(std::uint32_t character) const;
};

// The entry read into `out`; false with the reason, naming the numbers that
// do not fit, in `why`, and `out` left empty.
bool Read(const std::uint8_t* data, std::size_t size, Geometry& out, std::string& why);

// The entry the reader reads back as `geometry` (textures' cache entries as
// given), for the movie assembler and the tests. It begins with the
// signature by which the movie archive tells a geometry entry.
std::vector<std::uint8_t> Write(const Geometry& geometry);

} // namespace vurgeo
