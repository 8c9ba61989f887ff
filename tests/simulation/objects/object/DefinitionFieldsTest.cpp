/*
 * Tests object definitions compiled from JSON into a binary image, read back through the accessors
 * and in places as raw bytes. Each test compiles its own small database, finds an object's file by
 * name and follows it to its definitions and their extensions. Some cases then damage the open
 * image, so that the readers' bounds checks are exercised, and the last test feeds the compiler
 * sources it must refuse.
 */
#include "engine/resource/EResourceManager.h"
#include "tests/simulation/base/objectdata/ObjectDbFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// The pointer leads into the database, so it is valid only as long as that lives. Null means no
// file has the name.
const ResFile* Named(objtest::ObjectDb& db, const char* name)
{
    for (unsigned int i = 0; i < db.Database().GetFileCount(); ++i)
    {
        if (std::strcmp(db.Database().GetRecord(i).GetName(), name) == 0)
            return &db.Database().GetRecord(i);
    }
    return nullptr;
}

// Sets fields both by name and by byte offset, then reads each back through its accessor or its
// offset.
TEST(DefinitionFields, CompiledByNameAndOffset)
{
    objtest::ObjectDb db(R"({"extensions": [{"name": "edge", "pool": 1}, {"name": "plain"}],
        "objects": [
        {"name": "shared"},
        {"name": "pool", "semiGlobal": "shared", "definitions": [
            {"id": 130, "guid": 3041587795, "type": 8, "group": 4, "subIndex": [-1, 2], "price": 250,
             "attributeCount": 3, "footprint": 4660, "flags": 6, "extension": "edge", "fields": {"98": -7, "140": 65537}},
            {"id": 129, "group": 4, "subIndex": -1, "lead": 1, "extension": "plain"}]}]})");
    const ResFile* pool = Named(db, "pool");
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->Definitions().size(), 2u);
    // The source lists 130 before 129, so the master comes first only because of the sorting.
    const ObjDefinition master = pool->Definitions()[0]; // sorted by id
    const ObjDefinition part = pool->Definitions()[1];
    EXPECT_EQ(part.GetResID(), 130);
    // The GUID is above 2147483647, so it also shows that the value survives as unsigned.
    EXPECT_EQ(part.GetGUID(), 0xB54AF253u);
    EXPECT_EQ(part.GetType(), 8);
    EXPECT_EQ(part.GetGroupID(), 4);
    int x = 0;
    int y = 0;
    part.GetMultiTileOffsets(x, y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, 2);
    // Packing the two offsets again must give the stored field, including the negative one.
    EXPECT_EQ(ObjDefinition::GetSubIndex(x, y), part.GetSubIndexField());
    EXPECT_EQ(part.Field(ObjDefinition::kPriceOffset), 250);
    EXPECT_EQ(part.Field(ObjDefinition::kAttrCountOffset), 3);
    EXPECT_EQ(part.Field(ObjDefinition::kFootprintOffset), 4660);
    EXPECT_EQ(part.Field(ObjDefinition::kFlagsOffset), 6);
    EXPECT_EQ(part.Field(98), -7);
    // 65537 is 0x00010001 and does not fit a 16-bit field, so a reader or writer that dropped the
    // upper half would return 1.
    EXPECT_EQ(part.U32(140), 65537u);
    EXPECT_TRUE(part.GetExtension().IsSwimmingPool());
    EXPECT_FALSE(part.IsMasterObject());
    // A subIndex of -1 marks the master of the group; the part with offsets is not one.
    EXPECT_TRUE(master.IsMasterObject());
    // A valid extension without the pool key: the flag is read from the record, not inferred from
    // having an extension.
    EXPECT_TRUE(master.GetExtension().IsValid());
    EXPECT_FALSE(master.GetExtension().IsSwimmingPool());
    EXPECT_STREQ(pool->GetSemiGlobalFile().GetName(), "shared");
    EXPECT_FALSE(Named(db, "shared")->GetSemiGlobalFile().IsValid());
}

// Writes a big-endian word into the open image, as a damaged file would hold.
void Poke(const ObjDefinitionExtension& extension, unsigned int at, unsigned int value)
{
    // The offset counts from the start of the image, not of the extension, and nothing checks it:
    // the caller must keep all four bytes inside. The change lasts as long as the database does.
    auto* bytes = const_cast<unsigned char*>(extension.Image()->Data());
    bytes[at] = static_cast<unsigned char>(value >> 24);
    bytes[at + 1] = static_cast<unsigned char>(value >> 16);
    bytes[at + 2] = static_cast<unsigned char>(value >> 8);
    bytes[at + 3] = static_cast<unsigned char>(value);
}

