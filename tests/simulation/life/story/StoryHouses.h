// A town for the household and tav stories: the story town with a lot
// layout of house lots and a park, a relationship store whose long-term
// ladder carries the story likings, a household limit of 6 and the manager
// tuned with every action name and the lot measurement.
#pragma once

#include "simulation/life/story/HouseholdActions.h"
#include "simulation/life/story/TavActions.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/services/PersonServices.h"
#include "simulation/social/relationships/Relationship.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/record/TownTavDescription.h"
#include "simulation/town/services/TownServices.h"
#include "simulation/world/grid/LotsLayout.h"
#include "tests/simulation/life/story/StoryTown.h"
#include "tests/simulation/social/RelationshipTables.h"
#include "tools/disc/gamedata/CompiledTableSet.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace storytest
{

namespace LTR = Simulation::Socializing::LTR;

// The ladder: friends, a romantic interest, the couples (setting partners)
// and the exes, each with the likings a story step needs. Each state past
// an acquaintance needs a flag of its own, which only forcing the state
// sets, so that a change of liking never moves the pair by itself.
inline const char* const kStoryStates = R"(
    {"id": 1, "group": 1},
    {"id": 2, "group": 1, "flags": 1, "forcedMin": 10, "forcedMax": 10},
    {"id": 5, "group": 3, "friends": 1, "flags": 65536, "forcedMin": 40, "forcedMax": 40},
    {"id": 10, "group": 5, "romantic": 1, "flags": 32, "story1": 20, "story2": -20, "forcedMin": 30,
     "forcedMax": 30},
    {"id": 11, "group": 8, "exes": 1, "flags": 1048576, "forcedMin": -20, "forcedMax": -20},
    {"id": 12, "group": 8, "exes": 1, "flags": 2097152, "forcedMin": -10, "forcedMax": -10},
    {"id": 13, "group": 6, "flags": 4194304},
    {"id": 15, "group": 7, "romantic": 1, "partner": 1, "flags": 16777216, "story1": 40, "story2": -10,
     "forcedMin": 50, "forcedMax": 50},
    {"id": 16, "group": 7, "romantic": 1, "partner": 1, "flags": 33554432, "story1": 60, "story2": 0,
     "forcedMin": 60, "forcedMax": 60},
    {"id": 17, "group": 7, "romantic": 1, "partner": 1, "flags": 67108864, "story1": 70, "story2": 10,
     "forcedMin": 80, "forcedMax": 80})";

// Makes the relationship store on the ladder before the game's singletons
// are made, and ends it after them.
class LadderHooks : public GameHooks
{
public:
    LadderHooks()
    {
        EXPECT_TRUE(compiled.Compile(socialtest::Source(socialtest::LTRTable(kStoryStates)))) << compiled.Error();
        SetGameHooks(GameSubsystem::kSocial, this);
    }
    ~LadderHooks() override { SetGameHooks(GameSubsystem::kSocial, nullptr); }
    void* CreateManager(GameManager which) override
    {
        if (which != GameManager::kRelationship)
            return nullptr;
        return new Simulation::Socializing::RelationshipManager(&compiled.Tables(), nullptr, nullptr);
    }
    void DestroyManager(GameManager which, void* manager) override
    {
        if (which == GameManager::kRelationship)
            delete static_cast<Simulation::Socializing::RelationshipManager*>(manager);
    }

    tavsdisc::CompiledTableSet compiled;
};

class StoryHouses : private LadderHooks, public StoryTown
{
protected:
    static constexpr int kHouseLots = 10;
    // After the house lots.
    static constexpr int kPark = kHouseLots + 1;
    static constexpr int kOutOfTown = LotsLayout::kOutOfTownLots[0];

