/*
 * Runs car trips as a state machine that Update advances by at most one state handler per call. A
 * car is spawned or handed over first; the two PickUpAndGoto calls then store the destination and
 * passengers, and either send the car to fetch someone or start boarding on the spot. From there
 * the trip goes through boarding, driving and getting out, and ends with the car parked or driven
 * out of view and the state idle. The handlers share the car pointer, the state, its start time
 * and the passenger list, in which each passenger's flag marks who counts as aboard.
 */
#include "simulation/person/routing/TransportationMgr.h"

#include "simulation/base/tree/TreeTable.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/services/VehicleServices.h"
#include "simulation/world/traffic/WorldPathPlanner.h"

#include <cmath>

namespace
{

TransportationServices gDefaults;
// Never null, since the setter falls back to the defaults. Only the pointer is kept, so an
// installed object must stay alive until another one or null is set.
TransportationServices* gServices = &gDefaults;

cXPerson* SelectedPerson()
{
    return PersonCast(GetObjectWorldServices().GetSelectedPerson());
}

const WorldSpacePartition* Partition()
{
    return WorldPathPlanner::GetInstance()->GetSpacePartition();
}

// The output is written only on success; a null lot or one without a main entrance answers false.
bool MainEntrance(const LogicalLot* lot, EVec3& out)
{
    const WayPoint* entrance = lot ? lot->GetLotWaypointList().GetMainEntrancePoint() : nullptr;
    if (!entrance)
        return false;
    out = entrance->GetPosition();
    return true;
}

void SetFastForward(bool on)
{
    if (cSimulator* simulator = GetSimulator())
        simulator->SetFastForwardEnable(on);
}

} // namespace

// ---------------------------------------------------------------------------
// Services

TransportationServices::~TransportationServices() = default;

void TransportationServices::SignalCarpoolEntered(const Neighbor* record)
{
    // A null record is logged with id 0.
    Record("carpool entered", record ? record->GetID() : 0);
}

void TransportationServices::CarpoolArrived(const Neighbor* record)
{
    Record("carpool arrived", record ? record->GetID() : 0);
}

TransportationServices& GetTransportationServices()
{
    return *gServices;
}

void SetTransportationServices(TransportationServices* services)
{
    gServices = services ? services : &gDefaults;
}

// ---------------------------------------------------------------------------
// Free helpers

cXPerson* GetPassengerPerson(const VehiclePassenger& passenger)
{
    return passenger.neighbor ? PersonCast(passenger.neighbor->GetPerson()) : nullptr;
}

bool IsSelectedTav(const VehiclePassenger& passenger)
{
    cXPerson* person = GetPassengerPerson(passenger);
    // The null test matters: with nobody selected, a passenger without a live person would
    // otherwise compare equal to the selection.
    return person && person == SelectedPerson();
}

void RunTreeOnVehicle(unsigned int entry, cXVehicle* car)
{
    // A missing car, tree table or entry makes this do nothing.
    const ITreeTable* table = car ? car->GetTreeTab() : nullptr;
    const ITreeTableEntry* found = table ? table->GetEntryByIndex(static_cast<int>(entry)) : nullptr;
    if (!found)
        return;
    car->RunCheckTree(car->GetBehavior(), car->GetID(), static_cast<short>(found->GetActionTreeID()), nullptr);
}

void RunVehicleInteractionOnPerson(unsigned int entry, cXVehicle* car, cXPerson* person)
{
    const ITreeTable* table = car && person ? car->GetTreeTab() : nullptr;
    const ITreeTableEntry* found = table ? table->GetEntryByIndex(static_cast<int>(entry)) : nullptr;
    if (!found)
        return;
    const short check = static_cast<short>(found->GetCheckTreeID());
    // A check tree id of 0 means the entry has no condition. A refusal returns before anything is
    // cancelled, so the person carries on as before.
    if (check != 0 && !person->RunCheckTree(car->GetBehavior(), car->GetID(), check, nullptr))
        return;
    Interaction interaction(person, car, static_cast<int>(entry), 2);
    const short zeros[Interaction::kStackArgs] = {};
    interaction.SetStackVars(zeros);
    interaction.SetPushToHead(true);
    // Cancelling comes before adding, or the new interaction would be cancelled along with the old
    // ones.
    person->CancelAllActions();
    person->AddAction(&interaction, false);
}

