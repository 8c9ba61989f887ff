/*
 * Turns world objects into inventory items and back, and streams each kind of item to and from a
 * save. CreateEmpty gives a blank item of a requested kind, which DoStream can then fill; the same
 * DoStream body reads or writes, depending on the buffer's IsReading, so the order of its Recon
 * calls is the save format. Going back to the world, MakeObject finds a selector by GUID, creates
 * the object out of world, and for object items LoadItemInfo then copies the saved values over it.
 * Multi-tile items hold one ObjectItem per tile, keyed by tile offset, while token and clothing
 * items lean on table rows looked up by id.
 */
#include "simulation/town/household/InventoryItem.h"

#include "engine/resource/EResourceManager.h"
#include "foundation/text/ELocString.h"
#include "simulation/base/objectdata/ObjectDataTables.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/OrvikVariableSet.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/town/household/InventoryItems.h"
#include "simulation/town/household/InventoryTables.h"
#include "simulation/town/services/HouseholdServices.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>

const char* const InventoryTokens::kPositiveQualityStrings[7] = {
    "ui:Quality_Normal",    "ui:Quality_Nice",        "ui:Quality_VeryNice", "ui:Quality_Great",
    "ui:Quality_Excellent", "ui:Quality_Outstanding", "ui:Quality_Perfect",
};

namespace
{
// Indices into an object's data fields. The same indices are written into saves beside their
// values, so they must keep their numbers.
constexpr int kFieldFlagsCopy = 8;
constexpr int kFieldHidden = 34;
constexpr unsigned short kInUseFlag = 0x20;
constexpr unsigned int kRecipeGuids[2] = {0x95D17248u, 0x31FD695Du};
constexpr short kSemiAttrNamesID = 256;

// The names of a kind's semi attributes: how many strings the string set
// 256 of the namespace holds; 0 for no namespace or no set.
int CountSemiAttributeNames(unsigned int nameSpace)
{
    // Without a namespace there is no string set to load, and the item then carries no semi
    // attributes.
    if (nameSpace == kNoObjectFile)
        return 0;
    ConsoleAutoRefCount<QuickStringSet> names(new QuickStringSet);
    // LoadRes returns 0 on success; any other result counts as no names.
    return names->LoadRes(nameSpace, kSemiAttrNamesID) == 0 ? std::max(names->size(), 0) : 0;
}

// A 16-bit count, then each value. A stored count that is negative or that
// the remaining bytes cannot hold fails the stream.
void ReconShorts(ReconBuffer* buffer, std::vector<short>& values, const char* what)
{
    short count = static_cast<short>(values.size());
    buffer->Recon16(&count);
    if (buffer->IsReading())
    {
        // After a failed read the count means nothing, so the vector keeps its old contents and
        // the caller goes on with a failed buffer.
        if (buffer->Failed())
            return;
        if (count < 0)
        {
            buffer->Refuse(EReadCode::kBadCount, "inventory item: %d %s stored", count, what);
            return;
        }
        if (!buffer->CheckCount(count))
            return;
        // The vector must have its final size before the block read below, which writes straight
        // into its storage. A stored count of 3 gives three zeros, which the three values then
        // replace.
        values.assign(static_cast<std::size_t>(count), 0);
    }
    if (!values.empty())
        buffer->Recon16(values.data(), static_cast<int>(values.size()));
}

// Streams a count and returns the number of entries to handle. On writing it hands back the count
// it was given. On reading, a negative count or one that CheckCount turns down gives 0, but a
// failed read returns the count as it stands, so callers test Failed() before they use the result.
short ReadCount16(ReconBuffer* buffer, short count, const char* what)
{
    buffer->Recon16(&count);
    if (!buffer->IsReading() || buffer->Failed())
        return count;
    if (count < 0)
    {
        buffer->Refuse(EReadCode::kBadCount, "inventory item: %d %s stored", count, what);
        return 0;
    }
    return buffer->CheckCount(count) ? count : 0;
}

// Creates a new object that stands nowhere in the world yet. Null comes back when the type is
// unknown or there is no object module, and every MakeObject here passes that null on to its
// caller.
cXObject* MakeOutOfWorld(ObjSelector* type)
{
    ObjectModule* registry = ObjectModule::Get();
    if (!type || !registry)
        return nullptr;
    return registry->GetXObjectFromID(registry->MakeNewOutOfWorldObject(type, nullptr));
}

// Null when the object folder does not exist, and otherwise whatever the folder answers for the
// GUID, so callers test the result before using it.
ObjSelector* SelectorOf(unsigned int guid)
{
    ObjectFolder* folder = GetObjectFolder();
    return folder ? folder->GetSelectorByGUID(static_cast<int>(guid)) : nullptr;
}

// A definition may hold a negative count; it is taken as 0 so that the loops and the std::min in
// LoadItemInfo never see a negative bound.
short StaticAttributeCount(cXObject* object)
{
    const short count = object->GetDefField(ObjDefinition::kStaticAttrCountOffset);
    return count > 0 ? count : 0;
}

// The book of each object type 0..30; the generic book for the types
// without one.
constexpr unsigned int kGenericBook = 0xA0E59F03u;
// The position is the object type, so entries must not be moved. Types 0, 1, 11 and 14 fall back
// to the generic book, and types 10 and 16 share one GUID, so a GUID does not lead back to a
// single type.
constexpr unsigned int kBookGuids[31] = {
    kGenericBook, kGenericBook, 0xD33E61B1u, 0x2AC2A94Eu,  0xBE9448E5u, 0xC1E0871Bu, 0x6EA2B0E0u,  0xCD77A6CEu,
    0xD5745647u,  0x53E90B16u,  0x4F7D36CCu, kGenericBook, 0xF39BD267u, 0x62F74516u, kGenericBook, 0xDE9932A7u,
    0x4F7D36CCu,  0x4B73EF4Cu,  0xE8CC688Cu, 0x82348CE6u,  0xDB08715Cu, 0x6393BE48u, 0x35082B27u,  0x362EB557u,
    0x869A251Bu,  0x865FEAA4u,  0xD96C89BCu, 0x2FC520B0u,  0x56972F4Au, 0xBC6C1DFFu, 0xC9A0BF4Eu,
};
// Not a book, though type 20 names it.
constexpr unsigned int kNotABook = 0xDB08715Cu;
} // namespace

