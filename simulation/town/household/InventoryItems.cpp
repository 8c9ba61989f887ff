/*
 * Keeps one container's items as owned pointers in a vector, whose positions serve as handles for
 * callers. Additions either grow a token stack or reach Append, which sees that the item has an
 * instance id; the Remove methods look up a position and let RemoveItem shrink the stack or delete
 * the item. Instance ids come from a counter and a live table shared by all containers, while each
 * container has its own journal of collected tokens. Catalogue lookups scan table rows in order,
 * and a save record is read aside before it changes the container.
 */
#include "simulation/town/household/InventoryItems.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/household/InventoryTables.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/HouseholdServices.h"

#include <algorithm>

// Zero stays out of the range because an item that holds 0 has no id yet, which is what
// SetInstanceID tests before it hands one out.
short InventoryItems::s_nNextInstanceID = 1;
bool InventoryItems::s_bInstanceIDsWrapped = false;

namespace
{
constexpr int kFieldFlags = 8;
constexpr int kFieldInUse = 62;
constexpr unsigned short kInUseFlag = 0x20;
// The largest value a 16-bit short can hold, so an assigned id fits the type that carries it.
constexpr int kHighestInstanceID = 32767;
constexpr short kTypeNotMovable = 9;
constexpr int kCompositionSkill = 5;
constexpr int kCompositionKind = 3;

// Which instance ids items hold now. Once the counter has wrapped, new ids
// skip these, so no two live items share an id and every one stays
// findable.
std::vector<bool>& LiveInstanceIDs()
{
    // Created on the first call and indexed directly by id, hence one slot more than the highest
    // id; slot 0 is not used.
    static std::vector<bool> live(kHighestInstanceID + 1, false);
    return live;
}

// Called before an item is built from a world object, so the item is made from an object that no
// longer counts as in use.
void ClearInUse(cXObject* object)
{
    object->SetData(kFieldInUse, 0);
    // Only the in-use bit goes and the other flags stay: 0x2B becomes 0x0B.
    object->SetData(kFieldFlags,
                    static_cast<short>(static_cast<unsigned short>(object->GetData(kFieldFlags)) & ~kInUseFlag));
}
} // namespace

ERQTable<> InventoryTable(const char* name, unsigned int rowSize)
{
    return ObjectsTable(name, rowSize);
}

// The journal gets its size here, once, from the token table. A container built while that table
// is absent has a single word and ignores token ids from 32 up.
InventoryItems::InventoryItems() : mJournal(static_cast<std::size_t>(JournalWordCount()), 0u) {}

InventoryItems::~InventoryItems()
{
    Clear();
}

// Deletes the items, so pointers obtained from GetItem or the finders are dead afterwards. The
// journal is zeroed but keeps its length; owners and maximum are left alone.
void InventoryItems::Clear()
{
    for (InventoryItem* item : mItems)
        delete item;
    mItems.clear();
    std::fill(mJournal.begin(), mJournal.end(), 0u);
}

// Only the vectors trade contents. Items keep their instance ids, which works because ids are
// unique across containers, not per container.
void InventoryItems::Swap(InventoryItems& other)
{
    mItems.swap(other.mItems);
    mJournal.swap(other.mJournal);
}

int InventoryItems::JournalWordCount()
{
    // Starting at 1 gives at least one word even when the table is missing or empty.
    int highest = 1;
    const ERQTable<> rows = InventoryTable(kInventoryTokensTable, kInventoryTokensRowSize);
    for (unsigned int i = 0; rows && i < rows.rowCount(); ++i)
        highest = std::max(highest, static_cast<int>(rows[i].U16(12)));
    // Rounds up to whole 32-bit words: a highest id of 40 gives 71 / 32 = 2 words.
    return (highest + 31) / 32;
}

// Counting and access -----------------------------------------------------

int InventoryItems::GetNonTokenCount() const
{
    return static_cast<int>(std::count_if(mItems.begin(), mItems.end(), [](const InventoryItem* item) {
        return item->GetItemType() != InventoryItem::kToken;
    }));
}

