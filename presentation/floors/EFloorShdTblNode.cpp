/*
 * Turns a lot's tile layers into floor strips filed by pattern number, and turns single strips
 * into vertex blocks that can be drawn. BuildTable patches the floor set through InitTable, then
 * walks each row, files finished runs in the static table and adds rooms to the light grid's
 * corners on the way. A caller asks GetShader which patterns have strips, takes them from the node
 * and passes them to BuildStrip. EmptyTable must run before the next BuildTable, which appends to
 * the node lists without clearing them.
 */
#include "presentation/floors/EFloorShdTblNode.h"

#include "engine/formats/graphics/ERShader.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/text/Printf.h"
#include "level/lights/ELightGrid.h"
#include "presentation/floors/FloorServices.h"
#include "presentation/floors/FloorSet.h"
#include "render/context/ERC.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/grid/TileDataSet.h"

#include <bitset>
#include <cstdlib>
#include <cstring>
#include <memory>

EFloorShdTblNode EFloorShdTblNode::_eFloorOrderTable[kNodes];
int EFloorShdTblNode::_m_nStrips = 0;
bool EFloorShdTblNode::m_bTableInited = false;
unsigned int EFloorShdTblNode::m_grassShaderId = 0;

namespace
{

constexpr unsigned int kRowsClearedByInit[] = {0, 197};

// One bit for each pattern number. Numbers must stay below 256, because test and set throw beyond
// that.
std::bitset<256> gReportedPatterns;

// The pattern a tile draws with, after the grass rule. A pattern the floor
// set has no row for comes from the saved lot: it draws nothing, and is
// reported once a run, instead of indexing past the set.
unsigned int FloorPattern(unsigned int pattern, unsigned int room, const std::vector<FloorTile>* set)
{
    if (pattern == EFloorShdTblNode::kNoFloor)
        return pattern;
    // A missing set counts as zero rows, so every pattern but kNoFloor then ends as no floor.
    if (!set || pattern >= set->size())
    {
        if (!gReportedPatterns.test(pattern))
        {
            gReportedPatterns.set(pattern);
            Printf("EFloorShdTblNode: floor pattern %u is outside the floor set of %u rows; the tile has no floor\n",
                   pattern, set ? static_cast<unsigned int>(set->size()) : 0u);
        }
        return EFloorShdTblNode::kNoFloor;
    }
    // Any row of the grass type becomes pattern 0 inside a room and nothing in room 0. With row 0
    // of that type, a tile of pattern 0 stays 0 in room 5 but turns into 255 in room 0.
    if ((*set)[pattern].type == FloorTile::kGrassType)
        return room != 0 ? 0 : EFloorShdTblNode::kNoFloor;
    return pattern;
}

// Room data is used only when these tiles are the active lot's own set, compared by address. For
// other tiles the answer is null, and BuildTable picks the sides of a diagonal from the wall's
// direction alone.
RoomManager* RoomsOf(const TileDataSet& tiles)
{
    LogicalLot* lot = GetFloorServices().GetActiveLot();
    if (lot && lot->GetTileDataSet().get() == &tiles)
        return lot->GetRoomManager();
    return nullptr;
}

// Corners run round the tile: 0 is (row, column), 1 is (row + 1, column), 2 is (row + 1, column +
// 1) and 3 is (row, column + 1). BuildTable chooses the three corners of a half tile by these
// numbers, so the order is fixed.
void AddCorner(ELightGrid* grid, int row, int column, int corner, unsigned int room)
{
    static constexpr int kDx[4] = {0, 1, 1, 0};
    static constexpr int kDy[4] = {0, 0, 1, 1};
    if (grid)
        grid->AddRoomToVertex(row + kDx[corner], column + kDy[corner], static_cast<int>(room));
}

// The walk orders a diagonal's halves and picks the strips' end flags in
// the sides ConvertRoomSideToWallSide gives, which name the halves of
// segment 16 the other way round from the wall layer (its side 4 is the
// -x-y half, as the room manager's side 4 is). The floor code of a half is
// therefore read through the same (self-inverse) conversion, so that each
// room gets the floor of its own half.
unsigned int HalfFloor(const TileWalls& walls, short side)
{
    const unsigned int layerSide = EFloorShdTblNode::ConvertRoomSideToWallSide(static_cast<Room::Sides>(side));
    return walls.GetFloorValue(layerSide);
}

// The run being gathered along one row. While pattern is kNoFloor no strip is open, though room is
// still kept up to date. startFlag holds the half bit when the run began inside a diagonal tile.
struct RunningStrip
{
    unsigned int pattern = EFloorShdTblNode::kNoFloor;
    unsigned int room = 0;
    unsigned int start = 0;
    unsigned int startFlag = 0;
};

unsigned int RoundUp32(unsigned int bytes)
{
    // For example 33 bytes give 64, and 64 stay 64.
    return (bytes + 31u) & ~31u;
}

} // namespace

