// The registry's save record: every object of the loaded house with its
// kind and status word, the tutorial object, the build blockers and the
// last name the user typed.
#include "engine/resource/EResourceManager.h"
#include "foundation/io/ByteOrder.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"
#include "simulation/base/chunk/MemoryHandle.h"
#include "simulation/base/chunk/iResFile.h"
#include "simulation/base/common/BString.h"
#include "simulation/base/common/StackString.h"
#include "simulation/base/objectdata/ObjectDataIFF.h"
#include "simulation/base/save/ReconBuilder.h"
#include "simulation/objects/object/SaveFileVersion.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/registry/ObjectTypeResIds.h"
#include "simulation/objects/services/ObjectTownServices.h"
#include "simulation/objects/services/ObjectWorldServices.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{

bool IsStandIn(const cXObject* object)
{
    ObjectFolder* folder = GetObjectFolder();
    const ObjSelector* selector = object->GetSelector();
    return (folder && selector == folder->GetPlaceholder()) ||
           (selector && selector->GetGUID() == ObjectFolder::kMissingObjectGUID);
}

} // namespace

// The pointer is asked for its id even when reading, so it must come in as null or as a live
// object. Reading finds only objects already registered, which is why DoStream takes the whole
// object table before anything that names objects by id.
void ObjectModule::DoReconObject(ReconBuffer* buffer, cXObject** object)
{
    short id = *object ? (*object)->GetID() : 0;
    buffer->Recon16(&id);
    if (buffer->IsReading())
        *object = buffer->Failed() || id == 0 ? nullptr : GetXObjectFromID(id);
}

// An id that names an object which is not a person reads as null. Writing does not test this and
// stores the id as it is.
void ObjectModule::DoReconPerson(ReconBuffer* buffer, cXObject** person)
{
    DoReconObject(buffer, person);
    if (buffer->IsReading() && *person && !(*person)->IsPerson())
        *person = nullptr;
}

// The table is a run of id and kind pairs closed by id 0: objects 5 and 9 are written as 5, kind,
// 9, kind, 0. Reading builds and registers each object without its data, which follows in the
// blocks.
void ObjectModule::ReconObjectTable(ReconBuffer* buffer, int version, std::vector<cXObject*>& read)
{
    ObjectFolder* folder = GetObjectFolder();
    if (!buffer->IsReading())
    {
        for (cXObject* at = mpHead; at; at = at->GetNextObject())
        {
            short id = at->GetID();
            ObjSelector* selector = at->GetSelector();
            buffer->Recon16(&id);
            folder->ReconSelector(&selector, buffer, true, version);
        }
        short end = 0;
        buffer->Recon16(&end);
        return;
    }
    for (;;)
    {
        short id = 0;
        buffer->Recon16(&id);
        if (buffer->Failed() || id == 0)
            return;
        ObjSelector* selector = nullptr;
        folder->ReconSelector(&selector, buffer, true, version);
        if (buffer->Failed())
            return;
        if (selector && selector->GetDefinition().GetType() == 9)
            selector = folder->GetSelectorByGUID(static_cast<int>(ObjectFolder::kMissingObjectGUID));
        // A reserved id taken twice would replace the first holder in the
        // reserved table and leave it on the list under an id that no longer
        // finds it.
        if (id >= kFirstReservedID && id < kFirstReservedID + kReservedCount && GetObject(id))
        {
            Printf("ObjectModule: reserved id %d is taken twice; the second entry is skipped\n", id);
            // The entry's id and kind are already consumed, so the loop can go straight on to the
            // next pair.
            read.push_back(nullptr);
            continue;
        }
        cXObject* object = ConstructObject(selector, nullptr);
        if (object)
        {
            // Appending keeps the list in table order. The id goes by reference and comes back as
            // 0 when the registry refuses the object.
            InternalAddObject(object, id, true);
            if (id == 0)
            {
                // Refused (an id taken twice): never registered, so nothing
                // else knows it.
                object->DestroyObject();
                object = nullptr;
            }
        }
        // Kept in table order, null for an entry that registered nothing,
        // whose block is then skipped.
        read.push_back(object);
    }
}

