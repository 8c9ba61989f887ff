#include "simulation/world/traffic/cXVehicle.h"

#include "engine/core/EEngine.h"
#include "simulation/base/objectdata/SlotDescriptor.h"
#include "simulation/base/tree/BehaviorTree.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/placement/FindGoodLocationParams.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/world/services/VehicleServices.h"
#include "simulation/world/services/WorldServices.h"

#include <cmath>

const EVec3 cXVehicle::kWorldUp{0.0f, 0.0f, 1.0f};
const FTilePt cXVehicle::kOutOfWorldPos{-16, -16};
std::unordered_map<short, cXVehicle*> cXVehicle::mParkedCarsMap;

namespace
{

// Squared length of the ground part of a vector.
float PlanarSquared(const EVec3& v)
{
    return v.x * v.x + v.y * v.y;
}

// Whether every component of a and b differs by at most `tolerance`.
bool Near(const EVec3& a, const EVec3& b, float tolerance)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

// A heading that moved less than this (normalised, per component) is the
// same heading: the steps of a straight leg move it by rounding alone.
constexpr float kHeadingTolerance = 1e-5f;
// A model matrix this near its goal (per component) has finished turning.
constexpr float kSettledTolerance = 1e-6f;

// The standard slot height a parking spot holds its car at.
constexpr int kParkingSlotHeight = 10;

// The display works with x and y swapped: the matrix seen in its axes.
EMat4 SwapXY(const EMat4& in)
{
    EMat4 out = in;
    for (int r = 0; r < 4; ++r)
    {
        const int from = r == 0 ? 1 : r == 1 ? 0 : r;
        out.m[r][0] = in.m[from][1];
        out.m[r][1] = in.m[from][0];
        out.m[r][2] = in.m[from][2];
        out.m[r][3] = in.m[from][3];
    }
    return out;
}

} // namespace

cXVehicle::cXVehicle(ObjSelector* selector) : cXObject(selector)
{
    mSearchContext.SetObjectType(PathSearchContext::kVehicle);
    mSearchContext.SetWaypointType(WayPoint::kStreet);
    mSearchContext.SetCostFunction(&cXVehicle::PathSearchCostFunction);
}

cXVehicle::~cXVehicle()
{
    RemoveParkedVehicle(this);
}

cXObject* cXVehicle::Construct(ObjSelector* selector, cXMTObject*)
{
    return new cXVehicle(selector);
}

void cXVehicle::InstallVehicleClass()
{
    SetObjectConstructor(ObjectClass::kVehicle, &cXVehicle::Construct);
}

void cXVehicle::UninstallVehicleClass()
{
    SetObjectConstructor(ObjectClass::kVehicle, nullptr);
}

// ---------------------------------------------------------------------------
// The object's side

int cXVehicle::TryElement(StackElem* frame, short opcode, XPrimParam* operands)
{
    switch (opcode)
    {
    case 45:
        // Whatever the outcome, the tree sees an error; cars only take the
        // drive, never a branch.
        TryGotoRoutingSlot(frame, operands);
        return -1;
    case 3:
    case 17:
    case 27:
        return -1;
    default:
        return cXObject::TryElement(frame, opcode, operands);
    }
}

int cXVehicle::TryGotoRoutingSlot(StackElem*, XPrimParam* params)
{
    if (!params)
        return 0;
    cXObject* target = GetObjectFromID(params->GetShort(2));
    if (!target)
        return 0;
    GoToPosition(target->GetLocationVec());
    return 1;
}

int cXVehicle::Simulate(int ticks)
{
    cXObject::Simulate(ticks);
    return 1;
}

void cXVehicle::PostLoad(int version, int transition)
{
    cXObject::PostLoad(version, transition);
    SetPosition(GetLocationVec());
}

bool cXVehicle::Place(const FTilePt& loc, int level, cXObject* container, int slot)
{
    const bool placed = cXObject::Place(loc, level, container, slot);
    mPosition = GetLocationVec();
    mModelMatrix.SetRow(3, mPosition, 1.0f);
    SnapToFloor(100.0f);
    return placed;
}

bool cXVehicle::HasInteractions()
{
    if (GetData(kFieldEngineRunning) > 0)
        return false;
    return cXObject::HasInteractions();
}

