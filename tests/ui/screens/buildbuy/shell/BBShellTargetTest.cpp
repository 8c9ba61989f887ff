// The house-shell panel: the steps from style to furnished variant, the
// prices read from the recipes (on the loader's thread, never free while
// on their way), the money and space answers, placement and upgrade with
// their payment, and the lot that already carries a shell.
#include "ui/screens/buildbuy/shell/BBShellTarget.h"
#include "engine/resource/EResourceManager.h"
#include "interactors/build/HutPlaceManipulator.h"
#include "level/lots/HUTIO.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "tests/simulation/objects/CatalogFixture.h"
#include "tests/ui/screens/buildbuy/BuildBuyFixture.h"
#include "tools/disc/level/HutRecipeWriter.h"
#include "ui/screens/buildbuy/shell/BuildBuyUtils.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace shellpaneltest
{

using namespace buildbuytest;
using UI::BBShellTarget;
using UI::BuildBuyUtils;

// Runs the shell panel of a real build/buy screen against fakes and checks what reaches the movie,
// the household's funds and the tool list. A test sets the fake services first, then opens the
// screen through Enter, and drives the panel with the highlight and select names the movie would
// send. Kinds come from a small object catalogue and prices from recipes compiled out of text, so
// the numbers expected below follow from those two tables. Tool callbacks, loader calls and window
// answers do not run by themselves: a test fires them by hand, which lets it change the funds in
// between.
std::string Kind(const std::string& name, unsigned int guid)
{
    return R"(, {"name": ")" + name + R"(", "definitions": [{"id": 1, "guid": )" + std::to_string(guid) +
           R"(, "type": 10}]})";
}

// The guids tie a kind in the catalogue to what the placement tool receives. They only need to
// differ from each other.
enum : unsigned int
{
    kAd1Up1 = 6001,
    kAd1Up2 = 6002,
    kAd1Up3 = 6003,
    kAd2 = 6004,
    kAd3 = 6005,
    kWw1 = 6006,
    kWw3 = 6007,
};

// Art deco model 1 with three upgrades, model 2 without a recipe, model 3
// whose furnished house is larger than its shell; wild and whacky model 1
// and model 3, the shell kept out of the lists.
const std::string kKinds = Kind("shell_ad_x_01_up01", kAd1Up1) + Kind("shell_ad_x_01_up02", kAd1Up2) +
                           Kind("shell_ad_x_01_up03", kAd1Up3) + Kind("shell_ad_x_02_up01", kAd2) +
                           Kind("shell_ad_x_03_up01", kAd3) + Kind("shell_ww_x_01_up01", kWw1) +
                           Kind("shell_ww_x_03_up01", kWw3);

// Each header line gives the size and then the price. Art deco model 1 costs 1000, 1800 and 2500
// by upgrade, or 1500 and 2600 furnished for the first two. Its third upgrade has no furnished
// recipe, and model 2 has no recipe at all. Changing a number here changes the expected prices,
// credits and remaining funds in the tests.
const char* const kRecipes[] = {
    "shell shell_ad_x_01_up01 unfurnished\nheader 16 1000\n", "shell shell_ad_x_01_up01 furnished\nheader 16 1500\n",
    "shell shell_ad_x_01_up02 unfurnished\nheader 16 1800\n", "shell shell_ad_x_01_up02 furnished\nheader 16 2600\n",
    "shell shell_ad_x_01_up03 unfurnished\nheader 16 2500\n", "shell shell_ad_x_03_up01 unfurnished\nheader 12 900\n",
    "shell shell_ad_x_03_up01 furnished\nheader 20 1300\n",   "shell shell_ww_x_01_up01 unfurnished\nheader 16 600\n",
    "shell shell_ww_x_03_up01 unfurnished\nheader 16 700\n",
};

// Serves the compiled recipes from memory. It installs itself as the global store when built and
// takes itself out when destroyed, so only one may live at a time.
class Recipes : public HutRecipeStore
{
public:
    Recipes()
    {
        for (const char* text : kRecipes)
        {
            tavsdisc::HutRecipeDesc desc;
            std::string error;
            // A failed expectation is recorded and the loop goes on; the fatal ASSERT form cannot
            // be used in a constructor.
            EXPECT_TRUE(tavsdisc::CompileHutRecipeText(text, {}, desc, error)) << error;
            // Keyed by the id calculated from the resource name, because IsValid and Read are
            // given ids and not names.
            mBytes[EResourceManager::CalcId(desc.resourceName.c_str(), true)] = tavsdisc::WriteHutRecipe(desc);
        }
        SetHutRecipeStore(this);
    }
    ~Recipes() override { SetHutRecipeStore(nullptr); }
    bool IsValid(unsigned id) override { return mBytes.count(id) != 0; }
    bool Read(unsigned id, std::vector<unsigned char>& out) override
    {
        auto found = mBytes.find(id);
        if (found == mBytes.end())
            return false;
        out = found->second;
        return true;
    }

private:
    std::map<unsigned, std::vector<unsigned char>> mBytes;
};

// Stands in for the lot, the household and the loader. The plain fields are the answers a test
// chooses; log, previews, pictures and previewFlag record what the panel did. Enter does not clear
// these records.
struct FakeShells : BBShellTarget::Services
{
    bool GetPlayerShell(std::string& name, CTilePt& tile, short& direction) override
    {
        // An empty name stands for a lot without a shell, and the out parameters are then left
        // untouched.
        if (shell.empty())
            return false;
        name = shell;
        tile = CTilePt(4, 4, 1);
        direction = 2;
        return true;
    }
    void SetShellPreviewFlag(short value) override { previewFlag = value; }
    bool GetLotGeometry(float& width, float& height, int& tileDataSize, CTilePt& centre, float& elevation) override
    {
        width = lotSize;
        height = lotSize;
        tileDataSize = static_cast<int>(lotSize);
        centre = CTilePt(10, 10, 1);
        elevation = 0.5f;
        return true;
    }
    void SetCameraTarget(float, float, float) override {}
    cXObject* CreatePreview(ObjSelector* kind, const CTilePt&, short) override
    {
        // Records the name only. The panel gets null, so no test depends on a real preview object.
        previews.push_back(kind->GetName());
        return nullptr;
    }
    void KillPreview(cXObject*) override {}
    void ZoomPreviewToLot() override {}
    bool IsDebugOptionOn(const char* name) override { return options.count(name) != 0; }
    bool GetFunds(int& out) override
    {
        if (!household)
            return false;
        out = funds;
        return true;
    }
    // Receives the new balance, not the amount spent.
    void SetFunds(int value) override { funds = value; }
    bool CanCopyLotObjectsToInventory(int, bool& fits) override
    {
        fits = inventoryFits;
        return true;
    }
    bool IsTutorialPlayed(int tutorial) override { return played.count(tutorial) != 0; }
    void SetTutorialPlayed(int tutorial) override { played.insert(tutorial); }
    void ShowTutorialWindow(const char* key) override { log.push_back(std::string("tutorial ") + key); }
    bool CanUpgradeShell(int level) override
    {
        // The level counts from 1 while the panel's upgrade index counts from 0: choosing
        // upgrade_2 logs "can upgrade to 3".
        log.push_back("can upgrade to " + std::to_string(level));
        return canUpgrade;
    }
    void UpgradeShell(int level) override { log.push_back("upgrade to " + std::to_string(level)); }
    int GetNumObjectsToRemoveOnUpgrade() override { return objectsOnWalls; }
    void RemovePlayerShell() override { log.push_back("shell removed"); }
    bool RunOnLoader(void (*call)(void*), void* data) override
    {
        // False means the loader did not take the work. Tests that leave holdLoader unset find the
        // prices in place as soon as Enter returns. When it is set, the call and its data are kept
        // until the test runs them.
        if (!holdLoader)
            return false;
        pendingCall = call;
        pendingData = data;
        return true;
    }
    std::u16string GetName(ObjSelector* kind) override
    {
        const std::string name = kind->GetName();
        // Widens character by character, which is enough for the plain ASCII names in the
        // catalogue.
        return std::u16string(name.begin(), name.end());
    }
    std::u16string GetDescription(ObjSelector*) override { return u"a house"; }
    unsigned int GetObjectIcon(ObjSelector* kind) override { return kind->GetGUID(); }
    // Keeps the last id installed under each movie name, so a later step overwrites the pictures
    // of an earlier one.
    void Install2DObject(const char* name, unsigned int id) override { pictures[name] = id; }

    std::string shell;
    float lotSize = 20.0f;
    short previewFlag = 0;
    std::vector<std::string> previews;
    std::set<std::string> options;
    bool household = true;
    int funds = 20000;
    bool inventoryFits = true;
    std::set<int> played;
    Lines log;
    bool canUpgrade = true;
    int objectsOnWalls = 0;
    bool holdLoader = false;
    void (*pendingCall)(void*) = nullptr;
    void* pendingData = nullptr;
    std::map<std::string, unsigned int> pictures;
};

// Money written with a dollar and a comma between thousands.
struct MoneyTemplates : ObjectShellServices
{
    BString2 GetNewUIString(const char* key, bool) override
    {
        const std::string name = key;
        return WidenText(name == "money_greater_than_999" ? "$<1000s>,<100s>"
                         : name == "money_less_than_1000" ? "$<100s>"
                                                          : key);
    }
};

class ShellPanel : public BuildBuy
{
protected:
    ShellPanel() : catalog(cattest::Database(kKinds))
    {
        // The services are global pointers to members of the fixture, so they have to be installed
        // before a test opens the screen and withdrawn before those members die.
        BBShellTarget::SetServices(&shells);
        SetObjectShellServices(&money);
    }
    ~ShellPanel() override
    {
        // The screen goes first, while the services it may still call are installed. The catalogue
        // singleton goes last, so that the next test builds its own from its own folder.
        screen.reset();
        SetObjectShellServices(nullptr);
        BBShellTarget::SetServices(nullptr);
        BuildBuyUtils::DestroySingleton();
    }
    // The screen opened on the shell panel.
    BBShellTarget& Enter()
    {
        Open(1);
        movie.Write("BAB_Choice", "lvl0_0");
        // Drops what opening the screen recorded, so that a test sees only the effects of its own
        // steps. The returned reference lives no longer than the screen.
        game.log.clear();
        game.tools.clear();
        host.calls.clear();
        return screen->GetShellPanel();
    }
    // A name the movie does not hold reads as "?", which fails the comparison instead of passing
    // for an empty value.
    std::string Read(const std::string& name) { return movie.Read(name.c_str()).value_or("?"); }
    std::string Text(const std::string& name) { return Narrow(movie.Fetch(("getloc:" + name).c_str()).value_or(u"?")); }
    // Highlights a movie name and chooses it.
    void Choose(BBShellTarget& panel, const char* name)
    {
        panel.OnHighlight(name);
        panel.OnButtonSelect(name);
    }
    // Builds the answer the tests hand to the tool's callback in place of a real placement.
    static InteractorModule::HutPlaceManipulator::CallbackData Placed(unsigned int guid)
    {
        InteractorModule::HutPlaceManipulator::CallbackData data;
        data.state = static_cast<InteractorModule::ClientNotificationState>(0);
        data.guid = guid;
        return data;
    }
    // Finds the first house placement tool that was started, or null. The pointer belongs to
    // game.tools, so it must be fetched again after that list is cleared.
    const InteractorModule::HutPlaceManipulator::HutPlaceManipulatorParams* HutTool()
    {
        for (const auto& tool : game.tools)
            if (auto* hut = dynamic_cast<InteractorModule::HutPlaceManipulator::HutPlaceManipulatorParams*>(tool.get()))
                return hut;
        return nullptr;
    }

    // Members are destroyed from the bottom up, after the destructor body has already removed the
    // screen and the pointers to shells and money.
    cattest::Catalog catalog;
    Recipes recipes;
    FakeShells shells;
    MoneyTemplates money;
};

TEST_F(ShellPanel, WhatASelectionCostsAndWhetherTheHouseholdCanPayIt)
{
    struct Case
    {
        const char* why;
        const char* shell; // the lot's shell, "" for none
        int funds;
        int model, upgrade;
        bool furnished;
        bool affords;
    };
    // The prices are tried on both sides of the limit. With the first upgrade owned, the second
    // costs 1800 - 1000 = 800, so 800 passes and 799 does not. The last two cases have ample
    // funds, so the refusal comes from the missing recipe or from place 6, which no kind in this
    // catalogue fills.
    const Case cases[] = {
        {"exactly the price", "", 1000, 0, 0, false, true},
        {"one less", "", 999, 0, 0, false, false},
        {"furnished, exactly", "", 1500, 0, 0, true, true},
        {"furnished, one less", "", 1499, 0, 0, true, false},
        {"an upgrade costs its price less the owned shell's", "shell_ad_x_01_up01", 800, 0, 1, false, true},
        {"an upgrade, one less", "shell_ad_x_01_up01", 799, 0, 1, false, false},
        {"a shell without a recipe is never bought", "", 1000000, 1, 0, false, false},
        {"a model with no place", "", 1000000, 6, 0, false, false},
    };
    for (const Case& c : cases)
    {
        // Shell and funds are set before Enter, and the screen is dropped after each case, so each
        // one starts from a newly opened panel.
        shells.shell = c.shell;
        shells.funds = c.funds;
        BBShellTarget& panel = Enter();
        EXPECT_EQ(panel.CanAffordSelection(0, c.model, c.upgrade, c.furnished), c.affords) << c.why;
        screen.reset();
    }

    shells.shell = "";
    BBShellTarget& panel = Enter();
    // The panel is already open here, so the household and the funds must be looked up at each
    // question. The funds are still 1000000 from the last case, which leaves the missing household
    // as the only reason to refuse.
    shells.household = false;
    EXPECT_FALSE(panel.CanAffordSelection(0, 0, 0, false)) << "no household";
    shells.household = true;
    // With nothing in the purse, only the option can make the answer yes.
    shells.funds = 0;
    shells.options.insert("enable_free_items");
    EXPECT_TRUE(panel.CanAffordSelection(0, 0, 0, false)) << "free items";
    EXPECT_FALSE(panel.CanAffordSelection(0, 1, 0, false)) << "free items, yet no recipe";
}

TEST_F(ShellPanel, PricesOnTheirWayFromTheLoaderAreNeverFree)
{
    // Must be set before Enter, since opening the panel is what hands the work to the loader.
    shells.holdLoader = true;
    BBShellTarget& panel = Enter();
    ASSERT_NE(shells.pendingCall, nullptr);
    EXPECT_FALSE(panel.AreRecipesIn());
    // Unknown prices count as neither affordable nor fitting, although the funds of 20000 and the
    // lot of 20 would cover the shell of 1000 and size 16.
    EXPECT_EQ(Read("BAB_shellEnoughMoney_0"), "0");
    EXPECT_EQ(Text("BAB_shellPrice_0"), "<shell_unavailable>");
    EXPECT_EQ(Read("BAB_shellEnoughSpace_0"), "0");

    // Plays the loader finishing. The calls are cleared after it, so the two refresh calls
    // expected below come from the screen's next Update.
    shells.pendingCall(shells.pendingData);
    host.calls.clear();
    screen->Update();
    EXPECT_TRUE(panel.AreRecipesIn());
    EXPECT_EQ(Movie(), (Lines{"call Engine_updateShellCatalog_Flash _root.BAB 0",
                              "call Engine_updateInfoPanel_Flash _root.BAB 0"}));
    EXPECT_EQ(Read("BAB_shellEnoughMoney_0"), "1");
    EXPECT_EQ(Read("BAB_shellEnoughSpace_0"), "1");
    EXPECT_EQ(Read("BAB_shellEnoughMoney_1"), "0") << "no recipe";
}

TEST_F(ShellPanel, AShellWhoseFurnishedHouseIsLargerBecomesUnavailableOnceItsFurnishedPriceIsAsked)
{
    BBShellTarget& panel = Enter();
    // The order of these questions matters, because asking for the furnished price changes the
    // cell. The shell has size 12 and its furnished house 20; once the larger header is read, the
    // cell keeps it and loses its selector, so the question that was answered yes here gets no two
    // lines later. Funds of 20000 cover both prices, so money plays no part.
    EXPECT_TRUE(panel.CanAffordSelection(0, 2, 0, false));
    EXPECT_FALSE(panel.CanAffordSelection(0, 2, 0, true));
    EXPECT_FALSE(panel.CanAffordSelection(0, 2, 0, false));
    EXPECT_FALSE(panel.CanPlaceShell(2, 0));
    ASSERT_NE(panel.GetCell(0, 2, 0), nullptr);
    EXPECT_EQ(panel.GetCell(0, 2, 0)->selector, nullptr);
    EXPECT_EQ(panel.GetCell(0, 2, 0)->header.size, 20);
}

TEST_F(ShellPanel, AnEmptyLotWalksStyleModelUpgradeAndVariantThenPlacesAndPays)
{
    BBShellTarget& panel = Enter();
    EXPECT_EQ(Read("BAB_hasShell"), "0");
    EXPECT_EQ(Read("BAB_shellStep"), "0");
    EXPECT_EQ(shells.pictures["BAB_shellIcon_5"], BuildBuyUtils::kStyleLayout[5].icon);
    // Style art deco, then its first model.
    Choose(panel, "shell_0");
    EXPECT_EQ(Read("BAB_shellStep"), "1");
    // The count comes from the style's layout table, not from the three art deco models in this
    // catalogue.
    EXPECT_EQ(Read("BAB_maxModel"), "7");
    EXPECT_EQ(shells.pictures["BAB_shellIcon_0"], BuildBuyUtils::kStyleLayout[0].models[0].icon);
    // Highlight and select are sent apart here to show that the highlight alone already fills in
    // the name and the number of upgrades.
    panel.OnHighlight("shell_0");
    EXPECT_EQ(Read("BAB_maxUpgrade"), "3");
    EXPECT_EQ(Text("BAB_shellName_0"), "shell_ad_x_01_up01");
    panel.OnButtonSelect("shell_0");
    EXPECT_EQ(panel.GetStatus().mode, 1);
    // Nothing is owned, so the third upgrade shows its full 2500.
    EXPECT_EQ(Text("BAB_upgradePrice_2"), "$2,500");
    EXPECT_EQ(shells.previews.back(), "shell_ad_x_01_up01") << "the highlighted shell stands on the lot";
    // Upgrade 0 offers both variants; the furnished one is chosen.
    Choose(panel, "upgrade_0");
    EXPECT_EQ(Read("BAB_maxFurnished"), "2");
    EXPECT_EQ(Text("BAB_upgradeDescription_1"), "<BAB_furnished>");
    EXPECT_EQ(Read("BAB_furnishEnoughMoney_1"), "1");
    // At this step the upgrade names stand for variants: upgrade_0 is unfurnished and upgrade_1
    // furnished.
    Choose(panel, "upgrade_1");
    const auto* tool = HutTool();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->player, 0);
    EXPECT_EQ(tool->guid, kAd1Up1);
    // The third upgrade has size 16 and the lot is 20 wide, so it is the one passed along,
    // although the first is being bought.
    EXPECT_EQ(tool->variantGuid, kAd1Up3) << "the biggest upgrade that fits the lot";
    EXPECT_TRUE(tool->furnished);
    EXPECT_NE(tool->callback, nullptr);
    // This input is off while the house is carried and must come back on once it is placed, as
    // checked below.
    EXPECT_FALSE(game.input[14]);

    // Placed: the furnished price goes, the first time the walls tutorial.
    const auto placed = Placed(kAd1Up1);
    // Called by hand as the tool would on placement. The payment happens here and not when the
    // tool starts: 20000 - 1500 leaves 18500.
    tool->callback(&placed);
    EXPECT_EQ(shells.funds, 20000 - 1500);
    EXPECT_EQ(game.sounds.back(), "UI_PLACE_OBJECT");
    EXPECT_EQ(game.windows.back(), "message Tutorial_BuildWalls");
    EXPECT_EQ(screen->GetStatus().selectedItem, 1u);
    EXPECT_TRUE(shells.played.count(BBShellTarget::kTutorialBuildWalls));
    EXPECT_TRUE(game.input[14]);
    // The tutorial's first showing keeps the screen open; with the tutorial already played, a paid
    // placement asks to leave, as the next test shows.
    EXPECT_FALSE(screen->ToExit());
}

