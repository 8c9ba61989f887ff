/*
 * Gives the object tools their common behaviour: an input session, a carried object that follows
 * the cursor, highlighting and one step of undo. Input handlers set inputMoved_, and Update turns
 * the cursor position into a tile, clamps it, tests it and places the object, skipping the work
 * while tile and story stay the same. Derived tools join in by overriding ClampObjectPos and
 * IsLegalToPlaceAtLocation and by resetting lastTile_ to force a new placement. World positions
 * are in tiles with x first, whereas tile points are in sixteenths with world y first, so the axes
 * swap at each conversion.
 */
#include "interactors/build/ObjectManipulator.h"

#include "interactors/build/HutPlaceManipulator.h"
#include "interactors/core/InteractorHost.h"
#include "interactors/core/InteractorInputManager.h"
#include "interactors/core/InteractorManager.h"
#include "interactors/visual/InteractorVisualizer.h"
#include "level/lots/HUTIO.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/house/EIObjectMan.h"
#include "presentation/house/ITavInstance.h"
#include "simulation/objects/object/FTileRect.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/record/Neighbor.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace InteractorModule
{

namespace
{

constexpr int kFieldStory = 30;

const InteractorInputManager::ButtonSemantic kObjectToolButtons[] = {
    {5, 0}, {6, 4}, {79, 5}, {32, 2}, {57, 9}, {58, 10}, {59, 11}, {60, 12}, {80, 29}, {81, 30},
};
// The last two rows carry 17 and 18, the commands OnCommandUpdate keeps from counting as tool
// movement.
const InteractorInputManager::StickSemantic kObjectToolSticks[] = {
    {0, 0, 7},
    {0, 1, 8},
    {1, 0, 17},
    {1, 1, 18},
};

// Rounds down for negative values too, where plain division would round towards zero: -1 gives -1,
// -16 gives -1 and -17 gives -2. Without this, a part reaching slightly past a tile's edge would
// count as inside it.
int FloorDiv16(int v)
{
    return v >= 0 ? v / 16 : -((-v + 15) / 16);
}

// The selected person's household; null without one.
Family* SelectedHousehold()
{
    ObjectModule* registry = ObjectModule::Get();
    cXObject* selected = registry ? registry->GetSelectedPerson() : nullptr;
    cXPerson* person = selected ? selected->AsPerson() : nullptr;
    Neighbor* record = person ? person->GetNeighbor() : nullptr;
    return record ? record->GetFamily() : nullptr;
}

// The lot-grid point of a world position: world y first.
FTilePt TileOf(const EVec3& p)
{
    // The fraction is cut off before scaling, so the result is the corner of a whole tile: world
    // (3.7, 5.2) gives (80, 48).
    return FTilePt(static_cast<int>(p.y) * 16, static_cast<int>(p.x) * 16);
}

// Puts a carried object down at a recorded place and facing.
void PutAt(PlacementObject& carried, const UndoRedoCommand& record)
{
    // The recorded facing is set before Place, so the object is put down already turned the way it
    // stood.
    carried.SetDirection(record.direction);
    carried.Pickup();
    PlacementData data;
    carried.Place(record.position, data);
    carried.Drop(&data);
}

} // namespace

// One record shared by every object tool. Undoing a step writes its opposite here, so pressing
// undo again brings the step back.
UndoRedoCommand ObjectManipulator::m_UndoRedoCommand;

ObjectManipulator::ObjectManipulator(InteractorType slot) : RayManipulator(slot) {}

ObjectManipulator::~ObjectManipulator() = default;

void ObjectManipulator::OnCreate()
{
    // The visualizer may be missing, in which case the tool runs without drawing resources.
    // OnDestroy makes the same test.
    if (InteractorVisualizer* visualizer = InteractorManager::GetVisualizer())
        visualizer->CreateResources(*this);
}

void ObjectManipulator::OnDestroy()
{
    if (InteractorVisualizer* visualizer = InteractorManager::GetVisualizer())
        visualizer->DestroyResources(*this);
}

void ObjectManipulator::PreDraw(InteractorVisualizer& visualizer)
{
    visualizer.FileToolEntry(*this, false);
}

void ObjectManipulator::Draw(InteractorVisualizer& visualizer)
{
    visualizer.DrawInteractor(*this);
}

// Resets what the last session left and opens a new one. A derived tool sets inputFilterName_
// before calling this and changes deflateBound_ after it, as the first is read here and the second
// is cleared.
void ObjectManipulator::OnStart(const InteractorParams* params)
{
    const auto* own = dynamic_cast<const ObjectManipulatorParams*>(params);
    playerId_ = params && params->player >= 0 ? params->player : 0;
    restricted_ = own && own->restricted;
    // No tile on the lot matches this, so the first Update with input does not take the object as
    // already placed.
    lastTile_ = FTilePt(-1, -1);
    lastStory_ = 0;
    BluePrintGrid::SetObjectInHand(nullptr);
    if (InteractorInputManager* input = InteractorManager::GetInputManager())
        input->OpenSession(playerId_, this, static_cast<int>(std::size(kObjectToolButtons)), kObjectToolButtons,
                           static_cast<int>(std::size(kObjectToolSticks)), kObjectToolSticks, inputFilterName_,
                           kFilterPriority);
    SetCameraFilter(playerId_);
    ClampActualStoryToLot();
    extents_ = EVec2(1.0f, 1.0f);
    deflateBound_ = false;
    m_blueprintMode = false;
    UpdateCameraMode(true);
    // The flag was cleared two lines up, but UpdateCameraMode may have turned it on again, so it
    // is tested anew.
    if (m_blueprintMode)
        CheckAndReapplyBlueprintMode();
    else
        EnableShowGrid(true);
}

void ObjectManipulator::OnStop()
{
    if (m_blueprintMode)
    {
        SetBlueprintModeInteractorChanging();
        // A restricted tool leaves blueprint mode when it stops. Otherwise the mode stays on and
        // is marked as passing from one tool to the next.
        if (restricted_)
        {
            m_blueprintMode = false;
            UpdateCameraMode(false);
        }
    }
    ClearCameraFilter(playerId_);
    if (InteractorInputManager* input = InteractorManager::GetInputManager())
        input->CloseSession(playerId_);
}

void ObjectManipulator::OnCommandUpdate(InteractorCommand command, float value)
{
    // The camera stick turns the view; only the other axes move the tool.
    if (SetToolAxis(command, value) && command != 17 && command != 18)
        inputMoved_ = true;
}

void ObjectManipulator::OnCommandReleased(InteractorCommand command)
{
    SetToolAxis(command, 0.0f);
    // Removes each entry for the command, so none is left behind if it was noted more than once.
    held_.erase(std::remove(held_.begin(), held_.end(), command), held_.end());
}

// Runs in two stages: first find the cursor position, then place the carried object there. Just
// after a grab the first stage pins the position to the original place and skips the ray. The
// second stage needs an object in hand, some input, and a change of tile or story.
void ObjectManipulator::Update(float dt)
{
    if (!GetWindow() || !FindCamera())
        return;
    cXObject* object = placementObject_.GetObject();
    if (holdAtOriginal_ && object)
    {
        const FTilePt original = placementObject_.GetOriginalPos();
        const EVec3 world(static_cast<float>(original.y) / 16.0f, static_cast<float>(original.x) / 16.0f, position_.z);
        position_ = world;
        SetNewArrowPosition(CalculateArrowPos(world));
        --holdFrames_;
        // Both conditions must hold: with holdFrames_ at 3 the third call brings it to 0, but the
        // hold goes on until the camera has stopped gliding.
        if (holdFrames_ <= 0 && !camera_->InterpolatingInLivemode())
            holdAtOriginal_ = false;
    }
    else
    {
        UpdateCameraMode(false);
        RayManipulator::Update(dt);
        // Blueprint mode works on whole tiles. In the other mode the grab offset is scaled by the
        // decay factor on each call, so the object does not jump to the cursor at the moment of
        // the grab.
        if (m_blueprintMode)
            SnapPositionToTile(position_, snapPosition_, kSnapTileCentre);
        else
            UpdateObjectGrabOffset(grabOffset_ * kGrabOffsetDecay);
        grabInProgress_ = false;
    }
    if (!object)
        return;
    if (!GetInteractorHost().IsDebugOptionOn("can_place_without_restriction"))
        position_ = ClampObjectPos(position_);
    FTilePt tile = holdAtOriginal_ ? placementObject_.GetOriginalPos() : TileOf(position_);
    // Both tests matter to the tools: a rotation resets lastTile_ to get past the first, and
    // inputMoved_ must be true to get past the second.
    if ((tile == lastTile_ && GetActualStory() == lastStory_) || !inputMoved_)
        return;
    // The bound is in world units, so the tile is turned back for the clamp: (80, 48) becomes (3,
    // 5) and, if inside, (80, 48) again.
    EVec3 world(static_cast<float>(tile.y) / 16.0f, static_cast<float>(tile.x) / 16.0f, 0.0f);
    GetBound().Clamp2DExclusive(world);
    tile = TileOf(world);
    lastTile_ = tile;
    lastStory_ = GetActualStory();
    PlacementData data;
    // An object that sits in a container keeps its facing.
    data.autoRotate = object->GetContainer() == nullptr;
    // The answer does not stop the placement, so the object follows the cursor over forbidden
    // tiles as well. The call still has to come first, because the shell tool's version picks up
    // the object, notes the tile and sets the shading.
    IsLegalToPlaceAtLocation(tile, data);
    placementObject_.Place(tile, data);
    placementObject_.ValidateCoplanarity();
}

void ObjectManipulator::StepInBlueprintMode(InteractorCommand command)
{
    if (StepOneTileInBlueprintMode(command))
        inputMoved_ = true;
}

// Sets inputMoved_ and resets lastTile_ together, since Update needs both to place the turned
// object on the tile it already stands on.
void ObjectManipulator::RotateObjectInHand(InteractorCommand command)
{
    inputMoved_ = true;
    GetInteractorHost().PlaySound("UI_ROTATE_OBJECT");
    placementObject_.Rotate(command == 5 ? PlacementObject::kRotateCounterClockwise
                                         : PlacementObject::kRotateClockwise);
    lastTile_ = FTilePt(0, 0);
}

// Reads the object's drawn instance, so it must run before the object is destroyed. Without an
// instance the arrow goes to the default position.
void ObjectManipulator::MoveArrowToCentreOf(cXObject* object)
{
    ITavInstance* instance = object ? object->GetITavInstance() : nullptr;
    SetNewArrowPosition(instance ? CalculateArrowPos(instance->GetObCenter()) : EVec2());
}

bool ObjectManipulator::IsLegalToPlaceAtLocation(FTilePt& tile, PlacementData& data)
{
    return placementObject_.IsLegalToPlaceAtLocation(tile, data);
}

// Returns the nearest position that keeps the object on the lot. A single object is clamped as a
// point, while a group has its turned rectangle measured and is pushed back by whole tiles.
EVec3 ObjectManipulator::ClampObjectPos(const EVec3& p)
{
    const EBound3 bound = GetBound();
    EVec3 out = p;
    cXObject* object = placementObject_.GetObject();
    auto* group = dynamic_cast<cXMTObject*>(object);
    if (!object || !group || !group->IsReallyMultiTile())
    {
        bound.Clamp2DExclusive(out);
        return out;
    }
    int countX = 1;
    int countY = 1;
    object->GetNumTiles(countX, countY);
    // The lead's own tile offsets within its group are the anchor.
    int anchorX = 0;
    int anchorY = 0;
    object->GetDef().GetMultiTileOffsets(anchorX, anchorY);
    FTileRect rect;
    rect.Set(-anchorX, -anchorY, countX - anchorX, countY - anchorY);
    // Left and right are moved by 8, half a tile, before the turn and moved back after it, so
    // Rotate works on a rectangle shifted by half a tile along that axis.
    rect.left -= 8;
    rect.right -= 8;
    rect.Rotate(object->GetDirection());
    rect.left += 8;
    rect.right += 8;
    const int ix = static_cast<int>(out.x);
    const int iy = static_cast<int>(out.y);
    const int minX = ix + FloorDiv16(rect.left);
    const int maxX = ix + FloorDiv16(rect.right);
    const int minY = iy + FloorDiv16(rect.top);
    const int maxY = iy + FloorDiv16(rect.bottom);
    const int boxMinX = static_cast<int>(bound.min.x);
    const int boxMaxX = static_cast<int>(bound.max.x);
    const int boxMinY = static_cast<int>(bound.min.y);
    const int boxMaxY = static_cast<int>(bound.max.y);
    // With out.x at 2.5 and rect.left at -32, minX is 2 - 2 = 0. If the lot starts at 1, out.x
    // grows by 1 to 3.5 and keeps its fraction.
    if (minX < boxMinX)
        out.x += static_cast<float>(boxMinX - minX);
    if (minY < boxMinY)
        out.y += static_cast<float>(boxMinY - minY);
    if (maxX > boxMaxX)
        out.x -= static_cast<float>(maxX - boxMaxX);
    if (maxY > boxMaxY)
        out.y -= static_cast<float>(maxY - boxMaxY);
    return out;
}

// Lights what the next press could take, and does nothing while an object is carried. Outside
// blueprint mode the cursor ray decides. In blueprint mode a square around the position does, and
// several objects can be lit at once.
void ObjectManipulator::UpdateObjectHighlights(EIObjectMan* objects)
{
    if (HasObjectInHand())
        return;
    if (!m_blueprintMode)
    {
        RaySceneObjectsIntersectTest(objects);
        return;
    }
    // Forgets the nearest object of the last pass. It must come before the loop, whose calls
    // compare against that distance.
    UpdateOverlapIntersection(nullptr);
    if (!objects)
        return;
    const float r = GetSelectionRadius();
    const EBound3 around(EVec3(position_.x - r, position_.y - r, 0.0f), EVec3(position_.x + r, position_.y + r, 0.0f));
    for (ITavInstance* instance : objects->GetInstances())
    {
        cXObject* object = instance->GetXOb();
        if (!object)
            continue;
        const EBound3& bounds = instance->GetBounds();
        const bool lit = object->GetLevel() == GetActualStory() && bounds.Overlap2D(around) &&
                         object->GetData(kFieldNoInteractions) == 0 && object->UserCanDelete();
        // Set for unlit objects too, which is what turns off a highlight from an earlier pass.
        object->SetHighlight(1, lit);
        if (!lit)
            continue;
        OverlapData data;
        data.object = object;
        data.bounds = bounds;
        UpdateOverlapIntersection(&data);
    }
}

// Null starts a new search at the cursor, and each later call keeps the object whose centre is
// closer. Height is left out of the distance, but the kept point lies at the top of the box. On a
// tie the earlier object stays.
void ObjectManipulator::UpdateOverlapIntersection(OverlapData* data)
{
    if (!cursorModelEnabled_)
        return;
    if (!data)
    {
        overlapCenter_ = EVec3(position_.x, position_.y, 0.0f);
        overlapDistSq_ = kNoOverlap;
        return;
    }
    EVec3 c = data->bounds.Center();
    c.z = data->bounds.max.z;
    const float dx = c.x - position_.x;
    const float dy = c.y - position_.y;
    const float d = dx * dx + dy * dy;
    if (d < overlapDistSq_)
    {
        overlapCenter_ = c;
        overlapDistSq_ = d;
    }
}

// Moves the carried object to the new story at once instead of waiting for Update. The base call
// comes first because GetActualStory is read from here on.
void ObjectManipulator::OnChangeStory(int story)
{
    RayManipulator::OnChangeStory(story);
    cXObject* object = placementObject_.GetObject();
    if (!object)
        return;
    object->SetData(kFieldStory, GetActualStory() == 1 ? 0 : 2);
    object->SetLevel(static_cast<short>(GetActualStory()));
    // The grid object has a level of its own, which must match before the placement is tested.
    if (cXMTObject* grid = placementObject_.GetGridObject())
        grid->SetLevel(static_cast<short>(GetActualStory()));
    FTilePt tile = TileOf(position_);
    PlacementData data;
    // Asks placementObject_ directly, so a derived tool's IsLegalToPlaceAtLocation is not called
    // on this path.
    placementObject_.IsLegalToPlaceAtLocation(tile, data);
    placementObject_.Place(tile, data);
}

EVec3 ObjectManipulator::GetObjectPos() const
{
    cXObject* object = placementObject_.GetObject();
    if (object && object->GetITavInstance())
    {
        EVec3 at = object->GetLocationVecWorldOrder();
        // The plan position comes from the object but the height from the story, so a raised
        // object does not lift the result.
        at.z = GetElevatedHeightOfStory(*this);
        return at;
    }
    return GetRayIntersectPos();
}

// The lead answers for its whole group. A null lead gives false, and OnUndoButton counts on that
// before it uses the object.
bool ObjectManipulator::CanPickupObject(cXObject* object) const
{
    cXObject* lead = GetLeadObjectImpl(object);
    return lead && lead->UserCanPickup();
}

// Takes the stored step back and stores the opposite step in its place. The record is used up even
// when the object can no longer be picked up, and the method still returns true.
bool ObjectManipulator::OnUndoButton()
{
    if (m_UndoRedoCommand.code == UndoRedoCommand::kNone)
        return false;
    Family* household = SelectedHousehold();
    // A copy is needed because next refers to the same static record and is filled in while the
    // old values are still being read.
    const UndoRedoCommand old = m_UndoRedoCommand;
    m_UndoRedoCommand.Erase();
    UndoRedoCommand& next = m_UndoRedoCommand;
    switch (old.code)
    {
    case UndoRedoCommand::kBoughtRestricted:
    case UndoRedoCommand::kRemovedForGood:
        break;
    case UndoRedoCommand::kMoved:
    {
        cXObject* object = GetLeadObjectImpl(GetObjectFromInt16(old.objectId));
        if (!CanPickupObject(object))
            break;
        // The current place is recorded before the object moves. After a move from A to B, the
        // first undo stores B and returns it to A, and the next one stores A and takes it to B.
        next.code = UndoRedoCommand::kMoved;
        next.objectId = object->GetID();
        next.direction = object->GetDirection();
        next.position = object->GetLocation();
        next.story = object->GetLevel();
        PlacementObject carried;
        if (!carried.GrabExistingObjectInstanceFromId(old.objectId))
            break;
        inputMoved_ = true;
        PutAt(carried, old);
        break;
    }
    case UndoRedoCommand::kDeleted:
    case UndoRedoCommand::kSold:
    {
        const bool sold = old.code == UndoRedoCommand::kSold;
        next = old;
        // The object comes back under a new id, which is stored once it exists so that the next
        // undo can find it.
        next.code = sold ? UndoRedoCommand::kBought : UndoRedoCommand::kCreatedByUndo;
        next.objectId = 0;
        if (!sold)
            next.amount = 0;
        PlacementObject carried;
        if (!carried.CreateNewPlacementObjectFromGuid(old.guid, 0, true))
            break;
        inputMoved_ = true;
        cXObject* object = carried.GetObject();
        object->SetLevel(static_cast<short>(old.story));
        if (sold)
        {
            object->SetWasPlacedByPlayer(true);
            // The object gets back the value it was sold for instead of the one a new object
            // starts with.
            object->SetData(kFieldCurrentValue, static_cast<short>(old.amount));
        }
        next.objectId = object->GetID();
        next.guid = object->GetGUID();
        PutAt(carried, old);
        if (sold)
        {
            // The sale money is returned: with funds of 500 and an amount of 80 the household is
            // left with 420. The next undo sells the object again and brings it back to 500.
            if (household)
                household->SetFunds(household->GetFunds() - old.amount, nullptr);
            GetInteractorHost().PlaySound("UI_PLACE_OBJECT");
        }
        break;
    }
    case UndoRedoCommand::kCreatedByUndo:
    case UndoRedoCommand::kBought:
    {
        cXObject* object = GetLeadObjectImpl(GetObjectFromInt16(old.objectId));
        if (!CanPickupObject(object))
            break;
        const bool bought = old.code == UndoRedoCommand::kBought;
        next.code = bought ? UndoRedoCommand::kSold : UndoRedoCommand::kDeleted;
        next.guid = object->GetGUID();
        if (bought)
        {
            // A purchase keeps its recorded place and price for buying again, while an object that
            // undo recreated is recorded where it stands now.
            next.direction = old.direction;
            next.position = old.position;
            next.story = old.story;
            next.amount = old.amount;
        }
        else
        {
            next.direction = object->GetDirection();
            next.position = object->GetLocation();
            next.story = object->GetLevel();
        }
        PlacementObject carried;
        // The object is destroyed through a local hand, so the tool's own placementObject_ is
        // untouched.
        if (carried.GrabExistingObjectInstanceFromId(old.objectId))
            carried.Destroy();
        if (bought && household)
            household->SetFunds(household->GetFunds() + old.amount, nullptr);
        break;
    }
    default:
        return false;
    }
    GetInteractorHost().PlaySound("UI_CANCEL");
    return true;
}

// Reports what player 0 is about to place with the place or shell tool. An object held by the grab
// tool gives null, as its type is not among the two accepted.
cXObject* GetPlacementInteractorObject()
{
    InteractorManager* manager = InteractorManager::Instance();
    if (!manager || !manager->IsInitialized())
        return nullptr;
    const InteractorType type = manager->GetPlayerInteractorType(0);
    if (type != kPlaceManipulator && type != kHutPlaceManipulator)
        return nullptr;
    const auto* tool = dynamic_cast<const ObjectManipulator*>(manager->GetPlayerInteractor(0, type));
    return tool ? tool->GetPlacementObject().GetObject() : nullptr;
}

namespace
{

// A tool that is not an object tool fails the cast and counts as holding nothing.
bool HoldsObject(const Interactor& tool)
{
    const auto* object = dynamic_cast<const ObjectManipulator*>(&tool);
    return object && object->HasObjectInHand();
}

} // namespace

// Connects the lower layers to the object tools through a service pointer and a function pointer.
// UninstallObjectToolHooks sets both back to null.
void InstallObjectToolHooks()
{
    SetHutServices(&GetHutPlaceServices());
    InteractorManager::SetHoldsObject(&HoldsObject);
}

void UninstallObjectToolHooks()
{
    SetHutServices(nullptr);
    InteractorManager::SetHoldsObject(nullptr);
}

} // namespace InteractorModule
