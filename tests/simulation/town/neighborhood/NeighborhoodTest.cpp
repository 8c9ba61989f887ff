/*
 * Checks the town store through its public calls: neighbors get ids, families get numbers and
 * houses, and the two are tied together by adding and removing members. Most tests share one
 * fixture that holds a small catalog of three kinds and a fresh town. Tests that go through
 * services, the simulator or the layout count change process-wide state, so they install a pointer
 * or value, run their checks and put it back before the objects behind it die. Refusals show up as
 * -1, 0 or null, and the tests check them next to the accepted calls.
 */
#include "simulation/town/neighborhood/Neighborhood.h"

#include "simulation/base/save/NghResFile.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/neighborhood/NeighborhoodConstants.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/TownServices.h"
#include "tests/simulation/town/TownFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// The catalog is declared before the town and so is destroyed after it, which keeps the selectors
// alive for as long as the records made from them.
class Town : public testing::Test
{
protected:
    // The catalog defines guids 5001 to 5003, so i has to be 1, 2 or 3.
    ObjSelector* Kind(int i) { return catalog.folder.GetSelectorByGUID(5000 + i); }
    // Lists family numbers in index order, so comparing the result checks how the town sorts its
    // families as well as which ones it holds.
    std::vector<int> Numbers()
    {
        std::vector<int> numbers;
        for (int i = 0; i < town.GetNumFamilies(); ++i)
            numbers.push_back(town.GetFamilyByIndex(i)->GetFamilyNumber());
        return numbers;
    }

    CompiledCatalog catalog{"", R"(,
        {"name": "a", "definitions": [{"id": 1, "guid": 5001, "type": 2}]},
        {"name": "b", "definitions": [{"id": 1, "guid": 5002, "type": 2}]},
        {"name": "c", "definitions": [{"id": 1, "guid": 5003, "type": 2}]})"};
    Neighborhood town;
};

TEST_F(Town, FreeIdsAreReusedLastFirst)
{
    std::vector<Neighbor*> records;
    // Kinds cycle 1, 2, 3, 1 and so on while ids run from 1 to 8, so kind 2 ends up on ids 2, 5
    // and 8.
    for (int i = 0; i < 8; ++i)
        records.push_back(town.AddNewNeighbor(Kind(1 + i % 3)));
    EXPECT_EQ(records[7]->GetID(), 8);
    // Id 3 is freed before 7. The additions below must therefore get 7, then 3, and only then the
    // unused 9.
    for (int id : {3, 7})
    {
        Neighbor* record = town.FindNeighborByID(id);
        town.RemoveNeighbor(record);
        town.DeleteNeighbor(record);
    }
    EXPECT_EQ(town.FindNeighborByID(3), nullptr) << "a free id finds nothing";
    EXPECT_EQ(town.FindNeighborByID(0), nullptr);
    EXPECT_EQ(town.FindNeighborByID(9), nullptr);
    // The walk from 2 skips the freed 3.
    EXPECT_EQ(town.GetNextNeighborID(2), 4);
    EXPECT_EQ(town.AddNewNeighbor(Kind(1))->GetID(), 7);
    EXPECT_EQ(town.AddNewNeighbor(Kind(1))->GetID(), 3);
    EXPECT_EQ(town.AddNewNeighbor(Kind(1))->GetID(), 9);
    EXPECT_EQ(town.AddNewNeighbor(nullptr), nullptr);
    // Three records share this guid, and the lookup gives the one with the lowest id.
    EXPECT_EQ(town.FindNeighborByGUID(5002), town.FindNeighborByID(2));
}

