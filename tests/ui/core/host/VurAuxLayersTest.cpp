/*
 * Builds small movie archives in memory and hands them to the layer table to check how it keeps
 * slots, shapes and textures. Each test starts with one reserved slot; an archive has to be put
 * into the slot before LoadGeometry, which fills the id table that LoadRenderingUnit reads.
 * CountLookup stands in for the texture source and records the requested names in gLookups, so
 * lookups can be counted without a renderer.
 */
#include "ui/core/host/VurAuxLayers.h"

#include "engine/formats/data/ERFlash.h"
#include "tests/support/MemoryFile.h"
#include "tools/disc/graphics/FlashWriter.h"
#include "ui/core/host/VurGeoLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;

// Names in the order they were asked for, repeats included; SetUp empties it for each test.
std::vector<std::string> gLookups;

// Returns no texture but does give a size. LoadTexture still hands out a handle, and GetWXH
// answers with this 64 by 32.
ERTexture* CountLookup(const FlashBigFile*, const char* name, int& width, int& height)
{
    gLookups.emplace_back(name);
    width = 64;
    height = 32;
    return nullptr;
}

// Shape 3 draws image 9's texture (record: texture 12); shape 4 is solid.
Bytes Geometry()
{
    vurgeo::Geometry geometry;
    vurgeo::Unit textured;
    textured.type = vurgeo::kUnitTextured;
    textured.textureCharacter = 9;
    textured.vertices = {0, 0, 1, 0, 1, 1};
    vurgeo::Unit solid;
    solid.type = vurgeo::kUnitSolid;
    solid.vertices = {0, 0, 1, 0, 1, 1};
    // Both shapes use the solid unit, but shape 3 has it second, after the textured one, so
    // binding can be checked unit by unit.
    geometry.characters = {{3, {textured, solid}}, {4, {solid}}};
    geometry.textures = {{9, 12, -1}};
    return vurgeo::Write(geometry);
}

// The archive of a movie "m" with the geometry entry given (none when empty).
FlashBigFile* Archive(const Bytes& geometry)
{
    // No test here plays the movie, so its image and constants are zero-filled.
    std::vector<tavsdisc::BigEntry> entries = {{"m.vur", Bytes(16, 0)}, {"m.const", Bytes(32, 0)}};
    if (!geometry.empty())
        entries.push_back({"m.geo", geometry});
    Bytes file;
    std::string error;
    EXPECT_TRUE(tavsdisc::MakeFlashFile(entries, file, error)) << error;
    auto* flash = new ERFlash;
    MemoryFile memory(file);
    EXPECT_TRUE(flash->LoadSized(memory, static_cast<unsigned int>(file.size())));
    // The archive is taken out before its ERFlash is deleted, because the layer goes on using it
    // afterwards.
    FlashBigFile* big = flash->GetFlashBigData();
    flash->SafeDelete();
    return big;
}

class Layers : public testing::Test
{
protected:
    void SetUp() override
    {
        gLookups.clear();
        layers.SetTextureSource(CountLookup);
        layer = layers.Reserve();
        ASSERT_NE(layer, nullptr);
    }
    VurAuxLayers layers;
    VurAuxLayerInfo* layer = nullptr;
};

TEST_F(Layers, TheGeometryEntryFillsTheIdTable)
{
    layer->archive = Archive(Geometry());
    std::string reason;
    ASSERT_TRUE(layers.LoadGeometry("m", layer, reason)) << reason;
    VurAuxCharacter* shape = layers.LoadRenderingUnit(layer, 3);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->units.size(), 2u);
    EXPECT_NE(layers.LoadRenderingUnit(layer, 4), nullptr);
    EXPECT_EQ(layer->ids.size(), 5u) << "the table grows to the highest id + 1";
    // Id 9 has a texture record but no shape, and 400 lies far past the five entries; both give
    // null.
    EXPECT_EQ(layers.LoadRenderingUnit(layer, 9), nullptr);
    EXPECT_EQ(layers.LoadRenderingUnit(layer, 400), nullptr);
}

