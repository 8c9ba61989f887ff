// What a person knows and carries: recipes and compositions learned as the
// skills grow, reading progress of books, and the moves of items between the
// person's own inventory, the household's fridge, bookshelves and shops.
#include "simulation/objects/catalog/NamedTableViews.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/InteractionHooks.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/household/InventoryTables.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/HouseholdServices.h"
#include "simulation/town/services/LifeServices.h"

#include <algorithm>

// The count of skill books, filled by GetNbSkillBookAvailable on first use and shared by all
// persons. Zero doubles as the mark that it has not been counted.
int Neighbor::sNbSkillBooks = 0;

namespace
{
// Wish notifications.
constexpr unsigned short kLearnedRecipe = 0x4CF2;
constexpr unsigned short kLearnedAllRecipes = 0x4107;
constexpr unsigned short kLearnedComposition = 0xA587;
constexpr unsigned short kBoughtBook = 0x6C37;
constexpr unsigned short kBoughtKindOneBook = 0x8DFB;
constexpr unsigned short kBoughtKindThreeBook = 0x228A;
constexpr unsigned short kBoughtCareerIngredient = 0xA32A;
constexpr unsigned short kBoughtIngredient = 0xB35B;
constexpr unsigned short kStartedSwimming = 0x506B;
constexpr int kEventStartedSwimming = 194;

constexpr int kCookingSkill = 2;
constexpr int kMusicSkill = 5;
constexpr int kSkillBookType = 1;
constexpr int kTownProgressionAllSkillBooks = 3;
// The item data field in which the buying methods leave the price paid.
constexpr int kPriceField = 41;
constexpr int kHandEntry = 27;
constexpr int kHandPriority = 100;
// Object data: the category that slot and room rules test.
constexpr int kFieldObjectCategory = 59;
// Where an "Ingredient" row keeps the career it belongs to.
constexpr unsigned int kIngredientCareerAt = 8;
constexpr int kIngredientCareer = 4;

// "BooksData" fields.
constexpr unsigned int kBookIdAt = 4;
constexpr unsigned int kBookKindAt = 8;
constexpr unsigned int kBookObjectTypeAt = 9;
constexpr unsigned int kBookWishValueAt = 10;

// "CompositionsData" fields.
constexpr unsigned int kCompositionMarkerAt = 5;
constexpr unsigned int kCompositionLevelAt = 6;

// "InventoryTokens" fields.
constexpr unsigned int kTokenKindAt = 12;
constexpr unsigned int kTokenIngredientAt = 14;

ERQRow FindBookRow(short id)
{
    const ERQTable<> books = InventoryTable(kBooksDataTable, kBooksDataRowSize);
    // Searches by the id stored in the row, not by row position. The stored id is one byte, so an
    // id above 255 or below 0 finds nothing and gives an empty row.
    for (unsigned int i = 0; i < books.rowCount(); ++i)
        if (books[i].U8(kBookIdAt) == static_cast<unsigned short>(id))
            return books[i];
    return ERQRow();
}

// Null when the person has no family, so callers must test the result before using it.
InventoryItems* FridgeOf(const Neighbor* record)
{
    Family* family = record->GetFamily();
    return family ? family->GetFridgeInventory() : nullptr;
}
} // namespace

// Recipes -----------------------------------------------------------------

void Neighbor::AddRecipe(short id)
{
    // A known recipe is left alone, so no recipe is listed twice and its wish is told once.
    // UpdateRecipeKnowledge relies on this to run repeatedly.
    if (HasRecipe(id))
        return;
    mKnownRecipes.push_back(id);
    NotifyOwnWishes(kLearnedRecipe, id);
    // Asked after the recipe has joined the list, so that the one just learned can complete the
    // set.
    if (HasLearnedAllRecipes())
        NotifyOwnWishes(kLearnedAllRecipes, 0);
}

void Neighbor::RemoveRecipe(short id)
{
    // An unknown id changes nothing, and forgetting a recipe tells no wish.
    const auto at = std::find(mKnownRecipes.begin(), mKnownRecipes.end(), id);
    if (at != mKnownRecipes.end())
        mKnownRecipes.erase(at);
}

