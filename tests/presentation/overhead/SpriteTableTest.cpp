// The sprite table read as the game reads it: rows found by a binary search
// over their signed ids, each with its picture and its geometry, and a
// table of the wrong shape refused whole.
#include "engine/formats/data/ERQuickdata.h"
#include "engine/resource/EResourceManager.h"
#include "presentation/overhead/OverheadServices.h"
#include "tools/disc/gamedata/QuickdataCompiler.h"
#include "tools/disc/graphics/ModelWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Compiles the tables as the disc builder does and finds a sprite in them.
class Compiled
{
public:
    // The source must get through two steps, compiling and then FixupExQuickdata, and ok stays
    // true only if both succeed. A compile error also fails the running test at once with the
    // compiler's message; a failed fix-up only clears ok.
    explicit Compiled(const std::string& source)
    {
        std::string error;
        ok = tavsdisc::CompileCompactTables(source, mBlob, error);
        EXPECT_TRUE(ok) << error;
        // With this extra byte the blob is never empty, even after a failed compile, so size() - 1
        // on the next line cannot wrap below zero. The image is told the size without it.
        mBlob.push_back(0);
        mImage = EQImage(mBlob.data(), static_cast<unsigned int>(mBlob.size() - 1));
        if (ok)
            ok = static_cast<bool>(ERQuickdata::FixupExQuickdata(mImage, mBlob.data()));
        mTables = EQTableSet(&mImage, 16);
    }
    // A table that did not compile or fix up finds nothing, so a test that expects a row should
    // check ok first.
    bool Find(int id, SpriteTableRow& row) const { return ok && SpriteTable::Find(&mTables, id, row); }

    bool ok = false;

private:
    // Each member points into the one before it. Destruction runs in reverse order, so the table
    // set goes before the image and the image before its bytes.
    tavsdisc::Bytes mBlob;
    EQImage mImage;
    EQTableSet mTables;
};

// The three columns sit at offsets 0, 4 and 8, four bytes each, which makes the default row of 12.
// A larger rowSize leaves them where they are and only widens the step from row to row. Empty rows
// give a table with none.
std::string Source(const std::string& rows, int rowSize = 12)
{
    return R"({"tables": [
      {"name": "SpriteGeometry", "fields": [
         {"name": "w", "type": "f32"}, {"name": "h", "type": "f32"},
         {"name": "x", "type": "f32"}, {"name": "y", "type": "f32"}, {"name": "z", "type": "f32"}],
       "rows": [{"name": "small", "w": 0.1, "h": 0.2, "x": 0.0, "y": 0.5, "z": 0.75},
                {"name": "big", "w": 0.4, "h": 0.4, "x": 0.0, "y": 0.0, "z": 1.0}]},
      {"name": "SpriteIdToResIdNode", "named": false, "rowSize": )" +
           std::to_string(rowSize) + R"(, "fields": [
         {"name": "id", "type": "i32", "offset": 0}, {"name": "shader", "type": "symbol", "offset": 4},
         {"name": "geometry", "type": "row:SpriteGeometry", "offset": 8}],
       "rows": [)" +
           rows + "]}]}";
}

// Ascending by signed id, as the binary search needs: -5 comes first, where an unsigned order
// would put it last.
const char* const kRows = R"({"id": -5, "shader": "MINUS", "geometry": "small"},
    {"id": 1, "shader": "ONE", "geometry": "big"},
    {"id": 7, "shader": "SEVEN", "geometry": null},
    {"id": 200, "shader": "TWO_HUNDRED", "geometry": "small"},
    {"id": 1042, "shader": "LAST", "geometry": "big"})";

