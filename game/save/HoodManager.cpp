/*
 * Changes houses and households in the neighbourhood save: moves a family in, evicts one, or
 * resets the whole town. A house edit loads the contents and makes the house current, reads its
 * kinds and delete list into a HouseRecon, changes delete flags there, then writes the list back
 * and drops the contents. Eviction sets flags and sends the household to the pool with its money;
 * moving in clears the flags of the family's own members. The reset works through the live objects
 * first, then the household records, then the neighbour records, and stops with false when
 * households or neighbours cannot be written.
 */
#include "game/save/HoodManager.h"

#include "engine/formats/data/ERDataset.h"
#include "engine/resource/EResource.h"
#include "foundation/io/ByteOrder.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"
#include "foundation/text/StringBuffer.h"
#include "simulation/base/chunk/iResFile.h"
#include "simulation/base/common/StringBuffer2.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/save/ReconBuilder.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/ObjectSaveTypeTable.h"
#include "simulation/objects/object/UserDataSaveLoad.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/CatalogServices.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/household/House.h"
#include "simulation/town/household/HouseholdRecord.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/NeighborServices.h"
#include "simulation/town/services/NeighborhoodServices.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/shells/cXShell.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace
{

// The kinds whose objects stay on a lot when its household is evicted.
constexpr std::array<std::uint32_t, 34> kKeptOnEviction = {
    0x37edd197, 0xc4be2870, 0xaab6c6a0, 0x98301c41, 0x82ea227b, 0x81e6bef9, 0x9e12bf3c, 0xbf1c5efc, 0xb906b10c,
    0xbf6cb56a, 0x0bc25faf, 0xe25246d2, 0xd688b524, 0xced26913, 0xeda366c9, 0x165c4227, 0x13470f00, 0x1cd89442,
    0x61b89983, 0x4a0c562f, 0x3dbf6753, 0x3a6a0428, 0x38d059bf, 0x3fd182d0, 0x50323db5, 0x4de114ee, 0x50907e06,
    0x6cb11c3c, 0x6660026f, 0x63e93fba, 0x6acaf6ad, 0x70f69082, 0x6e3ec49d, 0x711cb03c,
};
// The one GUID that EvictFamily marks among the kinds of definition type 4.
constexpr std::uint32_t kDeletedOnEviction = 0xb6fb9ebc;
// Killed outright before a reset save.
constexpr std::uint32_t kRemovedOnReset = 0x40e65ea3;
constexpr int kPlayerHouseholdBit = 0x4000;
// The object data fields a reset keeps and sets.
constexpr int kKeptField = 0;
constexpr int kValueField = 41;
// The definition field the value comes from (16-bit field 18).
constexpr unsigned kDefinitionValueOffset = 2 * 18;
constexpr int kMovedInGlobal = 22;
constexpr std::uint32_t kSimulatorType = MakeMagic("TAVI");

// Null without an object folder, so users of a kind must test its selector first, as EvictFamily
// does.
ObjSelector* SelectorOf(std::uint32_t guid)
{
    ObjectFolder* folder = GetObjectFolder();
    return folder ? folder->GetSelectorByGUID(static_cast<int>(guid)) : nullptr;
}

// The start of the house's object record: whether it is packed, then each
// object's id with the save type id of its kind, ending at id 0.
class ObjectSaveIDTable
{
public:
    explicit ObjectSaveIDTable(HouseRecon* house, std::vector<HouseRecon::ObjectEntry>* out)
        : mpHouse(house), mpOut(out)
    {
    }

    // Reads pairs until id 0 or a failed read: the values 5, 2, 7, 3, 0 give object 5 of save type
    // 2 and object 7 of save type 3.
    void DoStream(ReconBuffer* buffer, int)
    {
        bool compressed = true;
        buffer->ReconBool(&compressed);
        // The flag itself is read plain; unpacking has to be on before the first id, since
        // everything after the flag may be packed.
        if (compressed)
            buffer->EnableCompression();
        short id = 0;
        buffer->Recon16(&id);
        while (!buffer->Failed() && id != 0)
        {
            short type = 0;
            buffer->Recon16(&type);
            // An id whose type could not be read is dropped, so no half pair enters the list.
            if (buffer->Failed())
                return;
            // Tested before the push, so the list never grows past kMaxObjects, however long the
            // record runs. The entries read so far stay in it.
            if (mpOut->size() >= HouseRecon::kMaxObjects)
            {
                buffer->Refuse(EReadCode::kBadCount, "house objects: more than %zu objects", HouseRecon::kMaxObjects);
                return;
            }
            // The kind is looked up among the house's loaded types, so the type table has to be
            // read before this one. An id whose type is not in the table is still listed, with a
            // null kind.
            mpOut->push_back({id, mpHouse->findHRSel(type)});
            buffer->Recon16(&id);
        }
    }

private:
    HouseRecon* mpHouse;
    std::vector<HouseRecon::ObjectEntry>* mpOut;
};

// The file's current house: loaded, made current, and its tables read.
std::unique_ptr<HouseRecon> OpenHouse(NghResFile* file, int house)
{
    file->LoadHouseContents(static_cast<unsigned>(house), nullptr, true);
    // LoadHouseData finds its records by type and id alone, without a house number, so the right
    // house must be current before it runs.
    file->SetCurrentHouse(static_cast<unsigned>(house));
    auto recon = std::make_unique<HouseRecon>();
    recon->LoadHouseData(file);
    file->SetCurrentHouse(static_cast<unsigned>(house));
    return recon;
}

// The tables written back, the house's contents into its place in the save
// and dropped from memory.
void CloseHouse(NghResFile* file, int house, const HouseRecon& recon)
{
    // The delete list goes into the loaded contents first, so that writing the contents carries it
    // into the save. A failure here is reported, and the contents are still written.
    if (const int error = recon.SaveHouseData(file, Globs::iSaveFileVersion); error != 0)
        Printf("HoodManager: house %d's delete list cannot be written (%d)\n", house, error);
    // Contents that could not be written stay in memory: dropped, the edit
    // and the house would be lost.
    if (file->SaveHouseContents(static_cast<unsigned>(house), nullptr) == 1)
        file->FlushHouseContents(static_cast<unsigned>(house));
    else
        Printf("HoodManager: house %d's contents cannot be written to the save; they stay loaded\n", house);
}

} // namespace

