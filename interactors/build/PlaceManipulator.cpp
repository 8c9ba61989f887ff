/*
 * Starting the tool copies its parameters, puts the cursor at the camera's target and makes the
 * first object; from then on pressed commands drive placementObject_. A successful drop hands the
 * object to the world, fills m_UndoRedoCommand, settles the bill and reports to the client, and
 * StartPlacement may then run again from the same params_. The flags canAfford_, canAffordAnother_
 * and fireCodeOk_ carry the outcome to the client and decide whether that next copy comes. An
 * object from the inventory is placed once, with no charge and no copy.
 */
#include "interactors/build/PlaceManipulator.h"

#include "interactors/build/GrabManipulator.h"
#include "interactors/core/InteractorHost.h"
#include "interactors/core/InteractorInputManager.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/house/ITavInstance.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"

namespace InteractorModule
{

namespace
{

// The object data field that names a door kind, and the placement errors
// of a door that finds no wall.
constexpr int kFieldObjectKind = 59;
constexpr short kDoorKind = 11;
constexpr int kErrNoWallForDoor = 22;
constexpr int kErrWallInTheWay = 6;

} // namespace

PlaceManipulator::PlaceManipulator() : ObjectManipulator(kPlaceManipulator)
{
    interestFade_ = 2;
}

void PlaceManipulator::OnCreate()
{
    ObjectManipulator::OnCreate();
    inputFilterName_ = "Interactor-Placemode";
}

// Sends the flags as they stand at the moment of the call, so they must be settled before a
// success is reported. Without a callback nothing is sent.
void PlaceManipulator::Notify(ClientNotificationState state, cXObject* object)
{
    if (!params_.callback)
        return;
    CallbackData data;
    data.guid = params_.guid;
    data.object = object;
    data.canAfford = canAfford_;
    data.canAffordAnother = canAffordAnother_;
    data.fireCodeOk = fireCodeOk_;
    NotifyClient(state, data, params_);
}

void PlaceManipulator::OnStart(const InteractorParams* params)
{
    // Parameters of another type fill just the shared base part; the guid, facing and inventory
    // index then keep what params_ already held. Null changes nothing.
    if (const auto* own = dynamic_cast<const PlaceManipulatorParams*>(params))
        params_ = *own;
    else if (params)
        static_cast<InteractorParams&>(params_) = *params;
    canAfford_ = canAffordAnother_ = fireCodeOk_ = true;
    ObjectManipulator::OnStart(&params_);
    Notify(kNotifyToolStarted, nullptr);
    m_blueprintMode = false;
    RayManipulator::Update(0.1f);
    if (ETavsCam* camera = FindCamera())
    {
        // Set after the ray update, so the session begins at the camera's target, clamped into the
        // bound.
        position_ = camera->GetTarget();
        GetBound().Clamp2DExclusive(position_);
    }
    StartPlacement();
}

bool PlaceManipulator::StartPlacement()
{
    const bool made =
        params_.inventoryIndex != InventoryItems::kInvalidIndex
            ? placementObject_.CreateNewPlacementObjectFromFamilyInventory(params_.inventoryIndex, params_.colour, true)
            : placementObject_.CreateNewPlacementObjectFromGuid(params_.guid, params_.colour, true);
    if (!made)
        return false;
    // Each Rotate is a quarter turn, two steps of direction: from 0 to a facing of 6 takes three
    // turns, 0, 2, 4, 6. The limit of four ends the loop if the facing is never met.
    if (params_.useFacing)
        for (int i = 0; i < 4 && placementObject_.GetObject()->GetDirection() != params_.facing; ++i)
            placementObject_.Rotate(PlacementObject::kRotateClockwise);
    OnChangeStory(GetActualStory());
    cursorModelEnabled_ = false;
    inputMoved_ = true;
    return true;
}

void PlaceManipulator::TryPlacingCurrentObject()
{
    // The old record goes before the outcome is known, so a refused placement also leaves nothing
    // to undo.
    m_UndoRedoCommand.Erase();
    cXObject* object = placementObject_.GetObject();
    if (!object)
        return;
    if (!object->GetITavInstance())
    {
        Notify(kNotifyFailure, object);
        return;
    }
    BuildBuyServices& services = GetBuildBuyServices();
    InteractorHost& host = GetInteractorHost();
    // A fire refusal skips Drop, which would play this same sound on its own failure.
    const bool fireRefuses = params_.fireMarshall && !params_.fireMarshall->AllowPlacement();
    if (fireRefuses)
        host.PlaySound("UI_OUT_OF_BOUNDS");
    PlacementData data;
    if (fireRefuses || !placementObject_.Drop(&data))
    {
        // A failed Drop can leave the object picked up. It is set down again where it was, still
        // in hand, so the player can carry it on.
        PlacementData again;
        placementObject_.Place(object->GetLocation(), again);
        const int error = cXObject::gPlacementError;
        if (object->GetData(kFieldObjectKind) == kDoorKind &&
            (error == kErrNoWallForDoor || error == kErrWallInTheWay) &&
            !services.GetTutorialPlayed(kTutorialPlaceDoors))
        {
            services.ShowTutorial("Tutorial_PlaceDoors");
            services.SetTutorialPlayed(kTutorialPlaceDoors);
        }
        return;
    }
    ObjSelector* master = object->GetSelector() ? object->GetSelector()->GetMasterSelector() : nullptr;
    const int price = services.GetPrice(master);
    UndoRedoCommand& undo = m_UndoRedoCommand;
    undo.code = restricted_ ? UndoRedoCommand::kBoughtRestricted : UndoRedoCommand::kBought;
    undo.objectId = object->GetID();
    undo.direction = object->GetDirection();
    undo.position = object->GetLocation();
    undo.story = object->GetLevel();
    undo.amount = price;
    object->SetWasPlacedByPlayer(true);
    if (Neighborhood* town = GetNeighborhood(); town && master)
        town->NotifyBuyObject(master->GetDefinition().Field(ObjDefinition::kGroupIDOffset), price);

    // These stay true for an inventory object, except that none of the checks below runs for it;
    // the two money flags also stay true with free items or without a household.
    canAfford_ = canAffordAnother_ = fireCodeOk_ = true;
    const bool byGuid = params_.inventoryIndex == InventoryItems::kInvalidIndex;
    if (byGuid)
    {
        if (!host.IsDebugOptionOn("enable_free_items"))
            if (Family* household = GetSelectedHousehold())
            {
                // Funds of 500 and a price of 300 leave 200: this object is paid for, another is
                // out of reach. Funds of 200 make canAfford_ false and leave 0, because the
                // balance is not taken below zero.
                const int funds = household->GetFunds();
                canAfford_ = funds >= price;
                const int left = price > funds ? 0 : funds - price;
                household->SetFunds(left, nullptr);
                canAffordAnother_ = left >= price;
            }
        const float fire = params_.fireMarshall ? params_.fireMarshall->GetCompositeFireValue()
                                                : GetPlacementHost().GetCompositeFireValue();
        fireCodeOk_ = fire < kFireCodeLimit;
    }
    else if (InventoryItems* inventory = services.GetInventoryFromCurrentFamily())
        inventory->RemoveObjectItemFromIndex(params_.inventoryIndex);
    Notify(kNotifySuccess, object);
    // Drop has already emptied the hand, which StartPlacement depends on: no new object is made
    // while one is held. The copy starts with the facing of the object just placed.
    if (byGuid && canAfford_ && canAffordAnother_ && fireCodeOk_)
    {
        params_.useFacing = true;
        params_.facing = object->GetDirection();
        StartPlacement();
    }
    else
    {
        cursorModelEnabled_ = true;
        MoveArrowToCentreOf(object);
    }
}

void PlaceManipulator::CancelSession()
{
    // The client is told first, while the object still exists; the arrow also needs the object's
    // centre before Destroy removes it.
    Notify(kNotifySessionCancelled, placementObject_.GetObject());
    if (cXObject* object = placementObject_.GetObject())
    {
        MoveArrowToCentreOf(object);
        placementObject_.Destroy();
    }
    cursorModelEnabled_ = true;
    m_blueprintMode = false;
    UpdateCameraMode(false);
}

void PlaceManipulator::OnCommandPressed(InteractorCommand command, float value)
{
    ObjectManipulator::OnCommandPressed(command, value);
    // Read after the base class has handled the command, so the cases below see the hand as it is
    // then.
    const bool holding = HasObjectInHand();
    switch (command)
    {
    case 0:
        if (IsBlueprintSwitchHeld())
            m_blueprintMode = !m_blueprintMode;
        else if (holding)
            TryPlacingCurrentObject();
        break;
    case 3:
        if (holding)
            CancelSession();
        break;
    case 4:
        // With an empty hand command 4 acts as command 24. With an object it cancels only if
        // canCancel is set, whereas command 3 cancels regardless.
        if (!holding)
            OnCommandPressed(24, value);
        else if (params_.canCancel)
            CancelSession();
        break;
    case 5:
    case 6:
        RotateObjectInHand(command);
        break;
    case 9:
        Notify(static_cast<ClientNotificationState>(13), nullptr);
        break;
    case 10:
        Notify(static_cast<ClientNotificationState>(14), nullptr);
        break;
    case 12:
        Notify(static_cast<ClientNotificationState>(12), nullptr);
        break;
    case 11:
        if (OnUndoButton())
            Notify(static_cast<ClientNotificationState>(11), nullptr);
        break;
    case 24:
        if (holding)
            GetInteractorHost().PlaySound("UI_OUT_OF_BOUNDS");
        else
        {
            m_UndoRedoCommand.Erase();
            Notify(static_cast<ClientNotificationState>(9), nullptr);
        }
        break;
    default:
        break;
    }
}

} // namespace InteractorModule