// ---------------------------------------------------------------------------
// The manager

TransportationMgr::~TransportationMgr()
{
    // Deletes only a car this manager owns; one that was handed in is left in the world.
    DestroyVehicle();
}

cXPerson* TransportationMgr::GetOwnerPerson() const
{
    return mpNeighbor ? PersonCast(mpNeighbor->GetPerson()) : nullptr;
}

GameTime TransportationMgr::Now() const
{
    // Without a simulator this is a default GameTime.
    const cSimulator* simulator = GetSimulator();
    return simulator ? simulator->GetCurrentGameTime() : GameTime();
}

bool TransportationMgr::IsPassengerOnBoard(cXPerson* person) const
{
    // Answers from the passenger list alone, while a car is held; the boarding flag is not looked
    // at.
    if (!mpVehicle)
        return false;
    for (const VehiclePassenger& passenger : mPassengers)
        if (GetPassengerPerson(passenger) == person)
            return true;
    return false;
}

bool TransportationMgr::AreAllPassengersOnBoard() const
{
    // An empty list answers true, so a trip without passengers does not wait at boarding.
    for (const VehiclePassenger& passenger : mPassengers)
        if (!passenger.flag)
            return false;
    return true;
}

// Only builds the interaction: no check tree is run and nothing is cancelled or queued, which is
// left to the caller. The output is untouched when the answer is false.
bool TransportationMgr::GetRouteAndGetInInteraction(cXPerson* person, Interaction& out) const
{
    const ITreeTable* table = mpVehicle ? mpVehicle->GetTreeTab() : nullptr;
    if (!table || !table->GetEntryByIndex(static_cast<int>(kRouteAndGetInEntry)))
        return false;
    out = Interaction(person, mpVehicle, static_cast<int>(kRouteAndGetInEntry), 2);
    const short zeros[Interaction::kStackArgs] = {};
    out.SetStackVars(zeros);
    return true;
}

// Spawning

void TransportationMgr::SpawnVehicle(eSpawnType type, cXVehicle::eCarTypes carType, eCarModels model)
{
    DestroyVehicle();
    // DestroyVehicle leaves the pointer set for a car that is not owned. Such a car is kept and
    // placed again, and no new one is made.
    if (!mpVehicle)
        mpVehicle = CreateVehicle(model, carType);
    SpawnVehicle(type);
}

void TransportationMgr::SpawnVehicle(eSpawnType type, cXVehicle* car)
{
    if (car != mpVehicle)
    {
        // The old car has to go while the ownership flag still describes it. Clearing the flag
        // first would make DestroyVehicle skip it. Passing the car already held changes neither
        // pointer nor ownership.
        DestroyVehicle();
        mOwnsVehicle = false;
        mpVehicle = car;
    }
    SpawnVehicle(type);
}

void TransportationMgr::SpawnVehicle(eSpawnType type)
{
    if (!mpVehicle)
        return;
    if (type == kSpawnOffScreen)
        mpVehicle->SetPosition(GetOutOfFrustumPosition());
    else
        SpawnOnStreet();
    mpVehicle->StopVehicle();
}

cXVehicle* TransportationMgr::CreateVehicle(eCarModels model, cXVehicle::eCarTypes carType)
{
    // The model indexes the GUID table below, so it is checked against both ends first.
    if (model < 0 || model >= kCarModelCount)
        return nullptr;
    ObjectFolder* folder = GetObjectFolder();
    ObjSelector* selector = folder ? folder->GetSelectorByGUID(static_cast<int>(kCarModelGuids[model])) : nullptr;
    ObjectModule* registry = ObjectModule::Get();
    if (!selector || !registry)
        return nullptr;
    auto* car =
        dynamic_cast<cXVehicle*>(registry->GetXObjectFromID(registry->MakeNewOutOfWorldObject(selector, nullptr)));
    if (!car)
        return nullptr;
    // Ownership is claimed here, but the car is only returned; the caller has to store it in
    // mpVehicle.
    mOwnsVehicle = true;
    car->SetCarType(carType);
    cXPerson* owner = GetOwnerPerson();
    car->SetAttr(2, mCarpool ? 1 : 0);
    car->SetAttr(3, mOnTheWayToWork ? 1 : 0);
    // The owner's id is given only to a carpool car: with owner id 12, a carpool gets 12 and any
    // other car gets 0.
    car->SetAttr(4, mCarpool && owner ? owner->GetID() : 0);
    return car;
}

