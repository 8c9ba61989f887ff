#include "game/HouseLevel.h"

#include "engine/core/EEngine.h"
#include "engine/resource/EResourceLoader.h"
#include "foundation/text/Printf.h"
#include "level/resource/ERLevel.h"

namespace HouseLevel
{

namespace
{

constexpr const char* kLevelName = "Global";
// Each poll lets the loader serve what was asked; a level that is not in
// after this many was not found.
constexpr int kPolls = 64;

ERLevel* gLevel = nullptr;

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
    if (_pEngine)
        _pEngine->ClearCurrentLevel(level);
    _levelman.DelRef(level, kDelRefDefault);
}

ERLevel* Get()
{
    return gLevel;
}

} // namespace HouseLevel