TEST_F(Town, NewHouseholdsTakeTheLowestFreeNumberAndSortNewestFirst)
{
    // A save whose layout holds no playable households.
    const unsigned savedModifiable = NghResFile::s_nNumModifiableFamilies;
    // The count is static and shared with other tests, so it is saved above and restored at the
    // end. With 0, no numbers are kept back and the search for a free one starts at 1.
    NghResFile::s_nNumModifiableFamilies = 0;
    for (int number : {1, 2, 4})
        ASSERT_NE(town.BaseMakeNewFamily(false, number), nullptr);
    Family* made = town.MakeNewFamily();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetFamilyNumber(), 3);
    // Three households were made before this one, so it is fourth in creation order although its
    // number fills the gap at 3.
    EXPECT_EQ(made->GetCreationOrder(), 4);
    EXPECT_EQ(made->GetFunds(), gMoneyForNewFamily);
    EXPECT_EQ(Numbers(), (std::vector<int>{3, 4, 2, 1}));
    // Household 1 now ties with household 3 at order 4. Making household 9 puts the newest in
    // front, and the tie must then resolve to 3 before 1.
    town.GetFamily(1)->SetCreationOrder(4);
    town.MakeNewFreePlayFamily(9);
    EXPECT_EQ(Numbers(), (std::vector<int>{9, 3, 1, 4, 2})) << "equal orders: the higher number first";
    // A number already in use is refused with null instead of replacing its household.
    EXPECT_EQ(town.MakeNewFreePlayFamily(9), nullptr);

    // Where the layout keeps numbers 1 to 6 for playable households, a
    // plain one takes the lowest number above them, which a load reads back
    // as plain.
    NghResFile::s_nNumModifiableFamilies = 6;
    // Numbers 5 and 6 are free too, but they lie in the reserved range and must be passed over.
    EXPECT_EQ(town.MakeNewFamily()->GetFamilyNumber(), 7);
    EXPECT_EQ(town.MakeNewFamily()->GetFamilyNumber(), 8);
    NghResFile::s_nNumModifiableFamilies = savedModifiable;
}

TEST_F(Town, HouseholdsInAHouseStayAndMovesStayInTown)
{
    Family* family = town.MakeNewFamily();
    // Houses run from 1 to 75. These values fall just below, just above and well below that range,
    // and a refused move leaves the house number at 0.
    for (int house : {0, 76, -3})
        EXPECT_EQ(town.MoveIn(family, house, true), -1) << house;
    EXPECT_EQ(family->GetHouseNumber(), 0);
    ASSERT_EQ(town.MoveIn(family, 75, true), 0);
    EXPECT_TRUE(family->GetJustMovedIn());
    EXPECT_EQ(town.GetFamilyInHouse(75), family);
    // A household with a house number cannot be removed. Clearing the number below is what makes
    // the same call succeed.
    EXPECT_EQ(town.RemoveFamily(family), -1);
    family->SetHouseNumber(0);
    EXPECT_EQ(town.RemoveFamily(family), 0);
    EXPECT_EQ(town.GetNumFamilies(), 0);
}

TEST_F(Town, ARemovedPersonKeepsItsLinkUnlessItsHouseholdGoes)
{
    Family* family = town.MakeNewFamily();
    town.MoveIn(family, 5, false);
    Neighbor* person = town.AddNewNeighbor(Kind(1));
    ASSERT_EQ(town.AddToFamily(person, family), 0);
    // Joining a household copies its family number and house number into the person's own data, so
    // both can be read without going through the household.
    EXPECT_EQ(person->GetNeighborPersonData(Neighborhood::kFamilyNumberData), family->GetFamilyNumber());
    EXPECT_EQ(person->GetNeighborPersonData(Neighborhood::kHouseNumberData), 5);
    // Without the flag, leaving resets the copied numbers to 0 but keeps the pointer to the
    // household. That pointer alone is enough to make a later AddToFamily fail.
    ASSERT_EQ(town.RemoveFromFamily(person, false), 0);
    EXPECT_EQ(person->GetFamily(), family);
    EXPECT_EQ(person->GetNeighborPersonData(Neighborhood::kFamilyNumberData), 0);
    EXPECT_EQ(person->GetNeighborPersonData(Neighborhood::kHouseNumberData), 0);
    EXPECT_EQ(town.AddToFamily(person, family), -1) << "the link still names it";
    EXPECT_EQ(town.RemoveFromFamily(person, false), -1);

    // With the flag, the emptied household goes and the link with it.
    Family* other = town.MakeNewFamily();
    Neighbor* lone = town.AddNewNeighbor(Kind(2));
    ASSERT_EQ(town.AddToFamily(lone, other), 0);
    // The number is read first because the household is gone after the removal and its pointer
    // must not be used again.
    const int number = other->GetFamilyNumber();
    ASSERT_EQ(town.RemoveFromFamily(lone, true), 0);
    EXPECT_EQ(town.GetFamily(number), nullptr);
    EXPECT_EQ(lone->GetFamily(), nullptr);
}

