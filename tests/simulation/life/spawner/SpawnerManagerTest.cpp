// The population manager: its sets as tavs register, are assigned, come
// within reach and are pushed out, its scores' time penalties, the limbo
// position, and its save record at the three versions.
#include "simulation/life/spawner/SpawnerManager.h"
#include "simulation/person/services/PersonShellServices.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/GameTime.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/lotpath/WorldSpacePartition.h"
#include "simulation/world/traffic/WorldPathPlanner.h"
#include "tests/simulation/person/PersonFixture.h"
#include "tests/support/RecordWriter.h"
#include "tools/disc/gamedata/WaypointsWriter.h"
#include "tools/lot/LotText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

using TownSpawner = Simulation::SpawnerManager;
using Bytes = std::vector<std::uint8_t>;

// The clock and the selection are the test's.
class TestSpawner : public TownSpawner
{
public:
    // Counted in seconds. The Spawner fixture moves it past the game clock before a test body
    // runs, and the tests then step it by hand.
    unsigned int now = 1000;
    // Not owned. Null means nobody is selected; the fixtures clear it before they kill the
    // objects, so that the manager is not handed a dead person.
    cXPerson* selected = nullptr;

protected:
    unsigned int Now() const override { return now; }
    cXPerson* GetSelectedTav() const override { return selected; }
    // The test's world is too small to find room in: a spawned tav stands
    // exactly where it is sent.
    void TeleportIn(cXPerson* person, const EVec3& position) override
    {
        // Read before the move, because UpdateAndRegisterLot is handed the position the person
        // came from.
        const EVec3 before = person->GetLocationVec();
        // FTilePt takes y first and counts sixteenths of a tile: position (150, 100) becomes
        // {1600, 2400}. The cast drops anything finer than a sixteenth.
        person->SetLocation(FTilePt{static_cast<int>(position.y * 16.0f), static_cast<int>(position.x * 16.0f)});
        person->UpdateAndRegisterLot(before, false);
    }
};

// Lets a test change the cap while it runs. The manager allows one tav more than this number: max
// 0 gives a GetMaxSpawnedCount() of 1.
class CappedGame : public Simulation::SpawnerGameServices
{
public:
    unsigned char GetMaxSpawnedTavs() override { return max; }
    unsigned char max = kDefaultMaxSpawnedTavs;
};

class Spawner : public persontest::Persons
{
protected:
    // Puts the test's manager and cap into the global slots before a person exists, so that code
    // asking for the current manager during a test reaches tavs.
    Spawner()
    {
        SetSpawnerManager(&tavs);
        Simulation::SetSpawnerGameServices(&game);
        // Nobody was drawn within the last seconds.
        town.SetNowSeconds(100000);
        // A fixed seed makes the random draws, and with them the spawn points, the same on each
        // run.
        SeedRand(1);
        // The spawner rests until the clock passes the time it was made at.
        tavs.now = static_cast<unsigned int>(GameTime::Now().GetSeconds()) + 1000;
    }
    // The order matters. The selection goes first because its person is about to die, the objects
    // die while tavs is still the installed manager, and the global slots are reset last. tavs and
    // game are members, so both are still alive throughout this body but gone once it and the
    // member destructors are done.
    ~Spawner() override
    {
        tavs.selected = nullptr;
        registry.KillAllObjects();
        Simulation::SetSpawnerGameServices(nullptr);
        SetSpawnerManager(&spawner);
    }

    // A person standing at a position in the spawner's order (y, x).
    cXPerson* At(short recordId, float x, float y)
    {
        // The person is moved before registering, so the manager first meets it where the test
        // wants it. Registering with false leaves it in limbo, not spawned or reserved.
        cXPerson* person = AddPerson(recordId);
        Move(person, x, y);
        tavs.RegisterTav(person, false);
        return person;
    }
    // Swaps into FTilePt's y-first order, so that PositionOf gives back the same x and y. Unlike
    // TeleportIn it sets the location alone and does not update the lot registration.
    static void Move(cXPerson* person, float x, float y)
    {
        person->SetLocation(FTilePt{static_cast<int>(y * 16.0f), static_cast<int>(x * 16.0f)});
    }
    // Object ids are signed 16-bit values while the manager's queries take unsigned ones. Going
    // through unsigned short keeps a negative id within 16 bits: -1 becomes 65535, not 4294967295.
    static unsigned int Id(const cXObject* person) { return static_cast<unsigned short>(person->GetID()); }
    // Runs one update after the spawner's rest.
    void Tick()
    {
        // The clock moves before the update, so a time the manager stamps during this tick is
        // relative to the new tavs.now.
        tavs.now += 200;
        tavs.UpdateSpawnerManager();
    }