void TransportationMgr::DestroyVehicle()
{
    // A car that is not owned stays in the world and in mpVehicle.
    if (!mpVehicle || !mOwnsVehicle)
        return;
    ObjectModule* registry = ObjectModule::Get();
    // The registry is asked whether the object still exists before its id is read, as the car may
    // already have been deleted elsewhere. The pointer is cleared in either case.
    if (registry && registry->IsValidObject(mpVehicle))
        registry->KillObject(mpVehicle->GetID());
    mpVehicle = nullptr;
}

void TransportationMgr::SpawnOnStreet()
{
    cXPerson* owner = GetOwnerPerson();
    if (!mpVehicle || !owner)
        return;
    mpVehicle->SetData(cXVehicle::kFieldHeightMask, 1);
    EVec3 position;
    EVec3 direction;
    // When no free place is found the car stays where it was.
    if (!GetPositionOnStreet(owner->GetLocationVec(), position, direction))
        return;
    mpVehicle->SetPosition(position);
    mpVehicle->SetDirection(direction);
}

// Tries the closest street point, then the opposite side of the road, then points along the lane.
// Position and direction are written only when a free place is found.
bool TransportationMgr::GetPositionOnStreet(const EVec3& from, EVec3& position, EVec3& direction) const
{
    EVec3 street;
    EVec3 lane;
    if (!Partition()->GetClosestLocationOnStreet(from, street, lane))
        return false;
    if (CanPlaceVehicle(street))
    {
        position = street;
        direction = lane;
        return true;
    }
    // Swapping x and y and negating one turns the lane direction by a quarter: (0, 1) becomes (1,
    // 0). Twice the offset from the road's centre then leads to the other side, where the car has
    // to face the opposite way.
    const EVec3 opposite = street + EVec3(lane.y, -lane.x, 0.0f) * (2.0f * cXVehicle::kOffsetFromRoadCenter);
    if (CanPlaceVehicle(opposite))
    {
        position = opposite;
        direction = -lane;
        return true;
    }
    // The order is 3 ahead, 3 behind, 6 ahead, 6 behind, so the nearest free place is taken first.
    for (float distance : {3.0f, 6.0f})
        for (float sign : {1.0f, -1.0f})
        {
            const EVec3 along = street + lane * (sign * distance);
            if (CanPlaceVehicle(along))
            {
                position = along;
                direction = lane;
                return true;
            }
        }
    return false;
}

bool TransportationMgr::CanPlaceVehicle(const EVec3& position) const
{
    if (!mpVehicle)
        return false;
    // The casts drop the fraction, so 12.7 is tested as tile 12.
    return mpVehicle->CanPlace(FTilePt::Tile(static_cast<int>(position.x), static_cast<int>(position.y)), 1, nullptr,
                               0);
}

EVec3 TransportationMgr::GetLocationOnSidewalk(EVec3 position) const
{
    const WayPoint* nearest = Partition()->GetClosestWayPoint(
        mDestination, true, 4, WorldSpacePartition::kRTREE_QUERY_SQUARE_LENGTH, nullptr, 25);
    return nearest ? nearest->GetPosition() : position;
}

// Trips

void TransportationMgr::PickUpAndGoto(LogicalLot* from, LogicalLot* to, const Neighbor& who)
{
    EVec3 pickup;
    EVec3 destination;
    // Both entrances are looked up into locals first, so a lot without one leaves a trip already
    // under way unchanged.
    if (!MainEntrance(from, pickup) || !MainEntrance(to, destination))
        return;
    // Zero makes the boarding step ask passengers to walk to the car; one puts them in directly.
    mBoardAtOnce = 0;
    mPickupPoint = pickup;
    mDestination = destination;
    mPassengers.assign(1, VehiclePassenger(&who));
    mState = kStatePickup;
    if (mpVehicle)
        mpVehicle->GoToPosition(mPickupPoint);
}

