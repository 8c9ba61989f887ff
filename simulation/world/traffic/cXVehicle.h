// A car: an object that drives through the town in continuous world
// coordinates (x and y on the ground in tiles, z up) along street routes of
// the town planner, parks on the lot grid, in a parking spot or on the
// street, and plays engine sounds. While it drives it is off the lot grid.
// Cars advance once per displayed frame through Update, never per tick.
#pragma once

#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/world/traffic/WorldPathPlanner.h"

#include <memory>
#include <unordered_map>
#include <vector>

class cXMTObject;

// One point of a car's route.
class VehicleRoute
{
public:
    explicit VehicleRoute(const EVec3& position) : mPosition(position) {}
    const EVec3& GetPosition() const { return mPosition; }

private:
    EVec3 mPosition;
};

class cXVehicle : public cXObject
{
public:
    enum eCarTypes
    {
        // The household's own car; every other type is a hired one.
        kCarTypeOwn = 0,
        kCarTypeHired = 1,
    };
    enum eRouteState
    {
        kRouteNone = 0,
        kRouteDriving = 1,
        kRouteArrived = 2,
    };

    static constexpr float kSpeed = 15.0f;
    static constexpr float kStreamingRadius = 150.0f;
    static constexpr float kOffsetFromRoadCenter = 3.5f;
    // A car this close (squared) to a destination takes its place.
    static constexpr float kParkedRangeSquared = 9.0f;
    // From this far (squared) the driver looks for a free spot.
    static constexpr float kParkingLookoutSquared = 225.0f;
    static constexpr float kArrivalRangeSquared = 4.0f;
    static constexpr float kArrivalHeight = 3.0f;
    static constexpr float kTurnRate = 10.0f;
    static constexpr int kRerouteSteps = 50;
    static constexpr int kFieldEngineRunning = 0;
    static constexpr int kFieldHeightMask = 4;
    static const EVec3 kWorldUp;
    static const FTilePt kOutOfWorldPos;

    explicit cXVehicle(ObjSelector* selector);
    ~cXVehicle() override;
    cXVehicle(const cXVehicle&) = delete;
    cXVehicle& operator=(const cXVehicle&) = delete;

    // The registry builds vehicle kinds through this once installed.
    static cXObject* Construct(ObjSelector* selector, cXMTObject* lead);
    static void InstallVehicleClass();
    static void UninstallVehicleClass();

    int TryElement(StackElem* frame, short opcode, XPrimParam* operands) override;
    int Simulate(int ticks) override;
    float GetStreamingRadius() override { return kStreamingRadius; }
    void PostLoad(int version, int transition) override;
    bool Place(const FTilePt& loc, int level, cXObject* container, int slot) override;
    bool HasInteractions() override;
    FTilePt GetAverageLocation() override;
    bool IsVehicle() const override { return true; }
    // One displayed frame of driving.
    virtual void Update();

    // Driving.
    void GoToPosition(const EVec3& destination);
    void UpdatePathSearch();
    void Reroute(const EVec3& destination);
    void StartVehicle();
    void StopVehicle();
    bool ReachedDestination() const { return mRouteState == kRouteArrived; }
    std::shared_ptr<VehicleRoute> GetCurrentRoute() const;
    std::shared_ptr<VehicleRoute> GetDestination() const;
    const EVec3& GetPosition() const { return mPosition; }
    int GetRouteState() const { return mRouteState; }
    const std::vector<std::shared_ptr<VehicleRoute>>& GetRoute() const { return mRoute; }
    const EVec3& GetArrivalDirection() const { return mArrivalDirection; }
    const EMat4& GetModelMatrix() const { return mModelMatrix; }
    void PlaceOnGridAtDestination(bool on) { mParkAtDestination = on; }
    bool GetPlaceOnGridAtDestination() const { return mParkAtDestination; }
    eCarTypes GetCarType() const { return mCarType; }
    void SetCarType(eCarTypes type) { mCarType = type; }

    // Placement and pose.
    void SetPosition(const EVec3& position);
    void SetDirection(const EVec3& direction);
    void PlaceOnGrid();
    void PlaceOnParkingLot(const FTilePt& location, cXObject* parking);
    bool IsOnParkingLot() { return IsContained(); }
    void SnapToFloor(float maxDistance);
    bool GetTerrainElevation(const EVec3& position, float& height, float maxDistance);
    void ApplyMatrixToModel();

    // The stopped cars by object id.
    static void AddParkedVehicle(cXVehicle* vehicle);
    static void RemoveParkedVehicle(cXVehicle* vehicle);
    static void GetParkedVehiclesInRange(std::vector<cXVehicle*>& out, const EVec3& position, float squaredDistance);
    static bool IsParked(const cXVehicle* vehicle);
    bool FindEmptyParkingSpace(EVec3& out) const;

    int TryGotoRoutingSlot(StackElem* frame, XPrimParam* params);
    static float PathSearchCostFunction(const WayPoint* a, const WayPoint* b);
    static EVec3 ComputeRoadOffset(const EVec3& direction);

    // The path's nodes come destination first; the route keeps that order.
    void GenerateRoute(const PathNodeList& nodes);

private:
    void Move();
    bool MoveToPosition(EVec3 target);
    void ComputeRotationMatrix(const EVec3& direction, EMat4& out) const;
    void ComputeRotation(const EVec3& target);
    float FrameStep(float perSecond) const;

    // The model matrix's forward and up stand on the goal's: the turn is
    // over until the heading or the pose changes.
    bool TurnSettled() const;

    float mSpeed = kSpeed;
    bool mParkAtDestination = true;
    EVec3 mPosition{-1.0f, -1.0f, -1.0f};
    EMat4 mModelMatrix;
    EMat4 mGoalMatrix;
    // The heading the goal matrix was built for (normalised), and whether
    // the goal and the model's turn towards it are current: a car driving a
    // straight leg keeps its goal, and a car that has finished turning
    // blends no more.
    EVec3 mGoalHeading;
    bool mGoalValid = false;
    bool mTurning = false;
    EVec3 mArrivalDirection{1.0f, 0.0f, 0.0f};
    eCarTypes mCarType = kCarTypeOwn;
    ePathSearchResult mSearchState = kPathSearchFailed;
    PathSearchContext mSearchContext;
    std::vector<std::shared_ptr<VehicleRoute>> mRoute;
    int mRouteState = kRouteNone;

    static std::unordered_map<short, cXVehicle*> mParkedCarsMap;
};
