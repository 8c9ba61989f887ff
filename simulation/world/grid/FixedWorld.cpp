/*
 * Keeps the one world grid and answers questions about its tiles. The floor, wall, flag and room
 * layers belong to the lots: a query finds the lot under the tile, turns the tile into that lot's
 * local position and reads the layer there. The grid itself holds its size, the influence maps and
 * one undo buffer each for walls and floors, which work on the active lot. From version 175 a
 * world is saved as a stream of lot records; older worlds are arrays spanning the whole grid,
 * which are cut up among the lots on loading.
 */
#include "simulation/world/grid/FixedWorld.h"

#include "foundation/io/ByteOrder.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/save/ReconBuilder.h"
#include "simulation/world/grid/WallPlacement.h"
#include "simulation/world/services/WorldServices.h"

namespace
{
// Null until CreateTheWorld and again after DestroyTheWorld, which deletes it.
cFixedWorld* gFixedWorld = nullptr;
// The factories are consulted when maps are made, so a new one has no effect on maps that already
// exist. Without a passive factory there is no passive map; without an influence factory a
// WorldInfluenceMap is used.
PassiveInfluenceMapFactory gPassiveFactory;
InfluenceMapFactory gInfluenceFactory;
} // namespace

void SetInfluenceMapFactory(InfluenceMapFactory factory)
{
    gInfluenceFactory = std::move(factory);
}

void SetPassiveInfluenceMapFactory(PassiveInfluenceMapFactory factory)
{
    gPassiveFactory = std::move(factory);
}

cFixedWorld* GetFixedWorld()
{
    return gFixedWorld;
}

cFixedWorld::cFixedWorld(int w, int h)
{
    // A refused size is not reported here: a layout with a side under 8 tiles leaves the new grid
    // without maps.
    SetSize(w, h, false);
    TileWalls::GenerateRotationLookups();
}

cFixedWorld::~cFixedWorld()
{
    DeleteArrays();
}

void cFixedWorld::CreateTheWorld()
{
    // The old grid goes first, so there are never two, and pointers from an earlier GetFixedWorld
    // end here.
    DestroyTheWorld();
    const WorldServices& services = GetWorldServices();
    gFixedWorld = new cFixedWorld(services.GetWorldLayoutWidth(), services.GetWorldLayoutHeight());
    SetWorldGrid(gFixedWorld);
}

void cFixedWorld::DestroyTheWorld()
{
    if (!gFixedWorld)
        return;
    // The shared grid pointer is cleared before the delete, so that nothing can reach the grid
    // through it while it is being destroyed.
    SetWorldGrid(nullptr);
    delete gFixedWorld;
    gFixedWorld = nullptr;
}

// Replaces both maps but does not record the size; the caller must set mXSize and mYSize to match.
void cFixedWorld::MakeMaps(int w, int h)
{
    DeleteArrays();
    mInfluenceMap = gInfluenceFactory ? gInfluenceFactory(w, h) : std::make_unique<WorldInfluenceMap>(w, h);
    if (gPassiveFactory)
        mPassiveMap = gPassiveFactory(w, h);
}

// Keeps the maps when the size is unchanged and remakes them empty-handed otherwise, without
// copying their contents. A refused size leaves both the old size and the old maps. With a layout
// of 128 x 128, sides from 8 to 128 are accepted.
bool cFixedWorld::SetSize(int w, int h, bool)
{
    if (w == mXSize && h == mYSize)
        return true;
    const WorldServices& services = GetWorldServices();
    if (w > services.GetWorldLayoutWidth() || h > services.GetWorldLayoutHeight() || w < 8 || h < 8)
        return false;
    MakeMaps(w, h);
    mXSize = w;
    mYSize = h;
    return true;
}

void cFixedWorld::DeleteArrays()
{
    mInfluenceMap.reset();
    mPassiveMap.reset();
}