FTilePt cXVehicle::GetAverageLocation()
{
    return FTilePt::Tile(static_cast<int>(mPosition.x), static_cast<int>(mPosition.y));
}

// ---------------------------------------------------------------------------
// Driving

void cXVehicle::GoToPosition(const EVec3& destination)
{
    mRouteState = kRouteNone;
    const EVec3 start = mPosition;
    EVec3 goal = destination;
    float height = 0.0f;
    if (GetTerrainElevation(goal, height, 3.0f))
        goal.z = height;
    mSearchContext.SetCostFunction(&cXVehicle::PathSearchCostFunction);
    mSearchState = WorldPathPlanner::GetInstance()->InitFindPath(mSearchContext, start, goal);
    UpdatePathSearch();
    if (mSearchState == kPathSearchFailed)
        mRouteState = kRouteArrived;
}

void cXVehicle::UpdatePathSearch()
{
    if (mSearchState != kPathSearchRunning)
        return;
    PathNodeList nodes;
    mSearchState = WorldPathPlanner::GetInstance()->AdvanceFindPath(mSearchContext, nodes);
    if (mSearchState == kPathSearchFound)
    {
        GenerateRoute(nodes);
        mRouteState = kRouteDriving;
        StartVehicle();
    }
}

void cXVehicle::Reroute(const EVec3& destination)
{
    GoToPosition(destination);
    for (int step = 0; step < kRerouteSteps && mSearchState == kPathSearchRunning; ++step)
        UpdatePathSearch();
}

void cXVehicle::GenerateRoute(const PathNodeList& nodes)
{
    mRoute.clear();
    if (nodes.empty())
        return;
    if (nodes.size() == 1)
    {
        mRoute.push_back(std::make_shared<VehicleRoute>(nodes[0]->GetPosition()));
        return;
    }
    const EVec3 first = nodes[0]->GetPosition();
    mRoute.push_back(std::make_shared<VehicleRoute>(first + ComputeRoadOffset(nodes[1]->GetPosition() - first)));
    for (std::size_t i = 1; i < nodes.size(); ++i)
    {
        const EVec3 at = nodes[i]->GetPosition();
        mRoute.push_back(std::make_shared<VehicleRoute>(at + ComputeRoadOffset(at - first)));
    }
    EVec3 arrival = mRoute[0]->GetPosition() - mRoute[1]->GetPosition();
    // Two route points on one spot give no direction: the car keeps the
    // one it had rather than a degenerate one.
    if (arrival * arrival > 0.0f)
        mArrivalDirection = arrival.Normalize();
}

void cXVehicle::Update()
{
    if (IsOnParkingLot())
        return;
    UpdatePathSearch();
    if (mRouteState == kRouteDriving)
        Move();
    ApplyMatrixToModel();
}

void cXVehicle::Move()
{
    // The point is read in place: a shared copy a frame costs two atomic
    // counts for nothing.
    const VehicleRoute* point = mRoute.empty() ? nullptr : mRoute.back().get();
    if (GetLocation() != kOutOfWorldPos)
    {
        // Taken off the grid first, so no tile keeps a car that has left.
        if (IsInWorld() || IsContained())
            Pickup();
        SetLocation(kOutOfWorldPos);
    }
    if (point)
    {
        if (MoveToPosition(point->GetPosition()))
            mRoute.pop_back();
        return;
    }
    if (mParkAtDestination)
        StopVehicle();
    mRouteState = kRouteArrived;
}

float cXVehicle::FrameStep(float perSecond) const
{
    const cSimulator* simulator = GetSimulator();
    const float multiplier = simulator ? simulator->GetSpeedMultiplier() : 1.0f;
    return perSecond * _dt * multiplier;
}

bool cXVehicle::MoveToPosition(EVec3 target)
{
    float height = 0.0f;
    if (GetTerrainElevation(target, height, 3.0f))
        target.z = height;
    EVec3 direction = target - mPosition;
    direction.Normalize();
    const float planar = PlanarSquared(target - mPosition);
    const float step = FrameStep(mSpeed);
    if (step * step > planar)
    {
        ComputeRotation(target);
        mPosition = target;
        return true;
    }
    mPosition += direction * step;

    if (mParkAtDestination)
    {
        if (const VehicleRoute* destination = mRoute.empty() ? nullptr : mRoute.front().get())
        {
            const EVec3 toDestination = destination->GetPosition() - mPosition;
            if (toDestination * toDestination <= kParkingLookoutSquared)
            {
                std::vector<cXVehicle*> parked;
                GetParkedVehiclesInRange(parked, destination->GetPosition(), kParkedRangeSquared);
                EVec3 spot;
                if (!parked.empty() && FindEmptyParkingSpace(spot))
                {
                    Reroute(spot);
                    return false;
                }
            }
        }
    }

    if (PlanarSquared(target - mPosition) <= kArrivalRangeSquared &&
        std::fabs(target.z - mPosition.z) <= kArrivalHeight)
        return true;
    if (GetITavInstance())
        SnapToFloor(3.0f);
    ComputeRotation(target);
    return false;
}

