// The tree primitives that work on what persons and households hold: the
// inventory primitive, cooking with the recipe ingredient helpers, and the
// household's owned objects.
#include "simulation/base/tree/TreeTav.h"
#include "simulation/objects/catalog/NamedTableViews.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/primitives/HouseholdPrimitiveParams.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/household/InventoryItems.h"
#include "simulation/town/household/InventoryTables.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/HouseholdServices.h"
#include "simulation/town/services/TownServices.h"

#include <algorithm>
#include <vector>

namespace
{

// Codes handed to RaiseTreeError, whose result the primitives return as their own answer.
enum PrimitiveError : short
{
    kErrTempRange = 2,
    kErrAttributeRange = 6,
    kErrLocalRange = 9,
    kErrNoStackObject = 21,
    kErrBadCategory = 24,
    kErrNotAPerson = 28,
    kErrNoSuchObject = 51,
    kErrNoRecord = 56,
    kErrBadInventory = 77,
    kErrNoItem = 109,
    kErrUnknownCommand = 119,
    kErrNoRecipe = 120,
    kErrBadTarget = 121,
};

// An ingredient priced at this or more is never bought in its place.
constexpr int kUnbuyablePrice = 9999;
// "Remove all" hands the inventory this count.
constexpr int kRemoveAllCount = -99999;
// Mode for the ingredient lookups and removals; RemoveFood passes it negated when the block sets
// its quality priority.
constexpr int kHighestQualityMode = 256;
// Offset of the first byte of a pair in a recipe row; command 9 reads the second at the next
// offset.
constexpr int kPairFirstAt = FoodResultTable::kPairAt;

// Passes null through, so callers need only one check for both a missing object and a missing
// record.
Neighbor* RecordOf(cXObject* object)
{
    return object ? object->GetNeighbor() : nullptr;
}

Neighbor* RecordByID(short id)
{
    return GetHouseholdServices().FindNeighborByID(id);
}

} // namespace

// Recipe ingredients ---------------------------------------------------------

void cXObject::RemoveItemFromInventory(InventoryItems* inventory, const InventoryItem* item)
{
    if (!inventory || !item)
        return;
    // Removes one unit by id and quality, so any unit that matches both will do, not this very
    // item.
    inventory->RemoveTokenItem(static_cast<short>(item->GetID()), 1, item->GetQuality());
}

cXObject::IngredientFind cXObject::CheckIngredient(const ERQRow& type, const ERQRow& token, short* cost,
                                                   short* chosenIds, InventoryItems* first, InventoryItems* second,
                                                   InventoryItems* third, int slot, bool* found)
{
    // Looks for one slot's ingredient without removing it. Temp number slot tells the outcome: -1
    // for an unused slot, the quality when found, 0 when it has to be bought. A price is added to
    // cost, never assigned, so one running total serves all slots.
    IngredientFind result;
    *found = false;
    // A slot without a type asks for nothing: it adds no cost and is not reported as found.
    if (!type)
    {
        SetTemp(slot, -1);
        chosenIds[slot] = -1;
        return result;
    }
    // Listed from least to most preferred for the fixed-token search below, which lets later hits
    // overwrite earlier ones. Entries may be null.
    InventoryItems* const order[3] = {third, second, first};
    if (token)
    {
        // The slot names one exact token, so no other token of the same type can replace it.
        const short id = token.I16(0);
        chosenIds[slot] = id;
        // The last inventory that holds it wins, so the first is preferred.
        for (InventoryItems* inventory : order)
            if (InventoryItem* item = inventory ? inventory->GetIngredient(id, kHighestQualityMode) : nullptr)
                result = {inventory, item};
        // Only a missing token is charged: with 10 already in cost and a token priced 15, cost
        // becomes 25.
        if (result.item)
        {
            *found = true;
            SetTemp(slot, static_cast<short>(result.item->GetQuality()));
        }
        else
        {
            *cost = static_cast<short>(*cost + token.I16(2));
            SetTemp(slot, 0);
        }
        return result;
    }
    // Only a type is given, so any token of that type will do. One pass both searches the
    // inventories and tracks the cheapest candidate, which matters only if no inventory holds any
    // of them.
    std::vector<ERQRow> candidates;
    InventoryItems::GetIngredientTokensByType(candidates, type.I16(0));
    ERQRow cheapest;
    for (const ERQRow& candidate : candidates)
    {
        const short price = candidate.I16(2);
        // The strict comparison keeps the earlier of two equal prices: with 9999, 12, 8 and 8 the
        // third candidate is chosen.
        if (price < kUnbuyablePrice && (!cheapest || price < cheapest.I16(2)))
            cheapest = candidate;
        for (InventoryItems* inventory : order)
        {
            // The first hit ends the search, so the order of the candidates decides before the
            // order of the inventories.
            InventoryItem* item = inventory ? inventory->GetIngredient(candidate.I16(0), kHighestQualityMode) : nullptr;
            if (!item)
                continue;
            *found = true;
            // The id recorded is that of the token found, which the slot itself does not name.
            SetTemp(slot, static_cast<short>(item->GetQuality()));
            chosenIds[slot] = static_cast<short>(item->GetID());
            return {inventory, item};
        }
    }
    if (cheapest)
    {
        *cost = static_cast<short>(*cost + cheapest.I16(2));
        // Nothing held fits, so the cheapest token's id is recorded with quality 0 and its price
        // is charged.
        SetTemp(slot, 0);
        chosenIds[slot] = cheapest.I16(0);
    }
    return result;
}