// Token rows ------------------------------------------------------------

bool InventoryTokens::GetName(ELocString& text) const
{
    // The text record wins over the object type: its key is used first, and only when the record
    // or its string is absent does the name of the selector for this row's GUID serve. With
    // neither, text is left untouched and the result is false.
    const ERQRow record = GetTextRecord();
    if (const char* key = record ? record.String(0) : nullptr)
    {
        text.SetPtrKey(key);
        return true;
    }
    if (ObjSelector* type = SelectorOf(GetGUID()); type && !type->mName.empty())
    {
        text.SetPtrKey(type->mName.c_str());
        return true;
    }
    return false;
}

bool InventoryTokens::GetDescription(ELocString& text) const
{
    // Unlike GetName there is no fallback to the object type, so a row without a text record has
    // no description.
    const ERQRow record = GetTextRecord();
    if (const char* key = record ? record.String(4) : nullptr)
    {
        text.SetPtrKey(key);
        return true;
    }
    return false;
}

unsigned int InventoryTokens::GetSmallShaderSymbol(bool preferObject) const
{
    const ERQRow record = GetTextRecord();
    auto recordSymbol = [&record]() -> unsigned int {
        if (!record)
            return 0;
        // The symbol at offset 8 comes first and the one at offset 12 stands in when it is 0. If
        // both are 0, the caller below goes on to the default icon.
        return record.U32(8) != 0 ? record.U32(8) : record.U32(12);
    };
    // The catalogue keeps no icons of its own for object types, so the
    // preference changes only which step would look there first.
    (void)preferObject;
    if (const unsigned int symbol = recordSymbol())
        return symbol;
    return EResourceManager::CalcId("REL_FRIEND", true);
}

// Base ------------------------------------------------------------------

InventoryItem::~InventoryItem()
{
    // The instance id goes back to InventoryItems when the item dies, whichever kind it was,
    // because each derived destructor ends here.
    InventoryItems::ReleaseInstanceID(mInstanceID);
}

// Makes a default item for the given kind, ready for DoStream. The caller owns the result. An
// unknown kind gives null, and since nothing has been streamed by then, the caller must decide
// what to do with the rest of the data.
InventoryItem* InventoryItem::CreateEmpty(int kind)
{
    switch (kind)
    {
    case kObject:
        return new ObjectItem;
    case kOwnable:
        return new OwnableItem;
    case kToken:
        return new TokenItem;
    case kClothing:
        return new ClothingItem;
    case kMultiTile:
        return new MTObjectItem;
    default:
        return nullptr;
    }
}

// Object items ------------------------------------------------------------

ObjectItem::ObjectItem(ObjSelector* type)
{
    // Without a type the item keeps its default members and empty value lists.
    if (!type)
        return;
    const ObjDefinition& def = type->GetDefinition();
    mGUID = def.GetGUID();
    const short attributes = def.Field(ObjDefinition::kAttrCountOffset);
    // A definition that declares 0 attributes gets 8 of them, and a negative count gives none: 3
    // makes 3 zeros, 0 makes 8 and -1 makes an empty list.
    mAttributes.assign(attributes > 0 ? static_cast<std::size_t>(attributes) : attributes == 0 ? 8 : 0, 0);
    const short statics = def.Field(ObjDefinition::kStaticAttrCountOffset);
    mStaticAttributes.assign(statics > 0 ? static_cast<std::size_t>(statics) : 0, 0);
    mSemiAttributes.assign(static_cast<std::size_t>(CountSemiAttributeNames(type->mNamespace)), 0);
}

