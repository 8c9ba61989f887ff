/*
 * Takes persons through creation, loading, birth, dialog answers, the daily refresh of
 * opportunities and deletion, and checks what each leaves behind in the registry, the town, the
 * record and the display services. The fixture holds the registry, town, simulator, world and
 * catalog. Recording services are installed through global setters, and the tests count lines in
 * their logs. Those services are locals of the test, so the setters get null before the test
 * returns. Records made by hand move into the fixture's list at the end and so outlive the test
 * body.
 */
#include "simulation/base/tree/RandomUtil.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/person/person/PartyEvent.h"
#include "simulation/person/person/PersonScreens.h"
#include "simulation/person/presentation/HeadlessAnimator.h"
#include "simulation/person/routing/TransportationMgr.h"
#include "simulation/person/services/PersonShellServices.h"
#include "simulation/town/household/FamilyImpl.h"
#include "tests/simulation/person/PersonFixture.h"
#include "tests/support/RecordingUpperLeft.h"

#include <memory>
#include <string>
#include <vector>

using persontest::Persons;

namespace
{

// Looks the id up in the registry's kill queue. This tells that a removal has been asked for while
// the person itself can still be inspected.
bool Queued(const ObjectModule& registry, short id)
{
    for (short queued : registry.GetKillQueue())
        if (queued == id)
            return true;
    return false;
}

} // namespace

TEST_F(Persons, LoadingRemovesPlaceholdersAndGhostsOnly)
{
    PersonShellServices shell;
    shell.SetDisplay(true);
    SetPersonShellServices(&shell);
    // Removal and drawing are decided separately: the placeholder is queued yet drawn, the dying
    // person is kept yet not drawn, and the ghost is both queued and undrawn.
    const struct
    {
        const char* name;
        bool placeholder;
        bool ghost;
        bool dying;
        bool removed;
        const char* draw;
    } cases[] = {
        {"plain", false, false, false, false, "DrawTav on"},
        {"placeholder", true, false, false, true, "DrawTav on"},
        {"ghost", false, true, false, true, "DrawTav off"},
        {"dying", false, false, true, false, "DrawTav off"},
    };
    short recordId = 40;
    for (const auto& c : cases)
    {
        cXPerson* person = nullptr;
        if (c.placeholder)
        {
            // Being a placeholder comes from the kind the person is constructed with, not from a
            // flag on its record, so this row can't use AddPerson and goes through construction,
            // registration and Initialize by hand.
            person = dynamic_cast<cXPerson*>(registry.ConstructObject(Kind(ObjectFolder::kPlaceholderGUID), nullptr));
            ASSERT_NE(person, nullptr) << c.name;
            registry.AddObject(person, 0);
            person->Initialize();
        }
        else
            person = AddPerson(recordId++);
        if (c.ghost)
            person->GetNeighbor()->SetIsGhost(true);
        if (c.dying)
            person->GetNeighbor()->SetNeighborPersonData(cXPerson::kRecordDyingEntry, 1);
        // Setting a person up may write to these logs too; emptying them here leaves only what
        // PostLoad does.
        shell.log.Clear();
        HeadlessOf(person)->log.Clear();
        person->PostLoad(0, 0);
        EXPECT_EQ(Queued(registry, person->GetID()), c.removed) << c.name;
        EXPECT_EQ(person->GetCurrentRoom(), cXPerson::kNoRoomKnown) << c.name;
        EXPECT_EQ(shell.log.Count(c.draw), 1) << c.name;
        // Only a person drawn again starts its idle afresh.
        EXPECT_EQ(HeadlessOf(person)->log.Count("SetIdleInitialized off"), std::string(c.draw) == "DrawTav on")
            << c.name;
    }
    // The flush comes before the shell is taken out, because a person's deletion still calls on
    // the shell services.
    registry.KillQueueFlush();
    SetPersonShellServices(nullptr);
}

TEST_F(Persons, DeletionTellsTheScreenAndTheConversation)
{
    PersonShellServices shell;
    SetPersonShellServices(&shell);
    RecordingUpperLeft upperLeft;
    InGameActionScreens screens;
    // The deletion reaches the recorder through the globally installed screens, so both links have
    // to stand before the person is killed.
    screens.SetAction(&upperLeft);
    SetInGameActionScreens(&screens);
    cXPerson* person = AddPerson(95);
    person->AddRelatedActiveOpportunity(3);
    registry.KillObject(person->GetID());
    EXPECT_EQ(upperLeft.log.Count("NotifyTavDeletion"), 1);
    EXPECT_EQ(shell.log.Count("LeaveConversation"), 1);
    SetInGameActionScreens(nullptr);
    SetPersonShellServices(nullptr);
}

