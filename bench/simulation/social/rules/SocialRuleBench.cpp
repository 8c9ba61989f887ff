// The rule search of a social for every action of a table of 2,000
// left-hand rows: the manager's index, whose lists are sorted once so that
// a search stops at the first suitable row, beside a plain scan that tests
// every row of the action's commodity and keeps the best. Both must find
// the same rule for every action, which is checked before anything is
// timed; the goal is the index at least five times faster.
#include "simulation/social/data/SocialManagerData.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/social/rules/SocialRuleManager.h"
#include "simulation/town/record/Neighbor.h"
#include "tests/simulation/social/RelationshipTables.h"
#include "tests/simulation/social/SocialRuleTables.h"
#include "tools/disc/gamedata/CompiledTableSet.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>

namespace
{

using namespace Simulation::Socializing;

constexpr int kActions = 100;
constexpr int kRows = 2000;
// Of the rows, one in ten is a generic rule of its commodity.
constexpr int kGenericEvery = 10;

// The actions' commodities, Boring to Steamed in turn.
int CommodityOf(int action)
{
    return 2 + action % 8;
}

// Priorities 1 to 50; most rows need what two strangers are not (an enemy's
// state, another context), a few need nothing.
std::string Rows()
{
    unsigned int seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    std::string rows;
    for (int i = 0; i < kRows; ++i)
    {
        const bool generic = i % kGenericEvery == 0;
        const int action = 1 + static_cast<int>(next() % kActions);
        const int commodity = CommodityOf(action);
        const double priority = 1 + next() % 50;
        const unsigned int pick = next() % 8;
        const std::string condition = pick < 4 ? R"(, "ltr": 13)" : pick < 7 ? R"(, "stc": -12)" : "";
        if (!rows.empty())
            rows += ",";
        rows += socialtest::LHSRow(generic ? 0 : action, commodity, priority, commodity, i % 100, condition);
    }
    return rows;
}

std::string Actions()
{
    std::string rows;
    for (int action = 1; action <= kActions; ++action)
        rows += (action > 1 ? "," : "") + std::string(R"({"id": )") + std::to_string(action) + R"(, "commodity": )" +
                std::to_string(CommodityOf(action)) + "}";
    return rows;
}

std::string RightHandRows()
{
    std::string rows;
    for (int action = 1; action <= kActions; ++action)
        rows += (action > 1 ? "," : "") + socialtest::RHSRow(action, CommodityOf(action));
    return rows;
}

struct Tables
{
    Tables()
        : compiled(socialtest::Source(
              socialtest::STCTable(R"({"name": "OK", "commodity": "Neutral", "min": 1, "max": 10000})") + ", " +
              socialtest::ActionTable(Actions()) + ", " + socialtest::LHSTable(Rows()) + ", " +
              socialtest::RHSTable(RightHandRows())))
    {
        if (!compiled.IsLoaded())
        {
            std::fprintf(stderr, "bench_social: the rule tables do not compile: %s\n", compiled.Error().c_str());
            std::abort();
        }
        data = std::make_unique<SocialManagerData>(&compiled.Tables());
        relationships =
            std::make_unique<RelationshipManager>(&compiled.Tables(), &data->GetCommodityDefQuickData(), &hooks);
        SocialRuleManager::CreateDataStructures(&compiled.Tables(), data.get(), relationships.get());
    }

    tavsdisc::CompiledTableSet compiled;
    std::unique_ptr<SocialManagerData> data;
    RelationshipHooks hooks;
    std::unique_ptr<RelationshipManager> relationships;
    Neighbor actor{1, nullptr};
    Neighbor target{2, nullptr};
};

Tables& Shared()
{
    static Tables tables;
    return tables;
}

// Every row of the table whose commodity is the action's: the best suitable
// one by priority, then the action's own over a generic one, then the later
// row; a generic row needs a right-hand row for the action.
SocialLHSDataRow Scan(Tables& tables, int action)
{
    const ERQTable<SocialLHSDataRow> table(tables.compiled.Tables().getTable(SocialLHSDataRow::kTableName));
    const int commodity = CommodityOf(action);
    SocialLHSDataRow best;
    std::tuple<float, bool, unsigned int> bestKey{0.0f, false, 0};
    for (unsigned int i = 0; i < table.rowCount(); ++i)
    {
        const SocialLHSDataRow row = table[i];
        const bool specific = row.Action() == action;
        if (!specific && !(row.Action() == 0 && row.Commodity() == commodity))
            continue;
        const std::tuple<float, bool, unsigned int> key{row.Priority(), specific, i};
        if (best.IsValid() && key < bestKey)
            continue;
        const auto name = static_cast<Action::Names>(action);
        if (!specific && !SocialRuleManager::GetRHS(name, row).IsValid())
            continue;
        if (!SocialRuleManager::IsSuitable(name, &tables.actor, &tables.target, row, nullptr))
            continue;
        best = row;
        bestKey = key;
    }
    return best;
}

// The same rules, or no benchmark.
void CheckSameRules(Tables& tables)
{
    static bool checked = false;
    if (checked)
        return;
    checked = true;
    int found = 0;
    for (int action = 1; action <= kActions; ++action)
    {
        const SocialLHSDataRow indexed = SocialRuleManager::FindMostSuitableRuleLHS(
            &tables.actor, &tables.target, static_cast<Action::Names>(action), nullptr);
        if (!(indexed == Scan(tables, action)))
        {
            std::fprintf(stderr, "bench_social: the index and the scan find different rules for action %d\n", action);
            std::abort();
        }
        found += indexed.IsValid();
    }
    std::fprintf(stderr, "bench_social: %d of %d actions have a rule, the same both ways\n", found, kActions);
}

void BM_FindRuleEveryAction(benchmark::State& state)
{
    Tables& tables = Shared();
    CheckSameRules(tables);
    for (auto _ : state)
        for (int action = 1; action <= kActions; ++action)
            benchmark::DoNotOptimize(SocialRuleManager::FindMostSuitableRuleLHS(
                &tables.actor, &tables.target, static_cast<Action::Names>(action), nullptr));
    state.SetItemsProcessed(state.iterations() * kActions);
}
BENCHMARK(BM_FindRuleEveryAction)->Name("BM_FindRuleEveryAction/ours");

void BM_FindRuleEveryActionScan(benchmark::State& state)
{
    Tables& tables = Shared();
    CheckSameRules(tables);
    for (auto _ : state)
        for (int action = 1; action <= kActions; ++action)
            benchmark::DoNotOptimize(Scan(tables, action));
    state.SetItemsProcessed(state.iterations() * kActions);
}
BENCHMARK(BM_FindRuleEveryActionScan)->Name("BM_FindRuleEveryAction/scan");

} // namespace

BENCHMARK_MAIN();
