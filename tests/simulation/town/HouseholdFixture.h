// What the inventory and household tests stand on: a registry over the
// object core's test kinds plus three person kinds, the catalogue tables
// inventories read ("InventoryTokens", "Ingredient", "ClothingItems",
// "BooksData", "CompositionsData"), and household services that keep
// records and households in maps and write down what they are told.
#pragma once

#include "simulation/base/tree/cSimulator.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/household/InventoryItems.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/HouseholdServices.h"
#include "tests/simulation/objects/RegistryFixture.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace housetest
{

// Token ids of the test tables.
enum Token : short
{
    kTomato = 1,   // ingredient 10
    kBass = 2,     // fish
    kWood = 3,     // crafting resource
    kGem = 4,      // makes a vase
    kPlainDye = 5, // dye, hidden
    // Its row is the sixth in the table, so here id and row position part; a lookup by position
    // would miss it.
    kLateToken = 40,
};

enum Clothing : short
{
    kTunic = 7, // "Top" / "Tunic"
    kBoots = 8, // "Shoes" / "Boots"
    // Has no row in ClothingItems, for the case of an item that is not found.
    kUnknownClothing = 99,
};

// Person(i) picks its kind from this array, so i runs from 0 to 3.
inline constexpr unsigned int kPersonGuids[4] = {0x7000, 0x7001, 0x7002, 0x7003};

// Returns a piece of a JSON list that opens with a comma, so it must follow at least one other
// entry. The GUIDs are written in decimal, as JSON has no hexadecimal numbers: 0x7000 becomes
// 28672.
inline std::string PersonKinds()
{
    // A book of object type 3.
    std::string kinds = R"(, {"name": "book", "definitions": [{"id": 1, "guid": 717400398, "attributeCount": 6}]})";
    for (unsigned int i = 0; i < 4; ++i)
        kinds += R"(, {"name": "person)" + std::to_string(i) + R"(", "definitions": [{"id": 1, "guid": )" +
                 std::to_string(kPersonGuids[i]) + R"(, "type": 2}]})";
    return kinds;
}

// The offsets place each field inside a row of rowSize bytes, so they must agree with the
// structure the row is read as. Rows refer to each other across tables: token 1 names the text row
// "tomato" and ingredient 10, which costs 12. Fields a row has no use for are left out. A flags
// number can join several bits, as 66 is 64 + 2.
inline const char* kInventoryTables = R"({"tables": [
    {"name": "InventoryTokenText", "fields": [{"name": "nameKey", "type": "string"},
        {"name": "descriptionKey", "type": "string"}, {"name": "icon", "type": "u32"}, {"name": "altIcon", "type": "u32"}],
     "rows": [{"name": "tomato", "nameKey": "ui:Token_Tomato", "descriptionKey": "ui:Token_TomatoDesc", "icon": 0, "altIcon": 77}]},
    {"name": "InventoryTokens", "named": false, "rowSize": 24,
     "fields": [{"name": "guid", "type": "u32", "offset": 0}, {"name": "flags", "type": "u32", "offset": 4},
                {"name": "text", "type": "row:InventoryTokenText", "offset": 8},
                {"name": "id", "type": "u16", "offset": 12}, {"name": "ingredient", "type": "i16", "offset": 14}],
     "rows": [{"guid": 0, "flags": 32, "text": "tomato", "id": 1, "ingredient": 10},
              {"guid": 0, "flags": 1024, "id": 2},
              {"guid": 0, "flags": 66, "id": 3},
              {"guid": 5376, "flags": 16, "id": 4},
              {"guid": 0, "flags": 49152, "id": 5},
              {"guid": 0, "flags": 0, "id": 40}]},
    {"name": "Ingredient", "named": false, "rowSize": 36,
     "fields": [{"name": "id", "type": "i16", "offset": 0}, {"name": "price", "type": "i16", "offset": 2},
                {"name": "type", "type": "i32", "offset": 4}],
     "rows": [{"id": 10, "price": 12, "type": 1}, {"id": 11, "price": 30, "type": 2}]},
    {"name": "ClothingItems", "named": false, "rowSize": 16,
     "fields": [{"name": "id", "type": "i16", "offset": 0}, {"name": "part", "type": "string", "offset": 4},
                {"name": "set", "type": "string", "offset": 8}],
     "rows": [{"id": 7, "part": "Top", "set": "Tunic"}, {"id": 8, "part": "Shoes", "set": "Boots"}]},
    {"name": "BooksData", "named": false, "rowSize": 20,
     "fields": [{"name": "value", "type": "i16", "offset": 6}, {"name": "b8", "type": "u8", "offset": 8},
                {"name": "type", "type": "u8", "offset": 9}, {"name": "b10", "type": "u8", "offset": 10},
                {"name": "b11", "type": "u8", "offset": 11}],
     "rows": [{"value": 40, "b8": 1, "type": 20, "b10": 2, "b11": 3}, {"value": 250, "b8": 4, "type": 3, "b10": 5, "b11": 6}]},
    {"name": "CompositionsData", "named": false, "rowSize": 12,
     "fields": [{"name": "id", "type": "u8", "offset": 4}, {"name": "kind", "type": "u8", "offset": 5},
                {"name": "level", "type": "u8", "offset": 6}],
     "rows": [{"id": 1, "kind": 2, "level": 0}, {"id": 2, "kind": 3, "level": 4}, {"id": 3, "kind": 3, "level": 1}]}
]})";

