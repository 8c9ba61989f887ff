// The shopping grid over a fake shop: the stores' prices, what the funds
// allow, the cart's counts each way, check-out by key against the funds as
// they stand, the containers' placeholders and tab check-outs, filters, the
// full inventory.
#include "simulation/town/household/FamilyImpl.h"
#include "tests/ui/screens/live/shopping/ShoppingFixture.h"

#include <memory>

namespace
{

using namespace shoptest;

// Plays the screen around one grid: opens it on a shop or container, switches tabs and presses
// items by their position on the page. Results are read from the grid's lists and cart, from the
// movie variables and from the moves the fake shop noted.
class GridTest : public ShopTest
{
protected:
    Grid& Open(unsigned int kind, short objectId = 0)
    {
        // The old grid goes first: its clean-up takes the movie names the
        // new one installs.
        grid.reset();
        grid = std::make_unique<Grid>();
        // Kind, object and action are set before OnLoad, which builds the lists from them. Stock,
        // discounts and inventories must therefore be in place before Open is called.
        grid->SetShoppingType(kind);
        grid->SetShoppingObjectID(objectId);
        grid->SetAction(Grid::kIncoming);
        grid->OnLoad();
        return *grid;
    }
    // Leaves the tab for another, as the screen's layout does.
    void Tab(unsigned int action)
    {
        // OnExit runs while the old action is still set, since a container checks out there.
        // OnLoad then reads the inventories again for the new tab. The grid itself stays the same,
        // so a store's cart survives.
        grid->OnExit();
        grid->SetAction(action);
        grid->OnLoad();
    }
    // Movie names carry the page buffer's id rather than the position on the page, so button names
    // and variable names both go through this lookup.
    std::string Slot(unsigned int position) { return std::to_string(grid->GetPageBufferId(position)); }
    void Choose(unsigned int position) { grid->OnButtonSelect(("shopping_" + Slot(position)).c_str()); }
    std::string SlotVar(const char* prefix, unsigned int position) { return Var(prefix + Slot(position)); }
    // Returns a reference into the grid's cart, so its fields must be read before a check-out
    // empties the cart.
    const UI::stShoppingCartItem& OnlyEntry()
    {
        EXPECT_EQ(grid->GetCart().size(), 1u);
        return grid->GetCart().front();
    }

    std::unique_ptr<Grid> grid;
};

TEST_F(GridTest, TheBookstoreTakesBothRewardsOffTheRowPriceAndCutsTheRest)
{
    struct PriceCase
    {
        std::map<int, float> rewards;
        int price;
    };
    const PriceCase cases[] = {
        {{}, 100},
        {{{11, 0.85f}}, 85},
        {{{10, 0.75f}}, 75},
        {{{10, 0.75f}, {11, 0.85f}}, 63},
    };
    shop.books = {Stock(1, 100)};
    for (const PriceCase& c : cases)
    {
        shop.discounts = c.rewards;
        Open(Grid::kBookstore);
        ASSERT_EQ(grid->GetSourceList().Size(), 1u);
        EXPECT_EQ(grid->GetSourceList()[0]->price, c.price) << c.rewards.size() << " rewards";
        EXPECT_EQ(grid->GetSourceList()[0]->quality, 0);
    }
}

TEST_F(GridTest, TheSupermarketListsEachRowAtADrawnQualityAndHalfAsDearAgainAtTheBest)
{
    shop.food = {Stock(5, 10, 1), Stock(6, 7, 2)};
    // The listed quality is the draw less 2, so these two draws give -2 and 5.
    shop.draws = {0, 7};
    Open(Grid::kSupermarket);
    const UI::ShoppingList& stock = grid->GetSourceList();
    ASSERT_EQ(stock.Size(), 4u);
    struct Listed
    {
        short id;
        int price;
        int quality;
    };
    // Each row appears twice, first at its drawn quality and then at quality 6 for one and a half
    // times the price. The fraction is cut: 7 * 1.5 is 10.5, listed as 10.
    const Listed expected[] = {{5, 10, -2}, {5, 15, 6}, {6, 7, 5}, {6, 10, 6}};
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(stock[i]->id, expected[i].id) << i;
        EXPECT_EQ(stock[i]->price, expected[i].price) << i;
        EXPECT_EQ(stock[i]->quality, expected[i].quality) << i;
    }
    // A poor item shows the lowest step; a slot without an item shows none.
    EXPECT_EQ(SlotVar("SHP_quality_", 0), "1");
    EXPECT_EQ(SlotVar("SHP_quality_", 1), "3");
    EXPECT_EQ(SlotVar("SHP_quality_", 7), "0") << "the page's empty slot";
}

