/*
 * Keeps the pointer to the current town layout and gives each lot its tile data and saved record.
 * Lot searches walk the list in layout order and return the first match, or null. Tile data is
 * made at most once per lot, either on request or while a record is read, and a saved level count
 * must fit it.
 */
#include "simulation/world/LotsLayout.h"

#include "simulation/base/save/ReconBuffer.h"

namespace
{
LotsLayout* gLayout = nullptr;
} // namespace

LotsLayout* GetTownLayout()
{
    return gLayout;
}

void SetTownLayout(LotsLayout* layout)
{
    gLayout = layout;
}

int LogicalLot::InitTileDataSet(int levels)
{
    if (!mTileData)
    {
        // Both corners are cut to whole tiles before subtracting: 10.5 to 20.5 gives origin 10 and
        // width 10.
        const int originX = static_cast<int>(mMinX);
        const int originY = static_cast<int>(mMinY);
        mTileData = std::make_shared<TileDataSet>(static_cast<int>(mMaxX) - originX, static_cast<int>(mMaxY) - originY,
                                                  originX, originY, levels, mElevationTile);
    }
    return mTileData->GetLevels();
}

void LogicalLot::DoStream(ReconBuffer* buffer, int version)
{
    int levels = mTileData ? mTileData->GetLevels() : 0;
    buffer->ReconInt(&levels);
    if (buffer->Failed())
        return;
    if (buffer->IsReading())
    {
        // A lot holds 1 to 4 levels, and one with tile data keeps its own.
        const int have = mTileData ? mTileData->GetLevels() : TileDataSet::kMaxLevels;
        // Existing tile data is not resized, so a lot with 2 levels takes a count of 1 or 2 and
        // refuses 3.
        if (levels < 1 || levels > have)
        {
            buffer->CheckCount(-1);
            return;
        }
        InitTileDataSet(levels);
    }
    // A lot without a rectangle only takes a surplus record to drop it.
    const bool dropped = mMaxX <= mMinX || mMaxY <= mMinY;
    if (mTileData)
        mTileData->DoStream(buffer, version, dropped);
}

LogicalLot* LotsLayout::GetLogicalLotFromID(int id) const
{
    for (const auto& lot : mLots)
        if (lot->GetLogicalLotID() == id)
            return lot.get();
    return nullptr;
}

LogicalLot* LotsLayout::GetLogicalLotPtrFromPosition(const EVec2& p) const
{
    for (const auto& lot : mLots)
        if (lot->Contains(p))
            return lot.get();
    return nullptr;
}
