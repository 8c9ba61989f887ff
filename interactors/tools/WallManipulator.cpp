/*
 * Draws, removes and charges for walls and fences on the player's lot. Most commands only set bits
 * in state_; Update then snaps the cursor to a tile corner, validates the line or room rectangle
 * from the anchor, and acts on the finalize, swap and exit requests. Validation and building both
 * walk a line tile by tile from its first tile up to, but not including, its last. Changes are
 * made after an undo buffer is prepared, so a line refused by the room or wall limits can be
 * rolled back. The undo record is shared with the object tools and remembers one action and its
 * price.
 */
#include "interactors/tools/WallManipulator.h"

#include "engine/console/input/EControllerManager.h"
#include "engine/resource/EResourceManager.h"
#include "interactors/build/WallArchitecture.h"
#include "interactors/core/InteractorHost.h"
#include "interactors/core/InteractorInputManager.h"
#include "interactors/core/InteractorManager.h"
#include "interactors/visual/InteractorVisualizer.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/walls/EIWallPart.h"
#include "presentation/walls/ERoom.h"
#include "simulation/base/tree/Commander.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/grid/TileDataSet.h"
#include "simulation/world/lotpath/XRoute.h"
#include "simulation/world/rooms/RoomManager.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

namespace InteractorModule
{

namespace
{

constexpr int kFieldWallPlacement = 13;
constexpr int kFieldNotInWorld = 34;
constexpr int kFieldBlocksWalls = 62;
constexpr short kTypeArchitecture = 8;
constexpr unsigned char kTileFlagNoDiagonalNeighbour = 0x10;
// The important-text screen of the wall limits.
constexpr const char* kRoomLimitText = "bb_room_limit";
constexpr const char* kWallLimitText = "Tutorial_MaxWalls";
// The events the catalogue and the rooms listen for after a change.
constexpr short kEventBuildChanged = 148;
constexpr short kEventRoomsDetected = 139;

const InteractorInputManager::ButtonSemantic kWallToolButtons[] = {
    {5, 0},   {6, 4},   {19, 27}, {34, 5},  {35, 6},  {79, 2}, {57, 9},
    {58, 10}, {59, 11}, {60, 12}, {80, 29}, {81, 30}, {38, 3},
};
const InteractorInputManager::StickSemantic kWallToolSticks[] = {
    {0, 0, 7},
    {0, 1, 8},
    {1, 0, 17},
    {1, 1, 18},
};

const unsigned int kGreenWallShader = EResourceManager::CalcId("BUILD_WALL_GREEN");

WallToolHost gDefaultHost;
// Never null: it starts at the default host, and SetWallToolHost puts the default back when given
// null.
WallToolHost* gHost = &gDefaultHost;

// Null as soon as one link is missing, from the registry to the person's record;
// CalculateAvailableItemCount then reports that nothing can be afforded.
Family* SelectedHousehold()
{
    ObjectModule* registry = ObjectModule::Get();
    cXObject* selected = registry ? registry->GetSelectedPerson() : nullptr;
    cXPerson* person = selected ? selected->AsPerson() : nullptr;
    Neighbor* record = person ? person->GetNeighbor() : nullptr;
    return record ? record->GetFamily() : nullptr;
}

// Player 0's modifier button turns command 0 into the blueprint switch.
bool ModifierHeld()
{
    constexpr std::uint32_t kModifierButton = 0x400;
    EController* controller = _pCtrlMan ? _pCtrlMan->GetController(0) : nullptr;
    return controller && (controller->GetBtnDownMask(kNoFilter) & kModifierButton) != 0;
}

LogicalLot* PlayerLot()
{
    const LotsLayout* layout = GetTownLayout();
    return layout ? layout->GetPlayerLogicalLot() : nullptr;
}

ERoom* PlayerWallManager()
{
    return GetWallManagerOf(PlayerLot());
}

// The bit of an object that needs the wall on that side.
unsigned int NeedsWallBit(unsigned int rotated)
{
    // A segment that is not one of the four straight sides gives 0, which the callers read as no
    // need for a wall.
    switch (rotated)
    {
    case kWallWest:
        return 0x8;
    case kWallSouth:
        return 0x4;
    case kWallNorth:
        return 0x1;
    case kWallEast:
        return 0x2;
    default:
        return 0;
    }
}

bool IsDiagonal(unsigned int segment)
{
    return segment == kWallDiagonalA || segment == kWallDiagonalB;
}

// The level is taken from the given tile, whatever GetAdjacentTile does to it.
CTilePt Across(const CTilePt& tile, unsigned int segment)
{
    CTilePt other = tile;
    TileWalls::GetAdjacentTile(segment, &other);
    return CTilePt(other.GetX(), other.GetY(), tile.GetLevel());
}

// The two faces of a segment: this tile's side and the other.
void FacePatterns(const cFixedWorld& world, const CTilePt& tile, const TileWalls& walls, unsigned int segment,
                  unsigned int out[2])
{
    // A diagonal keeps both of its faces in its own tile, under two side selectors. A straight
    // wall keeps one face here and the other in the neighbour's record, under the opposite
    // segment.
    if (segment == kWallDiagonalA)
    {
        out[0] = walls.GetPattern(segment, kSidePlusXPlusY);
        out[1] = walls.GetPattern(segment, kSideMinusXMinusY);
        return;
    }
    if (segment == kWallDiagonalB)
    {
        out[0] = walls.GetPattern(segment, kSideMinusXPlusY);
        out[1] = walls.GetPattern(segment, kSidePlusXMinusY);
        return;
    }
    out[0] = walls.GetPattern(segment, 0);
    out[1] = world.GetWall(Across(tile, segment)).GetPattern(TileWalls::GetOppositeSegment(segment), 0);
}

} // namespace

// Without a wall manager for the player's lot there is nothing to measure, and the change counts
// as within the limits.
int WallToolHost::PreviewWallBuild(bool fencesOnly)
{
    ERoom* walls = PlayerWallManager();
    return walls ? walls->PreviewWallBuild(fencesOnly) : ERoom::kWithinLimits;
}

void WallToolHost::Dispatch(short code, int argument)
{
    GlobalDispatch(code, argument);
}

WallToolHost& GetWallToolHost()
{
    return *gHost;
}

void SetWallToolHost(WallToolHost* host)
{
    gHost = host ? host : &gDefaultHost;
}

WallManipulator::WallManipulator() : RayManipulator(kWallManipulator)
{
    interestFade_ = 2;
}

WallManipulator::~WallManipulator()
{
    ClearFadeOffList();
    if (cFixedWorld* world = GetFixedWorld())
        world->DestroyWallUndoBuffer();
    // The snapshot is owned here. FinalizeRoom sets it to null once it is done, and deleting null
    // does nothing.
    delete roomSnapshot_;
}

void WallManipulator::OnCreate()
{
    if (InteractorVisualizer* visualizer = InteractorManager::GetVisualizer())
        visualizer->CreateResources(*this);
    extents_ = EVec2(0.5f, 3.0f);
}

void WallManipulator::OnDestroy()
{
    if (InteractorVisualizer* visualizer = InteractorManager::GetVisualizer())
        visualizer->DestroyResources(*this);
}

void WallManipulator::OnStart(const InteractorParams* params)
{
    // The record is shared by the object tools; erasing it keeps an action of the previous tool
    // from being undone through this one.
    ObjectManipulator::m_UndoRedoCommand.Erase();
    state_ = 0;
    playerId_ = params && params->player >= 0 ? params->player : 0;
    if (const auto* own = dynamic_cast<const WallManipulatorParams*>(params))
        params_ = *own;
    else
        params_ = WallManipulatorParams();
    params_.player = playerId_;
    InteractorVisualizer* visualizer = InteractorManager::GetVisualizer();
    InteractorResourceSet* set = visualizer ? visualizer->GetInteractorResourceSet(this) : nullptr;
    // Style 1 is the plain wall. A fence takes the style of its catalogue item, or the style in
    // the parameters when there is no item.
    buildStyle_ = 1;
    if (params_.fenceMode)
    {
        buildStyle_ = params_.item ? params_.item->style : params_.style;
        state_ |= kFenceBit;
        currentItem_ = params_.item;
        currentStyle_ = params_.style;
        if (set)
            set->AddShader(kGreenWallShader);
    }
    else
    {
        currentItem_ = params_.item;
        currentStyle_ = params_.style;
    }
    // Removal wins over fence mode: kRemove stays set for as long as the tool destroys, and the
    // fence bit is dropped.
    if (params_.destroyMode)
    {
        state_ |= kDestroyBit | kRemove;
        state_ &= ~kFenceBit;
    }
    available_ = params_.availableCount;
    placeable_ = 0;
    affected_ = 0;
    if (ETavsCam* camera = FindCamera())
        position_ = camera->GetTarget();
    position_.z = GetElevatedHeightOfStory(*this);
    const EBound3 bound = GetBound();
    // std::clamp needs a low end no greater than the high end; the inner max keeps that true even
    // for an inverted bound.
    position_.x = std::clamp(position_.x, bound.min.x, std::max(bound.min.x, bound.max.x));
    position_.y = std::clamp(position_.y, bound.min.y, std::max(bound.min.y, bound.max.y));
    ClampActualStoryToLot();
    moveStick_ = EVec2();
    cameraStick_ = EVec2();
    if (InteractorInputManager* input = InteractorManager::GetInputManager())
        input->OpenSession(playerId_, this, static_cast<int>(std::size(kWallToolButtons)), kWallToolButtons,
                           static_cast<int>(std::size(kWallToolSticks)), kWallToolSticks, "WallManipulator",
                           kFilterPriority);
    SetCameraFilter(playerId_);
    deflateBound_ = true;
    UpdateCameraMode(true);
    if (m_blueprintMode)
        CheckAndReapplyBlueprintMode();
    else
        EnableShowGrid(true);
    // The client hears of the start only after the input session, the filter and the camera are
    // set up; a count of zero follows, since nothing is drawn yet.
    CallbackData started;
    Notify(kNotifyToolStarted, started);
    SendBuildItemCountChangeEvent(0);
}

void WallManipulator::OnStop()
{
    if (m_blueprintMode)
        SetBlueprintModeInteractorChanging();
    ClearCameraFilter(playerId_);
    if (InteractorInputManager* input = InteractorManager::GetInputManager())
        input->CloseSession(playerId_);
    if (IsFenceMode())
        if (InteractorVisualizer* visualizer = InteractorManager::GetVisualizer())
            if (InteractorResourceSet* set = visualizer->GetInteractorResourceSet(this))
                set->RemoveShader(kGreenWallShader);
    // Faded parts get their normal look back, and the undo buffer goes with the tool, so its walls
    // can't be undone after it stops.
    ClearFadeOffList();
    if (cFixedWorld* world = GetFixedWorld())
        world->DestroyWallUndoBuffer();
}

void WallManipulator::OnCommandUpdate(InteractorCommand command, float value)
{
    SetToolAxis(command, value);
}

// As the object tools: a released stick axis or pointer coordinate reads 0.
void WallManipulator::OnCommandReleased(InteractorCommand command)
{
    SetToolAxis(command, 0.0f);
    held_.erase(std::remove(held_.begin(), held_.end(), command), held_.end());
}

void WallManipulator::OnCommandRepeated(InteractorCommand command, float)
{
    StepOneTileInBlueprintMode(command);
}

void WallManipulator::OnCommandPressed(InteractorCommand command, float value)
{
    RayManipulator::OnCommandPressed(command, value);
    const bool drawing = (state_ & (kAnchored | kRoomMode)) != 0;
    InteractorHost& host = GetInteractorHost();
    switch (command)
    {
    case 0:
        // With the modifier held, command 0 switches blueprint mode. Otherwise the first press
        // anchors a line and the next one asks to finish it. Building needs a fire marshall that
        // allows placement; destroying does not.
        if (ModifierHeld())
        {
            m_blueprintMode = !m_blueprintMode;
            host.PlaySound("UI_MODE_CHANGE");
        }
        else if (drawing)
            state_ |= kFinalizeRequest;
        else if (IsDestructMode() || (params_.fireMarshall && params_.fireMarshall->AllowPlacement()))
        {
            // The corner is not taken here: kAnchorPending leaves that to Update, which snaps the
            // position it has after the base update.
            state_ |= kAnchored | kAnchorPending;
            host.PlaySound("UI_SELECT");
        }
        else
            host.PlaySound("UI_OUT_OF_BOUNDS");
        break;
    case 1:
        if (IsDestructMode())
        {
            state_ &= ~kAnchored;
            state_ |= kSwapRequest;
        }
        break;
    case 3:
        // A line already anchored can't turn into a room; it has to be finished or cancelled
        // first.
        if (!IsAnchored())
            state_ |= kRoomMode;
        break;
    case 4:
        state_ |= kExitRequest;
        break;
    case 9:
    case 10:
    case 12:
    {
        CallbackData data;
        Notify(command == 9 ? 13 : command == 10 ? 14 : 12, data);
        break;
    }
    case 11:
    {
        OnUndoButton();
        CallbackData data;
        Notify(kNotifyUndone, data);
        break;
    }
    case 24:
        // Unlike command 4, which cancels a drawing first, this one refuses to leave while
        // something is being drawn.
        if (drawing)
            host.PlaySound("UI_OUT_OF_BOUNDS");
        else
        {
            CallbackData data;
            Notify(kNotifyLeaveTool, data);
        }
        break;
    // The same undo as command 11, but without the kNotifyUndone message to the client.
    case 25:
        OnUndoButton();
        break;
    case 27:
        if (!drawing)
            PickStyle();
        break;
    default:
        break;
    }
}

// Takes over the style of the wall under the pointer. Its box gives two corners, the corners give
// a tile and a segment, and the world's record of that segment gives the style, which in turn
// selects the catalogue item, price and mode.
void WallManipulator::PickStyle()
{
    EVec3 hit;
    EInstance* wall = FindClosestWall(hit, true);
    if (!wall)
        return;
    // The piece's ends are the corners of its box on the floor; a diagonal
    // from the tile's (0, 1) corner runs across the box the other way.
    const EBound3 box = wall->GetBounds();
    const float z = GetInsideElevatedHeightOfStory(*this);
    EVec3 a(box.min.x, box.min.y, z);
    EVec3 b(box.max.x, box.max.y, z);
    if (const auto* part = dynamic_cast<const EIWallPart*>(wall); part && part->GetSegments() == kWallDiagonalA)
    {
        // For a box from (2, 3) to (3, 4) the ends become (2, 4) and (3, 3) instead of (2, 3) and
        // (3, 4).
        a.y = box.max.y;
        b.y = box.min.y;
    }
    SnapPositionToTile(a, a, kSnapGridCorner);
    SnapPositionToTile(b, b, kSnapGridCorner);
    const int side = GetVisibleSideOfWall(FindCamera(), a, b, nullptr);
    CTilePt p;
    CTilePt q;
    ConvertVertsToTiles(a, b, p, q);
    ForcePointDir(p, q);
    const eCTilePtDir direction = CTilePt::GetTileDirection(p, q);
    // Ends without a direction between them name no segment, so there is no style to read.
    if (direction == kCTilePtNone)
        return;
    auto segment = static_cast<TileWallsSegment>(TileWalls::DirToWallSeg(direction));
    DiagonalSideSelector diagonal = kSideNone;
    EorGetAdjacentTile(segment, side == 0 ? 1 : 0, diagonal, p, q);
    const cFixedWorld* world = GetFixedWorld();
    if (!world)
        return;
    // Only x and y come from the converted corners; the level is the story the tool works on.
    const TileWalls walls = world->GetWall(CTilePt(p.GetX(), p.GetY(), actualStory_));
    const WallStyle style = walls.GetStyle(segment);
    const bool fence = IsFenceStyle(style);
    InteractorVisualizer* visualizer = InteractorManager::GetVisualizer();
    InteractorResourceSet* set = visualizer ? visualizer->GetInteractorResourceSet(this) : nullptr;
    if (!set)
        return;
    // Asked while the old mode still stands, so the shader is taken out before the mode changes; a
    // fence puts it back further down.
    if (IsFenceMode())
        set->RemoveShader(kGreenWallShader);
    params_.fenceMode = fence;
    params_.destroyMode = false;
    // Anything that is not a fence becomes style 1, so picking a wall with a window in it selects
    // the plain wall.
    params_.style = fence ? style : 1;
    const FenceData* item = GetFenceCatalog().GetFenceDataFromWallStyle(static_cast<int>(params_.style));
    if (!item)
        return;
    params_.item = item;
    // The price may differ, so the stock is worked out again. Both numbers start equal because
    // CommitTransaction reports their difference.
    params_.availableCount = CalculateAvailableItemCount(item->price);
    available_ = params_.availableCount;
    buildStyle_ = item->style;
    if (fence)
    {
        set->AddShader(kGreenWallShader);
        state_ |= kFenceBit;
    }
    else
        state_ &= ~kFenceBit;
    currentItem_ = params_.item;
    currentStyle_ = params_.style;
    state_ &= ~kDestroyBit;
    CallbackData data;
    data.item = &params_.item;
    Notify(kNotifyStylePicked, data);
}

void WallManipulator::Update(float dt)
{
    if (!FindCamera())
        return;
    // The validation below refills both lists each frame. Without the clearing, walls the line has
    // left would stay faded and the counts would grow from frame to frame.
    ClearFadeOffList();
    fenceSellCounts_.clear();
    RayManipulator::Update(dt);
    const bool drawing = (state_ & (kAnchored | kRoomMode)) != 0;
    drawingEnabled_ = drawing || CurrentHitPointisValid();

    // kStickMoved lasts one frame per push, kStickHeld until the stick rests. Rest, push, push
    // gives no bits, then both, then kStickHeld alone.
    const bool atRest = moveStick_.x == 0.0f && moveStick_.y == 0.0f;
    if (atRest)
        state_ &= ~(kStickHeld | kStickMoved);
    else if (state_ & kStickHeld)
        state_ &= ~kStickMoved;
    else
        state_ |= kStickHeld | kStickMoved;

    // Done after RayManipulator::Update, so the line starts at the cursor's position in this frame
    // and not at the one it had when the button went down.
    if (state_ & kAnchorPending)
    {
        SnapPositionToTile(position_, snapPosition_, kSnapGridCorner);
        anchor_ = snapPosition_;
        anchorDrawPos_ = snapPosition_;
        state_ &= ~kAnchorPending;
    }
    // While nothing is drawn the anchor follows the cursor, so a room or a line starts from the
    // corner under it.
    if (!(state_ & (kAnchored | kRoomMode)))
    {
        placeable_ = 0;
        SnapPositionToTile(position_, snapPosition_, kSnapGridCorner);
        anchor_ = snapPosition_;
        anchorDrawPos_ = snapPosition_;
    }
    else
    {
        EVec3 target = position_;
        const float dx = target.x - anchor_.x;
        const float dy = target.y - anchor_.y;
        // A line longer than one tile is turned to the nearest of eight directions. A room keeps
        // its free corner, since its two ends span a rectangle.
        if (!(state_ & kRoomMode) && dx * dx + dy * dy > 1.0f)
        {
            constexpr float kPi = 3.14159265f;
            // Adding pi makes the angle positive, and pi/8 turns the cut into rounding. For dx 3,
            // dy 0.5 the angle 0.165 gives 3.699 / 0.785 = 4.71, so k is 4 and the direction (-1,
            // 0). It points backwards, but the projection is then -3 and the product lands at +3,
            // 0.
            const int k = static_cast<int>((std::atan2(dy, dx) + kPi + kPi / 8.0f) / (kPi / 4.0f));
            const EVec3 direction(std::cos(static_cast<float>(k) * kPi / 4.0f),
                                  std::sin(static_cast<float>(k) * kPi / 4.0f), 0.0f);
            const float along = dx * direction.x + dy * direction.y;
            target.x = anchor_.x + along * direction.x;
            target.y = anchor_.y + along * direction.y;
            // The projected end may lie outside the lot. The clamp can move one coordinate alone
            // and so change the angle, which is why ValidateWallSegment tests the angle again.
            const EBound3 bound = GetBound();
            target.x = std::clamp(target.x, bound.min.x, std::max(bound.min.x, bound.max.x));
            target.y = std::clamp(target.y, bound.min.y, std::max(bound.min.y, bound.max.y));
        }
        SnapPositionToTile(target, snapPosition_, kSnapGridCorner);
        ValidateWallSegment();
    }

    UpdateCameraMode(false);
    // The order matters: finalizing relies on the kValidSegment bit just computed, and it runs
    // before an exit request of the same frame. A swap sets state_ to 0 and so drops a waiting
    // exit request as well.
    if (state_ & kFinalizeRequest)
        HandleFinalizeRequest();
    if (state_ & kSwapRequest)
        HandleSwapRequest();
    SendBuildItemCountChangeEvent(placeable_);
    if (state_ & kExitRequest)
        HandleExitRequest();
}

void WallManipulator::PreDraw(InteractorVisualizer& visualizer)
{
    // The player's entry, sorted by where the line starts; the entry of the
    // tool's own set stays unfiled.
    visualizer.FilePlayerEntry(*this, &anchorDrawPos_);
}

void WallManipulator::Draw(InteractorVisualizer& visualizer)
{
    if (!drawingEnabled_)
        return;
    if (IsGridShowing())
        DrawBPVisuals(visualizer, *this);
    DrawWallTool(visualizer, *this);
}

// The corners go round the rectangle, so i and (i + 1) % 4 make a side. Anchor (5, 2) and end (2,
// 6) give (2, 2), (5, 2), (5, 6), (2, 6), whichever way the player dragged.
void WallManipulator::FillRoomEndpointsArray(EVec3 corners[4]) const
{
    const EVec3& end = snapPosition_;
    const float x0 = std::min(anchor_.x, end.x);
    const float x1 = std::max(anchor_.x, end.x);
    const float y0 = std::min(anchor_.y, end.y);
    const float y1 = std::max(anchor_.y, end.y);
    corners[0] = EVec3(x0, y0, end.z);
    corners[1] = EVec3(x1, y0, end.z);
    corners[2] = EVec3(x1, y1, end.z);
    corners[3] = EVec3(x0, y1, end.z);
}

void WallManipulator::ClearFadeOffList()
{
    for (EIWallPart* part : fadeOffList_)
        part->SetForceFadeOff(false);
    fadeOffList_.clear();
}

// Keeps one entry per style: a style seen before has its count raised, a new one starts at 1.
void WallManipulator::IncrementFenceSellCount(int style)
{
    for (FenceSellCount& entry : fenceSellCounts_)
        if (entry.style == style)
        {
            ++entry.count;
            return;
        }
    fenceSellCounts_.push_back({style, 1});
}

bool WallManipulator::FreeBuilding() const
{
    return GetInteractorHost().IsDebugOptionOn("enable_free_items");
}

// -1 stands for no limit and also keeps a price of 0 out of the division. Funds of 250 at a price
// of 70 pay for 3 pieces; the remainder is dropped.
int WallManipulator::CalculateAvailableItemCount(int price)
{
    if (GetInteractorHost().IsDebugOptionOn("enable_free_items") || price == 0)
        return -1;
    const Family* household = SelectedHousehold();
    return household ? household->GetFunds() / price : 0;
}

// Puts both ends on the tool's story and returns the direction between them. Callers must test for
// kCTilePtNone before using it as an index or a segment.
int WallManipulator::LineTiles(const EVec3& start, const EVec3& end, CTilePt& a, CTilePt& b) const
{
    CTilePt ta;
    CTilePt tb;
    ConvertVertsToTiles(start, end, ta, tb);
    a = CTilePt(ta.GetX(), ta.GetY(), actualStory_);
    b = CTilePt(tb.GetX(), tb.GetY(), actualStory_);
    return static_cast<int>(CTilePt::GetTileDirection(a, b));
}

// Tells whether the ground, the objects and the rooms on both sides permit work on this edge.
// Existing architecture is checked separately, and callers that build ask both.
bool WallManipulator::LegalWallTile(const CTilePt& tile, unsigned int segment) const
{
    const cFixedWorld* world = GetFixedWorld();
    if (!world)
        return false;
    auto usable = [&](const CTilePt& t) { return !world->OutOfBuildingBounds(t, false) && world->MayEditTile(t); };
    // With no segment there is no far side, so only the tile itself has to be usable.
    if (segment == kWallNone)
        return usable(tile);
    const CTilePt other = Across(tile, segment);
    if (!usable(tile) || !usable(other))
        return false;

    bool blocked = false;
    // The lambda returns true to go on to the next object and false to stop; the verdict itself is
    // in blocked. An object that is not in the world is passed over.
    auto blocks = [&](cXObject* object) {
        if (object->GetData(kFieldNotInWorld) != 0)
            return true;
        // A person on either tile refuses the wall. Its route is marked invalid during the preview
        // too, since validation comes through here each time.
        if (IsPersonLike(object))
        {
            // It walks round the new wall.
            if (cXPerson* person = object->AsPerson())
                if (std::shared_ptr<XRoute> route = person->GetCurrentRoute())
                    route->SetValid(false);
            blocked = true;
            return false;
        }
        if (object->GetData(kFieldBlocksWalls) > 0)
        {
            blocked = true;
            return false;
        }
        // Any part of a larger object can forbid the wall, even one on another tile, but only
        // parts on this level count.
        if (auto* group = dynamic_cast<cXMTObject*>(object))
            for (cXMTObject* part = group->GetFirstMultiTileObject(); part; part = part->GetNextMultiTileObject())
                if (part->GetLevel() == tile.GetLevel() && part->GetData(kFieldBlocksWalls) > 0)
                {
                    blocked = true;
                    return false;
                }
        return true;
    };
    for (const CTilePt& each : {tile, other})
    {
        for (cXObject* object : ObjectsOnTile(each))
            if (!blocks(object))
                break;
        // One blocking object settles it, and when Across gives the same tile back a second scan
        // would find the same objects.
        if (blocked || other == tile)
            break;
    }
    if (blocked)
        return false;

    InteractorHost& host = GetInteractorHost();
    if (host.IsDebugOptionOn("can_place_wall_outside") || host.IsAuthorMode())
        return true;
    CTilePt here = tile;
    CTilePt there = other;
    // Room 0 is the outside, and one side touching it is enough. Destroying is then refused for
    // plain walls. Fences may stand there, but new walls need a room on both sides. The debug
    // option and the author skip all of this.
    const bool outdoors = GetRoomIdFromPoint(here) == 0 || GetRoomIdFromPoint(there) == 0;
    if (IsDestructMode())
    {
        const TileWalls walls = world->GetWall(tile);
        // Without a diagonal on the tile, a normal style on its west or its north segment counts,
        // whichever segment was asked about.
        const bool plain = walls.HasDiagonal()
                               ? IsNormalStyle(walls.GetStyle(segment))
                               : IsNormalStyle(walls.GetStyle(kWallWest)) || IsNormalStyle(walls.GetStyle(kWallNorth));
        return !(plain && outdoors);
    }
    if (IsFenceMode())
        return true;
    return !outdoors;
}

bool WallManipulator::DoesNotConflictWithExistingArchitecture(const CTilePt& tile, unsigned int segment,
                                                              cXObject** object, int* reason)
{
    // The namespace makes this the free function; the bare name would find this method again and
    // never return.
    return InteractorModule::DoesNotConflictWithExistingArchitecture(tile, segment, object, reason);
}

// A segment that already has a wall is refused here, so GetWallLineCost doesn't charge for pieces
// that stand already.
bool WallManipulator::CanChangeTileAdd(const CTilePt& tile, unsigned int segment) const
{
    const cFixedWorld* world = GetFixedWorld();
    if (!world || world->GetWall(tile).HasWall(segment))
        return false;
    cXObject* object = nullptr;
    int reason = 0;
    return LegalWallTile(tile, segment) && DoesNotConflictWithExistingArchitecture(tile, segment, &object, &reason);
}

// Tells whether a standing piece may go: it must fit the tool's mode, the tile must be editable,
// and on a west or north segment no object may depend on it.
bool WallManipulator::CanChangeTileDelete(const CTilePt& tile, unsigned int segment) const
{
    const cFixedWorld* world = GetFixedWorld();
    if (!world)
        return false;
    const TileWalls walls = world->GetWall(tile);
    if (!walls.HasWall(segment))
        return false;
    const WallStyle style = walls.GetStyle(segment);
    // Fence mode takes only fences, destroy mode takes both, and the wall tool takes whatever is
    // not a fence.
    if (IsFenceMode() ? !IsFenceStyle(style) : !(IsDestructMode() || !IsFenceStyle(style)))
        return false;
    if (ERoom* manager = PlayerWallManager())
    {
        // The wall manager counts tiles from its own lot, so the world tile is converted first;
        // without a data set it is used as it is. A piece with no part passes, one whose part has
        // model id 0 does not.
        const std::shared_ptr<TileDataSet> data = world->GetTileDataSetFromTile(tile);
        const CTilePt local = data ? data->WorldToLocal(tile) : tile;
        const EIWallPart* part =
            manager->GetWallFromTileAndSegmentAndSide(static_cast<TileWallsSegment>(segment), kSideNone, local);
        if (part && part->GetWallModelId() == 0)
            return false;
    }
    if (!world->MayEditTile(tile))
        return false;
    if (segment != kWallWest && segment != kWallNorth)
        return true;

    const std::vector<cXObject*> here = ObjectsOnTile(tile);
    for (const cXObject* each : here)
        if (each->GetType() == kTypeArchitecture)
        {
            // The door or window in the wall decides alone.
            const unsigned int bit = NeedsWallBit(SegmentInObjectFrame(segment, each, 0));
            const bool needs = (static_cast<unsigned short>(each->GetData(kFieldWallPlacement)) & bit) != 0;
            return !((IsDoorlikeStyle(style) || IsWindowStyle(style)) && needs);
        }
    // Finds an object that needs the wall on this side. People and architecture are left out, the
    // latter because the loop above has dealt with it on this tile.
    auto holds = [&](const std::vector<cXObject*>& objects, int extraTurns) {
        for (const cXObject* each : objects)
        {
            if (IsPersonLike(each) || each->GetType() == kTypeArchitecture)
                continue;
            const unsigned int bit = NeedsWallBit(SegmentInObjectFrame(segment, each, extraTurns));
            if (bit && (static_cast<unsigned short>(each->GetData(kFieldWallPlacement)) & bit))
                return true;
        }
        return false;
    };
    if (holds(here, 0))
        return false;
    // The same wall lies on the opposite side for the neighbour's objects, hence the two extra
    // turns. The neighbour must be editable as well.
    const CTilePt neighbour = EdgeNeighbourOf(tile, segment);
    return world->MayEditTile(neighbour) && !holds(ObjectsOnTile(neighbour), 2);
}

// Returns the number of pieces already standing on the line, or -1 when the line is refused. It
// also adds to placeable_, the sell counts and the fade list, so the caller has to reset
// placeable_ first.
int WallManipulator::CheckForAffectedWalls(const EVec3& start, const EVec3& end)
{
    const cFixedWorld* world = GetFixedWorld();
    if (!world)
        return -1;
    CTilePt t;
    CTilePt last;
    const int direction = LineTiles(start, end, t, last);
    if (direction == kCTilePtNone)
        return 0;
    const unsigned int segment = TileWalls::DirToWallSeg(direction);
    if (world->OutOfBuildingBounds(t, false))
        return -1;
    ERoom* manager = PlayerWallManager();
    int affected = 0;
    // The last tile is not part of the line: from x 2 to x 6 there are four pieces, at 2, 3, 4 and
    // 5.
    while (t != last && !world->OutOfBuildingBounds(t, false))
    {
        if (IsDestructMode() && !CanChangeTileDelete(t, segment))
            return -1;
        // A diagonal also needs its surroundings: one of the four neighbours out of bounds or
        // carrying the flag refuses the whole line.
        if (IsDiagonal(segment))
            for (int d = 0; d < 4; ++d)
            {
                const CTilePt n(t.GetX() + CTilePt::sDirections[d].GetX(), t.GetY() + CTilePt::sDirections[d].GetY(),
                                t.GetLevel());
                if (world->OutOfBuildingBounds(n, false) || (world->GetFlags(n) & kTileFlagNoDiagonalNeighbour))
                {
                    placeable_ = 0;
                    return -1;
                }
            }
        cXObject* object = nullptr;
        int reason = 0;
        if (!LegalWallTile(t, segment) || !DoesNotConflictWithExistingArchitecture(t, segment, &object, &reason))
        {
            placeable_ = 0;
            return -1;
        }
        ++placeable_;
        const TileWalls walls = world->GetWall(t);
        if (walls.HasWall(segment))
        {
            IncrementFenceSellCount(static_cast<int>(walls.GetStyle(segment)));
            if (manager)
            {
                const std::shared_ptr<TileDataSet> data = world->GetTileDataSetFromTile(t);
                if (data)
                {
                    const CTilePt local = data->WorldToLocal(t);
                    const CTilePt other = data->WorldToLocal(Across(t, segment));
                    // Both faces are faded: the part on this tile, and the one across the edge,
                    // filed under the opposite segment. Either may be null.
                    for (EIWallPart* part :
                         {manager->GetWallFromTileAndSegment(static_cast<TileWallsSegment>(segment), local),
                          manager->GetWallFromTileAndSegment(
                              static_cast<TileWallsSegment>(TileWalls::GetOppositeSegment(segment)), other)})
                        if (part)
                        {
                            part->SetForceFadeOff(true);
                            fadeOffList_.push_back(part);
                        }
                }
            }
            ++affected;
        }
        t += CTilePt::sDirections[direction];
    }
    // The stock only limits a line that meets no standing piece. placeable_ runs on over a room's
    // sides, so with 10 available and four sides of 3 the count goes 3, 6, 9, 12 and the fourth
    // side is refused.
    if (affected == 0 && placeable_ > 0 && !Unlimited() && placeable_ > available_)
        return -1;
    return affected;
}

// placeable_ is reset once and then adds up over all four sides, while one refused side refuses
// the room. A 3 by 4 rectangle comes to 14 pieces.
int WallManipulator::CountWallsInRoomSelection()
{
    placeable_ = 0;
    EVec3 corners[4];
    FillRoomEndpointsArray(corners);
    int sum = 0;
    for (int i = 0; i < 4; ++i)
    {
        const int side = CheckForAffectedWalls(corners[i], corners[(i + 1) % 4]);
        if (side == -1)
            return -1;
        sum += side;
    }
    return sum;
}

// Decides kValidSegment, which HandleFinalizeRequest requires before it changes anything. It also
// leaves the counts and the side offset that the later steps use, so it has to run after
// snapPosition_ is set.
void WallManipulator::ValidateWallSegment()
{
    placeable_ = 0;
    affected_ = 0;
    wallSideOffset_ = EVec3();
    bool valid = false;
    if (state_ & kRoomMode)
    {
        affected_ = CountWallsInRoomSelection();
        if (placeable_ == 0)
            valid = false;
        else if (state_ & kRemove)
            valid = affected_ > 0;
        else
            valid = placeable_ > affected_ && (Unlimited() || placeable_ <= available_);
    }
    else
    {
        EVec3 d = snapPosition_ - anchor_;
        d.z = 0.0f;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // A line that starts and ends on one corner has no direction and
        // builds nothing.
        if (length > 0.0f)
        {
            d.x /= length;
            d.y /= length;
            // Only straight lines and exact diagonals pass. An offset of (3, 3) scales to 0.707
            // and 0.707 and is valid; (3, 2) scales to 0.832 and 0.555 and is not.
            valid = d.x == 0.0f || d.y == 0.0f || std::fabs(std::fabs(d.x) - std::fabs(d.y)) < 0.001f;
        }
        if (valid)
        {
            // The check uses the tiles on the visible side of the line. SubmitLine adds the same
            // offset, so the line that was checked is the line that is changed. Room mode keeps
            // the offset at zero.
            GetVisibleSideOfWall(FindCamera(), anchor_, snapPosition_, &wallSideOffset_);
            affected_ = CheckForAffectedWalls(anchor_ + wallSideOffset_, snapPosition_ + wallSideOffset_);
            if (affected_ == -1)
                valid = false;
            else if (affected_ == 0)
            {
                if (IsDestructMode())
                    valid = false;
                else
                {
                    state_ |= kAdd;
                    state_ &= ~kRemove;
                }
            }
            else if (!IsDestructMode())
            {
                state_ |= kRemove;
                state_ &= ~kAdd;
            }
        }
    }
    if (valid)
        state_ |= kValidSegment;
    else
        state_ &= ~kValidSegment;
}

// Counts pieces, not money: +1 for each that can be added, or -1 for each that can be removed.
// Pieces that can't change are skipped, so five tiles with two walls standing cost 3. The flag
// tells whether there was at least one.
int WallManipulator::GetWallLineCost(const EVec3& start, const EVec3& end, bool& any, bool remove) const
{
    any = false;
    const cFixedWorld* world = GetFixedWorld();
    if (!world)
        return 0;
    CTilePt t;
    CTilePt last;
    const int direction = LineTiles(start, end, t, last);
    if (direction == kCTilePtNone)
        return 0;
    const unsigned int segment = TileWalls::DirToWallSeg(direction);
    int cost = 0;
    while (t != last && !world->OutOfBuildingBounds(t, false))
    {
        if (remove ? CanChangeTileDelete(t, segment) : CanChangeTileAdd(t, segment))
        {
            cost += remove ? -1 : 1;
            any = true;
        }
        t += CTilePt::sDirections[direction];
    }
    return cost;
}

// Callers pass plain corners, since the side offset is added here. A count of -1 marks failure and
// is still written to count, so it must not be used when this returns false.
bool WallManipulator::SubmitLine(const EVec3& start, const EVec3& end, int& count, bool remove)
{
    CTilePt a;
    CTilePt b;
    const int direction = LineTiles(start + wallSideOffset_, end + wallSideOffset_, a, b);
    count = remove ? HandleDeleteLine(a, b, direction) : HandleAddLine(a, b, direction);
    return count != -1;
}

bool WallManipulator::AddWallAtTile(const CTilePt& tile, TileWalls walls, unsigned int segment)
{
    cFixedWorld* world = GetFixedWorld();
    if (!world || !CanChangeTileAdd(tile, segment))
        return false;
    // walls is a copy; the world changes only when it is handed back through SetWall.
    walls.AddWall(segment);
    walls.SetStyle(buildStyle_, segment);
    if (walls.HasDiagonal())
    {
        const bool b = walls.HasWall(kWallDiagonalB);
        // These are the side selectors of the two halves, 1 and 3 for diagonal B, 2 and 4 for A.
        // Both halves get the new wall pattern and the tile's present floor, so that the floor
        // shows on either side of the wall.
        const unsigned int sides[2] = {b ? 1u : 2u, b ? 3u : 4u};
        const unsigned int floor = world->GetFloor(tile);
        for (unsigned int side : sides)
        {
            walls.SetPattern(kNewWallPattern, segment, side);
            walls.SetFloorValue(floor, side);
        }
        world->SetWall(tile, walls);
        return true;
    }
    walls.SetPattern(kNewWallPattern, segment, 0);
    world->SetWall(tile, walls);
    const CTilePt other = Across(tile, segment);
    // Read only after this tile has been written, so the neighbour's record is up to date when its
    // face is added.
    TileWalls across = world->GetWall(other);
    across.SetPattern(kNewWallPattern, TileWalls::GetOppositeSegment(segment), 0);
    world->SetWall(other, across);
    return true;
}

// Builds the line as a whole. The result is the number of tiles walked, or -1 when one of them
// could not take the segment or there was nothing to walk.
int WallManipulator::HandleAddLine(const CTilePt& start, const CTilePt& end, int direction)
{
    cFixedWorld* world = GetFixedWorld();
    if (!world || direction == kCTilePtNone)
        return -1;
    const unsigned int segment = TileWalls::DirToWallSeg(direction);
    bool failed = false;
    int walked = 0;
    CTilePt t = start;
    while (t != end && !world->OutOfBuildingBounds(t, false))
    {
        const TileWalls walls = world->GetWall(t);
        if (walls.CanAdd(segment) && !world->OutOfBuildingBounds(t, IsDiagonal(segment)))
            AddWallAtTile(t, walls, segment);
        else
            failed = true;
        ++walked;
        t += CTilePt::sDirections[direction];
    }
    if (failed)
    {
        // Never half a wall: what this line built goes again.
        const std::shared_ptr<TileDataSet> data = world->GetTileDataSetFromTile(start);
        CTilePt back = start;
        for (int i = 0; i < walked; ++i)
        {
            if (CanChangeTileDelete(back, segment))
            {
                TileWalls walls = world->GetWall(back);
                ERoom::DeleteWallAtTile(data, back, walls, static_cast<TileWallsSegment>(segment));
            }
            back += CTilePt::sDirections[direction];
        }
        return -1;
    }
    return walked == 0 ? -1 : walked;
}

// Removes what fits the mode and skips the rest. -1 means nothing went; otherwise the result is
// the number of pieces paid back at the tool's own price, which can be 0 although walls were
// removed.
int WallManipulator::HandleDeleteLine(const CTilePt& start, const CTilePt& end, int direction)
{
    cFixedWorld* world = GetFixedWorld();
    if (!world || direction == kCTilePtNone)
        return 0;
    const unsigned int segment = TileWalls::DirToWallSeg(direction);
    int removed = 0;
    int counted = 0;
    CTilePt t = start;
    while (t != end && !world->OutOfBuildingBounds(t, false))
    {
        TileWalls walls = world->GetWall(t);
        const bool has = IsDestructMode() ? walls.HasWall(segment)
                         : IsFenceMode()  ? walls.HasFenceNotWall(segment)
                                          : walls.HasWallNotFence(segment);
        if (has && CanChangeTileDelete(t, segment))
        {
            // Style and faces are read before the piece is deleted, as they are needed for the
            // sell counts.
            const WallStyle style = walls.GetStyle(segment);
            unsigned int faces[2] = {};
            FacePatterns(*world, t, walls, segment, faces);
            if (IsFenceMode())
            {
                // Only fences of the current style count at the tool's price. Others are tallied
                // by style for the client: three of the current style and two others return 3,
                // with an entry of 2 for the other style.
                if (style == buildStyle_)
                    ++counted;
                else
                    IncrementFenceSellCount(static_cast<int>(style));
            }
            else if (IsDestructMode())
            {
                if (IsFenceStyle(style))
                    IncrementFenceSellCount(static_cast<int>(style));
                else
                {
                    // A wall is sold as style 1 whatever its own style, and a covering is sold for
                    // each face that no longer has the new wall pattern.
                    IncrementFenceSellCount(1);
                    for (unsigned int face : faces)
                        if (face != kNewWallPattern)
                            IncrementSellCountForPattern(static_cast<int>(face), patternSellCounts_);
                    ++counted;
                }
            }
            else
            {
                for (unsigned int face : faces)
                    IncrementSellCountForPattern(static_cast<int>(face), patternSellCounts_);
                ++counted;
            }
            ERoom::DeleteWallAtTile(world->GetTileDataSetFromTile(t), t, walls, static_cast<TileWallsSegment>(segment));
            ++removed;
        }
        t += CTilePt::sDirections[direction];
    }
    return removed == 0 ? -1 : counted;
}

// Callers ask after placing the walls and before taking money or stock, so they can still undo the
// walls when this returns false. Too many rooms also ends room mode.
bool WallManipulator::BudgetAllows()
{
    const int budget = GetWallToolHost().PreviewWallBuild(IsFenceMode());
    // The author builds past every limit.
    if (budget == ERoom::kWithinLimits || GetInteractorHost().IsAuthorMode())
        return true;
    if (budget == ERoom::kTooManyRooms)
    {
        state_ &= ~kRoomMode;
        GetWallToolHost().ShowImportantText(kRoomLimitText);
    }
    else if (budget == ERoom::kTooManyWalls)
        GetWallToolHost().ShowImportantText(kWallLimitText);
    return false;
}

bool WallManipulator::FinalizePlacement()
{
    UndoRedoCommand& undo = ObjectManipulator::m_UndoRedoCommand;
    undo.Erase();
    cFixedWorld* world = GetFixedWorld();
    if (!world)
        return false;
    bool any = false;
    // Counted before building, because afterwards the same pieces would be standing and no longer
    // count as addable.
    const int cost = GetWallLineCost(anchor_, snapPosition_, any, false);
    if (!any)
        return false;
    if (!FreeBuilding() && !Unlimited() && cost > available_)
        return false;
    // Has to come before the first change, as the two failure paths below restore the walls from
    // this buffer.
    world->PrepareWallUndoBuffer(nullptr);
    int count = 0;
    if (!SubmitLine(anchor_, snapPosition_, count, false))
    {
        world->UndoWallChanges();
        return false;
    }
    if (!BudgetAllows())
    {
        world->UndoWallChanges();
        return false;
    }
    if (!FreeBuilding() && !Unlimited())
        available_ -= cost;
    undo.code = kUndoWallsBuilt;
    // Four pieces at 70 make an undo amount of 280, the sum that is charged now and given back on
    // undo. Without an item the walls are free.
    undo.amount = cost * (params_.item ? params_.item->price : 0);
    ChargeUser(undo.amount);
    world->RebuildRoomsOnPlayerLot();
    return true;
}

bool WallManipulator::FinalizeRoom()
{
    UndoRedoCommand& undo = ObjectManipulator::m_UndoRedoCommand;
    cFixedWorld* world = GetFixedWorld();
    if (!world)
        return false;
    const int price = params_.item ? params_.item->price : 0;
    EVec3 corners[4];
    FillRoomEndpointsArray(corners);
    if (state_ & kRemove)
    {
        delete roomSnapshot_;
        // Taken before the first side goes, because FinalizeWallDel prepares a new undo buffer for
        // each side and would leave only the last one to be undone.
        roomSnapshot_ = world->CreateWallUndoBuffer();
        int sum = 0;
        for (int i = 0; i < 4; ++i)
        {
            int count = 0;
            // A side that can't be removed adds nothing to the sum, and the other sides still go.
            if (FinalizeWallDel(corners[i], corners[(i + 1) % 4], count))
                sum += count;
        }
        // One undo brings the whole room back.
        world->PrepareWallUndoBuffer(roomSnapshot_);
        delete roomSnapshot_;
        roomSnapshot_ = nullptr;
        undo.code = kUndoWallsRemoved;
        undo.amount = sum * price;
        // A negative charge is a refund.
        ChargeUser(-undo.amount);
        return true;
    }
    int total = 0;
    bool sideAdds[4] = {};
    // All sides are priced before one is built, so the stock is compared with the whole room. A 3
    // by 4 room with one side of 4 already standing needs 10 pieces.
    for (int i = 0; i < 4; ++i)
    {
        const int cost = GetWallLineCost(corners[i], corners[(i + 1) % 4], sideAdds[i], false);
        if (sideAdds[i])
            total += cost;
    }
    if (!FreeBuilding() && !Unlimited() && total > available_)
        return false;
    world->PrepareWallUndoBuffer(nullptr);
    // The sides share their corner tiles; a side with nothing to add stays.
    for (int i = 0; i < 4; ++i)
    {
        int count = 0;
        if (sideAdds[i])
            SubmitLine(corners[i], corners[(i + 1) % 4], count, false);
    }
    if (!BudgetAllows())
    {
        world->UndoWallChanges();
        return false;
    }
    if (!FreeBuilding() && !Unlimited())
        available_ -= total;
    undo.Erase();
    undo.code = kUndoWallsBuilt;
    undo.amount = total * price;
    ChargeUser(undo.amount);
    world->RebuildRoomsOnPlayerLot();
    return true;
}

// Removes one line under its own undo buffer, and puts it back if nothing could be removed or the
// limits can't be met. count stays 0 on failure, so callers may add it up unchecked.
bool WallManipulator::FinalizeWallDel(const EVec3& start, const EVec3& end, int& count)
{
    count = 0;
    cFixedWorld* world = GetFixedWorld();
    if (!world)
        return false;
    world->PrepareWallUndoBuffer(nullptr);
    int removed = 0;
    if (!SubmitLine(start, end, removed, true))
    {
        world->UndoWallChanges();
        return false;
    }
    // The rooms are worked out again first, so that the limits are checked against the lot without
    // the line.
    if (LogicalLot* lot = PlayerLot())
        lot->GetRoomManager()->ComputeRooms();
    if (GetWallToolHost().PreviewWallBuild(IsFenceMode()) != ERoom::kWithinLimits)
    {
        // Second attempt when the plain removal breaks a limit: the line is put back, and the
        // manager is asked to delete the wall that contains the segment. If that doesn't fit
        // either, everything is restored.
        world->UndoWallChanges();
        world->PrepareWallUndoBuffer(nullptr);
        CTilePt p;
        CTilePt q;
        const int direction = LineTiles(start + wallSideOffset_, end + wallSideOffset_, p, q);
        if (ERoom* manager = PlayerWallManager(); manager && direction != kCTilePtNone)
        {
            const std::shared_ptr<TileDataSet> data = world->GetTileDataSetFromTile(p);
            if (data)
                manager->DeleteERoomWallContainingSegment(
                    static_cast<TileWallsSegment>(TileWalls::DirToWallSeg(direction)), data->WorldToLocal(p),
                    data->WorldToLocal(q));
        }
        if (GetWallToolHost().PreviewWallBuild(IsFenceMode()) != ERoom::kWithinLimits)
        {
            world->UndoWallChanges();
            return false;
        }
    }
    // Removed pieces go back into the stock, unless there is no limit to count against.
    if (!Unlimited() && removed > 0)
        available_ += removed;
    count = removed == -1 ? 0 : removed;
    world->RebuildRoomsOnPlayerLot();
    return true;
}

void WallManipulator::HandleFinalizeRequest()
{
    fenceSellCounts_.clear();
    LogicalLot* lot = PlayerLot();
    // Taken before the walls change; a higher number afterwards means the new walls closed off a
    // room.
    const int roomsBefore = lot ? lot->GetRoomManager()->GetRoomCount() : 0;
    bool ok = false;
    // An invalid line changes nothing and keeps its anchor, so the player hears the sound and can
    // go on drawing.
    if (state_ & kValidSegment)
    {
        if (state_ & kRoomMode)
        {
            ok = FinalizeRoom();
            state_ &= ~kRoomMode;
        }
        else if (IsDestructMode())
        {
            UndoRedoCommand& undo = ObjectManipulator::m_UndoRedoCommand;
            undo.Erase();
            // The fade flags are released before the walls go, while the parts in the list still
            // stand.
            ClearFadeOffList();
            int count = 0;
            ok = FinalizeWallDel(anchor_, snapPosition_, count);
            undo.code = kUndoWallsRemoved;
            undo.amount = count * (params_.item ? params_.item->price : 0);
            ChargeUser(-undo.amount);
        }
        else
            ok = FinalizePlacement();
    }
    if (params_.fireMarshall)
        params_.fireMarshall->UpdateFireCode();
    // Cleared before the early return, or a refused request would be tried again every frame.
    state_ &= ~kFinalizeRequest;
    if (!ok)
    {
        GetInteractorHost().PlaySound("UI_OUT_OF_BOUNDS");
        return;
    }
    if (lot && lot->GetRoomManager()->GetRoomCount() > roomsBefore)
        GetWallToolHost().NotifyRoomAdded();
    // Routes planned before the change may now run through a wall or miss a new opening.
    if (ObjectModule* registry = ObjectModule::Get())
        registry->InvalidateAllRoutes();
    SnapPositionToTile(position_, snapPosition_, kSnapGridCorner);
    anchor_ = snapPosition_;
    anchorDrawPos_ = snapPosition_;
    // In destroy mode kRemove stays, because it is set at the start and not by validation;
    // otherwise the next line decides it afresh.
    state_ &= ~(kAnchored | kAdd | kRoomMode);
    if (!IsDestructMode())
        state_ &= ~kRemove;
    CommitTransaction(kNotifySuccess);
}

// Reports what changed since the last commit and starts a new count. The swaps hand the tallies to
// the message and leave the members empty, so nothing is sold twice.
void WallManipulator::CommitTransaction(int state)
{
    CallbackData data;
    data.item = &params_.item;
    data.fenceSellCounts.swap(fenceSellCounts_);
    data.patternSellCounts.swap(patternSellCounts_);
    data.stock.swap(stockChanges_);
    // Negative after building, positive after removing: a stock that went from 24 to 20 reports
    // -4. The baseline moves up below, after the message is sent.
    data.count = Unlimited() ? 0 : available_ - params_.availableCount;
    Notify(state, data);
    params_.availableCount = available_;
    placeable_ = 0;
    if (cFixedWorld* world = GetFixedWorld())
        world->RebuildRoomsOnPlayerLot();
    GetWallToolHost().Dispatch(kEventBuildChanged, 0);
    GetWallToolHost().Dispatch(kEventRoomsDetected, 1);
}

void WallManipulator::HandleSwapRequest()
{
    // Drops every bit, destroy mode included.
    state_ = 0;
    GetInteractorHost().PlaySound("UI_BROWSE");
    CommitTransaction(kNotifySwapRequested);
}

void WallManipulator::HandleExitRequest()
{
    // The first request only cancels the drawing and stays in the tool; a second one, with nothing
    // drawn, tells the client to leave.
    if (state_ & (kAnchored | kRoomMode))
    {
        GetInteractorHost().PlaySound("UI_CANCEL");
        state_ &= ~(kAnchored | kAdd | kRoomMode | kExitRequest);
        if (!IsDestructMode())
            state_ &= ~kRemove;
        return;
    }
    state_ &= ~kExitRequest;
    CallbackData data;
    Notify(kNotifyLeaveTool, data);
}

bool WallManipulator::OnUndoButton()
{
    UndoRedoCommand& record = ObjectManipulator::m_UndoRedoCommand;
    if (record.code == UndoRedoCommand::kNone)
        return false;
    const UndoRedoCommand old = record;
    // The record is taken out before it is checked, so one with a code this tool doesn't know is
    // dropped and not kept for later.
    record.Erase();
    cFixedWorld* world = GetFixedWorld();
    if (!world || (old.code != kUndoWallsBuilt && old.code != kUndoWallsRemoved))
        return false;
    record.amount = old.amount;
    // The record is turned round, so the next press redoes what this one undid. Walls built for
    // 280 are refunded and filed as removed; pressing again charges 280 and files them as built.
    if (old.code == kUndoWallsBuilt)
    {
        record.code = kUndoWallsRemoved;
        world->UndoWallChanges();
        ChargeUser(-old.amount);
    }
    else
    {
        record.code = kUndoWallsBuilt;
        world->UndoWallChanges();
        ChargeUser(old.amount);
        GetInteractorHost().PlaySound("UI_PLACE_WALL");
    }
    GetInteractorHost().PlaySound("UI_CANCEL");
    return true;
}

// Update sends this each frame with the counts of the line being previewed, and clears them
// afterwards so they don't end up in the next message.
void WallManipulator::SendBuildItemCountChangeEvent(int count)
{
    CallbackData data;
    data.count = count;
    data.fenceSellCounts = fenceSellCounts_;
    data.drawing = (state_ & (kAnchored | kRoomMode)) != 0;
    Notify(kNotifyItemCountChanged, data);
    fenceSellCounts_.clear();
}

void WallManipulator::Notify(int state, CallbackData& data)
{
    if (params_.callback)
        NotifyClient(static_cast<ClientNotificationState>(state), data, params_);
}

void InstallWallManipulator()
{
    InteractorManager::SetCreator(kWallManipulator, [] { return static_cast<Interactor*>(new WallManipulator()); });
}

} // namespace InteractorModule