// Takes a snapshot of a live object. Everything is copied by value, so the item does not depend on
// the object afterwards.
ObjectItem::ObjectItem(cXObject* object)
{
    if (!object)
        return;
    mGUID = object->GetGUID();
    // Only the fields that OrvikVariableSet marks as used are kept, in rising field order. The
    // compact form in DoStream walks the same set, so the two must agree on it.
    for (int field = 0; field < kDataFieldCount; ++field)
        if (OrvikVariableSet::IsUsed(field))
            mData.emplace_back(static_cast<short>(field), object->GetData(field));
    // An item is never in use, and the copy of the flags says so.
    for (DataEntry& entry : mData)
    {
        // Clears the in-use field and bit 0x20 of the flags copy, leaving the other flags alone:
        // 0x0061 becomes 0x0041. The cast to unsigned short keeps sign extension out of the
        // masking.
        if (entry.first == kFieldInUse)
            entry.second = 0;
        else if (entry.first == kFieldFlagsCopy)
            entry.second = static_cast<short>(static_cast<unsigned short>(entry.second) & ~kInUseFlag);
    }
    for (int i = 0; i < object->CountAttributes(); ++i)
        mAttributes.push_back(object->GetAttr(i));
    for (int i = 0; i < object->CountSemiAttributes(); ++i)
        mSemiAttributes.push_back(object->GetSemiAttr(i));
    for (int i = 0; i < StaticAttributeCount(object); ++i)
        mStaticAttributes.push_back(object->GetStaticAttr(i));
}

short ObjectItem::GetAttribute(int i) const
{
    // An index out of range reads as 0, which cannot be told from a stored 0; ask for the number
    // of attributes where the difference matters.
    return i >= 0 && i < static_cast<int>(mAttributes.size()) ? mAttributes[static_cast<std::size_t>(i)] : 0;
}

void ObjectItem::SetAttribute(int i, short value)
{
    // A write past the end is dropped and never grows the list, so the sizes set by the
    // constructor or by DoStream stay as they are.
    if (i >= 0 && i < static_cast<int>(mAttributes.size()))
        mAttributes[static_cast<std::size_t>(i)] = value;
}

short ObjectItem::GetSemiAttribute(int i) const
{
    return i >= 0 && i < static_cast<int>(mSemiAttributes.size()) ? mSemiAttributes[static_cast<std::size_t>(i)] : 0;
}

void ObjectItem::SetSemiAttribute(int i, short value)
{
    if (i >= 0 && i < static_cast<int>(mSemiAttributes.size()))
        mSemiAttributes[static_cast<std::size_t>(i)] = value;
}

// A field without an entry reads as -1, so a stored -1 looks the same as a missing one.
short ObjectItem::GetData(int field) const
{
    for (const DataEntry& entry : mData)
        if (entry.first == field)
            return entry.second;
    return -1;
}

void ObjectItem::SetData(int field, short value)
{
    // A negative index would reach the object's field tables when the item
    // is applied.
    if (field < 0 || field >= kDataFieldCount)
        return;
    // An existing entry is overwritten in place, so setting a field twice does not add a second
    // entry for it.
    for (DataEntry& entry : mData)
        if (entry.first == field)
        {
            entry.second = value;
            return;
        }
    mData.emplace_back(static_cast<short>(field), value);
}

bool ObjectItem::IsRecipe() const
{
    return mGUID == kRecipeGuids[0] || mGUID == kRecipeGuids[1];
}

bool ObjectItem::IsBook() const
{
    return IsABook(mGUID);
}