TEST_F(GridTest, APurchaseTheFundsDoNotCoverIsRefusedUntilASaleMakesRoom)
{
    shop.funds = 100;
    // Each food takes two places in the list, so position 0 is item 1 at 90 and position 2 is item
    // 2 at 20.
    shop.food = {Stock(1, 90, 1), Stock(2, 20, 1)};
    Own({OwnedFood(3, 15, 0, 1, 7)});
    Open(Grid::kSupermarket);
    Choose(0);
    EXPECT_EQ(grid->GetStatus().total, 90);
    // The cart already holds 90, and 90 + 20 would pass the funds of 100. The flag goes to 0 and
    // the press that follows adds nothing.
    EXPECT_EQ(SlotVar("SHP_shoppingEnoughMoney_", 2), "0");
    Choose(2);
    EXPECT_EQ(grid->GetStatus().total, 90);
    ASSERT_EQ(grid->GetCart().size(), 1u);

    Tab(Grid::kOutgoing);
    EXPECT_EQ(grid->GetStatus().total, 90) << "the cart carries over between a store's tabs";
    Choose(0);
    // A sale counts against the total at once: 90 - 15 is 75.
    EXPECT_EQ(grid->GetStatus().total, 75);
    // The right quantity is the Tav's side and the left one the store's, on either tab; the single
    // unit has moved across.
    EXPECT_EQ(SlotVar("SHP_rightQuantity_", 0), "0");
    EXPECT_EQ(SlotVar("SHP_leftQuantity_", 0), "1");

    Tab(Grid::kIncoming);
    EXPECT_EQ(SlotVar("SHP_shoppingEnoughMoney_", 2), "1");
    // Now 75 + 20 is 95, which the funds cover. The funds shown stay at $100 because nothing is
    // paid before check-out.
    Choose(2);
    EXPECT_EQ(grid->GetStatus().total, 95);
    EXPECT_EQ(Var("SHP_total"), "$95");
    EXPECT_EQ(Var("SHP_funds"), "$100");
}

TEST_F(GridTest, BuyingTwoAndSellingOneOfAKeyBuysOneAndTakesThePriceFromTheFundsAsTheyAreThen)
{
    shop.funds = 200;
    shop.books = {Stock(4, 50)};
    // The owned copy matches the stocked book in id and price, so buying and selling it meet in
    // one cart entry.
    Own({OwnedBook(4, 50, 31)});
    Open(Grid::kBookstore);
    Choose(0);
    Choose(0);
    Tab(Grid::kOutgoing);
    Choose(0);
    const UI::stShoppingCartItem& entry = OnlyEntry();
    EXPECT_EQ(entry.countIn, 2);
    EXPECT_EQ(entry.countOut, 1);
    // Two bought and one sold at 50 each: 100 - 50.
    EXPECT_EQ(grid->GetStatus().total, 50);

    // A salary paid while the screen is open.
    shop.funds = 300;
    // Leaving a store's tab does not check out, so the cart is still full when validate is
    // pressed.
    Tab(Grid::kDone);
    grid->OnButtonSelect("validate");
    // Only the net count moves: 2 in and 1 out become one purchase, and the owned copy 31 is not
    // sold.
    EXPECT_EQ(shop.moves, (std::vector<std::string>{"buy book 4 50"}));
    // The 50 comes off the 300 held at check-out, not off the 200 held when the screen opened.
    EXPECT_EQ(shop.funds, 250);
    EXPECT_TRUE(grid->ToExit());
    EXPECT_EQ(grid->GetStatus().status, Grid::kStatusCheckedOut);
    EXPECT_TRUE(grid->GetCart().empty());
}