EFloorShdTblNode::~EFloorShdTblNode()
{
    // The table outlives the shader manager at exit; a held shader was let
    // go by the build that took it.
    m_shader = nullptr;
}

void EFloorShdTblNode::CleanUp()
{
    m_strips.clear();
    if (m_shader)
    {
        m_shader->DelRef();
        m_shader = nullptr;
    }
}

void EFloorShdTblNode::InitTable()
{
    // EmptyTable clears this flag, so the first build after it patches the floor set again. The
    // flag is set even when there is no set to patch.
    if (m_bTableInited)
        return;
    m_bTableInited = true;
    m_grassShaderId = EResourceManager::CalcId("EMPTY", true);
    std::vector<FloorTile>* set = GetFloorServices().GetFloorSet();
    if (!set || set->empty())
        return;
    (*set)[0].shaderId = m_grassShaderId;
    (*set)[0].type = FloorTile::kGrassType;
    for (unsigned int row : kRowsClearedByInit)
        if (row < set->size())
            (*set)[row].lead = 0;
}

void EFloorShdTblNode::AddStripToTable(int index, const EFloorStripInfo& strip)
{
    // Valid indices are 0 to 254, so kNoFloor (255) can never be filed. The counter follows only
    // successful filings and is not lowered when a caller later erases strips from a node.
    if (index < 0 || index >= kNodes)
        return;
    _eFloorOrderTable[index].m_strips.push_back(strip);
    ++_m_nStrips;
}

// Swaps sides 2 and 4 and keeps 1 and 3. Zero stands for no known side, which BuildTable takes as
// the sign to use a default.
unsigned int EFloorShdTblNode::ConvertRoomSideToWallSide(Room::Sides side)
{
    switch (side)
    {
    case Room::kSide1:
        return 1;
    case Room::kSide2:
        return 4;
    case Room::kSide3:
        return 3;
    case Room::kSide4:
        return 2;
    default:
        return 0;
    }
}

