// What the possession and cooking tests stand on: the household fixture's
// registry with a catalogue of recipes ("FoodResult"), ingredient types and
// named ingredients, tokens for them and cooked food, and skill books; a
// live person kind whose objects answer their record; wish notifications
// written down; and a household on the loaded lot.
#pragma once

#include "foundation/io/ByteOrder.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/household/InventoryItems.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/HouseholdServices.h"
#include "simulation/town/services/NeighborhoodServices.h"
#include "simulation/town/services/TownServices.h"
#include "tests/simulation/objects/OperandBlocks.h"
#include "tests/simulation/town/HouseholdFixture.h"

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace possessiontest
{

enum Token : short
{
    kTomatoToken = 1, // ingredient 10
    kBreadToken = 2,  // ingredient 11
    kCheeseToken = 3, // ingredient 12
    kFishToken = 4,
    kSaladFood = 5, // the salad's cooked food, an ingredient kind so it keeps its grade
    kPebble = 6,    // neither ingredient nor fish
};

enum Recipe : short
{
    kSalad = 5,    // tomato, any grain; two slots
    kSandwich = 6, // tomato twice
    kFeast = 7,    // tomato, bread, cheese, any vegetable
    kBadRef = 8,   // a type reference into the wrong table
    kBadOffset = 9,
    kTruffled = 10, // a fungus only sold at 9999
};

// The book object of skill books (book type 1).
inline const char* kGenericBookKind = R"(, {"name": "generic book", "definitions": [{"id": 1, "guid": 2699403011}]})";

inline constexpr int kTomatoPrice = 12;
inline constexpr int kCheesePrice = 25;

inline const char* kTables = R"({"tables": [
    {"name": "InventoryTokenText", "fields": [{"name": "nameKey", "type": "string"}],
     "rows": [{"name": "tomato", "nameKey": "ui:Token_Tomato"}]},
    {"name": "InventoryTokens", "named": false, "rowSize": 24,
     "fields": [{"name": "guid", "type": "u32", "offset": 0}, {"name": "flags", "type": "u32", "offset": 4},
                {"name": "id", "type": "u16", "offset": 12}, {"name": "ingredient", "type": "i16", "offset": 14}],
     "rows": [{"flags": 32, "id": 1, "ingredient": 10}, {"flags": 32, "id": 2, "ingredient": 11},
              {"flags": 32, "id": 3, "ingredient": 12}, {"flags": 1024, "id": 4},
              {"flags": 32, "id": 5, "ingredient": 50}, {"flags": 0, "id": 6},
              {"flags": 32, "id": 7, "ingredient": 13}, {"flags": 32, "id": 8, "ingredient": 14}]},
    {"name": "Ingredient", "rowSize": 36,
     "fields": [{"name": "id", "type": "i16", "offset": 0}, {"name": "price", "type": "i16", "offset": 2},
                {"name": "type", "type": "i32", "offset": 4}, {"name": "career", "type": "i32", "offset": 8}],
     "rows": [{"name": "tomato", "id": 10, "price": 12, "type": 1},
              {"name": "bread", "id": 11, "price": 30, "type": 2},
              {"name": "cheese", "id": 12, "price": 25, "type": 2},
              {"name": "truffle", "id": 13, "price": 9999, "type": 4},
              {"name": "chili", "id": 14, "price": 5, "type": 3, "career": 4}]},
    {"name": "IngredientType", "rowSize": 4, "fields": [{"name": "id", "type": "i16", "offset": 0}],
     "rows": [{"name": "veg", "id": 1}, {"name": "grain", "id": 2}, {"name": "spice", "id": 3},
              {"name": "fungus", "id": 4}]},
    {"name": "FoodResult", "rowSize": 120,
     "fields": [{"name": "food", "type": "i16", "offset": 0},
                {"name": "type0", "type": "row:IngredientType", "offset": 4},
                {"name": "type1", "type": "row:IngredientType", "offset": 8},
                {"name": "wrongType1", "type": "row:InventoryTokenText", "offset": 8},
                {"name": "rawType1", "type": "u32", "offset": 8},
                {"name": "type2", "type": "row:IngredientType", "offset": 12},
                {"name": "type3", "type": "row:IngredientType", "offset": 16},
                {"name": "token0", "type": "row:Ingredient", "offset": 20},
                {"name": "token1", "type": "row:Ingredient", "offset": 24},
                {"name": "token2", "type": "row:Ingredient", "offset": 28},
                {"name": "token3", "type": "row:Ingredient", "offset": 32},
                {"name": "value0", "type": "i16", "offset": 36}, {"name": "value1", "type": "i16", "offset": 38},
                {"name": "value2", "type": "i16", "offset": 40}, {"name": "value3", "type": "i16", "offset": 42},
                {"name": "score0", "type": "i16", "offset": 44}, {"name": "score8", "type": "i16", "offset": 60},
                {"name": "extra", "type": "i16", "offset": 62}, {"name": "extra2", "type": "i16", "offset": 64},
                {"name": "autoLearn", "type": "u8", "offset": 112}, {"name": "level", "type": "u8", "offset": 113},
                {"name": "pairA", "type": "u8", "offset": 114}, {"name": "pairB", "type": "u8", "offset": 115},
                {"name": "special", "type": "i8", "offset": 116}],
     "rows": [
       {"name": "a_salad", "food": 5, "type0": "veg", "token0": "tomato", "type1": "grain",
        "value0": 21, "value1": 22, "value2": -1, "value3": -1, "autoLearn": 1, "level": 0,
        "score0": 70, "score8": 78, "extra": 62, "extra2": 64, "pairA": 3, "pairB": 4},
       {"name": "b_sandwich", "food": 6, "type0": "veg", "token0": "tomato", "type1": "veg", "token1": "tomato",
        "value0": 1, "value1": 1, "value2": -1, "value3": -1, "autoLearn": 1, "level": 3, "special": 1},
       {"name": "c_feast", "food": 7, "type0": "veg", "token0": "tomato", "type1": "grain", "token1": "bread",
        "type2": "grain", "token2": "cheese", "type3": "veg", "value0": 1, "value1": 1, "value2": 1, "value3": 1},
       {"name": "d_badref", "food": 8, "type0": "veg", "wrongType1": "tomato"},
       {"name": "e_badoffset", "food": 9, "type0": "veg", "rawType1": 2},
       {"name": "f_truffled", "food": 10, "type0": "fungus", "value0": 1, "value1": -1, "value2": -1, "value3": -1}]},
    {"name": "BooksData", "named": false, "rowSize": 20,
     "fields": [{"name": "id", "type": "u8", "offset": 4}, {"name": "kind", "type": "u8", "offset": 8},
                {"name": "type", "type": "u8", "offset": 9}, {"name": "wish", "type": "u8", "offset": 10}],
     "rows": [{"id": 0, "kind": 1, "type": 1, "wish": 6}, {"id": 1, "kind": 3, "type": 1},
              {"id": 2, "kind": 2, "type": 3}]}
]})";