namespace
{
// A unit taken out for a recipe, to put back later.
struct TakenUnit
{
    // Where the unit came from; set only from a successful find, so PutBack can use it without a
    // check.
    InventoryItems* inventory = nullptr;
    short id = 0;
    int quality = 0;
};

void PutBack(const std::vector<TakenUnit>& taken)
{
    // Each unit goes back to the inventory it was taken from, under the same id and quality.
    for (const TakenUnit& unit : taken)
        unit.inventory->AddTokenItem(unit.id, 1, unit.quality, 0);
}

// Every slot's ingredient found is taken out, one unit, remembered to put
// back; what is missing is priced into cost.
std::vector<TakenUnit> TakeIngredients(cXObject& me, const ERQRow& recipe, short* cost, short* chosenIds,
                                       InventoryItems* first, InventoryItems* second, InventoryItems* third)
{
    // Slots are handled in order, and each one sees the inventories as the slots before it left
    // them.
    std::vector<TakenUnit> taken;
    for (int slot = 0; slot < FoodResultTable::kSlots; ++slot)
    {
        bool found = false;
        const cXObject::IngredientFind find = me.CheckIngredient(FoodResultTable::GetIngredientType(recipe, slot),
                                                                 FoodResultTable::GetIngredientToken(recipe, slot),
                                                                 cost, chosenIds, first, second, third, slot, &found);
        if (found && find.item)
        {
            // Id and quality are copied before the removal, as the item is not to be used after
            // it.
            taken.push_back({find.inventory, static_cast<short>(find.item->GetID()), find.item->GetQuality()});
            // Removing at once keeps later slots honest: if two slots ask for the same token and
            // one unit is held, the first takes it and the second is priced as missing.
            cXObject::RemoveItemFromInventory(find.inventory, find.item);
        }
    }
    return taken;
}
} // namespace

short cXObject::CostOfRecipe(Neighbor* record, const ERQRow& recipe)
{
    // Without a household inventory or a recipe the cost is 0, the same answer as for a recipe
    // whose ingredients are all held.
    InventoryItems* family = record ? record->GetFamilyInventory() : nullptr;
    if (!family || !recipe)
        return 0;
    short cost = 0;
    // Filled because CheckIngredient writes it, then dropped. The slot temps it sets on this
    // object do stay changed, although the inventories are restored.
    short chosen[FoodResultTable::kSlots] = {};
    // Taken out while the later slots look, so no unit counts twice.
    PutBack(TakeIngredients(*this, recipe, &cost, chosen, &record->GetInventory(), family,
                            record->GetFamily()->GetFridgeInventory()));
    return cost;
}

int cXObject::FillIngredients(Neighbor* record, short* chosenIds, const ERQRow& recipe, InventoryItems* first,
                              InventoryItems* second, InventoryItems* third, short* cost)
{
    // The units are taken first and the price is known only afterwards, so a refusal has to undo
    // the removal.
    const std::vector<TakenUnit> taken = TakeIngredients(*this, recipe, cost, chosenIds, first, second, third);
    const Family* family = record ? record->GetFamily() : nullptr;
    // Without a household the funds count as 0, which still suffices when every ingredient is held
    // and cost is 0.
    const int funds = family ? family->GetFunds() : 0;
    // Success is 0 and leaves the units removed. The funds are only compared here, not charged;
    // the caller gets the price through cost.
    if (funds >= *cost)
        return 0;
    PutBack(taken);
    return 1;
}