// The last column and row count as outside: on a grid 64 wide, x may be 0 to 62. The level is not
// looked at.
bool cFixedWorld::OutOfGrid(const CTilePt& t) const
{
    return !(t.GetX() >= 0 && t.GetX() < mXSize - 1 && t.GetY() >= 0 && t.GetY() < mYSize - 1);
}

// One tile tighter than OutOfGrid on each side: on a grid 64 wide, x may be 1 to 61.
bool cFixedWorld::OutOfBounds(const CTilePt& t) const
{
    return !(t.GetX() >= 1 && t.GetX() < mXSize - 2 && t.GetY() >= 1 && t.GetY() < mYSize - 2);
}

// Differs from OutOfBounds at the low edge alone: on a grid 64 wide, x may be 2 to 61.
bool cFixedWorld::OutOfBuildingBounds(const CTilePt& t, bool) const
{
    return !(t.GetX() >= 2 && t.GetX() < mXSize - 2 && t.GetY() >= 2 && t.GetY() < mYSize - 2);
}

LogicalLot* cFixedWorld::GetLogicalLotFromTile(const CTilePt& tile) const
{
    const LotsLayout* layout = GetTownLayout();
    return layout ? layout->GetLogicalLotPtrFromPosition(EVec2(tile.GetXf(), tile.GetYf())) : nullptr;
}

// The shared null set stands in when no lot is under the tile. A lot that has no tile data yet
// gives a null pointer instead, so callers must still test the result.
std::shared_ptr<TileDataSet> cFixedWorld::GetTileDataSetFromTile(const CTilePt& tile) const
{
    const LogicalLot* lot = GetLogicalLotFromTile(tile);
    return lot ? lot->GetTileDataSet() : TileDataSet::m_SharedNullDataSet;
}

// Unlike the lookup by tile, this also falls back to the shared null set when the lot exists but
// has no tile data.
std::shared_ptr<TileDataSet> cFixedWorld::GetTileDataSetFromActiveLot() const
{
    const LotsLayout* layout = GetTownLayout();
    const LogicalLot* lot = layout ? layout->GetActiveLogicalLot() : nullptr;
    return lot && lot->GetTileDataSet() ? lot->GetTileDataSet() : TileDataSet::m_SharedNullDataSet;
}

// The local shared pointer ends with the call, so the returned layer lives just as long as the
// lot, or the shared null set, keeps its data. Don't hold it across a change of tile data. The
// wall and flag versions work the same way.
CFloorArray* cFixedWorld::GetFloorLayer() const
{
    const auto data = GetTileDataSetFromActiveLot();
    return data ? &data->GetFloorLayer() : nullptr;
}

CWallArray* cFixedWorld::GetWallLayer() const
{
    const auto data = GetTileDataSetFromActiveLot();
    return data ? &data->GetWallLayer() : nullptr;
}

CFlagArray* cFixedWorld::GetFlagLayer() const
{
    const auto data = GetTileDataSetFromActiveLot();
    return data ? &data->GetFlagLayer() : nullptr;
}

// A lot rectangle with fractional bounds can hold a tile one past its tile
// data, so every query checks the tile against the data itself.
TileDataSet* cFixedWorld::Find(const CTilePt& tile, CTilePt& local) const
{
    const LogicalLot* lot = GetLogicalLotFromTile(tile);
    TileDataSet* data = lot ? lot->GetTileDataSet().get() : nullptr;
    if (!data || data->WorldPosOutOfBounds(tile))
        return nullptr;
    // Written on success alone, so callers must test the returned pointer before they use the
    // local tile.
    local = data->WorldToLocal(tile);
    return data;
}

TileWalls cFixedWorld::GetWall(const CTilePt& tile) const
{
    CTilePt local;
    const TileDataSet* data = Find(tile, local);
    return data ? data->GetWallLayer().GetWallTile(local) : TileWalls{};
}