// Records and households in maps; everything the households tell is kept.
class Services : public HouseholdServices
{
public:
    bool HasNeighborhood() override { return neighborhood; }
    // Uses find and not the index operator, which would add a null record for each unknown GUID.
    Neighbor* FindNeighborByGUID(int guid) override
    {
        const auto at = records.find(guid);
        return at == records.end() ? nullptr : at->second;
    }
    // Walks the map in GUID order, so if two records share an ID, the one with the lower GUID is
    // returned.
    Neighbor* FindNeighborByID(short id) override
    {
        for (auto& [guid, record] : records)
            if (record->GetID() == id)
                return record;
        return nullptr;
    }
    Family* FindFamily(int number) override
    {
        const auto at = families.find(number);
        return at == families.end() ? nullptr : at->second;
    }
    // A family without an entry is worth 0.
    int GetFamilyNetWorth(Family* family) override
    {
        const auto at = netWorth.find(family);
        return at == netWorth.end() ? 0 : at->second;
    }
    const std::vector<PlayerDeadTavInfo>* GetDeadPlayerInfos() override { return &dead; }
    int GetSelectedFamilyNumber() override { return selectedFamily; }
    bool IsAuthorMode() override { return author; }
    Neighbor* GetSelectedRecord() override { return selectedRecord; }
    void NotifyFamilyFundChanged() override { ++fundNotices; }
    void NotifyTownProgression(int event) override { townEvents.push_back(event); }
    // Adding and removing go into one list, told apart by the sign, so a test can also check their
    // order: adding 117 and then removing it gives 117, -117.
    void AddTopic(Neighbor* record, int topic) override { topics.emplace_back(record->GetGUID(), topic); }
    void RemoveEventTopic(Neighbor* record, int topic) override { topics.emplace_back(record->GetGUID(), -topic); }
    // The short form is noted with zeros for the parameter and value it lacks, so both forms fit
    // one list.
    void NotifyWish(Neighbor*, int event) override { wishes.emplace_back(event, 0, 0); }
    void NotifyWish(Neighbor*, int event, short param, int value) override { wishes.emplace_back(event, param, value); }
    // The record's ID doubles as its count, which gives each person a different number without
    // set-up: Person(2, days) has ID 3 and thus 3 completed wishes.
    int GetCompletedWishesCount(Neighbor* record) override { return record->GetID(); }
    // For another house the caller's list is left as it was, not emptied.
    void GetLotObjects(int house, std::vector<cXObject*>& out) override
    {
        if (house == lotHouse)
            out = lotObjects;
    }
    int ComputeLotValue(int house) override { return house == lotHouse ? lotValue : 0; }
    // Every name but "Top" gives 25. The 3 for "Top" is the part GetClothingSetIndexByName
    // expects, so the two must change together. The name must not be null, as it is made into a
    // std::string.
    int GetBodyPartByName(const char* name) override { return std::string(name) == "Top" ? 3 : 25; }
    // "Tunic" exists for species 2 and 5; "Boots" for none.
    unsigned char GetClothingSetIndexByName(int species, int part, const char* set) override
    {
        // The whole condition chooses between 4 and 0, where 0 means no such set. A tunic for
        // species 2 gives 4, for species 3 it gives 0.
        return part == 3 && std::string(set) == "Tunic" && (species == 2 || species == 5) ? 4 : 0;
    }
    // The value carries its index in the low bits, so a test can see which set it came from: index
    // 4 gives 0xC0DE0004. Index 0 returns false, though the value is written all the same.
    bool GetClothingSetValue(int, int, int index, unsigned int* value) override
    {
        *value = 0xC0DE0000u | static_cast<unsigned int>(index);
        return index != 0;
    }
    // Only skill 5 has a level; any other reads as 0.
    int GetSkillLevel(Neighbor*, int skill) override { return skill == 5 ? musicLevel : 0; }
    bool KnowsComposition(Neighbor*, int id) override { return known.count(id) != 0; }
    // With refusedGuid left at its default, GUID 0 is the one refused.
    bool GuidIsOk(int guid) override { return guid != refusedGuid; }
    void GetOwnership(cXObject* object, std::vector<std::pair<short, short>>& out) override
    {
        // An object without an entry gets an empty one here, so the caller's list comes back empty
        // and keeps nothing from before.
        out = ownership[object->GetID()];
    }
    // Only notes the call. A later GetOwnership still answers from the ownership map, so a test
    // that needs the change to show must fill the map itself.
    void SetOwnership(cXObject* object, short owner, short points) override
    {
        written.emplace_back(object->GetID(), owner, points);
    }

