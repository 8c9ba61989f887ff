/*
 * Tests the reader that turns a movie's geometry bytes into characters, units and textures, and
 * the assembler that writes such bytes. Good input is made by WriteGeometry or AssembleMovie and
 * read back. Bad input is the same bytes cut short, or with one big-endian word overwritten by
 * Poke at an offset that Find worked out. A refusal must return false, give a reason and leave the
 * result empty.
 */
#include "ui/core/host/VurAuxGeometry.h"

#include "foundation/io/ByteOrder.h"
#include "tools/disc/graphics/GeometryWriter.h"
#include "tools/disc/graphics/MovieAssembler.h"
#include "ui/core/host/VurGeoLayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;

// A square in two solid triangles, a textured quad bound to character 9 and
// a unit of a type the host skips, beside a second shape with a missing unit.
tavsdisc::Geometry SmallGeometry()
{
    tavsdisc::Geometry geometry;
    tavsdisc::GeometryShape square{3, {}};
    // The type is left at its default, which the reading test expects to come back as solid.
    tavsdisc::GeometryUnit solid;
    solid.colour = 0x80ff0000;
    solid.vertices = {0, 0, 10, 0, 10, 10, 10, 10, 0, 10, 0, 0};
    tavsdisc::GeometryUnit textured;
    textured.type = vurgeo::kUnitTextured;
    textured.textureCharacter = 9;
    textured.uv[0] = 0.25f;
    textured.uv[3] = 0.5f;
    textured.vertices = {0, 0, 4, 0, 4, 4, 4, 4, 0, 4, 0, 0};
    tavsdisc::GeometryUnit skipped;
    skipped.type = 2;
    square.units = {solid, textured, skipped};
    geometry.shapes.push_back(square);
    geometry.shapes.push_back({7, {solid}});
    geometry.textures.push_back({9, 12});
    return geometry;
}

// Reads without a bounds check, so the caller must keep at + 4 within the bytes.
std::uint32_t Word(const Bytes& bytes, std::uint32_t at)
{
    return ReadU32BE(bytes.data() + at);
}

