#include "game/HouseLevel.h"

#include "engine/core/EEngine.h"
#include "engine/resource/EResourceLoader.h"
#include "foundation/text/Printf.h"
#include "level/instances/ELevelHooks.h"
#include "level/resource/ERLevel.h"
#include "simulation/world/grid/LotsLayout.h"

namespace HouseLevel
{

namespace
{

constexpr const char* kLevelName = "Global";
// Each poll lets the loader serve what was asked; a level that is not in
// after this many was not found.
constexpr int kPolls = 64;

ERLevel* gLevel = nullptr;

// The town's lots under the terrain's flat lot pieces. Pools are not shown
// until the world presentation shows objects, so no lot has a pool's mask.
class TownLots : public ELevelLotQueries
{
public:
    bool GetLogicalLotFromPosition(const EVec2& point, ELotUnder& out) override
    {
        const LotsLayout* layout = GetTownLayout();
        const LogicalLot* lot = layout ? layout->GetLogicalLotPtrFromPosition(point) : nullptr;
        if (!lot)
            return false;
        out.elevation = lot->GetElevation();
        out.pool = nullptr;
        return true;
    }
};

TownLots gTownLots;

} // namespace

ERLevel* Enter(WorldLighting* lighting)
{
    if (gLevel)
        return gLevel;
    _levelman.AddRefAsync(kLevelName);
    ERLevel* level = nullptr;
    for (int poll = 0; poll < kPolls; ++poll)
    {
        level = static_cast<ERLevel*>(_levelman.GetRef(kLevelName));
        if (level || !_pResLoader)
            break;
        _pResLoader->FlushCommandQueue();
    }
    if (!level)
    {
        Printf("house: the level \"%s\" did not load\n", kLevelName);
        return nullptr;
    }
    gLevel = level;
    SetLevelLotQueries(&gTownLots);
    if (_pEngine)
        _pEngine->SetCurrentLevel(level);
    level->SetWorldLighting(lighting);
    level->CreateLowLODMidLotInstances();
    return level;
}

void Leave()
{
    if (!gLevel)
        return;
    ERLevel* level = gLevel;
    gLevel = nullptr;
    SetLevelLotQueries(nullptr);
    if (_pEngine)
        _pEngine->ClearCurrentLevel(level);
    _levelman.DelRef(level, kDelRefDefault);
}

ERLevel* Get()
{
    return gLevel;
}

} // namespace HouseLevel
