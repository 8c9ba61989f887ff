// One leg of a person's journey, and the narrow interface through which the
// routing manager asks for legs. The lot path search fills that interface
// with legs that find and walk their own paths; until it is installed, the
// default makes plain legs that only say where they go, which is all the
// routing manager itself reads.
#pragma once

#include "foundation/math/EVector.h"
#include "simulation/objects/CTilePt.h"

#include <memory>
#include <vector>

class cXObject;
class RoutingSlot;

class XRoute
{
public:
    enum class Leg
    {
        // Walked on a lot by the lot path search.
        kLot,
        // Walked along the town's waypoints.
        kTown,
    };

    XRoute(Leg leg, cXObject* router, cXObject* target, const CTilePt& tile, bool allowFailureTrees)
        : mLeg(leg), mRouter(router), mTarget(target), mTile(tile), mAllowFailureTrees(allowFailureTrees)
    {
    }
    virtual ~XRoute();
    XRoute(const XRoute&) = delete;
    XRoute& operator=(const XRoute&) = delete;

    Leg GetLeg() const { return mLeg; }
    cXObject* GetRouter() const { return mRouter; }
    // The object the leg goes to, or null for a leg to a tile.
    cXObject* GetTarget() const { return mTarget; }
    const CTilePt& GetTile() const { return mTile; }
    bool GetAllowFailureTrees() const { return mAllowFailureTrees; }
    // A person outside every room may cross room boundaries on the way.
    void SetIgnoreRooms(bool ignore) { mIgnoreRooms = ignore; }
    bool GetIgnoreRooms() const { return mIgnoreRooms; }

private:
    Leg mLeg;
    cXObject* mRouter;
    cXObject* mTarget;
    CTilePt mTile;
    bool mAllowFailureTrees;
    bool mIgnoreRooms = false;
};

using XRouteList = std::vector<std::shared_ptr<XRoute>>;

class RouteLegs
{
public:
    virtual ~RouteLegs();
    // A lot leg to one of the target's routing slots.
    virtual std::shared_ptr<XRoute> LotRoute(cXObject* router, cXObject* target, const RoutingSlot& slot,
                                             bool allowFailureTrees);
    // A lot leg to a tile.
    virtual std::shared_ptr<XRoute> LotRoute(cXObject* router, const CTilePt& tile, bool allowFailureTrees);
    // A lot leg when onLot, else a town leg, to a tile.
    virtual std::shared_ptr<XRoute> CreateRoute(bool onLot, cXObject* router, const CTilePt& tile,
                                                bool allowFailureTrees);
    // The first goal, in tiles, of a lot leg to the target's slot; false when
    // the leg has no goal. Plain legs have none.
    virtual bool FirstGoal(cXObject* router, cXObject* target, const RoutingSlot& slot, bool allowFailureTrees,
                           EVec2& goal);
};

RouteLegs& GetRouteLegs();
// Null restores the default.
void SetRouteLegs(RouteLegs* legs);
