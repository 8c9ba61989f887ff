/*
 * Makes the plain route legs used until a path search installs its own maker through SetRouteLegs.
 * A leg made here records its kind, router and destination and computes no path. The installed
 * maker is borrowed, not owned.
 */
#include "simulation/world/XRoute.h"

namespace
{
RouteLegs gDefault;
RouteLegs* gInstalled = nullptr;
} // namespace

XRoute::~XRoute() = default;

RouteLegs::~RouteLegs() = default;

// The slot is ignored and the tile stays default, so the target alone tells where this leg goes.
std::shared_ptr<XRoute> RouteLegs::LotRoute(cXObject* router, cXObject* target, const RoutingSlot&,
                                            bool allowFailureTrees)
{
    return std::make_shared<XRoute>(XRoute::Leg::kLot, router, target, CTilePt(), allowFailureTrees);
}

std::shared_ptr<XRoute> RouteLegs::LotRoute(cXObject* router, const CTilePt& tile, bool allowFailureTrees)
{
    return std::make_shared<XRoute>(XRoute::Leg::kLot, router, nullptr, tile, allowFailureTrees);
}

std::shared_ptr<XRoute> RouteLegs::CreateRoute(bool onLot, cXObject* router, const CTilePt& tile,
                                               bool allowFailureTrees)
{
    return std::make_shared<XRoute>(onLot ? XRoute::Leg::kLot : XRoute::Leg::kTown, router, nullptr, tile,
                                    allowFailureTrees);
}

bool RouteLegs::FirstGoal(cXObject*, cXObject*, const RoutingSlot&, bool, EVec2&)
{
    return false;
}

RouteLegs& GetRouteLegs()
{
    return gInstalled ? *gInstalled : gDefault;
}

void SetRouteLegs(RouteLegs* legs)
{
    gInstalled = legs;
}