// ---------------------------------------------------------------------------
// HouseRecon

bool HouseRecon::LoadHouseData(iResFile* file)
{
    mTypes.clear();
    mObjects.clear();
    bool tooMany = false;
    ObjectSaveTypeTable table([this, &tooMany](const ObjectSaveTypeTable::Entry& entry) {
        // Entries over the limit are only noted here; one message after the read covers them all.
        if (mTypes.size() >= kMaxTypes)
        {
            tooMany = true;
            return;
        }
        HRSelector type;
        type.guid = entry.guid;
        type.value1 = entry.initTreeVersion;
        type.value2 = entry.mainTreeVersion;
        type.saveTypeId = entry.saveIndex;
        type.secondId = entry.type;
        type.selector = SelectorOf(entry.guid);
        mTypes.push_back(type);
    });
    // Without the kinds neither the object ids nor the delete list could be matched to anything,
    // so the load ends here.
    if (ReconLoadObject(&table, file, kTypeTableType, kTypeTableID, nullptr) != 0)
        return false;
    if (tooMany)
        Printf("HoodManager: the house's table lists more than %zu kinds; the rest are left out\n", kMaxTypes);
    ObjectSaveIDTable ids(this, &mObjects);
    ReconLoadObject(&ids, file, kIdTableType, kIdTableID, nullptr);
    Memory::HandleNode* list = file->GetByID(kDeleteListType, kDeleteListID, nullptr);
    if (list && list->data && list->size > 0)
    {
        const auto* bytes = static_cast<const unsigned char*>(list->data);
        // The byte order is asked of the file for this list, because the GUIDs are stored as raw
        // 32-bit values.
        const bool little = file->IsLittleEndian(list);
        // Only whole GUIDs are read: a list of 10 bytes gives those at 0 and 4, and the last two
        // bytes are ignored.
        for (int at = 0; at + 4 <= list->size; at += 4)
        {
            const std::uint32_t guid = little ? ReadU32LE(bytes + at) : ReadU32BE(bytes + at);
            // Each kind with the GUID is flagged. A GUID with no kind in the table flags nothing,
            // and so disappears from the list when SaveHouseData next writes it.
            for (HRSelector& type : mTypes)
                if (type.guid == guid)
                    type.deleteFlag = true;
        }
    }
    return true;
}

