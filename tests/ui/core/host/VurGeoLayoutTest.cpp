/*
 * Checks the movie geometry entry from both ends: what vurgeo::Write or the movie assembler
 * produces must be read back by vurgeo::Read, and damaged bytes must be refused with a message
 * that names the numbers. Sample supplies the common content, and GetU32 and PutU32 find and
 * overwrite single fields in the written bytes. The assembler test starts from text source instead
 * and also covers the errors reported for bad lines.
 */
#include "ui/core/host/VurGeoLayout.h"

#include "tools/disc/graphics/MovieAssembler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

// A masked square drawn as two solid triangles, and a textured quad.
vurgeo::Geometry Sample()
{
    vurgeo::Geometry g;
    vurgeo::Unit solid;
    solid.type = vurgeo::kUnitSolid;
    solid.colour = 0xFF204080;
    // Vertices are a flat run of X Y pairs: twelve numbers, six corners, two triangles.
    solid.vertices = {0, 0, 0, 10, 10, 10, 10, 10, 10, 0, 0, 0};
    vurgeo::Unit textured;
    textured.type = vurgeo::kUnitTextured;
    textured.textureCharacter = 7;
    textured.uv[2] = 1.0f;
    textured.uv[3] = 1.0f;
    textured.vertices = {0, 0, 0, 4, 4, 4, 4, 4, 4, 0, 0, 0};
    g.characters.push_back({3, {solid}});
    g.characters.push_back({5, {textured, solid}});
    // A character without units is kept in the entry, so the reader has to cope with an empty unit
    // list.
    g.characters.push_back({9, {}});
    // The fields are the image's character, its texture number and a cached value that starts at
    // -1.
    g.textures.push_back({7, 2, -1});
    return g;
}

// Stores the high byte first: 1000 becomes 00 00 03 E8. It overwrites four existing bytes and
// never grows the vector, so all four must lie inside it.
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// Bytes are widened before the shift; as a plain int, a byte of 0x80 or more shifted by 24 would
// run into the sign bit.
std::uint32_t GetU32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
           (std::uint32_t(bytes[at + 2]) << 8) | bytes[at + 3];
}

TEST(GeometryEntry, WhatIsWrittenIsReadBack)
{
    const std::vector<std::uint8_t> bytes = vurgeo::Write(Sample());
    vurgeo::Geometry read;
    std::string why;
    ASSERT_TRUE(vurgeo::Read(bytes.data(), bytes.size(), read, why)) << why;
    ASSERT_EQ(read.characters.size(), 3u);
    EXPECT_EQ(read.characters[1].id, 5u);
    ASSERT_EQ(read.characters[1].units.size(), 2u);
    const vurgeo::Unit& textured = read.characters[1].units[0];
    EXPECT_EQ(textured.type, vurgeo::kUnitTextured);
    EXPECT_EQ(textured.TriangleCount(), 2);
    EXPECT_EQ(textured.textureCharacter, 7u);
    EXPECT_EQ(textured.uv[2], 1.0f);
    EXPECT_EQ(read.characters[0].units[0].colour, 0xFF204080u);
    // Index 5 is the Y of the third corner, 10 10.
    EXPECT_EQ(read.characters[0].units[0].vertices[5], 10.0f);
    EXPECT_TRUE(read.characters[2].units.empty());
    ASSERT_EQ(read.textures.size(), 1u);
    EXPECT_EQ(read.textures[0].index, 2u);
    EXPECT_EQ(read.textures[0].cached, -1);

    // The same read object is used again with three characters still in it, so reading an entry
    // that is just a header has to empty it.
    vurgeo::Geometry empty;
    const std::vector<std::uint8_t> header = vurgeo::Write(empty);
    EXPECT_EQ(header.size(), vurgeo::kHeaderSize);
    EXPECT_TRUE(vurgeo::Read(header.data(), header.size(), read, why)) << why;
    EXPECT_TRUE(read.characters.empty());
}

TEST(GeometryEntry, AnEntryCutShortAnywhereIsRefusedWithItsSize)
{
    const std::vector<std::uint8_t> bytes = vurgeo::Write(Sample());
    // Tries every length from 0 to one byte short. At 0 the vector's data pointer may be null, so
    // the size has to be checked before the first byte is read.
    for (std::size_t size = 0; size < bytes.size(); ++size)
    {
        // An exact copy, so that a read past it is a read past the entry.
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        vurgeo::Geometry read;
        std::string why;
        EXPECT_FALSE(vurgeo::Read(cut.data(), cut.size(), read, why)) << size;
        EXPECT_NE(why.find(std::to_string(size) + " bytes"), std::string::npos) << why;
        // A refused entry must not leave half-read characters behind.
        EXPECT_TRUE(read.characters.empty());
    }
}