    TestSpawner tavs;
    CappedGame game;
};

// Registers three tavs that differ in the second argument and in who is selected, and checks that
// each ends up in the one set meant for it.
TEST_F(Spawner, ARegisteredTavWaitsInLimboTheSelectedOneIsSpawnedAtOnceAndABabyReserved)
{
    cXPerson* plain = At(1, 10, 10);
    EXPECT_TRUE(tavs.IsLimboTav(Id(plain)));
    EXPECT_FALSE(tavs.IsReservedTav(Id(plain)));
    EXPECT_FALSE(tavs.IsTavSpawned(plain));

    cXPerson* selected = AddPerson(2);
    Move(selected, 20, 20);
    // Must be set before RegisterTav: the baby below registers with the same true argument, and it
    // is the selection that makes the difference between spawned and reserved.
    tavs.selected = selected;
    tavs.RegisterTav(selected, true);
    EXPECT_TRUE(tavs.IsTavSpawned(selected));
    EXPECT_FALSE(tavs.IsReservedTav(Id(selected)));
    EXPECT_FALSE(tavs.IsLimboTav(Id(selected)));

    // A baby registers with its assignment made at once, as the selected
    // tav does, but only the selected one enters the world then.
    cXPerson* baby = AddPerson(3);
    Move(baby, 30, 30);
    tavs.RegisterTav(baby, true);
    EXPECT_TRUE(tavs.IsReservedTav(Id(baby)));
    EXPECT_FALSE(tavs.IsLimboTav(Id(baby)));
    EXPECT_FALSE(tavs.IsTavSpawned(baby));
    // One in limbo, one spawned and one reserved: the total counts tavs whatever set they are in.
    EXPECT_EQ(tavs.GetTotalNumTavs(), 3u);

    // Unregistering drops the record as well as the set entry, so GetData has nothing left to
    // return.
    tavs.UnregisterTav(plain);
    EXPECT_EQ(tavs.GetData(Id(plain)), nullptr);
    EXPECT_FALSE(tavs.IsLimboTav(Id(plain)));
}

// Walks the manager with GetNextTavID, where 0 both starts the walk and ends it. That works
// because 0 is no object's id.
TEST_F(Spawner, SetsIterateInAscendingId)
{
    cXPerson* a = At(1, 1, 1);
    cXPerson* b = At(2, 2, 2);
    cXPerson* c = At(3, 3, 3);
    std::vector<short> ids;
    for (short id = tavs.GetNextTavID(0); id != 0; id = tavs.GetNextTavID(id))
        ids.push_back(id);
    // Sorted here so that the test does not depend on the order in which AddPerson hands out ids.
    std::vector<short> sorted{a->GetID(), b->GetID(), c->GetID()};
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(ids, sorted);
    EXPECT_EQ(tavs.GetNextTavID(12345), 0) << "an unknown id ends the walk";
    EXPECT_EQ(tavs.GetNextSpawnedTavID(0), 0) << "nobody is spawned";
}

// The selected tav at the origin; a reserved tav 30 units away.
struct CloseReservation
{
    const char* name;
    int priority;
    // Bits: 4 marks a persistent assignment and 8 a travelling one. Either one saves a priority 2
    // reservation that is dropped without it.
    unsigned int flags;
    // True when the reservation must survive one update, whether it is still waiting or has been
    // carried out.
    bool kept;
};

class CloseReservations : public Spawner, public ::testing::WithParamInterface<CloseReservation>
{
};