TEST_F(ShellPanel, APlacementTheFundsNoLongerCoverIsTakenBackAndCostsNothing)
{
    // Marked as played so that the tutorial cannot be what keeps the screen open.
    shells.played.insert(BBShellTarget::kTutorialBuildWalls);
    BBShellTarget& panel = Enter();
    Choose(panel, "shell_0");
    // The same name twice: first the style, then its first model. The upgrade_0 pair below
    // likewise picks the upgrade and then the unfurnished variant.
    Choose(panel, "shell_0");
    Choose(panel, "upgrade_0");
    Choose(panel, "upgrade_0");
    const auto* tool = HutTool();
    ASSERT_NE(tool, nullptr);
    EXPECT_FALSE(tool->furnished);
    // The household spends elsewhere while the house is carried.
    shells.funds = 999;
    const auto placed = Placed(kAd1Up1);
    tool->callback(&placed);
    EXPECT_EQ(shells.funds, 999);
    EXPECT_EQ(shells.log, (Lines{"shell removed"}));
    EXPECT_FALSE(screen->ToExit());

    // Carried only what can be paid for: the tool does not start.
    game.tools.clear();
    // The panel still stands on the choice of variant, so selecting again needs no walk through
    // the earlier steps.
    EXPECT_EQ(panel.GetStatus().upgradeStep, 1);
    panel.OnButtonSelect("upgrade_0");
    EXPECT_EQ(HutTool(), nullptr);

    // Paid for, the screen asks to leave.
    shells.funds = 1000;
    panel.OnButtonSelect("upgrade_0");
    ASSERT_NE(HutTool(), nullptr);
    HutTool()->callback(&placed);
    EXPECT_EQ(shells.funds, 0);
    EXPECT_TRUE(screen->ToExit());
}

