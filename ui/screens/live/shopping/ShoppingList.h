// What the shopping grid shows and moves: an item of a store's stock or of an
// inventory, the ordered lists of them, keyed by (id, price, quality), and
// the cart entries that count the units moved each way until check-out. The
// price rules of the stores live here too, so that the grid and its tests
// read the same ones.
#pragma once

#include "engine/formats/data/ERQuickdata.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class InventoryItem;

namespace UI
{

struct stShoppingParam
{
    short id = 0;
    std::int32_t secondId = 0;
    std::int32_t quality = 0;
    // Per unit, after the discounts; an inventory item's own cost.
    std::int32_t price = 0;
    // Units held; 0 for store stock and placeholders.
    std::int32_t quantity = 0;
    std::u16string name;
    unsigned int icon = 0;
    ERQRow bookData;
    ERQRow ingredient;
    const InventoryItem* inventoryItem = nullptr;
    bool placeholder = false;
    std::vector<short> instanceIds;
    // What the filters read, decoded when the item is listed: the book's
    // object GUID (0 for none) and the ingredient's category (-1 for an
    // item without an ingredient).
    unsigned int bookGuid = 0;
    std::int32_t ingredientCategory = -1;

    bool HasIngredient() const { return ingredientCategory >= 0; }
};

class ShoppingItem : public stShoppingParam
{
public:
    explicit ShoppingItem(const stShoppingParam& param) : stShoppingParam(param) {}

    bool CompareItem(short itemId, std::int32_t itemPrice, std::int32_t itemQuality) const
    {
        return id == itemId && price == itemPrice && quality == itemQuality;
    }
};

struct stShoppingCartItem
{
    // The index, in the list of the action that made the entry, of the item
    // first chosen; the key below is what check-out resolves by.
    std::int32_t listIndex = 0;
    short id = 0;
    std::int32_t price = 0;
    std::int32_t countIn = 0;
    std::int32_t countOut = 0;
    std::int32_t quality = 7;

    bool CompareItemInShoppingCart(short itemId, std::int32_t itemPrice, std::int32_t itemQuality) const
    {
        return id == itemId && price == itemPrice && quality == itemQuality;
    }
    std::int32_t Net() const { return countIn - countOut; }
};

class ShoppingList
{
public:
    using Items = std::vector<std::shared_ptr<ShoppingItem>>;
    static constexpr std::int32_t kDefaultMaxItem = 99999;

    void Add(const stShoppingParam& param) { mItems.push_back(std::make_shared<ShoppingItem>(param)); }
    std::shared_ptr<ShoppingItem> operator[](std::size_t i) const { return i < mItems.size() ? mItems[i] : nullptr; }
    std::size_t Size() const { return mItems.size(); }
    Items::const_iterator Begin() const { return mItems.begin(); }
    Items::const_iterator End() const { return mItems.end(); }
    void Clear() { mItems.clear(); }
    Items::const_iterator FindItem(short id, std::int32_t price, std::int32_t quality) const;
    std::shared_ptr<ShoppingItem> GetItem(short id, std::int32_t price, std::int32_t quality) const;
    // The index of the first item of the key; -1 for none.
    int IndexOf(short id, std::int32_t price, std::int32_t quality) const;
    void SetMaxItem(std::int32_t count) { mMaxItem = count < 0 ? 0 : count; }
    std::int32_t GetMaxItem() const { return mMaxItem; }
    bool IsExceedMaxItem(std::int32_t extra) const
    {
        return static_cast<std::int32_t>(mItems.size()) + extra >= mMaxItem;
    }

private:
    Items mItems;
    std::int32_t mMaxItem = kDefaultMaxItem;
};

// The price rules. A discount is the reward's value when the Tav owns it,
// else 1.
int BookstorePrice(int rowPrice, float bargainerDiscount, float hagglerDiscount);
// The supermarket lists each ingredient twice: at its price with a drawn
// quality, and half as dear again at the best quality.
int SupermarketPrice(int rowPrice, float hagglerDiscount);
int SupermarketBestPrice(int rowPrice, float hagglerDiscount);
constexpr std::int32_t kBestQuality = 6;
// The drawn quality: -2 to 5 from a draw of 0 to 7.
inline std::int32_t SupermarketQualityFromDraw(int draw)
{
    return draw % 8 - 2;
}

// The grid's six filters.
struct stFilterData
{
    char foodKey[64];
    char bookKey[64];
    std::int32_t ingredientCategory;
    std::int32_t bookCategory;
};
constexpr int kFilterCount = 6;
extern const stFilterData kFilterData[kFilterCount];
constexpr int kBookCategoryCount = 5;
// Whether a book object GUID belongs to a book category; false for a
// category outside 0-4.
bool IsBookInCategory(unsigned int guid, int category);

} // namespace UI