// The two stand at (100, 100) and (130, 100). Their distance of 30 is below the 45 that fresh
// spawns keep from the selected tav, so the update has to decide whether the reservation may
// stand.
TEST_P(CloseReservations, AreDroppedOnlyAtTheLowPrioritiesAndWhenNotPersistent)
{
    const CloseReservation& row = GetParam();
    cXPerson* selected = At(1, 100, 100);
    tavs.selected = selected;
    cXPerson* visitor = At(2, 130, 100);
    tavs.AssignTav(visitor->GetID(), TownSpawner::PositionOf(visitor), true, row.priority, static_cast<int>(row.flags),
                   0, 0, 0);
    ASSERT_TRUE(tavs.IsReservedTav(Id(visitor)));
    Tick();
    // Both outcomes count as kept, since the same update that spares a reservation may also spawn
    // its tav.
    EXPECT_EQ(tavs.IsReservedTav(Id(visitor)) || tavs.IsTavSpawned(visitor), row.kept);
    if (!row.kept)
    {
        // A dropped reservation is not a lost tav: it goes back to limbo, where it can be picked
        // again.
        EXPECT_TRUE(tavs.IsLimboTav(Id(visitor)));
    }
}

// Priority 2 appears three times, with flags 0, 4 and 8, to separate what the flags do from what
// the priority does. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Spawner, CloseReservations,
    ::testing::Values(CloseReservation{"Leaving", 1, 0, false}, CloseReservation{"Normal", 2, 0, false},
                      CloseReservation{"Approaching", 3, 0, false}, CloseReservation{"Invited", 6, 0, true},
                      CloseReservation{"PersistentNormal", 2, 4, true}, CloseReservation{"Travelling", 2, 8, true}),
    [](const auto& row) { return std::string(row.param.name); });

// Fills the cap with the selected tav and a plain one, then brings in a reservation with a higher
// priority and follows what happens to the tav that has to leave.
TEST_F(Spawner, AtTheCapABetterReservedTavDisplacesTheWorstSpawnedOneWhichWaits300Seconds)
{
    // One tav beside the selected one: a cap of 0 + 1 spawned.
    game.max = 0;
    cXPerson* selected = At(1, 100, 100);
    tavs.selected = selected;
    // Assigned as persistent (flag 4). The tav is spawned by this call, with no update in between.
    tavs.AssignTav(selected->GetID(), TownSpawner::PositionOf(selected), false, 2, 4, 0, 0, 0);
    ASSERT_TRUE(tavs.IsTavSpawned(selected));
    EXPECT_EQ(tavs.GetMaxSpawnedCount(), 1u);
    // Raises the cap from 1 to 2, which opens exactly one place beside the selected tav.
    game.max = 1;

    cXPerson* worse = At(2, 160, 100);
    tavs.AssignTav(worse->GetID(), TownSpawner::PositionOf(worse), false, 2, 0, 0, 0, 0);
    Tick();
    ASSERT_TRUE(tavs.IsTavSpawned(worse));
    ASSERT_EQ(tavs.CountSpawned(), 2u);

    // Invited: a better score than the plain spawned one.
    cXPerson* better = At(3, 150, 100);
    // Priority 6 against the other's 2. No place is free, so it can enter the world only if the
    // update pushes the other one out first.
    tavs.AssignTav(better->GetID(), TownSpawner::PositionOf(better), true, 6, 0, 0, 0, 0);
    Tick();
    EXPECT_TRUE(tavs.IsTavSpawned(better));
    EXPECT_FALSE(tavs.IsTavSpawned(worse));
    EXPECT_EQ(tavs.CountSpawned(), 2u) << "never more than the cap";
    ASSERT_TRUE(tavs.IsReservedTav(Id(worse))) << "reserved again where it stood";
    // The wait is counted from the update that pushed it out. Tick moved the clock before that
    // update, so tavs.now is still the same moment here.
    EXPECT_EQ(tavs.GetData(Id(worse))->startTime, tavs.now + 300);
    EXPECT_TRUE(TownSpawner::IsLimboPos(TownSpawner::PositionOf(worse)));
}