InventoryItem* InventoryItems::GetItem(int i) const
{
    // Out-of-range positions, including kInvalidIndex, give null. Callers rely on this to pass the
    // result of a failed add or search straight in.
    return i >= 0 && i < CountItems() ? mItems[static_cast<std::size_t>(i)] : nullptr;
}

int InventoryItems::GetItemIndex(const InventoryItem* item) const
{
    const auto at = std::find(mItems.begin(), mItems.end(), item);
    return at == mItems.end() ? -1 : static_cast<int>(at - mItems.begin());
}

InventoryItem* InventoryItems::GetItemByInstanceID(short id) const
{
    // Until the counter wraps, ids at or above it have not been handed out, so the scan can be
    // skipped. After the wrap that shortcut would hide live items. Ids below 1 are refused because
    // items without an id hold 0 and would match.
    if (id < 1 || (!s_bInstanceIDsWrapped && id >= s_nNextInstanceID))
        return nullptr;
    for (InventoryItem* item : mItems)
        if (item->GetInstanceID() == id)
            return item;
    return nullptr;
}

// Catalogue ---------------------------------------------------------------

InventoryTokens InventoryItems::GetTokenFromID(short id)
{
    // Id 0 and an unknown id both give an empty row, which tests as false; GetTokenItemCount uses
    // that to reject ids the catalogue lacks.
    if (id == 0)
        return InventoryTokens();
    const ERQTable<> rows = InventoryTable(kInventoryTokensTable, kInventoryTokensRowSize);
    for (unsigned int i = 0; rows && i < rows.rowCount(); ++i)
        if (rows[i].U16(12) == static_cast<unsigned short>(id))
            return InventoryTokens(rows[i].Image(), rows[i].Offset());
    return InventoryTokens();
}

short InventoryItems::GetTokenIDFromGUID(int guid)
{
    // A result of 0 means the guid belongs to no token. AddObjectItem depends on this to choose
    // between growing a stack and storing an object.
    if (guid == 0)
        return 0;
    const ERQTable<> rows = InventoryTable(kInventoryTokensTable, kInventoryTokensRowSize);
    for (unsigned int i = 0; rows && i < rows.rowCount(); ++i)
        if (rows[i].I32(0) == guid)
            return rows[i].I16(12);
    return 0;
}

ERQRow InventoryItems::GetClothingItemLookupFromID(short id)
{
    if (id == 0)
        return ERQRow();
    const ERQTable<> rows = InventoryTable(kClothingItemsTable, kClothingItemsRowSize);
    for (unsigned int i = 0; rows && i < rows.rowCount(); ++i)
        if (rows[i].I16(0) == id)
            return rows[i];
    return ERQRow();
}

void InventoryItems::GetIngredientTokensByType(std::vector<ERQRow>& out, int type)
{
    // The ingredient's type is the word after its price.
    const ERQTable<> rows = InventoryTable(kIngredientTable, kIngredientRowSize);
    // Matches are appended and the caller's list is not cleared, so results of several types can
    // be gathered in one list.
    for (unsigned int i = 0; rows && i < rows.rowCount(); ++i)
        if (rows[i].I32(4) == type)
            out.push_back(rows[i]);
}

InventoryItems* InventoryItems::GetActiveFamilyInventory()
{
    Neighbor* record = GetHouseholdServices().GetSelectedRecord();
    Family* family = record ? record->GetFamily() : nullptr;
    return family ? family->GetFamilyInventory() : nullptr;
}

InventoryItems* InventoryItems::GetInitialFamilyInventory()
{
    // Looks the family up by the fixed number 1, and only when a neighborhood exists; otherwise
    // the answer is null.
    HouseholdServices& services = GetHouseholdServices();
    Family* family = services.HasNeighborhood() ? services.FindFamily(1) : nullptr;
    return family ? family->GetFamilyInventory() : nullptr;
}