TEST_F(Persons, OpportunitiesAreRefreshedOnceAGameDayFromTheNextMidnight)
{
    // The manager has to exist before the person, because adding the person already books its
    // opportunity alarm.
    AlarmManager alarms;
    constexpr int kDay = GameTime::SecondsInADay;
    // This is 1000 seconds into day 3, so the first midnight ahead is 4 * kDay.
    simulator.SetGameTime(GameTime(3 * kDay + 1000));
    cXPerson* person = AddPerson(96);
    // The first refresh comes from adding the person, before any alarm has fired; later counts
    // build on this 1.
    EXPECT_EQ(town.log.Count("UpdateOpportunities"), 1);
    ASSERT_NE(person->GetOpportunityAlarm(), kInvalidAlarmId);
    // Days already past bring nothing.
    alarms.UpdateAlarmManager();
    EXPECT_EQ(town.log.Count("UpdateOpportunities"), 1);
    for (int day = 4; day <= 5; ++day)
    {
        // One second before midnight the count must not have moved, and at midnight it grows by
        // one. For day 4 it is 1 and then 2, for day 5 it is 2 and then 3, which also shows that
        // the alarm repeats.
        simulator.SetGameTime(GameTime(day * kDay - 1));
        alarms.UpdateAlarmManager();
        EXPECT_EQ(town.log.Count("UpdateOpportunities"), day - 3) << day;
        simulator.SetGameTime(GameTime(day * kDay));
        alarms.UpdateAlarmManager();
        EXPECT_EQ(town.log.Count("UpdateOpportunities"), day - 2) << day;
    }
    registry.KillObject(person->GetID());
    // Deletion withdraws the repeating alarm; left in place, it would come due for a person that
    // no longer exists.
    EXPECT_EQ(alarms.GetAlarmCount(), 0);
}

TEST_F(Persons, JustBorn)
{
    simulator.SetGlobal(cSimulator::kGlobalYear, 5);
    simulator.SetGlobal(cSimulator::kGlobalMonth, 3);
    simulator.SetGlobal(cSimulator::kGlobalDay, 9);
    simulator.SetGlobal(cSimulator::kGlobalHour, 14);
    simulator.SetGlobal(cSimulator::kGlobalMinute, 41);
    // These two stages are born at the present moment, so their creation fields copy the
    // simulator's clock. The stage is also added to the record id, which gives each person a
    // record of its own.
    for (short stage : {Neighbor::kBaby, Neighbor::kTavBuddy})
    {
        cXPerson* person = AddPerson(static_cast<short>(50 + stage));
        person->GetNeighbor()->SetNeighborPersonData(Neighbor::kTavTypeIndex, stage);
        person->JustBorn();
        EXPECT_EQ(person->GetData(kFieldCreatedYear), 5) << stage;
        EXPECT_EQ(person->GetData(kFieldCreatedMonth), 3) << stage;
        EXPECT_EQ(person->GetData(kFieldCreatedDay), 9) << stage;
        EXPECT_EQ(person->GetData(kFieldCreated24), 14) << stage;
        EXPECT_EQ(person->GetData(kFieldCreated21), 41) << stage;
    }
    // Others draw their birthday from the program's generator.
    cXPerson* adult = AddPerson(60);
    adult->GetNeighbor()->SetNeighborPersonData(Neighbor::kTavTypeIndex, Neighbor::kAdult);
    SeedRand(7);
    // A braced list is evaluated from left to right, so draws[0] is the first number after the
    // seed. Seeding again with 7 makes JustBorn meet the same four numbers, and the checks below
    // therefore fix the order of its draws as well as their ranges.
    const int draws[4] = {Rand(), Rand(), Rand(), Rand()};
    SeedRand(7);
    adult->JustBorn();
    // Month and day count from 1, the other two fields from 0. A draw of 30 would give month 30 %
    // 12 + 1 = 7, or day 30 % 28 + 1 = 3. Stopping at 28 keeps the day valid in every month.
    EXPECT_EQ(adult->GetData(kFieldCreatedMonth), draws[0] % 12 + 1);
    EXPECT_EQ(adult->GetData(kFieldCreatedDay), draws[1] % 28 + 1);
    EXPECT_EQ(adult->GetData(kFieldCreated24), draws[2] % 24);
    EXPECT_EQ(adult->GetData(kFieldCreated21), draws[3] % 60);
    // The generator is shared by the whole program; reseeding keeps later tests from carrying on
    // this sequence.
    SeedRand(1);
}