bool cXObject::RemoveAndGetIngredientQuality(Neighbor* record, FoodCookingParam& param, const FoodResultTable& table)
{
    // Must be read before the temps are cleared below, since the id may itself be in temp 0.
    const short id = param.UseRecipeInTemp0() ? GetTemp(0) : param.GetID();
    const ERQRow recipe = table.FindRecipe(id);
    if (!recipe || !record)
        return false;
    // Cleared so that no value from an earlier call is taken for a slot's quality; CheckIngredient
    // then fills them by slot.
    for (int i = 0; i < 4; ++i)
        SetTemp(i, 0);
    // Own, family, fridge is the default order. The block's choice moves one of them to the front
    // and leaves the other two in their order: choosing the fridge gives fridge, own, family.
    InventoryItems* own = &record->GetInventory();
    InventoryItems* family = record->GetFamilyInventory();
    InventoryItems* fridge = record->GetFamily() ? record->GetFamily()->GetFridgeInventory() : nullptr;
    InventoryItems* order[3] = {own, family, fridge};
    if (param.GetInventory() == 1)
        order[0] = family, order[1] = own, order[2] = fridge;
    else if (param.GetInventory() == 2)
        order[0] = fridge, order[1] = own, order[2] = family;
    short cost = 0;
    short chosen[FoodResultTable::kSlots] = {};
    if (FillIngredients(record, chosen, recipe, order[0], order[1], order[2], &cost) == 1)
    {
        // Temp 4 at -1 tells the tree that the household cannot pay for what is missing; the units
        // are already back in place.
        SetTemp(4, -1);
        return false;
    }
    // Temp 4 carries the price of what was missing. With one ingredient missing at 12 and funds of
    // 100 it becomes 12, the held units stay taken and the answer is false; with funds of 5 it
    // becomes -1 and nothing is taken.
    SetTemp(4, cost);
    // True only when every ingredient cost nothing, so a tree that gets false has to look at temp
    // 4 to tell a price from a refusal.
    return cost < 1;
}

// Cooking -------------------------------------------------------------------

namespace
{

int CopyRecipeValues(cXObject& me, StackElem* frame, const FoodCookingParam& param, const ERQRow& recipe)
{
    // A missing recipe or stack object is no error: the command answers true and writes nothing.
    cXObject* stack = me.GetStackObject();
    if (!recipe || !stack)
        return cXObject::kPrimTrue;
    // The block names a first cell and an end, but the loops below always write kSlots cells from
    // the first one, whatever the end says.
    const int start = param.GetTargetVal(0);
    const int end = param.GetTargetVal(1);
    // Every cell written must lie in the store, not only the end named.
    const int needed = std::max(end, start + FoodResultTable::kSlots);
    switch (param.GetTarget())
    {
    case 0:
        // Locals live in the calling frame, so this target alone needs one.
        if (!frame || frame->GetNbLocals() < needed)
            return me.RaiseTreeError(kErrLocalRange);
        for (int i = 0; i < FoodResultTable::kSlots; ++i)
            frame->locals[start + i] = FoodResultTable::GetSlotValue(recipe, i);
        break;
    case 1:
        // Attributes are written on the stack object, while the temps of the next case belong to
        // the object running the tree.
        if (stack->CountAttributes() < needed)
            return me.RaiseTreeError(kErrAttributeRange);
        for (int i = 0; i < FoodResultTable::kSlots; ++i)
            stack->SetAttr(start + i, FoodResultTable::GetSlotValue(recipe, i));
        break;
    case 2:
        // The number of temps is fixed, so the range can be checked without asking an object.
        if (needed > cXObject::kTempCount)
            return me.RaiseTreeError(kErrTempRange);
        for (int i = 0; i < FoodResultTable::kSlots; ++i)
            me.SetTemp(start + i, FoodResultTable::GetSlotValue(recipe, i));
        break;
    default:
        return me.RaiseTreeError(kErrBadTarget);
    }
    return cXObject::kPrimTrue;
}

void RecipeToAttributes(cXObject* stack, const ERQRow& recipe)
{
    // Lays the recipe out in fixed attribute numbers. The loops and single writes share one
    // numbering, so a longer loop or a moved number can overwrite a neighbour's cells.
    for (int i = 0; i < FoodResultTable::kSlots; ++i)
        stack->SetAttr(i, FoodResultTable::GetSlotValue(recipe, i));
    for (int i = 0; i < FoodResultTable::kScoreValues; ++i)
    {
        // Each score value takes two attributes, its index and then the value: index 2 goes to
        // attribute 18 and its value to 19. The row holds 16-bit words, hence the step of two
        // bytes.
        stack->SetAttr(14 + 2 * i, static_cast<short>(i));
        stack->SetAttr(15 + 2 * i, recipe.I16(FoodResultTable::kScoreValuesAt + 2 * static_cast<unsigned int>(i)));
    }
    stack->SetAttr(40, recipe.I16(FoodResultTable::kExtraValueAt));
    stack->SetAttr(41, 9);
    stack->SetAttr(44, recipe.I16(FoodResultTable::kSecondExtraValueAt));
    stack->SetAttr(45, 10);
    for (int i = 0; i < FoodResultTable::kSlots; ++i)
    {
        const ERQRow type = FoodResultTable::GetIngredientType(recipe, i);
        // An unused slot is skipped, so its attribute keeps whatever it held before.
        if (!type)
            continue;
        const ERQRow token = FoodResultTable::GetIngredientToken(recipe, i);
        // The sign tells the two kinds apart: a fixed token is stored as its id, while a slot open
        // to any token of type 12 is stored as -12.
        stack->SetAttr(32 + i, token ? token.I16(0) : static_cast<short>(-type.I16(0)));
    }
    stack->SetAttr(36, recipe.I16(0));
    stack->SetAttr(37, 0);
    stack->SetAttr(38, recipe.U8(FoodResultTable::kRequiredLevelAt));
    // Read as a signed byte, so a stored 255 becomes -1; the level above is read unsigned.
    stack->SetAttr(43, static_cast<signed char>(recipe.U8(FoodResultTable::kSpecialAt)));
}

int RemoveFood(InventoryItems* inventory, const FoodCookingParam& param, short id)
{
    // The block's quantity is ignored when it asks for all.
    const int count = param.RemoveAll() ? kRemoveAllCount : param.GetQuantity();
    const int quality = param.GetQuality();
    if (quality == FoodCookingParam::kAnyQuality)
    {
        // Without a fixed quality the sign of the mode carries the block's priority to the
        // inventory.
        const int mode = param.GetQualityPriority() ? -kHighestQualityMode : kHighestQualityMode;
        return inventory->RemoveIngredientTokenItem(id, count, mode) ? cXObject::kPrimTrue : cXObject::kPrimFalse;
    }
    // An exact quality uses the plain token removal, which answers an index instead of a bool, so
    // it is compared with the invalid one.
    return inventory->RemoveTokenItem(id, count, quality) != InventoryItems::kInvalidIndex ? cXObject::kPrimTrue
                                                                                           : cXObject::kPrimFalse;
}

} // namespace

