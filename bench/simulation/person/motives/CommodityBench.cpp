// What autonomy asks of the commodity tuning for every commodity of every
// person it scores: the desire at a value and its change over an advertised
// amount, on a tuning-sized curve, beside the same evaluation by a plain
// linear search that divides instead of using the stored slopes; and one
// skill notification on a bus holding the registrations of a full house.
#include "simulation/person/motives/DesireCurve.h"
#include "simulation/person/motives/EventManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

using Simulation::DesireCurve;

const std::vector<EVec2> kPoints = {{-100, 0}, {-60, 0.1f}, {-20, 0.4f}, {0, 0.5f}, {40, 0.8f}, {100, 1}};

float PlainYFromX(const std::vector<EVec2>& points, float x)
{
    if (x < points.front().x)
        return points.front().y;
    for (std::size_t i = 1; i < points.size(); ++i)
    {
        if (x < points[i].x)
            return points[i - 1].y +
                   (points[i].y - points[i - 1].y) * (x - points[i - 1].x) / (points[i].x - points[i - 1].x);
    }
    return points.back().y;
}

void BM_DesireAtValue(benchmark::State& state)
{
    const DesireCurve curve(kPoints);
    float x = -100.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(curve.GetYFromX(x));
        x = x > 100.0f ? -100.0f : x + 7.0f;
    }
}
BENCHMARK(BM_DesireAtValue)->Name("BM_DesireAtValue/ours");

void BM_DesireAtValuePlain(benchmark::State& state)
{
    float x = -100.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(PlainYFromX(kPoints, x));
        x = x > 100.0f ? -100.0f : x + 7.0f;
    }
}
BENCHMARK(BM_DesireAtValuePlain)->Name("BM_DesireAtValue/plain");

void BM_DesireChange(benchmark::State& state)
{
    const DesireCurve curve(kPoints);
    float x = -100.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(curve.GetDYFromDX(x, 35.0f));
        x = x > 100.0f ? -100.0f : x + 7.0f;
    }
}
BENCHMARK(BM_DesireChange);

class Quiet : public Simulation::Events::EventListener
{
public:
    int ProcessEvent(Simulation::Events::EventID, unsigned int, const Simulation::Events::EventNotifyParams&) override
    {
        return 1;
    }
};

// Eight persons: 13 skill registrations and one mood registration each.
void BM_SkillNotify(benchmark::State& state)
{
    using namespace Simulation::Events;
    EventManager* bus = CreateEventManager();
    {
        std::vector<std::unique_ptr<Quiet>> persons(8);
        for (auto& person : persons)
        {
            person = std::make_unique<Quiet>();
            bus->AddEvent(person.get(), kEventBuildBuyClosed, 0);
            for (unsigned int skill = 0; skill < 13; ++skill)
                bus->AddEvent(person.get(), kEventSkillLevel, skill);
        }
        unsigned int skill = 0;
        for (auto _ : state)
        {
            benchmark::DoNotOptimize(bus->Notify(kEventSkillLevel, skill, nullptr));
            skill = (skill + 1) % 13;
        }
    }
    DestroyEventManager();
}
BENCHMARK(BM_SkillNotify);

} // namespace

BENCHMARK_MAIN();