void cFixedWorld::SetWall(const CTilePt& tile, const TileWalls& walls)
{
    CTilePt local;
    if (TileDataSet* data = Find(tile, local))
        data->GetWallLayer().SetWallTile(local, walls);
}

bool cFixedWorld::HasWalls(const CTilePt& tile) const
{
    CTilePt local;
    const TileDataSet* data = Find(tile, local);
    // The first byte of the wall record decides; the others are not looked at.
    return data && data->GetWallLayer().At(local).bytes[0] != 0;
}

unsigned char cFixedWorld::GetFloor(const CTilePt& tile) const
{
    CTilePt local;
    const TileDataSet* data = Find(tile, local);
    return data ? data->GetFloorLayer().GetValue(local) : 0;
}

// Returns the previous floor code. A 0 can mean that the tile had floor 0 or that it has no tile
// data and nothing was set.
unsigned char cFixedWorld::SetFloor(const CTilePt& tile, unsigned char floor)
{
    CTilePt local;
    TileDataSet* data = Find(tile, local);
    if (!data)
        return 0;
    unsigned char& cell = data->GetFloorLayer().At(local);
    const unsigned char old = cell;
    if (old != floor)
        cell = floor;
    return old;
}

bool cFixedWorld::IsGrassAt(const CTilePt& tile) const
{
    // A tile without data has floor 0, so for it the catalogue is asked about code 0.
    return GetWorldServices().IsGrassFloor(GetFloor(tile));
}

// Gives the stored value, which may be the kSplitRoom marker instead of a room; GetRoomIdFromPoint
// resolves that case.
unsigned char cFixedWorld::GetRoom(const CTilePt& tile) const
{
    CTilePt local;
    const TileDataSet* data = Find(tile, local);
    if (!data || tile.GetLevel() < 1 || tile.GetLevel() > TileDataSet::kMaxLevels)
        return 0;
    return data->GetRoomLayer().GetValue(local);
}

int cFixedWorld::ResolveRoomID(const FTilePt& point, int level) const
{
    const CTilePt tile(point, level);
    CTilePt local;
    const TileDataSet* data = Find(tile, local);
    // The tile serves to find the data, but the full point is passed on, because its position
    // within the tile would be lost in the tile alone.
    return data ? data->ResolveRoomID(data->WorldToLocal(point), level) : 0;
}

// A tile without tile data counts as outdoors.
bool cFixedWorld::IsOutside(const CTilePt& tile) const
{
    CTilePt local;
    const TileDataSet* data = Find(tile, local);
    return !data || (data->GetFlagLayer().GetValue(local) & TileDataSet::kFlagOutdoors) != 0;
}

// A tile without data reads as having no flags set, which is why IsLocationGood accepts it when it
// lies within bounds.
unsigned int cFixedWorld::GetFlags(const CTilePt& tile) const
{
    CTilePt local;
    const TileDataSet* data = Find(tile, local);
    return data ? data->GetFlagLayer().GetValue(local) : 0;
}

void cFixedWorld::SetFlags(const CTilePt& tile, unsigned char flags)
{
    CTilePt local;
    if (TileDataSet* data = Find(tile, local))
        data->GetFlagLayer().SetValue(local, flags);
}

// Author mode is asked first and allows even tiles that have no data; otherwise a tile without
// data may not be edited.
bool cFixedWorld::MayEditTile(const CTilePt& tile) const
{
    if (GetWorldServices().IsAuthorMode())
        return true;
    CTilePt local;
    const TileDataSet* data = Find(tile, local);
    return data && (data->GetFlagLayer().GetValue(local) & TileDataSet::kFlagNotEditable) == 0;
}

// Needs the buildable bit set and both forbidding bits clear. A tile without data is not
// buildable.
bool cFixedWorld::IsBuildable(const CTilePt& tile) const
{
    CTilePt local;
    const TileDataSet* data = Find(tile, local);
    if (!data)
        return false;
    const unsigned char f = data->GetFlagLayer().GetValue(local);
    return (f & TileDataSet::kFlagBuildable) != 0 &&
           (f & (TileDataSet::kFlagNotEditable | TileDataSet::kFlagBlocksBuilding)) == 0;
}

