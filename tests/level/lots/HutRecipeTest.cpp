// Prefab house recipes: the word records as the reader takes them, the
// footprint and extent, both price rules, the resource names a shell's
// recipes are found by, and the compiler that writes them from text.
#include "engine/resource/EResourceManager.h"
#include "level/lots/HUTIO.h"
#include "level/lots/HutRecipeFormat.h"
#include "tests/simulation/objects/CatalogFixture.h"
#include "tools/disc/DiscWriter.h"
#include "tools/disc/level/HutRecipeWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<unsigned char>;

// Words as they are stored: little-endian.
Bytes Words(std::initializer_list<std::uint32_t> words)
{
    // Gathered in a std::string because that is what AppendWord writes to, then copied out as
    // unsigned bytes. Each word takes four bytes, so a record with four payload words is 20 bytes
    // long.
    std::string out;
    for (std::uint32_t word : words)
        hutformat::AppendWord(out, word);
    return Bytes(out.begin(), out.end());
}

// The arguments here run type, count, sub-version, while MakeHeaderWord wants the sub-version
// before the count. The sub-version comes last so that it can be left out; in these tests only the
// 'e' header records set it.
std::uint32_t Head(char type, unsigned n, unsigned sub = 0)
{
    return hutformat::MakeHeaderWord(type, sub, n);
}

// For data that must read without failure. The assertion ends only this helper, not the calling
// test, so tests still check sizes before they index. Cases where the reader may return false call
// it directly.
void Read(HutRecipe& recipe, const Bytes& bytes)
{
    ASSERT_TRUE(HUTIO::ReadHutRecipeData(&recipe, bytes.data(), bytes.size()));
}

TEST(HutRecipeRecords, AFloorRecordOfFourWordsIsFollowedByTheNextTwentyBytesOn)
{
    // Spelled out byte by byte instead of through Head, so the stored order itself is tested: the
    // count 4 comes first and the type letter 'F' (0x46) last.
    Bytes bytes = {0x04, 0x00, 0x00, 0x46};
    // Payloads store y before x: 3, 5, 1, 7 is tile (5, 3) on level 1 with pattern 7. Header and
    // payload take 4 + 4 * 4 = 20 bytes, which is where the 'f' record starts.
    const Bytes rest = Words({3, 5, 1, 7, Head('f', 3), 9, 8, 1});
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    HutRecipe recipe;
    Read(recipe, bytes);
    ASSERT_EQ(recipe.floors.size(), 1u);
    EXPECT_EQ(recipe.floors[0]->tile.GetX(), 5);
    EXPECT_EQ(recipe.floors[0]->tile.GetY(), 3);
    EXPECT_EQ(recipe.floors[0]->tile.GetLevel(), 1);
    EXPECT_EQ(recipe.floors[0]->pattern, 7);
    // The record at byte 20 is the extra footprint tile (8, 9).
    ASSERT_EQ(recipe.objectFloors.size(), 1u);
    EXPECT_EQ(recipe.objectFloors[0]->tile.GetX(), 8);
    EXPECT_EQ(recipe.objectFloors[0]->tile.GetY(), 9);
    EXPECT_TRUE(recipe.readError.empty());
}

TEST(HutRecipeRecords, AShortWallIsAWallUnlessItsStyleWordHoldsAGuid)
{
    HutRecipe recipe;
    // Both records have type 's', and the fifth payload word tells them apart: 2 is a style, so
    // the first is a wall of eight words, while 0x0402ED15 is a guid, so the second is an object
    // of five words at y 6, x 7 with direction 4.
    Read(recipe, Words({Head('s', 8), 2, 4, 1, 8, 2, 0, 11, 12, Head('s', 5), 6, 7, 1, 4, 0x0402ED15}));
    ASSERT_EQ(recipe.walls.size(), 1u);
    EXPECT_EQ(recipe.walls[0]->mask, 8);
    EXPECT_EQ(recipe.walls[0]->style, 2);
    EXPECT_EQ(recipe.walls[0]->patternThisSide, 11);
    EXPECT_EQ(recipe.walls[0]->patternOtherSide, 12);
    EXPECT_EQ(recipe.walls[0]->side1, 0);
    ASSERT_EQ(recipe.objects.size(), 1u);
    EXPECT_EQ(recipe.objects[0]->guid, 0x0402ED15);
    EXPECT_EQ(recipe.objects[0]->direction, 4);
    EXPECT_EQ(recipe.objects[0]->tile.GetX(), 7);
    EXPECT_EQ(recipe.objects[0]->pass, 0);
}

