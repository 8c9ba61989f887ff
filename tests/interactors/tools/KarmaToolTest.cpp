// The karma tool over a small household on the 12 x 12 build lot: two
// adults of one household, a child, a visitor of another household and a
// lamp. Each power is cast as the karma screen casts it, through the
// interactor manager, the pointer over the person picked.
#include "interactors/core/InteractorManager.h"
#include "interactors/tools/KarmaPowerManipulator.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/person/PersonManagers.h"
#include "simulation/social/relationships/Relationship.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/neighborhood/Globs.h"
#include "tests/simulation/social/RelationshipTables.h"
#include "tests/support/BuildLot.h"
#include "tests/support/ToolCamera.h"
#include "tools/disc/gamedata/CompiledTableSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace InteractorModule;
using buildlot::BuildLot;
using Simulation::Socializing::Relationship;
using Simulation::Socializing::RelationshipManager;
using Simulation::Socializing::LTR::kEnemy;

namespace
{

// The kind list below is JSON, which has no hexadecimal numbers, so it repeats these ids in
// decimal: 0x2700 is 9984 and 0x3201 is 12801. Both spellings must change together.
constexpr unsigned int kLamp = 0x2700;
// What the screen takes from the lifetime happiness for a cast that succeeded: a score of 500
// becomes 450.
constexpr int kPrice = 50;
constexpr int kAdultDays = 30;
// Cy gets this age from Member. The epic fail test relies on it alone, while WhoEachPowerMayPick
// also sets the child type.
constexpr int kChildDays = 3;

// A person kind per member: a record's GUID is its kind's.
const char* kKarmaKinds = R"(,
    {"name": "lamp", "definitions": [{"id": 1, "guid": 9984}]},
    {"name": "karmaeffect", "definitions": [{"id": 1, "guid": 2190623459}]},
    {"name": "ada", "definitions": [{"id": 1, "guid": 12801, "type": 2}]},
    {"name": "bo", "definitions": [{"id": 1, "guid": 12802, "type": 2}]},
    {"name": "cy", "definitions": [{"id": 1, "guid": 12803, "type": 2}]},
    {"name": "dee", "definitions": [{"id": 1, "guid": 12804, "type": 2}]})";

// Enemies at -80 and below; a forced enmity starts at a liking of 0.
const char* kStates = R"(
    {"id": 1, "group": 1},
    {"id": 2, "group": 1, "flags": 1, "forcedMin": 0, "forcedMax": 0},
    {"id": 13, "group": 6, "likingBound": -80, "forcedMin": 0, "forcedMax": 0})";

// The motives Member gives to everybody, each starting at 50, so that a raise to 90 and a fall to
// -75 both show.
const Simulation::CommodityKind kMotives[] = {Simulation::kMotiveBladder, Simulation::kMotiveHunger,
                                              Simulation::kMotiveEnergy, Simulation::kMotiveFun};

// The world the powers reach, written down; the weather rains at a level
// the test sets.
class Reach : public KarmaServices
{
public:
    // Set to false, this makes a cast fail after its picks are complete.
    bool AddPassiveInfluence(cXObject*) override { return influence; }
    Relationship* GetRelationship(Neighbor* a, Neighbor* b) override
    {
        // The services are installed before the relationship manager exists, so a call in between
        // gets null.
        return relationships ? relationships->GetRelationship(a, b, true) : nullptr;
    }
    bool IsSocialActionAvailable(Neighbor*, int, Neighbor*) override { return socialAvailable; }
    void ForceSocialAction(Neighbor* actor, int action, Neighbor* target) override
    {
        // Actor, action and target are kept in this order, so the two directions of a pair are
        // different entries.
        socials.push_back({actor->GetGUID(), action, target->GetGUID()});
    }
    bool IsInActiveConversation(Neighbor*) override { return false; }
    void LeaveConversation(Neighbor*) override {}
    int GetRainLevel() override { return rain; }
    void SetWeatherState(const char* name, int step, bool) override
    {
        weather.push_back(std::string(name) + " " + std::to_string(step));
    }
    void SetRainLevel(int level) override
    {
        // The level is stored as well as written down, so GetRainLevel answers with it afterwards
        // and a test that rains twice has to set rain again.
        rain = level;
        weather.push_back("rain " + std::to_string(level));
    }
    void SetForceRain(bool on) override { weather.push_back(on ? "forced" : "unforced"); }
    void RemoveAllNegativeMoodlets(Neighbor* person) override { rewards.push_back(person->GetGUID()); }
    void AddMoodlet(Neighbor* person, int moodlet) override { moodlets.push_back({person->GetGUID(), moodlet}); }
    void PlayMusic(const char* name) override { music.emplace_back(name); }
    void SetMusicVolume(float volume) override { musicVolume = volume; }
    // The option is a percentage: the 60 here reaches SetMusicVolume as 0.6.
    int GetMusicVolumeOption() override { return 60; }
    int GetRandomInt(int low, int high) override
    {
        // The range asked for is recorded and its low end returned, so a test knows the outcome: a
        // draw from 0 to 1 gives 0, a draw from 1 to 1 gives 1.
        draws.push_back({low, high});
        return low;
    }