// Persons gone in play (a death, and the children the death rules take
// after it) leave their household one by one; the last to go takes the
// household with it and frees the lot for a move-in, unless the player
// plays that household.
TEST_F(Town, TheLastPersonGoneTakesItsHouseholdOffItsLot)
{
    // Answers which household the player has selected. The default of -1 matches no household.
    struct Selected : HouseholdServices
    {
        int GetSelectedFamilyNumber() override { return number; }
        int number = -1;
    } selected;
    const struct
    {
        const char* name;
        int members;
        bool played;
        // Whether the household is expected to outlast its last member.
        bool stays;
    } cases[] = {
        {"three children alone", 3, false, false},
        {"one alone", 1, false, false},
        {"the played household", 2, true, true},
    };
    for (const auto& c : cases)
    {
        Family* family = town.MakeNewFamily();
        ASSERT_EQ(town.MoveIn(family, 2, false), 0) << c.name;
        // Kept as a plain number, because in two of the cases the household is gone by the time
        // the checks below look it up.
        const int number = family->GetFamilyNumber();
        std::vector<Neighbor*> members;
        for (int i = 0; i < c.members; ++i)
        {
            members.push_back(town.AddNewNeighbor(Kind(1 + i % 3)));
            ASSERT_EQ(town.AddToFamily(members.back(), family), 0) << c.name;
        }
        selected.number = c.played ? number : -1;
        SetHouseholdServices(&selected);
        for (std::size_t i = 0; i < members.size(); ++i)
        {
            EXPECT_EQ(town.RemoveGoneFromFamily(members[i]), 0) << c.name;
            // With three members, the household must still be found after the first and second
            // removal and be gone after the third, unless it is the played one.
            const bool last = i + 1 == members.size();
            EXPECT_EQ(town.GetFamily(number) != nullptr, !last || c.stays) << c.name << " after " << i + 1;
        }
        SetHouseholdServices(nullptr);
        EXPECT_EQ(town.GetFamilyInHouse(2) != nullptr, c.stays) << c.name;
        // Members of a household that went have lost their link, while those of the played
        // household keep it even though they are no longer members.
        for (Neighbor* member : members)
            EXPECT_EQ(member->GetFamily() != nullptr, c.stays) << c.name;
        EXPECT_EQ(town.RemoveGoneFromFamily(members[0]), -1) << c.name << ": no longer a member";
        // Only here is the family pointer still valid. The household is taken off house 2 by hand,
        // since the cases all move into that house and expect it free.
        if (c.stays)
        {
            family->SetHouseNumber(0);
            ASSERT_EQ(town.RemoveFamily(family), 0);
        }
        for (Neighbor* member : members)
        {
            town.RemoveNeighbor(member);
            town.DeleteNeighbor(member);
        }
    }
}