    StoryHouses() : StoryTown({lifetest::Levels(1, 10)})
    {
        // The town's catalogue gives each new tav its appearance record.
        InstallTownServices(&catalogServices, &objectServices);
        NghResFile::s_nNumTavsPerFamily = 6;
        std::vector<LotsLayout::LotRow> rows;
        for (int i = 0; i < kPark; ++i)
        {
            LotsLayout::LotRow row;
            row.x1 = static_cast<unsigned>(i % 16) * 16;
            row.y1 = static_cast<unsigned>(i / 16) * 16;
            row.x2 = row.x1 + 15;
            row.y2 = row.y1 + 15;
            row.kind = "LogicalLot";
            row.access = i < kHouseLots ? "Private" : "Public";
            row.edit = "Editable";
            row.lotKind = i < kHouseLots ? 0 : 3;
            rows.push_back(row);
        }
        layout = std::make_unique<LotsLayout>();
        EXPECT_TRUE(layout->InitializeLayout(nullptr, 512, 512, rows, 1));
        std::vector<tavsdisc::DemographicActionSourceRow> actions;
        for (const char* name : DemographicTuningTable::kActionNames)
            actions.push_back({name, 1.0f, 1, 0.0f, 1.0f});
        manager = &Manager(actions, {{"DemographicLotDensity",
                                      DemographicRowKind::kDensity,
                                      {{0, 0, 0.0f, 1.0f, "Move In Household", "Emigrate Household"}, {1, 0, 1.0f}}}});
    }
    ~StoryHouses() override
    {
        // The spawner outlives the test: it must not keep the persons.
        for (cXObject* person : mPersons)
        {
            GetSpawnerManager().UnregisterTav(person);
            person->DestroyObject();
        }
        ClearTown();
        InstallTownServices(nullptr, nullptr);
    }

    // A tav of `days` days in the household, a man or a woman in its
    // record and in its appearance.
    Neighbor& Member(FamilyImpl* household, int days, bool female = false)
    {
        Neighbor& tav = Tav(household, days);
        tav.SetNeighborPersonData(Neighbor::kGender, female ? 1 : 0);
        tav.SetNeighborPersonData(Neighbor::kPrefersMales, female ? 1 : 0);
        tav.SetNeighborPersonData(Neighbor::kPrefersFemales, female ? 0 : 1);
        if (ITavDescription* look = GetSelectorTavDescription(tav.GetSelector()))
            look->SetGender(female ? ITavDescription::kGenderFemale : ITavDescription::kGenderMale);
        return tav;
    }
    static void Pregnant(Neighbor& tav) { tav.SetNeighborPersonData(Neighbor::kPregnant, 1); }
    // The pair's relationship forced to the state; the couples' states
    // make them partners.
    static Simulation::Socializing::Relationship* Relate(Neighbor& a, Neighbor& b, LTR::Names state)
    {
        Simulation::Socializing::Relationship* pair = GetRelationshipManager()->GetRelationship(&a, &b, true);
        EXPECT_TRUE(pair && pair->TryForceChangeState(state)) << state;
        return pair;
    }
    static LTR::Names StateOf(Neighbor& a, Neighbor& b)
    {
        Simulation::Socializing::Relationship* pair = GetRelationshipManager()->GetRelationship(&a, &b, false);
        return pair ? pair->GetLTR().GetState() : LTR::kNone;
    }
    // A live person for the record.
    cXObject* Live(Neighbor& tav)
    {
        auto* person = new cXObject(catalog.folder.GetSelectorByGUID(2000));
        person->GetVariables().Initialize(person);
        mPersons.push_back(person);
        tav.SetPerson(person);
        return person;
    }
    // Empties the town and the relationship store, so that the next case
    // starts afresh.
    void ClearTown()
    {
        Select(nullptr);
        Neighborhood* town = GetNeighborhood();
        // The persons the town made are of the records' own kinds, which go
        // with the records; the test's own persons are not the registry's.
        if (ObjectModule* registry = ObjectModule::Get())
            registry->KillAllObjects();
        if (Simulation::Socializing::RelationshipManager* relationships = GetRelationshipManager())
            for (auto it = town->NeighborsBegin(); it != town->NeighborsEnd(); ++it)
                if (*it)
                    relationships->DeleteTavRelationships(*it);
        town->Unload();
    }
    // Counts the town so that the measurements (and the lots free for a
    // move-in) are current.
    void Count() { manager->GetDemographics().Collect(); }
    std::unique_ptr<StoryAction> Make(const char* name)
    {
        return std::unique_ptr<StoryAction>(manager->CreateAction(name));
    }
    const ActionTuning* Tuning(const char* name) { return manager->GetTuningTable().GetActionTuning(name); }

    TownCatalogServices catalogServices;
    TownObjectServices objectServices;
    std::unique_ptr<LotsLayout> layout;
    StoryProgressionManager* manager = nullptr;

private:
    std::vector<cXObject*> mPersons;
};

} // namespace storytest
