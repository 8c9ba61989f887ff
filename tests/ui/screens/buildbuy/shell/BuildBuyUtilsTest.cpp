// The shell catalogue: the name parse, the tables that place models in
// their styles' lists, and the upgrades counted from the object folder.
#include "ui/screens/buildbuy/shell/BuildBuyUtils.h"
#include "engine/resource/EResourceManager.h"
#include "tests/simulation/objects/CatalogFixture.h"
#include "ui/screens/buildbuy/mode/BuildBuyTarget.h"
#include "ui/screens/live/ingame/InGameArbiter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shellutilstest
{

using UI::BuildBuyUtils;

std::string Kind(const std::string& name, unsigned int guid, int type = 10)
{
    return R"(, {"name": ")" + name + R"(", "definitions": [{"id": 1, "guid": )" + std::to_string(guid) +
           R"(, "type": )" + std::to_string(type) + "}]}";
}

// The singleton is made from the folder the test installs, and goes with
// the test.
class ShellCatalog : public testing::Test
{
protected:
    explicit ShellCatalog(const std::string& kinds) : catalog(cattest::Database(kinds)) {}
    ~ShellCatalog() override { BuildBuyUtils::DestroySingleton(); }
    BuildBuyUtils& Utils() { return *BuildBuyUtils::GetSingleton(); }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (unsigned int i = 0; i < Utils().GetShellCount(); ++i)
            names.push_back(Utils().GetShellItem(i)->GetName());
        return names;
    }

    cattest::Catalog catalog;
};

