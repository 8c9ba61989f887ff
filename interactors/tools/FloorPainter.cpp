/*
 * Lays, removes and picks up floors over a rectangle or a whole room, with one step of undo and
 * redo. A first press stores anchor_ and arms state_, Update recounts the selection on each call,
 * and a second press applies it. Applying follows a fixed order: snapshot the floor and wall
 * layers, write the tiles, let the catalogue test the result, rebuild the rooms, then record the
 * undo and charge the player. counts_ gathers the floors replaced or removed by one action, and
 * stock_ carries them to the client through Notify.
 */
#include "interactors/tools/FloorPainter.h"

#include "engine/console/input/EControllerManager.h"
#include "interactors/build/WallArchitecture.h"
#include "interactors/core/InteractorHost.h"
#include "interactors/core/InteractorInputManager.h"
#include "interactors/core/InteractorManager.h"
#include "interactors/visual/InteractorVisualizer.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/floors/EIFloor.h"
#include "simulation/objects/object/cXObject.h"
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

// Objects that let a floor go under them carry this bit.
constexpr int kFieldFloorPlacement = 42;
constexpr unsigned int kFlagFloorable = 0x01;
constexpr unsigned int kFlagNoFloor = 0x20;

const InteractorInputManager::ButtonSemantic kFloorToolButtons[] = {
    {5, 0},  {6, 4},   {19, 27}, {34, 5},  {35, 6},  {38, 3},  {79, 2},
    {57, 9}, {58, 10}, {59, 11}, {60, 12}, {80, 29}, {81, 30},
};
const InteractorInputManager::StickSemantic kFloorToolSticks[] = {
    {0, 0, 7},
    {0, 1, 8},
    {1, 0, 17},
    {1, 1, 18},
};

FloorCatalog gDefaultFloorCatalog;
FloorCatalog* gFloorCatalog = &gDefaultFloorCatalog;

// Without a controller manager or a first controller the switch counts as not held, and command 0
// keeps its normal meaning.
bool BlueprintSwitchHeld()
{
    constexpr std::uint32_t kModifierButton = 0x400;
    EController* controller = _pCtrlMan ? _pCtrlMan->GetController(0) : nullptr;
    return controller && (controller->GetBtnDownMask(kNoFilter) & kModifierButton) != 0;
}

// The halves of a split tile: side A then side B.
void DiagonalSides(const TileWalls& walls, unsigned int& a, unsigned int& b)
{
    // Call this only for a tile known to have a diagonal: whatever is not diagonal B is taken for
    // diagonal A. The side numbers agree with those the room version of SetFloorTile uses.
    if (walls.HasWall(kWallDiagonalB))
    {
        a = 3;
        b = 1;
    }
    else
    {
        a = 4;
        b = 2;
    }
}

// Null where the tile belongs to no lot, so callers test it before asking for rooms or tile data.
RoomManager* RoomsOf(const cFixedWorld& world, const CTilePt& tile)
{
    LogicalLot* lot = world.GetLogicalLotFromTile(tile);
    return lot ? lot->GetRoomManager() : nullptr;
}

} // namespace

bool FloorCatalog::TestCreateFloors(const TileDataSet& tiles)
{
    return EIFloor::TestCreateFloors(tiles);
}

FloorCatalog& GetFloorCatalog()
{
    return *gFloorCatalog;
}

// The catalogue is not owned: whoever installs one keeps it alive until another, or null, is set.
// Swapping null for the default means GetFloorCatalog can always dereference the pointer.
void SetFloorCatalog(FloorCatalog* catalog)
{
    gFloorCatalog = catalog ? catalog : &gDefaultFloorCatalog;
}

FloorPainter::FloorPainter() : RayManipulator(kFloorPainter) {}

// OnStop drops the same snapshots; doing it here too covers a tool that is destroyed without being
// stopped.
FloorPainter::~FloorPainter()
{
    if (cFixedWorld* world = GetFixedWorld())
    {
        world->DestroyFloorUndoBuffer();
        world->DestroyWallUndoBuffer();
    }
}

void FloorPainter::OnCreate()
{
    if (InteractorVisualizer* visualizer = InteractorManager::GetVisualizer())
        visualizer->CreateResources(*this);
    extents_ = EVec2(1.0f, 0.1f);
    // One slot per floor index. ItemAt uses the size of this list as its upper bound, so it has to
    // follow the size of the floor set.
    counts_.assign(static_cast<std::size_t>(std::max(0, GetFloorCatalog().GetFloorSetSize())), 0);
    ownStock_.reserve(counts_.size());
}

void FloorPainter::OnDestroy()
{
    if (InteractorVisualizer* visualizer = InteractorManager::GetVisualizer())
        visualizer->DestroyResources(*this);
    counts_.clear();
}

