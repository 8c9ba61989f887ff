/*
 * Runs the pointer's way of playing: an arrow on the screen picks objects and ground, pans the
 * camera at the edges and opens action menus. Button commands mostly just set flags, which Update
 * reads later. Each Update casts a ray through the arrow, reads the sticks, moves the arrow and
 * the camera, and then steps a small menu state through idle, tracking and open. Highlighting is a
 * separate pass that collects the objects crossed by the ray, narrows them down with an image pick
 * and sets the cursor state. That state and the highlight flag decide whether a press may ask for
 * a menu.
 */
#include "interactors/pointer/RayInteractor.h"

#include "foundation/math/RayPicker.h"
#include "interactors/core/InteractorHost.h"
#include "interactors/core/InteractorManager.h"
#include "interactors/core/WallGeometry.h"
#include "interactors/visual/InteractorVisualizer.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/house/EHouse.h"
#include "presentation/house/EIObjectMan.h"
#include "presentation/house/ITavInstance.h"
#include "render/window/E3DWindow.h"
#include "render/window/EFadeVolumes.h"
#include "simulation/base/common/KnownCast.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace InteractorModule
{

namespace
{

// Applied to each axis on its own: a stick is centred only when both axes are below this.
constexpr float kRayDeadZone = 0.1f;
// The ray meets a box around the world, not the terrain, so a hit this low is what counts as
// pointing at the ground.
constexpr float kGroundHeight = 2.0f;
constexpr float kHitHeight = 0.05f;
constexpr float kRayLimit = 1000.0f;

const InteractorInputManager::ButtonSemantic kRayButtons[] = {
    {5, 0}, {9, 2}, {76, 20}, {80, 29}, {81, 30},
};
// The last numbers, 7, 8, 17 and 18, are the commands whose axes OnCommandReleased sets back to 0.
const InteractorInputManager::StickSemantic kRaySticks[] = {
    {0, 0, 7},
    {0, 1, 8},
    {1, 0, 17},
    {1, 1, 18},
};

// Null without a registry or a selection, which callers check for.
cXPerson* PointedSelectedPerson()
{
    ObjectModule* registry = ObjectModule::Get();
    cXObject* object = registry ? registry->GetSelectedPerson() : nullptr;
    return object ? KnownCast<cXPerson>(object) : nullptr;
}

// The camera can be missing, so it is fetched anew at each use and checked instead of being kept.
ETavsCam* PointerCamera()
{
    CameraManager* cameras = CameraManager::GetSingleton();
    return cameras ? cameras->GetCamera() : nullptr;
}

unsigned short PlayerHighlightBit(int player)
{
    return player == 0 ? 0x1 : 0x8;
}

// The box around a box's bounding sphere, the sphere a tile across at the
// least and otherwise a fifth larger, so that thin things are easy to hit.
EBound3 SphereBoxOf(const EBound3& box)
{
    const EVec3 centre = (box.min + box.max) * 0.5f;
    const EVec3 half = (box.max - box.min) * 0.5f;
    float radius = std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z);
    // A unit cube has a radius of about 0.87, raised to 1, which gives a box 2 across. A cube of
    // side 2 has about 1.73, enlarged to about 2.08.
    radius = radius < 1.0f ? 1.0f : radius * 1.2f;
    EBound3 out;
    out.min = centre - EVec3(radius, radius, radius);
    out.max = centre + EVec3(radius, radius, radius);
    return out;
}

} // namespace

// Negative x and y mark a position as unset; GetInteractorInfo tests for them.
const EVec3 RayInteractor::s_invalidPos(-1000.0f, -1000.0f, -1000.0f);
RayInteractor* RayInteractor::s_singleton = nullptr;
// Shared by all instances: it spreads the picking over calls, whoever makes them.
int RayInteractor::s_pickCounter = 0;

