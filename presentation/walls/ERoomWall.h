// A run of wall parts: consecutive segments of one edge direction (or one
// diagonal half) on one story of the lot, one wall part a tile. The wall
// manager fades, measures and deletes walls run by run rather than tile by
// tile. A fence room wall holds the one fence part of a fence segment.
#pragma once

#include "foundation/math/EVector.h"
#include "presentation/walls/EIWallPart.h"
#include "simulation/objects/object/CTilePt.h"
#include "simulation/objects/placement/WorldGrid.h"

#include <vector>

class ERC;
class LogicalLot;

class ERoomWall
{
public:
    static constexpr float kFarDistSq = 10000.0f;

    explicit ERoomWall(LogicalLot* lot);
    ERoomWall(TileWallsSegment segment, LogicalLot* lot, DiagonalSideSelector side, const CTilePt& tile, bool withPart);
    virtual ~ERoomWall();
    ERoomWall(const ERoomWall&) = delete;
    ERoomWall& operator=(const ERoomWall&) = delete;

    // Deletes the run through its destructor.
    virtual void Delete() { delete this; }
    virtual bool IsWallsOpaque(int view);
    virtual bool CalWallsOpaque(int view);
    virtual float CalShortDistToCam(int view);

    void AddTile(const CTilePt& tile, TileWalls& walls, TileWallsSegment segment, DiagonalSideSelector side,
                 bool withPart);
    void SetWallUpDownMode(EWallUpDownStateType state);
    bool IsCollisionWallOnly() const { return m_bCollisionOnly; }
    int CountWalls() const { return static_cast<int>(m_parts.size()); }
    // The part on the tile (level included), or null.
    EIWallPart* GetWallAtTile(const CTilePt& tile) const;
    bool HasSegment(TileWallsSegment segment, const CTilePt& p, const CTilePt& q) const;
    // The door or window GUID that keeps the wall, or 0 when it went.
    int DeleteWallAtTile(const CTilePt& tile);
    void RemoveWallsFromWorld();
    void GetWallDims(TileWallsSegment segment, DiagonalSideSelector side, EVec3& a, EVec3& b) const;
    void getWallNormalOnSideOfCursor(const EVec3& a, const EVec3& b, const EVec2& cursor, EVec2& normal) const;
    int DrawWallpaperPreview(ERC* rc, const EVec2& cursor);

    const CTilePt& GetStart() const { return m_start; }
    const CTilePt& GetEnd() const { return m_end; }
    TileWallsSegment GetSegment() const { return m_segment; }
    DiagonalSideSelector GetSide() const { return m_side; }
    short GetRoomId() const { return m_roomId; }
    float GetDistSq(int view) const { return m_distSq[view & 1]; }
    bool GetOpaqueFlag(int view) const { return m_opaque[view & 1]; }
    std::vector<EIWallPart*>& GetParts() { return m_parts; }
    const std::vector<EIWallPart*>& GetParts() const { return m_parts; }
    LogicalLot* GetLot() const { return m_pLot; }

    // The run and tile counts of the last full build.
    static int m_wallCount;
    static int m_tileCount;

protected:
    // The tiles of the run from its start to its end, in order.
    std::vector<CTilePt> Tiles() const;

    CTilePt m_start;
    CTilePt m_end;
    std::vector<EIWallPart*> m_parts;
    TileWallsSegment m_segment = kWallNone;
    DiagonalSideSelector m_side = kSideNone;
    short m_roomId = 0;
    bool m_opaque[2] = {false, false};
    float m_distSq[2] = {kFarDistSq, kFarDistSq};
    LogicalLot* m_pLot = nullptr;
    bool m_bCollisionOnly = false;
};

// A room wall that owns the one fence part of a fence segment. Fences are
// never opaque, and their runs are never entered by room.
class EFenceWall : public ERoomWall
{
public:
    EFenceWall(TileWallsSegment& segment, CTilePt& tile, WallStyle style, LogicalLot* lot, DiagonalSideSelector side);
    ~EFenceWall() override;

    bool IsWallsOpaque(int) override { return false; }
    bool CalWallsOpaque(int view) override { return m_opaque[view & 1]; }
};

// Holds at most one run; Delete drops it.
class ERoomWallPtr
{
public:
    ERoomWallPtr() = default;
    explicit ERoomWallPtr(ERoomWall* wall) : m_pWall(wall) {}
    ERoomWall* Get() const { return m_pWall; }
    ERoomWall* operator->() const { return m_pWall; }
    explicit operator bool() const { return m_pWall != nullptr; }
    void Set(ERoomWall* wall) { m_pWall = wall; }
    // Forgets the run without deleting it (a built run belongs to its list).
    void Clear() { m_pWall = nullptr; }
    void Delete();

private:
    ERoomWall* m_pWall = nullptr;
};
