/*
 * Holds the pointer to the installed world grid and works on one tile's wall record: unpacking it
 * from storage, finding and changing segments, and turning it by quarter turns. Walls are named by
 * segment bits while styles, patterns and placements sit in numbered slots; SegmentToIndex and
 * IndexToSegment convert between the two. Turning reads two static tables filled during static
 * initialisation.
 */
#include "simulation/objects/placement/WorldGrid.h"

namespace
{

WorldGrid gNoWorld;
// Never null: SetWorldGrid swaps null for the empty world, so callers of GetWorldGrid need no
// test.
WorldGrid* gWorld = &gNoWorld;

} // namespace

WorldGrid::~WorldGrid() = default;

void WorldGrid::DeleteWallAtTile(const CTilePt& tile, unsigned int segment)
{
    // GetWall returns a copy, so the change reaches the grid only through SetWall.
    // CommitWallChanges is not called here.
    TileWalls walls = GetWall(tile);
    walls.RemoveWall(segment);
    SetWall(tile, walls);
}

WorldGrid& GetWorldGrid()
{
    return *gWorld;
}

void SetWorldGrid(WorldGrid* world)
{
    // Only the pointer is kept: the caller still owns the world and must pass null before
    // destroying it.
    gWorld = world ? world : &gNoWorld;
}

bool gHandlingPlacementObject = false;

unsigned int TileWalls::sSegmentTable[4][64];
unsigned int TileWalls::sSideTable[4][5];

namespace
{
// The tables are wanted before any world exists (placement compares walls
// in an object's frame), so they are also built at start-up.
const bool gTablesBuilt = [] {
    TileWalls::GenerateRotationLookups();
    return true;
}();
} // namespace

void TileWalls::GenerateRotationLookups()
{
    for (int r = 0; r < 4; ++r)
    {
        unsigned int* table = sSegmentTable[r];
        for (int k = 0; k < 64; ++k)
            table[k] = 0;
        for (unsigned int b = 1; b <= 32; b <<= 1)
        {
            unsigned int t = b;
            if (b == 32)
                t = r % 2 == 1 ? 16 : 32;
            else if (b == 16)
                t = r % 2 == 1 ? 32 : 16;
            else
                for (int i = 0; i < r; ++i)
                {
                    // Edges step through 1, 2, 4, 8. South (8) would shift into diagonal A's bit,
                    // so it wraps to west (1).
                    t <<= 1;
                    if (t > 8)
                        t = 1;
                }
            table[b] = t;
        }
        for (unsigned int k = 1; k < 64; ++k)
        {
            if (table[k] != 0)
                continue;
            // A mask turns into the union of its turned bits. For r = 1, west and south (9) become
            // north and west, so table[9] is 3.
            unsigned int all = 0;
            for (unsigned int bit = 0; bit < 6; ++bit)
                if (k & (1u << bit))
                    all |= table[1u << bit];
            table[k] = all;
        }
        sSideTable[r][0] = 0;
        for (unsigned int k = 1; k <= 4; ++k)
            sSideTable[r][k] = k + r > 4 ? k + r - 4 : k + r;
    }
}

TileWallsSegment TileWalls::RotateSegment(TileWallsSegment segment, int quarterTurns)
{
    (void)gTablesBuilt;
    // The masks make a turn of -1 act as 3 and drop bits above diagonal B, keeping both indices
    // inside the table.
    return static_cast<TileWallsSegment>(sSegmentTable[quarterTurns & 3][segment & 0x3Fu]);
}

unsigned int TileWalls::RotateDiagonal(unsigned int side, int quarterTurns)
{
    return side <= 4 ? sSideTable[quarterTurns & 3][side] : 0;
}

TileWalls::TileWalls(const TileWallStorage& storage, bool acrossMinusX, bool acrossMinusY, bool acrossPlusY,
                     bool acrossPlusX)
{
    const unsigned char* b = storage.bytes;
    segments = b[0];
    placements = b[1];
    styles[0] = b[2];
    // Byte 3 holds the north edge's style or a diagonal's, so it fills all three slots and the
    // segment bits tell which one counts. Slots 2 and 3 stay 0 here, as those styles are stored
    // with the neighbours.
    styles[1] = b[3];
    styles[4] = b[3];
    styles[5] = b[3];
    patterns[0] = b[4];
    patterns[1] = b[5];
    // Bytes 6 and 7 run against the slot order: east (slot 2) reads byte 7, south (slot 3) byte 6.
    patterns[2] = b[7];
    patterns[3] = b[6];
    if (segments & kWallDiagonalA)
    {
        patterns[4] = b[6];
        patterns[5] = b[7];
    }
    if (segments & kWallDiagonalB)
    {
        patterns[6] = b[6];
        patterns[7] = b[7];
    }
    neighbourDiagonal[0] = acrossPlusY ? 1 : 0;
    neighbourDiagonal[1] = acrossPlusX ? 1 : 0;
    neighbourDiagonal[2] = acrossMinusX ? 1 : 0;
    neighbourDiagonal[3] = acrossMinusY ? 1 : 0;
}