TEST_F(ShellPanel, ALotWithAShellOpensOnItsUpgradesPricedLessWhatItOwns)
{
    shells.shell = "shell_ad_x_01_up02";
    BBShellTarget& panel = Enter();
    EXPECT_EQ(Read("BAB_hasShell"), "1");
    EXPECT_EQ(panel.GetStatus().mode, 1);
    EXPECT_EQ(panel.GetStatus().ownedUpgrade, 1);
    // The credit is the unfurnished price of the owned second upgrade. Only upgrades not yet owned
    // are reduced by it: the third shows 2500 - 1800 = 700, while the owned ones keep their full
    // prices.
    EXPECT_EQ(panel.GetUpgradePriceCredit(), 1800);
    EXPECT_EQ(shells.previewFlag, 1);
    EXPECT_EQ(Read("BAB_upgradeIsOwned_0"), "1");
    EXPECT_EQ(Read("BAB_upgradeIsOwned_1"), "1");
    EXPECT_EQ(Read("BAB_upgradeIsOwned_2"), "0");
    EXPECT_EQ(Text("BAB_upgradePrice_0"), "$1,000") << "owned: the full price";
    EXPECT_EQ(Text("BAB_upgradePrice_1"), "$1,800");
    EXPECT_EQ(Text("BAB_upgradePrice_2"), "$700");
    EXPECT_EQ(Read("BAB_upgradeEnoughMoney_2"), "1");

    // The upgrade to the third: the recipe reader is asked, the difference
    // paid, the tutorial shown once.
    Choose(panel, "upgrade_2");
    // The order matters: permission is asked before the upgrade, and the tutorial follows it. No
    // object hangs on the walls here, so no question comes up in between.
    EXPECT_EQ(shells.log, (Lines{"can upgrade to 3", "upgrade to 3", "tutorial Tutorial_BuildFirstShellUpgrade"}));
    EXPECT_EQ(shells.funds, 20000 - 700);
}

