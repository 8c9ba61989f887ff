/*
 * Turns stick and pointer input into a cursor on screen, a point on the current story's floor and
 * a moving camera. Update runs the chain in order: the cursor position, the ray through it, the
 * tool position, then the camera, so each step reads what the one before it left in the members.
 * The picking of walls and of objects is not part of Update; both searches do their work on one
 * call out of kPickEvery and share the candidate lists. Heights come from the current story, and
 * ground positions are held inside the tool's bound.
 */
#include "interactors/build/RayManipulator.h"

#include "engine/core/EEngine.h"
#include "foundation/math/RayPicker.h"
#include "interactors/core/InteractorHost.h"
#include "level/instances/EInstance.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/house/EIObjectMan.h"
#include "presentation/house/ITavInstance.h"
#include "render/window/E3DWindow.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace InteractorModule
{

namespace
{

constexpr float kStickDeadZone = 0.1f;
constexpr float kRayDistance = 1000.0f;
// Compared with a squared length, so the real threshold is 0.01 world units.
constexpr float kPositionEpsilonSq = 0.0001f;
constexpr float kScreenCentreX = 320.0f;
constexpr float kScreenCentreY = 224.0f;
// The cursor's own moves take at most this much of a long frame.
constexpr float kMaxCameraStep = 0.1f;

float Clamp(float v, float low, float high)
{
    return v < low ? low : v > high ? high : v;
}

// Each ground coordinate into the box, edges included.
void Clamp2D(const EBound3& b, EVec3& p)
{
    p.x = Clamp(p.x, b.min.x, b.max.x);
    p.y = Clamp(p.y, b.min.y, b.max.y);
}

// A box without thickness turns the ray and box test into a test against a floor rectangle at
// height h.
EBound3 Flattened(EBound3 b, float h)
{
    b.min.z = h;
    b.max.z = h;
    return b;
}

// The box around the bounding sphere, with a radius of at least 1, so that small or thin objects
// are still easy to point at. It is a coarse test that hits more than the object itself.
EBound3 SphereBox(const EBound3& box)
{
    EBoundSphere sphere;
    box.CalcBoundSphere(sphere);
    EBound3 out;
    out.Compute(sphere.centre, std::max(sphere.radius, 1.0f));
    return out;
}

} // namespace

// Static, so all manipulators share the two counters: a call by one tool uses up a turn of the
// others.
int RayManipulator::s_pickCounter = 0;
int RayManipulator::s_wallCounter = 0;

RayManipulator::RayManipulator(InteractorType slot) : BlueprintInteractor(slot)
{
    Initialize();
    ResetCursor();
}

RayManipulator::~RayManipulator() = default;

void RayManipulator::Initialize()
{
    picker_.SetStayInRoom(true);
    ResetCursor();
}

E3DWindow* RayManipulator::GetWindow() const
{
    // The picker's window goes before the camera's. With neither, the result is null, and callers
    // have to test for it.
    if (E3DWindow* window = picker_.GetWindow())
        return window;
    return camera_ ? &camera_->GetWin() : nullptr;
}

void RayManipulator::ResetCursor()
{
    // Cut to whole pixels first, so that the tracker's integers and arrowPos_ name the same point:
    // an extent of 641 gives 320 in both.
    const int x = static_cast<int>(screenExtent_.x / 2.0f);
    const int y = static_cast<int>(screenExtent_.y / 2.0f);
    arrowPos_ = EVec2(static_cast<float>(x), static_cast<float>(y));
    cursorTracker_.SetCursor(x, y);
    resetCursorPending_ = false;
    cursorTracker_.Reset();
}

void RayManipulator::SetNewArrowPosition(const EVec2& p)
{
    // The tracker gets the whole pixel, while arrowPos_ keeps the fraction.
    cursorTracker_.SetCursor(static_cast<int>(p.x), static_cast<int>(p.y));
    arrowPos_ = p;
}

EVec2 RayManipulator::CalculateArrowPos(const EVec3& world) const
{
    // The projection is a fraction of the screen: 0.25 on an extent of 640 gives 160. Without a
    // window the 0.5 stays and gives the middle of the extent; a point that cannot be projected
    // gives the fixed centre instead.
    EVec2 screen(0.5f, 0.5f);
    if (const E3DWindow* window = GetWindow())
        if (!window->TransformToScreen(world, screen))
            return EVec2(kScreenCentreX, kScreenCentreY);
    return EVec2(std::min(screen.x * screenExtent_.x, screenExtent_.x),
                 std::min(screen.y * screenExtent_.y, screenExtent_.y));
}

void RayManipulator::OnCommandPressed(InteractorCommand command, float)
{
    // A command is kept once however often its press is reported, so one release is enough to
    // clear it.
    if (std::find(held_.begin(), held_.end(), command) == held_.end())
        held_.push_back(command);
}

// Writes kOneTileStick into the stick as a marker, which Update recognises by exact comparison and
// turns into a move of one tile. True means the command was used up here; outside blueprint mode
// nothing is touched.
bool RayManipulator::StepOneTileInBlueprintMode(InteractorCommand command)
{
    if (!m_blueprintMode)
        return false;
    switch (command)
    {
    case 9:
        moveStick_.y = kOneTileStick;
        return true;
    case 10:
        moveStick_.y = -kOneTileStick;
        return true;
    case 11:
        moveStick_.x = -kOneTileStick;
        return true;
    case 12:
        moveStick_.x = kOneTileStick;
        return true;
    default:
        return false;
    }
}

void RayManipulator::OnCommandReleased(InteractorCommand command)
{
    held_.erase(std::remove(held_.begin(), held_.end(), command), held_.end());
    BlueprintInteractor::OnCommandReleased(command);
}

bool RayManipulator::IsCmdDown(unsigned int command) const
{
    return std::find(held_.begin(), held_.end(), static_cast<InteractorCommand>(command)) != held_.end();
}

void RayManipulator::ParseSticks()
{
    // Both axes must be inside the dead zone: (0.05, 0.09) counts as centred, (0.05, 0.5) does
    // not.
    moveStickCentred_ = std::fabs(moveStick_.x) < kStickDeadZone && std::fabs(moveStick_.y) < kStickDeadZone;
    cameraStickCentred_ = std::fabs(cameraStick_.x) < kStickDeadZone && std::fabs(cameraStick_.y) < kStickDeadZone;
}

void RayManipulator::Update(float dt)
{
    Interactor::Update(dt);
    if (resetCursorPending_)
        ResetCursor();
    ParseSticks();
    navigateHeld_ = IsCmdDown(kNavigateCommand);
    if (pointerX_ <= kPointerOffScreen && HasObjectInHand())
    {
        // With no pointer on screen, a carried object is steered from the middle of the screen.
        // Edge panning is cleared, because the camera follows the object through
        // GradualCenterToObject instead.
        arrowPos_ = EVec2(kScreenCentreX, kScreenCentreY);
        edgePan_ = EVec2();
    }
    else
        cursorTracker_.Update(moveStick_, arrowPos_, edgePan_, false, EVec2(pointerX_, pointerY_));
    GetInteractorHost().SetCursorPosition(static_cast<int>(arrowPos_.x), static_cast<int>(arrowPos_.y));
    // Needs this frame's arrowPos_, and must come before the floor position is updated from
    // rayHitPos_.
    CastRay();
    CalculateCameraRotationPoint();
    const bool pointerOnScreen = pointerX_ > kPointerOffScreen;
    // The pointer places the tool only while the stick rests; otherwise the stick moves position_
    // on from where it stands.
    if (pointerOnScreen && moveStickCentred_)
        UpdateInteractorOnFloorPosition();
    if (ETavsCam* camera = FindCamera())
    {
        EVec2 stick = moveStick_;
        // Exact float comparison works because StepOneTileInBlueprintMode stores this very
        // constant. Dividing by it leaves 1 or -1 on the stepped axis.
        const bool step = std::fabs(stick.x) == kOneTileStick || std::fabs(stick.y) == kOneTileStick;
        if (step)
        {
            stick = EVec2(stick.x / kOneTileStick, stick.y / kOneTileStick);
            MoveCursorOneTileAlongCameraTargetVector(position_, stick, camera, kSnapTileCentre);
        }
        else
            MoveCursorAlongCameraTargetVector(position_, stick, camera, camera->GetCursorSpeed());
    }
    // Build/buy holds the simulator paused, so the game's frame time these
    // tools are handed is 0 there; the view must still follow the player's
    // stick, so it moves on the engine's frame time as the cursor does.
    const float viewDt = CameraFrameTime();
    if (!moveStickCentred_ && HasObjectInHand())
        GradualCenterToObject(viewDt);
    // After all moves of this frame, since neither the stick nor the grab offset respects the
    // bound by itself.
    GetBound().Clamp2DExclusive(position_);
    if (playerId_ == 0)
        UpdateCameraPosition(viewDt);
}

float RayManipulator::CameraFrameTime()
{
    // A frame of 0.25 seconds counts as 0.1, and a negative time as 0.
    return std::clamp(_dt, 0.0f, kMaxCameraStep);
}

void RayManipulator::UpdateInteractorOnFloorPosition()
{
    const EVec3 d = position_ - rayHitPos_;
    if (d.x * d.x + d.y * d.y + d.z * d.z > kPositionEpsilonSq)
        position_ = rayHitPos_;
    // Added on every call. An offset longer than 0.01 does not pile up, because the next call
    // finds position_ away from the hit and puts it back first.
    position_ += GetObjectGrabOffset();
}

void RayManipulator::GradualCenterToObject(float dt)
{
    ETavsCam* camera = FindCamera();
    if (!camera)
        return;
    const EVec3 target = camera->GetTarget();
    // Closes a share of the gap each frame: 10 percent at a dt of 0.05. The 0.1 limit of
    // CameraFrameTime keeps the share at 20 percent or less, so the camera cannot overshoot.
    camera->SetTarget(target + (position_ - target) * (dt * 2.0f));
}

void RayManipulator::CastRay()
{
    E3DWindow* window = GetWindow();
    if (!window)
        return;
    EVec3 direction;
    // If the transform fails, the direction of the last successful cast stays in use.
    if (window->TransformToWorld(GetArrowPos(), direction))
        rayDir_ = direction;
    const EVec3 eye = window->GetLookPos();
    const float h = GetElevatedHeightOfStory(*this);
    const float h2 = GetInsideElevatedHeightOfStory(*this);
    const EBound3 bound = GetBound();
    float t = kRayDistance;
    EVec3 hit;
    // The tool's own bound is tried first. A ray that misses it is tested against the whole
    // world's floor and the hit pulled to the nearest edge of the bound, so the cursor slides
    // along the border when the player points outside.
    if (RayPicker::IntersectRayAABB(eye, rayDir_, Flattened(bound, h), t, hit))
    {
        ClampPosToLot(hit, nullptr);
        rayHitPos_ = hit;
    }
    else if (const cFixedWorld* world = GetFixedWorld())
    {
        t = kRayDistance;
        // World x runs along the grid's second axis.
        const EBound3 whole(EVec3(),
                            EVec3(static_cast<float>(world->GetHeight()), static_cast<float>(world->GetWidth()), 0.0f));
        if (RayPicker::IntersectRayAABB(eye, rayDir_, Flattened(whole, h), t, hit))
        {
            Clamp2D(bound, hit);
            rayHitPos_ = hit;
        }
    }
    // Set even when both tests miss; x and y then keep their last values. The ray is tested at one
    // story height, but the result stands at the inside height.
    rayHitPos_.z = h2;
}

// The margin is a fraction of the world's size, not a distance; null takes lotClampMargin_. With a
// world height of 64 and a margin of 0.1, x is held between 7.3 and 56.7. The tool's bound is
// applied last and therefore decides; z is left alone.
void RayManipulator::ClampPosToLot(EVec3& p, const float* margin) const
{
    const float m = margin ? *margin : lotClampMargin_;
    if (const cFixedWorld* world = GetFixedWorld())
    {
        // World x runs along the grid's second axis.
        const float w = static_cast<float>(world->GetHeight()) - 1.0f;
        const float h = static_cast<float>(world->GetWidth()) - 1.0f;
        p.x = Clamp(p.x, 1.0f + m * w, w - m * w);
        p.y = Clamp(p.y, 1.0f + m * h, h - m * h);
    }
    Clamp2D(GetBound(), p);
}

void RayManipulator::CalculateCameraRotationPoint()
{
    ETavsCam* camera = FindCamera();
    if (!camera)
        return;
    EVec3 axis = camera->GetTarget() - camera->GetEye();
    const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    // With eye and target at the same point the axis stays zero, and the rotation point is the eye
    // itself, before clamping.
    if (length > 0.0f)
        axis = axis * (1.0f / length);
    // The distance shrinks as the zoom ratio grows: twice rotationPointDistance_ at ratio 0,
    // exactly that distance at ratio 1.
    const float distance = 2.0f * rotationPointDistance_ / (1.0f + camera->GetCurZoomRatio());
    cameraRotationPoint_ = camera->GetEye() + axis * distance;
    ClampPosToLot(cameraRotationPoint_, nullptr);
}

float RayManipulator::GetCameraSpeedScaledByZoom() const
{
    // Half of cameraSpeed_ at zoom ratio 0, or without a camera, and the full speed at ratio 1.
    return cameraSpeed_ * 0.5f * (1.0f + (camera_ ? camera_->GetCurZoomRatio() : 0.0f));
}

void RayManipulator::UpdateCameraPosition(float dt)
{
    E3DWindow* window = GetWindow();
    // No panning while the camera stick alone is in use.
    if (!window || !camera_ || (moveStickCentred_ && !cameraStickCentred_))
        return;
    const float k = edgePanSpeed_ * dt;
    const float s = GetCameraSpeedScaledByZoom();
    const EVec3 pan(edgePan_.x * k * s, edgePan_.y * k * s, 0.0f);
    const EMat4& look = window->GetLookAt();
    // The pan is in the view's axes; the rows of the look matrix carry it into the world, so that
    // pushing against a screen edge moves the view that way whatever the camera's heading.
    const EVec3 turned = look.GetRow(0) * pan.x + look.GetRow(1) * pan.y + look.GetRow(2) * pan.z;
    EVec3 target = camera_->GetTarget() + turned;
    ClampPosToLot(target, nullptr);
    camera_->SetTarget(target);
}

// Between searches the last wall and hit point are returned again; force searches at once and
// leaves the counter as it was. Where the search ends early with null, hitOut is not written, so
// test the returned wall before reading it.
EInstance* RayManipulator::FindClosestWall(EVec3& hitOut, bool force)
{
    if (!force)
    {
        const bool works = s_wallCounter == 0;
        s_wallCounter = (s_wallCounter + 1) % kPickEvery;
        if (!works)
        {
            hitOut = lastWallHitPos_;
            return lastClosestWall_;
        }
    }
    candidateInstances_.clear();
    pickedInstances_.clear();
    wallCandidates_.clear();
    wallScratch_.clear();
    // Cleared before the early returns, so that a failed search also answers null on the skipped
    // calls that follow.
    lastClosestWall_ = nullptr;
    ETavsCam* camera = FindCamera();
    E3DWindow* window = GetWindow();
    if (!camera || !window)
        return nullptr;
    // The picker takes the ray from the camera to the cursor by its end.
    float distance = -1.0f;
    picker_.FindClosestArchitectureHit(camera, position_, GetActualStory(), distance, wallCandidates_, false);
    if (wallCandidates_.empty())
        return nullptr;
    distance = -1.0f;
    EInstance* wall = picker_.FindClosestBasedOnBBox(wallCandidates_, camera, position_, distance, hitOut);
    lastClosestWall_ = wall;
    lastWallHitPos_ = hitOut;
    return wall;
}

// Picks between the min and max corners of the wall's box, both taken at its foot. For a wall from
// (2, 5) to (6, 5) and a point at (3, 5), the squared distances are 1 and 9 plus the same height
// term, so the min corner wins. A tie gives the max corner, and a null wall gives the point back.
EVec3 RayManipulator::GetWallCorner(EInstance* wall, const EVec3& near) const
{
    if (!wall)
        return near;
    EBound3 b = wall->GetBounds();
    b.max.z = b.min.z;
    EVec3 n = near;
    n.z = GetInsideElevatedHeightOfStory(*this);
    auto distSq = [&n](const EVec3& c) {
        const EVec3 d = c - n;
        return d.x * d.x + d.y * d.y + d.z * d.z;
    };
    return distSq(b.min) < distSq(b.max) ? b.min : b.max;
}

bool RayManipulator::RaySceneObjectsIntersectTest(EIObjectMan* objects)
{
    const bool works = s_pickCounter == 0;
    s_pickCounter = (s_pickCounter + 1) % kPickEvery;
    // False here means that no test was made, not that nothing is under the cursor; highlights and
    // highlighting_ stay as they were.
    if (!works)
        return false;
    E3DWindow* window = GetWindow();
    ETavsCam* camera = FindCamera();
    if (!window || !camera)
        return false;
    candidateInstances_.clear();
    pickedInstances_.clear();
    wallCandidates_.clear();
    // The wall search's memory goes too: a FindClosestWall call that skips its turn returns null
    // until the next real search.
    lastClosestWall_ = nullptr;
    const LotsLayout* layout = GetTownLayout();
    const int playerLot = layout ? layout->GetPlayerLogicalLotId() : -1;
    const EVec3 eye = window->GetLookPos();
    // A copy, so that sorting by object id leaves the manager's own list in its order.
    std::vector<ITavInstance*> instances;
    if (objects)
        instances.assign(objects->GetInstances().begin(), objects->GetInstances().end());
    std::sort(instances.begin(), instances.end(), [](ITavInstance* a, ITavInstance* b) {
        const short ia = a->GetXOb() ? a->GetXOb()->GetID() : 0;
        const short ib = b->GetXOb() ? b->GetXOb()->GetID() : 0;
        return ia < ib;
    });
    for (ITavInstance* instance : instances)
    {
        cXObject* object = instance->GetXOb();
        if (!object)
            continue;
        // Before the filters, so that an old highlight also goes out on objects that are now on
        // another story or lot.
        object->SetHighlight(1, false);
        if (object->GetLevel() != GetActualStory())
            continue;
        const EVec3 at = object->GetLocationVec();
        const LogicalLot* lot = layout ? layout->GetLogicalLotPtrFromPosition(EVec2(at.x, at.y)) : nullptr;
        // Without a layout no lot is found, and no object becomes a candidate.
        if (!lot || lot->GetLogicalLotID() != playerLot)
            continue;
        float t = FLT_MAX;
        EVec3 hit;
        if (!TavInstanceHitAABB(rayDir_, eye, instance, hit, t))
            continue;
        if (t == 0.0f || t <= camera->GetNearPlane() || instance->IsHidden())
            continue;
        if (object->UserCanPickup() && object->GetData(kFieldNoInteractions) == 0)
            candidateInstances_.push_back(instance);
    }
    // The boxes tested so far are generous; the picker narrows the candidates down at the cursor's
    // pixel.
    picker_.CreateImageMultiSampled(candidateInstances_, static_cast<int>(arrowPos_.x), static_cast<int>(arrowPos_.y),
                                    wallCandidates_, pickedInstances_);
    highlighting_ = false;
    if (pickedInstances_.empty())
    {
        GetInteractorHost().SetCursorHighlight(0);
        return false;
    }
    // While an action menu has an object, that object is lit instead of those under the cursor,
    // and highlighting_ stays false.
    if (cXObject* menuObject = GetInteractorHost().GetActionMenuObject())
        menuObject->SetHighlight(1, true);
    else
    {
        // Candidates were chosen by UserCanPickup, the highlight asks UserCanDelete: an object can
        // be picked, and the result true, without lighting up.
        for (ITavInstance* instance : pickedInstances_)
            if (cXObject* object = instance->GetXOb(); object && object->UserCanDelete())
                object->SetHighlight(1, true);
        highlighting_ = true;
        GetInteractorHost().SetCursorHighlight(1);
    }
    return true;
}

bool RayManipulator::TavInstanceHitAABB(const EVec3& direction, const EVec3& eye, ITavInstance* instance, EVec3& hit,
                                        float& distance)
{
    if (!instance)
        return false;
    EBound3 box = instance->GetBounds();
    if (instance->GetIsPerson())
    {
        if (!instance->HasModel())
            return false;
        EVec3 p;
        instance->GetPos(p);
        // A person is tested as a unit cube around its position instead of its bounds. Half its
        // diagonal is about 0.87, so SphereBox raises the radius to 1.
        box = EBound3(p - EVec3(0.5f, 0.5f, 0.5f), p + EVec3(0.5f, 0.5f, 0.5f));
    }
    distance = FLT_MAX;
    return RayPicker::IntersectRayAABB(eye, direction, SphereBox(box), distance, hit);
}

// Follows the selected person to the neighbour record and the family; if a link is missing,
// nothing is charged and the caller is not told. A negative amount pays money in, and the balance
// is not checked here.
void RayManipulator::ChargeUser(int amount)
{
    ObjectModule* registry = ObjectModule::Get();
    cXObject* selected = registry ? registry->GetSelectedPerson() : nullptr;
    cXPerson* person = selected ? selected->AsPerson() : nullptr;
    Neighbor* record = person ? person->GetNeighbor() : nullptr;
    Family* family = record ? record->GetFamily() : nullptr;
    if (family)
        family->SetFunds(family->GetFunds() - amount, nullptr);
}

void RayManipulator::GetInteractorInfo(InteractorInfo& info) const
{
    BlueprintInteractor::GetInteractorInfo(info);
    // After the base call, so that the height of the tool position replaces whatever extents.y
    // held.
    info.extents.y = position_.z;
}

} // namespace InteractorModule
