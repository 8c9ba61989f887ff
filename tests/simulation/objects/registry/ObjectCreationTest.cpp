/*
 * Checks how the registry makes, numbers and removes objects. A catalogue kind goes into
 * MakeNewOutOfWorldObject, or a town record into CreateNeighbor, and the new object or whole
 * multi-tile group is registered and announced by an event. Removal runs through KillObject, the
 * kill queue or the bulk kills. Most tests share a fixture with the registry, the catalogue and a
 * recording world, and an Events object collects what is sent while it is in scope. Id 0 stands
 * for no object.
 */
#include "foundation/math/EBound.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/services/ObjectTownServices.h"
#include "tests/simulation/objects/RegistryFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using namespace regtest;

std::vector<unsigned int> ChainGuids(cXObject* object)
{
    std::vector<unsigned int> guids;
    // An object that is not multi-tile gives an empty list. The walk starts from the chain's first
    // part, whichever part is passed in.
    auto* multi = dynamic_cast<cXMTObject*>(object);
    for (cXMTObject* part = multi ? multi->GetFirstMultiTileObject() : nullptr; part;
         part = part->GetNextMultiTileObject())
        guids.push_back(part->GetGUID());
    return guids;
}

TEST_F(Registry, ConstructedClassFollowsTheDefinition)
{
    cXObject* lamp = Make(kLamp);
    cXObject* person = Make(kVisitor);
    // A sub-part can be constructed directly like this, although MakeNewOutOfWorldObject refuses
    // the same sort of kind.
    cXObject* part = registry.ConstructObject(Kind(kBedPart00), nullptr);
    EXPECT_EQ(dynamic_cast<cXMTObject*>(lamp), nullptr);
    EXPECT_TRUE(person->IsPerson());
    EXPECT_NE(dynamic_cast<cXMTObject*>(part), nullptr);
    // Constructing does not register.
    EXPECT_EQ(registry.GetNumObjects(), 0);
    // The registry does not hold these objects, so the test has to destroy them itself.
    for (cXObject* object : {lamp, person, part})
        object->DestroyObject();
}

TEST_F(Registry, MasterMakesTheWholeGroupAndGivesTheLeadsId)
{
    // Must exist before the group is made, or the creation event would not be recorded.
    Events events;
    const short id = registry.MakeNewOutOfWorldObject(Kind(kBedMaster), nullptr);
    ASSERT_NE(id, 0);
    cXObject* lead = registry.GetXObjectFromID(id);
    ASSERT_NE(lead, nullptr);
    EXPECT_EQ(lead->GetGUID(), kBedLead);
    // The lead heads the chain even though it sits at (1, 0); the other parts follow it.
    EXPECT_EQ(ChainGuids(lead), (std::vector<unsigned int>{kBedLead, kBedPart00, kBedPart01, kBedPart11}));
    EXPECT_EQ(registry.GetNumObjects(), 4);
    EXPECT_EQ(lead->GetData(kFieldCurrentValue), 900);
    auto* part11 = dynamic_cast<cXMTObject*>(registry.GetObjectByGUID(kBedPart11));
    ASSERT_NE(part11, nullptr);
    EXPECT_EQ(part11->GetOffsetX(), 1);
    EXPECT_EQ(part11->GetOffsetY(), 1);
    EXPECT_EQ(part11->GetOffsetLevel(), 2);
    // Offsets from the lead at (1, 0), facing 0.
    EXPECT_EQ(part11->GetRotX(), 0);
    // The part's offset (1, 1) less the lead's (1, 0) gives (0, 1).
    EXPECT_EQ(part11->GetRotY(), 1);
    for (cXObject* at = registry.GetFirstXObject(); at; at = at->GetNextObject())
    {
        EXPECT_TRUE(at->GetMiscFlag(cXObject::kMiscMadeOutOfWorld));
        EXPECT_TRUE(registry.GetTavFlag(at->GetID(), ObjectModule::kSimulated));
    }
    // Four objects are made but a single event is sent, and it carries the lead's id.
    EXPECT_EQ(events.heard, (std::vector<std::pair<short, short>>{{138, id}}));
}

TEST_F(Registry, SubPartDefinitionMakesNothing)
{
    Events events;
    EXPECT_EQ(registry.MakeNewOutOfWorldObject(Kind(kBedPart01), nullptr), 0);
    EXPECT_EQ(registry.GetNumObjects(), 0);
    EXPECT_EQ(registry.GetFirstXObject(), nullptr);
    EXPECT_TRUE(events.heard.empty());
}

