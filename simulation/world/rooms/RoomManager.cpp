/*
 * Divides a lot's tile grid into rooms by flood fill and keeps the resulting Room objects, the two
 * halves of diagonal tiles and the lighting groups. ComputeRooms hands the manager to
 * TileDataSet::ComputeLayersData, which empties the old state, fills region by region and calls
 * back for room creation, diagonal halves and group merges. The room layer serves as both the
 * result and the fill's working memory: low values are room ids, high ones are markers. A tile
 * marked as diagonal has its entry in mDiagonals, so the two must change together. The intensity
 * setters at the end act on the installed player-lot manager instead of on an instance.
 */
#include "simulation/world/rooms/RoomManager.h"

#include "simulation/base/tree/Commander.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/grid/TileDataSet.h"

RoomManager* RoomManager::sRoomMgr = nullptr;

namespace
{
RoomPersonServices gDefaultPeople;
// Not owned: whatever SetRoomPersonServices installs must outlive its use here, or be replaced
// first.
RoomPersonServices* gPeople = &gDefaultPeople;

// The numeric order matters: the fill tests "below kDiagonalMarker" for a finished room and "below
// kClaimedPlusX" to skip seeds. The three claimed values mark tiles pushed by the running fill but
// not yet popped, either whole or by the half that touches the +x or the -x edge.
constexpr unsigned char kDiagonalMarker = 251;
constexpr unsigned char kClaimedWhole = 252;
constexpr unsigned char kClaimedPlusX = 253;
constexpr unsigned char kClaimedMinusX = 254;
constexpr unsigned char kUnvisited = 255;
// Must agree with VALIDROOMID, since GetRoom returns null for anything above it.
constexpr unsigned char kHighestRoomId = 250;
// Rooms are detected when this event goes out.
constexpr short kRoomsDetectedEvent = 139;

// The four steps of the fill: -y, +y, -x, +x.
constexpr int kStepX[4] = {0, 0, -1, 1};
constexpr int kStepY[4] = {-1, 1, 0, 0};
// The neighbour's edge that faces the tile a step leaves.
constexpr unsigned char kBlockingBit[4] = {kWallSouth, kWallNorth, kWallEast, kWallWest};

unsigned int Bit(int direction)
{
    return 1u << direction;
}

// The half of a diagonal tile entered by a step in the direction.
Room::Sides EnteredSide(const TileWallStorage& walls, int direction)
{
    if (walls.bytes[0] & kWallDiagonalA)
        return direction == 0 || direction == 2 ? Room::kSide2 : Room::kSide4;
    return direction == 0 || direction == 3 ? Room::kSide1 : Room::kSide3;
}

// The steps a half of a diagonal tile may leave through: the two edges it
// touches.
unsigned int StepsOfSide(Room::Sides side)
{
    switch (side)
    {
    case Room::kSide1:
        return 0xF & ~(Bit(0) | Bit(3));
    case Room::kSide3:
        return 0xF & ~(Bit(1) | Bit(2));
    case Room::kSide4:
        return 0xF & ~(Bit(1) | Bit(3));
    case Room::kSide2:
        return 0xF & ~(Bit(0) | Bit(2));
    default:
        return 0xF;
    }
}
} // namespace

RoomPersonServices::~RoomPersonServices() = default;

RoomPersonServices& GetRoomPersonServices()
{
    return *gPeople;
}

void SetRoomPersonServices(RoomPersonServices* services)
{
    gPeople = services ? services : &gDefaultPeople;
}

