// One story-progression update on a town of 30 households and 120 tavs,
// with the demo's tuning and careers, beside one recount of the same town.
// Nobody works at the start, so the measurement of employment asks for
// jobs and the update scores real candidates; each update may give one tav
// a job, so the run is held to a number of updates that leaves the town
// mostly out of work.
// The update runs inside one simulation tick; at the fastest speed a tick
// has 1.4 ms of real time, which the update should stay well under.
#include "simulation/base/tree/SimRand.h"
#include "simulation/life/careers/CareerServices.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/life/story/StoryProgressionManager.h"
#include "simulation/life/story/StoryServices.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/HouseholdServices.h"
#include "simulation/world/grid/LotsLayout.h"
#include "tools/disc/gamedata/CompiledTableSet.h"
#include "tools/disc/gamedata/ObjectDbCompiler.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using namespace Simulation::StoryProgression;

constexpr int kHouseholds = 30;
// kAges takes its length from this count. Raising it without adding ages still compiles, and the
// tavs past the listed four get an age of 0 days.
constexpr int kTavsPerHousehold = 4;
// Days of age: teen, young adult, adult, elder.
constexpr int kAges[kTavsPerHousehold] = {10, 20, 30, 40};

// A file that cannot be opened gives an empty string here, not an error. The Town constructor
// finds out through the IsLoaded checks on the tables compiled from the text.
std::string ReadContent(const char* name)
{
    std::ifstream in(std::filesystem::path(TAVS_CONTENT_DIR) / "quickdatas" / name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Does not return, so callers need no path for going on after a failure. std::exit does not unwind
// the stack, so the destructor of a half-built Town is not run.
void Fail(const std::string& why)
{
    std::fprintf(stderr, "bench_life: %s\n", why.c_str());
    std::exit(1);
}

class TownPeople : public StoryServices
{
public:
    // The list is emptied before the town is looked up, so with no neighborhood the caller gets an
    // empty list and not what it held before. Null entries of the town are left out.
    void GetAllPeople(std::vector<Neighbor*>& out) override
    {
        out.clear();
        if (Neighborhood* town = GetNeighborhood())
            for (auto it = town->NeighborsBegin(); it != town->NeighborsEnd(); ++it)
                if (*it)
                    out.push_back(*it);
    }
};

// Households find their members' records in the town.
class TownHouseholds : public HouseholdServices
{
public:
    Neighbor* FindNeighborByGUID(int guid) override
    {
        Neighborhood* town = GetNeighborhood();
        return town ? town->FindNeighborByGUID(guid) : nullptr;
    }
};

// The demo's careers as the game's career data.
class CareerHooks : public GameHooks
{
public:
    explicit CareerHooks(Simulation::Careers::CareerDataManager* data) : mData(data) {}
    // The pointer travels as void*, so whoever asks for the career data must cast it back to
    // exactly CareerDataManager. Every other manager kind is answered with null.
    void* CreateManager(GameManager which) override { return which == GameManager::kCareerData ? mData : nullptr; }

private:
    Simulation::Careers::CareerDataManager* mData;
};

class Town
{
public:
    Town()
        : mObjects(ReadContent("TAVSOBJECTS.json")), mCareers(ReadContent("TAVSCAREERS.json")),
          mCreateATav(R"({"tables": [{"name": "Tav::NPC", "fields": [{"name": "key", "type": "string"}],
                          "rows": [{"name": "Baby", "key": "npc_baby"}]}]})")
    {
        // One message serves all three tables: their error texts are joined, since any of them may
        // be the one that failed.
        if (!mObjects.IsLoaded() || !mCareers.IsLoaded() || !mCreateATav.IsLoaded())
            Fail("the demo's tables do not compile: " + mObjects.Error() + mCareers.Error() + mCreateATav.Error());
        std::string error;
        if (!tavsdisc::CompileObjectDatabase(
                R"({"objects": [{"name": "global", "definitions": [{"id": 1, "guid": 1000}]},
                   {"name": "template_person", "definitions": [{"id": 128, "guid": 2000, "type": 2}]}]})",
                mImage, error))
            Fail(error);
        ObjectFolder::DatabaseSources sources;
        sources.objects = &mObjects.Tables();
        sources.createATav = &mCreateATav.Tables();
        sources.image = mImage.data();
        sources.size = static_cast<unsigned int>(mImage.size());
        mFolder.Init("./", true, sources);
        SetObjectFolder(&mFolder);

        mCareerData = std::make_unique<Simulation::Careers::CareerDataManager>(&mCareers.Tables());
        mHooks = std::make_unique<CareerHooks>(mCareerData.get());
        // The setters are given addresses of this object's members, and all are called before the
        // singletons are made, so whatever InitGameSingletons creates can already reach them. The
        // destructor has to clear them again.
        SetNeighborServices(&mNeighbors);
        SetHouseholdServices(&mHouseholds);
        SetGameHooks(GameSubsystem::kLife, mHooks.get());
        SetStoryServices(&mPeople);
        Globs::InitGameSingletons();

        std::vector<LotsLayout::LotRow> rows;
        // Makes 32 lots, two more than there are households, laid out 16 to a row. Lot 17, for
        // example, gets x 16 to 31 and y 16 to 31; ends are start plus 15, so neighbouring lots
        // share no coordinate.
        for (int i = 0; i < kHouseholds + 2; ++i)
        {
            LotsLayout::LotRow row;
            row.x1 = static_cast<unsigned>(i % 16) * 16;
            row.y1 = static_cast<unsigned>(i / 16) * 16;
            row.x2 = row.x1 + 15;
            row.y2 = row.y1 + 15;
            row.kind = "LogicalLot";
            row.access = "Private";
            row.edit = "Editable";
            row.lotKind = 0;
            rows.push_back(row);
        }
        mLayout = std::make_unique<LotsLayout>();
        if (!mLayout->InitializeLayout(nullptr, 512, 512, rows, 1))
            Fail("the lots cannot be laid out");

        Neighborhood* town = GetNeighborhood();
        for (int h = 0; h < kHouseholds; ++h)
        {
            auto* household = dynamic_cast<FamilyImpl*>(town->MakeNewFamily());
            // House numbers start at 1, so household 0 lives in house 1 and the last one in house
            // 30.
            household->SetHouseNumber(h + 1);
            for (int m = 0; m < kTavsPerHousehold; ++m)
            {
                Neighbor* tav = nullptr;
                // Success is a return of 0 and a record in the pointer; both are checked before
                // the record is written to.
                if (town->AddNewCharacter(&tav, false) != 0 || !tav)
                    Fail("no record for a tav");
                tav->SetNeighborPersonData(Neighbor::kAgeInDays, static_cast<short>(kAges[m]));
                // Alternates within a household and starts the other way in the next: 0, 1, 0, 1
                // in household 0, then 1, 0, 1, 0 in household 1. Each of the four ages is so
                // split evenly, 15 and 15, over the town.
                tav->SetNeighborPersonData(Neighbor::kGender, static_cast<short>((h + m) % 2));
                town->AddToFamily(tav, household);
            }
        }
        mManager =
            StoryProgressionManager::CreateForTuning(std::make_unique<DemographicTuningTable>(&mObjects.Tables()));
        mManager->SetMode(kModeOff);
    }
    // The story manager goes first, while the town it works on still exists, and the services stay
    // registered until the singletons are reset. Members die only after this body, so no global is
    // left pointing at them when the next benchmark builds its own Town.
    ~Town()
    {
        StoryProgressionManager::Destroy();
        GetNeighborhood()->Unload();
        mLayout.reset();
        Globs::ResetGameSingletons();
        SetStoryServices(nullptr);
        SetGameHooks(GameSubsystem::kLife, nullptr);
        SetNeighborServices(nullptr);
        SetHouseholdServices(nullptr);
        SetObjectFolder(nullptr);
    }

    StoryProgressionManager& Manager() { return *mManager; }