// Lists in an extension are reached through a pointer word, with the element count in the word
// before the first element. The cases damage either the pointer or the count and expect an error
// and an empty list.
TEST(DefinitionFields, AShellExtensionHoldsItsModelsAndStoreyHeightsCheckedAgainstTheImage)
{
    const char* source = R"({"extensions": [{"name": "shell", "animDefs": [{"model": "house_0", "effect": 5,
        "animation": 6, "searchShader": 7, "shader": 8, "light": 1, "state": -1, "word7": 9}, {"model": "house_1"}],
        "levelHeights": [0.0, 3.5, 7.0], "wallMounted": 1, "sink": 1, "character": "skeleton"}, {"name": "bare"}],
        "objects": [{"name": "house", "definitions": [{"id": 1, "guid": 9, "extension": "shell"},
                                                      {"id": 2, "guid": 10, "extension": "bare"}]}]})";
    struct Case
    {
        const char* name;
        int pokeHeights; // 0: none; 1: count too large; 2: pointer outside; 3: pointer below 4
        bool readable;
        // The animation definitions' count past the image's end instead.
        bool pokeDefs = false;
    };
    const Case cases[] = {
        {"as compiled", 0, true},
        {"a count past the image's end", 1, false},
        {"a pointer outside the image", 2, false},
        {"a pointer inside the count word", 3, false},
        {"animation definitions past the image's end", 0, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Compiled anew for each case, because Poke changes the image and the damage would carry
        // over.
        objtest::ObjectDb db(source);
        const ResFile* house = Named(db, "house");
        ASSERT_NE(house, nullptr);
        const ObjDefinitionExtension shell = house->Definitions()[0].GetExtension();
        ASSERT_TRUE(shell.IsValid());
        // field is where the pointer word itself sits in the image, while first is the pointer's
        // value, the offset of the first height. The count is therefore at first - 4.
        const unsigned int field = shell.Offset() + ObjDefinitionExtension::Layout::kLevelHeightsAt;
        const unsigned int first = shell.U32(ObjDefinitionExtension::Layout::kLevelHeightsAt);
        // Four-byte elements make this count 0x40000000 * 4 = 2^32 bytes, which is 0 in 32 bits. A
        // check that multiplies in 32 bits would let it through.
        if (c.pokeHeights == 1)
            Poke(shell, first - 4, 0x40000000u);
        else if (c.pokeHeights == 2)
            Poke(shell, field, shell.Image()->Size() + 8);
        else if (c.pokeHeights == 3)
            Poke(shell, field, 2);
        if (c.pokeDefs)
        {
            // 0x01000000 is the 16777216 that the error message must report. This case ends at the
            // continue, so the heights are not read.
            Poke(shell, shell.U32(ObjDefinitionExtension::Layout::kAnimDefsAt) - 4, 0x01000000u);
            std::vector<ObjAnimDef> defs;
            std::string error;
            EXPECT_FALSE(shell.GetAnimDefs(defs, &error));
            EXPECT_TRUE(defs.empty());
            EXPECT_NE(error.find("animation definitions counts 16777216 elements"), std::string::npos) << error;
            continue;
        }
        std::vector<float> heights;
        std::string error;
        EXPECT_EQ(shell.GetLevelHeights(heights, &error), c.readable);
        if (c.readable)
        {
            EXPECT_EQ(heights, (std::vector<float>{0.0f, 3.5f, 7.0f}));
            std::vector<ObjAnimDef> defs;
            ASSERT_TRUE(shell.GetAnimDefs(defs, &error));
            ASSERT_EQ(defs.size(), 2u);
            EXPECT_EQ(defs[1].GetModelID(), EResourceManager::CalcId("house_1"));
            // The first definition's words in their order, as the image holds them.
            const unsigned int model = EResourceManager::CalcId("house_0");
            const unsigned char* at = shell.Image()->Data() + defs[0].Offset();
            const unsigned char expected[ObjAnimDef::kSize] = {static_cast<unsigned char>(model >> 24),
                                                               static_cast<unsigned char>(model >> 16),
                                                               static_cast<unsigned char>(model >> 8),
                                                               static_cast<unsigned char>(model),
                                                               0,
                                                               0,
                                                               0,
                                                               5,
                                                               0,
                                                               0,
                                                               0,
                                                               6,
                                                               0,
                                                               0,
                                                               0,
                                                               7,
                                                               0,
                                                               0,
                                                               0,
                                                               8,
                                                               0,
                                                               0,
                                                               0,
                                                               1,
                                                               0xFF,
                                                               0xFF,
                                                               0xFF,
                                                               0xFF,
                                                               0,
                                                               0,
                                                               0,
                                                               9};
            EXPECT_EQ(std::vector<unsigned char>(at, at + ObjAnimDef::kSize),
                      std::vector<unsigned char>(std::begin(expected), std::end(expected)));
            EXPECT_EQ(defs[0].GetStateID(), -1);
            // The flag bytes and the character id sit at their own places.
            EXPECT_EQ(shell.U8(ObjDefinitionExtension::Layout::kWallMountedAt), 1);
            // The source gives no such key, so a byte not mentioned must read as 0 and not pick up
            // a neighbour's 1.
            EXPECT_FALSE(shell.IsCounterTop());
            EXPECT_TRUE(shell.IsSink());
            EXPECT_FALSE(shell.IsSwimmingPool());
            EXPECT_EQ(shell.GetCharacterID(), EResourceManager::CalcId("skeleton"));
        }
        else
        {
            EXPECT_TRUE(heights.empty());
            EXPECT_NE(error.find("level heights"), std::string::npos) << error;
        }
        // A record without the lists reads as empty ones.
        const ObjDefinitionExtension bare = house->Definitions()[1].GetExtension();
        // In the readable case the vector still holds three heights from the shell, so finding it
        // empty shows that the reader clears it first.
        EXPECT_TRUE(bare.GetLevelHeights(heights, &error));
        EXPECT_TRUE(heights.empty());
    }
}

