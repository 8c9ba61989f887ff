/*
 * Keeps the one pointer through which callers reach the game's wall services, plus the default
 * methods that do more than return a constant. GetWallServices hands out the object last
 * installed, or the built-in headless one, so its callers need no null test. Both wall lookups
 * start from the virtual GetActiveLot, so overriding that alone redirects them.
 */
#include "presentation/walls/WallServices.h"

#include "level/instances/EInstance.h"
#include "level/lights/WorldLighting.h"
#include "level/resource/ERLevel.h"
#include "presentation/walls/ERoom.h"

namespace
{

WallServices gHeadless;
WallServices* gServices = &gHeadless;

} // namespace

WallServices::~WallServices() = default;

void WallServices::CalcLights4(EInstance& instance, const EVec3& at, ELights& out)
{
    instance.CalcLights4(at, out, false);
}

void WallServices::GetLightsAtLocation(ERLevel* level, const EVec3& at, float radius, int group, ELights& out)
{
    // Without a level or its world lighting, out stays exactly as the caller passed it.
    if (WorldLighting* lighting = level ? level->GetWorldLighting() : nullptr)
        lighting->GetLightsAtLocation(at, radius, group, out);
}

EIWallPart* WallServices::GetWallFromTileAndSegment(unsigned int segment, const CTilePt& local)
{
    ERoom* manager = GetWallManagerOf(GetActiveLot());
    return manager ? manager->GetWallFromTileAndSegment(static_cast<TileWallsSegment>(segment), local) : nullptr;
}

EIWallPart* WallServices::GetWallFromTileAndSegmentAndSide(unsigned int segment, unsigned int side,
                                                           const CTilePt& local)
{
    ERoom* manager = GetWallManagerOf(GetActiveLot());
    return manager ? manager->GetWallFromTileAndSegmentAndSide(static_cast<TileWallsSegment>(segment),
                                                               static_cast<DiagonalSideSelector>(side), local)
                   : nullptr;
}

WallServices& GetWallServices()
{
    return *gServices;
}

void SetWallServices(WallServices* services)
{
    // Only the address is kept, so the installed object must outlive its use here.
    gServices = services ? services : &gHeadless;
}