InventoryItems* InventoryItems::GetInventoryByNeighborID(short id)
{
    Neighbor* record = GetHouseholdServices().FindNeighborByID(id);
    Family* family = record ? record->GetFamily() : nullptr;
    return family ? family->GetFamilyInventory() : nullptr;
}

// Finding -----------------------------------------------------------------

int InventoryItems::GetObjectItemIndex(int guid, int start) const
{
    // A negative start counts as 0. To walk through all items with the same guid, pass the last
    // result plus one until -1 comes back.
    for (int i = std::max(start, 0); i < CountItems(); ++i)
        if (mItems[static_cast<std::size_t>(i)]->HasGuid(guid))
            return i;
    return -1;
}

int InventoryItems::GetTokenItemIndex(short id, int quality) const
{
    for (int i = 0; i < CountItems(); ++i)
    {
        const InventoryItem* item = mItems[static_cast<std::size_t>(i)];
        // With kAnyQuality the first stack of the token is taken whatever its quality; otherwise
        // the quality must match exactly.
        if (item->GetItemType() == InventoryItem::kToken && item->GetID() == static_cast<unsigned short>(id) &&
            (quality == kAnyQuality || item->GetQuality() == quality))
            return i;
    }
    return -1;
}

int InventoryItems::GetTokenItemCount(short id, int) const
{
    if (!GetTokenFromID(id))
        return 0;
    for (const InventoryItem* item : mItems)
        if (item->GetItemType() == InventoryItem::kToken && item->GetID() == static_cast<unsigned short>(id))
            return item->GetCount();
    return 0;
}

int InventoryItems::GetOwnableItemIndex(short owner, int guid) const
{
    int best = -1;
    // Starting from 0 points with a strict comparison means an item that gives the owner no points
    // is not chosen, and ties go to the earliest. Points of 0, 2, 2 give index 1.
    int bestPoints = 0;
    for (int i = 0; i < CountItems(); ++i)
    {
        const InventoryItem* item = mItems[static_cast<std::size_t>(i)];
        if (item->GetGuid() != guid)
            continue;
        const int points = item->GetOwnershipPoints(owner);
        if (points > bestPoints)
        {
            best = i;
            bestPoints = points;
        }
    }
    return best;
}

int InventoryItems::GetClothingItemIndex(short id) const
{
    for (int i = 0; i < CountItems(); ++i)
        if (mItems[static_cast<std::size_t>(i)]->IsClothing() && mItems[static_cast<std::size_t>(i)]->GetID() == id)
            return i;
    return -1;
}

ClothingItem* InventoryItems::GetClothingItem(short person, int bodyPart) const
{
    for (InventoryItem* item : mItems)
        if (auto* clothing = dynamic_cast<ClothingItem*>(item))
            if (clothing->GetBodyPart() == bodyPart && clothing->GetNeighborID() == person)
                return clothing;
    return nullptr;
}

void InventoryItems::GetChooseableClothingItems(std::vector<ClothingItem*>& out, int bodyPart, int species,
                                                short person) const
{
    // Unlike the fish and book lists, this one starts empty on each call.
    out.clear();
    for (InventoryItem* item : mItems)
        if (auto* clothing = dynamic_cast<ClothingItem*>(item))
            if (clothing->GetBodyPart() == bodyPart && clothing->GetSpecies() == species &&
                (clothing->GetNeighborID() == 0 || clothing->GetNeighborID() == person))
                out.push_back(clothing);
}

InventoryItem* InventoryItems::GetIngredient(short ingredient, int) const
{
    InventoryItem* best = nullptr;
    for (InventoryItem* item : mItems)
        if (item->IsIngredient() && item->GetTokenRow().GetIngredientID() == ingredient &&
            (!best || item->GetQuality() > best->GetQuality()))
            best = item;
    return best;
}

void InventoryItems::GetFishItems(std::vector<InventoryItem*>& out) const
{
    for (InventoryItem* item : mItems)
        if (item->IsFish())
            out.push_back(item);
}

