/*
 * Runs a route's path search by handing a LotPathSearch a view of the route through a small host
 * adapter. The search reads goals, start and owner from the route and writes the reached goal and
 * result code back through the same adapter. Starting, continuing and cleaning up share one search
 * object held by the route, which is how a sliced search survives between calls.
 */
#include "simulation/world/lotpath/LotPathFinder.h"
#include "simulation/world/lotpath/XRoute.h"

namespace
{

// The route as its search sees it.
class RouteSearchHost final : public LotRouteSearchHost
{
public:
    explicit RouteSearchHost(XRoute& route) : mRoute(route) {}

    int CountGoals() const override { return mRoute.CountGoals(); }
    // The goal index must lie within the list: GetNthGoal gives null outside it, and the result is
    // dereferenced here unchecked.
    FTilePt GetGoalPoint(int goal) const override { return mRoute.GetNthGoal(goal)->point; }
    int GetGoalPriority(int goal) const override { return mRoute.GetNthGoal(goal)->priority; }
    int GetMaxGoalPriority() const override { return mRoute.GetMaxGoalPriority(); }
    int GetRouteResult() const override { return mRoute.GetRouteResult(); }
    void SetRouteResult(int result) override { mRoute.SetRouteResult(result); }
    void SetCurrentGoal(int goal) override { mRoute.SetCurrentGoal(goal); }
    void ClearCurrentGoal() override { mRoute.ClearCurrentGoal(); }
    FTilePt GetStartPt() const override { return mRoute.GetStartPt(); }
    bool IgnoreRooms() const override { return mRoute.IgnoreRooms(); }
    cXObject* GetOwner() const override { return mRoute.GetOwner(); }
    cXObject* GetTargetObject() const override { return mRoute.GetTargetObject(); }
    FTilePt GetDestLocation() const override { return mRoute.GetDestLocation(); }
    bool ShouldIgnore(cXObject* object) override { return mRoute.ShouldIgnore(object); }
    void GetLotObjects(std::vector<cXObject*>& objects) override
    {
        GetLotPathServices().GetLotObjects(mRoute.GetOwner(), objects);
    }
    void SetIgnoringObject(cXObject* object) override
    {
        GetLotPathServices().SetIgnoringObject(mRoute.GetOwner(), object);
    }
    CCollisionGrid* GetCollisionGrid() override { return GetLotPathServices().GetCollisionGrid(); }

private:
    XRoute& mRoute;
};

} // namespace

bool XRoute::FindPath(TileList& list, int budget, bool timeSliced)
{
    // Made on first use and then kept, so a route that is never searched carries no search state.
    if (!mSearch)
        mSearch = std::make_unique<LotPathSearch>();
    // The host lives only for this call; each continuation builds a new one over the same route.
    RouteSearchHost host(*this);
    const bool found = mSearch->FindPath(host, list, budget, timeSliced);
    // Copied after the search has run, since callers read the route's flag to decide whether to
    // continue.
    mShallContinue = mSearch->ShallContinueFindingPath();
    return found;
}

bool XRoute::ContinueFindingPath(TileList& list, bool timeSliced)
{
    if (!mSearch)
        mSearch = std::make_unique<LotPathSearch>();
    RouteSearchHost host(*this);
    const bool found = mSearch->ContinueFindingPath(host, list, timeSliced);
    mShallContinue = mSearch->ShallContinueFindingPath();
    return found;
}

void XRoute::CleanupRoutingStructures()
{
    // The search object itself stays and serves the next FindPath.
    if (mSearch)
        mSearch->CleanupRoutingStructures();
    mShallContinue = false;
}

void TileList::FindNearestPoint(FTilePt* point, int index) const
{
    ::FindNearestPoint(*this, point, index);
}
