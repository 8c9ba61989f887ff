/*
 * Sends an object registry through a save file and back. A test fills the fixture's registry,
 * saves it, in some cases alters the file or swaps the catalogue, then loads the file into a
 * second registry and compares the two. The global object module is shared state: LoadFresh points
 * it at the second registry while the checks run and back at the fixture's afterwards. The
 * fixture's objects live on during a check, so their ids and pointers serve to look up the loaded
 * copies. Damaged slots, doubled ids, older record versions and kinds that no longer exist are
 * produced on purpose, and a load has to end properly on each.
 */
#include "foundation/memory/QZHeap.h"
#include "simulation/base/chunk/MemoryHandle.h"
#include "simulation/base/common/StackString.h"
#include "simulation/base/objectdata/ObjectDataIFF.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/save/ReconBuilder.h"
#include "simulation/objects/object/ObjectSaveTypeTable.h"
#include "tests/simulation/objects/FakeWorldGrid.h"
#include "tests/simulation/objects/RegistryFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using namespace regtest;

// What a load must give back of a registry.
struct Snapshot
{
    // Entry i of each list from here to `status` belongs to the i-th object in registry order, so
    // comparing two snapshots also compares the order of the objects. `tiles` is indexed by tile
    // instead.
    std::vector<short> ids;
    std::vector<unsigned int> guids;
    std::vector<FTilePt> places;
    std::vector<std::vector<short>> fields;
    std::vector<std::vector<short>> slots;
    std::vector<int> status;
    std::vector<short> tiles;

    explicit Snapshot(ObjectModule& registry)
    {
        for (cXObject* at = registry.GetFirstXObject(); at; at = at->GetNextObject())
        {
            ids.push_back(at->GetID());
            guids.push_back(at->GetGUID());
            places.push_back(at->GetLocation());
            std::vector<short>& values = fields.emplace_back();
            for (int i = 0; i < 74; ++i)
                values.push_back(at->GetData(i));
            std::vector<short>& held = slots.emplace_back();
            // An empty slot is recorded as 0 rather than left out, so the position counts: one
            // vase in slot 1 gives 0, then the vase's id.
            for (int i = 0; i < at->HierCountSlots(); ++i)
                held.push_back(at->HierGetChild(i) ? at->HierGetChild(i)->GetID() : 0);
            // The mask keeps a negative status out of the upper half, where the flags go. Idle 7
            // with flag 8 becomes 0x80007.
            int word = registry.GetIdleStatus(at->GetID()) & 0xFFFF;
            for (int flag : {1, 2, 4, 8})
                if (registry.GetTavFlag(at->GetID(), static_cast<ObjectModule::TavFlag>(flag)))
                    word |= flag << 16;
            status.push_back(word);
        }
        // Tiles of level 1, with y running fastest: tile (8, 2) lands at index 8 * 16 + 2 = 130.
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y)
                tiles.push_back(registry.GetTileObjectID(CTilePt(x, y, 1)));
    }
};

class RegistrySave : public Registry
{
protected:
    // A house: a bed group kept out of the world, a lamp at (8, 2) holding a
    // vase with another stacked on it, a clock under a reserved id.
    void Furnish()
    {
        const short bed = registry.MakeNewOutOfWorldObject(Kind(kBedMaster), nullptr);
        auto* lead = dynamic_cast<cXMTObject*>(registry.GetXObjectFromID(bed));
        ASSERT_NE(lead, nullptr);
        for (cXMTObject* part = lead; part; part = part->GetNextMultiTileObject())
            part->SetData(kFieldPlacementFlags, 0x2003);
        lead->AssignOffsets();
        // The GUID of the group's first part is kept rather than a pointer, because it is compared
        // with the first part that a loaded copy of the bed reports.
        bedLead = lead->GetFirstMultiTileObject()->GetGUID();
        lamp = Add();
        Stand(lamp, 8, 2);
        lamp->SetAttr(0, 12);
        lamp->SetTemp(3, -4);
        // One spec serves both vases. The first ends up in slot 1 of the lamp and the second in
        // slot 0 of the first, which the loop and reserved id tests rely on.
        PlacementSpec inLamp(lamp->GetLocation(), 1, lamp, 0);
        Add(kVase)->Place(&inLamp);
        Add(kVase)->Place(&inLamp);
        Add(kClock, ObjectModule::kAnyReservedID);
        // Idle 7 and the autonomous flag are the values StatusWordsByVersion expects to find
        // again, so a change here must be made there too.
        registry.SetIdleStatus(lamp->GetID(), 7);
        registry.SetTavFlag(lamp->GetID(), ObjectModule::kAutonomous, true);
    }

