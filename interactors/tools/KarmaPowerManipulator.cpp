/*
 * Runs the cursor and picking loop of a karma cast. Each Update places the pointer, casts a ray
 * onto the lot, moves the camera target to the hit and then asks the power whether enough objects
 * are picked. Command 0 does the picking: the ray test finds the nearest object the power accepts,
 * its selected highlight flips and the power adjusts its count. OnStart and OnStop form a pair,
 * since the simulator pause and the cursor reference taken in the first are given back in the
 * second.
 */
#include "interactors/tools/KarmaPowerManipulator.h"

#include "interactors/core/InteractorHost.h"
#include "interactors/core/InteractorManager.h"
#include "level/draw/ELevelSceneHooks.h"
#include "level/resource/ERLevel.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/collision/InfluenceMap.h"
#include "presentation/house/ITavInstance.h"
#include "render/window/E3DWindow.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/world/grid/FixedWorld.h"

#include <cfloat>

namespace InteractorModule
{

namespace
{

constexpr const char* kCursorOwner = "KarmaPowerManipulator::SelectCursorState";
constexpr int kHiddenCursorState = 12;
constexpr float kNearGround = 2.0f;
constexpr float kFarGround = 100.0f;
constexpr InteractorCommand kBackToDirectControl = 24;
// The person menu's entry the karma screen came from.
constexpr int kTavMenuKarmaEntry = 7;

// Null without an object registry or a selected object, so callers test the result before use.
cXPerson* ControlledPerson()
{
    ObjectModule* registry = ObjectModule::Get();
    cXObject* selected = registry ? registry->GetSelectedPerson() : nullptr;
    return selected ? selected->AsPerson() : nullptr;
}

ERLevel* HouseLevel()
{
    return GetLevelSceneHooks().GetHouseLevel();
}

float Clamp(float v, float low, float high)
{
    return v < low ? low : v > high ? high : v;
}

} // namespace

KarmaPowerManipulator::KarmaPowerManipulator() : ObjectManipulator(kKarmaPowerManipulator)
{
    interestFade_ = 1;
}

KarmaPowerManipulator::~KarmaPowerManipulator() = default;

void KarmaPowerManipulator::Notify(ClientNotificationState state)
{
    if (!params_.callback)
        return;
    CallbackData data;
    data.karmaType = params_.karmaType;
    cXPerson* person = ControlledPerson();
    data.neighbor = person ? person->GetNeighbor() : nullptr;
    NotifyClient(state, data, params_);
}

void KarmaPowerManipulator::OnStart(const InteractorParams* params)
{
    // Parameters of the tool's own type are copied whole. Plain ones fill only the base part, so
    // the karma type and start position keep the values params_ already had; null changes nothing.
    if (const auto* own = dynamic_cast<const KarmaPowerManipulatorParams*>(params))
        params_ = *own;
    else if (params)
        static_cast<InteractorParams&>(params_) = *params;
    inputFilterName_ = "KarmaPowerManipulator";
    if (ObjectModule* registry = ObjectModule::Get())
        registry->TurnOffAllHighlights(2);
    GetInteractorHost().CloseActionMenu();
    // Needs params_ filled in, because the karma type decides which power is made.
    power_ = CreateKarmaPower(params_.karmaType);
    if (m_blueprintMode)
    {
        m_blueprintMode = false;
        UpdateCameraMode(false);
    }
    // The base start is handed params_ and not the caller's pointer, which may be null.
    ObjectManipulator::OnStart(&params_);
    if (cSimulator* simulator = GetSimulator())
        simulator->IncPause();
    // Applied after the base start, so a given position wins over the one left by it. The story is
    // then set before the height that depends on it is asked for.
    if (params_.startPosGiven)
        position_ = params_.startPos;
    if (cXPerson* person = ControlledPerson())
    {
        actualStory_ = person->GetLevel();
        position_.z = GetElevatedHeightOfStory(*this);
    }
    // Stands in for a hit until the first ray lands, as if looking straight down on the start
    // position; CastRay leaves both values alone when it misses.
    rayHitPos_ = position_;
    rayDir_ = EVec3(0.0f, 0.0f, -1.0f);
    EnableShowGrid(false);
    SelectCursorState(false);
    placementObject_.Initialize();
}

void KarmaPowerManipulator::OnStop()
{
    ObjectManipulator::OnStop();
    SelectCursorState(true);
    if (cSimulator* simulator = GetSimulator())
        simulator->ReleasePause();
    power_.reset();
}

// A nonzero cursorRef_ marks a held reference. Hiding without one changes nothing, not even the
// cursor state, so OnStop may call this at any time.
void KarmaPowerManipulator::SelectCursorState(bool hide)
{
    InteractorHost& host = GetInteractorHost();
    if (hide)
    {
        if (cursorRef_ != 0)
        {
            baseCursorState_ = kHiddenCursorState;
            host.DelCursorVisibilityRef(cursorRef_, kCursorOwner);
        }
        return;
    }
    // One reference at a time: a second start would keep the cursor up.
    if (cursorRef_ == 0)
        host.AddCursorVisibilityRef(cursorRef_, kCursorOwner);
    baseCursorState_ = 0;
}

// The box starts at the origin and is flat. A world with GetHeight 48 and GetWidth 64 gives x up
// to 48 and y up to 64.
EBound3 KarmaPowerManipulator::GetBound() const
{
    const cFixedWorld* world = GetFixedWorld();
    if (!world)
        return EBound3();
    // World x runs along the grid's second axis.
    return EBound3(EVec3(), EVec3(static_cast<float>(world->GetHeight()), static_cast<float>(world->GetWidth()), 0.0f));
}

void KarmaPowerManipulator::Update(float dt)
{
    if (!GetWindow() || !FindCamera())
        return;
    Interactor::Update(dt);
    if (resetCursorPending_)
        ResetCursor();
    ParseSticks();
    navigateHeld_ = IsCmdDown(kNavigateCommand);
    // With no pointer on screen the arrow rests in the middle, at (640, 360) for an extent of 1280
    // by 720, and the camera does not pan at the edges.
    if (pointerX_ <= kPointerOffScreen)
    {
        arrowPos_ = EVec2(screenExtent_.x / 2.0f, screenExtent_.y / 2.0f);
        edgePan_ = EVec2();
    }
    else
        cursorTracker_.Update(moveStick_, arrowPos_, edgePan_, false, EVec2(pointerX_, pointerY_));
    InteractorHost& host = GetInteractorHost();
    host.SetCursorState(baseCursorState_);
    host.SetCursorPosition(static_cast<int>(arrowPos_.x), static_cast<int>(arrowPos_.y));
    CastRay();
    cameraRotationPoint_ = rayHitPos_;
    // The cursor stands where the pointer meets the lot.
    position_.x = rayHitPos_.x;
    position_.y = rayHitPos_.y;
    GetBound().Clamp2DExclusive(position_);
    if (ERLevel* level = HouseLevel())
    {
        // The far search runs only when the near one finds no ground; if both miss, position_.z
        // keeps its last value.
        float height = 0.0f;
        if (level->FindOuterLotIntersectionDown(position_, kNearGround, height, nullptr, false) ||
            level->FindOuterLotIntersectionDown(position_, kFarGround, height, nullptr, false))
            position_.z = height;
    }
    if (ETavsCam* camera = FindCamera())
        camera->SetTarget(position_);
    // The client is told before command 24 asks for another interactor, and nothing in this method
    // touches the tool after that.
    if (power_ && power_->CheckFinishPower())
    {
        Notify(kNotifySuccess);
        OnCommandPressed(kBackToDirectControl, 1.0f);
    }
}

// Only story 1 is tested against the outer lot; other stories use the base ray. Each early return
// keeps the last hit, so the cursor stays put instead of jumping.
void KarmaPowerManipulator::CastRay()
{
    if (GetActualStory() != 1)
    {
        RayManipulator::CastRay();
        return;
    }
    E3DWindow* window = GetWindow();
    if (!window)
        return;
    EVec3 direction;
    if (!window->TransformToWorld(GetArrowPos(), direction))
        return;
    // Towards the horizon nothing is met.
    if (-direction.z < kFlattestRay)
        return;
    ERLevel* level = HouseLevel();
    EVec3 hit;
    float distance = FLT_MAX;
    if (!level || !level->FindOuterLotInteresection(window->GetLookPos(), direction, hit, distance, nullptr, false) ||
        distance >= kFarthestHit)
        return;
    // A hit beyond the lot is pulled to its edge: x of -3 becomes 0.
    const EBound3 bound = GetBound();
    hit.x = Clamp(hit.x, bound.min.x, bound.max.x);
    hit.y = Clamp(hit.y, bound.min.y, bound.max.y);
    rayHitPos_ = hit;
    rayDir_ = direction;
}

// Looks only in the influence map's cell under rayHitPos_, so CastRay has to run first. Besides
// returning the nearest hit it sets the hover highlight on every acceptable object the ray meets,
// not just on the one returned.
cXObject* KarmaPowerManipulator::RayObjectsIntersectTest()
{
    E3DWindow* window = GetWindow();
    if (!window)
        return nullptr;
    highlighting_ = false;
    EVec3 direction;
    if (!window->TransformToWorld(GetArrowPos(), direction))
        return nullptr;
    const EVec3 eye = window->GetLookPos();
    InfluenceMap* map = InfluenceMap::GetWorldMap();
    // The map's cells: world y first.
    std::vector<cXObject*>* candidates =
        map ? map->GetObjectList(static_cast<int>(rayHitPos_.y), static_cast<int>(rayHitPos_.x)) : nullptr;
    if (!candidates)
        return nullptr;
    cXObject* nearest = nullptr;
    float nearestDistance = FLT_MAX;
    for (cXObject* candidate : *candidates)
    {
        if (!candidate)
            continue;
        // Cleared before the tests, so an object that no longer qualifies or is no longer hit
        // loses its highlight.
        candidate->SetHighlight(kKarmaHoverHighlight, false);
        if (candidate->GetData(kFieldNoInteractions) != 0 || !power_ || !power_->CanSelect(*candidate))
            continue;
        EVec3 hit;
        float distance = FLT_MAX;
        if (!TavInstanceHitAABB(direction, eye, candidate->GetITavInstance(), hit, distance))
            continue;
        candidate->SetHighlight(kKarmaHoverHighlight, true);
        highlighting_ = true;
        if (distance < nearestDistance)
        {
            nearestDistance = distance;
            nearest = candidate;
        }
    }
    return nearest;
}

void KarmaPowerManipulator::UpdateObjectHighlights(EIObjectMan*)
{
    if (RayObjectsIntersectTest())
        GetInteractorHost().SetCursorHighlight(1);
}

void KarmaPowerManipulator::TrySelectWorldObject()
{
    InteractorHost& host = GetInteractorHost();
    cXObject* object = RayObjectsIntersectTest();
    if (!object || !power_)
    {
        host.PlaySound("UI_OUT_OF_BOUNDS");
        return;
    }
    // Flips the bit, so picking the same object twice takes it back. The power is told afterwards
    // because it reads the new state of the highlight.
    object->SetHighlight(kKarmaSelectedHighlight, (object->GetCurFlags() & kKarmaSelectedHighlight) == 0);
    power_->OnSelectionChanged(*object);
    host.PlaySound("UI_SELECT");
}

void KarmaPowerManipulator::OnCommandPressed(InteractorCommand command, float value)
{
    RayManipulator::OnCommandPressed(command, value);
    InteractorHost& host = GetInteractorHost();
    switch (command)
    {
    case 0:
        if (!host.IsGuideDialogUp())
            TrySelectWorldObject();
        break;
    // Goes back to the menu and then leaves through the same path as command 24.
    case 4:
        host.OpenTavMenu(kTavMenuKarmaEntry);
        OnCommandPressed(kBackToDirectControl, value);
        break;
    case 9:
    // 9 and 10 push the stick to plus and minus y, 11 and 12 to minus and plus x, each by one
    // tile's worth.
    case 10:
    case 11:
    case 12:
        if (!AllowCursorNavigate())
            break;
        if (command == 9 || command == 10)
            moveStick_.y = command == 9 ? kOneTileStick : -kOneTileStick;
        else
            moveStick_.x = command == 11 ? -kOneTileStick : kOneTileStick;
        inputMoved_ = true;
        break;
    case kBackToDirectControl:
        if (InteractorManager* manager = InteractorManager::Instance())
        {
            InteractorParams direct;
            direct.type = kDirectControl;
            direct.player = playerId_;
            manager->ChangeActiveInteractor(&direct);
        }
        break;
    default:
        break;
    }
}

void InstallKarmaPowerManipulator()
{
    InteractorManager::SetCreator(kKarmaPowerManipulator,
                                  [] { return static_cast<Interactor*>(new KarmaPowerManipulator()); });
}

} // namespace InteractorModule
