/*
 * Converts a movie's geometry between its big-endian bytes and a Geometry. Read goes from the
 * header's counts and offsets to the texture tables, then through each character's offset table to
 * its units and their vertices. Reader::Fits has to accept a table before U or F reads from it.
 * Write appends the same tables with Grow, which returns offsets, and stores each offset where
 * Read looks for it. Table sizes are multiples of four, which gives the alignment that Fits
 * demands.
 */
#include "ui/core/host/VurGeoLayout.h"

#include "engine/resource/EResourceFormats.h"
#include "foundation/text/Printf.h"

#include <cstring>

namespace vurgeo
{

namespace
{

// Built byte by byte, so neither the machine's byte order nor the alignment of the pointer
// matters: 00 00 01 02 gives 258.
std::uint32_t U32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

float F32(const std::uint8_t* p)
{
    // The bits are put in order as an integer first and then copied, since a cast between the
    // pointer types would break the aliasing rules.
    const std::uint32_t bits = U32(p);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// Reads bounded by the entry; the first misfit is kept as the reason.
class Reader
{
public:
    Reader(const std::uint8_t* data, std::size_t size, std::string& why) : mData(data), mSize(size), mWhy(why) {}

    // Whether `count` records of `recordSize` bytes fit at `offset`: a
    // negative count, a zero or unaligned offset of a non-empty table, or a
    // table running past the end is refused.
    bool Fits(const char* what, std::int64_t count, std::uint32_t offset, std::size_t recordSize)
    {
        char text[192];
        // An empty table passes before its offset is looked at, because a zero offset is what such
        // a table has. The end is computed in 64 bits, where a large count cannot wrap round: 3
        // records of 12 bytes at offset 44 end at 80, so an entry of 80 bytes passes and one of 79
        // does not.
        if (count < 0)
            Snprintf(text, sizeof(text), "%s: a count of %lld", what, static_cast<long long>(count));
        else if (count == 0)
            return true;
        else if (offset == 0 || offset % 4 != 0)
            Snprintf(text, sizeof(text), "%s: %lld at offset %u", what, static_cast<long long>(count), offset);
        else if (std::uint64_t(offset) + std::uint64_t(count) * recordSize > mSize)
            Snprintf(text, sizeof(text), "%s: %lld of %u bytes at offset %u run past the entry's %u bytes", what,
                     static_cast<long long>(count), static_cast<unsigned>(recordSize), offset,
                     static_cast<unsigned>(mSize));
        else
            return true;
        mWhy = text;
        return false;
    }

    // Neither accessor checks its position; the caller must have had the range accepted by Fits,
    // or by the header test in Read.
    std::uint32_t U(std::size_t at) const { return U32(mData + at); }
    float F(std::size_t at) const { return F32(mData + at); }

private:
    // Borrowed, like the reason string below: both must outlive the reader.
    const std::uint8_t* mData;
    std::size_t mSize;
    std::string& mWhy;
};

// Overwrites four bytes that must already exist; Grow makes the room.
void Put(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value)
{
    out[at] = static_cast<std::uint8_t>(value >> 24);
    out[at + 1] = static_cast<std::uint8_t>(value >> 16);
    out[at + 2] = static_cast<std::uint8_t>(value >> 8);
    out[at + 3] = static_cast<std::uint8_t>(value);
}

void PutF(std::vector<std::uint8_t>& out, std::size_t at, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    Put(out, at, bits);
}

// Returns an offset and not a pointer, because the next growth may move the vector's storage. The
// new bytes are zero, so an offset that is never filled in reads as "none".
std::size_t Grow(std::vector<std::uint8_t>& out, std::size_t bytes)
{
    const std::size_t at = out.size();
    out.resize(at + bytes, 0);
    return at;
}

} // namespace

int Geometry::FindTexture(std::uint32_t character) const
{
    // If a character has several records, the first one wins.
    for (std::size_t i = 0; i < textures.size(); ++i)
    {
        if (textures[i].character == character)
            return static_cast<int>(i);
    }
    return -1;
}

bool Read(const std::uint8_t* data, std::size_t size, Geometry& out, std::string& why)
{
    // Cleared before any check, while the result is built in a local and moved over at the very
    // end. A refusal halfway therefore leaves no partial geometry behind.
    out = Geometry();
    // Must come before the header fields are read, as those reads are unchecked. Null data is
    // reported as 0 bytes.
    if (!data || size < kHeaderSize)
    {
        char text[96];
        Snprintf(text, sizeof(text), "a geometry entry of %u bytes is shorter than its %u-byte header",
                 static_cast<unsigned>(data ? size : 0), static_cast<unsigned>(kHeaderSize));
        why = text;
        return false;
    }
    Reader r(data, size, why);
    // Counts are taken as signed so that a value such as 0xFFFFFFFF becomes -1 and is refused by
    // Fits.
    const auto characterCount = static_cast<std::int32_t>(r.U(kCharacterCountAt));
    const std::uint32_t characters = r.U(kCharactersAt);
    const auto textureCount = static_cast<std::int32_t>(r.U(kTextureCountAt));
    const std::uint32_t textures = r.U(kTexturesAt);
    const std::uint32_t cache = r.U(kTextureCacheAt);
    // The cache has no count of its own: it runs parallel to the texture records, one word for
    // each.
    if (!r.Fits("character records", characterCount, characters, kCharacterRecordSize) ||
        !r.Fits("texture records", textureCount, textures, kTextureRecordSize) ||
        !r.Fits("texture cache", textureCount, cache, 4))
        return false;

    Geometry geometry;
    for (std::int32_t t = 0; t < textureCount; ++t)
    {
        // With the records at 44, texture 2 is read at 44 + 2 * 8 = 60 and its cache word 8 bytes
        // into the cache.
        const std::size_t at = textures + std::size_t(t) * kTextureRecordSize;
        geometry.textures.push_back({r.U(at), r.U(at + 4), static_cast<std::int32_t>(r.U(cache + std::size_t(t) * 4))});
    }
    for (std::int32_t c = 0; c < characterCount; ++c)
    {
        const std::size_t at = characters + std::size_t(c) * kCharacterRecordSize;
        Character character;
        character.id = r.U(at);
        const auto unitCount = static_cast<std::int32_t>(r.U(at + 4));
        const std::uint32_t unitOffsets = r.U(at + 8);
        char what[64];
        Snprintf(what, sizeof(what), "character %u's unit offsets", character.id);
        if (!r.Fits(what, unitCount, unitOffsets, 4))
            return false;
        for (std::int32_t u = 0; u < unitCount; ++u)
        {
            // Units are reached through offsets and may lie anywhere in the entry, so each one is
            // checked by itself. Its count of 1 means that a zero offset is refused here.
            const std::uint32_t unitAt = r.U(unitOffsets + std::size_t(u) * 4);
            Snprintf(what, sizeof(what), "character %u's unit %d", character.id, u);
            if (!r.Fits(what, 1, unitAt, kUnitSize))
                return false;
            Unit unit;
            // The type is taken as it is; a unit that the host does not draw is still read and
            // checked.
            unit.type = r.U(unitAt);
            const auto triangles = static_cast<std::int32_t>(r.U(unitAt + 4));
            const std::uint32_t vertices = r.U(unitAt + 8);
            Snprintf(what, sizeof(what), "character %u's unit %d triangles", character.id, u);
            if (!r.Fits(what, triangles, vertices, kTriangleSize))
                return false;
            unit.colour = r.U(unitAt + 12);
            // Bytes 16 to 79 of a unit are not read here, and Write leaves them zero.
            unit.textureCharacter = r.U(unitAt + kUnitTextureIdAt);
            unit.textureHandle = static_cast<std::int32_t>(r.U(unitAt + kUnitTextureHandleAt));
            for (int i = 0; i < 4; ++i)
                unit.uv[i] = r.F(unitAt + kUnitUVAt + std::size_t(i) * 4);
            // Six floats a triangle, the same 24 bytes that the check above counted: 2 triangles
            // give 12 floats.
            for (std::size_t v = 0; v < std::size_t(triangles) * 6; ++v)
                unit.vertices.push_back(r.F(vertices + v * 4));
            character.units.push_back(std::move(unit));
        }
        geometry.characters.push_back(std::move(character));
    }
    out = std::move(geometry);
    return true;
}

std::vector<std::uint8_t> Write(const Geometry& geometry)
{
    // The header is reserved first so that the tables follow it. One texture and one character
    // with a single one-triangle unit lie like this: texture record at 44, cache at 52, character
    // record at 56, unit offsets at 68, unit at 72, vertices at 176, end at 200.
    std::vector<std::uint8_t> out(kHeaderSize, 0);
    // The signature must end before the first count, or the count would overwrite it.
    static_assert(sizeof(EFormats::kFlashGeometrySignature) <= kCharacterCountAt);
    std::memcpy(out.data(), EFormats::kFlashGeometrySignature, sizeof(EFormats::kFlashGeometrySignature));
    const auto characterCount = static_cast<std::uint32_t>(geometry.characters.size());
    const auto textureCount = static_cast<std::uint32_t>(geometry.textures.size());
    Put(out, kCharacterCountAt, characterCount);
    Put(out, kTextureCountAt, textureCount);
    if (textureCount)
    {
        const std::size_t records = Grow(out, textureCount * kTextureRecordSize);
        const std::size_t cache = Grow(out, textureCount * 4);
        Put(out, kTexturesAt, static_cast<std::uint32_t>(records));
        Put(out, kTextureCacheAt, static_cast<std::uint32_t>(cache));
        for (std::size_t t = 0; t < textureCount; ++t)
        {
            Put(out, records + t * kTextureRecordSize, geometry.textures[t].character);
            Put(out, records + t * kTextureRecordSize + 4, geometry.textures[t].index);
            // A slot of -1 is stored as 0xFFFFFFFF, which Read turns back into -1.
            Put(out, cache + t * 4, static_cast<std::uint32_t>(geometry.textures[t].cached));
        }
    }
    // Count and offset both stay zero, which Read accepts as an empty table.
    if (!characterCount)
        return out;
    // All character records are reserved together because Read steps through them at a fixed
    // stride; what they point to is appended behind them.
    const std::size_t records = Grow(out, characterCount * kCharacterRecordSize);
    Put(out, kCharactersAt, static_cast<std::uint32_t>(records));
    for (std::size_t c = 0; c < characterCount; ++c)
    {
        const Character& character = geometry.characters[c];
        const auto unitCount = static_cast<std::uint32_t>(character.units.size());
        const std::size_t record = records + c * kCharacterRecordSize;
        Put(out, record, character.id);
        Put(out, record + 4, unitCount);
        if (!unitCount)
            continue;
        const std::size_t offsets = Grow(out, unitCount * 4);
        Put(out, record + 8, static_cast<std::uint32_t>(offsets));
        for (std::size_t u = 0; u < unitCount; ++u)
        {
            const Unit& unit = character.units[u];
            // Each unit's place is known only once it is appended, after the vertices of the one
            // before, so its offset is filled in afterwards.
            const std::size_t at = Grow(out, kUnitSize);
            Put(out, offsets + u * 4, static_cast<std::uint32_t>(at));
            Put(out, at, unit.type);
            Put(out, at + 4, static_cast<std::uint32_t>(unit.TriangleCount()));
            Put(out, at + 12, unit.colour);
            Put(out, at + kUnitTextureIdAt, unit.textureCharacter);
            Put(out, at + kUnitTextureHandleAt, static_cast<std::uint32_t>(unit.textureHandle));
            for (std::size_t i = 0; i < 4; ++i)
                PutF(out, at + kUnitUVAt + i * 4, unit.uv[i]);
            // Without a whole triangle the vertex offset stays zero, matching the count of 0.
            // Floats beyond the last whole triangle are left out: 13 floats count as 2 triangles,
            // and 12 are written.
            if (unit.TriangleCount() > 0)
            {
                const std::size_t vertices = Grow(out, std::size_t(unit.TriangleCount()) * kTriangleSize);
                Put(out, at + 8, static_cast<std::uint32_t>(vertices));
                for (std::size_t v = 0; v < std::size_t(unit.TriangleCount()) * 6; ++v)
                    PutF(out, vertices + v * 4, unit.vertices[v]);
            }
        }
    }
    return out;
}

} // namespace vurgeo
