// The lot tree's object map and the world layout's chunks over a registry of
// catalogue kinds: like objects share a group, a multi-tile object is mapped
// once through its lead, and a move inside a chunk changes no list.
#include "level/lots/WorldLayout.h"
#include "simulation/base/objectdata/ObjectDataServices.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/world/grid/LotsLayout.h"
#include "tests/simulation/objects/RegistryFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

enum Kind : unsigned int
{
    kLampA = 0x3100,
    kLampB = 0x3110,
    kSofa = 0x3200,
    kSofaLeft = 0x3201,
    kSofaRight = 0x3202,
};

// Two lamp kinds that advertise one motive; a sofa of two parts advertising
// two others through two entries. Motives go by their old indexes.
const char* kKinds = R"(,
    {"name": "lampa", "definitions": [{"id": 1, "guid": 12544, "treeTable": 5}],
     "treeTables": [{"id": 5, "entries": [{"index": 0, "name": "Look", "ads": [{"motive": 7, "min": 10, "range": 20}]}]}]},
    {"name": "lampb", "definitions": [{"id": 1, "guid": 12560, "treeTable": 5}],
     "treeTables": [{"id": 5, "entries": [{"index": 0, "name": "Look", "ads": [{"motive": 7, "min": 5, "range": 5}]}]}]},
    {"name": "sofa", "definitions": [
        {"id": 1, "guid": 12800, "group": 21, "subIndex": -1},
        {"id": 2, "guid": 12801, "group": 21, "subIndex": [0, 0], "lead": 1, "leadValue": 1, "treeTable": 5},
        {"id": 3, "guid": 12802, "group": 21, "subIndex": [1, 0], "leadValue": -1, "treeTable": 5}],
     "treeTables": [{"id": 5, "entries": [
        {"index": 0, "orderIndex": 0, "name": "Sit", "ads": [{"motive": 8, "min": 30, "range": 10}]},
        {"index": 1, "orderIndex": 1, "name": "Nap", "ads": [{"motive": 5, "min": 40, "range": 5}, {"motive": 8, "min": 10, "range": 5}]}]}]})";

class LotObjectMap : public testing::Test
{
protected:
    LotObjectMap()
    {
        SetObjectModule(&registry);
        registry.Init();
        for (unsigned int guid : {kLampA, kLampB, kSofaLeft, kSofaRight})
            catalog.folder.GetTreeTable(catalog.Guid(guid));
    }
    ~LotObjectMap() override
    {
        registry.Destroy();
        SetObjectModule(nullptr);
    }
    cXObject* Make(unsigned int guid)
    {
        cXObject* object = registry.GetXObjectFromID(registry.MakeNewOutOfWorldObject(catalog.Guid(guid), nullptr));
        EXPECT_NE(object, nullptr) << std::hex << guid;
        return object;
    }
    // The groups of a commodity, as object ids.
    std::vector<std::vector<int>> Groups(const AbstractLot& node, unsigned int commodity)
    {
        std::vector<std::vector<int>> out;
        if (const tLOMEntry* entry = node.GetLOMEntry(commodity))
            for (const tLOData& group : entry->groups)
                out.push_back(group.ids);
        return out;
    }

    regtest::World world;
    regtest::WorldInstaller installer{&world};
    cattest::Catalog catalog{cattest::Database(kKinds)};
    ObjectModule registry;
};

TEST_F(LotObjectMap, LikeObjectsShareAGroupAndAMultiTileObjectEntersOnce)
{
    AbstractLot node(nullptr, nullptr, 0, 0, 16, 16, 0);
    cXObject* first = Make(kLampA);
    cXObject* second = Make(kLampA);
    cXObject* other = Make(kLampB);
    // The sofa is made whole from its master: a lead and one more part.
    auto* sofa = dynamic_cast<cXMTObject*>(Make(kSofa));
    ASSERT_TRUE(first && second && other && sofa);
    cXMTObject* lead = sofa->GetFirstMultiTileObject();
    cXMTObject* part = lead->GetNextMultiTileObject();
    ASSERT_NE(part, nullptr);
    cXObject* left = lead;
    cXObject* right = part;
    ASSERT_EQ(right->GetLeadObject(), left);
    for (cXObject* object : {first, second, other, left, right})
        node.AddObjectToLOM(object);
    // The tables name motives by their old index.
    auto kind = [](int motive) {
        return static_cast<unsigned int>(GetObjectDataServices().GetCommodityKindFromOldIndex(motive));
    };
    const unsigned int fun = kind(7);
    const unsigned int comfort = kind(8);
    const unsigned int energy = kind(5);
    ASSERT_TRUE(fun != 0 && comfort != 0 && energy != 0 && fun != comfort && comfort != energy);
    // A node without a buildable lot gives its objects lot id -1.
    EXPECT_EQ(first->GetData(kFieldLotID), -1);
    EXPECT_EQ(Groups(node, fun), (std::vector<std::vector<int>>{{first->GetID(), second->GetID()}, {other->GetID()}}));
    EXPECT_EQ(node.GetLOMEntry(fun)->groups[0].value, 30);
    EXPECT_EQ(node.GetLOMEntry(fun)->groups[1].value, 10);
    // Each commodity the sofa advertises holds its lead once, with the best
    // value of all its entries.
    EXPECT_EQ(Groups(node, comfort), (std::vector<std::vector<int>>{{left->GetID()}}));
    EXPECT_EQ(node.GetLOMEntry(comfort)->groups[0].value, 40);
    EXPECT_EQ(Groups(node, energy), (std::vector<std::vector<int>>{{left->GetID()}}));
    EXPECT_TRUE(node.CanSolveCommodity(energy));
    EXPECT_FALSE(node.CanSolveCommodity(kind(9)));
    // Taking an object out removes its id and then its empty group.
    node.RemoveObjectFromLOM(first);
    node.RemoveObjectFromLOM(other);
    EXPECT_EQ(Groups(node, fun), (std::vector<std::vector<int>>{{second->GetID()}}));
}

TEST_F(LotObjectMap, AMoveInsideAChunkChangesNoList)
{
    WorldLayout layout;
    cXObject* lamp = Make(kLampA);
    ASSERT_NE(lamp, nullptr);
    lamp->SetLocation(FTilePt{1 * 16 + 8, 1 * 16 + 8});
    layout.AddObject(lamp);
    ELotChunk* chunk = layout.GetLotChunk(0, 0);
    ASSERT_EQ(chunk->GetObjects(), (std::vector<cXObject*>{lamp}));
    // Within chunk (0, 0): nothing moves.
    EVec3 before = lamp->GetLocation().ToWorldSpace3();
    lamp->SetLocation(FTilePt{6 * 16 + 8, 2 * 16 + 8});
    layout.OnInstancesMoveCB(lamp, before);
    EXPECT_EQ(chunk->GetObjects(), (std::vector<cXObject*>{lamp}));
    // Tile x 9 is chunk row 1.
    before = lamp->GetLocation().ToWorldSpace3();
    lamp->SetLocation(FTilePt{9 * 16 + 8, 2 * 16 + 8});
    layout.OnInstancesMoveCB(lamp, before);
    EXPECT_TRUE(chunk->GetObjects().empty());
    EXPECT_EQ(layout.GetLotChunk(1, 0)->GetObjects(), (std::vector<cXObject*>{lamp}));
    layout.RemoveObjectEverywhere(lamp);
    EXPECT_TRUE(layout.GetLotChunk(1, 0)->GetObjects().empty());
}

} // namespace