// Spawns a visitor, despawns it by hand and checks the exact place it is put, then tries positions
// that are nearly the same.
TEST_F(Spawner, DespawnedTavsStandExactlyAtTheLimboPositionTheOnlyOneItAccepts)
{
    cXPerson* selected = At(1, 100, 100);
    tavs.selected = selected;
    cXPerson* visitor = At(2, 150, 100);
    tavs.AssignTav(visitor->GetID(), TownSpawner::PositionOf(visitor), false, 2, 0, 0, 0, 0);
    Tick();
    ASSERT_TRUE(tavs.IsTavSpawned(visitor));
    tavs.DespawnTav(visitor->GetID(), true);
    EXPECT_FALSE(tavs.IsTavSpawned(visitor));
    const EVec3 at = TownSpawner::PositionOf(visitor);
    EXPECT_EQ(at.x, 496.0f);
    EXPECT_EQ(at.y, 16.0f);
    EXPECT_EQ(at.z, 0.0f);
    EXPECT_TRUE(TownSpawner::IsLimboPos(at));
    // The manager and the layout each have their own test for this position, and the two must
    // agree.
    EXPECT_TRUE(LotsLayout::IsLimboPos(at));
    // Its footprint stands there too, as a load rebuilds it; not the one
    // of the nowhere it was picked up to.
    const FTileRect& footprint = visitor->GetRect();
    // Checks the rectangle against the location, because moving a person without rebuilding its
    // footprint would leave the two in different places.
    EXPECT_TRUE(footprint.ContainsPt(visitor->GetLocation()))
        << footprint.left << "," << footprint.top << " to " << footprint.right << "," << footprint.bottom;
    // One swaps the axes, one is half a unit too high and one is a tenth short in x. All are
    // refused, so the comparison is exact and allows no tolerance.
    for (const EVec3& p : {EVec3(16.0f, 496.0f, 0.0f), EVec3(496.0f, 16.0f, 0.5f), EVec3(495.9f, 16.0f, 0.0f)})
        EXPECT_FALSE(TownSpawner::IsLimboPos(p)) << p.x << " " << p.y << " " << p.z;
}

// Both penalties rise in a straight line to 0 and stay there. The teleport one gains 3 a second:
// -1800 + 3 * 300 = -900, and 0 at 600. The render one gains 1 a second: -2700 + 300 = -2400, and
// 0 at 2700. The row at 601 shows the first already resting while the second still moves.
TEST_F(Spawner, TheTimePenaltiesFadeOverTheirWindows)
{
    cXPerson* person = At(1, 10, 10);
    struct Row
    {
        unsigned int elapsed;
        int teleport;
        int render;
    };
    for (const Row& row : {Row{0, -1800, -2700}, Row{300, -900, -2400}, Row{600, 0, -2100}, Row{601, 0, -2099},
                           Row{2700, 0, 0}, Row{5000, 0, 0}})
    {
        tavs.now = 10000 + row.elapsed;
        // Stamped with the same time in each row, so the elapsed seconds are all that changes
        // between rows.
        person->SetLastGameTimeRendered(10000);
        EXPECT_EQ(tavs.CalculateTeleportStampScore(10000), row.teleport) << row.elapsed;
        EXPECT_EQ(tavs.CalculateTimeStampScore(person), row.render) << row.elapsed;
    }
}

// Two tavs wait in limbo, so the empty answer comes from their scores and not from a lack of
// candidates.
TEST_F(Spawner, ABestScoreOfZeroSpawnsNobody)
{
    cXPerson* selected = At(1, 100, 100);
    tavs.selected = selected;
    At(2, 150, 100);
    At(3, 160, 100);
    // A private lot nobody lives on scores every limbo tav below zero.
    AbstractLot privateLot(7);
    // FindBestMatch answers with an id, and 0 stands for nobody.
    EXPECT_EQ(tavs.FindBestMatch(&privateLot), 0u);
}

// Leaves the id of a killed person in the spawned set, ahead of a tav that is due to be despawned,
// and checks that one update deals with both.
TEST_F(Spawner, ASpawnedIdWithoutItsPersonIsDroppedAndThePassGoesOn)
{
    cXPerson* selected = At(1, 100, 100);
    tavs.selected = selected;
    cXPerson* gone = At(2, 150, 100);
    cXPerson* far = At(3, 160, 100);
    // Each assignment gets an update of its own, so both are in the world before the first one is
    // killed.
    for (cXPerson* person : {gone, far})
    {
        tavs.AssignTav(person->GetID(), TownSpawner::PositionOf(person), false, 2, 0, 0, 0, 0);
        Tick();
    }
    ASSERT_TRUE(tavs.IsTavSpawned(gone));
    ASSERT_TRUE(tavs.IsTavSpawned(far));
    // Taken while the person still exists; after the kill the pointer must not be used, and the
    // set is asked by id instead.
    const unsigned int goneId = Id(gone);
    // The object goes without unregistering, as a kill in a box does.
    SetSpawnerManager(&spawner);
    registry.KillObject(gone->GetID());
    // Empties the kill queue now, so that the object is gone before the next update and not at
    // some later point.
    registry.KillQueueFlush();
    SetSpawnerManager(&tavs);
    // 300 units from the selected tav on both axes, far out of reach, so an update that gets to
    // this tav has to despawn it.
    Move(far, 400, 400);
    Tick();
    EXPECT_FALSE(tavs.IsTavSpawned(goneId));
    EXPECT_FALSE(tavs.IsTavSpawned(far)) << "the pass reached the tav after it";
}

