// The whole simulation tick of the demo house with 2, 4 and 8 tavs living in
// it: every object's tree, the persons' steps, commodities, moods and
// moodlets, alarms and passive influences, as `tavs simulate` runs them.
// Ticks per second is the figure; the goal is 150,000 with 8 tavs. Every run
// simulates the same stretch of game time, a fixed count of ticks from
// entering the house, so runs compare; the slowest tick of the stretch and the
// peak resident memory of the process are reported beside.
#include "bench/simulation/base/tree/InterpreterLoop.h"
#include "bench/simulation/game/DemoHouse.h"
#include "engine/core/EEngine.h"
#include "foundation/math/CRandSeed.h"
#include "foundation/memory/EAllocGroup.h"
#include "game/GameFrame.h"
#include "game/GameHouse.h"
#include "game/GameStartup.h"
#include "game/HeadlessRun.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/careers/CareerScreens.h"
#include "simulation/life/spawner/SpawnerManager.h"
#include "simulation/life/story/StoryProgressionManager.h"
#include "simulation/objects/services/DialogServices.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/neighborhood/Globs.h"
#include "tools/disc/DiscWriter.h"
#include "tools/town/TownBuilder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/resource.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using namespace benchhouse;

// Ticks of one iteration: a game day, from entering the house.
constexpr int kTicksPerIteration = 43200;

// The ticking thread's own processor time: the machine's other work does
// not count in it, as it does in the real time, nor do the waits on the
// loader's thread.
double ThreadSeconds()
{
    rusage thread{};
    getrusage(RUSAGE_THREAD, &thread);
    return static_cast<double>(thread.ru_utime.tv_sec + thread.ru_stime.tv_sec) +
           static_cast<double>(thread.ru_utime.tv_usec + thread.ru_stime.tv_usec) / 1e6;
}

