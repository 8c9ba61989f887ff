#include "presentation/walls/WallEndCaps.h"

#include "presentation/walls/WallServices.h"
#include "presentation/walls/WallTables.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/grid/TileDataSet.h"

#include <numbers>
#include <vector>

namespace
{

// One record test: the record of the tile at (x + dx, y + dy) has a wall
// that is not a fence on all bits of the segment. own reads the record the
// caller holds rather than the lot's layer.
struct Term
{
    int dx = 0;
    int dy = 0;
    unsigned int segment = 0;
    bool own = false;
};

struct End
{
    unsigned char extendsBit;
    unsigned char capBit;
    Term joined[4];
    int joinedCount;
    Term extends[2];
    int extendsCount;
};

struct EndCapTest
{
    End ends[2];
};

constexpr Term Own(unsigned int segment)
{
    return {0, 0, segment, true};
}

constexpr Term N(int dx, int dy, unsigned int segment)
{
    return {dx, dy, segment, false};
}

constexpr End Right(Term a, Term b, Term c, Term d, Term e)
{
    return {kWallRightExtends, kWallRightCap, {a, b, c, d}, 4, {e, {}}, 1};
}

constexpr End Left(Term a, Term b, Term c, Term d, Term e)
{
    return {kWallLeftExtends, kWallLeftCap, {a, b, c, d}, 4, {e, {}}, 1};
}

constexpr End DiagRight(Term a, Term b, Term c, Term e, Term f)
{
    return {kWallRightExtends, kWallRightCap, {a, b, c, {}}, 3, {e, f}, 2};
}

constexpr End DiagLeft(Term a, Term b, Term c, Term e, Term f)
{
    return {kWallLeftExtends, kWallLeftCap, {a, b, c, {}}, 3, {e, f}, 2};
}

// The eight tests, in dispatch order.
constexpr EndCapTest kTests[8] = {
    // segment 1
    {{Right(Own(2), N(0, -1, 1), N(-1, -1, 32), N(0, -1, 16), N(-1, 0, 2)),
      Left(Own(8), N(0, 1, 1), N(0, 1, 32), N(-1, 1, 16), N(-1, 0, 8))}},
    // segment 2
    {{Right(Own(4), N(1, 0, 32), N(1, -1, 16), N(1, 0, 2), N(0, -1, 4)),
      Left(Own(1), N(-1, -1, 32), N(-1, 0, 16), N(-1, 0, 2), N(0, -1, 1))}},
    // segment 4
    {{Left(Own(2), N(0, -1, 32), N(1, -1, 16), N(0, -1, 4), N(1, 0, 2)),
      Right(Own(8), N(1, 1, 32), N(0, 1, 16), N(0, 1, 4), N(1, 0, 8))}},
    // segment 8
    {{Left(Own(4), N(1, 1, 32), N(1, 0, 16), N(1, 0, 8), N(0, 1, 4)),
      Right(Own(1), N(-1, 0, 32), N(-1, 1, 16), N(-1, 0, 8), N(0, 1, 1))}},
    // diagonal 16
    {{DiagLeft(N(1, -1, 16), N(1, -1, 1), N(0, -1, 32), N(1, 0, 32), N(1, -1, 8)),
      DiagRight(N(-1, 1, 16), N(-1, 1, 2), N(-1, 0, 32), N(0, 1, 32), N(-1, 1, 4))}},
    // diagonal 32
    {{DiagRight(N(0, -1, 16), N(-1, -1, 4), N(-1, -1, 32), N(-1, 0, 16), N(-1, -1, 8)),
      DiagLeft(N(1, 0, 16), N(1, 1, 2), N(1, 1, 32), N(0, 1, 16), N(1, 1, 1))}},
    // diagonal 16, the other half
    {{DiagLeft(N(-1, 1, 16), N(-1, 1, 4), N(0, 1, 32), N(-1, 0, 32), N(-1, 1, 2)),
      DiagRight(N(1, -1, 16), N(1, -1, 8), N(1, 0, 32), N(0, -1, 32), N(1, -1, 1))}},
    // diagonal 32, the other half
    {{DiagRight(N(0, 1, 16), N(1, 1, 1), N(1, 1, 32), N(1, 0, 16), N(1, 1, 2)),
      DiagLeft(N(-1, 0, 16), N(-1, -1, 8), N(-1, -1, 32), N(0, -1, 16), N(-1, -1, 4))}},
};

bool Holds(const Term& term, const CTilePt& tile, const TileWalls& own, const TileDataSet* tiles)
{
    if (term.own)
        return own.HasWallNotFence(term.segment);
    if (!tiles)
        return false;
    const CTilePt at(tile.GetX() + term.dx, tile.GetY() + term.dy, tile.GetLevel());
    return tiles->GetWallLayer().GetWallTile(at).HasWallNotFence(term.segment);
}

int RunTest(int index, const CTilePt& tile, const TileWalls& own, const std::shared_ptr<TileDataSet>& tiles)
{
    unsigned char flags = 0;
    for (const End& end : kTests[index].ends)
    {
        bool joined = false;
        for (int i = 0; i < end.joinedCount && !joined; ++i)
            joined = Holds(end.joined[i], tile, own, tiles.get());
        if (joined)
            continue;
        bool extends = false;
        for (int i = 0; i < end.extendsCount && !extends; ++i)
            extends = Holds(end.extends[i], tile, own, tiles.get());
        flags |= extends ? end.extendsBit : end.capBit;
    }
    return GetWallType(flags);
}

// Whether the lot's wall storage at (x, y) on the level has every bit of
// the segment; tiles outside the lot have none.
bool StorageHasWalls(const TileDataSet& tiles, int x, int y, int level, unsigned int segment)
{
    if (x < 0 || x >= tiles.GetXSize() || y < 0 || y >= tiles.GetYSize() || level < 1 || level > tiles.GetLevels())
        return false;
    return tiles.GetWallLayer().At(x, y, level - 1).HasWalls(segment);
}

bool DiagonalSplit(const CTilePt& tile, LogicalLot* lot, int ax, int ay, int bx, int by, unsigned int segment)
{
    const TileDataSet* tiles = lot ? lot->GetTileDataSet().get() : nullptr;
    if (!tiles)
        return false;
    const int level = tile.GetLevel();
    return StorageHasWalls(*tiles, ax, ay, level, segment) || StorageHasWalls(*tiles, bx, by, level, segment);
}

// The custom wall style comes from the portal's object data: one the table
// has no row for shows the plain wall instead of a model read past the rows.
bool OpeningInRange(int custom, int rows)
{
    return custom >= 0 && custom < rows;
}

} // namespace