TEST_F(ShellPanel, AnUpgradeIsRefusedWithoutMoneyOrRoomAndWarnsOfObjectsOnTheWalls)
{
    shells.shell = "shell_ad_x_01_up01";
    // Already played, so the log holds only the questions and the upgrades.
    shells.played.insert(BBShellTarget::kTutorialFirstShellUpgrade);
    BBShellTarget& panel = Enter();
    panel.OnHighlight("upgrade_1");

    shells.funds = 799;
    // Called only to drop the calls recorded so far, so that the next Movie() holds just what the
    // selection caused.
    Movie();
    panel.OnButtonSelect("upgrade_1");
    EXPECT_EQ(shells.funds, 799);
    EXPECT_EQ(Movie(), (Lines{"call Engine_openUpgradeMenu_Flash _root.BAB 0"}));

    // Exactly the difference of 1800 - 1000, so from here on money is no reason to refuse. The
    // single log line then shows that a refused permission stops before the upgrade.
    shells.funds = 800;
    shells.canUpgrade = false;
    shells.log.clear();
    panel.OnButtonSelect("upgrade_1");
    EXPECT_EQ(shells.log, (Lines{"can upgrade to 2"}));
    EXPECT_EQ(Movie().back(), "call Engine_openUpgradeMenu_Flash _root.BAB 0");

    // Objects hang on the walls: the household is asked first.
    shells.canUpgrade = true;
    shells.objectsOnWalls = 3;
    for (bool fits : {true, false})
    {
        // The same question has two wordings, depending on whether the inventory can take all the
        // objects or some must be sold.
        shells.inventoryFits = fits;
        shells.log.clear();
        panel.OnButtonSelect("upgrade_1");
        EXPECT_EQ(game.windows.back(),
                  fits ? "<BB_warnShellUpgradeObjectStore>" : "<BB_warnShellUpgradeObjectStoreAndSell>");
        // Answer 1 is no and answer 0 is yes. The upgrade waits for the answer, so the log still
        // ends at the permission.
        game.pendingAnswer(1);
        EXPECT_EQ(shells.log, (Lines{"can upgrade to 2"})) << "no: nothing upgraded";
    }
    panel.OnButtonSelect("upgrade_1");
    // The funds drop while the window is up: the yes finds them short.
    shells.funds = 100;
    Movie();
    game.pendingAnswer(0);
    EXPECT_EQ(shells.funds, 100);
    EXPECT_EQ(Movie().front(), "call Engine_openUpgradeMenu_Flash _root.BAB 0");
    shells.funds = 800;
    panel.OnButtonSelect("upgrade_1");
    game.pendingAnswer(0);
    EXPECT_EQ(shells.funds, 0);
    EXPECT_EQ(shells.log.back(), "upgrade to 2");
}

