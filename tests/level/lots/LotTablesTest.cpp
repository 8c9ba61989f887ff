/*
 * Checks how the lot, time slice and venue tables of a data image are read and turned into layout
 * rows, lots and shown names. Most tests build source text, let CheckedTables make tables of it,
 * call the reader for the table under test, and compare the filled vectors or the reason text. Lot
 * rows then pass through ToLayoutRows, which drops rows it cannot place, and some go on into
 * LotsLayout::InitializeLayout, so a dropped row changes the ids that follow. The last test reads
 * the project's own content instead, matching lot keys against the language sources.
 */
#include "level/lots/LotTables.h"
#include "engine/resource/EResourceManager.h"
#include "level/lots/WorldLayout.h"
#include "tests/support/CheckedTables.h"
#include "tools/disc/gamedata/LocStringsWriter.h"
#include "tools/disc/gamedata/LotDataWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Members stand in the order the brace lists below rely on. x and y count tiles from the corner of
// the chunk, not of the world, and access may be left out, which makes the lot "Private".
struct Lot
{
    std::string name;
    std::string chunk;
    unsigned x;
    unsigned y;
    unsigned width;
    unsigned height;
    std::string kind;
    std::string access = "Private";
};

// The "LotData" table of a "WORLD" source, by the disc's writer.
std::string WorldSource(const std::vector<Lot>& lots)
{
    std::vector<tavsdisc::LotDataSourceRow> rows;
    for (const Lot& l : lots)
    {
        tavsdisc::LotDataSourceRow row;
        row.name = l.name;
        row.chunk = l.chunk;
        row.x = l.x;
        row.y = l.y;
        row.width = l.width;
        row.height = l.height;
        row.kind = l.kind;
        row.access = l.access;
        // The table holds a tenth of the price a lot reports: the first test expects this 150 to
        // come back as 1500.
        row.terrainPrice = 150;
        rows.push_back(row);
    }
    return tavsdisc::LotDataSource(rows);
}

TEST(LotTables, ARowWithABadChunkIsSkippedAndShiftsTheLaterIds)
{
    CheckedTables world(WorldSource({{"Home", "A1", 8, 8, 24, 16, "LogicalLot"},
                                     {"Lost", "Z", 0, 0, 8, 8, "LogicalLot"},
                                     {"Park", "B1", 8, 8, 24, 24, "LogicalLot", "Public"},
                                     {"Library", "A2", 8, 8, 16, 16, "RabbitHole", "Public"}}));
    std::vector<LotTableRow> rows;
    std::string reason;
    ASSERT_TRUE(ReadLotTable(world.Tables(), WorldLayout::GetInstance(), rows, reason)) << reason;
    // The reader keeps the bad row and marks it through hasChunk; leaving it out is the work of
    // ToLayoutRows, which also says why in the skipped list.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_FALSE(rows[1].hasChunk);
    std::vector<std::string> skipped;
    const std::vector<LotsLayout::LotRow> layoutRows = ToLayoutRows(rows, &skipped);
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0], "row 1 \"Lost\": no world chunk \"Z\"");
    ASSERT_EQ(layoutRows.size(), 3u);
    // B1 is column band 1: tile y 64 onwards.
    EXPECT_EQ(layoutRows[1].x1, 8u);
    // The offset within the chunk is added to the chunk's corner, 64 + 8 = 72, and the far edges
    // are start plus size: 8 + 24 = 32 and 72 + 24 = 96.
    EXPECT_EQ(layoutRows[1].y1, 72u);
    EXPECT_EQ(layoutRows[1].x2, 32u);
    EXPECT_EQ(layoutRows[1].y2, 96u);
    // The number in a chunk name moves along tile x instead: A2 starts at x 64, so Library begins
    // at 64 + 8 = 72 while its y stays 8.
    EXPECT_EQ(layoutRows[2].x1, 72u);
    EXPECT_EQ(layoutRows[2].y1, 8u);
    LotsLayout layout;
    ASSERT_TRUE(layout.InitializeLayout(nullptr, 512, 512, layoutRows, 1));
    EXPECT_EQ(layout.GetNumLogicalLots(), 3);
    // Ids count from 1 over the rows that were kept. Park is third in the table but gets id 2, and
    // Library gets 3, so a stored lot id depends on which rows were dropped before it.
    EXPECT_EQ(layout.GetLogicalLotFromID(2)->GetName(), "Park");
    EXPECT_TRUE(layout.GetLogicalLotFromID(2)->GetOwner()->IsPublic());
    EXPECT_EQ(layout.GetLogicalLotFromID(3)->GetName(), "Library");
    EXPECT_EQ(layout.GetLogicalLotFromID(1)->GetTerrainPrice(), 1500);
}