// The corners (10, 10) and (10, 30) enclose no width, so there is no point inside to draw and the
// search has to report failure.
TEST_F(Spawner, ALotWithoutExtentOffersNoSpawnPoint)
{
    AbstractLot flat(nullptr, nullptr, 10, 10, 10, 30, 0);
    EVec3 out;
    EXPECT_FALSE(tavs.FindBestSpawnLocation(&flat, out, nullptr));
}

// Built without a person, the instance falls back to facing along +x. The look-at's up vector
// carries that facing, so code reading it must not take it for the vertical.
TEST(HeadlessTavInstance, ItsLookAtUpIsThePersonsFacing)
{
    Simulation::HeadlessTavInstance instance(nullptr);
    EMat4 orient;
    instance.GetOrient(orient);
    EVec3 eye;
    EVec3 target;
    EVec3 up;
    orient.GetLookAtPos(eye, target, up);
    EXPECT_FLOAT_EQ(up.x, 1.0f);
    EXPECT_FLOAT_EQ(up.y, 0.0f);
    EXPECT_FLOAT_EQ(up.z, 0.0f);
}

// A town of one public district over 512 tiles whose venue tuning wants up
// to 30 tavs, a private walled house in its corner, and a sidewalk
// waypoint every 16 tiles.
class SmallTown : public Spawner
{
protected:
    // Builds the town in dependency order: the layout, the house's tiles and the tuning, then the
    // global layout, then the waypoints.
    SmallTown()
    {
        LotsLayout::LotRow district;
        district.kind = "District";
        district.access = "Public";
        district.x2 = 512;
        district.y2 = 512;
        LotsLayout::LotRow house;
        house.kind = "LogicalLot";
        house.x1 = 480;
        house.y1 = 480;
        house.x2 = 500;
        house.y2 = 500;
        house.originX = 480;
        house.originY = 480;
        EXPECT_TRUE(layout.InitializeLayout(nullptr, 512, 512, {district, house}, 1));
        // The private house: walled, a door on its south side.
        std::string lotError;
        // The last two wall lines run from 0 to 9 and from 11 to 20 along the same side; the gap
        // of two tiles between them is the doorway.
        std::shared_ptr<TileDataSet> tiles = lottext::Build("lot 20 20\n"
                                                            "origin 480 480\n"
                                                            "floor 1 0 0 20 20 1\n"
                                                            "wall 1 0 0 20 0\n"
                                                            "wall 1 0 0 0 20\n"
                                                            "wall 1 20 0 20 20\n"
                                                            "wall 1 0 20 9 20\n"
                                                            "wall 1 11 20 20 20\n",
                                                            lotError);
        EXPECT_NE(tiles, nullptr) << lotError;
        // Checked although the lot is expected, because googletest's fatal assertions cannot be
        // used in a constructor and the checks above do not stop it.
        if (LogicalLot* lot = layout.GetLogicalLotFromID(1))
            lot->SetTileDataSet(tiles);
        // Eight equal rows, so the wanted number is 30 whichever of them is looked up.
        const std::vector<AbstractLot::TuningRow> rows(8, AbstractLot::TuningRow{0, 30, 0, {}});
        layout.GetRoot()->BuildTreeModifiers(0, 1, &rows);
        SetLotsLayout(&layout);
        std::string text;
        // Row numbers step by 800: y = 0 gives 1000, y = 8 gives 1800 and y = 496 gives 50600, so
        // no two rows start at the same number.
        for (int y = 0; y <= 496; y += 8)
            text += "row " + std::to_string(1000 + y * 100) + " 0 " + std::to_string(y) + " 496 " + std::to_string(y) +
                    " 0 63 sidewalk\n";
        tavsdisc::WaypointsDesc desc;
        std::string error;
        EXPECT_TRUE(tavsdisc::CompileWaypointsText(text, desc, error)) << error;
        // The text is compiled and written to the waypoint format, and the planner reads those
        // bytes, so the town takes the same route as real waypoint data.
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(tavsdisc::WriteWaypoints(desc, bytes, error)) << error;
        WorldPathPlanner::CreateSingleton(std::make_unique<WorldSpacePartition>(bytes.data(), bytes.size()));
    }
    // Objects die first, while the planner and layout they may use still exist. The global layout
    // pointer must be cleared here: layout is a member of this class and is destroyed before the
    // Spawner destructor runs.
    ~SmallTown() override
    {
        tavs.selected = nullptr;
        registry.KillAllObjects();
        WorldPathPlanner::DestroySingleton();
        SetLotsLayout(nullptr);
    }