RayInteractor::RayInteractor() : Interactor(kRayInteractor), cursorTracker_(-50, 660, -35, 468)
{
    interestFade_ = 1;
    picker_.SetStayInRoom(true);
    s_singleton = this;
    ResetCursor();
}

RayInteractor::~RayInteractor()
{
    // A newer interactor may have taken the place over, and its pointer must survive this one's
    // end.
    if (s_singleton == this)
        s_singleton = nullptr;
}

void RayInteractor::OnStart(const InteractorParams*)
{
    playerId_ = 0;
    if (InteractorInputManager* input = InteractorManager::GetInputManager())
        input->OpenSession(0, this, static_cast<int>(std::size(kRayButtons)), kRayButtons,
                           static_cast<int>(std::size(kRaySticks)), kRaySticks, "RayInteractor", 100);
    // Z held with the stick zooms and turns the camera; the pointer's own
    // filter holds the stick, so the camera reads through that filter.
    SetCameraFilter(playerId_);
    // Cleared first, because SetupCamera sets it only when there is a camera. While it stays
    // false, Update keeps trying.
    cameraSetUp_ = false;
    SetupCamera();
    ClampActualStoryToLot();
    // Until a real position is set, GetInteractorInfo has nothing to report.
    position_ = s_invalidPos;
    ResetInputState();
    followSelected_ = false;
    markerPlaced_ = false;
    menuState_ = kMenuIdle;
    timeActive_ = 0.0f;
    GetInteractorHost().AddCursorVisibilityRef(cursorRef_, "RayInteractor::OnStart");
    SetBaseCursorStateAndHighlight(0, 0);
    s_singleton = this;
    closestWall_ = nullptr;
    highlighting_ = false;
    resetCursorPending_ = false;
    rotateHeld_ = false;
    ResetCursor();
}

void RayInteractor::OnStop()
{
    // Live mode starts again with the pointer.
    GetInteractorHost().SetPointerMode(playerId_, 1);
    ClearCameraFilter(playerId_);
    if (InteractorInputManager* input = InteractorManager::GetInputManager())
        input->CloseSession(playerId_);
    // Balances the reference taken in OnStart under the same cursorRef_.
    GetInteractorHost().DelCursorVisibilityRef(cursorRef_, "RayInteractor::OnStop");
    if (s_singleton == this)
        s_singleton = nullptr;
    // The lists hold plain pointers to instances owned elsewhere, so none is kept while the
    // pointer is stopped.
    candidateInstances_.clear();
    pickedInstances_.clear();
    wallCandidates_.clear();
    closestWall_ = nullptr;
    highlighting_ = false;
}

void RayInteractor::ResetCursor()
{
    cursorTracker_.SetCursor(static_cast<int>(kScreenWidth / 2.0f), static_cast<int>(kScreenHeight / 2.0f));
    cursorTracker_.Reset();
    // The arrow is copied from the tracker at once, because CastRay uses arrowPos_ before the
    // tracker's next update.
    arrowPos_ = EVec2(static_cast<float>(cursorTracker_.GetCursorX()), static_cast<float>(cursorTracker_.GetCursorY()));
    resetCursorPending_ = false;
}

void RayInteractor::SetupCamera()
{
    if (ETavsCam* camera = PointerCamera())
    {
        cameraSetUp_ = true;
        camera->SetMode(ETavsCam::Ray);
    }
}

void RayInteractor::ResetInputState()
{
    Interactor::ResetInputState();
    actionRequested_ = false;
    followSelected_ = false;
    cursorTracker_.Reset();
}

void RayInteractor::ResetSnapTimer()
{
    // The camera tuning keeps no snap time yet.
    snapTimer_ = 0.0f;
}

void RayInteractor::ParseControls()
{
    moveStickCentred_ = std::fabs(moveStick_.x) < kRayDeadZone && std::fabs(moveStick_.y) < kRayDeadZone;
    cameraStickCentred_ = std::fabs(cameraStick_.x) < kRayDeadZone && std::fabs(cameraStick_.y) < kRayDeadZone;
    // Following the selected person lasts until the player moves this stick.
    if (!moveStickCentred_)
        followSelected_ = false;
}