    RelationshipManager* relationships = nullptr;
    bool influence = true;
    bool socialAvailable = false;
    int rain = 0;
    std::vector<std::vector<int>> socials;
    std::vector<std::string> weather;
    std::vector<int> rewards;
    std::vector<std::pair<int, int>> moodlets;
    std::vector<std::string> music;
    // No cast sets a negative volume, so -1 means that the volume was never touched.
    float musicVolume = -1.0f;
    std::vector<std::pair<int, int>> draws;
};

// What the effect's init tree gives it: people walk through it.
class EffectKind : public Commander
{
public:
    // The argument is an object id only for the command that makes a new object, so the lookup is
    // tied to that code. Other commands, an absent registry and objects of other kinds change
    // nothing, and the answer is 0 in each case.
    int DoCommand(short code, int argument) override
    {
        ObjectModule* registry = ObjectModule::Get();
        cXObject* made =
            code == ObjectModule::kNewOutOfWorldObject && registry ? registry->GetXObjectFromID(argument) : nullptr;
        // The flag is joined to the ones the object already has; a plain assignment would wipe
        // those.
        if (made && made->GetGUID() == kKarmaEffectGUID)
            made->SetData(kFieldFlags, static_cast<short>(made->GetData(kFieldFlags) | cXObject::kFlagPeopleMayPass));
        return 0;
    }
};

// The karma screen: starts the tool with a type where the current
// interactor stands and, on a cast, takes the price from the controlled
// person's lifetime happiness.
class KarmaScreen
{
public:
    // The callback is a plain static function without a receiver, so the screen publishes itself
    // in s_screen first. Only one screen can be alive at a time. The karma tool is registered
    // before the manager is initialized.
    KarmaScreen()
    {
        s_screen = this;
        InstallKarmaPowerManipulator();
        InteractorManager::InteractorParams players{1, 1};
        InteractorManager::GetSingleton()->Initialize(players);
    }
    ~KarmaScreen()
    {
        // The module shuts down while the manager still exists. The creator is then unregistered
        // so that later tests don't find the karma tool, and s_screen is cleared last, when no
        // tool is left to call Hear.
        ShutdownInteractorModule();
        InteractorManager::DestroySingleton();
        InteractorManager::SetCreator(kKarmaPowerManipulator, nullptr);
        s_screen = nullptr;
    }
    KarmaScreen(const KarmaScreen&) = delete;
    KarmaScreen& operator=(const KarmaScreen&) = delete;

    // Starts the tool and runs one frame of no length, in which the manager both starts and
    // updates it. A power that needs no picks has therefore fired by the time this returns. The
    // result is null when the manager refuses the change or another interactor holds the player.
    KarmaPowerManipulator* Cast(KarmaType type, const EVec3& at)
    {
        KarmaPowerManipulator::KarmaPowerManipulatorParams params;
        params.player = 0;
        params.karmaType = type;
        params.startPosGiven = true;
        params.startPos = at;
        params.callback = &Hear;
        InteractorManager* manager = InteractorManager::Instance();
        if (!manager->ChangeActiveInteractor(&params))
            return nullptr;
        manager->Update(0.0f);
        return dynamic_cast<KarmaPowerManipulator*>(manager->GetPlayerInteractor(0, kKarmaPowerManipulator));
    }