// A coloured variant names its plain kind by a word past the sign bit, and
// its catalogue type by a half word; the image holds both big-endian where
// the catalogue reads them.
TEST(DefinitionFields, TheCatalogueTypeAndColourParentSitAtTheirBytes)
{
    // The parent is a GUID above the signed range, and the three values differ so that a swapped
    // or shifted field shows up.
    objtest::ObjectDb db(R"({"objects": [{"name": "painting", "definitions": [
        {"id": 1, "guid": 7, "type": 3, "catalogType": 22, "colourParent": 3041587795, "buildModeType": 1}]}]})");
    const ResFile* painting = Named(db, "painting");
    ASSERT_NE(painting, nullptr);
    ASSERT_EQ(painting->Definitions().size(), 1u);
    const ObjDefinition variant = painting->Definitions()[0];
    EXPECT_EQ(variant.GetCatalogType(), 22);
    EXPECT_EQ(variant.GetColourParentGUID(), 0xB54AF253u);
    // From the build-mode type to the catalogue type.
    const unsigned char expected[] = {0, 1, 0xB5, 0x4A, 0xF2, 0x53, 0, 0, 0, 0, 0x00, 0x00, 0, 22};
    const unsigned char* at = variant.Image()->Data() + variant.Offset() + ObjDefinition::kBuildModeTypeOffset;
    for (std::size_t i = 0; i < sizeof expected; ++i)
        EXPECT_EQ(at[i], expected[i]) << "byte " << ObjDefinition::kBuildModeTypeOffset + i;
}

// Each source is well-formed JSON with a single thing wrong: an unknown key, one of four field
// offsets that may not be set, a parent that is no number, or a name of an extension or file that
// the source does not define. The compiler must refuse each and say why, rather than build an
// image without the value.
TEST(DefinitionFields, RefusedSources)
{
    const char* sources[] = {
        R"({"objects": [{"name": "a", "definitions": [{"id": 1, "colour": 3}]}]})",
        R"({"objects": [{"name": "a", "definitions": [{"id": 1, "fields": {"30": 1}}]}]})",
        R"({"objects": [{"name": "a", "definitions": [{"id": 1, "fields": {"189": 1}}]}]})",
        R"({"objects": [{"name": "a", "definitions": [{"id": 1, "fields": {"188": 1}}]}]})",
        R"({"objects": [{"name": "a", "definitions": [{"id": 1, "fields": {"142": 1}}]}]})",
        R"({"objects": [{"name": "a", "definitions": [{"id": 1, "colourParent": "red"}]}]})",
        R"({"objects": [{"name": "a", "definitions": [{"id": 1, "extension": "none"}]}]})",
        R"({"objects": [{"name": "a", "semiGlobal": "b"}]})",
    };
    for (const char* source : sources)
    {
        tavsdisc::Bytes image;
        std::string error;
        EXPECT_FALSE(tavsdisc::CompileObjectDatabase(source, image, error)) << source;
        EXPECT_FALSE(error.empty()) << source;
    }
}

} // namespace