void cXVehicle::ComputeRotationMatrix(const EVec3& direction, EMat4& out) const
{
    EVec3 forward = direction;
    forward.Normalize();
    EVec3 side = kWorldUp / forward;
    side.Normalize();
    EVec3 up = forward / side;
    up.Normalize();
    out.Id();
    out.SetRow(0, side, 0.0f);
    out.SetRow(1, forward, 0.0f);
    out.SetRow(2, up, 0.0f);
    out.SetRow(3, mPosition, 1.0f);
    out.Normalize();
}

void cXVehicle::ComputeRotation(const EVec3& target)
{
    EVec3 heading = target - mPosition;
    // A car standing on its target has no heading to turn to; it keeps the
    // one it has instead of a frame of zeros.
    if (heading * heading == 0.0f)
    {
        mModelMatrix.SetRow(3, mPosition, 1.0f);
        return;
    }
    // Along a leg the heading only moves by the rounding of each step; the
    // goal is built again when it really turns (a new leg, a slope).
    heading.Normalize();
    if (!mGoalValid || !Near(heading, mGoalHeading, kHeadingTolerance))
    {
        ComputeRotationMatrix(heading, mGoalMatrix);
        mGoalHeading = heading;
        mGoalValid = true;
        mTurning = true;
    }
    if (mTurning)
    {
        mModelMatrix.Normalize();
        float t = FrameStep(kTurnRate);
        if (t > 1.0f)
            t = 1.0f;
        const EMat4 from = mModelMatrix;
        mModelMatrix.BlendEuler(t, from, mGoalMatrix);
        // The blend closes in on the goal without ever standing still in
        // floats: once it is nearer than anyone can see, it takes the pose
        // the blend settles on (the goal's forward and up, its side as
        // their product) and stops.
        if (TurnSettled())
        {
            const EMat4 goal = mGoalMatrix;
            mModelMatrix.BlendEuler(1.0f, goal, goal);
            mTurning = false;
        }
    }
    mModelMatrix.SetRow(3, mPosition, 1.0f);
}

bool cXVehicle::TurnSettled() const
{
    // Row 0 follows from the other two in the blend.
    for (int r = 1; r < 3; ++r)
        if (!Near(mModelMatrix.GetRow(r), mGoalMatrix.GetRow(r), kSettledTolerance))
            return false;
    return true;
}

void cXVehicle::StartVehicle()
{
    GetVehicleServices().PlayBySource("veh_start_loop_sedan", GetID());
    SetData(kFieldEngineRunning, 1);
    RemoveParkedVehicle(this);
}

void cXVehicle::StopVehicle()
{
    VehicleServices& services = GetVehicleServices();
    services.KillSourceEvent(GetID());
    services.PlayBySource("veh_stop_sedan", GetID());
    SetData(kFieldEngineRunning, 0);
    PlaceOnGrid();
    mRouteState = kRouteNone;
    AddParkedVehicle(this);
}

std::shared_ptr<VehicleRoute> cXVehicle::GetCurrentRoute() const
{
    return mRoute.empty() ? nullptr : mRoute.back();
}

std::shared_ptr<VehicleRoute> cXVehicle::GetDestination() const
{
    return mRoute.empty() ? nullptr : mRoute.front();
}

// ---------------------------------------------------------------------------
// Placement and pose

void cXVehicle::SetPosition(const EVec3& position)
{
    mPosition = position;
    mModelMatrix.SetRow(3, position, 1.0f);
}

void cXVehicle::SetDirection(const EVec3& direction)
{
    if (direction * direction == 0.0f)
        return;
    ComputeRotationMatrix(direction, mModelMatrix);
    mModelMatrix.SetRow(3, mPosition, 1.0f);
    mGoalValid = false;
}

