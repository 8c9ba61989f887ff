// A tree's full walk of the iterator primitive over the 1,000 objects of one
// lot, limited to the lot under the running object (the lot's chunk lists),
// beside the same walk without a limit (the registry's list, one step each).
// Both walk every object once; the lot walk resumes where its last step
// stopped instead of passing over every earlier object again.
#include "foundation/io/ByteOrder.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/WorldGrid.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/primitives/WorldTreeWalk.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

constexpr int kObjects = 1000;
constexpr int kLotSide = 40;

ObjSelector& Kind()
{
    static ObjSelector* kind = [] {
        auto* made = new ObjSelector;
        auto block = std::make_unique<ObjDefinitionBlock>();
        WriteU32BE(block->Bytes() + ObjDefinition::kGUIDOffset, 0x4343);
        made->SetOwnedDefinition(std::move(block));
        return made;
    }();
    return *kind;
}

// Every point lies on lot 1.
class OneLotGrid : public WorldGrid
{
public:
    int GetLotIDAt(const EVec3&) const override { return 1; }
};

// The registry's order, or the lot's chunk lists in order.
std::vector<short> Expected(LogicalLot* lot, bool limited)
{
    std::vector<short> ids;
    if (!limited)
    {
        for (cXObject* at = ObjectModule::Get()->GetFirstXObject(); at; at = at->GetNextObject())
            ids.push_back(at->GetID());
        return ids;
    }
    std::vector<const std::vector<cXObject*>*> lists;
    lot->GetObjects(lists);
    for (const std::vector<cXObject*>* list : lists)
        for (cXObject* object : *list)
            ids.push_back(object->GetID());
    return ids;
}

void BM_SetToNextWalk(benchmark::State& state, int lotLimit)
{
    OneLotGrid grid;
    SetWorldGrid(&grid);
    LotsLayout layout;
    layout.AddLogicalLot(std::make_unique<LogicalLot>(1, 0.0f, 0.0f, float{kLotSide}, float{kLotSide}));
    SetTownLayout(&layout);
    InstallWorldTreeWalk();
    ObjectModule registry;
    SetObjectModule(&registry);
    registry.Init();
    for (int i = 0; i < kObjects; ++i)
    {
        cXObject* object = registry.GetXObjectFromID(registry.MakeNewOutOfWorldObject(&Kind(), nullptr));
        // Spread over the lot so that every chunk holds some.
        const int tile = (i * 7919) % (kLotSide * kLotSide);
        object->SetLocation(FTilePt{(tile % kLotSide) * 16 + 8, (tile / kLotSide) * 16 + 8}, 1);
    }
    cXObject* runner = registry.GetFirstXObject();
    runner->TreeTav::Initialize(4, runner->GetTemps());
    StackElem* frame = runner->GetStack().GetNewFrame();
    XPrimParam block{};
    block.bytes[8] = static_cast<std::uint8_t>(lotLimit);

    // The walk must visit what the lists hold, in their order.
    const std::vector<short> expected = Expected(layout.GetLogicalLotFromID(1), lotLimit != 0);
    std::vector<short> seen;
    frame->stackObject = 0;
    while (runner->TryElement(frame, 31, &block) == TreeTav::kPrimTrue)
        seen.push_back(frame->stackObject);
    if (seen != expected || static_cast<int>(seen.size()) != kObjects)
        state.SkipWithError("the walk did not visit every object once in the lists' order");

    for (auto _ : state)
    {
        frame->stackObject = 0;
        int steps = 0;
        while (runner->TryElement(frame, 31, &block) == TreeTav::kPrimTrue)
            ++steps;
        benchmark::DoNotOptimize(steps);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    registry.Destroy();
    SetObjectModule(nullptr);
    SetTreeWalkServices(nullptr);
    SetTownLayout(nullptr);
    SetWorldGrid(nullptr);
}
BENCHMARK_CAPTURE(BM_SetToNextWalk, lot, 1);
BENCHMARK_CAPTURE(BM_SetToNextWalk, registry, 0);

} // namespace
