/*
 * Holds a lot's floor, room, wall and flag layers and answers coordinate, height and room
 * questions from them. Lot and world tiles differ by the origin alone, while the level number is
 * the same in both. Entries of mLevelHeights are relative to the lot's ground, and mElevation
 * relates them to world heights. The height list, mLevels and the depth of the layers describe the
 * same levels, so they have to change together.
 */
#include "simulation/world/grid/TileDataSet.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/services/WorldServices.h"

const std::shared_ptr<TileDataSet> TileDataSet::m_SharedNullDataSet;

TileDataSet::TileDataSet(int xSize, int ySize, int originX, int originY, int levels, CTilePt elevationTile)
    : mXSize(xSize), mYSize(ySize), mOriginX(originX), mOriginY(originY), mLevels(levels),
      mFloor(xSize, ySize, originX, originY, levels), mRoom(xSize, ySize, originX, originY, levels),
      mWall(xSize, ySize, originX, originY, levels), mFlag(xSize, ySize, originX, originY, levels)
{
    // Needs the origin to be set already, because the tile is turned into a world tile before the
    // ground is looked up.
    SetElevation(elevationTile);
    ResetLevelHeights();
}

void TileDataSet::SetLevelHeights(const std::vector<float>& heights)
{
    int n = static_cast<int>(heights.size());
    if (n > kMaxLevels)
        n = kMaxLevels;
    // Extra heights are dropped from the end: six heights keep the first four.
    mLevelHeights.assign(heights.begin(), heights.begin() + n);
    if (n == 0)
    {
        // One level on the ground, so that every level read has a height.
        n = 1;
        mLevelHeights.assign(1, 0.0f);
    }
    // All four layers take the new depth along with mLevels, since OutOfBounds checks a level
    // against mLevels before a layer is read.
    mFloor.SetZSize(n);
    mRoom.SetZSize(n);
    mWall.SetZSize(n);
    mFlag.SetZSize(n);
    mLevels = n;
}

void TileDataSet::ResetLevelHeights()
{
    mLevelHeights.clear();
    // Evenly spaced from the ground: three levels give 0, 3 and 6.
    for (int i = 1; i <= mLevels; ++i)
        mLevelHeights.push_back(static_cast<float>(i - 1) * kLevelHeight);
}

void TileDataSet::SetElevation(CTilePt local)
{
    const CTilePt world = LocalToWorld(local);
    float height = 0.0f;
    // If no ground is found, the elevation is 0.
    mElevation = GetWorldServices().FindOuterLotIntersectionDown(world.GetEVec3M(), 100.0f, height) ? height : 0.0f;
}

CTilePt TileDataSet::LocalToWorld(const CTilePt& local) const
{
    return CTilePt(local.GetX() + mOriginX, local.GetY() + mOriginY, local.GetLevel());
}

CTilePt TileDataSet::WorldToLocal(const CTilePt& world) const
{
    return CTilePt(world.GetX() - mOriginX, world.GetY() - mOriginY, world.GetLevel());
}

FTilePt TileDataSet::WorldToLocal(const FTilePt& world) const
{
    // Fine positions count 16 units to a tile, so an origin of 10 takes off 160.
    return FTilePt{world.x - 16 * mOriginX, world.y - 16 * mOriginY};
}

std::pair<CTilePt, CTilePt> TileDataSet::GetBounds() const
{
    return {CTilePt(0, 0, 0), CTilePt(mXSize - 1, mYSize - 1, 0)};
}

std::pair<CTilePt, CTilePt> TileDataSet::GetWorldBounds() const
{
    return {LocalToWorld(CTilePt(0, 0, 1)), LocalToWorld(CTilePt(mXSize - 1, mYSize - 1, mLevels))};
}

int TileDataSet::GetInsideLevelFromHeight(const EVec3& position) const
{
    const int level = GetLevelFromHeight(position.z);
    const cFixedWorld* world = GetFixedWorld();
    // Without a world there is no room to look up, so the answer is the ground level here too.
    if (!world || world->GetRoom(CTilePt(position.x, position.y, level)) == 0)
        return 1;
    return level;
}