    std::vector<int> states;

private:
    // Each state is noted, but the price is taken only on success and only when the data is the
    // karma tool's own and names a neighbour. A cancelled cast therefore costs nothing.
    static void Hear(const Interactor::CallbackData* data)
    {
        s_screen->states.push_back(data->state);
        const auto* karma = dynamic_cast<const KarmaPowerManipulator::CallbackData*>(data);
        if (data->state == kNotifySuccess && karma && karma->neighbor)
            karma->neighbor->SetLifetimeHappinessScore(karma->neighbor->GetLifetimeHappinessScore() - kPrice);
    }
    static inline KarmaScreen* s_screen = nullptr;
};

// The constructor builds from the world outwards: services, relationship tables, people, and the
// screen last. The destructor goes the other way. Tests either drive a KarmaPower directly through
// Toggle and CheckFinishPower, or go through the screen and the interactor manager when pausing,
// charging and handing over matter.
class Karma : public BuildLot
{
protected:
    Karma() : BuildLot(kKarmaKinds)
    {
        Simulation::InstallPersonNeighborServices();
        // The global simulator is replaced by the fixture's own, whose pause count the tests
        // compare, and put back in the destructor.
        savedSimulator_ = Globs::pSimulator;
        Globs::pSimulator = &simulator;
        SetKarmaServices(&reach);
        // The manager is given the address of these tables, so they are compiled first. The member
        // order keeps them alive longer than the manager.
        EXPECT_TRUE(compiled.Compile(socialtest::Source(socialtest::LTRTable(kStates)))) << compiled.Error();
        relationships = std::make_unique<RelationshipManager>(&compiled.Tables(), nullptr, nullptr);
        reach.relationships = relationships.get();

        // The two households start with different funds, so a payment to the wrong one would show.
        family.SetFunds(1000, nullptr);
        visitors.SetFunds(0, nullptr);
        ada = Member(0x3201, 5, 5, kAdultDays, &family);
        bo = Member(0x3202, 9, 5, kAdultDays, &family);
        cy = Member(0x3203, 5, 9, kChildDays, &family);
        dee = Member(0x3204, 9, 9, kAdultDays, &visitors);
        lamp = Stand(kLamp, 11, 4);
        // Ada is the controlled person. Rewards and the price of a cast go to her, whoever else
        // was picked.
        world.selected = ada;
        screen = std::make_unique<KarmaScreen>();
    }
    ~Karma() override
    {
        // The screen goes first because its tool may still refer to people and to the simulator.
        // The persons then lose their neighbour records before they are destroyed, and the
        // records, which this fixture owns, are freed after both the persons and the
        // relationships.
        screen.reset();
        world.selected = nullptr;
        for (cXPerson* member : members_)
            member->SetNeighbor(nullptr);
        registry.KillAllObjects();
        relationships.reset();
        records_.clear();
        SetKarmaServices(nullptr);
        Globs::pSimulator = savedSimulator_;
        SetNeighborServices(nullptr);
    }

