/*
 * Lays a movie's shapes and texture bindings out as one block of bytes, with offsets counted from
 * its first byte. WriteGeometry appends the parts in order and reserves zeroed space for any
 * record whose contents are not known yet. Once a part's place is known, Here gives its offset and
 * PutU32 patches it into the reserved record, so space must be reserved before it is patched.
 */
#include "tools/disc/graphics/GeometryWriter.h"

#include "engine/resource/EResourceFormats.h"
#include "ui/core/host/VurGeoLayout.h"

#include <cstring>

namespace tavsdisc
{

namespace
{

// Overwrites four existing bytes, the most significant first, and does not grow the vector:
// 0x12345678 is stored as 12 34 56 78.
void PutU32(std::vector<std::uint8_t>& bytes, std::uint32_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// The offset at which the next appended byte will land.
std::uint32_t Here(const ByteWriter& out)
{
    return static_cast<std::uint32_t>(out.bytes.size());
}

} // namespace

std::vector<std::uint8_t> WriteGeometry(const Geometry& geometry)
{
    ByteWriter out;
    for (char c : EFormats::kFlashGeometrySignature)
        out.U8(static_cast<std::uint8_t>(c));
    // The header size includes the signature just written, so header field offsets also count from
    // the start of the entry.
    out.bytes.resize(vurgeo::kHeaderSize, 0);
    const auto shapes = static_cast<std::uint32_t>(geometry.shapes.size());
    const auto textures = static_cast<std::uint32_t>(geometry.textures.size());

    // The start is noted before the records are reserved; they are filled in the shape loop, when
    // the unit offsets are known.
    const std::uint32_t characters = Here(out);
    out.bytes.resize(characters + shapes * vurgeo::kCharacterSize, 0);
    const std::uint32_t textureTable = Here(out);
    for (const GeometryTexture& texture : geometry.textures)
    {
        out.U32(texture.character);
        out.U32(texture.index);
    }
    // One slot for each texture record, in the same order.
    const std::uint32_t cache = Here(out);
    for (std::uint32_t t = 0; t < textures; ++t)
        out.S32(-1);
    PutU32(out.bytes, vurgeo::kCharacterCount, shapes);
    // An empty table gets offset 0 in place of a position where nothing is stored.
    PutU32(out.bytes, vurgeo::kCharacters, shapes ? characters : 0);
    PutU32(out.bytes, vurgeo::kTextureCount, textures);
    PutU32(out.bytes, vurgeo::kTextures, textures ? textureTable : 0);
    PutU32(out.bytes, vurgeo::kTextureCache, textures ? cache : 0);

    for (std::uint32_t s = 0; s < shapes; ++s)
    {
        const GeometryShape& shape = geometry.shapes[s];
        const auto count = static_cast<std::uint32_t>(shape.units.size());
        const std::uint32_t record = characters + s * vurgeo::kCharacterSize;
        // Each shape's offset table starts where the previous shape's last vertices ended.
        const std::uint32_t offsets = Here(out);
        PutU32(out.bytes, record + vurgeo::kCharacterId, shape.id);
        PutU32(out.bytes, record + vurgeo::kCharacterUnitCount, count);
        PutU32(out.bytes, record + vurgeo::kCharacterUnits, count ? offsets : 0);
        out.bytes.resize(offsets + 4 * count, 0);
        for (std::uint32_t u = 0; u < count; ++u)
        {
            const GeometryUnit& unit = shape.units[u];
            const std::uint32_t at = Here(out);
            PutU32(out.bytes, offsets + 4 * u, at);
            // The zero fill also settles the vertex offset of a unit without triangles, which is
            // not patched below.
            out.bytes.resize(at + vurgeo::kUnitSize, 0);
            // Six floats make a triangle, so 18 floats count as 3.
            const auto triangles = static_cast<std::uint32_t>(unit.vertices.size() / 6);
            PutU32(out.bytes, at + vurgeo::kUnitType, unit.type);
            PutU32(out.bytes, at + vurgeo::kUnitTriangleCount, triangles);
            PutU32(out.bytes, at + vurgeo::kUnitColour, unit.colour);
            PutU32(out.bytes, at + vurgeo::kUnitTextureCharacter, unit.textureCharacter);
            PutU32(out.bytes, at + vurgeo::kUnitTextureHandle, 0xffffffffu);
            for (int i = 0; i < 4; ++i)
            {
                std::uint32_t word;
                // Copies the float's bits unchanged so that PutU32 can order the bytes: 1.0 is
                // stored as 3F 80 00 00.
                std::memcpy(&word, &unit.uv[i], 4);
                PutU32(out.bytes, at + vurgeo::kUnitUV + 4 * i, word);
            }
            if (triangles)
            {
                // The offset must be taken before the vertices are appended, or it would point
                // past them.
                PutU32(out.bytes, at + vurgeo::kUnitVertices, Here(out));
                out.Floats(unit.vertices.data(), static_cast<int>(triangles * 6));
            }
        }
    }
    return out.bytes;
}

} // namespace tavsdisc