void FloorPainter::OnStart(const InteractorParams* params)
{
    // The undo record is a static shared through ObjectManipulator, so one left from before must
    // not be undone by this tool.
    ObjectManipulator::m_UndoRedoCommand.Erase();
    // Null params, or params of another type, give the defaults.
    if (const auto* own = dynamic_cast<const FloorPainterParams*>(params))
        params_ = *own;
    else
        params_ = FloorPainterParams();
    playerId_ = params && params->player >= 0 ? params->player : 0;
    params_.player = playerId_;
    // From here on stock_ is never null, which the other methods rely on. A list supplied by the
    // client stays the client's and must outlive the session.
    stock_ = params_.stockList ? params_.stockList : &ownStock_;
    // The floor set may have grown since the tool was made.
    counts_.resize(static_cast<std::size_t>(std::max(0, GetFloorCatalog().GetFloorSetSize())), 0);
    if (InteractorInputManager* input = InteractorManager::GetInputManager())
        input->OpenSession(playerId_, this, static_cast<int>(std::size(kFloorToolButtons)), kFloorToolButtons,
                           static_cast<int>(std::size(kFloorToolSticks)), kFloorToolSticks, "FloorPainter",
                           kFilterPriority);
    SetCameraFilter(playerId_);
    if (ETavsCam* camera = FindCamera())
        position_ = camera->GetTarget();
    position_.z = GetElevatedHeightOfStory(*this);
    const EBound3 bound = GetBound();
    // The inner max keeps the clamp's upper limit from falling below its lower one, which
    // std::clamp does not allow; a bound turned inside out collapses to its minimum.
    position_.x = std::clamp(position_.x, bound.min.x, std::max(bound.min.x, bound.max.x));
    position_.y = std::clamp(position_.y, bound.min.y, std::max(bound.min.y, bound.max.y));
    ClampActualStoryToLot();
    if (ETavsCam* camera = FindCamera())
        camera->SetMode(ETavsCam::Ray);
    moveStick_ = EVec2();
    cameraStick_ = EVec2();
    available_ = params_.availableCount;
    InteractorVisualizer* visualizer = InteractorManager::GetVisualizer();
    InteractorResourceSet* set = visualizer ? visualizer->GetInteractorResourceSet(this) : nullptr;
    state_ = 0;
    // Without a resource set the start ends here: no shader is added, the camera mode and grid are
    // not updated, and the client gets no start notice.
    if (!set)
        return;
    if (params_.item)
        set->AddShader(params_.item->shaderId);
    deflateBound_ = true;
    UpdateCameraMode(true);
    if (m_blueprintMode)
        CheckAndReapplyBlueprintMode();
    else
        EnableShowGrid(true);
    CallbackData started;
    Notify(kNotifyToolStarted, started);
    SetBaseCursorState(6);
}

void FloorPainter::OnStop()
{
    // The snapshots go with the session, so floor changes can be undone only while the tool is
    // running.
    if (cFixedWorld* world = GetFixedWorld())
    {
        world->DestroyFloorUndoBuffer();
        world->DestroyWallUndoBuffer();
    }
    if (m_blueprintMode)
        SetBlueprintModeInteractorChanging();
    ClearCameraFilter(playerId_);
    if (InteractorInputManager* input = InteractorManager::GetInputManager())
        input->CloseSession(playerId_);
    // params_.item may differ from the one the tool started with. PickFloor swaps the shader
    // together with the item, so this removes the one currently held.
    if (params_.item)
        if (InteractorVisualizer* visualizer = InteractorManager::GetVisualizer())
            if (InteractorResourceSet* set = visualizer->GetInteractorResourceSet(this))
                set->RemoveShader(params_.item->shaderId);
}

void FloorPainter::OnCommandUpdate(InteractorCommand command, float value)
{
    SetToolAxis(command, value);
}

void FloorPainter::OnCommandReleased(InteractorCommand command)
{
    // The pointer's coordinates stay as they were.
    if (command != 29 && command != 30)
        SetToolAxis(command, 0.0f);
    // Removes every entry of the command, so repeated presses without a release leave nothing
    // behind.
    held_.erase(std::remove(held_.begin(), held_.end(), command), held_.end());
}

void FloorPainter::OnCommandRepeated(InteractorCommand command, float)
{
    StepOneTileInBlueprintMode(command);
}