// Room detection: a fill from every unvisited tile, level by level, with an
// explicit stack. A diagonal tile is entered a half at a time; each half
// joins only the neighbours across the two edges it touches.
void TileDataSet::ComputeLayersData(RoomManager& manager)
{
    const int width = mXSize;
    const int height = mYSize;
    std::vector<CTilePt> stack;
    std::vector<CTilePt> region;
    stack.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    region.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));

    // ResetRooms also empties the diagonal map, which has to happen before the room layer is
    // cleared: a leftover entry would make ProcessDegenerateTile take the first half found in this
    // run for a second one.
    manager.ClearRoomPartitions();
    manager.ResetRooms();
    mRoom.Clear(kUnvisited);
    mFlag.AndAll(0xF9);

    // Counts on across levels. If level 1 yields ids 0, 1 and 2, the outside of level 2 uses 0
    // again and its first room becomes 3.
    int nextId = 0;
    for (int level = 1; level <= mLevels; ++level)
    {
        // Levels are counted from 1 in tile points and from 0 in the layers.
        const int li = level - 1;
        auto room = [&](const CTilePt& t) -> unsigned char& { return mRoom.At(t.GetX(), t.GetY(), li); };
        auto flags = [&](const CTilePt& t) -> unsigned char& { return mFlag.At(t.GetX(), t.GetY(), li); };
        auto walls = [&](const CTilePt& t) -> const TileWallStorage& { return mWall.At(t.GetX(), t.GetY(), li); };

        stack.clear();
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                if (x == 0 || y == 0 || x == width - 1 || y == height - 1)
                    mFlag.At(x, y, li) &= static_cast<unsigned char>(~kFlagBuildable);

        // The scan starts at tile (0, 0), so the first region of each level is the one grown from
        // that corner and gets id 0.
        bool first = true;
        for (int sx = 0; sx < width; ++sx)
            for (int sy = 0; sy < height; ++sy)
            {
                const CTilePt seed(sx, sy, level);
                const unsigned char seedValue = room(seed);
                // Skips tiles of finished rooms. A diagonal tile passes, because its second half
                // may still be without a room.
                if (seedValue < kClaimedPlusX && seedValue != kDiagonalMarker)
                    continue;
                // Ids stop at the last one that is not a marker: a lot that
                // would need more rooms puts the rest in the last room.
                const unsigned char id =
                    first ? 0 : static_cast<unsigned char>(nextId < kHighestRoomId ? nextId : kHighestRoomId);
                region.clear();
                if (seedValue == kDiagonalMarker)
                {
                    unsigned char room1 = 0, room2 = 0;
                    Room::Sides side1 = Room::kNoSide, side2 = Room::kNoSide;
                    manager.ResolveDiagonal(seed, &room1, &room2, &side1, &side2);
                    if (room2 != kUnvisited)
                        continue;
                    // The diagonal itself is a fence, so the room on the first half shares its
                    // light with the region about to be filled. That region's Room need not exist
                    // yet; its group is set to the same id after the fill.
                    if (walls(seed).HasDiagonalFence())
                        manager.ChangeLightingGroup(room1, id);
                }
                stack.push_back(seed);

                while (!stack.empty())
                {
                    const CTilePt t = stack.back();
                    stack.pop_back();
                    const unsigned char v = room(t);
                    const TileWallStorage& here = walls(t);
                    const bool diagonalA = (here.bytes[0] & kWallDiagonalA) != 0;
                    const bool diagonalB = (here.bytes[0] & kWallDiagonalB) != 0;
                    unsigned int steps = 0xF;
                    Room::Sides half = Room::kNoSide;

                    // A tile can be on the stack more than once, for example as a half and then as
                    // a whole. The later pop finds the id already written and stops here.
                    if (v == id)
                        continue;
                    // This branch alone sets the flags, so a tile filled a half at a time gets
                    // neither of them here. Outside tiles above the first level lose the buildable
                    // flag again.
                    if (v == kClaimedWhole)
                    {
                        room(t) = id;
                        flags(t) |= kFlagBuildable;
                        if (id == 0)
                        {
                            flags(t) |= kFlagOutdoors;
                            if (level > 1)
                                flags(t) &= static_cast<unsigned char>(~kFlagBuildable);
                        }
                    }
                    else if (v == kUnvisited)
                    {
                        if (diagonalA)
                        {
                            steps &= ~(Bit(1) | Bit(3));
                            room(t) = kClaimedMinusX;
                        }
                        else if (diagonalB)
                        {
                            steps &= ~(Bit(1) | Bit(2));
                            room(t) = kClaimedPlusX;
                        }
                        else
                            room(t) = kClaimedWhole;
                        stack.push_back(t);
                        region.push_back(t);
                    }
                    else if (v == kClaimedMinusX)
                    {
                        if (diagonalA)
                        {
                            steps &= ~(Bit(1) | Bit(3));
                            half = Room::kSide4;
                        }
                        else if (diagonalB)
                        {
                            steps &= ~(Bit(0) | Bit(3));
                            half = Room::kSide1;
                        }
                    }
                    else if (v == kClaimedPlusX)
                    {
                        if (diagonalA)
                        {
                            steps &= ~(Bit(0) | Bit(2));
                            half = Room::kSide2;
                        }
                        else
                        {
                            steps &= ~(Bit(1) | Bit(2));
                            half = Room::kSide3;
                        }
                    }
                    else if (v == kDiagonalMarker)
                    {
                        unsigned char room1 = 0, room2 = 0;
                        Room::Sides side1 = Room::kNoSide, side2 = Room::kNoSide;
                        manager.ResolveDiagonal(t, &room1, &room2, &side1, &side2);
                        // The marker stays in the layer while the second half waits on the stack,
                        // so two neighbours may both push the tile. The first pop assigns the half
                        // and the second ends here.
                        if (room2 == id)
                            continue;
                        if (room2 == kUnvisited)
                            region.push_back(t);
                        steps &= StepsOfSide(side2);
                        half = side2;
                    }

                    // The layer gets the plain id when this room now holds both halves, and the
                    // diagonal marker otherwise.
                    if (half != Room::kNoSide)
                        room(t) = manager.ProcessDegenerateTile(t, id, half) ? kDiagonalMarker : id;

                    for (int d = 0; d < 4; ++d)
                    {
                        if (!(steps & Bit(d)))
                            continue;
                        const CTilePt n(t.GetX() + kStepX[d], t.GetY() + kStepY[d], level);
                        if (OutOfBounds(n))
                            continue;
                        unsigned char c = room(n);
                        if (c == id || c == kClaimedWhole)
                            continue;
                        const TileWallStorage& there = walls(n);
                        // Each tile stores the styles of its -y edge in bytes[3] and its -x edge
                        // in bytes[2]. Stepping +x from (4,7) to (5,7) reads bytes[2] of (5,7),
                        // the neighbour; stepping back reads the same byte, then as the current
                        // tile's.
                        if (there.bytes[0] & kBlockingBit[d])
                        {
                            // The tile that owns the edge keeps its style.
                            const unsigned char style = d == 0   ? here.bytes[3]
                                                        : d == 1 ? there.bytes[3]
                                                        : d == 2 ? here.bytes[2]
                                                                 : there.bytes[2];
                            // A fence stops the fill but lets light through, so the groups merge.
                            // If the neighbour has no room yet nothing is done now; the fill that
                            // later reaches it meets this fence from the other side.
                            if (IsFenceStyle(style) && c < kDiagonalMarker)
                                manager.ChangeLightingGroup(c, id);
                            continue;
                        }
                        // A tile already in another room is never entered.
                        // Only walls whose two sides disagree (damaged
                        // data) lead there, and two finished rooms would
                        // then hand their tiles back and forth for ever.
                        if (c < kDiagonalMarker)
                            continue;
                        if (!there.HasDiagonal())
                            c = kClaimedWhole;
                        else
                        {
                            const Room::Sides entered = EnteredSide(there, d);
                            const bool plusXHalf = entered == Room::kSide2 || entered == Room::kSide3;
                            if (c == kUnvisited)
                                c = plusXHalf ? kClaimedPlusX : kClaimedMinusX;
                            else if (c == kClaimedMinusX)
                            {
                                if (!plusXHalf)
                                    continue;
                                c = kClaimedWhole;
                            }
                            else if (c == kClaimedPlusX)
                            {
                                if (plusXHalf)
                                    continue;
                                c = kClaimedWhole;
                            }
                            else if (c == kDiagonalMarker)
                            {
                                unsigned char room1 = 0, room2 = 0;
                                Room::Sides side1 = Room::kNoSide, side2 = Room::kNoSide;
                                manager.ResolveDiagonal(n, &room1, &room2, &side1, &side2);
                                // The first half of a recorded tile has its room already, so only
                                // the second can still be free. A fence along the diagonal joins
                                // the light of the other half's room even when the entered half is
                                // taken.
                                const bool firstEntered = side1 == entered;
                                const unsigned char enteredRoom = firstEntered ? room1 : room2;
                                const unsigned char otherRoom = firstEntered ? room2 : room1;
                                if (otherRoom != id && otherRoom != kUnvisited && there.HasDiagonalFence())
                                    manager.ChangeLightingGroup(otherRoom, id);
                                if (enteredRoom != kUnvisited)
                                    continue;
                            }
                        }
                        stack.push_back(n);
                        room(n) = c;
                        // The list can name a tile twice: a diagonal tile entered through both
                        // halves is added once for each entry.
                        region.push_back(n);
                    }
                }

                if (region.empty())
                    continue;
                Room* target = nullptr;
                // Above level 1 the outside extends the existing room 0 and uses up no id.
                if (!first || level == 1)
                {
                    target = manager.GetNewRoom(id);
                    ++nextId;
                }
                else
                    target = manager.GetNewRoom(0);
                target->AbsorbNewRoomList(region);
                target->SetLightingGroup(id);
                first = false;
            }

        // A fence may have moved room 0 into another group. If room 3 is fenced off from the
        // outside, both are in group 3, and this renames that group to 0. Without it, the next
        // level's SetLightingGroup(0) would part room 0 from the rooms it shares light with.
        manager.ChangeLightingGroup(0, 0);
        UpdateRoomStyles(&manager);
    }

    // The order counts: rooms are marked dirty, then their data is updated, and the event goes out
    // last, when detection is complete.
    manager.AllRoomsLightingChanged();
    manager.UpdateRoomsData();
    GlobalDispatch(kRoomsDetectedEvent, 0);
}