// Looser than IsBuildable: the buildable bit is not required, and a tile without data is accepted.
bool cFixedWorld::IsPlaceable(const CTilePt& tile) const
{
    CTilePt local;
    const TileDataSet* data = Find(tile, local);
    if (!data)
        return true;
    return (data->GetFlagLayer().GetValue(local) &
            (TileDataSet::kFlagNotEditable | TileDataSet::kFlagBlocksBuilding)) == 0;
}

bool cFixedWorld::IsInsideLogicalLot(const CTilePt& tile) const
{
    return GetLogicalLotFromTile(tile) != nullptr;
}

int cFixedWorld::GetLotLevelCount(const CTilePt& tile) const
{
    const auto data = GetTileDataSetFromTile(tile);
    return data ? data->GetLevels() : 0;
}

void cFixedWorld::ComputeRoomsOnAllLogicalLot()
{
    const LotsLayout* layout = GetTownLayout();
    if (!layout)
        return;
    for (int i = 0; i < layout->GetNumLogicalLots(); ++i)
        layout->GetLogicalLotFromIndex(static_cast<unsigned int>(i))->GetRoomManager()->ComputeRooms();
}

void cFixedWorld::RebuildRoomsOnPlayerLot()
{
    const LotsLayout* layout = GetTownLayout();
    LogicalLot* lot = layout ? layout->GetPlayerLogicalLot() : nullptr;
    if (!lot)
        return;
    // The rooms come first, so that the house and lot figures asked for next are worked out after
    // the room layout is up to date.
    lot->GetRoomManager()->ComputeRooms();
    WorldServices& services = GetWorldServices();
    services.RecalcHouse();
    services.ComputeAndStoreLotData();
}

// An ordinary tile gives its stored room at once. A tile cut by a diagonal wall holds kSplitRoom,
// and its two rooms come from the lot's room manager; the first of them is returned, or 0 if the
// diagonal can't be resolved.
unsigned char cFixedWorld::GetRoomIdFromPoint(const CTilePt& tile) const
{
    const unsigned char room = GetRoom(tile);
    if (room != TileDataSet::kSplitRoom)
        return room;
    const LogicalLot* lot = GetLogicalLotFromTile(tile);
    CTilePt local;
    const TileDataSet* data = Find(tile, local);
    if (!lot || !data)
        return 0;
    unsigned char room1 = 0, room2 = 0;
    Room::Sides side1 = Room::kNoSide, side2 = Room::kNoSide;
    return lot->GetRoomManager()->ResolveDiagonal(local, &room1, &room2, &side1, &side2) ? room1 : 0;
}

RoomManager* cFixedWorld::GetRoomManagerFromPosition(const EVec3& position) const
{
    const LotsLayout* layout = GetTownLayout();
    LogicalLot* lot = layout ? layout->GetLogicalLotPtrFromPosition(EVec2(position.x, position.y)) : nullptr;
    return lot ? lot->GetRoomManager() : nullptr;
}

Room* cFixedWorld::GetRoomFromPosition(const FTilePt& point, unsigned char id) const
{
    // Sixteen point units make one tile, so a point at x 32 lies at tile 2. Lots are searched in
    // tile coordinates.
    const RoomManager* manager =
        GetRoomManagerFromPosition(EVec3(static_cast<float>(point.x / 16), static_cast<float>(point.y / 16), 0.0f));
    return manager ? manager->GetRoom(id) : nullptr;
}

bool cFixedWorld::HasRoomManager(const CTilePt& tile) const
{
    return GetLogicalLotFromTile(tile) != nullptr;
}