void RayInteractor::CastRay()
{
    ETavsCam* camera = PointerCamera();
    E3DWindow* window = picker_.GetWindow();
    if (!window && camera)
        window = &camera->GetWin();
    // Without a window or a world, or when the ray misses the box, the last hit and ground flag
    // stay as they were. rayDir_ receives a point in the world and not a direction, which is why
    // the eye is subtracted below.
    if (!window || !ColourIdPicker::ScreenToWorld(*window, arrowPos_.x, arrowPos_.y, rayDir_))
        return;
    const cFixedWorld* world = GetFixedWorld();
    if (!world)
        return;
    const float a = static_cast<float>(world->GetWidth());
    const float b = static_cast<float>(world->GetHeight());
    EBound3 box;
    box.min = EVec3(0.0f, 0.0f, 0.0f);
    // The box is as high as it is wide: a world of 64 by 64 gives one from 0 to 63 on each axis.
    box.max = EVec3(a - 1.0f, b - 1.0f, a - 1.0f);
    float t = kRayLimit;
    EVec3 hit;
    const EVec3 eye = window->GetLookPos();
    if (!RayPicker::IntersectRayAABB(eye, rayDir_ - eye, box, t, hit))
        return;
    rayOnGround_ = hit.z <= kGroundHeight;
    // The height is replaced by a fixed one just above 0, even when the ray met a side of the box
    // higher up; rayOnGround_ keeps that difference.
    rayHitPos_ = EVec3(hit.x, hit.y, kHitHeight);
}

// Holds x and y inside the player's lot, or inside the whole world when there is no such lot, and
// leaves z alone. Without either, p is unchanged.
void RayInteractor::ClampPosToLot(EVec3& p, const float* margin)
{
    const float m = margin ? *margin : kLotScaleFactor;
    auto clamp = [m](float& v, float origin, float extent) {
        // One tile is taken off each end and then the share m of the rest. With origin 0, extent
        // 64 and m = 0.1 the range is 1 + 6.3 = 7.3 to 63 - 6.3 = 56.7. A share of a half or more
        // would make the ends cross.
        const float low = origin + 1.0f + m * (extent - 1.0f);
        const float high = origin + (extent - 1.0f) - m * (extent - 1.0f);
        v = v < low ? low : v > high ? high : v;
    };
    // The camera stays over the lot being played: the town's grid is far
    // larger than its lots, and its central part may hold none of them.
    // The lots keep their rectangles in (y, x) order.
    const LotsLayout* layout = GetTownLayout();
    if (const LogicalLot* lot = layout ? layout->GetPlayerLogicalLot() : nullptr)
    {
        clamp(p.x, lot->GetMinY(), lot->GetMaxY() - lot->GetMinY());
        clamp(p.y, lot->GetMinX(), lot->GetMaxX() - lot->GetMinX());
        return;
    }
    const cFixedWorld* world = GetFixedWorld();
    if (!world)
        return;
    clamp(p.x, 0.0f, static_cast<float>(world->GetWidth()));
    clamp(p.y, 0.0f, static_cast<float>(world->GetHeight()));
}

float RayInteractor::GetCameraSpeedScaledByZoom() const
{
    ETavsCam* camera = PointerCamera();
    // Goes from half the factor at zoom ratio 0 to the full factor at 1. A missing camera counts
    // as ratio 0.
    return kCameraSpeedScaleFactor * 0.5f * (1.0f + (camera ? camera->GetCurZoomRatio() : 0.0f));
}

EVec3 RayInteractor::GetPositionAlongCamZ(float d) const
{
    ETavsCam* camera = PointerCamera();
    if (!camera)
        return EVec3();
    const E3DWindow& window = camera->GetWin();
    // Against the camera's backward axis, flattened but not made unit
    // length again.
    EVec3 g = window.GetLookAtPos().GetRow(2) * -1.0f;
    // Flattening shortens the axis, so the more steeply the camera looks down, the nearer the
    // point lies for the same d.
    g.z = 0.0f;
    EVec3 at = window.GetLookPos() + g * d;
    at.z = 0.0f;
    return at;
}