TEST(HutRecipeRecords, LongWallStylesZeroAndThreeBuildStyleOne)
{
    // Pairs of stored style and the style the record ends up with: 0 and 3 both turn into 1, the
    // others pass through unchanged.
    for (auto [stored, built] : {std::pair{0, 1}, std::pair{3, 1}, std::pair{2, 2}, std::pair{5, 5}})
    {
        HutRecipe recipe;
        // The payload is y, x, level, mask, style, the two patterns, the two sides and the two
        // floors. The tenth word is 0x1FF (511) so that the cut to its low byte shows as 0xFF
        // (255).
        Read(recipe, Words({Head('t', 11), 1, 2, 1, 16, static_cast<std::uint32_t>(stored), 5, 6, 1, 2, 0x1FF, 9}));
        ASSERT_EQ(recipe.walls.size(), 1u);
        const HRWallRecord& wall = *recipe.walls[0];
        EXPECT_EQ(wall.style, built) << "stored style " << stored;
        EXPECT_EQ(wall.patternThisSide, 5);
        EXPECT_EQ(wall.patternOtherSide, 6);
        EXPECT_EQ(wall.side1, 1);
        EXPECT_EQ(wall.side2, 2);
        EXPECT_EQ(wall.floor1, 0xFF) << "only the low byte";
        EXPECT_EQ(wall.floor2, 9);
    }
}

