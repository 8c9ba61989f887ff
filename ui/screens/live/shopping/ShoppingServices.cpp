// The shopping grid's game side: the store tables, the Tav's, the shelf's
// and the fridge's inventories, the household's funds and the neighbour
// operations that move items at check-out.
#include "ui/screens/live/shopping/ShoppingGrid.h"

#include "engine/resource/EResourceManager.h"
#include "game/globals/EGlobal.h"
#include "simulation/base/tree/RandomUtil.h"
#include "simulation/life/rewards/PersonLifetimeRewardManager.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/household/InventoryItem.h"
#include "simulation/town/household/InventoryItems.h"
#include "simulation/town/household/InventoryTables.h"
#include "simulation/town/record/Neighbor.h"
#include "ui/core/text/Localization.h"
#include "ui/screens/live/ingame/MovieAnswers.h"
#include "ui/screens/system/dialogs/NewTrcTarget.h"

#include "foundation/text/ELocString.h"

namespace UI
{

namespace
{

// "BooksData": the id byte, the price, the category byte.
constexpr unsigned int kBookIdAt = 4;
// Offsets count bytes from the start of a row. The price is read as a signed 16-bit value, so it
// fills bytes 6 and 7 and the category byte follows at 8.
constexpr unsigned int kBookPriceAt = 6;
constexpr unsigned int kBookCategoryAt = 8;
// Rows of this category are left out of the bookstore's stock. ReadInventory does not filter them,
// so such a book still shows up in an inventory that holds one.
constexpr unsigned int kMiscBooks = 5;
// "Ingredient": id, price, category and the for-sale word (the seventh).
constexpr unsigned int kIngredientIdAt = 0;
constexpr unsigned int kIngredientPriceAt = 2;
constexpr unsigned int kIngredientCategoryAt = 4;
// Read as a 32-bit word: 24 / 4 = 6, which is the seventh word counted from one.
constexpr unsigned int kIngredientForSaleAt = 24;
constexpr int kMoneyUnits = 64;

// Gives an empty string when the token has no name to offer, so callers need no check of their
// own.
std::u16string TokenName(const InventoryTokens& token)
{
    ELocString name;
    return token.GetName(name) ? FromGameText(name.c_str()) : std::u16string();
}

} // namespace

ShoppingGrid::Services::~Services() = default;

// Null when nobody is selected. The queries below accept that null; the check-out operations at
// the end of the class do not.
Neighbor* ShoppingGrid::Services::GetSelectedRecord()
{
    cXPerson* person = _globals.GetSelectedPerson();
    return person ? person->GetNeighbor() : nullptr;
}

bool ShoppingGrid::Services::HasHousehold(Neighbor* tav)
{
    return tav && tav->GetFamily();
}

// Zero stands both for an empty purse and for a missing Tav or household; HasHousehold tells the
// two apart.
std::int32_t ShoppingGrid::Services::GetFunds(Neighbor* tav)
{
    return tav && tav->GetFamily() ? tav->GetFamily()->GetFunds() : 0;
}

// The delta is signed, so a purchase passes a negative amount: funds of 500 and a delta of -120
// set 380. Without a Tav or a household nothing happens.
void ShoppingGrid::Services::ChangeFunds(Neighbor* tav, std::int32_t delta)
{
    if (Family* family = tav ? tav->GetFamily() : nullptr)
        family->SetFunds(family->GetFunds() + delta, tav);
}

// Answers 1.0 when the Tav has no reward manager or does not hold the reward. The custom value is
// looked up by the reward's id alone, so the HasLifetimeReward test is what ties the result to
// this Tav.
float ShoppingGrid::Services::GetRewardDiscount(Neighbor* tav, int reward)
{
    const Simulation::PersonLifetimeRewardManager* rewards = Simulation::GetPersonLifetimeRewardManager(tav);
    if (!rewards || !rewards->HasLifetimeReward(static_cast<unsigned short>(reward)))
        return 1.0f;
    return Simulation::PersonLifetimeRewardManager::GetRewardCustomValue(static_cast<unsigned short>(reward));
}

int ShoppingGrid::Services::DrawQuality()
{
    return Simulation::RandomUtil::GetInt(0, 7);
}

// Appends to the caller's list without clearing it. Each entry keeps its table row, because
// BuyBook hands that row back to the Tav at check-out. A table that cannot be had adds nothing.
void ShoppingGrid::Services::GetBookstoreStock(std::vector<stShoppingParam>& out)
{
    const ERQTable<> rows = InventoryTable(kBooksDataTable, kBooksDataRowSize);
    for (unsigned int i = 0; rows && i < rows.rowCount(); ++i)
    {
        const ERQRow row = rows[i];
        if (row.U8(kBookCategoryAt) == kMiscBooks)
            continue;
        stShoppingParam param;
        param.id = static_cast<short>(row.U8(kBookIdAt));
        param.price = row.I16(kBookPriceAt);
        param.bookData = row;
        param.bookGuid = GetBookGuidFromBookData(row);
        out.push_back(param);
    }
}

// Joins two tables: the ingredient row gives id, price and category, and the token table gives the
// name and icon. Entries are appended, in the order of the ingredient rows.
void ShoppingGrid::Services::GetSupermarketStock(std::vector<stShoppingParam>& out)
{
    const ERQTable<> rows = InventoryTable(kIngredientTable, kIngredientRowSize);
    const ERQTable<> tokens = InventoryTable(kInventoryTokensTable, kInventoryTokensRowSize);
    for (unsigned int i = 0; rows && i < rows.rowCount(); ++i)
    {
        const ERQRow row = rows[i];
        // Only the exact value 1 puts an ingredient on sale; any other value skips the row.
        if (row.I32(kIngredientForSaleAt) != 1)
            continue;
        stShoppingParam param;
        param.id = row.I16(kIngredientIdAt);
        param.price = row.I16(kIngredientPriceAt);
        param.ingredient = row;
        param.ingredientCategory = row.I32(kIngredientCategoryAt);
        // The name and picture are the token's that stands for the
        // ingredient in an inventory.
        for (unsigned int t = 0; tokens && t < tokens.rowCount(); ++t)
        {
            const InventoryTokens token(tokens[t].Image(), tokens[t].Offset());
            // The first token with the ingredient's id wins and ends the search. If none matches,
            // the ingredient is still listed, with the name and icon that a fresh stShoppingParam
            // has.
            if (token.GetIngredientID() != param.id)
                continue;
            param.name = TokenName(token);
            param.icon = token.GetSmallShaderSymbol(false);
            break;
        }
        out.push_back(param);
    }
}

// Picks one of three inventories and copies what the grid needs from each item. False means there
// is no such inventory, and then the output is untouched; an empty inventory still gives true and
// its capacity. Entries are appended, so the caller passes a fresh structure if it wants only this
// inventory.
bool ShoppingGrid::Services::ReadInventory(eInventory which, Neighbor* tav, short objectId, stInventory& out)
{
    InventoryItems* inventory = nullptr;
    if (which == kTavInventory && tav)
        inventory = &tav->GetInventory();
    else if (which == kShelfInventory)
    {
        // Only the shelf is found by object id, and it needs no Tav. The other two inventories
        // come from the Tav and ignore the id.
        cXObject* shelf = cXObject::GetObjectFromID(objectId);
        inventory = shelf ? shelf->GetInventory() : nullptr;
    }
    else if (which == kFridgeInventory && tav && tav->GetFamily())
        inventory = tav->GetFamily()->GetFridgeInventory();
    if (!inventory)
        return false;
    out.capacity = inventory->GetMaxItems();
    for (auto it = inventory->Begin(); it != inventory->End(); ++it)
    {
        const InventoryItem* item = *it;
        stInventoryEntry entry;
        // The entry borrows the item and does not own it, so the pointer is good only while the
        // inventory keeps that item.
        entry.item = item;
        entry.instanceId = item->GetInstanceID();
        entry.guid = static_cast<unsigned int>(item->GetGuid());
        entry.cost = item->GetCost();
        entry.isBook = item->IsBook();
        entry.isIngredient = item->IsIngredient();
        if (entry.isBook)
        {
            // A book item carries its book id in attribute 0 and its category in attribute 1; the
            // full row is then looked up by the id.
            entry.bookId = item->GetAttribute(0);
            entry.bookCategory = item->GetAttribute(1);
            entry.bookData = GetBookDataFromID(entry.bookId);
            // Records whether the id led to a table row, so that users of the entry can test a
            // flag before they read bookData.
            entry.hasBookData = entry.bookData.IsValid();
        }
        if (entry.isIngredient)
        {
            entry.tokenId = static_cast<short>(item->GetID());
            entry.count = item->GetCount();
            entry.quality = item->GetQuality();
            entry.ingredient = item->GetIngredientToken();
            // The column is the one GetSupermarketStock reads, so categories of owned and sold
            // ingredients compare directly. An item without a valid ingredient row gets -1 instead
            // of a read from an invalid row.
            entry.ingredientCategory = entry.ingredient.IsValid() ? entry.ingredient.I32(kIngredientCategoryAt) : -1;
            entry.name = TokenName(item->GetTokenRow());
            entry.icon = item->GetTokenRow().GetSmallShaderSymbol(false);
        }
        out.items.push_back(entry);
    }
    return true;
}

// The lock is the object's attribute 1 holding exactly 1. An id that finds no object counts as not
// locked.
bool ShoppingGrid::Services::IsShelfLocked(short objectId)
{
    cXObject* shelf = cXObject::GetObjectFromID(objectId);
    return shelf && shelf->GetAttr(1) == 1;
}

std::u16string ShoppingGrid::Services::GetUIString(const char* key)
{
    return FromGameText(_globals.GetNewUIString(key, true).c_str());
}

std::u16string ShoppingGrid::Services::GetDataString(const char* key)
{
    return FromGameText(localization::GetLocalizedString(key));
}

std::u16string ShoppingGrid::Services::GetFullName(Neighbor* tav)
{
    return tav && tav->GetSelector() ? tav->GetSelector()->GetUserFullName() : std::u16string();
}

// The text is shown as given, while the button argument is a string key that is looked up here.
void ShoppingGrid::Services::ShowMessage(const std::u16string& text, const char* button)
{
    const std::u16string label = GetUIString(button);
    std::vector<unsigned short> wide(text.begin(), text.end());
    // The range copy leaves out the terminator, and the dialog takes bare pointers, so a zero is
    // added by hand. Both vectors live until SpawnDialog has returned.
    wide.push_back(0);
    std::vector<unsigned short> buttonText(label.begin(), label.end());
    buttonText.push_back(0);
    stTRCParams request;
    request.buttonCount = 1;
    request.text = wide.data();
    request.button0Text = buttonText.data();
    request.callerScreen = static_cast<UIScreenID>(kScreen);
    NewTrcTarget::GetSingleton().SpawnDialog(request);
}

unsigned int ShoppingGrid::Services::GetPictureId(const char* name)
{
    return EResourceManager::CalcId(name);
}

std::u16string ShoppingGrid::Services::MoneyText(std::int32_t amount)
{
    // The size is in 16-bit units, not bytes, and the buffer starts zeroed, so it reads as an
    // empty string until it is filled.
    unsigned short text[kMoneyUnits] = {};
    UIObjectBase::makeMoneyString(amount, text, kMoneyUnits, true);
    return FromGameText(text);
}

// This and the operations below pass the grid's item on to the Tav without testing it, so the Tav
// must not be null.
void ShoppingGrid::Services::BuyBook(Neighbor* tav, const ShoppingItem& item)
{
    tav->BuyBook(item.bookData, item.price);
}

void ShoppingGrid::Services::TakeOutBookFromBookshelf(Neighbor* tav, short objectId, short instanceId)
{
    tav->TakeOutBookFromBookshelf(objectId, instanceId);
}

// Count and price are handed over separately; nothing is multiplied here. The item holds its
// quality as a plain number, hence the cast.
void ShoppingGrid::Services::BuyIngredient(Neighbor* tav, const ShoppingItem& item, std::int32_t count)
{
    tav->BuyIngredient(item.ingredient, count, item.price, static_cast<eToken_Quality>(item.quality));
}

// Extra items are bought by secondId, not by the id that the ingredient operations use, and their
// quality stays a plain number.
void ShoppingGrid::Services::BuySupermarketExtraItem(Neighbor* tav, const ShoppingItem& item)
{
    tav->BuySupermarketExtraItem(item.secondId, item.quality, item.price);
}

// The fridge is asked by id and quality, not by instance, so units of two qualities take two
// calls.
void ShoppingGrid::Services::TakeOutIngredientFromFridge(Neighbor* tav, const ShoppingItem& item, std::int32_t count)
{
    tav->TakeOutIngredientFromFridge(item.id, count, static_cast<eToken_Quality>(item.quality));
}

void ShoppingGrid::Services::SellInventoryItemByInstanceID(Neighbor* tav, short instanceId)
{
    tav->SellInventoryItemByInstanceID(instanceId);
}

void ShoppingGrid::Services::PutBookIntoBookshelf(Neighbor* tav, short objectId, short instanceId)
{
    tav->PutBookIntoBookshelf(objectId, instanceId);
}

// Works on the inventory item itself, so the pointer in the grid's item must still be valid when
// check-out gets here.
void ShoppingGrid::Services::SellIngredient(Neighbor* tav, const ShoppingItem& item)
{
    tav->SellIngredient(item.inventoryItem);
}

// Needs both the item to move and the id and quality to store it under.
void ShoppingGrid::Services::PutIngredientIntoFridge(Neighbor* tav, const ShoppingItem& item)
{
    tav->PutIngredientIntoFridge(item.inventoryItem, item.id, static_cast<eToken_Quality>(item.quality));
}

} // namespace UI