TEST(LotTables, ARectanglePast32BitsIsSkipped)
{
    // Start and width each fit in 32 bits, but their sum does not: 4294967290 + 100 is 4294967390,
    // past the largest value 4294967295. Wrapped round, the far edge would be 94, left of the
    // start, so the row has to be dropped instead.
    CheckedTables world(WorldSource(
        {{"Home", "A1", 8, 8, 24, 16, "LogicalLot"}, {"Huge", "A1", 4294967290u, 0, 100, 8, "LogicalLot"}}));
    std::vector<LotTableRow> rows;
    std::string reason;
    ASSERT_TRUE(ReadLotTable(world.Tables(), WorldLayout::GetInstance(), rows, reason)) << reason;
    std::vector<std::string> skipped;
    EXPECT_EQ(ToLayoutRows(rows, &skipped).size(), 1u);
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_NE(skipped[0].find("past 32 bits"), std::string::npos) << skipped[0];
}

TEST(LotTables, AMissingOrShortTableIsRefusedWithTheNumbers)
{
    std::vector<LotTableRow> rows;
    std::string reason;
    CheckedTables other("{\"tables\": [{\"name\": \"Other\", \"fields\": [{\"name\": \"a\", \"type\": \"u32\"}], "
                        "\"rows\": [{\"name\": \"r\", \"a\": 1}]}]}");
    EXPECT_FALSE(ReadLotTable(other.Tables(), WorldLayout::GetInstance(), rows, reason));
    EXPECT_EQ(reason, "no table \"LotData\"");
    // Rows of 48 bytes cannot hold the origin words.
    const std::string shorter = "{\"tables\": [{\"name\": \"LotData\", \"named\": false, \"rowSize\": 48, \"fields\": "
                                "[{\"name\": \"chunk\", \"type\": \"string\", \"offset\": 16}], \"rows\": "
                                "[{\"chunk\": \"A1\"}]}]}";
    CheckedTables tooShort(shorter);
    EXPECT_FALSE(ReadLotTable(tooShort.Tables(), WorldLayout::GetInstance(), rows, reason));
    // The declared row size decides here: the one row has a good chunk name and the table is
    // refused all the same.
    EXPECT_EQ(reason, "table \"LotData\": rows of 48 bytes, at least 60 expected");
}

