// Building a prefab shell on a 16 x 16 lot: recipe tiles turned to the
// building's direction, the three object passes, protected objects re-keyed,
// resets that fall back to lower levels, and the placement tool's test.
#include "engine/resource/EResourceManager.h"
#include "level/lots/HUTIO.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/household/InventoryItems.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/services/WorldServices.h"
#include "simulation/world/shells/cXShell.h"
#include "tests/simulation/objects/RegistryFixture.h"
#include "tests/simulation/world/LotFixture.h"
#include "tools/disc/level/HutRecipeWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr short kLotId = 3;
// The same number as 67300629 in kKinds, where JSON needs it in decimal. The two have to stay
// equal.
constexpr int kMailbox = 0x0402ED15;
constexpr int kLamp = 7000;
constexpr int kChair = 7001;
constexpr int kShell1 = 9001;
constexpr int kShell2 = 9002;
constexpr int kShell3 = 9003;

// The names matter as much as the numbers: a shell's base name and level are read from the text
// around its last _up, and recipes are looked up by these names.
const char* kKinds = R"(,
    {"name": "mailbox", "definitions": [{"id": 1, "guid": 67300629}]},
    {"name": "lamp", "definitions": [{"id": 1, "guid": 7000, "price": 40}]},
    {"name": "chair", "definitions": [{"id": 1, "guid": 7001, "price": 80}]},
    {"name": "placement", "definitions": [
        {"id": 1, "guid": 1079, "group": 40, "subIndex": [0, 0]}]},
    {"name": "shell_up01", "definitions": [{"id": 1, "guid": 9001, "buildModeType": 10}]},
    {"name": "shell_up02", "definitions": [{"id": 1, "guid": 9002, "buildModeType": 10}]},
    {"name": "shell_up03", "definitions": [{"id": 1, "guid": 9003, "buildModeType": 10}]},
    {"name": "shell_up_ad_up02", "definitions": [{"id": 1, "guid": 9004, "buildModeType": 10}]})";

class Services : public WorldServices
{
public:
    int GetWorldLayoutWidth() const override { return 32; }
    int GetWorldLayoutHeight() const override { return 32; }
};

// Recipes by resource id, held in memory.
class MemoryRecipes : public HutRecipeStore
{
public:
    // Recipes are served from this store only while it lives. A second store alive at the same
    // time would replace the first, and its destructor would leave none installed.
    MemoryRecipes() { SetHutRecipeStore(this); }
    ~MemoryRecipes() override { SetHutRecipeStore(nullptr); }
    void Add(const std::string& text)
    {
        tavsdisc::HutRecipeDesc desc;
        std::string error;
        EXPECT_TRUE(tavsdisc::CompileHutRecipeText(text, {{"lamp", kLamp}, {"chair", kChair}, {"mailbox", kMailbox}},
                                                   desc, error))
            << error;
        // The key is the hash of the compiled resource name, which a lookup by shell name has to
        // reach as well. A second recipe with the same resource name replaces the first.
        mBytes[EResourceManager::CalcId(desc.resourceName.c_str())] = tavsdisc::WriteHutRecipe(desc);
    }
    bool IsValid(unsigned id) override { return mBytes.count(id) != 0; }
    bool Read(unsigned id, std::vector<unsigned char>& out) override
    {
        auto found = mBytes.find(id);
        if (found == mBytes.end())
            return false;
        out = found->second;
        return true;
    }

private:
    std::map<unsigned, std::vector<unsigned char>> mBytes;
};