    // Loads the file into a registry of its own and hands it to `check`.
    template <typename Check>
    void LoadFresh(NghResFile& file, int expected, Check check)
    {
        ObjectModule fresh;
        // Set before Init and Load, so that whatever asks for the global module during them gets
        // the registry being filled and not the fixture's.
        SetObjectModule(&fresh);
        fresh.Init();
        // An EXPECT, not an ASSERT: a wrong result must not return from here, or the global would
        // be left naming a local registry that is gone.
        EXPECT_EQ(fresh.Load(&file), expected);
        // A failed ASSERT inside `check` returns from the lambda alone, so the two steps below
        // still run.
        check(fresh);
        fresh.Destroy();
        SetObjectModule(&registry);
    }

    // Replaces the file's 'ObjM' by the record written at `version`.
    void Rewrite(NghResFile& file, int version)
    {
        // The old record goes first because the new one takes the same type and id. The new one is
        // written from the fixture's registry as it is now, not converted from the file, so the
        // registry must not change between Save and this call if the other records are to match.
        file.Remove(file.GetByID(ObjectModule::kRecordType, ObjectModule::kRecordID, nullptr));
        ASSERT_EQ(ReconSaveObject(&registry, &file, ObjectModule::kRecordType, ObjectModule::kRecordID, version), 0);
    }

    cXObject* lamp = nullptr;
    unsigned int bedLead = 0;
};

TEST_F(RegistrySave, AHouseComesBackWhole)
{
    Furnish();
    const Snapshot before(registry);
    NghResFile file;
    ASSERT_EQ(registry.Save(&file), 0);
    // Written empty, which the save file keeps as no list at all.
    EXPECT_EQ(Memory::HGetSize(file.GetByID(ObjectModule::kDemolishedType, 1, nullptr)), 0);

    LoadFresh(file, 0, [&](ObjectModule& fresh) {
        const Snapshot after(fresh);
        EXPECT_EQ(after.ids, before.ids);
        EXPECT_EQ(after.guids, before.guids);
        EXPECT_EQ(after.fields, before.fields);
        EXPECT_EQ(after.slots, before.slots);
        EXPECT_EQ(after.status, before.status);
        EXPECT_EQ(after.tiles, before.tiles) << "contained objects stay out of the tile table";
        // Places are compared by coordinate, and the index is streamed so that a failure tells
        // which object moved.
        for (std::size_t i = 0; i < before.places.size(); ++i)
        {
            EXPECT_EQ(after.places[i].x, before.places[i].x) << i;
            EXPECT_EQ(after.places[i].y, before.places[i].y) << i;
        }
        cXObject* copy = fresh.GetXObjectFromID(lamp->GetID());
        ASSERT_NE(copy, nullptr);
        // Temps are not part of the snapshot, so one is checked by hand.
        EXPECT_EQ(copy->GetTemp(3), -4);
        EXPECT_TRUE(copy->GetMiscFlag(cXObject::kMiscMadeOutOfWorld));
        // The bed stands on no tile, so one of its parts is looked up by GUID. Naming the right
        // first part shows that it was linked to the others and not loaded as a lone object.
        auto* part = dynamic_cast<cXMTObject*>(fresh.GetObjectByGUID(static_cast<int>(kBedPart11)));
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->GetFirstMultiTileObject()->GetGUID(), bedLead) << "the group is joined again";
        // Two empty tile tables would also be equal; finding the lamp's id shows that the table
        // was really filled.
        EXPECT_NE(std::count(after.tiles.begin(), after.tiles.end(), lamp->GetID()), 0);
    });
}