// A block is the object's own data, then its status word from kStatusVersion on, then a mark. A
// null object occurs only when reading.
void ObjectModule::ReconObjectBlock(ReconBuffer* buffer, int version, cXObject* object)
{
    if (buffer->IsReading())
    {
        if (object)
        {
            object->Initialize();
            object->ReconStream(buffer, version, IsStandIn(object));
        }
    }
    else
        object->ReconStream(buffer, version, IsStandIn(object));
    if (version >= kStatusVersion && object)
    {
        const short id = object->GetID();
        // Ids count from 1, so id 7 has its word at index 6. An id without a slot, such as a
        // reserved one, still streams a word to keep the layout the same; it is written as 0 and
        // dropped on reading.
        int status = HasStatusWord(id) ? mStatus[static_cast<std::size_t>(id) - 1] : 0;
        buffer->Recon32(&status);
        if (buffer->IsReading() && !buffer->Failed() && HasStatusWord(id))
        {
            // The low 16 bits are kept and the flags above them become kSimulated alone:
            // 0x000C0005 turns into 0x00010005.
            if (version < kPersonFlagsVersion)
                status = (status & 0xFFFF) | (kSimulated << 16);
            mStatus[static_cast<std::size_t>(id) - 1] = status;
        }
    }
    if (buffer->IsReading())
    {
        // Passes over whatever is left of the block, which is all of it when the entry has no
        // object, so the next block starts in the right place.
        buffer->ReadToNextMark();
        buffer->ReconMark();
        if (object && !buffer->Failed())
        {
            // The place is registered only now because it comes from the data just read. After a
            // failed read these steps are left out, though the object stays registered.
            object->UpdateAndRegisterLot(object->GetLocationVec(), true);
            object->SetMiscFlag(cXObject::kMiscMadeOutOfWorld, true);
            PostAddObject(object);
        }
    }
    else
        buffer->ReconMark();
}

// One routine serves saving and loading, so the order of its steps is the record's format. A new
// part needs its own version test, or older records are read out of step.
void ObjectModule::DoStream(ReconBuffer* buffer, int version)
{
    if (version >= kObjectTableVersion)
    {
        bool compressed = true;
        // The flag itself is streamed before compression is turned on, so a reader can learn from
        // it how to take the rest.
        buffer->ReconBool(&compressed);
        if (compressed)
            buffer->EnableCompression();
        std::vector<cXObject*> read;
        ReconObjectTable(buffer, version, read);
        buffer->ReconMark();
        if (buffer->IsReading())
        {
            // Goes by the table and not by the object list, because null entries have blocks too.
            // With entries 5, 9 and 12 and 9 refused, the second block is skipped; a walk of the
            // list would give it to 12.
            for (cXObject* object : read)
            {
                if (buffer->Failed())
                    return;
                ReconObjectBlock(buffer, version, object);
            }
        }
        else
        {
            // Must be the same walk as in ReconObjectTable, since blocks are matched to table
            // entries by order alone.
            for (cXObject* at = mpHead; at; at = at->GetNextObject())
                ReconObjectBlock(buffer, version, at);
        }
    }
    if (buffer->Failed())
        return;
    DoReconObject(buffer, &mpTutorialObject);
    if (version >= kBlockerVersion)
    {
        int count = static_cast<int>(mBlockers.size());
        buffer->Recon32(&count);
        if (buffer->IsReading())
        {
            // Each entry is one 16-bit id, hence 2 bytes. The count is checked before the loop
            // relies on it.
            if (!buffer->CheckCount(count, 2))
                return;
            mBlockers.clear();
            for (int i = 0; i < count && !buffer->Failed(); ++i)
            {
                cXObject* blocker = nullptr;
                DoReconObject(buffer, &blocker);
                // Ids that find no object and repeated ones are dropped. A null left in the list
                // would keep buy and build blocked, as IsBuyAndBuildBlocked only asks whether the
                // list is empty.
                if (blocker && std::find(mBlockers.begin(), mBlockers.end(), blocker) == mBlockers.end())
                    mBlockers.push_back(blocker);
            }
        }
        else
        {
            for (cXObject*& blocker : mBlockers)
                DoReconObject(buffer, &blocker);
        }
    }
    if (version < kUserNameVersion)
    {
        // Older records hold a string here as well. It is read to move past it, and the current
        // name stays as it was.
        BString dropped;
        buffer->ReconString(dropped);
    }
    else
        buffer->ReconString(cXObject::sLastUserTypedName);
    if (buffer->Failed())
        return;
    // Has to come before the kills and the later walks, which may follow what objects hold.
    if (buffer->IsReading())
        BreakHierarchyCycles();

    // Collected first: a kill may take other objects with it, and one that
    // does not go must not hold the walk on it.
    std::vector<short> missing;
    for (cXObject* at = mpHead; at; at = at->GetNextObject())
        if (at->GetGUID() == ObjectFolder::kMissingObjectGUID)
            missing.push_back(at->GetID());
    // Ids are kept instead of pointers because an earlier kill may have destroyed the object.
    // GetObject is asked too, as it is the look-up that covers reserved ids.
    for (short id : missing)
        if (GetXObjectFromID(id) || GetObject(id))
            KillObject(id);
    ObjectWorldServices& world = GetObjectWorldServices();
    for (cXObject* at = mpHead; at; at = at->GetNextObject())
        if (at->IsInWorld())
            world.MoveIntoPassiveInfluences(at);
    // Runs after the missing objects are gone, so it is not called on them. Records from
    // kNoPostInitVersion on skip it.
    if (buffer->IsReading() && version < kNoPostInitVersion)
        for (cXObject* at = mpHead; at; at = at->GetNextObject())
            at->PostInit();
}