unsigned int TileWalls::First() const
{
    for (unsigned int s = 1; s <= 32; s <<= 1)
        if (segments & s)
            return s;
    return 0;
}

unsigned int TileWalls::Next(unsigned int segment) const
{
    for (unsigned int s = segment << 1; s != 0 && s < 32; s <<= 1)
        if (segments & s)
            return s;
    return 0;
}

bool TileWalls::CanAdd(unsigned int segment) const
{
    // Testing the union catches a diagonal joining edges as well as an edge joining a diagonal. A
    // diagonal already present may be added again.
    const unsigned int m = segment | segments;
    if (((m & kWallDiagonalA) && m != kWallDiagonalA) || ((m & kWallDiagonalB) && m != kWallDiagonalB))
        return false;
    if (!neighbourDiagonal[0] && !neighbourDiagonal[1] && !neighbourDiagonal[2] && !neighbourDiagonal[3])
        return true;
    // The neighbour flags refer to the unturned tile, so the segment is turned back first. With
    // rotation 1, north takes three more turns to west and tests the -x neighbour.
    unsigned int s = segment;
    if (rotation != 0)
        s = RotateSegment(s, static_cast<int>(4 - rotation));
    switch (s)
    {
    case kWallSouth:
        return neighbourDiagonal[0] == 0;
    case kWallEast:
        return neighbourDiagonal[1] == 0;
    case kWallWest:
        return neighbourDiagonal[2] == 0;
    case kWallNorth:
        return neighbourDiagonal[3] == 0;
    default:
        return true;
    }
}

void TileWalls::AddWall(unsigned int segment)
{
    segments |= segment;
    if (segment & (kWallDiagonalA | kWallDiagonalB))
    {
        styles[0] = 0;
        patterns[0] = 0;
    }
}

WallStyle TileWalls::GetStyle(unsigned int segment) const
{
    const unsigned int i = SegmentToIndex(segment, 0);
    return i < 6 ? styles[i] : 0;
}

void TileWalls::SetStyle(WallStyle style, unsigned int set)
{
    for (unsigned int i = 0; i < 6; ++i)
        if (set & (1u << i))
            styles[i] = static_cast<unsigned short>(style);
}

namespace
{
unsigned int DefaultSide(unsigned int segment, unsigned int side)
{
    if (side != 0)
        return side;
    if (segment == kWallDiagonalA)
        return kSideMinusXMinusY;
    if (segment == kWallDiagonalB)
        return kSideMinusXPlusY;
    return 0;
}
} // namespace

WallPattern TileWalls::GetPattern(unsigned int segment, unsigned int side) const
{
    const unsigned int i = SegmentToIndex(segment, DefaultSide(segment, side));
    return i < 8 ? patterns[i] : 0;
}

void TileWalls::SetPattern(WallPattern pattern, unsigned int segment, unsigned int side)
{
    side = DefaultSide(segment, side);
    for (unsigned int i = 0; i < 8; ++i)
    {
        unsigned int slotSide = 0;
        const unsigned int slotSegment = IndexToSegment(i, &slotSide);
        // Edge slots report side 0, so an edge passed with a diagonal half matches nothing. The
        // search ends at the first match, so a mask of several edges sets only the lowest.
        if ((slotSegment & segment) != 0 && slotSide == side)
        {
            patterns[i] = static_cast<unsigned short>(pattern);
            return;
        }
    }
}

unsigned int TileWalls::GetPlacement(unsigned int segment) const
{
    const unsigned int i = SegmentToIndex(segment, 0);
    if (i > 3)
        return 3;
    return (placements >> (2 * i)) & 3u;
}

void TileWalls::SetPlacement(unsigned int placement, unsigned int segment)
{
    const unsigned int i = SegmentToIndex(segment, 0);
    if (i > 3)
        return;
    // The edge's two bits are cleared before the new code goes in: placement 1 for east (index 2)
    // becomes 0x10.
    placements = (placements & ~(3u << (2 * i))) | ((placement & 3u) << (2 * i));
}

unsigned int TileWalls::GetFloorValue(unsigned int side) const
{
    return side == 1 || side == 2 ? styles[0] & 0xFFu : patterns[0] & 0xFFu;
}

unsigned int TileWalls::SetFloorValue(unsigned int value, unsigned int side)
{
    unsigned short& slot = side == 1 || side == 2 ? styles[0] : patterns[0];
    const unsigned int old = slot & 0xFFu;
    slot = static_cast<unsigned short>((slot & 0xFF00u) | (value & 0xFFu));
    return old;
}