TEST(HutRecipeRecords, TheSixObjectLettersReadAlikeAndUnknownTypesAreSkipped)
{
    HutRecipe recipe;
    Bytes bytes;
    for (char type : {'d', 'g', 'h', 'o', 'r', 'w'})
    {
        // All six records name the same tile and the same guid, so the count of six below also
        // shows that equal objects are not merged.
        const Bytes record = Words({Head(type, 5), 1, 2, 1, 6, 77});
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    // The count in an unknown record's header is what carries the reader past it. With n = 2 it
    // steps over both 0xFFFFFFFF words and lands on the 'f' record, which would be lost if the
    // skip had another length.
    const Bytes unknown = Words({Head('Z', 2), 0xFFFFFFFF, 0xFFFFFFFF, Head('f', 3), 0, 0, 1});
    bytes.insert(bytes.end(), unknown.begin(), unknown.end());
    Read(recipe, bytes);
    EXPECT_EQ(recipe.objects.size(), 6u);
    EXPECT_EQ(recipe.objectFloors.size(), 1u);
}

TEST(HutRecipeRecords, TwoFloorsOnOneTileAtTwoLevelsMakeOneFootprintTileAndTwoLevels)
{
    HutRecipe recipe;
    // Both floors stand on x 5, y 3, one on level 1 and one on level 2. The footprint ignores the
    // level when it looks for duplicates and keeps level 1 for its tile.
    Read(recipe, Words({Head('F', 4), 3, 5, 1, 1, Head('F', 4), 3, 5, 2, 1}));
    ASSERT_EQ(recipe.footprint.size(), 1u);
    EXPECT_EQ(recipe.footprint[0].GetX(), 5);
    EXPECT_EQ(recipe.footprint[0].GetY(), 3);
    EXPECT_EQ(recipe.footprint[0].GetLevel(), 1);
    EXPECT_EQ(recipe.levels, 2);
    // The extent runs from the lowest to the highest tile, both included, and not from the origin:
    // a single tile at x 5 is 5 - 5 + 1 = 1 wide.
    EXPECT_EQ(recipe.sizeX, 1);
    EXPECT_EQ(recipe.sizeY, 1);
}

TEST(HutRecipeRecords, FootprintTakesFloorsThenWallsThenExtraTilesButNotObjects)
{
    HutRecipe recipe;
    // Stored on purpose in another order than the footprint's: extra tile (9, 0), wall (4, 2),
    // floor (0, 0), object (7, 7). The result has to be sorted by kind of record, not by position
    // in the data.
    Read(recipe, Words({Head('f', 3),
                        0,
                        9,
                        1,
                        Head('s', 8),
                        2,
                        4,
                        1,
                        1,
                        2,
                        0,
                        1,
                        1,
                        Head('F', 4),
                        0,
                        0,
                        1,
                        1,
                        Head('o', 5),
                        7,
                        7,
                        1,
                        0,
                        5}));
    ASSERT_EQ(recipe.footprint.size(), 3u);
    EXPECT_EQ(recipe.footprint[0], CTilePt(0, 0, 1));
    EXPECT_EQ(recipe.footprint[1], CTilePt(4, 2, 1));
    EXPECT_EQ(recipe.footprint[2], CTilePt(9, 0, 1));
    // x runs from 0 to 9, giving 10, and y from 0 to 2, giving 3. Had the object at (7, 7)
    // counted, sizeY would be 8.
    EXPECT_EQ(recipe.sizeX, 10);
    EXPECT_EQ(recipe.sizeY, 3);
}

TEST(HutRecipeRecords, AnEmptyRecipeCoversTheOriginTile)
{
    HutRecipe recipe;
    recipe.header.price = 55;
    // False reports that nothing was there, yet the recipe is still completed: it is marked loaded
    // and gets one footprint tile, so its extent is 1 and never 0.
    EXPECT_FALSE(HUTIO::ReadHutRecipeData(&recipe, nullptr, 0)) << "no resource";
    EXPECT_TRUE(recipe.loaded);
    ASSERT_EQ(recipe.footprint.size(), 1u);
    EXPECT_EQ(recipe.footprint[0], CTilePt(0, 0, 1));
    EXPECT_EQ(recipe.sizeX, 1);
    EXPECT_EQ(recipe.levels, 1);
    EXPECT_EQ(recipe.header.price, 55) << "the header stays";
}

TEST(HutRecipeRecords, ReadingIntoAFilledRecipeReplacesItsRecords)
{
    const Bytes bytes = Words({Head('F', 4), 0, 0, 1, 1, Head('o', 5), 0, 0, 1, 0, 9});
    HutRecipe recipe;
    Read(recipe, bytes);
    // If the second read appended instead of replacing, there would be two floors and two objects.
    Read(recipe, bytes);
    EXPECT_EQ(recipe.floors.size(), 1u);
    EXPECT_EQ(recipe.objects.size(), 1u);
    EXPECT_EQ(recipe.footprint.size(), 1u);
}

// Catalogue entries for the price tests: guid 501 costs 80, 502 costs 40, and 503 is the shell
// itself at 2000. Its name is the stem from which the recipe resource names are built.
const char* kPriced = R"(,
    {"name": "objects/chair", "definitions": [{"id": 128, "guid": 501, "price": 80}]},
    {"name": "objects/lamp", "definitions": [{"id": 128, "guid": 502, "price": 40}]},
    {"name": "objects/shell_test", "definitions": [{"id": 128, "guid": 503, "price": 2000, "buildModeType": 10}]})";

// One row of the price rules: what the data holds and the price the recipe must have after
// reading.
struct PriceCase
{
    const char* name;
    // The sub-version of the header record; -1 for none.
    int version;
    // Whether the four object records follow the header.
    bool objects;
    int price;
};

class HutRecipePrice : public testing::TestWithParam<PriceCase>
{
};

TEST_P(HutRecipePrice, HeaderVersionDecidesWhetherObjectsArePriced)
{
    // Prices are looked up while the recipe is being read, so the catalogue has to exist before
    // Read is called.
    cattest::Catalog catalog(cattest::Database(kPriced));
    const PriceCase& c = GetParam();
    Bytes bytes;
    // The payload is the size 24 and the price 999. Version -1 leaves the record out altogether,
    // which is not the same case as a header of version 0.
    if (c.version >= 0)
        bytes = Words({Head('e', 2, static_cast<unsigned>(c.version)), 24, 999});
    if (c.objects)
    {
        // Two chairs, a lamp and a kind the catalogue does not know.
        const Bytes objects = Words({Head('o', 5), 0, 0, 1, 0, 501, Head('o', 5), 0, 1, 1, 0, 501,
                                     Head('o', 5), 0, 2, 1, 0, 502, Head('o', 5), 0, 3, 1, 0, 4444});
        bytes.insert(bytes.end(), objects.begin(), objects.end());
    }
    HutRecipe recipe;
    Read(recipe, bytes);
    // The sum is 80 + 80 + 40 = 200; the unknown guid 4444 adds nothing and does not stop the
    // read. Version 3 keeps its stored 999 even though the objects are there.
    EXPECT_EQ(recipe.header.price, c.price);
    // Only versions 1 to 3 have their size taken from the record. In the other cases the size
    // stays at its default of 16.
    EXPECT_EQ(recipe.header.size, c.version >= 1 && c.version <= 3 ? 24 : 16);
}