void FloorPainter::OnCommandPressed(InteractorCommand command, float value)
{
    RayManipulator::OnCommandPressed(command, value);
    InteractorHost& host = GetInteractorHost();
    switch (command)
    {
    case 0:
        // Command 0 has four meanings, tried in this order: switch blueprint mode, act in remove
        // mode, set the first corner, apply the armed selection. The switch comes first so that it
        // works in any state without starting a selection.
        if (BlueprintSwitchHeld())
        {
            m_blueprintMode = !m_blueprintMode;
            host.PlaySound("UI_MODE_CHANGE");
        }
        else if (IsInRemoveMode())
            HandleActionCmdInRemoveMode();
        else if (IsInFreeState())
        {
            // This press only marks the first corner. The next one finds the state no longer free
            // and goes to HandleActionCmdInPlaceMode.
            state_ = kAnchor | kBuild;
            anchor_ = snapPosition_;
            host.PlaySound("UI_SELECT");
        }
        else
            HandleActionCmdInPlaceMode();
        break;
    case 1:
        if (IsInRemoveMode() && IsInFreeState())
        {
            // The entry must be in the list before SwapTools hands it to the client, because the
            // next Update empties the list.
            stock_->push_back({params_.floorIndex, available_ - params_.availableCount});
            SwapTools();
        }
        break;
    case 3:
        if (IsInFreeState())
        {
            // A fill is armed in the same way as a rectangle but takes the whole room under the
            // cursor; command 0 then applies it.
            state_ = kFill | (IsInPlaceMode() ? kBuild : kRemove);
            anchor_ = snapPosition_;
        }
        break;
    case 4:
        // Cancel works in two stages: an armed selection is dropped first, and with nothing armed
        // the command turns into 24, which asks to leave the tool.
        if (IsInFreeState())
            OnCommandPressed(24, value);
        else if (IsArmed())
        {
            host.PlaySound("UI_CANCEL");
            state_ = 0;
            stock_->clear();
        }
        break;
    case 5:
    case 6:
        // Command 5 asks for 35 and command 6 for 34, the numbers paired with 6 and 5 in
        // kFloorToolButtons. Undo thus needs both held together, and either may go down first.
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
    case 24:
        // Leaving is refused while a selection is armed; it has to be applied or cancelled first.
        if (IsArmed())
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
    case 27:
        if (!IsArmed())
            PickFloor();
        break;
    default:
        break;
    }
}

// Takes the floor under the cursor as the new item to lay and switches to place mode. The old item
// stays whenever the pick is refused.
void FloorPainter::PickFloor()
{
    InteractorHost& host = GetInteractorHost();
    const cFixedWorld* world = GetFixedWorld();
    if (!world)
        return;
    // On the story the tool works on: the world's stories count from 1, and
    // no wall lies on a story 0, so a split tile would not be seen there.
    const CTilePt tile(static_cast<int>(position_.y), static_cast<int>(position_.x), actualStory_);
    // A split tile carries two floors, so there is no single one to pick.
    if (world->GetWall(tile).HasDiagonal())
    {
        host.PlaySound("UI_OUT_OF_BOUNDS");
        return;
    }
    const unsigned int index = world->GetFloor(tile);
    const FloorTile* item = ItemAt(index);
    // An index outside the floor set ends the pick silently, while a known floor that is not in
    // the catalogue gets the refusal sound below.
    if (!item)
        return;
    if (!item->catalogue)
    {
        host.PlaySound("UI_OUT_OF_BOUNDS");
        return;
    }
    if (InteractorVisualizer* visualizer = InteractorManager::GetVisualizer())
        if (InteractorResourceSet* set = visualizer->GetInteractorResourceSet(this))
        {
            // The old shader has to go before params_.item changes, since that is the only note of
            // which shader was added.
            if (params_.item)
                set->RemoveShader(params_.item->shaderId);
            set->AddShader(item->shaderId);
        }
    params_.floorIndex = static_cast<std::int32_t>(index);
    params_.item = item;
    params_.availableCount = CalculateAvailableItemCount(item->price);
    params_.placeMode = true;
    host.PlaySound("UI_CLONE");
    CallbackData data;
    data.item = &params_.item;
    Notify(kNotifyFloorPicked, data);
}