void TileDataSet::ResetLayers(RoomManager& manager)
{
    ClearFloorsAndWalls();
    ComputeLayersData(manager);
}

void TileDataSet::UpdateRoomStyles(RoomManager* manager)
{
    UpdateRoomStyles();
    if (manager)
        manager->ResetRoomStyles();
}

RoomManager::~RoomManager()
{
    // Another lot's manager may have been installed in the meantime, and that one must stay.
    if (sRoomMgr == this)
        sRoomMgr = nullptr;
}

void RoomManager::ComputeRooms()
{
    // The shared pointer keeps the tile data alive until the detection has finished.
    if (const auto data = GetTileData())
        data->ComputeLayersData(*this);
}

std::shared_ptr<TileDataSet> RoomManager::GetTileData() const
{
    return mLot ? mLot->GetTileDataSet() : nullptr;
}

// Returns the existing room when the id is taken, which is how the outside spans levels and how
// regions past the last id share one room. The manager owns the result.
Room* RoomManager::GetNewRoom(unsigned char id)
{
    auto& slot = mRooms[id];
    if (!slot)
        slot = std::make_unique<Room>(id, this);
    slot->SetUsed(1);
    return slot.get();
}

Room* RoomManager::GetRoom(unsigned char id) const
{
    // Layer markers give null, so a raw layer value can be passed in without a check.
    if (!VALIDROOMID(id))
        return nullptr;
    const auto found = mRooms.find(id);
    return found == mRooms.end() ? nullptr : found->second.get();
}