int GetWallType(unsigned char flags)
{
    switch (flags)
    {
    case 0:
        return 0;
    case 1:
        return 2;
    case 2:
        return 3;
    case 3:
        return 1;
    case 4:
        return 4;
    case 6:
        return 8;
    case 8:
        return 5;
    case 9:
        return 7;
    case 12:
        return 6;
    default:
        return 0;
    }
}

#define TAVS_END_CAP_TEST(name, index)                                                                                 \
    int name(const CTilePt& tile, const TileWalls& walls, TileWallsSegment, DiagonalSideSelector,                      \
             const std::shared_ptr<TileDataSet>& tiles)                                                                \
    {                                                                                                                  \
        return RunTest(index, tile, walls, tiles);                                                                     \
    }

TAVS_END_CAP_TEST(_kTopLeftWallsEndCapTest, 0)
TAVS_END_CAP_TEST(_kTopRightWallsEndCapTest, 1)
TAVS_END_CAP_TEST(_kBottomRightWallsEndCapTest, 2)
TAVS_END_CAP_TEST(_kBottomLeftWallsEndCapTest, 3)
TAVS_END_CAP_TEST(_kHorizDiagWallskTopEndCapTest, 4)
TAVS_END_CAP_TEST(_kVertDiagWallskLeftEndCapTest, 5)
TAVS_END_CAP_TEST(_kHorizDiagWallskBottomEndCapTest, 6)
TAVS_END_CAP_TEST(_kVertDiagWallskRightEndCapTest, 7)

#undef TAVS_END_CAP_TEST

const WallEndCapTestFn _wallEndCapFnTab[8] = {
    _kTopLeftWallsEndCapTest,          _kTopRightWallsEndCapTest,       _kBottomRightWallsEndCapTest,
    _kBottomLeftWallsEndCapTest,       _kHorizDiagWallskTopEndCapTest,  _kVertDiagWallskLeftEndCapTest,
    _kHorizDiagWallskBottomEndCapTest, _kVertDiagWallskRightEndCapTest,
};

bool SplitWallTopLeft(TileWalls& walls, CTilePt&, LogicalLot*)
{
    return walls.HasWallNotFence(2);
}

