// The registry's share of a tick: the status word reads the simulator makes
// for every object (through the simulator's view of the registry), and the
// churn of objects made out of the world and deleted at the end of a tick.
#include "foundation/io/ByteOrder.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

// The lambda runs once, on the first call, and both benchmarks then share the one selector. It is
// never deleted, so it outlives every registry whose objects were made from it.
ObjSelector& Kind()
{
    static ObjSelector* kind = [] {
        auto* made = new ObjSelector;
        auto block = std::make_unique<ObjDefinitionBlock>();
        WriteU32BE(block->Bytes() + ObjDefinition::kGUIDOffset, 0x4242);
        WriteU16BE(block->Bytes() + ObjDefinition::kPriceOffset, 100);
        // The fields must be written before this move, which leaves block empty.
        made->SetOwnedDefinition(std::move(block));
        return made;
    }();
    return *kind;
}

void BM_Registry_StatusReadsPerTick(benchmark::State& state)
{
    ObjectModule registry;
    SetObjectModule(&registry);
    registry.Init();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        registry.MakeNewOutOfWorldObject(&Kind(), nullptr);
    SimObjectModule* view = GetObjectModule();
    for (auto _ : state)
    {
        int awake = 0;
        for (SimObject* object = view->GetFirstObject(); object; object = object->GetNext())
        {
            const int id = object->GetID();
            // An object with this flag costs one status read. The others cost two, or three when
            // they are simulated, because the idle status is read only then.
            if (view->GetTavFlag(id, SimObjectModule::kTavFlagCheckError))
                continue;
            if (view->GetTavFlag(id, SimObjectModule::kTavFlagSimulated) && view->GetIdleStatus(id) <= 0)
                ++awake;
        }
        benchmark::DoNotOptimize(awake);
    }
    state.SetItemsProcessed(state.iterations() * count);
    registry.Destroy();
    // The registry is a local, so the global pointer is cleared before it goes out of scope;
    // Destroy runs while it is still installed.
    SetObjectModule(nullptr);
}
BENCHMARK(BM_Registry_StatusReadsPerTick)->Arg(100)->Arg(1000);

void BM_Registry_MakeAndKillAtTickEnd(benchmark::State& state)
{
    ObjectModule registry;
    SetObjectModule(&registry);
    registry.Init();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        for (int i = 0; i < count; ++i)
            registry.AddToKillQueue(registry.MakeNewOutOfWorldObject(&Kind(), nullptr), false);
        // The call sits inside the timed loop, so an item covers both the making of an object and
        // its removal, and the queue does not build up over iterations.
        registry.PostTav(false);
    }
    state.SetItemsProcessed(state.iterations() * count);
    registry.Destroy();
    SetObjectModule(nullptr);
}
BENCHMARK(BM_Registry_MakeAndKillAtTickEnd)->Arg(10)->Arg(100);

} // namespace
