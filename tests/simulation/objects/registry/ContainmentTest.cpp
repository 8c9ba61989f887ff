/*
 * Checks how objects hang together on a tile: a root, a sibling link that stacks objects, and
 * numbered slots that hold them. The tests build small trees with Place, which puts a newcomer
 * above what is there, or with HierSetSite, which hangs it at an exact site below a parent. They
 * then read parents, siblings, containers and roots back. Further tests cover routing slots and
 * their shared cache, the search for a free bed, and the iterator that walks such a tree.
 */
#include "simulation/objects/placement/RoutingSlotsCache.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "tests/simulation/objects/RegistryFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace regtest;

short Root(ObjectModule& registry, int x, int y)
{
    return registry.GetTileObjectID(CTilePt(x, y, 1));
}

// A spec built with false names no place, so placing the object there takes it out of the tile
// tree and closes the gap it leaves.
void PickUp(cXObject* object)
{
    PlacementSpec nowhere(false);
    object->Place(&nowhere);
}

TEST_F(Registry, SlotsLoadFromTheKindsSlotList)
{
    cXObject* lamp = Add(kLamp);
    EXPECT_EQ(lamp->CountObjectSlots(), 2);
    // One more than the object slots, because the sibling link counts as a site too. That link is
    // site 0.
    EXPECT_EQ(lamp->HierCountSlots(), 3);
    ASSERT_NE(lamp->GetObjectSlot(0), nullptr);
    EXPECT_FLOAT_EQ(lamp->GetObjectSlot(0)->x, 0.25f);
    EXPECT_EQ(lamp->GetObjectSlot(0)->GetHeight(), 3);
    EXPECT_FLOAT_EQ(lamp->GetObjectSlot(1)->y, -0.25f);
    for (int outside : {-1, 2})
        EXPECT_EQ(lamp->GetObjectSlot(outside), nullptr) << outside;
    EXPECT_EQ(lamp->GetNumRoutingSlots(), 2);
    ASSERT_NE(lamp->GetRoutingSlot(0), nullptr);
    EXPECT_FLOAT_EQ(lamp->GetRoutingSlot(0)->x, 1.0f);
    EXPECT_EQ(lamp->GetRoutingSlot(2), nullptr);
    ASSERT_NE(lamp->GetSpriteSlot(), nullptr);
    EXPECT_FLOAT_EQ(lamp->GetSpriteSlot()->z, 2.0f);
    EXPECT_EQ(lamp->GetSpriteSlot(1u), nullptr);
    // A kind without a slot list has only the sibling link.
    cXObject* vase = Add(kVase);
    EXPECT_EQ(vase->CountObjectSlots(), 0);
    EXPECT_EQ(vase->HierCountSlots(), 1);
    EXPECT_EQ(vase->GetNumRoutingSlots(), 0);
    EXPECT_EQ(vase->GetSpriteSlot(), nullptr);
}

TEST_F(Registry, PlacingOnARootStacksTheRootOnTop)
{
    cXObject* a = Add();
    cXObject* b = Add(kVase);
    Stand(a, 4, 5);
    EXPECT_EQ(Root(registry, 4, 5), a->GetID());
    Stand(b, 4, 5);
    EXPECT_EQ(Root(registry, 4, 5), b->GetID());
    EXPECT_EQ(b->GetNextObjectSibling(), a);
    EXPECT_EQ(a->GetPrevObjectSibling(), b);
    // The newcomer becomes the parent: a now hangs from b at site 0, the sibling link. Lifting b
    // makes a the root again, with parent 0 and site -1, the values of an object that hangs from
    // nothing.
    EXPECT_EQ(a->GetData(kFieldParentID), b->GetID());
    EXPECT_EQ(a->GetData(kFieldHierarchySite), 0);
    PickUp(b);
    EXPECT_EQ(Root(registry, 4, 5), a->GetID());
    EXPECT_EQ(a->GetData(kFieldParentID), 0);
    EXPECT_EQ(a->GetData(kFieldHierarchySite), -1);
    EXPECT_EQ(b->GetNextObjectSibling(), nullptr);
}

TEST_F(Registry, PlacingIntoAnOccupiedSlotMovesTheOccupantOnTop)
{
    cXObject* lamp = Add();
    cXObject* old = Add(kVase);
    cXObject* made = Add(kVase);
    Stand(lamp, 2, 2);
    PlacementSpec slot1(lamp->GetLocation(), 1, lamp, 1);
    // Both objects use the same spec. The second one takes over slot 1 and the first moves to its
    // sibling link, so the slot names one object while the lamp still counts as container of both.
    old->Place(&slot1);
    made->Place(&slot1);
    EXPECT_EQ(lamp->GetContainedObject(1), made);
    EXPECT_EQ(made->GetNextObjectSibling(), old);
    EXPECT_EQ(old->GetContainer(), lamp);
    EXPECT_EQ(made->GetContainedSlotNum(), 1);
    EXPECT_EQ(made->GetContainerID(), lamp->GetID());
}