void FloorPainter::Update(float dt)
{
    RayManipulator::Update(dt);
    state_ &= ~0xC0u;
    drawingEnabled_ = CurrentHitPointisValid();
    // The rectangle and the room are both worked out from snapPosition_, so the snap must come
    // before the selection is counted.
    SnapPositionToTile(position_, snapPosition_, kSnapTileCentre);
    UpdateCameraMode(false);
    stock_->clear();
    const cFixedWorld* world = GetFixedWorld();
    if (IsInRemoveMode())
    {
        // A separate tally for the preview: counts_ belongs to the actions that really change
        // tiles. In the free state no tiles are gathered and the sum is 0.
        std::vector<int> counts(counts_.size(), 0);
        std::vector<CTilePt> tiles;
        if (IsInAnchorState())
            tiles = GetSelectedRectPoints();
        else if (IsInFillState())
            tiles = GetSelectedRoomPoints();
        for (const CTilePt& tile : tiles)
            if (world)
                Count(&counts, world->GetFloor(tile));
        int sum = 0;
        for (std::size_t i = 0; i < counts.size(); ++i)
            if (counts[i] != 0)
            {
                // Three tiles of floor 4 and two of floor 9 give the entries {4, 3} and {9, 2} and
                // a sum of 5.
                stock_->push_back({static_cast<int>(i), counts[i]});
                sum += counts[i];
            }
        SendBuildItemCountChangeEvent(sum);
        return;
    }
    int count = 0;
    // The bit is settled anew on each call, so it follows the cursor; HandleActionCmdInPlaceMode
    // refuses to apply while it is set.
    if (CurrentSelectionIsValid(count))
        state_ &= ~kInvalid;
    else
        state_ |= kInvalid;
    SendBuildItemCountChangeEvent(count);
}

void FloorPainter::PreDraw(InteractorVisualizer& visualizer)
{
    visualizer.FilePlayerEntry(*this, &snapPosition_);
}

void FloorPainter::Draw(InteractorVisualizer& visualizer)
{
    // The player's own entry carries no draw flag: only the tool's entry draws.
    if (GetDrawFlag() == 0)
        return;
    if (IsGridShowing())
        DrawBPVisuals(visualizer, *this);
    DrawFloorTool(visualizer, *this);
}

bool FloorPainter::FreeBuilding() const
{
    return GetInteractorHost().IsDebugOptionOn("enable_free_items");
}

// How many tiles the selected person's household can pay for, rounded down: funds of 1000 at a
// price of 30 give 33. The price of 0 is caught first, which also keeps it out of the division.
// With no selected person or no record the number is unlimited.
int FloorPainter::CalculateAvailableItemCount(int price)
{
    if (GetInteractorHost().IsDebugOptionOn("enable_free_items") || price == 0)
        return kUnlimited;
    ObjectModule* registry = ObjectModule::Get();
    cXObject* selected = registry ? registry->GetSelectedPerson() : nullptr;
    cXPerson* person = selected ? selected->AsPerson() : nullptr;
    Neighbor* record = person ? person->GetNeighbor() : nullptr;
    if (!record)
        return kUnlimited;
    // A record without a household has nothing to buy with.
    const Family* household = record->GetFamily();
    return household ? household->GetFunds() / price : 0;
}

// Null for indexes beyond the floor set, and for all of them once OnDestroy has emptied counts_.
const FloorTile* FloorPainter::ItemAt(unsigned int index) const
{
    if (index >= counts_.size())
        return nullptr;
    return GetFloorCatalog().GetFloorTile(static_cast<int>(index));
}

// A floor can exist in the set without being in the catalogue. Such a floor is not counted here,
// and RemoveFloorTile leaves it in place.
bool FloorPainter::CountsFloor(unsigned int index) const
{
    const FloorTile* item = ItemAt(index);
    return item && item->catalogue;
}

void FloorPainter::Count(std::vector<int>* counts, unsigned int index) const
{
    // Any stored byte may come back, 197 and 255 too: only the floor set's
    // indexes are counted.
    if (counts && index < counts->size() && CountsFloor(index))
        ++(*counts)[index];
}

// Tile x comes from the world's y and tile y from the world's x. Both corners are included and may
// lie in any order: an anchor at (2.5, 7.5) and a cursor at (4.5, 6.5) cover x 6 to 7 and y 2 to
// 4, six tiles. With both on one tile the result is that tile.
std::vector<CTilePt> FloorPainter::GetSelectedRectPoints() const
{
    const int ax = static_cast<int>(anchor_.y);
    const int cx = static_cast<int>(snapPosition_.y);
    const int ay = static_cast<int>(anchor_.x);
    const int cy = static_cast<int>(snapPosition_.x);
    std::vector<CTilePt> tiles;
    for (int x = std::min(ax, cx); x <= std::max(ax, cx); ++x)
        for (int y = std::min(ay, cy); y <= std::max(ay, cy); ++y)
            tiles.emplace_back(x, y, actualStory_);
    return tiles;
}

