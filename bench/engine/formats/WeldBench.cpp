// Seam welding of two body-part meshes that share a seam: the model's
// sorted-window weld beside a plain all-pairs search over the same vertices
// (the quadratic work the sorted trees avoid).
#include "engine/resource/EResourceTypes.h"
#include "foundation/io/EFile.h"
#include "foundation/io/EMemoryFile.h"
#include "tools/disc/graphics/ModelWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{

// A grid of side × side vertices in the plane z = 0, offset in x; two grids
// with offsets side - 1 apart share their edge column.
std::vector<unsigned char> Grid(int side, float x0)
{
    tavsdisc::ModelDesc desc;
    desc.flags = 0x02;
    tavsdisc::ModelSubModel sub;
    tavsdisc::ModelPart part;
    part.flags = 0x200;
    tavsdisc::ModelStrip strip;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
            strip.positions.insert(strip.positions.end(), {x0 + static_cast<float>(i), static_cast<float>(j), 0.0f});
    part.strips.push_back(strip);
    sub.parts.push_back(part);
    desc.subModels.push_back(sub);
    tavsdisc::ComputeModelBounds(desc);
    return tavsdisc::WriteModel(desc);
}

ERModel* Load(const std::vector<unsigned char>& bytes)
{
    EMemoryFile file(bytes.data(), static_cast<unsigned int>(bytes.size()));
    auto* model = new ERModel;
    model->LoadModel(&file, static_cast<unsigned int>(bytes.size()));
    return model;
}

void BM_WeldSeam_ours(benchmark::State& state)
{
    int side = static_cast<int>(state.range(0));
    auto a = Grid(side, 0.0f);
    auto b = Grid(side, static_cast<float>(side - 1) + 0.01f);
    for (auto _ : state)
    {
        state.PauseTiming();
        ERModel* self = Load(a);
        ERModel* other = Load(b);
        state.ResumeTiming();
        self->WeldSharedVerts(other, 0.1f);
        state.PauseTiming();
        self->SafeDelete();
        other->SafeDelete();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}

// Every vertex of the other mesh against every vertex of both meshes.
void BM_WeldSeam_quadratic(benchmark::State& state)
{
    int side = static_cast<int>(state.range(0));
    std::vector<EVec3> self;
    std::vector<EVec3> other;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
        {
            self.emplace_back(static_cast<float>(i), static_cast<float>(j), 0.0f);
            other.emplace_back(static_cast<float>(side - 1 + i) + 0.01f, static_cast<float>(j), 0.0f);
        }
    const float r2 = 0.01f;
    for (auto _ : state)
    {
        int welded = 0;
        for (const EVec3& v : other)
        {
            EVec3 sum;
            int count = 0;
            for (const std::vector<EVec3>* set : {&self, &other})
                for (const EVec3& w : *set)
                {
                    EVec3 d = w - v;
                    if (d * d < r2)
                    {
                        sum += w;
                        ++count;
                    }
                }
            welded += count > 1;
            benchmark::DoNotOptimize(sum);
        }
        benchmark::DoNotOptimize(welded);
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}

BENCHMARK(BM_WeldSeam_ours)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeldSeam_quadratic)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

} // namespace