    LotsLayout layout;
};

// A stranger is not spawned inside a private house, wherever the point
// falls; the street beside it takes one within reach.
TEST_F(SmallTown, APrivateHouseTakesNoStrangerTheStreetBesideItDoes)
{
    cXPerson* selected = At(1, 440, 480);
    tavs.selected = selected;
    cXPerson* stranger = At(2, 20, 420);
    AbstractLot* house = layout.GetLogicalLotFromID(1)->GetOwner();
    ASSERT_NE(house, nullptr);
    ASSERT_FALSE(house->IsPublic());
    // Spawn points are drawn at random, so one refusal would prove little; twenty in a row test
    // many points of the house.
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        EVec3 point;
        EXPECT_FALSE(tavs.FindBestSpawnLocation(house, point, stranger)) << attempt;
    }
    int accepted = 0;
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        // On a sidewalk waypoint beside the house.
        EVec3 point(496.0f, 464.0f, 0.0f);
        // The call may change the point it is given, so the checks below use the adjusted one. It
        // starts 56 and 16 units from the selected tav at (440, 480), about 58 in a straight line
        // and well inside 45 to 75.
        if (tavs.AdjustPosition(point, stranger, false, false))
        {
            ++accepted;
            const float d = TownSpawner::GetPositionDelta(point, TownSpawner::PositionOf(selected));
            EXPECT_GE(d, 45.0f);
            EXPECT_LE(d, 75.0f);
            // The layout takes the axes in the other order from the spawner, hence the swap.
            EXPECT_NE(layout.GetLotAt(EVec3(point.y, point.x, 0.0f)), house);
        }
    }
    // Without this the loop would also pass if every attempt were refused.
    EXPECT_GT(accepted, 0);
}

// A long run with the selected tav moving: it checks the cap after each update, the distance of
// each new spawn, and that no tav is lost.
TEST_F(SmallTown, TwentyThousandTicksAroundALoopKeepTheCapAndSpawnWithinReach)
{
    cXPerson* selected = At(1, 150, 150);
    tavs.selected = selected;
    tavs.AssignTav(selected->GetID(), TownSpawner::PositionOf(selected), false, 2, 4, 0, 0, 0);
    ASSERT_TRUE(tavs.IsTavSpawned(selected));
    // Spreads the tavs over a grid of ten columns and six rows: i = 23 stands at (140, 422).
    for (short i = 0; i < 60; ++i)
        At(static_cast<short>(10 + i), static_cast<float>(20 + (i % 10) * 40), static_cast<float>(420 + i / 10));
    ASSERT_EQ(tavs.CountLimbo(), 60u);

    // A square of four legs of 400 ticks, half a tile a tick.
    const int legs[4] = {2, 4, 6, 0};
    // The position is carried along here and written to the person on each tick. Steps of half a
    // tile are eight sixteenths, so nothing is lost in the conversion.
    EVec3 at = TownSpawner::PositionOf(selected);
    int newSpawns = 0;
    std::set<unsigned int> everSpawned;
    for (int tick = 0; tick < 20000; ++tick)
    {
        // The direction is set before GetDirectionVector reads it. Tick 850 is in leg 850 / 400 =
        // 2, direction 6; a full loop takes 1600 ticks, so the run makes twelve and a half.
        selected->SetData(kFieldDirection, static_cast<short>(legs[(tick / 400) % 4]));
        at += selected->GetDirectionVector() * 0.5f;
        Move(selected, at.x, at.y);
        // A snapshot from before the update; an id that is in the spawned set afterwards but not
        // in here was spawned by this tick.
        std::set<unsigned int> before;
        for (short id = tavs.GetNextSpawnedTavID(0); id != 0; id = tavs.GetNextSpawnedTavID(id))
            before.insert(Id(cXObject::GetObjectFromID(id)));
        tavs.now += 2;
        tavs.UpdateSpawnerManager();
        ASSERT_LE(tavs.CountSpawned(), tavs.GetMaxSpawnedCount()) << "tick " << tick;
        for (short id = tavs.GetNextSpawnedTavID(0); id != 0; id = tavs.GetNextSpawnedTavID(id))
        {
            const cXObject* person = cXObject::GetObjectFromID(id);
            // Tavs that were already out may have drifted nearer or farther as the selected one
            // walked, so the distance rule is checked at the moment of spawning alone.
            if (person == selected || before.count(Id(person)))
                continue;
            ++newSpawns;
            everSpawned.insert(Id(person));
            const float d = TownSpawner::GetPositionDelta(TownSpawner::PositionOf(person), at);
            EXPECT_GE(d, 45.0f) << "tick " << tick;
            EXPECT_LE(d, 75.0f) << "tick " << tick;
        }
    }
    // Guards against a run that keeps the cap by spawning hardly anybody, or the same few tavs
    // over and over.
    EXPECT_GT(newSpawns, 20);
    EXPECT_GT(everSpawned.size(), 5u);
    EXPECT_EQ(tavs.GetTotalNumTavs(), 61u);
}