// An object read back is never reset: whether its kind runs a main tree
// must still be known, or one without (the lamp) would fail every tick on
// its empty stack where the object it was saved from waited.
TEST_F(RegistrySave, AnObjectReadBackKnowsWhetherItsKindHasAMainTree)
{
    cXObject* still = Add(kLamp);
    cXObject* ticking = Add(kTicker);
    // Started as the game starts an object it makes.
    still->Reset(false);
    ticking->Reset(false);
    // The two kinds must differ before the save, or the checks on the copies would prove nothing.
    ASSERT_FALSE(still->HasMainTreeTav());
    ASSERT_TRUE(ticking->HasMainTreeTav());
    // Sets the measure for the copy below: an object without a main tree answers 1 and goes on
    // waiting.
    EXPECT_EQ(still->Simulate(0), 1);
    NghResFile file;
    ASSERT_EQ(registry.Save(&file), 0);
    LoadFresh(file, 0, [&](ObjectModule& fresh) {
        cXObject* stillCopy = fresh.GetXObjectFromID(still->GetID());
        cXObject* ticker = fresh.GetXObjectFromID(ticking->GetID());
        ASSERT_NE(stillCopy, nullptr);
        ASSERT_NE(ticker, nullptr);
        EXPECT_FALSE(stillCopy->HasMainTreeTav());
        EXPECT_TRUE(ticker->HasMainTreeTav());
        EXPECT_EQ(stillCopy->Simulate(0), 1) << "waits, as before the save";
        EXPECT_EQ(stillCopy->GetError(), 0);
    });
}

// A save file that refuses the table of kinds: the objects' kind numbers
// would name nothing, so the save fails.
class NoKindTable : public NghResFile
{
public:
    void Add(Memory::HandleNode* handle, int type, short id, const StringBuffer& name, bool littleEndian) override
    {
        // Only the table of kinds is refused; the other records go through to the base class. Add
        // returns nothing, so the error set here is how the refusal shows.
        if (type == ObjectSaveTypeTable::kRecordType)
        {
            SetError(kResErrNotWritable);
            return;
        }
        NghResFile::Add(handle, type, id, name, littleEndian);
    }
};

TEST_F(RegistrySave, AKindTableThatCannotBeWrittenFailsTheSave)
{
    Furnish();
    NoKindTable file;
    EXPECT_NE(registry.Save(&file), 0);
}

