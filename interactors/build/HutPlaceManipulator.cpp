/*
 * Carries a prefab house over the lot and builds it where it is dropped. OnStart opens the session
 * and StartPlacement creates the carried object, reads the footprint recipe and lifts the lot's
 * protected objects. From then on the base Update calls ClampObjectPos and
 * IsLegalToPlaceAtLocation as the cursor moves, and the latter leaves the tested tile in
 * params_.testedTile. TryPlacingCurrentObject tests that same tile again and builds from a second
 * recipe, which may differ from the footprint's. OnStop puts the protected objects back and frees
 * the recipes, whether or not anything was built.
 */
#include "interactors/build/HutPlaceManipulator.h"

#include "interactors/build/GrabManipulator.h"
#include "interactors/build/WallArchitecture.h"
#include "interactors/core/InteractorHost.h"
#include "interactors/core/InteractorManager.h"
#include "level/lots/HutRecipe.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/house/ITavInstance.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/world/grid/LotsLayout.h"

#include <algorithm>

namespace InteractorModule
{

namespace
{

LogicalLot* PlayerLot()
{
    LotsLayout* layout = GetTownLayout();
    return layout ? layout->GetPlayerLogicalLot() : nullptr;
}

// The catalogue name a hut's recipes are filed under.
std::string CatalogueName(int guid)
{
    ObjectFolder* folder = GetObjectFolder();
    ObjSelector* selector = folder ? folder->GetSelectorByGUID(guid) : nullptr;
    return selector ? selector->GetName() : std::string();
}

// Lets the recipe code ask its questions through the HutServices interface, answered by the
// functions the object and wall tools use themselves. It holds no state, so one instance serves
// the whole program.
class ToolHutServices : public HutServices
{
public:
    bool IsLegalToPlaceAtLocation(cXObject* object, const FTilePt& at, int level) override
    {
        if (!object)
            return false;
        FTilePt point = at;
        PlacementData data;
        return InteractorModule::IsLegalToPlaceAtLocation(object, point, level, true, &data);
    }
    void ShadeModelToShowValidState(cXObject* object, bool valid) override
    {
        // The namespace is spelled out because the bare name would find this method and call
        // itself without end.
        InteractorModule::ShadeModelToShowValidState(object, valid);
    }
    // The wall tool's own test: a shell's wall takes the same tiles.
    cXObject* ConflictingArchitecture(const CTilePt& tile, unsigned segment) override
    {
        // The yes or no and the reason are dropped. The caller gets the object in the way, or null
        // when the test names none.
        cXObject* object = nullptr;
        int reason = 0;
        DoesNotConflictWithExistingArchitecture(tile, segment, &object, &reason);
        return object;
    }
    bool CanPlaceWithoutRestriction() override
    {
        return GetInteractorHost().IsDebugOptionOn("can_place_without_restriction");
    }
};

// Has static lifetime, so the pointer InstallObjectToolHooks registers stays good while the
// program runs.
ToolHutServices gHutServices;

} // namespace

HutPlaceManipulator::HutPlaceManipulator() : ObjectManipulator(kHutPlaceManipulator) {}

// Defined here because the header just declares HutRecipe, and the unique_ptr members need the
// full type to delete it.
HutPlaceManipulator::~HutPlaceManipulator() = default;

void HutPlaceManipulator::OnCreate()
{
    ObjectManipulator::OnCreate();
    inputFilterName_ = "Interactor-HutPlacemode";
}

void HutPlaceManipulator::Notify(ClientNotificationState state)
{
    if (!params_.callback)
        return;
    CallbackData data;
    data.guid = params_.guid;
    NotifyClient(state, data, params_);
}

void HutPlaceManipulator::OnStart(const InteractorParams* params)
{
    if (const auto* own = dynamic_cast<const HutPlaceManipulatorParams*>(params))
        params_ = *own;
    else if (params)
        static_cast<InteractorParams&>(params_) = *params;
    // Base Update places nothing until input has moved, so this makes the footprint appear before
    // the player touches anything.
    inputMoved_ = true;
    ObjectManipulator::OnStart(&params_);
    // Has to follow the base start, which resets the flag to false, and come before the clamp
    // below, which uses the bound.
    if (!GetInteractorHost().IsAuthorMode())
        deflateBound_ = true;
    RayManipulator::Update(0.1f);
    if (ETavsCam* camera = FindCamera())
    {
        // The shell starts at the middle of the view instead of under the cursor, pulled inside
        // the lot if the camera looks beyond it.
        position_ = camera->GetTarget();
        GetBound().Clamp2DExclusive(position_);
    }
    Notify(kNotifyToolStarted);
    StartPlacement();
}

// What is built comes from guid in every case, and just the carried footprint can come from the
// variant. With guid 10 and variant 11, both ids belong to 10 while the option is off. With it on,
// footprintId is that of 11, looked up unfurnished.
void HutPlaceManipulator::GetRecipeIdsForPlacement(int guid, int variantGuid, bool furnished, unsigned& buildId,
                                                   unsigned& footprintId)
{
    buildId = HUTIO::GetHutRecipeId(CatalogueName(guid), furnished);
    footprintId = buildId;
    if (buildId != 0 && variantGuid != 0 && GetInteractorHost().IsDebugOptionOn("place_with_upgraded_recipe"))
        footprintId = HUTIO::GetHutRecipeId(CatalogueName(variantGuid), false);
}

bool HutPlaceManipulator::StartPlacement()
{
    // Lifted before the shell is created, and they stay in protectedObjects_ until OnStop, even
    // when the creation below fails.
    if (LogicalLot* lot = PlayerLot())
        lot->PickupProtectedObjects(protectedObjects_);
    if (!placementObject_.CreateNewPlacementObjectFromGuid(params_.guid, params_.colour, true))
        return false;
    // At most four quarter turns, so a facing the object does not take ends the loop after a full
    // circle.
    if (params_.useFacing)
        for (int i = 0; i < 4 && placementObject_.GetObject()->GetDirection() != params_.facing; ++i)
            placementObject_.Rotate(PlacementObject::kRotateClockwise);
    reader_ = std::make_unique<HUTIO>();
    footprintRecipe_ = std::make_unique<HutRecipe>();
    buildRecipe_ = std::make_unique<HutRecipe>();
    GetRecipeIdsForPlacement(static_cast<int>(params_.guid), static_cast<int>(params_.variantGuid), params_.furnished,
                             buildRecipeId_, footprintRecipeId_);
    // The footprint is needed at once for testing and clamping. The build recipe stays empty here
    // and is read at the first valid drop.
    HUTIO::ReadHutRecipe(footprintRecipe_.get(), footprintRecipeId_);
    // The reader gets the grid object and the model first, as MakeHutPlacementObject is passed
    // just the recipe.
    reader_->SetPlacementObject(placementObject_.GetGridObject());
    reader_->SetToolModel(placementObject_.GetObject());
    reader_->MakeHutPlacementObject(footprintRecipe_.get());
    cursorModelEnabled_ = false;
    return true;
}

// Called by the base Update before it places the object. The carried object is picked up first so
// that it does not stand in its own way, and the result also sets its shading. The tile is stored
// even if the test fails, and a drop tests that stored tile.
bool HutPlaceManipulator::IsLegalToPlaceAtLocation(FTilePt& tile, PlacementData&)
{
    placementObject_.Pickup();
    params_.testedTile = CTilePt(tile, 1);
    cXObject* object = placementObject_.GetObject();
    const bool valid =
        reader_ && object &&
        reader_->IsValidFinalHutLocation(footprintRecipe_.get(), params_.testedTile, object->GetDirection());
    placementObject_.SetShaderToValidState(valid);
    return valid;
}

EVec3 HutPlaceManipulator::ClampObjectPos(const EVec3& p)
{
    cXObject* object = placementObject_.GetObject();
    if (!footprintRecipe_ || !object)
        return p;
    // The recipe's corners, lot-grid order: its first coordinate runs along
    // world y.
    const int facing = object->GetDirection();
    float ax = footprintRecipe_->bounds.min.x;
    float ay = footprintRecipe_->bounds.min.y;
    float bx = footprintRecipe_->bounds.max.x;
    float by = footprintRecipe_->bounds.max.y;
    // A turn can swap which corner is the lower one, so the smaller and larger values are sorted
    // out again afterwards.
    CardinalRotateCoords(facing, ax, ay);
    CardinalRotateCoords(facing, bx, by);
    const float low0 = std::min(ax, bx);
    const float low1 = std::min(ay, by);
    const float high0 = std::max(ax, bx);
    const float high1 = std::max(ay, by);
    // The far corner names a tile, so 1 is added to reach its outer edge.
    const EVec3 from(low1 + p.x, low0 + p.y, 0.0f);
    const EVec3 to(high1 + p.x + 1.0f, high0 + p.y + 1.0f, 0.0f);
    const EBound3 bound = GetBound();
    if (bound.Overlap2DExclusive(from) && bound.Overlap2DExclusive(to))
        return p;
    EVec3 out = p;
    if (from.x < bound.min.x)
        out.x += bound.min.x - from.x;
    if (from.y < bound.min.y)
        out.y += bound.min.y - from.y;
    // With turned corners (0, 0) and (3, 5) and p.x at 18, the far edge is 5 + 18 + 1 = 24. A lot
    // ending at 20 is overrun by 4, so out.x becomes 14.
    if (to.x > bound.max.x)
        out.x -= to.x - bound.max.x;
    if (to.y > bound.max.y)
        out.y -= to.y - bound.max.y;
    return out;
}

// Builds the shell and empties the hand if the last tested tile is still valid, and otherwise
// leaves the shell in hand.
void HutPlaceManipulator::TryPlacingCurrentObject()
{
    cXObject* object = placementObject_.GetObject();
    if (!object || !object->GetITavInstance())
        return;
    if (params_.fireMarshall && !params_.fireMarshall->AllowPlacement())
        return;
    // Both are read before the pickup: the location to put the shell back if it is refused, the
    // arrow position because the carried object is gone by the time it is used.
    const FTilePt at = object->GetLocation();
    const EVec2 arrow = CalculateArrowPos(object->GetITavInstance()->GetObCenter());
    placementObject_.Pickup();
    const int facing = object->GetDirection();
    if (reader_ && reader_->IsValidFinalHutLocation(footprintRecipe_.get(), params_.testedTile, facing))
    {
        // Read once per session, since a refused drop never gets this far and StartPlacement makes
        // a new, unloaded recipe.
        if (!buildRecipe_->loaded)
            HUTIO::ReadHutRecipe(buildRecipe_.get(), buildRecipeId_);
        HUTIO::PlaceHut(buildRecipe_.get(), params_.testedTile, facing, static_cast<int>(object->GetGUID()),
                        protectedObjects_, true);
        Notify(kNotifySuccess);
        SetNewArrowPosition(arrow);
        placementObject_.Destroy();
        m_blueprintMode = false;
        UpdateCameraMode(false);
        return;
    }
    PlacementData data;
    placementObject_.Place(at, data);
}

void HutPlaceManipulator::CancelSession()
{
    Notify(kNotifySessionCancelled);
    if (cXObject* object = placementObject_.GetObject())
    {
        // The arrow is moved first because its new place comes from the object destroyed on the
        // next line.
        MoveArrowToCentreOf(object);
        placementObject_.Destroy();
    }
    cursorModelEnabled_ = true;
    m_blueprintMode = false;
    UpdateCameraMode(false);
}

// Later calls cope with the empty pointers: ClampObjectPos returns the point unchanged and the
// placement tests fail.
void HutPlaceManipulator::ReleaseRecipes()
{
    footprintRecipe_.reset();
    buildRecipe_.reset();
    reader_.reset();
}

void HutPlaceManipulator::OnStop()
{
    if (LogicalLot* lot = PlayerLot())
    {
        // Objects go back before the household is moved. The second clear below covers the case
        // where there is no lot to return them to.
        lot->RepositionProtectedObjects(protectedObjects_);
        protectedObjects_.clear();
        TeleportTavsToMailbox(lot);
    }
    protectedObjects_.clear();
    ReleaseRecipes();
    ObjectManipulator::OnStop();
}

void HutPlaceManipulator::OnCommandPressed(InteractorCommand command, float value)
{
    ObjectManipulator::OnCommandPressed(command, value);
    const bool holding = HasObjectInHand();
    switch (command)
    {
    case 0:
        // Checked before the hand, so a press with the switch held changes the mode and does not
        // build.
        if (IsBlueprintSwitchHeld())
            m_blueprintMode = !m_blueprintMode;
        else if (holding)
            TryPlacingCurrentObject();
        break;
    case 4:
        if (holding)
            CancelSession();
        break;
    case 5:
    case 6:
        RotateObjectInHand(command);
        break;
    case 9:
        Notify(static_cast<ClientNotificationState>(13));
        break;
    case 10:
        Notify(static_cast<ClientNotificationState>(14));
        break;
    case 12:
        Notify(static_cast<ClientNotificationState>(12));
        break;
    case 24:
        if (holding)
            GetInteractorHost().PlaySound("UI_OUT_OF_BOUNDS");
        else
        {
            // Clears the record shared by the object tools before the callback is told, so no step
            // from before can be undone afterwards.
            m_UndoRedoCommand.Erase();
            Notify(static_cast<ClientNotificationState>(9));
        }
        break;
    default:
        // 11 among them: a shell cannot be undone.
        break;
    }
}

HutServices& GetHutPlaceServices()
{
    return gHutServices;
}

void InstallHutPlaceManipulator()
{
    // The tool is made when the manager calls this function, not here. The lambda captures
    // nothing, so it can serve as a plain function pointer.
    InteractorManager::SetCreator(kHutPlaceManipulator,
                                  [] { return static_cast<Interactor*>(new HutPlaceManipulator()); });
}

} // namespace InteractorModule