std::vector<CTilePt> FloorPainter::GetSelectedRoomPoints(unsigned char* id) const
{
    std::vector<CTilePt> tiles;
    // Cleared first so that each early return leaves 0; a room number is handed out only together
    // with that room's tiles.
    if (id)
        *id = 0;
    const cFixedWorld* world = GetFixedWorld();
    if (!world)
        return tiles;
    const CTilePt at(static_cast<int>(snapPosition_.y), static_cast<int>(snapPosition_.x), actualStory_);
    const unsigned char roomId = world->GetRoom(at);
    RoomManager* rooms = RoomsOf(*world, at);
    const Room* room = rooms && roomId != 0 ? rooms->GetRoom(roomId) : nullptr;
    const std::shared_ptr<TileDataSet> data = rooms ? rooms->GetTileData() : nullptr;
    // The outside counts as no room, so a fill started there selects nothing.
    if (!room || !data || room->IsOutside())
        return tiles;
    // A room lists its tiles in the lot's own coordinates, while the selection is used with world
    // coordinates.
    for (const CTilePt& local : room->GetTiles())
        tiles.push_back(data->LocalToWorld(local));
    if (id)
        *id = roomId;
    return tiles;
}

bool FloorPainter::IsValidFloorPlacement(const CTilePt& tile, unsigned int floor, unsigned char room) const
{
    const cFixedWorld* world = GetFixedWorld();
    if (!world || world->OutOfBounds(tile))
        return false;
    const TileWalls walls = world->GetWall(tile);
    // With a given room a split tile is judged by its halves; with kAnyRoom it goes through the
    // flag test like a whole tile.
    if (walls.HasDiagonal() && room != kAnyRoom)
    {
        RoomManager* rooms = RoomsOf(*world, tile);
        const std::shared_ptr<TileDataSet> data = rooms ? rooms->GetTileData() : nullptr;
        // A diagonal whose two halves one room reached is whole again: the
        // room of the tile then stands for both halves.
        Room* first = nullptr;
        Room* second = nullptr;
        Room::Sides a = Room::kNoSide;
        Room::Sides b = Room::kNoSide;
        if (!data)
            return false;
        rooms->ResolveDiagonal(data->WorldToLocal(tile), &first, &second, &a, &b);
        // Both halves must resolve to a room, and it is enough that one of them is the room asked
        // for.
        if (!first || !second || (first->GetID() != room && second->GetID() != room))
            return false;
    }
    else
    {
        const unsigned int flags = world->GetFlags(tile);
        // Flags of 0x01 pass; 0x21 fails because the forbidding bit wins, and 0x20 fails on both
        // counts.
        if ((flags & kFlagFloorable) == 0 || (flags & kFlagNoFloor) != 0)
            return false;
    }
    // Floor 0 skips the object test. For other floors a single object without the bit blocks the
    // tile.
    if (floor != 0)
        for (cXObject* object : ObjectsOnTile(tile))
            if ((object->GetData(kFieldFloorPlacement) & 0x1) == 0)
                return false;
    return true;
}

bool FloorPainter::CurrentSelectionIsValid(int& count) const
{
    count = 0;
    const cFixedWorld* world = GetFixedWorld();
    if (!world)
        return true;
    // Only the low byte is compared, since the floor layer is written as an unsigned char.
    const unsigned int floor = static_cast<unsigned int>(params_.floorIndex) & 0xFF;
    auto tally = [&](const std::vector<CTilePt>& tiles) {
        for (const CTilePt& tile : tiles)
        {
            const unsigned int current = world->GetFloor(tile);
            // Tiles that already have the chosen floor are left out, so count is the number of
            // tiles that would change.
            if (current != floor && IsValidFloorPlacement(tile, current, kAnyRoom))
                ++count;
        }
    };
    if (IsInAnchorState())
    {
        tally(GetSelectedRectPoints());
        // A rectangle needs at least one tile to change and must not need more than available_:
        // with 5 left, 5 tiles pass and 6 do not.
        if (IsInPlaceMode())
            return count > 0 && count <= available_;
        return count > 0;
    }
    if (IsInFillState())
    {
        tally(GetSelectedRoomPoints());
        // Unlike the rectangle, a room with nothing left to change stays valid here.
        if (IsInPlaceMode())
            return count <= available_;
        return count > 0;
    }
    return true;
}

