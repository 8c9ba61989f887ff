// The build/buy screen on the demo disc's shell: its two movies load into
// their slots, the level-0 bar comes up along the bottom and the buy
// catalogue, opened by room, goes down to the living room's sofas, whose
// page of prices the panel shows.
#include "simulation/objects/services/ObjectShellServices.h"
#include "tests/ui/screens/buildbuy/BuildBuyFixture.h"
#include "tests/ui/screens/system/ShellScene.h"

namespace
{

using namespace buildbuytest;

// A text for a key that the movie's text fields show as it stands.
std::u16string Plain(const char* key)
{
    const std::string text = key;
    return std::u16string(text.begin(), text.end());
}

// The game's answers, but the screens are loaded by the real manager.
struct ShellBuildBuy : FakeBuildBuy
{
    void LoadScreen(int id) override { UI::BuildBuyTarget::Services::LoadScreen(id); }
    void UnloadScreen(int id) override { UI::BuildBuyTarget::Services::UnloadScreen(id); }
    std::u16string GetUIString(const char* key) override { return Plain(key); }
};

struct ShellFolder : FakeFolder
{
    std::u16string GetUIString(const char* key) override { return Plain(key); }
};

// Money with a dollar and a comma between thousands.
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

class BuildBuyPicture : public systemscreens::ShellScene
{
protected:
    void SetUp() override
    {
        UI::BuildBuyTarget::SetServices(&game);
        UI::BBCatalogTarget::SetServices(&folder);
        SetObjectShellServices(&money);
        ShellScene::SetUp();
    }
    void TearDown() override
    {
        screen.reset();
        ShellScene::TearDown();
        SetObjectShellServices(nullptr);
        UI::BBCatalogTarget::SetServices(nullptr);
        UI::BuildBuyTarget::SetServices(nullptr);
    }
    // What the movie tells the game on a press of one of its parts.
    void Choose(const char* name)
    {
        screen->SetVariable("BAB_Highlight", name);
        screen->SetVariable("BAB_Choice", name);
        Frame();
    }

    ShellBuildBuy game;
    ShellFolder folder;
    MoneyTemplates money;
    std::unique_ptr<UI::BuildBuyTarget> screen;
};

TEST_F(BuildBuyPicture, TheBuyCataloguesSofasByRoom)
{
    for (unsigned int i = 0; i < 3; ++i)
        folder.Add(100 + i, 29, static_cast<short>(350 + 50 * i));
    folder.Add(200, 18, 300); // a bed, in the bedroom's list
    screen = std::make_unique<UI::BuildBuyTarget>(0);
    Until([this] { return screen->IsFlashReady(); });
    EXPECT_TRUE(WasTold("call cmdProc(\"LoadCustomScreen\", \"BAB\", \"0\")"));
    EXPECT_TRUE(WasTold("call cmdProc(\"LoadCustomScreen\", \"BBI\", \"0\")"));

    Choose("lvl0_2");    // buy
    Choose("buy_0");     // by room
    Choose("catalog_3"); // the living room
    Choose("catalog_6"); // its sofas
    auto& buy = screen->GetBuyCatalog();
    EXPECT_EQ(buy.GetCatalogCurrentLevel(), 2);
    EXPECT_EQ(buy.GetLastBranchObjectsListSize(), 3u);
    for (int frame = 1; frame <= 3; ++frame)
        Frame(frame == 3);
    ExpectGolden("buildbuy-buy-sofas.png");
}

// A level above the objects each entry shows its list's picture: the living
// room's nine object types, a tile and its letters each.
TEST_F(BuildBuyPicture, TheLivingRoomsListShowsItsPictures)
{
    screen = std::make_unique<UI::BuildBuyTarget>(0);
    Until([this] { return screen->IsFlashReady(); });
    Choose("lvl0_2");    // buy
    Choose("buy_0");     // by room
    Choose("catalog_3"); // the living room
    EXPECT_EQ(screen->GetBuyCatalog().GetCatalogCurrentLevel(), 1);
    for (int frame = 1; frame <= 3; ++frame)
        Frame(frame == 3);
    ExpectGolden("buildbuy-buy-living-room.png");
}

} // namespace
