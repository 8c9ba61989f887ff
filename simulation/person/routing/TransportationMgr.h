// A household's trips between lots: a car is spawned, collects its
// passengers, drives them to a destination, lets them out and then parks at
// home, vanishes into a parking spot or drives off screen. Every person owns
// one for the trips the player or a tree orders; every career owns one more,
// marked as a carpool, for the ride to work. The trip is a state machine run
// once per displayed frame.
#pragma once

#include "foundation/math/EVector.h"
#include "simulation/base/tree/GameTime.h"
#include "simulation/objects/object/VehiclePassenger.h"
#include "simulation/world/services/VehicleServices.h"
#include "simulation/world/traffic/cXVehicle.h"

#include <string>
#include <vector>

class cXObject;
class cXPerson;
class Interaction;
class LogicalLot;
class Neighbor;

// What a trip needs of the spawner, the careers, the tutorials and the
// animation, which sit above the persons. The defaults count every live
// person as spawned and nobody as at work, and log the rest.
class TransportationServices : public ServiceLog
{
public:
    virtual ~TransportationServices();

    virtual bool IsTavSpawned(cXObject* person) { return person != nullptr; }
    // The spawner takes a person who is not in the world to a place.
    virtual void AssignTav(short neighborId, const EVec3& point) { Record("assign", neighborId, point); }
    virtual void SignalCarpoolEntered(const Neighbor* record);
    virtual bool IsAtWork(const Neighbor*) { return false; }
    // The player learns the carpool has come for the person.
    virtual void CarpoolArrived(const Neighbor* record);
    virtual void RestartAnimationTrack(cXObject*, int /*track*/) {}
};

TransportationServices& GetTransportationServices();
// Null restores the defaults.
void SetTransportationServices(TransportationServices* services);

// The live person of a passenger, and whether that is the player's selected
// person.
cXPerson* GetPassengerPerson(const VehiclePassenger& passenger);
bool IsSelectedTav(const VehiclePassenger& passenger);

// Runs the car's tree-table entry's action tree on the car at once.
void RunTreeOnVehicle(unsigned int entry, cXVehicle* car);
// Gives the person the car's entry as its next action when the entry's check
// tree lets it, cancelling everything it was doing.
void RunVehicleInteractionOnPerson(unsigned int entry, cXVehicle* car, cXPerson* person);

class TransportationMgr
{
public:
    enum eState
    {
        kStateIdle = 0,
        kStateGoto = 1,
        kStatePickup = 2,
        kStateWaitToGetIn = 3,
        kStateWaitToGetOut = 4,
        kStateParked = 5,
        kStateGetOutOfFrustum = 6,
    };
    enum eCarModels
    {
        kCarModel0 = 0,
        kCarModel1,
        kCarModel2,
        kCarModel3,
        kCarModel4,
        kCarModel5,
        kCarModelCount,
    };
    enum eSpawnType
    {
        kSpawnOffScreen = 0,
        kSpawnOnStreet = 1,
    };
    static constexpr unsigned int kCarModelGuids[kCarModelCount] = {0x270181F2, 0x898EA437, 0xB1A41588,
                                                                    0x43E957F2, 0x30F0E1E1, 0x38063D8D};
    static constexpr int kMaximumWaitTimeOnPickUp = 90 * GameTime::SecondsInAMinute;
    static constexpr int kMaximumWaitTimeLeave = 3 * GameTime::SecondsInAMinute;
    static constexpr int kMinimumWaitTimeToVanish = 30 * GameTime::SecondsInAMinute;
    static constexpr float kMinimumDistanceToVanish = 20.0f;
    // The car's tree-table entries.
    static constexpr unsigned int kRequestGotoEntry = 4;
    static constexpr unsigned int kGetInEntry = 7;
    static constexpr unsigned int kRouteAndGetInEntry = 8;

    TransportationMgr() = default;
    ~TransportationMgr();
    TransportationMgr(const TransportationMgr&) = delete;
    TransportationMgr& operator=(const TransportationMgr&) = delete;

    static EVec3 GetOutOfFrustumPosition() { return EVec3(312.0f, 352.0f, 12.0f); }

    // Owner set-up and queries.
    void SetNeighbor(Neighbor* record) { mpNeighbor = record; }
    Neighbor* GetNeighbor() const { return mpNeighbor; }
    void SetAsCarPool() { mCarpool = true; }
    void SetOnTheWayToWork(bool on) { mOnTheWayToWork = on; }
    bool IsVehicleWaiting() const { return mState == kStateWaitToGetIn; }
    bool IsVehicleOnTheWay() const { return mState == kStatePickup; }
    bool IsPassengerOnBoard(cXPerson* person) const;
    bool AreAllPassengersOnBoard() const;
    bool IsCarEmpty() const { return mPassengers.empty(); }
    bool GetRouteAndGetInInteraction(cXPerson* person, Interaction& out) const;
    cXVehicle* GetVehicle() const { return mpVehicle; }
    int GetState() const { return mState; }
    const EVec3& GetDestination() const { return mDestination; }
    const std::vector<VehiclePassenger>& GetPassengers() const { return mPassengers; }
    bool OwnsVehicle() const { return mOwnsVehicle; }

    // Spawning.
    void SpawnVehicle(eSpawnType type, cXVehicle::eCarTypes carType, eCarModels model);
    void SpawnVehicle(eSpawnType type, cXVehicle* car);
    void SpawnVehicle(eSpawnType type);
    cXVehicle* CreateVehicle(eCarModels model, cXVehicle::eCarTypes carType);
    void DestroyVehicle();
    void SpawnOnStreet();
    bool GetPositionOnStreet(const EVec3& from, EVec3& position, EVec3& direction) const;
    bool CanPlaceVehicle(const EVec3& position) const;
    EVec3 GetLocationOnSidewalk(EVec3 position) const;

    // Trips.
    void PickUpAndGoto(LogicalLot* from, LogicalLot* to, const Neighbor& who);
    void PickUpAndGoto(const EVec3& destination, std::vector<VehiclePassenger>& passengers);
    void Update();
    void MakeVehicleVanish();
    void RunRequestGotoTree();

private:
    void UpdateStateMachine();
    void StateGoto();
    void StatePickup();
    void StateWaitToGetIn();
    void StateWaitToGetOut();
    void StateParked();
    void StateGetOutOfFrustum();
    void StateWaitToGetIn_IN();
    void StateParked_IN();
    void StateGetOutOfFrustum_IN();

    void RequestNPCToRouteAndGetIn(VehiclePassenger& passenger);
    void GetPassengerIn(VehiclePassenger& passenger);
    void GetSelectedTavIn(VehiclePassenger& passenger);
    void GetPassengerOut(VehiclePassenger& passenger);
    void SendPassengerToDestination(VehiclePassenger& passenger);

    cXPerson* GetOwnerPerson() const;
    GameTime Now() const;

    cXVehicle* mpVehicle = nullptr;
    int mState = kStateIdle;
    EVec3 mDestination;
    EVec3 mPickupPoint;
    GameTime mStateTime;
    std::vector<VehiclePassenger> mPassengers;
    Neighbor* mpNeighbor = nullptr;
    bool mOwnsVehicle = true;
    bool mUpdating = false;
    bool mCarpool = false;
    bool mOnTheWayToWork = false;
    int mBoardAtOnce = 1;
};