TEST(LotTables, SlicesAndVenueTuningReadTheirRows)
{
    // Fields are declared for the first and last modifier alone. Modifiers are 16-bit words from
    // offset 4, so m89 sits at 4 + 2 * 89 = 182 and ends at 184, the rowSize given below.
    std::string venueFields = "{\"name\": \"min\", \"type\": \"u8\", \"offset\": 0}, {\"name\": \"max\", \"type\": "
                              "\"u8\", \"offset\": 1}, {\"name\": \"inside\", \"type\": \"u16\", \"offset\": 2}, "
                              "{\"name\": \"m0\", \"type\": \"i16\", \"offset\": 4}, {\"name\": \"m89\", \"type\": "
                              "\"i16\", \"offset\": 182}";
    // The third slice, 65536, is 0x10000, whose low 16 bits are 0; the other two fit and come back
    // unchanged.
    CheckedTables objects("{\"tables\": [{\"name\": \"TimeSlices\", \"named\": false, \"fields\": [{\"name\": \"t\", "
                          "\"type\": \"u32\"}], \"rows\": [{\"t\": 600}, {\"t\": 1830}, {\"t\": 65536}]}, {\"name\": "
                          "\"VenuesTuningData\", \"named\": false, \"rowSize\": 184, \"fields\": [" +
                          venueFields +
                          "], \"rows\": [{\"min\": 1, \"max\": 4, \"inside\": 300, \"m0\": -5, \"m89\": 12}]}]}");
    std::vector<unsigned short> slices;
    std::string reason;
    ASSERT_TRUE(ReadTimeSlices(objects.Tables(), slices, reason)) << reason;
    // Only the low 16 bits hold the time.
    EXPECT_EQ(slices, (std::vector<unsigned short>{600, 1830, 0}));
    std::vector<AbstractLot::TuningRow> tuning;
    ASSERT_TRUE(ReadVenueTuning(objects.Tables(), tuning, reason)) << reason;
    ASSERT_EQ(tuning.size(), 1u);
    EXPECT_EQ(tuning[0].minPopulation, 1);
    EXPECT_EQ(tuning[0].maxPopulation, 4);
    EXPECT_EQ(tuning[0].insidePopulation, 300);
    // The size is asserted before the elements are used, since modifiers[89] would read past the
    // end of a shorter vector.
    ASSERT_EQ(tuning[0].modifiers.size(), 90u);
    EXPECT_EQ(tuning[0].modifiers[0], -5);
    EXPECT_EQ(tuning[0].modifiers[89], 12);
    CheckedTables none("{\"tables\": [{\"name\": \"Other\", \"fields\": [{\"name\": \"a\", \"type\": \"u32\"}], "
                       "\"rows\": [{\"name\": \"r\", \"a\": 1}]}]}");
    // slices and tuning still hold the rows read above; a missing table has to show in the return
    // value whatever the lists contain.
    EXPECT_FALSE(ReadTimeSlices(none.Tables(), slices, reason));
    EXPECT_FALSE(ReadVenueTuning(none.Tables(), tuning, reason));
}

} // namespace

namespace
{

// The writer's three tables in one source read back as written.
TEST(LotTables, TheWritersTablesReadBack)
{
    tavsdisc::LotDataSourceRow home;
    home.name = "Home";
    home.chunk = "A1";
    home.x = 8;
    home.y = 8;
    home.width = 24;
    home.height = 16;
    tavsdisc::VenueTuningSourceRow venue;
    venue.minPopulation = 2;
    venue.maxPopulation = 5;
    venue.insidePopulation = 7;
    // Modifiers are given as pairs of index and value. 3 and 89 lie within the 0 to 89 of a tuning
    // row; 90 is one past its end.
    venue.modifiers = {{3, 10}, {89, -4}, {90, 99}};
    // The second venue is left empty to show that nothing carries over from the first: its
    // modifier 3 must read 0, not 10.
    CheckedTables tables(tavsdisc::LotTablesSource({home}, {600, 1800}, {venue, {}}));
    std::vector<LotTableRow> rows;
    std::vector<unsigned short> slices;
    std::vector<AbstractLot::TuningRow> tuning;
    std::string reason;
    // Read twice into the same lists: the second read replaces the first.
    for (int pass = 0; pass < 2; ++pass)
    {
        // A reader that appended would leave two lots, four slices and four venues after the
        // second pass, and the checks after the loop would fail.
        ASSERT_TRUE(ReadLotTable(tables.Tables(), WorldLayout::GetInstance(), rows, reason)) << reason;
        ASSERT_TRUE(ReadTimeSlices(tables.Tables(), slices, reason)) << reason;
        ASSERT_TRUE(ReadVenueTuning(tables.Tables(), tuning, reason)) << reason;
    }
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].chunk, "A1");
    EXPECT_EQ(rows[0].width, 24u);
    EXPECT_EQ(slices, (std::vector<unsigned short>{600, 1800}));
    ASSERT_EQ(tuning.size(), 2u);
    EXPECT_EQ(tuning[0].maxPopulation, 5);
    EXPECT_EQ(tuning[0].insidePopulation, 7);
    EXPECT_EQ(tuning[0].modifiers[3], 10);
    EXPECT_EQ(tuning[0].modifiers[89], -4);
    EXPECT_EQ(tuning[1].modifiers[3], 0);
}

