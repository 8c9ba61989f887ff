#include "ui/core/host/VurGeoLayout.h"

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
    solid.vertices = {0, 0, 0, 10, 10, 10, 10, 10, 10, 0, 0, 0};
    vurgeo::Unit textured;
    textured.type = vurgeo::kUnitTextured;
    textured.textureCharacter = 7;
    textured.uv[2] = 1.0f;
    textured.uv[3] = 1.0f;
    textured.vertices = {0, 0, 0, 4, 4, 4, 4, 4, 4, 0, 0, 0};
    g.characters.push_back({3, {solid}});
    g.characters.push_back({5, {textured, solid}});
    g.characters.push_back({9, {}});
    g.textures.push_back({7, 2, -1});
    return g;
}

void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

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
    EXPECT_EQ(read.characters[0].units[0].vertices[5], 10.0f);
    EXPECT_TRUE(read.characters[2].units.empty());
    ASSERT_EQ(read.textures.size(), 1u);
    EXPECT_EQ(read.textures[0].index, 2u);
    EXPECT_EQ(read.textures[0].cached, -1);

    vurgeo::Geometry empty;
    const std::vector<std::uint8_t> header = vurgeo::Write(empty);
    EXPECT_EQ(header.size(), vurgeo::kHeaderSize);
    EXPECT_TRUE(vurgeo::Read(header.data(), header.size(), read, why)) << why;
    EXPECT_TRUE(read.characters.empty());
}

TEST(GeometryEntry, AnEntryCutShortAnywhereIsRefusedWithItsSize)
{
    const std::vector<std::uint8_t> bytes = vurgeo::Write(Sample());
    for (std::size_t size = 0; size < bytes.size(); ++size)
    {
        // An exact copy, so that a read past it is a read past the entry.
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        vurgeo::Geometry read;
        std::string why;
        EXPECT_FALSE(vurgeo::Read(cut.data(), cut.size(), read, why)) << size;
        EXPECT_NE(why.find(std::to_string(size) + " bytes"), std::string::npos) << why;
        EXPECT_TRUE(read.characters.empty());
    }
}

TEST(GeometryEntry, ALyingCountOrOffsetIsRefusedWithItsNumbers)
{
    const std::vector<std::uint8_t> good = vurgeo::Write(Sample());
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
        std::vector<std::uint8_t> bytes = good;
        PutU32(bytes, row.at, row.value);
        vurgeo::Geometry read;
        std::string why;
        EXPECT_FALSE(vurgeo::Read(bytes.data(), bytes.size(), read, why)) << row.what;
        EXPECT_NE(why.find(row.reason), std::string::npos) << row.what << ": " << why;
    }
}

} // namespace