// A cart entry keeps the index from the list it was first chosen in, but the net move may go the
// other way. X sits at 0 in the store and at 1 with the Tav, so reusing the index in the wrong
// list would buy Z or sell W.
TEST_F(GridTest, AnEntryMovesTheItemOfItsKeyWhereverTheKeySitsInTheOtherList)
{
    // The store lists X then Z; the Tav holds W then X, all at one price.
    struct MoveCase
    {
        const char* what;
        int buys;
        int sells;
        bool sellFirst;
        std::vector<std::string> moves;
        int funds;
    };
    // The equal prices mean the funds would come out the same for a wrong item; the noted moves
    // are what tell the items apart. In the second case the Tav can sell two because it holds one
    // copy and has one more in the cart.
    const MoveCase cases[] = {
        {"sold first, bought on net", 2, 1, true, {"buy book 4 50"}, 50},
        {"bought first, sold on net", 1, 2, false, {"sell 31"}, 150},
    };
    for (const MoveCase& c : cases)
    {
        shop.funds = 100;
        shop.moves.clear();
        shop.books = {Stock(4, 50), Stock(6, 50)};
        Own({OwnedBook(9, 50, 30), OwnedBook(4, 50, 31)});
        Open(Grid::kBookstore);
        auto buy = [&] {
            for (int i = 0; i < c.buys; ++i)
                Choose(0);
        };
        auto sell = [&] {
            for (int i = 0; i < c.sells; ++i)
                Choose(1);
        };
        if (c.sellFirst)
        {
            Tab(Grid::kOutgoing);
            sell();
            Tab(Grid::kIncoming);
            buy();
        }
        else
        {
            buy();
            Tab(Grid::kOutgoing);
            sell();
        }
        // The index comes from the first press: 1 in the Tav's list when selling came first, 0 in
        // the store's list otherwise.
        EXPECT_EQ(OnlyEntry().listIndex, c.sellFirst ? 1 : 0) << c.what;
        grid->OnButtonSelect("validate");
        EXPECT_EQ(shop.moves, c.moves) << c.what;
        EXPECT_EQ(shop.funds, c.funds) << c.what;
    }
}

TEST_F(GridTest, NoTavCannotSellMoreThanItHolds)
{
    Own({OwnedFood(3, 15, 0, 2, 7)});
    shop.funds = 10;
    Open(Grid::kSupermarket);
    Tab(Grid::kOutgoing);
    // The stack holds two units, so the third press is refused.
    for (int i = 0; i < 3; ++i)
        Choose(0);
    EXPECT_EQ(OnlyEntry().countOut, 2);
    EXPECT_EQ(grid->GetStatus().total, -30);
    grid->OnButtonSelect("validate");
    // Ingredients are sold one call per unit, whereas taking food from a fridge passes the count
    // in a single call.
    EXPECT_EQ(shop.moves, (std::vector<std::string>{"sell food 3", "sell food 3"}));
    // The total of -30 is taken from the funds, so 10 becomes 40.
    EXPECT_EQ(shop.funds, 40) << "selling more than buying raises the funds";
}

