// The build catalogue's wall and fence items as the wall tool and the
// screens look them up by style: the plain wall's one record and whatever
// fences the catalogue installed sells.
#pragma once

#include "simulation/objects/placement/WallStyle.h"

#include <cstdint>

namespace InteractorModule
{

// The catalogue's record of a wall or fence item, as far as the wall tool
// reads it.
struct FenceData
{
    std::uint32_t id = 0;
    std::int32_t price = 0;
    std::uint32_t name = 0;
    WallStyle style = 0;
    std::int16_t value = 0;
};

// Where the wall tool finds the item of a style it picks from the world:
// the build catalogue installs its own. The default knows the plain wall's
// shared record and no fences.
class FenceCatalog
{
public:
    virtual ~FenceCatalog() = default;
    // Null for a style the catalogue does not sell.
    virtual const FenceData* GetFenceDataFromWallStyle(int style);
    // The fences it sells, in the fence set's order; the default sells none.
    virtual int GetFenceSetSize() { return 0; }
    virtual const FenceData* GetFenceData(int index)
    {
        (void)index;
        return nullptr;
    }
    // The plain wall's record, made once.
    static const FenceData& PlainWall();
};
FenceCatalog& GetFenceCatalog();
// Null restores the default.
void SetFenceCatalog(FenceCatalog* catalog);

} // namespace InteractorModule