// Everything may stand anywhere, but for the kinds the test refuses.
class Interactors : public HutServices
{
public:
    Interactors() { SetHutServices(this); }
    ~Interactors() override { SetHutServices(nullptr); }
    bool IsLegalToPlaceAtLocation(cXObject* object, const FTilePt& at, int level) override
    {
        // Counted before the refusal, so tries holds attempts, not successes.
        ++tries[static_cast<int>(object->GetGUID())];
        if (auto refused = refuse.find(static_cast<int>(object->GetGUID())); refused != refuse.end())
        {
            // The error code tells the caller why the object was refused, and the caller's next
            // step depends on it: with 24 it tries again in a later pass, with 7 it does not.
            cXObject::gPlacementError = refused->second;
            return false;
        }
        // Saying yes also moves the object, so a successful test leaves it standing on the tile.
        object->SetLocation(at);
        object->SetLevel(static_cast<short>(level));
        return true;
    }
    void ShadeModelToShowValidState(cXObject* part, bool valid) override { shaded.emplace_back(part, valid); }
    bool CanPlaceWithoutRestriction() override { return unrestricted; }
    std::map<int, int> refuse;
    std::map<int, int> tries;
    std::vector<std::pair<cXObject*, bool>> shaded;
    bool unrestricted = false;
};

TEST(HutRotation, TurnsAboutTheOriginInQuarterTurns)
{
    // Direction 2 turns (x, y) to (-y, x), so (3, 1) becomes (-1, 3). Odd directions drop to the
    // even one below, as 7 acts like 6, and 8 wraps to 0. The level is left as it is.
    struct Case
    {
        unsigned direction;
        CTilePt out;
    };
    for (const Case& c : {Case{0, CTilePt(3, 1, 2)}, Case{2, CTilePt(-1, 3, 2)}, Case{4, CTilePt(-3, -1, 2)},
                          Case{6, CTilePt(1, -3, 2)}, Case{7, CTilePt(1, -3, 2)}, Case{8, CTilePt(3, 1, 2)}})
    {
        CTilePt out;
        EXPECT_TRUE(HUTIO::RotatePoint(CTilePt(3, 1, 2), out, 0, 0, c.direction));
        EXPECT_EQ(out.GetX(), c.out.GetX()) << c.direction;
        EXPECT_EQ(out.GetY(), c.out.GetY()) << c.direction;
        EXPECT_EQ(out.GetLevel(), 2) << c.direction;
    }
    CTilePt centred;
    HUTIO::RotatePoint(CTilePt(5, 2, 1), centred, 4, 4, 2);
    EXPECT_EQ(centred, CTilePt(2, 5, 1)) << "about (2, 2): d = (3, 0) turns to (0, 3)";
}

TEST(HutRecipeObjects, ExcludedKindsAndStairs)
{
    EXPECT_FALSE(HUTIO::ValidateGuidForRecipeObject(1079));
    // The cast is needed because the value is too large for a positive int.
    EXPECT_FALSE(HUTIO::ValidateGuidForRecipeObject(static_cast<int>(0xEDA366C9u)));
    EXPECT_TRUE(HUTIO::ValidateGuidForRecipeObject(kMailbox));
}

// A 16 x 16 buildable lot on world tiles 4..19 with two stories.
class Hut : public testing::Test
{
protected:
    Hut()
    {
        // The shell class is installed before the registry starts and before any shell is made.
        cXShell::InstallShellClass();
        SetObjectModule(&registry);
        registry.Init();
        SetWorldServices(&services);
        lottest::InstallLot(layout, kLotId, "lot 16 16\norigin 4 4\nlevels 2\nflags 1 0 0 16 16 1\n", 4.0f, 4.0f, 20.0f,
                            20.0f);
        // The lot belongs to the layout; the fixture keeps only a plain pointer to it.
        lot = layout.GetLogicalLotFromID(kLotId);
        lot->SetOwner(&owner);
    }
    // The objects go first, while the registry, the world and the services are still installed.
    // The members are destroyed only after this body, so the catalog is still there too.
    ~Hut() override
    {
        registry.KillAllObjects();
        registry.Destroy();
        SetObjectModule(nullptr);
        cFixedWorld::DestroyTheWorld();
        SetTownLayout(nullptr);
        SetWorldServices(nullptr);
        cXShell::UninstallShellClass();
    }
    // Walks the registry's whole list, so an object that was created but never placed is counted
    // as well.
    int Count(int guid)
    {
        int n = 0;
        for (cXObject* object = registry.GetFirstXObject(); object; object = object->GetNextObject())
            n += static_cast<int>(object->GetGUID()) == guid;
        return n;
    }
    // Reads the recipe by name from whichever store is installed. The recipes parameter is not
    // read; it only makes the caller have a store. The recipe is passed in so that a test can look
    // at each object's pass afterwards.
    bool Place(MemoryRecipes& recipes, const std::string& name, const CTilePt& tile, int direction, int shell,
               ProtectedObjectMap& kept, HutRecipe& recipe)
    {
        HUTIO::ReadHutRecipe(&recipe, HUTIO::GetHutRecipeId(name, false));
        (void)recipes;
        return HUTIO::PlaceHut(&recipe, tile, direction, shell, kept, true);
    }