// Returns 0 on success, -1 when the list cannot be allocated, and otherwise the file's own error.
// The list is rebuilt from the flags, not amended.
int HouseRecon::SaveHouseData(iResFile* file, int) const
{
    // The count sets the exact size, 12 bytes for three flagged kinds, so the loop that fills the
    // list must use the same test.
    const auto flagged = static_cast<int>(
        std::count_if(mTypes.begin(), mTypes.end(), [](const HRSelector& type) { return type.deleteFlag; }));
    Memory::HandleNode* list = Memory::HAlloc_nodbg(AudioHeap(), 4 * flagged);
    if (!list)
        return -1;
    auto* bytes = static_cast<unsigned char*>(list->data);
    for (const HRSelector& type : mTypes)
        if (type.deleteFlag)
        {
            WriteU32LE(bytes, type.guid);
            bytes += 4;
        }
    // The old list leaves the file before the new one is added under the same type and id, so the
    // two never stand side by side.
    if (Memory::HandleNode* old = file->GetByID(kDeleteListType, kDeleteListID, nullptr))
        file->Remove(old);
    char empty[1];
    StringBuffer noName(empty, sizeof empty);
    // Cleared so that the error read after Add belongs to Add and not to an earlier call.
    file->SetError(kResErrNone);
    file->Add(list, kDeleteListType, kDeleteListID, noName, false);
    if (const int error = file->GetError(); error != 0)
    {
        // A list the file did not accept is still this method's to free; once added, it is left to
        // the file.
        Memory::HFree(list);
        return error;
    }
    file->Write(list);
    return file->GetError();
}

int HouseRecon::findHRSelector(int guid) const
{
    for (std::size_t i = 0; i < mTypes.size(); ++i)
        if (mTypes[i].guid == static_cast<std::uint32_t>(guid))
            return static_cast<int>(i);
    return -1;
}

// The first kind with the id wins. The pointer leads into mTypes, so it is good only until the
// house's data is loaded again.
HRSelector* HouseRecon::findHRSel(short saveTypeId)
{
    for (HRSelector& type : mTypes)
        if (type.saveTypeId == saveTypeId)
            return &type;
    return nullptr;
}

// ---------------------------------------------------------------------------
// HoodManager

bool GuidIsOk(int guid)
{
    // True means the kind may go: the GUID was not found in the kept list.
    return std::find(kKeptOnEviction.begin(), kKeptOnEviction.end(), static_cast<std::uint32_t>(guid)) ==
           kKeptOnEviction.end();
}

// Goes from the object's tile to its lot and from the lot to the household. Null for an object on
// no lot or on one of the out-of-town lots.
Family* GetFamilyFromObject(cXObject* object)
{
    Neighborhood* town = GetNeighborhood();
    if (!object || !town)
        return nullptr;
    const LogicalLot* lot = GetLogicalLotAt(object->GetCTilePt().ToFTilePt());
    if (!lot)
        return nullptr;
    const int id = lot->GetLogicalLotID();
    if (std::find(std::begin(LotsLayout::kOutOfTownLots), std::end(LotsLayout::kOutOfTownLots), id) !=
        std::end(LotsLayout::kOutOfTownLots))
        return nullptr;
    return town->GetFamilyInHouse(id);
}

std::uint32_t LoadHousePreloadDataset(int house, const char* suffix)
{
    char name[64];
    // House 7 gives lot_07 with the suffix appended; a null suffix adds nothing. The result is 0
    // when there is no dataset.
    Snprintf(name, sizeof name, "lot_%02d%s", house, suffix ? suffix : "");
    EResource* dataset = _datasetman.AddRefAsync(name);
    return dataset ? dataset->GetResId() : 0;
}