void InventoryItems::GetBookItems(std::vector<InventoryItem*>& out) const
{
    for (InventoryItem* item : mItems)
        if ((item->GetItemType() == InventoryItem::kObject || item->GetItemType() == InventoryItem::kOwnable) &&
            item->IsBook())
            out.push_back(item);
}

// Instance ids ------------------------------------------------------------

void InventoryItems::SetInstanceID(InventoryItem* item)
{
    // An item that already has an id keeps it, so moving it between containers does not change how
    // it is found.
    if (!item || item->GetInstanceID() != 0)
        return;
    std::vector<bool>& live = LiveInstanceIDs();
    // Held as an int so that stepping past 32767 cannot overflow a short before the wrap test.
    int id = s_nNextInstanceID < 1 ? 1 : s_nNextInstanceID;
    if (s_bInstanceIDsWrapped)
    {
        // Past the counter's range the next free id is taken; with every id
        // held the item gets none and cannot be found by id.
        int tries = 0;
        // Walks upward and around the end, at most once through the range. With the counter at 1
        // and ids 1 and 2 live, the item gets 3.
        while (live[static_cast<std::size_t>(id)] && tries++ < kHighestInstanceID)
            id = id >= kHighestInstanceID ? 1 : id + 1;
        if (live[static_cast<std::size_t>(id)])
            return;
    }
    item->SetInstanceIDValue(static_cast<short>(id));
    live[static_cast<std::size_t>(id)] = true;
    // Giving out the last id switches to the wrapped mode, where the live table is consulted
    // before an id is used.
    if (id >= kHighestInstanceID)
    {
        s_bInstanceIDsWrapped = true;
        s_nNextInstanceID = 1;
    }
    else
    {
        s_nNextInstanceID = static_cast<short>(id + 1);
    }
}

void InventoryItems::ReleaseInstanceID(short id)
{
    if (id > 0)
        LiveInstanceIDs()[static_cast<std::size_t>(id)] = false;
}

// Adding ------------------------------------------------------------------

int InventoryItems::Append(InventoryItem* item)
{
    // The id is assigned before the item is stored. Capacity is not tested here, so callers that
    // must respect the maximum check InventoryFull themselves.
    SetInstanceID(item);
    mItems.push_back(item);
    return CountItems() - 1;
}

// Takes ownership of the item. A token whose kind is already held is turned into one more unit of
// it and the passed item is deleted, even when that unit is refused, so the caller must not touch
// the pointer afterwards. Other items are appended without a capacity check.
int InventoryItems::AddItem(InventoryItem* item, int quality)
{
    if (!item)
        return kInvalidIndex;
    if (item->GetItemType() == InventoryItem::kToken &&
        GetTokenItemIndex(static_cast<short>(item->GetID()), kAnyQuality) != -1)
    {
        const int result = AddTokenItem(static_cast<short>(item->GetID()), 1, quality, 0);
        delete item;
        return result;
    }
    return Append(item);
}

int InventoryItems::AddTokenItem(short id, int n, int quality, short weight)
{
    // Tested before the search for a stack, so a full container also refuses units that would only
    // grow a stack it holds.
    if (InventoryFull())
        return kInvalidIndex;
    // The journal records the kind before a stack is chosen, so the bit is set even if the
    // matching stack turns out to be at its maximum.
    MarkTokenAsBeingCollected(id);
    for (int i = 0; i < CountItems(); ++i)
    {
        InventoryItem* item = mItems[static_cast<std::size_t>(i)];
        if (item->GetItemType() != InventoryItem::kToken || item->GetID() != static_cast<unsigned short>(id))
            continue;
        // Ingredients share a stack only at equal quality, fish do not stack at all, and other
        // tokens stack regardless of quality. Adding quality 3 beside an ingredient stack of
        // quality 2 therefore starts a second stack.
        const bool grows = item->IsIngredient() ? item->GetQuality() == quality : !item->IsFish();
        if (grows)
        {
            // A full stack stores nothing more: answering its position would
            // have the caller pay for units that were dropped.
            if (n > 0 && item->GetCount() >= TokenItem::kMaxCount)
                return kInvalidIndex;
            item->IncrementCount(n);
            return i;
        }
    }
    auto* stack = new TokenItem(id, n, quality);
    // Weight applies to fish only; for other tokens the argument has no effect.
    if (stack->IsFish())
        stack->SetWeight(weight);
    return Append(stack);
}