    Services services;
    regtest::World world;
    // Takes the address of world, so it has to be declared after it.
    regtest::WorldInstaller installer{&world};
    cattest::Catalog catalog{cattest::Database(kKinds)};
    ObjectModule registry;
    LotsLayout layout;
    // Declared before owner, whose initializer reads it; members are initialized in the order of
    // their declaration.
    const unsigned short lotName[4] = {'l', 'o', 't', 0};
    AbstractLot owner{nullptr, lotName, 4, 4, 20, 20, 0};
    LogicalLot* lot = nullptr;
    Interactors interactors;
};

TEST_F(Hut, DirectionSixTurnsWallsThreeQuartersAndDiagonalSidesOne)
{
    // The second wall line is a diagonal on (1, 0), and its last two numbers, 7 and 8, are the
    // floors of its two sides.
    MemoryRecipes recipes;
    recipes.Add("shell shell_up01 plain\n"
                "floor 0 0 1 3\n"
                "wall 0 0 1 1 2 5 6\n"
                "wall 1 0 1 16 2 5 6 1 2 7 8\n");
    HutRecipe recipe;
    ProtectedObjectMap none;
    ASSERT_TRUE(Place(recipes, "shell_up01", CTilePt(10, 10, 1), 6, kShell1, none, recipe));
    ASSERT_NE(lot->GetShell(), nullptr);
    EXPECT_EQ(static_cast<int>(lot->GetShell()->GetGUID()), kShell1);
    cFixedWorld& fixed = *GetFixedWorld();
    EXPECT_EQ(fixed.GetFloor(CTilePt(10, 10, 1)), 3);
    EXPECT_EQ(fixed.GetWall(CTilePt(10, 10, 1)).segments & 0x3Fu, TileWalls::RotateSegment(1u, 3));
    // Makes sure the turn changes the segment at all; otherwise the check above would also pass
    // for a wall that was never turned.
    EXPECT_NE(TileWalls::RotateSegment(1u, 3), 1u);
    // (1, 0) turned by direction 6 is (0, -1).
    const TileWalls diagonal = fixed.GetWall(CTilePt(10, 9, 1));
    EXPECT_EQ(diagonal.segments & 0x30u, TileWalls::RotateSegment(16u, 3));
    EXPECT_EQ(diagonal.GetFloorValue(TileWalls::RotateDiagonal(1, 3)), 7u);
    EXPECT_EQ(diagonal.GetFloorValue(TileWalls::RotateDiagonal(2, 3)), 8u);
    // The recipe has no floor line for this tile, so the turn must not bring the floor 3 of its
    // neighbour along.
    EXPECT_EQ(fixed.GetFloor(CTilePt(10, 9, 1)), 255);
}