void RayInteractor::CalculateCameraRotationPoint()
{
    ETavsCam* camera = PointerCamera();
    if (!camera)
        return;
    // The distance is twice the minimum radius at zoom ratio 0 and exactly that radius at 1.
    const float d = 2.0f * kMinimumCameraTurnRadius / (1.0f + camera->GetCurZoomRatio());
    cameraRotationPoint_ = GetPositionAlongCamZ(d);
    ClampPosToLot(cameraRotationPoint_, nullptr);
}

void RayInteractor::UpdateCameraPosition(float dt)
{
    ETavsCam* camera = PointerCamera();
    if (!camera)
        return;
    const E3DWindow& window = camera->GetWin();
    const float k = kCameraPanningSpeed * dt;
    // The pan is scaled by the frame time, so its speed does not depend on the frame rate.
    const float a = edgePan_.x * k;
    const float b = -edgePan_.y * k;
    // The camera's right and backward axes: the rows of its own placement,
    // the inverse of the view transform.
    EVec3 r = window.GetLookAtPos().GetRow(0);
    EVec3 f = window.GetLookAtPos().GetRow(2);
    const float s = GetCameraSpeedScaledByZoom();
    r = r * (s * a);
    f = f * (s * b);
    // Only the ground part of the axes moves the target; otherwise panning with a tilted camera
    // would change its height.
    r.z = 0.0f;
    f.z = 0.0f;
    EVec3 target = camera->GetTarget() + r + f;
    ClampPosToLot(target, nullptr);
    // With only the camera stick in use the target is left alone, so edge panning does not shift
    // it then.
    if (!(moveStickCentred_ && !cameraStickCentred_))
        camera->SetTarget(target);
}

void RayInteractor::MoveToNewTav(const EVec3& p)
{
    if (ETavsCam* camera = PointerCamera())
    {
        EVec3 target = p;
        ClampPosToLot(target, nullptr);
        camera->SetTarget(target);
        // The arrow is centred at the start of the next Update and not here, so the rest of this
        // one still works with the old arrow.
        resetCursorPending_ = true;
    }
}