// A load puts each object back where it stood: at the height of the ground
// under it, and in the way of a newcomer on its tile.
TEST_F(RegistrySave, AHouseKeepsItsElevationsAndBlocksPlacementAfterALoad)
{
    // Local to this test, so it is gone before the fixture is torn down. That is why the objects
    // placed on it are killed at the end of the body.
    worldtest::FakeWorldGrid grid;
    grid.ground = -0.5f;
    lamp = Add();
    // Places count sixteenths of a tile: 8 * 16 + 8 = 136 and 2 * 16 + 8 = 40 are the middle of
    // tile (8, 2).
    ASSERT_TRUE(lamp->Place(FTilePt{8 * 16 + 8, 2 * 16 + 8}, 1, nullptr, -1));
    const float elevation = lamp->GetElevation();
    // Ground at -0.5 tiles is -0.5 * 16 = -8 in the same sixteenths. Both numbers are exact in a
    // float, so plain equality will do.
    ASSERT_EQ(elevation, -8.0f);
    // In the way on the lamp's tile, not elsewhere.
    const auto inTheWay = [&](ObjectModule& at, const cXObject* standing) {
        // The newcomer is made in the registry passed in, so the same probe serves the original
        // and the loaded one. It first stands on tile (3, 3), away from both tiles it is then
        // tried on.
        cXObject* newcomer = at.ConstructObject(Kind(kLamp), nullptr);
        EXPECT_NE(at.AddObject(newcomer, 0), 0);
        newcomer->Initialize();
        newcomer->SetData(kFieldPlacementFlags, 0x3); // on any floor
        newcomer->Place(FTilePt{3 * 16 + 8, 3 * 16 + 8}, 1, nullptr, -1);
        EXPECT_FALSE(newcomer->CanPlace(standing->GetLocation(), 1, nullptr, -1));
        EXPECT_EQ(cXObject::gPlacementConflict, standing);
        // Cleared by hand so that what the next probe leaves here is its own finding and not the
        // lamp from the last one.
        cXObject::gPlacementConflict = nullptr;
        newcomer->CanPlace(FTilePt{10 * 16 + 8, 10 * 16 + 8}, 1, nullptr, -1);
        EXPECT_EQ(cXObject::gPlacementConflict, nullptr);
        // The first run comes before the save, so a newcomer left behind would be written to the
        // file with the lamp.
        at.KillObject(newcomer->GetID());
    };
    inTheWay(registry, lamp);
    NghResFile file;
    ASSERT_EQ(registry.Save(&file), 0);
    LoadFresh(file, 0, [&](ObjectModule& fresh) {
        // Height and blocking are looked at only after PostLoad, so the test says nothing about
        // them between Load and PostLoad.
        fresh.PostLoad(&file, 226, 0);
        cXObject* copy = fresh.GetXObjectFromID(lamp->GetID());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetElevation(), elevation);
        EXPECT_EQ(copy->GetLocationVec().z, -0.5f);
        inTheWay(fresh, copy);
        fresh.KillAllObjects();
    });
    registry.KillAllObjects();
    // The conflict pointer is static and outlives the test; cleared, it cannot name a killed
    // object in the next one.
    cXObject::gPlacementConflict = nullptr;
}

int CountHierarchyLinks(ObjectModule& registry)
{
    // Counts filled slots object by object without following them, so it ends even if the links
    // form a loop. A lamp holding a vase that holds another counts 2.
    int links = 0;
    for (cXObject* at = registry.GetFirstXObject(); at; at = at->GetNextObject())
        for (int i = 0; i < at->HierCountSlots(); ++i)
            links += at->HierGetChild(i) ? 1 : 0;
    return links;
}

// Whether following the hierarchy down from `from` comes back to it.
bool HoldsItself(const cXObject* from)
{
    // Walks with a list of its own instead of recursion. `from` is pushed once and recognised when
    // met again as a child.
    std::vector<const cXObject*> pending{from};
    // A loop further down that does not pass through `from` would keep the list filled for ever;
    // the limit ends the walk, and the answer is then false.
    for (int steps = 0; !pending.empty() && steps < 1000; ++steps)
    {
        const cXObject* at = pending.back();
        pending.pop_back();
        for (int i = 0; i < at->HierCountSlots(); ++i)
        {
            const cXObject* child = at->HierGetChild(i);
            if (child == from)
                return true;
            if (child)
                pending.push_back(child);
        }
    }
    return false;
}