TEST_F(Hut, AnObjectToTryLaterIsTriedInThreePassesThenDropped)
{
    MemoryRecipes recipes;
    recipes.Add("shell shell_up01 plain\nobject 1 1 1 0 lamp\nobject 2 1 1 0 chair\n");
    // 24 is the refusal that keeps an object for a later pass.
    interactors.refuse[kLamp] = 24;
    HutRecipe recipe;
    ProtectedObjectMap none;
    ASSERT_TRUE(Place(recipes, "shell_up01", CTilePt(8, 8, 1), 0, kShell1, none, recipe));
    EXPECT_EQ(interactors.tries[kLamp], 3);
    // The pass number counts up with each failed pass and ends at 3. An object that was placed
    // shows -1, as the chair does below.
    EXPECT_EQ(recipe.objects[0]->pass, 3);
    EXPECT_EQ(Count(kLamp), 0) << "each try's object is deleted again";
    EXPECT_EQ(interactors.tries[kChair], 1);
    EXPECT_EQ(recipe.objects[1]->pass, -1);
    EXPECT_EQ(Count(kChair), 1);
}

TEST_F(Hut, AnotherRefusalDropsTheObjectAtOnce)
{
    MemoryRecipes recipes;
    recipes.Add("shell shell_up01 plain\nobject 1 1 1 0 lamp\n");
    // Any code that does not ask for a later try will do here. The object is dropped within the
    // first pass, so its pass number stays 0.
    interactors.refuse[kLamp] = 7;
    HutRecipe recipe;
    ProtectedObjectMap none;
    ASSERT_TRUE(Place(recipes, "shell_up01", CTilePt(8, 8, 1), 0, kShell1, none, recipe));
    EXPECT_EQ(interactors.tries[kLamp], 2) << "tested, the tile cleared, tested again";
    EXPECT_EQ(recipe.objects[0]->pass, 0);
}

TEST_F(Hut, ARecipeMailboxReKeysTheExistingOne)
{
    MemoryRecipes recipes;
    recipes.Add("shell shell_up01 plain\nobject 2 3 1 2 mailbox\n");
    cXObject* mailbox = lottest::Add(registry, catalog.Guid(kMailbox), 6, 6);
    ProtectedObjectMap kept;
    // Collects the mailbox into the map, keyed by where it stood. Placing the recipe then changes
    // the key but not the object.
    lot->PickupProtectedObjects(kept);
    ASSERT_EQ(kept.size(), 1u);
    HutRecipe recipe;
    ASSERT_TRUE(Place(recipes, "shell_up01", CTilePt(8, 8, 1), 6, kShell1, kept, recipe));
    ASSERT_EQ(kept.size(), 1u);
    // (2, 3) turned by direction 6 is (3, -2).
    EXPECT_EQ(kept.begin()->first.first, CTilePt(11, 6, 1));
    EXPECT_EQ(kept.begin()->second, mailbox);
    EXPECT_EQ(mailbox->GetDirection(), 0) << "(6 + 2) & 6";
    // The recipe's mailbox must not create a second one; the existing object takes its place.
    EXPECT_EQ(Count(kMailbox), 1);
    // Only this call moves the mailbox. Until then the new tile, (8 + 3, 8 - 2) = (11, 6), is no
    // more than a key in the map.
    lot->RepositionProtectedObjects(kept);
    EXPECT_EQ(mailbox->GetLocation(), lottest::Centre(11, 6));
}

TEST_F(Hut, AShellWithoutItsLevelsRecipeResetsFromTheLevelsBelow)
{
    struct Case
    {
        const char* recipes;
        int shell;
    };
    // In the first case level 2 has a recipe and the reset stops there. In the second only level 1
    // has one, so the search has to go down two levels.
    for (const Case& c : {Case{"shell shell_up02 unfurnished\nfloor 0 0 1 1\n", kShell2},
                          Case{"shell shell_up01 plain\nfloor 0 0 1 1\n", kShell1}})
    {
        MemoryRecipes recipes;
        recipes.Add(c.recipes);
        // Level 3 has only a furnished recipe, which a reset called with false has to pass over.
        recipes.Add("shell shell_up03 furnished\nfloor 0 0 1 1\n");
        lot->SetShell(lottest::Add(registry, catalog.Guid(kShell3), 12, 12));
        HUTIO::ResetShellToRecipe(lot, false);
        ASSERT_NE(lot->GetShell(), nullptr) << c.shell;
        EXPECT_EQ(static_cast<int>(lot->GetShell()->GetGUID()), c.shell);
        EXPECT_EQ(Count(kShell3), 0) << "the old shell went with the reset";
        // The next case puts its own shell on the lot and must start without this one.
        lot->RemoveShell(false);
    }
}