    // A member standing on a tile, shown, with its motives at 50.
    cXPerson* Member(unsigned int kind, int x, int y, int days, Family* household)
    {
        // The record number is the low byte of the kind, so 0x3201 to 0x3204 become records 1 to
        // 4. New members need kinds with different low bytes.
        auto made = std::make_unique<Neighbor>(static_cast<short>(kind & 0xFF), catalog.Guid(kind));
        made->SetNeighborPersonData(Neighbor::kAgeInDays, static_cast<short>(days));
        made->InitializeManagers();
        made->SetFamily(household);
        auto* member = new cXPerson(catalog.Guid(kind));
        // The registry holds the person from here on, and the destructor removes it through
        // KillAllObjects; no smart pointer here may own it too.
        EXPECT_NE(registry.AddObject(member, 0), 0);
        member->SetNeighbor(made.get());
        buildlot::Kinds::Ready(member);
        member->SetLevel(1);
        // Centre is given the tile's coordinates the other way round: bo, on tile (9, 5), is
        // placed at Centre(5, 9).
        EXPECT_TRUE(member->Place(Centre(y, x), 1, nullptr, 0));
        Simulation::CommodityManager* motives = Simulation::GetCommodityManager(made.get());
        EXPECT_NE(motives, nullptr);
        for (Simulation::CommodityKind motive : kMotives)
        {
            // The motive is added before its value is set, as a new record is not assumed to carry
            // it.
            motives->AddCommodity(motive);
            motives->SetCommodity(motive, 50.0f);
        }
        // The move empties made but leaves the record at its address, so the pointer given to the
        // member stays valid. Work that needs made has to come before this line.
        records_.push_back(std::move(made));
        members_.push_back(member);
        return member;
    }
    static float Motive(cXPerson* person, Simulation::CommodityKind motive)
    {
        return Simulation::GetCommodityManager(person->GetNeighbor())->GetCommodity(motive);
    }
    // A person toggled as the tool toggles what lies under the pointer.
    static void Toggle(KarmaPower& power, cXObject* object)
    {
        // The flag is flipped before the power is told, so OnSelectionChanged sees the new state
        // and can tell a pick from its withdrawal. In the other order the count would run
        // backwards.
        object->SetHighlight(kKarmaSelectedHighlight, (object->GetCurFlags() & kKarmaSelectedHighlight) == 0);
        power.OnSelectionChanged(*object);
    }
    static bool Selected(const cXObject* object) { return (object->GetCurFlags() & kKarmaSelectedHighlight) != 0; }
    int CountEffects()
    {
        int n = 0;
        // Walks the whole registry and adds one for each effect that stands in the world; an
        // effect that was made but not placed doesn't count.
        for (cXObject* each = registry.GetFirstXObject(); each; each = each->GetNextObject())
            n += each->GetGUID() == kKarmaEffectGUID && each->IsInWorld();
        return n;
    }

    cSimulator simulator;
    EffectKind effectKind;
    Reach reach;
    tavsdisc::CompiledTableSet compiled;
    std::unique_ptr<RelationshipManager> relationships;
    FamilyImpl visitors{2};
    cXPerson* ada = nullptr;
    cXPerson* bo = nullptr;
    cXPerson* cy = nullptr;
    cXPerson* dee = nullptr;
    cXObject* lamp = nullptr;
    testsupport::ToolCamera view{EVec3(8.0f, 8.0f, 0.0f)};
    std::unique_ptr<KarmaScreen> screen;

private:
    cSimulator* savedSimulator_ = nullptr;
    std::vector<std::unique_ptr<Neighbor>> records_;
    std::vector<cXPerson*> members_;
};

} // namespace

