/*
 * Covers standing walls with wallpaper or strips them bare, one line or one whole room at a time.
 * Button commands mostly set request bits in the tool's state; Update then refreshes the cursor,
 * validates the selection and only afterwards carries the requests out. Validation leaves a wall
 * count and a valid bit that the finalizing methods rely on, so it has to run first. Finalizing
 * fills the undo buffer, changes the tile walls and the shell model together, charges the
 * household and reports the result to the client. The single undo record is shared with the other
 * build tools, while the walls behind it live in the world's undo buffer until the tool stops.
 */
#include "interactors/tools/WallPainter.h"

#include "engine/console/input/EControllerManager.h"
#include "interactors/core/InteractorHost.h"
#include "interactors/core/InteractorInputManager.h"
#include "interactors/core/InteractorManager.h"
#include "interactors/visual/InteractorVisualizer.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/objects/IShellModel.h"
#include "presentation/walls/EIWallPart.h"
#include "presentation/walls/ERoom.h"
#include "presentation/walls/WallRemap.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/grid/TileDataSet.h"
#include "simulation/world/rooms/RoomManager.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace InteractorModule
{

namespace
{

// The second number of each pair is the command that arrives in OnCommandPressed: entry 5 gives
// command 0 and entry 6 gives command 4.
const InteractorInputManager::ButtonSemantic kWallpaperButtons[] = {
    {5, 0}, {6, 4}, {19, 27}, {34, 5}, {35, 6}, {38, 2}, {57, 9}, {58, 10}, {59, 11}, {60, 12}, {80, 29}, {81, 30},
};
const InteractorInputManager::StickSemantic kWallpaperSticks[] = {
    {0, 0, 7},
    {0, 1, 8},
    {1, 0, 17},
    {1, 1, 18},
};

// The pointer starts at the built-in catalogue and goes back to it on null, so GetWallpaperCatalog
// can dereference it without a check.
WallpaperCatalog gDefaultWallpapers;
WallpaperCatalog* gWallpapers = &gDefaultWallpapers;

// Without a controller manager or a controller the answer is false, and command 0 keeps its
// ordinary select meaning.
bool PaperBlueprintSwitchHeld()
{
    constexpr std::uint32_t kModifierButton = 0x400;
    EController* controller = _pCtrlMan ? _pCtrlMan->GetController(0) : nullptr;
    return controller && (controller->GetBtnDownMask(kNoFilter) & kModifierButton) != 0;
}

LogicalLot* PaperPlayerLot()
{
    const LotsLayout* layout = GetTownLayout();
    return layout ? layout->GetPlayerLogicalLot() : nullptr;
}

} // namespace

// Without a wall manager the answer is 0, which ValidateWallSegment treats as a room that cannot
// be papered.
int WallpaperCatalog::GetNumWalls(unsigned char roomId)
{
    ERoom* walls = GetWallManagerOf(PaperPlayerLot());
    return walls ? walls->GetNumWalls(roomId) : 0;
}

WallpaperCatalog& GetWallpaperCatalog()
{
    return *gWallpapers;
}

// The catalogue is borrowed, not owned: it has to outlive its use here, or be replaced by passing
// null before it goes away.
void SetWallpaperCatalog(WallpaperCatalog* catalog)
{
    gWallpapers = catalog ? catalog : &gDefaultWallpapers;
}

WallPainter::WallPainter() : RayManipulator(kWallPainter)
{
    interestFade_ = 2;
}

WallPainter::~WallPainter() = default;

void WallPainter::OnCreate()
{
    if (InteractorVisualizer* visualizer = InteractorManager::GetVisualizer())
        visualizer->CreateResources(*this);
    extents_ = EVec2(0.5f, 3.0f);
}

void WallPainter::OnDestroy()
{
    if (InteractorVisualizer* visualizer = InteractorManager::GetVisualizer())
        visualizer->DestroyResources(*this);
}

// Builds the whole state afresh, so nothing of an earlier session survives. The cursor starts at
// the camera's target, pulled into the lot's bounds.
void WallPainter::OnStart(const InteractorParams* params)
{
    playerId_ = params && params->player >= 0 ? params->player : 0;
    state_ = 0;
    // The snapshot behind the record went with the last stop: a record kept
    // from before would refund money and restore nothing.
    ObjectManipulator::m_UndoRedoCommand.Erase();
    if (InteractorInputManager* input = InteractorManager::GetInputManager())
        input->OpenSession(playerId_, this, static_cast<int>(std::size(kWallpaperButtons)), kWallpaperButtons,
                           static_cast<int>(std::size(kWallpaperSticks)), kWallpaperSticks, "WallPainter",
                           kFilterPriority);
    SetCameraFilter(playerId_);
    if (ETavsCam* camera = FindCamera())
        position_ = camera->GetTarget();
    position_.z = GetElevatedHeightOfStory(*this);
    const EBound3 bound = GetBound();
    // std::clamp needs its low end not to exceed its high end. The inner max ensures that even for
    // inverted bounds: with min 10 and max 8 the range becomes 10 to 10.
    position_.x = std::clamp(position_.x, bound.min.x, std::max(bound.min.x, bound.max.x));
    position_.y = std::clamp(position_.y, bound.min.y, std::max(bound.min.y, bound.max.y));
    if (ETavsCam* camera = FindCamera())
        camera->SetMode(ETavsCam::Ray);
    moveStick_ = EVec2();
    cameraStick_ = EVec2();
    cursorRotationAdjustment_ = 0.0f;
    // Null or parameters of another tool fail the cast and give the defaults, so the members read
    // below have defined values.
    if (const auto* own = dynamic_cast<const WallPainterParams*>(params))
        params_ = *own;
    else
        params_ = WallPainterParams();
    params_.player = playerId_;
    currentItem_ = params_.item;
    // available_ is the working count that painting lowers, while params_.availableCount stays at
    // the last committed value. Their difference is what a transaction used up, so the two must
    // start equal.
    available_ = params_.availableCount;
    wallCount_ = 0;
    ClampActualStoryToLot();
    state_ |= params_.sellMode ? kSell : kPaint;
    InteractorVisualizer* visualizer = InteractorManager::GetVisualizer();
    InteractorResourceSet* set = visualizer ? visualizer->GetInteractorResourceSet(this) : nullptr;
    // Without a resource set the start ends here, before the camera mode, the grid and the started
    // notification.
    if (!set)
        return;
    if (currentItem_)
        set->AddShader(currentItem_->shaderId);
    deflateBound_ = true;
    UpdateCameraMode(true);
    if (m_blueprintMode)
        ResetCursor();
    else
        EnableShowGrid(true);
    CallbackData started;
    Notify(kNotifyToolStarted, started);
}

void WallPainter::OnStop()
{
    m_blueprintMode = false;
    UpdateCameraMode(false);
    ClearCameraFilter(playerId_);
    if (InteractorInputManager* input = InteractorManager::GetInputManager())
        input->CloseSession(playerId_);
    // The undo record cannot be honoured once this buffer is gone, which is why OnStart erases the
    // record before anything else can use it.
    if (cFixedWorld* world = GetFixedWorld())
        world->DestroyWallUndoBuffer();
}

void WallPainter::OnCommandUpdate(InteractorCommand command, float value)
{
    SetToolAxis(command, value);
}

void WallPainter::OnCommandReleased(InteractorCommand command)
{
    // The pointer's coordinates stay as they were.
    if (command != 29 && command != 30)
        SetToolAxis(command, 0.0f);
    // Drops every entry of the command, so a single release is enough even if it was recorded more
    // than once.
    held_.erase(std::remove(held_.begin(), held_.end(), command), held_.end());
}

// Anchors from outside the button path. The anchor is the snapped corner, while position_ keeps
// the given point for the next cursor step.
void WallPainter::AnchorAt(const EVec3& corner)
{
    SnapPositionToTile(corner, snapPosition_, kSnapGridCorner);
    anchor_ = snapPosition_;
    anchorDrawPos_ = snapPosition_;
    position_ = corner;
    state_ |= kAnchored | kHasAnchored;
}

// Finalize, swap and exit are only noted as bits here, because the cursor and the wall count may
// be stale until the next Update. The base class sees the command first.
void WallPainter::OnCommandPressed(InteractorCommand command, float value)
{
    RayManipulator::OnCommandPressed(command, value);
    InteractorHost& host = GetInteractorHost();
    switch (command)
    {
    // The order of the tests matters: the blueprint switch wins over everything, then a running
    // line or room selection is finished, and only an idle tool on a valid wall sets a new anchor.
    // The anchor itself is already in place, since Update moves it with the cursor until kAnchored
    // is set.
    case 0:
        if (PaperBlueprintSwitchHeld())
        {
            m_blueprintMode = !m_blueprintMode;
            host.PlaySound("UI_MODE_CHANGE");
        }
        else if (state_ & (kRoomMode | kAnchored))
            state_ |= kFinalizeRequest;
        else if (validAnchorPoint_)
        {
            state_ |= kAnchored | kHasAnchored;
            host.PlaySound("UI_SELECT");
        }
        else
            host.PlaySound("UI_OUT_OF_BOUNDS");
        break;
    case 1:
        if (IsSellMode())
        {
            state_ &= ~kAnchored;
            state_ |= kSwapRequest;
        }
        break;
    // A line in progress blocks room mode, so the two selections never start on top of each other
    // here.
    case 2:
        if (!(state_ & (kAnchored | kRoomMode)))
            state_ |= kRoomMode;
        break;
    // In room mode this only backs out of the selection, and asks for the saved hold to be
    // restored if there was one. Otherwise it requests an exit, which HandleExitRequest decides
    // on.
    case 4:
        if (state_ & kRoomMode)
        {
            state_ &= ~kRoomMode;
            if (state_ & kHoldSaved)
                state_ |= kHoldRestoreRequest;
        }
        else
            state_ |= kExitRequest;
        break;
    // The button table gives command 5 to entry 34 and command 6 to entry 35. Each command asks
    // for the other's entry, so undo needs the pair together and may start with either.
    case 5:
    case 6:
        if (IsCmdDown(command == 5 ? 35 : 34))
            OnUndoButton();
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
    // Leaving is refused while a line or room is being selected; HandleExitRequest comes through
    // here too, after it has dealt with the anchor.
    case 24:
        if (state_ & (kAnchored | kRoomMode))
            host.PlaySound("UI_OUT_OF_BOUNDS");
        else
        {
            CallbackData data;
            Notify(kNotifyLeaveTool, data);
        }
        break;
    case 25:
        OnUndoButton();
        break;
    // kHasAnchored outlives the anchor, as neither finishing nor cancelling a line clears it.
    // Picking is therefore open only until the first anchor after a start.
    case 27:
        if (!(state_ & (kAnchored | kRoomMode | kHasAnchored)))
            PickPattern();
        break;
    default:
        break;
    }
}

// Takes the paper from the wall under the cursor, on the side that faces the camera, and goes on
// painting with it. Each failed lookup returns before the tool's own state has changed.
void WallPainter::PickPattern()
{
    const cFixedWorld* world = GetFixedWorld();
    EVec3 hit;
    auto* wall = dynamic_cast<EIWallPart*>(FindClosestWall(hit, false));
    if (!world || !wall)
        return;
    const EBound3 box = wall->GetBounds();
    EVec3 a;
    EVec3 b;
    SnapPositionToTile(box.min, a, kSnapGridCorner);
    SnapPositionToTile(box.max, b, kSnapGridCorner);
    const int side = CameraSide(a, b);
    CTilePt ta;
    CTilePt tb;
    ConvertVertsToTiles(a, b, ta, tb);
    // Puts the tool's current story into both tiles, so the wall is looked up on the floor being
    // worked on.
    ta = CTilePt(ta.GetX(), ta.GetY(), actualStory_);
    tb = CTilePt(tb.GetX(), tb.GetY(), actualStory_);
    ForcePointDir(ta, tb);
    const int direction = static_cast<int>(CTilePt::GetTileDirection(ta, tb));
    if (direction < 0 || direction > 7)
        return;
    auto segment = static_cast<TileWallsSegment>(TileWalls::DirToWallSeg(direction));
    DiagonalSideSelector face = kSideNone;
    // The pattern below is read with the tile, segment and face as this call leaves them; until
    // then face is only a placeholder.
    EorGetAdjacentTile(segment, side, face, ta, tb);
    const TileWalls walls = world->GetWall(ta);
    if (!walls.HasWall(segment))
        return;
    const unsigned int pattern = walls.GetPattern(segment, face);
    // The number comes from the stored wall data, so it is checked against the size of the set
    // before it serves as an index.
    if (static_cast<int>(pattern) >= GetWallpaperCatalog().GetWallSetSize())
        return;
    const WallTile* item = GetWallpaperCatalog().GetWallTile(static_cast<int>(pattern));
    if (!item)
        return;
    if (InteractorVisualizer* visualizer = InteractorManager::GetVisualizer())
        if (InteractorResourceSet* set = visualizer->GetInteractorResourceSet(this))
        {
            // The old shader goes out as the new one comes in, so repeated picking does not pile
            // up shaders in the set.
            if (currentItem_)
                set->RemoveShader(currentItem_->shaderId);
            set->AddShader(item->shaderId);
        }
    // params_ has to change along with the working members: painting reads the pattern from it,
    // and the charge is measured from its availableCount. With both counts equal the next
    // transaction starts at zero used.
    params_.sellMode = false;
    params_.pattern = static_cast<std::int32_t>(pattern);
    params_.item = item;
    params_.availableCount = CalculateAvailableItemCount(item->price);
    available_ = params_.availableCount;
    currentItem_ = item;
    state_ = (state_ & ~kSell) | kPaint;
    CallbackData data;
    data.item = &params_.item;
    Notify(kNotifyPatternPicked, data);
    GetInteractorHost().PlaySound("UI_CLONE");
}

// The order is cursor, then snapping and validation, then the requests. Finalizing before
// validation would use the wall count and valid bit of the previous position.
void WallPainter::Update(float dt)
{
    patternSellCounts_.clear();
    RayManipulator::Update(dt);
    const bool atRest = moveStick_.x == 0.0f && moveStick_.y == 0.0f;
    // kStickMoved lasts for the one update in which the stick leaves its rest position; kStickHeld
    // stays until it returns. A stick held for three updates gives moved and held, then held, then
    // held.
    if (atRest)
        state_ &= ~(kStickHeld | kStickMoved);
    else if (state_ & kStickHeld)
        state_ &= ~kStickMoved;
    else
        state_ |= kStickHeld | kStickMoved;

    cursorRotationAdjustment_ = 0.0f;
    hoveredWall_ = nullptr;
    validAnchorPoint_ = false;
    EVec3 hit;
    if (auto* wall = dynamic_cast<EIWallPart*>(FindClosestWall(hit, true)))
    {
        CTilePt first;
        CTilePt second;
        wall->GetPoints(first, second, false);
        EVec3 eye = FindCamera() ? FindCamera()->GetEye() : EVec3();
        const cFixedWorld* world = GetFixedWorld();
        const std::shared_ptr<TileDataSet> data = world ? world->GetTileDataSetFromActiveLot() : nullptr;
        // Tiles take their first coordinate from the world's y and the second from its x, with the
        // fraction cut off: an eye at x 12.7, y 5.2 gives tile (5, 12).
        CTilePt eyeTile(static_cast<int>(eye.y), static_cast<int>(eye.x), 0);
        if (data)
            eyeTile = data->WorldToLocal(eyeTile);
        // Only the order of the two distances counts, so the squares are compared without a root.
        auto distSq = [&](const CTilePt& t) {
            const int dx = t.GetX() - eyeTile.GetX();
            const int dy = t.GetY() - eyeTile.GetY();
            return dx * dx + dy * dy;
        };
        // When the wall's second point is nearer the eye than its first, the adjacent wall part is
        // used instead. That part can be null, hence the second test, and then there is no valid
        // anchor point.
        if (distSq(second) < distSq(first))
            wall = wall->GetAdjacentWall();
        if (wall)
        {
            position_ = GetWallCorner(wall, hit);
            hoveredWall_ = wall;
            validAnchorPoint_ = true;
        }
    }
    if (IsAnchored())
    {
        EVec3 kept = position_;
        const float dx = position_.x - anchor_.x;
        const float dy = position_.y - anchor_.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        const cFixedWorld* world = GetFixedWorld();
        // Pulls the cursor onto one of the eight grid directions from the anchor at unchanged
        // distance, if a tile with walls lies there. With the anchor at (10, 10) and the cursor at
        // (13, 11) the distance is about 3.16; direction 0 gives (13.16, 10), about 1.01 away, and
        // beats the diagonal at (12.24, 12.24). With no walls at any candidate the cursor stays
        // put.
        if (distance > 1.0f && world)
        {
            // A negative value means no candidate yet, which no squared distance can be.
            float best = -1.0f;
            for (int k = 0; k < 8; ++k)
            {
                constexpr float kPi = 3.14159265f;
                const float angle = static_cast<float>(k) * kPi / 4.0f;
                const EVec3 candidate(anchor_.x + distance * std::cos(angle), anchor_.y + distance * std::sin(angle),
                                      anchor_.z);
                const float cx = candidate.x - position_.x;
                const float cy = candidate.y - position_.y;
                const float d = cx * cx + cy * cy;
                const CTilePt tile(static_cast<int>(candidate.y), static_cast<int>(candidate.x), actualStory_);
                if ((best < 0.0f || d < best) && world->HasWalls(tile))
                {
                    best = d;
                    kept = candidate;
                }
            }
        }
        SnapPositionToTile(kept, position_, kSnapGridCorner);
    }
    anchorDrawing_ = validAnchorPoint_ || (state_ & (kRoomMode | kHasAnchored | kAnchored)) != 0;
    UpdateCameraMode(false);

    if (state_ & kRoomMode)
    {
        // Room mode snaps to the tile's centre, not to a corner, so that cutting off the fraction
        // in RoomUnderAnchor lands in the tile under the cursor and not on its border.
        SnapPositionToTile(position_, snapPosition_, kSnapTileCentre);
        anchor_ = snapPosition_;
        anchorDrawPos_ = snapPosition_;
        ValidateWallSegment();
    }
    else if (IsAnchored())
    {
        // This sets snapPosition_, which ValidateWallSegment takes as the end of the line, so it
        // has to come first.
        AdjustCursorPosition();
        ValidateWallSegment();
    }
    else
    {
        SnapPositionToTile(position_, snapPosition_, kSnapGridCorner);
        // Until a press sets kAnchored the anchor follows the cursor; the press merely stops it
        // where it is.
        anchor_ = snapPosition_;
        anchorDrawPos_ = snapPosition_;
        wallCount_ = 0;
    }
    if (state_ & kFinalizeRequest)
        HandleFinalizeRequest();
    if (state_ & kSwapRequest)
        HandleSwapRequest();
    CallbackData count;
    // Painting reports the walls the selection would take, stripping the available count plus the
    // walls it would free: 5 available and 3 selected gives 8.
    count.count = (state_ & kPaint) ? wallCount_ : available_ + wallCount_;
    count.drawing = (state_ & (kAnchored | kRoomMode)) != 0;
    Notify(kNotifyItemCountChanged, count);
    // Exit comes last, after any finished work and the count have been reported, because it may
    // tell the client to leave the tool.
    if (state_ & kExitRequest)
        HandleExitRequest();
}

// Snaps the line's end and turns the cursor a quarter turn to one side or the other, by the
// camera's side and the drawing direction. A line from (2, 2) to (2, 5) counts as forward; with
// visible side 1 it turns by plus a quarter, otherwise by minus a quarter. A line without length
// keeps the zero set by Update.
void WallPainter::AdjustCursorPosition()
{
    SnapPositionToTile(position_, snapPosition_, kSnapGridCorner);
    const EVec3& end = snapPosition_;
    if (end.x == anchor_.x && end.y == anchor_.y)
        return;
    const bool forward = end.y > anchor_.y || (end.y == anchor_.y && end.x > anchor_.x);
    const bool positiveSide = GetVisibleSideOfWall(FindCamera(), anchor_, end, nullptr) == 1;
    constexpr float kQuarter = 3.14159265f / 2.0f;
    cursorRotationAdjustment_ = forward == positiveSide ? kQuarter : -kQuarter;
}

// Flips the answer of GetVisibleSideOfWall: 0 becomes 1, and anything else becomes 0. Validation
// and painting both go through it, so the faces counted are those on the side that gets papered.
int WallPainter::CameraSide(const EVec3& a, const EVec3& b)
{
    return GetVisibleSideOfWall(FindCamera(), a, b, nullptr) == 0 ? 1 : 0;
}

bool WallPainter::FreeBuilding() const
{
    return GetInteractorHost().IsDebugOptionOn("enable_free_items");
}

// Whole items only: funds of 100 at a price of 30 give 3. The test for price 0 also keeps the
// division below from dividing by zero, and a gap anywhere between the selected person and the
// household gives 0.
int WallPainter::CalculateAvailableItemCount(int price)
{
    if (GetInteractorHost().IsDebugOptionOn("enable_free_items") || price == 0)
        return kUnlimited;
    ObjectModule* registry = ObjectModule::Get();
    cXObject* selected = registry ? registry->GetSelectedPerson() : nullptr;
    cXPerson* person = selected ? selected->AsPerson() : nullptr;
    Neighbor* record = person ? person->GetNeighbor() : nullptr;
    const Family* household = record ? record->GetFamily() : nullptr;
    return household ? household->GetFunds() / price : 0;
}

// Callers treat id 0 as no room.
unsigned char WallPainter::RoomUnderAnchor() const
{
    CTilePt tile(static_cast<int>(anchor_.y), static_cast<int>(anchor_.x), actualStory_);
    return GetRoomIdFromPoint(tile);
}

// The count depends on the room alone and not on the paper already there, unlike the count for a
// line. It is reset first, so every early return leaves 0.
int WallPainter::CountWallsInRoomSelection()
{
    wallCount_ = 0;
    const cFixedWorld* world = GetFixedWorld();
    const unsigned char id = RoomUnderAnchor();
    if (!world || id == 0)
        return 0;
    const CTilePt tile(static_cast<int>(anchor_.y), static_cast<int>(anchor_.x), actualStory_);
    LogicalLot* lot = world->GetLogicalLotFromTile(tile);
    const Room* room = lot ? lot->GetRoomManager()->GetRoom(id) : nullptr;
    if (!room || room->IsOutside())
        return 0;
    wallCount_ = GetWallpaperCatalog().GetNumWalls(id);
    return wallCount_;
}

// Clears the valid bit first and sets it again at the end, so an early return for a crooked or
// empty line leaves the selection refused.
void WallPainter::ValidateWallSegment()
{
    patternSellCounts_.clear();
    wallCount_ = 0;
    state_ &= ~kValidSegment;
    bool valid = false;
    if (state_ & kRoomMode)
    {
        CountWallsInRoomSelection();
        valid = wallCount_ != 0 && (IsSellMode() || wallCount_ <= available_ || available_ == -1);
    }
    else
    {
        const cFixedWorld* world = GetFixedWorld();
        const EVec3& end = snapPosition_;
        const float dx = std::fabs(end.x - anchor_.x);
        const float dy = std::fabs(end.y - anchor_.y);
        // Exact comparison works because both ends are snapped to the grid. Offsets of (3, 0) and
        // (3, 3) pass, (3, 2) does not.
        const bool straight = dx == 0.0f || dy == 0.0f || dx == dy;
        const bool same = dx == 0.0f && dy == 0.0f;
        if (!world || !straight || same)
            return;
        const int side = CameraSide(anchor_, end);
        CTilePt a;
        CTilePt b;
        ConvertVertsToTiles(anchor_, end, a, b);
        a = CTilePt(a.GetX(), a.GetY(), actualStory_);
        b = CTilePt(b.GetX(), b.GetY(), actualStory_);
        ForcePointDir(a, b);
        const int direction = static_cast<int>(CTilePt::GetTileDirection(a, b));
        if (direction < 0 || direction > 7)
        {
            state_ |= kValidSegment;
            return;
        }
        auto segment = static_cast<TileWallsSegment>(TileWalls::DirToWallSeg(direction));
        DiagonalSideSelector face = kSideNone;
        EorGetAdjacentTile(segment, side, face, a, b);
        const unsigned int pattern = static_cast<unsigned int>(params_.pattern);
        // The end tile is not part of the line: from tile 2 to tile 5 the segments at 2, 3 and 4
        // are visited.
        for (CTilePt t = a; !(t == b) && !world->OutOfBounds(t); t += CTilePt::sDirections[direction])
        {
            const TileWalls walls = world->GetWall(t);
            if (!walls.HasWallNotFence(segment))
                continue;
            const unsigned int current = walls.GetPattern(segment, face);
            if (IsSellMode())
            {
                // Bare faces have nothing to strip, and faces that already carry the chosen paper
                // cost nothing to paint, so neither is counted.
                if (current != kBarePattern)
                {
                    ++wallCount_;
                    IncrementSellCountForPattern(static_cast<int>(current), patternSellCounts_);
                }
            }
            else if (current != pattern)
            {
                ++wallCount_;
                // Stops at the first face beyond the budget: with 4 available the fifth face
                // returns with a count of 5 and the valid bit still clear.
                if (available_ != -1 && wallCount_ > available_)
                    return;
            }
        }
        valid = wallCount_ != 0;
    }
    if (valid)
        state_ |= kValidSegment;
}

// Passes one papered face on to the visible shell. The stored walls are the caller's business, so
// without a shell the paper is still recorded in the tiles. The shell has its own tile adjustment
// and its own paper numbers, hence both conversions.
void WallPainter::TellShell(const CTilePt& tile, unsigned int segment, unsigned int side, unsigned int pattern)
{
    IShellModel* shell = GetWallpaperCatalog().GetPlayerShell();
    const cFixedWorld* world = GetFixedWorld();
    if (!shell || !world)
        return;
    CTilePt adjusted = AdjustWallTileForShell(tile, segment, side);
    if (const std::shared_ptr<TileDataSet> data = world->GetTileDataSetFromTile(tile))
        adjusted = data->LocalToWorld(data->WorldToLocal(adjusted));
    shell->SetWallPaper(adjusted, segment, RemapWallpaperId(pattern));
}

bool WallPainter::SubmitPaperLine(const EVec3& start, const EVec3& end, unsigned int pattern, int side)
{
    cFixedWorld* world = GetFixedWorld();
    if (!world)
        return false;
    CTilePt a;
    CTilePt b;
    ConvertVertsToTiles(start, end, a, b);
    a = CTilePt(a.GetX(), a.GetY(), actualStory_);
    b = CTilePt(b.GetX(), b.GetY(), actualStory_);
    ForcePointDir(a, b);
    const int direction = static_cast<int>(CTilePt::GetTileDirection(a, b));
    if (direction < 0 || direction > 7)
        return false;
    auto segment = static_cast<TileWallsSegment>(TileWalls::DirToWallSeg(direction));
    DiagonalSideSelector face = kSideNone;
    EorGetAdjacentTile(segment, side, face, a, b);
    const bool paint = !IsSellMode();
    // The budget is settled before the first wall changes, so a refusal leaves the line untouched.
    // wallCount_ must come from a validation of this same line: 10 available and 3 counted leaves
    // 7.
    if (paint && available_ != -1 && !FreeBuilding())
    {
        if (available_ < wallCount_)
            return false;
        available_ -= wallCount_;
    }
    // A straight line cannot cross more tiles than the longer side of the world, so this bounds
    // the loop should the end tile never be met.
    const int limit = std::max(world->GetWidth(), world->GetHeight());
    CTilePt t = a;
    for (int n = 0; n < limit; ++n)
    {
        TileWalls walls = world->GetWall(t);
        if (walls.HasWall(segment) && world->MayEditTile(t))
        {
            const unsigned int old = walls.GetPattern(segment, face);
            // Records the papers that are replaced, for the client; bare faces and faces repainted
            // with the same paper are left out.
            if (old != kBarePattern && !(paint && old == static_cast<unsigned int>(params_.pattern)))
                IncrementSellCountForPattern(static_cast<int>(old), patternSellCounts_);
            walls.SetPattern(pattern, segment, face);
            // walls is a copy of the tile's data, so the new pattern counts only once it is
            // written back.
            world->SetWall(t, walls);
            TellShell(t, segment, face, pattern);
        }
        t += CTilePt::sDirections[direction];
        if (t == b || world->OutOfBounds(t))
            break;
    }
    return true;
}

bool WallPainter::FinalizePaperForLine()
{
    cFixedWorld* world = GetFixedWorld();
    if (!world)
        return false;
    // The buffer has to be prepared before the first wall changes, or undo would have no earlier
    // state to return to.
    world->PrepareWallUndoBuffer(nullptr);
    if (!SubmitPaperLine(anchor_, snapPosition_, static_cast<unsigned int>(params_.pattern),
                         CameraSide(anchor_, snapPosition_)))
        return false;
    UndoRedoCommand& undo = ObjectManipulator::m_UndoRedoCommand;
    undo.Erase();
    undo.code = kUndoPaperPainted;
    // The charge is the number of faces used times the price: from 10 available down to 7 at a
    // price of 4 makes 12. It must be worked out before CommitTransaction levels the two counts.
    // Unlimited counts stay at -1 on both sides and charge nothing.
    undo.amount = std::abs(params_.availableCount - available_) * (currentItem_ ? currentItem_->price : 0);
    ChargeUser(undo.amount);
    world->RebuildRoomsOnPlayerLot();
    return true;
}

bool WallPainter::FinalizeSellPaperForLine()
{
    cFixedWorld* world = GetFixedWorld();
    if (!world)
        return false;
    world->PrepareWallUndoBuffer(nullptr);
    if (!SubmitPaperLine(anchor_, snapPosition_, kBarePattern, CameraSide(anchor_, snapPosition_)))
        return false;
    UndoRedoCommand& undo = ObjectManipulator::m_UndoRedoCommand;
    undo.Erase();
    undo.code = kUndoPaperStripped;
    // Stripping pays nothing back, so undoing it moves no money either.
    undo.amount = 0;
    world->RebuildRoomsOnPlayerLot();
    return true;
}

// Papers or strips every wall face that belongs to the room under the anchor. Room, tile data and
// budget are all checked before the undo buffer is touched.
bool WallPainter::FinalizePaperForRoom()
{
    cFixedWorld* world = GetFixedWorld();
    const unsigned char id = RoomUnderAnchor();
    const CTilePt at(static_cast<int>(anchor_.y), static_cast<int>(anchor_.x), actualStory_);
    LogicalLot* lot = world ? world->GetLogicalLotFromTile(at) : nullptr;
    RoomManager* rooms = lot ? lot->GetRoomManager() : nullptr;
    Room* room = rooms && id != 0 ? rooms->GetRoom(id) : nullptr;
    const std::shared_ptr<TileDataSet> data = rooms ? rooms->GetTileData() : nullptr;
    if (!room || !data)
        return false;
    const bool paint = !IsSellMode();
    if (paint && !FreeBuilding() && available_ != -1 && wallCount_ > available_)
        return false;
    if (!FreeBuilding() && available_ != -1)
        available_ = paint ? available_ - wallCount_ : 0;
    world->PrepareWallUndoBuffer(nullptr);
    UndoRedoCommand& undo = ObjectManipulator::m_UndoRedoCommand;
    undo.Erase();
    const unsigned int pattern = paint ? static_cast<unsigned int>(params_.pattern) : kBarePattern;
    // The room's own wall layer is changed directly and works in lot-local tiles, so each tile is
    // converted to world coordinates for the shell.
    CWallArray& layer = room->GetWallLayer();
    for (const CTilePt& local : room->GetTiles())
    {
        TileWalls walls = layer.GetWallTile(local);
        if (walls.segments == 0)
            continue;
        bool changed = false;
        for (unsigned int segment : {kWallWest, kWallNorth, kWallEast, kWallSouth, kWallDiagonalA, kWallDiagonalB})
        {
            if (!walls.HasWall(segment))
                continue;
            // A straight segment has one face to handle here, side 0. A diagonal splits its tile
            // and may have a different room on each side, so only the sides that resolve to this
            // room are taken, and a side shared by both answers is taken once. If the diagonal
            // cannot be resolved, both of its faces are papered.
            std::vector<unsigned int> sides;
            if (segment == kWallDiagonalA || segment == kWallDiagonalB)
            {
                unsigned char r1 = 0;
                unsigned char r2 = 0;
                Room::Sides s1 = Room::kNoSide;
                Room::Sides s2 = Room::kNoSide;
                if (rooms->ResolveDiagonal(local, &r1, &r2, &s1, &s2))
                {
                    if (r1 == id)
                        sides.push_back(s1);
                    if (r2 == id && s2 != s1)
                        sides.push_back(s2);
                }
                else if (segment == kWallDiagonalA)
                    sides = {2, 4};
                else
                    sides = {3, 1};
            }
            else
                sides = {0};
            for (unsigned int side : sides)
            {
                const unsigned int face = TileWalls::RotateDiagonal(side, 0);
                const unsigned int old = walls.GetPattern(segment, face);
                if (old == pattern)
                    continue;
                walls.SetPattern(pattern, segment, face);
                changed = true;
                // Fences are left out of the list of removed papers.
                if (old != kBarePattern && walls.HasWallNotFence(segment))
                    IncrementSellCountForPattern(static_cast<int>(old), patternSellCounts_);
                TellShell(data->LocalToWorld(local), segment, face, pattern);
            }
        }
        if (changed)
            layer.SetWallTile(local, walls);
    }
    if (paint)
    {
        undo.code = kUndoPaperPainted;
        undo.amount = std::abs(params_.availableCount - available_) * (currentItem_ ? currentItem_->price : 0);
        ChargeUser(undo.amount);
    }
    else
    {
        undo.code = kUndoPaperStripped;
        undo.amount = 0;
    }
    world->RebuildRoomsOnPlayerLot();
    return true;
}

// Ends room mode and the request whatever the outcome. After a failure an anchored line stays
// anchored, so the player can move its end and try again.
void WallPainter::HandleFinalizeRequest()
{
    // Validation has already filled this list for the preview; without clearing it the papers
    // would be reported twice.
    patternSellCounts_.clear();
    bool ok = false;
    if (state_ & kValidSegment)
    {
        if (state_ & kRoomMode)
            ok = FinalizePaperForRoom();
        else if (state_ & kPaint)
            ok = FinalizePaperForLine();
        else
            ok = FinalizeSellPaperForLine();
    }
    state_ &= ~(kRoomMode | kFinalizeRequest);
    if (!ok)
    {
        GetInteractorHost().PlaySound("UI_OUT_OF_BOUNDS");
        return;
    }
    anchor_ = position_;
    state_ &= ~(kAnchored | kHoldSaved);
    CommitTransaction(kNotifySuccess);
}

// Reports the finished change and then makes the working count the new starting point. Going from
// 10 to 7 is reported as -3, and the next transaction is measured from 7. The swap hands the list
// over and leaves the member empty.
void WallPainter::CommitTransaction(int state)
{
    CallbackData data;
    data.patternSellCounts.swap(patternSellCounts_);
    data.pattern = params_.pattern;
    data.count = available_ == -1 ? 0 : available_ - params_.availableCount;
    Notify(state, data);
    params_.availableCount = available_;
    wallCount_ = 0;
}

void WallPainter::HandleSwapRequest()
{
    // Clears the request bit together with the anchor and the paint or sell mode.
    state_ = 0;
    GetInteractorHost().PlaySound("UI_BROWSE");
    CommitTransaction(kNotifySwapRequested);
}

// Works in two steps: the first exit only drops the anchored line, and one without an anchor goes
// on to leave the tool. The request bit is cleared either way, or the exit would repeat on each
// update.
void WallPainter::HandleExitRequest()
{
    if (IsAnchored())
    {
        GetInteractorHost().PlaySound("UI_CANCEL");
        state_ &= ~(kAnchored | kExitRequest);
        return;
    }
    state_ &= ~kExitRequest;
    OnCommandPressed(24, 1.0f);
}

// Undo and redo share this one button. The record is turned round after each use: a paint job of
// 12 gives 12 back and becomes a stripped record of 12, and the next press charges the 12 again.
// Redo relies on UndoWallChanges working in both directions.
bool WallPainter::OnUndoButton()
{
    UndoRedoCommand& record = ObjectManipulator::m_UndoRedoCommand;
    if (record.code == UndoRedoCommand::kNone)
        return false;
    // The old record is copied before it is erased. One left by another build tool, such as a wall
    // tool code, is therefore dropped without touching walls or money.
    const UndoRedoCommand old = record;
    record.Erase();
    cFixedWorld* world = GetFixedWorld();
    if (!world || (old.code != kUndoPaperPainted && old.code != kUndoPaperStripped))
        return false;
    record.amount = old.amount;
    if (old.code == kUndoPaperPainted)
    {
        GetInteractorHost().PlaySound("UI_MONEY_UP");
        record.code = kUndoPaperStripped;
        world->UndoWallChanges();
        ChargeUser(-old.amount);
    }
    else
    {
        GetInteractorHost().PlaySound("UI_MONEY_DOWN");
        record.code = kUndoPaperPainted;
        world->UndoWallChanges();
        ChargeUser(old.amount);
    }
    GetInteractorHost().PlaySound("UI_CANCEL");
    return true;
}

void WallPainter::PreDraw(InteractorVisualizer& visualizer)
{
    visualizer.FilePlayerEntry(*this, &anchorDrawPos_);
}

void WallPainter::Draw(InteractorVisualizer& visualizer)
{
    if (IsGridShowing())
        DrawBPVisuals(visualizer, *this);
    DrawWallpaperTool(visualizer, *this);
}

void WallPainter::Notify(int state, CallbackData& data)
{
    // The item is handed over as a pointer into params_, so it shows the tool's current paper and
    // is valid only while the tool exists.
    data.item = &params_.item;
    if (params_.callback)
        NotifyClient(static_cast<ClientNotificationState>(state), data, params_);
}

void InstallWallPainter()
{
    // Registers only the way to make the tool; the object is created when the creator is called.
    InteractorManager::SetCreator(kWallPainter, [] { return static_cast<Interactor*>(new WallPainter()); });
}

} // namespace InteractorModule