// Slots name their occupants by id, so a damaged save can make an object
// hold itself, directly or through others; everything that walks what an
// object holds would then never end. The hierarchy is taken link by link,
// and a link that would close a loop is dropped.
void ObjectModule::BreakHierarchyCycles()
{
    // Holds the accepted links, from holder to held. A link is refused when the held object
    // already reaches its holder. If 5 and 9 hold each other and 5 comes first, 5 to 9 is
    // accepted; at 9, the search from 5 finds 9 and that slot is emptied.
    std::unordered_map<short, std::vector<short>> children;
    auto reaches = [&](short from, short target) {
        std::vector<short> pending{from};
        std::unordered_set<short> seen;
        while (!pending.empty())
        {
            const short at = pending.back();
            pending.pop_back();
            // Tested before any link is followed, so an object that holds itself is caught at
            // once.
            if (at == target)
                return true;
            // An id can be reached by more than one path when several slots name it; it is
            // expanded once.
            if (!seen.insert(at).second)
                continue;
            if (auto found = children.find(at); found != children.end())
                pending.insert(pending.end(), found->second.begin(), found->second.end());
        }
        return false;
    };
    for (cXObject* at = mpHead; at; at = at->GetNextObject())
    {
        for (int index = 0; index < at->HierCountSlots(); ++index)
        {
            const cXObject* child = at->HierGetChild(index);
            if (!child)
                continue;
            if (reaches(child->GetID(), at->GetID()))
            {
                Printf("ObjectModule: slot %d of object %d names object %d, which already holds it; the slot is "
                       "emptied\n",
                       index, at->GetID(), child->GetID());
                at->GetHierarchySlot(index)->occupant = 0;
                continue;
            }
            children[at->GetID()].push_back(child->GetID());
        }
    }
}