// Returns true only when a floor really changed, which is what the callers charge for. The floor
// that was replaced is added to counts unless it was 0.
bool FloorPainter::SetFloorTile(const CTilePt& tile, unsigned int floor, std::vector<int>* counts)
{
    cFixedWorld* world = GetFixedWorld();
    if (!world || !IsValidFloorPlacement(tile, floor, kAnyRoom))
        return false;
    TileWalls walls = world->GetWall(tile);
    if (walls.HasDiagonal())
    {
        unsigned int a = 0;
        unsigned int b = 0;
        DiagonalSides(walls, a, b);
        bool changed = false;
        // Both halves get the new floor, yet the tile reports a single change, so it is charged as
        // one tile.
        for (unsigned int side : {a, b})
        {
            const unsigned int old = walls.SetFloorValue(floor, side);
            changed = changed || old != floor;
            if (old != 0 && old != floor)
                Count(counts, old);
        }
        world->SetWall(tile, walls);
        // The floor layer holds only the split mark; the real floors sit in the wall record
        // written just before.
        world->SetFloor(tile, kSplitFloor);
        return changed;
    }
    // SetFloor returns the previous floor, so laying floor 7 over floor 7 reports no change and
    // costs nothing.
    const unsigned int old = world->SetFloor(tile, static_cast<unsigned char>(floor));
    if (old != 0 && old != floor)
        Count(counts, old);
    return old != floor;
}

// The room version leaves alone the half of a split tile that lies in the neighbouring room. On a
// whole tile it works like the version without a room.
bool FloorPainter::SetFloorTile(const CTilePt& tile, unsigned int floor, unsigned char room, std::vector<int>* counts)
{
    cFixedWorld* world = GetFixedWorld();
    if (!world || !IsValidFloorPlacement(tile, floor, room))
        return false;
    TileWalls walls = world->GetWall(tile);
    if (!walls.HasDiagonal())
    {
        const unsigned int old = world->SetFloor(tile, static_cast<unsigned char>(floor));
        if (old != 0 && old != floor)
            Count(counts, old);
        return old != floor;
    }
    // Only the halves that lie in the room.
    RoomManager* rooms = RoomsOf(*world, tile);
    const std::shared_ptr<TileDataSet> data = rooms ? rooms->GetTileData() : nullptr;
    const Room* inside = rooms ? rooms->GetRoom(room) : nullptr;
    if (!data || !inside)
        return false;
    const CTilePt local = data->WorldToLocal(tile);
    const bool diagonalA = walls.HasWall(kWallDiagonalA);
    unsigned int sideA = 0;
    unsigned int sideB = 0;
    // A half belongs to the room when the next tile on its side, one lower or one higher in local
    // x, lies in that room. With diagonal A and only the lower neighbour inside, sideA becomes 2
    // and sideB stays 0, which the loop skips.
    if (inside->IsTileInRoom(CTilePt(local.GetX() - 1, local.GetY(), local.GetLevel())))
        sideA = diagonalA ? 2 : 1;
    if (inside->IsTileInRoom(CTilePt(local.GetX() + 1, local.GetY(), local.GetLevel())))
        sideB = diagonalA ? 4 : 3;
    bool changed = false;
    for (unsigned int side : {sideA, sideB})
    {
        if (side == 0)
            continue;
        const unsigned int old = walls.SetFloorValue(floor, side);
        changed = changed || old != floor;
        if (old != 0 && old != floor)
            Count(counts, old);
    }
    // walls is a local copy, so returning here leaves the world as it was.
    if (!changed)
        return false;
    world->SetWall(tile, walls);
    world->SetFloor(tile, kSplitFloor);
    return true;
}

// Bare means 0 up to level 1 and kUpperStoryFloor above it, so a removal on an upper story writes
// that value instead of clearing the tile.
bool FloorPainter::RemoveFloorTile(const CTilePt& tile, std::vector<int>* counts)
{
    cFixedWorld* world = GetFixedWorld();
    const unsigned int bare = tile.GetLevel() <= 1 ? 0 : kUpperStoryFloor;
    if (!world || !IsValidFloorPlacement(tile, bare, kAnyRoom))
        return false;
    TileWalls walls = world->GetWall(tile);
    if (walls.HasDiagonal())
    {
        unsigned int a = 0;
        unsigned int b = 0;
        DiagonalSides(walls, a, b);
        bool changed = false;
        for (unsigned int side : {a, b})
        {
            const unsigned int old = walls.GetFloorValue(side);
            // Halves whose floor is not a catalogue item are passed over, so one half may be
            // stripped while the other stays.
            if (!CountsFloor(old))
                continue;
            Count(counts, old);
            walls.SetFloorValue(bare, side);
            changed = true;
        }
        if (changed)
        {
            world->SetWall(tile, walls);
            world->SetFloor(tile, kSplitFloor);
        }
        return changed;
    }
    const unsigned int old = world->GetFloor(tile);
    if (!CountsFloor(old))
        return false;
    Count(counts, old);
    world->SetFloor(tile, static_cast<unsigned char>(bare));
    return true;
}

