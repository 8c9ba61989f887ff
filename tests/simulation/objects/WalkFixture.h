// A town for the primitives that walk it, create objects and put them down:
// lots as explicit chunk lists (the lot under a tile chosen by the test),
// houses, person records with their kinds and live persons, careers and
// off-screen waypoints, installed over the registry's small catalogue and a
// 16 x 16 world grid. The object running the primitives is a lamp at (5, 5).
#pragma once

#include "simulation/base/tree/TreeTav.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/services/TreeWalkServices.h"
#include "tests/simulation/base/tree/TreeFixture.h"
#include "tests/simulation/objects/FakeWorldGrid.h"
#include "tests/simulation/objects/OperandBlocks.h"
#include "tests/simulation/objects/RegistryFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace walktest
{

class FakeWalk : public TreeWalkServices
{
public:
    // Makes a handle out of the address of a one-byte token, created on first use. The handle only
    // has to be unique and comparable, and must not be dereferenced. std::map keeps its nodes in
    // place, so a handle stays good when later lots are added. Id 0 means no lot and gives null.
    LogicalLot* Lot(int id) { return id == 0 ? nullptr : reinterpret_cast<LogicalLot*>(&mTokens[id]); }
    // The reverse of Lot, by searching the tokens. Null and pointers that Lot never handed out
    // give 0, so no lot maps to 0 in both directions.
    int IdOf(LogicalLot* lot)
    {
        for (auto& [id, token] : mTokens)
            if (reinterpret_cast<LogicalLot*>(&token) == lot)
                return id;
        return 0;
    }

    // With no lotAt function set, every point is off any lot. The id it returns is not checked
    // against `lots`: if it says 3 and `lots` has no 3, the handle is non-null although
    // IsValidLot(3) is false and GetLogicalLotFromID(3) is null.
    LogicalLot* GetLotAt(const EVec3& p) override { return Lot(lotAt ? lotAt(p) : 0); }
    LogicalLot* GetLogicalLotFromID(int id) override { return lots.count(id) ? Lot(id) : nullptr; }
    bool IsValidLot(int id) override { return lots.count(id) != 0; }
    // Appends to `out` without clearing it. The pointers lead into `lots`, so a test must not
    // change that lot's lists while they are in use. The request is counted even if the lot is
    // unknown and adds nothing.
    void GetObjects(LogicalLot* lot, std::vector<const ObjectList*>& out) override
    {
        ++listRequests;
        auto found = lots.find(IdOf(lot));
        if (found != lots.end())
            for (const ObjectList& list : found->second)
                out.push_back(&list);
    }
    // Only the target object counts; the lot and the person asking are ignored, so an object
    // listed as unreachable is so for everybody.
    bool IsObjectReachable(LogicalLot*, cXObject*, cXObject* object) override
    {
        for (cXObject* at : unreachable)
            if (at == object)
                return false;
        return true;
    }
    // Replaces the contents of `out`, unlike GetObjects, which adds to them.
    void FindWaypointsOutsideScreen(std::vector<EVec3>& out) override
    {
        ++waypointRequests;
        out = waypoints;
    }
    int GetHouseNumber(cXObject* person) override { return houseOf.count(person) ? houseOf[person] : 0; }
    int GetFamilyNumber(cXObject* person) override { return familyOf.count(person) ? familyOf[person] : 0; }
    // Returns the smallest record id above the given one, relying on the map's ascending order,
    // and 0 at the end. With records 3 and 7, starting from 0 gives 3, then 7, then 0. Records
    // need ids above 0 to be found by such a walk.
    short GetNextNeighborID(short id) override
    {
        for (const auto& [record, person] : records)
            if (record > id)
                return record;
        return 0;
    }
    cXObject* GetNeighborPerson(short id) override { return records.count(id) ? records[id] : nullptr; }
    ObjSelector* GetNeighborSelector(short id) override { return recordKinds.count(id) ? recordKinds[id] : nullptr; }
    int GetNumNeighborHouses() override { return static_cast<int>(houses.size()); }
    // An index past the end gives the last house: with houses {4, 9}, index 5 gives 9. Without
    // houses the result is 0, which also keeps the clamp from producing -1.
    int GetNeighborHouseByIndex(int i) override
    {
        return houses.empty() ? 0 : houses[static_cast<std::size_t>(std::min<int>(i, GetNumNeighborHouses() - 1))];
    }
    // The preset lookup result decides the return value: only kFound comes with a non-null
    // inventory, which is again just an address to compare. The selection is kept for the test to
    // inspect.
    InventoryItems* GetInventory(cXObject*, int selection, InventoryLookup& lookup) override
    {
        lookup = inventoryLookup;
        lastSelection = selection;
        return lookup == InventoryLookup::kFound ? reinterpret_cast<InventoryItems*>(&mInventoryToken) : nullptr;
    }
    // Takes the first entry in list order that is not below `start`, so `items` should be
    // ascending for a walk to meet each one. With {2, 5}, start 0 gives 2, start 3 gives 5 and
    // start 6 gives 0xFFFF, meaning none. The GUID is recorded but does not filter.
    int GetObjectItemIndex(InventoryItems*, unsigned int guid, int start) override
    {
        lastItemGuid = guid;
        for (int index : items)
            if (index >= start)
                return index;
        return 0xFFFF;
    }
    bool HasCareerData() override { return careerData; }
    int GetNumCareers() override { return static_cast<int>(careers.size()); }
    int GetCareerIDByIndex(int i) override { return careers[static_cast<std::size_t>(i)]; }
    bool IsPersistent(short id) override { return id == persistent; }
    void UnassignTav(short id, bool) override { unassigned.push_back(id); }
    void DespawnTav(short id, bool) override { despawned.push_back(id); }
    bool IsVisitor(cXObject*) override { return visitors; }

    std::function<int(const EVec3&)> lotAt;
    std::map<int, std::vector<ObjectList>> lots;
    std::vector<cXObject*> unreachable;
    std::vector<EVec3> waypoints;
    std::map<cXObject*, int> houseOf;
    std::map<cXObject*, int> familyOf;
    std::map<short, cXObject*> records;
    std::map<short, ObjSelector*> recordKinds;
    std::vector<int> houses;
    bool careerData = false;
    std::vector<int> careers;
    short persistent = 0;
    bool visitors = false;
    std::vector<short> unassigned;
    std::vector<short> despawned;
    InventoryLookup inventoryLookup = InventoryLookup::kNoRecord;
    std::vector<int> items;
    int lastSelection = -1;
    unsigned int lastItemGuid = 0;
    int listRequests = 0;
    int waypointRequests = 0;

private:
    std::map<int, char> mTokens;
    char mInventoryToken = 0;
};

// Installs the town and restores the defaults after.
struct WalkInstaller
{
    explicit WalkInstaller(TreeWalkServices* walk) { SetTreeWalkServices(walk); }
    ~WalkInstaller() { SetTreeWalkServices(nullptr); }
    WalkInstaller(const WalkInstaller&) = delete;
    WalkInstaller& operator=(const WalkInstaller&) = delete;
};

using operandtest::Bytes;

class Town : public testing::Test
{
protected:
    // `kinds` is joined directly onto the registry's list, so a non-empty one has to begin with a
    // comma, as kKinds itself does.
    explicit Town(const std::string& kinds = "", const char* tables = cattest::kObjects)
        : catalog(cattest::Database(std::string(regtest::kKinds) + kinds), true, tables)
    {
        SetObjectModule(&registry);
        registry.Init();
        me = Add(regtest::kLamp, 5, 5);
        // Add has already run the object's own Initialize; the qualified call runs the tree base's
        // version, which takes the temps. After that the stack can supply the frame that Run uses,
        // with room for two parameters and four locals.
        me->TreeTav::Initialize(4, me->GetTemps());
        frame = me->GetStack().GetNewFrame();
        frame->SetNbParams(2);
        frame->SetNbLocals(4);
    }
    // The registry is destroyed while it is still the published module and the fake services are
    // still installed. The remaining lines reset globals that primitives or tests may have changed
    // and that the next test in the process would otherwise inherit.
    ~Town() override
    {
        registry.Destroy();
        SetObjectModule(nullptr);
        g_bTreeAssert = false;
        PlacementSpec::sLookingForRoof = false;
        cXObject::gPlacementError = 0;
        cXObject::gPlacementConflict = nullptr;
    }

    // Registered, allowed anywhere off grass at every height, turning by
    // quarter turns, and standing on the tile when x is not negative.
    cXObject* Add(unsigned int guid, int x = -1, int y = -1)
    {
        cXObject* object = registry.ConstructObject(catalog.Guid(guid), nullptr);
        EXPECT_NE(registry.AddObject(object, 0), 0);
        object->Initialize();
        // Ready has to come before Stand, because Place is asked with the permissions that Ready
        // sets.
        Ready(object);
        if (x >= 0)
            Stand(object, x, y);
        return object;
    }
    static void Ready(cXObject* object)
    {
        object->SetData(kFieldPlacementFlags, 0x1);
        // 0xFFFF does not fit a short, so the cast stores -1: every bit set.
        object->SetData(4, static_cast<short>(0xFFFF));
        object->SetData(23, 2);
    }
    static void Stand(cXObject* object, int x, int y)
    {
        // Tiles are 16 units wide and the 8 aims at the centre, so tile 5 becomes 88. A refused
        // placement is reported with its tile, but the test carries on.
        EXPECT_TRUE(object->Place(FTilePt{x * 16 + 8, y * 16 + 8}, 1, nullptr, 0)) << x << "," << y;
    }
    // Runs one primitive on `me` in the prepared frame. TryElement gets a copy through a mutable
    // pointer, so a test can use the same block for several runs.
    int Run(short opcode, const XPrimParam& block)
    {
        XPrimParam copy = block;
        return me->TryElement(frame, opcode, &copy);
    }
    static CTilePt TileOf(const cXObject* object) { return object->GetCTilePt(); }

    // The order of these members matters. Each fake comes before its installer and the catalogue
    // before the registry, so on the way out the registry goes before the kinds it built from, and
    // each installer clears its global before the fake it pointed to is gone.
    regtest::World world;
    regtest::WorldInstaller installer{&world};
    worldtest::FakeWorldGrid grid;
    FakeWalk walk;
    WalkInstaller walkInstaller{&walk};
    cattest::Catalog catalog;
    ObjectModule registry;
    cXObject* me = nullptr;
    StackElem* frame = nullptr;
};

} // namespace walktest
