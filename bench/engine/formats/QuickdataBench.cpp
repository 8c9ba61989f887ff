// Row lookup by name in a named data table of 10,000 rows, beside a
// std::map and a std::unordered_map keyed by std::string holding the same
// names, asked the same names (one in eight absent).
#include "engine/formats/data/ERQuickdata.h"
#include "foundation/io/EMemoryFile.h"
#include "tools/disc/gamedata/QuickdataCompiler.h"

#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{

constexpr int kRows = 10000;

std::string RowName(int i)
{
    return "Object_" + std::to_string(i * 7919 % 100003);
}

struct Fixture
{
    ERQuickdata quickdata;
    ERQTable<> table;
    std::vector<std::string> asked;
    std::map<std::string, int> ordered;
    std::unordered_map<std::string, int> hashed;
    bool ok = false;

    Fixture()
    {
        std::string source = R"({"tables": [{"name": "Catalogue", "fields": [{"name": "v", "type": "i32"}], "rows": [)";
        for (int i = 0; i < kRows; ++i)
        {
            source +=
                (i ? "," : "") + std::string("{\"name\": \"") + RowName(i) + "\", \"v\": " + std::to_string(i) + "}";
            ordered.emplace(RowName(i), i);
            hashed.emplace(RowName(i), i);
        }
        source += "]}]}";
        tavsdisc::Bytes payload;
        std::string error;
        if (!tavsdisc::CompileQuickdata(source, payload, error))
            return;
        EMemoryFile file(payload.data(), static_cast<unsigned int>(payload.size()));
        ok = quickdata.Load(&file, 0, static_cast<unsigned int>(payload.size()));
        table = quickdata.getTable("Catalogue");
        std::mt19937 random(7);
        for (int i = 0; i < 4096; ++i)
        {
            int n = static_cast<int>(random() % kRows);
            asked.push_back(i % 8 == 7 ? RowName(n) + "x" : RowName(n));
        }
    }
};

Fixture& Get()
{
    static Fixture fixture;
    return fixture;
}

void BM_RowByName_ours(benchmark::State& state)
{
    Fixture& f = Get();
    if (!f.ok)
    {
        state.SkipWithError("the table did not compile");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state)
    {
        ERQRow row = f.quickdata.getRow(f.table, f.asked[i++ & 4095].c_str());
        benchmark::DoNotOptimize(row);
    }
}
BENCHMARK(BM_RowByName_ours);

void BM_RowByName_std_map(benchmark::State& state)
{
    Fixture& f = Get();
    std::size_t i = 0;
    for (auto _ : state)
    {
        auto found = f.ordered.find(f.asked[i++ & 4095]);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_RowByName_std_map);

void BM_RowByName_std_unordered_map(benchmark::State& state)
{
    Fixture& f = Get();
    std::size_t i = 0;
    for (auto _ : state)
    {
        auto found = f.hashed.find(f.asked[i++ & 4095]);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_RowByName_std_unordered_map);

} // namespace
