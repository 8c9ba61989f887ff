// A town for story progression: the careers' game layer (alarms, the
// simulator's clock, careers, records with career managers), households of
// the test's making, every record of the town counted as a person, and the
// tuning the test writes.
#pragma once

#include "simulation/base/save/NghResFile.h"
#include "simulation/base/tree/AlarmManager.h"
#include "simulation/life/story/StoryProgressionManager.h"
#include "simulation/life/story/StoryServices.h"
#include "simulation/town/household/FamilyImpl.h"
#include "tests/simulation/life/careers/CareerGame.h"
#include "tests/simulation/town/TownFixtures.h"
#include "tests/support/CheckedTables.h"
#include "tools/disc/gamedata/DemographicTuningWriter.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace storytest
{

using namespace Simulation::StoryProgression;

inline constexpr int kTeenDays = 10;
inline constexpr int kYoungAdultDays = 20;
inline constexpr int kAdultDays = 30;
inline constexpr int kElderDays = 40;

// Every record of the town is a person the spawner knows.
class TownPeople : public StoryServices
{
public:
    void GetAllPeople(std::vector<Neighbor*>& out) override
    {
        out.clear();
        if (Neighborhood* town = GetNeighborhood())
            for (auto it = town->NeighborsBegin(); it != town->NeighborsEnd(); ++it)
                if (*it)
                    out.push_back(*it);
    }
};

class StoryTown : public lifetest::CareerGame
{
protected:
    // The game data's author mode besides the player's selection.
    class StoryHouseholds : public Households
    {
    public:
        bool IsAuthorMode() override { return author; }
        // A destroyed household leaves the town, as the game's services
        // have it.
        void RemoveFamily(Family* household) override { GetNeighborhood()->RemoveFamily(household); }
        bool author = false;
    };

    explicit StoryTown(const std::vector<lifetest::CareerSpec>& careers) : CareerGame(careers)
    {
        SetHouseholdServices(&storyHouseholds);
        mSavedPerFamily = NghResFile::s_nNumTavsPerFamily;
        NghResFile::s_nNumTavsPerFamily = 8;
        SetStoryServices(&people);
    }
    ~StoryTown() override
    {
        StoryProgressionManager::Destroy();
        SetStoryServices(nullptr);
        GetNeighborhood()->Unload();
        SetHouseholdServices(&households);
        NghResFile::s_nNumTavsPerFamily = mSavedPerFamily;
    }

    // A tav of `days` days, in the household when one is given.
    Neighbor& Tav(Family* household, int days)
    {
        Neighbor* record = nullptr;
        EXPECT_EQ(GetNeighborhood()->AddNewCharacter(&record, false), 0);
        record->SetNeighborPersonData(Neighbor::kAgeInDays, static_cast<short>(days));
        if (household)
        {
            EXPECT_EQ(GetNeighborhood()->AddToFamily(record, household), 0);
        }
        return *record;
    }
    // A household on a lot of the town.
    FamilyImpl* Household(int lot = 1)
    {
        auto* household = dynamic_cast<FamilyImpl*>(GetNeighborhood()->MakeNewFamily());
        EXPECT_NE(household, nullptr);
        if (household)
            household->SetHouseNumber(lot);
        return household;
    }
    // The player plays the household of this tav.
    void Select(Neighbor* tav) { storyHouseholds.selected = tav; }

    // The manager on a tuning of the given actions and measurement tables.
    StoryProgressionManager& Manager(const std::vector<tavsdisc::DemographicActionSourceRow>& actions,
                                     const std::vector<tavsdisc::DemographicTableSource>& tables)
    {
        mTuningTables = std::make_unique<CheckedTables>(tavsdisc::DemographicTuningSource(actions, tables));
        StoryProgressionManager::Destroy();
        return *StoryProgressionManager::CreateForTuning(
            std::make_unique<DemographicTuningTable>(&mTuningTables->Tables()));
    }

    // The clock at hh:mm of the game's second day.
    static void SetTimeOfDay(int hour, int minute)
    {
        GameTime time(2010, 1, 2, 6, 30, 0);
        const int minutes = ((hour * 60 + minute) - (6 * 60 + 30) + 24 * 60) % (24 * 60);
        time += minutes * 60;
        GetSimulator()->SetGameTime(time);
    }
    static void AdvanceMinutes(int minutes)
    {
        GameTime time = GameTime::Now();
        time += minutes * 60;
        GetSimulator()->SetGameTime(time);
    }

    StoryHouseholds storyHouseholds;
    TownPeople people;
    CompiledCatalog catalog{""};

private:
    std::unique_ptr<CheckedTables> mTuningTables;
    unsigned mSavedPerFamily = 0;
};

} // namespace storytest
