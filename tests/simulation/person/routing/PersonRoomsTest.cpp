/*
 * Puts persons into two walled rooms of a small lot and checks what entering, leaving, crowding,
 * mess and a change of lot do to them. The tests share one path: a room number is written into the
 * person's data, UpdateCurrentRoom or ChangeCurrentLot acts on it, and the calls it caused are
 * counted in the town's log, which is cleared before each step that counts afresh. The fixture
 * sets the global town layout and neighbor services to its own members, so it clears both before
 * those members go. Tests that need commodity managers install other neighbor services before they
 * add their persons.
 */
#include "simulation/person/autonomy/FBA.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/person/PersonManagers.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/services/NeighborServices.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"
#include "tests/simulation/person/PersonFixture.h"
#include "tools/lot/LotText.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace
{

// Serves as the lot's ID in the layout and, in ArrivingOnALot, as the family's house number, which
// is what makes this lot the home.
constexpr short kLot = 3;
constexpr int kCrowdShy = 0x1100001D;

// Records with the crowd-shy trait.
class Traits : public NeighborServices
{
public:
    // Records are matched by address, so a test must insert the very record its person returns
    // from GetNeighbor. A query for another kind is false even for a listed record.
    bool HasCommodity(const Neighbor* record, int kind) override { return kind == kCrowdShy && shy.count(record) != 0; }
    std::set<const Neighbor*> shy;
};

// Two rooms on a lot of the town, scored by hand, and persons standing in
// them.
class PersonRooms : public persontest::Persons
{
protected:
    // Each wall line gives a level and two corner points. Room 1 covers x 1 to 4 and room 2 x 6 to
    // 9, both y 1 to 3, with a strip one tile wide between them, so they share no wall.
    // ComputeRooms needs the tile data, hence its place after SetTileDataSet.
    PersonRooms()
    {
        SetNeighborServices(&traits);
        std::string error;
        auto data = lottext::Build("lot 12 6\n"
                                   "wall 1 1 1 5 1\nwall 1 1 4 5 4\nwall 1 1 1 1 4\nwall 1 5 1 5 4\n"
                                   "wall 1 6 1 10 1\nwall 1 6 4 10 4\nwall 1 6 1 6 4\nwall 1 10 1 10 4\n",
                                   error);
        // A constructor cannot use the fatal ASSERT macros, so a failed build of the lot is only
        // recorded here, with the parser's message.
        EXPECT_TRUE(data) << error;
        auto lot = std::make_unique<LogicalLot>(kLot, 0.0f, 0.0f, 12.0f, 6.0f);
        lot->SetTileDataSet(data);
        lot->GetRoomManager()->ComputeRooms();
        layout.AddLogicalLot(std::move(lot));
        SetTownLayout(&layout);
        rooms = layout.GetLogicalLotFromID(kLot)->GetRoomManager();
    }
    // This body runs before the members are destroyed, so the globals are cleared while layout and
    // traits still exist.
    ~PersonRooms() override
    {
        SetTownLayout(nullptr);
        SetNeighborServices(nullptr);
    }
    // Lot and room are written before the person is registered. Writing kFieldRoom only states
    // where the person stands; the tests call UpdateCurrentRoom to have the room change handled.
    cXPerson* PersonIn(short record, int room)
    {
        cXPerson* person = AddPerson(record);
        person->SetData(kFieldLotID, kLot);
        person->SetData(kFieldRoom, static_cast<short>(room));
        spawner.RegisterTav(person, false);
        return person;
    }
    int Count(const std::string& call) { return town.log.Count(call); }

    Traits traits;
    LotsLayout layout;
    RoomManager* rooms = nullptr;
};

// The two scores are chosen to give different decoration moodlets, 131 for 120 and 14 for 250. The
// house moodlet 16 goes by the sum of both rooms on entering, 120 + 250 = 370.
TEST_F(PersonRooms, DecorationMoodletsFollowTheRoomsScore)
{
    rooms->GetRoom(static_cast<unsigned char>(1))->mScore = 120.0f;
    rooms->GetRoom(static_cast<unsigned char>(2))->mScore = 250.0f;
    cXPerson* person = PersonIn(7, 1);
    person->UpdateCurrentRoom();
    EXPECT_EQ(person->GetCurrentRoom(), 1);
    EXPECT_EQ(Count("AddMoodlet 131 0"), 1);
    EXPECT_EQ(Count("AddMoodlet 16 10"), 1) << "entering a house scored 370";
    EXPECT_TRUE(rooms->GetRoom(static_cast<unsigned char>(1))->GetOverheadLights());

    town.log.Clear();
    person->SetData(kFieldRoom, 2);
    person->UpdateCurrentRoom();
    EXPECT_EQ(Count("RemoveMoodlet 131"), 1);
    EXPECT_EQ(Count("AddMoodlet 14 0"), 1);
    EXPECT_EQ(Count("AddMoodlet 131 0"), 0);
    EXPECT_EQ(Count("AddMoodlet 16 10"), 0) << "room to room is no entering";
    EXPECT_FALSE(rooms->GetRoom(static_cast<unsigned char>(1))->GetOverheadLights()) << "the last one out";

    // Out of the house: the house's moodlets go.
    town.log.Clear();
    // Room 0 is the outdoors, so this step is both a change of room and a departure from the
    // house, and some moodlets are removed on each account.
    person->SetData(kFieldRoom, 0);
    person->UpdateCurrentRoom();
    // The decoration moodlets go once for the new room's score and once
    // more on leaving.
    EXPECT_EQ(Count("RemoveMoodlet 190"), 1);
    EXPECT_EQ(Count("RemoveMoodlet 172"), 1);
    EXPECT_EQ(Count("RemoveMoodlet 14"), 2);
    EXPECT_EQ(Count("RemoveMoodlet 131"), 2);
    EXPECT_EQ(Count("RemoveMoodlet 40"), 2);
    EXPECT_EQ(Count("RemoveMoodlet 16"), 2) << "the outdoor score is below 80, and leaving";

    // Nothing happens while the room stays the same.
    town.log.Clear();
    // The room field still says 0 and so does the current room, so the call has no change to
    // handle and must not touch the town at all.
    person->UpdateCurrentRoom();
    EXPECT_TRUE(town.log.Calls().empty());

    // The registry's room update moves persons on too (its world answers
    // room 0 everywhere).
    person->SetData(kFieldRoom, 2);
    // Goes back inside first, so that the registry's update has a room to move the person out of.
    // The result 0 comes from the world, not from the 2 in kFieldRoom.
    person->UpdateCurrentRoom();
    registry.UpdateRooms(0);
    EXPECT_EQ(person->GetCurrentRoom(), 0);
}

TEST_F(PersonRooms, FourPeopleCrowdTheCrowdShy)
{
    std::vector<cXPerson*> people;
    for (short id = 11; id <= 14; ++id)
    {
        people.push_back(PersonIn(id, 1));
        people.back()->UpdateCurrentRoom();
    }
    // Two of the four are marked, so a count of 2 below shows that the trait is asked person by
    // person; a test that ignored it would log four calls.
    traits.shy.insert(people[0]->GetNeighbor());
    traits.shy.insert(people[2]->GetNeighbor());
    const Room* room = rooms->GetRoom(static_cast<unsigned char>(1));
    EXPECT_EQ(room->GetPeopleCount(), 4);
    town.log.Clear();
    room->TestForTooManyPeople();
    EXPECT_EQ(Count("AddMoodlet 190 48"), 2);

    town.log.Clear();
    // The person who leaves, and one of the three who stay, never had the trait. The four removals
    // therefore show that taking the moodlet away does not depend on it.
    people[3]->SetData(kFieldRoom, 2);
    people[3]->UpdateCurrentRoom();
    EXPECT_EQ(room->GetPeopleCount(), 3);
    // The one who left, alone in the new room, and the three left behind.
    EXPECT_EQ(Count("RemoveMoodlet 190"), 1 + 3);
}

// Changing lot weighs the room the person stands in for the house moodlet.
TEST_F(PersonRooms, ChangingLotWeighsTheCurrentRoom)
{
    // The moodlet's limit lies at 80: 90 is above it and adds moodlet 16, 79 is just below it and
    // removes it.
    rooms->GetRoom(static_cast<unsigned char>(1))->mScore = 90.0f;
    cXPerson* person = PersonIn(21, 1);
    person->UpdateCurrentRoom();
    town.log.Clear();
    person->ChangeCurrentLot(nullptr, GetLotsLayout().GetLot(kLot));
    EXPECT_EQ(Count("AddMoodlet 16 10"), 1);
    rooms->GetRoom(static_cast<unsigned char>(1))->mScore = 79.0f;
    town.log.Clear();
    // Old and new lot are the same here, and the room is still weighed again.
    person->ChangeCurrentLot(GetLotsLayout().GetLot(kLot), GetLotsLayout().GetLot(kLot));
    EXPECT_EQ(Count("RemoveMoodlet 16"), 1);
    person->ChangeCurrentLot(GetLotsLayout().GetLot(kLot), nullptr);
}

} // namespace