TEST_F(Town, NetWorthOfTheLoadedHouseComesFromTheSimulator)
{
    Family* loaded = town.MakeNewFamily();
    Family* away = town.MakeNewFamily();
    town.MoveIn(loaded, 2, false);
    town.MoveIn(away, 3, false);
    loaded->SetLotValue(100);
    away->SetLotValue(200);
    const int funds = gMoneyForNewFamily;
    // For a house that is not loaded, the worth is the funds plus the lot value stored with the
    // family.
    EXPECT_EQ(town.GetFamilyNetWorth(away), funds + 200);
    EXPECT_EQ(town.GetFamilyNetWorth(loaded), funds + 100) << "no house loaded";
    cSimulator simulator;
    Globs::pSimulator = &simulator;
    simulator.SetObjectsValue(1000);
    simulator.SetArchValue(3);
    town.SetCurrentHouse(2);
    // Once house 2 is current, the stored 100 no longer counts. The simulator's lot value, its
    // 1000 for objects and the architecture value of 3 times the multiplier, cut to an integer,
    // take its place.
    const int price = simulator.GetLotValue() + 1000 + static_cast<int>(3.0f * gArchValueMultiplier);
    EXPECT_EQ(town.GetFamilyNetWorth(loaded), funds + price);
    // The simulator is local to this test, so the global pointer is cleared before it goes out of
    // scope.
    Globs::pSimulator = nullptr;
    EXPECT_EQ(town.GetFamilyNetWorth(away), funds + 200);
}

TEST(TownMap, HousePositions)
{
    struct Case
    {
        int index;
        int x;
        int y;
    };
    // Lots 1 to 9 have positions. The indexes 0 and 10 on either side must give 0, 0.
    for (const Case& c : {Case{1, 636, 102}, Case{5, 105, 482}, Case{9, 527, 548}, Case{0, 0, 0}, Case{10, 0, 0}})
    {
        // Starting at -1 shows that zeros for an index out of range were written by the call and
        // not left over.
        int x = -1;
        int y = -1;
        Neighborhood::GetLotPosition(c.index, &x, &y);
        EXPECT_EQ(x, c.x) << c.index;
        EXPECT_EQ(y, c.y) << c.index;
    }
}

TEST(TownVariables, StartAtZeroButEighteen)
{
    Neighborhood town;
    for (int i = 0; i < Neighborhood::kVarCount; ++i)
        EXPECT_EQ(town.GetNeighborhoodVar(i), i == 18 ? 1 : 0) << i;
    *town.GetNeighborhoodVarRef(35) = 7;
    EXPECT_EQ(town.GetNeighborhoodVar(35), 7);
}

} // namespace

