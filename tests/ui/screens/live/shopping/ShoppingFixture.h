// A shop whose stock, inventories, funds and rewards the test sets, and
// which notes every move check-out asks of the neighbour.
#pragma once

#include "simulation/town/record/Neighbor.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "ui/core/base/UIRouter.h"
#include "ui/screens/live/shopping/ShoppingGrid.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace shoptest
{

using Grid = UI::ShoppingGrid;

// Converts unit by unit with no encoding step, so it suits ASCII text only, which is all the
// fixtures use.
inline std::string Narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

inline std::u16string Widen(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// The icon and name are derived from the id: id 4 gives icon 104 and "item4". The defaults leave
// the row without an ingredient category or a book guid.
inline UI::stShoppingParam Stock(short id, int price, int category = -1, unsigned int guid = 0)
{
    UI::stShoppingParam row;
    row.id = id;
    row.price = price;
    row.icon = 100u + static_cast<unsigned int>(id);
    row.ingredientCategory = category;
    row.bookGuid = guid;
    row.name = Widen("item" + std::to_string(id));
    return row;
}

// The instance id tells copies of one book apart. Two entries with the same book id and cost but
// different instance ids are two copies of one item, and the moves noted at check-out name the
// instance.
inline Grid::stInventoryEntry OwnedBook(short bookId, int cost, short instanceId, unsigned int guid = 0)
{
    Grid::stInventoryEntry entry;
    entry.isBook = true;
    entry.bookId = bookId;
    entry.cost = cost;
    entry.instanceId = instanceId;
    entry.hasBookData = true;
    entry.guid = guid;
    entry.icon = 100u + static_cast<unsigned int>(bookId);
    entry.name = Widen("book" + std::to_string(bookId));
    return entry;
}

// One entry can stand for several units through its count, unlike a book, where each copy is its
// own entry. The category defaults to 1, so a test of filters or of items without an ingredient
// passes its own.
inline Grid::stInventoryEntry OwnedFood(short tokenId, int cost, int quality, int count, short instanceId,
                                        int category = 1)
{
    Grid::stInventoryEntry entry;
    entry.isIngredient = true;
    entry.tokenId = tokenId;
    entry.cost = cost;
    entry.quality = quality;
    entry.count = count;
    entry.instanceId = instanceId;
    entry.ingredientCategory = category;
    entry.icon = 100u + static_cast<unsigned int>(tokenId);
    return entry;
}

// Answers the grid from plain fields and writes down what it is asked to do. Buying, selling and
// moving leave the inventories as they are, so a test that loads the grid again after a move must
// set the new contents itself. Only ChangeFunds alters the funds.
struct FakeShop : Grid::Services
{
    // Clearing tav makes the selection null, which is how a test plays a screen without a Tav.
    Neighbor* GetSelectedRecord() override { return tav ? &record : nullptr; }
    bool HasHousehold(Neighbor*) override { return household; }
    std::int32_t GetFunds(Neighbor*) override { return funds; }
    // The delta is signed: a purchase passes a negative amount and a sale a positive one.
    void ChangeFunds(Neighbor*, std::int32_t delta) override { funds += delta; }
    float GetRewardDiscount(Neighbor*, int reward) override
    {
        const auto found = discounts.find(reward);
        // The discount is a factor on the price, so a reward that is not held gives 1 and leaves
        // the price alone.
        return found == discounts.end() ? 1.0f : found->second;
    }
    int DrawQuality() override
    {
        // Draws are handed out in the order the test queued them. With none queued the answer is
        // 2, which keeps tests that don't care about quality repeatable.
        if (draws.empty())
            return 2;
        const int draw = draws.front();
        draws.pop_front();
        return draw;
    }
    void GetBookstoreStock(std::vector<UI::stShoppingParam>& out) override { out = books; }
    void GetSupermarketStock(std::vector<UI::stShoppingParam>& out) override { out = food; }
    bool ReadInventory(Grid::eInventory which, Neighbor*, short, Grid::stInventory& out) override
    {
        const auto found = inventories.find(which);
        // An inventory the test never set reports failure and leaves the output untouched, which
        // differs from one set to an empty list.
        if (found == inventories.end())
            return false;
        out = found->second;
        return true;
    }
    bool IsShelfLocked(short) override { return shelfLocked; }
    std::u16string GetUIString(const char* key) override { return Widen(std::string("<") + key + ">"); }
    // The placeholder appears twice so that a test can tell whether every occurrence is replaced
    // by the name.
    std::u16string GetDataString(const char*) override { return u"$Neighbor has no room. $Neighbor"; }
    std::u16string GetFullName(Neighbor*) override { return u"Ada Vale"; }
    void ShowMessage(const std::u16string& text, const char* button) override
    {
        // Text and button key are joined into one string, so a single comparison covers both.
        messages.push_back(Narrow(text) + " [" + button + "]");
    }
    unsigned int GetPictureId(const char*) override { return kCartPicture; }
    std::u16string MoneyText(std::int32_t amount) override { return Widen("$" + std::to_string(amount)); }

    void BuyBook(Neighbor*, const UI::ShoppingItem& item) override { Note("buy book", item.id, item.price); }
    void TakeOutBookFromBookshelf(Neighbor*, short objectId, short instanceId) override
    {
        Note("take book", objectId, instanceId);
    }
    // Food is noted as id, count, quality, so "buy food 3 2 5" would be two units of item 3 at
    // quality 5.
    void BuyIngredient(Neighbor*, const UI::ShoppingItem& item, std::int32_t count) override
    {
        Note("buy food", item.id, count, item.quality);
    }
    void BuySupermarketExtraItem(Neighbor*, const UI::ShoppingItem& item) override { Note("buy extra", item.id); }
    void TakeOutIngredientFromFridge(Neighbor*, const UI::ShoppingItem& item, std::int32_t count) override
    {
        Note("take food", item.id, count, item.quality);
    }
    void SellInventoryItemByInstanceID(Neighbor*, short instanceId) override { Note("sell", instanceId); }
    void PutBookIntoBookshelf(Neighbor*, short objectId, short instanceId) override
    {
        Note("put book", objectId, instanceId);
    }
    void SellIngredient(Neighbor*, const UI::ShoppingItem& item) override { Note("sell food", item.id); }
    void PutIngredientIntoFridge(Neighbor*, const UI::ShoppingItem& item) override
    {
        Note("put food", item.id, item.quality);
    }

    // Builds one line from the verb and any number of integers. The fold over the comma operator
    // appends them from left to right, so Note("take book", 77, 41) gives "take book 77 41".
    template <class... Values>
    void Note(const char* what, Values... values)
    {
        std::string line = what;
        ((line += " " + std::to_string(values)), ...);
        moves.push_back(line);
    }

    static constexpr unsigned int kCartPicture = 9999;
    bool tav = true;
    bool household = true;
    std::int32_t funds = 0;
    std::map<int, float> discounts;
    std::deque<int> draws;
    std::vector<UI::stShoppingParam> books;
    std::vector<UI::stShoppingParam> food;
    std::map<Grid::eInventory, Grid::stInventory> inventories;
    bool shelfLocked = false;
    Neighbor record;
    std::vector<std::string> messages;
    std::vector<std::string> moves;
};

// Installs the fake for all grids, since the services are static. A grid owned by a derived
// fixture is destroyed before this destructor clears the pointer, so its clean-up still finds the
// services, the router and the shop.
class ShopTest : public testing::Test
{
protected:
    ShopTest() { Grid::SetServices(&shop); }
    ~ShopTest() override { Grid::SetServices(nullptr); }

    // Replaces the Tav's whole inventory rather than adding to it. The default capacity leaves
    // room; a test of a full inventory passes a small one.
    void Own(std::vector<Grid::stInventoryEntry> items, int capacity = 20)
    {
        shop.inventories[Grid::kTavInventory] = {std::move(items), capacity};
    }
    void Container(Grid::eInventory which, std::vector<Grid::stInventoryEntry> items, int capacity = 20)
    {
        shop.inventories[which] = {std::move(items), capacity};
    }
    // A variable that is not installed reads as "(none)", which keeps it apart from one that holds
    // an empty string.
    std::string Var(const std::string& name) { return movie.Read(name.c_str()).value_or("(none)"); }

    RecordingUIHost host;
    UIRouter router;
    MovieSide movie{router};
    FakeShop shop;
};

} // namespace shoptest