// A live person as far as the primitives see one.
class LivePerson : public cXObject
{
public:
    using cXObject::cXObject;
    static cXObject* Make(ObjSelector* selector, cXMTObject*) { return new LivePerson(selector); }
    bool IsPerson() const override { return true; }
    Neighbor* GetNeighbor() override { return record; }
    Neighbor* record = nullptr;
};

struct Wish
{
    short record;
    unsigned short id;
    int value;
};

struct WishLog : NeighborhoodServices
{
    int NotifyWishes(Neighbor* record, const Wishes::Notification& n) override
    {
        heard.push_back({record->GetID(), static_cast<unsigned short>(n.id), n.value});
        return 0;
    }
    std::vector<Wish> heard;
};

// The household services with a cooking skill and the loaded lot's household.
struct Town : housetest::Services
{
    int GetSkillLevel(Neighbor* record, int skill) override
    {
        return skill == 2 ? cookingLevel : housetest::Services::GetSkillLevel(record, skill);
    }
    Family* GetFamilyFromObject(cXObject*) override { return lotFamily; }
    int cookingLevel = 0;
    Family* lotFamily = nullptr;
};

using operandtest::Bytes;

class Possessions : public testing::Test
{
protected:
    Possessions()
    {
        SetObjectConstructor(ObjectClass::kPerson, &LivePerson::Make);
        SetHouseholdServices(&town);
        SetNeighborhoodServices(&wishes);
        SetObjectTownServices(&objects);
        SetObjectModule(&registry);
        registry.Init();
        Globs::pSimulator = &simulator;
        Neighbor::ResetNbSkillBookAvailable();
        me = Add(regtest::kLamp);
        me->TreeTav::Initialize(4, me->GetTemps());
        frame = me->GetStack().GetNewFrame();
        frame->SetNbParams(4);
        frame->SetNbLocals(4);
        cook = Person(0);
        family.AddMember(cook->GetGUID());
        cook->SetFamily(&family);
        family.SetFunds(1000, nullptr);
        person = dynamic_cast<LivePerson*>(Add(housetest::kPersonGuids[0]));
        person->record = cook;
        cook->SetPerson(person);
        frame->stackObject = person->GetID();
    }
    ~Possessions() override
    {
        cook->SetPerson(nullptr);
        Globs::pSimulator = nullptr;
        registry.Destroy();
        SetObjectModule(nullptr);
        SetObjectTownServices(nullptr);
        SetNeighborhoodServices(nullptr);
        SetHouseholdServices(nullptr);
        SetObjectConstructor(ObjectClass::kPerson, nullptr);
        Neighbor::ResetNbSkillBookAvailable();
        g_bTreeAssert = false;
    }