bool Neighbor::HasRecipe(short id) const
{
    return std::find(mKnownRecipes.begin(), mKnownRecipes.end(), id) != mKnownRecipes.end();
}

int Neighbor::GetMaxNumberOfRecipe()
{
    return static_cast<int>(FoodResultTable().Count());
}

ERQRow Neighbor::GetRecipeData(short id)
{
    return FoodResultTable().FindRecipe(id);
}

bool Neighbor::GetRecipeForOtherTavToLearn(const Neighbor* other, short& id) const
{
    if (!other)
        return false;
    // The level that counts is the learner's, not that of the person whose recipes are offered.
    // The cast is there because the service takes a non-const pointer.
    const int level = GetHouseholdServices().GetSkillLevel(const_cast<Neighbor*>(other), kCookingSkill);
    for (short known : mKnownRecipes)
    {
        if (other->HasRecipe(known))
            continue;
        const ERQRow row = GetRecipeData(known);
        // The first fitting recipe in the order they were learned wins. If the learner has level 4
        // and lacks two recipes requiring 6 and then 3, the second is offered. When none fits, id
        // is left untouched.
        if (row && row.U8(FoodResultTable::kRequiredLevelAt) <= level)
        {
            id = known;
            return true;
        }
    }
    return false;
}

bool Neighbor::HasRecipeForOtherTavToLearn(const Neighbor* other) const
{
    short id = 0;
    return GetRecipeForOtherTavToLearn(other, id);
}

void Neighbor::UpdateRecipeKnowledge()
{
    const FoodResultTable foods;
    const int level = GetHouseholdServices().GetSkillLevel(this, kCookingSkill);
    for (unsigned int i = 0; i < foods.Count(); ++i)
    {
        const ERQRow row = foods.GetRow(i);
        // Only rows marked for automatic learning are granted here. The loop covers the whole
        // table each time, so a jump of several levels catches up at once; a lower level takes
        // nothing away.
        if (row.U8(FoodResultTable::kAutoLearnAt) == 1 && row.U8(FoodResultTable::kRequiredLevelAt) <= level)
            AddRecipe(foods.GetFoodID(i));
    }
}

// Compositions ------------------------------------------------------------

void Neighbor::AddComposition(short index)
{
    // Guards against duplicates and repeated wishes, as UpdateCompositionKnowledge offers the same
    // rows on each run.
    if (KnowsComposition(index))
        return;
    mKnownCompositions.push_back(index);
    NotifyOwnWishes(kLearnedComposition, index);
}

bool Neighbor::KnowsComposition(short index) const
{
    return std::find(mKnownCompositions.begin(), mKnownCompositions.end(), index) != mKnownCompositions.end();
}

void Neighbor::UpdateCompositionKnowledge()
{
    const ERQTable<> rows = InventoryTable(kCompositionsDataTable, kCompositionsDataRowSize);
    const int level = GetHouseholdServices().GetSkillLevel(this, kMusicSkill);
    for (unsigned int i = 0; i < rows.rowCount(); ++i)
        if (rows[i].U8(kCompositionMarkerAt) == 0 && rows[i].U8(kCompositionLevelAt) <= level)
            AddComposition(static_cast<short>(i));
}

// Books -------------------------------------------------------------------

short Neighbor::GetBookProgress(short id) const
{
    // Uses find so that asking about an unopened book does not create an entry; such a book
    // reports progress 0.
    const auto at = mBooks.find(id);
    return at == mBooks.end() ? 0 : at->second.progress;
}

void Neighbor::SetBookProgress(short id, short progress)
{
    // Creates the book's entry when there is none yet, and leaves the read-once mark of an
    // existing one unchanged.
    mBooks[id].progress = progress;
}

bool Neighbor::HasReadOnce(short id) const
{
    const auto at = mBooks.find(id);
    return at != mBooks.end() && at->second.readOnce != 0;
}

bool Neighbor::IsReadSkillBook(short id) const
{
    const ERQRow row = FindBookRow(id);
    // Both conditions are needed: the book's row must have the skill book type, and this person
    // must have finished it at least once.
    return row && row.U8(kBookObjectTypeAt) == kSkillBookType && HasReadOnce(id);
}