void EFloorShdTblNode::BuildTable(const TileDataSet& tiles)
{
    InitTable();
    // Only the counter starts over here. Strips still lying in the nodes would stay and be filed a
    // second time.
    _m_nStrips = 0;
    FloorServices& services = GetFloorServices();
    const std::vector<FloorTile>* set = services.GetFloorSet();
    ELightGrid* grid = services.GetLightGrid();
    RoomManager* rooms = RoomsOf(tiles);
    const int rows = tiles.GetXSize();
    const int columns = tiles.GetYSize();

    for (int level = 1; level <= tiles.GetLevels(); ++level)
    {
        for (int row = 0; row < rows; ++row)
        {
            RunningStrip run;
            // The run takes the room of the first tile at once, because a diagonal in column 0
            // gives run.room to the light grid before any strip is open.
            run.room = tiles.GetRoomLayer().GetValue(CTilePt(row, 0, level));
            // Closes the run at lastColumn, which may already carry a half bit. It reads run by
            // reference, so it has to be called before run is overwritten.
            auto file = [&](unsigned int lastColumn) {
                if (run.pattern == kNoFloor)
                    return;
                EFloorStripInfo strip;
                strip.level = static_cast<std::uint8_t>(level);
                strip.roomId = static_cast<std::uint8_t>(run.room);
                strip.row = static_cast<std::uint16_t>(row);
                // The half bits take the top two of 16 bits, which leaves columns up to 16383.
                strip.firstColumn = static_cast<std::uint16_t>(run.start | run.startFlag);
                strip.lastColumn = static_cast<std::uint16_t>(lastColumn);
                AddStripToTable(static_cast<int>(run.pattern), strip);
            };

            for (int column = 0; column < columns; ++column)
            {
                const CTilePt local(row, column, level);
                const unsigned int room = tiles.GetRoomLayer().GetValue(local);
                const TileWalls walls = tiles.GetWallLayer().GetWallTile(local);
                if (!walls.HasDiagonal())
                {
                    unsigned int pattern = tiles.GetFloorLayer().GetValue(local);
                    // The object check wants world tiles, while the layers are read with local
                    // ones. An opening removes only the floor; the corners below still get the
                    // room.
                    if (CheckForObjectsInFloor(tiles.LocalToWorld(local)))
                        pattern = kNoFloor;
                    pattern = FloorPattern(pattern, room, set);
                    for (int corner = 0; corner < 4; ++corner)
                        AddCorner(grid, row, column, corner, room);
                    if (pattern != run.pattern || room != run.room)
                    {
                        // In column 0 the run is still kNoFloor, so file returns before the
                        // wrapped value of column - 1 is used. Later on, columns 0 to 4 of pattern
                        // 7 in room 2 followed by pattern 7 in room 3 file 0 to 4 and start a new
                        // run at 5.
                        file(static_cast<unsigned int>(column - 1));
                        run = {pattern, room, static_cast<unsigned int>(column), 0};
                    }
                    continue;
                }

                // A diagonal: the first half continues the running strip,
                // the second starts the next one.
                unsigned char room1 = 0;
                unsigned char room2 = 0;
                Room::Sides side1 = Room::kNoSide;
                Room::Sides side2 = Room::kNoSide;
                // Without room data both halves stay in room 0 with no side, and the defaults
                // below apply.
                if (rooms)
                    rooms->ResolveDiagonal(local, &room1, &room2, &side1, &side2);
                const bool hasB = walls.HasWall(kWallDiagonalB);
                EFloorDiagonalData first{static_cast<short>(row), static_cast<short>(column), room1,
                                         static_cast<short>(ConvertRoomSideToWallSide(side1)), 0};
                EFloorDiagonalData second{static_cast<short>(row), static_cast<short>(column), room2,
                                          static_cast<short>(ConvertRoomSideToWallSide(side2)), 0};
                if (first.wallSide == 0)
                    first.wallSide = hasB ? 1 : 2;
                if (second.wallSide == 0)
                    second.wallSide = hasB ? 3 : 4;
                // After this, first is the half that touches the tile's low-column edge, which the
                // walk meets first. With the defaults, a B diagonal starts as sides 1 and 3 and is
                // swapped to 3 and 1, while the other diagonal stays 2 and 4. The whole struct is
                // swapped so that each room keeps its side.
                if (first.wallSide == 1 || first.wallSide == 4)
                    std::swap(first, second);
                first.floorValue = static_cast<int>(FloorPattern(HalfFloor(walls, first.wallSide), first.roomId, set));
                second.floorValue =
                    static_cast<int>(FloorPattern(HalfFloor(walls, second.wallSide), second.roomId, set));

                // A second half on side 4 covers corners 1, 2 and 3 and leaves 0, 1 and 3 to the
                // running room. On side 1 it covers 0, 2 and 3 and leaves 0, 1 and 2. The two
                // corners on the diagonal get both rooms.
                const bool secondHigh = second.wallSide >= 3;
                AddCorner(grid, row, column, 0, run.room);
                AddCorner(grid, row, column, 1, run.room);
                AddCorner(grid, row, column, secondHigh ? 3 : 2, run.room);
                AddCorner(grid, row, column, secondHigh ? 1 : 0, second.roomId);
                AddCorner(grid, row, column, 2, second.roomId);
                AddCorner(grid, row, column, 3, second.roomId);

                const unsigned int pattern = static_cast<unsigned int>(second.floorValue);
                // When the second half matches the run, the strip simply goes on across the whole
                // tile.
                if (pattern != run.pattern || second.roomId != run.room)
                {
                    // The old strip ends on one half and the new one starts on the other. With the
                    // second half on side 4 in column 6, the old strip ends at 0x4006 and the new
                    // one starts at 0x8006.
                    const unsigned int endFlag = secondHigh ? EFloorStripInfo::kHalfA : EFloorStripInfo::kHalfB;
                    file(static_cast<unsigned int>(column) | endFlag);
                    run = {pattern, second.roomId, static_cast<unsigned int>(column),
                           EFloorStripInfo::kHalfMask & ~endFlag};
                }
            }
            // Each row closes its own run, so a strip never crosses into another row.
            file(static_cast<unsigned int>(columns - 1));
        }
    }
}

// The node keeps the reference, so a caller that holds the shader beyond EmptyTable must add its
// own. Callers that erase strips as they use them get null once the node has run dry.
ERShader* EFloorShdTblNode::GetShader(int index)
{
    if (index < 0 || index >= kNodes)
        return nullptr;
    EFloorShdTblNode& node = _eFloorOrderTable[index];
    if (node.m_strips.empty())
    {
        if (node.m_shader)
        {
            node.m_shader->DelRef();
            node.m_shader = nullptr;
        }
        return nullptr;
    }
    // A null result is not remembered; the next call tries again while strips remain.
    if (!node.m_shader)
    {
        const std::vector<FloorTile>* set = GetFloorServices().GetFloorSet();
        if (set && static_cast<std::size_t>(index) < set->size())
            node.m_shader = static_cast<ERShader*>(_shaderman.AddRef((*set)[static_cast<std::size_t>(index)].shaderId));
    }
    return node.m_shader;
}