// Callers must have prepared both snapshots, because a refusal restores the floor and wall layers
// from them. They then return before anything is charged or recorded for undo. Without tile data
// for the active lot the floors count as accepted.
bool FloorPainter::FloorsAccepted()
{
    cFixedWorld* world = GetFixedWorld();
    const std::shared_ptr<TileDataSet> tiles = world ? world->GetTileDataSetFromActiveLot() : nullptr;
    if (!tiles || GetFloorCatalog().TestCreateFloors(*tiles))
        return true;
    world->UndoFloorChanges();
    world->UndoWallChanges();
    GetInteractorHost().PlaySound("UI_OUT_OF_BOUNDS");
    return false;
}

int FloorPainter::PaintFloor()
{
    UndoRedoCommand& undo = ObjectManipulator::m_UndoRedoCommand;
    // The new snapshots replace what the old record refers to, so the record goes first; an early
    // return then leaves nothing to undo.
    undo.Erase();
    cFixedWorld* world = GetFixedWorld();
    if (!world)
        return 0;
    // A split tile keeps its halves in the wall record: it goes into the
    // snapshot with the floor layer.
    world->PrepareFloorUndoBuffer();
    world->PrepareWallUndoBuffer(nullptr);
    const unsigned int floor = static_cast<unsigned int>(params_.floorIndex) & 0xFF;
    int changed = 0;
    for (const CTilePt& tile : GetSelectedRectPoints())
        if (SetFloorTile(tile, floor, &counts_))
            ++changed;
    if (!FloorsAccepted())
        return 0;
    world->RebuildRoomsOnPlayerLot();
    undo.code = kUndoFloorLaid;
    // Only changed tiles are paid for: six at a price of 12 make 72. The same amount is kept so
    // that undo can return exactly that.
    undo.amount = changed * (params_.item ? params_.item->price : 0);
    ChargeUser(undo.amount);
    return changed;
}

int FloorPainter::PaintRoom()
{
    UndoRedoCommand& undo = ObjectManipulator::m_UndoRedoCommand;
    undo.Erase();
    cFixedWorld* world = GetFixedWorld();
    unsigned char room = 0;
    // The room number is needed beside the tiles, since SetFloorTile uses it to pick the right
    // half of split tiles along the walls.
    const std::vector<CTilePt> tiles = GetSelectedRoomPoints(&room);
    // Leaving before the snapshots are taken: an empty selection has nothing to restore.
    if (!world || tiles.empty())
        return 0;
    // A split tile keeps its halves in the wall record: it goes into the
    // snapshot with the floor layer.
    world->PrepareFloorUndoBuffer();
    world->PrepareWallUndoBuffer(nullptr);
    const unsigned int floor = static_cast<unsigned int>(params_.floorIndex) & 0xFF;
    int changed = 0;
    for (const CTilePt& tile : tiles)
        if (SetFloorTile(tile, floor, room, &counts_))
            ++changed;
    if (!FloorsAccepted())
        return 0;
    GetInteractorHost().PlaySound(floor != 0 ? "UI_PLACE_OBJECT" : "UI_GRAB");
    world->RebuildRoomsOnPlayerLot();
    undo.code = kUndoFloorLaid;
    undo.amount = changed * (params_.item ? params_.item->price : 0);
    ChargeUser(undo.amount);
    return changed;
}

void FloorPainter::HandleActionCmdInPlaceMode()
{
    if (IsInInvalidState())
    {
        GetInteractorHost().PlaySound("UI_OUT_OF_BOUNDS");
        return;
    }
    state_ |= kApplying;
    // Emptied so that the stock reported afterwards holds only what this action replaced.
    std::fill(counts_.begin(), counts_.end(), 0);
    const int changed = IsInFillState() ? PaintRoom() : PaintFloor();
    if (changed > 0)
    {
        // The list is filled before the event because the event hands stock_ to the client.
        UpdateStockChanges();
        SendSuccessEvent(changed);
    }
    // With 20 available and 6 laid, 14 remain for the next selection. The state returns to free
    // even when nothing was laid.
    available_ -= std::max(0, changed);
    state_ = 0;
}