bool SplitWallTopRight(TileWalls& walls, CTilePt&, LogicalLot*)
{
    return walls.HasWallNotFence(1);
}

bool SplitWallBottomRight(TileWalls& walls, CTilePt&, LogicalLot*)
{
    return walls.HasWallNotFence(2);
}

bool SplitWallBottomLeft(TileWalls& walls, CTilePt&, LogicalLot*)
{
    return walls.HasWallNotFence(1);
}

bool SplitWallHorizDiag(TileWalls&, CTilePt& tile, LogicalLot* lot)
{
    return DiagonalSplit(tile, lot, tile.GetX() + 1, tile.GetY(), tile.GetX(), tile.GetY() - 1, 32);
}

bool SplitWallVertDiag(TileWalls&, CTilePt& tile, LogicalLot* lot)
{
    return DiagonalSplit(tile, lot, tile.GetX() - 1, tile.GetY(), tile.GetX(), tile.GetY() - 1, 16);
}

const WallSplitTestFn _WallSplitTestFnTab[6] = {
    SplitWallTopLeft,    SplitWallTopRight,  SplitWallBottomRight,
    SplitWallBottomLeft, SplitWallHorizDiag, SplitWallVertDiag,
};

int WallSegmentBit(unsigned int segment)
{
    for (int k = 0; k < 6; ++k)
        if (segment == (1u << k))
            return k;
    return -1;
}

WallModelChoice ChooseWallModel(const CTilePt& tile, TileWalls& walls, unsigned int segment, unsigned int side,
                                const std::shared_ptr<TileDataSet>& tiles)
{
    WallModelChoice choice;
    int k = WallSegmentBit(segment);
    if (k < 0)
        return choice;
    if (side == 3 || side == 4)
        k += 2;
    const int variant = _wallEndCapFnTab[k](tile, walls, static_cast<TileWallsSegment>(segment),
                                            static_cast<DiagonalSideSelector>(side), tiles);
    choice.variant = variant;
    choice.angle = -std::numbers::pi_v<float> * static_cast<float>(k) * 0.5f;

    const WallStyle style = walls.GetStyle(segment);
    WallServices& services = GetWallServices();
    if (IsDoorStyle(style) || IsWindowStyle(style))
    {
        std::vector<WallTileObject> here;
        const CTilePt world = tiles ? tiles->LocalToWorld(tile) : tile;
        services.GetObjectsOnTile(world, here);
        if (IsDoorStyle(style))
        {
            const WallTileObject* last = nullptr;
            for (const WallTileObject& object : here)
            {
                last = &object;
                if (object.portal)
                    break;
            }
            if (last && last->portal && !OpeningInRange(last->customWallStyle, kWallDoorRows))
                choice.modelId = g_wallTable[0][variant];
            else if (last && last->portal)
            {
                choice.modelId = g_wallTable[last->customWallStyle + kWallDoorRowBase][variant];
                choice.door = true;
            }
            else
            {
                choice.modelId = g_wallTable[0][variant];
                if (last)
                    walls.SetStyle(1, segment);
            }
        }
        else
        {
            std::vector<WallTileObject> across;
            CTilePt acrossTile = world;
            TileWalls::GetAdjacentTile(segment, &acrossTile);
            services.GetObjectsOnTile(acrossTile, across);
            const WallTileObject* last = nullptr;
            bool found = false;
            for (const WallTileObject& object : here)
            {
                last = &object;
                if (!object.portal)
                    continue;
                for (const WallTileObject& other : across)
                    if (other.portal && other.master == object.master)
                    {
                        found = true;
                        break;
                    }
                if (found)
                    break;
            }
            if (!services.IsAuthorMode() && (!last || !last->portal))
                choice.modelId = g_wallTable[0][variant];
            else if (last && last->portal && !OpeningInRange(last->customWallStyle, kWallWindowRows))
                choice.modelId = g_wallTable[0][variant];
            else if (last && last->portal)
            {
                choice.modelId = g_wallTable[last->customWallStyle + kWallWindowRowBase][variant];
                choice.window = true;
            }
            else
            {
                choice.modelId = g_wallTable[0][variant];
                if (last)
                    walls.SetStyle(1, segment);
            }
        }
    }
    else if (walls.HasDiagonal())
        choice.modelId = g_diagWallTable[variant];
    else
        choice.modelId = g_wallTable[0][variant];
    return choice;
}