void EFloorShdTblNode::EmptyTable()
{
    m_bTableInited = false;
    for (EFloorShdTblNode& node : _eFloorOrderTable)
        node.CleanUp();
}

// Counts runs without filing them or touching the light grid. Diagonal tiles are read from the
// floor layer like whole ones, so the count can differ from what BuildTable files.
bool EFloorShdTblNode::PreviewTable(const TileDataSet& tiles)
{
    const std::vector<FloorTile>* set = GetFloorServices().GetFloorSet();
    int count = 0;
    for (int level = 1; level <= tiles.GetLevels(); ++level)
    {
        for (int row = 0; row < tiles.GetXSize(); ++row)
        {
            unsigned int running = kNoFloor;
            unsigned int runningRoom = tiles.GetRoomLayer().GetValue(CTilePt(row, 0, level));
            for (int column = 0; column < tiles.GetYSize(); ++column)
            {
                const CTilePt local(row, column, level);
                const unsigned int room = tiles.GetRoomLayer().GetValue(local);
                unsigned int pattern = tiles.GetFloorLayer().GetValue(local);
                if (CheckForObjectsInFloor(tiles.LocalToWorld(local)))
                    pattern = kNoFloor;
                // Grass, indoors or out, is no strip here.
                pattern = FloorPattern(pattern, 0, set);
                // A change of room also splits a run, but a stretch without floor adds nothing to
                // the count.
                if (pattern != running || room != runningRoom)
                {
                    if (running != kNoFloor)
                        ++count;
                    running = pattern;
                    runningRoom = room;
                }
            }
            if (running != kNoFloor)
                ++count;
        }
    }
    // 399 strips still pass and 400 do not.
    return count < kPreviewLimit;
}

int EFloorShdTblNode::StripVertexCount(const EFloorStripInfo& strip)
{
    const int first = strip.firstColumn & EFloorStripInfo::kColumnMask;
    const int last = strip.lastColumn & EFloorStripInfo::kColumnMask;
    // Columns 3 to 5 give n = 3 and 8 vertices, or 7 with one half end. A lone half tile gives 2 +
    // 2 - 1 = 3, a single triangle.
    const int n = last - first + 1;
    if (n <= 0)
        return 0;
    return 2 * n + 2 - ((strip.firstColumn & EFloorStripInfo::kHalfMask) ? 1 : 0) -
           ((strip.lastColumn & EFloorStripInfo::kHalfMask) ? 1 : 0);
}

void* EFloorShdTblNode::AllocVertexData(unsigned int size)
{
    // aligned_alloc wants a size that is a multiple of the alignment, hence the rounding. A
    // request for zero still gets 32 bytes.
    return std::aligned_alloc(32, RoundUp32(size == 0 ? 32 : size));
}

void EFloorShdTblNode::FreeVertexData(void* block)
{
    std::free(block);
}

