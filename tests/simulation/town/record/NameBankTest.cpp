/*
 * Checks how NameBank fills its three static name lists from compiled tables and picks names from
 * them. Table and Source build the JSON text, CompiledTables turns it into tables, and InitData
 * loads the lists that the random getters draw from. The lists outlive a test, so the fixture
 * empties them before and after each one.
 */
#include "simulation/town/record/NameBank.h"

#include "simulation/base/tree/SimRand.h"
#include "tests/simulation/town/TownFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Simulation::NameBank;

// Builds one unnamed-row table with a single string column. The texts go in without escaping, so a
// quote or backslash in one would break the JSON.
std::string Table(const char* name, const std::vector<std::string>& texts)
{
    std::string rows;
    for (const std::string& text : texts)
        rows += (rows.empty() ? "" : ", ") + std::string(R"({"text": ")") + text + "\"}";
    return std::string(R"({"name": ")") + name +
           R"(", "named": false, "fields": [{"name": "text", "type": "string"}], "rows": [)" + rows + "]}";
}

std::string Source(const std::vector<std::string>& tables)
{
    std::string joined;
    for (const std::string& table : tables)
        joined += (joined.empty() ? "" : ", ") + table;
    return R"({"tables": [)" + joined + "]}";
}

class NameBankTest : public ::testing::Test
{
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear()
    {
        NameBank::sLastNames.clear();
        NameBank::sMaleFirstNames.clear();
        NameBank::sFemaleFirstNames.clear();
    }
};

TEST_F(NameBankTest, AMissingOrEmptyTableLeavesEveryListEmpty)
{
    const std::string last = Table("NameBankLastName", {"Brandt"});
    const std::string male = Table("NameBankMaleFirstName", {"Tobias"});
    const std::string female = Table("NameBankFemaleFirstName", {"Ingrid"});
    // The first three cases each leave out one table; the last has all three, but the female one
    // holds no rows. One unusable table must keep the other two lists empty as well.
    const std::vector<std::vector<std::string>> cases = {
        {male, female},
        {last, female},
        {last, male},
        {last, male, Table("NameBankFemaleFirstName", {})},
    };
    for (const auto& tables : cases)
    {
        CompiledTables compiled(Source(tables));
        NameBank::InitData(&compiled.Tables());
        EXPECT_TRUE(NameBank::sLastNames.empty());
        EXPECT_TRUE(NameBank::sMaleFirstNames.empty());
        EXPECT_TRUE(NameBank::sFemaleFirstNames.empty());
        // Drawing from an empty list has to give an empty string, not index into nothing or divide
        // by a size of zero.
        EXPECT_STREQ(NameBank::GetRandomLastName().c_str(), "");
        EXPECT_STREQ(NameBank::GetRandomFirstName(true).c_str(), "");
        EXPECT_STREQ(NameBank::GetRandomFirstName(false).c_str(), "");
    }
    NameBank::InitData(nullptr);
    EXPECT_TRUE(NameBank::sLastNames.empty());
}

TEST_F(NameBankTest, ASingleEntryIsAlwaysTheAnswer)
{
    CompiledTables compiled(Source({Table("NameBankLastName", {"Brandt"}), Table("NameBankMaleFirstName", {"Tobias"}),
                                    Table("NameBankFemaleFirstName", {"Ingrid"})}));
    NameBank::InitData(&compiled.Tables());
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_STREQ(NameBank::GetRandomLastName().c_str(), "Brandt");
        EXPECT_STREQ(NameBank::GetRandomFirstName(true).c_str(), "Tobias");
        EXPECT_STREQ(NameBank::GetRandomFirstName(false).c_str(), "Ingrid");
    }
}

TEST_F(NameBankTest, ListsKeepTableOrderOnceAndOneSeedGivesTheSameNames)
{
    CompiledTables compiled(Source({Table("NameBankLastName", {"Zeller", "Abbott", "Moss"}),
                                    Table("NameBankMaleFirstName", {"Tobias", "Emeka"}),
                                    Table("NameBankFemaleFirstName", {"Ingrid", "Lucia", "Wren", "Maren"})}));
    NameBank::InitData(&compiled.Tables());
    // The second load must replace the lists, not append to them: three last names stay three and
    // do not become six.
    NameBank::InitData(&compiled.Tables());
    ASSERT_EQ(NameBank::sLastNames.size(), 3u);
    ASSERT_EQ(NameBank::sMaleFirstNames.size(), 2u);
    ASSERT_EQ(NameBank::sFemaleFirstNames.size(), 4u);
    EXPECT_STREQ(NameBank::sLastNames[0].c_str(), "Zeller");
    EXPECT_STREQ(NameBank::sLastNames[2].c_str(), "Moss");

    // Taking the draw first and seeding again shows which name is due: the index is the draw
    // modulo the list size. The cast to unsigned keeps that index from being negative.
    SeedRand(31);
    const int r = Rand();
    SeedRand(31);
    EXPECT_STREQ(NameBank::GetRandomLastName().c_str(), NameBank::sLastNames[static_cast<unsigned>(r) % 3].c_str());
    std::vector<std::string> first, second;
    for (std::vector<std::string>* run : {&first, &second})
    {
        SeedRand(99);
        // Even turns draw male names and odd turns female ones, five of each, so the order of
        // calls is part of what the seed must reproduce.
        for (int i = 0; i < 10; ++i)
            run->push_back(NameBank::GetRandomFirstName(i % 2 == 0).c_str());
    }
    EXPECT_EQ(first, second);
}

} // namespace
