// What the region manager decides: the radius and its growth, the sweep, the
// filters, the person limit, the waits for a lot and deletion.
#include "tests/presentation/streaming/StreamingTown.h"

#include <cfloat>

namespace streamtest
{
namespace
{

// Frames until nothing is in flight, at most `limit`.
void Settle(Town& town, int limit = 200)
{
    // Runs at least 32 frames even when nothing seems to be in flight, because i must pass 30
    // before the early return. The sweep looks at only a share of the objects each pass, so a
    // quiet first frame doesn't mean the whole town has been judged. Reaching `limit` returns
    // without a failure, leaving the caller's own expectations to notice.
    for (int i = 0; i < limit; ++i)
    {
        town.Frame();
        // Both sides have to be empty: a request can still wait in the manager's lists while the
        // streamer is idle, and the streamer can still be working after the lists have been handed
        // over.
        if (!town.streamer.IsWorking() && town.region.GetLoadRequests().empty() &&
            town.region.GetUnloadRequests().empty() && i > 30)
            return;
    }
}

// Takes the radius to its full size by moving the clock instead of running frames. The heaps are
// given room first, since without it, or with growth held, the factor would never reach 1 and the
// loop would not end. Each 2.5 seconds is more than the two that one step needs.
void GrowToFull(Town& town)
{
    town.Roomy();
    while (town.region.GetMemoryFactor() < 1.0f)
    {
        town.now = town.now + 2.5;
        town.region.Update();
    }
}

// Only records where the interactor stands; the manager picks it up at its next update of the
// position. Tests that later write `town.interactor` directly rely on `hasInteractor` having been
// set here.
void CentreAt(Town& town, EVec3 centre)
{
    town.hasInteractor = true;
    town.interactor = centre;
}

// Every object's Loaded bit agrees with the loaded set.
void ExpectSetMatchesBits(Town& town)
{
    // Walks the town's own list, so a stale entry in the loaded set for something outside that
    // list goes unnoticed. Mid-lot objects are not in `order` and are not compared.
    for (cXObject* object : town.order)
    {
        // An object in `gone` has been destroyed, so its pointer serves as a key here and must not
        // be followed; the check has to come before the flag and the ID are read.
        if (town.gone.count(object))
            continue;
        EXPECT_EQ(object->HasStreamFlag(StreamFlaggedObject::kLoaded),
                  town.region.GetLoadedObjectList().count(object) != 0)
            << object->GetID();
    }
}

// Both rows work out at 0.05 a step: from 0.1 the missing 0.9 takes 18 steps, and from 0.25 the
// missing 0.75 takes 15.
TEST(ViewableRegionMgr, MemoryFactorGrowsInSingleStepsEveryTwoSecondsWhileTheHeapsHaveRoom)
{
    const struct
    {
        bool shrink;
        int steps;
    } rows[] = {{false, 18}, {true, 15}};
    for (const auto& row : rows)
    {
        Town town;
        town.Roomy();
        if (row.shrink)
            town.region.ShrinkStreamingRadius();
        int steps = 0;
        while (town.region.GetMemoryFactor() < 1.0f)
        {
            const float before = town.region.GetMemoryFactor();
            town.now = town.now + 1.99; // two seconds must have passed
            town.region.Update();
            EXPECT_EQ(town.region.GetMemoryFactor(), before);
            // Brings the wait to 2.01 seconds. The update refused at 1.99 must not restart the
            // interval, or this small addition would not be enough to grow.
            town.now = town.now + 0.02;
            town.region.Update();
            ASSERT_GT(town.region.GetMemoryFactor(), before);
            // Also bounds the loop: a factor that grew by ever smaller amounts would otherwise
            // keep the test running.
            ASSERT_LT(++steps, 30);
        }
        EXPECT_EQ(steps, row.steps) << (row.shrink ? "from 0.25" : "from 0.1");
        const float full = town.region.GetMemoryFactor();
        // Ten seconds is room for several more steps, so an unchanged factor shows that it stops
        // at full size and isn't merely waiting.
        town.now = town.now + 10.0;
        town.region.Update();
        EXPECT_EQ(town.region.GetMemoryFactor(), full) << "growth stops";
    }
}

// A held radius stays shrunk however long the heaps have room, and grows
// again once let go.
TEST(ViewableRegionMgr, AHeldMemoryFactorDoesNotGrow)
{
    Town town;
    town.Roomy();
    town.region.ShrinkStreamingRadius();
    // Five rounds of three seconds follow, each long enough for a step, so the hold is the one
    // thing that keeps the factor at its shrunk value.
    town.region.SetGrowthHeld(true);
    for (int i = 0; i < 5; ++i)
    {
        town.now = town.now + 3.0;
        town.region.Update();
    }
    EXPECT_EQ(town.region.GetMemoryFactor(), ViewableRegionMgr::kShrunkMemoryFactor);
    town.region.SetGrowthHeld(false);
    // Another full interval passes after the hold is let go, so the test doesn't settle whether
    // time spent held counts towards the next step.
    town.now = town.now + 3.0;
    town.region.Update();
    EXPECT_GT(town.region.GetMemoryFactor(), ViewableRegionMgr::kShrunkMemoryFactor);
}

TEST(ViewableRegionMgr, MemoryFactorWaitsForRoomInTheHeaps)
{
    // Two limits, both strict. Texture and model room are added together and must exceed 0x200000:
    // 0x100001 + 0x100000 is one over and grows, 0x100000 twice is equal and does not. The
    // resource heap must exceed 1835008 by itself. The last row has no texture room at all and
    // still grows, because just the sum matters.
    const struct
    {
        const char* name;
        int texture, model, resource;
        bool grows;
    } rows[] = {{"Roomy", 0x100001, 0x100000, 1835009, true},
                {"TextureAndModelExactly2MB", 0x100000, 0x100000, 4 << 20, false},
                {"ResourceExactly1_75MB", 4 << 20, 4 << 20, 1835008, false},
                {"AllInTheModelHeap", 0, 0x200001, 4 << 20, true}};
    for (const auto& row : rows)
    {
        Town town;
        town.heapFree[StreamingServices::kTextureHeap] = row.texture;
        town.heapFree[StreamingServices::kModelHeap] = row.model;
        town.heapFree[StreamingServices::kResourceHeap] = row.resource;
        // Longer than the two-second interval, so a factor that stays at its starting 0.1 was
        // refused by the heaps and not by the clock.
        town.now = town.now + 3.0;
        town.region.Update();
        EXPECT_EQ(town.region.GetMemoryFactor() > 0.1f, row.grows) << row.name;
    }
}

TEST(ViewableRegionMgr, RadiusFollowsTheMemoryFactorAuthorModeAndRawness)
{
    Town town;
    // A distance of 0 stands for the default of 64. Scaled by the starting factor 0.1 that gives
    // 6.4, which is raised to the minimum of 8; the raw form skips the scaling and answers 64. An
    // explicit 150 gives 15, already above the minimum.
    EXPECT_FLOAT_EQ(town.region.GetStreamingRadius(0.0f, false), 8.0f);
    EXPECT_FLOAT_EQ(town.region.GetStreamingRadius(0.0f, true), 64.0f);
    EXPECT_FLOAT_EQ(town.region.GetStreamingRadius(150.0f, false), 15.0f);
    town.region.ShrinkStreamingRadius();
    // The shrunk factor is 0.25, and 64 * 0.25 = 16, so the minimum no longer plays a part.
    EXPECT_FLOAT_EQ(town.region.GetStreamingRadius(0.0f, false), 16.0f);
    GrowToFull(town);
    EXPECT_FLOAT_EQ(town.region.GetStreamingRadius(0.0f, false), 64.0f);
    town.author = true;
    EXPECT_EQ(town.region.GetStreamingRadius(0.0f, false), FLT_MAX);
    // The square of 1e30 overflows a float to infinity, so comparing squared floats could not
    // answer this. FLT_MAX has to mean everywhere, whatever the distance.
    EXPECT_TRUE(ViewableRegionMgr::IsInViewingRange({1e30f, 1e30f, 0.0f}, {0.0f, 0.0f, 0.0f}, FLT_MAX));
    // The ground plane only, strictly inside.
    EXPECT_TRUE(ViewableRegionMgr::IsInViewingRange({3.0f, 4.0f, 100.0f}, {0.0f, 0.0f, 0.0f}, 5.01f));
    // The offsets 3 and 4 make a distance of exactly 5, and equal is already outside.
    EXPECT_FALSE(ViewableRegionMgr::IsInViewingRange({3.0f, 4.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 5.0f));
}

TEST(ViewableRegionMgr, OnlyVehiclesCanBeInViewingRangeForTheAnimationPrimitive)
{
    Town town;
    CentreAt(town, {10.0f, 10.0f, 0.0f});
    // The queries below take no centre, so the manager must have read the interactor's place
    // before they are asked.
    town.region.UpdateTavsPosition();
    Info car;
    car.vehicle = true;
    Thing* near = town.Add({12.0f, 12.0f, 0.0f}, car);
    Thing* far = town.Add({200.0f, 10.0f, 0.0f}, car);
    // Half a tile from the centre and still refused: an object that is not a vehicle gets a radius
    // of 0, and the strict comparison lets nothing inside that.
    Thing* lamp = town.Add({10.5f, 10.0f, 0.0f});
    EXPECT_TRUE(town.region.IsObjectInViewingRange(near));
    EXPECT_FALSE(town.region.IsObjectInViewingRange(far));
    EXPECT_FALSE(town.region.IsObjectInViewingRange(lamp)) << "radius 0";
    EXPECT_FALSE(town.region.IsObjectInViewingRange(nullptr));
}

// One placement and its expected outcome. `author` is switched on before the first frame, and
// `loaded` is checked twice: against the town's loaded state and against the presence of a display
// instance.
struct RangeRow
{
    const char* name;
    EVec3 position;
    bool person;
    bool author;
    bool loaded;
};

class Range : public testing::TestWithParam<RangeRow>
{
};

// The centre is at (2, 2), off every lot; the memory factor is 0.1.
TEST_P(Range, DecidesWhatLoads)
{
    const RangeRow& row = GetParam();
    Town town;
    town.author = row.author;
    CentreAt(town, {2.0f, 2.0f, 0.0f});
    Thing* thing = row.person ? town.AddPerson(row.position) : town.Add(row.position);
    Settle(town);
    EXPECT_EQ(town.Loaded(thing), row.loaded);
    // The instance must exist exactly when the object counts as loaded, which catches an object
    // marked loaded with nothing to show, and an instance left behind by one that is not.
    EXPECT_EQ(thing->GetITavInstance() != nullptr, row.loaded);
}

// Distances are from (2, 2). Plain objects have the minimum radius of 8: 4 is in, 8.5 is out.
// Persons have 64: 50 is in, 64.5 is out. An object counts as not placed when both coordinates are
// -1 or less; (-1, -1) is only about 4.2 away, so range is not what rejects it. One negative
// coordinate, or both at -0.99, is still a place.
INSTANTIATE_TEST_SUITE_P(ViewableRegionMgr, Range,
                         testing::Values(RangeRow{"NearObject", {6.0f, 2.0f, 0.0f}, false, false, true},
                                         RangeRow{
                                             "ObjectPastTheMinimumRadius", {10.5f, 2.0f, 0.0f}, false, false, false},
                                         RangeRow{"AuthorModeEverything", {5000.0f, 5000.0f, 0.0f}, false, true, true},
                                         // Off every lot a person is judged at 64 unscaled.
                                         RangeRow{"PersonOffEveryLot", {52.0f, 2.0f, 0.0f}, true, false, true},
                                         RangeRow{"PersonPastTheDefault", {66.5f, 2.0f, 0.0f}, true, false, false},
                                         RangeRow{"NotPlaced", {-1.0f, -1.0f, 0.0f}, false, false, false},
                                         RangeRow{"NotPlacedFurther", {-3.0f, -1.5f, 0.0f}, false, false, false},
                                         RangeRow{"OnlyXNegative", {-1.0f, 3.0f, 0.0f}, false, false, true},
                                         RangeRow{"OnlyYNegative", {3.0f, -1.0f, 0.0f}, false, false, true},
                                         RangeRow{"JustInside", {-0.99f, -0.99f, 0.0f}, false, false, true}),
                         [](const testing::TestParamInfo<RangeRow>& row) { return row.param.name; });

TEST(ViewableRegionMgr, ObjectsNotInitialisedAreNotStreamed)
{
    Town town;
    CentreAt(town, {2.0f, 2.0f, 0.0f});
    Thing* thing = town.Add({3.0f, 3.0f, 0.0f});
    // The object is well inside the radius, so the missing initialisation alone keeps it out.
    // Flags of 0 further down mean it was not even queued.
    town.Of(thing).initDone = false;
    Settle(town);
    EXPECT_EQ(thing->GetStreamFlags(), 0);
}

TEST(ViewableRegionMgr, NineLiveObjectsAtTheFirstPassAreStillSwept)
{
    Town town;
    CentreAt(town, {2.0f, 2.0f, 0.0f});
    std::vector<Thing*> few;
    // The nine stand from x = 2 to x = 6, at most 4 from the centre, so all are in range and only
    // the sweep can miss one.
    for (int i = 0; i < 9; ++i)
        few.push_back(town.Add({2.0f + static_cast<float>(i) * 0.5f, 2.0f, 0.0f}));
    Settle(town);
    // A tenth of nine rounded down would be 0 and the sweep would never advance; the budget is at
    // least 1. At one object a pass, the frames that Settle insists on are enough to reach all
    // nine.
    EXPECT_EQ(town.region.GetSweepBudget(), 1);
    for (Thing* thing : few)
        EXPECT_TRUE(town.Loaded(thing)) << thing->GetID();
    // A town that grows takes its new budget at the next pass.
    for (int i = 0; i < 41; ++i)
        town.Add({2.0f, 3.0f, 0.0f});
    Settle(town);
    // 9 + 41 = 50 objects, a tenth of which is 5.
    EXPECT_EQ(town.region.GetSweepBudget(), 5);
    for (cXObject* object : town.order)
        EXPECT_TRUE(town.Loaded(object));
}

TEST(ViewableRegionMgr, ALoadAskedWhileItsUnloadIsQueuedTakesTheUnloadBackAndEndsLoaded)
{
    Town town;
    CentreAt(town, {2.0f, 2.0f, 0.0f});
    Thing* lamp = town.Add({3.0f, 2.0f, 0.0f});
    Settle(town);
    ASSERT_TRUE(town.Loaded(lamp));
    // The instance and the allocation count are kept to show at the end that the lamp was never
    // taken down and rebuilt, which the flags alone could not tell.
    ITavInstance* shown = lamp->GetITavInstance();
    const int made = town.allocations;

    town.interactor = {40.0f, 40.0f, 0.0f};
    // Calling the sweep directly, not through a frame, leaves the unload in the manager's list. A
    // frame would hand it to the streamer, where it could no longer simply be taken back. With one
    // object in the town a single pass is sure to reach it.
    town.region.UpdateObjects(town.region.UpdateTavsPosition(), ViewableRegionMgr::kNoFilter);
    ASSERT_EQ(town.region.GetUnloadRequests().size(), 1u);
    EXPECT_TRUE(lamp->HasStreamFlag(StreamFlaggedObject::kUnloading));

    town.interactor = {2.0f, 2.0f, 0.0f};
    town.region.UpdateObjects(town.region.UpdateTavsPosition(), ViewableRegionMgr::kNoFilter);
    EXPECT_TRUE(town.region.GetUnloadRequests().empty());
    EXPECT_TRUE(town.region.GetLoadRequests().empty()) << "nothing goes to the streamer";
    // An exact comparison: the unloading bit must be gone and no loading bit may have been added.
    EXPECT_EQ(lamp->GetStreamFlags(), StreamFlaggedObject::kLoaded);
    Settle(town);
    EXPECT_TRUE(town.Loaded(lamp));
    EXPECT_EQ(lamp->GetITavInstance(), shown);
    EXPECT_EQ(town.allocations, made);
}

TEST(ViewableRegionMgr, TheThirteenthTavWaitsUnlessAServicePersonWhoTakesTheFarthestsPlace)
{
    Town town;
    CentreAt(town, {2.0f, 2.0f, 0.0f});
    std::vector<Thing*> people;
    // A grid four wide, so person 5 starts at (3, 3) and person 12 at (2, 5). All are in range,
    // since off the lots persons are judged at 64.
    for (int i = 0; i < 13; ++i)
        people.push_back(town.AddPerson({2.0f + static_cast<float>(i % 4), 2.0f + static_cast<float>(i / 4), 0.0f}));
    // Farthest, but not spawned: never the one to go.
    Thing* ghost = town.AddPerson({7.0f, 7.0f, 0.0f}, true);
    town.Of(ghost).spawned = false;
    Thing* farthest = people[5];
    // Now about 6 from the centre, the farthest of the spawned persons. It still loads at first:
    // ordinary persons get places as the sweep meets them, not by distance, and person 12 comes
    // too late although it stands closer.
    town.Of(farthest).position = {6.0f, 6.5f, 3.0f};
    Settle(town);
    EXPECT_EQ(town.region.GetPersonInstanceCount(), 12u);
    EXPECT_TRUE(town.Loaded(farthest));
    EXPECT_FALSE(town.Loaded(people[12])) << "the thirteenth";

    Thing* mailman = town.AddPerson({2.5f, 2.5f, 0.0f});
    town.Of(mailman).service = true;
    // One pass over the town, without handing anything to the streamer.
    for (std::size_t i = 0; i < town.order.size(); ++i)
        town.region.UpdateObjects(town.region.UpdateTavsPosition(), ViewableRegionMgr::kNoFilter);
    ASSERT_EQ(town.region.GetUnloadRequests().size(), 1u);
    EXPECT_EQ(town.region.GetUnloadRequests()[0]->GetStreamedObject(), farthest);
    ASSERT_EQ(town.region.GetLoadRequests().size(), 1u);
    EXPECT_EQ(town.region.GetLoadRequests()[0]->GetStreamedObject(), mailman);
    // The mailman's place is counted when his load is asked for, while the farthest gives its own
    // back only when its unload ends: 12 + 1 until then.
    EXPECT_EQ(town.region.GetPersonInstanceCount(), 13u) << "over the limit until the unload is done";
    town.Frames(10);
    EXPECT_TRUE(town.Loaded(mailman));
    EXPECT_FALSE(town.Loaded(farthest));
    EXPECT_LE(town.region.GetPersonInstanceCount(), 12u);
}

// A tav asked back while the background thread runs its unload is counted
// once: the unload that ends first must not take the count of the load that
// follows it.
TEST(ViewableRegionMgr, ATavAskedBackWhileItsUnloadIsInWorkStaysCountedOnce)
{
    Town town;
    CentreAt(town, {2.0f, 2.0f, 0.0f});
    Thing* person = town.AddPerson({3.0f, 2.0f, 0.0f});
    Settle(town);
    ASSERT_TRUE(town.Loaded(person));
    ASSERT_EQ(town.region.GetPersonInstanceCount(), 1u);

    // In manual mode the background work stands still until the test yields to it, which makes it
    // possible to act while a job is half done.
    town.background = Town::Background::kManual;
    town.interactor = {90.0f, 90.0f, 0.0f};
    town.Frame();
    // The test plays the background thread's part and takes the job, so the unload is in work and
    // can't be cancelled any more.
    town.streamer.GetUnloadChunk().GetNextStreamable(true);
    ASSERT_NE(town.streamer.GetUnloadChunk().GetInWork(), nullptr);
    town.interactor = {2.0f, 2.0f, 0.0f};
    town.region.UpdateObjects(town.region.UpdateTavsPosition(), ViewableRegionMgr::kNoFilter);
    town.region.UpdateLoad();
    ASSERT_EQ(town.region.GetLoadRequests().size(), 1u) << "bounced while the unload runs";
    EXPECT_EQ(town.region.GetLoadRequests()[0]->GetDeleteTryCount(), 1u);
    // Still one person, one place: the load asked for while the unload runs must not be counted on
    // top of it.
    EXPECT_EQ(town.region.GetPersonInstanceCount(), 1u);

    // Lets the held unload run to its end. It has to finish before the waiting load can be
    // accepted.
    town.YieldToBackground();
    town.background = Town::Background::kInline;
    Settle(town);
    EXPECT_TRUE(town.Loaded(person));
    EXPECT_NE(person->GetITavInstance(), nullptr);
    EXPECT_EQ(town.region.GetPersonInstanceCount(), 1u);

    // A last full unload checks the balance: a place counted twice would leave 1 here, and one
    // given back too often would not end at 0.
    town.interactor = {90.0f, 90.0f, 0.0f};
    Settle(town);
    EXPECT_FALSE(town.Loaded(person));
    EXPECT_EQ(town.region.GetPersonInstanceCount(), 0u);
}

// A request bounced by the opposite one in work waits in the list; when the
// thing is asked back before the bounced request is offered again, the two
// cancel out only while that work is still with the streamer. Once it has
// ended, dropping both would leave the thing's flags waiting for nothing: a
// lamp shown but never in the loaded set, a tav gone but holding its place.
TEST(ViewableRegionMgr, AThingAskedBackAfterTheWorkThatBouncedItsRequestEndedStillSettles)
{
    // The same sequence in mirror image: the lamp starts far away and its load is the work in
    // question, the person starts loaded and its unload is.
    for (const bool person : {false, true})
    {
        Town town;
        CentreAt(town, {2.0f, 2.0f, 0.0f});
        Thing* thing = person ? town.AddPerson({90.0f, 90.0f, 0.0f}) : town.Add({90.0f, 90.0f, 0.0f});
        if (person)
        {
            // Start loaded: the work in question is then an unload.
            town.Of(thing).position = {3.0f, 2.0f, 0.0f};
            Settle(town);
            ASSERT_TRUE(town.Loaded(thing));
        }
        const EVec3 near{3.0f, 2.0f, 0.0f};
        const EVec3 far{90.0f, 90.0f, 0.0f};
        // Moves the thing and leaves the centre alone, then makes one sweep. With a single object
        // in the town that one pass is enough to raise the request.
        const auto moveTo = [&](const EVec3& at) {
            town.Of(thing).position = at;
            town.region.UpdateObjects(town.region.UpdateTavsPosition(), ViewableRegionMgr::kNoFilter);
        };
        // The chunk that will hold the first piece of work, so the steps below read the same for
        // both cases.
        StreamChunk& chunk = person ? town.streamer.GetUnloadChunk() : town.streamer.GetLoadChunk(2);

        town.background = Town::Background::kManual;
        moveTo(person ? far : near);
        // The order matters: the manager hands its request to the streamer, the streamer's
        // main-thread update follows, and only then is the job taken from the chunk as the
        // background thread would take it.
        town.region.UpdateLoad();
        town.region.UpdateUnLoad();
        town.streamer.MainThreadUpdate();
        chunk.GetNextStreamable(true);
        ASSERT_NE(chunk.GetInWork(), nullptr) << person;
        // Asked the other way while it is in work: bounced into the list.
        moveTo(person ? near : far);
        town.region.UpdateLoad();
        town.region.UpdateUnLoad();
        // The two lists are added because the bounced request is an unload for the lamp and a load
        // for the person.
        ASSERT_EQ(town.region.GetLoadRequests().size() + town.region.GetUnloadRequests().size(), 1u) << person;
        // The work ends, its finishing steps too.
        town.YieldToBackground();
        // The background part is over, but finishing steps remain for the main thread. The bound
        // of 20 keeps a chunk that never empties from hanging the test; the assertion after it
        // reports that case.
        for (int i = 0; i < 20 && !chunk.IsEmpty(); ++i)
            town.streamer.MainThreadUpdate();
        ASSERT_TRUE(chunk.IsEmpty()) << person;
        // Asked back before the bounced request went out again.
        moveTo(person ? far : near);

        town.YieldToBackground(); // a pass the finishing frames posted
        town.background = Town::Background::kInline;
        Settle(town);
        if (person)
        {
            // The person was last sent out of range, so everything must be given up: flags,
            // instance and the place in the count.
            EXPECT_EQ(thing->GetStreamFlags(), 0);
            EXPECT_EQ(thing->GetITavInstance(), nullptr);
            EXPECT_EQ(town.region.GetPersonInstanceCount(), 0u);
        }
        else
        {
            EXPECT_EQ(thing->GetStreamFlags(), StreamFlaggedObject::kLoaded);
            EXPECT_TRUE(town.Loaded(thing)) << "shown, so in the loaded set";
        }
        ExpectSetMatchesBits(town);
    }
}

TEST(ViewableRegionMgr, TheBuildBuyFilterUnloadsOtherTavsOffTheCentresLotAndTheInGameFilterBringsThemBack)
{
    Town town;
    // At full size the radius is 64, so the person 25 tiles away is in range and only the filter
    // can send it away later.
    GrowToFull(town);
    town.lots.push_back({0.0f, 0.0f, 20.0f, 20.0f, 1});
    town.activeLot = true;
    town.activeLotShell = true;
    // The player's lot is a different one from lot 1, where the centre stands, so the rule that
    // loads the player's own lot whole stays out of this test.
    town.playerLot = 7;
    CentreAt(town, {5.0f, 5.0f, 0.0f});
    Thing* onLot = town.AddPerson({6.0f, 6.0f, 0.0f});
    town.SetObjectData(onLot, 72, 1);
    Thing* offLot = town.AddPerson({30.0f, 5.0f, 0.0f});
    // About 78 from the centre and so beyond 64; it loads because it is the selected person.
    Thing* me = town.AddPerson({60.0f, 60.0f, 0.0f});
    town.selected = me;
    Thing* housemate = town.AddPerson({31.0f, 5.0f, 0.0f});
    town.housemates.insert(housemate);
    Settle(town);
    for (Thing* person : {onLot, offLot, me, housemate})
        ASSERT_TRUE(town.Loaded(person)) << person->GetID();

    town.region.SetShouldLoadObjectFtor(new BBShouldLoadObjectFtor);
    Settle(town);
    EXPECT_TRUE(town.Loaded(onLot));
    EXPECT_FALSE(town.Loaded(offLot));
    EXPECT_TRUE(town.Loaded(me)) << "the selected Tav stays, in range or not";
    EXPECT_TRUE(town.Loaded(housemate)) << "kept";
    // One of four went, and its place was given back.
    EXPECT_EQ(town.region.GetPersonInstanceCount(), 3u);

    town.region.SetShouldLoadObjectFtor(new InGameShouldLoadObjectFtor);
    Settle(town);
    EXPECT_TRUE(town.Loaded(offLot));
    EXPECT_EQ(town.region.GetPersonInstanceCount(), 4u);
    ExpectSetMatchesBits(town);
}

TEST(ViewableRegionMgr, TheLoadingClockStaysUpAtLeastOneSecond)
{
    Town town;
    town.lots.push_back({0.0f, 0.0f, 20.0f, 20.0f, 2});
    town.activeLot = true;
    town.activeLotShell = true;
    town.playerLot = 7;
    // The dataset is known but not loaded yet, so the first frame asks for it, puts the clock up
    // and pauses.
    town.knownDatasets.insert(1002);
    CentreAt(town, {5.0f, 5.0f, 0.0f});
    Thing* lamp = town.Add({6.0f, 6.0f, 0.0f});
    town.SetObjectData(lamp, 72, 2);
    town.Frame();
    EXPECT_TRUE(town.clockShown);
    EXPECT_EQ(town.pauseCount, 1);
    EXPECT_EQ(town.datasetRefs, std::vector<int>{1002});
    EXPECT_EQ(lamp->GetStreamFlags(), 0);

    // With the dataset ready, only the minimum time can keep the clock up from here on.
    town.loadedDatasets.insert(1002); // ready at once
    // The frame has already moved time on by `frameTime`, so the clock went up at the frame's
    // start, one step earlier than `now`.
    const double shownAt = town.now.load() - town.frameTime;
    while (town.now - shownAt < 0.99)
    {
        town.Frame();
        ASSERT_TRUE(town.clockShown);
        ASSERT_EQ(lamp->GetStreamFlags(), 0) << "skipped while the clock is up";
    }
    // Sets the time just past one second instead of adding a frame, so the result doesn't depend
    // on how frame steps fall around the limit.
    town.now = shownAt + 1.001;
    town.Frame();
    EXPECT_FALSE(town.clockShown);
    EXPECT_EQ(town.pauseCount, 0);
    EXPECT_NE(lamp->GetStreamFlags(), 0);
}

TEST(ViewableRegionMgr, ThePlayersLotLoadsWholeAndIsGivenFiveSeconds)
{
    Town town;
    town.lots.push_back({0.0f, 0.0f, 20.0f, 20.0f, 3});
    town.activeLot = true;
    town.activeLotShell = true;
    // The player's lot is the one the centre stands on, which is what makes it load whole.
    town.playerLot = 3;
    CentreAt(town, {5.0f, 5.0f, 0.0f});
    Thing* near = town.Add({6.0f, 6.0f, 0.0f});
    town.SetObjectData(near, 72, 3);
    // Far outside both the radius and the lot's square; it is taken because its field 72 carries
    // the lot's number, 3.
    Thing* farOnLot = town.Add({400.0f, 400.0f, 0.0f});
    town.SetObjectData(farOnLot, 72, 3);
    // About 2.2 from the centre but without the lot's number, so it is passed over as long as the
    // clock is up.
    Thing* elsewhere = town.Add({7.0f, 6.0f, 0.0f});
    town.Frame();
    EXPECT_TRUE(town.clockShown);
    EXPECT_TRUE(farOnLot->HasStreamFlag(StreamFlaggedObject::kLoading) || town.Loaded(farOnLot));
    EXPECT_EQ(elsewhere->GetStreamFlags(), 0);
    // 101 frames come to about 4.24 seconds, still short of five; the 30 that follow bring it to
    // about 5.5.
    town.Frames(100); // 4.2 s
    EXPECT_EQ(elsewhere->GetStreamFlags(), 0);
    town.Frames(30);
    EXPECT_FALSE(town.clockShown);
    Settle(town);
    EXPECT_TRUE(town.Loaded(near));
    EXPECT_TRUE(town.Loaded(farOnLot));
}

TEST(ViewableRegionMgr, ADeletionOnTheBackgroundThreadWaitsForTheNextUpdate)
{
    Town town;
    CentreAt(town, {2.0f, 2.0f, 0.0f});
    Thing* person = town.AddPerson({3.0f, 2.0f, 0.0f});
    Thing* lamp = town.Add({2.0f, 3.0f, 0.0f});
    Settle(town);
    ASSERT_TRUE(town.Loaded(person));
    town.removed.insert(person); // the registry's list no longer has it
    // Makes the call look as if it came from the background thread. The manager may then only note
    // the deletion: flags, count and lists must stay as they are until its own update on the main
    // thread.
    town.onBackground = true;
    town.region.RemoveDeletedObject(person);
    town.onBackground = false;
    EXPECT_TRUE(town.Loaded(person));
    EXPECT_EQ(town.region.GetPersonInstanceCount(), 1u);
    EXPECT_TRUE(town.region.GetUnloadRequests().empty());
    town.streamer.MainThreadUpdate();
    EXPECT_TRUE(town.Loaded(person)) << "the streamer alone does not drain it";

    town.region.Update();
    EXPECT_FALSE(town.region.GetLoadedObjectList().count(person));
    EXPECT_EQ(town.region.GetPersonInstanceCount(), 0u);
    Settle(town);
    // The object outlives its removal from the registry, because its display has to be unloaded
    // before it can be destroyed.
    EXPECT_TRUE(town.gone.count(person)) << "destroyed once its display went";
    EXPECT_TRUE(town.Loaded(lamp));
    ExpectSetMatchesBits(town);
}

// A person deleted before it ever streamed held no place among the twelve:
// its deletion must not give back another's.
TEST(ViewableRegionMgr, ADeletedTavThatNeverStreamedLeavesTheCountAlone)
{
    Town town;
    CentreAt(town, {2.0f, 2.0f, 0.0f});
    Thing* near = town.AddPerson({3.0f, 2.0f, 0.0f});
    Thing* stranger = town.AddPerson({200.0f, 200.0f, 0.0f});
    Settle(town);
    ASSERT_TRUE(town.Loaded(near));
    ASSERT_EQ(stranger->GetStreamFlags(), 0);
    ASSERT_EQ(town.region.GetPersonInstanceCount(), 1u);
    town.removed.insert(stranger);
    town.region.RemoveDeletedObject(stranger);
    // Decided at the deletion itself: the stranger's flags are 0, so it holds no place and the 1
    // belongs to `near`.
    EXPECT_EQ(town.region.GetPersonInstanceCount(), 1u);
    Settle(town);
    // Never having been shown doesn't spare it the destruction; it still goes through to the end.
    EXPECT_TRUE(town.gone.count(stranger));
    EXPECT_EQ(town.region.GetPersonInstanceCount(), 1u);
    town.removed.insert(near);
    town.region.RemoveDeletedObject(near);
    // On the main thread a loaded person's place comes back at once, before any frame has run its
    // unload.
    EXPECT_EQ(town.region.GetPersonInstanceCount(), 0u);
}

TEST(ViewableRegionMgr, ADeletionWhileTheObjectsUnloadIsInWorkWaitsForThatUnloadToFinish)
{
    // Taken before the inner scope, which destroys the town before the final comparison, so that
    // any instance leaked by the two overlapping unloads would show.
    const int aliveBefore = gInstancesAlive;
    {
        Town town;
        CentreAt(town, {2.0f, 2.0f, 0.0f});
        Thing* lamp = town.Add({3.0f, 2.0f, 0.0f});
        Settle(town);
        ASSERT_TRUE(town.Loaded(lamp));

        // The lamp goes out of range; the background thread takes its
        // unload and is still running it when the registry deletes the lamp.
        town.background = Town::Background::kManual;
        town.interactor = {40.0f, 40.0f, 0.0f};
        town.Frame();
        town.streamer.GetUnloadChunk().GetNextStreamable(true);
        ASSERT_NE(town.streamer.GetUnloadChunk().GetInWork(), nullptr);
        town.removed.insert(lamp);
        town.region.RemoveDeletedObject(lamp);
        // Offers the destroy to the streamer while the earlier unload is in work. It must be
        // refused and stay in the manager's list; accepted now, it could free the lamp under the
        // running job.
        town.region.UpdateUnLoad();
        EXPECT_EQ(town.region.GetUnloadRequests().size(), 1u) << "the destroy is offered again later";
        EXPECT_EQ(town.streamer.GetUnloadChunk().PendingCount(), 0u);

        // The fading unload ends before the destroy frees the lamp.
        town.YieldToBackground();
        town.background = Town::Background::kInline;
        Settle(town);
        EXPECT_TRUE(town.gone.count(lamp));
        EXPECT_TRUE(town.region.GetUnloadRequests().empty());
        EXPECT_TRUE(town.streamer.GetUnloadChunk().IsEmpty());
    }
    EXPECT_EQ(gInstancesAlive, aliveBefore);
}

// A person deleted while its unload is in work gives its place back once:
// the unload that ends later finds it settled.
TEST(ViewableRegionMgr, ATavDeletedWhileItsUnloadIsInWorkGivesItsPlaceBackOnce)
{
    Town town;
    CentreAt(town, {2.0f, 2.0f, 0.0f});
    Thing* stays = town.AddPerson({3.0f, 2.0f, 0.0f});
    Thing* goes = town.AddPerson({2.0f, 3.0f, 0.0f});
    Settle(town);
    ASSERT_EQ(town.region.GetPersonInstanceCount(), 2u);

    town.background = Town::Background::kManual;
    // The person moves, not the centre, so the one who stays remains in range throughout.
    town.Of(goes).position = {90.0f, 90.0f, 0.0f};
    town.Frames(3);
    town.streamer.GetUnloadChunk().GetNextStreamable(true);
    ASSERT_NE(town.streamer.GetUnloadChunk().GetInWork(), nullptr);
    town.removed.insert(goes);
    town.region.RemoveDeletedObject(goes);
    // The place is given back at the deletion, although the unload is still running. When that
    // unload ends it must not subtract again, or the final count would be 0 instead of 1.
    EXPECT_EQ(town.region.GetPersonInstanceCount(), 1u);

    town.YieldToBackground();
    town.background = Town::Background::kInline;
    Settle(town);
    EXPECT_TRUE(town.gone.count(goes));
    EXPECT_TRUE(town.Loaded(stays));
    EXPECT_EQ(town.region.GetPersonInstanceCount(), 1u);
}

TEST(ViewableRegionMgr, ForcedLoadingLoadsAtOnceWhateverTheRange)
{
    Town town;
    CentreAt(town, {2.0f, 2.0f, 0.0f});
    // Gives the manager a centre first; the bus is about 700 away from it, so no range rule could
    // load it.
    town.region.UpdateTavsPosition();
    Thing* bus = town.Add({500.0f, 500.0f, 0.0f});
    town.region.ForceObjectLoading(bus);
    EXPECT_EQ(town.GetObjectData(bus, 65), 1);
    ASSERT_EQ(town.region.GetLoadRequests().size(), 1u);
    EXPECT_EQ(town.region.GetLoadRequests()[0]->GetPriority(), 0);
    Settle(town);
    EXPECT_TRUE(town.Loaded(bus));
    // Doesn't unload by itself: with the force gone, the ordinary sweep judges the bus by distance
    // again and sends it away.
    town.region.RemoveForceObjectLoading(bus);
    Settle(town);
    EXPECT_FALSE(town.Loaded(bus));
    // Null is accepted; the test asks only that the call returns.
    town.region.ForceObjectLoading(nullptr);
}

TEST(ViewableRegionMgr, StartUpTurnsEveryShellToItsLowDetailFirst)
{
    Town town;
    Info shellInfo;
    shellInfo.shell = true;
    shellInfo.shellLOD = true;
    Thing* shell = town.Add({300.0f, 300.0f, 0.0f}, shellInfo);
    town.shells.push_back(shell);
    town.region.InitStartupShells();
    // An unload is asked for although the shell was never loaded. For a shell, unloading ends in
    // its low-detail instance and not in nothing, which is why an instance is expected below
    // together with flags of 0.
    EXPECT_TRUE(shell->HasStreamFlag(StreamFlaggedObject::kUnloading));
    town.region.UpdateUnLoad();
    town.Frames(10);
    ASSERT_NE(shell->GetITavInstance(), nullptr);
    EXPECT_EQ(town.lastLevelOfDetail.load(), 0);
    EXPECT_EQ(shell->GetStreamFlags(), 0);
}

TEST(ViewableRegionMgr, AMidLotObjectChangingLevelReloadsEvenWhileItsUnloadIsQueued)
{
    Town town;
    MidLotObject* building = town.AddMidLot({3.0f, 2.0f, 0.0f}, true);
    CentreAt(town, {2.0f, 2.0f, 0.0f});
    Settle(town);
    ASSERT_TRUE(building->IsStreamLoaded());
    EMidLotInstance* high = building->GetInstance();

    town.interactor = {90.0f, 90.0f, 0.0f};
    // Mid-lot objects have a sweep of their own; calling it directly keeps the unload in the list
    // for the forced update to find.
    town.region.UpdateMidLotObjects(town.region.UpdateTavsPosition());
    ASSERT_EQ(town.region.GetUnloadRequests().size(), 1u);
    town.region.ForceUpdateMidLotObject(building);
    EXPECT_TRUE(town.region.GetUnloadRequests().empty());
    ASSERT_EQ(town.region.GetLoadRequests().size(), 1u);
    // Both bits at once: the building counts as loaded while its replacement is being made, and
    // the unloading bit went with the queued request.
    EXPECT_EQ(building->GetStreamFlags(), StreamFlaggedObject::kLoaded | StreamFlaggedObject::kLoading);
    town.region.ForceUpdateMidLotObject(building); // already loading: ignored
    EXPECT_EQ(town.region.GetLoadRequests().size(), 1u);
    // Back in range before the frames run, or the sweep would ask for the unload again.
    town.interactor = {2.0f, 2.0f, 0.0f};
    Settle(town);
    EXPECT_EQ(building->GetStreamFlags(), StreamFlaggedObject::kLoaded);
    EXPECT_NE(building->GetInstance(), high) << "built again";
    town.region.ForceUpdateMidLotObject(nullptr);

    // Out of range it drops to its low detail.
    town.interactor = {90.0f, 90.0f, 0.0f};
    Settle(town);
    EXPECT_EQ(building->GetStreamFlags(), 0);
    ASSERT_NE(building->GetInstance(), nullptr);
    // Unloaded, by its flags, yet still shown: the low-detail instance stands in for the high one.
    EXPECT_EQ(static_cast<FakeMidLotInstance*>(building->GetInstance())->level, MidLotObject::kLowLOD);
}

TEST(ViewableRegionMgr, ATownOfTwoThousandObjectsLoadsWhatLiesInTheRadius)
{
    Town town;
    GrowToFull(town);
    const EVec3 centre{100.0f, 100.0f, 0.0f};
    CentreAt(town, centre);
    std::vector<Thing*> plain;
    std::vector<Thing*> leads;
    std::vector<Thing*> vehicles;
    std::vector<Thing*> people;
    // Plain objects on a 40 x 40 grid, 5 tiles apart.
    for (int i = 0; i < 1610; ++i)
        plain.push_back(town.Add({static_cast<float>(i % 40) * 5.0f, static_cast<float>(i / 40) * 5.0f, 0.0f}));
    // 90 groups of a lead and three parts.
    for (int g = 0; g < 90; ++g)
    {
        const EVec3 at{static_cast<float>(g % 10) * 20.0f + 2.0f, static_cast<float>(g / 10) * 20.0f + 2.0f, 0.0f};
        Thing* lead = town.Add(at);
        leads.push_back(lead);
        for (int p = 0; p < 3; ++p)
        {
            Info part;
            part.nonLead = true;
            // Parts stand where their lead stands but are marked as not leading, so they must get
            // their state through it and not from a load of their own.
            town.Of(lead).parts.push_back(town.Add(at, part));
        }
    }
    Info car;
    car.vehicle = true;
    // At y = 500 they are at least 400 from the centre, far outside 64, so loading them can't be
    // put down to range.
    for (int v = 0; v < 10; ++v)
        vehicles.push_back(town.Add({static_cast<float>(v) * 60.0f, 500.0f, 0.0f}, car));
    // x runs from 90 to 280 in tens. Those up to 160 lie within 64 of the centre, which makes
    // eight, so the limit of twelve doesn't come into play.
    for (int p = 0; p < 20; ++p)
        people.push_back(town.AddPerson({90.0f + static_cast<float>(p) * 10.0f, 95.0f, 0.0f}));
    MidLotObject* nearBuilding = town.AddMidLot({120.0f, 100.0f, 0.0f}, true);
    MidLotObject* farBuilding = town.AddMidLot({400.0f, 100.0f, 0.0f}, true);
    MidLotObject* tree = town.AddMidLot({110.0f, 100.0f, 0.0f}, false);
    // 1610 plain objects, 90 * 4 in groups, 10 vehicles and 20 persons. The three mid-lot objects
    // are kept apart and not counted.
    ASSERT_EQ(town.order.size(), 2000u);

    Settle(town);
    // A tenth of 2000. Ten passes cover the town, well within the frames Settle runs.
    EXPECT_EQ(town.region.GetSweepBudget(), 200);
    // The expectation uses the full radius of 64, which holds only because the factor was grown to
    // 1 beforehand.
    const auto inRange = [&](Thing* thing) {
        return ViewableRegionMgr::IsInViewingRange(town.Of(thing).position, centre, 64.0f);
    };
    for (Thing* thing : plain)
        EXPECT_EQ(town.Loaded(thing), inRange(thing)) << thing->GetID();
    for (Thing* lead : leads)
    {
        EXPECT_EQ(town.Loaded(lead), inRange(lead));
        for (cXObject* part : town.Of(lead).parts)
        {
            EXPECT_EQ(town.Loaded(part), inRange(lead)) << "parts follow their lead";
            // A part has the flag and its entry in the loaded set but no instance of its own.
            EXPECT_EQ(part->GetITavInstance(), nullptr) << "only the lead streams";
        }
    }
    for (Thing* vehicle : vehicles)
        EXPECT_TRUE(town.Loaded(vehicle)) << "vehicles always load";
    int peopleLoaded = 0;
    for (Thing* person : people)
    {
        EXPECT_EQ(town.Loaded(person), inRange(person) && town.region.GetPersonInstanceCount() <= 12u);
        peopleLoaded += town.Loaded(person) ? 1 : 0;
    }
    // Ties the manager's count to the persons really loaded, so a place held by someone not shown
    // would be caught.
    EXPECT_EQ(static_cast<unsigned int>(peopleLoaded), town.region.GetPersonInstanceCount());
    EXPECT_TRUE(nearBuilding->IsStreamLoaded());
    EXPECT_TRUE(tree->IsStreamLoaded());
    EXPECT_FALSE(farBuilding->HasStreamFlag(StreamFlaggedObject::kLoaded));
    ASSERT_NE(nearBuilding->GetInstance(), nullptr);
    EXPECT_EQ(static_cast<FakeMidLotInstance*>(nearBuilding->GetInstance())->level, MidLotObject::kHighLOD);
    ExpectSetMatchesBits(town);
    EXPECT_FALSE(town.streamer.IsMissingMemory());
}

} // namespace
} // namespace streamtest