namespace
{

// The dirtiness need counts the room the person stands in afresh: a clean
// room's 100 plus the values of the objects now in it.
TEST_F(PersonRooms, TheDirtinessNeedCountsTheRoomAfresh)
{
    Simulation::InstallPersonNeighborServices();
    Room* room = rooms->GetRoom(static_cast<unsigned char>(1));
    cXObject* mess = Add();
    mess->SetData(kFieldDirtiness, -30);
    Stand(mess, 2, 2);
    // The sum is a stored value from the last count. Putting an object down does not change it,
    // which is why the need has to recount.
    ASSERT_EQ(room->mObjectValueSum, 0) << "counted before the mess was there";
    cXPerson* person = PersonIn(31, 1);
    Simulation::CommodityManager* commodities = Simulation::GetCommodityManager(person->GetNeighbor());
    ASSERT_NE(commodities, nullptr);
    commodities->AddCommodity(Simulation::kMotiveRoom);

    const struct
    {
        const char* name;
        int room;
        float need;
    } cases[] = {
        {"in the room with the mess", 1, 70.0f},
        {"in the empty room", 2, 100.0f},
        {"outside", 0, 100.0f},
    };
    for (const auto& c : cases)
    {
        person->SetData(kFieldRoom, static_cast<short>(c.room));
        person->UpdateCurrentRoom();
        // Set to a value no case expects. Two cases in a row expect 100, so without this a call
        // that did nothing would pass the second of them.
        commodities->SetCommodity(Simulation::kMotiveRoom, -100.0f);
        person->GetFBA().ComputeDirtinessNeed();
        EXPECT_EQ(commodities->GetCommodity(Simulation::kMotiveRoom), c.need) << c.name;
    }
    // Working out the need in room 2 and outdoors leaves room 1's stored sum as the first case
    // counted it.
    EXPECT_EQ(room->mObjectValueSum, -30);
}

// Recount after recount the room finds its objects wherever they now stand:
// on a tile it counted empty, gone to the other room, back, and beside a
// second one.
TEST_F(PersonRooms, EachRecountFindsTheObjectsWhereTheyNowStand)
{
    Simulation::InstallPersonNeighborServices();
    Room* room = rooms->GetRoom(static_cast<unsigned char>(1));
    cXPerson* person = PersonIn(32, 1);
    person->UpdateCurrentRoom();
    Simulation::CommodityManager* commodities = Simulation::GetCommodityManager(person->GetNeighbor());
    ASSERT_NE(commodities, nullptr);
    commodities->AddCommodity(Simulation::kMotiveRoom);
    cXObject* mess = Add();
    mess->SetData(kFieldDirtiness, -30);
    cXObject* other = nullptr;
    // Picked up from where it stands, then put down.
    const auto move = [](cXObject* object, int x, int y) {
        // The object is taken out of where it stands before Stand puts it on its new tile.
        object->HierSever();
        Stand(object, x, y);
    };
    // The steps run in order and build on one another. With the mess at -30, the second object's
    // -5 makes -35; the mess at -50 then makes -55, which leaves a need of 45.
    const struct
    {
        const char* name;
        std::function<void()> change;
        int sum;
    } steps[] = {
        {"nothing in the room yet", [] {}, 0},
        {"the mess put down", [&] { Stand(mess, 2, 2); }, -30},
        {"moved to a tile counted empty", [&] { move(mess, 4, 3); }, -30},
        {"carried to the other room", [&] { move(mess, 7, 2); }, 0},
        {"back", [&] { move(mess, 3, 1); }, -30},
        {"a second one beside it",
         [&] {
             other = Add();
             other->SetData(kFieldDirtiness, -5);
             Stand(other, 1, 2);
         },
         -35},
        {"the first one dirtier where it stands", [&] { mess->SetData(kFieldDirtiness, -50); }, -55},
    };
    for (const auto& step : steps)
    {
        step.change();
        // The person stays in room 1 throughout, so this call is what makes that room recount. The
        // room is not told of the change beforehand.
        person->GetFBA().ComputeDirtinessNeed();
        EXPECT_EQ(room->mObjectValueSum, step.sum) << step.name;
        EXPECT_EQ(commodities->GetCommodity(Simulation::kMotiveRoom), 100.0f + static_cast<float>(step.sum))
            << step.name;
    }
}

// Arriving on a lot: the away-from-home flag, the emptied commodity and the
// view of a community lot, for whom each is meant.
TEST_F(PersonRooms, ArrivingOnALot)
{
    // Records with commodity managers, and the town's lots as the persons'.
    Simulation::InstallPersonNeighborServices();
    SetLotsLayout(&layout);
    constexpr int kAwayLot = 9;
    const auto kind = static_cast<Simulation::CommodityKind>(cXPerson::kLotChangeCommodity);
    // The expected values tell written from kept. The flag starts at 7, so 1 means away, 0 home
    // and 7 untouched; the commodity starts at 50, so -100 means emptied. Community types 2 and 15
    // add moodlet 15, the other types listed remove it.
    const struct
    {
        const char* name;
        bool home;
        short service;
        bool baby;
        int community;
        short away;
        float commodity;
        const char* view;
        bool again = false; // from the lot it is on, as a load registers it
    } cases[] = {
        {"a visitor", false, 0, false, 0, 1, -100.0f, "RemoveMoodlet 15"},
        {"at home", true, 0, false, 0, 0, -100.0f, "RemoveMoodlet 15"},
        {"a service person keeps its flag", false, 3, false, 0, 7, -100.0f, "RemoveMoodlet 15"},
        {"a baby keeps its commodity", false, 0, true, 0, 1, 50.0f, "RemoveMoodlet 15"},
        {"a park", false, 0, false, 2, 1, -100.0f, "AddMoodlet 15 10"},
        {"a beach", false, 0, false, 15, 1, -100.0f, "AddMoodlet 15 10"},
        {"a shop", false, 0, false, 3, 1, -100.0f, "RemoveMoodlet 15"},
        {"registered again where it stands keeps its saved flag", false, 0, false, 0, 7, 50.0f, "RemoveMoodlet 15",
         true},
    };
    FamilyImpl family(4);
    family.SetHouseNumber(kLot);
    short id = 60;
    for (const auto& c : cases)
    {
        // Each case takes a new person, records 60 to 67, so no flag or commodity carries over
        // from the case before.
        cXPerson* person = PersonIn(id++, 1);
        Neighbor* record = person->GetNeighbor();
        record->SetFamily(&family);
        record->SetNeighborPersonData(Neighbor::kTavTypeIndex, c.baby ? Neighbor::kBaby : Neighbor::kAdult);
        record->SetNeighborPersonData(Neighbor::kServiceType, c.service);
        Simulation::CommodityManager* commodities = person->GetCommodityManager();
        ASSERT_NE(commodities, nullptr);
        commodities->AddCommodity(kind);
        commodities->SetCommodity(kind, 50.0f);
        person->SetPersonData(cXPerson::kAwayFromHomeEntry, 7);
        AbstractLot* to = GetLotsLayout().GetLot(c.home ? kLot : kAwayLot);
        to->SetCommunityLotType(c.community);
        town.log.Clear();
        // With again set, the old lot equals the new one, and neither the flag nor the commodity
        // may change.
        person->ChangeCurrentLot(c.again ? to : nullptr, to);
        EXPECT_EQ(person->GetPersonData(cXPerson::kAwayFromHomeEntry), c.away) << c.name;
        EXPECT_EQ(commodities->GetCommodity(kind), c.commodity) << c.name;
        EXPECT_EQ(Count(c.view), 1) << c.name;
        EXPECT_EQ(person->GetData(kFieldLotID), to->GetLogicalLotID()) << c.name;
        // Leaving for no lot clears the lot ID but keeps the lot just left in kFieldLeftLotID.
        person->ChangeCurrentLot(to, nullptr);
        EXPECT_EQ(person->GetData(kFieldLotID), 0) << c.name;
        EXPECT_EQ(person->GetData(cXPerson::kFieldLeftLotID), to->GetLogicalLotID()) << c.name;
        to->SetCommunityLotType(0);
        // The family is local to this test, so no record may keep a pointer to it.
        record->SetFamily(nullptr);
    }
    // The fixture's destructor does not reset the persons' lots, so it is done here, before layout
    // goes.
    SetLotsLayout(nullptr);
    SetNeighborServices(&traits);
}

} // namespace