TEST_F(Registry, RequestedIdsGoToTheFirstPartsUntilAZero)
{
    // The zero ends the list. It is needed because the array is shorter than the four-part group,
    // so reading on would run past its end.
    const short ids[] = {12, 0};
    EXPECT_EQ(registry.MakeNewOutOfWorldObject(Kind(kBedMaster), ids), 12);
    EXPECT_EQ(registry.GetXObjectFromID(12)->GetGUID(), kBedLead);
    // The lead took 12, and the three parts without a requested id get the lowest free ones.
    for (short id : {1, 2, 3})
        EXPECT_NE(registry.GetXObjectFromID(id), nullptr) << id;
    // Four objects exist, yet the result is 12: this number follows the highest id in use and is
    // not a head count.
    EXPECT_EQ(registry.GetNumObjects(), 12);
}

TEST_F(Registry, ARefusedPartUndoesTheGroup)
{
    Add(kLamp, 13); // the second part asks for 13
    const short ids[] = {12, 13, 14, 15};
    // The lead could have 12, but the next part finds 13 taken. The whole call then gives 0, and
    // the lead is removed again.
    EXPECT_EQ(registry.MakeNewOutOfWorldObject(Kind(kBedMaster), ids), 0);
    EXPECT_EQ(ListIds(), (std::vector<short>{13}));
    // The instance counts must return to zero as well, or the catalogue would go on treating these
    // kinds as in use.
    EXPECT_EQ(catalog.Guid(kBedPart00)->mInstanceCount, 0);
    EXPECT_EQ(catalog.Guid(kBedLead)->mInstanceCount, 0);
}

TEST_F(Registry, SingleTileObjectStartsOutOfTheWorldWithItsPrice)
{
    cSimulator simulator;
    // Set before the lamp is made, because the object takes its creation year and month from these
    // globals at that moment.
    simulator.SetGlobal(cSimulator::kGlobalYear, 3);
    simulator.SetGlobal(cSimulator::kGlobalMonth, 4);
    const short id = registry.MakeNewOutOfWorldObject(Kind(kLamp), nullptr);
    cXObject* lamp = registry.GetXObjectFromID(id);
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->GetData(kFieldCurrentValue), 120);
    EXPECT_EQ(lamp->GetData(kFieldCreatedYear), 3);
    EXPECT_EQ(lamp->GetData(kFieldCreatedMonth), 4);
    EXPECT_EQ(lamp->GetData(kFieldObjectID), id);
    EXPECT_FALSE(lamp->IsInWorld());
    // Level 1 is the starting value even for an object that stands nowhere.
    EXPECT_EQ(lamp->GetLevel(), 1);
    EXPECT_TRUE(lamp->GetMiscFlag(cXObject::kMiscMadeOutOfWorld));
    EXPECT_TRUE(registry.GetTavFlag(id, ObjectModule::kSimulated));
    EXPECT_EQ(registry.GetIdleStatus(id), -1);
}

TEST_F(Registry, KillingAnyPartDeletesTheGroupLeadFirst)
{
    const struct
    {
        const char* name;
        unsigned int killed;
    } cases[] = {{"lead", kBedLead}, {"a part", kBedPart01}, {"the last part", kBedPart11}};
    // The rounds share one registry, so each has to leave it empty for the next.
    for (const auto& c : cases)
    {
        Events events;
        const short lead = registry.MakeNewOutOfWorldObject(Kind(kBedMaster), nullptr);
        // Taken down before the kill, since the chain cannot be walked once its parts are gone.
        std::vector<short> order;
        for (cXMTObject* part = dynamic_cast<cXMTObject*>(registry.GetXObjectFromID(lead)); part;
             part = part->GetNextMultiTileObject())
            order.push_back(part->GetID());
        // Drops the creation event so that the list holds just what the kill sends.
        events.heard.clear();
        registry.KillObject(registry.GetObjectByGUID(c.killed)->GetID());
        std::vector<std::pair<short, short>> expected;
        for (short id : order)
        {
            // Both events of one part come before those of the next: with four parts that makes
            // eight entries, starting with the lead even when another part was killed.
            expected.emplace_back(131, id);
            expected.emplace_back(132, id);
        }
        EXPECT_EQ(events.heard, expected) << c.name;
        EXPECT_EQ(registry.GetFirstXObject(), nullptr) << c.name;
        EXPECT_EQ(catalog.Guid(c.killed)->mInstanceCount, 0) << c.name;
    }
}