int TownObjectServices::TryFoodCooking(cXObject& me, StackElem* frame, XPrimParam* params)
{
    // Works in stages: the stack object, then the record, the inventory, the id and quality, and
    // last the command. The stages before the command can already end the primitive with false or
    // an error.
    FoodCookingParam param(*params);
    const FoodResultTable table;
    const int command = param.GetCommand();
    cXObject* stack = me.GetStackObject();
    // Command 10 only reads a flag of the recipe, so it alone may run without a stack object.
    if (command != 10 && !stack)
        return me.RaiseTreeError(kErrNoStackObject);

    Neighbor* record = nullptr;
    // Commands 0 to 3 and 6 to 8 work on a person's record; 4, 5 and those from 9 up do not, and
    // leave it null.
    const bool needsRecord = command < 4 || (command > 5 && command < 9);
    if (needsRecord)
    {
        if (param.UseNeighbor())
        {
            // In this mode the frame's stack object is a record id, not an object id; without a
            // frame id 0 is looked up.
            record = RecordByID(frame ? frame->stackObject : 0);
            if (!record)
                return me.RaiseTreeError(kErrNoRecord);
        }
        else if (param.GetInventory() != 2 || command == 8)
        {
            // A person is required unless the fridge is chosen; command 8 requires one even then,
            // since pricing a recipe needs the record.
            if (!stack->IsPersonObject())
                return me.RaiseTreeError(kErrNotAPerson);
            record = RecordOf(stack);
            if (!record)
                return me.RaiseTreeError(kErrNoRecord);
        }
        else
        {
            // For the fridge the stack object need not be a person. The record may stay null here,
            // and the household is then found from the object itself.
            record = RecordOf(stack);
        }
        // The recipe commands read and teach the record itself.
        if (!record && (command < 4 || command == 8))
            return me.RaiseTreeError(kErrNoRecord);
    }

    // Stays null when the block names no known inventory or the record has no household; commands
    // 6 and 7 then answer false.
    InventoryItems* inventory = nullptr;
    switch (param.GetInventory())
    {
    case 1:
        inventory = record ? record->GetFamilyInventory() : nullptr;
        break;
    case 0:
        inventory = record ? &record->GetInventory() : nullptr;
        break;
    case 2:
    {
        // The record's own household is used when there is a record; the lookup by object is only
        // for things without one.
        Family* family = record ? record->GetFamily() : GetHouseholdServices().GetFamilyFromObject(stack);
        if (!record && !family)
            return cXObject::kPrimFalse;
        inventory = family ? family->GetFridgeInventory() : nullptr;
        break;
    }
    default:
        break;
    }

    // Settled before the commands run, because several of them overwrite temp 0 with their result.
    const short id = param.UseRecipeInTemp0() ? me.GetTemp(0) : param.GetID();
    // The quality in temp 1 replaces the one in the block, and commands 6 and 7 then read it back
    // through param.
    if (param.GetQualityInTemp1())
        param.SetQuality(me.GetTemp(1));

    switch (command)
    {
    case 0:
        // Cooking an unknown recipe is an error, while command 1 merely answers whether it is
        // known.
        if (!record->HasRecipe(id))
            return me.RaiseTreeError(kErrNoRecipe);
        return me.RemoveAndGetIngredientQuality(record, param, table) ? cXObject::kPrimTrue : cXObject::kPrimFalse;
    case 1:
        return record->HasRecipe(id) ? cXObject::kPrimTrue : cXObject::kPrimFalse;
    case 2:
        record->AddRecipe(id);
        return cXObject::kPrimTrue;
    case 3:
        record->RemoveRecipe(id);
        return cXObject::kPrimTrue;
    case 4:
        return CopyRecipeValues(me, frame, param, table.FindRecipe(param.GetID()));
    case 5:
    {
        // The recipe must come from temp 0 here; command 4 above takes it from the block instead.
        if (!param.UseRecipeInTemp0())
            return me.RaiseTreeError(kErrNoRecipe);
        const ERQRow recipe = table.FindRecipe(me.GetTemp(0));
        if (recipe && stack)
            RecipeToAttributes(stack, recipe);
        return cXObject::kPrimTrue;
    }
    case 6:
        if (!inventory)
            return cXObject::kPrimFalse;
        // Adding answers an index, so success means anything but the invalid one.
        return inventory->AddTokenItem(id, param.GetQuantity(), param.GetQuality(), 0) != InventoryItems::kInvalidIndex
                   ? cXObject::kPrimTrue
                   : cXObject::kPrimFalse;
    case 7:
        return inventory ? RemoveFood(inventory, param, id) : cXObject::kPrimFalse;
    case 8:
    {
        const ERQRow recipe = table.FindRecipe(id);
        if (!recipe)
            return cXObject::kPrimFalse;
        // Pricing writes a temp for each slot, temp 0 among them, so the total has to be stored
        // after CostOfRecipe returns.
        me.SetTemp(0, me.CostOfRecipe(record, recipe));
        return cXObject::kPrimTrue;
    }
    case 9:
    {
        const ERQRow recipe = table.FindRecipe(id);
        if (!recipe)
            return cXObject::kPrimFalse;
        // Both bytes are unsigned, so the temps receive 0 to 255.
        me.SetTemp(0, recipe.U8(kPairFirstAt));
        me.SetTemp(1, recipe.U8(kPairFirstAt + 1));
        return cXObject::kPrimTrue;
    }
    case 10:
    {
        const ERQRow recipe = table.FindRecipe(id);
        if (!recipe)
            return me.RaiseTreeError(kErrNoRecipe);
        // The byte is compared as signed, as it is in RecipeToAttributes; only exactly 1 answers
        // true.
        return static_cast<signed char>(recipe.U8(FoodResultTable::kSpecialAt)) == 1 ? cXObject::kPrimTrue
                                                                                     : cXObject::kPrimFalse;
    }
    case 11:
    {
        const ERQRow recipe = table.FindRecipe(id);
        if (!recipe)
            return me.RaiseTreeError(kErrNoRecipe);
        // Counts the slots in use, -1 marking an unused one: values 4, -1, 7 and -1 would count as
        // 2.
        short used = 0;
        for (int i = 0; i < FoodResultTable::kSlots; ++i)
            if (FoodResultTable::GetSlotValue(recipe, i) != -1)
                ++used;
        me.SetTemp(0, used);
        return cXObject::kPrimTrue;
    }
    case 12:
    {
        const short value = me.GetTemp(0);
        // Maps 3, 4 and 5 to 2, 3 and 4; every other value becomes -1, and the answer is true
        // either way.
        me.SetTemp(0, value >= 3 && value <= 5 ? static_cast<short>(value - 1) : static_cast<short>(-1));
        return cXObject::kPrimTrue;
    }
    default:
        return me.RaiseTreeError(kErrUnknownCommand);
    }
}