bool cFixedWorld::IsRoomConnectedToPortal(const CTilePt& tile, int room) const
{
    const LogicalLot* lot = GetLogicalLotFromTile(tile);
    // Room ids are one byte wide, so higher bits are dropped: 257 asks about room 1.
    return lot && lot->GetRoomManager()->IsRoomConnectedToPortal(static_cast<unsigned char>(room & 0xFF));
}

bool cFixedWorld::CheckWallFlags(const FTilePt& position, int level, int facing, int wallFlags)
{
    // The leading :: picks the free function; without it the name would find this method and call
    // itself without end. SectWall needs it for the same reason.
    return ::CheckWallFlags(position, level, facing, wallFlags);
}

bool cFixedWorld::SectWall(const FTileRect* rect, int level) const
{
    return ::SectWall(rect, level);
}

// Bounds are checked even when flags are ignored. The mesh is consulted just for a tile flagged as
// not routable, where it can overrule the flag; it can't reject a tile whose flag is clear.
bool cFixedWorld::IsLocationGood(const CTilePt& tile, bool ignoreFlags, bool checkMesh) const
{
    if (OutOfBounds(tile))
        return false;
    if (ignoreFlags || (GetFlags(tile) & TileDataSet::kFlagNotRoutable) == 0)
        return true;
    return checkMesh && !GetWorldServices().IsMeshUnroutable(tile.GetEVec3());
}

int cFixedWorld::GetLotIDAt(const EVec3& position) const
{
    const LotsLayout* layout = GetTownLayout();
    const LogicalLot* lot = layout ? layout->GetLogicalLotPtrFromPosition(EVec2(position.x, position.y)) : nullptr;
    return lot ? lot->GetLogicalLotID() : 0;
}

bool cFixedWorld::FindOuterLotIntersectionDown(const EVec3& from, float maxDistance, float& distance,
                                               unsigned int& surfaceFlags, bool shellMode) const
{
    return GetWorldServices().FindLotGroundDown(from, maxDistance, distance, surfaceFlags, shellMode);
}

int cFixedWorld::GetRaycastSurfaceType(const EVec3& from, float maxDistance) const
{
    return GetWorldServices().GetLotGroundSurfaceType(from, maxDistance);
}

// Returns a new copy of the active lot's wall layer, with the same size, origin and levels, or
// null without a layer. The caller owns it and can hand it to DestroyWallUndoBuffer.
CWallArray* cFixedWorld::CreateWallUndoBuffer() const
{
    const CWallArray* layer = GetWallLayer();
    if (!layer)
        return nullptr;
    auto* copy = new CWallArray(layer->GetXSize(), layer->GetYSize(), layer->GetOriginX(), layer->GetOriginY(),
                                layer->GetZSize());
    copy->CopyFrom(*layer);
    return copy;
}

// The buffer takes its shape from the active lot's walls when first made and is reused until it is
// destroyed. A given source replaces the current walls as the contents to save.
void cFixedWorld::PrepareWallUndoBuffer(CWallArray* source)
{
    if (!mWallUndo)
        mWallUndo.reset(CreateWallUndoBuffer());
    const CWallArray* from = source ? source : GetWallLayer();
    if (mWallUndo && from)
        mWallUndo->CopyFrom(*from);
}

// Swaps the walls with the buffer, so a second call redoes the change: with layer B and buffer A,
// the layer becomes A and the buffer B.
void cFixedWorld::UndoWallChanges()
{
    CWallArray* layer = GetWallLayer();
    if (!mWallUndo || !layer)
        return;
    // Copied before the layer is overwritten and CommitWallChanges runs, or the walls being undone
    // would be lost.
    std::unique_ptr<CWallArray> old(CreateWallUndoBuffer());
    layer->CopyFrom(*mWallUndo);
    CommitWallChanges();
    mWallUndo->CopyFrom(*old);
}