void TransportationMgr::PickUpAndGoto(const EVec3& destination, std::vector<VehiclePassenger>& passengers)
{
    RunRequestGotoTree();
    mBoardAtOnce = 1;
    mDestination = destination;
    mPassengers = passengers;
    // There is no drive to a pickup point here. The boarding mode and passenger list must be set
    // before this call, because it goes through them at once.
    StateWaitToGetIn_IN();
}

void TransportationMgr::Update()
{
    cXPerson* selected = SelectedPerson();
    const Neighbor* selectedRecord = selected ? selected->GetNeighbor() : nullptr;
    // The trip advances only while the selected person lives in the same home as this manager's
    // neighbor; otherwise it stands still in its state. The mUpdating test turns away a call made
    // from inside a running step.
    if (!selectedRecord || !mpNeighbor || !selectedRecord->LivesInSameHome(mpNeighbor) || mUpdating)
        return;
    mUpdating = true;
    UpdateStateMachine();
    mUpdating = false;
}

void TransportationMgr::UpdateStateMachine()
{
    // A state set by a handler is run on a later update, not in the same one. Idle falls to the
    // default and does nothing.
    switch (mState)
    {
    case kStateGoto:
        StateGoto();
        break;
    case kStatePickup:
        StatePickup();
        break;
    case kStateWaitToGetIn:
        StateWaitToGetIn();
        break;
    case kStateWaitToGetOut:
        StateWaitToGetOut();
        break;
    case kStateParked:
        StateParked();
        break;
    case kStateGetOutOfFrustum:
        StateGetOutOfFrustum();
        break;
    default:
        break;
    }
}

void TransportationMgr::MakeVehicleVanish()
{
    if (!mpVehicle)
        return;
    // A car of the own type is not deleted: it moves to the owner's free parking lot, or stays
    // where it is if there is none. Either way the manager lets go of it afterwards.
    if (mpVehicle->GetCarType() == cXVehicle::kCarTypeOwn)
    {
        cXPerson* owner = GetOwnerPerson();
        if (cXObject* spot = owner ? owner->GetFreeParkingLot() : nullptr)
            mpVehicle->PlaceOnParkingLot(spot->GetLocation(), spot);
    }
    else
        DestroyVehicle();
    mpVehicle = nullptr;
}

void TransportationMgr::RunRequestGotoTree()
{
    cXPerson* selected = SelectedPerson();
    // The tree runs only when the selected person is this manager's neighbor, not for others of
    // the household.
    if (selected && mpNeighbor && selected->GetNeighbor() == mpNeighbor)
        RunTreeOnVehicle(kRequestGotoEntry, mpVehicle);
}

// Entering states

void TransportationMgr::StateWaitToGetIn_IN()
{
    // Loading is forced for the boarding and the ride; StateWaitToGetOut turns it off again.
    if (mpVehicle)
        GetVehicleServices().ForceObjectLoading(mpVehicle, true);
    mState = kStateWaitToGetIn;
    // Starts the clock that StateWaitToGetIn measures its waiting limit from.
    mStateTime = Now();
    for (VehiclePassenger& passenger : mPassengers)
    {
        if (mBoardAtOnce == 0)
            RequestNPCToRouteAndGetIn(passenger);
        else
            GetPassengerIn(passenger);
    }
}

void TransportationMgr::StateParked_IN()
{
    mStateTime = Now();
    mState = kStateParked;
    if (!mpVehicle)
        return;
    mpVehicle->StopVehicle();
    cXPerson* owner = GetOwnerPerson();
    AbstractLot* home = owner ? owner->GetHomeLot() : nullptr;
    // An own car that has come home skips the parked wait: the state set above is replaced by idle
    // and the car is put away at once.
    if (home && GetLotsLayout().GetLotAt(mDestination) == home && mpVehicle->GetCarType() == cXVehicle::kCarTypeOwn)
    {
        mState = kStateIdle;
        MakeVehicleVanish();
    }
}

void TransportationMgr::StateGetOutOfFrustum_IN()
{
    // Sets only the destination; the callers set the state themselves after this returns.
    mDestination = GetOutOfFrustumPosition();
    if (mpVehicle)
        mpVehicle->GoToPosition(mDestination);
}

