// The build catalogue's floors, wall coverings and fences read from the
// tiles database: the demo disc's own tables, and tables the reader refuses
// whole.
#include "ui/screens/buildbuy/catalog/TileSets.h"
#include "tests/ui/screens/buildbuy/catalog/DemoTileSets.h"

#include "engine/resource/EResourceManager.h"
#include "foundation/io/EReadReason.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using demotiles::TileTables;

// Expected ids are worked out from the names themselves, so a check can be written with the
// readable name while the sets hold numbers.
unsigned int Id(const char* name)
{
    return EResourceManager::CalcId(name, true);
}

TEST(TileSets, TheDemoDiscSellsWoodTwoWallpapersAndThePicketFence)
{
    TileTables tables;
    // Asserted, not merely expected: without a fixed-up image the read below would have no tables
    // to work on.
    ASSERT_TRUE(tables.LoadDemo());
    UI::BuildTileSets sets;
    EReadReason reason;
    ASSERT_TRUE(UI::ReadBuildTileSets(&tables.set, sets, &reason)) << reason.GetText();

    // Row order is the lot's floor index: empty, grass, wood.
    ASSERT_EQ(sets.floors.size(), 3u);
    // Rows that are not for sale stay in the list with catalogue false. Dropping them would move
    // wood from index 2 to 0 and break its use as the lot's floor index.
    EXPECT_FALSE(sets.floors[0].catalogue);
    EXPECT_FALSE(sets.floors[1].catalogue);
    EXPECT_EQ(sets.floors[1].type, 10u);
    const InteractorModule::FloorTile& wood = sets.floors[2];
    EXPECT_TRUE(wood.catalogue);
    EXPECT_EQ(wood.price, 12);
    EXPECT_EQ(wood.type, 3u) << "the wood list of the floors' sub-list";
    EXPECT_EQ(wood.shaderId, Id("FLOOR_WOOD"));
    EXPECT_EQ(wood.icon, Id("floor_wood"));
    EXPECT_EQ(wood.name, Id("floor_wood_name"));

    ASSERT_EQ(sets.walls.size(), 2u);
    EXPECT_EQ(sets.walls[0].price, 14);
    EXPECT_EQ(sets.walls[0].shaderId, Id("WALLPAPER_STRIPES"));
    EXPECT_EQ(sets.walls[1].price, 10);
    for (const InteractorModule::WallTile& wall : sets.walls)
        EXPECT_EQ(wall.wallType, 1u) << "wallpapers";

    ASSERT_EQ(sets.fences.size(), 1u);
    // Style 2 is the first style a fence can have here, since the fence catalogue answers style 1
    // with the plain wall.
    EXPECT_EQ(sets.fences[0].style, 2u);
    EXPECT_EQ(sets.fences[0].price, 15);
    EXPECT_EQ(sets.fences[0].id, Id("PICKET_FENCE_01_PREVIEW"));
}

TEST(TileSets, TheToolsFindItemsByIndexAndFencesByStyle)
{
    TileTables tables;
    ASSERT_TRUE(tables.LoadDemo());
    UI::BuildTileSets sets;
    ASSERT_TRUE(UI::ReadBuildTileSets(&tables.set, sets, nullptr));
    UI::TileSetCatalogs catalogs(sets);
    // From here to Uninstall() the InteractorModule getters answer from this object. That state is
    // shared by the whole process, so the test takes it down again before it ends.
    catalogs.Install();
    EXPECT_EQ(InteractorModule::GetFloorCatalog().GetFloorSetSize(), 3);
    EXPECT_EQ(InteractorModule::GetFloorCatalog().GetFloorTile(2)->price, 12);
    // Valid indexes run from 0 to size - 1. With three floors, 3 is the first one past the end,
    // and both it and -1 answer null.
    EXPECT_EQ(InteractorModule::GetFloorCatalog().GetFloorTile(3), nullptr);
    EXPECT_EQ(InteractorModule::GetFloorCatalog().GetFloorTile(-1), nullptr);
    EXPECT_EQ(InteractorModule::GetWallpaperCatalog().GetWallSetSize(), 2);
    EXPECT_EQ(InteractorModule::GetWallpaperCatalog().GetWallTile(2), nullptr);
    InteractorModule::FenceCatalog& fences = InteractorModule::GetFenceCatalog();
    // The plain wall has no row in the fence table, so it is recognised by the address of the
    // catalogue's own object.
    EXPECT_EQ(fences.GetFenceDataFromWallStyle(1), &InteractorModule::FenceCatalog::PlainWall());
    ASSERT_NE(fences.GetFenceDataFromWallStyle(2), nullptr);
    EXPECT_EQ(fences.GetFenceDataFromWallStyle(2)->price, 15);
    EXPECT_EQ(fences.GetFenceDataFromWallStyle(12), nullptr) << "a fence style nobody sells";
    catalogs.Uninstall();
    // Once uninstalled, the getters fall back to an empty floor set and a null fence.
    EXPECT_EQ(InteractorModule::GetFloorCatalog().GetFloorSetSize(), 0);
    EXPECT_EQ(InteractorModule::GetFenceCatalog().GetFenceDataFromWallStyle(2), nullptr);
}

