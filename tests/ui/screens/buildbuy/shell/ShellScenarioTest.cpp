// A house bought for an empty lot and upgraded through the shell panel, with
// the shells and recipes of the content folder, the real lot, world and
// recipe reader: the funds pay for what the lot gets and for nothing else.
#include "engine/resource/EResourceManager.h"
#include "interactors/build/HutPlaceManipulator.h"
#include "level/lots/HUTIO.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/services/WorldServices.h"
#include "simulation/world/shells/cXShell.h"
#include "tests/simulation/objects/RegistryFixture.h"
#include "tests/simulation/world/LotFixture.h"
#include "tests/ui/screens/buildbuy/BuildBuyFixture.h"
#include "tests/ui/screens/buildbuy/shell/MemoryRecipes.h"
#include "ui/screens/buildbuy/shell/BBShellTarget.h"
#include "ui/screens/buildbuy/shell/BuildBuyUtils.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace shellscenariotest
{

using namespace buildbuytest;
using UI::BBShellTarget;

// Drives the shell panel by button names and takes the part of the placing tool by hand. A
// purchase leaves tool parameters in game.tools; Drop builds the recipe they name on the lot and
// calls their callback, after which funds and shell are checked. An upgrade of a shell already
// standing goes through the panel alone. Catalogue, recipes and funds meet through names and
// guids, so ContentShells, kDoor and kRecipeObjects must agree.
constexpr short kLotId = 1;
// The door entry in ContentShells spells out the same 7100, so the two have to change together.
constexpr unsigned int kDoor = 7100;

// The content's shells as the object source names them, with a door for
// their recipes.
std::string ContentShells(std::map<std::string, unsigned int>& guids)
{
    std::ifstream in(std::string(TAVS_SOURCE_DIR) + "/content/binaries/allobjects.odf.json");
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    std::string kinds = R"(, {"name": "objects/door", "definitions": [{"id": 1, "guid": 7100}]})";
    for (const char* name : {"shell_ad_x_01_up01", "shell_ad_x_01_up02", "shell_ad_x_01_up03", "shell_ww_x_03_up01"})
    {
        // A plain text search, not a JSON parse: the source must have exactly one space after the
        // colon. The closing quote keeps a longer name from matching.
        const std::size_t at = source.find(std::string("\"name\": \"") + name + "\"");
        EXPECT_NE(at, std::string::npos) << name;
        // Takes the first guid that follows the name, so the object's own guid must come before
        // that of any other object. The 8 added below skips the characters of "guid": with its
        // space, and stoul stops at the first non-digit.
        const std::size_t guidAt = source.find("\"guid\": ", at);
        const unsigned int guid = static_cast<unsigned int>(std::stoul(source.substr(guidAt + 8)));
        guids[name] = guid;
        // The catalogue price is 100 here whatever the source file says; the 10 * 100 in the
        // test's sums comes from it.
        kinds += std::string(R"(, {"name": ")") + name + R"(", "definitions": [{"id": 1, "guid": )" +
                 std::to_string(guid) + R"(, "type": 10, "buildModeType": 10, "price": 100}]})";
    }
    return kinds;
}

// Every recipe of content/huts.
std::vector<std::string> ContentRecipeTexts()
{
    std::vector<std::string> texts;
    // The iterator gives no fixed order, which does no harm because MemoryRecipes files recipes by
    // id. A file in the folder that is not a recipe makes the test fail.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TAVS_SOURCE_DIR) + "/content/huts"))
    {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        texts.push_back(text.str());
    }
    return texts;
}

const std::map<std::string, std::uint32_t> kRecipeObjects = {
    {"objects/door", kDoor}, {"objects/bed", 7101},    {"objects/fridge", 7102}, {"objects/lamp", 7103},
    {"objects/chair", 7104}, {"objects/toilet", 7105}, {"objects/shower", 7106}};

// A world of 32 by 32 leaves a margin of four tiles round the lot, which covers 4 to 27 on both
// axes.
class Services : public WorldServices
{
public:
    int GetWorldLayoutWidth() const override { return 32; }
    int GetWorldLayoutHeight() const override { return 32; }
};

// Everything of a recipe may stand where it says.
class Builders : public HutServices
{
public:
    Builders() { SetHutServices(this); }
    ~Builders() override { SetHutServices(nullptr); }
    // The answer is also the placing: the object is moved to the spot and level asked about before
    // true is returned.
    bool IsLegalToPlaceAtLocation(cXObject* object, const FTilePt& at, int level) override
    {
        object->SetLocation(at);
        object->SetLevel(static_cast<short>(level));
        return true;
    }
};

// The household's funds and the tutorials are the test's; the lot, its
// shell and the recipe reader are the game's own.
struct Household : BBShellTarget::Services
{
    cXObject* CreatePreview(ObjSelector*, const CTilePt&, short) override { return nullptr; }
    void SetCameraTarget(float, float, float) override {}
    void ZoomPreviewToLot() override {}
    bool IsDebugOptionOn(const char*) override { return false; }
    bool GetFunds(int& out) override
    {
        out = funds;
        return true;
    }
    void SetFunds(int value) override { funds = value; }
    bool IsTutorialPlayed(int) override { return true; }
    void SetTutorialPlayed(int) override {}
    void ShowTutorialWindow(const char*) override {}
    unsigned int GetObjectIcon(ObjSelector*) override { return 0; }
    void Install2DObject(UIObjectBase&, const char*, unsigned int) override {}
    // Traced through the test: 20000 less 7000 for the first shell is 13000, less 5000 for the
    // upgrade is 8000.
    int funds = 20000;
};

class ShellScenario : public BuildBuy
{
protected:
    ShellScenario() : catalog(cattest::Database(ContentShells(guids)))
    {
        cXShell::InstallShellClass();
        SetObjectModule(&registry);
        registry.Init();
        SetWorldServices(&services);
        lottest::InstallLot(layout, kLotId, "lot 24 24\norigin 4 4\nlevels 2\nflags 1 0 0 24 24 1\n", 4.0f, 4.0f, 28.0f,
                            28.0f);
        // The same 24 by 24 tiles that the lot text gives: origin 4, and 28 as the end that is not
        // included.
        for (int x = 4; x < 28; ++x)
            for (int y = 4; y < 28; ++y)
                GetFixedWorld()->SetFlags(CTilePt(x, y, 1), 0x1);
        lot = layout.GetLogicalLotFromID(kLotId);
        lot->SetOwner(&owner);
        BBShellTarget::SetServices(&household);
    }
    ~ShellScenario() override
    {
        // The screen is inherited from the base fixture, so without this it would outlive the
        // services cleared below.
        screen.reset();
        BBShellTarget::SetServices(nullptr);
        UI::BuildBuyUtils::DestroySingleton();
        // The member owner is declared after layout and is destroyed before it, so the lot must
        // let go of the pointer here.
        lot->SetOwner(nullptr);
        registry.KillAllObjects();
        registry.Destroy();
        SetObjectModule(nullptr);
        cFixedWorld::DestroyTheWorld();
        SetTownLayout(nullptr);
        SetWorldServices(nullptr);
        cXShell::UninstallShellClass();
    }
    // Builds a fresh screen so that the panel starts from what now stands on the lot. Tools left
    // by earlier visits are dropped, so HutTool finds just those of this visit. The reference
    // returned is good until the next Enter destroys the screen.
    BBShellTarget& Enter()
    {
        screen.reset();
        Open(1);
        movie.Write("BAB_Choice", "lvl0_0");
        game.tools.clear();
        return screen->GetShellPanel();
    }
    void Choose(BBShellTarget& panel, const char* name)
    {
        panel.OnHighlight(name);
        panel.OnButtonSelect(name);
    }
    // Empty both for a lot without a shell and for a shell without a name, so it can go straight
    // into a comparison.
    std::string LotShell() const
    {
        return lot->GetShell() && lot->GetShell()->GetName() ? lot->GetShell()->GetName() : "";
    }
    // What the hut-place tool does when the player drops the house: it
    // builds the recipe on the lot and tells the panel.
    void Drop(const InteractorModule::HutPlaceManipulator::HutPlaceManipulatorParams& tool)
    {
        HutRecipe recipe;
        ObjSelector* kind = catalog.Guid(tool.guid);
        // A failed ASSERT leaves Drop alone; the test that called it runs on.
        ASSERT_NE(kind, nullptr);
        ASSERT_TRUE(HUTIO::ReadHutRecipe(&recipe, HUTIO::GetHutRecipeId(kind->GetName(), tool.furnished)));
        ProtectedObjectMap none;
        ASSERT_TRUE(HUTIO::PlaceHut(&recipe, CTilePt(8, 8, 1), 0, static_cast<int>(tool.guid), none, true));
        InteractorModule::HutPlaceManipulator::CallbackData placed;
        placed.state = static_cast<InteractorModule::ClientNotificationState>(0);
        placed.guid = tool.guid;
        tool.callback(&placed);
    }
    // The parameters stay owned by game.tools, so the pointer must not be used after the next
    // Enter, which clears that list.
    const InteractorModule::HutPlaceManipulator::HutPlaceManipulatorParams* HutTool()
    {
        for (const auto& tool : game.tools)
            if (auto* hut = dynamic_cast<InteractorModule::HutPlaceManipulator::HutPlaceManipulatorParams*>(tool.get()))
                return hut;
        return nullptr;
    }

    // Must stay declared before catalog: the catalogue's initialiser has ContentShells fill this
    // map, and members are built in order of declaration.
    std::map<std::string, unsigned int> guids;
    Services services;
    regtest::World world;
    regtest::WorldInstaller installer{&world};
    cattest::Catalog catalog;
    ObjectModule registry;
    LotsLayout layout;
    const unsigned short lotName[4] = {'l', 'o', 't', 0};
    AbstractLot owner{nullptr, lotName, 4, 4, 28, 28, 0};
    LogicalLot* lot = nullptr;
    shelltest::MemoryRecipes recipes{ContentRecipeTexts(), kRecipeObjects};
    Builders builders;
    Household household;
};

// Three visits in a row, each starting from the shell and funds the one before left, so the order
// of the blocks matters.
TEST_F(ShellScenario, TheCheapestShellIsBoughtPlacedAndUpgradedAndWhatTheFundsDoNotCoverIsNotBought)
{
    ASSERT_EQ(lot->GetShell(), nullptr) << "an empty lot";
    // The first art-deco model, upgrade 0, unfurnished: its recipe's price
    // and ten times its own catalogue price.
    BBShellTarget& panel = Enter();
    // The same button name means the style on the first press and that style's first model on the
    // second.
    Choose(panel, "shell_0");
    Choose(panel, "shell_0");
    Choose(panel, "upgrade_0");
    EXPECT_TRUE(panel.CanAffordSelection(0, 0, 0, false));
    Choose(panel, "upgrade_0");
    const auto* tool = HutTool();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->guid, guids["shell_ad_x_01_up01"]);
    EXPECT_FALSE(tool->furnished);
    Drop(*tool);
    EXPECT_EQ(household.funds, 20000 - (6000 + 10 * 100));
    EXPECT_EQ(LotShell(), "shell_ad_x_01_up01");

    // Upgraded once, in place: the difference is paid.
    BBShellTarget& upgrades = Enter();
    EXPECT_EQ(upgrades.GetStatus().mode, 1);
    // The credit is the full price of the standing shell, 6000 + 10 * 100, and not just the
    // recipe's part of it.
    EXPECT_EQ(upgrades.GetUpgradePriceCredit(), 7000);
    Choose(upgrades, "upgrade_1");
    EXPECT_EQ(LotShell(), "shell_ad_x_01_up02");
    EXPECT_EQ(household.funds, 13000 - (12000 - 7000));

    // The next upgrade costs 23,000 less 12,000: more than the 8,000 left.
    BBShellTarget& again = Enter();
    EXPECT_EQ(again.GetUpgradePriceCredit(), 12000);
    EXPECT_FALSE(again.CanAffordSelection(0, 0, 2, false));
    // Pressed although CanAffordSelection has said no, because the choice itself must refuse too:
    // shell and funds stay as they were.
    Choose(again, "upgrade_2");
    EXPECT_EQ(LotShell(), "shell_ad_x_01_up02");
    EXPECT_EQ(household.funds, 8000);
}

} // namespace shellscenariotest