int Neighbor::GetNbSkillBookAvailable()
{
    // Once a nonzero count is stored the table is not read again, so later changes to it would not
    // show.
    if (sNbSkillBooks != 0)
        return sNbSkillBooks;
    const ERQTable<> books = InventoryTable(kBooksDataTable, kBooksDataRowSize);
    for (unsigned int i = 0; i < books.rowCount(); ++i)
        if (books[i].U8(kBookObjectTypeAt) == kSkillBookType)
            ++sNbSkillBooks;
    return sNbSkillBooks;
}

void Neighbor::SetReadOnce(short id)
{
    // Marked before counting so that the book just finished is part of the total.
    mBooks[id].readOnce = 1;
    int read = 0;
    for (const auto& [book, data] : mBooks)
        if (IsReadSkillBook(book))
            ++read;
    // Compared after every call, so each later book read tells again.
    // Through the life services, which the town progression listens to.
    if (read == GetNbSkillBookAvailable())
        GetLifeServices().NotifyTownProgression(kTownProgressionAllSkillBooks);
}

bool Neighbor::BuyBook(ERQRow book, int price)
{
    if (!book)
        return false;
    const int at = AddBookToTavInventory(this, book.U8(kBookIdAt));
    InventoryItem* item = mInventory.GetItem(at);
    // Replaces the catalogue value that AddBookToTavInventory put in the same field with the price
    // paid.
    if (item)
        item->SetData(kPriceField, static_cast<short>(price));
    NotifyOwnWishes(kBoughtBook, 0);
    const int kind = book.U8(kBookKindAt);
    if (kind == 1)
        NotifyOwnWishes(kBoughtKindOneBook, book.U8(kBookWishValueAt) + 1);
    else if (kind == 3)
        NotifyOwnWishes(kBoughtKindThreeBook, 0);
    return item != nullptr;
}

// Ingredients and shop items -----------------------------------------------

bool Neighbor::BuyIngredient(ERQRow token, int count, int price, eToken_Quality quality)
{
    if (!token)
        return false;
    // The row passed in comes from the ingredient table: its first word is the ingredient id, and
    // the matching token kinds must be searched for in the token table.
    const short ingredient = token.I16(0);
    const ERQTable<> tokens = InventoryTable(kInventoryTokensTable, kInventoryTokensRowSize);
    for (unsigned int i = 0; i < tokens.rowCount(); ++i)
    {
        if (tokens[i].I16(kTokenIngredientAt) != ingredient)
            continue;
        // Stacks are keyed by the token's own id at offset 12, not by the ingredient id at offset
        // 14 that was just compared. A refusal ends the purchase before any wish is told.
        const int at = mInventory.AddTokenItem(tokens[i].I16(kTokenKindAt), count, quality, 0);
        if (at == InventoryItems::kInvalidIndex)
            return false;
        InventoryItem* item = mInventory.GetItem(at);
        // The price belongs to the whole stack, so buying more of a held ingredient sets it again
        // for the units already there.
        if (item && item->GetItemType() == InventoryItem::kToken)
            item->SetData(kPriceField, static_cast<short>(price));
    }
    if (token.I32(kIngredientCareerAt) == kIngredientCareer)
        NotifyOwnWishes(kBoughtCareerIngredient, 0);
    NotifyOwnWishes(kBoughtIngredient, ingredient);
    return true;
}

bool Neighbor::BuySupermarketExtraItem(int guid, int quality, int price)
{
    // A refused add gives -1, which GetItem turns into null, so failure shows as a missing item.
    InventoryItem* item = mInventory.GetItem(mInventory.AddObjectItem(guid, quality));
    if (item)
        item->SetData(kPriceField, static_cast<short>(price));
    return item != nullptr;
}

void Neighbor::SellInventoryItemByInstanceID(short id)
{
    // Takes one unit away. No money is handled here, so payment is up to the caller.
    mInventory.RemoveItemByInstanceID(id, 1);
}

void Neighbor::SellIngredient(const InventoryItem* item)
{
    // Finds the stack again by token id and exact quality rather than by pointer. When the last
    // unit goes, the item is deleted, and the caller's pointer may then be dead.
    if (item)
        mInventory.RemoveTokenItem(static_cast<short>(item->GetID()), 1, item->GetQuality());
}