// For a tile without an entry both rooms read 0, not 255, so only the return value tells this from
// a tile whose halves are both outside. A second room of 255 means that half is still unassigned.
bool RoomManager::ResolveDiagonal(const CTilePt& tile, unsigned char* room1, unsigned char* room2, Room::Sides* side1,
                                  Room::Sides* side2) const
{
    const auto found = mDiagonals.find(tile);
    if (found == mDiagonals.end())
    {
        *room1 = *room2 = 0;
        *side1 = *side2 = Room::kNoSide;
        return false;
    }
    *room1 = found->second.first.room;
    *side1 = found->second.first.side;
    *room2 = found->second.second.room;
    *side2 = found->second.second.side;
    return true;
}

// Treats a tile with just one assigned half like a whole one: both pointers name the same room and
// both sides are kNoSide. Either pointer may be null, for instance when the tile is out of bounds
// or there is no tile data.
bool RoomManager::ResolveDiagonal(const CTilePt& tile, Room** room1, Room** room2, Room::Sides* side1,
                                  Room::Sides* side2) const
{
    const auto found = mDiagonals.find(tile);
    if (found == mDiagonals.end())
    {
        const auto data = GetTileData();
        Room* whole = nullptr;
        if (data && !data->OutOfBounds(tile))
            whole = GetRoom(data->GetRoomLayer().GetValue(tile));
        *room1 = *room2 = whole;
        *side1 = *side2 = Room::kNoSide;
        return false;
    }
    const DiagonalNode& a = found->second.first;
    const DiagonalNode& b = found->second.second;
    *room1 = GetRoom(a.room);
    *side1 = a.side;
    if (VALIDROOMID(b.room))
    {
        *room2 = GetRoom(b.room);
        *side2 = b.side;
    }
    else
    {
        *room2 = *room1;
        *side1 = *side2 = Room::kNoSide;
    }
    return true;
}

// Records that a room reached one half of a diagonal tile, and returns whether the tile stays
// split. Say room 0 takes side 1: the entry becomes {0, side 1} and {255, the opposite side}. If
// room 4 then takes the other half, the second node becomes {4, side 3} and the tile stays split.
// If room 0 takes it instead, the entry is erased and the caller writes 0 into the layer.
bool RoomManager::ProcessDegenerateTile(const CTilePt& tile, unsigned char room, Room::Sides side)
{
    const auto found = mDiagonals.find(tile);
    if (found == mDiagonals.end())
    {
        mDiagonals.emplace(tile, std::make_pair(DiagonalNode{room, side}, DiagonalNode{255, Room::OppositeSide(side)}));
        return true;
    }
    if (found->second.first.room == room)
    {
        // One room reached both halves: the tile is whole again.
        mDiagonals.erase(found);
        return false;
    }
    found->second.second = DiagonalNode{room, side};
    return true;
}