int InventoryItems::AddObjectItem(int guid, int quality)
{
    ObjectFolder* folder = GetObjectFolder();
    ObjSelector* type = folder ? folder->GetSelectorByGUID(guid) : nullptr;
    if (InventoryFull() || !type)
        return kInvalidIndex;
    // The group id is read from the master selector when there is one, otherwise from the type
    // itself. Types with a nonzero group are refused before an item is allocated.
    ObjSelector* master = folder->GetMasterSelector(type);
    if ((master ? master : type)->GetDefinition().GetGroupID() != 0)
        return kInvalidIndex;
    return AddItem(new ObjectItem(type), quality);
}

int InventoryItems::AddObjectItem(cXObject* object, int quality)
{
    return AddObjectItem(object, quality, true);
}

int InventoryItems::AddObjectItemFromInteraction(cXObject* object, int quality)
{
    return AddObjectItem(object, quality, false);
}

int InventoryItems::AddObjectItem(cXObject* object, int quality, bool needPickable)
{
    if (InventoryFull() || !object)
        return kInvalidIndex;
    // Tokens are recognised first, so an object whose guid is in the token table becomes a stack
    // unit without passing the movability tests below. The object itself is not destroyed here.
    if (const short token = GetTokenIDFromGUID(static_cast<int>(object->GetGUID())))
        return AddTokenItem(token, 1, quality, 0);
    if (!CanBeMovedToInventory(object, needPickable))
        return kInvalidIndex;
    auto* multi = dynamic_cast<cXMTObject*>(object);
    if (multi && !object->GetDef().IsSingleTile())
    {
        // Each tile carries its own in-use data, so the whole chain is cleared before one item is
        // made for the group.
        for (cXMTObject* tile = multi->GetFirstMultiTileObject(); tile; tile = tile->GetNextMultiTileObject())
            ClearInUse(tile);
        return Append(new MTObjectItem(multi));
    }
    ClearInUse(object);
    return Append(new ObjectItem(object));
}

int InventoryItems::AddOwnableItem(cXObject* object)
{
    // Neither the maximum nor the movability rules are applied on this path; only a null object is
    // refused.
    if (!object)
        return kInvalidIndex;
    return Append(new OwnableItem(object));
}

int InventoryItems::AddClothingItem(short id)
{
    const ERQRow row = GetClothingItemLookupFromID(id);
    if (!row)
        return kInvalidIndex;
    HouseholdServices& services = GetHouseholdServices();
    const char* part = row.String(4);
    const char* set = row.String(8);
    const int bodyPart = services.GetBodyPartByName(part ? part : "");
    // The catalogue row names a body part and a set but no species, so the first of the eight
    // species with a nonzero set index is taken. If none has the set, nothing is added.
    for (int species = 0; species < 8; ++species)
        if (services.GetClothingSetIndexByName(species, bodyPart, set ? set : "") != 0)
            return Append(new ClothingItem(id, species));
    return kInvalidIndex;
}

bool InventoryItems::CanBeMovedToInventory(cXObject* object)
{
    return CanBeMovedToInventory(object, true);
}

bool InventoryItems::CanBeMovedToInventory(cXObject* object, bool needPickable)
{
    if (!object || !object->GetSelector())
        return false;
    // The pickable test is the only difference between the interaction path, which passes false,
    // and the public check, which passes true. The remaining rules hold for both.
    if (needPickable && !object->CanBePicked())
        return false;
    if (object->IsPerson() || object->IsVehicle() || object->IsShell() || object->IsSwimmingPool())
        return false;
    if (!GetHouseholdServices().GuidIsOk(static_cast<int>(object->GetGUID())))
        return false;
    return object->GetType() != kTypeNotMovable;
}