// Version 2 without objects keeps 999, because the sum replaces the stored price only when there
// is something to add up. Versions 0 and 4 both leave the header unread, but only version 0 still
// lets the objects be priced.
INSTANTIATE_TEST_SUITE_P(Rules, HutRecipePrice,
                         testing::Values(PriceCase{"v3_keeps", 3, true, 999}, PriceCase{"v2_sums", 2, true, 200},
                                         PriceCase{"v1_sums", 1, true, 200}, PriceCase{"none_sums", -1, true, 200},
                                         PriceCase{"v2_without_objects", 2, false, 999},
                                         // Neither read nor priced by its objects.
                                         PriceCase{"v4_unread", 4, true, 0},
                                         PriceCase{"v0_skipped_sums", 0, true, 200}),
                         [](const testing::TestParamInfo<PriceCase>& row) { return std::string(row.param.name); });

// Data that ends inside its last record, with what must survive of the records before it.
struct MalformedCase
{
    const char* name;
    Bytes bytes;
    // Records read whole before the bad one.
    std::size_t floors;
    // Looked for as a part of readError, so a row may give just the end of the message.
    const char* reason;
};

class HutRecipeMalformed : public testing::TestWithParam<MalformedCase>
{
};

TEST_P(HutRecipeMalformed, ARecordPastTheDataIsDroppedWithItsOffset)
{
    const MalformedCase& c = GetParam();
    HutRecipe recipe;
    // Called directly because Read would insist on a true result, and these rows judge only the
    // records kept and the message.
    HUTIO::ReadHutRecipeData(&recipe, c.bytes.data(), c.bytes.size());
    EXPECT_EQ(recipe.floors.size(), c.floors);
    EXPECT_TRUE(recipe.walls.empty());
    EXPECT_TRUE(recipe.objects.empty());
    EXPECT_NE(recipe.readError.find(c.reason), std::string::npos) << recipe.readError;
}

Bytes Cat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A whole floor record of 20 bytes, which is why the broken record after it is reported at byte
// 20.
const Bytes kFloor = Words({Head('F', 4), 0, 0, 1, 1});

// The words needed come from the type and the words held from the bytes left after the header. In
// the ragged row the data is 20 + 16 + 3 = 39 bytes and the payload starts at byte 24, so 15 bytes
// remain, which is 3 whole words.
INSTANTIATE_TEST_SUITE_P(
    Records, HutRecipeMalformed,
    testing::Values(MalformedCase{"floor_short", Cat(kFloor, Words({Head('F', 4), 0, 0, 1})), 1,
                                  "record 'F' at byte 20 needs 4 payload words, the data holds 3"},
                    // n says one word but the type reads five.
                    MalformedCase{"object_n_too_small", Cat(kFloor, Words({Head('o', 1), 0, 0})), 1,
                                  "record 'o' at byte 20 needs 5 payload words, the data holds 2"},
                    MalformedCase{"long_wall_short", Words({Head('t', 11), 0, 0, 1, 1, 2, 3, 4, 5, 6, 7}), 0,
                                  "record 't' at byte 0 needs 11 payload words, the data holds 10"},
                    MalformedCase{"header_short", Words({Head('e', 2, 3), 16}), 0,
                                  "record 'e' at byte 0 needs 2 payload words, the data holds 1"},
                    // The trailing three bytes are not a word and are not read.
                    MalformedCase{"ragged_tail", Cat(Cat(kFloor, Words({Head('F', 4), 0, 0, 1})), Bytes{1, 2, 3}), 1,
                                  "at byte 20 needs 4 payload words, the data holds 3"}),
    [](const testing::TestParamInfo<MalformedCase>& row) { return std::string(row.param.name); });

