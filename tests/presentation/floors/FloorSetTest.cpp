// The floor set read from the tiles database: the demo disc's own table and
// tables the reader refuses.
#include "presentation/floors/FloorSet.h"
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

// Compiles table source into bytes, wraps them in an image and reads floor rows through a table
// set. The set is given the image's address, so image is declared before it.
class FloorSetTables : public testing::Test
{
protected:
    bool Load(const std::string& source)
    {
        std::string error;
        EXPECT_TRUE(tavsdisc::CompileCompactTables(source, bytes, error)) << error;
        // The extra zero byte is left out of the size given to the image. The pointer is taken
        // after this push, which may move the buffer.
        bytes.push_back(0);
        image.Set(bytes.data(), static_cast<unsigned int>(bytes.size() - 1));
        return ERQuickdata::FixupExQuickdata(image, bytes.data()).IsValid();
    }

    std::vector<std::uint8_t> bytes;
    EQImage image;
    EQTableSet set{&image, 16};
    std::vector<FloorTile> rows;
    EReadReason reason;
};

TEST_F(FloorSetTables, TheDemoDiscHasGrassAndAWoodenFloor)
{
    // Reads the real content file from the source tree, so a change to that table has to be
    // matched here.
    std::ifstream file(std::string(TAVS_SOURCE_DIR) + "/content/quickdatas/TAVSTILES.json");
    ASSERT_TRUE(file);
    ASSERT_TRUE(Load(std::string(std::istreambuf_iterator<char>(file), {})));
    ASSERT_TRUE(ReadFloorSet(&set, rows, &reason)) << reason.GetText();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].shaderId, EResourceManager::CalcId("EMPTY", true));
    EXPECT_EQ(rows[1].shaderId, EResourceManager::CalcId("FLOOR_GRASS", true));
    EXPECT_EQ(rows[1].type, FloorTile::kGrassType);
    EXPECT_EQ(rows[2].shaderId, EResourceManager::CalcId("FLOOR_WOOD", true));
    // Sold in the build catalogue's wood floors.
    EXPECT_EQ(rows[2].type, 3u);
    EXPECT_EQ(rows[2].lead, 2u);
}

// Two fields of 4 bytes fill the 8-byte row and leave no place for the type.
TEST_F(FloorSetTables, RowsWithoutRoomForTheTypeAreRefused)
{
    ASSERT_TRUE(Load(R"({"tables": [{"name": "FloorSet", "named": false, "rowSize": 8,
        "fields": [{"name": "lead", "type": "u32"}, {"name": "shader", "type": "symbol"}],
        "rows": [{"lead": 1, "shader": "a"}]}]})"));
    // Starts with a row in place, so the check below proves that a refusal empties the output.
    rows = {FloorTile{}};
    EXPECT_FALSE(ReadFloorSet(&set, rows, &reason));
    EXPECT_TRUE(rows.empty());
    EXPECT_NE(std::string(reason.GetText()).find("FloorSet"), std::string::npos) << reason.GetText();
}

// The image itself is valid and only lacks the FloorSet table. The last call shows that a null set
// is refused too, and that the reason may be null.
TEST_F(FloorSetTables, NoTableNoFloorSet)
{
    ASSERT_TRUE(Load(R"({"tables": [{"name": "WallSet", "named": false, "fields": [{"name": "id", "type": "u32"}],
        "rows": [{"id": 1}]}]})"));
    EXPECT_FALSE(ReadFloorSet(&set, rows, &reason));
    EXPECT_TRUE(reason.IsSet());
    EXPECT_FALSE(ReadFloorSet(nullptr, rows, nullptr));
}

} // namespace
