/*
 * Steers the selected person with a controller: the sticks set how the animator should face and
 * move, and what lies ahead of the person is highlighted and offered in an action menu. The stick
 * handlers only record values; Update acts on them later, once it has settled who controls the
 * person. UpdateObjectHighlights marks and counts objects, and Update builds the menu from those
 * marks. Too much idle time leads to autonomy, and an unattended start leaves out camera, steering
 * and menus until ResetIdleTime is called.
 */
#include "interactors/pointer/DirectInteractor.h"

#include "anim/person/core/SAnimator2.h"
#include "interactors/core/InteractorHost.h"
#include "interactors/core/InteractorInputManager.h"
#include "interactors/core/InteractorManager.h"
#include "interactors/core/WallGeometry.h"
#include "interactors/visual/InteractorVisualizer.h"
#include "level/resource/ERLevel.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/collision/CollisionMap.h"
#include "presentation/collision/InfluenceMap.h"
#include "presentation/house/EHouse.h"
#include "presentation/overhead/Glimmet.h"
#include "presentation/walls/EIWallPart.h"
#include "simulation/base/common/KnownCast.h"
#include "simulation/base/tree/GameTime.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/services/PersonServices.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"

#include "foundation/text/Printf.h"
#include <cmath>
#include <iterator>

namespace InteractorModule
{

namespace
{

const InteractorInputManager::ButtonSemantic kDirectButtons[] = {{5, 0}, {6, 4}, {38, 23}};
// The last number of a row matches a command handled below: 21 and 22 fill moveStick_, 17 and 18
// fill cameraStick_.
const InteractorInputManager::StickSemantic kDirectSticks[] = {{0, 0, 21}, {0, 1, 22}, {1, 0, 17}, {1, 1, 18}};

constexpr float kHalfPi = 1.57079633f;
constexpr unsigned int kDoorsGuid = 0x591A0E25u;
// In the water a tav reaches only its board.
constexpr unsigned int kWaterObjectGuid = 0xB3593868u;
constexpr int kWaterSurface = 3;
constexpr int kObjectsTutorial = 33;
constexpr int kObjectsTutorialAfter[] = {16, 15, 14};
constexpr int kObjectsTutorialMinutes = 25;

cXPerson* SelectedPerson()
{
    ObjectModule* registry = ObjectModule::Get();
    cXObject* object = registry ? registry->GetSelectedPerson() : nullptr;
    return object ? KnownCast<cXPerson>(object) : nullptr;
}

ETavsCam* FirstCamera()
{
    CameraManager* cameras = CameraManager::GetSingleton();
    return cameras ? cameras->GetCamera() : nullptr;
}

// A lot-grid point (first coordinate world y) in world tiles.
EVec2 WorldOf(const FTilePt& at)
{
    // A tile holds sixteen units and the coordinates swap: FTilePt(116, 56) becomes world (3.5,
    // 7.25).
    return EVec2(static_cast<float>(at.y) / 16.0f, static_cast<float>(at.x) / 16.0f);
}

bool IsPortalLike(cXObject* object)
{
    return object->IsPortal() || object->GetGUID() == kDoorsGuid;
}

bool OnWater(cXPerson* person)
{
    return person && person->GetCurrentSurfaceType() == kWaterSurface;
}

// What a tav may use where it stands: on the water only what works there.
bool UsableThere(cXObject* object, bool onWater)
{
    // A null object is simply not usable, so callers may pass the content of an empty slot.
    return object && object->HasInteractions() && (!onWater || object->IsInteractableInWater());
}

} // namespace

const EVec3 DirectInteractor::s_invalidPos(-1000.0f, -1000.0f, -1000.0f);
DirectInteractor* DirectInteractor::s_singleton = nullptr;
bool DirectInteractor::s_startsUnattended = false;
DirectInteractor::LineWriter DirectInteractor::s_lineWriter = nullptr;
DirectInteractor::PersonNamer DirectInteractor::s_personNamer = nullptr;

DirectInteractor::DirectInteractor() : Interactor(kDirectControl)
{
    // What stands between the camera and the tav fades; the tav, as every
    // person, does not.
    interestFade_ = 2;
    // This value marks a position that is not known yet; InitPlayerPos compares against it.
    position_ = s_invalidPos;
    ResetInputState();
}

DirectInteractor::~DirectInteractor()
{
    // Another instance may have become the singleton since, so it is cleared only when it is still
    // this one.
    if (s_singleton == this)
        s_singleton = nullptr;
}

void DirectInteractor::OnStart(const InteractorParams* params)
{
    // Null parameters or a negative player number fall back to player 0.
    playerId_ = params && params->player >= 0 ? params->player : 0;
    if (InteractorInputManager* input = InteractorManager::GetInputManager())
        input->OpenSession(playerId_, this, static_cast<int>(std::size(kDirectButtons)), kDirectButtons,
                           static_cast<int>(std::size(kDirectSticks)), kDirectSticks, "DirectInteractor", 90);
    unattended_ = s_startsUnattended;
    if (!unattended_)
        SetupCamera();
    positionReady_ = false;
    position_ = s_invalidPos;
    // Has to be set before the idle and neutral-input calls further down, because Animator() goes
    // through person_ and gives null without it.
    person_ = SelectedPerson();
    ResetInputState();
    marker_ = Glimmet::GetGlimmet();
    if (marker_ && !unattended_)
    {
        marker_->SetBobbing(true);
        marker_->SetRotating(true);
    }
    movementFrozen_ = false;
    ClearCancelTimer();
    if (unattended_)
    {
        idleTime_ = 0.0f;
        // Calls the base version directly: the class's own SetAutonomous would also close the
        // action menu.
        PersonControl::SetAutonomous(true);
    }
    else
    {
        ResetIdleTime();
        if (person_)
            SendNeutralFreeMoveInput();
    }
    // Only player 0 is published as the singleton and to PersonInteractors; OnStop takes both
    // back.
    if (playerId_ == 0)
    {
        s_singleton = this;
        PersonInteractors::GetSingleton().SetDirectInteractor(this);
    }
}

void DirectInteractor::OnStop()
{
    GetInteractorHost().SetPointerMode(playerId_, 0);
    if (InteractorInputManager* input = InteractorManager::GetInputManager())
        input->CloseSession(playerId_);
    if (Glimmet* marker = Glimmet::GetGlimmet(); marker && !unattended_)
        marker->SetState(kGlimmetMotionInteractor);
    // The registration is dropped only if it still points here, so stopping an older interactor
    // does not unregister a newer one.
    if (playerId_ == 0 && PersonInteractors::GetSingleton().GetPlayerInteractor(0, kDirectControl) == this)
        PersonInteractors::GetSingleton().SetDirectInteractor(nullptr);
    if (s_singleton == this)
        s_singleton = nullptr;
}

void DirectInteractor::SetupCamera()
{
    if (ETavsCam* camera = FirstCamera())
        camera->SetMode(ETavsCam::DirectControl);
}

ETavsCam* DirectInteractor::Camera() const
{
    // The manager hands its camera over only inside its own update.
    return camera_ ? camera_ : FirstCamera();
}

SAnimator2* DirectInteractor::Animator() const
{
    // Null without a person, or when its animator is of another type; callers then have nothing to
    // steer and must check for it.
    return person_ ? dynamic_cast<SAnimator2*>(person_->GetAnimator()) : nullptr;
}

float DirectInteractor::IdleLimitSeconds() const
{
    // The host's setting is in minutes and idleTime_ is compared in seconds: 2 minutes give a
    // limit of 120.
    return GetInteractorHost().GetDirectControlIdleMinutes() * 60.0f;
}

bool DirectInteractor::IsSimulatorPaused() const
{
    // A multiplier of exactly zero is a pause. Without a simulator the game counts as running.
    const cSimulator* simulator = GetSimulator();
    return simulator && simulator->GetSpeedMultiplier() == 0.0f;
}

void DirectInteractor::ParseControls()
{
    // A stick is centred only when both axes lie inside the dead zone; one axis at or beyond it is
    // enough to steer.
    moveStickCentred_ = std::fabs(moveStick_.x) < kStickDeadZone && std::fabs(moveStick_.y) < kStickDeadZone;
    cameraStickCentred_ = std::fabs(cameraStick_.x) < kStickDeadZone && std::fabs(cameraStick_.y) < kStickDeadZone;
}

void DirectInteractor::Update(float dt)
{
    // The stick handlers raise steeringInput_ between updates and the end of this method clears
    // it, so fast forward is held off while the movement stick reports. The early returns leave
    // the flag raised.
    GetInteractorHost().SetFastForwardEnable(!steeringInput_);
    const cSimulator* simulator = GetSimulator();
    if (simulator && simulator->IsStalled())
        return;
    ParseControls();
    Interactor::Update(dt);
    // The selection is read afresh because it can change between updates. With nobody selected the
    // idle time starts over and autonomy is switched off.
    cXPerson* selected = SelectedPerson();
    if (!selected)
    {
        RestartIdleTime();
        return;
    }
    person_ = selected;
    if (unattended_)
    {
        // The camera, the fades and the level's draw entry still follow the
        // tav.
        position_ = GetPosition();
        actualStory_ = GetActualStory();
        return;
    }
    // While this global is zero the idle time is restarted in each update, so it cannot build up
    // to the limit.
    if (simulator && simulator->GetGlobal(30) == 0)
        RestartIdleTime();
    const float limit = IdleLimitSeconds();
    if (!IsAutonomous() && idleTime_ > limit)
    {
        // Someone with queued actions who is not at work is not idle, so the time starts over.
        // Otherwise the animator is asked for the autonomous state; idleTime_ stays above the
        // limit, so the steering block below is skipped and cannot overwrite that request with a
        // neutral one.
        if (person_->CountActions(true) > 0 && !GetInteractorHost().IsAtWork(person_))
            RestartIdleTime();
        else
        {
            if (SAnimator2* animator = Animator())
                animator->SetDesiredAnimState(kStateAutonomous);
            controlStatus_ = kPersonBusy;
        }
    }
    // Nothing after this runs until the person has a place inside the world; the attempt is
    // repeated in the next update.
    if (!positionReady_ && !InitPlayerPos())
        return;
    if (marker_)
        marker_->ClearFrameUpdateCount();
    const bool paused = IsSimulatorPaused();
    if (!paused)
    {
        if (!IsAutonomous() && CheckCancelTimer(dt))
        {
            ClearCancelTimer();
            CancelQueuedActions();
        }
        if (!movementFrozen_ && idleTime_ <= limit)
        {
            UpdateControlStatus();
            switch (controlStatus_)
            {
            case kSnapping:
                // A pending snap is used up in one update: its position is taken over, the flag
                // cleared and the person told to stand, so that the next update can steer again.
                position_ = snapPosition_;
                snapPending_ = false;
                SendNeutralFreeMoveInput();
                break;
            case kFreeMove:
                // The position is refreshed first because the choice between walking and running
                // measures the distance to walls from position_.
                UpdateInteractorPos();
                InterpretFreeMoveInput();
                SetVelocityModifiers();
                break;
            case kPersonBusy:
                // The position still follows the person while queued actions move it, but the
                // stick is not passed on.
                UpdateInteractorPos();
                SendNeutralFreeMoveInput();
                break;
            default:
                break;
            }
        }
    }
    InteractorHost& host = GetInteractorHost();
    if (expandedMenuObject_ && highlightCount_ > 1 && host.IsActionMenuReady())
    {
        if (host.IsActionMenuAvailable())
        {
            cXObject* object = expandedMenuObject_;
            // The wanted object may have dropped off the last list. The first listed object then
            // takes its place; with an empty list the wanted one is opened all the same.
            bool listed = false;
            for (cXObject* o : menuObjects_)
                listed = listed || o == object;
            if (!listed && !menuObjects_.empty())
                object = menuObjects_.front();
            host.OpenObjectMenu(std::vector<cXObject*>{object});
            expandedMenuObject_ = nullptr;
        }
        else if (host.GetActionMenuObject())
            host.CloseActionMenu();
    }
    else
    {
        movedWhileSteering_ = false;
        if (steeringInput_)
        {
            static EVec3 s_lastPosition;
            static float s_lastFacing = 0.0f;
            // Stick input alone is not movement: if position and facing are unchanged the flag
            // stays false. The last values are static, so all instances share them.
            if (position_.x != s_lastPosition.x || position_.y != s_lastPosition.y || facing_ != s_lastFacing)
            {
                movedWhileSteering_ = true;
                s_lastPosition = position_;
                s_lastFacing = facing_;
            }
            if (person_->IsInVehicle())
            {
                // In a vehicle steering always counts as movement. The stored values are reset, so
                // the next comparison on foot does not use a place from before the ride.
                movedWhileSteering_ = true;
                s_lastPosition = EVec3();
                s_lastFacing = 0.0f;
            }
        }
        cXObject* held = person_->GetContainedObject(0);
        // An object in the first slot is carried.
        const bool holding = held && held->GetID() != 0 && UsableThere(held, OnWater(person_));
        if (!paused && host.IsActionMenuReady())
        {
            std::vector<cXObject*> list;
            GetInteractionMenuObjectList(list);
            const bool menuOpen = host.GetActionMenuObject() != nullptr;
            // highlightCount_ can be left over from a highlight pass that returned early, so the
            // list is checked as well.
            if (highlightCount_ > 0 && !list.empty())
            {
                // The request is raised here without a button press, so the menu opens by itself
                // when something usable comes within reach.
                if (host.IsActionMenuAvailable())
                    actionRequested_ = true;
                else if (menuOpen)
                {
                    ShowObjectsTutorial();
                    // The open menu belongs to menuObjects_. When the marks have changed it is
                    // closed and asked for again; if the host cannot take a new menu yet,
                    // ExecuteActionMenu drops the request and a later update raises it again
                    // through the branch above.
                    if (list != menuObjects_)
                    {
                        closeMenuFirst_ = true;
                        host.CloseActionMenu();
                        actionRequested_ = true;
                    }
                }
            }
            else if (holding)
            {
                if (host.IsActionMenuAvailable())
                    actionRequested_ = true;
            }
            else if (menuOpen && !IsUsingObjectActionMenu())
                host.CloseActionMenu();
            if (actionRequested_)
            {
                // Stored before the attempt, since the next update compares its list with this one
                // to tell whether the menu is out of date.
                menuObjects_ = list;
                ExecuteActionMenu();
            }
        }
    }
    if (marker_)
        UpdateGlimmet();
    // A camera found in Ray mode goes back to direct control here, so that mode does not outlast a
    // full update.
    if (ETavsCam* camera = Camera(); camera && camera->GetMode() == ETavsCam::Ray)
        camera->SetMode(ETavsCam::DirectControl);
    steeringInput_ = false;
    Trace();
}

void DirectInteractor::ShowObjectsTutorial()
{
    InteractorHost& host = GetInteractorHost();
    if (host.GetTutorialPlayed(kObjectsTutorial))
        return;
    // One of the listed tutorials is enough; the loop stops at the first match, so the tutorial is
    // asked for once.
    for (int after : kObjectsTutorialAfter)
        if (host.WasTutorialDisplayedSince(after, kObjectsTutorialMinutes * GameTime::SecondsInAMinute))
        {
            host.ShowTutorial(kObjectsTutorial, "Tutorial_InteractiveObjects");
            return;
        }
}

void DirectInteractor::SetVelocityModifiers()
{
    SAnimator2* animator = Animator();
    if (ETavsCam* camera = Camera(); animator && camera)
        animator->SetCameraZoomRatio(camera->GetCurZoomRatio());
}

void DirectInteractor::Trace()
{
    SAnimator2* animator = Animator();
    if (!s_lineWriter || !person_ || !animator)
        return;
    char line[160];
    const char* name = s_personNamer ? s_personNamer(person_) : person_->GetName();
    if (!name)
        name = "?";
    const EVec3 at = person_->GetLocationVecWorldOrder();
    // Lines are written only on a change from the last traced values. If autonomy and animation
    // state change in the same update, two lines come out.
    if (IsAutonomous() != tracedAutonomous_)
    {
        tracedAutonomous_ = IsAutonomous();
        Snprintf(line, sizeof line, "direct: %s %s at %.1f %.1f\n", name,
                 tracedAutonomous_ ? "goes back to its own life" : "is steered", at.x, at.y);
        s_lineWriter(line);
    }
    const int state = animator->GetDesiredAnimState();
    if (state == tracedState_)
        return;
    tracedState_ = state;
    const char* what = state == kStateWalk         ? "walks"
                       : state == kStateRun        ? "runs"
                       : state == kStateStand      ? "stands"
                       : state == kStateAutonomous ? "is idle"
                                                   : "turns";
    Snprintf(line, sizeof line, "direct: %s %s at %.1f %.1f\n", name, what, at.x, at.y);
    s_lineWriter(line);
}

void DirectInteractor::UpdateControlStatus()
{
    // The order of the tests sets the priority: a missing camera or a camera director in control
    // beats a pending snap, which beats queued actions or an animator without direct control. Free
    // movement remains only when none of them applies.
    controlStatus_ = kFreeMove;
    if (!Camera() || IsCameraDirectorInControl())
        controlStatus_ = kCameraDirectorInControl;
    else if (snapPending_)
        controlStatus_ = kSnapping;
    else if (person_)
    {
        SAnimator2* animator = Animator();
        if (!animator || !animator->IsDirectControlEnabled() || person_->CountActions(true) > 0)
            controlStatus_ = kPersonBusy;
    }
    SetControlState(static_cast<unsigned int>(controlStatus_));
}

int DirectInteractor::AnimStateForStick(bool centred, float deflection, bool nearWall)
{
    // A deflection of exactly kWalkLimit still walks, and a near wall turns a run into a walk.
    if (centred || deflection <= 0.0f)
        return kStateStand;
    return deflection <= kWalkLimit || nearWall ? kStateWalk : kStateRun;
}

int DirectInteractor::KiteSurfAnimStateForStick(float deflection, float turn, bool nearWall)
{
    if (deflection <= 0.0f)
        return kStateStand;
    // Turning is tested before speed, so a turn of kCarveTurn or more wins over walking and
    // running. Positive turns go left, negative ones right.
    if (turn >= kCarveTurn)
        return kStateTurnLeft;
    if (turn <= -kCarveTurn)
        return kStateTurnRight;
    return deflection <= kWalkLimit || nearWall ? kStateWalk : kStateRun;
}

int DirectInteractor::GetDesiredAnimState(bool centred, const EVec2& stick)
{
    // The length of the stick vector, so a slanted push counts in full: (0.6, 0.8) gives 1.0,
    // while either axis alone would give less.
    const float deflection = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    // Only a deflection that would run needs the walls.
    return AnimStateForStick(centred, deflection, deflection > kWalkLimit && IsNearWall());
}

int DirectInteractor::GetDesiredKiteSurfAnimState(bool, const EVec2& stick)
{
    const float deflection = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    SAnimator2* animator = Animator();
    EVec2 copy = stick;
    // How far the wanted direction lies from the present one. It stays zero without an animator or
    // with a resting stick, which has no direction to compare.
    const float turn = animator && deflection > 0.0f
                           ? animator->getDeltaDirFromDesiredDir(GetCameraRelativeStickAngle(copy, Camera(), nullptr))
                           : 0.0f;
    return KiteSurfAnimStateForStick(deflection, turn, deflection > kWalkLimit && IsNearWall());
}

void DirectInteractor::InterpretFreeMoveInput()
{
    SAnimator2* animator = Animator();
    if (!animator)
        return;
    const int state = animator->IsInVehicle() ? GetDesiredKiteSurfAnimState(moveStickCentred_, moveStick_)
                                              : GetDesiredAnimState(moveStickCentred_, moveStick_);
    EVec2 stick = moveStick_;
    // Standing sends kNoFacing instead of an angle, since a resting stick has no direction and the
    // person should not be turned by it.
    const float facing = state == kStateStand ? kNoFacing : GetCameraRelativeStickAngle(stick, Camera(), nullptr);
    animator->SetDesiredFacing(facing);
    animator->SetDesiredAnimState(state);
}

void DirectInteractor::SendNeutralFreeMoveInput()
{
    if (SAnimator2* animator = Animator())
    {
        animator->SetDesiredFacing(kNoFacing);
        animator->SetDesiredAnimState(kStateStand);
    }
}

void DirectInteractor::UpdateInteractorPos()
{
    SAnimator2* animator = Animator();
    if (!animator)
        return;
    position_ = animator->GetEngineFormatPos();
    // The height comes from the town layout for the person's tile and storey, with world y as the
    // first tile coordinate. Without a layout the animator's own height stays.
    if (const LotsLayout* layout = GetTownLayout())
        position_.z = layout->GetElevatedHeightOfStory(
            CTilePt(static_cast<int>(position_.y), static_cast<int>(position_.x), person_->GetLevel()));
    facing_ = animator->GetZRotation();
}

bool DirectInteractor::InitPlayerPos()
{
    if (!person_)
        return false;
    EVec3 p = person_->GetLocationVecWorldOrder();
    p.z = 0.0f;
    const cFixedWorld* world = GetFixedWorld();
    // The tile takes world y first and drops the fractions: a person at (3.5, 7.25) is tested at
    // tile (7, 3).
    const CTilePt tile(static_cast<int>(p.y), static_cast<int>(p.x), 1);
    const bool inside = world && !world->OutOfBounds(tile);
    if (!markerPlaced_ && inside && marker_)
    {
        markerPlaced_ = true;
        // Only a position that is still unknown is filled in here. This happens even if the test
        // below then refuses the place, but positionReady_ stays false in that case.
        if (position_.x == s_invalidPos.x && position_.y == s_invalidPos.y && position_.z == s_invalidPos.z)
        {
            position_ = p;
            facing_ = 0.0f;
        }
    }
    if (IsPosOutsideWorld(p))
        return false;
    positionReady_ = true;
    position_ = p;
    snapPending_ = false;
    return true;
}

// Needs marker_ to be set; Update checks that before the call. The target is given before the
// marker's own update and the extents are read after it, so extents_ belongs to the marker as just
// updated.
void DirectInteractor::UpdateGlimmet()
{
    EVec3 p;
    GetPersonPosition(&p, person_, false, true);
    marker_->SetState(kGlimmetMotionInteractor);
    marker_->SetTargetPos(&p);
    marker_->Update(playerId_);
    marker_->GetExtents(extents_);
}

bool DirectInteractor::IsNearWall()
{
    EHouse* house = GetCurHouse();
    ERLevel* level = house ? house->GetCurrentERLevel() : nullptr;
    if (!level)
        return false;
    const float r = Animator() ? Animator()->GetZRotation() : facing_;
    // A rotation of zero faces world +y, hence the quarter turn: the cosine gives 0 and the sine
    // 1.
    const EVec2 ahead(std::cos(r + kHalfPi), std::sin(r + kHalfPi));
    for (unsigned int i = 0; i < level->GetNumVisibleInstances(); ++i)
    {
        EInstance* instance = level->GetVisInstance(i);
        auto* wall = instance && instance->IsWall() ? dynamic_cast<EIWallPart*>(instance) : nullptr;
        // Doors do not slow the person down, and neither do walls on another storey.
        if (!wall || wall->IsDoor() || wall->GetTile().GetLevel() != actualStory_)
            continue;
        const EBound3 box = instance->GetBounds();
        const float dx = (box.min.x + box.max.x) * 0.5f - position_.x;
        const float dy = (box.min.y + box.max.y) * 0.5f - position_.y;
        EVec3 normal;
        wall->GetNormal(normal);
        // Comparing squares spares the root. The negative product keeps only walls whose normal
        // points against the facing: heading (0, 1) towards a normal of (0, -1) gives -1, while
        // turning the back on that wall gives 1.
        if (dx * dx + dy * dy < nearWallDistance_ * nearWallDistance_ && ahead.x * normal.x + ahead.y * normal.y < 0.0f)
            return true;
    }
    return false;
}

bool DirectInteractor::ShouldHighlightObject(cXObject* object, float range)
{
    cXPerson* selected = SelectedPerson();
    if (!selected || !object)
        return false;
    // Being in another room rules an object out, unless the debug option is on or the object
    // itself ignores rooms.
    if (!GetInteractorHost().IsDebugOptionOn("enable_allow_piemenu_for_object_in_other_room") &&
        !object->ShouldIgnoreRooms())
    {
        CTilePt at = object->GetCTilePt();
        CTilePt mine = selected->GetCTilePt();
        if (GetRoomIdFromPoint(at) != GetRoomIdFromPoint(mine))
            return false;
    }
    if (object->GetLevel() != GetActualStory())
        return false;
    if (OnWater(selected) && !object->IsInteractableInWater())
        return false;
    // A baby held by the selected person moves along with it and is not offered as something
    // ahead.
    if (object != selected && object->GetContainer() == selected && object->IsPerson() &&
        KnownCast<cXPerson>(object)->IsBaby())
        return false;
    if (selected->IsInWater() && object->GetGUID() != kWaterObjectGuid)
        return false;
    const FTilePt here(static_cast<int>(position_.y * 16.0f), static_cast<int>(position_.x * 16.0f));
    // Doors and portals are measured to their point nearest the person, other objects to their
    // average location, so a wide doorway counts from its near side.
    const EVec2 at = WorldOf(IsPortalLike(object) ? object->GetNearestLocation(here) : object->GetAverageLocation());
    // The distance runs to the low corner of the object's tile, not to its exact spot: an object
    // at x = 5.9 is measured at 5, so from 3.5 the gap is 1.5.
    const float dx = std::floor(at.x) - position_.x;
    const float dy = std::floor(at.y) - position_.y;
    if (dx * dx + dy * dy > range * range)
        return false;
    const EBound3 box = object->GetObjectBoundingBox();
    const float r = facing_;
    // Being in range is not enough; the object must also touch the cone around the facing. The
    // whole box is tested, so a large object counts even if its middle lies beside the cone.
    if (!IsRectTouchingArc(EVec2(position_.x, position_.y), EVec2(std::cos(r + kHalfPi), std::sin(r + kHalfPi)),
                           coneAngle_, EVec2(box.min.x, box.min.y), EVec2(box.max.x, box.max.y)))
        return false;
    return object->HasInteractions();
}

void DirectInteractor::UpdateObjectHighlights(EIObjectMan*)
{
    if (unattended_)
        return;
    const bool paused = IsSimulatorPaused();
    if (!paused)
        previousPerson_ = person_;
    ObjectModule* registry = ObjectModule::Get();
    // The sweep comes before the early returns below, so marks from the last pass do not linger
    // while the game is paused or the person is busy.
    if (registry)
        registry->TurnOffAllHighlights(2);
    cXPerson* selected = SelectedPerson();
    if (!selected)
        return;
    person_ = selected;
    if (person_->CountActions(true) > 0 || paused || person_->IsGhost() || person_->IsInMotiveFailure())
        return;
    previousPerson_ = person_;
    highlightCount_ = 0;
    InfluenceMap* map = InfluenceMap::GetWorldMap();
    // Cells are looked up by y, then x. A missing map or cell gives an empty list, and the copy
    // made below keeps the loops apart from later changes to the cell.
    std::vector<cXObject*>* cell =
        map ? map->GetObjectList(static_cast<int>(position_.y), static_cast<int>(position_.x)) : nullptr;
    const std::vector<cXObject*> objects = cell ? *cell : std::vector<cXObject*>();
    if (cXObject* held = person_->GetContainedObject(0))
        held->SetHighlight(0x1 | kHighlightBit, false);
    InteractorHost& host = GetInteractorHost();
    auto rangeOf = [](cXObject* object) { return IsPortalLike(object) ? kPortalHighlightRange : kHighlightRange; };
    // With a menu open, everything in the cell that passes the test is marked, interaction leader
    // or not, but nothing is counted here; the loop after this block does the counting.
    if (cXObject* menuObject = host.GetActionMenuObject())
    {
        bool any = false;
        // The tav stands in her own cell: she is not something ahead of her.
        for (cXObject* object : objects)
            if (object != person_ && ShouldHighlightObject(object, rangeOf(object)))
            {
                object->SetHighlight(kHighlightBit, true);
                any = true;
            }
        cXObject* held = person_->GetContainedObject(0);
        // A held object whose own menu is open gets this mark only when something else ahead was
        // marked too. For another menu object it is enough to be usable where the person stands.
        if ((!held || held != menuObject || any) && UsableThere(menuObject, OnWater(person_)))
            menuObject->SetHighlight(0x1, true);
    }
    // People are left to the next loop, which goes through the spawned objects and adds a test for
    // walls in between.
    for (cXObject* object : objects)
        if (!object->IsPerson() && object->IsInteractionLeader() && ShouldHighlightObject(object, rangeOf(object)))
        {
            ++highlightCount_;
            object->SetHighlight(kHighlightBit, true);
        }
    const EVec3 mine = person_->GetLocationVecWorldOrder();
    for (cXObject* spawned : GetSpawnerManager().GetSpawned())
    {
        cXPerson* other = spawned && spawned->IsPerson() ? KnownCast<cXPerson>(spawned) : nullptr;
        if (!other || other == person_)
            continue;
        // The mark is cleared first, so that someone who fails one of the tests below ends up
        // unmarked.
        other->SetHighlight(kHighlightBit, false);
        if (!ShouldHighlightObject(other, kPersonHighlightRange))
            continue;
        // Only someone in plain sight: no wall or door between the two.
        const EVec3 theirs = other->GetLocationVecWorldOrder();
        EVec2 out;
        if (CollisionMap::DoesCollideEnvironment(EVec2(mine.x, mine.y), EVec2(theirs.x, theirs.y), person_, 0.0f, false,
                                                 false, false, out, nullptr))
            continue;
        ++highlightCount_;
        other->SetHighlight(kHighlightBit, true);
    }
}

void DirectInteractor::GetInteractionMenuObjectList(std::vector<cXObject*>& list)
{
    list.clear();
    if (ObjectModule* registry = ObjectModule::Get())
        registry->GetObjectsWithCursorHighlight(kHighlightBit, list);
    cXObject* held = person_ ? person_->GetContainedObject(0) : nullptr;
    if (!held || held->GetID() == 0)
        return;
    // Removed and put back at the front, the held object appears once and first. If it cannot be
    // used here it is left out, even when it was highlighted.
    std::erase(list, held);
    if (UsableThere(held, OnWater(person_)))
        list.insert(list.begin(), held);
}

void DirectInteractor::ExecuteActionMenu()
{
    InteractorHost& host = GetInteractorHost();
    // A request is not kept for later: if the menu cannot open now, or actions are queued, it is
    // dropped.
    if (!person_ || !host.IsActionMenuAvailable() || person_->CountActions(true) > 0)
    {
        actionRequested_ = false;
        return;
    }
    std::vector<cXObject*> list;
    if (ObjectModule* registry = ObjectModule::Get())
        registry->GetObjectsWithCursorHighlight(kHighlightBit, list);
    const bool onWater = OnWater(person_);
    // Each slot's object goes to the front, so slot 2 stands before slot 0 until the sort by
    // distance; that order survives only between objects equally far away.
    for (int slot = 0; slot < 3; ++slot)
    {
        cXObject* held = person_->GetContainedObject(slot);
        if (!held || held->GetID() == 0 || !UsableThere(held, onWater))
            continue;
        std::erase(list, held);
        list.insert(list.begin(), held);
    }
    auto distanceSq = [this](cXObject* object) {
        const EVec3 at = object->GetLocationVecWorldOrder();
        const float dx = at.x - position_.x;
        const float dy = at.y - position_.y;
        return dx * dx + dy * dy;
    };
    // Adjacent swaps keep equally near objects in their order.
    for (bool swapped = true; swapped;)
    {
        swapped = false;
        for (size_t i = 1; i < list.size(); ++i)
            if (distanceSq(list[i]) < distanceSq(list[i - 1]))
            {
                std::swap(list[i], list[i - 1]);
                swapped = true;
            }
    }
    // An empty list opens nothing, and closeMenuFirst_ is lowered only once the host has accepted
    // the new menu.
    if (!list.empty() && host.OpenObjectMenu(list))
        closeMenuFirst_ = false;
    // The reset also lowers actionRequested_, so one request leads to one attempt, whether or not
    // the menu opened.
    ResetInputState();
}

void DirectInteractor::ExecuteObjectActionMenu(cXObject* object, bool remember)
{
    if (IsAutonomous() || !object)
        return;
    // The object is remembered under the person's id, and only if the menu did open, so
    // GetObjectActionMenu does not report one that was refused.
    if (GetInteractorHost().OpenObjectMenu(std::vector<cXObject*>{object}) && remember && person_)
        objectActionMenus_[person_->GetID()] = object;
    ResetInputState();
}

cXObject* DirectInteractor::GetObjectActionMenu() const
{
    if (!person_)
        return nullptr;
    auto at = objectActionMenus_.find(person_->GetID());
    return at == objectActionMenus_.end() ? nullptr : at->second;
}

void DirectInteractor::ClearObjectActionMenu()
{
    // Unattended, direct control holds nobody: the selected tav's menu goes.
    if (cXPerson* person = person_ ? person_ : SelectedPerson())
        objectActionMenus_.erase(person->GetID());
    GetInteractorHost().ResetActionMenuDirectControlData();
}

void DirectInteractor::StopObjectActionMenu()
{
    ClearObjectActionMenu();
    GetInteractorHost().CloseActionMenu();
}

bool DirectInteractor::ChooseAction(Interaction* interaction)
{
    // A refused interaction leaves the menu and the remembered object as they were, so another
    // choice can be made from it.
    if (!QueueOnItsPerson(interaction))
        return false;
    StopObjectActionMenu();
    return true;
}

void DirectInteractor::OnCommandPressed(InteractorCommand command, float)
{
    cXPerson* person = SelectedPerson();
    // Without a selected person, or while a flow request is pending, the press is ignored
    // altogether, including the cancelling one.
    if (!person || GetInteractorHost().IsFlowRequestPending())
        return;
    person_ = person;
    // Command 0 only leaves a request for Update to act on, while command 4 cancels at once.
    if (command == 0)
        actionRequested_ = true;
    else if (command == 4)
    {
        person->CancelAllActions();
        ClearObjectActionMenu();
    }
    // A press that gets this far ends a running timer early and does its cancelling now instead of
    // at the limit.
    if (cancelTimerRunning_)
    {
        ClearCancelTimer();
        CancelQueuedActions();
    }
}

void DirectInteractor::OnCommandReleased(InteractorCommand command)
{
    switch (command)
    {
    case 0:
        actionRequested_ = false;
        break;
    case 21:
        // Each release zeroes its own axis alone, so letting go of one leaves the other as it was.
        moveStick_.x = 0.0f;
        break;
    case 22:
        moveStick_.y = 0.0f;
        break;
    case 17:
        cameraStick_.x = 0.0f;
        break;
    case 18:
        cameraStick_.y = 0.0f;
        break;
    default:
        break;
    }
}

void DirectInteractor::OnCommandUpdate(InteractorCommand command, float value)
{
    switch (command)
    {
    case 21:
        moveStick_.x = value;
        // Only the movement axes count as steering; moving the camera stick does not hold off fast
        // forward.
        steeringInput_ = true;
        break;
    case 22:
        moveStick_.y = value;
        steeringInput_ = true;
        break;
    case 17:
        cameraStick_.x = value;
        break;
    case 18:
        cameraStick_.y = value;
        break;
    default:
        break;
    }
}

void DirectInteractor::ResetInputState()
{
    Interactor::ResetInputState();
    actionRequested_ = false;
}

void DirectInteractor::ResetIdleTime()
{
    // Only input calls this from outside: a player has taken the controller.
    unattended_ = false;
    RestartIdleTime();
}

void DirectInteractor::RestartIdleTime()
{
    // Update calls this as well, so unlike ResetIdleTime it leaves unattended_ alone.
    idleTime_ = 0.0f;
    PersonControl::SetAutonomous(false);
    // Only an animator still in the autonomous state is put back to standing; a walk or run under
    // way is not interrupted.
    if (SAnimator2* animator = Animator(); animator && animator->GetAnimState() == kStateAutonomous)
        animator->SetAnimState(kStateStand);
}

void DirectInteractor::SetAutonomous(bool on)
{
    PersonControl::SetAutonomous(on);
    // Going autonomous closes the open menu, in line with ExecuteObjectActionMenu, which refuses
    // to open one in that state. Switching autonomy off leaves menus alone.
    if (on)
        GetInteractorHost().CloseActionMenu();
}

void DirectInteractor::StartCancelTimer()
{
    cancelTimer_ = 0.0f;
    cancelTimerRunning_ = true;
}

void DirectInteractor::ClearCancelTimer()
{
    cancelTimer_ = 0.0f;
    cancelTimerRunning_ = false;
}

bool DirectInteractor::CheckCancelTimer(float dt)
{
    // The elapsed time stays until it is cleared, so the caller must call ClearCancelTimer after a
    // true result or the next check would be true again.
    if (cancelTimerRunning_)
        cancelTimer_ += dt;
    return cancelTimer_ > kCancelTimerLimit;
}

void DirectInteractor::CancelQueuedActions()
{
    if (!person_)
        return;
    SAnimator2* animator = Animator();
    // While the person is still on the way, all its actions and the remembered menu go; otherwise
    // the last action is kept.
    if (animator && animator->IsRouting())
    {
        person_->CancelAllActions();
        ClearObjectActionMenu();
    }
    else
        person_->CancelAllButLastActions();
}

void DirectInteractor::SwitchTav(cXPerson* person)
{
    if (!person)
        return;
    // Must come before person_ changes: the remembered menu is erased under the id of whoever
    // person_ names, so afterwards the old person's entry would stay behind.
    StopObjectActionMenu();
    person_ = person;
    OnChangeStory(person->GetLevel());
    // Read at once from the new person's animator, so that the highlights and the wall test do not
    // work from the old person's place.
    UpdateInteractorPos();
}

void DirectInteractor::GetInteractorInfo(InteractorInfo& info) const
{
    Interactor::GetInteractorInfo(info);
    // Without a marker the base class's answer stands unchanged.
    if (marker_)
    {
        info.position = EVec2(marker_->m_position.x, marker_->m_position.y);
        info.extents = extents_;
    }
}

void DirectInteractor::PreDraw(InteractorVisualizer& visualizer)
{
    visualizer.FilePlayerEntry(*this, GetPositionField());
}

void DirectInteractor::Draw(InteractorVisualizer& visualizer)
{
    visualizer.DrawInteractor(*this);
}

EVec3 DirectInteractor::GetPosition() const
{
    if (positionReady_ && Animator())
        return position_;
    // Without a steered animator the camera follows the selected tav's
    // location, asked afresh: it reads between updates.
    cXPerson* person = SelectedPerson();
    return person ? person->GetLocationVecWorldOrder() : position_;
}

int DirectInteractor::GetActualStory() const
{
    cXPerson* person = person_ ? person_ : SelectedPerson();
    // With nobody held or selected, the last known storey is returned.
    return person ? person->GetLevel() : actualStory_;
}

cXObject* DirectInteractor::GetObjectActionMenu(short person) const
{
    const auto at = objectActionMenus_.find(person);
    return at != objectActionMenus_.end() ? at->second : nullptr;
}

void InstallDirectInteractor()
{
    // Nothing is built here; the manager gets a function that makes a new interactor each time it
    // is called.
    InteractorManager::SetCreator(kDirectControl, [] { return static_cast<Interactor*>(new DirectInteractor()); });
}

} // namespace InteractorModule