// The order matters: a pending reset must come before the ray, and the tracker must run before the
// camera pans. The ray therefore uses the arrow as the previous update left it.
void RayInteractor::Update(float dt)
{
    InteractorManager* manager = InteractorManager::Instance();
    if (manager && manager->GetPlayerInteractorType(0) == kDirectControl)
        return;
    if (resetCursorPending_)
        ResetCursor();
    // Every camera transition (the start-up fly-in, a far tav switch, a
    // ride) ends in direct control's mode: the pointer takes its camera
    // back, as soon as the camera takes modes again.
    if (ETavsCam* camera = PointerCamera(); camera && camera->GetMode() == ETavsCam::DirectControl)
        cameraSetUp_ = false;
    if (!cameraSetUp_)
        SetupCamera();
    CastRay();
    CalculateCameraRotationPoint();
    Interactor::Update(dt);
    ParseControls();
    const cSimulator* simulator = GetSimulator();
    // Dropped before the tracker sees it, so a button held into a pause or a change of person does
    // not go on turning the camera.
    if (switchingPerson_ || (simulator && simulator->IsPausedAtAll()))
        rotateHeld_ = false;
    if (!BlockInteractorUpdate() && !switchingPerson_)
    {
        cursorTracker_.Update(moveStick_, arrowPos_, edgePan_, rotateHeld_, EVec2(pointerX_, pointerY_));
        // The arrow turns into the rotation cursor while the camera turns.
        GetInteractorHost().SetCursorState(rotateHeld_ ? kRotateCursorState : baseCursorState_);
    }
    else
        edgePan_ = EVec2();
    // Runs even when input is blocked; the pan was zeroed above so that the camera does not drift
    // on with an old value.
    UpdateCameraPosition(dt);
    UpdateInteractorOnFloorPosition();
    // The count stops soon after 1000, which keeps the float from growing without end.
    if (timeActive_ < 1000.0f)
        timeActive_ += dt;
    // The switch ends when nobody is selected or when the countdown runs out: from 3, on the third
    // update. A countdown of 0 never runs out, so only the first condition ends it then.
    if (switchingPerson_ && (!PointedSelectedPerson() || (switchCountdown_ > 0 && --switchCountdown_ == 0)))
    {
        switchingPerson_ = false;
        switchCountdown_ = 0;
    }
    cXPerson* person = PointedSelectedPerson();
    if (!person)
        return;
    EVec3 p;
    GetPersonPosition(&p, person, false, true);
    const cFixedWorld* world = GetFixedWorld();
    // Tiles take y before x.
    const CTilePt tile(static_cast<int>(p.y), static_cast<int>(p.x), 1);
    if (!markerPlaced_ && world && !world->OutOfBounds(tile))
        markerPlaced_ = true;
    ETavsCam* camera = PointerCamera();
    if (camera && !IsCameraDirectorInControl())
    {
        // A pending snap uses up this update's menu step; a request for a menu stays set and
        // waits.
        if (snapPending_)
        {
            position_ = snapPosition_;
            snapPending_ = false;
        }
        else if (menuState_ == kMenuIdle)
            menuState_ = kMenuTracking;
        else if (menuState_ == kMenuTracking)
        {
            // The request is kept until the host is ready, unless the button is released first.
            if (actionRequested_ && GetInteractorHost().IsActionMenuReady())
            {
                menuState_ = kMenuOpen;
                ExecuteActionMenu();
                actionRequested_ = false;
            }
        }
        else if (!moveStickCentred_)
            menuState_ = kMenuTracking;
        // Following repeats on each update, so the arrow is also centred each time until the stick
        // moves.
        if (followSelected_)
        {
            snapTimer_ = 0.0f;
            MoveToNewTav(p);
        }
    }
    else if (camera)
        menuState_ = kMenuIdle;
}

void RayInteractor::UpdateObjectHighlights(EIObjectMan* objects)
{
    // Asked outside the manager's frame, without the objects: the lot's
    // objects are the current house's.
    if (!objects)
        if (EHouse* house = GetCurHouse())
            objects = house->GetObjectManager();
    RaySceneObjectsIntersectTest(objects);
}

