/*
 * Picks up, copies, turns, drops, cancels or gives away an object on the lot in answer to numbered
 * commands. OnCommandPressed picks the grab, drop, cancel or remove method, and these work on
 * placementObject_ from the base class, whose Update moves the carried object between presses.
 * params_.clone tells a fresh copy in the hand from an object that already stood there, so it is
 * set before a grab and cleared once the callback has heard how the grab ended. A drop or a
 * destruction replaces the shared m_UndoRedoCommand, which the base class's OnUndoButton later
 * plays back.
 */
#include "interactors/build/GrabManipulator.h"

#include "engine/console/input/EController.h"
#include "engine/console/input/EControllerManager.h"
#include "engine/core/EEngine.h"
#include "foundation/math/RayPicker.h"
#include "interactors/core/InteractorHost.h"
#include "interactors/core/InteractorInputManager.h"
#include "interactors/visual/InteractorVisualizer.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/house/EHouse.h"
#include "presentation/house/ITavInstance.h"
#include "render/window/E3DWindow.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/record/Neighbor.h"

#include <cfloat>
#include <cmath>
#include <vector>

namespace InteractorModule
{

namespace
{

// Starting value for a squared distance in tiles, so an object 10000 tiles or more from the cursor
// is not picked.
constexpr float kNearestLimit = 1e8f;
// The rotate commands give way while the camera's turn commands are held.
constexpr unsigned int kCameraTurnLeft = 34;
constexpr unsigned int kCameraTurnRight = 35;

EController* PlayerController(int player)
{
    return _pCtrlMan ? _pCtrlMan->GetController(player) : nullptr;
}

// The same mask is passed twice to GetCmdResult, so the answer depends on what is down now.
// Without a controller the command counts as not held, and rotation goes ahead.
bool ControllerCommandHeld(int player, unsigned int command)
{
    EController* c = PlayerController(player);
    if (!c)
        return false;
    const std::uint32_t down = c->GetBtnDownMask(kNoFilter);
    return c->GetCmdResult(command, down, down, false);
}

ObjSelector* MasterSelector(cXObject* object)
{
    ObjSelector* selector = object ? object->GetSelector() : nullptr;
    return selector ? selector->GetMasterSelector() : nullptr;
}

// Turns a quarter at a time until the facing matches. The limit of four stops the loop after a
// full circle when the wanted facing is one the object does not take.
void TurnTo(PlacementObject& carried, int facing)
{
    for (int i = 0; i < 4 && carried.GetObject() && carried.GetObject()->GetDirection() != facing; ++i)
        carried.Rotate(PlacementObject::kRotateClockwise);
}

} // namespace

bool IsBlueprintSwitchHeld()
{
    EController* c = PlayerController(0);
    return c && c->GetBtnDownAny(InteractorInputManager::kStickHoldMask, kNoFilter);
}

GrabManipulator::GrabManipulator() : ObjectManipulator(kGrabManipulator)
{
    interestFade_ = 2;
}

// Sends the clone flag as it stands at the moment of the call, so callers notify first and clear
// params_.clone afterwards.
void GrabManipulator::Notify(ClientNotificationState state, cXObject* object)
{
    if (!params_.callback)
        return;
    CallbackData data;
    data.clone = params_.clone;
    data.object = object;
    NotifyClient(state, data, params_);
}

void GrabManipulator::OnStart(const InteractorParams* params)
{
    // Parameters of another type fill just the InteractorParams part, and the fields that belong
    // to this tool, such as clone and canMove, keep the values of the previous session.
    if (const auto* own = dynamic_cast<const GrabManipulatorParams*>(params))
        params_ = *own;
    else if (params)
        static_cast<InteractorParams&>(params_) = *params;
    // Must be set before the base start, which hands this name to the input session it opens.
    inputFilterName_ = "GrabManipulator";
    ObjectManipulator::OnStart(&params_);
    if (params_.callback)
    {
        CallbackData started;
        NotifyClient(kNotifyToolStarted, started, params_);
    }
    if (params_.useStartPos)
        position_ = params_.startPos;
    // Comes after the base start because that settles m_blueprintMode, which decides whether the
    // cursor may show.
    SelectCursorState(false);
    placementObject_.ClearDrawOverride();
    placementObject_.CanMoveObject(params_.canMove);
    // The record is static and shared with the other object tools, so a step recorded before this
    // tool started cannot be undone from here.
    m_UndoRedoCommand.Erase();
}

void GrabManipulator::OnStop()
{
    // Forcing the hide gives back the visibility reference even when the hand is empty, where a
    // plain call would keep it.
    SelectCursorState(true);
    ObjectManipulator::OnStop();
}

void GrabManipulator::Update(float dt)
{
    if (m_blueprintMode != m_lastBlueprintMode)
        SelectCursorState(false);
    ObjectManipulator::Update(dt);
}

// Holds at most one cursor reference: 0 in cursorRef_ means none is held, and both branches test
// it before adding or dropping one. The cursor shows while the hand is empty outside blueprint
// mode, so this has to run again after either of those changes.
void GrabManipulator::SelectCursorState(bool forceHide)
{
    InteractorHost& host = GetInteractorHost();
    if (!m_blueprintMode && !forceHide && !HasObjectInHand())
    {
        if (cursorRef_ == 0)
            host.AddCursorVisibilityRef(cursorRef_, "GrabManipulator::SelectCursorState");
        baseCursorState_ = 2;
    }
    else if (cursorRef_ != 0)
        host.DelCursorVisibilityRef(cursorRef_, "GrabManipulator::SelectCursorState");
}

// The first caller in a frame gets true and the rest get false. If command 1 takes frame 120,
// command 4 is ignored in frame 120 and works again in frame 121.
bool GrabManipulator::TakeCancelFrame()
{
    if (lastCancelFrame_ == _framecount)
        return false;
    lastCancelFrame_ = _framecount;
    return true;
}

// Whether something is in hand is read once, before the switch, so a case that empties or fills
// the hand does not change the branch taken for the same press.
void GrabManipulator::OnCommandPressed(InteractorCommand command, float value)
{
    ObjectManipulator::OnCommandPressed(command, value);
    InteractorHost& host = GetInteractorHost();
    const bool holding = HasObjectInHand();
    switch (command)
    {
    case 0:
        if (GetBuildBuyServices().IsTwoDScreenSpawned())
            break;
        // Tested before the hand, so a press with the switch held changes the mode and neither
        // drops nor grabs.
        if (IsBlueprintSwitchHeld())
        {
            m_blueprintMode = !m_blueprintMode;
            host.PlaySound("UI_MODE_CHANGE");
        }
        else if (holding)
        {
            inputMoved_ = true;
            DropCurrentObject();
        }
        else
        {
            inputMoved_ = true;
            // A plain press moves the object itself, so a flag left over from a refused copy must
            // not turn this grab into a purchase.
            params_.clone = false;
            TryGrabbingWorldObject();
        }
        break;
    // The frame is taken before the hand is looked at, so this command uses it up even with
    // nothing in hand. A copy is thrown away, while an object that stood on the lot is offered to
    // the callback for removal.
    case 1:
        if (!TakeCancelFrame() || !holding)
            break;
        inputMoved_ = true;
        if (params_.clone)
        {
            host.PlaySound("UI_CANCEL");
            CancelCurrentGrab();
        }
        else
            TryRemoveCurrentObjectFromWorld();
        break;
    case 3:
    case 6:
        if (holding && !ControllerCommandHeld(playerId_, kCameraTurnLeft))
        {
            host.PlaySound("UI_ROTATE_OBJECT");
            placementObject_.Rotate(PlacementObject::kRotateClockwise);
            // Base Update places the object again when its tile differs from lastTile_. Resetting
            // it makes the turned object get placed anew although the cursor has not left its
            // tile.
            lastTile_ = FTilePt(0, 0);
        }
        break;
    // With an empty hand this becomes command 24, passed through the whole method again so that
    // the base class sees it too.
    case 4:
        if (!TakeCancelFrame())
            break;
        if (holding)
        {
            host.PlaySound("UI_CANCEL");
            CancelCurrentGrab();
        }
        else
            OnCommandPressed(24, value);
        break;
    case 5:
        if (holding && !ControllerCommandHeld(playerId_, kCameraTurnRight))
        {
            host.PlaySound("UI_ROTATE_OBJECT");
            placementObject_.Rotate(PlacementObject::kRotateCounterClockwise);
            lastTile_ = FTilePt(0, 0);
        }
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
    // The callback hears of the undo when one took place. Command 25 runs the same undo without
    // telling it.
    case 11:
        if (OnUndoButton())
            Notify(static_cast<ClientNotificationState>(11), nullptr);
        break;
    case 24:
        if (holding)
            host.PlaySound("UI_OUT_OF_BOUNDS");
        else
        {
            m_UndoRedoCommand.Erase();
            Notify(static_cast<ClientNotificationState>(9), nullptr);
        }
        break;
    case 25:
        OnUndoButton();
        break;
    case 27:
        if (!restricted_ && !holding)
        {
            // Set before the grab, because TryGrabbingWorldObjectFromId chooses between copying
            // and moving by this flag.
            params_.clone = true;
            TryGrabbingWorldObject();
        }
        break;
    default:
        break;
    }
}

void GrabManipulator::OnCommandRepeated(InteractorCommand command, float)
{
    StepInBlueprintMode(command);
}

// Undo is refused with an object in hand, since the base version grabs, moves or destroys objects
// by id and could reach the one being carried.
bool GrabManipulator::OnUndoButton()
{
    return !HasObjectInHand() && ObjectManipulator::OnUndoButton();
}

// Takes the object lit by the cursor. If several are lit, the one whose location is nearest to
// snapPosition_ wins, and on a tie the first in the list stays.
void GrabManipulator::TryGrabbingWorldObject()
{
    ObjectModule* registry = ObjectModule::Get();
    if (!registry)
        return;
    std::vector<cXObject*> lit;
    registry->GetObjectsWithCursorHighlight(1, lit);
    if (lit.empty())
        return;
    if (lit.size() == 1)
    {
        TryGrabbingWorldObjectFromId(lit.front()->GetID());
        return;
    }
    // Object locations count from the house's corner, so its position is taken off before they are
    // compared.
    EVec3 p = snapPosition_;
    if (EHouse* house = GetCurHouse())
    {
        p.x -= house->GetPosition().x;
        p.y -= house->GetPosition().y;
    }
    cXObject* nearest = nullptr;
    float best = kNearestLimit;
    for (cXObject* object : lit)
    {
        // The tile takes the world's axes swapped.
        const FTilePt at = object->GetLocation();
        // Sixteenths of a tile become tiles. A location of x 80, y 48 is world (3, 5), so with the
        // cursor at (4, 5) dx is -1, dy is 0 and d is 1.
        const float dx = static_cast<float>(at.y) / 16.0f - p.x;
        const float dy = static_cast<float>(at.x) / 16.0f - p.y;
        const float d = dx * dx + dy * dy;
        if (d < best)
        {
            best = d;
            nearest = object;
        }
    }
    if (nearest)
        TryGrabbingWorldObjectFromId(nearest->GetID());
}

void GrabManipulator::TryGrabbingWorldObjectFromId(short id)
{
    InteractorHost& host = GetInteractorHost();
    cXObject* object = GetObjectFromInt16(id);
    // Any tile of a group stands for the whole, so position, price and facing are worked out from
    // the group's first object.
    if (auto* group = dynamic_cast<cXMTObject*>(object); group && group->IsReallyMultiTile())
        if (cXMTObject* first = group->GetFirstMultiTileObject())
            object = first;
    if (!object)
    {
        host.PlaySound("UI_OUT_OF_BOUNDS");
        return;
    }
    grabInProgress_ = true;
    EVec3 p = object->GetLocationVecWorldOrder();
    p.z = 0.0f;
    if (!followObject_)
    {
        // Base Update keeps the object at its original place for at least three calls, and longer
        // while the camera is still gliding to the target set here.
        holdFrames_ = 3;
        holdAtOriginal_ = true;
        if (ETavsCam* camera = FindCamera())
            camera->SetTarget(p);
    }
    else
    {
        // Where the ray through the arrow enters and leaves the object's
        // box: the object keeps that point under the arrow.
        EVec3 offset;
        E3DWindow* window = GetWindow();
        ITavInstance* instance = object->GetITavInstance();
        // The ray is brought to length 1 so that the 1000 below is a distance in world units, and
        // a zero ray is skipped to avoid dividing by zero.
        const float length = std::sqrt(rayDir_.x * rayDir_.x + rayDir_.y * rayDir_.y + rayDir_.z * rayDir_.z);
        if (window && instance && length > 0.0f)
        {
            const EVec3 dir = rayDir_ * (1.0f / length);
            const EVec3 eye = window->GetLookPos();
            // The second ray starts far behind the object and runs back, so its first hit is the
            // side where the first ray leaves. With hits at x 9.5 and 10.1 the middle is 9.8, and
            // an object at x 10 gets an offset of 0.2.
            const EVec3 beyond = eye + dir * 1000.0f;
            float t = FLT_MAX;
            EVec3 in;
            EVec3 out;
            if (RayPicker::IntersectRayAABB(eye, dir, instance->GetBounds(), t, in) &&
                RayPicker::IntersectRayAABB(beyond, dir * -1.0f, instance->GetBounds(), t, out))
                offset = p - (in + out) * 0.5f;
        }
        UpdateObjectGrabOffset(offset);
    }
    if (params_.clone)
    {
        ObjSelector* master = MasterSelector(object);
        const bool free = host.IsDebugOptionOn("enable_free_items");
        Family* household = GetSelectedHousehold();
        const int funds = household ? household->GetFunds() : 0;
        // Read before the copy is made, so that TurnTo can give it the facing of the original.
        const int facing = GetLeadObjectImpl(object)->GetDirection();
        // The order matters: master is tested before its price is asked, and the copy is created
        // last, once the other tests have passed. A price of 300 is refused with funds of 250 and
        // accepted with exactly 300. Without a household funds count as 0.
        if (!is_object_cloneable(object) || !master || (!free && GetBuildBuyServices().GetPrice(master) > funds) ||
            (params_.fireMarshall && !params_.fireMarshall->AllowPlacement()) ||
            !placementObject_.CreateNewPlacementObjectFromGuid(master->GetGUID(), 0, true))
        {
            host.PlaySound("UI_OUT_OF_BOUNDS");
        }
        else
        {
            cXObject* copy = placementObject_.GetObject();
            copy->SetWasPlacedByPlayer(true);
            TurnTo(placementObject_, facing);
            inputMoved_ = true;
            host.PlaySound("UI_CLONE");
            SelectCursorState(false);
            cursorModelEnabled_ = false;
            Notify(kNotifyObjectGrabbed, copy);
        }
    }
    else if (placementObject_.GrabExistingObjectInstanceFromId(id))
    {
        cursorModelEnabled_ = false;
        SelectCursorState(false);
        host.PlaySound("UI_GRAB");
        Notify(kNotifyObjectGrabbed, placementObject_.GetObject());
        inputMoved_ = true;
    }
    else
        host.PlaySound("UI_OUT_OF_BOUNDS");
    // Makes the next Update see a new tile and place what was just taken up.
    lastTile_ = FTilePt(0, 0);
}

// A successful drop replaces the undo record, tells the callback and leaves the hand ready for the
// next grab. A refused drop keeps the object in hand.
void GrabManipulator::DropCurrentObject()
{
    cXObject* object = placementObject_.GetObject();
    if (object)
    {
        // Taken before Drop, because undoing a move needs the place and facing from before the
        // grab.
        const FTilePt originalPos = placementObject_.GetOriginalPos();
        const short originalDir = placementObject_.GetOriginalDir();
        PlacementData data;
        if (placementObject_.Drop(&data))
        {
            UndoRedoCommand& undo = m_UndoRedoCommand;
            undo.Erase();
            undo.objectId = object->GetID();
            undo.story = object->GetLevel();
            if (params_.clone)
            {
                // Undoing a purchase finds the object by id. The place, facing and price kept here
                // serve the undo after that, which buys it back.
                undo.code = UndoRedoCommand::kBought;
                undo.direction = object->GetDirection();
                undo.position = object->GetLocation();
                undo.amount = GetBuildBuyServices().GetPrice(MasterSelector(object));
            }
            else
            {
                undo.code = UndoRedoCommand::kMoved;
                undo.direction = originalDir;
                undo.position = originalPos;
            }
            Notify(kNotifySuccess, object);
            grabOffset_ = EVec3();
            if (ITavInstance* instance = object->GetITavInstance())
                instance->ShouldInterestFade(true);
            baseCursorState_ = 2;
            cursorModelEnabled_ = true;
            if (params_.fireMarshall)
                params_.fireMarshall->UpdateFireCode();
            params_.clone = false;
        }
        else
        {
            PlacementData again;
            // Sets the object down again where it was being shown, so it goes on following the
            // cursor.
            placementObject_.Place(object->GetLocation(), again);
        }
    }
    SelectCursorState(false);
}

void GrabManipulator::CancelCurrentGrab()
{
    if (HasObjectInHand())
    {
        // Sent while the object still exists and the clone flag still tells the two kinds of grab
        // apart. After that a copy is destroyed and an existing object is reset.
        Notify(kNotifyGrabCancelled, placementObject_.GetObject());
        grabOffset_ = EVec3();
        if (params_.clone)
            placementObject_.Destroy();
        else
            placementObject_.Reset();
        params_.clone = false;
        SelectCursorState(false);
        cursorModelEnabled_ = true;
    }
}

// Destroys nothing itself: the object stays in hand and the callback decides, with
// DestroyObjectInHand as the call that carries it out. Input and edge panning are cleared before
// the callback runs.
void GrabManipulator::TryRemoveCurrentObjectFromWorld()
{
    if (HasObjectInHand() && placementObject_.CanObjectBeDestroyed())
    {
        ResetInputState();
        edgePan_ = EVec2();
        Notify(kNotifyObjectRemoved, placementObject_.GetObject());
    }
    else
        GetInteractorHost().PlaySound("UI_OUT_OF_BOUNDS");
}

// Writes the undo record while the object can still be read, then destroys it. The id is left out
// because undo makes a new object from the guid. An earlier record is dropped even if the hand is
// empty.
void GrabManipulator::DestroyObjectInHand(eDestroyObjectContext context)
{
    m_UndoRedoCommand.Erase();
    cXObject* object = placementObject_.GetObject();
    if (object)
    {
        UndoRedoCommand& undo = m_UndoRedoCommand;
        switch (context)
        {
        case kDestroyDeleted:
            undo.code = UndoRedoCommand::kDeleted;
            break;
        case kDestroySold:
            undo.code = UndoRedoCommand::kSold;
            // Undoing a sale takes this amount back from the household, so the value has to be
            // read before the object is gone.
            undo.amount = GetBuildBuyServices().GetObjectValue(object);
            break;
        case kDestroyForGood:
            undo.code = UndoRedoCommand::kRemovedForGood;
            break;
        }
        undo.guid = object->GetGUID();
        undo.direction = object->GetDirection();
        // The place it was taken from, not where it hovers now, so undo returns it to where it
        // stood.
        undo.position = placementObject_.GetOriginalPos();
        undo.story = object->GetLevel();
        GetBuildBuyServices().NotifyInventoryOfObjectDeletion(object);
    }
    placementObject_.Destroy();
    cursorModelEnabled_ = true;
    params_.clone = false;
    baseCursorState_ = 3;
}

} // namespace InteractorModule
