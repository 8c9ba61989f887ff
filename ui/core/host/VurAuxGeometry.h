// A movie's geometry entry read into the host's own structures. The reader
// checks every count, offset and unit against the entry's bytes before it
// keeps anything: a bad entry is refused whole, with the offsets and numbers
// that do not fit, and nothing past the entry is ever read.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct VurAuxUnit
{
    std::uint32_t type = 0;
    std::uint32_t colour = 0; // 0xAARRGGBB
    std::uint32_t textureCharacter = 0;
    // The texture entry the host bound to it; -1 while none is.
    std::int32_t textureHandle = -1;
    float uv[4] = {}; // left u, top v, right u, bottom v
    // Three (x, y) pairs a triangle; empty for a type the host does not draw.
    std::vector<float> vertices;

    bool IsDrawn() const;
    bool IsTextured() const;
    int TriangleCount() const { return static_cast<int>(vertices.size() / 6); }
};

struct VurAuxCharacter
{
    std::uint32_t id = 0;
    std::vector<VurAuxUnit> units;
    // False where the entry's unit offset was 0: that unit draws nothing.
    std::vector<bool> present;
};

struct VurAuxTextureRecord
{
    std::uint32_t character = 0;
    std::uint32_t index = 0;
};

struct VurAuxGeometry
{
    std::vector<VurAuxCharacter> characters;
    std::vector<VurAuxTextureRecord> textures;
    // One a texture record: the handle loaded for it, -1 for none.
    std::vector<std::int32_t> textureCache;

    // The texture record of a character, or -1.
    int FindTexture(std::uint32_t character) const;
};

// False, with the reason naming the offending record, its offset and the
// numbers, when the entry does not hold what its words say.
bool ReadVurAuxGeometry(std::span<const std::uint8_t> entry, VurAuxGeometry& out, std::string& reason);