// Inventory -------------------------------------------------------------------

namespace
{

// The inventory the block names; null with the primitive's answer in
// `answer` when there is none to work on.
InventoryItems* ChooseInventory(cXObject& me, StackElem* frame, const FamilyInventoryParam& param, Neighbor** record,
                                cXObject** target, int* answer)
{
    // The answer starts as false, so returning null without setting it means there is quietly
    // nothing to work on, and an error code is stored only where the block asks for something
    // impossible.
    const int desired = param.GetDesiredInventory();
    *answer = cXObject::kPrimFalse;
    // The stack object id is read as a record id. Only the person's own and the family inventory
    // can be reached this way, and target stays null.
    if (param.GetStackIsRecord())
    {
        *record = RecordByID(frame ? frame->stackObject : 0);
        if (!*record)
        {
            *answer = me.RaiseTreeError(kErrNoRecord);
            return nullptr;
        }
        if (desired == FamilyInventoryParam::kOwn)
            return &(*record)->GetInventory();
        // This may be null for a record without a household; the caller then answers false.
        if (desired == FamilyInventoryParam::kFamily)
            return (*record)->GetFamilyInventory();
        *answer = me.RaiseTreeError(kErrBadInventory);
        return nullptr;
    }
    *target = me.GetStackObject();
    if (!*target)
    {
        *answer = me.RaiseTreeError(kErrNoStackObject);
        return nullptr;
    }
    // Decides what the own inventory means below: a person's is kept in the record, any other
    // object's in the object itself.
    const bool person = (*target)->IsPersonObject();
    *record = person ? RecordOf(*target) : nullptr;
    switch (desired)
    {
    case FamilyInventoryParam::kOwn:
        if (!person)
            return (*target)->GetInventory();
        if (!*record)
            *answer = me.RaiseTreeError(kErrNoRecord);
        return *record ? &(*record)->GetInventory() : nullptr;
    case FamilyInventoryParam::kFamily:
        // For anything but a person the record is null as well, so both errors lead to the null
        // return below.
        if (!person)
            *answer = me.RaiseTreeError(kErrNotAPerson);
        else if (!*record)
            *answer = me.RaiseTreeError(kErrNoRecord);
        return *record ? (*record)->GetFamilyInventory() : nullptr;
    default:
    {
        // Fridge and crafting belong to a household, which is looked up from the object, so a
        // person is not required. Any value not handled above, other than the fridge, gives the
        // crafting inventory.
        Family* family = GetHouseholdServices().GetFamilyFromObject(*target);
        if (!family)
            return nullptr;
        return desired == FamilyInventoryParam::kFridge ? family->GetFridgeInventory() : family->GetCraftingInventory();
    }
    }
}

int Answer(bool yes)
{
    return yes ? cXObject::kPrimTrue : cXObject::kPrimFalse;
}

} // namespace