void cXVehicle::PlaceOnGrid()
{
    SetData(kFieldHeightMask, 1);
    const FTilePt start = FTilePt::Tile(static_cast<int>(mPosition.x), static_cast<int>(mPosition.y));
    FindGoodLocationParams params;
    params.SetStartLocation(start, 1);
    FTilePt found = start;
    if (FindGoodLocation(params, &found) && CanPlace(found, 1, nullptr, 0))
        Place(found, 1, nullptr, 0);
    ApplyMatrixToModel();
}

void cXVehicle::PlaceOnParkingLot(const FTilePt& location, cXObject* parking)
{
    SetData(kFieldHeightMask, static_cast<short>(ObjectSlot::GetHeightMask(kParkingSlotHeight)));
    Place(location, 1, parking, 0);
    mModelMatrix.Id();
    mModelMatrix.SetRow(3, mPosition, 1.0f);
    mGoalValid = false;
}

void cXVehicle::SnapToFloor(float maxDistance)
{
    float height = 0.0f;
    if (!GetTerrainElevation(mPosition, height, maxDistance))
        return;
    SetElevation(16.0f * height);
    mPosition.z = height;
}

bool cXVehicle::GetTerrainElevation(const EVec3& position, float& height, float maxDistance)
{
    if (ITavInstance* instance = GetITavInstance(); instance && GetVehicleServices().IsInstanceFlagged(instance))
        return false;
    // The level works in its own axes, x and y swapped.
    const EVec3 from{position.y, position.x, position.z + 1.0f};
    return GetWorldServices().FindOuterLotIntersectionDown(from, maxDistance, height);
}

void cXVehicle::ApplyMatrixToModel()
{
    ITavInstance* instance = GetITavInstance();
    if (!instance)
        return;
    mModelMatrix.SetRow(3, mPosition, 1.0f);
    GetVehicleServices().SetInstanceMatrix(instance, SwapXY(mModelMatrix));
}

// ---------------------------------------------------------------------------
// Parking

void cXVehicle::AddParkedVehicle(cXVehicle* vehicle)
{
    if (vehicle)
        mParkedCarsMap.emplace(vehicle->GetID(), vehicle);
}

void cXVehicle::RemoveParkedVehicle(cXVehicle* vehicle)
{
    if (!vehicle)
        return;
    auto found = mParkedCarsMap.find(vehicle->GetID());
    // Only this car's own entry: another car may hold the id by now.
    if (found != mParkedCarsMap.end() && found->second == vehicle)
        mParkedCarsMap.erase(found);
}

bool cXVehicle::IsParked(const cXVehicle* vehicle)
{
    auto found = mParkedCarsMap.find(vehicle->GetID());
    return found != mParkedCarsMap.end() && found->second == vehicle;
}

void cXVehicle::GetParkedVehiclesInRange(std::vector<cXVehicle*>& out, const EVec3& position, float squaredDistance)
{
    out.clear();
    for (const auto& [id, vehicle] : mParkedCarsMap)
    {
        const EVec3 d = vehicle->GetPosition() - position;
        if (d * d <= squaredDistance)
            out.push_back(vehicle);
    }
}

bool cXVehicle::FindEmptyParkingSpace(EVec3& out) const
{
    std::shared_ptr<VehicleRoute> destination = GetDestination();
    if (!destination)
        return false;
    std::vector<cXVehicle*> parked;
    for (float distance : {4.0f, 8.0f, 12.0f, 16.0f})
    {
        const EVec3 candidate = destination->GetPosition() - mArrivalDirection * distance;
        GetParkedVehiclesInRange(parked, candidate, kParkedRangeSquared);
        if (parked.empty())
        {
            out = candidate;
            return true;
        }
    }
    return false;
}

float cXVehicle::PathSearchCostFunction(const WayPoint* a, const WayPoint* b)
{
    const EVec3 d = b->GetPosition() - a->GetPosition();
    return (d * d) * ((a->GetType() & WayPoint::kStreet) ? 1.0f : 100.0f);
}

EVec3 cXVehicle::ComputeRoadOffset(const EVec3& direction)
{
    EVec3 d = direction;
    d.Normalize();
    return EVec3(d.y, -d.x, 0.0f) * kOffsetFromRoadCenter;
}
