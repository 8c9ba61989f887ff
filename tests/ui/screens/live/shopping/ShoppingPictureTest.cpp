// The shopping screen on the demo disc's shell: the supermarket's buy tab
// with its rows, prices, funds and total, a press on a row putting it in
// the cart, and the check-out button answering the waiting tree.
#include "tests/ui/screens/live/PointerScene.h"
#include "tests/ui/screens/live/shopping/ShoppingFixture.h"
#include "ui/screens/live/shopping/ShoppingTarget.h"

#include <memory>

namespace
{

using namespace shoptest;

struct AnsweringScreen : UI::ShoppingTarget::Services
{
    std::u16string GetUIString(const char* key) override { return Widen(key); }
    void ShowYesNoWindow(const std::u16string&, const CBFunctor1<int>&) override {}
    void SetReturnCode(int code) override { codes.push_back(code); }

    std::vector<int> codes;
};

class ShoppingPicture : public livescreens::PointerScene
{
protected:
    void SetUp() override
    {
        Grid::SetServices(&shop);
        UI::ShoppingTarget::SetServices(&answers);
        PointerScene::SetUp();
    }
    void TearDown() override
    {
        screen.reset();
        PointerScene::TearDown();
        UI::ShoppingTarget::SetServices(nullptr);
        Grid::SetServices(nullptr);
    }
    FakeShop shop;
    AnsweringScreen answers;
    std::unique_ptr<UI::ShoppingTarget> screen;
};

TEST_F(ShoppingPicture, TheSupermarketsRowsAPurchaseAndTheCheckOut)
{
    shop.funds = 100;
    shop.food = {Stock(1, 10, 1), Stock(2, 24, 3), Stock(3, 7, 2)};
    shop.food[0].name = u"Carrots";
    shop.food[1].name = u"Trout";
    shop.food[2].name = u"Wheat";
    shop.inventories[Grid::kTavInventory] = {{}, 20};
    screen = std::make_unique<UI::ShoppingTarget>(Grid::kSupermarket, 0);
    beforeFrame = [this] {
        if (screen)
            screen->Update();
    };
    Until([this] { return screen->IsFlashReady(); });
    // The second row: the carrots at their best, half as dear again.
    Press(300, 142);
    EXPECT_EQ(screen->GetGrid().GetStatus().total, 15);
    for (int frame = 1; frame <= 3; ++frame)
        Frame(frame == 3);
    ExpectGolden("shopping-supermarket-buy.png");

    Press(510, 376);
    EXPECT_EQ(shop.moves.size(), 1u);
    EXPECT_EQ(shop.funds, 85);
    Until([this] { return screen->ToExit(); }, 5);
    EXPECT_EQ(answers.codes, (std::vector<int>{1}));
}

} // namespace