void cFixedWorld::DestroyWallUndoBuffer(CWallArray* array)
{
    if (array)
    {
        // The grid's own buffer must go through reset: a plain delete would leave mWallUndo owning
        // freed memory, to be deleted a second time. Any other array is taken over from the
        // caller.
        if (array == mWallUndo.get())
            mWallUndo.reset();
        else
            delete array;
        return;
    }
    // A null argument means the grid's own buffer.
    mWallUndo.reset();
}

void cFixedWorld::PrepareFloorUndoBuffer()
{
    const CFloorArray* layer = GetFloorLayer();
    if (!layer)
        return;
    if (!mFloorUndo)
        mFloorUndo = std::make_unique<CFloorArray>(layer->GetXSize(), layer->GetYSize(), layer->GetOriginX(),
                                                   layer->GetOriginY(), layer->GetZSize());
    // Each call overwrites the last snapshot, so there is a single step of undo.
    mFloorUndo->CopyFrom(*layer);
}

// Swaps floor and buffer through a temporary copy, so that calling it again redoes the change.
// Unlike the wall version it has no commit step.
void cFixedWorld::UndoFloorChanges()
{
    CFloorArray* layer = GetFloorLayer();
    if (!mFloorUndo || !layer)
        return;
    CFloorArray old(layer->GetXSize(), layer->GetYSize(), layer->GetOriginX(), layer->GetOriginY(), layer->GetZSize());
    old.CopyFrom(*layer);
    layer->CopyFrom(*mFloorUndo);
    mFloorUndo->CopyFrom(old);
}

void cFixedWorld::DestroyFloorUndoBuffer()
{
    mFloorUndo.reset();
}

// Streams the number of lots, then one record for each in layout order. Records are matched to
// lots by position, not by id, so the order of the layout must be the same at saving and loading.
void cFixedWorld::DoStream(ReconBuffer* buffer, int version)
{
    LotsLayout* layout = GetTownLayout();
    int count = layout ? layout->GetNumLogicalLots() : 0;
    buffer->ReconInt(&count);
    if (buffer->Failed())
        return;
    if (buffer->IsReading() && !buffer->CheckCount(count))
        return;
    for (int i = 0; i < count && !buffer->Failed(); ++i)
    {
        LogicalLot* lot = layout ? layout->GetLogicalLotFromIndex(static_cast<unsigned int>(i)) : nullptr;
        if (lot)
            lot->DoStream(buffer, version);
        else
        {
            // A record beyond the layout must still be read, or the stream would stop short of its
            // end. With 5 records and 3 lots, records 3 and 4 go into this empty lot and are
            // dropped.
            LogicalLot surplus;
            surplus.DoStream(buffer, version);
        }
    }
    if (!buffer->IsReading() || !layout)
        return;
    // Lots that had no record get one level of tile data: with 2 records and 5 lots, these are
    // lots 2 to 4. Lots that already have data keep it.
    for (int i = count; i < layout->GetNumLogicalLots(); ++i)
        layout->GetLogicalLotFromIndex(static_cast<unsigned int>(i))->InitTileDataSet(1);
}

// Versions below 175 write nothing here and still return 0; their layers are the work of
// WriteLayerInfo.
int cFixedWorld::Save(iResFile* file, int version)
{
    if (version < 175)
        return 0;
    return ReconSaveObject(this, file, kArryType, kWorldResID, version);
}

// Fills the map from a lot's origin to its number of levels. If an origin appears twice, the later
// row wins.
int cFixedWorld::LoadStoryCountInfo(iResFile* file, StoryCounts& counts)
{
    c2DArray<LotId> table(0, 0, BString("LotIdArray"));
    if (const int error = table.ReadFromDisk(file, kArryType, kStoryRsrcID, nullptr))
        return error;
    // The loop reads raw bytes at offsets 0, 4 and 8, so the cell must have the expected size
    // first. An empty table passes whatever its cells per row.
    if (table.GetCellSize() != static_cast<int>(sizeof(LotId)) || (table.GetRows() > 0 && table.GetCellsPerRow() != 1))
        return kResErrBadBlock;
    for (int row = 0; row < table.GetRows(); ++row)
    {
        // The file holds the three numbers least significant byte first.
        const unsigned char* cell = table.GetRow(row);
        counts[{ReadS32LE(cell), ReadS32LE(cell + 4)}] = ReadS32LE(cell + 8);
    }
    return 0;
}