// A damaged save whose slots make an object hold itself, directly or through
// what it holds, loads without the loop: everything that walks an object's
// contents (killing it, emptying it of persons) would otherwise never end.
TEST_F(RegistrySave, ALinkThatWouldCloseALoopIsDroppedOnLoad)
{
    Furnish();
    cXObject* lower = lamp->HierGetChild(1);
    ASSERT_NE(lower, nullptr);
    cXObject* upper = lower->HierGetChild(0);
    ASSERT_NE(upper, nullptr) << "the second vase stands on the first";
    const int links = CountHierarchyLinks(registry);

    struct Case
    {
        const char* name;
        cXObject* holder;
        int slot;
    };
    // Slot 2 of the lamp naming the lamp is a loop of one. Slot 0 of the upper vase gives lamp,
    // lower vase, upper vase, lamp.
    for (const Case& c : {Case{"itself", lamp, 2}, Case{"through two others", upper, 0}})
    {
        SCOPED_TRACE(c.name);
        ObjectSlot* planted = c.holder->GetHierarchySlot(c.slot);
        ASSERT_NE(planted, nullptr);
        const short kept = planted->occupant;
        // The id is written straight into the slot, past the placement code, and only for the
        // length of the save. The old occupant is put back before the result is asserted, so a
        // failed save cannot leave a loop in the fixture's registry.
        planted->occupant = lamp->GetID();
        NghResFile file;
        const int saved = registry.Save(&file);
        planted->occupant = kept;
        ASSERT_EQ(saved, 0);
        LoadFresh(file, 0, [&](ObjectModule& fresh) {
            cXObject* copy = fresh.GetXObjectFromID(lamp->GetID());
            ASSERT_NE(copy, nullptr);
            EXPECT_FALSE(HoldsItself(copy));
            // `links` was counted before the extra link was planted. If it is 2, the file carries
            // 3 and 2 must come out.
            EXPECT_EQ(CountHierarchyLinks(fresh), links) << "one link of the loop goes, the others stay";
            fresh.KillObject(lamp->GetID());
            EXPECT_EQ(fresh.GetXObjectFromID(lamp->GetID()), nullptr);
        });
    }
}

// Every object on a loaded list is found under its own id: a second entry
// under a reserved id already taken is skipped, block and all.
TEST_F(RegistrySave, ASecondEntryUnderATakenReservedIdIsSkipped)
{
    Furnish();
    cXObject* clock = registry.GetObjectByGUID(static_cast<int>(kClock));
    ASSERT_NE(clock, nullptr);
    cXObject* vase = lamp->HierGetChild(1);
    ASSERT_NE(vase, nullptr);
    int before = 0;
    for (cXObject* at = registry.GetFirstXObject(); at; at = at->GetNextObject())
        ++before;
    const short vaseId = vase->GetID();
    // Changes only the number the object carries, so the save lists two entries under the clock's
    // id. The true id returns before the assert, so the fixture never goes on with a doubled one.
    vase->SetID(clock->GetID());
    NghResFile file;
    const int saved = registry.Save(&file);
    vase->SetID(vaseId);
    ASSERT_EQ(saved, 0);
    LoadFresh(file, 0, [&](ObjectModule& fresh) {
        int after = 0;
        for (cXObject* at = fresh.GetFirstXObject(); at; at = at->GetNextObject())
        {
            ++after;
            // Either lookup may answer, since the list mixes reserved and ordinary ids. Two
            // objects under one id would fail, as a lookup gives back only one of them.
            EXPECT_EQ(fresh.GetObject(at->GetID()) == at || fresh.GetXObjectFromID(at->GetID()) == at, true)
                << at->GetID();
        }
        // Exactly one object is missing, so the vase that stood on the renumbered one must still
        // load.
        EXPECT_EQ(after, before - 1);
    });
}

TEST_F(RegistrySave, StatusWordsByVersion)
{
    Furnish();
    NghResFile file;
    ASSERT_EQ(registry.Save(&file), 0);
    struct Case
    {
        int version;
        // Packed as in Snapshot, with the status below and the flags from bit 16. Version 55 gives
        // 0x10007, the flag coming back as 1 instead of 8; version 60 gives 0x80007; version 53
        // gives 0xFFFF, all status bits set and no flag.
        int lampWord;
    };
    // Idle 7 and the autonomous flag (8) as saved.
    for (const Case& c : {Case{55, 7 | (1 << 16)}, Case{60, 7 | (8 << 16)}, Case{53, 0xFFFF}})
    {
        SCOPED_TRACE(c.version);
        // Replaces the record left by the previous round; the other records stay as Save wrote
        // them.
        Rewrite(file, c.version);
        LoadFresh(file, 0, [&](ObjectModule& fresh) {
            const Snapshot after(fresh);
            const auto at = std::find(after.ids.begin(), after.ids.end(), lamp->GetID()) - after.ids.begin();
            // A lamp that was not found gives the size of the list, which must not be used as an
            // index below.
            ASSERT_LT(static_cast<std::size_t>(at), after.ids.size());
            EXPECT_EQ(after.status[static_cast<std::size_t>(at)], c.lampWord);
        });
    }
}

