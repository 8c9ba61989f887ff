// The wall set read from the tiles database: the wallpaper of each row, the
// demo disc's own table, and tables the reader refuses.
#include "presentation/walls/WallSet.h"
#include "tools/disc/gamedata/QuickdataCompiler.h"

#include "engine/formats/data/ERQuickdata.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/io/EReadReason.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

// Compiles a table from JSON and loads it into memory for the reader. The set points at the image
// and the image at the bytes, so all three are members and live as long as the test; each test
// gets a fresh fixture.
class WallSetTables : public testing::Test
{
protected:
    bool Load(const std::string& source)
    {
        std::string error;
        EXPECT_TRUE(tavsdisc::CompileCompactTables(source, bytes, error)) << error;
        // The extra byte goes in before the pointer is taken, since growing the vector may move
        // its storage. The size passed on leaves it out.
        bytes.push_back(0);
        image.Set(bytes.data(), static_cast<unsigned int>(bytes.size() - 1));
        return ERQuickdata::FixupExQuickdata(image, bytes.data()).IsValid();
    }

    std::vector<std::uint8_t> bytes;
    EQImage image;
    EQTableSet set{&image, 16};
    std::vector<unsigned int> wallpapers;
    EReadReason reason;
};

// The three fields take four bytes each, so a row size of 12 holds them exactly and the wallpaper
// starts at byte 8. The rows are passed as JSON objects separated by commas, without the brackets.
std::string Table(int rowSize, const std::string& rows)
{
    return R"({"tables": [{"name": "WallSet", "named": false, "rowSize": )" + std::to_string(rowSize) +
           R"(, "fields": [{"name": "id", "type": "u32"}, {"name": "icon", "type": "symbol"},
           {"name": "wallpaper", "type": "symbol"}], "rows": [)" +
           rows + "]}]}";
}

TEST_F(WallSetTables, TheThirdWordOfEachRowIsItsWallpaper)
{
    ASSERT_TRUE(Load(Table(12, R"({"id": 1, "icon": "a", "wallpaper": "PAPER_ONE"},
                                  {"id": 2, "icon": "b", "wallpaper": "PAPER_TWO"})")));
    ASSERT_TRUE(ReadWallSetWallpapers(&set, wallpapers, &reason)) << reason.GetText();
    // The ids are those of the wallpaper names, in row order; neither the id nor the icon column
    // shows up in the result.
    EXPECT_EQ(wallpapers, (std::vector<unsigned int>{EResourceManager::CalcId("PAPER_ONE", true),
                                                     EResourceManager::CalcId("PAPER_TWO", true)}));
}

TEST_F(WallSetTables, TheDemoDiscsTilesDatabaseHasTwoWallpapers)
{
    std::ifstream file(std::string(TAVS_SOURCE_DIR) + "/content/quickdatas/TAVSTILES.json");
    ASSERT_TRUE(file);
    // A default-constructed iterator marks the end of the stream, so this reads the whole file.
    ASSERT_TRUE(Load(std::string(std::istreambuf_iterator<char>(file), {})));
    ASSERT_TRUE(ReadWallSetWallpapers(&set, wallpapers, &reason)) << reason.GetText();
    EXPECT_EQ(wallpapers, (std::vector<unsigned int>{EResourceManager::CalcId("WALLPAPER_STRIPES", true),
                                                     EResourceManager::CalcId("WALLPAPER_ROSE", true)}));
}

TEST_F(WallSetTables, ATableWithoutRoomForTheWallpaperIsRefused)
{
    // With 8-byte rows the data ends exactly where the wallpaper word would begin. The table
    // itself is well formed and loads; it is the wall set reader that turns it down.
    ASSERT_TRUE(Load(R"({"tables": [{"name": "WallSet", "named": false, "rowSize": 8,
        "fields": [{"name": "id", "type": "u32"}, {"name": "icon", "type": "symbol"}],
        "rows": [{"id": 1, "icon": "a"}]}]})"));
    // A leftover value shows that a refusal also empties the list, so a caller cannot go on with
    // wallpapers from an earlier read.
    wallpapers = {7};
    EXPECT_FALSE(ReadWallSetWallpapers(&set, wallpapers, &reason));
    EXPECT_TRUE(wallpapers.empty());
    EXPECT_TRUE(reason.IsSet());
    EXPECT_NE(std::string(reason.GetText()).find("WallSet"), std::string::npos) << reason.GetText();
}

TEST_F(WallSetTables, NoTableNoWallSet)
{
    ASSERT_TRUE(Load(R"({"tables": [{"name": "FloorSet", "named": false, "fields": [{"name": "id", "type": "u32"}],
        "rows": [{"id": 1}]}]})"));
    EXPECT_FALSE(ReadWallSetWallpapers(&set, wallpapers, &reason));
    EXPECT_TRUE(reason.IsSet());
    // Neither a set nor a reason is required: a null set is a plain failure, and a null reason
    // means that no explanation is wanted.
    EXPECT_FALSE(ReadWallSetWallpapers(nullptr, wallpapers, nullptr));
}

} // namespace
