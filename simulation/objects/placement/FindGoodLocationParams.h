// What a search for a free place to put an object down looks for: where to
// start, which way to walk, and the filters a tile must pass besides the
// object's own placement test.
#pragma once

#include "simulation/base/tree/IsoHelpers.h"

class FindGoodLocationParams
{
public:
    // The room of the start tile.
    static constexpr unsigned char kRoomAtLocation = 255;

    void SetStartLocation(const FTilePt& start, int level)
    {
        mHasStart = true;
        mStart = start;
        mLevel = level;
    }
    // False, leaving out as it was, when no start is given.
    bool GetStartLocation(FTilePt* out) const
    {
        if (!mHasStart)
            return false;
        *out = mStart;
        return true;
    }
    int GetLevel() const { return mHasStart ? mLevel : 1; }

    // -1 walks a square spiral; 0, 2, 4 and 6 walk one axis.
    void SetDirection(int direction) { mDirection = direction; }
    // False for the spiral.
    bool GetDirectionVector(int* out) const
    {
        if (mDirection == -1)
            return false;
        *out = mDirection;
        return true;
    }
    int GetDirection() const { return mDirection; }

    void SetStayInRoom(bool on) { mStayInRoom = on; }
    bool GetStayInRoom() const { return mStayInRoom; }
    void SetRoom(unsigned char room) { mRoom = room; }
    void UseRoomAtLocation() { mRoom = kRoomAtLocation; }
    unsigned char GetRoom() const { return mRoom; }
    void SetRoomMustBeConnectedWithPortal(bool on) { mRoomConnectedToPortal = on; }
    bool GetRoomMustBeConnectedWithPortal() const { return mRoomConnectedToPortal; }
    void SetPreferEmptyTiles(bool on) { mPreferEmptyTiles = on; }
    bool GetPreferEmptyTiles() const { return mPreferEmptyTiles; }
    void SetEditableTilesOnly(bool on) { mEditableTilesOnly = on; }
    bool GetEditableTilesOnly() const { return mEditableTilesOnly; }
    void SetRoofObjectsOnly(bool on) { mRoofObjectsOnly = on; }
    bool GetRoofObjectsOnly() const { return mRoofObjectsOnly; }
    // Only tiles of this lot; 0 for any.
    void SetLot(int lot) { mLot = lot; }
    int GetLot() const { return mLot; }

private:
    bool mHasStart = false;
    FTilePt mStart{};
    int mLevel = 1;
    int mDirection = -1;
    bool mStayInRoom = true;
    unsigned char mRoom = kRoomAtLocation;
    bool mRoomConnectedToPortal = false;
    bool mPreferEmptyTiles = true;
    bool mEditableTilesOnly = false;
    bool mRoofObjectsOnly = false;
    int mLot = 0;
};
