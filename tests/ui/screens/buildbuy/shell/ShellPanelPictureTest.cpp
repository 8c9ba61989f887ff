// The house-shell panel on the demo disc's shell movie: the build/buy
// screen's movie comes up in its slot, draws the models of a style with
// their prices, dims the one the household cannot pay for, and a press on
// an entry reaches the panel.
#include "simulation/objects/services/ObjectShellServices.h"
#include "tests/simulation/objects/CatalogFixture.h"
#include "tests/ui/screens/buildbuy/BuildBuyFixture.h"
#include "tests/ui/screens/buildbuy/shell/MemoryRecipes.h"
#include "tests/ui/screens/system/ShellScene.h"
#include "ui/screens/buildbuy/shell/BBShellTarget.h"
#include "ui/screens/buildbuy/shell/BuildBuyUtils.h"
#include "uiplayer/player/VurPlayer.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace shellpicturetest
{

using namespace buildbuytest;
using UI::BBShellTarget;

std::string Kind(const std::string& name, unsigned int guid)
{
    return R"(, {"name": ")" + name + R"(", "definitions": [{"id": 1, "guid": )" + std::to_string(guid) +
           R"(, "type": 10}]})";
}

// The movie comes through the screen manager; the rest as the other tests
// answer it.
struct ScreenGame : FakeBuildBuy
{
    void LoadScreen(int id) override { UI::BuildBuyTarget::Services::LoadScreen(id); }
    void UnloadScreen(int id) override { UI::BuildBuyTarget::Services::UnloadScreen(id); }
};

struct Household : BBShellTarget::Services
{
    bool GetPlayerShell(std::string&, CTilePt&, short&) override { return false; }
    void SetShellPreviewFlag(short) override {}
    bool GetLotGeometry(float& width, float& height, int& tiles, CTilePt& centre, float& elevation) override
    {
        width = height = 20.0f;
        tiles = 20;
        centre = CTilePt(10, 10, 1);
        elevation = 0.0f;
        return true;
    }
    void SetCameraTarget(float, float, float) override {}
    cXObject* CreatePreview(ObjSelector*, const CTilePt&, short) override { return nullptr; }
    void ZoomPreviewToLot() override {}
    bool IsDebugOptionOn(const char*) override { return false; }
    bool GetFunds(int& out) override
    {
        out = 20000;
        return true;
    }
    bool IsTutorialPlayed(int) override { return true; }
    std::u16string GetName(ObjSelector* kind) override
    {
        const std::string name = kind->GetName();
        return std::u16string(name.begin(), name.end());
    }
    std::u16string GetDescription(ObjSelector*) override { return u"A house of the twenties."; }
    unsigned int GetObjectIcon(ObjSelector*) override { return 0; }
};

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

class ShellPanelPicture : public systemscreens::ShellScene
{
protected:
    void SetUp() override
    {
        UI::BuildBuyTarget::SetServices(&game);
        BBShellTarget::SetServices(&household);
        SetObjectShellServices(&money);
        ShellScene::SetUp();
    }
    void TearDown() override
    {
        screen.reset();
        ShellScene::TearDown();
        UI::BuildBuyUtils::DestroySingleton();
        SetObjectShellServices(nullptr);
        BBShellTarget::SetServices(nullptr);
        UI::BuildBuyTarget::SetServices(nullptr);
    }
    void Frames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
            Frame(frame == count - 1);
    }

    ScreenGame game;
    Household household;
    MoneyTemplates money;
    cattest::Catalog catalog{cattest::Database(Kind("shell_ad_x_01_up01", 8001) + Kind("shell_ad_x_02_up01", 8002) +
                                               Kind("shell_ad_x_03_up01", 8003))};
    shelltest::MemoryRecipes recipes{{"shell shell_ad_x_01_up01 unfurnished\nheader 16 6000\n",
                                      "shell shell_ad_x_02_up01 unfurnished\nheader 16 9000\n",
                                      "shell shell_ad_x_03_up01 unfurnished\nheader 16 30000\n"}};
    std::unique_ptr<UI::BuildBuyTarget> screen;
};

TEST_F(ShellPanelPicture, TheModelsOfAStyleWithTheirPricesAndAPressOnOne)
{
    screen = std::make_unique<UI::BuildBuyTarget>(0);
    beforeFrame = [this] {
        if (screen)
            screen->Update();
    };
    Frames(20);
    ASSERT_TRUE(Managed(UI::BuildBuyTarget::kScreenId)) << "the movie is in its slot";
    BBShellTarget& panel = screen->GetShellPanel();
    // Into the shell panel, then the art-deco style: its three models.
    screen->OnButtonSelect("lvl0_0");
    panel.OnHighlight("shell_0");
    panel.OnButtonSelect("shell_0");
    Frames(4);
    EXPECT_TRUE(WasTold("call Engine_updateShellCatalog_Flash()")) << "the movie heard the list change";
    // Seven places of the style's table: the two models the household can
    // pay for bright, the dear third and the four missing ones dimmed; each
    // tile gives the current shell's price.
    ExpectGolden("shell-panel-models.png");

    // A press on the second model's tile highlights and chooses it.
    constexpr std::uint8_t kPointerButton = 1;
    VurSetMousePosition(130, 366, 0);
    Frame();
    VurAddToInputQueue(0, 0, kPointerButton, 0);
    Frame();
    VurAddToInputQueue(0, 1, kPointerButton, 0);
    Frames(2);
    EXPECT_EQ(panel.GetStatus().mode, 1) << "the model was chosen";
    EXPECT_EQ(panel.GetStatus().modelPosition, 1);
}

} // namespace shellpicturetest