TEST_F(Layers, AMovieWithoutGeometryServesOnlyTexturesAndABadOneIsRefused)
{
    layer->archive = Archive({});
    std::string reason;
    EXPECT_TRUE(layers.LoadGeometry("m", layer, reason));
    EXPECT_EQ(layer->geometry, nullptr);
    EXPECT_GE(layers.LoadTexture(layer, 9), 0);
    EXPECT_EQ(gLookups, std::vector<std::string>{"009.tgq"}) << "without a record the character id names it";

    // A lying count, and an id the table would have to grow to past its
    // bound, each refuse the movie with the numbers.
    struct Row
    {
        std::size_t at;
        std::uint8_t value;
        const char* reason;
    };
    const Bytes good = Geometry();
    // Offsets are stored high byte first. The two low bytes are enough here, as the entry is far
    // smaller than 65536 bytes.
    const std::size_t firstId = (std::size_t(good[vurgeo::kCharactersAt + 2]) << 8) | good[vurgeo::kCharactersAt + 3];
    // The first row overwrites the top byte of the count, turning 2 into 0x7F000002. The second
    // sets the second byte of the first id, turning 3 into 0x00010003, which is 65539.
    for (const Row& row : {Row{vurgeo::kCharacterCountAt, 0x7f, "m.geo: character records: "},
                           Row{firstId + 1, 0x01, "m.geo: character 65539 is above the highest id 65535"}})
    {
        // Each damaged movie gets its own slot, freed at the end of the round, so the fixture's
        // layer keeps the movie loaded above.
        VurAuxLayerInfo* lying = layers.Reserve();
        Bytes bytes = good;
        bytes[row.at] = row.value;
        lying->archive = Archive(bytes);
        EXPECT_FALSE(layers.LoadGeometry("m", lying, reason));
        // rfind from position 0 tests for a prefix; the rest of the message may vary.
        EXPECT_EQ(reason.rfind(row.reason, 0), 0u) << reason;
        EXPECT_TRUE(lying->ids.empty());
        EXPECT_EQ(lying->geometry, nullptr);
        layers.FreeAnimation(lying);
    }
}

TEST_F(Layers, ATextureIsLookedUpOnceAndBoundToTheUnitsThatDrawIt)
{
    layer->archive = Archive(Geometry());
    std::string reason;
    ASSERT_TRUE(layers.LoadGeometry("m", layer, reason)) << reason;
    const int handle = layers.LoadTexture(layer, 9);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(layers.LoadTexture(layer, 9), handle);
    EXPECT_EQ(gLookups, std::vector<std::string>{"012.tgq"}) << "the record's texture number names it, once";
    EXPECT_EQ(layers.GetWXH(handle)[0], 64.0f);
    EXPECT_EQ(layers.GetWXH(handle)[1], 32.0f);
    VurAuxCharacter* shape = layers.LoadRenderingUnit(layer, 3);
    EXPECT_EQ(shape->units[0].textureHandle, -1);
    // Binding goes by character: units that name character 9 get the handle.
    layers.BindTexture(layer, 9, handle);
    EXPECT_EQ(shape->units[0].textureHandle, handle);
    EXPECT_EQ(shape->units[1].textureHandle, -1) << "a solid unit takes no texture";
    // One FreeTexture is enough although LoadTexture returned this handle twice.
    layers.FreeTexture(handle);
    EXPECT_FALSE(layers.GetTextures().IsUsed(handle));
}

TEST_F(Layers, FullTablesRefuseWithoutWritingPastThem)
{
    // The count starts at 1 because SetUp already holds a slot.
    for (int i = 1; i < VurAuxLayers::kSlots; ++i)
        ASSERT_NE(layers.Reserve(), nullptr) << i;
    EXPECT_EQ(layers.Reserve(), nullptr);
    layers.FreeAnimation(layer);
    EXPECT_EQ(layers.Reserve(), layer);

    // Character 1 has no texture record here, so every call takes a new entry and looks the name
    // up again, unlike character 9 above. The refused call comes back with -1 before any lookup,
    // so the count stays at kEntries.
    for (int i = 0; i < VurAuxTextureTable::kEntries; ++i)
        ASSERT_GE(layers.LoadTexture(layer, 1), 0) << i;
    EXPECT_EQ(layers.LoadTexture(layer, 1), -1);
    EXPECT_EQ(gLookups.size(), static_cast<std::size_t>(VurAuxTextureTable::kEntries));
}

} // namespace