// Streams the GUID, the status byte and the value lists. The version is that of the save: below
// 143 the layout ends after the attributes and a few dropped values, and from 222 on a full set of
// data entries is stored without its field indices.
void ObjectItem::DoStream(ReconBuffer* buffer, int version)
{
    buffer->Recon32(&mGUID);
    buffer->Recon8(&mStatusText);
    ReconShorts(buffer, mAttributes, "attributes");
    if (version < 143)
    {
        // Older saves kept three values here that nothing reads any more.
        short dropped[3] = {};
        // These values are still streamed to keep the position right for whatever follows. Version
        // 100 has just the flag, version 110 has two shorts and then the flag, and version 120 has
        // three shorts and no flag.
        bool droppedFlag = false;
        if (version >= 109)
            buffer->Recon16(dropped, 2);
        if (version >= 113)
            buffer->Recon16(&dropped[2]);
        else
            buffer->ReconBool(&droppedFlag);
        return;
    }
    ReconShorts(buffer, mSemiAttributes, "semi attributes");
    ReconShorts(buffer, mStaticAttributes, "static attributes");

    // Data entries come last, after all three lists of attributes. The count is streamed in either
    // layout, since it also tells the reader which of the two follows.
    short count = static_cast<short>(mData.size());
    count = ReadCount16(buffer, count, "data entries");
    if (buffer->Failed())
        return;
    // A count equal to kCompactEntryCount marks the compact layout: one value per used field in
    // rising order, with no index beside it. Reader and writer apply the same test to the same
    // count and version, so changing it on one side would shift everything that comes after.
    if (count == kCompactEntryCount && version >= 222)
    {
        if (buffer->IsReading())
            mData.clear();
        else
            std::stable_sort(mData.begin(), mData.end(),
                             [](const DataEntry& a, const DataEntry& b) { return a.first < b.first; });
        for (int field = 0; field < kDataFieldCount; ++field)
        {
            // An unused field takes no room in the stream. A change to the set of used fields
            // would therefore put the values of existing compact saves under the wrong fields.
            if (!OrvikVariableSet::IsUsed(field))
                continue;
            // A used field that has no entry is written as 0, because the reader expects a value
            // for each used field.
            short value = 0;
            if (!buffer->IsReading())
                for (const DataEntry& entry : mData)
                    if (entry.first == field)
                        value = entry.second;
            buffer->Recon16(&value);
            if (buffer->IsReading() && !buffer->Failed())
                mData.emplace_back(static_cast<short>(field), value);
        }
        return;
    }
    if (buffer->IsReading())
    {
        mData.clear();
        for (int i = 0; i < count && !buffer->Failed(); ++i)
        {
            // Both halves of the pair are read before the index is checked, so a dropped entry
            // still moves the stream on by its full length and the next pair lines up.
            short entry[2] = {};
            buffer->Recon16(entry, 2);
            // An index outside the object data would be written through the
            // object's field tables when the item is applied.
            if (!buffer->Failed() && entry[0] >= 0 && entry[0] < kDataFieldCount)
                mData.emplace_back(entry[0], entry[1]);
        }
        return;
    }
    for (DataEntry& entry : mData)
    {
        buffer->Recon16(&entry.first);
        buffer->Recon16(&entry.second);
    }
}

cXObject* ObjectItem::MakeObject(Neighbor* person, short id)
{
    cXObject* object = MakeOutOfWorld(SelectorOf(mGUID));
    if (!object)
        return nullptr;
    object->SetWasPlacedByPlayer(true);
    LoadItemInfo(object, person, id);
    // Must follow LoadItemInfo, which copies the saved data fields and may bring back the id of
    // the object the item was made from. The new object has to carry its own id.
    object->SetData(kFieldObjectID, object->GetID());
    return object;
}

// Puts the saved values onto an object: data fields first, then the three attribute lists. The
// item is not changed and can be applied again.
void ObjectItem::LoadItemInfo(cXObject* object, Neighbor*, short)
{
    if (!object)
        return;
    for (const DataEntry& entry : mData)
        object->SetData(entry.first, entry.second);
    // An item saved for an older definition may hold fewer values than the
    // object; the object keeps its own beyond them.
    const int attributes = std::min(object->CountAttributes(), static_cast<int>(mAttributes.size()));
    // With 5 saved attributes and an object of 8, the first 5 are set and the last 3 keep the
    // object's values. With 8 saved and an object of 5, the surplus 3 are ignored.
    for (int i = 0; i < attributes; ++i)
        object->SetAttr(i, mAttributes[static_cast<std::size_t>(i)]);
    const int semis = std::min(object->CountSemiAttributes(), static_cast<int>(mSemiAttributes.size()));
    for (int i = 0; i < semis; ++i)
        object->SetSemiAttr(i, mSemiAttributes[static_cast<std::size_t>(i)]);
    const int statics =
        std::min(static_cast<int>(StaticAttributeCount(object)), static_cast<int>(mStaticAttributes.size()));
    for (int i = 0; i < statics; ++i)
        object->SetStaticAttr(i, mStaticAttributes[static_cast<std::size_t>(i)]);
}

// Ownable items -----------------------------------------------------------

OwnableItem::OwnableItem(cXObject* object) : ObjectItem(object)
{
    SetupOwnershipInfo(object);
}

// Someone who is not an owner has 0 points. The constructor keeps no owner with 0 or fewer, but
// AddOwner and DoStream accept such values.
int OwnableItem::GetOwnershipPoints(short owner) const
{
    for (const Owner& entry : mOwners)
        if (entry.first == owner)
            return entry.second;
    return 0;
}