int TownObjectServices::TryInventory(cXObject& me, StackElem* frame, XPrimParam* params)
{
    // Commands on the whole inventory finish in the first switch; those on a single item leave it
    // and share the lookup and the missing-item handling further down.
    const FamilyInventoryParam param(*params);
    Neighbor* record = nullptr;
    cXObject* target = nullptr;
    int answer = cXObject::kPrimFalse;
    InventoryItems* inventory = ChooseInventory(me, frame, param, &record, &target, &answer);
    if (!inventory)
        return answer;

    const int category = param.GetItemCategory();
    // Multi-tile objects follow the same paths as single ones throughout.
    const bool objectKind = category == FamilyInventoryParam::kObject || category == FamilyInventoryParam::kMultiTile;
    const int guid = static_cast<int>(param.GetGUID());
    // The operands are read when these are called, not here, so a command touches only the
    // operands it uses and sees their value at that moment.
    auto A = [&] { return me.GetValueFromShortOwnerCombo(param.GetOperandA()); };
    auto B = [&] { return me.GetValueFromShortOwnerCombo(param.GetOperandB()); };
    // Results are narrowed to 16 bits before they are written, as operands hold shorts.
    auto writeA = [&](int value) { me.SetValueInShortOwnerCombo(param.GetOperandA(), static_cast<short>(value)); };
    auto writeB = [&](int value) { me.SetValueInShortOwnerCombo(param.GetOperandB(), static_cast<short>(value)); };
    // The id comes from operand A or from the block; command 0 uses this for tokens and clothing.
    auto tokenId = [&] { return param.GetOperandGivesItem() ? A() : param.GetTokenID(); };

    switch (param.GetCommand())
    {
    case 0:
    {
        // Stays invalid for a category not handled below, which then counts as a failed add.
        int at = InventoryItems::kInvalidIndex;
        if (objectKind || category == FamilyInventoryParam::kOwnable)
        {
            if (param.GetOperandGivesItem())
            {
                // Operand A names a live object by id; without it the item is made from the
                // block's GUID alone.
                cXObject* object = cXObject::GetObjectFromID(A());
                if (!object)
                    return me.RaiseTreeError(kErrNoSuchObject);
                at =
                    objectKind ? inventory->AddObjectItemFromInteraction(object, 0) : inventory->AddOwnableItem(object);
            }
            else
            {
                at = objectKind ? inventory->AddObjectItem(guid, 0) : inventory->AddOwnableItem(guid);
            }
        }
        else if (category == FamilyInventoryParam::kToken)
        {
            const short id = tokenId();
            // Operand B is the number of units. Quality and weight are 0 unless the block says to
            // read them from their own operands.
            const short count = B();
            const short quality = param.GetUseSpecifiedQuality()
                                      ? me.GetValueFromShortOwnerCombo(param.GetQualityOperand())
                                      : static_cast<short>(0);
            const short weight = param.GetUseSpecifiedWeight()
                                     ? me.GetValueFromShortOwnerCombo(param.GetWeightOperand())
                                     : static_cast<short>(0);
            at = inventory->AddTokenItem(id, count, quality, weight);
        }
        else if (category == FamilyInventoryParam::kClothing)
        {
            at = inventory->AddClothingItem(tokenId());
        }
        // The tree receives the new item's index through the stack object id, which is overwritten
        // even when the add fails.
        if (frame)
            frame->stackObject = static_cast<short>(at);
        return Answer(at != InventoryItems::kInvalidIndex);
    }
    case 1:
        if (objectKind)
        {
            if (param.GetOperandGivesItem())
            {
                // Operand A is an item index here, and the answer is true whether or not that item
                // existed.
                inventory->RemoveItem(A(), 1);
                return cXObject::kPrimTrue;
            }
            if (param.GetOperandGivesObjectKind())
            {
                // A missing object or item removes nothing, rather than the
                // first item.
                cXObject* object = cXObject::GetObjectFromID(A());
                // Only the object's GUID is matched, so the item removed is one of the same kind,
                // not necessarily one made from this object.
                const int at = object ? inventory->GetObjectItemIndex(static_cast<int>(object->GetGUID())) : -1;
                inventory->RemoveItem(at, 1);
                return cXObject::kPrimTrue;
            }
            return Answer(inventory->RemoveObjectItem(guid) != InventoryItems::kInvalidIndex);
        }
        if (category == FamilyInventoryParam::kOwnable)
        {
            if (param.GetOperandGivesItem())
            {
                inventory->RemoveItem(A(), 1);
                return cXObject::kPrimTrue;
            }
            // An ownable item is matched by operand B together with the GUID, as in the search of
            // command 2.
            return Answer(inventory->RemoveOwnableItem(B(), guid) != InventoryItems::kInvalidIndex);
        }
        if (category == FamilyInventoryParam::kToken)
        {
            if (param.GetOperandGivesItem())
            {
                // Operand A is put in a local so that it is read before B; C++ does not fix the
                // order in which call arguments are evaluated.
                const short at = A();
                inventory->RemoveItem(at, B());
                return cXObject::kPrimTrue;
            }
            // Operand B is the number of units to take of the block's token.
            return Answer(inventory->RemoveIngredientTokenItem(param.GetTokenID(), B(), kHighestQualityMode));
        }
        if (category == FamilyInventoryParam::kClothing)
        {
            if (param.GetOperandGivesItem())
            {
                inventory->RemoveItem(A(), 1);
                return cXObject::kPrimTrue;
            }
            return Answer(inventory->RemoveClothingItem(param.GetTokenID()) != InventoryItems::kInvalidIndex);
        }
        return cXObject::kPrimTrue;
    case 2:
    {
        // Keeps -1 for a category that is not handled, which reads as not found.
        int at = -1;
        if (objectKind)
            at = inventory->GetObjectItemIndex(guid);
        else if (category == FamilyInventoryParam::kOwnable)
            at = inventory->GetOwnableItemIndex(B(), guid);
        else if (category == FamilyInventoryParam::kToken)
            at = inventory->GetTokenItemIndex(param.GetTokenID(), kAnyQuality);
        else if (category == FamilyInventoryParam::kClothing)
            at = inventory->GetClothingItemIndex(param.GetTokenID());
        // The index is written even when nothing was found, so operand A changes on a false answer
        // too.
        writeA(at);
        return Answer(at >= 0);
    }
    case 3:
        writeA(inventory->CountItems());
        return cXObject::kPrimTrue;
    case 11:
        writeA(inventory->GetNonTokenCount());
        return cXObject::kPrimTrue;
    case 13:
        // Tokens and clothing report the block's id, while objects and ownables have none and
        // report 0.
        if (category == FamilyInventoryParam::kToken || category == FamilyInventoryParam::kClothing)
            writeA(param.GetTokenID());
        else if (objectKind || category == FamilyInventoryParam::kOwnable)
            writeA(0);
        else
            return me.RaiseTreeError(kErrBadCategory);
        return cXObject::kPrimTrue;
    case 14:
    {
        // Only object items can be turned back into a live object.
        if (!objectKind)
            return cXObject::kPrimFalse;
        InventoryItem* item = inventory->GetItem(A());
        // With the stack-object id naming a record, that record takes the
        // object.
        Neighbor* owner = param.GetStackIsRecord() ? record : RecordOf(target);
        cXObject* object = item ? item->MakeObject(owner, 0) : nullptr;
        if (!object)
            return cXObject::kPrimFalse;
        // The new object becomes the stack object, so the tree can go on working with it; after a
        // failure the old id stays.
        if (frame)
            frame->stackObject = object->GetID();
        return cXObject::kPrimTrue;
    }
    default:
        break;
    }

    // The commands on one item, named by operand A.
    const int command = param.GetCommand();
    // Numbers outside 4 to 16 answer true without looking up an item, so operand A is not read for
    // them.
    if (command < 4 || command > 16)
        return cXObject::kPrimTrue;
    InventoryItem* item = inventory->GetItem(A());
    if (!item)
    {
        // The attribute and token commands answer false for a missing item;
        // the others refuse it.
        if (command == 12)
            return cXObject::kPrimTrue;
        if (command == 15 || command == 16)
            return cXObject::kPrimFalse;
        return me.RaiseTreeError(kErrNoItem);
    }
    // The type is checked before the cast, so token is null for every other kind, and commands 15
    // and 16 answer false for those.
    auto* token = item->GetItemType() == InventoryItem::kToken ? static_cast<TokenItem*>(item) : nullptr;
    switch (command)
    {
    case 4:
        // Every kind leaves the reserved operation empty.
        B();
        return cXObject::kPrimTrue;
    case 5:
        if (item->GetItemType() != InventoryItem::kObject)
            return cXObject::kPrimFalse;
        // Temp 0 selects the attribute, leaving operand A for the item and B for the value.
        writeB(item->GetAttribute(me.GetTemp(0)));
        return cXObject::kPrimTrue;
    case 6:
        writeB(item->GetNumAttributes());
        return cXObject::kPrimTrue;
    case 7:
        writeB(item->GetOwnerID());
        return cXObject::kPrimTrue;
    case 8:
        writeB(item->GetItemType());
        return cXObject::kPrimTrue;
    case 9:
        writeB(item->GetCount());
        return cXObject::kPrimTrue;
    case 10:
        item->SetStatusText(param.GetStatusText());
        return cXObject::kPrimTrue;
    case 12:
        // The counterpart of command 5, but with no check of the item's kind here.
        item->SetAttribute(me.GetTemp(0), B());
        return cXObject::kPrimTrue;
    case 15:
        if (!token)
            return cXObject::kPrimFalse;
        writeB(token->GetValue());
        return cXObject::kPrimTrue;
    case 16:
        if (!token)
            return cXObject::kPrimFalse;
        token->SetValue(B());
        return cXObject::kPrimTrue;
    default:
        return cXObject::kPrimTrue;
    }
}

