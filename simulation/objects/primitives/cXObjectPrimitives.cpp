// The instruction set's dispatch: one handler per opcode of a dense table,
// the tick of an object's machine and its tree-call helpers.
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/primitives/ObjectHandlers.h"

#include "engine/formats/data/ERQuickdata.h"
#include "simulation/base/tree/BehaviorTree.h"
#include "simulation/objects/catalog/NamedTableViews.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectTownServices.h"

// RaiseTreeError sets this and does not lower it again, so it tells that some tree error was
// raised, not which one or on which object.
bool g_bTreeAssert = false;

int cXObject::RaiseTreeError(short code)
{
    g_bTreeAssert = true;
    SetError(code);
    Error(code);
    return kPrimError;
}

int cXObject::TryElement(StackElem* frame, short opcode, XPrimParam* operands)
{
    // The range test has to come first because the opcode indexes the table directly. An opcode
    // inside the range can still have an empty slot, and both cases end in the same tree error.
    if (opcode < 0 || opcode >= kOpcodeCount || !kObjectHandlers[opcode])
        return RaiseTreeError(kErrUnknownPrimitive);
    return (this->*kObjectHandlers[opcode])(frame, operands);
}

int cXObject::Simulate(int ticks)
{
    // Runs on every call, before the tree and whatever the tree then returns; the steps below
    // depend on a non-zero result.
    ProcessDialogValue();
    const int result = TreeTav::Simulate(ticks);
    if (result != 0)
    {
        // The countdown loses one per call, not one per tick passed in: Simulate(5) takes a
        // countdown of 3 to 2. At zero it is left alone.
        if (const short countdown = GetData(kFieldCountdown))
            SetData(kFieldCountdown, static_cast<short>(countdown - 1));
        for (SpriteSlot& slot : mSpriteSlots)
            slot.Tick();
    }
    return result;
}

namespace
{

constexpr unsigned int kBookRowSize = 20;
constexpr unsigned int kIngredientRowSize = 36;
constexpr unsigned int kInventoryTokenRowSize = 24;

} // namespace

bool cXObject::GetBookByte(int row, short* out)
{
    const ERQTable<> books = ObjectsTable("BooksData", kBookRowSize);
    // When this returns false, the caller's value is left as it was.
    if (!books || row < 0 || static_cast<unsigned int>(row) >= books.rowCount())
        return false;
    *out = books[static_cast<unsigned int>(row)].U8(4);
    return true;
}

bool cXObject::GetIngredientField(short token, int field, short* out)
{
    const ERQTable<> rows = ObjectsTable("Ingredient", kIngredientRowSize);
    if (!rows)
        return false;
    // A plain scan in which the first row with the token wins. A known token with an unknown field
    // still returns true and yields 0, so false means only that the table or the token is missing.
    for (unsigned int i = 0; i < rows.rowCount(); ++i)
    {
        const ERQRow row = rows[i];
        if (row.I16(0) != token)
            continue;
        switch (field)
        {
        case 0:
            *out = row.I16(2);
            break;
        // Fields 1 to 3 are the 32-bit words at offsets 16, 20 and 24, cut to their low half.
        // Field 2 reads offset 20, and 0x00012345 there comes out as 0x2345.
        case 1:
        case 2:
        case 3:
            *out = static_cast<short>(row.U32(16 + 4 * static_cast<unsigned int>(field - 1)) & 0xFFFF);
            break;
        default:
            *out = 0;
            break;
        }
        return true;
    }
    return false;
}