bool EFloorShdTblNode::BuildStrip(ERC* rc, const EFloorStripInfo& strip, const EVec2& offset, EFloorTileStrip* out,
                                  bool withNormals, const TileDataSet& tiles, EBound3& bounds, bool& boundsEmpty)
{
    if (out)
        *out = EFloorTileStrip{};
    const int count = StripVertexCount(strip);
    if (count <= 0 || !out)
        return false;
    // Strips hold lot-local tiles, so the lot's origin is added here. Columns run along world x
    // and rows along world y, which is why offset.y goes with the column and offset.x with the
    // row.
    const int row = strip.row + tiles.GetOriginX();
    const int first = (strip.firstColumn & EFloorStripInfo::kColumnMask) + tiles.GetOriginY();
    const int last = (strip.lastColumn & EFloorStripInfo::kColumnMask) + tiles.GetOriginY();
    const int n = last - first + 1;
    const unsigned int startHalf = strip.firstColumn & EFloorStripInfo::kHalfMask;
    const unsigned int endHalf = strip.lastColumn & EFloorStripInfo::kHalfMask;

    // One block holds positions, then texture coordinates, then normals, each part rounded up so
    // that the next starts on a 32-byte boundary. Three vertices need 48, 24 and 12 bytes, which
    // become 64 + 32 + 32 = 128.
    const unsigned int posBytes = RoundUp32(static_cast<unsigned int>(count) * 16u);
    const unsigned int uvBytes = RoundUp32(static_cast<unsigned int>(count) * 8u);
    const unsigned int normalBytes = withNormals ? RoundUp32(static_cast<unsigned int>(count) * 4u) : 0u;
    const unsigned int size = posBytes + uvBytes + normalBytes;
    auto* block = static_cast<unsigned char*>(AllocVertexData(size));
    if (!block)
        return false;
    std::memset(block, 0, size);
    auto* pos = reinterpret_cast<float*>(block);
    auto* uv = reinterpret_cast<float*>(block + posBytes);
    auto* normals = withNormals ? reinterpret_cast<signed char*>(block + posBytes + uvBytes) : nullptr;

    const float z = tiles.GetInsideElevatedHeightOfLevel(strip.roomId, strip.level) + kFloorLift;
    const EVec3 base(static_cast<float>(first) + offset.y, static_cast<float>(row) + offset.x, 0.0f);
    int written = 0;
    auto put = [&](int k, float side, float v) {
        float* p = pos + written * 4;
        // Tiles are centred on whole coordinates, so boundary k lies half a tile below column
        // first + k.
        p[0] = base.x + static_cast<float>(k) - 0.5f;
        p[1] = base.y + side;
        p[2] = base.z + z;
        p[3] = 0.0f;
        // The texture advances by one per tile and is counted from the strip's middle: five tiles
        // run from -2 to 3.
        uv[written * 2] = static_cast<float>(-(n / 2) + k);
        uv[written * 2 + 1] = v;
        if (normals)
        {
            signed char* nr = normals + written * 4;
            nr[0] = 0;
            nr[1] = 0;
            nr[2] = 127;
            nr[3] = 0;
        }
        const EVec3 at(p[0], p[1], p[2]);
        // The box is shared by successive calls. The first vertex replaces it, so whatever it held
        // before does not count.
        if (boundsEmpty)
        {
            bounds = EBound3(at, at);
            boundsEmpty = false;
        }
        else
            bounds += at;
        ++written;
    };
    auto single = [&](int k, unsigned int half) {
        if (half == EFloorStripInfo::kHalfA)
            put(k, -0.5f, 0.0f);
        else
            put(k, 0.5f, 1.0f);
    };
    // n tiles have n + 1 boundaries. The vertices written here must match StripVertexCount, which
    // sized the block.
    for (int k = 0; k <= n; ++k)
    {
        if (k == 0 && startHalf)
            single(k, startHalf);
        else if (k == n && endHalf)
            single(k, endHalf);
        else
        {
            put(k, -0.5f, 0.0f);
            put(k, 0.5f, 1.0f);
        }
    }
    // Without rc the block is still built and handed over. The list refers to the block's memory,
    // so out's owner frees it through FreeVertexData only when the list is no longer drawn.
    if (rc)
        rc->TriStripRef(written, pos, uv, nullptr, normals, nullptr, nullptr, false);
    out->info = strip;
    out->vertexCount = written;
    out->vertices = block;
    out->size = size;
    return true;
}

// Looks at leadLevel, whereas the floor check compares the object's own level.
bool EFloorShdTblNode::CheckForObjectsInCeiling(const CTilePt& tile)
{
    std::vector<FloorTileObject> objects;
    GetFloorServices().GetObjectsOnTile(tile, objects);
    for (const FloorTileObject& object : objects)
        if (object.leadLevel == tile.GetLevel() && (object.kind == 13 || object.kind == 14))
            return true;
    return false;
}

bool EFloorShdTblNode::CheckForObjectsInFloor(const CTilePt& tile)
{
    std::vector<FloorTileObject> objects;
    GetFloorServices().GetObjectsOnTile(tile, objects);
    for (const FloorTileObject& object : objects)
    {
        if (object.level != tile.GetLevel())
            continue;
        // The first matching object settles the answer, since the check one level down depends
        // only on the tile. A floor is open only if the ceiling below it is open too.
        if ((object.definitionFlags & (2u | 4u)) != 0 || object.kind == 13 || object.kind == 14 ||
            (object.objectFlags & 0x2000u) != 0)
            return CheckForObjectsInCeiling(CTilePt(tile.GetX(), tile.GetY(), tile.GetLevel() - 1));
    }
    return false;
}

EFloorTileStrip* EFloorShdTblNode::GetTileStripPool()
{
    // One array serves all builds and lives until exit. It has one entry more than kMaxStrips, so
    // a caller that stops at that limit stays inside it.
    static std::unique_ptr<EFloorTileStrip[]> pool(new EFloorTileStrip[kStripPoolSize]);
    return pool.get();
}