// The record at version 196: one tav (id 5) reserved and in limbo.
const Bytes kRecord196 = {
    0x01, 0x00, 0x00, 0x00,                         // one record
    0x05, 0x00, 0x00, 0x00,                         // id 5
    0xFD, 0xFF, 0xFF, 0xFF,                         // static score -3
    0x58, 0x02, 0x00, 0x00,                         // teleport stamp 600
    0x00, 0x00, 0x20, 0x41,                         // x 10.0
    0x00, 0x00, 0xA4, 0x41,                         // y 20.5
    0x00, 0x00, 0x80, 0x3F,                         // last distance 1.0
    0x64, 0x00, 0x00, 0x00,                         // start 100
    0xE8, 0x03, 0x00, 0x00,                         // end 1000
    0x06, 0x00, 0x00, 0x00,                         // priority 6
    0x05, 0x00, 0x00, 0x00,                         // flags 1 and 4
    0x00, 0x00, 0x00, 0x00,                         // no lot
    0x00, 0x00, 0x00, 0x00,                         // spawned: none
    0x01, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, // reserved: 5
    0x01, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, // limbo: 5
};

// Takes the bytes by value, since the buffer wants writable memory and the shared record must stay
// as it is. Success needs more than an unfailed stream: the position must also be at the end, so
// leftover bytes count as a failure.
bool Read(TownSpawner& tavs, Bytes bytes, int version, std::string* reason = nullptr)
{
    ReconBuffer stream(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    tavs.DoStream(&stream, version);
    if (reason)
        *reason = stream.GetReason().GetText();
    return !stream.Failed() && stream.GetPosition() == static_cast<int>(bytes.size());
}

// The same DoStream reads and writes; the buffer it is given decides the direction.
Bytes Write(TownSpawner& tavs, int version)
{
    return recordtest::WriteRecord([&](ReconBuffer* buffer) { tavs.DoStream(buffer, version); });
}

TEST(SpawnerRecord, ReadsAndWritesItsBytesAtVersion196)
{
    TownSpawner tavs;
    ASSERT_TRUE(Read(tavs, kRecord196, 196));
    const TownSpawner::TavSpawnerData* record = tavs.GetData(5);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->staticScore, -3);
    EXPECT_EQ(record->teleportStamp, 600u);
    EXPECT_EQ(record->position.x, 10.0f);
    EXPECT_EQ(record->position.y, 20.5f);
    EXPECT_EQ(record->priority, 6);
    EXPECT_EQ(record->flags, 5u);
    EXPECT_TRUE(tavs.IsPersistent(5));
    EXPECT_TRUE(tavs.IsRestricted(5));
    EXPECT_TRUE(tavs.IsReservedTav(5));
    EXPECT_TRUE(tavs.IsLimboTav(5));
    // Comparing the whole record also covers the fields not asked for above, such as the last
    // distance and the start and end times.
    EXPECT_EQ(Write(tavs, 196), kRecord196);
}