bool TileDataSet::OutOfBounds(const CTilePt& local) const
{
    return local.GetLevel() > mLevels || local.GetX() < 0 || local.GetX() > mXSize - 1 || local.GetY() < 0 ||
           local.GetY() > mYSize - 1;
}

float TileDataSet::GetHeightFromGroundOfLevel(int level) const
{
    if (mLevelHeights.empty())
        return 0.0f;
    const int count = static_cast<int>(mLevelHeights.size());
    // Out-of-range levels take the nearest entry: with three heights, level 7 reads the third and
    // level 0 the first.
    if (level > count)
        level = count;
    if (level < 1)
        level = 1;
    return mLevelHeights[static_cast<size_t>(level - 1)];
}

float TileDataSet::GetInsideHeightFromGroundOfLevel(int room, int level) const
{
    if (room == 0 && level == 1)
        return 0.0f;
    return GetHeightFromGroundOfLevel(level);
}

float TileDataSet::GetInsideHeightFromGroundOfLevel(const CTilePt& local) const
{
    return GetInsideHeightFromGroundOfLevel(mRoom.GetValue(local), local.GetLevel());
}

int TileDataSet::GetLevelFromHeight(float height) const
{
    // The small margin keeps a position standing exactly on a floor from rounding down to the
    // level below. With elevation 10 and heights 0, 3 and 6, height 13 gives 3.001, which is level
    // 2.
    const float h = height - mElevation + 0.001f;
    int level = 1;
    // The last height not above h wins, so the list is expected to ascend; below the ground the
    // level stays 1.
    for (int i = 0; i < static_cast<int>(mLevelHeights.size()); ++i)
        if (mLevelHeights[static_cast<size_t>(i)] <= h)
            level = i + 1;
    if (level > mLevels)
        level = mLevels;
    return level < 1 ? 1 : level;
}

unsigned char TileDataSet::ResolveRoomID(const FTilePt& local, int level) const
{
    const CTilePt t(local, level);
    if (OutOfBounds(t))
        return 0;
    unsigned char room = mRoom.GetValue(t);
    if (room != kSplitRoom)
        return room;
    const TileWalls walls = mWall.GetWallTile(t);
    // The low four bits are the point's place inside its tile, 0 to 15.
    const int fx = local.x & 15;
    const int fy = local.y & 15;
    const int x = t.GetX();
    const int y = t.GetY();
    // With no diagonal on the tile both candidates stay on it, and the result remains kSplitRoom.
    CTilePt a = t;
    CTilePt b = t;
    if (walls.HasWall(kWallDiagonalA))
    {
        // This diagonal runs where fx + fy is 16. The point (3, 5) has 3 < 11, so the west
        // neighbour is asked first, then the north one.
        if (fx < 16 - fy)
            a = CTilePt(x - 1, y, level), b = CTilePt(x, y - 1, level);
        else
            a = CTilePt(x + 1, y, level), b = CTilePt(x, y + 1, level);
    }
    else if (walls.HasWall(kWallDiagonalB))
    {
        // This diagonal runs where fx equals fy. The point (3, 9) lies on the west and south side.
        if (fx < fy)
            a = CTilePt(x - 1, y, level), b = CTilePt(x, y + 1, level);
        else
            a = CTilePt(x + 1, y, level), b = CTilePt(x, y - 1, level);
    }
    if (!OutOfBounds(a))
    {
        // The first neighbour may itself be split, and then the second one on the same side
        // decides.
        room = mRoom.GetValue(a);
        if (room == kSplitRoom && !OutOfBounds(b))
            room = mRoom.GetValue(b);
    }
    return room;
}

void TileDataSet::UpdateRoomStyles()
{
    mFlag.AndAll(static_cast<unsigned char>(~kFlagRoofed));
}

void TileDataSet::ClearFloorsAndWalls()
{
    mFloor.Clear(0);
    mWall.Clear(TileWallStorage{});
}

void TileDataSet::DoStream(ReconBuffer* buffer, int /*version*/, bool anyShape)
{
    // The order is the stored layout; changing it would load one layer's cells into another.
    mFloor.DoStream(buffer, anyShape);
    mRoom.DoStream(buffer, anyShape);
    mWall.DoStream(buffer, anyShape);
    mFlag.DoStream(buffer, anyShape);
}