// Ownership -------------------------------------------------------------------

int TownObjectServices::TryOwnership(cXObject& me, StackElem*, XPrimParam* params)
{
    // The household is reached through the person on the stack, so the object running the tree
    // need not belong to it.
    const OwnershipParam param(*params);
    cXObject* stack = me.GetStackObject();
    if (!stack)
        return me.RaiseTreeError(kErrNoStackObject);
    if (!stack->IsPersonObject())
        return me.RaiseTreeError(kErrNotAPerson);
    short value = 0;
    // InterpValue needs these places to write to; only value is used afterwards.
    const short* ref = nullptr;
    float* floatRef = nullptr;
    short* extra = nullptr;
    // An operand that cannot be read counts as 0, and the command still runs.
    if (me.InterpValue(param.GetOperandScope(), param.GetOperandIndex(), &ref, &floatRef, &value, &extra) < 0)
        value = 0;
    Neighbor* record = RecordOf(stack);
    Family* family = record ? record->GetFamily() : nullptr;
    // A person without a record or household owns nothing, which answers false and is not an
    // error.
    if (!family)
        return cXObject::kPrimFalse;
    switch (param.GetCommand())
    {
    case 0:
        family->AddOwnedObject(value);
        return cXObject::kPrimTrue;
    case 1:
        family->RemoveOwnedObject(value);
        return cXObject::kPrimTrue;
    case 2:
        // Only this command answers with a finding; adding and removing answer true whatever the
        // list held before.
        return Answer(family->CheckForOwnedObject(value));
    default:
        return cXObject::kPrimFalse;
    }
}