// Writes the highest byte first, to match Word: 0x10000 becomes 00 01 00 00. The length stays the
// same, so the other offsets in the entry still hold.
void Poke(Bytes& bytes, std::uint32_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// Offsets inside the small geometry, read from its own words.
struct Places
{
    std::uint32_t firstCharacter;
    // The array of unit offsets, four bytes each. firstUnits + 4 is thus the word that points at
    // the second unit, while firstUnit is where the first unit itself begins.
    std::uint32_t firstUnits;
    std::uint32_t firstUnit;
};

// Follows the offsets from the header to the first character's record, on to its unit array and
// then to the first unit. It needs an entry whose first character has at least one unit.
Places Find(const Bytes& bytes)
{
    Places p{};
    p.firstCharacter = Word(bytes, vurgeo::kCharacters);
    p.firstUnits = Word(bytes, p.firstCharacter + vurgeo::kCharacterUnits);
    p.firstUnit = Word(bytes, p.firstUnits);
    return p;
}

TEST(VurAuxGeometry, ReadsTheAssemblersShapesAndTextures)
{
    const Bytes bytes = tavsdisc::WriteGeometry(SmallGeometry());
    VurAuxGeometry geometry;
    std::string reason;
    ASSERT_TRUE(ReadVurAuxGeometry(bytes, geometry, reason)) << reason;
    ASSERT_EQ(geometry.characters.size(), 2u);
    const VurAuxCharacter& square = geometry.characters[0];
    EXPECT_EQ(square.id, 3u);
    ASSERT_EQ(square.units.size(), 3u);
    EXPECT_EQ(square.units[0].type, vurgeo::kUnitSolid);
    EXPECT_EQ(square.units[0].colour, 0x80ff0000u);
    EXPECT_EQ(square.units[0].TriangleCount(), 2);
    EXPECT_EQ(square.units[0].vertices[2], 10.0f);
    EXPECT_TRUE(square.units[1].IsTextured());
    EXPECT_EQ(square.units[1].textureCharacter, 9u);
    EXPECT_EQ(square.units[1].textureHandle, -1);
    EXPECT_EQ(square.units[1].uv[0], 0.25f);
    // SmallGeometry never sets uv[2], so the 1 is the writer's default.
    EXPECT_EQ(square.units[1].uv[2], 1.0f);
    EXPECT_EQ(square.units[1].uv[3], 0.5f);
    EXPECT_FALSE(square.units[2].IsDrawn());
    EXPECT_TRUE(square.units[2].vertices.empty());
    EXPECT_EQ(geometry.characters[1].id, 7u);
    ASSERT_EQ(geometry.textures.size(), 1u);
    EXPECT_EQ(geometry.textures[0].index, 12u);
    EXPECT_EQ(geometry.textureCache, std::vector<std::int32_t>{-1});
    // The result is an index into textures and not the texture's own number, 12. 3 is the id of a
    // shape, so it finds nothing.
    EXPECT_EQ(geometry.FindTexture(9), 0);
    EXPECT_EQ(geometry.FindTexture(3), -1);
}

TEST(VurAuxGeometry, ZeroOffsetsAreNoTableAndNoUnit)
{
    Bytes bytes = tavsdisc::WriteGeometry(SmallGeometry());
    const Places p = Find(bytes);
    // Removes the second unit by zeroing its offset. The unit keeps its place in the list, marked
    // as not present, so the third one does not move up.
    Poke(bytes, p.firstUnits + 4, 0);
    Poke(bytes, vurgeo::kTextureCache, 0);
    VurAuxGeometry geometry;
    std::string reason;
    ASSERT_TRUE(ReadVurAuxGeometry(bytes, geometry, reason)) << reason;
    EXPECT_EQ(geometry.characters[0].present, (std::vector<bool>{true, false, true}));
    // Without a cache table in the entry there is still one slot for each texture, holding -1.
    EXPECT_EQ(geometry.textureCache, std::vector<std::int32_t>{-1});
    // A skipped unit's triangle words are never read, whatever they say.
    Poke(bytes, p.firstUnits + 4, Word(bytes, p.firstUnits + 8));
    const std::uint32_t skipped = Word(bytes, p.firstUnits + 8);
    Poke(bytes, skipped + vurgeo::kUnitTriangleCount, 0x7fffffff);
    Poke(bytes, skipped + vurgeo::kUnitVertices, 0xfffffff0);
    EXPECT_TRUE(ReadVurAuxGeometry(bytes, geometry, reason)) << reason;

    const Bytes empty = tavsdisc::WriteGeometry({});
    // The same result object is used again, so the two empty lists also show that a read drops
    // what the last one put there.
    ASSERT_TRUE(ReadVurAuxGeometry(empty, geometry, reason)) << reason;
    EXPECT_TRUE(geometry.characters.empty());
    EXPECT_TRUE(geometry.textures.empty());
}

// Every length short of the whole must fail, down to the last byte. This holds only while the
// writer leaves no padding at the end that the reader could do without.
TEST(VurAuxGeometry, EveryTruncationIsRefused)
{
    const Bytes whole = tavsdisc::WriteGeometry(SmallGeometry());
    for (std::size_t size = 0; size < whole.size(); ++size)
    {
        // A copy of exactly the cut, so that any read past it is outside.
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        VurAuxGeometry geometry;
        // Starts with one character in the result; if it were empty from the start, the check
        // below could not show that a refusal clears it.
        geometry.characters.resize(1);
        std::string reason;
        EXPECT_FALSE(ReadVurAuxGeometry(cut, geometry, reason)) << size;
        EXPECT_FALSE(reason.empty()) << size;
        EXPECT_TRUE(geometry.characters.empty()) << "a refused entry leaves nothing behind";
    }
}

TEST(VurAuxGeometry, LyingWordsAreRefusedWithTheirNumbers)
{
    const Bytes whole = tavsdisc::WriteGeometry(SmallGeometry());
    const Places p = Find(whole);
    const std::uint32_t size = static_cast<std::uint32_t>(whole.size());
    struct Row
    {
        const char* what;
        std::uint32_t at;
        std::uint32_t value;
        const char* reason;
    };
    // Several values are chosen to overflow 32 bits. 0x40000001 unit offsets of 4 bytes wrap to 4,
    // and 0x0aaaaaab triangles of 24 bytes wrap to 8, so a size worked out in 32 bits would look
    // small enough. Others miss by little: a unit placed at size - kUnitSize + 1 runs one byte
    // over the end. Characters at offset 0 are refused since the count says 2, whereas a texture
    // cache at 0 is accepted.
    const Row rows[] = {
        {"huge character count", vurgeo::kCharacterCount, 0x7fffffff, "character records: 2147483647 records of 12"},
        {"negative character count", vurgeo::kCharacterCount, 0xffffffff, "count -1 is negative"},
        {"characters past the end", vurgeo::kCharacters, size - 4, "2 records of 12 bytes"},
        {"characters at 0", vurgeo::kCharacters, 0, "character records: 2 records at offset 0"},
        {"texture count past the cache", vurgeo::kTextureCount, 0x10000, "65536 records"},
        {"cache past the end", vurgeo::kTextureCache, size, "texture cache: 1 records of 4 bytes"},
        {"character id too big", p.firstCharacter + vurgeo::kCharacterId, 0x10000, "id 65536 is above 65535"},
        {"unit count wraps", p.firstCharacter + vurgeo::kCharacterUnitCount, 0x40000001, "1073741825 records of 4"},
        {"unit array past the end", p.firstCharacter + vurgeo::kCharacterUnits, 0xfffffffe, "at 0xfffffffe run past"},
        {"unit past the end", p.firstUnits, size - vurgeo::kUnitSize + 1, "runs past the entry's"},
        {"triangles wrap", p.firstUnit + vurgeo::kUnitTriangleCount, 0x0aaaaaab, "178956971 records of 24"},
        {"vertices past the end", p.firstUnit + vurgeo::kUnitVertices, size - 8, "2 records of 24 bytes"},
        {"negative triangles", p.firstUnit + vurgeo::kUnitTriangleCount, 0x80000000, "count -2147483648"},
    };
    for (const Row& row : rows)
    {
        // A fresh copy for each row, so that only one word is wrong at a time and the reason can
        // be tied to it.
        Bytes bytes = whole;
        Poke(bytes, row.at, row.value);
        VurAuxGeometry geometry;
        std::string reason;
        EXPECT_FALSE(ReadVurAuxGeometry(bytes, geometry, reason)) << row.what;
        // Only a part of the reason is compared, so the wording around the numbers may change
        // without breaking the rows.
        EXPECT_NE(reason.find(row.reason), std::string::npos) << row.what << ": " << reason;
        // What runs past the entry names the entry's size too.
        if (reason.find("past") != std::string::npos)
        {
            EXPECT_NE(reason.find(std::to_string(size) + " bytes"), std::string::npos) << row.what << ": " << reason;
        }
    }
}

// The uv numbers come in the order left, top, right, bottom, so the 0.5 lands in uv[2]. The
// textured line names image 2 before the line that declares it, and the assembler has to accept
// that order.
TEST(VurAuxGeometry, TheAssemblerWritesEachShapesTriangles)
{
    const char* source = "movie version 8 stage 640 480 frame 33\n"
                         "shape 1 bounds 0 0 10 10\n"
                         "solid 0xff336699 0 0 10 0 10 10 10 10 0 10 0 0\n"
                         "textured 2 uv 0 0 0.5 1 0 0 4 0 4 4\n"
                         "image 2 texture 7\n"
                         "shape 3\n"
                         "frame\n"
                         "place 1 1 name \"a\"\n";
    tavsdisc::AssembledMovie movie;
    std::string error;
    ASSERT_TRUE(tavsdisc::AssembleMovie(source, movie, error)) << error;
    VurAuxGeometry geometry;
    ASSERT_TRUE(ReadVurAuxGeometry(movie.geometry, geometry, error)) << error;
    ASSERT_EQ(geometry.characters.size(), 1u) << "a shape without triangles has no record";
    const VurAuxCharacter& shape = geometry.characters[0];
    EXPECT_EQ(shape.id, 1u);
    ASSERT_EQ(shape.units.size(), 2u);
    EXPECT_EQ(shape.units[0].colour, 0xff336699u);
    EXPECT_EQ(shape.units[0].TriangleCount(), 2);
    EXPECT_EQ(shape.units[1].type, vurgeo::kUnitTextured);
    EXPECT_EQ(shape.units[1].textureCharacter, 2u);
    EXPECT_EQ(shape.units[1].uv[2], 0.5f);
    EXPECT_EQ(shape.units[1].vertices, (std::vector<float>{0, 0, 4, 0, 4, 4}));
    ASSERT_EQ(geometry.textures.size(), 1u);
    EXPECT_EQ(geometry.textures[0].character, 2u);
    EXPECT_EQ(geometry.textures[0].index, 7u);

    // movie is used again, so its geometry must be emptied by the second run. It is no bytes at
    // all, unlike WriteGeometry({}), whose result can still be read as an entry.
    ASSERT_TRUE(tavsdisc::AssembleMovie("movie version 8\nshape 1\nframe\n", movie, error)) << error;
    EXPECT_TRUE(movie.geometry.empty()) << "no triangles and no textures: no entry";
}

TEST(VurAuxGeometry, TheAssemblerRefusesBrokenUnits)
{
    struct Row
    {
        const char* line;
        const char* error;
    };
    for (Row row :
         {Row{"solid 0xff000000 0 0 1 1 2", "line 3: a unit's triangles are three X Y pairs each, not 5"},
          Row{"solid 0xff000000", "not 0 numbers"}, Row{"solid red 0 0 1 0 1 1", "line 3: solid wants its colour"},
          Row{"textured 2 0 0 1 1 0 0 1 0 1 1", "textured wants its image's character and uv"},
          Row{"solid 0xff000000 0 0 1 0 1 x", "a vertex is a number, not \"x\""}})
    {
        const std::string source = std::string("movie version 8\nshape 1\n") + row.line + "\nframe\n";
        tavsdisc::AssembledMovie movie;
        std::string error;
        EXPECT_FALSE(tavsdisc::AssembleMovie(source, movie, error)) << row.line;
        EXPECT_NE(error.find(row.error), std::string::npos) << row.line << ": " << error;
    }
    tavsdisc::AssembledMovie movie;
    std::string error;
    // An image stands where the shape should be, so the solid has no shape to belong to.
    EXPECT_FALSE(tavsdisc::AssembleMovie("movie version 8\nimage 2\nsolid 0 0 0 1 0 1 1\n", movie, error));
    EXPECT_NE(error.find("line 3: solid follows its shape"), std::string::npos) << error;
    // The line has the right form and only its number is refused; 7 was taken in the test above.
    EXPECT_FALSE(tavsdisc::AssembleMovie("movie version 8\nimage 2 texture 1000\n", movie, error));
    EXPECT_NE(error.find("image takes texture N"), std::string::npos) << error;
}

} // namespace