TEST(SpawnerRecord, Version195HasNoFlagsAndVersionsBelow194NothingAtAll)
{
    TownSpawner tavs;
    ASSERT_TRUE(Read(tavs, kRecord196, 196));
    Bytes without = kRecord196;
    // The flags sit at offset 40: four bytes of record count, then nine fields of four bytes each
    // from the id to the priority.
    without.erase(without.begin() + 40, without.begin() + 44);
    EXPECT_EQ(Write(tavs, 195), without);
    TownSpawner older;
    ASSERT_TRUE(Read(older, without, 195));
    // An older record has no flags to give, so they read as 0, while the priority just before them
    // still arrives.
    EXPECT_EQ(older.GetData(5)->flags, 0u);
    EXPECT_EQ(older.GetData(5)->priority, 6);

    EXPECT_TRUE(Write(tavs, 193).empty());
    TownSpawner untouched;
    // Below 194 an empty stream is a valid record, and reading it leaves the manager without tavs.
    EXPECT_TRUE(Read(untouched, {}, 193));
    EXPECT_EQ(untouched.GetTotalNumTavs(), 0u);
}

TEST(SpawnerRecord, CountsBeyondTheBytesLeftAndIdsNoObjectHasAreRefused)
{
    struct Row
    {
        const char* name;
        Bytes bytes;
    };
    Bytes hugeSet = kRecord196;
    // Offset 48 holds the spawned set's count. It becomes the largest positive 32-bit number,
    // which must be refused before anything is sized or read by it.
    hugeSet[48] = 0xFF;
    hugeSet[49] = 0xFF;
    hugeSet[50] = 0xFF;
    hugeSet[51] = 0x7F;
    // Ids are 16-bit object ids, 0 naming none.
    Bytes noId = kRecord196;
    noId[4] = 0;
    Bytes wideId = kRecord196;
    // Sets bit 16 of the id, turning 5 into 65541. Cut to 16 bits that would be 5 again, so an
    // unchecked read would quietly name another tav.
    wideId[6] = 1;
    Bytes wideLimbo = kRecord196;
    // The record ends with the limbo set's single id, so the second byte from the end is that id's
    // bit 16 to 23.
    wideLimbo[wideLimbo.size() - 2] = 1;
    for (const Row& row : {Row{"records", {0xFF, 0xFF, 0xFF, 0x0F}}, Row{"negative", {0xFF, 0xFF, 0xFF, 0xFF}},
                           Row{"spawned", hugeSet}, Row{"cut", Bytes(kRecord196.begin(), kRecord196.end() - 2)},
                           Row{"id 0", noId}, Row{"id 65541", wideId}, Row{"limbo id 65541", wideLimbo}})
    {
        TownSpawner tavs;
        std::string reason;
        EXPECT_FALSE(Read(tavs, row.bytes, 196, &reason)) << row.name;
        // A refusal must also say why, not just fail.
        EXPECT_FALSE(reason.empty()) << row.name;
    }
}

} // namespace

namespace
{

// Every record's household lives on lot 1, the small town's house.
class HouseholdOnLotOne : public PersonShellServices
{
public:
    // A null record has no household and gets 0, which is no lot.
    int GetHouseholdLotID(const Neighbor* record) override { return record ? 1 : 0; }
};

// A tav out of the world is at home when the spawner counts it on its home
// lot in limbo, and away when it counts it elsewhere.
TEST_F(SmallTown, ATavInLimboIsHomeWhenItsLimboLotIsItsHome)
{
    HouseholdOnLotOne shell;
    SetPersonShellServices(&shell);
    cXPerson* tav = At(1, 10, 10);
    ASSERT_TRUE(tavs.IsLimboTav(Id(tav)));
    AbstractLot* house = layout.GetLogicalLotFromID(1)->GetOwner();
    // Changes the tav's lot in the manager without moving the tav, so IsHome has to answer from
    // the limbo lot and not from where the person stands.
    tavs.SetSpawnData(Id(tav), house, EVec3(0.0f, 0.0f, 0.0f), 0, 0, 0, 0, 0);
    // Goes through the global accessor to confirm that the person and the test are asking the same
    // manager.
    EXPECT_EQ(GetSpawnerManager().GetLimboTavLot(Id(tav)), house);
    EXPECT_TRUE(tav->IsHome());
    tavs.SetSpawnData(Id(tav), layout.GetRoot(), EVec3(0.0f, 0.0f, 0.0f), 0, 0, 0, 0, 0);
    EXPECT_FALSE(tav->IsHome());
    // shell is a local of this test, so the global pointer to it is cleared before it goes out of
    // scope.
    SetPersonShellServices(nullptr);
}

} // namespace