bool Neighbor::TakeOutIngredientFromFridge(short kind, int count, eToken_Quality quality)
{
    // The hand is filled first, so when there is no room the fridge has not been touched.
    const int at = mInventory.AddTokenItem(kind, count, quality, 0);
    if (at == InventoryItems::kInvalidIndex)
        return false;
    InventoryItems* fridge = FridgeOf(this);
    if (fridge && fridge->RemoveTokenItem(kind, count, quality) != InventoryItems::kInvalidIndex)
        return true;
    // Units the fridge did not give must not stay in the hand.
    mInventory.RemoveItem(at, count);
    return false;
}

bool Neighbor::PutIngredientIntoFridge(const InventoryItem* item, short kind, eToken_Quality quality)
{
    InventoryItems* fridge = FridgeOf(this);
    // The fridge must accept the unit before the person gives one up; a full fridge therefore
    // costs nothing.
    if (!fridge || fridge->AddTokenItem(kind, 1, quality, 0) == InventoryItems::kInvalidIndex)
        return false;
    // May delete the item, so nothing after this point reads it.
    SellIngredient(item);
    return true;
}

bool Neighbor::TakeOutBookFromBookshelf(short objectId, short instanceId)
{
    cXObject* shelf = cXObject::GetObjectFromID(objectId);
    if (!shelf)
        return false;
    // The position returned is in the person's inventory, ready for SpawnInventoryItemInHand. A
    // shelf without an inventory is refused inside the transfer.
    const int at = DoInventoryTransfer(&mInventory, shelf->GetInventory(), instanceId);
    if (at == InventoryItems::kInvalidIndex)
        return false;
    if (shelf->GetAttr(1) == 1)
        SpawnInventoryItemInHand(at);
    return true;
}

bool Neighbor::PutBookIntoBookshelf(short objectId, short instanceId)
{
    cXObject* shelf = cXObject::GetObjectFromID(objectId);
    // A refused move keeps the book with the person and says so.
    if (!shelf || DoInventoryTransfer(shelf->GetInventory(), &mInventory, instanceId) == InventoryItems::kInvalidIndex)
        return false;
    mInventory.RemoveItemByInstanceID(instanceId, 1);
    return true;
}

bool Neighbor::SpawnInventoryItemInHand(int index)
{
    cXObject* person = GetPerson();
    if (index == -1 || !person)
        return false;
    // The person is both actor and target of this interaction, which is queued rather than carried
    // out on the spot.
    Interaction action(person, person, kHandEntry, kHandPriority);
    if (!action.GetEntry())
        return false;
    // Has to come before the availability check, which reads the outcome of this test from the
    // action.
    GetInteractionHooks().TestInteraction(person, person, action, false, false, false);
    if (!action.GetAvailable())
        return false;
    // The first stack variable tells the interaction which item to take. It is a position, so it
    // stays right only while no earlier item is removed from the inventory.
    const short stack[4] = {static_cast<short>(index), 0, 0, 0};
    action.SetStackVars(stack);
    return person->AddAction(&action, true);
}

bool Neighbor::PossessObjectCategory(short group) const
{
    const cXObject* person = GetPerson();
    ObjectModule* registry = ObjectModule::Get();
    if (!person || !registry)
        return false;
    // Tests presence, not ownership: any object in the world on the person's current lot with the
    // given category counts, apart from person objects. Without a person in play the answer is
    // false.
    const short lot = person->GetData(kFieldLotID);
    for (const cXObject* object = registry->GetFirstXObject(); object; object = object->GetNextObject())
        if (!object->IsPersonObject() && object->IsInWorld() && object->GetData(kFieldLotID) == lot &&
            object->GetData(kFieldObjectCategory) == group)
            return true;
    return false;
}

void Neighbor::OnStartSwimming()
{
    // Two separate listeners are told: the person's own wishes, and the life services, which also
    // receive the person's object.
    NotifyOwnWishes(kStartedSwimming, 0);
    GetLifeServices().NotifyEvent(kEventStartedSwimming, GetPerson());
}
