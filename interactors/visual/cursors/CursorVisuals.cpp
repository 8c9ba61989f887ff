/*
 * Draws what the object tools carry and what the live pointers show. The two Install functions
 * hand the visualizer one routine per interactor slot; each routine that needs a concrete tool
 * casts to it and calls the matching Draw overload. Object tools go on to the blueprint visuals,
 * the diamond shadow and the carried object, while pointers end in the selection marker, with
 * squares and a beam for the TavInteractor. Models are placed by a matrix set on the shared render
 * context just before each draw, so matrix and draw must stay paired.
 */
#include "interactors/visual/cursors/CursorVisuals.h"

#include "anim/controller/EAnimController.h"
#include "engine/core/EScene.h"
#include "engine/formats/graphics/ERModel.h"
#include "engine/resource/EResourceManager.h"
#include "interactors/build/ObjectManipulator.h"
#include "interactors/pointer/FadeSquare.h"
#include "interactors/pointer/RayInteractor.h"
#include "interactors/pointer/TavInteractor.h"
#include "interactors/visual/InteractorVisualizer.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/house/EHouse.h"
#include "presentation/house/ITavInstance.h"
#include "presentation/overhead/Glimmet.h"
#include "render/context/ERC.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/town/services/Player.h"

namespace InteractorModule
{

// Green and blue are zero, so under ambient light alone a refused object keeps only its red, at
// double strength.
const EVec3 kInvalidObjectAmbient(2.0f, 0.0f, 0.0f);

namespace
{

// The object's current flags mark a model shaded as refused.
constexpr unsigned short kInvalidShading = 0x4;

const unsigned int kDiamondShadowId = EResourceManager::CalcId("CURSOR_DIAMOND_SHADOW");
const unsigned int kBeamId = EResourceManager::CalcId("CURSOR_BEAM");

// With both light counts at zero only the ambient colour is left, so a model looks the same
// whichever way it is turned. The struct belongs to the caller.
void ApplyUnlit(ELights& lights, const EVec3& ambient)
{
    lights.numDirLights = 0;
    lights.numPointLights = 0;
    lights.ambient.colour = ambient;
    if (InteractorVisualizer::s_pERC)
        InteractorVisualizer::s_pERC->Lights(&lights);
}

// The house's world offset now: the house changes with the lot the player
// visits.
EVec3 HouseOffset()
{
    const EHouse* house = GetCurHouse();
    return house ? EVec3(house->GetPosition().x, house->GetPosition().y, 0.0f) : EVec3();
}

// The selected person shows the marker while it stands in the world and
// takes part in it.
bool SelectedPersonShowsMarker()
{
    ObjectModule* registry = ObjectModule::Get();
    cXObject* person = registry ? registry->GetSelectedPerson() : nullptr;
    return person && person->IsInWorld() && person->GetData(kFieldNoInteractions) == 0;
}

// The marker's colour is refreshed even when the marker itself is held back, because that happens
// before the permission is tested.
void DrawMarker(bool allowed)
{
    Glimmet* marker = Glimmet::GetGlimmet();
    if (!marker)
        return;
    marker->SetPlayerColor();
    if (allowed && SelectedPersonShowsMarker() && InteractorVisualizer::s_pERC)
        marker->Draw(InteractorVisualizer::s_pERC);
}

// The pointers leave the marker to the player's own camera in a social.
void DrawPointerMarker()
{
    const CameraManager* cameras = CameraManager::GetSingleton();
    const CameraDirector* director = cameras ? cameras->GetDirector() : nullptr;
    // Without a camera manager or director there is no social mode to respect, so the marker is
    // allowed.
    DrawMarker(!director || !director->IsInSocialModePlayerControlledCameraMode());
}

} // namespace

void Draw(InteractorVisualizer& visualizer, ObjectManipulator& tool)
{
    if (tool.GetDrawFlag() == 0)
        return;
    if (tool.IsGridShowing())
        DrawBPVisuals(visualizer, tool);
    if (BlueprintInteractor::GetIsBlueprintModeEnabled() && tool.GetIsCursorModelEnabled())
    {
        const EVec3& snap = tool.GetSnapPosition();
        EMat4 place;
        place.Id();
        // Only x and y come from the snap position; the height is that of the story's floor plus
        // the grid's offset. A snap at (10, 4, 9) over a floor at 3 with an offset of 0.02 puts
        // the shadow at (10, 4, 3.02).
        place.SetRow(3, EVec3(snap.x, snap.y, GetInsideElevatedHeightOfStory(tool) + GetGridDrawOffset()), 1.0f);
        visualizer.DrawResource(tool, kDiamondShadowId, Player::s_interactorColor, place);
    }
    if (tool.GetPlacementObject().HasDrawOverride())
        Draw(visualizer, tool.GetPlacementObject(), tool.GetSnapPosition());
}

// Draws the footprint first, one copy of the grid's model for each part, then the object itself.
// Both models must be there: if either is missing, neither is drawn.
void Draw(InteractorVisualizer&, PlacementObject& carried, const EVec3& position)
{
    ERC* rc = InteractorVisualizer::s_pERC;
    cXMTObject* grid = carried.GetGridObject();
    cXObject* object = carried.GetObject();
    ITavInstance* gridInstance = grid ? grid->GetITavInstance() : nullptr;
    ITavInstance* objectInstance = object ? object->GetITavInstance() : nullptr;
    ERModel* gridModel = gridInstance ? gridInstance->GetModel() : nullptr;
    ERModel* objectModel = objectInstance ? objectInstance->GetModel() : nullptr;
    if (!rc || !gridModel || !objectModel)
        return;
    ELights lights;
    const EVec3 ambient = (object->GetCurFlags() & kInvalidShading) != 0 ? kInvalidObjectAmbient : white;
    ApplyUnlit(lights, ambient);
    const EVec3 offset = HouseOffset();
    // The walk ends at the end of the list or at the first part that is not really multi-tile; a
    // part without an instance is only skipped.
    for (cXMTObject* part = grid->GetFirstMultiTileObject(); part && part->IsReallyMultiTile();
         part = part->GetNextMultiTileObject())
    {
        ITavInstance* instance = part->GetITavInstance();
        if (!instance)
            continue;
        instance->SetObjOrient();
        // Taken after SetObjOrient and changed as a local copy. A part with offsets X 1 and Y 2,
        // carried at (10, 20) with the house at (100, 0), moves by 2 + 10 + 100 = 112 in x and 1 +
        // 20 + 0 = 21 in y.
        EMat4 m = instance->GetDrawMatrix();
        // The tile grid's first offset runs along the world's y.
        m.PostTranslate(EVec3(static_cast<float>(part->GetOffsetY()) + position.x + offset.x,
                              static_cast<float>(part->GetOffsetX()) + position.y + offset.y, 0.0f));
        // Scaling goes in ahead of the move, so it sizes the model without stretching the part's
        // distance from the others.
        m.PreScale(gridModel->GetScale());
        rc->ModelMatrices(&m, 1);
        gridModel->Draw(rc);
    }
    objectInstance->SetObjOrient();
    EMat4 m = objectInstance->GetDrawMatrix();
    m.PostTranslate(EVec3(position.x + offset.x, position.y + offset.y, 0.0f));
    // Set again so that the object gets the same light whatever drawing the grid parts left on the
    // context.
    ApplyUnlit(lights, ambient);
    // An animated object is drawn by its controller, which takes the matrix without the model's
    // scale. The override flag is on for this one draw and must be cleared before returning, or it
    // would stay set on the controller.
    if (EAnimController* controller = objectInstance->GetAnimController())
    {
        controller->SetDrawOverrideFlag(true);
        controller->Draw(rc, objectModel, m);
        controller->SetDrawOverrideFlag(false);
        return;
    }
    m.PreScale(objectModel->GetScale());
    rc->ModelMatrices(&m, 1);
    objectModel->Draw(rc);
}

void Draw(InteractorVisualizer&, RayInteractor&)
{
    DrawPointerMarker();
}

// Drops the position's height and scales z alone: at (6, 2, 3) with a scale of 1.5, a beam vertex
// at height 2 ends up at height 3 above (6, 2).
EMat4 BeamMatrix(const EVec3& position, float beamScale)
{
    EMat4 m;
    m.Id();
    m.SetRow(3, EVec3(position.x, position.y, 0.0f), 1.0f);
    m.PreScale(EVec3(1.0f, 1.0f, beamScale));
    return m;
}

// Passes true, so this marker does not depend on the social camera as DrawPointerMarker's does.
void DrawBeamCursor(InteractorVisualizer& visualizer, Interactor& pointer, FadeSquare* const* squares, int count,
                    float beamScale)
{
    DrawMarker(true);
    DrawSquaresAndBeam(visualizer, pointer, squares, count, beamScale);
}

void DrawSquaresAndBeam(InteractorVisualizer& visualizer, Interactor& pointer, FadeSquare* const* squares, int count,
                        float beamScale)
{
    const EVec3 colour = Glimmet::s_glimmetParms.m_color;
    ERC* rc = InteractorVisualizer::s_pERC;
    // Empty slots and squares that ask not to be drawn are passed over, so callers may hand in a
    // partly filled array.
    for (int i = 0; i < count && rc; ++i)
        if (squares[i] && squares[i]->ShouldDraw())
            squares[i]->Draw(rc, colour);
    // Full alpha is restored before the beam, so that a half-faded square cannot thin it.
    if (rc)
        rc->SetAlpha(1.0f);
    visualizer.DrawResource(pointer, kBeamId, colour, BeamMatrix(pointer.GetPosition(), beamScale));
}

void Draw(InteractorVisualizer& visualizer, TavInteractor& pointer)
{
    // The array only points at squares the pointer owns and is gone once the call returns.
    FadeSquare* squares[TavInteractor::kSquareCount];
    for (int i = 0; i < TavInteractor::kSquareCount; ++i)
        squares[i] = &pointer.GetFadeSquare(i);
    DrawBeamCursor(visualizer, pointer, squares, TavInteractor::kSquareCount, pointer.GetBeamScale());
}

void InstallObjectToolVisuals()
{
    const InteractorVisualizer::DrawRoutine objectTool = [](InteractorVisualizer& visualizer, Interactor& tool) {
        if (auto* carrier = dynamic_cast<ObjectManipulator*>(&tool))
            Draw(visualizer, *carrier);
    };
    // One routine serves all four slots; an interactor that is not an ObjectManipulator fails the
    // cast and draws nothing.
    for (InteractorType slot : {kGrabManipulator, kPlaceManipulator, kHutPlaceManipulator, kKarmaPowerManipulator})
        InteractorVisualizer::SetDrawRoutine(slot, objectTool);
}

void InstallPointerVisuals()
{
    InteractorVisualizer::SetDrawRoutine(kRayInteractor, [](InteractorVisualizer& visualizer, Interactor& pointer) {
        if (auto* ray = dynamic_cast<RayInteractor*>(&pointer))
            Draw(visualizer, *ray);
    });
    // The direct control draws the pointer's marker.
    InteractorVisualizer::SetDrawRoutine(kDirectControl,
                                         [](InteractorVisualizer&, Interactor&) { DrawPointerMarker(); });
    InteractorVisualizer::SetDrawRoutine(kTavInteractor, [](InteractorVisualizer& visualizer, Interactor& pointer) {
        if (auto* tav = dynamic_cast<TavInteractor*>(&pointer))
            Draw(visualizer, *tav);
    });
}

} // namespace InteractorModule