private:
    // Members are destroyed in reverse order of declaration, so the order matters: the tables and
    // mImage outlive the folder set up from them, and mCareerData outlives the hooks that hold its
    // plain pointer.
    tavsdisc::CompiledTableSet mObjects;
    tavsdisc::CompiledTableSet mCareers;
    tavsdisc::CompiledTableSet mCreateATav;
    tavsdisc::Bytes mImage;
    ObjectFolder mFolder;
    std::unique_ptr<Simulation::Careers::CareerDataManager> mCareerData;
    std::unique_ptr<CareerHooks> mHooks;
    Simulation::Careers::CareerNeighborServices mNeighbors;
    TownHouseholds mHouseholds;
    TownPeople mPeople;
    std::unique_ptr<LotsLayout> mLayout;
    // Not owned here: StoryProgressionManager::Destroy releases it in the destructor, so a
    // reference from Manager() must not outlive the Town.
    StoryProgressionManager* mManager = nullptr;
};

// One Town serves all the updates and is built outside the timed loop, so a job given by one
// update is still held in the next.
void BM_StoryUpdate(benchmark::State& state)
{
    Town town;
    StoryProgressionManager& manager = town.Manager();
    unsigned int seed = 1;
    long long clones = 0;
    long long updates = 0;
    for (auto _ : state)
    {
        // Each update starts unattenuated, so every one scores its
        // candidates as the night's first would.
        state.PauseTiming();
        std::fill(manager.GetAttenuation().begin(), manager.GetAttenuation().end(), 0.0f);
        // Update n draws from seed n, so the updates differ from each other while every run
        // repeats the same sequence.
        SeedRand(seed++);
        state.ResumeTiming();
        benchmark::DoNotOptimize(manager.TryOneAction());
        clones += manager.GetLastCloneCount();
        ++updates;
    }
    state.counters["clones_per_update"] = updates > 0 ? static_cast<double>(clones) / static_cast<double>(updates) : 0;
    state.counters["tavs"] = kHouseholds * kTavsPerHousehold;
    // This and the next two counters are read once after the loop: they describe the town as the
    // last update left it, not an average.
    state.counters["measurements"] = static_cast<double>(manager.GetDemographics().GetDemographics().size());
    state.counters["total_error"] = manager.GetDemographics().GetTotalError();
    state.counters["actions_run"] = static_cast<double>(manager.GetLog().size());
}

// Nothing in the loop changes the town, so each pass recounts the same 120 tavs without jobs, and
// the library is free to choose the number of iterations.
void BM_StoryCollect(benchmark::State& state)
{
    Town town;
    Demographics& demographics = town.Manager().GetDemographics();
    for (auto _ : state)
    {
        demographics.Collect();
        benchmark::DoNotOptimize(demographics.GetTotalError());
    }
}

// With at most one job an update, 40 updates leave at least 80 of the 120 tavs out of work.
// Without the fixed count the library would pick its own, and later updates would run on a town
// with ever fewer candidates.
BENCHMARK(BM_StoryUpdate)->Unit(benchmark::kMicrosecond)->Iterations(40);
BENCHMARK(BM_StoryCollect)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