// States

void TransportationMgr::StateGoto()
{
    if (!mpVehicle)
        return;
    cXPerson* selected = SelectedPerson();
    if (selected && selected->IsInVehicle() && selected->GetCurrentInteractionStackObject() == mpVehicle)
    {
        // The camera works with x and y swapped.
        const EVec3& at = mpVehicle->GetPosition();
        GetVehicleServices().SetCameraTarget(EVec3(at.y, at.x, at.z));
    }
    if (!mpVehicle->ReachedDestination())
        return;
    // Only an empty car of the own type parks straight away. Other cars pass through the
    // getting-out state even when empty, because that is where they are sent off screen.
    if (!mPassengers.empty() || mpVehicle->GetCarType() != cXVehicle::kCarTypeOwn)
    {
        mStateTime = Now();
        mState = kStateWaitToGetOut;
    }
    else
        StateParked_IN();
}

void TransportationMgr::StatePickup()
{
    // Without a car there is nothing to wait for, and the trip goes on to boarding.
    if (mpVehicle && !mpVehicle->ReachedDestination())
        return;
    cXPerson* selected = SelectedPerson();
    if (mCarpool && selected && selected == GetOwnerPerson())
        GetTransportationServices().CarpoolArrived(mpNeighbor);
    RunRequestGotoTree();
    StateWaitToGetIn_IN();
}

void TransportationMgr::StateWaitToGetIn()
{
    bool selectedAboard = false;
    for (VehiclePassenger& passenger : mPassengers)
    {
        cXPerson* person = GetPassengerPerson(passenger);
        const bool selected = IsSelectedTav(passenger);
        if (passenger.flag)
        {
            if (selected)
                selectedAboard = true;
            continue;
        }
        // Being in a vehicle is not enough: the person's current interaction must be on this very
        // car, so someone sitting in another one is not counted.
        if (!person || !mpVehicle || !person->IsInVehicle() || person->GetCurrentInteractionStackObject() != mpVehicle)
            continue;
        if (selected)
        {
            // This call sets the passenger's flag itself. Once flagged, a passenger is skipped by
            // the test above, so the carpool signal below is sent once for each boarding.
            GetSelectedTavIn(passenger);
            selectedAboard = true;
        }
        else
            passenger.flag = true;
        if (mCarpool)
            GetTransportationServices().SignalCarpoolEntered(passenger.neighbor);
    }

    if (AreAllPassengersOnBoard())
    {
        if (mpVehicle)
            mpVehicle->GoToPosition(mDestination);
        mState = kStateGoto;
        // When the selected person is not riding, the passengers are taken to the destination
        // right away and the car drives there empty.
        if (!selectedAboard)
        {
            for (VehiclePassenger& passenger : mPassengers)
                GetPassengerOut(passenger);
            mPassengers.clear();
        }
        return;
    }
    // The limit is 90 game minutes and the test is strict, so at exactly 90 the car still waits.
    // After that it leaves without the missing passengers if the selected person is aboard, and
    // otherwise drives off screen.
    if (Now() > mStateTime + kMaximumWaitTimeOnPickUp)
    {
        if (selectedAboard)
        {
            if (mpVehicle)
                mpVehicle->GoToPosition(mDestination);
            mState = kStateGoto;
        }
        else
        {
            StateGetOutOfFrustum_IN();
            mState = kStateGetOutOfFrustum;
        }
    }
}

void TransportationMgr::StateWaitToGetOut()
{
    // Passengers leave on the first update in this state. The list is then emptied, so later
    // updates only wait for the 3 game minutes to pass before the car moves on.
    if (!mPassengers.empty())
    {
        for (VehiclePassenger& passenger : mPassengers)
            GetPassengerOut(passenger);
        mPassengers.clear();
    }
    if (!(Now() > mStateTime + kMaximumWaitTimeLeave))
        return;
    if (mpVehicle)
        GetVehicleServices().ForceObjectLoading(mpVehicle, false);
    if (mpVehicle && mpVehicle->GetCarType() == cXVehicle::kCarTypeOwn)
        StateParked_IN();
    else
    {
        StateGetOutOfFrustum_IN();
        mState = kStateGetOutOfFrustum;
    }
}