bool DeleteSelectorOnEvict(int guid)
{
    return static_cast<std::uint32_t>(guid) == kDeletedOnEviction;
}

bool HoodManager::MoveInFamily(int house, Family* family)
{
    Neighborhood* town = GetNeighborhood();
    NghResFile* file = GetNghResFile();
    // The missing pieces are tested before MoveIn, so the town is left alone unless the save and
    // the family are both there. MoveIn gives 0 on success.
    if (!town || !file || !family || town->MoveIn(family, house, true) != 0)
        return false;
    family->SaveFamily(file, Globs::iSaveFileVersion);
    family->SetJustMovedIn(true);
    UnmarkFamilyForDeletion(house, family);
    return true;
}

void HoodManager::UnmarkFamilyForDeletion(int house, Family* family)
{
    NghResFile* file = GetNghResFile();
    if (!file || !family)
        return;
    std::unique_ptr<HouseRecon> recon = OpenHouse(file, house);
    // An eviction may have listed kinds that are members of this family. Left flagged, they would
    // stay on the house's delete list after their family has moved in.
    for (HRSelector& type : recon->Types())
        if (type.deleteFlag && family->TestMember(static_cast<int>(type.guid)))
            type.deleteFlag = false;
    cSimulator state;
    state.Init();
    SimpleReconObject<cSimulator> record(&state, static_cast<int>(kSimulatorType));
    // The whole record is read, one global set and the whole written back, so the other values
    // survive. When it cannot be read nothing is written, and a freshly initialised state never
    // replaces the saved one.
    if (ReconBuilder::Reconstitute(&record, file, Neighborhood::kSimulatorResourceID, nullptr) == 0)
    {
        state.SetGlobal(kMovedInGlobal, 1);
        if (const int error = ReconSaveObject(&state, file, static_cast<int>(kSimulatorType),
                                              Neighborhood::kSimulatorResourceID, Globs::iSaveFileVersion);
            error != 0)
            Printf("HoodManager: house %d's simulator record cannot be written (%d)\n", house, error);
    }
    // Closed last, so that the simulator record saved above is still part of the loaded contents
    // when they go to the save.
    CloseHouse(file, house, *recon);
}

void HoodManager::EvictFamily(int house, bool pay)
{
    NghResFile* file = GetNghResFile();
    Neighborhood* town = GetNeighborhood();
    if (!file || !town)
        return;
    std::unique_ptr<HouseRecon> recon = OpenHouse(file, house);
    int amount = 0;
    if (pay)
    {
        // GetHouseInfo takes no house number, so the price has to be asked while OpenHouse's house
        // is current. Without payment, or when the lookup fails, the amount stays 0.
        Neighborhood::HouseInfo info;
        if (town->GetHouseInfo(file, &info))
            amount = info.price;
    }
    for (HRSelector& type : recon->Types())
    {
        // A kind without a selector has no definition to judge by and keeps the flag it had.
        if (!type.selector)
            continue;
        const int guid = static_cast<int>(type.guid);
        // Types 2 and 34 are marked unless their GUID is kept: 0x37edd197 is in the kept list, so
        // that kind stays. Flags are only set here, so kinds already on the delete list remain on
        // it.
        switch (type.selector->GetDefinition().GetType())
        {
        case 2:
        case 34:
            if (GuidIsOk(guid))
                type.deleteFlag = true;
            break;
        case 4:
            if (DeleteSelectorOnEvict(guid))
                type.deleteFlag = true;
            break;
        default:
            break;
        }
    }
    CloseHouse(file, house, *recon);
    // The household is found by its house number, which the pool step sets to 0, so this comes
    // after all work on the house.
    AddFamilyToPool(house, amount);
}

