// Which lot lies under a position, for a town of 60 lots: through the lot
// table's 10 x 10 buckets (ours), beside a scan of the same 60 lots in table
// order (linear). Both answer the first lot holding the point.
#include "simulation/world/grid/LotsLayout.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

constexpr int kLots = 60;
constexpr int kProbes = 4096;

// Lots of 16 x 16 tiles in rows of 10, 8 tiles apart, over 240 x 144 tiles.
std::vector<LotsLayout::LotRow> Town()
{
    std::vector<LotsLayout::LotRow> rows;
    for (int i = 0; i < kLots; ++i)
    {
        LotsLayout::LotRow row;
        row.kind = "LogicalLot";
        row.x1 = static_cast<unsigned>(8 + (i % 10) * 24);
        row.y1 = static_cast<unsigned>(8 + (i / 10) * 24);
        row.x2 = row.x1 + 16;
        row.y2 = row.y1 + 16;
        rows.push_back(row);
    }
    return rows;
}

// Points spread over the town, on lots and between them.
std::vector<EVec2> Probes()
{
    std::vector<EVec2> points;
    unsigned seed = 12345;
    for (int i = 0; i < kProbes; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        const float x = static_cast<float>((seed >> 8) % 2560) / 10.0f;
        seed = seed * 1103515245u + 12345u;
        const float y = static_cast<float>((seed >> 8) % 1600) / 10.0f;
        points.emplace_back(x, y);
    }
    return points;
}

void BM_LotUnderPosition_ours(benchmark::State& state)
{
    LotsLayout layout;
    if (!layout.InitializeLayout(nullptr, 512, 512, Town(), 1))
    {
        state.SkipWithError("the layout was not built");
        return;
    }
    const std::vector<EVec2> probes = Probes();
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(layout.GetLogicalLotPtrFromPosition(probes[i]));
        i = (i + 1) % probes.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LotUnderPosition_ours)->Name("BM_LotUnderPosition/ours");

void BM_LotUnderPosition_linear(benchmark::State& state)
{
    std::vector<std::unique_ptr<LogicalLot>> lots;
    int id = 1;
    for (const LotsLayout::LotRow& row : Town())
        lots.push_back(std::make_unique<LogicalLot>(id++, static_cast<float>(row.x1), static_cast<float>(row.y1),
                                                    static_cast<float>(row.x2), static_cast<float>(row.y2)));
    const std::vector<EVec2> probes = Probes();
    std::size_t i = 0;
    for (auto _ : state)
    {
        const LogicalLot* found = nullptr;
        for (const auto& lot : lots)
            if (lot->Contains(probes[i]))
            {
                found = lot.get();
                break;
            }
        benchmark::DoNotOptimize(found);
        i = (i + 1) % probes.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LotUnderPosition_linear)->Name("BM_LotUnderPosition/linear");

} // namespace