void OwnableItem::AddOwner(short owner, short points)
{
    // Inserts before the first owner with fewer points, which keeps the list in falling order with
    // equals in order of arrival. Adding 40 to 50, 30 gives 50, 40, 30; another 30 goes after the
    // one already there.
    auto at = std::find_if(mOwners.begin(), mOwners.end(), [points](const Owner& o) { return o.second < points; });
    mOwners.insert(at, Owner(owner, points));
}

// Rebuilds the list from the ownership that the household services report for the object. Entries
// with no points or fewer are left out, and a null object leaves the list empty.
void OwnableItem::SetupOwnershipInfo(cXObject* object)
{
    mOwners.clear();
    if (!object)
        return;
    std::vector<Owner> keys;
    GetHouseholdServices().GetOwnership(object, keys);
    for (const Owner& key : keys)
        if (key.second > 0)
            AddOwner(key.first, key.second);
}

void OwnableItem::LoadItemInfo(cXObject* object, Neighbor* person, short id)
{
    ObjectItem::LoadItemInfo(object, person, id);
    if (!object)
        return;
    // Ownership is not among the object's data fields, so it goes back through the household
    // services, once the base class has restored the rest.
    for (const Owner& owner : mOwners)
        GetHouseholdServices().SetOwnership(object, owner.first, owner.second);
}

cXObject* OwnableItem::MakeObject(Neighbor* person, short id)
{
    cXObject* object = ObjectItem::MakeObject(person, id);
    if (object)
        LoadItemInfo(object, person, id);
    return object;
}

void OwnableItem::DoStream(ReconBuffer* buffer, int version)
{
    ObjectItem::DoStream(buffer, version);
    // Owners follow the complete ObjectItem layout, as a 16-bit count and then pairs of owner and
    // points.
    short count = ReadCount16(buffer, static_cast<short>(mOwners.size()), "owners");
    if (buffer->Failed())
        return;
    if (buffer->IsReading())
    {
        // Read entries are appended in stored order and do not go through AddOwner, so the falling
        // order by points relies on the list having been in that order when it was written.
        mOwners.clear();
        for (int i = 0; i < count && !buffer->Failed(); ++i)
        {
            short owner[2] = {};
            buffer->Recon16(owner, 2);
            if (!buffer->Failed())
                mOwners.emplace_back(owner[0], owner[1]);
        }
        return;
    }
    for (Owner& owner : mOwners)
    {
        buffer->Recon16(&owner.first);
        buffer->Recon16(&owner.second);
    }
}

// Multi-tile items --------------------------------------------------------

MTObjectItem::MTObjectItem(cXMTObject* object)
{
    SaveSubTiles(object);
}

MTObjectItem::~MTObjectItem()
{
    ClearSubTiles();
}

// The map owns its items through raw pointers, so they are deleted before the map is emptied. The
// destructor, SaveSubTiles and DoStream all come through here before they let go of old tiles.
void MTObjectItem::ClearSubTiles()
{
    for (auto& [x, column] : mSubTiles)
        for (auto& [y, item] : column)
            delete item;
    mSubTiles.clear();
}

void MTObjectItem::SaveSubTiles(cXMTObject* object)
{
    ClearSubTiles();
    if (!object)
        return;
    // Starts at the first tile whichever tile was passed in, and follows the chain until it ends
    // in null.
    for (cXMTObject* tile = object->GetFirstMultiTileObject(); tile; tile = tile->GetNextMultiTileObject())
    {
        int x = 0;
        int y = 0;
        // A tile without a selector keeps the offsets 0, 0 and so shares the slot of the tile that
        // really lies there.
        if (tile->GetSelector())
            tile->GetSelector()->GetDefinition().GetMultiTileOffsets(x, y);
        // Indexing creates a null slot when there is none, and deleting null does nothing. If two
        // tiles have the same offsets, the later one replaces the earlier without a leak.
        ObjectItem*& slot = mSubTiles[x][y];
        delete slot;
        slot = new ObjectItem(static_cast<cXObject*>(tile));
    }
}

ObjectItem* MTObjectItem::GetObjectItem(int x, int y) const
{
    // Uses find rather than indexing, since indexing would add empty slots to the map and is not
    // possible in a const method.
    const auto column = mSubTiles.find(x);
    if (column == mSubTiles.end())
        return nullptr;
    const auto at = column->second.find(y);
    return at == column->second.end() ? nullptr : at->second;
}

ObjSelector* MTObjectItem::GetMasterSelector() const
{
    for (const auto& [x, column] : mSubTiles)
        for (const auto& [y, item] : column)
        {
            // The loop returns on its first pass: tiles of one object share a master, so one tile
            // is enough to find it. If that tile's type is unknown the answer is null and no other
            // tile is tried.
            ObjSelector* type = item ? SelectorOf(item->GetGUIDValue()) : nullptr;
            ObjectFolder* folder = GetObjectFolder();
            return type && folder ? folder->GetMasterSelector(type) : nullptr;
        }
    return nullptr;
}