bool cXObject::GetInventoryTokenField(unsigned short token, int field, short* out)
{
    const ERQTable<> rows = ObjectsTable("InventoryTokens", kInventoryTokenRowSize);
    // Token 0 is refused up front, so a row that holds 0 at offset 12 can never be matched.
    if (token == 0 || !rows)
        return false;
    for (unsigned int i = 0; i < rows.rowCount(); ++i)
    {
        const ERQRow row = rows[i];
        if (row.U16(12) != token)
            continue;
        switch (field)
        {
        case 1:
            *out = row.I16(14);
            break;
        // Two fields share one 32-bit word: the even field is its low half and the odd one its
        // high half. With 0x00050003 at offset 4, field 2 gives 3 and field 3 gives 5; fields 4
        // and 5 split the word at offset 0 in the same way.
        case 2:
        case 3:
            *out = static_cast<short>((row.U32(4) >> (field == 3 ? 16 : 0)) & 0xFFFF);
            break;
        case 4:
        case 5:
            *out = static_cast<short>((row.U32(0) >> (field == 5 ? 16 : 0)) & 0xFFFF);
            break;
        default:
            *out = 0;
            break;
        }
        return true;
    }
    return false;
}

FoodResultTable::FoodResultTable() : FoodResultTable(ObjectsTable(kName, kRowSize)) {}

CompositionsDataTable::CompositionsDataTable() : CompositionsDataTable(ObjectsTable(kName, kRowSize)) {}

DialogIconTable::DialogIconTable() : DialogIconTable(ObjectsTable(kName, kRowSize)) {}

ITreeTable* cXObject::GetTreeTab() const
{
    if (!mpSelector)
        return nullptr;
    // A kind's table is attached the first time an object of it is asked.
    if (!mpSelector->mTreeTable)
        if (ObjectFolder* folder = GetObjectFolder())
            folder->GetTreeTable(mpSelector);
    // Still null when the kind has no table or loading it failed; the next call then tries again.
    return mpSelector->mTreeTable.Get();
}

Behavior* cXObject::GetKindBehavior(unsigned int guid)
{
    ObjectFolder* folder = GetObjectFolder();
    ObjSelector* kind = folder ? folder->GetSelectorByGUID(static_cast<int>(guid)) : nullptr;
    // Null for an unknown GUID, and also for a kind whose behaviour the factory could not make.
    return kind ? kind->mpBehavior : nullptr;
}

std::vector<short>* cXObject::GetTypeAttributes(unsigned int guid)
{
    ObjectFolder* folder = GetObjectFolder();
    ObjectTypeAttrBlock* block = folder ? folder->GetTypeAttrBlock(static_cast<int>(guid)) : nullptr;
    // The values belong to the folder's block, so the pointer must not be kept past the removal of
    // a user-made kind or the folder's Destroy.
    return block ? &block->GetValues() : nullptr;
}

void cXObject::ClearIdleStatus()
{
    if (ObjectModule* registry = ObjectModule::Get())
        registry->ClearIdleStatus(mID);
}

bool cXObject::GosubObjectTree(cXObject* other, short* params, short tree, bool, bool interaction)
{
    // The idle status is cleared even when the call below is refused.
    ClearIdleStatus();
    if (!other || !Gosub(other->GetBehavior(), params, tree, interaction))
        return false;
    // Written only once Gosub has succeeded, so a refused call leaves the current frame's stack
    // object alone.
    GetCurElem()->stackObject = other->GetID();
    return true;
}

int cXObject::RunTree(Behavior* behavior, short argument, const char* name, short* params)
{
    // Tree ID 0 stands for no tree. A missing behaviour, an unknown name and a check that fails
    // all give the caller 0.
    const short tree = behavior ? behavior->GetTreeIDByName(name) : 0;
    if (tree == 0)
        return 0;
    return RunCheckTree(behavior, argument, tree, params) ? 1 : 0;
}

// A plain object has no commodities to change.
int cXObject::TrySetCommodityDelta(StackElem*, XPrimParam*)
{
    return RaiseTreeError(kErrNotAPersonPrimitive);
}

int cXObject::TryInventory(StackElem* frame, XPrimParam* params)
{
    return GetObjectTownServices().TryInventory(*this, frame, params);
}

int cXObject::TryFoodCooking(StackElem* frame, XPrimParam* params)
{
    return GetObjectTownServices().TryFoodCooking(*this, frame, params);
}

int cXObject::TryOwnership(StackElem* frame, XPrimParam* params)
{
    return GetObjectTownServices().TryOwnership(*this, frame, params);
}
