// The buildable lots of the town as the world grid sees them: each a
// rectangle of world tiles holding its tile data, and the layout that lists
// them in order and finds the one under a point. The house owns the layout.
#pragma once

#include "foundation/math/EVector.h"
#include "simulation/objects/CTilePt.h"
#include "simulation/world/TileDataSet.h"

#include <memory>
#include <vector>

class ReconBuffer;

class LogicalLot
{
public:
    // An empty lot: no rectangle and no tile data.
    LogicalLot() = default;
    LogicalLot(int id, float minX, float minY, float maxX, float maxY, CTilePt elevationTile = CTilePt(0, 0, 1))
        : mId(id), mMinX(minX), mMinY(minY), mMaxX(maxX), mMaxY(maxY), mElevationTile(elevationTile)
    {
    }

    int GetLogicalLotID() const { return mId; }
    float GetMinX() const { return mMinX; }
    float GetMinY() const { return mMinY; }
    float GetMaxX() const { return mMaxX; }
    float GetMaxY() const { return mMaxY; }
    bool Contains(const EVec2& p) const { return p.x >= mMinX && p.x < mMaxX && p.y >= mMinY && p.y < mMaxY; }

    const std::shared_ptr<TileDataSet>& GetTileDataSet() const { return mTileData; }
    void SetTileDataSet(std::shared_ptr<TileDataSet> data) { mTileData = std::move(data); }
    // Makes tile data for the lot's whole-tile rectangle when it has none;
    // the level count of the lot's tile data.
    int InitTileDataSet(int levels);
    // The lot record: a level count, then the tile data.
    void DoStream(ReconBuffer* buffer, int version);

private:
    int mId = 0;
    float mMinX = 0.0f;
    float mMinY = 0.0f;
    float mMaxX = 0.0f;
    float mMaxY = 0.0f;
    CTilePt mElevationTile{0, 0, 1};
    std::shared_ptr<TileDataSet> mTileData;
};

class LotsLayout
{
public:
    // Takes the lots in layout order.
    void AddLogicalLot(std::unique_ptr<LogicalLot> lot) { mLots.push_back(std::move(lot)); }
    int GetNumLogicalLots() const { return static_cast<int>(mLots.size()); }
    LogicalLot* GetLogicalLotFromIndex(unsigned int index) const
    {
        return index < mLots.size() ? mLots[index].get() : nullptr;
    }
    LogicalLot* GetLogicalLotFromID(int id) const;
    // The lot whose rectangle holds a point in tile coordinates; null off
    // every lot.
    LogicalLot* GetLogicalLotPtrFromPosition(const EVec2& p) const;
    bool IsInsideLogicalLot(const EVec2& p) const { return GetLogicalLotPtrFromPosition(p) != nullptr; }
    LogicalLot* GetActiveLogicalLot() const { return GetLogicalLotFromID(mActiveLot); }
    LogicalLot* GetPlayerLogicalLot() const { return GetLogicalLotFromID(mPlayerLot); }
    void SetActiveLogicalLot(int id) { mActiveLot = id; }
    void SetPlayerLogicalLot(int id) { mPlayerLot = id; }

private:
    std::vector<std::unique_ptr<LogicalLot>> mLots;
    int mActiveLot = 0;
    int mPlayerLot = 0;
};

// The current house's layout; null when there is no house.
LotsLayout* GetTownLayout();
void SetTownLayout(LotsLayout* layout);