namespace
{

// Bo is toggled first and ada second, yet the reward goes to ada because she is the selected
// person. Motives at 50 come up to 90, while her hunger, set to 95 beforehand, isn't pulled down
// to it.
TEST_F(Karma, InstantBuffRaisesTheMotivesBelowNinetyAndRewardsTheCaster)
{
    Simulation::GetCommodityManager(ada->GetNeighbor())->SetCommodity(Simulation::kMotiveHunger, 95.0f);
    std::unique_ptr<KarmaPower> power = CreateKarmaPower(kKarmaInstantBuff);
    Toggle(*power, bo);
    Toggle(*power, ada);
    ASSERT_TRUE(power->CheckFinishPower());
    EXPECT_EQ(Motive(ada, Simulation::kMotiveHunger), 95.0f) << "a higher motive stays";
    for (cXPerson* member : {ada, bo})
        for (Simulation::CommodityKind motive : {Simulation::kMotiveBladder, Simulation::kMotiveFun})
            EXPECT_EQ(Motive(member, motive), 90.0f) << member->GetNeighbor()->GetGUID();
    EXPECT_FALSE(Selected(ada));
    EXPECT_FALSE(Selected(bo));
    EXPECT_EQ(Motive(cy, Simulation::kMotiveFun), 50.0f) << "not picked";
    EXPECT_EQ(CountEffects(), 2) << "one on each buffed person's tile";
    EXPECT_EQ(reach.rewards, std::vector<int>{0x3201}) << "the controlled person loses its bad moodlets";
    EXPECT_EQ(reach.moodlets, (std::vector<std::pair<int, int>>{{0x3201, kKarmaMoodlet}}));
    EXPECT_EQ(reach.music, std::vector<std::string>{kKarmaMusicSting});
    EXPECT_FLOAT_EQ(reach.musicVolume, 0.6f) << "the options' music volume";
}

TEST_F(Karma, OneEffectATileMarkedAsTheToolsOwn)
{
    // Two calls for the same tile show that the second is refused. The unknown kind is tried on a
    // different, empty tile, so that its refusal can't come from the effect already standing here.
    const CTilePt tile(6, 6, 1);
    EXPECT_TRUE(KarmaPower::AddEffectObject(tile, kKarmaEffectGUID));
    EXPECT_FALSE(KarmaPower::AddEffectObject(tile, kKarmaEffectGUID)) << "one stands there already";
    EXPECT_FALSE(KarmaPower::AddEffectObject(CTilePt(7, 7, 1), 0x12345u)) << "no such kind";
    ASSERT_EQ(CountEffects(), 1);
    for (cXObject* each = registry.GetFirstXObject(); each; each = each->GetNextObject())
    {
        if (each->GetGUID() != kKarmaEffectGUID)
            continue;
        // The mask covers 0x0B, the player's bits, and 0x20, the tool's. Comparing with 0x20
        // checks both at once and ignores the other flags.
        EXPECT_EQ(each->GetData(kFieldUserFlags) & 0x2B, 0x20) << "the player's bits off, the tool's on";
    }
}

TEST_F(Karma, FuryMakesTwoPersonsEnemiesAndLowersTheLikingOfEach)
{
    // Forced actions are recorded only if the power finds the action available, and Reach says no
    // by default.
    reach.socialAvailable = true;
    std::unique_ptr<KarmaPower> power = CreateKarmaPower(kKarmaFury);
    Toggle(*power, ada);
    // Too few picks is not a failed cast: ada stays picked, and adding bo is enough to complete
    // the pair.
    EXPECT_FALSE(power->CheckFinishPower()) << "two are needed";
    Toggle(*power, bo);
    ASSERT_TRUE(power->CheckFinishPower());
    // The pair is looked up after the cast, with false where Reach passes true. Its liking of -100
    // lies below the enemy bound of -80 in kStates, so state and liking agree.
    Relationship* pair = relationships->GetRelationship(ada->GetNeighbor(), bo->GetNeighbor(), false);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->GetLTR().GetState(), kEnemy);
    EXPECT_EQ(pair->GetLTR().GetLiking(), -100.0f) << "forced to 0, then -100 from each side";
    // Each ordered pair once, in the order the lot lists the two.
    std::sort(reach.socials.begin(), reach.socials.end());
    EXPECT_EQ(reach.socials, (std::vector<std::vector<int>>{{0x3201, kFurySocialAction, 0x3202},
                                                            {0x3202, kFurySocialAction, 0x3201}}));
}

// The lamp is lit by hand and handed straight to OnApply, past the check in CanSelect, to show
// that applying has a check of its own. Ada's highlight is taken off by hand so that the second
// power starts with nobody picked.
TEST_F(Karma, FuryAndTheLovePotionOnSomethingElseThanPersonsFail)
{
    for (KarmaType type : {kKarmaFury, kKarmaLovePotion})
    {
        std::unique_ptr<KarmaPower> power = CreateKarmaPower(type);
        EXPECT_FALSE(power->CanSelect(*lamp)) << type;
        lamp->SetHighlight(kKarmaSelectedHighlight, true);
        ada->SetHighlight(kKarmaSelectedHighlight, true);
        EXPECT_FALSE(power->OnApply({ada, lamp})) << type;
        EXPECT_FALSE(Selected(lamp)) << type;
        ada->SetHighlight(kKarmaSelectedHighlight, false);
    }
}

