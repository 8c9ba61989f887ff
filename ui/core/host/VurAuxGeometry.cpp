#include "ui/core/host/VurAuxGeometry.h"

#include "foundation/io/ByteOrder.h"
#include "foundation/text/Printf.h"
#include "ui/core/host/VurGeoLayout.h"

namespace
{

using Entry = std::span<const std::uint8_t>;

class GeoReader
{
public:
    GeoReader(Entry entry, std::string& reason) : mEntry(entry), mReason(reason) {}

    std::uint32_t U32(std::uint32_t at) const { return ReadU32BE(mEntry.data() + at); }
    std::int32_t S32(std::uint32_t at) const { return ReadS32BE(mEntry.data() + at); }
    float F32(std::uint32_t at) const { return ReadF32BE(mEntry.data() + at); }

    // Whether `count` records of `size` bytes from `at` lie inside the entry;
    // computed wide, so that no count or offset wraps around.
    bool Holds(std::uint64_t at, std::uint64_t count, std::uint64_t size) const
    {
        return at <= mEntry.size() && count * size <= mEntry.size() - at;
    }

    // A table of `count` records: a negative count, a count without a table
    // or a table past the entry's end refuses the entry.
    bool Table(const char* what, std::int32_t count, std::uint32_t at, std::uint32_t size)
    {
        if (count < 0)
            return Fail("%s: count %d is negative", what, count);
        if (count > 0 && at == 0)
            return Fail("%s: %d records at offset 0", what, count);
        if (count > 0 && !Holds(at, static_cast<std::uint32_t>(count), size))
            return Fail("%s: %d records of %u bytes at 0x%x run past the entry's %zu bytes", what, count, size, at,
                        mEntry.size());
        return true;
    }

    template <typename... Args>
    bool Fail(const char* format, Args... args)
    {
        char text[256];
        Snprintf(text, sizeof(text), format, args...);
        mReason = text;
        return false;
    }

    std::size_t Size() const { return mEntry.size(); }

private:
    Entry mEntry;
    std::string& mReason;
};

bool ReadUnit(GeoReader& in, std::uint32_t at, const char* where, VurAuxUnit& unit)
{
    if (!in.Holds(at, 1, vurgeo::kUnitSize))
        return in.Fail("%s: the unit at 0x%x runs past the entry's %zu bytes", where, at, in.Size());
    unit.type = in.U32(at + vurgeo::kUnitType);
    unit.colour = in.U32(at + vurgeo::kUnitColour);
    unit.textureCharacter = in.U32(at + vurgeo::kUnitTextureCharacter);
    unit.textureHandle = -1;
    for (int i = 0; i < 4; ++i)
        unit.uv[i] = in.F32(at + vurgeo::kUnitUV + 4 * i);
    // A unit the host skips keeps whatever its other words hold unread.
    if (!unit.IsDrawn())
        return true;
    const std::int32_t triangles = in.S32(at + vurgeo::kUnitTriangleCount);
    const std::uint32_t vertices = in.U32(at + vurgeo::kUnitVertices);
    char what[96];
    Snprintf(what, sizeof(what), "%s, unit at 0x%x, triangles", where, at);
    if (!in.Table(what, triangles, vertices, vurgeo::kTriangleSize))
        return false;
    unit.vertices.resize(static_cast<std::size_t>(triangles) * 6);
    for (std::size_t i = 0; i < unit.vertices.size(); ++i)
        unit.vertices[i] = in.F32(vertices + static_cast<std::uint32_t>(4 * i));
    return true;
}

} // namespace

bool VurAuxUnit::IsDrawn() const
{
    return type == vurgeo::kUnitSolid || IsTextured();
}

bool VurAuxUnit::IsTextured() const
{
    return type == vurgeo::kUnitTextured || type == vurgeo::kUnitTexturedClipped;
}

int VurAuxGeometry::FindTexture(std::uint32_t character) const
{
    for (std::size_t i = 0; i < textures.size(); ++i)
    {
        if (textures[i].character == character)
            return static_cast<int>(i);
    }
    return -1;
}

bool ReadVurAuxGeometry(std::span<const std::uint8_t> entry, VurAuxGeometry& out, std::string& reason)
{
    out = VurAuxGeometry{};
    GeoReader in(entry, reason);
    if (entry.size() < vurgeo::kHeaderSize)
        return in.Fail("the entry's %zu bytes hold no %u-byte header", entry.size(), vurgeo::kHeaderSize);
    const std::int32_t characterCount = in.S32(vurgeo::kCharacterCount);
    const std::uint32_t characters = in.U32(vurgeo::kCharacters);
    const std::int32_t textureCount = in.S32(vurgeo::kTextureCount);
    const std::uint32_t textures = in.U32(vurgeo::kTextures);
    const std::uint32_t cache = in.U32(vurgeo::kTextureCache);
    if (!in.Table("character records", characterCount, characters, vurgeo::kCharacterSize) ||
        !in.Table("texture records", textureCount, textures, vurgeo::kTextureSize))
        return false;
    // The cache is optional: without one every texture starts unloaded.
    if (cache != 0 && !in.Table("texture cache", textureCount, cache, 4))
        return false;

    VurAuxGeometry geometry;
    geometry.characters.resize(static_cast<std::size_t>(characterCount));
    for (std::int32_t c = 0; c < characterCount; ++c)
    {
        const std::uint32_t at = characters + static_cast<std::uint32_t>(c) * vurgeo::kCharacterSize;
        VurAuxCharacter& character = geometry.characters[static_cast<std::size_t>(c)];
        character.id = in.U32(at + vurgeo::kCharacterId);
        if (character.id > vurgeo::kMaxCharacterId)
            return in.Fail("character record %d at 0x%x: id %u is above %u", c, at, character.id,
                           vurgeo::kMaxCharacterId);
        const std::int32_t unitCount = in.S32(at + vurgeo::kCharacterUnitCount);
        const std::uint32_t units = in.U32(at + vurgeo::kCharacterUnits);
        char where[64];
        Snprintf(where, sizeof(where), "character %u at 0x%x", character.id, at);
        char what[96];
        Snprintf(what, sizeof(what), "%s, units", where);
        if (!in.Table(what, unitCount, units, 4))
            return false;
        character.units.resize(static_cast<std::size_t>(unitCount));
        character.present.assign(static_cast<std::size_t>(unitCount), false);
        for (std::int32_t u = 0; u < unitCount; ++u)
        {
            const std::uint32_t unit = in.U32(units + static_cast<std::uint32_t>(u) * 4);
            if (unit == 0)
                continue;
            if (!ReadUnit(in, unit, where, character.units[static_cast<std::size_t>(u)]))
                return false;
            character.present[static_cast<std::size_t>(u)] = true;
        }
    }
    geometry.textures.resize(static_cast<std::size_t>(textureCount));
    geometry.textureCache.assign(static_cast<std::size_t>(textureCount), -1);
    for (std::int32_t t = 0; t < textureCount; ++t)
    {
        const std::uint32_t at = textures + static_cast<std::uint32_t>(t) * vurgeo::kTextureSize;
        geometry.textures[static_cast<std::size_t>(t)] = {in.U32(at + vurgeo::kTextureCharacter),
                                                          in.U32(at + vurgeo::kTextureIndex)};
        if (cache != 0)
            geometry.textureCache[static_cast<std::size_t>(t)] = in.S32(cache + static_cast<std::uint32_t>(t) * 4);
    }
    out = std::move(geometry);
    return true;
}
