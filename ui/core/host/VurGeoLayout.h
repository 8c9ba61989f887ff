// The layout of a UI movie's geometry entry (its base name + ".geo" in the
// movie archive): the shapes' triangles made off-line, so that the host
// draws them without building anything. Big-endian words; every reference is
// a byte offset from the start of the entry, 0 for none. The host's reader,
// the movie assembler's writer and the dumper spell their offsets here.
#pragma once

#include <cstdint>

namespace vurgeo
{

// Header: the signature the archive checks (the host reads none of it), then
// the two record tables and the texture cache.
constexpr std::uint32_t kSignatureSize = 24;
constexpr std::uint32_t kCharacterCount = 24; // s32
constexpr std::uint32_t kCharacters = 28;
constexpr std::uint32_t kTextureCount = 32; // s32
constexpr std::uint32_t kTextures = 36;
constexpr std::uint32_t kTextureCache = 40; // s32 a texture record, -1 not loaded
constexpr std::uint32_t kHeaderSize = 44;

// Character record: one shape, drawn as its units in order.
constexpr std::uint32_t kCharacterId = 0x00;
constexpr std::uint32_t kCharacterUnitCount = 0x04; // s32
constexpr std::uint32_t kCharacterUnits = 0x08;     // u32 offsets, 0 for a missing unit
constexpr std::uint32_t kCharacterSize = 0x0c;

// Texture record: the character a bitmap is bound to and the number in its
// texture's entry name ("%03d.tgq"), which also indexes the cache.
constexpr std::uint32_t kTextureCharacter = 0x00;
constexpr std::uint32_t kTextureIndex = 0x04;
constexpr std::uint32_t kTextureSize = 0x08;

// Unit: triangles of one colour or one texture. The bytes between the colour
// and the texture character are the console's and stay unread.
constexpr std::uint32_t kUnitType = 0x00;
constexpr std::uint32_t kUnitTriangleCount = 0x04; // s32
constexpr std::uint32_t kUnitVertices = 0x08;      // three (x, y) f32 pairs a triangle
constexpr std::uint32_t kUnitColour = 0x0c;        // 0xAARRGGBB
constexpr std::uint32_t kUnitTextureCharacter = 0x50;
constexpr std::uint32_t kUnitTextureHandle = 0x54; // s32, the host's at run time
constexpr std::uint32_t kUnitUV = 0x58;            // left u, top v, right u, bottom v
constexpr std::uint32_t kUnitSize = 0x68;
constexpr std::uint32_t kTriangleSize = 24;

// Unit types the host draws; any other is skipped.
constexpr std::uint32_t kUnitSolid = 1;
constexpr std::uint32_t kUnitTextured = 4;
constexpr std::uint32_t kUnitTexturedClipped = 5;

// A character id indexes the layer's table, which grows to it: ids above this
// are refused rather than grown to.
constexpr std::uint32_t kMaxCharacterId = 0xffff;

} // namespace vurgeo