TEST(LotTables, ACountPastTheImageIsRefusedWithTheNumbers)
{
    CheckedTables world(
        WorldSource({{"Home", "A1", 8, 8, 24, 16, "LogicalLot"}, {"Park", "B1", 8, 8, 24, 24, "LogicalLot"}}));
    const ERQTable<> table = world.Tables().getTable("LotData");
    ASSERT_TRUE(table);
    // The row count, a big-endian word of the table's record.
    auto* bytes = const_cast<unsigned char*>(world.Image().Data());
    const unsigned int at = table.Record() + ERQTable<>::kRowCountAt;
    // 0x000003E8 is 1000. The image keeps its size and its two real rows, so the claimed count
    // reaches past its end.
    bytes[at] = 0x00;
    bytes[at + 1] = 0x00;
    bytes[at + 2] = 0x03;
    bytes[at + 3] = 0xE8;
    std::vector<LotTableRow> rows;
    std::string reason;
    EXPECT_FALSE(ReadLotTable(world.Tables(), WorldLayout::GetInstance(), rows, reason));
    EXPECT_NE(reason.find("1000 rows of"), std::string::npos) << reason;
    EXPECT_NE(reason.find("image of"), std::string::npos) << reason;
    EXPECT_TRUE(rows.empty());
}

// The language the tests below look the lots' keys up in: texts by the
// hash of their keys' names, as the game's tables hold them.
const unsigned short* TestLanguage(const char* key)
{
    // Static, because the function hands out pointers into these strings that are used after it
    // returns.
    static const std::map<unsigned, std::u16string> texts = {
        {EResourceManager::CalcId("Lot_Home", true), u"Willow Lane 1"},
        {EResourceManager::CalcId("Lot_Home_Desc", true), u"A house with a garden."},
        {EResourceManager::CalcId("Lot_Blank", true), u""},
    };
    const auto found = texts.find(EResourceManager::CalcId(key, true));
    // A key without an entry gives null, while Lot_Blank gives a pointer to an empty, terminated
    // text; LotText has to fall back to the key for both. The cast relies on char16_t and unsigned
    // short having the same width.
    return found != texts.end() ? reinterpret_cast<const unsigned short*>(found->second.c_str()) : nullptr;
}

// Copies units up to the first zero, or the whole vector if it has none, so a terminator takes no
// part in the comparisons.
std::u16string Text16(const std::vector<unsigned short>& text)
{
    std::u16string out;
    for (unsigned short unit : text)
    {
        if (unit == 0)
            break;
        out.push_back(static_cast<char16_t>(unit));
    }
    return out;
}