// The fake draw returns its low end, so the range decides the result. Cy's 1 to 1 can only give
// the debuff, which takes fun from 50 to -75. Bo's 0 to 1 gives 0 here, which undresses him and
// leaves his fun at 50.
TEST_F(Karma, EpicFailOnAChildAlwaysDebuffs)
{
    const struct
    {
        const char* name;
        cXPerson* target;
        int low;
        float fun;
        short nude;
    } cases[] = {
        {"a child: the draw is 1 to 1, the debuff", cy, 1, -75.0f, 0},
        {"an adult: the draw from 0, here 0, undresses", bo, 0, 50.0f, 1},
    };
    for (const auto& c : cases)
    {
        // The draws of the previous case are dropped, since the comparison expects exactly one.
        reach.draws.clear();
        std::unique_ptr<KarmaPower> power = CreateKarmaPower(kKarmaEpicFail);
        Toggle(*power, c.target);
        EXPECT_TRUE(power->CheckFinishPower()) << c.name;
        EXPECT_EQ(reach.draws, (std::vector<std::pair<int, int>>{{c.low, 1}})) << c.name;
        EXPECT_EQ(Motive(c.target, Simulation::kMotiveFun), c.fun) << c.name;
        EXPECT_EQ(c.target->GetPersonData(kPersonDataNude), c.nude) << c.name;
        c.target->SetHighlight(kKarmaSelectedHighlight, false);
    }
}

// The payment follows the persons and not the household: two picks from one family add the amount
// twice, and the visitors' funds stay at 0.
TEST_F(Karma, InstantWealthOnTwoMembersOfOneHouseholdPaysItTwice)
{
    std::unique_ptr<KarmaPower> power = CreateKarmaPower(kKarmaInstantWealth);
    Toggle(*power, ada);
    Toggle(*power, bo);
    ASSERT_TRUE(power->CheckFinishPower());
    EXPECT_EQ(family.GetFunds(), 1000 + 2 * kInstantWealthAmount);
    EXPECT_EQ(visitors.GetFunds(), 0);
}

// The power needs two picks, and the count has to stay right through withdrawals, highlights it
// didn't set and objects it can't take. It runs 1, 0, still 0 after bo's foreign highlight is
// removed, 1 with ada, still 1 after the lamp, and 2 with bo, which fires.
TEST_F(Karma, TheCountFollowsTheTogglesAndNeverGoesBelowNone)
{
    std::unique_ptr<KarmaPower> power = CreateKarmaPower(kKarmaFury);
    Toggle(*power, ada);
    Toggle(*power, ada);
    EXPECT_EQ(power->GetSelectionCount(), 0) << "toggled twice";
    EXPECT_FALSE(power->CheckFinishPower());
    // Another tool left bo lit: unlit by a toggle, it takes nothing off.
    bo->SetHighlight(kKarmaSelectedHighlight, true);
    Toggle(*power, bo);
    EXPECT_EQ(power->GetSelectionCount(), 0);
    EXPECT_FALSE(power->CheckFinishPower()) << "a count below none must not fire the power";
    Toggle(*power, ada);
    EXPECT_EQ(power->GetSelectionCount(), 1);
    EXPECT_FALSE(power->CheckFinishPower());
    // Something the power cannot take is not counted.
    Toggle(*power, lamp);
    EXPECT_EQ(power->GetSelectionCount(), 1);
    EXPECT_FALSE(power->CheckFinishPower());
    // Bo was unlit by the earlier toggle, so this one lights him and counts as the second pick.
    Toggle(*power, bo);
    EXPECT_TRUE(power->CheckFinishPower());
}