TEST_F(Registry, KillingAContainerKillsWhatItHolds)
{
    cXObject* lamp = Add(kLamp);
    cXObject* vase = Add(kVase);
    Stand(lamp, 3, 3);
    // The last argument is the slot, which is why the vase is then found by GetContainedObject(1).
    PlacementSpec inSlot(lamp->GetLocation(), 1, lamp, 1);
    vase->Place(&inSlot);
    ASSERT_EQ(lamp->GetContainedObject(1), vase);
    registry.KillObject(lamp->GetID());
    EXPECT_EQ(registry.GetFirstXObject(), nullptr);
    EXPECT_EQ(registry.GetTileObjectID(CTilePt(3, 3, 1)), 0);
}

TEST_F(Registry, KillQueue)
{
    cXObject* lamp = Add(kLamp);
    cXObject* vase = Add(kVase);
    cXObject* other = Add(kVase);
    Stand(lamp, 3, 3);
    PlacementSpec inSlot(lamp->GetLocation(), 1, lamp, 0);
    vase->Place(&inSlot);

    // Of these four calls just the first adds an id. It passes false, which marks the lamp as
    // killed without keep, and the later call with true does not take the mark back.
    registry.AddToKillQueue(lamp->GetID(), false);
    registry.AddToKillQueue(vase->GetID(), false); // its container is queued
    registry.AddToKillQueue(lamp->GetID(), true);  // queued already
    registry.AddToKillQueue(99, false);            // no such object
    EXPECT_EQ(registry.GetKillQueue(), (std::vector<short>{lamp->GetID()}));
    EXPECT_TRUE(lamp->GetMiscFlag(cXObject::kMiscKilledWithoutKeep));

    // Passing true queues the object without the mark.
    registry.AddToKillQueue(other->GetID(), true);
    EXPECT_FALSE(other->GetMiscFlag(cXObject::kMiscKilledWithoutKeep));
    registry.KillObject(other->GetID()); // removing erases the id from the queue
    EXPECT_EQ(registry.GetKillQueue(), (std::vector<short>{lamp->GetID()}));

    // An id queued while the queue flushes goes in the same flush.
    cXObject* late = Add(kVase);
    // The ids are copied because the handler runs during the flush, when the objects themselves
    // are being deleted.
    const short lateId = late->GetID();
    const short lampId = lamp->GetID();
    Events events;
    events.onAboutToDelete = [&](short id) {
        if (id == lampId)
            registry.AddToKillQueue(lateId, false);
    };
    registry.PostTav(true); // paused: nothing happens
    // The lamp alone is waiting; the late vase is not queued until the lamp's deletion begins.
    EXPECT_EQ(registry.GetKillQueue().size(), 1u);
    registry.PostTav(false);
    EXPECT_TRUE(registry.GetKillQueue().empty());
    // The first vase was never queued, but it stood in the lamp's slot and went with it.
    EXPECT_EQ(registry.GetFirstXObject(), nullptr);
}

TEST_F(Registry, QueuingAPartQueuesTheLead)
{
    const short lead = registry.MakeNewOutOfWorldObject(Kind(kBedMaster), nullptr);
    // The redirect to the lead happens on queuing, so the queue never holds the part's own id
    // here, and flushing the lead takes the whole group.
    registry.AddToKillQueue(registry.GetObjectByGUID(kBedPart11)->GetID(), false);
    EXPECT_EQ(registry.GetKillQueue(), (std::vector<short>{lead}));
    registry.KillQueueFlush();
    EXPECT_EQ(registry.GetFirstXObject(), nullptr);
}

TEST_F(Registry, SingletonsKeepOneInstance)
{
    // The first update makes the singleton because none exists yet; the second finds it and adds
    // nothing.
    registry.UpdateTavObjects();
    ASSERT_NE(registry.GetObjectByGUID(kClock), nullptr);
    registry.UpdateTavObjects();
    EXPECT_EQ(ListIds().size(), 1u);
    // A second one, as a load may bring: the first found stays.
    registry.MakeNewOutOfWorldObject(Kind(kClock), nullptr);
    EXPECT_EQ(ListIds().size(), 2u);
    // The front of the list is the one the update meets first, and so the one that stays.
    const short kept = ListIds().front();
    registry.UpdateTavObjects();
    EXPECT_EQ(ListIds(), (std::vector<short>{kept}));
}