TEST(LotTables, ALotsKeyShowsItsTextAndTheKeyItselfWhereTheLanguageHasNone)
{
    struct Case
    {
        const char* key;
        LotTextLookup texts;
        std::u16string shown;
    };
    const Case cases[] = {
        {"Lot_Home", TestLanguage, u"Willow Lane 1"},
        {"lot_home", TestLanguage, u"Willow Lane 1"}, // keys are looked up case-folded, as every text key
        {"Lot_Missing", TestLanguage, u"Lot_Missing"},
        {"Lot_Blank", TestLanguage, u"Lot_Blank"}, // an empty text would leave the lot without a name
        {"", TestLanguage, u""},
        {"Lot_Home", nullptr, u"Lot_Home"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text16(LotText(c.key, c.texts)), c.shown) << "\"" << c.key << "\"";

    // The layout's lots carry the texts, names and descriptions alike.
    std::vector<tavsdisc::LotDataSourceRow> lots(2);
    lots[0].name = "Lot_Home";
    lots[0].description = "Lot_Home_Desc";
    lots[0].chunk = "A1";
    lots[1].name = "Lot_Missing";
    lots[1].description = "Lot_Missing_Desc";
    lots[1].chunk = "B1";
    for (tavsdisc::LotDataSourceRow& lot : lots)
        lot.width = lot.height = 8;
    CheckedTables world(tavsdisc::LotDataSource(lots));
    std::vector<LotTableRow> rows;
    std::string reason;
    ASSERT_TRUE(ReadLotTable(world.Tables(), WorldLayout::GetInstance(), rows, reason)) << reason;
    LotsLayout layout;
    ASSERT_TRUE(layout.InitializeLayout(nullptr, 512, 512, ToLayoutRows(rows, nullptr, TestLanguage), 1));
    EXPECT_EQ(layout.GetLogicalLotFromID(1)->GetName(), "Willow Lane 1");
    EXPECT_EQ(Text16(layout.GetLogicalLotFromID(1)->GetOwner()->GetLotDesc()), u"A house with a garden.");
    EXPECT_EQ(layout.GetLogicalLotFromID(2)->GetName(), "Lot_Missing");
    EXPECT_EQ(Text16(layout.GetLogicalLotFromID(2)->GetOwner()->GetLotDesc()), u"Lot_Missing_Desc");
}

// The keys of a language source, as the disc compiler reads its lines.
std::set<std::uint32_t> LanguageKeys(const std::string& path)
{
    std::set<std::uint32_t> keys;
    // A file that cannot be opened yields an empty set, which the caller then reports as missing
    // texts.
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
    {
        // The key is what stands before the first " = ": for "Lot_Home = Willow Lane 1" that is
        // Lot_Home. Empty lines, # lines and lines without the separator are passed over; the
        // empty test has to come first so that line[0] exists.
        const std::size_t equals = line.find(" = ");
        if (line.empty() || line[0] == '#' || equals == std::string::npos)
            continue;
        std::uint32_t key = 0;
        if (tavsdisc::ParseLocKey(line.substr(0, equals), key))
            keys.insert(key);
    }
    return keys;
}

// No lot of the demo town shows a key: each name and description key of its
// lot table has a text in both languages, under the key the game looks it
// up by.
TEST(LotTables, EveryKeyOfTheDiscsLotTableHasATextInEachLanguage)
{
    const std::string content = std::string(TAVS_SOURCE_DIR) + "/content";
    std::ifstream source(content + "/quickdatas/WORLD.json");
    ASSERT_TRUE(source) << content;
    // The at() calls below throw on a missing member, so a renamed key field ends the test instead
    // of quietly hiding keys.
    const nlohmann::json world = nlohmann::json::parse(source);
    std::vector<std::string> keys;
    for (const auto& table : world.at("tables"))
        if (table.at("name") == "LotData")
            for (const auto& row : table.at("rows"))
                for (const char* field : {"nameKey", "descriptionKey"})
                    if (const std::string key = row.at(field); !key.empty())
                        keys.push_back(key);
    // Without this floor a renamed or empty table would leave the loops below nothing to check,
    // and the test would pass.
    ASSERT_GE(keys.size(), 10u);
    for (const char* language : {"loc_be_ENG_US.loc", "loc_be_FRE_FR.loc"})
    {
        const std::set<std::uint32_t> texts = LanguageKeys(content + "/binaries/" + language);
        for (const std::string& key : keys)
        {
            // The disc tools and the game compute the id of a key by separate functions; a text
            // can be found only where both give the same number.
            std::uint32_t written = 0;
            ASSERT_TRUE(tavsdisc::ParseLocKey(key, written)) << key;
            EXPECT_EQ(written, EResourceManager::CalcId(key.c_str(), true)) << key;
            EXPECT_TRUE(texts.count(written)) << language << " has no text for \"" << key << "\"";
        }
    }
}

} // namespace