    cXObject* Add(unsigned int guid)
    {
        cXObject* object = registry.ConstructObject(catalog.Guid(guid), nullptr);
        EXPECT_NE(registry.AddObject(object, 0), 0);
        object->Initialize();
        object->SetData(kFieldUserFlags, 2);
        return object;
    }
    Neighbor* Person(int i)
    {
        records.emplace_back(new Neighbor(static_cast<short>(i + 1), catalog.Guid(housetest::kPersonGuids[i])));
        Neighbor* record = records.back().get();
        record->SetNeighborPersonData(Neighbor::kAgeInDays, static_cast<short>(housetest::kAdultDays));
        town.records[record->GetGUID()] = record;
        return record;
    }
    int Run(short opcode, const XPrimParam& block)
    {
        XPrimParam copy = block;
        g_bTreeAssert = false;
        me->SetError(0);
        return me->TryElement(frame, opcode, &copy);
    }
    // The cooking block: target, command, word, long.
    static XPrimParam Cooking(int command, unsigned int word, unsigned int longWord, int target = 0)
    {
        XPrimParam block{};
        block.bytes[0] = static_cast<std::uint8_t>(target);
        block.bytes[1] = static_cast<std::uint8_t>(command);
        WriteU16BE(block.bytes + 2, static_cast<std::uint16_t>(word));
        WriteU32BE(block.bytes + 4, longWord);
        return block;
    }
    static unsigned int RecipeBits(short id, int inventory = 0)
    {
        return (static_cast<unsigned int>(id) << 2) | inventory;
    }
    // The units of a token kind (any grade) in an inventory.
    static int Units(InventoryItems& inventory, short token)
    {
        int units = 0;
        for (auto it = inventory.Begin(); it != inventory.End(); ++it)
            if ((*it)->GetItemType() == InventoryItem::kToken && (*it)->GetID() == token)
                units += (*it)->GetCount();
        return units;
    }
    InventoryItems& Own() { return cook->GetInventory(); }
    InventoryItems& Pantry() { return *family.GetFamilyInventory(); }
    InventoryItems& Fridge() { return *family.GetFridgeInventory(); }

    Town town;
    WishLog wishes;
    TownObjectServices objects;
    regtest::World world;
    regtest::WorldInstaller installer{&world};
    cattest::Catalog catalog{cattest::Database(regtest::kKinds + housetest::PersonKinds() + kGenericBookKind), true,
                             kTables};
    ObjectModule registry;
    cSimulator simulator;
    std::vector<std::unique_ptr<Neighbor>> records;
    FamilyImpl family{1};
    cXObject* me = nullptr;
    StackElem* frame = nullptr;
    Neighbor* cook = nullptr;
    LivePerson* person = nullptr;
};

} // namespace possessiontest
