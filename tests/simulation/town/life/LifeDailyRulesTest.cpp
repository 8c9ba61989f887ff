// Curfew, visits, sight, drinking alone, lifetime happiness, counters and
// flammability of a person record.
#include "simulation/town/services/NeighborServices.h"
#include "tests/simulation/town/LifeFixture.h"

namespace lifetest
{
namespace
{

// Adds a helper for persons away from home, as the curfew and visit rules compare the lot a person
// stands on with the home lot.
class DailyRulesTest : public Life
{
protected:
    // A live person whose home is lot 1, standing on `lot`.
    cXObject* Out(Neighbor* record, int lot)
    {
        cXObject* person = Live(record);
        life.homeLot[person] = 1;
        life.currentLot[person] = lot;
        return person;
    }
};

// The warning and the violation are separate answers. At 23:00 a teen gets both, at 05:59 a child
// is in violation without a warning, and the minute of the limit itself, 22:30, does not warn yet.
TEST_F(DailyRulesTest, CurfewHoursOfChildrenAndTeens)
{
    Neighbor* child = Person(kChildStart);
    Neighbor* teen = Person(kTeenStart);
    Neighbor* adult = Person(kAdultStart);
    // All three stand on lot 2 while their home is lot 1. The adult is out as well, which shows
    // that age exempts and not place.
    for (Neighbor* record : {child, teen, adult})
        Out(record, 2);
    struct Case
    {
        const char* name;
        Neighbor* record;
        int hour;
        int minute;
        bool aboutTo;
        bool violating;
    };
    const Case cases[] = {
        {"teen at 22:45", teen, 22, 45, true, false},  {"teen at 22:30", teen, 22, 30, false, false},
        {"teen at 23:00", teen, 23, 0, true, true},    {"child at 05:59", child, 5, 59, false, true},
        {"child at 06:00", child, 6, 0, false, false}, {"child at 21:31", child, 21, 31, true, false},
        {"child at 23:50", child, 23, 50, true, true}, {"adult at 02:00", adult, 2, 0, false, false},
    };
    for (const Case& c : cases)
    {
        // Only the hour and the minute are set, straight into the simulator's globals, which take
        // shorts.
        simulator.SetGlobal(cSimulator::kGlobalHour, static_cast<short>(c.hour));
        simulator.SetGlobal(cSimulator::kGlobalMinute, static_cast<short>(c.minute));
        EXPECT_EQ(c.record->IsAboutToViolateCurfew(), c.aboutTo) << c.name;
        EXPECT_EQ(c.record->IsViolatingCurfew(0), c.violating) << c.name;
        // Lot 1 is the home lot given by Out, so asking about it must give no violation at any of
        // these hours.
        EXPECT_FALSE(c.record->IsViolatingCurfew(1)) << c.name << ": at home";
    }
}

// Follows one teen through a night: a notice at the first violation, then checks at least half an
// hour apart until one of them catches the teen, who is sent home with both curfew fields reset.
TEST_F(DailyRulesTest, TheFirstViolationOnlyNotifiesThenChancesOfBeingCaughtGrow)
{
    Neighbor* teen = Person(kTeenStart);
    cXObject* person = Out(teen, 2);
    SetClock(1, 23, 0);
    teen->ApplyCurfew();
    EXPECT_EQ(life.calls, std::vector<std::string>{"Notification 22 CS1_Curfew_Message_Teen_Description"});
    // The time is packed with the hour above the low byte: 23:00 is 23 * 256 + 0 = 5888.
    EXPECT_EQ(teen->GetNeighborPersonData(Neighbor::kCurfewFirstBroken), 23 * 256);
    SetClock(1, 23, 20);
    teen->ApplyCurfew();
    EXPECT_EQ(life.calls.size(), 1u) << "checked at most every half hour";

    // Being caught is a matter of chance, so the clock moves on until it happens. Steps of 30
    // minutes make every call due for a check, and values above 59 run past midnight: 80 means
    // 00:20. The upper bound ends the loop if no check succeeds, and the assertion after it then
    // fails.
    int minutes = 20;
    while (life.Calls("Teleport").empty() && minutes < 7 * 60)
    {
        minutes += 30;
        SetClock(1, 23, minutes);
        teen->ApplyCurfew();
    }
    ASSERT_EQ(life.Calls("Teleport"), std::vector<std::string>{"Teleport " + std::to_string(person->GetID()) + " 10 3"})
        << "to the home lot's mailbox";
    EXPECT_EQ(life.Calls("TutorialWindow").back(), "TutorialWindow CS1_Curfew_Message_Teen_Busted 0");
    // Both fields go back to 0, so a later violation would start again with a notice.
    EXPECT_EQ(teen->GetNeighborPersonData(Neighbor::kCurfewFirstBroken), 0);
    EXPECT_EQ(teen->GetNeighborPersonData(Neighbor::kCurfewLastCheck), 0);

    life.calls.clear();
    life.currentLot[person] = 1;
    teen->ApplyCurfew();
    EXPECT_TRUE(life.calls.empty()) << "nothing happens at home";
    SetClock(2, 12, 0);
    // Any value other than 0 will do here, as it only stands for a violation left over from the
    // night.
    teen->SetNeighborPersonData(Neighbor::kCurfewFirstBroken, 5);
    teen->ApplyCurfew();
    EXPECT_EQ(teen->GetNeighborPersonData(Neighbor::kCurfewFirstBroken), 0) << "the day clears the record";
}

// A first violation at exactly midnight is kept like any other: notified
// once, and the half-hour checks count from it.
TEST_F(DailyRulesTest, AFirstViolationAtMidnightIsKept)
{
    Neighbor* child = Person(kChildStart);
    Out(child, 2);
    SetClock(1, 0, 0);
    child->ApplyCurfew();
    // A second call in the same minute must not notify again.
    child->ApplyCurfew();
    EXPECT_EQ(life.Calls("Notification").size(), 1u);
    // Packed like other times, midnight would be 0 * 256 + 0 = 0, which is also the value for no
    // violation. It therefore has to be stored as something else.
    EXPECT_NE(child->GetNeighborPersonData(Neighbor::kCurfewFirstBroken), 0);
    SetClock(1, 0, 20);
    child->ApplyCurfew();
    EXPECT_EQ(life.calls.size(), 1u) << "twenty minutes after midnight is no check yet";
    int minutes = 20;
    // The last value tried is 320 minutes, or 05:20, which is still before a child's curfew ends
    // at 06:00.
    while (life.Calls("Teleport").empty() && minutes < 5 * 60)
    {
        minutes += 30;
        SetClock(1, 0, minutes);
        child->ApplyCurfew();
    }
    EXPECT_EQ(life.Calls("Teleport").size(), 1u) << "caught before the night is over";
    EXPECT_EQ(life.Calls("Notification").size(), 1u);
}

// Positions count sixteen to a unit, so a dx of 96 is exactly six units and 97 is just too far.
// Room 0 is outdoors. Indoors the room decides: at 32, only two units away, a person in another
// room stays unseen.
TEST_F(DailyRulesTest, SightReachesSixUnitsOutdoorsAndStaysInTheRoomIndoors)
{
    Neighbor* viewer = Person(kAdultStart);
    cXObject* eyes = Live(viewer, 160, 160);
    Neighbor* other = Person(kAdultStart);
    struct Case
    {
        const char* name;
        int dx;
        int room;
        int otherRoom;
        bool expected;
    };
    const Case cases[] = {
        {"exactly six units outdoors", 96, 0, 0, true},
        {"a sixteenth further", 97, 0, 0, false},
        {"same room indoors", 32, 3, 3, true},
        {"another room", 32, 3, 4, false},
    };
    for (const Case& c : cases)
    {
        cXObject* seen = Live(other, 160 + c.dx, 160);
        life.room[eyes] = c.room;
        life.room[seen] = c.otherRoom;
        // Both are put on lot 5, the viewer through the fixture's map and the other through its
        // data field, so that a difference of lots cannot decide the result.
        life.currentLot[eyes] = 5;
        seen->SetData(kFieldLotID, 5);
        EXPECT_EQ(viewer->CanSeeObject(seen), c.expected) << c.name;
        EXPECT_EQ(viewer->CanSeeTav(other), c.expected) << c.name;
    }
    EXPECT_FALSE(viewer->CanSeeObject(nullptr));
    EXPECT_FALSE(other->CanSeeTav(nullptr));
}

// The guest lives on lot 1 and stands on lot 4, which is the host's home. The same guest counts as
// a visitor or not depending on the restricted lot status.
TEST_F(DailyRulesTest, VisitorsAndTheirHosts)
{
    Neighbor* guest = Person(kAdultStart);
    Neighbor* host = Person(kAdultStart);
    cXObject* visiting = Out(guest, 4);
    cXObject* home = Live(host);
    life.homeLot[home] = 4;
    guest->RestrictToLot(4, 1);
    EXPECT_FALSE(guest->IsAVisitor()) << "an active service person";
    guest->SetRestrictedLotStatus(3);
    EXPECT_TRUE(guest->IsAVisitorToLot(4));
    EXPECT_FALSE(guest->IsAVisitorToLot(5));
    EXPECT_TRUE(guest->IsVisitingAtTargetHome(host));
    EXPECT_FALSE(host->IsVisitingAtTargetHome(guest));
    // Counted over the whole test: restricting to the lot and then changing the status may switch
    // the restriction on only once between them.
    EXPECT_EQ(life.Count("SetRestricted " + std::to_string(visiting->GetID()) + " on"), 1);
}

// Four marriages give a single report of kind 0. The surfing totals are 4999, 5000 and 5020: the
// first reports nothing, and the two from 5000 upwards report each time.
TEST_F(DailyRulesTest, CountersAndHappinessFeedTheTownProgression)
{
    Neighbor* player = Person(kAdultStart);
    Family* home = Household({player});
    households.controlled = home->GetFamilyNumber();
    for (int i = 0; i < 4; ++i)
        player->IncreaseNbTimeMarried();
    EXPECT_EQ(player->GetNbTimeMarried(), 4);
    player->AddKiteSurfMilage(4999);
    player->AddKiteSurfMilage(1);
    player->AddKiteSurfMilage(20);
    EXPECT_EQ(life.Calls("TownProgression"),
              (std::vector<std::string>{"TownProgression 0", "TownProgression 2", "TownProgression 2"}));

    life.calls.clear();
    households.selected = player;
    player->SetLifetimeHappinessScore(600.0f);
    player->SetLifetimeHappinessScore(700.0f);
    player->SetLifetimeHappinessScore(100000.0f);
    // Three scores leave just these two calls, in this order. An exact comparison shows that
    // nothing is repeated and no reward is announced.
    EXPECT_EQ(life.calls, (std::vector<std::string>{"Tutorial 2 Tutorial_LifetimeHappiness", "TownProgression 1"}))
        << "the tutorial shows once and no reward is in reach";
    EXPECT_EQ(player->GetLifetimeHappinessScore(), 100000.0f);
    home->RemoveAllMembers();
}

// Each case after the first differs from the burning adult in one respect: age, service type or
// pregnancy. Any one of them is enough to rule out burning.
TEST_F(DailyRulesTest, WhoMayBurn)
{
    struct Case
    {
        const char* name;
        int days;
        short service;
        short pregnant;
        bool burns;
    };
    const Case cases[] = {
        {"adult", kAdultStart, 0, 0, true},
        {"child", kChildStart, 0, 0, false},
        {"service person", kAdultStart, 2, 0, false},
        {"pregnant", kAdultStart, 0, 1, false},
    };
    for (const Case& c : cases)
    {
        Neighbor* record = Person(c.days, true);
        cXObject* person = Live(record);
        // Set alight before the reset, so that the reset must also put out a person who may not
        // burn, and must leave the adult burning.
        person->SetIsBurning(true);
        record->SetNeighborPersonData(Neighbor::kPregnant, c.pregnant);
        record->SetServiceNPCType(c.service);
        record->ResetFlammability();
        EXPECT_EQ(person->CanBurn(), c.burns) << c.name;
        EXPECT_EQ(person->IsBurning(), c.burns) << c.name;
    }
}

} // namespace
} // namespace lifetest