// Each table in the demo's form but one: what is wrong, and the table the
// reason names.
struct Refusal
{
    const char* what;
    // A null floors, walls or fences leaves that table out of the compiled source altogether.
    const char* floors;
    const char* walls;
    const char* fences;
    // Looked for as a substring of the reason's text, so the rest of the wording may change
    // freely.
    const char* named;
};

// The full and short forms differ in rowSize alone: 28 against 16 bytes here, 24 against 12 for
// walls, 16 against 12 for fences. Each declares one four-byte field and leaves the rest of its
// row undescribed, so the short forms still compile.
const char* kFloors =
    R"({"name": "FloorSet", "named": false, "rowSize": 28, "fields": [{"name": "lead", "type": "u32"}],
    "rows": [{"lead": 0}]})";
const char* kShortFloors =
    R"({"name": "FloorSet", "named": false, "rowSize": 16, "fields": [{"name": "lead", "type": "u32"}],
    "rows": [{"lead": 0}]})";
const char* kWalls = R"({"name": "WallSet", "named": false, "rowSize": 24, "fields": [{"name": "id", "type": "u32"}],
    "rows": [{"id": 1}]})";
const char* kShortWalls =
    R"({"name": "WallSet", "named": false, "rowSize": 12, "fields": [{"name": "id", "type": "u32"}],
    "rows": [{"id": 1}]})";
const char* kFences =
    R"({"name": "FenceSet", "named": false, "rowSize": 16, "fields": [{"name": "icon", "type": "u32"}],
    "rows": [{"icon": 1}]})";
const char* kShortFences =
    R"({"name": "FenceSet", "named": false, "rowSize": 12, "fields": [{"name": "icon", "type": "u32"}],
    "rows": [{"icon": 1}]})";

TEST(TileSets, ATableMissingOrTooShortSellsNothingAndSaysWhich)
{
    const Refusal cases[] = {
        {"floors without price, icon, name and flag", kShortFloors, kWalls, kFences, "FloorSet"},
        {"wallpapers without price, type and name", kFloors, kShortWalls, kFences, "WallSet"},
        {"fences without a style", kFloors, kWalls, kShortFences, "FenceSet"},
        {"no fence table", kFloors, kWalls, nullptr, "FenceSet"},
        {"no floor table", nullptr, kWalls, kFences, "FloorSet"},
    };
    for (const Refusal& c : cases)
    {
        std::string source = R"({"tables": [)";
        // The separator stays empty until a table has been written. With floors null the list
        // therefore starts at the walls, without a leading comma that would spoil the JSON.
        const char* sep = "";
        for (const char* table : {c.floors, c.walls, c.fences})
            if (table)
            {
                source += sep;
                source += table;
                sep = ",";
            }
        source += "]}";
        TileTables tables;
        // The source has to compile and load even in the bad cases, so that the refusal comes from
        // ReadBuildTileSets and not from an earlier step.
        ASSERT_TRUE(tables.Load(source)) << c.what;
        UI::BuildTileSets sets;
        // Filled beforehand so the emptiness check below shows that a refused read clears what the
        // caller passed in.
        sets.floors.resize(2);
        sets.fences.resize(1);
        EReadReason reason;
        EXPECT_FALSE(UI::ReadBuildTileSets(&tables.set, sets, &reason)) << c.what;
        EXPECT_TRUE(sets.floors.empty() && sets.walls.empty() && sets.fences.empty()) << c.what;
        EXPECT_NE(std::string(reason.GetText()).find(c.named), std::string::npos) << c.what << ": " << reason.GetText();
    }
    // The complete form reads.
    TileTables tables;
    // The same three full tables are read together as a control: the refusals above then come from
    // the one table that was changed.
    ASSERT_TRUE(tables.Load(std::string(R"({"tables": [)") + kFloors + "," + kWalls + "," + kFences + "]}"));
    UI::BuildTileSets sets;
    EXPECT_TRUE(UI::ReadBuildTileSets(&tables.set, sets, nullptr));
    EXPECT_EQ(sets.floors.size(), 1u);
}

} // namespace