TEST_F(ShellPanel, TheShellKeptOutOfTheListsShowsOneUpgrade)
{
    // This model has no place in the style lists, so its icon and single upgrade come from the
    // separate table of shells left out of them. It still opens as an owned shell, at its full
    // price of 700, with the second slot blank.
    shells.shell = "shell_ww_x_03_up01";
    BBShellTarget& panel = Enter();
    EXPECT_EQ(panel.GetStatus().mode, 1);
    EXPECT_EQ(Read("BAB_maxUpgrade"), "1");
    EXPECT_EQ(shells.pictures["BAB_upgradeIcon_0"], BuildBuyUtils::notIncludedShells[0].upgradeIcon);
    EXPECT_EQ(shells.pictures["BAB_upgradeIcon_1"], UIObjectBase::get_blank_shader_id());
    EXPECT_EQ(Text("BAB_upgradePrice_0"), "$700");
    EXPECT_EQ(shells.previews.back(), "shell_ww_x_03_up01");
}

TEST_F(ShellPanel, LeavingFreesTheCellsAndClearsTheShellsPreviewFlag)
{
    shells.shell = "shell_ad_x_01_up01";
    BBShellTarget& panel = Enter();
    EXPECT_FALSE(panel.GetCells().empty());
    // The map leads from style, model and upgrade to a position in the name-sorted shell list.
    // With 5 upgrades to a model and 8 models to a style, art deco model 2 sits at 1 * 5 = 5 and
    // wild and whacky model 1 at 5 * 8 * 5 = 200. Sorted, the first three entries are model 1's
    // upgrades, so model 2 is entry 3; model 3 is entry 4, which makes wild and whacky model 1
    // entry 5.
    EXPECT_EQ(panel.GetShellMap()[0], 0);
    EXPECT_EQ(panel.GetShellMap()[2], 2);
    EXPECT_EQ(panel.GetShellMap()[5], 3);
    EXPECT_EQ(panel.GetShellMap()[200], 5) << "wild and whacky model 1";
    // Called directly while the screen still lives, so the fixture takes the screen down
    // afterwards with the panel already emptied.
    panel.OnExit();
    EXPECT_TRUE(panel.GetCells().empty());
    EXPECT_EQ(shells.previewFlag, 0);
    EXPECT_EQ(panel.GetStatus().ownedUpgrade, -1);
    EXPECT_EQ(game.log.back(), "no tool");
}

} // namespace shellpaneltest
