// What a movie read costs through the router over a full get-variable table
// (200 names): a name the movie asks every frame stays at the head of the
// scan, while a name read once after all the others is found at the tail.
#include "ui/core/base/CommandTables.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/core/base/UIRouter.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{

struct Answerer
{
    char* Answer(const char*)
    {
        char* text = static_cast<char*>(TavsVurMalloc(8));
        text[0] = '1';
        text[1] = 0;
        return text;
    }
};

struct FullTable
{
    FullTable()
    {
        functor = makeFunctor(&functor, answerer, &Answerer::Answer);
        for (int i = 0; i < GetVariableCommandTable::kRecords; ++i)
            names.push_back("SCREEN_value" + std::to_string(i));
        for (const std::string& name : names)
            GetVariableCommandTable::Instance()->InstallCommand(name.c_str(), functor);
    }
    ~FullTable() { GetVariableCommandTable::Instance()->UnInstallAllCommands(functor); }

    Answerer answerer;
    GetVariableFunctor functor;
    std::vector<std::string> names;
};

// frequent: one name read again and again, found at the head; cyclic: every
// name in turn, so that each is found at the tail behind the 199 read since.
void BM_RouterRead(benchmark::State& state, bool frequent)
{
    FullTable table;
    UIRouter router;
    std::size_t next = 0;
    for (auto _ : state)
    {
        const std::string& name = table.names[frequent ? 0 : next];
        next = (next + 1) % table.names.size();
        char* answer = router.GetVariable(name.c_str());
        benchmark::DoNotOptimize(answer);
        TavsVurFreeFunc(answer);
    }
}

BENCHMARK_CAPTURE(BM_RouterRead, frequent, true);
BENCHMARK_CAPTURE(BM_RouterRead, cyclic, false);

} // namespace