// With `frame` 1 each tick is followed by the display house's frame, as
// `tavs simulate` runs it: every tav's animator with its pose and display
// instance, the loader's drain, the streaming and the cull, the cars and
// their trips, the camera and the director. With 0 the tick alone. The goal with the frame is 5,000 ticks a
// second (a game day in under 9 s).
void BM_SimulateTicks(benchmark::State& state)
{
    const int tavs = static_cast<int>(state.range(0));
    const bool frame = state.range(1) != 0;
    towntext::Town town;
    std::string error;
    if (!Game() || !DemoTown(tavs, town, error))
    {
        state.SkipWithError(("the demo disc does not start: " + error).c_str());
        return;
    }
    NghResFile file;
    if (!towntext::BuildTown(town, (fs::path(TAVS_CONTENT_DIR) / "towns").string(), file, error))
    {
        state.SkipWithError(error.c_str());
        GameStartup::EndGame();
        return;
    }
    GameStartup::EnterHouse(town.houses[0].number);
    HeadlessRun::EnterLiveMode(1);
    cSimulator* simulator = GetSimulator();
    auto live = std::make_unique<EnteredLiveMode>();
    const int first = simulator->GetTicks();
    // Each tick is a frame of one tick's time, as `tavs simulate` runs it:
    // the windows the trees put up are answered, else they pile up and the
    // run measured is one no player would see.
    using Clock = std::chrono::steady_clock;
    Clock::duration slowest{};
    const double cpuBefore = ThreadSeconds();
    for (auto _ : state)
    {
        for (int i = 0; i < kTicksPerIteration; ++i)
        {
            const Clock::time_point start = Clock::now();
            if (frame)
            {
                // The engine's frame start: the frame counters move on and
                // the frame's scratch memory (the poses' matrices) is freed.
                _evenodd ^= 1;
                ++_framecount;
                _frag.Update();
            }
            GetDialogServices().AnswerWindows();
            _dt = cSimulator::kTickMs / 1000.0f;
            if (frame)
                LiveFrame(*live);
            else
                simulator->Simulate();
            slowest = std::max(slowest, Clock::now() - start);
        }
    }
    const int ticks = simulator->GetTicks() - first;
    const double cpu = ThreadSeconds() - cpuBefore;
    if (cpu > 0.0)
        state.counters["ticks/cpu_s"] = static_cast<double>(ticks) / cpu;
    // The tavs that ended the day with their display instance.
    std::vector<cXPerson*> people;
    if (const Simulation::SpawnerManager* spawner = Simulation::GetTownSpawner())
        spawner->GetSpawnedPeople(people);
    state.counters["modelled"] = static_cast<double>(
        std::count_if(people.begin(), people.end(), [](cXPerson* person) { return person->GetITavInstance(); }));
    live.reset();
    HeadlessRun::LeaveLiveMode();
    GameStartup::EndGame();
    state.SetItemsProcessed(ticks);
    state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
    // Seconds a tick: the reporter prints them scaled (us, ms).
    state.counters["s/tick"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["slowest_tick_us"] = std::chrono::duration<double, std::micro>(slowest).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
// The demo town as `tavs simulate` plays it: its two households, the
// community lot, careers, school, wishes, socials and story progression.
// The first game day is played unmeasured (the household finds its
// feet, the neighbours move in at night); the rest of the week is
// measured, each tick a frame as the run makes it. Beside it the same town with the
// social and life hooks at their headless defaults: no relationship,
// career, wish or story manager is made, so the difference is what social
// life and life stories cost. The slowest tick is the nightly story
// update's.
// The rest of the week after its first day.
constexpr int kMeasuredDays = 6;

void PlayTown(benchmark::State& state, towntext::Town& town);

Simulation::StoryProgression::StoryProgressionManager* Story()
{
    return Simulation::StoryProgression::StoryProgressionManager::Get();
}

// The demo's town as its text gives it; false when the disc does not start.
bool DemoTownText(benchmark::State& state, towntext::Town& town)
{
    std::string error;
    std::ifstream in(fs::path(TAVS_CONTENT_DIR) / "towns" / "default.town");
    std::stringstream text;
    text << in.rdbuf();
    if (!Game() || !towntext::Parse(text.str(), town, error))
    {
        state.SkipWithError(("the demo disc does not start: " + error).c_str());
        return false;
    }
    return true;
}

void BM_DemoTown(benchmark::State& state)
{
    towntext::Town town;
    if (DemoTownText(state, town))
        PlayTown(state, town);
}

// A town of eight households beside the demo's community lot: the Marlowes
// at home in house 1, then seven households of three grown-ups, five on the
// level's other house lots and two out of town (the level has six house
// lots). Only the played house is in the world; the others wait out of it
// until the population manager brings some of them around the selected tav,
// up to its cap.
void BM_EightHouseholds(benchmark::State& state)
{
    towntext::Town town;
    if (!DemoTownText(state, town))
        return;
    town.families.resize(1);
    static constexpr int kHouses[] = {2, 6, 7, 8, 9, towntext::kOutOfTownHouse, towntext::kOutOfTownHouse};
    std::vector<std::string> kinds = {"tav_cleo", "tav_dev", "tav_eli"};
    for (int i = 0; i < kExtraKinds; ++i)
        kinds.push_back(ExtraKind(i));
    std::size_t next = 0;
    for (int h = 0; h < 7; ++h)
    {
        towntext::Family family;
        family.number = h + 2;
        family.house = kHouses[h];
        family.name = "Household " + std::to_string(h + 2);
        for (int p = 0; p < 3 && next < kinds.size(); ++p)
        {
            towntext::Person person;
            person.kind = kinds[next++];
            person.age = 30;
            family.persons.push_back(person);
        }
        town.families.push_back(family);
    }
    PlayTown(state, town);
}

void PlayTown(benchmark::State& state, towntext::Town& town)
{
    const bool lives = state.range(0) != 0;
    std::string error;
    GameHooks* social = GetGameHooks(GameSubsystem::kSocial);
    GameHooks* life = GetGameHooks(GameSubsystem::kLife);
    if (!lives)
    {
        // Without the careers database and the reward manager the town's
        // jobs and rewards have nowhere to go.
        town.careers.clear();
        town.rewards.clear();
        SetGameHooks(GameSubsystem::kSocial, nullptr);
        SetGameHooks(GameSubsystem::kLife, nullptr);
    }
    auto restore = [&] {
        SetGameHooks(GameSubsystem::kSocial, social);
        SetGameHooks(GameSubsystem::kLife, life);
    };
    NghResFile file;
    if (!towntext::BuildTown(town, (fs::path(TAVS_CONTENT_DIR) / "towns").string(), file, error))
    {
        state.SkipWithError(error.c_str());
        GameStartup::EndGame();
        restore();
        return;
    }
    GameStartup::EnterHouse(town.houses[0].number);
    HeadlessRun::EnterLiveMode(1);
    cSimulator* simulator = GetSimulator();
    auto live = std::make_unique<EnteredLiveMode>();
    auto tick = [simulator, &live] {
        GetDialogServices().AnswerWindows();
        Simulation::Careers::GetCareerScreens().AnswerSelections();
        _dt = cSimulator::kTickMs / 1000.0f;
        SeedCRand(simulator->GetRandomSeed());
        // Live mode's frame ticks the simulator, moves the camera and the
        // director's shot on; then the frame streams and culls.
        LiveFrame(*live);
    };
    // A frame may run more than one tick: the days are counted in ticks.
    const int entered = simulator->GetTicks();
    while (simulator->GetTicks() - entered < kTicksPerIteration)
        tick();
    const int first = simulator->GetTicks();
    using Clock = std::chrono::steady_clock;
    Clock::duration slowest{};
    Clock::duration slowestStory{};
    // The game clock after the slowest tick, as hhmm.
    int slowestAt = 0;
    const double cpuBefore = ThreadSeconds();
    for (auto _ : state)
    {
        while (simulator->GetTicks() - first < kMeasuredDays * kTicksPerIteration)
        {
            const std::size_t told = Story() ? Story()->GetLog().size() : 0;
            const Clock::time_point start = Clock::now();
            tick();
            const Clock::duration took = Clock::now() - start;
            // A tick in which story progression carried out an action.
            if (Story() && Story()->GetLog().size() != told)
                slowestStory = std::max(slowestStory, took);
            if (took > slowest)
            {
                slowest = took;
                slowestAt = simulator->GetGlobal(cSimulator::kGlobalHour) * 100 +
                            simulator->GetGlobal(cSimulator::kGlobalMinute);
            }
        }
    }
    const int ticks = simulator->GetTicks() - first;
    const double cpu = ThreadSeconds() - cpuBefore;
    if (cpu > 0.0)
        state.counters["ticks/cpu_s"] = static_cast<double>(ticks) / cpu;
    if (const Simulation::SpawnerManager* spawner = Simulation::GetTownSpawner())
    {
        state.counters["tavs"] = spawner->GetTotalNumTavs();
        state.counters["spawned"] = static_cast<double>(spawner->CountSpawned());
    }
    live.reset();
    HeadlessRun::LeaveLiveMode();
    GameHouse::Leave();
    GameStartup::EndGame();
    restore();
    state.SetItemsProcessed(ticks);
    state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
    state.counters["slowest_tick_us"] = std::chrono::duration<double, std::micro>(slowest).count();
    state.counters["slowest_at_hhmm"] = slowestAt;
    state.counters["slowest_story_tick_us"] = std::chrono::duration<double, std::micro>(slowestStory).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_DemoTown)->Arg(1)->Arg(0)->ArgName("lives")->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EightHouseholds)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("lives")
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The interpreter's bare loop in the same run, the measure of what a node of
// the game costs beyond its primitive's work.
void BM_InterpreterLoop(benchmark::State& state)
{
    benchtree::InterpreterLoop(state);
}
BENCHMARK(BM_InterpreterLoop);

BENCHMARK(BM_SimulateTicks)
    ->ArgNames({"tavs", "frame"})
    ->Args({2, 0})
    ->Args({4, 0})
    ->Args({8, 0})
    ->Args({8, 1})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