TEST(HutRecipeHeader, HeaderOnlyReadTakesAVersionThreeHeaderWithBothWords)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        bool ok;
    };
    // The header-only read looks at the first record alone and accepts less and more than the full
    // read: version 2 is refused here, though the full read takes it, and version 4 is accepted,
    // though the full read leaves it alone.
    const Case cases[] = {
        {"v3", Words({Head('e', 2, 3), 20, 7000}), true},
        {"v4", Words({Head('e', 2, 4), 20, 7000}), true},
        {"v2", Words({Head('e', 2, 2), 20, 7000}), false},
        {"not_first", Words({Head('F', 4), 0, 0, 1, 1, Head('e', 2, 3), 20, 7000}), false},
        {"one_word_short", Words({Head('e', 2, 3), 20}), false},
        {"three_bytes", Bytes{0x02, 0x03, 0x00}, false},
    };
    for (const Case& c : cases)
    {
        HRHeader header;
        // Values that none of the rows contain, so a refused read can be seen to leave both fields
        // untouched.
        header.size = 1;
        header.price = 2;
        EXPECT_EQ(HUTIO::TryReadHutHeaderData(header, c.bytes.data(), c.bytes.size()), c.ok) << c.name;
        EXPECT_EQ(header.size, c.ok ? 20 : 1) << c.name;
        EXPECT_EQ(header.price, c.ok ? 7000 : 2) << c.name;
    }
}

// Recipes by resource id, held in memory.
class MemoryRecipes : public HutRecipeStore
{
public:
    // Registers itself as the store that the HUTIO lookups use, and the destructor clears it
    // again. Only one can be in force at a time, and it must outlive each lookup made in the test.
    MemoryRecipes() { SetHutRecipeStore(this); }
    ~MemoryRecipes() override { SetHutRecipeStore(nullptr); }
    // Keyed by the id computed from the full resource name, suffix included. Adding a name twice
    // replaces the first recipe.
    void Add(const std::string& name, Bytes bytes) { mBytes[EResourceManager::CalcId(name.c_str())] = bytes; }
    // Presence alone counts, so a recipe of no bytes is valid. The name tests rely on this when
    // they add empty recipes.
    bool IsValid(unsigned id) override { return mBytes.count(id) != 0; }
    // Leaves the output as it was when the id is unknown.
    bool Read(unsigned id, std::vector<unsigned char>& out) override
    {
        auto found = mBytes.find(id);
        if (found == mBytes.end())
            return false;
        out = found->second;
        return true;
    }

private:
    std::map<unsigned, Bytes> mBytes;
};

TEST(HutRecipeNames, FurnishedIsOnlyItsOwnNameUnfurnishedFallsBackToThePlainOne)
{
    MemoryRecipes store;
    store.Add("a_fur_bin", {});
    store.Add("b_bin", {});
    store.Add("c_unfur_bin", {});
    store.Add("c_bin", {});
    EXPECT_EQ(HUTIO::GetHutRecipeId("a", true), EResourceManager::CalcId("a_fur_bin"));
    // Zero means no recipe. Shell a has only a furnished one, and that is not used in place of an
    // unfurnished one.
    EXPECT_EQ(HUTIO::GetHutRecipeId("a", false), 0u);
    EXPECT_EQ(HUTIO::GetHutRecipeId("b", true), 0u) << "a plain recipe is not a furnished one";
    EXPECT_EQ(HUTIO::GetHutRecipeId("b", false), EResourceManager::CalcId("b_bin"));
    // Shell c has both names, and the _unfur_bin one wins over the plain one.
    EXPECT_EQ(HUTIO::GetHutRecipeId("c", false), EResourceManager::CalcId("c_unfur_bin"));
}

