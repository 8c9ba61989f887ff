// The level at run time: which array and list an instance lands in when it
// is inserted or removed, rooms and their floors, the shadow lists, the id
// hash, the weather's skydomes, the mid-lot instances, the per-frame update
// and reloading in place.
#include "engine/formats/graphics/ERModel.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/text/Printf.h"
#include "level/instances/EIStaticModel.h"
#include "level/instances/EInstance.h"
#include "level/resource/EMidLotInstance.h"
#include "level/resource/ERLevel.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <type_traits>
#include <utility>

// These hooks are class-wide, so one setting serves every level. The wallpaper and person hooks
// may stay null, and the code here tests them before calling.
ERLevel::WallpaperIdFn ERLevel::s_wallpaperId = nullptr;
ERLevel::OwnerIsPersonFn ERLevel::s_ownerIsPerson = nullptr;
ERLevel::LevelGoneFn ERLevel::s_levelGone = nullptr;

namespace
{

MidLotInstanceAllocFn s_midLotAlloc = nullptr;

// Read by weather state, as the id and dome arrays are, so the order here must follow the values
// of Weather::WeatherStateType.
const char* const kCloudSkydomeNames[ERLevel::kCloudSkydomes] = {"SKYDOMECLEARA", "SKYDOMEHURRICANEA", "SKYDOMERAINYA",
                                                                 "SKYDOMESTORMYA"};

// True when any of the given bits is set, not when all are. ValidateInstanceInLevel passes two
// bits at once and relies on this.
bool Has(unsigned int flags, unsigned int bit)
{
    return (flags & bit) != 0;
}

// An instance that is not a static model gives 0, so two such instances compare as having the same
// model when walls are grouped.
unsigned int ModelIdOf(EInstance* instance)
{
    auto* model = static_cast<EIStaticModel*>(EStorable::DynamicCast(instance, &EIStaticModel::m_typeInfo));
    return model ? model->GetModelId() : 0u;
}

// The item converted to the list's type: a level instance's base part does
// not lie at its own address.
template <typename T>
void EraseAll(std::vector<T*>& list, std::type_identity_t<T>* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// For lists whose entries came from new, such as the room entries RegisterFloor copies. Entries of
// the frame list may lie in the pool and go through FreeOTD instead.
void FreeEntryList(EOrderTableData*& head)
{
    while (head)
    {
        EOrderTableData* next = head->next;
        delete head;
        head = next;
    }
}

} // namespace

void SetMidLotInstanceAllocator(MidLotInstanceAllocFn fn)
{
    s_midLotAlloc = fn;
}

MidLotInstanceAllocFn GetMidLotInstanceAllocator()
{
    return s_midLotAlloc;
}

// --- insertion ---------------------------------------------------------------------

bool ERLevel::ValidateInstanceInLevel(EInstance* instance)
{
    // An instance counts as free when it has no level, neither membership flag, no update tree
    // node and no list node. The insertion paths test this first, so a second insertion changes
    // nothing.
    return instance && !instance->GetLevel() &&
           !Has(instance->GetFlags(), EInstance::kInstInLevelList | EInstance::kInstInBoundTree) &&
           !instance->GetUpdateTreeNode() && !instance->GetListNode();
}

// Raw insertion into the instance array. It does not touch the skydome, outer-lot or wall numbers,
// so a caller that opens a slot before or inside one of those blocks must adjust them itself.
bool ERLevel::InsertSlot(int at, EInstance* instance, const char* what)
{
    if (m_numInstances >= LevelLayout::kMaxInstances)
    {
        Printf("level: no room for %s, all %d instance slots taken\n", what, LevelLayout::kMaxInstances);
        return false;
    }
    at = std::clamp(at, 0, m_numInstances);
    // Moves from the top down so that no slot is overwritten before it is copied. With 5 instances
    // and at = 2, slots 4, 3 and 2 go to 5, 4 and 3, and slot 2 is free.
    for (int i = m_numInstances; i > at; --i)
        m_instances[i] = m_instances[i - 1];
    m_instances[at] = instance;
    ++m_numInstances;
    // The largest count reached so far. Removal does not lower it; DeallocateMidlotInstances sets
    // it back to 0.
    if (m_numInstances > m_maxInstances)
        m_maxInstances = m_numInstances;
    return true;
}

bool ERLevel::InsertInstance(EInstance* instance, EInstance*)
{
    if (!instance || !AddInstanceToLevel(instance))
        return false;
    PrepareInstance(instance);
    return true;
}

// Files the instance in its room, then picks one home by flag, the first match winning: the caster
// list, the skydome block, the room floor, the wall block or the end of the array. A caster-only
// instance and a room floor take no slot, so walks over m_instances do not meet them.
bool ERLevel::AddInstanceToLevel(EInstance* instance)
{
    if (!ValidateInstanceInLevel(instance))
        return false;
    instance->SetLevel(this);
    AddInstanceToRoom(instance);
    const unsigned int flags = instance->GetFlags();
    bool added = true;
    if (Has(flags, EInstance::kInstShadowCasterOnly))
        AddShadowCaster(instance);
    else if (Has(flags, EInstance::kInstSkydome))
        added = InsertSkydomeInstance(instance);
    else if (Has(flags, EInstance::kInstRoomFloor))
    {
    }
    else if (instance->IsWall())
        added = AddWallInstanceToLevel(instance);
    else
        added = InsertSlot(m_numInstances, instance, "an instance");
    if (!added)
    {
        // Refused: nothing of the level may keep it.
        RemoveInstanceFromRoom(instance);
        instance->SetLevel(nullptr);
    }
    return added;
}

// Used by Refresh to put reloaded instances ahead of everything else. Skydomes and walls get no
// special place here: they go to slot 0 like the rest, and the caller restores their order and the
// skydome count.
bool ERLevel::AddInstanceToLevelHead(EInstance* instance)
{
    if (!ValidateInstanceInLevel(instance))
        return false;
    instance->SetLevel(this);
    AddInstanceToRoom(instance);
    const unsigned int flags = instance->GetFlags();
    if (Has(flags, EInstance::kInstShadowCasterOnly))
    {
        if (std::find(m_shadowCasters.begin(), m_shadowCasters.end(), instance) == m_shadowCasters.end())
            m_shadowCasters.insert(m_shadowCasters.begin(), instance);
    }
    else if (!Has(flags, EInstance::kInstRoomFloor))
    {
        // Slot 0 pushes up every instance already held, so the outer-lot count and the wall block
        // below must move by one as well. A wall block at 10 to 12 becomes 11 to 13.
        if (!InsertSlot(0, instance, "a reloaded instance"))
        {
            RemoveInstanceFromRoom(instance);
            instance->SetLevel(nullptr);
            return false;
        }
        // The reloaded instances are the level's own, ahead of the game's.
        ++m_numOuterLotInstances;
        if (m_wallStart >= 0)
        {
            ++m_wallStart;
            ++m_wallEnd;
        }
    }
    // The node is kept on the instance; while it is set, ValidateInstanceInLevel refuses the
    // instance. ForgetInstance clears it again.
    if (Has(flags, EInstance::kInstUpdateOrdered))
        instance->SetUpdateTreeNode(
            m_updateTree.Insert(static_cast<unsigned int>(instance->GetUpdatePriority()), instance, true));
    return true;
}

// Skydomes fill the slots from 0 to m_numSkydomes - 1, and a new one goes right behind them. With
// 4 skydomes and walls at 10 to 12 it takes slot 4, and the walls are then at 11 to 13. On failure
// the level pointer stays set, and AddInstanceToLevel clears it.
bool ERLevel::InsertSkydomeInstance(EInstance* instance)
{
    if (!instance)
        return false;
    instance->SetLevel(this);
    if (!InsertSlot(m_numSkydomes, instance, "a skydome"))
        return false;
    ++m_numSkydomes;
    ++m_numOuterLotInstances;
    // The wall block moved up with everything after the skydomes.
    if (m_wallStart >= m_numSkydomes - 1 && m_wallStart >= 0)
    {
        ++m_wallStart;
        ++m_wallEnd;
    }
    return true;
}

// Keeps the walls in one unbroken block, m_wallStart to m_wallEnd inclusive, with walls of the
// same wallpaper side by side and, within those, walls of the same model. A wall without wallpaper
// goes to the front of the block; one with a wallpaper not yet present goes behind the end.
bool ERLevel::AddWallInstanceToLevel(EInstance* instance)
{
    if (m_wallStart == -1)
    {
        if (!InsertSlot(m_numInstances, instance, "a wall"))
            return false;
        // InsertSlot has already raised the count, so the new wall is in the last slot. Other
        // instances are appended behind it and do not split the block.
        m_wallStart = m_wallEnd = m_numInstances - 1;
        return true;
    }
    const unsigned int key = s_wallpaperId ? s_wallpaperId(instance) : 0u;
    auto wallpaper = [](EInstance* wall) { return s_wallpaperId && wall ? s_wallpaperId(wall) : 0u; };
    int at = m_wallStart;
    if (key != 0)
    {
        at = -1;
        for (int i = m_wallStart; i <= m_wallEnd && i < m_numInstances; ++i)
        {
            if (wallpaper(m_instances[i]) == key)
            {
                at = i;
                break;
            }
        }
        if (at < 0)
            at = m_wallEnd + 1;
        else if (at < m_wallEnd)
        {
            const unsigned int model = ModelIdOf(instance);
            // Walks through the run of this wallpaper, passing walls without any, and stops at the
            // first wall of the same model or at another wallpaper. For walls 10 to 13 with ids 5,
            // 7, 7, 9 and models A, A, B, A, a new wall with id 7 and model B stops at 12 and goes
            // in there, and the block ends at 14.
            while (at <= m_wallEnd && at < m_numInstances)
            {
                const unsigned int other = wallpaper(m_instances[at]);
                if ((other != key && other != 0) || ModelIdOf(m_instances[at]) == model)
                    break;
                ++at;
            }
        }
    }
    if (!InsertSlot(at, instance, "a wall"))
        return false;
    ++m_wallEnd;
    return true;
}

bool ERLevel::InsertWall(EInstance* instance, bool listed)
{
    if (!InsertInstance(instance, nullptr))
        return false;
    if (listed)
    {
        // The address of m_wallList serves as the mark of membership. It is set after the
        // insertion because ValidateInstanceInLevel refuses an instance that already has a list
        // node.
        m_wallList.push_back(instance);
        instance->SetListNode(&m_wallList);
    }
    else
        instance->SetListNode(nullptr);
    return true;
}

void ERLevel::RemoveWall(EInstance* instance)
{
    if (!instance)
        return;
    if (instance->GetListNode() == &m_wallList)
    {
        EraseAll(m_wallList, instance);
        instance->SetListNode(nullptr);
    }
    RemoveInstance(instance);
}

// Also called straight from Init and Refresh for instances that already have their slot, which is
// why it sets the level again. The id is filed before the instance's hook runs, so a lookup by id
// from the hook can find it.
void ERLevel::PrepareInstance(EInstance* instance)
{
    if (!instance)
        return;
    AddInstanceToIdMap(instance);
    instance->SetLevel(this);
    instance->OnInsertedInLevel(this);
}

// --- removal -----------------------------------------------------------------------

void ERLevel::RemoveInstance(EInstance* instance)
{
    if (!instance || instance->GetLevel() != this)
        return;
    instance->OnRemovingFromLevel(this);
    instance->CleanupStuff(this);
    RemoveInstanceFromRoom(instance);
    if (Has(instance->GetFlags(), EInstance::kInstShadowCasterOnly))
        RemoveShadowCaster(instance);
    // Every slot holding the instance goes; the blocks before it and the
    // wall block keep naming the slots they held.
    int kept = 0;
    for (int i = 0; i < m_numInstances; ++i)
    {
        if (m_instances[i] != instance)
        {
            m_instances[kept++] = m_instances[i];
            continue;
        }
        // The position in the packed array, to match block numbers that have already shrunk for
        // earlier hits. With 3 skydomes, 2 special instances, 10 outer-lot instances and walls at
        // 12 to 14, removing slot 1 leaves 2, 2 and 9 and walls at 11 to 13; removing slot 4
        // instead leaves 3, 1 and 9.
        const int at = kept;
        if (at < m_numSkydomes)
            --m_numSkydomes;
        else if (at < m_numSkydomes + m_numSpecialInstances)
            --m_numSpecialInstances;
        if (at < m_numOuterLotInstances)
            --m_numOuterLotInstances;
        if (m_wallStart >= 0)
        {
            if (at < m_wallStart)
            {
                --m_wallStart;
                --m_wallEnd;
            }
            else if (at <= m_wallEnd)
                --m_wallEnd;
            // Taking out the last wall leaves the end below the start. Both go back to -1, the
            // value by which AddWallInstanceToLevel knows to start a new block.
            if (m_wallEnd < m_wallStart)
                ClearWallIndexSaves();
        }
    }
    for (int i = kept; i < m_numInstances; ++i)
        m_instances[i] = nullptr;
    m_numInstances = kept;
    RemoveInstanceFromIdMap(instance);
    EraseAll(m_visibleInstances, instance);
    ForgetInstance(instance);
    instance->SetLevel(nullptr);
    instance->OnRemovedFromLevel(this);
}

namespace
{

// Packs the list in place, keeping the order of the rest, and clears the freed tail so that no
// stale pointer stays beyond the count.
void RemoveFromList(EInstance** slots, int& count, EInstance* instance)
{
    int kept = 0;
    for (int i = 0; i < count; ++i)
    {
        if (slots[i] != instance)
            slots[kept++] = slots[i];
    }
    for (int i = kept; i < count; ++i)
        slots[i] = nullptr;
    count = kept;
}

} // namespace

// What the level still holds must not point at an instance that left it.
void ERLevel::ForgetInstance(EInstance* instance)
{
    RemoveFromList(m_fadeInstances, m_numFadeInstances, instance);
    RemoveFromList(m_legacyInstancesB, m_numLegacyInstancesB, instance);
    RemoveFromList(m_legacyInstancesD, m_numLegacyInstancesD, instance);
    RemoveFromList(m_raycastInstances, m_numRaycastInstances, instance);
    EraseAll(m_shadowCasters, instance);
    EraseAll(m_shadowReceivers, instance);
    if (instance->GetListNode() == &m_wallList)
        instance->SetListNode(nullptr);
    EraseAll(m_wallList, instance);
    for (EInstance*& floor : m_roomFloors)
    {
        if (floor == instance)
            floor = nullptr;
    }
    UnregisterFloorOTDs(instance);
    for (EInstance*& dome : m_cloudSkydomes)
    {
        if (dome == instance)
            dome = nullptr;
    }
    // Walks by the address of the link rather than the entry, so the head is unlinked like any
    // other entry. After a removal the link already names the next entry and must not be advanced.
    for (EOrderTableData** at = &m_orderList; *at;)
    {
        if ((*at)->instance == instance)
        {
            EOrderTableData* gone = *at;
            *at = gone->next;
            FreeOTD(gone);
            --m_orderCount;
        }
        else
            at = &(*at)->next;
    }
    for (EOrderTableData** at = &m_dofForeground; *at;)
    {
        if ((*at)->instance == instance)
        {
            EOrderTableData* gone = *at;
            *at = gone->next;
            FreeOTD(gone);
        }
        else
            at = &(*at)->next;
    }
    // House objects are their owners' own entries: only unlinked.
    for (EOrderTableData** at = &m_houseObjects; *at;)
    {
        if ((*at)->instance == instance)
            *at = (*at)->next;
        else
            at = &(*at)->next;
    }
    instance->SetUpdateTreeNode(nullptr);
    // The tree is ordered by key, not by instance, so the search is linear. It starts again from
    // the head after each removal because the removed node cannot be stepped from, and goes on
    // until no key holds the instance.
    for (;;)
    {
        auto* node = m_updateTree.Head();
        while (node && UpdateTree::GetValue(node) != instance)
            node = UpdateTree::Next(node);
        if (!node)
            break;
        m_updateTree.Remove(node);
    }
    // From here the level's own list of objects no longer holds the instance, so a caller that
    // deletes it does not leave a second owner behind.
    m_owned.erase(std::remove(m_owned.begin(), m_owned.end(), instance), m_owned.end());
    ForgetInOwned(instance);
}

// --- rooms -------------------------------------------------------------------------

int ERLevel::GetRoomIndex(EInstance* instance)
{
    short location = 0;
    short room = 0;
    instance->GetLocationId(location, room);
    // Anything outside the known rooms counts as the outside, whose index is the room count. With
    // 5 rooms, 0 to 4 stay as they are, and -1 or 7 gives 5.
    if (room < 0 || room >= m_roomCount)
        return m_roomCount;
    return room;
}

void ERLevel::AddInstanceToRoom(EInstance* instance)
{
    const int room = GetRoomIndex(instance);
    instance->SetRoomIndex(room);
    const unsigned int flags = instance->GetFlags();
    // A room floor goes into the floor array and nowhere else; a later floor for the same room
    // replaces the earlier one. Before the first SetRoomCount the array is empty and the size test
    // skips the store.
    if (Has(flags, EInstance::kInstRoomFloor))
    {
        if (room < static_cast<int>(m_roomFloors.size()))
            m_roomFloors[static_cast<std::size_t>(room)] = instance;
        instance->SetListNode(nullptr);
        return;
    }
    if (Has(flags, EInstance::kInstShadowCaster))
        AddShadowCaster(instance);
    if (Has(flags, EInstance::kInstShadowReceiver))
        AddShadowReceiver(instance);
    if (Has(flags, EInstance::kInstFloorEntries))
        instance->RegisterFloor();
}

void ERLevel::RemoveInstanceFromRoom(EInstance* instance)
{
    const int room = instance->GetRoomIndex();
    // An index of -1 marks an instance not filed in a room, so removing twice does nothing. The
    // outside's index equals m_roomCount and passes this test.
    if (room < 0 || room > m_roomCount)
        return;
    const unsigned int flags = instance->GetFlags();
    if (Has(flags, EInstance::kInstRoomFloor))
    {
        if (room < static_cast<int>(m_roomFloors.size()) && m_roomFloors[static_cast<std::size_t>(room)] == instance)
            m_roomFloors[static_cast<std::size_t>(room)] = nullptr;
    }
    else
    {
        if (Has(flags, EInstance::kInstShadowCaster))
            RemoveShadowCaster(instance);
        if (Has(flags, EInstance::kInstShadowReceiver))
            RemoveShadowReceiver(instance);
        if (Has(flags, EInstance::kInstFloorEntries))
            UnregisterFloorOTDs(instance);
    }
    instance->SetRoomIndex(-1);
}

void ERLevel::RefreshRoomAssignment(EInstance* instance)
{
    RemoveInstanceFromRoom(instance);
    AddInstanceToRoom(instance);
}

void ERLevel::NotifyInstanceMoved(EInstance* instance)
{
    // Files the instance again only when its room has changed, so a move within a room costs just
    // the comparison. An instance that is in no room is not filed by moving.
    if (instance->GetRoomIndex() != -1 && GetRoomIndex(instance) != instance->GetRoomIndex())
        RefreshRoomAssignment(instance);
}

void ERLevel::FreeRoomArrays()
{
    for (EOrderTableData*& head : m_roomFloorEntries)
        FreeEntryList(head);
    m_roomFloorEntries.clear();
    m_roomFloors.clear();
}

// Drops the registered floors and entries, then makes one place more than the rooms for the
// outside; a negative count is taken as 0 and gives just that one. The walk starts after the
// level's own instances. Room floors hold no slot, so it does not file them again.
void ERLevel::SetRoomCount(int n)
{
    FreeRoomArrays();
    m_roomCount = std::max(n, 0);
    m_roomFloors.assign(static_cast<std::size_t>(m_roomCount) + 1, nullptr);
    m_roomFloorEntries.assign(static_cast<std::size_t>(m_roomCount) + 1, nullptr);
    for (int i = m_numOuterLotInstances; i < m_numInstances; ++i)
    {
        if (m_instances[i])
            AddInstanceToRoom(m_instances[i]);
    }
}

void ERLevel::UpdateRooms(int n)
{
    // An unchanged count must not reach SetRoomCount, which would throw away the registered floors
    // and entries.
    if (n != m_roomCount)
        SetRoomCount(n);
}

void ERLevel::UpdateFloorLighting()
{
    for (EInstance* floor : m_roomFloors)
    {
        if (floor)
            floor->DoLightingCalculation();
    }
}

void ERLevel::RegisterFloor(EOrderTableData& entry)
{
    if (m_roomFloorEntries.empty())
        return;
    // GetRoomIndex answers from 0 to m_roomCount, and the array has m_roomCount + 1 heads, so the
    // index is in range. An entry without an instance belongs to the outside.
    const int room = entry.instance ? GetRoomIndex(entry.instance) : m_roomCount;
    auto* copy = new (std::nothrow) EOrderTableData(entry);
    if (!copy)
        return;
    EOrderTableData*& head = m_roomFloorEntries[static_cast<std::size_t>(room)];
    // The level keeps its own copy at the head of the list, newest first, so the caller's entry
    // may go after the call.
    copy->next = head;
    head = copy;
}

// Searches the lists of all rooms, because the instance may have changed rooms since its entries
// were filed.
void ERLevel::UnregisterFloorOTDs(EInstance* instance)
{
    for (EOrderTableData*& head : m_roomFloorEntries)
    {
        for (EOrderTableData** at = &head; *at;)
        {
            if ((*at)->instance == instance)
            {
                EOrderTableData* gone = *at;
                *at = gone->next;
                delete gone;
            }
            else
                at = &(*at)->next;
        }
    }
}

EInstance* ERLevel::GetRoomFloor(int room) const
{
    return room >= 0 && room < static_cast<int>(m_roomFloors.size()) ? m_roomFloors[static_cast<std::size_t>(room)]
                                                                     : nullptr;
}

const EOrderTableData* ERLevel::GetRoomFloorEntries(int room) const
{
    return room >= 0 && room < static_cast<int>(m_roomFloorEntries.size())
               ? m_roomFloorEntries[static_cast<std::size_t>(room)]
               : nullptr;
}

// --- shadow lists and the id hash ------------------------------------------------------

void ERLevel::AddShadowCaster(EBaseInstance* instance)
{
    // An instance with both caster flags arrives here twice during one insertion, from
    // AddInstanceToRoom and then from AddInstanceToLevel, and must be listed once.
    if (std::find(m_shadowCasters.begin(), m_shadowCasters.end(), instance) == m_shadowCasters.end())
        m_shadowCasters.push_back(instance);
}

void ERLevel::RemoveShadowCaster(EBaseInstance* instance)
{
    EraseAll(m_shadowCasters, instance);
}

void ERLevel::AddShadowReceiver(EBaseInstance* instance)
{
    // Filing the rooms again must not list a receiver twice.
    if (std::find(m_shadowReceivers.begin(), m_shadowReceivers.end(), instance) == m_shadowReceivers.end())
        m_shadowReceivers.push_back(instance);
}

void ERLevel::RemoveShadowReceiver(EBaseInstance* instance)
{
    EraseAll(m_shadowReceivers, instance);
}

void ERLevel::AddInstanceToIdMap(EInstance* instance)
{
    // Id 0 stands for no id, and such instances cannot be found by id. The pointer is stored as a
    // plain number, so it must go in and come out as an EInstance pointer; a base pointer may have
    // another address.
    if (instance->GetInstanceId() == 0)
        return;
    m_idHash.Insert(instance->GetInstanceId(), reinterpret_cast<EHashTable::Value>(instance), true);
}

void ERLevel::RemoveInstanceFromIdMap(EInstance* instance)
{
    const unsigned int id = instance->GetInstanceId();
    if (id == 0)
        return;
    EHashTable::Value value = 0;
    // Several instances may share an id, so the walk compares pointers and removes just this one.
    // The instance must still have the id it was filed under, or its entry is not found.
    for (EHashTableNode* it = m_idHash.Find(id, &value); it; it = m_idHash.FindNext(it, &value))
    {
        if (value == reinterpret_cast<EHashTable::Value>(instance))
        {
            m_idHash.Remove(it);
            return;
        }
    }
}

std::vector<EInstance*> ERLevel::FindInstancesById(unsigned int id) const
{
    // The matches are copied out first, so a caller may remove instances while going through the
    // result.
    std::vector<EInstance*> found;
    EHashTable::Value value = 0;
    for (EHashTableNode* it = m_idHash.Find(id, &value); it; it = m_idHash.FindNext(it, &value))
        found.push_back(reinterpret_cast<EInstance*>(value));
    return found;
}

// --- life cycle ----------------------------------------------------------------------

void ERLevel::Init()
{
    if (!m_levelModel && GetResId() != 0)
        m_levelModel = _modelman.AddRef(GetResId());
    for (int i = 0; i < kCloudSkydomes; ++i)
    {
        m_cloudSkydomes[i] = nullptr;
        m_cloudSkydomeIds[i] = EResourceManager::CalcId(kCloudSkydomeNames[i], true);
    }
    // Makes the outside's place before the instances are prepared, so that a floor registered from
    // their hooks has a list to go to.
    SetRoomCount(0);
    for (int i = 0; i < m_numInstances; ++i)
    {
        EInstance* instance = m_instances[i];
        if (!instance)
            continue;
        PrepareInstance(instance);
        // Marks what came from the file. Refresh destroys the instances with this mark, and those
        // the game inserts later without it stay.
        instance->AddFlags(EInstance::kInstFromLevelFile);
        instance->Init();
    }
    m_idHash.AutoSizeTable();
}

void ERLevel::Update()
{
    // An instance is updated when it is visible, or when it is display-owned and its owner is a
    // person. Without the person hook, unseen instances are not updated. The tests run from cheap
    // to costly.
    for (int i = 0; i < m_numInstances; ++i)
    {
        EInstance* instance = m_instances[i];
        if (!instance || Has(instance->GetFlags(), EInstance::kInstNoUpdate))
            continue;
        // Asking whether the owner is a person costs a cast: only an unseen
        // instance needs the answer.
        const bool visible = (instance->GetVisibility() & EBaseInstance::kNotVisible) == 0;
        if (!visible &&
            !(Has(instance->GetFlags(), EInstance::kInstDisplayOwned) && s_ownerIsPerson && s_ownerIsPerson(instance)))
            continue;
        // Whether a holder updates the instance walks the object's hierarchy:
        // asked only of the instances that would update.
        if (!instance->HasDelayedUpdate())
            instance->Update();
    }
    for (EMidLotInstance* mid : m_drawnMidLotInstances)
        mid->Update();
    m_wallPosts.Update();
}

namespace
{
// A state read from outside may lie beyond the enumeration's names.
bool CloudStateValid(Weather::WeatherStateType state)
{
    const int index = static_cast<int>(state);
    return index >= 0 && index < ERLevel::kCloudSkydomes;
}
} // namespace

unsigned int ERLevel::GetCloudSkydomeId(Weather::WeatherStateType state) const
{
    return CloudStateValid(state) ? m_cloudSkydomeIds[state] : 0u;
}

EInstance* ERLevel::PeekCloudSkydome(Weather::WeatherStateType state) const
{
    return CloudStateValid(state) ? m_cloudSkydomes[state] : nullptr;
}

// Makes the state's dome on the first call that finds its model, and returns the same dome
// afterwards. The model is asked for on every call, so even an existing dome is withheld when
// GetRef gives nothing.
EInstance* ERLevel::GetCloudSkydome(Weather::WeatherStateType state)
{
    if (!CloudStateValid(state))
        return nullptr;
    const unsigned int id = m_cloudSkydomeIds[state];
    if (!_modelman.GetRef(id))
        return nullptr;
    if (m_cloudSkydomes[state])
        return m_cloudSkydomes[state];
    auto* dome = new (std::nothrow) EIStaticModel;
    if (!dome)
        return nullptr;
    dome->SetModel(id, false, nullptr, nullptr);
    dome->Init();
    dome->ShouldFrontPlaneFade(false);
    dome->ShouldInterestFade(false);
    dome->SetInstAlpha(1.0f);
    InstanceData* data = dome->GetInstanceData();
    if (data->digestCount > 0)
        data->digests[0].shaderFlags |= DigestFlags::kCloudLit;
    // A refused dome belongs to nobody, so it is deleted here. The pointer is stored after
    // success, and a later call can try again.
    if (!InsertInstance(dome, nullptr))
    {
        dome->SafeDelete();
        return nullptr;
    }
    m_cloudSkydomes[state] = dome;
    return dome;
}

void ERLevel::UnLoadCloudSkydome(Weather::WeatherStateType state)
{
    if (!CloudStateValid(state))
        return;
    // The model's reference is given up even when no dome was ever made for the state.
    _modelman.DelRefAsync(m_cloudSkydomeIds[state], kDelRefDefault);
    EInstance* dome = m_cloudSkydomes[state];
    m_cloudSkydomes[state] = nullptr;
    if (!dome)
        return;
    // The dome has to leave the level's lists before it is deleted. The level did not put it in
    // m_owned, so deleting it falls to this method.
    RemoveInstance(dome);
    dome->SafeDelete();
}

// Mid-lot instances live in their own list and take no slot in m_instances. There is no test for
// duplicates, so an instance must be registered once.
void ERLevel::RegisterMidLotInstance(EMidLotInstance* instance)
{
    if (!instance)
        return;
    if (instance->ReceivesShadows())
    {
        instance->AddFlags(EMidLotInstance::kInstShadowReceiver);
        AddShadowReceiver(instance);
    }
    instance->SetLevel(this);
    m_midLotInstances.push_back(instance);
}

void ERLevel::UnRegisterMidLotInstance(EMidLotInstance* instance)
{
    if (!instance)
        return;
    instance->SetInstAlpha(0.0f);
    instance->SetLevel(nullptr);
    EraseAll(m_midLotInstances, instance);
    EraseAll(m_drawnMidLotInstances, instance);
    // Streaming frees it after this: the shadow pass must not meet it.
    RemoveShadowReceiver(instance);
}

void ERLevel::CreateLowLODMidLotInstances()
{
    for (MidLotObject* object : m_midLotObjects)
    {
        if (!object || !object->HasMultipleLODs() || !s_midLotAlloc)
            continue;
        if (EMidLotInstance* instance = object->AllocMidLotInstance(MidLotObject::kLowLOD))
            RegisterMidLotInstance(instance);
    }
}

void ERLevel::DeallocateMidlotInstances()
{
    std::vector<EMidLotInstance*> instances;
    // The list is emptied before anything is freed, so an UnRegisterMidLotInstance call made
    // during the deletion has no list to disturb.
    instances.swap(m_midLotInstances);
    m_drawnMidLotInstances.clear();
    for (EMidLotInstance* instance : instances)
        RemoveShadowReceiver(instance);
    // A record frees the instance it holds; only instances no record holds
    // are freed here, so none is freed twice.
    for (MidLotObject* object : m_midLotObjects)
        if (object && object->GetInstance())
        {
            EraseAll(instances, object->GetInstance());
            object->DestroyMidLotInstance();
        }
    for (EMidLotInstance* instance : instances)
        instance->SafeDelete();
    for (MidLotObject* object : m_midLotObjects)
        delete object;
    m_midLotObjects.clear();
    m_maxInstances = 0;
}

// Goes backwards because RemoveInstance closes the gap, which moves slots already visited and not
// those still to come. The count is tested again on each pass, as a removal may shrink the array
// by more than one. Instances marked to be kept on refresh stay.
void ERLevel::DestroyInstancesOriginallyReadByLevel()
{
    for (int i = m_numInstances - 1; i >= 0; --i)
    {
        if (i >= m_numInstances)
            continue;
        EInstance* instance = m_instances[i];
        if (!instance || !Has(instance->GetFlags(), EInstance::kInstFromLevelFile) ||
            Has(instance->GetFlags(), EInstance::kInstKeepOnRefresh))
            continue;
        RemoveInstance(instance);
        instance->SafeDelete();
    }
}

void ERLevel::DeallocateSub()
{
    ForgetBorrowedLists();
    m_shadowCasters.clear();
    m_shadowReceivers.clear();
    struct List
    {
        EInstance** slots;
        int* count;
    };
    const List lists[] = {{m_raycastInstances, &m_numRaycastInstances},
                          {m_fadeInstances, &m_numFadeInstances},
                          {m_legacyInstancesB, &m_numLegacyInstancesB},
                          {m_legacyInstancesD, &m_numLegacyInstancesD}};
    for (const List& list : lists)
    {
        while (*list.count > 0)
        {
            EInstance* instance = list.slots[*list.count - 1];
            // The entry goes before RemoveInstance runs, so the loop moves on even for an entry it
            // skips. RemoveInstance clears the instance from the other lists too, so one that
            // stands in several is deleted once. The counts are held by pointer so that those
            // changes are seen here.
            list.slots[--*list.count] = nullptr;
            if (!instance || instance->GetLevel() != this)
                continue;
            RemoveInstance(instance);
            m_owned.erase(std::remove(m_owned.begin(), m_owned.end(), instance), m_owned.end());
            instance->SafeDelete();
        }
    }
}

void ERLevel::ForgetBorrowedLists()
{
    if (!m_listsBorrowed)
        return;
    const std::pair<EInstance**, int*> lists[] = {{m_instances, &m_numInstances},
                                                  {m_raycastInstances, &m_numRaycastInstances},
                                                  {m_fadeInstances, &m_numFadeInstances},
                                                  {m_legacyInstancesB, &m_numLegacyInstancesB},
                                                  {m_legacyInstancesD, &m_numLegacyInstancesD}};
    for (const auto& [slots, count] : lists)
    {
        // Clears the slots without reading through them, since the objects may already be gone.
        // This must come before any teardown loop, as those ask each instance for its level.
        std::fill(slots, slots + *count, nullptr);
        *count = 0;
    }
    m_listsBorrowed = false;
}

// Empties the level in order: instances in slots, mid-lot objects, then the side lists through
// DeallocateSub, and last the tree and the hash. Walls and display-owned instances are taken out
// but not deleted here; the others are deleted.
void ERLevel::Deallocate()
{
    ForgetBorrowedLists();
    for (int i = m_numInstances - 1; i >= 0; --i)
    {
        if (i >= m_numInstances)
            continue;
        EInstance* instance = m_instances[i];
        // A structure that never became this level's (a refused read) keeps
        // its objects to itself.
        if (!instance || instance->GetLevel() != this)
        {
            m_instances[i] = nullptr;
            continue;
        }
        if (instance->IsWall())
            RemoveWall(instance);
        else if (Has(instance->GetFlags(), EInstance::kInstDisplayOwned))
            // Its display object releases it.
            RemoveInstance(instance);
        else
        {
            RemoveInstance(instance);
            instance->SafeDelete();
        }
        if (i < m_numInstances && m_instances[i] == instance)
            m_instances[i] = nullptr;
    }
    m_numInstances = 0;
    DeallocateMidlotInstances();
    DeallocateSub();
    m_updateTree.RemoveAll();
    m_idHash.RemoveAll();
}

void ERLevel::Refresh(EFile* file)
{
    if (!file)
        return;
    // The old instances go before the file is read, so when the file gives no level this one stays
    // without them. What the game inserted in slots without the file mark is kept.
    DestroyInstancesOriginallyReadByLevel();
    DeallocateSub();
    ERLevel* fresh = AllocAndLoadLevel(*file);
    if (!fresh)
        return;
    // Each instance goes to slot 0, so walking from last to first keeps the file's order: for A,
    // B, C the array grows as C, then B C, then A B C.
    for (int i = fresh->m_numInstances - 1; i >= 0; --i)
    {
        EInstance* instance = fresh->m_instances[i];
        if (!instance)
            continue;
        // The new level has already claimed the instance, and ValidateInstanceInLevel would refuse
        // it. One that finds no room stays in the new level's charge and goes with it.
        instance->SetLevel(nullptr);
        if (!AddInstanceToLevelHead(instance))
            continue;
        // Ownership must move before the new level is released, or the instance would be destroyed
        // with it while this level still points at it.
        fresh->m_owned.erase(std::remove(fresh->m_owned.begin(), fresh->m_owned.end(), instance), fresh->m_owned.end());
        fresh->m_instances[i] = nullptr;
        Take(instance);
        PrepareInstance(instance);
        instance->AddFlags(EInstance::kInstFromLevelFile);
    }
    // The new file's ray-cast list is not taken over; what of it this level
    // now holds must not go with the new level.
    {
        int kept = 0;
        for (int i = 0; i < fresh->m_numRaycastInstances; ++i)
        {
            EInstance* instance = fresh->m_raycastInstances[i];
            if (instance && instance->GetLevel() == this)
                continue;
            fresh->m_raycastInstances[kept++] = instance;
        }
        fresh->m_numRaycastInstances = kept;
    }
    // The outer-lot count is not added here, because AddInstanceToLevelHead has already raised it
    // for each slot it filled.
    m_numSkydomes += fresh->m_numSkydomes;
    m_numSpecialInstances += fresh->m_numSpecialInstances;
    struct Move
    {
        EInstance** from;
        int* fromCount;
        EInstance** to;
        int* toCount;
        int capacity;
    };
    const Move moves[] = {{fresh->m_fadeInstances, &fresh->m_numFadeInstances, m_fadeInstances, &m_numFadeInstances,
                           LevelLayout::kMaxFadeInstances},
                          {fresh->m_legacyInstancesB, &fresh->m_numLegacyInstancesB, m_legacyInstancesB,
                           &m_numLegacyInstancesB, LevelLayout::kMaxLegacyInstancesB},
                          {fresh->m_legacyInstancesD, &fresh->m_numLegacyInstancesD, m_legacyInstancesD,
                           &m_numLegacyInstancesD, LevelLayout::kMaxLegacyInstancesD}};
    for (const Move& move : moves)
    {
        // Stops when this level's list is full. The entries left over remain in the new level's
        // charge, because they were not taken out of its m_owned.
        for (int i = 0; i < *move.fromCount && *move.toCount < move.capacity; ++i)
        {
            EInstance* instance = move.from[i];
            move.to[(*move.toCount)++] = instance;
            if (!instance)
                continue;
            fresh->m_owned.erase(std::remove(fresh->m_owned.begin(), fresh->m_owned.end(), instance),
                                 fresh->m_owned.end());
            Take(instance);
        }
        *move.fromCount = 0;
    }
    // With these at zero, the new level's teardown finds nothing in its slots and leaves alone the
    // instances that moved over.
    fresh->m_numInstances = 0;
    fresh->m_numSkydomes = 0;
    fresh->m_numSpecialInstances = 0;
    fresh->m_numOuterLotInstances = 0;
    fresh->DelRef();
}