TEST_F(Karma, AHighlightedObjectThePowerCannotTakeIsNeverApplied)
{
    // A service visitor, lit by another tool, beside the picked person.
    dee->SetPersonData(cXPerson::kRecordIdEntry, 4);
    // The entry set just above is dee's own record number, the low byte of 0x3204. Together with
    // the service type it makes her a visitor that the power refuses.
    dee->GetNeighbor()->SetNeighborPersonData(Neighbor::kServiceType, 2);
    // Lit directly and not through Toggle, so the power never hears of her. Applying must
    // therefore check each lit object again and not trust the highlight alone.
    dee->SetHighlight(kKarmaSelectedHighlight, true);
    std::unique_ptr<KarmaPower> power = CreateKarmaPower(kKarmaInstantBuff);
    EXPECT_FALSE(power->CanSelect(*dee));
    Toggle(*power, ada);
    ASSERT_TRUE(power->CheckFinishPower());
    EXPECT_EQ(Motive(ada, Simulation::kMotiveFun), 90.0f);
    EXPECT_EQ(Motive(dee, Simulation::kMotiveFun), 50.0f) << "the visitor is not buffed";
}

// The single pick is enough for this power, so the failure comes from the refused influence.
// Unlike a cast with too few picks, it drops the selection: the count returns to 0 and ada is
// unlit, with an error sound and no reward.
TEST_F(Karma, AFailedCastClearsEveryPickAndRewardsNobody)
{
    reach.influence = false;
    std::unique_ptr<KarmaPower> power = CreateKarmaPower(kKarmaNudistCamp);
    Toggle(*power, ada);
    EXPECT_FALSE(power->CheckFinishPower());
    EXPECT_EQ(power->GetSelectionCount(), 0);
    EXPECT_FALSE(Selected(ada));
    EXPECT_EQ(host.sounds.back(), "UI_OUT_OF_BOUNDS");
    EXPECT_TRUE(reach.rewards.empty());
    EXPECT_TRUE(reach.music.empty());
}

// The rows give the number of picks needed and who may be picked. Rain needs none and refuses
// nobody, not even the lamp. The type 12, made by a cast, answers like the nudist camp row: one
// pick, adults only.
TEST_F(Karma, WhoEachPowerMayPick)
{
    cy->GetNeighbor()->SetTavType(Neighbor::kChild);
    dee->SetPersonData(cXPerson::kRecordIdEntry, 4);
    dee->GetNeighbor()->SetNeighborPersonData(Neighbor::kServiceType, 2);
    const struct
    {
        KarmaType type;
        int required;
        bool adult;
        bool child;
        bool visitor;
        bool lamp;
    } cases[] = {
        {kKarmaNudistCamp, 1, true, false, false, false},
        {kKarmaInstantBuff, 1, true, true, false, false},
        {kKarmaInstantDebuff, 1, true, true, false, false},
        {kKarmaEpicFail, 1, true, true, false, false},
        {kKarmaInstantWealth, 1, true, true, false, false},
        {kKarmaFury, 2, true, true, false, false},
        {kKarmaMakeItRain, 0, true, true, true, true},
        {kKarmaLovePotion, 2, true, false, false, false},
        {static_cast<KarmaType>(12), 1, true, false, false, false},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<KarmaPower> power = CreateKarmaPower(c.type);
        EXPECT_EQ(power->GetRequiredSelections(), c.required) << c.type;
        EXPECT_EQ(power->CanSelect(*ada), c.adult) << c.type;
        EXPECT_EQ(power->CanSelect(*cy), c.child) << c.type;
        EXPECT_EQ(power->CanSelect(*dee), c.visitor) << c.type;
        EXPECT_EQ(power->CanSelect(*lamp), c.lamp) << c.type;
    }
    // This comes after the table because the loop needs ada to be dressed. A new power is asked,
    // so the answer depends on her state and not on earlier picks.
    ada->SetPersonData(kPersonDataNude, 1);
    EXPECT_FALSE(CreateKarmaPower(kKarmaNudistCamp)->CanSelect(*ada)) << "already undressed";
}