TEST(HutRecipeNames, ShellLevelReadsTheUnfurnishedRecipeOfItsLevelName)
{
    MemoryRecipes store;
    // Stored under the plain name, so finding it also goes through the fallback from
    // cot_up02_unfur_bin to cot_up02_bin.
    store.Add("cot_up02_bin", Words({Head('F', 4), 0, 0, 2, 1}));
    HutRecipe recipe;
    std::string name;
    EXPECT_TRUE(HUTIO::ReadHutRecipeForShellLevel("cot", 2, recipe, name));
    // The name handed back has the two-digit level but no resource suffix. It is set even when no
    // recipe is found, as the call for level 3 shows.
    EXPECT_EQ(name, "cot_up02");
    EXPECT_EQ(recipe.floors.size(), 1u);
    // A level without a recipe reads as none, although the recipe is marked
    // read.
    EXPECT_FALSE(HUTIO::ReadHutRecipeForShellLevel("cot", 3, recipe, name));
    EXPECT_EQ(name, "cot_up03");
    EXPECT_TRUE(recipe.floors.empty());
    EXPECT_TRUE(recipe.loaded);
}

TEST(HutRecipeNames, PricesAndSizeOfACatalogueShell)
{
    cattest::Catalog catalog(cattest::Database(kPriced));
    MemoryRecipes store;
    // Furnished: header version 2, so the objects are priced (80 + 40).
    store.Add("objects/shell_test_fur_bin",
              Words({Head('e', 2, 2), 12, 5, Head('o', 5), 0, 0, 1, 0, 501, Head('o', 5), 0, 1, 1, 0, 502}));
    store.Add("objects/shell_test_unfur_bin", Words({Head('e', 2, 3), 20, 3000}));
    ObjSelector& shell = *catalog.Guid(503);
    // The size comes from the unfurnished recipe's header; the furnished one says 12.
    EXPECT_EQ(HUTIO::GetSizeFromHutRecipe(shell), 20);
    EXPECT_EQ(HUTIO::GetPriceFromObjSelector(shell, false, false), 3000);
    // The last argument adds ten times the shell's catalogue price of 2000 to the recipe price,
    // giving 23000.
    EXPECT_EQ(HUTIO::GetPriceFromObjSelector(shell, false, true), 3000 + 10 * 2000);
    // 80 + 40 from the two objects, not the 5 stored in the version 2 header.
    EXPECT_EQ(HUTIO::GetPriceFromObjSelector(shell, true, false), 120);
}

TEST(HutRecipeCompiler, TextCompilesToTheRecordsTheReaderTakes)
{
    tavsdisc::HutRecipeDesc desc;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileHutRecipeText("# a test\n"
                                               "shell objects/shell_test unfurnished up 3\n"
                                               "header 14 2500\n"
                                               "floor 5 3 1 7\n"
                                               "wall 1 2 1 8 2 11 12\n"
                                               "wall 1 2 1 16 3 5 6 1 2 7 8\n"
                                               "object 4 4 1 6 objects/chair\n"
                                               "footprint 9 9 1\n",
                                               {{"objects/chair", 501}}, desc, error))
        << error;
    // Built from the shell name, the level padded to two digits and the suffix for unfurnished.
    EXPECT_EQ(desc.resourceName, "objects/shell_test_up03_unfur_bin");
    const Bytes bytes = tavsdisc::WriteHutRecipe(desc);
    // The header record, then the floor exactly as stored: y before x.
    const Bytes head = Words({Head('e', 2, 3), 14, 2500, Head('F', 4), 3, 5, 1, 7});
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(head.size())), head);
    HutRecipe recipe;
    Read(recipe, bytes);
    EXPECT_TRUE(recipe.readError.empty()) << recipe.readError;
    EXPECT_EQ(recipe.header.size, 14);
    EXPECT_EQ(recipe.header.price, 2500);
    ASSERT_EQ(recipe.walls.size(), 2u);
    EXPECT_EQ(recipe.walls[0]->tile, CTilePt(1, 2, 1));
    EXPECT_EQ(recipe.walls[0]->patternOtherSide, 12);
    // The eleven-number wall becomes a long wall record, so its style 3 reads back as 1, by the
    // same rule as for hand-made long walls.
    EXPECT_EQ(recipe.walls[1]->style, 1);
    EXPECT_EQ(recipe.walls[1]->side2, 2);
    EXPECT_EQ(recipe.walls[1]->floor2, 8);
    ASSERT_EQ(recipe.objects.size(), 1u);
    EXPECT_EQ(recipe.objects[0]->guid, 501);
    EXPECT_EQ(recipe.objects[0]->direction, 6);
    // Floor (5, 3), wall tile (1, 2), which both walls share, and the extra tile (9, 9). The
    // object at (4, 4) adds none.
    EXPECT_EQ(recipe.footprint.size(), 3u);
}