int MTObjectItem::GetGuid() const
{
    ObjSelector* master = GetMasterSelector();
    return master ? static_cast<int>(master->GetGUID()) : 0;
}

// True for the GUID of a stored tile and also for that of the master selector, so the item can be
// found by the whole object's GUID as well as by one of its parts.
bool MTObjectItem::HasGuid(int guid) const
{
    ObjectFolder* folder = GetObjectFolder();
    for (const auto& [x, column] : mSubTiles)
        for (const auto& [y, item] : column)
        {
            if (!item)
                continue;
            if (item->HasGuid(guid))
                return true;
            ObjSelector* type = SelectorOf(item->GetGUIDValue());
            ObjSelector* master = type && folder ? folder->GetMasterSelector(type) : nullptr;
            if (master && static_cast<int>(master->GetGUID()) == guid)
                return true;
        }
    return false;
}

// One hidden tile is enough to make the whole object count as hidden.
bool MTObjectItem::IsHidden() const
{
    for (const auto& [x, column] : mSubTiles)
        for (const auto& [y, item] : column)
            if (item && item->GetData(kFieldHidden) == 1)
                return true;
    return false;
}

// The methods that take tile offsets answer -1 where no tile is stored, while GetGuid without
// offsets answers 0 when there is no master.
int MTObjectItem::GetGuid(int x, int y) const
{
    const ObjectItem* item = GetObjectItem(x, y);
    return item ? item->GetGuid() : -1;
}

int MTObjectItem::GetNumAttributes(int x, int y) const
{
    const ObjectItem* item = GetObjectItem(x, y);
    return item ? item->GetNumAttributes() : -1;
}

short MTObjectItem::GetAttribute(int x, int y, int i) const
{
    const ObjectItem* item = GetObjectItem(x, y);
    // -1 means there is no such tile; a tile that exists but lacks attribute i answers 0, as
    // ObjectItem does.
    return item ? item->GetAttribute(i) : -1;
}

void MTObjectItem::SetAttribute(int x, int y, int i, short value)
{
    if (ObjectItem* item = GetObjectItem(x, y))
        item->SetAttribute(i, value);
}

int MTObjectItem::GetNumSemiAttributes(int x, int y) const
{
    const ObjectItem* item = GetObjectItem(x, y);
    return item ? item->GetNumSemiAttributes() : -1;
}

short MTObjectItem::GetSemiAttribute(int x, int y, int i) const
{
    const ObjectItem* item = GetObjectItem(x, y);
    return item ? item->GetSemiAttribute(i) : -1;
}

void MTObjectItem::SetSemiAttribute(int x, int y, int i, short value)
{
    if (ObjectItem* item = GetObjectItem(x, y))
        item->SetSemiAttribute(i, value);
}

short MTObjectItem::GetData(int x, int y, int field) const
{
    const ObjectItem* item = GetObjectItem(x, y);
    return item ? item->GetData(field) : -1;
}

void MTObjectItem::SetData(int x, int y, int field, short value)
{
    if (ObjectItem* item = GetObjectItem(x, y))
        item->SetData(field, value);
}

cXObject* MTObjectItem::MakeObject(Neighbor* person, short id)
{
    cXObject* object = MakeOutOfWorld(GetMasterSelector());
    // If the object created is not a multi-tile one, it is still returned, but without any saved
    // values.
    if (auto* multi = dynamic_cast<cXMTObject*>(object))
        LoadItemInfo(multi, person, id);
    return object;
}

void MTObjectItem::LoadItemInfo(cXMTObject* object, Neighbor* person, short id)
{
    if (!object)
        return;
    // Every tile once, from any tile of the chain round to it again.
    cXMTObject* first = object->GetFirstMultiTileObject();
    // The walk goes round: for a chain A, B, C entered at B it handles B, C, then A, and stops on
    // reaching B again. It ends only there, so object must itself be part of the chain that starts
    // at first.
    cXMTObject* tile = object;
    do
    {
        int x = 0;
        int y = 0;
        if (tile->GetSelector())
            tile->GetSelector()->GetDefinition().GetMultiTileOffsets(x, y);
        // A tile without a saved item keeps the values it was created with, though it is still
        // marked as placed by the player below.
        if (ObjectItem* item = GetObjectItem(x, y))
        {
            // The qualified name fixes the call to the plain ObjectItem version. The id is written
            // afterwards because the saved fields may contain an old one.
            item->ObjectItem::LoadItemInfo(tile, person, id);
            tile->SetData(kFieldObjectID, tile->GetID());
        }
        tile->SetWasPlacedByPlayer(true);
        tile = tile->GetNextMultiTileObject() ? tile->GetNextMultiTileObject() : first;
    } while (tile != object);
}