TEST_F(Hut, ShellNamesAndLevels)
{
    std::string base;
    int level = 0;
    cXObject* shell = lottest::Add(registry, catalog.Guid(kShell3), 12, 12);
    GetShellNameAndLevel(shell, base, level);
    EXPECT_EQ(base, "shell");
    EXPECT_EQ(level, 3);
    cXObject* lamp = lottest::Add(registry, catalog.Guid(kLamp), 13, 13);
    // The output variables still hold shell and 3, so this also shows that a name without _up sets
    // the level back to 1.
    GetShellNameAndLevel(lamp, base, level);
    EXPECT_EQ(base, "lamp") << "no _up: its own base";
    EXPECT_EQ(level, 1);
    cXObject* named = lottest::Add(registry, catalog.Guid(9004), 14, 14);
    GetShellNameAndLevel(named, base, level);
    EXPECT_EQ(base, "shell_up_ad") << "the level is after the last _up";
    EXPECT_EQ(level, 2);
}

TEST_F(Hut, UpgradingIsPossibleWithoutAShell)
{
    // CanUpgradeShell is not told which lot to look at, so the player's lot has to be set first.
    layout.SetPlayerLogicalLot(kLotId);
    EXPECT_TRUE(HUTIO::CanUpgradeShell(0));
}

TEST_F(Hut, AnUpgradeFootprintOffTheLotIsRefused)
{
    MemoryRecipes recipes;
    // With the shell at (8, 8) this floor lands at x = 38, while the lot ends at 19. The level 3
    // recipe below reaches only x = 11.
    recipes.Add("shell shell_up02 unfurnished\nfloor 0 0 1 1\nfloor 30 0 1 1\n");
    recipes.Add("shell shell_up03 unfurnished\nfloor 0 0 1 1\nfloor 3 0 1 1\n");
    layout.SetPlayerLogicalLot(kLotId);
    cXObject* shell = lottest::Add(registry, catalog.Guid(kShell1), 8, 8);
    lot->SetShell(shell);
    // 0 asks for the level after the current one, here 2. The next call names level 3 itself.
    EXPECT_FALSE(HUTIO::CanUpgradeShell(0)) << "level 2 reaches past the lot";
    EXPECT_TRUE(HUTIO::CanUpgradeShell(3));
}

TEST_F(Hut, WithoutRestrictionEveryLocationIsValidAndEachPartStillShaded)
{
    MemoryRecipes recipes;
    recipes.Add("shell shell_up01 plain\nfloor 0 0 1 1\nfloor 1 0 1 1\n");
    HutRecipe recipe;
    HUTIO::ReadHutRecipe(&recipe, HUTIO::GetHutRecipeId("shell_up01", false));
    // The cast gives null if the catalog's kind does not produce a multi-tile object, and the tool
    // needs one as its lead.
    auto* lead = dynamic_cast<cXMTObject*>(registry.ConstructObject(catalog.Guid(1079), nullptr));
    ASSERT_NE(lead, nullptr);
    ASSERT_NE(registry.AddObject(lead, 0), 0);
    lead->Initialize();
    HUTIO tool;
    tool.SetPlacementObject(lead);
    // Adds one part for each tile of the footprint, here (0, 0) and (1, 0), to the lead.
    ASSERT_TRUE(tool.MakeHutPlacementObject(&recipe));
    // A wall on the far edge of the second part's tile at (9, 8).
    TileWalls walls;
    walls.AddWall(kWallEast);
    GetFixedWorld()->SetWall(CTilePt(9, 8, 1), walls);

    EXPECT_FALSE(tool.IsValidFinalHutLocation(&recipe, CTilePt(8, 8, 1), 0)) << "the header's size 16 needs the lot";
    // The refused call above may have shaded parts too; only those of the next call are to be
    // counted.
    interactors.shaded.clear();
    interactors.unrestricted = true;
    EXPECT_TRUE(tool.IsValidFinalHutLocation(&recipe, CTilePt(8, 8, 1), 0));
    ASSERT_EQ(interactors.shaded.size(), 3u) << "the lead and the two footprint parts";
    int invalid = 0;
    // The overall answer is true without restriction, but the shading still reports each part's
    // real state.
    for (const auto& [part, valid] : interactors.shaded)
        invalid += !valid;
    EXPECT_EQ(invalid, 1) << "the walled tile's part";
}