// Judges a single selector by a wider set of types than EvictFamily applies to the house's table:
// 1 to 6, 9, 15 and 34, less the kept GUIDs. Type 7 gives false whatever its GUID, and so does a
// null selector.
bool HoodManager::ShouldObjectBeDeletedOnEvict(const ObjSelector* selector)
{
    if (!selector)
        return false;
    const int type = selector->GetDefinition().GetType();
    const bool evictable = (type >= 1 && type <= 6) || type == 9 || type == 15 || type == 34;
    return evictable && GuidIsOk(static_cast<int>(selector->GetGUID()));
}

// With no household in the house nothing is paid and the town is not saved.
void AddFamilyToPool(int house, int amount)
{
    Neighborhood* town = GetNeighborhood();
    NghResFile* file = GetNghResFile();
    Family* family = town ? town->GetFamilyInHouse(house) : nullptr;
    if (!family || !file)
        return;
    // The amount is added to what the household has: funds of 500 and an amount of 20000 make
    // 20500.
    family->SetFunds(family->GetFunds() + amount, nullptr);
    family->SetHouseNumber(0);
    family->SetLotValue(0);
    if (const int error = town->Save(file, Globs::iSaveFileVersion); error != 0)
        Printf("HoodManager: the town cannot be saved after house %d's household left (%d)\n", house, error);
}

bool HoodManager::ResetToPristine()
{
    NghResFile* file = GetNghResFile();
    Neighborhood* town = GetNeighborhood();
    if (!file)
        return false;
    auto* module = dynamic_cast<ObjectModule*>(GetObjectModule());
    bool anyObject = false;
    if (module)
    {
        // A kill changes the chain being walked, so each one starts the search again from the
        // first object. The loop ends with a pass that finds none.
        for (bool killed = true; killed;)
        {
            killed = false;
            for (cXObject* at = module->GetFirstXObject(); at; at = at->GetNextObject())
                if (at->GetGUID() == kRemovedOnReset)
                {
                    module->KillObject(at->GetID());
                    // Flushed at once, so that the next pass does not meet the same object again
                    // and repeat without end.
                    module->KillQueueFlush();
                    killed = true;
                    break;
                }
        }
        for (cXObject* at = module->GetFirstXObject(); at; at = at->GetNextObject())
        {
            anyObject = true;
            // Read before the reset and put back after it, so the object keeps this field whatever
            // Reset does to its data.
            const short kept = at->GetData(kKeptField);
            ObjSelector* selector = at->GetSelector();
            // The master's definition is used, so objects that share a master get the same value;
            // without a selector it is 0. The offset counts bytes, so 16-bit field 18 begins at
            // 36.
            const short value =
                selector ? selector->GetMasterSelector()->GetDefinition().Field(kDefinitionValueOffset) : short{0};
            at->SetData(kValueField, value);
            at->ClearAttributes();
            at->Reset(false);
            at->SetData(kKeptField, kept);
            at->SetWasPlacedByPlayer(true);
        }
        // A pass of its own, so that chairs are turned only after every object has been reset.
        for (cXObject* at = module->GetFirstXObject(); at; at = at->GetNextObject())
            if (at->IsChair())
                at->UpdateChairFacing();
    }
    // Without a live object the saved house is left as it is, so an empty world does not overwrite
    // it.
    if (anyObject && town)
        if (House* house = GetHouse())
        {
            house->ComputeAndStoreLotData();
            town->SaveHouse(file);
        }

    bool saved = true;
    const short count = file->Count(kHouseholdRecordType);
    // The ids are gathered before any household is written, so the walk by index does not depend
    // on what the saves below do to the file's records.
    std::vector<short> ids;
    // Resource indexes start at 1, so the count itself is the last one.
    for (short i = 1; i <= count; ++i)
    {
        Memory::HandleNode* handle = file->GetByIndex(kHouseholdRecordType, i, nullptr);
        // Stays -1 when the file gives no id, and such a record is passed over.
        short id = -1;
        if (handle)
            file->GetID(handle, &id);
        if (handle && id != -1)
            ids.push_back(id);
    }
    const int modifiable = static_cast<int>(NghResFile::GetNumModifiableFamilies());
    for (short id : ids)
    {
        // The id carries both the class and the number: 0x4003 is player household 3, while 0x0003
        // is household 3 of the plain class.
        const bool player = (id & kPlayerHouseholdBit) != 0;
        const int number = id & ~kPlayerHouseholdBit;
        std::unique_ptr<FamilyImpl> household(player ? new PlayerFamilyImpl(number) : new FamilyImpl(number));
        // A record that cannot be loaded is passed over and does not fail the reset; only a failed
        // save does.
        if (!household->LoadByResID(file, id))
            continue;
        const int familyNumber = household->GetFamilyNumber();
        if (player && familyNumber >= 1 && familyNumber <= modifiable)
        {
            // ClearFamily empties the household, so the place and money that must outlast it are
            // read first and set again afterwards.
            const int houseNumber = household->GetHouseNumber();
            const int funds = household->GetFunds();
            const int petPoints = household->GetPetPoints();
            const int lotValue = household->GetLotValue();
            household->ClearFamily();
            household->SetHouseNumber(houseNumber);
            household->SetFunds(funds, nullptr);
            household->SetPetPoints(petPoints);
            household->SetLotValue(lotValue);
        }
        // Households outside the modifiable range keep their data but are named after their house:
        // house 7 becomes #house07. This goes by the family number in the record, not by the one
        // in the resource id.
        if (familyNumber < 1 || familyNumber > modifiable)
        {
            char key[16];
            Snprintf(key, sizeof key, "#house%02d", household->GetHouseNumber());
            unsigned short storage[16] = {};
            StringBuffer2 name(storage, 16);
            name.assignDebug(key);
            household->SetName(&name);
        }
        // Every household must be written: a reset save with one of them
        // stale would bring back the town it was meant to clear.
        if (!household->SaveFamily(file, Globs::iSaveFileVersion))
        {
            Printf("HoodManager: household %d cannot be saved for the reset\n", familyNumber);
            saved = false;
        }
    }
    // The neighbours are reset only when every loaded household was written; otherwise their
    // records stay untouched.
    if (!saved || !ResetNeighbors())
        return false;
    // The user-made kinds are read through once, each with a description
    // of its own for the time of the read.
    CatalogServices& catalog = GetCatalogServices();
    const short users = file->Count(ObjectFolder::kUserRecordType);
    // The records are asked for by id, running from 1 up to the count, not by index as the
    // households were.
    for (short id = 1; id <= users; ++id)
    {
        void* description = catalog.CreateTavDescription(0);
        UserDataSaveLoad record(0, false, description);
        ReconLoadObject(&record, file, ObjectFolder::kUserRecordType, id, nullptr);
        catalog.DestroyTavDescription(description);
    }
    return true;
}

