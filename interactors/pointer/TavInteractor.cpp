/*
 * Drives a ground cursor with the stick and turns it into a beam target, a trail of fading tile
 * squares and an action menu for what lies under it. Most commands only leave flags or stick
 * values behind; Update acts on them, stepping menuState_ from idle to tracking to open. position_
 * holds s_invalidPos from OnStart until an Update finds a selected person, so code that runs
 * earlier must expect that value. The same player bit has to be used for lighting objects and for
 * opening the menu on them.
 */
#include "interactors/pointer/TavInteractor.h"

#include "interactors/core/InteractorHost.h"
#include "interactors/core/InteractorInputManager.h"
#include "interactors/core/InteractorManager.h"
#include "interactors/core/WallGeometry.h"
#include "interactors/visual/InteractorVisualizer.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/overhead/Glimmet.h"
#include "simulation/base/common/KnownCast.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/world/grid/FixedWorld.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace InteractorModule
{

namespace
{

const InteractorInputManager::ButtonSemantic kTavButtons[] = {{5, 0}, {76, 20}, {80, 29}, {81, 30}};
const InteractorInputManager::StickSemantic kTavSticks[] = {{0, 0, 7}, {0, 1, 8}, {1, 0, 17}, {1, 1, 18}};

// The largest float short of infinity, as the nearest overlap starts.
constexpr float kFarAway = 3.4e38f;

// Null when there is no registry or nobody is selected, so callers test the result before using
// it.
cXPerson* TavSelectedPerson()
{
    ObjectModule* registry = ObjectModule::Get();
    cXObject* object = registry ? registry->GetSelectedPerson() : nullptr;
    return object ? KnownCast<cXPerson>(object) : nullptr;
}

ETavsCam* TavCamera()
{
    CameraManager* cameras = CameraManager::GetSingleton();
    return cameras ? cameras->GetCamera() : nullptr;
}

// Exact float comparison works here because the marker value is assigned whole and never computed.
bool IsInvalid(const EVec3& p)
{
    return p.x == TavInteractor::s_invalidPos.x && p.y == TavInteractor::s_invalidPos.y &&
           p.z == TavInteractor::s_invalidPos.z;
}

// Floors instead of casting so that negative coordinates also go down to their own tile: (12.7,
// 3.2) gives (12.5, 3.5), and -0.3 gives -0.5 where a cast would give 0.5.
EVec3 TileCentre(const EVec3& p)
{
    return EVec3(std::floor(p.x) + 0.5f, std::floor(p.y) + 0.5f, TavInteractor::kSquareHeight);
}

} // namespace

const EVec3 TavInteractor::s_invalidPos(-1000.0f, -1000.0f, -1000.0f);

TavInteractor::TavInteractor() : Interactor(kTavInteractor)
{
    position_ = s_invalidPos;
}

// Null params or a negative player fall back to player 0. playerId_ has to be settled first
// because the input session is opened under it and OnStop closes the session with the same number.
// The rest clears what an earlier run left, so the marker is placed and the beam grows afresh.
void TavInteractor::OnStart(const InteractorParams* params)
{
    playerId_ = params && params->player >= 0 ? params->player : 0;
    if (InteractorInputManager* input = InteractorManager::GetInputManager())
        input->OpenSession(playerId_, this, static_cast<int>(std::size(kTavButtons)), kTavButtons,
                           static_cast<int>(std::size(kTavSticks)), kTavSticks, "TavInteractor", 100);
    SetupCamera();
    position_ = s_invalidPos;
    ResetInputState();
    marker_ = Glimmet::GetGlimmet();
    previousBeamTarget_ = EVec3();
    followSelected_ = false;
    markerPlaced_ = false;
    overlapValue_ = 0;
    menuState_ = kMenuIdle;
    for (FadeSquare& square : fadeSquares_)
        square.StopDraw();
    currentSquare_ = 0;
    timeActive_ = 0.0f;
}

void TavInteractor::OnStop()
{
    GetInteractorHost().SetPointerMode(playerId_, 1);
    if (InteractorInputManager* input = InteractorManager::GetInputManager())
        input->CloseSession(playerId_);
    if (Glimmet* marker = Glimmet::GetGlimmet())
        marker->SetState(kGlimmetMotionInteractor);
}

void TavInteractor::SetupCamera()
{
    if (ETavsCam* camera = TavCamera())
        camera->SetMode(ETavsCam::TavPointer);
}

// Stays at 0.01 until timeActive_ passes 0.51, then grows evenly to full size at 1.5; a
// timeActive_ of 1.0 gives 0.5.
float TavInteractor::GetBeamScale() const
{
    return std::clamp(timeActive_ - 0.5f, 0.01f, 1.0f);
}

// Each axis is judged by itself, so the dead zone is a square: a push of (0.09, 0.09) still counts
// as centred. Update relies on these flags for its whole run, so this comes before any movement.
void TavInteractor::ParseControls()
{
    moveStickCentred_ = std::fabs(moveStick_.x) < kStickDeadZone && std::fabs(moveStick_.y) < kStickDeadZone;
    cameraStickCentred_ = std::fabs(cameraStick_.x) < kStickDeadZone && std::fabs(cameraStick_.y) < kStickDeadZone;
}

// Shows the square and starts its fade at once, without moving currentSquare_ on; the next tile
// crossing takes the following slot.
void TavInteractor::StartSquareAt(const EVec3& at, bool pulse)
{
    FadeSquare& square = fadeSquares_[static_cast<std::size_t>(currentSquare_)];
    square.StartDraw(TileCentre(at), pulse);
    square.StartFade();
}

void TavInteractor::Update(float dt)
{
    Interactor::Update(dt);
    ParseControls();
    // The beam is at full size long before the limit, so stopping the count there changes nothing
    // visible.
    if (timeActive_ < kTimeActiveLimit)
        timeActive_ += dt;
    cXPerson* person = TavSelectedPerson();
    if (!person)
        return;
    EVec3 p;
    GetPersonPosition(&p, person, false, true);
    const cFixedWorld* world = GetFixedWorld();
    // Tile points take the world's y first and x second: a person at x 12.7, y 3.2 stands on tile
    // (3, 12).
    const CTilePt tile(static_cast<int>(p.y), static_cast<int>(p.x), 1);
    // Succeeds once per start. While the person is off the grid it fails and is tried again on the
    // next call.
    if (!markerPlaced_ && world && !world->OutOfBounds(tile) && marker_)
    {
        markerPlaced_ = true;
        if (IsInvalid(position_))
        {
            position_ = EVec3(p.x, p.y, 0.0f);
            StartSquareAt(position_, true);
        }
    }
    // Reached when the step above could not place the cursor, for example without a marker. The
    // position is valid from then on, so a later marker placement leaves the cursor where it is.
    if (IsInvalid(position_))
    {
        position_ = EVec3(1.0f, 1.0f, 0.0f);
        StartSquareAt(position_, true);
    }
    if (marker_)
        marker_->ClearFrameUpdateCount();
    for (FadeSquare& square : fadeSquares_)
        square.Update(dt);
    ETavsCam* camera = TavCamera();
    const bool directed = IsCameraDirectorInControl();
    // While the camera director is in control the cursor, the menu state and pending requests all
    // stand still.
    if (camera && !directed)
    {
        // A pending snap wins over the stick for this call and is used up by it.
        if (snapPending_)
        {
            position_ = snapPosition_;
            snapPending_ = false;
        }
        else if (!moveStickCentred_)
        {
            // Works on a copy, so a step that ends outside the world can be dropped without
            // touching position_.
            EVec3 moved = position_;
            MoveCursorAlongCameraTargetVector(moved, moveStick_, camera, camera->GetCursorSpeed());
            // The cursor stops a tile inside the world, and the push with it.
            if (IsPosOutsideWorld(moved))
                moveStick_ = EVec2();
            else
                position_ = moved;
        }
        // Idle only passes to tracking here; the tracking work, including a requested menu, starts
        // on the next call.
        if (menuState_ == kMenuIdle)
            menuState_ = kMenuTracking;
        else if (menuState_ == kMenuTracking)
        {
            // 0.0625 is 0.25 squared: within a quarter tile of the person the beam aims at the
            // person's height instead of that of the nearest object.
            const float dx = p.x - position_.x;
            const float dy = p.y - position_.y;
            if (dx * dx + dy * dy <= 0.0625f)
                beamTarget_.z = p.z;
            // Closes a tenth of the gap per call whatever dt is: from 0 towards 1 the height goes
            // to 0.1, then 0.19.
            position_.z += kHeightFollow * (beamTarget_.z - position_.z);
            if (marker_)
            {
                marker_->SetState(kGlimmetMotionInteractor);
                marker_->SetTargetPos(&p);
            }
            // Compares whole tiles, so movement inside one tile starts no new square.
            if (std::floor(position_.x) != std::floor(previousPosition_.x) ||
                std::floor(position_.y) != std::floor(previousPosition_.y))
            {
                fadeSquares_[static_cast<std::size_t>(currentSquare_)].StartFade();
                const EVec3 centre = TileCentre(position_);
                // Going back over the trail would otherwise draw two squares on the same tile.
                for (FadeSquare& square : fadeSquares_)
                    if (square.ShouldDraw() && square.GetPosition().x == centre.x && square.GetPosition().y == centre.y)
                        square.StopDraw();
                // The squares form a ring: after slot 9 comes slot 0, whose older square is
                // overwritten.
                currentSquare_ = (currentSquare_ + 1) % kSquareCount;
                fadeSquares_[static_cast<std::size_t>(currentSquare_)].StartDraw(centre, false);
            }
            // Clearing the request after the menu opens keeps a held button from opening it again
            // on each call.
            if (actionRequested_)
            {
                menuState_ = kMenuOpen;
                ExecuteActionMenu();
                actionRequested_ = false;
            }
        }
        else if (menuState_ == kMenuOpen && !moveStickCentred_)
            menuState_ = kMenuTracking;
        // The request is used up here, so one press of command 1 gives one cut.
        if (followSelected_)
        {
            snapTimer_ = 0.0f;
            followSelected_ = false;
            ImmediatelyCutCursorAndCameraToPos(p);
        }
    }
    if (directed && marker_)
        ReturnGlimmetToTav(marker_, p);
    if (marker_)
    {
        marker_->Update(playerId_);
        marker_->GetExtents(extents_);
    }
    if (switchingPerson_ && (!TavSelectedPerson() || (switchCountdown_ > 0 && --switchCountdown_ == 0)))
    {
        switchingPerson_ = false;
        switchCountdown_ = 0;
    }
}

void TavInteractor::ImmediatelyCutCursorAndCameraToPos(const EVec3& p)
{
    cutDone_ = true;
    position_ = p;
    if (ETavsCam* camera = TavCamera())
        camera->ForceTarget(p);
}

// Falling back to idle makes Update pass through idle and tracking again once the director lets
// go.
void TavInteractor::ReturnGlimmetToTav(Glimmet*, EVec3&)
{
    menuState_ = kMenuIdle;
}

void TavInteractor::OnCreate()
{
    if (InteractorVisualizer* visualizer = InteractorManager::GetVisualizer())
        visualizer->CreateResources(*this);
}

void TavInteractor::OnDestroy()
{
    if (InteractorVisualizer* visualizer = InteractorManager::GetVisualizer())
        visualizer->DestroyResources(*this);
}

// The bit must match the one UpdateObjectHighlights sets for this player, or the menu would look
// for objects that were never lit.
void TavInteractor::ExecuteActionMenu()
{
    ExecutePointedActionMenu(playerId_ == 0 ? 0x1 : kOtherPlayerHighlightBit);
}

void TavInteractor::UpdateObjectHighlights(EIObjectMan*)
{
    InteractorHost& host = GetInteractorHost();
    // While a menu is open for an object, that object alone stays lit and the cursor's square is
    // not tested.
    if (cXObject* selected = host.GetActionMenuObject())
    {
        if (ObjectModule* registry = ObjectModule::Get())
            registry->TurnOffAllHighlights(0);
        selected->SetHighlight(0x1, true);
        return;
    }
    const unsigned short bit = playerId_ != 0 ? kOtherPlayerHighlightBit : 0x1;
    const float r = GetSelectionRadius();
    std::vector<cXObject*> objects;
    GetObjectWorldServices().GetLoadedObjects(objects);
    for (cXObject* object : objects)
    {
        if (!object)
            continue;
        const EBound3 box = object->GetObjectBoundingBox();
        // Edges that just touch count as overlapping: with r 0.5 and the cursor at x 4.0, a box
        // starting at x 4.5 still passes. The height test keeps only boxes that reach the ground.
        const bool overlaps = box.min.x <= position_.x + r && box.max.x >= position_.x - r &&
                              box.min.y <= position_.y + r && box.max.y >= position_.y - r && box.min.z <= 0.001f &&
                              box.max.z >= 0.0f;
        // Written for false as well as true, which is what turns off objects the cursor has left.
        object->SetHighlight(bit, overlaps && object->HasInteractions());
    }
}

// With a radius of 0 in the idle state, the overlap test shrinks to the cursor's own point.
float TavInteractor::GetSelectionRadius() const
{
    return menuState_ != kMenuIdle ? Interactor::GetSelectionRadius() : 0.0f;
}

// A null overlap opens a new search: the beam target drops to the ground below the cursor and the
// best distance becomes huge. Each overlap passed after that competes for the nearest centre, and
// the beam aims at the top of the winner's box. On a tie the earlier one stays.
void TavInteractor::UpdateOverlapIntersection(OverlapData* overlap)
{
    if (!overlap)
    {
        previousBeamTarget_ = beamTarget_;
        bestBox_ = EBound3();
        beamTarget_ = EVec3(position_.x, position_.y, 0.0f);
        bestDistanceSq_ = kFarAway;
        return;
    }
    const EVec3 centre((overlap->bounds.min.x + overlap->bounds.max.x) * 0.5f,
                       (overlap->bounds.min.y + overlap->bounds.max.y) * 0.5f, overlap->bounds.max.z);
    const float dx = centre.x - position_.x;
    const float dy = centre.y - position_.y;
    if (dx * dx + dy * dy < bestDistanceSq_)
    {
        bestBox_ = overlap->bounds;
        beamTarget_ = centre;
        bestDistanceSq_ = dx * dx + dy * dy;
        overlapValue_ = overlap->object ? overlap->object->GetID() : 0;
    }
}

// Commands 0 and 1 only set a flag for Update, while 4 and 20 act at once. Without a selected
// person all of them are ignored.
void TavInteractor::OnCommandPressed(InteractorCommand command, float)
{
    cXPerson* person = TavSelectedPerson();
    if (!person)
        return;
    switch (command)
    {
    case 0:
        actionRequested_ = true;
        break;
    case 1:
        followSelected_ = true;
        break;
    case 4:
        person->CancelLastAction();
        break;
    case 20:
    {
        InteractorParams params;
        params.type = kDirectControl;
        params.player = playerId_;
        if (InteractorManager* manager = InteractorManager::Instance())
            manager->ChangeActiveInteractor(&params);
        GetInteractorHost().CloseActionMenu();
        if (person->IsSleeping())
            person->CancelAllButLastActions();
        else
            person->CancelAllActions();
        break;
    }
    default:
        break;
    }
}

void TavInteractor::OnCommandReleased(InteractorCommand command)
{
    switch (command)
    {
    // Letting go also ends the open state, so tracking resumes even if the stick has not moved.
    case 0:
        actionRequested_ = false;
        if (menuState_ == kMenuOpen)
            menuState_ = kMenuTracking;
        ResetSnapTimer();
        break;
    case 1:
        followSelected_ = false;
        break;
    default:
        SetToolAxis(command, 0.0f);
        break;
    }
}

void TavInteractor::OnCommandUpdate(InteractorCommand command, float value)
{
    SetToolAxis(command, value);
}

void TavInteractor::ResetInputState()
{
    Interactor::ResetInputState();
    actionRequested_ = false;
    followSelected_ = false;
}

void TavInteractor::ResetSnapTimer()
{
    // The camera tuning keeps no snap time yet.
    snapTimer_ = 0.0f;
}

bool TavInteractor::ChooseAction(Interaction* interaction)
{
    return QueueOnItsPerson(interaction);
}

void TavInteractor::PreDraw(InteractorVisualizer& visualizer)
{
    visualizer.FilePlayerEntry(*this, GetPositionField());
}

void TavInteractor::Draw(InteractorVisualizer& visualizer)
{
    visualizer.DrawInteractor(*this);
}

void InstallTavInteractor()
{
    InteractorManager::SetCreator(kTavInteractor, [] { return static_cast<Interactor*>(new TavInteractor()); });
}

} // namespace InteractorModule