void TransportationMgr::StateParked()
{
    if (!(Now() > mStateTime + kMinimumWaitTimeToVanish))
        return;
    cXPerson* owner = GetOwnerPerson();
    if (mpVehicle && owner)
    {
        const EVec3 apart = mpVehicle->GetPosition() - owner->GetLocationVec();
        // The product of the vector with itself is its squared length. An owner 12 and 16 away
        // along x and y is at distance 20, which is no longer below the limit, so the car may go.
        // Without a live owner there is no distance test.
        if (std::sqrt(apart * apart) < kMinimumDistanceToVanish)
            return;
    }
    mState = kStateIdle;
    MakeVehicleVanish();
}

void TransportationMgr::StateGetOutOfFrustum()
{
    if (mpVehicle && !mpVehicle->ReachedDestination())
        return;
    mState = kStateIdle;
    // Deletes an owned car only; a car that was handed in stays where it drove to.
    DestroyVehicle();
}

// Passengers

void TransportationMgr::RequestNPCToRouteAndGetIn(VehiclePassenger& passenger)
{
    cXPerson* person = GetPassengerPerson(passenger);
    // A selected person who is not acting autonomously is left for the player to walk to the car.
    // This and the next two returns leave the flag unset, so the car waits for that passenger up
    // to the time limit.
    if (IsSelectedTav(passenger) && person && !person->IsAutonomous())
        return;
    if (person && person->IsBurning())
        return;
    TransportationServices& services = GetTransportationServices();
    if (mCarpool && services.IsAtWork(passenger.neighbor))
        return;
    if (services.IsTavSpawned(person))
        RunVehicleInteractionOnPerson(kRouteAndGetInEntry, mpVehicle, person);
    else
        passenger.flag = true;
}

void TransportationMgr::GetPassengerIn(VehiclePassenger& passenger)
{
    // The flag is not set here. StateWaitToGetIn sets it once it sees the person in the car.
    RunVehicleInteractionOnPerson(kGetInEntry, mpVehicle, GetPassengerPerson(passenger));
}

void TransportationMgr::GetSelectedTavIn(VehiclePassenger& passenger)
{
    // Fast forward stays disabled for the ride, until GetPassengerOut enables it again.
    SetFastForward(false);
    VehicleServices& services = GetVehicleServices();
    services.InitTransportation();
    services.SetInputEnable(false);
    services.StopPlayerInteractor();
    passenger.flag = true;
}

void TransportationMgr::GetPassengerOut(VehiclePassenger& passenger)
{
    // Someone who never boarded is not moved to the destination. Clearing the flag also makes a
    // second call for the same passenger do nothing.
    if (!passenger.flag)
        return;
    passenger.flag = false;
    cXPerson* person = GetPassengerPerson(passenger);
    if (IsSelectedTav(passenger))
    {
        SetFastForward(true);
        GetVehicleServices().SignalTavSwitchingCue();
        GetTransportationServices().RestartAnimationTrack(person, 1);
    }
    SendPassengerToDestination(passenger);
    if (person)
        person->SetIsInVehicle(false);
}

void TransportationMgr::SendPassengerToDestination(VehiclePassenger& passenger)
{
    EVec3 target;
    const LotsLayout* layout = GetTownLayout();
    const LogicalLot* lot =
        layout ? layout->GetLogicalLotPtrFromPosition(EVec2(mDestination.x, mDestination.y)) : nullptr;
    // The main entrance of the lot at the destination is preferred; a way point near the
    // destination is used when there is no lot or no entrance.
    if (!MainEntrance(lot, target))
        target = GetLocationOnSidewalk(mDestination);
    cXPerson* person = GetPassengerPerson(passenger);
    // A spawned person is moved directly. For anyone else the spawner is given the neighbor's id
    // and the place.
    if (person && GetTransportationServices().IsTavSpawned(person))
        person->Teleport(target, false, false, true, false, nullptr, false);
    else if (passenger.neighbor)
        GetTransportationServices().AssignTav(passenger.neighbor->GetID(), target);
    if (person)
        person->SetElevation(16.0f * target.z);
}
