// The level at run time: where an inserted instance lands (skydome block,
// wall block, room floors, shadow lists), what removal and refiling the
// rooms do, reloading in place, and the arrays' limits.
#include "foundation/io/EMemoryFile.h"
#include "foundation/io/EMemoryStream.h"
#include "level/instances/EInstance.h"
#include "level/resource/EMidLotInstance.h"
#include "level/resource/ERLevel.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace
{

// Drives a level through insertion, removal, refiling and reloading, and checks the slots, counts
// and lists that result. LoadedLevel builds a level in the state loading leaves: instances
// appended, marked as the file's, counted as outer-lot, then Init. Tests then insert Probes from a
// Pool, which carry a display-owned flag and outlive the level; file instances are plain
// allocations that go with the level unless a test removes them first. Wallpaper ids, mid-lot
// allocation and the person check come from process-wide hooks, so whoever installs one must set
// it back to null before the next test.
struct LevelDeleter
{
    // A unique_ptr skips its deleter when it holds null, so SafeDelete gets a real level here.
    void operator()(ERLevel* level) const { EStorable::SafeDelete(level); }
};
using LevelPtr = std::unique_ptr<ERLevel, LevelDeleter>;

// An instance that notes what the level asked of it; its room is its
// location context.
class Probe : public EInstance
{
public:
    explicit Probe(int room = -1, unsigned int flags = 0)
    {
        AddFlags(flags);
        // The room travels as the callback's unsigned context: -1 becomes the largest unsigned
        // value and is cast back to -1 before it is narrowed to short. The lambda captures
        // nothing, so the room has to go this way.
        RegisterThisSideFn(static_cast<unsigned int>(room), [](unsigned int context, bool, short& location, short& r) {
            location = 0;
            r = static_cast<short>(static_cast<int>(context));
        });
    }
    void RegisterFloor() override { ++floorRegistrations; }
    void Update() override { ++updates; }
    void OnInsertedInLevel(ERLevel*) override { ++inserted; }
    int floorRegistrations = 0;
    int inserted = 0;
    int updates = 0;
};

// Instances made for a test, owned as display objects own theirs: a level
// that goes only takes them out, and the pool frees them after it.
class Pool
{
public:
    // The fixture owns the pool and each test body owns its level, so the level is gone before
    // these deletes run.
    ~Pool()
    {
        for (EInstance* instance : mMade)
            delete instance;
    }
    Probe* Make(int room = -1, unsigned int flags = 0)
    {
        // The ownership flag is added to whatever flags a test asks for, because the pool deletes
        // the probe itself and a level freeing it too would delete it twice.
        auto* probe = new Probe(room, flags | EInstance::kInstDisplayOwned);
        mMade.push_back(probe);
        return probe;
    }

private:
    std::vector<EInstance*> mMade;
};

// A snapshot in slot order, so a test can compare the whole array at once and keep the old order
// while the level changes.
std::vector<EInstance*> Slots(const ERLevel& level)
{
    std::vector<EInstance*> out;
    for (int i = 0; i < level.GetNumInstances(); ++i)
        out.push_back(level.GetInstance(i));
    return out;
}

// A level as loading leaves it: n instances of the file, initialised.
LevelPtr LoadedLevel(int n, std::vector<EInstance*>* made = nullptr)
{
    LevelPtr level(new ERLevel);
    for (int i = 0; i < n; ++i)
    {
        // Made without the pool and without the display-owned flag: the level frees it, or the
        // test does once it has removed it.
        auto* instance = new Probe;
        level->AppendInstance(instance);
        if (made)
            made->push_back(instance);
    }
    // What the file form's reader does with every instance it read.
    for (EInstance* instance : Slots(*level))
        instance->AddFlags(EInstance::kInstFromLevelFile);
    // All n count as outer-lot, so a game instance inserted later lies behind them and is not part
    // of this count.
    level->SetNumOuterLotInstances(level->GetNumInstances());
    level->Init();
    return level;
}

// WallpaperOf gets nothing but the wall, so its table has to live outside the fixture.
std::map<EInstance*, unsigned int> g_wallpapers;

unsigned int WallpaperOf(EInstance* wall)
{
    auto it = g_wallpapers.find(wall);
    // Zero stands for a wall without wallpaper; a wall that was not entered in the table gets the
    // same answer.
    return it == g_wallpapers.end() ? 0u : it->second;
}

class LevelRuntime : public testing::Test
{
protected:
    void SetUp() override
    {
        // Keys are addresses, and a later test's probe may be allocated where an earlier one was;
        // a stale entry would give it a wallpaper.
        g_wallpapers.clear();
        ERLevel::SetWallpaperIdFn(WallpaperOf);
    }
    void TearDown() override { ERLevel::SetWallpaperIdFn(nullptr); }
    Pool mPool;
};

TEST_F(LevelRuntime, AfterInitThereAreNoRoomsAndBothRoomArraysHoldTheOutside)
{
    // Zero rooms still leave one entry in each array, the outside's, so the array sizes run one
    // ahead of the room count.
    LevelPtr level = LoadedLevel(2);
    EXPECT_EQ(level->GetRoomCount(), 0);
    EXPECT_EQ(level->GetRoomFloorArraySize(), 1);
    EXPECT_EQ(level->GetRoomEntriesArraySize(), 1);
    EXPECT_EQ(level->GetNumOuterLotInstances(), 2);
    EXPECT_EQ(level->GetCloudSkydomeId(Weather::kRainy), EResourceManager::CalcId("SKYDOMERAINYA", true));
    // A state value without a skydome name gives id 0 rather than the hash of some name.
    EXPECT_EQ(level->GetCloudSkydomeId(static_cast<Weather::WeatherStateType>(4)), 0u);
    // No model of the state is loaded: no skydome.
    EXPECT_EQ(level->GetCloudSkydome(Weather::kClear), nullptr);
}

TEST_F(LevelRuntime, ASkydomeShiftsEveryOtherInstanceUpAndRaisesBothCounts)
{
    // Keeps the file's pointers in their first order, since their slot numbers change once the
    // dome goes in.
    std::vector<EInstance*> file;
    LevelPtr level = LoadedLevel(2, &file);
    Probe* game = mPool.Make();
    ASSERT_TRUE(level->InsertInstance(game));
    Probe* dome = mPool.Make(-1, EInstance::kInstSkydome);
    ASSERT_TRUE(level->InsertInstance(dome));
    // From file 0, file 1, game, the dome takes slot 0 and the others move up by one. The
    // outer-lot count goes from 2 to 3 because the dome lies inside that leading block; removing
    // it brings back 0 domes and 2 outer-lot instances.
    EXPECT_EQ(Slots(*level), (std::vector<EInstance*>{dome, file[0], file[1], game}));
    EXPECT_EQ(level->GetNumSkydomes(), 1);
    EXPECT_EQ(level->GetNumOuterLotInstances(), 3);
    EXPECT_EQ(dome->inserted, 1);

    level->RemoveInstance(dome);
    EXPECT_EQ(level->GetNumSkydomes(), 0);
    EXPECT_EQ(level->GetNumOuterLotInstances(), 2);
    EXPECT_EQ(dome->GetLevel(), nullptr);
}

TEST_F(LevelRuntime, WallsKeepOneBlockGroupedByWallpaper)
{
    LevelPtr level = LoadedLevel(1);
    level->ClearWallIndexSaves();
    // A paper of 0 is left out of the table, which makes the wall a bare one.
    auto wall = [&](unsigned int paper) {
        Probe* w = mPool.Make();
        w->SetIsWall(true);
        if (paper)
            g_wallpapers[w] = paper;
        return w;
    };
    Probe* a = wall(7);
    Probe* b = wall(7);
    ASSERT_TRUE(level->InsertInstance(a));
    ASSERT_TRUE(level->InsertInstance(b));
    // The end index is inclusive: with the file's instance in slot 0, two walls occupy slots 1 and
    // 2.
    EXPECT_EQ(level->GetWallStart(), 1);
    EXPECT_EQ(level->GetWallEnd(), 2);

    // No wallpaper: the start of the block.
    Probe* bare = wall(0);
    ASSERT_TRUE(level->InsertInstance(bare));
    // A wallpaper nothing has: just after the block's end.
    Probe* other = wall(9);
    ASSERT_TRUE(level->InsertInstance(other));
    // A game instance after the walls, then one more wall of paper 9.
    Probe* game = mPool.Make();
    ASSERT_TRUE(level->InsertInstance(game));
    // Before this insertion the slots are file, bare, b, a, other, game. The new wall takes slot
    // 4, in front of the one that shares its paper, and the game instance moves from 5 to 6. The
    // wall end has to grow with it, from 4 to 5.
    Probe* other2 = wall(9);
    ASSERT_TRUE(level->InsertInstance(other2));
    const std::vector<EInstance*> slots = Slots(*level);
    // Slot 0 holds the file's instance and is skipped. The order also shows that b went in ahead
    // of a, the earlier wall of the same paper.
    EXPECT_EQ(std::vector<EInstance*>(slots.begin() + 1, slots.end()),
              (std::vector<EInstance*>{bare, b, a, other2, other, game}));
    EXPECT_EQ(level->GetWallStart(), 1);
    EXPECT_EQ(level->GetWallEnd(), 5);

    // Removing a wall, or something before the block, keeps the indices on
    // the block's walls.
    level->RemoveInstance(a);
    EXPECT_EQ(level->GetWallEnd(), 4);
    // Taken out of the level, a file instance belongs to the test, which has to delete it. The
    // block slides down as a whole, from 1 to 4 to 0 to 3.
    EInstance* fromFile = level->GetInstance(0);
    level->RemoveInstance(fromFile);
    delete fromFile;
    EXPECT_EQ(level->GetWallStart(), 0);
    EXPECT_EQ(level->GetWallEnd(), 3);
    EXPECT_EQ(level->GetInstance(level->GetWallEnd()), other);
}

TEST_F(LevelRuntime, ARoomFloorIsTheRoomsFloorAndNeverInTheArray)
{
    LevelPtr level = LoadedLevel(0);
    // The room count comes first, so that room 1 exists when the floor is filed under it.
    level->SetRoomCount(3);
    Probe* floor = mPool.Make(1, EInstance::kInstRoomFloor);
    ASSERT_TRUE(level->InsertInstance(floor));
    EXPECT_EQ(level->GetNumInstances(), 0);
    EXPECT_EQ(level->GetRoomFloor(1), floor);
    // The floor has no slot in the array, so removal has to clear the room's pointer instead.
    level->RemoveInstance(floor);
    EXPECT_EQ(level->GetRoomFloor(1), nullptr);
}

TEST_F(LevelRuntime, RemovingAnInstanceInTwoSlotsRemovesBoth)
{
    // AppendInstance takes the same pointer twice, giving twice, once, twice. If removal stopped
    // at the first match, the level would keep a pointer to the instance deleted at the end of the
    // test.
    LevelPtr level(new ERLevel);
    auto* twice = new Probe;
    auto* once = new Probe;
    level->AppendInstance(twice);
    level->AppendInstance(once);
    level->AppendInstance(twice);
    level->RemoveInstance(twice);
    EXPECT_EQ(Slots(*level), std::vector<EInstance*>{once});
    delete twice;
}

TEST_F(LevelRuntime, UpdateRoomsRefilesTheGameInstancesOnlyForAnotherCount)
{
    LevelPtr level = LoadedLevel(1);
    // Room 0 with both flags: floor registrations show when the instance is filed, and the
    // receiver list shows whether filing again duplicates it.
    Probe* game = mPool.Make(0, EInstance::kInstFloorEntries | EInstance::kInstShadowReceiver);
    ASSERT_TRUE(level->InsertInstance(game));
    EXPECT_EQ(game->floorRegistrations, 1);
    // Init left the room count at 0, so this asks for the count already in force and nothing is
    // refiled.
    level->UpdateRooms(0);
    EXPECT_EQ(game->floorRegistrations, 1);
    level->UpdateRooms(2);
    EXPECT_EQ(game->floorRegistrations, 2);
    EXPECT_EQ(game->GetRoomIndex(), 0);
    // Filed again, a receiver is still listed once.
    EXPECT_EQ(level->GetShadowReceivers(), std::vector<EBaseInstance*>{game});
    level->RemoveInstance(game);
    EXPECT_TRUE(level->GetShadowReceivers().empty());
}

TEST_F(LevelRuntime, InstancesOutOfReachOfInsertionAreRefused)
{
    LevelPtr level = LoadedLevel(0);
    // The flag claims the instance is listed already, which is enough for a refusal although this
    // level has not seen it. The refusal comes before any change: no level is set and no insertion
    // callback runs.
    Probe* listed = mPool.Make(-1, EInstance::kInstInLevelList);
    EXPECT_FALSE(level->InsertInstance(listed));
    EXPECT_EQ(listed->GetLevel(), nullptr);
    EXPECT_EQ(listed->inserted, 0);
    Probe* twice = mPool.Make();
    ASSERT_TRUE(level->InsertInstance(twice));
    // The second insertion is refused because of the first, and the array still holds one slot for
    // it.
    EXPECT_FALSE(level->InsertInstance(twice));
    EXPECT_EQ(level->GetNumInstances(), 1);
}

TEST_F(LevelRuntime, AFullInstanceArrayRefusesTheInsertion)
{
    LevelPtr level(new ERLevel);
    // Filled before Init by appending; these instances are left to the level.
    for (int i = 0; i < LevelLayout::kMaxInstances; ++i)
        ASSERT_TRUE(level->AppendInstance(new EInstance));
    level->Init();
    // A plain instance goes in behind the others while a skydome shifts them all, so both routes
    // have to notice the full array before they move or count anything.
    for (unsigned int flags : {0u, static_cast<unsigned int>(EInstance::kInstSkydome)})
    {
        Probe* extra = mPool.Make(-1, flags);
        EXPECT_FALSE(level->InsertInstance(extra));
        EXPECT_EQ(extra->GetLevel(), nullptr);
        EXPECT_EQ(level->GetNumInstances(), LevelLayout::kMaxInstances);
    }
    EXPECT_EQ(level->GetNumSkydomes(), 0);
    for (int i = 0; i < LevelLayout::kMaxFadeInstances; ++i)
        ASSERT_TRUE(level->AddFadeInstance(new EInstance));
    auto* fade = new EInstance;
    // A refused instance stays with the caller, hence the delete below.
    EXPECT_FALSE(level->AddFadeInstance(fade));
    delete fade;
}

TEST_F(LevelRuntime, AnInstanceThatLeavesIsInNoShadowListAnyMore)
{
    LevelPtr level = LoadedLevel(0);
    // No shadow flag is set, so insertion itself gives no reason to list it.
    Probe* probe = mPool.Make();
    ASSERT_TRUE(level->InsertInstance(probe));
    // Listed by hand, as the shadow pass lists what it draws.
    level->AddShadowCaster(probe);
    level->AddShadowReceiver(probe);
    level->RemoveInstance(probe);
    EXPECT_TRUE(level->GetShadowCasters().empty());
    EXPECT_TRUE(level->GetShadowReceivers().empty());
}

TEST_F(LevelRuntime, TheIdHashFindsEveryInstanceOfAnIdUntilItLeaves)
{
    LevelPtr level = LoadedLevel(0);
    Probe* a = mPool.Make();
    Probe* b = mPool.Make();
    // The ids are set before insertion, so that the level files both under 5.
    a->SetInstanceId(5);
    b->SetInstanceId(5);
    level->InsertInstance(a);
    level->InsertInstance(b);
    // Just the number is compared here, as the order of instances sharing an id is not part of
    // what is tested.
    EXPECT_EQ(level->FindInstancesById(5).size(), 2u);
    level->RemoveInstance(a);
    EXPECT_EQ(level->FindInstancesById(5), std::vector<EInstance*>{b});
}

TEST_F(LevelRuntime, RefreshKeepsTheKeptAndTheGameInstancesAndReloadsTheRest)
{
    // The file: two instances, the first kept on reloading.
    LevelPtr source(new ERLevel);
    auto* kept = new EInstance;
    kept->AddFlags(EInstance::kInstKeepOnRefresh);
    kept->SetInstanceId(1);
    auto* plain = new EInstance;
    plain->SetInstanceId(2);
    source->AppendInstance(kept);
    source->AppendInstance(plain);
    EMemoryWriteStream out;
    ERLevel::WriteLevelFile(out, *source);
    // The stream is copied out so that two separate memory files can read the same bytes from the
    // start, one for the load and one for the refresh.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(out.GetPosition()));
    for (int i = 0; i < out.GetPosition(); ++i)
        bytes[static_cast<std::size_t>(i)] = out[i];

    EMemoryFile first(bytes.data(), static_cast<unsigned int>(bytes.size()));
    LevelPtr level(ERLevel::AllocAndLoadLevel(first));
    ASSERT_TRUE(level);
    level->Init();
    EInstance* keptLoaded = level->GetInstance(0);
    // The keep flag has to survive writing and reading, or the refresh would have nothing to keep.
    ASSERT_TRUE(keptLoaded->GetFlags() & EInstance::kInstKeepOnRefresh);
    Probe* game = mPool.Make();
    ASSERT_TRUE(level->InsertInstance(game));

    EMemoryFile again(bytes.data(), static_cast<unsigned int>(bytes.size()));
    level->Refresh(&again);
    const std::vector<EInstance*> slots = Slots(*level);
    // Four slots, because the file's own copy of the kept instance is read in again beside the old
    // one: ids 1 and 2 from the file, the kept 1, then the game's. The first three count as
    // outer-lot.
    ASSERT_EQ(slots.size(), 4u);
    // The new file's two, then the kept one, then the game's.
    EXPECT_EQ(slots[2], keptLoaded);
    EXPECT_EQ(slots[3], game);
    EXPECT_EQ(slots[0]->GetInstanceId(), 1u);
    EXPECT_EQ(slots[1]->GetInstanceId(), 2u);
    EXPECT_EQ(level->GetNumOuterLotInstances(), 3);
    // One hit for id 2 means the replaced instance also left the id hash.
    EXPECT_EQ(level->FindInstancesById(2), std::vector<EInstance*>{slots[1]});
    level->RemoveInstance(game);
}

// A mid-lot instance whose model receives shadows.
class Distant : public EMidLotInstance
{
public:
    // Answers without a model, so that registration alone puts it among the receivers.
    bool ReceivesShadows() const override { return true; }
};

TEST_F(LevelRuntime, AnUnregisteredMidLotInstanceLeavesTheReceivers)
{
    LevelPtr level = LoadedLevel(0);
    Distant distant;
    level->RegisterMidLotInstance(&distant);
    EXPECT_TRUE(distant.GetInstanceFlags() & EInstance::kInstShadowReceiver);
    EXPECT_EQ(level->GetShadowReceivers(), std::vector<EBaseInstance*>{&distant});
    // The instance is a local declared after the level and is destroyed before it, so it has to
    // leave the level's lists first.
    level->UnRegisterMidLotInstance(&distant);
    EXPECT_TRUE(level->GetShadowReceivers().empty());
    EXPECT_TRUE(level->GetMidLotInstances().empty());
    EXPECT_EQ(distant.GetInstAlpha(), 0.0f);
}

int g_distantGone = 0;

class Made : public Distant
{
public:
    ~Made() override { ++g_distantGone; }
};

// Makes an instance for detail 0 and returns null for the others, which the level must accept as
// nothing made.
EMidLotInstance* MakeDistant(MidLotObject&, int lod)
{
    return lod == 0 ? new Made : nullptr;
}

// The two records differ in their second id, 12 against 0, and the zero yields no instance. So one
// of two is made, and it is a receiver too.
TEST_F(LevelRuntime, TheDistantLotsGetTheirLowDetailInstancesAndLoseThemWithTheLevel)
{
    g_distantGone = 0;
    SetMidLotInstanceAllocator(MakeDistant);
    {
        LevelPtr level = LoadedLevel(0);
        auto* grown = new MidLotObject;
        grown->SetNbProgressionLevel(1);
        grown->SetIds(11, 12, 0, 0);
        auto* flat = new MidLotObject;
        flat->SetNbProgressionLevel(1);
        flat->SetIds(21, 0, 0, 0);
        level->AddMidLotObject(grown);
        level->AddMidLotObject(flat);
        level->CreateLowLODMidLotInstances();
        ASSERT_EQ(level->GetMidLotInstances().size(), 1u);
        EXPECT_EQ(level->GetShadowReceivers().size(), 1u);
    }
    // Checked after the inner scope has ended, since the level's destruction is what deletes the
    // instance.
    EXPECT_EQ(g_distantGone, 1);
    SetMidLotInstanceAllocator(nullptr);
}

TEST_F(LevelRuntime, UpdateRunsTheVisibleInstancesThatAskForIt)
{
    LevelPtr level = LoadedLevel(0);
    Probe* shown = mPool.Make();
    Probe* hidden = mPool.Make();
    hidden->SetVisibility(EBaseInstance::kNotVisible);
    Probe* still = mPool.Make(-1, EInstance::kInstNoUpdate);
    // All three are inserted alike; visibility and the no-update flag alone decide who runs.
    for (Probe* probe : {shown, hidden, still})
        ASSERT_TRUE(level->InsertInstance(probe));
    level->Update();
    EXPECT_EQ(shown->updates, 1);
    EXPECT_EQ(hidden->updates, 0);
    EXPECT_EQ(still->updates, 0);
    // A hidden person's display still moves.
    ERLevel::SetOwnerIsPersonFn([](EInstance*) { return true; });
    level->Update();
    // Put back before the check, so that a failure cannot leave the hook to later tests.
    ERLevel::SetOwnerIsPersonFn(nullptr);
    EXPECT_EQ(hidden->updates, 1);
}

} // namespace