bool HoodManager::ResetNeighbors()
{
    NghResFile* file = GetNghResFile();
    if (!file)
        return false;
    std::vector<Neighbor*> records;
    // The loaded records belong to this method. A failed load may already have made some of them,
    // so they are deleted before leaving.
    if (ReconLoadPtrVector(records, file, Neighbor::kRecordType, Neighbor::kRecordID, nullptr) != 0)
    {
        for (Neighbor* record : records)
            delete record;
        return false;
    }
    NeighborhoodServices& services = GetNeighborhoodServices();
    for (Neighbor* record : records)
    {
        if (!record)
            continue;
        services.InitWishes(record);
        // Key 0 is removed as many times as there were keys, because the rest move down after each
        // removal: of A, B and C, first A goes, then B, then C. Stepping the index forward instead
        // would pass over keys.
        if (RelMatrix* matrix = record->GetRelMatrix())
            for (int n = matrix->CountKeys(); n > 0; --n)
                matrix->RemoveArray(matrix->GetNthKey(0));
    }
    // The result is held until the records are freed, so they are released whether or not the
    // write succeeded. 0 means it did.
    const int written =
        ReconSavePtrVector(records, file, Neighbor::kRecordType, Neighbor::kRecordID, Globs::iSaveFileVersion);
    for (Neighbor* record : records)
        delete record;
    return written == 0;
}