void TileWalls::Rotate(int quarterTurns)
{
    const int r = quarterTurns & 3;
    // Reads come from this record and writes go to the copy, so walls that trade slots do not
    // overwrite each other.
    TileWalls turned = *this;
    turned.rotation = (rotation + static_cast<unsigned int>(quarterTurns)) & 3u;
    turned.segments = 0;
    for (unsigned int s = First(); s != 0; s = Next(s))
    {
        const unsigned int t = RotateSegment(s, r);
        // Must come before the floor codes are written, because adding a diagonal zeroes the slots
        // that hold them.
        turned.AddWall(t);
        turned.SetStyle(GetStyle(s), t);
        if (s == kWallDiagonalB || s == kWallDiagonalA)
        {
            const unsigned int first = s == kWallDiagonalB ? kSideMinusXPlusY : kSidePlusXPlusY;
            const unsigned int second = s == kWallDiagonalB ? kSidePlusXMinusY : kSideMinusXMinusY;
            turned.SetPattern(GetPattern(s, first), t, RotateDiagonal(first, r));
            turned.SetPattern(GetPattern(s, second), t, RotateDiagonal(second, r));
            // On a half turn, halves 2 and 4 of diagonal A swap, so their floor codes cross
            // between styles[0] and patterns[0].
            turned.SetFloorValue(GetFloorValue(second), RotateDiagonal(second, r));
            turned.SetFloorValue(GetFloorValue(first), RotateDiagonal(first, r));
        }
        else
        {
            turned.SetPattern(GetPattern(s, 0), t, 0);
        }
        turned.SetPlacement(GetPlacement(s), t);
    }
    *this = turned;
}

void TileWalls::ConvertToWorldCoords()
{
    // Completes the circle: at rotation 1 it turns 3 more, and the sum of 4 masks to 0.
    if (rotation != 0)
        Rotate(static_cast<int>(4 - rotation));
}

void TileWalls::GetAdjacentTile(unsigned int segment, CTilePt* tile)
{
    int dx = 0;
    int dy = 0;
    switch (segment)
    {
    case kWallWest:
        dx = -1;
        break;
    case kWallNorth:
        dy = -1;
        break;
    case kWallEast:
        dx = 1;
        break;
    case kWallSouth:
        dy = 1;
        break;
    default:
        return;
    }
    tile->Set(tile->GetX() + dx, tile->GetY() + dy);
}

unsigned int TileWalls::GetOppositeSegment(unsigned int segment)
{
    switch (segment)
    {
    case kWallWest:
        return kWallEast;
    case kWallEast:
        return kWallWest;
    case kWallNorth:
        return kWallSouth;
    case kWallSouth:
        return kWallNorth;
    case kWallDiagonalA:
    case kWallDiagonalB:
        return segment;
    default:
        return 0;
    }
}

unsigned int TileWalls::DirToWallSeg(int direction)
{
    switch (direction)
    {
    case 2:
    case 3:
        return kWallNorth;
    case 4:
    case 5:
        return kWallDiagonalB;
    case 6:
    case 7:
        return kWallDiagonalA;
    // Directions 0 and 1 end here, and so does any value outside 0 to 7.
    default:
        return kWallWest;
    }
}

unsigned int TileWalls::SegmentToIndex(unsigned int segment, unsigned int side)
{
    unsigned int index = 8;
    for (unsigned int i = 0; i < 32; ++i)
        if (segment & (1u << i))
        {
            index = i;
            break;
        }
    // Bit number plus half gives the pattern slot. Diagonal A is bit 4, so halves 2 and 4 are
    // slots 4 and 5; B is bit 5, so halves 1 and 3 are slots 6 and 7.
    if (side == 1 || side == 4)
        index += 1;
    else if (side == 3)
        index += 2;
    return index;
}

unsigned int TileWalls::IndexToSegment(unsigned int index, unsigned int* side)
{
    // Without a side pointer the index counts segment bits, as the style slots do, and 5 is
    // diagonal B. With one it counts pattern slots, where 5 is half 4 of diagonal A.
    if (!side)
        return index < 32 ? 1u << index : 0;
    *side = 0;
    switch (index)
    {
    case 4:
        *side = kSidePlusXPlusY;
        return kWallDiagonalA;
    case 5:
        *side = kSideMinusXMinusY;
        return kWallDiagonalA;
    case 6:
        *side = kSideMinusXPlusY;
        return kWallDiagonalB;
    case 7:
        *side = kSidePlusXMinusY;
        return kWallDiagonalB;
    default:
        return index < 32 ? 1u << index : 0;
    }
}

bool TileWalls::IsSingleWall(unsigned int segment)
{
    return segment != 0 && (segment & (segment - 1)) == 0 && segment <= 32;
}

bool TileWalls::GetWallSegsBetweenTiles(const CTilePt* a, const CTilePt* b, TileWallsSegment& segA,
                                        TileWallsSegment& segB)
{
    segA = kWallNone;
    segB = kWallNone;
    if (!a || !b)
        return false;
    // The differences run from b to a: a at (3, 4) and b at (3, 5) give dy = -1, so the shared
    // edge is a's south.
    const int dx = a->GetX() - b->GetX();
    const int dy = a->GetY() - b->GetY();
    if (dx == 0 && dy == -1)
        segA = kWallSouth, segB = kWallNorth;
    else if (dx == 0 && dy == 1)
        segA = kWallNorth, segB = kWallSouth;
    else if (dx == -1 && dy == 0)
        segA = kWallEast, segB = kWallWest;
    else if (dx == 1 && dy == 0)
        segA = kWallWest, segB = kWallEast;
    else
        return false;
    return true;
}