// Writes one row of one cell per lot, in the byte order and at the offsets that LoadStoryCountInfo
// reads.
int cFixedWorld::WriteStoryCountInfo(iResFile* file, const std::vector<LotId>& lots)
{
    c2DArray<LotId> table(static_cast<int>(lots.size()), 1, BString("LotIdArray"));
    for (size_t i = 0; i < lots.size(); ++i)
    {
        unsigned char* cell = table.GetRow(static_cast<int>(i));
        WriteS32LE(cell, lots[i].originX);
        WriteS32LE(cell + 4, lots[i].originY);
        WriteS32LE(cell + 8, lots[i].levels);
    }
    return table.WriteToDisk(file, kArryType, kStoryRsrcID, true);
}

// Reads arrays as large as the grid and copies each lot's part into its tile data. Below version
// 134 there is one level under the old resource ids; from 134 there are kMaxLevels under the new
// ones; from 155 a table also gives each lot's own level count. The lots are not touched until all
// three arrays have been read, so a read error leaves them as they were.
int cFixedWorld::LoadLayerInfo(iResFile* file, int version)
{
    const bool levelled = version >= 134;
    const int levels = levelled ? TileDataSet::kMaxLevels : 1;
    StoryCounts stories;
    if (version >= 155)
        if (const int error = LoadStoryCountInfo(file, stories))
            return error;
    CFloorArray floor(mXSize, mYSize, 0, 0, levels);
    CWallArray walls(mXSize, mYSize, 0, 0, levels);
    CFlagArray flags(mXSize, mYSize, 0, 0, levels);
    if (const int error = floor.ReadFromDisk(file, kArryType, levelled ? kExtFloorRsrcID_new : kExtFloorRsrcID))
        return error;
    if (const int error = walls.ReadFromDisk(file, kArryType, levelled ? kExtWallRsrcID_new : kExtWallRsrcID))
        return error;
    if (const int error = flags.ReadFromDisk(file, kArryType, levelled ? kFlagLayrerRsrcID_new : kFlagLayrerRsrcID))
        return error;
    flags.Init();

    LotsLayout* layout = GetTownLayout();
    for (int i = 0; layout && i < layout->GetNumLogicalLots(); ++i)
    {
        LogicalLot* lot = layout->GetLogicalLotFromIndex(static_cast<unsigned int>(i));
        int count = levels;
        if (version >= 155)
        {
            // The table is keyed by whole-tile origins, so the bounds are cut to integers in the
            // same way as in InitTileDataSet.
            const auto at = stories.find({static_cast<int>(lot->GetMinX()), static_cast<int>(lot->GetMinY())});
            count = at == stories.end() ? 0 : at->second;
            // A lot missing from the table counts as 0 and is raised to 1; a count above
            // kMaxLevels is lowered to it.
            count = count < 1 ? 1 : (count > TileDataSet::kMaxLevels ? TileDataSet::kMaxLevels : count);
        }
        // A lot that already has tile data keeps its own level count, so the loop below is limited
        // by both the data and the arrays.
        lot->InitTileDataSet(count);
        TileDataSet& data = *lot->GetTileDataSet();
        for (int l = 0; l < data.GetLevels() && l < levels; ++l)
            for (int x = 0; x < data.GetXSize(); ++x)
                for (int y = 0; y < data.GetYSize(); ++y)
                {
                    // Local position plus the lot's origin gives the world tile: local x 3 in a
                    // lot starting at 20 is column 23.
                    const int wx = x + data.GetOriginX();
                    const int wy = y + data.GetOriginY();
                    // Tiles beyond the world's arrays have nothing to copy.
                    if (wx < 0 || wx >= mXSize || wy < 0 || wy >= mYSize)
                        continue;
                    data.GetFloorLayer().At(x, y, l) = floor.At(wx, wy, l);
                    data.GetWallLayer().At(x, y, l) = walls.At(wx, wy, l);
                    data.GetFlagLayer().At(x, y, l) = flags.At(wx, wy, l);
                }
    }
    return 0;
}