TEST_F(Registry, PickingUpAStackedObjectHandsItsPlaceUp)
{
    cXObject* bottom = Add();
    cXObject* middle = Add(kVase);
    cXObject* top = Add(kVase);
    Stand(bottom, 6, 6);
    // Site 0 of the parent is its sibling link, so this hangs middle under bottom and keeps bottom
    // as root. Place would have put middle at the top of the tile instead. HierSetSite is given
    // the tree position alone here, and the location is set by hand first.
    HierarchySite stacked(bottom, bottom->GetLocation(), 0);
    middle->SetLocation(bottom->GetLocation());
    middle->HierSetSite(&stacked);
    HierarchySite onMiddle(middle, middle->GetLocation(), 0);
    top->SetLocation(bottom->GetLocation());
    top->HierSetSite(&onMiddle);
    // The chain is bottom, middle, top. Taking the middle out must join the two ends in both
    // directions and must not touch the root.
    PickUp(middle);
    EXPECT_EQ(bottom->GetNextObjectSibling(), top);
    EXPECT_EQ(top->GetPrevObjectSibling(), bottom);
    EXPECT_EQ(middle->GetNextObjectSibling(), nullptr);
    EXPECT_EQ(Root(registry, 6, 6), bottom->GetID());
}

TEST_F(Registry, ContainerOfAnObjectStackedOnAContainedOne)
{
    cXObject* lamp = Add();
    cXObject* held = Add(kVase);
    cXObject* above = Add(kVase);
    Stand(lamp, 7, 7);
    PlacementSpec slot0(lamp->GetLocation(), 1, lamp, 0);
    held->Place(&slot0);
    HierarchySite onHeld(held, held->GetLocation(), 0);
    above->SetLocation(held->GetLocation());
    above->HierSetSite(&onHeld);
    // The direct parent is held, not the lamp. The search for a container climbs over sibling
    // links until it meets a real slot, and the slot number 0 reported is the one that held sits
    // in.
    EXPECT_EQ(above->GetContainer(), lamp);
    EXPECT_EQ(above->GetContainerID(), lamp->GetID());
    EXPECT_EQ(above->GetContainedSlotNum(), 0);
    EXPECT_TRUE(above->IsContained());
    EXPECT_FALSE(lamp->IsContained());
}

TEST_F(Registry, ASiteNamingASlotTheParentLacksLeavesTheObjectAlone)
{
    cXObject* vase = Add(kVase);
    cXObject* other = Add(kVase);
    Stand(vase, 1, 1);
    // The vase has one site, the sibling link 0, so site 5 does not exist. The request must leave
    // both sides unchanged, with no parent on one and no sibling on the other.
    HierarchySite bogus(vase, vase->GetLocation(), 5);
    other->HierSetSite(&bogus);
    EXPECT_EQ(other->GetData(kFieldParentID), 0);
    EXPECT_EQ(other->GetData(kFieldHierarchySite), -1);
    EXPECT_EQ(vase->GetNextObjectSibling(), nullptr);
}

TEST_F(Registry, RoutingSlotsSharedUntilAnObjectSetsItsOwn)
{
    cXObject* first = Add();
    cXObject* second = Add();
    ASSERT_EQ(first->GetRoutingSlot(0), second->GetRoutingSlot(0)); // the same list
    RoutingSlot own;
    own.x = 3.5f;
    // The first write gives the object a list of its own that starts empty: it has one slot
    // afterwards, not the two it shared. The other lamp must keep both of its slots.
    second->SetRoutingSlot(0, own);
    EXPECT_EQ(second->GetNumRoutingSlots(), 1);
    EXPECT_FLOAT_EQ(second->GetRoutingSlot(0)->x, 3.5f);
    EXPECT_EQ(first->GetNumRoutingSlots(), 2);
    EXPECT_FLOAT_EQ(first->GetRoutingSlot(0)->x, 1.0f);
    own.x = 4.5f;
    second->SetRoutingSlot(0, own);
    // Writing index 0 again replaces the slot and does not add another.
    EXPECT_EQ(second->GetNumRoutingSlots(), 1);
    EXPECT_FLOAT_EQ(second->GetRoutingSlot(0)->x, 4.5f);
}

TEST(RoutingSlotsCache, FirstListWins)
{
    RoutingSlotsCache& cache = RoutingSlotsCache::Instance();
    std::vector<RoutingSlot> one(1);
    std::vector<RoutingSlot> two(2);
    // The cache is one shared instance, so these tests use key values of their own. The second
    // list has two slots, and a count of 1 afterwards proves it was ignored and did not replace
    // the first.
    cache.AddRoutingSlots(0xFFFFFFF0u, 1, -7, one);
    cache.AddRoutingSlots(0xFFFFFFF0u, 1, -7, two);
    EXPECT_TRUE(cache.AlreadyExistsInCache(0xFFFFFFF0u, 1, -7));
    EXPECT_EQ(cache.GetNumRoutingSlots(0xFFFFFFF0u, 1, -7), 1);
    EXPECT_EQ(cache.GetNumRoutingSlots(0xFFFFFFF0u, 2, -7), 0);
    EXPECT_EQ(cache.GetRoutingSlot(0xFFFFFFF0u, 1, -7, 1), nullptr);
}

