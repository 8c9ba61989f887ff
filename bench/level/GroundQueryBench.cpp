// The ground under a point from the level, as the presentation asks it for
// people and objects: through the per-caller cache (callers mostly standing
// still), through the level's ray and the ground's quad tree (every query
// moving), beside casting at every triangle of the ground.
#include "engine/formats/graphics/ERModel.h"
#include "engine/resource/EResourceTypes.h"
#include "level/draw/ELevelSceneHooks.h"
#include "level/instances/EIStaticModel.h"
#include "level/resource/ERLevel.h"
#include "render/model/ESubModelDraw.h"
#include "render/model/RaycastLastHit.h"
#include "tests/render/model/SubModelFixtures.h"

#include <benchmark/benchmark.h>

namespace
{

// Times downward ground queries in three ways over one generated model. GroundQueries builds the
// model, a level holding it as its single ground instance, and the hooks through which Shown
// offers that level, then runs the timed loop. The chosen Way decides both which points Step
// returns and which path a query takes. Setup writes to process-wide objects, so a run takes its
// entries out again before the next one starts.
class Shown : public ELevelSceneHooks
{
public:
    explicit Shown(ERLevel* level) : mLevel(level) { SetLevelSceneHooks(this); }
    ~Shown() override { SetLevelSceneHooks(nullptr); }
    // The hooks hold this object's address, and a copy's destructor would clear them while the
    // first object is still in use.
    Shown(const Shown&) = delete;
    Shown& operator=(const Shown&) = delete;
    bool HasHousePresentation() override { return true; }
    ERLevel* GetHouseLevel() override { return mLevel; }

private:
    ERLevel* mLevel;
};

constexpr unsigned int kGroundId = 0x6E0D0001u;

enum class Way
{
    Cached,
    QuadTree,
    EveryTriangle,
};

// 64 parts over 0..8; each step a little along a diagonal. Cached callers
// stand still for 16 queries at a time.
EVec3 Step(int i, Way way)
{
    // Cached queries 0 to 15 all get t = 0.2, and query 16 moves on to 0.2018. The wrap at 4000
    // keeps t below 7.4 and y between about 1.14 and 7.62, so no point leaves the 0..8 ground.
    const int n = way == Way::Cached ? i / 16 : i;
    const float t = static_cast<float>(n % 4000) * 0.0018f + 0.2f;
    return EVec3(t, 7.8f - t * 0.9f, 1.0f);
}

void GroundQueries(benchmark::State& state, Way way)
{
    ESubModelDraw draw;
    SetSubModelRenderer(&draw);
    _modelman.Init("models");
    auto loaded = LoadModelBytes(tavsdisc::WriteModel(submodels::Ground(3, 8.0f)));
    if (!loaded)
    {
        state.SkipWithError("the ground model was refused");
        _modelman.Shutdown();
        SetSubModelRenderer(nullptr);
        return;
    }
    // From here no smart pointer owns the model; the Detach and SafeDelete at the end do that
    // work.
    ERModel* model = loaded.release();
    _modelman.AddResource(model, kGroundId, true);
    auto* level = new ERLevel;
    {
        auto* ground = new EIStaticSubModel;
        ground->SetModelId(kGroundId);
        ground->SetupModel();
        // The box spans the same 0..8 square that Step walks over.
        ground->StoreBounds({{0.0f, 0.0f, -1.0f}, {8.0f, 8.0f, 1.0f}});
        level->AppendInstance(ground);
        level->SetNumOuterLotInstances(1);
    }
    Shown shown(level);
    // Declared outside the loop so that a hit can carry over to the next query.
    RaycastLastHit cache;
    ESubModel& sub = model->GetSubModel(0);
    int i = 0;
    long long hits = 0;
    for (auto _ : state)
    {
        const EVec3 at = Step(i++, way);
        float height = 0.0f;
        bool found = false;
        switch (way)
        {
        case Way::Cached:
            found = level->FindOuterLotIntersectionDown(at, 10.0f, height, &cache, false);
            break;
        case Way::QuadTree:
            found = level->FindOuterLotIntersectionDown(at, 10.0f, height, nullptr, false);
            break;
        case Way::EveryTriangle:
        {
            // Starts at z = 11, the point's 1 plus the same 10 that the level queries are given.
            const EVec3 from(at.x, at.y, at.z + 10.0f);
            EVec3 hit;
            float distance = 3.402823e38f;
            // The |= does not short-circuit, so the parts after a hit are still cast at, with the
            // same distance variable passed along.
            for (int p = 0; p < sub.GetShaderCount(); ++p)
                found |= RaycastIntersection(sub.GetPart(p), from, EVec3(0, 0, -1), hit, distance, true, true, nullptr);
            height = hit.z;
            break;
        }
        }
        hits += found ? 1 : 0;
        benchmark::DoNotOptimize(height);
    }
    state.counters["queries_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    // The level goes first, as its instance refers to the model. The renderer then releases the
    // submodels while they still exist, and the model leaves the manager before it is deleted.
    EStorable::SafeDelete(level);
    for (int s = 0; s < model->GetSubModelCount(); ++s)
        draw.ReleaseSubModel(model->GetSubModel(s));
    _modelman.Detach(model);
    model->SafeDelete();
    _modelman.Shutdown();
    SetSubModelRenderer(nullptr);
}

void BM_GroundQuery_cached(benchmark::State& state)
{
    GroundQueries(state, Way::Cached);
}

void BM_GroundQuery_quadTree(benchmark::State& state)
{
    GroundQueries(state, Way::QuadTree);
}

void BM_GroundQuery_everyTriangle(benchmark::State& state)
{
    GroundQueries(state, Way::EveryTriangle);
}

BENCHMARK(BM_GroundQuery_cached)->Name("BM_GroundQuery/ours_cached");
BENCHMARK(BM_GroundQuery_quadTree)->Name("BM_GroundQuery/ours_quad_tree");
BENCHMARK(BM_GroundQuery_everyTriangle)->Name("BM_GroundQuery/every_triangle");

} // namespace