TEST_F(GridTest, TheBookshelfTakesOutIntoAPlaceholderAndMovesAsTheTavLeavesTheTab)
{
    Container(Grid::kShelfInventory, {OwnedBook(4, 50, 41), OwnedBook(4, 50, 42)});
    Own({});
    Open(Grid::kBookshelf, 77);
    ASSERT_EQ(grid->GetSourceList().Size(), 1u) << "two copies of one key are one item";
    EXPECT_EQ(grid->GetSourceList()[0]->quantity, 2);
    EXPECT_EQ(SlotVar("SHP_leftQuantity_", 0), "2");
    Choose(0);
    ASSERT_EQ(grid->GetInventoryList().Size(), 1u);
    EXPECT_TRUE(grid->GetInventoryList()[0]->placeholder);
    EXPECT_EQ(grid->GetInventoryList()[0]->quantity, 0);
    EXPECT_EQ(SlotVar("SHP_rightQuantity_", 0), "1");
    EXPECT_EQ(SlotVar("SHP_leftQuantity_", 0), "1");
    EXPECT_EQ(SlotVar("SHP_shoppingEnoughMoney_", 0), "1") << "no money moves at a container";

    // The next tab reads both inventories afresh, as the moves left them.
    Container(Grid::kShelfInventory, {OwnedBook(4, 50, 42)});
    Own({OwnedBook(4, 50, 41)});
    // OnExit inside Tab sends the move and OnLoad then reads the inventories, so their new
    // contents have to be set before this call.
    Tab(Grid::kOutgoing);
    // The line names the shelf object 77 and then instance 41, the first of the two copies.
    EXPECT_EQ(shop.moves, (std::vector<std::string>{"take book 77 41"}));
    EXPECT_TRUE(grid->GetCart().empty());
    EXPECT_EQ(grid->GetInventoryList().Size(), 1u);
    EXPECT_FALSE(grid->GetInventoryList()[0]->placeholder);
    // A check-out caused by changing tabs leaves the screen open.
    EXPECT_FALSE(grid->ToExit());
}

TEST_F(GridTest, AContainersBackButtonChecksOutAndCloses)
{
    Container(Grid::kFridgeInventory, {OwnedFood(3, 15, 2, 4, 7)});
    Own({});
    Open(Grid::kFridge);
    Choose(0);
    Choose(0);
    grid->OnButtonSelect("-1");
    // Item 3, two units, quality 2: both presses are sent as one move.
    EXPECT_EQ(shop.moves, (std::vector<std::string>{"take food 3 2 2"}));
    EXPECT_TRUE(grid->ToExit());

    // At a store the same button is the screen's question: nothing here.
    shop.moves.clear();
    shop.funds = 100;
    shop.books = {Stock(4, 50)};
    Open(Grid::kBookstore);
    Choose(0);
    grid->OnButtonSelect("-1");
    EXPECT_TRUE(shop.moves.empty());
    EXPECT_FALSE(grid->ToExit());
}

TEST_F(GridTest, AShelfInUseTakesNothingIn)
{
    Container(Grid::kShelfInventory, {});
    Own({OwnedBook(4, 50, 41)});
    // The shelf itself has room, so the refusal can come only from the lock.
    shop.shelfLocked = true;
    Open(Grid::kBookshelf, 77);
    Tab(Grid::kOutgoing);
    Choose(0);
    EXPECT_TRUE(grid->GetCart().empty());
}

TEST_F(GridTest, FiltersShowTheirCategoryAndItemsWithoutOneOnlyUnderAll)
{
    struct FilterCase
    {
        unsigned int kind;
        const char* filter;
        std::string total;
    };
    // Food: categories 0, 1 and 3, and one owned item without an
    // ingredient. Books: one of category 0 (filter 1), one of category 4
    // (filter 5), one outside every set.
    const FilterCase cases[] = {
        {Grid::kFridge, "filter_0", "4"},    {Grid::kFridge, "filter_5", "1"},    {Grid::kFridge, "filter_1", "1"},
        {Grid::kFridge, "filter_2", "1"},    {Grid::kFridge, "filter_4", "0"},    {Grid::kFridge, "filter_9", "1"},
        {Grid::kBookshelf, "filter_0", "3"}, {Grid::kBookshelf, "filter_1", "1"}, {Grid::kBookshelf, "filter_5", "1"},
        {Grid::kBookshelf, "filter_3", "0"},
    };
    // Every row opens a fresh grid, so no filter carries over from the row before.
    for (const FilterCase& c : cases)
    {
        // Distinct ids keep the four foods from merging into one item. The last has category -1
        // and counts toward the 4 under filter_0.
        Container(Grid::kFridgeInventory, {OwnedFood(1, 5, 0, 1, 1, 0), OwnedFood(2, 5, 0, 1, 2, 1),
                                           OwnedFood(3, 5, 0, 1, 3, 3), OwnedFood(4, 5, 0, 1, 4, -1)});
        Container(Grid::kShelfInventory,
                  {OwnedBook(1, 5, 1, 0xD33E61B1), OwnedBook(2, 5, 2, 0xBC6C1DFF), OwnedBook(3, 5, 3, 0x1234)});
        Own({});
        Open(c.kind);
        // Filters respond to highlighting, not to a press, and the total then counts the items
        // that pass.
        grid->OnHighlight(c.filter);
        EXPECT_EQ(Var("SHP_totalNumber"), c.total) << c.kind << " " << c.filter;
    }
}