TEST_F(Persons, DialogAnswers)
{
    // An answer of -1 leaves the dialog pending, and a type that isn't handled, such as 7, keeps
    // its answer. A school or go-home answer is used up even when the town hears nothing of it, as
    // going home with answer 0 shows.
    const struct
    {
        int type;
        int answer;
        const char* call;
        bool cleared;
        bool teleports;
    } cases[] = {
        {cXPerson::kDialogSchool, 0, "ContinueInSchool", true, false},
        {cXPerson::kDialogSchool, 1, "GraduateFromSchool", true, false},
        {cXPerson::kDialogSchool, -1, nullptr, false, false},
        {cXPerson::kDialogGoHome, 0, nullptr, true, false},
        {7, 1, nullptr, false, false},
        {cXPerson::kDialogGoHome, 1, nullptr, true, true}, // last: the teleport's request stays
    };
    cXPerson* person = AddPerson(61);
    // Locations count sixteenths of a tile, and the added 8 is half a tile: x is 88, or 5.5 tiles,
    // and y is 152, or 9.5 tiles. With y first, the teleport position expected below is 9.5, 5.5.
    person->SetLocation(FTilePt{5 * 16 + 8, 9 * 16 + 8});
    for (const auto& c : cases)
    {
        town.log.Clear();
        person->SetDialogType(c.type);
        person->SetDialogValue(c.answer);
        person->ProcessDialogValue();
        EXPECT_EQ(town.log.Calls().size(), c.call ? 1u : 0u) << c.type << " " << c.answer;
        if (c.call)
        {
            EXPECT_EQ(town.log.Count(c.call), 1);
        }
        // A cleared dialog is no longer pending under its type.
        EXPECT_EQ(person->GetDialogValue(c.type) == -1 && c.answer != -1, c.cleared) << c.type << " " << c.answer;
        // Home from where the person stands: the position goes y first and
        // is swapped back, within its room.
        const cXPerson::TeleportData& teleport = person->GetTeleportData();
        EXPECT_EQ(teleport.swapAxes && teleport.stayInRoom && !teleport.reset && !teleport.connectedWithPortal &&
                      teleport.position.x == 9.5f && teleport.position.y == 5.5f,
                  c.teleports)
            << c.type << " " << c.answer;
        // Rows that clear nothing would otherwise leave their dialog to the next row.
        person->SetDialogType(0);
        person->SetDialogValue(-1);
    }
}

TEST_F(Persons, ResetForgetsTheIdleLoop)
{
    cXPerson* person = AddPerson(62);
    // Reset has to leave the count at the unset marker, so that idling begins from scratch
    // afterwards.
    person->Reset(false);
    EXPECT_EQ(person->GetIdleLoopCount(), cXPerson::kIdleLoopUnset);
}

TEST_F(Persons, DeletionHandsTheRecordOnOnlyInAuthorMode)
{
    for (bool author : {false, true})
    {
        world.author = author;
        const short recordId = author ? 91 : 90;
        cXPerson* first = AddPerson(recordId);
        auto* second = dynamic_cast<cXPerson*>(Make(regtest::kVisitor));
        ASSERT_NE(second, nullptr);
        registry.AddObject(second, 0);
        // Two persons now carry the same record id, but the record points to one person at a time.
        // After both are set up it still points to the first.
        second->SetPersonData(cXPerson::kRecordIdEntry, recordId);
        second->Initialize();
        first->PostInit();
        second->PostInit();
        Neighbor* record = town.FindNeighbor(recordId);
        ASSERT_EQ(record->GetPerson(), first);
        registry.KillObject(first->GetID());
        // In author mode the surviving person takes the record over. Otherwise the record is left
        // without a person, although the second one still carries its id.
        EXPECT_EQ(record->GetPerson(), author ? second : nullptr) << author;
        registry.KillObject(second->GetID());
        EXPECT_EQ(record->GetPerson(), nullptr) << author;
    }
    world.author = false;
}

TEST(PersonRandom, DrawsAndTraits)
{
    SeedRand(3);
    for (int i = 0; i < 1000; ++i)
    {
        const float draw = Simulation::RandomUtil::RandomFloat();
        EXPECT_GE(draw, 0.0f);
        EXPECT_LE(draw, 1.0f);
    }
    SeedRand(3);
    const int raw = Rand();
    SeedRand(3);
    // The float is the next Rand divided by 32767, so a draw of 0 gives 0.0 and a draw of 32767
    // gives 1.0. That is why both bounds above are inclusive.
    EXPECT_FLOAT_EQ(Simulation::RandomUtil::RandomFloat(), static_cast<float>(raw) / 32767.0f);
    SeedRand(1);
}