TEST(SpriteTableTest, FindsEveryRowAndNoOther)
{
    const Compiled table(Source(kRows));
    ASSERT_TRUE(table.ok);
    const struct
    {
        int id;
        const char* shader;
    } present[] = {{-5, "MINUS"}, {1, "ONE"}, {7, "SEVEN"}, {200, "TWO_HUNDRED"}, {1042, "LAST"}};
    for (const auto& want : present)
    {
        SpriteTableRow row;
        ASSERT_TRUE(table.Find(want.id, row)) << want.id;
        EXPECT_EQ(row.spriteId, want.id);
        EXPECT_EQ(row.shaderId, EResourceManager::CalcId(want.shader)) << want.id;
    }
    // One id below the first row, one above the last, and neighbours on both sides of 1 and 200.
    // The last is the lowest int, written as a subtraction because 2147483648 does not fit an int;
    // comparing ids by subtracting would overflow on it.
    for (int missing : {-6, 0, 2, 199, 201, 1043, -2147483647 - 1})
    {
        SpriteTableRow row;
        EXPECT_FALSE(table.Find(missing, row)) << missing;
    }

    // Columns w and h arrive as the size, and x, y and z as the offset.
    SpriteTableRow small;
    ASSERT_TRUE(table.Find(200, small));
    EXPECT_TRUE(small.hasGeometry);
    EXPECT_EQ(small.geometry.size, EVec2(0.1f, 0.2f));
    EXPECT_EQ(small.geometry.offset, EVec3(0.0f, 0.5f, 0.75f));
    // A null geometry does not hide the row: it is found, with hasGeometry false.
    SpriteTableRow bare;
    ASSERT_TRUE(table.Find(7, bare));
    EXPECT_FALSE(bare.hasGeometry);
}

TEST(SpriteTableTest, OneRowEmptyMisshapenOrAbsentTables)
{
    SpriteTableRow row;
    const Compiled one(Source(R"({"id": 3, "shader": "X", "geometry": "big"})"));
    EXPECT_TRUE(one.Find(3, row));
    EXPECT_FALSE(one.Find(4, row));
    const Compiled none(Source(""));
    EXPECT_FALSE(none.Find(0, row));
    // The columns still lie where a 12-byte row has them, so the row size alone gives this table
    // away.
    const Compiled wide(Source(kRows, 16));
    EXPECT_FALSE(wide.Find(1, row)) << "rows of 16 bytes are not sprite rows";
    EXPECT_FALSE(SpriteTable::Find(nullptr, 1, row));
}

} // namespace

namespace
{

// A file that cannot be opened reads as an empty string, so the checks for empty below catch a
// missing file as well as a blank one.
std::string ContentFile(const std::string& path)
{
    std::ifstream file(std::string(TAVS_CONTENT_DIR) + "/" + path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// What the demo's trees show over the tavs (a type's icon in a balloon)
// has its rows, pictures and models on the disc.
TEST(SpriteTableTest, TheDemoDiscCarriesTheOverheadContent)
{
    const Compiled table(ContentFile("quickdatas/TAVSOBJECTS.json"));
    ASSERT_TRUE(table.ok);
    for (const auto& [id, shader] :
         {std::pair{100, "BALLOON_THOUGHT"}, std::pair{101, "BALLOON_SPEECH"}, std::pair{102, "BALLOON_SHOUT"}})
    {
        SpriteTableRow row;
        ASSERT_TRUE(table.Find(id, row)) << id;
        EXPECT_EQ(row.shaderId, EResourceManager::CalcId(shader)) << id;
        EXPECT_TRUE(row.hasGeometry) << id;
        // The row holds only an id computed from the shader's name, so the file of that name is
        // looked up separately.
        EXPECT_FALSE(ContentFile(std::string("shaders/") + shader + ".shader").empty()) << shader;
    }
    // Four fixed names, ten digits and eight pieces of the pip frame: 22 shader files in all.
    std::vector<std::string> shaders = {"SHD_____", "GLIMMET", "METER_FILL", "METER_SHELL"};
    for (int digit = 0; digit < 10; ++digit)
        shaders.push_back("SEVEN_SEGMENT_" + std::to_string(digit));
    for (const char* piece : {"TL", "TR", "BL", "BR", "TOP", "BTM", "LFT", "RGT"})
        shaders.push_back(std::string("PIP_") + piece);
    for (const std::string& shader : shaders)
        EXPECT_FALSE(ContentFile("shaders/" + shader + ".shader").empty()) << shader;

    const struct
    {
        const char* name;
        int subModels;
    } models[] = {{"SKILLMETER", 2}, {"ACCESSORYGLIMMET", 1}};
    for (const auto& model : models)
    {
        tavsdisc::ModelDesc desc;
        std::string error;
        ASSERT_TRUE(
            tavsdisc::CompileModelText(ContentFile(std::string("models/") + model.name + ".model"), desc, error))
            << model.name << ": " << error;
        EXPECT_EQ(static_cast<int>(desc.subModels.size()), model.subModels) << model.name;
    }
}

} // namespace
