// The wall manager of the active lot: turns the lot's wall grid into runs of
// wall parts, finds them by room and tile, measures how far each room's walls
// are from the camera and whether its walls and roof are opaque, previews
// wallpaper, checks a planned build against the lot's limits and deletes
// walls with the doors and windows in them. The lot makes one when it is
// activated and deletes it when it is deactivated.
#pragma once

#include "presentation/walls/CameraWallFade.h"
#include "presentation/walls/ERoomWall.h"
#include "simulation/world/grid/LotsLayout.h"

#include <map>
#include <memory>
#include <vector>

class ERC;
class TileDataSet;

// Called for every wall segment of a lot with a copy of the tile's record,
// the segment bit and the world tile.
class ERoomWallFtor
{
public:
    virtual ~ERoomWallFtor() = default;
    virtual void operator()(TileWalls walls, unsigned int segment, const CTilePt& worldTile) = 0;
};

// Per room and view: distance, fade factor and the two opacity flags.
struct ERoomOcclude
{
    float distSq[2] = {ERoomWall::kFarDistSq, ERoomWall::kFarDistSq};
    float fade[2] = {0.0f, 0.0f};
    bool wallsOpaque[2] = {false, false};
    bool roofOpaque[2] = {false, false};
};

using ERoomWallList = std::vector<ERoomWall*>;

class ERoom : public LotWallManager
{
public:
    static constexpr int kListCount = 9;
    static constexpr int kFenceList = 8;
    // PreviewWallBuild's answers.
    static constexpr int kWithinLimits = 0;
    static constexpr int kTooManyRooms = 1;
    static constexpr int kTooManyFences = 2;
    static constexpr int kTooManyWalls = 3;

    explicit ERoom(LogicalLot* lot = nullptr);
    ~ERoom() override;
    ERoom(const ERoom&) = delete;
    ERoom& operator=(const ERoom&) = delete;

    void Init();
    void SetWallState(EWallUpDownStateType mode);
    // The walls' fade for the camera (the runs up or down, the shell's
    // pieces with them), then the rooms' occlusion as the fade left it.
    void UpdateWallFade(int view);
    // The fade alone: the occlusion is read by drawing only, so a frame
    // nobody looks at leaves it as it stands. False without a displayed lot
    // or a camera, when nothing is faded.
    bool FadeWalls(int view);

    void InitRoomLookupTab();
    int GetNumWalls(unsigned short roomId) const;
    int DrawWallpaperPreview(ERC* rc, unsigned short roomId, const EVec2& cursor);

    bool IsRoomWallsOpaque(int roomId, int view) const;
    bool IsRoomRoofOpaque(int roomId, int view) const;
    void CalAllRoomOpaque(int view);
    void CalRoofOpaque(int view);
    void CalShortDistToCam(int view);
    // Null for a room id without runs.
    const ERoomOcclude* GetRoomOcclude(int roomId) const;

    int PreviewWallBuild(bool fencesOnly);
    void ProcStandardWalls(bool alongY, int& runCount, int& tileCount, bool build);
    void ProcDiagonalWalls(int& runCount, int& tileCount, bool build);
    void ProcessCell(ERoomWallList& list, ERoomWallPtr& current, CTilePt& tile, TileWallsSegment segment,
                     DiagonalSideSelector side, TileWalls& walls, int splitTest, int& runCount, int& tileCount,
                     bool build);

    EIWallPart* GetWallFromTileAndSegmentAndSide(TileWallsSegment segment, DiagonalSideSelector side,
                                                 const CTilePt& tile) const;
    EIWallPart* GetWallFromTileAndSegment(TileWallsSegment segment, const CTilePt& tile) const
    {
        return GetWallFromTileAndSegmentAndSide(segment, kSideNone, tile);
    }
    ERoomWall* FindWallContainingSegment(const ERoomWallList& list, TileWallsSegment segment, const CTilePt& p,
                                         const CTilePt& q) const;
    void DeleteERoomWallContainingSegment(TileWallsSegment segment, const CTilePt& p, const CTilePt& q);
    // The world tile is made lot-local first. The door or window GUID that
    // keeps the wall, or 0 when the segment went.
    static int DeleteWallAtTile(const std::shared_ptr<TileDataSet>& tiles, const CTilePt& worldTile, TileWalls& walls,
                                TileWallsSegment segment);
    // Lot-local tile; the door or window standing in the segment.
    static bool KillArchitecturalObject(const TileDataSet* tiles, const CTilePt& tile, TileWallsSegment segment,
                                        int& guid, bool kill);

    static void ForAllLotWalls(ERoomWallFtor& ftor, LogicalLot* lot);

    // Whether a standing wall (fences aside) stands between the eye and
    // the point, as the lot's walls are drawn now, counted from the fraction
    // `nearest` of the line on (BlocksSight).
    bool HidesFrom(const EVec3& eye, const EVec3& point, float nearest = 0.0f) const;

    const ERoomWallList& GetList(int index) const { return *m_pList[index]; }
    ERoomWallList& GetList(int index) { return *m_pList[index]; }
    LogicalLot* GetLot() const { return m_pLot; }
    // The runs of a room; null for a room id without runs.
    const ERoomWallList* GetRoomWalls(int roomId) const;

    static WallFadeParms s_wallFadeParmsDC;
    static WallFadeParms s_wallFadeParmsClassic;
    static WallFadeParms* s_wallFadeParms;

    // Every run and its parts go, the room lookup with them: the displayed
    // lot's level that holds the parts is about to be released.
    void DeleteAllRuns();

private:
    bool HasWallsToShow() const;

    LogicalLot* m_pLot = nullptr;
    ERoomWallList m_lists[kListCount];
    ERoomWallList* m_pList[kListCount] = {};
    std::map<int, ERoomWallList> m_roomWalls;
    std::map<int, std::unique_ptr<ERoomOcclude>> m_roomOcclude;
    float m_fadeFarSq = 300.0f;
    float m_fadeNearSq = 200.0f;
};

// The lot's manager when it is an ERoom; null otherwise.
ERoom* GetWallManagerOf(LogicalLot* lot);