// What a person's going does to the town depends on whether the world goes
// on: deleted in play, its record leaves its household and the town, and the
// kind of a user-made person leaves the catalogue; with every object between
// two worlds the town keeps all of it for the next world or its save.
TEST_F(Persons, APersonGoneInPlayTakesItsRecordOutOfTheTown)
{
    FamilyImpl family(7);
    const struct
    {
        const char* name;
        bool inPlay;
        bool household;
        bool userMade;
        int removals; // RemoveNeighbor, and DeleteNeighbor as the person is destroyed
        int leaves;   // RemoveFromFamily
    } cases[] = {
        {"in play", true, true, false, 1, 1},
        {"in play, without a household", true, false, false, 1, 0},
        {"in play, user-made", true, true, true, 1, 1},
        {"between worlds", false, true, false, 0, 0},
        {"between worlds, user-made", false, true, true, 0, 0},
    };
    short id = 120;
    for (const auto& c : cases)
    {
        // A user-made row gets a kind of its own, since deletion in play takes that kind out of
        // the folder; the other rows can share the visitor kind.
        ObjSelector* kind = c.userMade ? catalog.folder.CreateNewUserSelector(false) : Kind(regtest::kVisitor);
        ASSERT_NE(kind, nullptr) << c.name;
        // The GUID is copied beforehand, because the kind may be gone by the time the folder is
        // searched for it.
        const unsigned int guid = kind->GetGUID();
        auto record = std::make_unique<Neighbor>(id, kind);
        record->SetFamily(c.household ? &family : nullptr);
        town.AddNeighbor(record.get());
        auto* person = dynamic_cast<cXPerson*>(registry.ConstructObject(kind, nullptr));
        ASSERT_NE(person, nullptr) << c.name;
        ASSERT_NE(registry.AddObject(person, 0), 0) << c.name;
        // Initialize ties the person to the record through this id, so it must be set first.
        // Counting up gives each row a separate record.
        person->SetPersonData(cXPerson::kRecordIdEntry, id++);
        person->Initialize();
        Simulation::PartyEvent party;
        // The record is both organiser and guest, so the checks below cover both kinds of link.
        // Unlike the town's record, these go in play and between worlds alike.
        party.SetOrganizer(record.get());
        party.AddGuest(record.get());
        person->SetPartyEvent(&party);
        town.log.Clear();
        if (c.inPlay)
            registry.KillObject(person->GetID());
        else
            registry.KillAllObjects();
        EXPECT_EQ(town.log.Count("RemoveNeighbor"), c.removals) << c.name;
        EXPECT_EQ(town.log.Count("DeleteNeighbor"), c.removals) << c.name;
        EXPECT_EQ(town.log.Count("RemoveFromFamily"), c.leaves) << c.name;
        EXPECT_FALSE(party.HasOrganizer()) << c.name;
        EXPECT_TRUE(party.GetGuests().empty()) << c.name;
        EXPECT_EQ(record->GetPerson(), nullptr) << c.name;
        if (c.userMade)
        {
            EXPECT_EQ(catalog.folder.GetSelectorByGUID(static_cast<int>(guid)) == nullptr, c.inPlay) << c.name;
            // Between worlds the kind stays in the catalogue, so the row has to remove it itself.
            if (!c.inPlay)
                catalog.folder.RemoveSelector(kind, false);
        }
        // The family is a local of this test while the record lives on in the fixture, so the link
        // is cut before the family goes.
        record->SetFamily(nullptr);
        records.push_back(std::move(record));
    }
}

namespace
{

// Notes which instance each display call was about.
class Display : public PersonShellServices
{
public:
    bool HasHouseLevel() override { return house; }
    ITavInstance* AllocTavInstance(cXPerson*, int) override { return instance; }
    // Only the main instance can have a shadow, and only while the test switches it on; for every
    // other pointer the answer is null.
    ITavInstance* GetShadow(ITavInstance* of) override { return of == instance && withShadow ? shadow : nullptr; }
    void AttachObject(ITavInstance* at) override { Note("attach", at); }
    void InsertInstance(ITavInstance* at) override { Note("insert", at); }
    void AddInstanceFlags(ITavInstance* at, unsigned int flags) override
    {
        Note(flags == cXPerson::kShadowInstanceFlag ? "shadow flag" : "other flag", at);
    }
    void RegisterThisSideFn(ITavInstance* at, unsigned int registered, ThisSideFn fn) override
    {
        Note("side", at);
        // Each registration overwrites the one before. The shadow registers first and the instance
        // last, so the context and callbacks kept here are the instance's.
        context = registered;
        side = fn;
    }
    void RegisterHiddenFn(ITavInstance* at, unsigned int, HiddenFn fn) override
    {
        Note("hidden", at);
        hidden = fn;
    }
    void ThisSide(cXPerson*, bool, short& location, short& group) override
    {
        // Recognisable values: when the registered callback hands back 4 and 2, the call has gone
        // through the person to this service.
        location = 4;
        group = 2;
    }
    void Note(const char* what, ITavInstance* at)
    {
        calls.push_back(std::string(what) + (at == shadow ? " shadow" : at == instance ? " instance" : " ?"));
    }