bool RayInteractor::RaySceneObjectsIntersectTest(EIObjectMan* objects)
{
    // Only the first of every kPickEvery calls does the work. The others return false and leave
    // the lists and highlights of the last pass in place, so false does not mean that nothing is
    // pointed at.
    const bool works = s_pickCounter == 0;
    s_pickCounter = (s_pickCounter + 1) % kPickEvery;
    if (!works)
        return false;
    int state = rayOnGround_ ? 1 : 0;
    int highlight = 0;
    E3DWindow* window = picker_.GetWindow();
    ETavsCam* camera = PointerCamera();
    EVec3 w;
    if (!window || !camera || !ColourIdPicker::ScreenToWorld(*window, arrowPos_.x, arrowPos_.y, w))
        return false;
    // Cleared only once a ray exists; a call that fails above keeps the earlier results.
    candidateInstances_.clear();
    pickedInstances_.clear();
    wallCandidates_.clear();
    closestWall_ = nullptr;
    const EVec3 eye = window->GetLookPos();
    cXPerson* selected = PointedSelectedPerson();
    const unsigned short bit = PlayerHighlightBit(playerId_);
    // By object id, so that the candidates' colours are the same run after
    // run.
    std::vector<ITavInstance*> instances;
    if (objects)
        instances.assign(objects->GetInstances().begin(), objects->GetInstances().end());
    std::sort(instances.begin(), instances.end(), [](ITavInstance* a, ITavInstance* b) {
        const short ia = a->GetXOb() ? a->GetXOb()->GetID() : 0;
        const short ib = b->GetXOb() ? b->GetXOb()->GetID() : 0;
        return ia < ib;
    });
    const float nearPlane = camera->GetNearPlane();
    for (ITavInstance* instance : instances)
    {
        cXObject* object = instance->GetXOb();
        if (!object)
            continue;
        // The selected person cannot be picked while awake, but stays a candidate when asleep.
        if (selected && object == selected && !selected->IsSleeping())
        {
            object->SetHighlight(bit, false);
            continue;
        }
        EBound3 box = instance->GetBounds();
        if (instance->GetIsPerson())
        {
            if (!instance->HasModel())
                continue;
            EVec3 at;
            instance->GetPos(at);
            // People get a box around their position instead of their bounds. SphereBoxOf then
            // widens this half tile to a full one on each side.
            box.min = at - EVec3(0.5f, 0.5f, 0.5f);
            box.max = at + EVec3(0.5f, 0.5f, 0.5f);
        }
        box = SphereBoxOf(box);
        float t = FLT_MAX;
        EVec3 hit;
        const bool crossed = RayPicker::IntersectRayAABB(eye, w - eye, box, t, hit);
        // Cleared before the rejections below, so that an object the ray has left loses its
        // highlight too.
        object->SetHighlight(1, false);
        if (!crossed || t == 0.0f || instance->IsHidden() || t <= nearPlane || instance->GetInstAlpha() <= 0.5f)
            continue;
        // Uses the real bounds, not the widened box. An object with interactions is a candidate at
        // any height; one without must lie wholly below the fade height and have some extent.
        const bool belowFade = instance->GetBounds().max.z < g_pyramidFade.GetMinFadeHeight();
        if ((belowFade && !object->HasZeroExtent()) || object->HasInteractions())
            candidateInstances_.push_back(instance);
    }
    float distance = -1.0f;
    // The arrow can lie left of or above the screen, and a negative float must not be converted to
    // unsigned, hence the floor of 0.
    closestWall_ = picker_.FindClosestArchitectureHit(camera, static_cast<unsigned int>(std::max(0.0f, arrowPos_.x)),
                                                      static_cast<unsigned int>(std::max(0.0f, arrowPos_.y)), 1,
                                                      distance, wallCandidates_, true);
    picker_.CreateImageMultiSampled(candidateInstances_, static_cast<int>(arrowPos_.x), static_cast<int>(arrowPos_.y),
                                    wallCandidates_, pickedInstances_);
    highlighting_ = false;
    if (pickedInstances_.empty())
    {
        SetBaseCursorStateAndHighlight(state, 0);
        // With neither an object nor the ground under the arrow, the selected person is lit
        // instead, which also lets a press open a menu.
        if (state == 0 && selected)
        {
            selected->SetHighlight(bit, true);
            highlighting_ = true;
        }
        return false;
    }
    // While a menu is up its object keeps the highlight, set again because the loop above cleared
    // it, and the objects under the arrow are not lit.
    if (cXObject* menuObject = GetInteractorHost().GetActionMenuObject())
        menuObject->SetHighlight(1, true);
    else
    {
        for (ITavInstance* instance : pickedInstances_)
        {
            cXObject* object = instance->GetXOb();
            if (object && object->HasInteractions())
            {
                object->SetHighlight(bit, true);
                // The first object with interactions replaces the ground cursor by the
                // highlighting one; further ones are lit as well.
                if (!highlighting_)
                {
                    highlighting_ = true;
                    state = 0;
                    highlight = 1;
                }
            }
            else
                highlighting_ = false;
        }
    }
    SetBaseCursorStateAndHighlight(state, highlight);
    return true;
}