TEST(GeometryEntry, ALyingCountOrOffsetIsRefusedWithItsNumbers)
{
    const std::vector<std::uint8_t> good = vurgeo::Write(Sample());
    // Follows the offsets down to one unit: the header gives the character records, a record holds
    // its unit count at 4 and the offset of its unit list at 8, and that list gives the offset of
    // each unit. A unit's triangle count is at 4.
    const std::uint32_t records = GetU32(good, vurgeo::kCharactersAt);
    const std::uint32_t unitOffsets = GetU32(good, records + 8);
    const std::uint32_t unit = GetU32(good, unitOffsets);
    struct Row
    {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        const char* reason;
    };
    // Each row changes one field. A count of 0xFFFFFFFF is reported as signed, -1; 45 isn't a
    // multiple of 4; the cache offset equal to the entry's size leaves no room for anything. The
    // last row claims 268435455 triangles of 24 bytes (six floats each), 6442450920 bytes, more
    // than 32 bits can hold, so the size can't be judged by a 32-bit product.
    for (Row row : {
             Row{"character count", vurgeo::kCharacterCountAt, 1000, "character records: 1000 of 12 bytes"},
             Row{"negative count", vurgeo::kCharacterCountAt, 0xFFFFFFFF, "a count of -1"},
             Row{"huge count", vurgeo::kTextureCountAt, 0x7FFFFFFF, "texture records: 2147483647"},
             Row{"records at zero", vurgeo::kCharactersAt, 0, "character records: 3 at offset 0"},
             Row{"unaligned", vurgeo::kTexturesAt, 45, "at offset 45"},
             Row{"cache past end", vurgeo::kTextureCacheAt, static_cast<std::uint32_t>(good.size()), "texture cache"},
             Row{"unit count", records + 4, 0x10000000, "character 3's unit offsets"},
             Row{"unit offset", unitOffsets, static_cast<std::uint32_t>(good.size() - 8), "character 3's unit 0"},
             Row{"triangles", unit + 4, 0x0FFFFFFF, "character 3's unit 0 triangles: 268435455 of 24 bytes"},
         })
    {
        // Every row starts from an undamaged copy, so the refusal has a single cause.
        std::vector<std::uint8_t> bytes = good;
        PutU32(bytes, row.at, row.value);
        vurgeo::Geometry read;
        std::string why;
        EXPECT_FALSE(vurgeo::Read(bytes.data(), bytes.size(), read, why)) << row.what;
        EXPECT_NE(why.find(row.reason), std::string::npos) << row.what << ": " << why;
    }
}

TEST(GeometryEntry, TheAssemblersShapesAndImagesAreWhatTheReaderReads)
{
    tavsdisc::AssembledMovie movie;
    std::string error;
    // The textured unit names image 2 before the image line defines it. Its uv values are left,
    // top, right and bottom, so 0.5 ends up in uv[2].
    ASSERT_TRUE(tavsdisc::AssembleMovie("shape 1\n"
                                        "solid 0x80ff0000 0 0 10 0 10 10 10 10 0 10 0 0\n"
                                        "textured 2 uv 0 0 0.5 1 0 0 4 0 4 4\n"
                                        "image 2 texture 7\n"
                                        "shape 3\n"
                                        "frame\n",
                                        movie, error))
        << error;
    vurgeo::Geometry read;
    std::string why;
    ASSERT_TRUE(vurgeo::Read(movie.geometry.data(), movie.geometry.size(), read, why)) << why;
    ASSERT_EQ(read.characters.size(), 1u) << "a shape without triangles has no record";
    const vurgeo::Character& shape = read.characters[0];
    EXPECT_EQ(shape.id, 1u);
    ASSERT_EQ(shape.units.size(), 2u);
    EXPECT_EQ(shape.units[0].type, vurgeo::kUnitSolid);
    EXPECT_EQ(shape.units[0].colour, 0x80ff0000u);
    EXPECT_EQ(shape.units[0].TriangleCount(), 2);
    EXPECT_EQ(shape.units[1].type, vurgeo::kUnitTextured);
    EXPECT_EQ(shape.units[1].textureCharacter, 2u);
    EXPECT_EQ(shape.units[1].colour, 0xffffffffu) << "a picture is drawn untinted";
    EXPECT_EQ(shape.units[1].uv[2], 0.5f);
    ASSERT_EQ(read.textures.size(), 1u);
    EXPECT_EQ(read.textures[0].character, 2u);
    EXPECT_EQ(read.textures[0].index, 7u);
    // Building the string from a char pointer stops at the first zero byte, so the signature must
    // be followed by one in the entry.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(movie.geometry.data())), "Vur PCGL geometry file\x1A")
        << "the archive knows a geometry entry by its signature";

    // The same movie object is passed again, so the assembler has to clear the geometry left by
    // the first source.
    ASSERT_TRUE(tavsdisc::AssembleMovie("shape 1\nframe\n", movie, error)) << error;
    EXPECT_TRUE(movie.geometry.empty()) << "no triangles and no pictures, no entry";

    struct Row
    {
        const char* source;
        const char* error;
    };
    // Lines are counted from 1. Five numbers and none at all both fail the rule of three X Y pairs
    // per triangle, which asks for a multiple of six above zero; the textured row lacks the word
    // uv; and 1000 is one past the highest texture number.
    for (const Row& row : {
             Row{"solid 0xff000000 0 0 1 0 1 1\n", "line 1: solid follows its shape"},
             Row{"shape 1\nsolid red 0 0 1 0 1 1\n", "line 2: solid wants its colour 0xAARRGGBB"},
             Row{"shape 1\nsolid 0xff000000 0 0 1 0 1\n",
                 "line 2: a unit's triangles are three X Y pairs each, not 5 numbers"},
             Row{"shape 1\nsolid 0xff000000\n", "line 2: a unit's triangles are three X Y pairs each, not 0 numbers"},
             Row{"shape 1\ntextured 2 0 0 1 1 0 0 1 0 1 1\n",
                 "line 2: textured wants its image's character and uv L T R B"},
             Row{"shape 1\nsolid 0xff000000 0 0 1 0 1 x\n", "line 2: a vertex is a number, not \"x\""},
             Row{"image 2 texture 1000\n", "line 1: image takes texture N, from 0 to 999"},
         })
    {
        // A frame is added to each source, as in the sources accepted above, so the row's own
        // mistake is what gets reported.
        EXPECT_FALSE(tavsdisc::AssembleMovie(std::string(row.source) + "frame\n", movie, error)) << row.source;
        EXPECT_EQ(error, row.error) << row.source;
    }
}

} // namespace