// Does not call ObjectItem::DoStream for the item itself. The layout is a 32-bit tile count, then
// for each tile its two 16-bit offsets and a full ObjectItem, and last the icon symbol.
void MTObjectItem::DoStream(ReconBuffer* buffer, int version)
{
    int count = 0;
    for (const auto& [x, column] : mSubTiles)
        count += static_cast<int>(column.size());
    buffer->Recon32(&count);
    if (buffer->IsReading())
    {
        if (buffer->Failed())
            return;
        if (count < 0)
        {
            buffer->Refuse(EReadCode::kBadCount, "multi-tile item: %d tiles stored", count);
            return;
        }
        if (!buffer->CheckCount(count))
            return;
        // Old tiles are given up only after the count has passed its checks, so a refused count
        // leaves the item as it was.
        ClearSubTiles();
        for (int i = 0; i < count && !buffer->Failed(); ++i)
        {
            short offsets[2] = {};
            buffer->Recon16(offsets, 2);
            auto* item = new ObjectItem;
            item->DoStream(buffer, version);
            // The new item goes into the map even when its stream failed part way, so the map owns
            // it and frees it later. Repeated offsets keep the last tile read.
            ObjectItem*& slot = mSubTiles[offsets[0]][offsets[1]];
            delete slot;
            slot = item;
        }
    }
    else
    {
        for (auto& [x, column] : mSubTiles)
            for (auto& [y, item] : column)
            {
                short offsets[2] = {static_cast<short>(x), static_cast<short>(y)};
                buffer->Recon16(offsets, 2);
                item->DoStream(buffer, version);
            }
    }
    buffer->Recon32(&mIconSymbol);
}

// Token stacks ------------------------------------------------------------

TokenItem::TokenItem(short id, int count, int quality)
    : mTokenID(id), mCount(count >= 1000 ? kMaxCount : count), mQuality(quality),
      mRow(InventoryItems::GetTokenFromID(id))
{
}

void TokenItem::IncrementCount(int n)
{
    // The sum is made in 64 bits, so a large n cannot overflow before it is clamped. The top is
    // kMaxCount and the bottom only the smallest int, so a negative n can take the count below 0.
    const long long sum = static_cast<long long>(mCount) + n;
    mCount = sum > kMaxCount ? kMaxCount : static_cast<int>(std::max<long long>(sum, INT32_MIN));
}

// Quality means something only for ingredients and fish. Other tokens report kNoQuality whatever
// mQuality holds, and SetQuality ignores them.
int TokenItem::GetQuality() const
{
    return IsIngredient() || IsFish() ? mQuality : kNoQuality;
}

void TokenItem::SetQuality(eToken_Quality quality)
{
    if (IsIngredient() || IsFish())
        mQuality = quality;
}

ERQRow TokenItem::GetIngredientToken() const
{
    return IsIngredient() ? FindIngredientToken(mRow.GetIngredientID()) : ERQRow();
}

// Searches the ingredient table row by row for the id at offset 0 and returns the first match. A
// missing table or an unknown id gives an empty row, which callers must test.
ERQRow TokenItem::FindIngredientToken(short ingredient)
{
    const ERQTable<> rows = InventoryTable(kIngredientTable, kIngredientRowSize);
    for (unsigned int i = 0; rows && i < rows.rowCount(); ++i)
        if (rows[i].I16(0) == ingredient)
            return rows[i];
    return ERQRow();
}

// A fish carries its own value in the item, whereas an ingredient's cost is read from its table
// row each time. Other tokens cost 0, as does an ingredient without a row.
int TokenItem::GetCost() const
{
    if (IsFish())
        return mValue;
    if (IsIngredient())
    {
        const ERQRow row = GetIngredientToken();
        return row ? row.I16(2) : 0;
    }
    return 0;
}

cXObject* TokenItem::MakeObject(Neighbor*, short)
{
    // Only a stack with units left, and whose row has the kMakesObject flag and a GUID, can become
    // an object. A refusal here or a failed creation below leaves the count alone; a success takes
    // one unit.
    if (!mRow || mCount <= 0 || !mRow.HasFlag(InventoryTokens::kMakesObject) || mRow.GetGUID() == 0)
        return nullptr;
    cXObject* object = MakeOutOfWorld(SelectorOf(mRow.GetGUID()));
    if (!object)
        return nullptr;
    object->SetData(kFieldCurrentValue, 1);
    object->SetData(kFieldBroken, 0);
    object->SetData(kFieldDirtiness, 0);
    object->SetWasPlacedByPlayer(true);
    // The caller removes the stack; at 0 units it stays until then.
    --mCount;
    return object;
}