TEST_F(RegistrySave, ARecordOfVersion46HoldsOnlyTheTutorialObjectAndAName)
{
    Furnish();
    registry.SetTutorialObject(lamp);
    NghResFile file;
    ASSERT_EQ(registry.Save(&file), 0);
    // The other records of the full save stay in the file, but this one no longer lists any
    // objects, so a load has nothing to ask for them by.
    Rewrite(file, 46);
    Memory::HandleNode* record = file.GetByID(ObjectModule::kRecordType, ObjectModule::kRecordID, nullptr);
    ASSERT_NE(record, nullptr);
    // The block header, the id and an empty 8-bit text.
    EXPECT_EQ(record->size, kReconBlockHeaderSize + 2 + 2);
    LoadFresh(file, 0, [&](ObjectModule& fresh) {
        EXPECT_EQ(fresh.GetFirstXObject() ? fresh.GetFirstXObject()->GetGUID() : 0u, kClock)
            << "only the singleton the load makes up";
        EXPECT_EQ(fresh.GetTutorialObject(), nullptr) << "an id that names nothing reads as null";
    });
}

TEST_F(RegistrySave, KindsListedAsDemolishedGoAfterPostLoad)
{
    Furnish();
    NghResFile file;
    ASSERT_EQ(registry.Save(&file), 0);
    // Save has already written an empty list under this type and id; it must go before the one
    // made here can take its place.
    file.Remove(file.GetByID(ObjectModule::kDemolishedType, 1, nullptr));
    // Four bytes hold one GUID, so the list has a single entry.
    Memory::HandleNode* list = Memory::HAlloc_nodbg(AudioHeap(), 4);
    const unsigned char vase[4] = {0x00, 0x15, 0x00, 0x00}; // 0x1500 as the save file stores numbers
    std::memcpy(list->data, vase, sizeof vase);
    char empty[1];
    StringBuffer noName(empty, sizeof empty);
    ASSERT_TRUE(AddAndWrite(&file, list, ObjectModule::kDemolishedType, 1, noName));
    LoadFresh(file, 0, [&](ObjectModule& fresh) {
        // Checked on both sides of PostLoad: Load still brings the vases in, and PostLoad takes
        // them out. The lamp that held them must survive.
        EXPECT_NE(fresh.GetObjectByGUID(static_cast<int>(kVase)), nullptr);
        fresh.PostLoad(&file, 226, 0);
        EXPECT_EQ(fresh.GetObjectByGUID(static_cast<int>(kVase)), nullptr);
        EXPECT_NE(fresh.GetObjectByGUID(static_cast<int>(kLamp)), nullptr);
    });
}