// Two singleton kinds, each loaded twice: the first kind's pass kills its
// duplicate at once, and the second kind's pass must not read it.
TEST(Singletons, EachKindKeepsOneWhenSeveralKindsHaveDuplicates)
{
    World world;
    WorldInstaller installer{&world};
    // This test builds its own catalogue, since it needs a second singleton kind after the shared
    // ones. The extra text starts with a comma because it continues the list in kKinds.
    cattest::Catalog catalog{cattest::Database(std::string(kKinds) + R"(,
        {"name": "calendar", "definitions": [{"id": 1, "guid": 4865, "type": 7, "singleton": 1}]})")};
    ObjectModule registry;
    SetObjectModule(&registry);
    registry.Init();
    // The calendar's GUID 4865 is reached as kClock + 1, so the test relies on kClock being 4864.
    const unsigned int firstKind = kClock;
    for (unsigned int guid : {firstKind, firstKind + 1, firstKind, firstKind + 1})
        registry.MakeNewOutOfWorldObject(catalog.Guid(guid), nullptr);
    registry.UpdateTavObjects();
    std::vector<unsigned int> guids;
    for (cXObject* at = registry.GetFirstXObject(); at; at = at->GetNextObject())
        guids.push_back(at->GetGUID());
    // Sorted because the test is about which kinds remain, not about their order in the list.
    std::sort(guids.begin(), guids.end());
    EXPECT_EQ(guids, (std::vector<unsigned int>{firstKind, firstKind + 1}));
    registry.Destroy();
    // Cleared while the registry is still alive, so that no pointer to this local object is left
    // behind.
    SetObjectModule(nullptr);
}

TEST_F(Registry, KillBoundedObjectsOutsideLeavesPersons)
{
    cXObject* inside = Add(kLamp);
    cXObject* outside = Add(kVase);
    cXObject* nowhere = Add(kVase);
    cXObject* visitor = Add(kVisitor);
    Stand(inside, 2, 2);
    Stand(outside, 10, 10);
    Stand(visitor, 11, 11);
    // Covers x and y from 0 to 5: the lamp at (2, 2) is inside, while the vase at (10, 10) and the
    // visitor at (11, 11) are outside.
    const EBound3 bound(EVec3{0.0f, 0.0f, -10.0f}, EVec3{5.0f, 5.0f, 10.0f});
    registry.KillBoundedObjects(bound, false, false, false);
    EXPECT_TRUE(registry.IsValidObject(inside));
    EXPECT_FALSE(registry.IsValidObject(outside));
    EXPECT_TRUE(registry.IsValidObject(nowhere)); // not in the world at all
    EXPECT_TRUE(registry.IsValidObject(visitor));
    EXPECT_TRUE(world.despawned.empty());
    EXPECT_TRUE(world.teleported.empty());
    // Persons outside the bound are left alone unless a flag asks otherwise: the fourth argument
    // has them teleported, and adding the third has them despawned. The recording world just notes
    // the ids.
    registry.KillBoundedObjects(bound, false, false, true);
    EXPECT_EQ(world.teleported, (std::vector<short>{visitor->GetID()}));
    registry.KillBoundedObjects(bound, false, true, true);
    EXPECT_EQ(world.despawned, (std::vector<short>{visitor->GetID()}));
    // The first flag makes the lamp inside the bound a target too, which the first call had
    // spared.
    registry.KillBoundedObjects(bound, true, false, false);
    EXPECT_FALSE(registry.IsValidObject(inside));
}

TEST_F(Registry, KillAllObjectsEmptiesTheRegistry)
{
    registry.MakeNewOutOfWorldObject(Kind(kBedMaster), nullptr);
    Add(kLamp);
    cXObject* reserved = Make(kVase);
    // An object under a reserved id has to go as well, not just those with ordinary ids.
    registry.AddObject(reserved, ObjectModule::kAnyReservedID);
    registry.KillAllObjects();
    EXPECT_FALSE(registry.IsKillingAllObjects());
    EXPECT_EQ(registry.GetFirstXObject(), nullptr);
    EXPECT_EQ(registry.GetNumObjects(), 0);
    // Numbering starts over at 1 once the registry is empty.
    EXPECT_EQ(registry.GetNewId(), 1);
}

// Answers for one record the kind and service role the test gives it; the
// record itself stays opaque, as it is to the registry.
class OneRecordTown : public ObjectTownServices
{
public:
    // Compares the pointer and never reads through it, so the record need not be a real Neighbor.
    ObjSelector* GetRecordSelector(Neighbor* asked) override { return asked == record ? kind : nullptr; }
    int GetRecordServiceType(Neighbor* asked) override { return asked == record ? serviceType : 0; }

    Neighbor* record = nullptr;
    ObjSelector* kind = nullptr;
    int serviceType = 0;
};

class PersonFromRecord : public Registry
{
protected:
    PersonFromRecord()
    {
        // The address of a plain int serves as the record. It is valid as an identity to compare,
        // but nothing may dereference it.
        town.record = reinterpret_cast<Neighbor*>(&recordTag);
        SetObjectTownServices(&town);
    }
    // Runs before the town member is destroyed and before the base fixture is torn down, so
    // neither step leaves the services pointing at a dead object.
    ~PersonFromRecord() override { SetObjectTownServices(nullptr); }

    int recordTag = 0;
    OneRecordTown town;
};

TEST_F(PersonFromRecord, MakesAnOutOfWorldPersonAndMarksServicePersons)
{
    struct Case
    {
        const char* name;
        int serviceType;
        short expected;
    };
    // Roles 1 and 3 both expect 2, so the stored value is a fixed mark for service persons and not
    // a copy of the role.
    const Case cases[] = {{"resident", 0, 0}, {"service person", 3, 2}, {"lowest service role", 1, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Events events;
        town.kind = Kind(kVisitor);
        town.serviceType = c.serviceType;
        cXObject* person = registry.CreateNeighbor(town.record);
        ASSERT_NE(person, nullptr);
        EXPECT_TRUE(person->IsPerson());
        EXPECT_EQ(person->GetGUID(), kVisitor);
        EXPECT_EQ(registry.GetXObjectFromID(person->GetID()), person);
        EXPECT_FALSE(person->IsInWorld());
        EXPECT_TRUE(person->GetMiscFlag(cXObject::kMiscMadeOutOfWorld));
        EXPECT_TRUE(registry.GetTavFlag(person->GetID(), ObjectModule::kSimulated));
        EXPECT_EQ(registry.GetPersonList(), (std::vector<SimObject*>{person}));
        EXPECT_EQ(person->GetPersonData(ObjectModule::kServicePersonDataIndex), c.expected);
        EXPECT_EQ(events.heard, (std::vector<std::pair<short, short>>{{138, person->GetID()}}));
        // Empties the registry so that the next case again finds exactly one person in the list.
        registry.KillObject(person->GetID());
    }
}

TEST_F(PersonFromRecord, RecordWithoutAPersonKindMakesNothing)
{
    struct Case
    {
        const char* name;
        bool askForRecord;
        unsigned int kind; // 0: the record names none
    };
    // The first case has a valid kind but passes a null record; the others pass the record with a
    // kind that is absent or is not a person.
    const Case cases[] = {
        {"no record", false, kVisitor},      {"no kind", true, 0},
        {"a lamp's kind", true, kLamp},      {"a group's kind", true, kBedMaster},
        {"a part's kind", true, kBedPart00},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        town.kind = c.kind ? Kind(c.kind) : nullptr;
        town.serviceType = 2;
        EXPECT_EQ(registry.CreateNeighbor(c.askForRecord ? town.record : nullptr), nullptr);
        EXPECT_EQ(registry.GetFirstXObject(), nullptr);
        // A refusal must leave nothing half made, so both lists are checked along with the object
        // chain.
        EXPECT_TRUE(registry.GetPersonList().empty());
        EXPECT_TRUE(registry.GetSecondObjectList().empty());
    }
}

TEST(StandInPerson, KeepsPersonDataOnlyWithinItsCells)
{
    cattest::Catalog catalog{cattest::Database(kKinds)};
    // Built straight from the class constructor without a registry, so the test destroys the
    // person itself at the end.
    cXObject* person = GetObjectConstructor(ObjectClass::kPerson)(catalog.Guid(kVisitor), nullptr);
    // Valid cells run from 0 to 36. Each gets a value of its own, such as 113 for cell 13, so a
    // write that lands in the wrong cell would show.
    for (int index : {0, 13, 36})
    {
        person->SetPersonData(index, static_cast<short>(index + 100));
        EXPECT_EQ(person->GetPersonData(index), index + 100) << index;
    }
    for (int index : {-1, 37, 1000})
    {
        // A write outside the cells is dropped, and a read there gives 0 instead of the 7.
        person->SetPersonData(index, 7);
        EXPECT_EQ(person->GetPersonData(index), 0) << index;
    }
    person->DestroyObject();
}

} // namespace