void RoomManager::ChangeLightingGroup(unsigned char from, unsigned char to)
{
    const Room* source = GetRoom(from);
    if (!source)
        return;
    // The group is read once before the loop, because the loop rewrites the source room's own
    // group too. With rooms 1 and 2 in group 2, a call from 1 to 5 moves both to group 5.
    const unsigned char group = source->GetLightingGroup();
    for (auto& entry : mRooms)
        if (entry.second->GetLightingGroup() == group)
            entry.second->SetLightingGroup(to);
}

void RoomManager::RoomScoreChanged(int id)
{
    // Only the low byte of the id counts, and markers or ids without a room change nothing.
    if (Room* room = GetRoom(static_cast<unsigned char>(id & 0xFF)))
    {
        room->SetDirty(true);
        mRoomsChanged = true;
    }
}

void RoomManager::AllRoomsLightingChanged()
{
    for (auto& entry : mRooms)
        if (entry.second->GetUsed())
            entry.second->SetDirty(true);
    mRoomsChanged = true;
}

bool RoomManager::IsRoomConnectedToPortal(unsigned char id) const
{
    // The outside counts as connected even when no room 0 exists.
    if (id == 0)
        return true;
    const Room* room = GetRoom(id);
    return room && room->GetUsed() && room->IsConnectedWithPortal();
}

// Destroys the Room objects, so a Room pointer obtained before a detection must be fetched again
// afterwards.
void RoomManager::ResetRooms()
{
    for (auto& entry : mRooms)
        if (entry.second->GetUsed())
        {
            entry.second->ClearRoomData();
            entry.second->ClearData();
        }
    mRooms.clear();
    mDiagonals.clear();
}

void RoomManager::ResetRoomManager()
{
    if (!mRooms.empty())
        mRooms.clear();
}

void RoomManager::ClearRoomPartitions()
{
    for (auto& entry : mRooms)
        entry.second->ClearPartition();
}

void RoomManager::ResetRoomStyles()
{
    for (auto& entry : mRooms)
        entry.second->SetStyles(entry.second->IsOutside() ? 0u : 4u);
}

// Leaves out the outside and returns 0 when there are no indoor rooms; GetRoomCount below includes
// the outside.
int RoomManager::GetMaxRoomId() const
{
    int highest = 0;
    for (const auto& entry : mRooms)
        if (entry.second->GetUsed() && !entry.second->IsOutside() && entry.first > highest)
            highest = entry.first;
    return highest;
}

int RoomManager::GetRoomCount() const
{
    int count = 0;
    for (const auto& entry : mRooms)
        if (entry.second->GetUsed())
            ++count;
    return count;
}

namespace
{
// Runs apply on the used room with this id, or on every used room except it. With allOthers set,
// id 0 selects all rooms but the outside, and an id no room has, such as -1, selects them all.
// Nothing happens while no player lot is installed.
template <typename Apply>
void ForSelectedRooms(int id, bool allOthers, Apply apply)
{
    RoomManager* manager = RoomManager::GetRoomManager();
    if (!manager)
        return;
    for (const auto& entry : manager->GetRooms())
    {
        Room& room = *entry.second;
        if (!room.GetUsed())
            continue;
        if (allOthers ? room.GetID() != id : room.GetID() == id)
            apply(room);
    }
}
} // namespace

void RoomManager::SetRoomIntensityScale(int id, bool allOthers, float scale)
{
    ForSelectedRooms(id, allOthers, [scale](Room& room) { room.SetRoomIntensityScale(EVec3(scale, scale, scale)); });
}

void RoomManager::SetRoomIntensityColorScale(int id, bool allOthers, int component, float value)
{
    // Components 0, 1 and 2 are x, y and z; any other would fall through to z in the choice below.
    if (component < 0 || component > 2)
        return;
    ForSelectedRooms(id, allOthers, [component, value](Room& room) {
        // Works on a copy and writes it back through the setter, which keeps the other two
        // components and raises the room's intensity dirty flag.
        EVec3 scale = room.GetRoomIntensityScale();
        (component == 0 ? scale.x : component == 1 ? scale.y : scale.z) = value;
        room.SetRoomIntensityScale(scale);
    });
}