TEST_F(GridTest, AFullInventoryShowsItsWindowWithTheTavsNameAndBuysNothing)
{
    shop.funds = 100;
    shop.books = {Stock(4, 10)};
    // One item at capacity 1 fills the inventory. The book costs 10 of 100, so money is not what
    // stops the purchase.
    Own({OwnedBook(9, 5, 30)}, 1);
    Open(Grid::kBookstore);
    Choose(0);
    EXPECT_EQ(shop.messages, (std::vector<std::string>{"Ada Vale has no room. Ada Vale [DEF_continue]"}));
    EXPECT_TRUE(grid->GetCart().empty());
    EXPECT_EQ(grid->GetStatus().total, 0);
}

TEST_F(GridTest, WithoutATavThereAreNoFundsNoInventoryAndCheckOutMovesNothing)
{
    // The funds and the owned book are set all the same, which shows that the grid ignores them
    // when no Tav is selected.
    shop.tav = false;
    shop.funds = 500;
    shop.books = {Stock(4, 10)};
    Own({OwnedBook(9, 5, 30)});
    Open(Grid::kBookstore);
    EXPECT_EQ(grid->GetStatus().funds, 0);
    EXPECT_EQ(grid->GetInventoryList().Size(), 0u);
    Choose(0);
    grid->OnButtonSelect("validate");
    EXPECT_TRUE(shop.moves.empty());
    EXPECT_EQ(shop.funds, 500);
}

TEST_F(GridTest, TheTitleAndItemTextsNameThePlaceTheTabTheFilterAndThePrice)
{
    shop.funds = 100;
    shop.books = {Stock(4, 10)};
    Own({});
    Open(Grid::kBookstore);
    grid->SetActionTitle(u"Buy");
    grid->OnHighlight("filter_2");
    // The parts run place, action, filter, with the colour on the last one. The fake puts
    // interface keys in angle brackets, so looked-up texts stand out from the given title.
    EXPECT_EQ(Narrow(grid->GetTitle()), "<SHP_shopping> | Buy | <COLOR_FFFFFFFF><SHP_non_fiction>");
    EXPECT_EQ(Narrow(grid->GetItemText(*grid->GetSourceList()[0])), "<COLOR_FF2F6DCC>$10 item4");
    grid->SetAction(Grid::kDone);
    // On the last tab the filter drops out and the colour moves to the action, which is now the
    // last part.
    EXPECT_EQ(Narrow(grid->GetTitle()), "<SHP_shopping> | <COLOR_FFFFFFFF>Buy");
}

} // namespace

namespace
{

// Uses the Services base class itself in place of the fake, so its own default methods are tested
// against a real family and neighbour.
TEST(ShoppingGameSide, TheTotalIsTakenFromTheHouseholdsFundsAsTheyStand)
{
    FamilyImpl family{7};
    Neighbor tav;
    tav.SetFamily(&family);
    family.SetFunds(100, &tav);
    UI::ShoppingGrid::Services game;
    EXPECT_TRUE(game.HasHousehold(&tav));
    EXPECT_EQ(game.GetFunds(&tav), 100);
    // A salary while the screen is open, then a check-out of 30.
    family.SetFunds(180, &tav);
    game.ChangeFunds(&tav, -30);
    // The delta applies to the current 180, giving 150; working from the 100 read earlier would
    // have lost the salary.
    EXPECT_EQ(family.GetFunds(), 150);
    tav.SetFamily(nullptr);
    EXPECT_FALSE(game.HasHousehold(&tav));
    EXPECT_EQ(game.GetFunds(&tav), 0);
    // Without a family the change has nowhere to go: it is ignored, and the former household keeps
    // its 150.
    game.ChangeFunds(&tav, -30);
    EXPECT_EQ(family.GetFunds(), 150);
}

} // namespace