void TokenItem::DoStream(ReconBuffer* buffer, int version)
{
    buffer->Recon16(&mTokenID);
    if (version < 135)
    {
        // Saves before version 135 hold a 16-bit count and no quality. The wider member goes
        // through a local, and is set back only on reading, so that writing cannot change the
        // item.
        short count = static_cast<short>(mCount);
        buffer->Recon16(&count);
        if (buffer->IsReading())
            mCount = count;
    }
    else
    {
        buffer->Recon32(&mCount);
        short quality = static_cast<short>(mQuality);
        buffer->Recon16(&quality);
        if (buffer->IsReading())
            mQuality = quality;
        // Below version 220 no value is stored, so mValue keeps what it had before the read.
        if (version >= 220)
            buffer->Recon16(&mValue);
    }
    // The row itself is not saved. It is looked up again from the id just read, since everything
    // that asks what kind of token this is depends on it.
    if (buffer->IsReading())
        mRow = InventoryItems::GetTokenFromID(mTokenID);
}

// Clothing ----------------------------------------------------------------

ClothingItem::ClothingItem(short id, int species) : mClothingID(id), mSpecies(static_cast<unsigned char>(species))
{
    // An id without a table row leaves the body part, set and value at their defaults.
    const ERQRow row = InventoryItems::GetClothingItemLookupFromID(id);
    if (!row)
        return;
    HouseholdServices& services = GetHouseholdServices();
    const char* part = row.String(4);
    const char* set = row.String(8);
    mBodyPart = static_cast<unsigned char>(services.GetBodyPartByName(part ? part : ""));
    // The body part has to be found first, because set names are looked up within a species and
    // body part. The value below in turn needs both, and is taken only when the services report
    // one.
    mSetIndex = services.GetClothingSetIndexByName(species, mBodyPart, set ? set : "");
    unsigned int value = 0;
    if (services.GetClothingSetValue(species, mBodyPart, mSetIndex, &value))
        mValue = value;
}

bool ClothingItem::IsDyable() const
{
    return GetHouseholdServices().IsClothingSetDyable(mSpecies, mBodyPart, mSetIndex);
}

void ClothingItem::CopyFromTavBodyPart(const ClothingBodyPart* part)
{
    // Takes over the look only from a part of the same kind, because a set index has meaning only
    // within its body part. Otherwise the item stays unchanged.
    if (!part || part->kind != mBodyPart)
        return;
    mSetIndex = part->setIndex;
    mStyleIndex = part->styleIndex;
    mTextureIndex = part->textureIndex;
    mWearState = part->wearState;
}

// Finds the id for a pair of names, the reverse of the lookup in the constructor. Both names must
// match, compared over at most 100 characters, and 0 means not found.
short ClothingItem::FindClothingItemID(const char* partName, const char* setName)
{
    const ERQTable<> rows = InventoryTable(kClothingItemsTable, kClothingItemsRowSize);
    if (!partName || !setName)
        return 0;
    for (unsigned int i = 0; rows && i < rows.rowCount(); ++i)
    {
        const char* part = rows[i].String(4);
        const char* set = rows[i].String(8);
        if (part && set && std::strncmp(part, partName, 100) == 0 && std::strncmp(set, setName, 100) == 0)
            return rows[i].I16(0);
    }
    return 0;
}

void ClothingItem::DoStream(ReconBuffer* buffer, int version)
{
    buffer->Recon16(&mClothingID);
    buffer->Recon8(&mBodyPart);
    buffer->Recon8(&mSetIndex);
    buffer->Recon8(&mStyleIndex);
    buffer->Recon8(&mTextureIndex);
    buffer->Recon8(&mWearState);
    buffer->Recon16(&mNeighborID);
    buffer->Recon32(&mValue);
    buffer->Recon8(&mSpecies);
    // The flag joined the layout at version 123; reading an older save leaves mFlag as it was.
    if (version >= 123)
        buffer->ReconBool(&mFlag);
}

// Books -------------------------------------------------------------------

unsigned int GetBookGuidFromBookData(ERQRow row)
{
    if (!row)
        return kGenericBook;
    // The type is the byte at offset 9. Type 2 gives 0xD33E61B1, while 31 and above lie outside
    // the table and give the generic book.
    const unsigned int type = row.U8(9);
    return type < 31 ? kBookGuids[type] : kGenericBook;
}

bool IsABook(unsigned int guid)
{
    // This GUID stands in the table at type 20, so the search below would accept it; it has to be
    // turned away first.
    if (guid == kNotABook)
        return false;
    return std::find(std::begin(kBookGuids), std::end(kBookGuids), guid) != std::end(kBookGuids);
}