// The reverse of LoadLayerInfo: gathers the lots' layers into grid-sized arrays. More than one
// level selects the new resource ids. Lot levels beyond the requested number are left out, and the
// story counts are not written here.
int cFixedWorld::WriteLayerInfo(iResFile* file, int levels) const
{
    const bool levelled = levels > 1;
    CFloorArray floor(mXSize, mYSize, 0, 0, levels);
    CWallArray walls(mXSize, mYSize, 0, 0, levels);
    CFlagArray flags(mXSize, mYSize, 0, 0, levels);
    const LotsLayout* layout = GetTownLayout();
    for (int i = 0; layout && i < layout->GetNumLogicalLots(); ++i)
    {
        const auto& data = layout->GetLogicalLotFromIndex(static_cast<unsigned int>(i))->GetTileDataSet();
        if (!data)
            continue;
        for (int l = 0; l < data->GetLevels() && l < levels; ++l)
            for (int x = 0; x < data->GetXSize(); ++x)
                for (int y = 0; y < data->GetYSize(); ++y)
                {
                    const int wx = x + data->GetOriginX();
                    const int wy = y + data->GetOriginY();
                    // The same limit as on loading: without it, a lot reaching past the grid would
                    // index outside the arrays.
                    if (wx < 0 || wx >= mXSize || wy < 0 || wy >= mYSize)
                        continue;
                    floor.At(wx, wy, l) = data->GetFloorLayer().At(x, y, l);
                    walls.At(wx, wy, l) = data->GetWallLayer().At(x, y, l);
                    flags.At(wx, wy, l) = data->GetFlagLayer().At(x, y, l);
                }
    }
    // The first error ends the writing, so after a failure the file may hold the floors without
    // the walls or flags.
    if (const int error = floor.WriteToDisk(file, kArryType, levelled ? kExtFloorRsrcID_new : kExtFloorRsrcID))
        return error;
    if (const int error = walls.WriteToDisk(file, kArryType, levelled ? kExtWallRsrcID_new : kExtWallRsrcID))
        return error;
    return flags.WriteToDisk(file, kArryType, levelled ? kFlagLayrerRsrcID_new : kFlagLayrerRsrcID);
}

// Picks the reader by version, then settles the grid's size and maps. These later steps run even
// after an error, which is returned at the end.
int cFixedWorld::Load(iResFile* file, int version)
{
    const int error =
        version >= 175 ? ReconLoadObject(this, file, kArryType, kWorldResID, nullptr) : LoadLayerInfo(file, version);
    // After a failed read the active lot may have no tile data to size by.
    const CFlagArray* flags = GetFlagLayer();
    GetWorldServices().ReleaseLevelMasks();
    if (flags)
    {
        const int w = flags->GetXSize();
        const int h = flags->GetYSize();
        if (w != mXSize || h != mYSize)
        {
            // Called directly, so the limits in SetSize don't apply to the active lot's size.
            MakeMaps(w, h);
            mXSize = w;
            mYSize = h;
        }
    }
    WorldServices& services = GetWorldServices();
    services.ResetCollisionMap();
    // The world layout has the last word: with an active lot of 64 x 64 and a layout of 128 x 128,
    // the grid ends at 128 x 128 with new maps. The lot's size stays if the layout is under 8
    // tiles on a side.
    SetSize(services.GetWorldLayoutWidth(), services.GetWorldLayoutHeight(), true);
    return error;
}