// Removing ----------------------------------------------------------------

void InventoryItems::RemoveItem(int i, int n)
{
    // A position that does not exist is ignored, so the Remove methods can pass on a failed search
    // without testing it.
    InventoryItem* item = GetItem(i);
    if (!item)
        return;
    // A negative count takes the whole item: losing -n units would add them.
    if (n >= 0 && static_cast<long long>(item->GetCount()) - n > 0)
    {
        item->DecrementCount(n);
        return;
    }
    // Erasing shifts later items down by one, so positions the caller saved beyond this one no
    // longer name the same items.
    mItems.erase(mItems.begin() + i);
    delete item;
}

int InventoryItems::RemoveObjectItem(int guid)
{
    // The result is where the item was found, or -1. After the last unit is gone that position may
    // already hold the next item.
    const int i = GetObjectItemIndex(guid);
    RemoveItem(i, 1);
    return i;
}

int InventoryItems::RemoveClothingItem(short id)
{
    const int i = GetClothingItemIndex(id);
    RemoveItem(i, 1);
    return i;
}

int InventoryItems::RemoveOwnableItem(short owner, int guid)
{
    const int i = GetOwnableItemIndex(owner, guid);
    RemoveItem(i, 1);
    return i;
}

int InventoryItems::RemoveTokenItem(short id, int n, int quality)
{
    const int i = GetTokenItemIndex(id, quality);
    RemoveItem(i, n);
    return i;
}

bool InventoryItems::RemoveIngredientTokenItem(short id, int n, int mode)
{
    int chosen = -1;
    for (int i = 0; i < CountItems(); ++i)
    {
        const InventoryItem* item = mItems[static_cast<std::size_t>(i)];
        if (!item->IsIngredient() || item->GetID() != static_cast<unsigned short>(id))
            continue;
        const int quality = item->GetQuality();
        // No choice yet means position -1, for which GetItem gives null, so the first eligible
        // stack is accepted without a comparison.
        const InventoryItem* current = GetItem(chosen);
        if (mode == kHighestQuality)
        {
            // Ties differ by mode: here a later equal stack replaces the choice, while the lowest
            // search keeps the earlier one. For qualities 2, 5, 5 this picks the third and any
            // other mode picks the first.
            if (quality >= -4 && (!current || quality >= current->GetQuality()))
                chosen = i;
        }
        else if (quality < 6 && (!current || quality < current->GetQuality()))
        {
            chosen = i;
        }
    }
    if (chosen < 0)
        return false;
    RemoveItem(chosen, n);
    return true;
}

void InventoryItems::RemoveItemByInstanceID(short id, int n)
{
    // Items without an id hold 0, so searching for 0 would remove an arbitrary one of them.
    if (id <= 0)
        return;
    for (int i = 0; i < CountItems(); ++i)
        if (mItems[static_cast<std::size_t>(i)]->GetInstanceID() == id)
        {
            RemoveItem(i, n);
            return;
        }
}

// Journal and merging -----------------------------------------------------

void InventoryItems::MarkTokenAsBeingCollected(short id)
{
    const auto token = static_cast<unsigned short>(id);
    // Id 70 lands in word 2, bit 6. A negative id becomes a large unsigned number, and ids past
    // the journal's end are ignored.
    const std::size_t word = token / 32u;
    if (word < mJournal.size())
        mJournal[word] |= 1u << (token % 32u);
}

bool InventoryItems::IsTokenCollected(short id) const
{
    const auto token = static_cast<unsigned short>(id);
    const std::size_t word = token / 32u;
    return word < mJournal.size() && (mJournal[word] & (1u << (token % 32u))) != 0;
}

