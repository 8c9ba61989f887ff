// The shopping screen: each place's tabs and pictures, the quit question at
// the stores, the containers' back button, and the code the waiting tree
// gets.
#include "ui/screens/live/shopping/ShoppingTarget.h"

#include "engine/resource/EResourceManager.h"
#include "tests/ui/screens/live/shopping/ShoppingFixture.h"

#include <memory>

namespace
{

using namespace shoptest;
using UI::ShoppingTarget;

// Records what the screen asks of the game, so a test can write the movie's variables and then
// read back the questions and return codes. The test also plays the player, by calling the kept
// answer itself.
struct FakeScreenGame : ShoppingTarget::Services
{
    // The key comes back in angle brackets, so an expected text names the key that was looked up:
    // SHP_quit reads "<SHP_quit>".
    std::u16string GetUIString(const char* key) override { return Widen(std::string("<") + key + ">"); }
    void ShowYesNoWindow(const std::u16string& text, const CBFunctor1<int>& answer) override
    {
        questions.push_back(Narrow(text));
        // Kept instead of called, so the question stays open until the test answers it. A later
        // question replaces this answer.
        pending = answer;
    }
    void SetReturnCode(int code) override { codes.push_back(code); }

    std::vector<std::string> questions;
    CBFunctor1<int> pending;
    std::vector<int> codes;
};

class ShoppingScreenTest : public ShopTest
{
protected:
    ShoppingScreenTest() { ShoppingTarget::SetServices(&game); }
    ~ShoppingScreenTest() override
    {
        // The screen must go while its services are still set; left to the member destructors, it
        // would outlive the call below.
        screen.reset();
        ShoppingTarget::SetServices(nullptr);
    }
    ShoppingTarget& Open(unsigned int kind)
    {
        // Dropped first because the assignment below builds the new screen before it destroys the
        // old one, and two screens would be alive at once.
        screen.reset();
        // 77 is the object id that comes back in the moves, as in "take book 77 41".
        screen = std::make_unique<ShoppingTarget>(kind, 77);
        movie.Write("qlm7_shopping_ready", "");
        return *screen;
    }

    // The first item on the page, chosen through the screen as the movie
    // does.
    void ChooseFirst()
    {
        // The choice carries the item's buffer id, not its place on the page: a buffer id of 5 is
        // written as "shopping_5".
        movie.Write("SHP_Choice", ("shopping_" + std::to_string(screen->GetGrid().GetPageBufferId(0))).c_str());
    }

    FakeScreenGame game;
    std::unique_ptr<ShoppingTarget> screen;
};

TEST_F(ShoppingScreenTest, EachPlaceHasItsTabsAndPictures)
{
    struct KindCase
    {
        unsigned int kind;
        std::vector<const char*> pictures;
        bool done;
        const char* mode;
    };
    // Kind 7 expects the same tabs, button and mode as kind 0. Kinds 2 and 3 have two tabs and no
    // done button.
    const KindCase cases[] = {
        {0, {"SHOPPING_BOOKSHELF", "SHOPPING_OUT", "MAK_LVL0_DONE"}, true, "0"},
        {1, {"SHOPPING_BUY", "SHOPPING_SELL", "SHOPPING_DONE"}, true, "1"},
        {2, {"SHOPPING_BOOKSHELF", "SHOPPING_OUT"}, false, "2"},
        {3, {"SHOPPING_FRIDGE", "SHOPPING_OUT"}, false, "3"},
        {7, {"SHOPPING_BOOKSHELF", "SHOPPING_OUT", "MAK_LVL0_DONE"}, true, "0"},
    };
    for (const KindCase& c : cases)
    {
        UI::ShoppingLayout& layout = Open(c.kind).GetShoppingLayout();
        // Asserted, since the loop below asks for a picture at each expected tab and must not run
        // past the layout's count.
        ASSERT_EQ(layout.GetLevel0ItemCount(), c.pictures.size()) << c.kind;
        for (unsigned int tab = 0; tab < c.pictures.size(); ++tab)
            EXPECT_EQ(layout.GetLevel0ShaderIDAt(tab), EResourceManager::CalcId(c.pictures[tab])) << c.kind << tab;
        EXPECT_EQ(layout.HasDoneButton(), c.done) << c.kind;
        EXPECT_EQ(Var("SHP_screenMode"), c.mode) << c.kind;
        EXPECT_EQ(Var("SHP_exists"), "loaded");
    }
}

TEST_F(ShoppingScreenTest, EachTabSetsTheGridsActionAndTitle)
{
    Open(1);
    UI::ShoppingGrid& grid = screen->GetGrid();
    // The first tab's action holds before anything is highlighted.
    EXPECT_EQ(grid.GetInfo().action, UI::ShoppingGrid::kIncoming);
    movie.Write("SHP_Highlight", "lvl0_1");
    EXPECT_EQ(grid.GetInfo().action, UI::ShoppingGrid::kOutgoing);
    EXPECT_EQ(Var("SHP_lvl0_selected"), "1");
    movie.Write("SHP_Highlight", "lvl0_2");
    EXPECT_EQ(grid.GetInfo().action, UI::ShoppingGrid::kDone);
}

TEST_F(ShoppingScreenTest, QuittingAStoreAsksAndAYesAnswersNoneAndMovesNothing)
{
    shop.funds = 100;
    shop.food = {Stock(1, 10, 1)};
    Own({});
    Open(1);
    // Something has to be in the cart, or the unchanged funds and the empty moves at the end would
    // prove nothing about quitting.
    ChooseFirst();
    ASSERT_EQ(screen->GetGrid().GetCart().size(), 1u);

    movie.Write("SHP_Choice", "-1");
    ASSERT_EQ(game.questions, (std::vector<std::string>{"<SHP_quit>"}));
    // The answer is 0 for yes and 1 for no.
    game.pending(1);
    EXPECT_FALSE(screen->ToExit()) << "a no leaves the screen as it was";
    EXPECT_TRUE(game.codes.empty());

    movie.Write("SHP_Choice", "-1");
    game.pending(0);
    EXPECT_TRUE(screen->ToExit());
    EXPECT_EQ(game.codes, (std::vector<int>{0}));
    // A further update after the exit must not send the code again.
    screen->Update();
    EXPECT_EQ(game.codes, (std::vector<int>{0})) << "one answer only";
    EXPECT_EQ(shop.funds, 100);
    EXPECT_TRUE(shop.moves.empty());
}

TEST_F(ShoppingScreenTest, AContainersBackButtonChecksOutAndAnswersOne)
{
    Container(UI::ShoppingGrid::kShelfInventory, {OwnedBook(4, 50, 41)});
    Own({});
    Open(2);
    ChooseFirst();
    movie.Write("SHP_Choice", "-1");
    EXPECT_TRUE(game.questions.empty());
    EXPECT_EQ(shop.moves, (std::vector<std::string>{"take book 77 41"}));
    // The books move at once, but the exit and the code 1 wait for the next update.
    EXPECT_FALSE(screen->ToExit());
    screen->Update();
    EXPECT_TRUE(screen->ToExit());
    EXPECT_EQ(game.codes, (std::vector<int>{1}));
}

} // namespace
