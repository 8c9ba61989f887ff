/*
 * Looks up listed items by their id, price and quality, computes what the stores charge, and holds
 * the tables behind the category filters. The item lookups share one linear search, so they agree
 * on which item a key means. The price functions and the category test keep no state and can be
 * called in any order.
 */
#include "ui/screens/live/shopping/ShoppingList.h"

#include <algorithm>
#include <iterator>

namespace UI
{

// Add does not reject duplicates, so the first match in list order wins. The iterator is good only
// until the list is next changed.
ShoppingList::Items::const_iterator ShoppingList::FindItem(short id, std::int32_t price, std::int32_t quality) const
{
    return std::find_if(mItems.begin(), mItems.end(), [&](const std::shared_ptr<ShoppingItem>& item) {
        return item->CompareItem(id, price, quality);
    });
}

// The returned pointer shares ownership, so the item outlives a Clear of the list.
std::shared_ptr<ShoppingItem> ShoppingList::GetItem(short id, std::int32_t price, std::int32_t quality) const
{
    const auto found = FindItem(id, price, quality);
    return found == mItems.end() ? nullptr : *found;
}

int ShoppingList::IndexOf(short id, std::int32_t price, std::int32_t quality) const
{
    const auto found = FindItem(id, price, quality);
    return found == mItems.end() ? -1 : static_cast<int>(std::distance(mItems.begin(), found));
}

int BookstorePrice(int rowPrice, float bargainerDiscount, float hagglerDiscount)
{
    // One product in single precision, cut toward zero: 100 x 0.75 x 0.85
    // is 63.75 and sells at 63.
    return static_cast<int>(static_cast<float>(rowPrice) * bargainerDiscount * hagglerDiscount);
}

int SupermarketPrice(int rowPrice, float hagglerDiscount)
{
    return static_cast<int>(static_cast<float>(rowPrice) * hagglerDiscount);
}

// The product is cut only once, at the end: 15 at 0.85 gives 19 (19.125), not 18 from 1.5 times
// the already cut 12.
int SupermarketBestPrice(int rowPrice, float hagglerDiscount)
{
    return static_cast<int>(1.5f * (static_cast<float>(rowPrice) * hagglerDiscount));
}

// Category numbers repeat across rows (0 and 1 for books, 0 and 5 for ingredients), so only the
// row index identifies a filter.
const stFilterData kFilterData[kFilterCount] = {
    {"SHP_all", "SHP_all", 0, 0},
    {"SHP_fruits", "SHP_fiction", 1, 0},
    {"SHP_vegetables", "SHP_non_fiction", 3, 1},
    {"SHP_fish", "SHP_semi_fiction", 4, 2},
    {"SHP_meat", "SHP_skills", 2, 3},
    {"B_Misc", "SHP_cooking_recipe", 0, 4},
};

namespace
{

// Indexed by bookCategory; 0xE8CC688C is in sets 3 and 4, so one book can match two filters.
const std::vector<unsigned int> kBookCategories[kBookCategoryCount] = {
    {0xD33E61B1, 0xBE9448E5, 0xC1E0871B, 0xF39BD267, 0x62F74516, 0xDE9932A7},
    {0x56972F4A, 0x6EA2B0E0, 0x53E90B16, 0x4F7D36CC, 0x82348CE6},
    {0x2AC2A94E, 0xCD77A6CE, 0xD5745647, 0xA0E59F03, 0x869A251B},
    {0xC9A0BF4E, 0x2FC520B0, 0xD96C89BC, 0x865FEAA4, 0x362EB557, 0x35082B27, 0x6393BE48, 0xDB08715C, 0xE8CC688C,
     0x4B73EF4C},
    {0xBC6C1DFF, 0xE8CC688C},
};

} // namespace

bool IsBookInCategory(unsigned int guid, int category)
{
    if (category < 0 || category >= kBookCategoryCount)
        return false;
    const std::vector<unsigned int>& set = kBookCategories[category];
    return std::find(set.begin(), set.end(), guid) != set.end();
}

} // namespace UI