bool InventoryItems::MergeInventories(InventoryItems* other)
{
    // Merging a container with itself succeeds without doing anything, which also keeps the loop
    // from adding to the list it walks.
    if (!other || other == this)
        return other == this;
    // The first pass adds and notes what arrived; the second removes. Between the two, moved items
    // sit in both containers, so nothing may be deleted until the source list is cleaned up.
    std::vector<bool> taken(other->mItems.size(), false);
    for (std::size_t i = 0; i < other->mItems.size(); ++i)
    {
        InventoryItem* item = other->mItems[i];
        if (item->GetItemType() == InventoryItem::kToken)
            taken[i] = AddTokenItem(static_cast<short>(item->GetID()), item->GetCount(), item->GetQuality(), 0) !=
                       kInvalidIndex;
        // Adding a whole item checks no maximum; a merge must still leave a
        // full container's items where they were.
        else if (!InventoryFull())
            taken[i] = AddItem(item, 0) != kInvalidIndex;
    }
    bool all = true;
    // Runs backwards so that erasing an entry does not shift the positions still to be visited.
    for (std::size_t i = other->mItems.size(); i-- > 0;)
    {
        if (!taken[i])
        {
            all = false;
            continue;
        }
        InventoryItem* item = other->mItems[i];
        other->mItems.erase(other->mItems.begin() + static_cast<std::ptrdiff_t>(i));
        // Token units were added by count, so the source stack is now surplus. Any other item is
        // the same object now owned here and must survive.
        if (item->GetItemType() == InventoryItem::kToken)
            delete item;
    }
    return all;
}

// Save record -------------------------------------------------------------

void InventoryItems::DoStream(ReconBuffer* buffer, int version)
{
    short count = static_cast<short>(mItems.size());
    buffer->Recon16(&count);
    // Records up to version 187 carry one extra byte after the count. It must be passed over, or
    // everything after it would be read one byte off.
    if (version <= 187)
    {
        unsigned char unused = 0;
        buffer->Recon8(&unused);
    }
    if (!buffer->IsReading())
    {
        for (InventoryItem* item : mItems)
        {
            // The kind goes ahead of each body because the reader needs it to create the right
            // item before it can read that body.
            auto kind = static_cast<unsigned char>(item->GetItemType());
            buffer->Recon8(&kind);
            item->DoStream(buffer, version);
        }
        if (version >= 122)
        {
            int words = static_cast<int>(mJournal.size());
            buffer->Recon32(&words);
            if (words > 0)
                buffer->Recon32(mJournal.data(), words);
        }
        return;
    }

    // Reading adds to the items already held rather than replacing them; call Clear first for an
    // exact copy of the record.
    if (buffer->Failed())
        return;
    if (count < 0)
    {
        buffer->Refuse(EReadCode::kBadCount, "inventory: %d items stored", count);
        return;
    }
    if (!buffer->CheckCount(count))
        return;
    // Read aside, so that a damaged record adds nothing.
    std::vector<InventoryItem*> read;
    auto discard = [&read]() {
        for (InventoryItem* item : read)
            delete item;
    };
    for (int i = 0; i < count; ++i)
    {
        unsigned char kind = 0;
        buffer->Recon8(&kind);
        if (buffer->Failed())
            break;
        InventoryItem* item = InventoryItem::CreateEmpty(kind);
        if (!item)
        {
            // Without a body layout the rest of the record cannot be found.
            buffer->Refuse(EReadCode::kBadValue, "inventory: item %d of kind %u, kinds are 0 to 4", i, kind);
            break;
        }
        read.push_back(item);
        item->DoStream(buffer, version);
    }
    // Worked on as a copy and assigned at the end, so a failure leaves the journal as it was.
    // Records before version 122 have no journal and keep the current one.
    std::vector<unsigned int> journal = mJournal;
    if (version >= 122 && !buffer->Failed())
    {
        int words = 0;
        buffer->Recon32(&words);
        if (!buffer->Failed() && words < 0)
            buffer->Refuse(EReadCode::kBadCount, "inventory: %d journal words stored", words);
        else if (!buffer->Failed() && buffer->CheckCount(words))
        {
            // When the lengths differ, old bits are wiped so that words the record lacks do not
            // keep stale marks.
            if (words != static_cast<int>(journal.size()))
                std::fill(journal.begin(), journal.end(), 0u);
            for (int w = 0; w < words && !buffer->Failed(); ++w)
            {
                unsigned int word = 0;
                buffer->Recon32(&word);
                // Surplus words are still read, to keep the stream in step, but dropped: with 5
                // stored and room for 3, the last two are discarded.
                if (static_cast<std::size_t>(w) < journal.size())
                    journal[static_cast<std::size_t>(w)] = word;
            }
        }
    }
    if (buffer->Failed())
    {
        discard();
        return;
    }
    // From here nothing can fail. Ownership passes to the container, and Append gives an id to
    // items that have none.
    for (InventoryItem* item : read)
        Append(item);
    mJournal = journal;
}