// Answers -1 without a folder or file, the kinds table's error if that fails, and otherwise the
// result of writing the object record.
int ObjectModule::Save(iResFile* file)
{
    ObjectFolder* folder = GetObjectFolder();
    if (!folder || !file)
        return -1;
    // Without the kinds' table the objects' kind numbers name nothing: the
    // save has failed.
    if (const int table = folder->PrepareForModuleSave(file); table != 0)
    {
        Printf("ObjectModule: the table of kinds cannot be written (%d)\n", table);
        return table;
    }
    ObjectTownServices& town = GetObjectTownServices();
    const int lot = town.GetCurrentHouseLotID();
    // Cleared before the flags are set again below, so data sets no longer used by an object here
    // do not stay flagged for the lot.
    town.ResetDatasetFlagsForLot(lot);
    // Kinds that share a model flag its data set once.
    std::vector<unsigned int> datasets;
    for (cXObject* at = mpHead; at; at = at->GetNextObject())
    {
        at->PreSave();
        collectResInfoForSel(at->GetSelector(), datasets);
    }
    for (unsigned int id : datasets)
        town.FlagDatasetForLot(id, lot, true);
    const int result = ReconSaveObject(this, file, kRecordType, kRecordID, gSaveFileVersion);
    char empty[1];
    StringBuffer noName(empty, sizeof empty);
    // The handle has 0 bytes, and killDemolishedObjects ignores anything under 4, so this record
    // deletes nothing when loaded.
    AddAndWrite(file, Memory::HAlloc_nodbg(AudioHeap(), 0), kDemolishedType, kRecordID, noName);
    return result;
}

int ObjectModule::Load(iResFile* file)
{
    ObjectFolder* folder = GetObjectFolder();
    if (!folder || !file)
        return -1;
    folder->FreeUnusedData();
    folder->PrepareForModuleLoad(file);
    int version = 0;
    const int result = ReconLoadObject(this, file, kRecordType, kRecordID, &version);
    // The tile table is not part of the record and is rebuilt from the objects, even after a
    // failed read. It is indexed by y first, so each vector here is one row of tiles.
    if (mpTiles)
        for (std::vector<short>& column : *mpTiles)
            std::fill(column.begin(), column.end(), short{0});
    // The fill above bypasses SetTileObjectID, so both change numbers are renewed by hand;
    // otherwise anything built from the old tiles would seem current.
    TilesChanged();
    mTileEntryChanges = mTileChanges;
    for (cXObject* at = mpHead; at; at = at->GetNextObject())
    {
        const CTilePt tile = at->GetCTilePt();
        // Only an object without a parent can be a tile's root; contained objects are found
        // through their holder.
        if (IsTileInTable(tile.GetX(), tile.GetY()) && at->GetData(kFieldParentID) == 0)
            SetTileObjectID(tile, at->GetID());
    }
    if (result == 0)
        UpdateTavObjects();
    return result;
}

void ObjectModule::PostLoad(iResFile* file, int arg, int transition)
{
    for (cXObject* at = mpHead; at; at = at->GetNextObject())
        at->PostLoad(arg, transition);
    killDemolishedObjects(file);
    // Carries out kills queued during the steps above now, without waiting for the end of a tick.
    KillQueueFlush();
}

void ObjectModule::killDemolishedObjects(iResFile* file)
{
    Memory::HandleNode* handle = file ? file->GetByID(kDemolishedType, kRecordID, nullptr) : nullptr;
    if (!handle || !handle->data || handle->size < 4)
        return;
    const bool little = file->IsLittleEndian(handle);
    const auto* bytes = static_cast<const unsigned char*>(handle->data);
    std::vector<unsigned int> guids;
    // Takes whole 4-byte GUIDs only: 10 bytes give two, and the last 2 bytes are ignored.
    for (int at = 0; at + 4 <= handle->size; at += 4)
        guids.push_back(little ? ReadU32LE(bytes + at) : ReadU32BE(bytes + at));
    // Collected before killing, since a kill changes the list being walked and may take further
    // listed objects with it.
    std::vector<short> doomed;
    for (cXObject* at = mpHead; at; at = at->GetNextObject())
        if (std::find(guids.begin(), guids.end(), at->GetGUID()) != guids.end())
            doomed.push_back(at->GetID());
    for (short id : doomed)
        if (GetXObjectFromID(id))
            KillObject(id);
}