// Rain needs no picks, so the first update inside Cast completes it. The tool holds one pause
// while it is active and releases it when it hands over on the next frame. When it already rains
// the weather isn't touched, but the cast still succeeds and is charged.
TEST_F(Karma, RainIsCastOnTheFirstFrameAndTheScreenChargesForIt)
{
    const struct
    {
        const char* name;
        int rain;
        std::vector<std::string> weather;
    } cases[] = {
        {"dry", 0, {"stormy 1", "rain 4", "forced"}},
        {"already raining: nothing changes, still a cast", 2, {}},
    };
    for (const auto& c : cases)
    {
        // The cases share one fixture, and the first leaves its rain level, weather notes, states
        // and a reduced score behind. All four are set anew so that each case is measured from the
        // same start.
        reach.rain = c.rain;
        reach.weather.clear();
        screen->states.clear();
        ada->GetNeighbor()->SetLifetimeHappinessScore(500.0f);
        const int pausedBefore = simulator.GetPauseCount();
        KarmaPowerManipulator* tool = screen->Cast(kKarmaMakeItRain, EVec3(6.5f, 6.5f, 0.0f));
        ASSERT_NE(tool, nullptr) << c.name;
        EXPECT_EQ(simulator.GetPauseCount(), pausedBefore + 1) << c.name;
        EXPECT_EQ(tool->GetPosition().x, 6.5f) << c.name;
        // The manager's frame that started the tool has updated it once.
        EXPECT_EQ(reach.weather, c.weather) << c.name;
        EXPECT_EQ(screen->states, std::vector<int>{kNotifySuccess}) << c.name;
        EXPECT_EQ(ada->GetNeighbor()->GetLifetimeHappinessScore(), 500.0f - kPrice) << c.name;
        // The tool hands over to direct control on the manager's next frame.
        InteractorManager::Instance()->Update(0.0f);
        EXPECT_NE(InteractorManager::Instance()->GetPlayerInteractorType(0), kKarmaPowerManipulator) << c.name;
        EXPECT_EQ(simulator.GetPauseCount(), pausedBefore) << c.name;
    }
}

// Command 0 tries to pick what is under the pointer and command 24 cancels. Neither reports a
// state here, so the score stays at 500, and the pause is released once the tool has handed over.
TEST_F(Karma, ACancelledCastIsNotChargedAndAPickOfNothingIsRefused)
{
    ada->GetNeighbor()->SetLifetimeHappinessScore(500.0f);
    const int pausedBefore = simulator.GetPauseCount();
    KarmaPowerManipulator* tool = screen->Cast(kKarmaInstantBuff, EVec3(6.5f, 6.5f, 0.0f));
    ASSERT_NE(tool, nullptr);
    // An update with too few picks must neither fire nor report a failure, or the player would
    // lose the tool before picking.
    tool->Update(1.0f / 60.0f);
    EXPECT_TRUE(screen->states.empty()) << "nobody picked yet";
    tool->OnCommandPressed(0, 1.0f);
    EXPECT_EQ(host.sounds.back(), "UI_OUT_OF_BOUNDS") << "nothing under the pointer";
    tool->OnCommandPressed(24, 1.0f);
    // Cancelling takes effect on the manager's next frame; until this update the karma tool is
    // still the active one.
    InteractorManager::Instance()->Update(0.0f);
    EXPECT_NE(InteractorManager::Instance()->GetPlayerInteractorType(0), kKarmaPowerManipulator);
    EXPECT_TRUE(screen->states.empty());
    EXPECT_EQ(ada->GetNeighbor()->GetLifetimeHappinessScore(), 500.0f);
    EXPECT_EQ(simulator.GetPauseCount(), pausedBefore);
}

// The pick goes to the tool's own power, not to one made by the test. The toggle alone doesn't
// cast; the following update notices that the count is complete, pays the household once and
// reports success.
TEST_F(Karma, APickMadeThroughTheToolFiresOnTheNextFrame)
{
    KarmaPowerManipulator* tool = screen->Cast(kKarmaInstantWealth, EVec3(6.5f, 6.5f, 0.0f));
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(tool->GetPower(), nullptr);
    Toggle(*tool->GetPower(), bo);
    tool->Update(1.0f / 60.0f);
    EXPECT_EQ(screen->states, std::vector<int>{kNotifySuccess});
    EXPECT_EQ(family.GetFunds(), 1000 + kInstantWealthAmount);
    // One more frame lets the finished tool hand over before the fixture is taken down.
    InteractorManager::Instance()->Update(0.0f);
}

} // namespace