// Books and compositions --------------------------------------------------

ERQRow GetBookDataFromID(int id)
{
    const ERQTable<> rows = InventoryTable(kBooksDataTable, kBooksDataRowSize);
    // The id is used as a row position, not searched for, so it must lie between 0 and the row
    // count minus one.
    if (!rows || id < 0 || static_cast<unsigned int>(id) >= rows.rowCount())
        return ERQRow();
    return rows[static_cast<unsigned int>(id)];
}

int AddBookToTavInventory(Neighbor* person, int id)
{
    const ERQRow row = GetBookDataFromID(id);
    if (!person || !row)
        return -1;
    InventoryItems& inventory = person->GetInventory();
    const int at = inventory.AddObjectItem(static_cast<int>(GetBookGuidFromBookData(row)), 0);
    // A refused add gives -1, for which GetItem returns null, so one test covers both failures.
    InventoryItem* item = inventory.GetItem(at);
    if (!item)
        return -1;
    // Attribute 0 keeps the book's id and the next four copy bytes 8, 10, 9 and 11 of the row, in
    // that order. Attribute 5 starts at 0.
    item->SetAttribute(0, static_cast<short>(id));
    item->SetAttribute(1, row.U8(8));
    item->SetAttribute(2, row.U8(10));
    item->SetAttribute(3, row.U8(9));
    item->SetAttribute(4, row.U8(11));
    item->SetAttribute(5, 0);
    // The catalogue's value for the field in which BuyBook then stores the price actually paid.
    item->SetData(41, row.I16(6));
    return at;
}

// Moves one unit by way of a temporary world object, so what arrives is a new item or a grown
// stack, and the returned position belongs to the receiving container. The old instance id does
// not carry over to a newly stored item.
int DoInventoryTransfer(InventoryItems* to, InventoryItems* from, short id)
{
    if (!to || !from || to->InventoryFull())
        return -1;
    InventoryItem* item = from->GetItemByInstanceID(id);
    if (!item)
        return -1;
    cXObject* object = item->MakeObject(nullptr, 0);
    if (!object)
        return -1;
    const int at = to->AddObjectItem(object, 0);
    // The item leaves only once it has arrived; a refused one would be lost.
    if (at != InventoryItems::kInvalidIndex)
        from->RemoveItem(from->GetItemIndex(item), 1);
    // The temporary object is queued for removal whether or not the move succeeded; otherwise a
    // refused transfer would leave it in the world.
    if (ObjectModule* registry = ObjectModule::Get())
        registry->AddToKillQueue(object->GetID(), true);
    return at;
}

int GetUnlearnedComposition(Neighbor* person)
{
    const ERQTable<> rows = InventoryTable(kCompositionsDataTable, kCompositionsDataRowSize);
    if (!rows)
        return -1;
    HouseholdServices& services = GetHouseholdServices();
    const int level = person ? services.GetSkillLevel(person, kCompositionSkill) : 0;
    for (unsigned int i = 0; i < rows.rowCount(); ++i)
    {
        const ERQRow row = rows[i];
        // Picks the first row in table order that has the wanted kind, is within the person's
        // skill level and is not yet known; its byte 4 is the answer.
        if (row.U8(5) == kCompositionKind && row.U8(6) <= level && !services.KnowsComposition(person, row.U8(4)))
            return row.U8(4);
    }
    return -1;
}