TEST(HutRecipeCompiler, RefusesWithTheLine)
{
    // Each text with its exact error. Line numbers start at 1. A missing shell statement has no
    // line number, since it is a fault of the whole text and not of one statement.
    const std::pair<const char*, const char*> cases[] = {
        {"floor 1 2 1 3\n", "the recipe has no shell statement"},
        {"shell a sideways\n", "line 1: \"sideways\" is not furnished, unfurnished or plain"},
        {"shell a plain\nshell b plain\n", "line 2: a second shell statement"},
        {"shell a plain up 0\n", "line 1: level 0 is not 1 to 99"},
        {"shell a plain\nfloor 1 2 1\n", "line 2: floor needs 4 numbers, found 3"},
        {"shell a plain\nfloor 1 2 1 x\n", "line 2: \"x\" is not a 32-bit number"},
        {"shell a plain\nfloor 1 2 1 3 4\n", "line 2: unexpected \"4\" after floor"},
        {"shell a plain\nwall 1 2 1 3 4 5\n", "line 2: wall needs 7 or 11 numbers, found 6"},
        {"shell a plain\nwall 1 2 1 3 20000 5 6\n", "line 2: wall style 20000 is above 10000"},
        {"shell a plain\nobject 1 2 1 0 objects/sofa\n", "line 2: no object is named \"objects/sofa\""},
        {"shell a plain\nobject 1 2 1 3 7\n", "line 2: direction 3 is not 0, 2, 4 or 6"},
        {"shell a plain\nfloor 0 0 1 1\nheader 16 0\n", "line 3: the header comes before every other record"},
        {"shell a plain\nroof 1\n", "line 2: unknown statement \"roof\""},
    };
    for (const auto& [text, reason] : cases)
    {
        tavsdisc::HutRecipeDesc desc;
        std::string error;
        // The guid map is empty, so objects/sofa cannot be resolved.
        EXPECT_FALSE(tavsdisc::CompileHutRecipeText(text, {}, desc, error)) << text;
        EXPECT_EQ(error, reason) << text;
    }
}

// A file that cannot be opened gives an empty string and no error here. The inner parentheses keep
// the expression from being parsed as a function declaration.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(HutRecipeContent, TheDemoHouseShellHasAllItsRecipes)
{
    const std::string content = std::string(TAVS_SOURCE_DIR) + "/content";
    std::map<std::string, std::uint32_t> guids;
    std::string error;
    // Object statements in the recipes go by name, so the guids have to be gathered from the
    // content before any recipe is compiled.
    ASSERT_TRUE(tavsdisc::ListContentObjectGuids(content, guids, error)) << error;
    struct Case
    {
        const char* file;
        const char* resource;
        int levels;
        // True when more than one object is expected.
        bool objects;
    };
    for (const Case& c : {Case{"cottage_furnished", "objects/shell_cottage_fur_bin", 2, true},
                          Case{"cottage_unfurnished", "objects/shell_cottage_unfur_bin", 2, false},
                          Case{"cottage_up02", "objects/shell_cottage_up02_unfur_bin", 2, false}})
    {
        tavsdisc::HutRecipeDesc desc;
        ASSERT_TRUE(
            tavsdisc::CompileHutRecipeText(ReadText(content + "/huts/" + c.file + ".recipe"), guids, desc, error))
            << c.file << ": " << error;
        EXPECT_EQ(desc.resourceName, c.resource);
        const Bytes bytes = tavsdisc::WriteHutRecipe(desc);
        HutRecipe recipe;
        Read(recipe, bytes);
        EXPECT_TRUE(recipe.readError.empty()) << c.file;
        EXPECT_EQ(recipe.levels, c.levels) << c.file;
        // The bound is 1 and not 0, so a recipe without furnishings may still hold a single
        // object.
        EXPECT_EQ(recipe.objects.size() > 1, c.objects) << c.file;
        // The header states a single size for both directions, so it has to cover the longer side
        // of the footprint.
        EXPECT_LE(recipe.sizeX, recipe.header.size) << c.file;
        EXPECT_LE(recipe.sizeY, recipe.header.size) << c.file;
    }
}

} // namespace