    // Two distinct addresses stand for the two instances.
    alignas(8) char instanceBytes[8] = {};
    alignas(8) char shadowBytes[8] = {};
    // These pointers serve as identities to compare. No ITavInstance object lives in the bytes, so
    // nothing may dereference them.
    ITavInstance* const instance = reinterpret_cast<ITavInstance*>(instanceBytes);
    ITavInstance* const shadow = reinterpret_cast<ITavInstance*>(shadowBytes);
    bool house = false;
    bool withShadow = false;
    std::vector<std::string> calls;
    unsigned int context = 0;
    ThisSideFn side = nullptr;
    HiddenFn hidden = nullptr;
};

} // namespace

// The display instance comes only with a house level; its shadow, when it
// has one, is flagged and entered first, and both learn the person's side
// and hidden callbacks.
TEST_F(Persons, TheDisplayInstanceAndItsShadowAreRegistered)
{
    Display display;
    SetPersonShellServices(&display);
    cXPerson* person = AddPerson(130);
    EXPECT_EQ(person->AllocInstance(0), nullptr);
    display.house = true;
    EXPECT_EQ(person->AllocInstance(0), display.instance);
    const struct
    {
        bool shadow;
        std::vector<std::string> calls;
    } cases[] = {
        {false, {"attach instance", "insert instance", "side instance", "hidden instance"}},
        {true,
         {"attach instance", "insert instance", "shadow flag shadow", "insert shadow", "side shadow", "hidden shadow",
          "side instance", "hidden instance"}},
    };
    for (const auto& c : cases)
    {
        display.withShadow = c.shadow;
        // The instance is registered once per row on the same person, so the list starts empty
        // each time to hold a single sequence.
        display.calls.clear();
        person->RegisterInstance(display.instance);
        EXPECT_EQ(display.calls, c.calls) << c.shadow;
    }
    // The callbacks reach the person through its id, and a person gone has
    // no side and is hidden.
    ASSERT_EQ(display.context, static_cast<unsigned int>(person->GetID()));
    short location = 0;
    short group = 0;
    display.side(display.context, false, location, group);
    EXPECT_EQ(location, 4);
    EXPECT_EQ(group, 2);
    EXPECT_FALSE(display.hidden(display.context));
    registry.KillObject(person->GetID());
    display.side(display.context, false, location, group);
    // The location still held 4 from the earlier call, so the 0 proves that the callback wrote it
    // rather than left it alone.
    EXPECT_EQ(location, 0);
    EXPECT_TRUE(display.hidden(display.context));
    SetPersonShellServices(nullptr);
}

// Initialising gives the three held-object slots their drag and the
// transportation manager made before the record learns it.
TEST_F(Persons, InitialisingSetsTheSlotsDragAndTellsTheCarsTheRecord)
{
    PersonShellServices shell;
    SetPersonShellServices(&shell);
    auto record = std::make_unique<Neighbor>(131, Kind(regtest::kVisitor));
    town.AddNeighbor(record.get());
    auto* person = dynamic_cast<cXPerson*>(Make(regtest::kVisitor));
    ASSERT_NE(person, nullptr);
    ASSERT_NE(registry.AddObject(person, 0), 0);
    person->SetPersonData(cXPerson::kRecordIdEntry, 131);
    // Setting the id alone doesn't link anything: the manager exists from construction but knows
    // no record until Initialize.
    EXPECT_EQ(person->GetTransportationMgr().GetNeighbor(), nullptr);
    person->Initialize();
    EXPECT_EQ(shell.log.Count("PhysicsSetDrag"), 3);
    EXPECT_EQ(person->GetTransportationMgr().GetNeighbor(), record.get());
    records.push_back(std::move(record));
    SetPersonShellServices(nullptr);
}
