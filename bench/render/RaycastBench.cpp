// Ray casts straight down onto a ground of 64 parts, as a person's ground
// height is found every step: through the quad tree and the last-hit record
// (ours), beside testing every triangle of every part.
#include "engine/formats/graphics/ERModel.h"
#include "render/model/ESubModelDraw.h"
#include "render/model/RaycastLastHit.h"
#include "tests/render/model/SubModelFixtures.h"

#include <benchmark/benchmark.h>

namespace
{

// Steps along a diagonal across the ground, a little each cast.
EVec3 Step(int i)
{
    const float t = static_cast<float>(i % 4000) * 0.0009f + 0.1f;
    return EVec3(t, 3.9f - t * 0.9f, 10.0f);
}

void Raycasts(benchmark::State& state, bool tree)
{
    ESubModelDraw draw;
    SetSubModelRenderer(&draw);
    auto model = LoadModelBytes(tavsdisc::WriteModel(submodels::Ground(3, 4.0f, true)));
    if (!model)
    {
        state.SkipWithError("the ground model was refused");
        SetSubModelRenderer(nullptr);
        return;
    }
    ESubModel& sub = model->GetSubModel(0);
    RaycastLastHit last;
    const EVec3 down(0, 0, -1);
    int i = 0;
    long long hits = 0;
    for (auto _ : state)
    {
        const EVec3 from = Step(i++);
        EVec3 hit;
        float distance = 100.0f;
        bool found = false;
        if (tree)
        {
            found = sub.RaycastIntersection(from, from, down, hit, distance, true, false, &last);
        }
        else
        {
            // Every part, as a caller without the tree cannot know which
            // part holds the nearest hit.
            for (int p = 0; p < sub.GetShaderCount(); ++p)
                found |= RaycastIntersection(sub.GetPart(p), from, down, hit, distance, true, true, nullptr);
        }
        hits += found ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["casts_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    model.reset();
    SetSubModelRenderer(nullptr);
}

void BM_RaycastDown_ours(benchmark::State& state)
{
    Raycasts(state, true);
}

void BM_RaycastDown_everyTriangle(benchmark::State& state)
{
    Raycasts(state, false);
}

BENCHMARK(BM_RaycastDown_ours)->Name("BM_RaycastDown/ours");
BENCHMARK(BM_RaycastDown_everyTriangle)->Name("BM_RaycastDown/every_triangle");

} // namespace
