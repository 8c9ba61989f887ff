// Resource loading: opening the index and loading many small resources by id
// through the loader thread, and the folder index's id lookup beside a
// std::unordered_map of the same ids.
#include "engine/resource/EResourceLoader.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/io/ENgcFileSystem.h"
#include "foundation/memory/EGlobalManager.h"
#include "platform/dvd/DVD.h"
#include "tools/disc/DiscWriter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{

std::string NameOf(int i)
{
    return "bench/resource" + std::to_string(i);
}

// A disc of n small binaries in a temporary folder, removed at exit.
class BenchDisc
{
public:
    explicit BenchDisc(int n)
    {
        char pattern[] = "/tmp/tavs-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        mRoot = made ? made : "/nonexistent";
        tavsdisc::Folder folder{"binaries", {}};
        const tavsdisc::TypeFormat* format = tavsdisc::FindTypeFormat("binaries");
        for (int i = 0; i < n; ++i)
        {
            std::string payload(static_cast<std::size_t>(32 + i % 64), static_cast<char>('a' + i % 26));
            folder.resources.push_back(tavsdisc::Resource{
                tavsdisc::ResourceId(NameOf(i)),
                tavsdisc::MakeResourceData(*format, tavsdisc::Bytes(payload.begin(), payload.end()))});
        }
        tavsdisc::Disc disc{{folder}, {}};
        std::string error;
        mOk = made && tavsdisc::WriteDisc(disc, mRoot, error);
    }
    ~BenchDisc()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mRoot, ignored);
    }
    bool Ok() const { return mOk; }
    const char* Root() const { return mRoot.c_str(); }

private:
    std::string mRoot;
    bool mOk = false;
};

void BM_IndexOpenAndLoad(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    BenchDisc disc(n);
    if (!disc.Ok() || !DVDHostSetRoot(disc.Root()))
    {
        state.SkipWithError("cannot build the disc");
        return;
    }
    _eorFileSys.Init(EFile::eDeviceAny);
    std::vector<unsigned int> ids;
    for (int i = 0; i < n; ++i)
        ids.push_back(EResourceManager::CalcId(NameOf(i).c_str()));
    for (auto _ : state)
    {
        _resLoader.Init();
        _binaryman.Init("binaries");
        for (unsigned int id : ids)
            _binaryman.AddRefAsync(id);
        _resLoader.FlushCommandQueue();
        state.PauseTiming();
        if (_binaryman.GetMap().GetCount() != n)
            state.SkipWithError("not every resource loaded");
        for (unsigned int id : ids)
            _binaryman.DelRef(id, kDelRefDefault);
        _binaryman.Shutdown();
        _resLoader.Shutdown();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    EGlobalManager::Shutdown();
}
BENCHMARK(BM_IndexOpenAndLoad)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kLookupIds = 4096;

// The ids of a folder index, and a shuffled order to look them up in (one in
// eight absent).
struct LookupFixture
{
    tavsdisc::BuiltFolder built;
    std::vector<unsigned int> ids;
    std::vector<unsigned int> queries;
    LookupFixture()
    {
        tavsdisc::Folder folder{"binaries", {}};
        for (int i = 0; i < kLookupIds; ++i)
        {
            unsigned int id = tavsdisc::ResourceId(NameOf(i));
            ids.push_back(id);
            folder.resources.push_back(tavsdisc::Resource{id, tavsdisc::Bytes(16)});
        }
        std::string error;
        tavsdisc::BuildFolder(folder, built, error);
        std::mt19937 random(7);
        for (int i = 0; i < 1 << 16; ++i)
        {
            unsigned int id = ids[random() % ids.size()];
            queries.push_back(i % 8 == 0 ? id ^ 0x5A5A5A5Au : id);
        }
    }
};

class IndexView : public EResourceManager
{
public:
    EResource* AllocateAndLoadResource(EFile*, unsigned int, unsigned int) override { return nullptr; }
};

void BM_IdLookupOurs(benchmark::State& state)
{
    LookupFixture fixture;
    IndexView manager;
    manager.SetFolderIndex(fixture.built.indexBlock.data());
    std::size_t q = 0;
    for (auto _ : state)
    {
        unsigned int position = 0;
        unsigned int length = 0;
        bool found = manager.LookupId(fixture.queries[q], position, length);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(position);
        q = (q + 1) & (fixture.queries.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
    manager.SetFolderIndex(nullptr);
}
BENCHMARK(BM_IdLookupOurs)->Name("BM_IdLookup/ours");

void BM_IdLookupUnorderedMap(benchmark::State& state)
{
    LookupFixture fixture;
    struct Entry
    {
        unsigned int position;
        unsigned int length;
    };
    std::unordered_map<unsigned int, Entry> map;
    for (std::size_t i = 0; i < fixture.ids.size(); ++i)
        map.emplace(fixture.ids[i], Entry{static_cast<unsigned int>(i * 16), 16});
    std::size_t q = 0;
    for (auto _ : state)
    {
        auto found = map.find(fixture.queries[q]);
        unsigned int position = found != map.end() ? found->second.position : 0;
        benchmark::DoNotOptimize(position);
        q = (q + 1) & (fixture.queries.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IdLookupUnorderedMap)->Name("BM_IdLookup/unordered_map");

} // namespace