TEST(ShellNames, ParseIntoStyleModelAndUpgrade)
{
    struct Case
    {
        const char* name;
        bool parses;
        int style, model, upgrade;
    };
    const Case cases[] = {
        {"shell_ad_x_03_up01", true, 0, 2, 0},
        {"SHELL_WW_x_01_up05", true, 5, 0, 4},
        {"x_mr_shell_08_UP02", true, 4, 7, 1},
        {"shell_zz_x_01_up01", false, -1, 0, 0},
        {"shell_ad_x_01", false, 0, 0, 0},
        {"shell_ad_x_01_up01_extra", false, 0, 0, 0},
        {"house_ad_x_01_up01", false, 0, 0, 0},
        {"shell_ad_x_00_up01", false, 0, 0, 0},
        {"shell_ad_x_09_up01", false, 0, 0, 0},
        {"shell_ad_x_01_up00", false, 0, 0, 0},
        {"shell_ad_x_01_up06", false, 0, 0, 0},
        {"shell_ad_x_01_up1", false, 0, 0, 0},
        {"shell_ad_x_0a_up01", false, 0, 0, 0},
        {"shell_ad_x_01_dn01", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        int style = 99, model = 99, upgrade = 99;
        EXPECT_EQ(BuildBuyUtils::GetShellParameters(c.name, style, model, upgrade), c.parses) << c.name;
        if (c.parses)
        {
            EXPECT_EQ(style, c.style) << c.name;
            EXPECT_EQ(model, c.model) << c.name;
            EXPECT_EQ(upgrade, c.upgrade) << c.name;
        }
        else if (c.style == -1)
        {
            EXPECT_EQ(style, -1) << c.name;
        }
    }
    int style = 0, model = 0, upgrade = 0;
    EXPECT_FALSE(BuildBuyUtils::GetShellParameters(nullptr, style, model, upgrade));
}

TEST(ShellNames, StyleTokensIgnoreCase)
{
    const char* tokens[] = {"ad", "CB", "De", "mc", "mR", "ww"};
    for (int style = 0; style < BuildBuyUtils::kStyleCount; ++style)
        EXPECT_EQ(BuildBuyUtils::GetShellStyleFromName(tokens[style]), style) << tokens[style];
    EXPECT_EQ(BuildBuyUtils::GetShellStyleFromName("zz"), -1);
    EXPECT_EQ(BuildBuyUtils::GetShellStyleFromName(""), -1);
    EXPECT_EQ(BuildBuyUtils::GetShellStyleFromName("add"), -1);
}

TEST(ShellTables, StylesModelsAndUpgradesHaveTheirCountsAndIcons)
{
    BuildBuyUtils::StartupIcons();
    const unsigned int models[] = {7, 3, 6, 6, 8, 4};
    for (int style = 0; style < BuildBuyUtils::kStyleCount; ++style)
    {
        const UI::stShellStyleLayout& layout = BuildBuyUtils::kStyleLayout[style];
        EXPECT_EQ(layout.modelCount, models[style]) << style;
        EXPECT_EQ(layout.icon, EResourceManager::CalcId(layout.iconName, true)) << style;
        for (unsigned int m = 0; m < layout.modelCount; ++m)
        {
            const UI::stShellModelLayout& model = layout.models[m];
            EXPECT_GE(model.upgradeCount, 2u) << style << " " << m;
            EXPECT_LE(model.upgradeCount, 5u) << style << " " << m;
            EXPECT_EQ(std::string(model.upgrades[0].iconName), "SU_BASEMODEL") << style << " " << m;
            EXPECT_EQ(model.upgrades[model.upgradeCount - 1].icon,
                      EResourceManager::CalcId(model.upgrades[model.upgradeCount - 1].iconName, true));
        }
    }
    EXPECT_STREQ(BuildBuyUtils::shellStyleNames[3].key, "bab_miscellaneous");
    EXPECT_STREQ(BuildBuyUtils::kStyleLayout[5].iconName, "SS_WILDANDWACKY");

    // The second miscellaneous model names one upgrade icon twice; its
    // list still ends at its own count.
    const UI::stShellModelLayout& mc2 = BuildBuyUtils::kStyleLayout[3].models[1];
    EXPECT_EQ(mc2.upgradeCount, 4u);
    EXPECT_STREQ(mc2.upgrades[2].iconName, "SU_EVENBIGGERGROUNDFLOOR");
    EXPECT_STREQ(mc2.upgrades[3].iconName, "SU_EVENBIGGERGROUNDFLOOR");

    // Mission revival takes its upgrade lists out of order: its third row
    // is the fifth list.
    const UI::stShellModelLayout& mr3 = BuildBuyUtils::kStyleLayout[4].models[2];
    EXPECT_STREQ(mr3.iconName, "MR_Shell_03_1_256x256");
    ASSERT_EQ(mr3.upgradeCount, 3u);
    EXPECT_STREQ(mr3.upgrades[1].iconName, "SU_ADDFIRSTFLOOR");
    EXPECT_STREQ(BuildBuyUtils::kStyleLayout[5].models[2].iconName, "WW_Shell_05_1_256x256");

    EXPECT_EQ(BuildBuyUtils::notIncludedShells[0].style, 5);
    EXPECT_EQ(BuildBuyUtils::notIncludedShells[0].model, 2);
    EXPECT_EQ(BuildBuyUtils::notIncludedShells[0].modelIcon, EResourceManager::CalcId("WW_Shell_03_1_256x256", true));
    EXPECT_TRUE(BuildBuyUtils::IsNotIncludedShell(5, 2));
    EXPECT_FALSE(BuildBuyUtils::IsNotIncludedShell(5, 1));
}

// Two art-deco models with upgrades and a third written the other way
// round, two wild-and-whacky bases (one the shell kept out of the lists), a
// California base, kinds of another type, a name that does not parse, and
// nine mission-revival bases, one spelt in capitals.
class FolderShells : public ShellCatalog
{
protected:
    FolderShells()
        : ShellCatalog(
              Kind("shell_ad_x_03_up01", 5001) + Kind("shell_ad_x_03_up02", 5002) + Kind("Shell_AD_x_03_up03", 5003) +
              Kind("shell_ad_x_01_up01", 5004) + Kind("shell_ad_x_01_up02", 5005) + Kind("shell_ww_x_03_up01", 5006) +
              Kind("shell_ww_x_01_up01", 5007) + Kind("shell_cb_x_02_up01", 5008) +
              Kind("shell_ad_x_06_up01", 5009, 0) + Kind("shell_cottage", 5010) + Kind("shell_ad_up_03_up02", 5011) +
              Kind("shell_ad_up01", 5012, 0) + Kind("shell_ad_up02", 5013, 0) + Kind("shell_mr_x_01_up01", 5101) +
              Kind("SHELL_MR_x_02_up01", 5102) + Kind("shell_mr_x_03_up01", 5103) + Kind("shell_mr_x_04_up01", 5104) +
              Kind("shell_mr_x_05_up01", 5105) + Kind("shell_mr_x_06_up01", 5106) + Kind("shell_mr_x_07_up01", 5107) +
              Kind("shell_mr_x_08_up01", 5108) + Kind("x_mr_shell_05_up01", 5109) + Kind("x_ad_shell_05_up01", 5110))
    {
    }
};

TEST_F(FolderShells, OnlyShellKindsAreListedSortedByNameWithoutCase)
{
    const std::vector<std::string> expected = {
        "shell_ad_up_03_up02", "shell_ad_x_01_up01", "shell_ad_x_01_up02", "shell_ad_x_03_up01", "shell_ad_x_03_up02",
        "Shell_AD_x_03_up03",  "shell_cb_x_02_up01", "shell_cottage",      "shell_mr_x_01_up01", "SHELL_MR_x_02_up01",
        "shell_mr_x_03_up01",  "shell_mr_x_04_up01", "shell_mr_x_05_up01", "shell_mr_x_06_up01", "shell_mr_x_07_up01",
        "shell_mr_x_08_up01",  "shell_ww_x_01_up01", "shell_ww_x_03_up01", "x_ad_shell_05_up01", "x_mr_shell_05_up01"};
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(Utils().GetShellItem(Utils().GetShellCount()), nullptr);
}

TEST_F(FolderShells, BaseShellsTakeTheNextPlaceOfTheirStyle)
{
    BuildBuyUtils& utils = Utils();
    // Art deco: models 1 and 3 (counted from 0: 0 and 2) at places 0 and 1,
    // and model 5, which sorts after other styles, at the next place, 2,
    // not over place 0.
    EXPECT_EQ(utils.GetActualModelIndex(0), 0);
    EXPECT_EQ(utils.GetActualModelIndex(1), 2);
    EXPECT_EQ(utils.GetActualModelIndex(2), 4);
    EXPECT_EQ(utils.GetActualModelIndex(3), -1);
    EXPECT_EQ(utils.GetShellModelPosition(0, 2), 1);
    EXPECT_EQ(utils.GetShellModelPosition(0, 4), 2);
    EXPECT_EQ(utils.GetShellModelPosition(0, 5), -1) << "a kind of another type is no shell";
    // California: the places count per style.
    EXPECT_EQ(utils.GetShellModelPosition(1, 1), 0);
    // The shell kept out of the lists has no place; the other base does.
    EXPECT_EQ(utils.GetShellModelPosition(5, 2), -1);
    EXPECT_EQ(utils.GetShellModelPosition(5, 0), 0);
    EXPECT_EQ(utils.GetActualModelIndex(5 * 8 + 1), -1);
    // Mission revival: eight bases fill the places; the ninth finds no room
    // and changes none.
    for (int model = 0; model < 8; ++model)
        EXPECT_EQ(utils.GetShellModelPosition(4, model), model) << model;
    EXPECT_EQ(utils.GetActualModelIndex(4 * 8 + 7), 7);
    EXPECT_EQ(utils.GetActualModelIndex(4 * 8), 0);
    // Out of range.
    EXPECT_EQ(utils.GetShellModelPosition(6, 0), -1);
    EXPECT_EQ(utils.GetShellModelPosition(-1, 0), -1);
    EXPECT_EQ(utils.GetShellModelPosition(2, -1), -1) << "an empty place never matches";
    EXPECT_EQ(utils.GetActualModelIndex(48), 0);
}

TEST_F(FolderShells, UpgradesAreCountedFromTheLastUpOfTheName)
{
    struct Case
    {
        const char* name;
        int count;
        unsigned int guid; // 0: none
    };
    const Case cases[] = {
        {"shell_ad_x_03_up01", 3, 5003},
        {"shell_ad_x_03_up03", 3, 5003},
        {"shell_ad_x_01_up02", 2, 5005},
        {"shell_cb_x_02_up01", 1, 5008},
        // No kind of that model: nothing counted.
        {"shell_ad_x_04_up01", 0, 0},
        // The name splits at its last "_up": the kinds "shell_ad_up01" and
        // "shell_ad_up02" are not its upgrades. Its only upgrade is 02, so
        // the count is 1 and no kind is named 01.
        {"shell_ad_up_03_up02", 1, 0},
        {"x_ad_shell_05_up01", 1, 5110},
        {"shell_cottage", 0, 0},
        {"shell_ad_x_03_up06", 0, 0},
        {"shell_ad_x_09_up01", 0, 0},
    };
    for (const Case& c : cases)
    {
        int count = -1;
        ObjSelector* found = Utils().GetShellMaxUpgrades(c.name, count);
        EXPECT_EQ(count, c.count) << c.name;
        EXPECT_EQ(found ? found->GetGUID() : 0u, c.guid) << c.name;
    }
}

// The singleton lives from the first call to its destruction and is made
// again from the folder as it stands then.
TEST(ShellCatalogLife, TheSingletonIsMadeOnceAndAgainAfterItGoes)
{
    EXPECT_EQ(BuildBuyUtils::Existing(), nullptr);
    {
        cattest::Catalog catalog(cattest::Database(Kind("shell_ad_x_01_up01", 5004)));
        BuildBuyUtils* first = BuildBuyUtils::GetSingleton();
        EXPECT_EQ(BuildBuyUtils::GetSingleton(), first);
        EXPECT_EQ(first->GetShellCount(), 1u);
        BuildBuyUtils::DestroySingleton();
        EXPECT_EQ(BuildBuyUtils::Existing(), nullptr);
    }
    EXPECT_EQ(BuildBuyUtils::GetSingleton()->GetShellCount(), 0u) << "no folder, no shells";
    BuildBuyUtils::DestroySingleton();
}

// The in-game screens' tear-down takes the catalogue with it.
TEST(ShellCatalogLife, TheScreensTearDownDestroysIt)
{
    UI::InstallBuildBuyScreens();
    BuildBuyUtils::GetSingleton();
    UI::InGameArbiter::Services real;
    real.DestroyInGameSingletons();
    EXPECT_EQ(BuildBuyUtils::Existing(), nullptr);
}

} // namespace shellutilstest
