// Room detection over a whole lot, as after loading a house or committing a
// wall: a square lot of two levels cut into rooms of 4 x 4 tiles, each with
// a diagonal across one corner, detected and scored from scratch.
#include "simulation/world/grid/LotsLayout.h"
#include "tools/lot/LotText.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

std::string Grid(int size)
{
    std::string text = "lot " + std::to_string(size) + " " + std::to_string(size) + "\nlevels 2\n";
    for (int level = 1; level <= 2; ++level)
    {
        for (int i = 4; i < size; i += 4)
        {
            const std::string at = std::to_string(i);
            const std::string end = std::to_string(size - 4);
            if (i <= size - 4)
                text += "wall " + std::to_string(level) + " 4 " + at + " " + end + " " + at + "\nwall " +
                        std::to_string(level) + " " + at + " 4 " + at + " " + end + "\n";
        }
        for (int x = 5; x + 2 < size - 4; x += 4)
            for (int y = 5; y + 2 < size - 4; y += 4)
                text += "diagonal " + std::to_string(level) + " " + std::to_string(x + 1) + " " +
                        std::to_string(y + 1) + " up\n";
    }
    return text;
}

void BM_RoomDetection(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    std::string error;
    auto data = lottext::Build(Grid(size), error);
    if (!data)
    {
        state.SkipWithError(error.c_str());
        return;
    }
    LogicalLot lot(1, 0.0f, 0.0f, static_cast<float>(size), static_cast<float>(size));
    lot.SetTileDataSet(data);
    for (auto _ : state)
    {
        lot.GetRoomManager()->ComputeRooms();
        benchmark::DoNotOptimize(lot.GetRoomManager()->GetRoomCount());
    }
    state.counters["rooms"] = lot.GetRoomManager()->GetRoomCount();
    state.SetItemsProcessed(state.iterations() * size * size * 2);
}
BENCHMARK(BM_RoomDetection)->Arg(32)->Arg(48)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