    bool neighborhood = true;
    bool author = false;
    int selectedFamily = -1;
    Neighbor* selectedRecord = nullptr;
    // Points to records without owning them; those made by Household::Person are owned by the
    // fixture.
    std::map<int, Neighbor*> records;
    std::map<int, Family*> families;
    std::map<Family*, int> netWorth;
    std::vector<PlayerDeadTavInfo> dead;
    int fundNotices = 0;
    std::vector<int> townEvents;
    std::vector<std::pair<int, int>> topics; // GUID, topic (negative: removed)
    std::vector<std::tuple<int, int, int>> wishes;
    // One house at a time has a lot: lotValue and lotObjects apply to this number alone.
    int lotHouse = 0;
    int lotValue = 0;
    std::vector<cXObject*> lotObjects;
    int refusedGuid = 0;
    int musicLevel = 0;
    std::set<int> known;
    std::map<short, std::vector<std::pair<short, short>>> ownership;
    std::vector<std::tuple<short, short, short>> written;
};

// Puts the services, the object registry and the simulator behind the global pointers the game
// code uses, for the length of one test.
class Household : public testing::Test
{
protected:
    // The members already exist when this body runs, so their addresses can be handed out. The
    // registry is made the object module before it is initialised.
    Household()
    {
        SetHouseholdServices(&services);
        SetObjectModule(&registry);
        registry.Init();
        Globs::pSimulator = &simulator;
    }
    ~Household() override
    {
        // Undoes the constructor in reverse. The members are still alive here, so no global
        // pointer outlives what it points to.
        Globs::pSimulator = nullptr;
        registry.Destroy();
        SetObjectModule(nullptr);
        SetHouseholdServices(nullptr);
    }

    ObjSelector* Kind(unsigned int guid) { return catalog.Guid(guid); }
    // A registered, initialised object that can be picked up.
    cXObject* Add(unsigned int guid = regtest::kLamp)
    {
        cXObject* object = registry.ConstructObject(Kind(guid), nullptr);
        // AddObject reports failure as 0. This has to be EXPECT and not ASSERT, because ASSERT
        // needs a function that returns nothing.
        EXPECT_NE(registry.AddObject(object, 0), 0);
        object->Initialize();
        // Set after Initialize, so that nothing written there can replace it. Flag 2 is what lets
        // the object be picked up.
        object->SetData(kFieldUserFlags, 2);
        return object;
    }
    // A record of person kind i, aged in days, known to the services.
    Neighbor* Person(int i, int days)
    {
        // IDs start at 1, so kind 0 gets ID 1. Use each i once per test, since a second call would
        // give another record the same ID.
        records.emplace_back(new Neighbor(static_cast<short>(i + 1), Kind(kPersonGuids[i])));
        Neighbor* record = records.back().get();
        record->SetNeighborPersonData(Neighbor::kAgeInDays, static_cast<short>(days));
        // Without this entry the services would not find the person by GUID or by ID.
        services.records[record->GetGUID()] = record;
        return record;
    }

    Services services;
    regtest::World world;
    // Takes the address of the world, so it must be declared after it.
    regtest::WorldInstaller installer{&world};
    // Joins the person kinds to the test kinds of the object core, which is why that piece starts
    // with a comma.
    cattest::Catalog catalog{cattest::Database(regtest::kKinds + PersonKinds()), true, kInventoryTables};
    ObjectModule registry;
    cSimulator simulator;
    // Declared last and so destroyed first, while the catalog that supplied the records' selectors
    // still exists.
    std::vector<std::unique_ptr<Neighbor>> records;
};

// Days of each stage.
inline constexpr int kBabyDays = 1;
// Meant as the days argument of Person: Person(1, kTeenDays) gives a record with ID 2 that is 10
// days old.
inline constexpr int kChildDays = 5;
inline constexpr int kTeenDays = 10;
inline constexpr int kYoungAdultDays = 20;
inline constexpr int kAdultDays = 30;
inline constexpr int kElderDays = 40;

} // namespace housetest