bool RayInteractor::CurrentHitPointisValid() const
{
    // Base state 0 without a highlight means that the arrow is on nothing usable.
    return (highlighting_ || baseCursorState_ != 0) && rayHitPos_.z >= 0.0f;
}

void RayInteractor::OnCommandPressed(InteractorCommand command, float)
{
    if (switchingPerson_ && command == 20)
        return;
    cXPerson* person = PointedSelectedPerson();
    // Without a selected person every press is ignored, rotation included.
    if (!person)
        return;
    InteractorHost& host = GetInteractorHost();
    switch (command)
    {
    case 0:
        // Only a request: Update opens the menu once the state is tracking and the host is ready.
        if (CurrentHitPointisValid() || highlighting_)
            actionRequested_ = true;
        break;
    case 1:
        followSelected_ = true;
        break;
    case 2:
        rotateHeld_ = true;
        break;
    case 4:
        person->CancelLastAction();
        break;
    case 20:
    {
        const bool all = host.IsDebugOptionOn("enable_all_interactors");
        InteractorParams params;
        params.type = all ? kTavInteractor : kDirectControl;
        params.player = playerId_;
        // After the change only the locals host, all and person are used, no member of this
        // interactor.
        if (InteractorManager* manager = InteractorManager::Instance())
            manager->ChangeActiveInteractor(&params);
        host.CloseActionMenu();
        // Going to direct control also clears the person's actions, but a sleeper keeps the last
        // one.
        if (!all)
        {
            if (person->IsSleeping())
                person->CancelAllButLastActions();
            else
                person->CancelAllActions();
        }
        break;
    }
    default:
        break;
    }
}

void RayInteractor::OnCommandReleased(InteractorCommand command)
{
    switch (command)
    {
    case 0:
        // Letting go before the menu has opened withdraws the request.
        actionRequested_ = false;
        if (menuState_ == kMenuOpen)
            menuState_ = kMenuTracking;
        ResetSnapTimer();
        break;
    case 2:
        rotateHeld_ = false;
        break;
    case 7:
    case 8:
    case 17:
    case 18:
        // Zeroed on release, or the axis would keep its last value and the stick would seem to be
        // held.
        SetToolAxis(command, 0.0f);
        break;
    default:
        break;
    }
}

void RayInteractor::OnCommandUpdate(InteractorCommand command, float value)
{
    SetToolAxis(command, value);
}

void RayInteractor::OnCreate()
{
    if (InteractorVisualizer* visualizer = InteractorManager::GetVisualizer())
        visualizer->CreateResources(*this);
}

void RayInteractor::OnDestroy()
{
    if (InteractorVisualizer* visualizer = InteractorManager::GetVisualizer())
        visualizer->DestroyResources(*this);
}

void RayInteractor::ExecuteActionMenu()
{
    ExecutePointedActionMenu(0x1);
}

bool RayInteractor::ChooseAction(Interaction* interaction)
{
    return QueueOnItsPerson(interaction);
}

float RayInteractor::GetSelectionRadius() const
{
    // Nothing is selectable around the pointer in the idle state.
    return menuState_ != kMenuIdle ? Interactor::GetSelectionRadius() : 0.0f;
}

void RayInteractor::GetInteractorInfo(InteractorInfo& info) const
{
    // An unset position leaves info exactly as the caller passed it.
    if (position_.x < 0.0f || position_.y < 0.0f)
        return;
    Interactor::GetInteractorInfo(info);
}

void RayInteractor::PreDraw(InteractorVisualizer& visualizer)
{
    visualizer.FilePlayerEntry(*this, GetPositionField());
}

void RayInteractor::Draw(InteractorVisualizer& visualizer)
{
    visualizer.DrawInteractor(*this);
}

void InstallRayInteractor()
{
    // The manager makes the pointer through this creator, so it must be installed before the type
    // is first asked for.
    InteractorManager::SetCreator(kRayInteractor, [] { return static_cast<Interactor*>(new RayInteractor()); });
}

} // namespace InteractorModule