namespace
{

TEST_F(Town, NeighborDataForTreesThroughTheTownInterface)
{
    Family* family = town.MakeNewFamily();
    town.MoveIn(family, 4, false);
    family->SetHasPhone(true);
    Neighbor* person = town.AddNewNeighbor(Kind(1));
    Neighbor* loner = town.AddNewNeighbor(Kind(2));
    town.AddToFamily(person, family);
    town.SetCurrentHouse(4);
    SetNeighborhood(&town);
    TownObjectServices services;
    struct Case
    {
        short id;
        int kind;
        short value;
    };
    // Kind 6 gives the number of the house the person's household lives in, 4 here. The person
    // without a household gets 0, and so does id 99, which names no neighbor.
    const Case cases[] = {{person->GetID(), 1, 1},
                          {person->GetID(), 6, 4},
                          {person->GetID(), 7, 1},
                          {person->GetID(), 8, 0},
                          {loner->GetID(), 1, 0},
                          {loner->GetID(), 6, 0},
                          {99, 1, 0},
                          {person->GetID(), 3, 0},
                          {person->GetID(), 0, 0}};
    for (const Case& c : cases)
    {
        // An arbitrary non-null address that is never read through. It only shows that the call
        // itself sets the cell to null.
        short* cell = reinterpret_cast<short*>(&services);
        EXPECT_EQ(services.GetNeighborData(c.id, c.kind, &cell), c.value) << c.id << " kind " << c.kind;
        EXPECT_EQ(cell, nullptr);
    }
    ASSERT_NE(services.GetNeighborhoodVarRef(35), nullptr);
    *services.GetNeighborhoodVarRef(35) = 12;
    EXPECT_EQ(town.GetNeighborhoodVar(35), 12);
    // Index 35 is the last variable, so 36 gives null.
    EXPECT_EQ(services.GetNeighborhoodVarRef(36), nullptr);
    EXPECT_EQ(services.GetCurrentHouseLotID(), 4);
    services.FlagDatasetForLot(0xAB, 4, true);
    // Lot 4 is held in bit 3, counting lots from 1: 1 << 3 is 0x8.
    EXPECT_EQ(town.GetLotHelper().GetLotMask(town.GetLotHelper().findResFileObjectIndex(0xAB)), 0x8u);
    // Without an installed town even a valid index gives null.
    SetNeighborhood(nullptr);
    EXPECT_EQ(services.GetNeighborhoodVarRef(1), nullptr);
}

TEST_F(Town, AHouseholdReachesTheTownThroughItsServices)
{
    TownHouseholdServices households;
    SetHouseholdServices(&households);
    SetNeighborhood(&town);
    Family* family = town.MakeNewFamily();
    Neighbor* person = town.AddNewNeighbor(Kind(3));
    EXPECT_EQ(households.FindNeighborByGUID(5003), person);
    EXPECT_EQ(households.FindFamily(family->GetFamilyNumber()), family);
    EXPECT_EQ(family->GetNetWorth(), gMoneyForNewFamily + family->GetLotValue());
    // Read before DestroyFamily, which takes the household out of the town and leaves the pointer
    // unusable.
    const int number = family->GetFamilyNumber();
    family->DestroyFamily();
    EXPECT_EQ(town.GetFamily(number), nullptr);
    SetNeighborhood(nullptr);
    SetHouseholdServices(nullptr);
}

} // namespace

namespace
{

TEST_F(Town, CharactersComeAndGoWithTheirUserMadeKinds)
{
    Neighbor* made = nullptr;
    ASSERT_EQ(town.AddNewCharacter(&made, false), 0);
    ASSERT_NE(made, nullptr);
    // This location marks the kind as user-made, which DeleteCharacter requires: the catalog
    // neighbor below is refused.
    EXPECT_EQ(made->GetSelector()->mLocation, ObjSelector::kUserMade);
    EXPECT_EQ(town.FindNeighborByGUID(made->GetGUID()), made);

    Neighbor* plain = town.AddNewNeighbor(Kind(1));
    EXPECT_EQ(town.DeleteCharacter(plain), -1) << "not user-made";
    Family* family = town.MakeNewFamily();
    town.AddToFamily(made, family);
    EXPECT_EQ(town.DeleteCharacter(made), -1) << "a household holds it";
    town.RemoveFromFamily(made, false);
    // RemoveFromFamily without the flag leaves the person's link standing, so the household is
    // emptied as well before the deletion that has to succeed.
    family->RemoveAllMembers();
    const short id = made->GetID();
    EXPECT_EQ(town.DeleteCharacter(made), 0);
    EXPECT_EQ(town.FindNeighborByID(id), nullptr);
}

TEST_F(Town, TheHouseholdSummary)
{
    Family* family = town.MakeNewFamily();
    town.MoveIn(family, 6, false);
    Neighborhood::FamilyInfo info;
    EXPECT_EQ(town.GetFamilyInfo(family->GetFamilyNumber(), &info), 1);
    EXPECT_EQ(info.houseNumber, 6);
    EXPECT_EQ(info.netWorth, family->GetNetWorth());
    // An unknown family number is answered with 0.
    EXPECT_EQ(town.GetFamilyInfo(99, &info), 0);
    EXPECT_EQ(town.GetNeighborHouseByIndex(0), 0) << "no houses listed";
    town.GetNeighborHouses() = {3, 8};
    // An index past the end gives the last entry, here 8 for index 5 of two. An empty list gives
    // 0, as checked above.
    EXPECT_EQ(town.GetNeighborHouseByIndex(5), 8);
}

} // namespace