TEST(RoutingSlotsCache, TheCatalogueTakesItsKindsSlotsWithIt)
{
    // A later catalogue numbers its files afresh: the same key may name
    // another kind, which must read its own slots.
    RoutingSlotsCache& cache = RoutingSlotsCache::Instance();
    {
        // The inner block ends the catalogue's life before the check. The entry goes with it even
        // though it was added to the cache by hand.
        ObjectFolder catalogue;
        cache.AddRoutingSlots(0xFFFFFFF1u, 1, -7, std::vector<RoutingSlot>(1));
    }
    EXPECT_FALSE(cache.AlreadyExistsInCache(0xFFFFFFF1u, 1, -7));
}

TEST_F(Registry, BedAvailability)
{
    // A made-up address that stands for some person. It is not null, but nothing may read through
    // it.
    const Neighbor* record = reinterpret_cast<const Neighbor*>(0x10);
    // All three start with values the first call must change, so the checks cannot pass on results
    // that were never written.
    int free = -1;
    int total = -1;
    bool mine = true;
    cXObject* lamp = Add(kLamp);
    EXPECT_EQ(lamp->GetBedAvailability(free, total, mine, record), lamp);
    EXPECT_EQ(free, 1);
    EXPECT_EQ(total, 1);
    EXPECT_FALSE(mine);
    cXObject* sleeper = Add(kVisitor);
    PlacementSpec inLamp(lamp->GetLocation(), 1, lamp, 0);
    sleeper->Place(&inLamp);
    // The one bed is taken, so no object is returned, but the count of free beds is still written.
    EXPECT_EQ(lamp->GetBedAvailability(free, total, mine, record), nullptr);
    EXPECT_EQ(free, 0);
    sleeper->HierSever();

    cXObject* lead = registry.GetXObjectFromID(registry.MakeNewOutOfWorldObject(Kind(kBedMaster), nullptr));
    cXObject* other = registry.GetObjectByGUID(kBedPart01);
    // Leaders: the lead and the part at (0, 1); the other two have a
    // positive lead value.
    EXPECT_EQ(other->GetBedAvailability(free, total, mine, record), lead);
    EXPECT_EQ(total, 2);
    EXPECT_EQ(free, 2);
    PlacementSpec inLead(lead->GetLocation(), 1, lead, 0);
    sleeper->Place(&inLead);
    EXPECT_EQ(lead->GetBedAvailability(free, total, mine, record), other);
    EXPECT_EQ(free, 1);
    EXPECT_TRUE(mine);
    // The occupancy is the same as in the call above. With no record given, the last flag turns
    // false while the free side found does not change.
    EXPECT_EQ(lead->GetBedAvailability(free, total, mine, nullptr), other);
    EXPECT_FALSE(mine);
}

} // namespace

namespace
{

using namespace regtest;

// Takes the iterator by value, so the caller's stays where it was. The guard stops after 20 steps,
// so a loop in a broken tree fails the comparison and does not hang the test.
std::vector<cXObject*> Walk(ObjectIterator it)
{
    std::vector<cXObject*> seen;
    for (int guard = 0; *it && guard < 20; ++it, ++guard)
        seen.push_back(*it);
    return seen;
}

TEST_F(Registry, IteratorWalksTheTreeUnderAnObjectInPreOrder)
{
    cXObject* lamp = Add(kLamp);
    cXObject* shelf = Add(kLamp);
    cXObject* inShelf = Add(kVase);
    cXObject* onLamp = Add(kVase);
    cXObject* second = Add(kVase);
    Stand(lamp, 8, 8);
    PlacementSpec slot0(lamp->GetLocation(), 1, lamp, 0);
    PlacementSpec slot1(lamp->GetLocation(), 1, lamp, 1);
    shelf->Place(&slot0);
    second->Place(&slot1);
    PlacementSpec shelfSlot1(lamp->GetLocation(), 1, shelf, 1);
    inShelf->Place(&shelfSlot1);
    HierarchySite stacked(lamp, lamp->GetLocation(), 0);
    onLamp->SetLocation(lamp->GetLocation());
    onLamp->HierSetSite(&stacked);

    // The order follows the sites and not the order of placing: the sibling link first, then slot
    // 0 with all that is under it, then slot 1. So onLamp, added last, comes second, and second,
    // placed early, comes at the end.
    EXPECT_EQ(Walk(ObjectIterator(lamp, 0)), (std::vector<cXObject*>{lamp, onLamp, shelf, inShelf, second}));
    // Starting inside the tree stays under the start.
    EXPECT_EQ(Walk(ObjectIterator(shelf, 0)), (std::vector<cXObject*>{shelf, inShelf}));
    ObjectIterator fromTile;
    // Started from a tile, the iterator begins at the tile's root. On an empty tile it is at its
    // end at once and yields null.
    fromTile.init(CTilePt(8, 8, 1), 0);
    EXPECT_EQ(*fromTile, lamp);
    fromTile.init(CTilePt(9, 8, 1), 0);
    EXPECT_EQ(*fromTile, nullptr);
}

} // namespace