bool FloorPainter::RemoveFloor(const std::vector<CTilePt>& tiles)
{
    UndoRedoCommand& undo = ObjectManipulator::m_UndoRedoCommand;
    cFixedWorld* world = GetFixedWorld();
    if (!world)
        return false;
    state_ |= kApplying;
    std::fill(counts_.begin(), counts_.end(), 0);
    stock_->clear();
    undo.Erase();
    // A split tile keeps its halves in the wall record: it goes into the
    // snapshot with the floor layer.
    world->PrepareFloorUndoBuffer();
    world->PrepareWallUndoBuffer(nullptr);
    for (const CTilePt& tile : tiles)
        RemoveFloorTile(tile, &counts_);
    if (!FloorsAccepted())
    {
        // After a refusal only the applying bit is dropped, so the selection stays armed and can
        // be moved or cancelled.
        state_ &= ~kApplying;
        return false;
    }
    const unsigned int floor = static_cast<unsigned int>(params_.floorIndex) & 0xFF;
    GetInteractorHost().PlaySound(floor != 0 ? "UI_PLACE_OBJECT" : "UI_GRAB");
    world->RebuildRoomsOnPlayerLot();
    int refund = 0;
    // The refund adds up each floor at its own price: three at 10 and two at 15 give 60.
    for (std::size_t i = 0; i < counts_.size(); ++i)
        if (const FloorTile* item = ItemAt(static_cast<unsigned int>(i)))
            refund += counts_[i] * item->price;
    undo.code = kUndoFloorRemoved;
    undo.amount = refund;
    // A negative charge pays money back.
    ChargeUser(-refund);
    state_ = 0;
    UpdateStockChanges();
    SendSuccessEvent(0);
    return true;
}

// Works in two presses like placing: the first sets the corner, the next removes the rectangle, or
// the room when a fill was armed.
void FloorPainter::HandleActionCmdInRemoveMode()
{
    if (IsInFreeState())
    {
        state_ = kAnchor | kRemove;
        anchor_ = snapPosition_;
        GetInteractorHost().PlaySound("UI_SELECT");
        return;
    }
    if (IsInInvalidState())
    {
        GetInteractorHost().PlaySound("UI_OUT_OF_BOUNDS");
        return;
    }
    if (IsInAnchorState())
        RemoveFloor(GetSelectedRectPoints());
    else if (IsInFillState())
        RemoveFloor(GetSelectedRoomPoints());
}

// Appends without clearing, so the list must already be empty; Update and RemoveFloor see to that.
void FloorPainter::UpdateStockChanges()
{
    for (std::size_t i = 0; i < counts_.size(); ++i)
        if (counts_[i] > 0)
            stock_->push_back({static_cast<int>(i), counts_[i]});
}

// One record serves undo and redo by flipping its code each time. After floors costing 72 were
// laid, the first press returns 72 and marks them removed; the next charges 72 and marks them laid
// again.
bool FloorPainter::OnUndoButton()
{
    UndoRedoCommand& record = ObjectManipulator::m_UndoRedoCommand;
    if (record.code == UndoRedoCommand::kNone)
        return false;
    // Copied before the erase, since the code and amount are still needed below.
    const UndoRedoCommand old = record;
    record.Erase();
    cFixedWorld* world = GetFixedWorld();
    // A record with any other code has been erased by now and nothing is changed in the world.
    if (!world || (old.code != kUndoFloorLaid && old.code != kUndoFloorRemoved))
        return false;
    record.amount = old.amount;
    world->UndoFloorChanges();
    world->UndoWallChanges();
    // Rooms are worked out from the tiles, so they are rebuilt only after both layers are back.
    world->RebuildRoomsOnPlayerLot();
    if (old.code == kUndoFloorLaid)
    {
        record.code = kUndoFloorRemoved;
        ChargeUser(-old.amount);
    }
    else
    {
        record.code = kUndoFloorLaid;
        ChargeUser(old.amount);
        GetInteractorHost().PlaySound("UI_PLACE_FLOOR");
    }
    GetInteractorHost().PlaySound("UI_CANCEL");
    return true;
}

// Sent from each Update, so the client sees the count follow the cursor even before anything is
// applied.
void FloorPainter::SendBuildItemCountChangeEvent(int count)
{
    CallbackData data;
    data.removeMode = IsInRemoveMode();
    data.armed = IsArmed();
    data.count = count;
    data.stockList = stock_;
    Notify(kNotifyItemCountChanged, data);
}

void FloorPainter::SendSuccessEvent(int count)
{
    CallbackData data;
    data.removeMode = IsInRemoveMode();
    data.count = count;
    data.stockList = stock_;
    Notify(kNotifySuccess, data);
}

void FloorPainter::SwapTools()
{
    CallbackData data;
    data.removeMode = IsInRemoveMode();
    data.stockList = stock_;
    Notify(kNotifySwapRequested, data);
    GetInteractorHost().PlaySound("UI_BROWSE");
}

void FloorPainter::Notify(int state, CallbackData& data)
{
    // Filled in here so that each notice carries the current item. It points at the tool's own
    // member, so it is good only as long as the tool lives.
    data.item = &params_.item;
    if (params_.callback)
        NotifyClient(static_cast<ClientNotificationState>(state), data, params_);
}

void InstallFloorPainter()
{
    InteractorManager::SetCreator(kFloorPainter, [] { return static_cast<Interactor*>(new FloorPainter()); });
}

} // namespace InteractorModule