// The selected person as the household code sees it: a record and its
// household.
class Member : public cXObject
{
public:
    // The record stays the caller's and has to outlive the member.
    explicit Member(Neighbor* record) : cXObject(nullptr), mRecord(record) {}
    bool IsPerson() const override { return true; }
    Neighbor* GetNeighbor() override { return mRecord; }

private:
    Neighbor* mRecord;
};

TEST_F(Hut, WhatStandsInTheWayGoesToTheHouseholdOrIsSold)
{
    MemoryRecipes recipes;
    recipes.Add("shell shell_up01 plain\nobject 1 1 1 0 chair\n");
    FamilyImpl family(7);
    Neighbor record(1, catalog.Guid(2144955220));
    record.SetFamily(&family);
    // The member is given back through DestroyObject, so the unique_ptr needs a deleter of its
    // own.
    std::unique_ptr<Member, void (*)(Member*)> member(new Member(&record), [](Member* m) { m->DestroyObject(); });
    world.selected = member.get();
    // The tile where the recipe's chair will go: (8 + 1, 8 + 1).
    cXObject* lamp = lottest::Add(registry, catalog.Guid(kLamp), 9, 9);
    // A known value, so that a sale shows up as exactly 40 more in the funds.
    lamp->SetData(kFieldCurrentValue, 40);
    const int funds = family.GetFunds();
    // The refusal is what makes the placement clear the tile; a chair accepted at once would leave
    // the lamp where it is.
    interactors.refuse[kChair] = 7;
    HutRecipe recipe;
    ProtectedObjectMap none;
    ASSERT_TRUE(Place(recipes, "shell_up01", CTilePt(8, 8, 1), 0, kShell1, none, recipe));
    world.selected = nullptr;
    record.SetFamily(nullptr);
    // The lamp may already be deleted, so the registry is asked before the pointer is used.
    EXPECT_FALSE(registry.IsValidObject(lamp) && lamp->IsInWorld()) << "off the chair's tile";
    const int stored = family.GetFamilyInventory()->CountItems();
    // The sum is 1 if the lamp was either stored or sold, 0 if it was lost and 2 if the household
    // got both the lamp and the money.
    EXPECT_EQ(stored + (family.GetFunds() == funds + 40 ? 1 : 0), 1) << "stored or sold, once";
}

TEST_F(Hut, WhatStandsInTheWayIsTakenOffTheLot)
{
    MemoryRecipes recipes;
    recipes.Add("shell shell_up01 plain\nobject 1 1 1 0 chair\n");
    // In this mode no person is selected, so no household can take the lamp, and it is deleted
    // outright.
    world.author = true;
    cXObject* lamp = lottest::Add(registry, catalog.Guid(kLamp), 9, 9);
    interactors.refuse[kChair] = 7;
    HutRecipe recipe;
    ProtectedObjectMap none;
    ASSERT_TRUE(Place(recipes, "shell_up01", CTilePt(8, 8, 1), 0, kShell1, none, recipe));
    EXPECT_FALSE(registry.IsValidObject(lamp)) << "cleared from the chair's tile";
}

} // namespace