// A later build lacks the visitor and the lamp, and the vase became a kind
// that makes no object.
TEST_F(RegistrySave, MissingKindsAreReplacedAndEntriesThatMakeNothingAreSkipped)
{
    cXObject* visitor = Add(kVisitor);
    Furnish();
    cXObject* ticker = Add(kTicker);
    // A mark that travels in the ticker's own block; a load that lost its place in the data would
    // not bring 44 back.
    ticker->SetTemp(1, 44);
    const short visitorId = visitor->GetID();
    const short tickerId = ticker->GetID();
    NghResFile file;
    ASSERT_EQ(registry.Save(&file), 0);

    // Starts with a comma because it continues a list of kinds. The bed, clock and ticker keep
    // their GUIDs, so only the changed kinds should behave differently.
    const std::string later = R"(,
        {"name": "bed", "definitions": [
            {"id": 1, "guid": 4608, "group": 9, "subIndex": -1},
            {"id": 2, "guid": 4609, "group": 9, "subIndex": [0, 0], "slotResource": 6},
            {"id": 3, "guid": 4610, "group": 9, "subIndex": [1, 0], "lead": 1, "slotResource": 6},
            {"id": 4, "guid": 4611, "group": 9, "subIndex": [0, 1], "slotResource": 6},
            {"id": 5, "guid": 4612, "group": 9, "subIndex": [1, 1], "subTileKey": 2, "slotResource": 6}],
         "slots": [{"id": 6, "slots": [{"type": "object"}]}]},
        {"name": "clock", "definitions": [{"id": 1, "guid": 4864, "type": 7, "singleton": 1}]},
        {"name": "vase", "definitions": [{"id": 1, "guid": 5376, "type": 8}]},
        {"name": "ticker", "definitions": [{"id": 1, "guid": 5632}]},
        {"name": "missing", "definitions": [{"id": 1, "guid": 3041587795}]})";
    {
        // The scope makes this catalogue outlive the registry loaded from it: LoadFresh destroys
        // that registry before it returns.
        cattest::Catalog laterCatalog{cattest::Database(later)};
        LoadFresh(file, 0, [&](ObjectModule& fresh) {
            cXObject* person = fresh.GetXObjectFromID(visitorId);
            ASSERT_NE(person, nullptr) << "a missing person survives as the placeholder";
            EXPECT_EQ(person->GetGUID(), ObjectFolder::kPlaceholderGUID);
            EXPECT_EQ(fresh.GetObjectByGUID(static_cast<int>(kLamp)), nullptr);
            EXPECT_EQ(fresh.GetObjectByGUID(static_cast<int>(ObjectFolder::kMissingObjectGUID)), nullptr)
                << "missing objects vanish";
            EXPECT_EQ(fresh.GetObjectByGUID(static_cast<int>(kVase)), nullptr);
            cXObject* after = fresh.GetXObjectFromID(tickerId);
            ASSERT_NE(after, nullptr);
            EXPECT_EQ(after->GetTemp(1), 44) << "the blocks after a skipped one stay in step";
        });
    }
    // The fixture's objects were made from its own catalogue, so that one must be in force again
    // before they are torn down.
    SetObjectFolder(&catalog.folder);
}

// A missing kind under a reserved id cannot be killed by id: the load must
// still end, with the stand-in left where it is.
TEST_F(RegistrySave, AMissingKindUnderAReservedIdDoesNotHoldTheLoad)
{
    // The vase takes a reserved id and the lamp an ordinary one, and the later catalogue has
    // neither kind, so both ways of handling a missing kind run in one load.
    Add(kVase, ObjectModule::kAnyReservedID);
    Add(kLamp);
    NghResFile file;
    ASSERT_EQ(registry.Save(&file), 0);
    const std::string later = R"(,
        {"name": "clock", "definitions": [{"id": 1, "guid": 4864, "type": 7, "singleton": 1}]},
        {"name": "missing", "definitions": [{"id": 1, "guid": 3041587795}]})";
    {
        cattest::Catalog laterCatalog{cattest::Database(later)};
        // Getting back from the load at all is half of the test; the other half is that the lamp,
        // which can be killed by id, is gone.
        LoadFresh(file, 0,
                  [&](ObjectModule& fresh) { EXPECT_EQ(fresh.GetObjectByGUID(static_cast<int>(kLamp)), nullptr); });
    }
    SetObjectFolder(&catalog.folder);
}

TEST_F(RegistrySave, ObjectReferences)
{
    cXObject* a = Add();
    struct Case
    {
        const char* name;
        short id;
        bool found;
    };
    for (const Case& c : {Case{"registered", a->GetID(), true}, Case{"none", 0, false}, Case{"gone", 900, false}})
    {
        SCOPED_TRACE(c.name);
        // The id as two bytes, low one first: 900 is 0x0384 and becomes 0x84, 0x03.
        std::vector<unsigned char> bytes = {static_cast<unsigned char>(c.id & 0xFF),
                                            static_cast<unsigned char>(c.id >> 8)};
        ReconBuffer reader(bytes.data(), 2, ReconBuffer::kRead);
        // Starts out non-null, so the null expected for the ids 0 and 900 must have been written
        // by the call.
        cXObject* out = a;
        registry.DoReconObject(&reader, &out);
        EXPECT_EQ(out, c.found ? a : nullptr);
    }
}

} // namespace
