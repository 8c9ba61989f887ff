// One room: its tiles and bounds, the people in it, and its score and
// ambient light from what its tiles and objects hold.
#include "simulation/base/common/SimCoreStatics.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/catalog/CatalogTables.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/grid/TileDataSet.h"
#include "simulation/world/lotpath/LotPathFinder.h"
#include "simulation/world/rooms/RoomManager.h"
#include "simulation/world/services/WorldServices.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

// Turns what a room's tiles and objects hold into its ambient light and score, and folds the
// outdoor rooms into one shared lot score. RoomManager::UpdateRoomsData drives the work: for a
// dirty room, UpdateRoomData clears the totals, CountTiles gathers tiles and objects, and
// ComputeRoom converts the sums. The gathering steps add to running totals, so clearing must come
// first. CountTiles keeps per-tile results and a byte copy of the grid cells it read, which lets
// an unchanged room be totalled without walking its tiles. The floats below tune the formulas and
// hold their defaults until ReadConstantsFrom replaces them.
float sLightContributionFactor = 30.0f;
float sAreaScoreClip = 60.0f;
float sAreaScoreLowLimit = -30.0f;
float sAreaScoreRange = 60.0f;
float sLightScoreLowLimit = -20.0f;
float sLightScoreRange = 40.0f;
float sEffectiveAreaLowClip = 10.0f;
float sEffectiveAreaHighClip = 45.0f;
float sRoomImpactMultiplier = 10.0f;
float sOutdoorBadMultiplier = 2.0f;
float sOutdoorGoodMultiplier = 1.0f;
float sOutdoorObjectDivisor = 3.0f;
float sOutdoorDaylightBonus = 0.0f;
float sOutdoorDawnDuskBonus = -20.0f;
float sOutdoorNightBonus = -50.0f;
float sFloorScoreLowLimit = -40.0f;
float sFloorScoreRange = 40.0f;
float sWallScoreLowLimit = -40.0f;
float sWallScoreRange = 40.0f;

namespace
{
// A wall face with this pattern number counts as unpatterned and earns nothing in the wall score.
constexpr unsigned int kPlainPattern = 116;
constexpr int kTooManyPeople = 4;
constexpr int kCrowdShyTrait = 0x1100001D;
constexpr int kMoodletTooManyPeople = 190;
constexpr int kTooManyPeopleOrigin = 48;
constexpr int kIndoorAreaGlobal = 27;
constexpr int kFieldKind = 59;
constexpr float kOverheadLightLevel = 0.8f;
constexpr float kPoolLight = 0.8f;
constexpr int kLightingOutdoorScale = 3;

bool sConstantsRead = false;
RoomPartitionBuilder gPartitionBuilder = nullptr;

// Reads the tunables, passing the built-in default with each name. The tables give scores for the
// two ends of a scale, while ComputeRoom wants a low limit and a range, so the high ends are kept
// only long enough to subtract.
void ReadConstantsFrom(const RoomScoreConstants& client)
{
    FloatConstantsQuickData constants;
    // A namespace id of 0xFFFFFFFF means there is no table to load, so the lookups below run with
    // nothing loaded.
    if (client.GetNamespaceID() != 0xFFFFFFFFu)
        constants.Load(client.GetNamespaceID(), client.GetBlock());
    sLightContributionFactor = constants.Get("object light contribution factor", 30.0f, true);
    sAreaScoreClip = constants.Get("area clip to score", 60.0f, true);
    sAreaScoreLowLimit = constants.Get("area score for zero tiles", -30.0f, true);
    const float areaHigh = constants.Get("area score for clip tile", 30.0f, true);
    sLightScoreLowLimit = constants.Get("light score for 0.0", -20.0f, true);
    const float lightHigh = constants.Get("light score for 1.0", 20.0f, true);
    sEffectiveAreaLowClip = constants.Get("room impact effective area min", 10.0f, true);
    sEffectiveAreaHighClip = constants.Get("room impact effective area max", 45.0f, true);
    sRoomImpactMultiplier = constants.Get("room impact multiplier", 10.0f, true);
    sOutdoorBadMultiplier = constants.Get("outdoor room impact factor", 2.0f, true);
    sOutdoorGoodMultiplier = constants.Get("outdoor good object count factor", 1.0f, true);
    sOutdoorObjectDivisor = constants.Get("outdoor object divisor", 3.0f, true);
    sOutdoorDaylightBonus = constants.Get("outdoor daylight bonus", 0.0f, true);
    sOutdoorDawnDuskBonus = constants.Get("outdoor dawn/dusk bonus", -20.0f, true);
    sOutdoorNightBonus = constants.Get("outdoor nighttime bonus", -50.0f, true);
    sFloorScoreLowLimit = constants.Get("floor score for 0%", -40.0f, true);
    const float floorHigh = constants.Get("floor score for 100%", 0.0f, true);
    sWallScoreLowLimit = constants.Get("wall score for 0%", -40.0f, true);
    const float wallHigh = constants.Get("wall score for 100%", 0.0f, true);
    // With the defaults the area range is 30 - (-30) = 60 and the light range 20 - (-20) = 40.
    // These must follow the low limits read above, or the range would be measured from an old
    // limit.
    sAreaScoreRange = areaHigh - sAreaScoreLowLimit;
    sLightScoreRange = lightHigh - sLightScoreLowLimit;
    sFloorScoreRange = floorHigh - sFloorScoreLowLimit;
    sWallScoreRange = wallHigh - sWallScoreLowLimit;
}

// A room with nothing to divide by counts nothing, so no score is NaN.
float Ratio(float numerator, float denominator)
{
    return denominator == 0.0f ? 0.0f : numerator / denominator;
}

// Decides which wall segments enter the wall score: style 1, doors and windows. Segments of other
// styles count neither for nor against the room.
bool IsScoredStyle(WallStyle style)
{
    return style == 1 || IsDoorStyle(style) || IsWindowStyle(style);
}

// Without a simulator the answer is 0, which the callers here treat as full daylight.
short TimeOfDay()
{
    const cSimulator* simulator = GetSimulator();
    return simulator ? simulator->GetTimeOfDay() : 0;
}
} // namespace

// Installs the reader before asking for the update, because the update has to find it in place.
// The flag then keeps UpdateRoomsData from reading the constants again until
// ForgetRoomScoreConstants clears it.
void ReadRoomScoreConstants()
{
    RoomScoreConstants::SetReader(&ReadConstantsFrom);
    sTheClient.UpdateConstants();
    sConstantsRead = true;
}

// The values themselves stay as they are; the next UpdateRoomsData with changed rooms reads them
// afresh.
void ForgetRoomScoreConstants()
{
    sConstantsRead = false;
}

// A null builder brings back BuildRoomPartition. Partitions already held by rooms are kept.
void SetRoomPartitionBuilder(RoomPartitionBuilder builder)
{
    gPartitionBuilder = builder;
}

// Pairs side 1 with 3 and 2 with 4, so applying it twice gives back the same side. Any other value
// becomes kNoSide.
Room::Sides Room::OppositeSide(Sides side)
{
    switch (side)
    {
    case kSide1:
        return kSide3;
    case kSide3:
        return kSide1;
    case kSide2:
        return kSide4;
    case kSide4:
        return kSide2;
    default:
        return kNoSide;
    }
}

// The bounds start inside out, minimum at the largest float and maximum at the most negative, so
// the first tile added sets both corners and an empty room claims no space.
Room::Room(unsigned char id, RoomManager* manager)
    : mId(id), mBounds(EVec3(3.4028235e38f, 3.4028235e38f, 3.4028235e38f),
                       EVec3(-3.4028235e38f, -3.4028235e38f, -3.4028235e38f)),
      mManager(manager)
{
    ClearRoomData();
    ClearData();
}

// Taking a room into use wipes its totals. Releasing it forgets the outdoor answer instead, so the
// next AbsorbNewRoomList works that out again for the room's new tiles.
void Room::SetUsed(int used)
{
    if (used)
    {
        ClearRoomData();
        ClearData();
    }
    else
    {
        mDirty = true;
        mOutsideKnown = false;
        mIsOutside = false;
        mConnectedWithPortal = false;
    }
    mUsed = used;
}

// Resets the half of the running totals that ClearData leaves alone. CountTiles adds to both
// halves, so a recount needs both calls or the old figures would be counted twice.
void Room::ClearRoomData()
{
    mArea2 = 0;
    mFloor2 = 0;
    mImpactSum = 0;
    mPatternedWalls = 0;
}

// Besides the sums this zeroes the ambient light, the pool flag and the person and light counts,
// all of which GetAmbientLight reads. A caller that wants the previous light must take it before
// this call.
void Room::ClearData()
{
    mDirty = true;
    mScore = 0.0f;
    mAmbientLight = 0.0f;
    mObjectCount = 0;
    mPortalLight = 0;
    mOtherLight = 0;
    mObjectValueSum = 0;
    mNonNegativeImpactCount = 0;
    mKind4Count = 0;
    mKind5To7Count = 0;
    mScoredWalls = 0;
    mLightObjectCount = 0;
    mPersonCount = 0;
    mIsPool = false;
    mLightPositions.clear();
}

// Appends tiles and widens the bounds. Level and outdoor state are settled once, by the first
// non-empty list after the room is created or released; later lists leave them alone.
void Room::AbsorbNewRoomList(const std::vector<CTilePt>& list)
{
    mTiles.insert(mTiles.end(), list.begin(), list.end());
    if (!mOutsideKnown && !list.empty())
    {
        mLevel = list.front().GetLevel();
        const auto data = mManager ? mManager->GetTileData() : nullptr;
        bool found = false;
        if (data)
            for (const CTilePt& tile : list)
                if (!data->OutOfBounds(tile) && data->GetRoomLayer().GetValue(tile) == mId)
                {
                    mIsOutside = (data->GetFlagLayer().GetValue(tile) & TileDataSet::kFlagOutdoors) != 0;
                    found = true;
                    break;
                }
        // When no tile can vouch for the room, a list of exactly one tile is taken as outdoors and
        // a longer one as indoors.
        if (!found)
            mIsOutside = list.size() == 1;
        mOutsideKnown = true;
    }
    for (const CTilePt& tile : list)
        mBounds += tile.GetEVec3();
    mUsed = 1;
    mDirty = true;
}

// A linear search, so the cost grows with the size of the room.
bool Room::IsTileInRoom(const CTilePt& tile) const
{
    for (const CTilePt& t : mTiles)
        if (t == tile)
            return true;
    return false;
}

// Filters the spawned people down to those on this room's lot whose current room is this one. The
// lot is compared too because a room id by itself does not tell which lot it belongs to. Ghosts
// are left out, and the output vector is emptied first.
void Room::GetPeople(std::vector<cXObject*>& people) const
{
    people.clear();
    RoomPersonServices& persons = GetRoomPersonServices();
    std::vector<cXObject*> spawned;
    persons.GetSpawnedPeople(spawned);
    const int lotId = mManager && mManager->GetLot() ? mManager->GetLot()->GetLogicalLotID() : -1;
    for (cXObject* person : spawned)
        if (person && !person->IsGhost() && person->GetData(kFieldLotID) == lotId &&
            persons.GetCurrentRoom(person) == mId)
            people.push_back(person);
}

int Room::GetPeopleCount() const
{
    std::vector<cXObject*> people;
    GetPeople(people);
    return static_cast<int>(people.size());
}

// With four or more people present, those having the crowd-shy trait get the moodlet. With three
// or fewer it is removed from everyone in the room who has a Neighbor record, whatever their
// traits.
void Room::TestForTooManyPeople() const
{
    std::vector<cXObject*> people;
    GetPeople(people);
    RoomPersonServices& persons = GetRoomPersonServices();
    const bool crowded = static_cast<int>(people.size()) >= kTooManyPeople;
    for (cXObject* person : people)
    {
        Neighbor* record = person->GetNeighbor();
        if (!record)
            continue;
        if (!crowded)
            persons.RemoveMoodlet(record, kMoodletTooManyPeople);
        else if (record->HasTrait(kCrowdShyTrait))
            persons.AddMoodlet(record, kMoodletTooManyPeople, kTooManyPeopleOrigin);
    }
}

// Built on first use and then kept. An empty result is not remembered as built, so such a room
// asks the builder again on the next call. The reference points at the room's own vector.
const std::vector<PenaltyRect>& Room::GetPartition()
{
    if (!mPartition.empty())
        return mPartition;
    if (gPartitionBuilder)
        gPartitionBuilder(mManager, mId, &mPartition);
    else
        BuildRoomPartition(mManager, mId, &mPartition);
    return mPartition;
}

// This and the three getters below go straight through the manager to its tile data, so they may
// be called only on a room whose manager has tile data loaded.
CFloorArray& Room::GetFloorLayer() const
{
    return mManager->GetTileData()->GetFloorLayer();
}

CRoomArray& Room::GetRoomLayer() const
{
    return mManager->GetTileData()->GetRoomLayer();
}

CWallArray& Room::GetWallLayer() const
{
    return mManager->GetTileData()->GetWallLayer();
}

CFlagArray& Room::GetFlagLayer() const
{
    return mManager->GetTileData()->GetFlagLayer();
}

// Divides by mArea2, which counts 2 for a whole tile: 5 objects in a room of 20 whole tiles give 5
// / 40 = 0.125. A room with no counted area gives 0.
float Room::GetObjectDensity() const
{
    return Ratio(static_cast<float>(mObjectCount), static_cast<float>(mArea2));
}

// Pools report a fixed level. Elsewhere the overhead lights lift a dim room to 0.8, but only while
// someone is in it and it has no light object of its own. Portals are not counted as light
// objects, so a room lit just by windows can still be lifted.
float Room::GetAmbientLight() const
{
    if (mIsPool)
        return kPoolLight;
    if (mAmbientLight < kOverheadLightLevel && mOverheadLights && mLightObjectCount == 0 && mPersonCount > 0)
        return kOverheadLightLevel;
    return mAmbientLight;
}

// Rises from 1.0 to 1.25 with the share of the area that holds portals: 4 portals in an area of 16
// give 1 + 0.25 * 0.25 = 1.0625. With no registry, tile data or area the result is 1.0.
float Room::GetAmbientLightMultiplier() const
{
    const ObjectModule* registry = ObjectModule::Get();
    const auto data = mManager ? mManager->GetTileData() : nullptr;
    int portals = 0;
    if (registry && data)
    {
        // The tile list only grows, so its length tells a rebuilt list.
        PortalCount& cached = mPortalCount;
        // The tile walk is repeated only when the registry's portal tile count has moved, the tile
        // data is another object, or the list has changed length. All three keys are stored
        // together with the count they belong to.
        if (cached.tileChanges != registry->GetPortalTileChangeCount() || cached.data != data.get() ||
            cached.tiles != mTiles.size())
        {
            cached.portals = 0;
            for (const CTilePt& tile : mTiles)
            {
                const cXObject* object =
                    registry->GetXObjectFromID(registry->GetTileObjectID(data->LocalToWorld(tile)));
                if (object && object->IsPortal())
                    ++cached.portals;
            }
            cached.tileChanges = registry->GetPortalTileChangeCount();
            cached.data = data.get();
            cached.tiles = mTiles.size();
        }
        portals = cached.portals;
    }
    float t = Ratio(static_cast<float>(portals), static_cast<float>(GetArea()));
    if (t < 0.0f)
        t = 0.0f;
    if (t > 1.0f)
        t = 1.0f;
    return 1.0f + 0.25f * t;
}

// Outdoor rooms, pools and repeated settings are ignored. The manager is told only when
// GetAmbientLight could now answer differently, which needs a room without light objects that is
// dimmer than 0.8.
void Room::SetOverheadLights(bool on)
{
    if (IsOutside() || mIsPool || mOverheadLights == on)
        return;
    mOverheadLights = on;
    // The room's own lot is rescored, whichever lot the player is on.
    if (mLightObjectCount == 0 && mAmbientLight < kOverheadLightLevel && mManager)
        mManager->RoomScoreChanged(mId);
}

// Adds one tile to the totals in half-tile units, so a tile cut by a diagonal wall can count as
// half without fractions. A whole tile adds 2 to the area and, if floored, 2 to the floor; a
// diagonal one adds 1 and at most 1. CountTileCells stores the differences this makes, so reading
// further cells here means they must also enter its comparison.
void Room::CollectTileStats(const TileDataSet& data, const CTilePt& tile)
{
    // Ground-level outdoor tiles add area alone. CountTileCells relies on this when it reads no
    // cells for them.
    if (IsOutside() && tile.GetLevel() == 1)
    {
        mArea2 += 2;
        return;
    }
    const CWallArray& layer = data.GetWallLayer();
    const bool floored = data.GetFloorLayer().GetValue(tile) != 0;
    if (layer.IsWallFree(tile))
    {
        mArea2 += 2;
        if (floored)
            mFloor2 += 2;
        return;
    }
    const TileWalls walls = layer.GetWallFaces(tile);
    if (walls.HasDiagonal())
    {
        mArea2 += 1;
        // The diagonal present decides which two corner sides belong to it. A pattern on either
        // face makes the segment patterned, and a floor on either half makes the half tile
        // floored.
        const bool a = walls.HasWall(kWallDiagonalA);
        const unsigned int segment = a ? kWallDiagonalA : kWallDiagonalB;
        const unsigned int sideOne = a ? kSidePlusXPlusY : kSideMinusXPlusY;
        const unsigned int sideTwo = a ? kSideMinusXMinusY : kSidePlusXMinusY;
        const bool patterned =
            walls.GetPattern(segment, sideOne) != kPlainPattern || walls.GetPattern(segment, sideTwo) != kPlainPattern;
        const bool halfFloored =
            (walls.GetFloorValue(sideOne) & 0xFF) != 0 || (walls.GetFloorValue(sideTwo) & 0xFF) != 0;
        if (IsScoredStyle(walls.GetStyle(segment)))
        {
            ++mScoredWalls;
            if (patterned)
                ++mPatternedWalls;
        }
        if (halfFloored)
            mFloor2 += 1;
        return;
    }
    mArea2 += 2;
    if (floored)
        mFloor2 += 2;
    // Each standing segment counts on its own, so a corner tile with two plain walls adds 2 to the
    // scored walls, and the patterned count never exceeds the scored one.
    for (unsigned int segment = walls.First(); segment != 0; segment = walls.Next(segment))
        if (IsScoredStyle(walls.GetStyle(segment)))
        {
            ++mScoredWalls;
            if (walls.GetPattern(segment, 0) != kPlainPattern)
                ++mPatternedWalls;
        }
}

namespace
{
// The cell a count compares for a floor or an edge it does not read.
constexpr unsigned char kNoCell[sizeof(TileWallStorage)] = {};

// Loads a wall cell as one 64-bit value; memcpy avoids alignment and aliasing trouble. The
// comparisons see exactly eight bytes, so a TileWallStorage of another size would need this
// changed.
std::uint64_t WallCell(const unsigned char* at)
{
    std::uint64_t cell;
    std::memcpy(&cell, at, sizeof cell);
    return cell;
}

// Records where a level's grid lies and how it is laid out. Cell addresses saved by an earlier
// count may be read only while these figures are unchanged.
template <typename Grid>
void TakeShape(const Grid& grid, const void*& block, int (&shape)[3])
{
    block = grid.GetBlock();
    shape[0] = grid.GetRows();
    shape[1] = grid.GetCellsPerRow();
    shape[2] = grid.GetCellSize();
}
} // namespace

// Tries the cheapest route first: compare the whole room's copied bytes, then fall back to
// CountTileCells, which goes tile by tile. Objects are collected afterwards on either route, since
// they can change while floors and walls stand still.
void Room::CountTiles(const TileDataSet& data, const ObjectModule* registry)
{
    const int originX = data.GetOriginX();
    const int originY = data.GetOriginY();
    // A moved origin changes the world position stored for each tile. Both caches are dropped,
    // because a valid byte copy would otherwise skip the walk that refreshes those positions.
    if (originX != mCountedOriginX || originY != mCountedOriginY)
    {
        mTileCounts.clear();
        mCellCopy.valid = false;
        mCountedOriginX = originX;
        mCountedOriginY = originY;
    }
    // Growing keeps the results of earlier tiles at their index, which still fits because the tile
    // list is only appended to.
    if (mTileCounts.size() != mTiles.size())
        mTileCounts.resize(mTiles.size());
    const CFloorArray& floors = data.GetFloorLayer();
    const CWallArray& walls = data.GetWallLayer();
    const int xSize = walls.GetXSize();
    const int ySize = walls.GetYSize();
    const int levels = walls.GetZSize();
    const bool outside = IsOutside();
    // A cell's place follows from its level's block and shape: while none
    // has changed, the places the last count read are the ones this count
    // would work out, and a tile whose cells there hold what they held is
    // counted as it was.
    CellPlaces places;
    places.xSize = xSize;
    places.ySize = ySize;
    places.floorLevels = floors.GetZSize();
    places.wallLevels = levels;
    places.outside = outside;
    const bool placeable = places.floorLevels >= 1 && places.floorLevels <= CellPlaces::kLevels &&
                           places.wallLevels <= CellPlaces::kLevels;
    if (placeable)
    {
        for (int l = 0; l < places.floorLevels; ++l)
            TakeShape(floors.Level(l), places.floorBlock[l], places.floorShape[l]);
        for (int l = 0; l < places.wallLevels; ++l)
            TakeShape(walls.Level(l), places.wallBlock[l], places.wallShape[l]);
    }
    const bool placesHold = placeable && places == mCountedPlaces;
    const unsigned int tableId = registry ? registry->GetTileTableId() : 0;
    // The saved slots are pointers into the registry's tile table, so they may be followed only
    // while the table's id is the one they were taken from.
    const bool objectPlacesHold = registry && tableId == mCountedTableId;
    mCountedTableId = tableId;
    // Layers of more levels than the places hold are counted the long way.
    mCountedPlaces = placeable ? places : CellPlaces{};
    const std::size_t tileCount = mTiles.size();
    // The order of the tests matters: CellsAsCopied reads through saved addresses, so it must not
    // run until placesHold has shown that the blocks are still where they were.
    if (placesHold && mCellCopy.valid && mCellCopy.tiles == tileCount && CellsAsCopied())
    {
        mArea2 += mCellCopy.area2;
        mFloor2 += mCellCopy.floor2;
        mScoredWalls += mCellCopy.scoredWalls;
        mPatternedWalls += mCellCopy.patternedWalls;
    }
    else
        CountTileCells(data, placesHold, placeable);
    // Most of a room's tiles hold no object: the walk starts only where one
    // stands, and an empty tile's 0 is not looked up.
    if (!registry)
    {
        // Both lists are marked unknown, so a later count with a registry builds them anew.
        mObjectSlotsKnown = false;
        mOccupiedKnown = false;
        return;
    }
    // Has to follow the cell count, which fills in each tile's world position and clears
    // mObjectSlotsKnown when it recounts a tile. Tiles for which the registry has no slot are left
    // out.
    if (!objectPlacesHold || !mObjectSlotsKnown)
    {
        mObjectSlots.clear();
        for (const TileCount& counted : mTileCounts)
            if (const short* slot = registry->GetTileObjectSlot(counted.world))
                mObjectSlots.push_back(slot);
        mObjectSlotsKnown = true;
        mOccupiedKnown = false;
    }
    // Objects are seldom placed or taken away: while no tile's entry has
    // changed, only the tiles that held an object are read again.
    const unsigned int entryChanges = registry->GetTileEntryChangeCount();
    // The change count is compared for inequality, so any movement of it causes a rescan of the
    // room's slots.
    if (!mOccupiedKnown || entryChanges != mOccupiedEntryChanges)
    {
        mOccupiedSlots.clear();
        for (const short* slot : mObjectSlots)
            if (*slot != 0)
                mOccupiedSlots.push_back(slot);
        mOccupiedKnown = true;
        mOccupiedEntryChanges = entryChanges;
    }
    for (const short* slot : mOccupiedSlots)
    {
        // The id is read through the slot at this moment instead of being saved, and an id that
        // finds no object is skipped.
        const short rootId = *slot;
        if (rootId == 0)
            continue;
        if (cXObject* root = registry->GetXObjectFromID(rootId))
            CollectObjectStats(ObjectIterator(root, 0));
    }
}

// Each tile takes the first of three routes that fits: its saved addresses hold the same bytes;
// its freshly located cells match the saved key; or CollectTileStats counts it again. The first
// two add the figures saved last time.
void Room::CountTileCells(const TileDataSet& data, bool placesHold, bool placeable)
{
    const CFloorArray& floors = data.GetFloorLayer();
    const CWallArray& walls = data.GetWallLayer();
    const int xSize = walls.GetXSize();
    const int ySize = walls.GetYSize();
    const int levels = walls.GetZSize();
    const bool outside = IsOutside();
    // What the tiles counted before add, summed apart from what the tiles
    // counted now add to the room's own figures.
    int area2 = 0;
    int floor2 = 0;
    int scored = 0;
    int patterned = 0;
    // The row tables of the level last read: a tile's cells are a load from
    // a row each, the bounds tested once against the level as it is.
    int gridLevel = 0;
    bool haveLevel = false;
    const unsigned char* const* floorRows = nullptr;
    unsigned int floorRowCount = 0;
    unsigned int floorCells = 0;
    const unsigned char* const* wallRows = nullptr;
    unsigned int wallRowCount = 0;
    unsigned int wallCells = 0;
    const std::size_t tileCount = mTiles.size();
    const CTilePt* tiles = mTiles.data();
    TileCount* counts = mTileCounts.data();
    for (std::size_t i = 0; i < tileCount; ++i)
    {
        TileCount& last = counts[i];
        // A null floorAt marks a tile that has not been counted yet, so it must be tested before
        // the address is followed. Shifting the key by 48 and keeping one byte gives the floor
        // value it was built with.
        if (placesHold && last.floorAt && *last.floorAt == static_cast<unsigned char>(last.cell >> 48) &&
            WallCell(last.wallAt) == last.wall && WallCell(last.wallPlusXAt) == last.wallPlusX &&
            WallCell(last.wallPlusYAt) == last.wallPlusY)
        {
            area2 += last.area2;
            floor2 += last.floor2;
            scored += last.scoredWalls;
            patterned += last.patternedWalls;
        }
        else
        {
            const CTilePt& tile = tiles[i];
            const int x = tile.GetX();
            const int y = tile.GetY();
            const int level = tile.GetLevel();
            // All four addresses stay on kNoCell for such a tile, so changes to the ground's floor
            // or walls do not cause a recount.
            const bool outsideGround = outside && level == 1;
            const unsigned char* floorAt = kNoCell;
            const unsigned char* wallAt = kNoCell;
            const unsigned char* wallPlusXAt = kNoCell;
            const unsigned char* wallPlusYAt = kNoCell;
            if (!outsideGround)
            {
                // The cells the count reads, with its bounds: the tile's
                // floor, its walls and the walls of the neighbours owning its
                // +x and +y edges.
                if (!haveLevel || level != gridLevel)
                {
                    haveLevel = true;
                    gridLevel = level;
                    const cArray<unsigned char>& floorGrid = floors.Level(level - 1);
                    floorRows = static_cast<const unsigned char* const*>(floorGrid.GetBlock());
                    floorRowCount = floorRows ? static_cast<unsigned int>(floorGrid.GetRows()) : 0;
                    floorCells = static_cast<unsigned int>(floorGrid.GetCellsPerRow());
                    wallRows = nullptr;
                    wallRowCount = 0;
                    wallCells = 0;
                    if (level >= 1 && level <= levels)
                    {
                        const cArray<TileWallStorage>& wallGrid = walls.Level(level - 1);
                        wallRows = static_cast<const unsigned char* const*>(wallGrid.GetBlock());
                        // The layer's own size bounds the read as well as
                        // the level's: the neighbours' edges stop at the
                        // layer's.
                        wallRowCount = wallRows ? static_cast<unsigned int>(std::min(wallGrid.GetRows(), xSize)) : 0;
                        wallCells = static_cast<unsigned int>(std::min(wallGrid.GetCellsPerRow(), ySize));
                    }
                }
                // Converting to unsigned lets one comparison reject both ends: an x of -1 becomes
                // 4294967295 and fails the row test.
                const auto ux = static_cast<unsigned int>(x);
                const auto uy = static_cast<unsigned int>(y);
                if (ux < floorRowCount && uy < floorCells)
                    floorAt = floorRows[ux] + uy;
                if (ux < wallRowCount && uy < wallCells)
                {
                    constexpr unsigned int kWall = sizeof(TileWallStorage);
                    wallAt = wallRows[ux] + uy * kWall;
                    // Along the far edges of the grid there is no neighbour, and the address
                    // remains kNoCell, which reads as zeros.
                    if (ux + 1 < wallRowCount)
                        wallPlusXAt = wallRows[ux + 1] + uy * kWall;
                    if (uy + 1 < wallCells)
                        wallPlusYAt = wallAt + kWall;
                }
            }
            const std::uint64_t wall = WallCell(wallAt);
            const std::uint64_t wallPlusX = WallCell(wallPlusXAt);
            const std::uint64_t wallPlusY = WallCell(wallPlusYAt);
            // Packs what identifies the count into one value: x, y and level take 16 bits each,
            // then the floor byte, the outdoor ground bit, and bit 57, which is always set so that
            // no key is zero. Tile x 3, y 5, level 1 with floor 7 gives 0x0207000100050003. The
            // 16-bit casts stop a negative coordinate from spilling into the higher fields.
            const std::uint64_t cell = static_cast<std::uint16_t>(x) |
                                       static_cast<std::uint64_t>(static_cast<std::uint16_t>(y)) << 16 |
                                       static_cast<std::uint64_t>(static_cast<std::uint16_t>(level)) << 32 |
                                       static_cast<std::uint64_t>(*floorAt) << 48 |
                                       static_cast<std::uint64_t>(outsideGround) << 56 | std::uint64_t{1} << 57;
            if (last.cell == cell && last.wall == wall && last.wallPlusX == wallPlusX && last.wallPlusY == wallPlusY)
            {
                area2 += last.area2;
                floor2 += last.floor2;
                scored += last.scoredWalls;
                patterned += last.patternedWalls;
            }
            else
            {
                // CollectTileStats writes straight into the room's totals, so a tile's own share
                // is found by subtracting the totals before the call from those after it.
                const int area2Before = mArea2;
                const int floor2Before = mFloor2;
                const int scoredBefore = mScoredWalls;
                const int patternedBefore = mPatternedWalls;
                CollectTileStats(data, tile);
                last.cell = cell;
                last.wall = wall;
                last.wallPlusX = wallPlusX;
                last.wallPlusY = wallPlusY;
                last.area2 = static_cast<signed char>(mArea2 - area2Before);
                last.floor2 = static_cast<signed char>(mFloor2 - floor2Before);
                last.scoredWalls = static_cast<signed char>(mScoredWalls - scoredBefore);
                last.patternedWalls = static_cast<signed char>(mPatternedWalls - patternedBefore);
                last.world = data.LocalToWorld(tile);
                // The slot list was built from the saved world positions, and one of them has just
                // been written.
                mObjectSlotsKnown = false;
            }
            // Saved even when the key matched: after a grid block has moved, this gives the next
            // count addresses it can use directly.
            last.floorAt = floorAt;
            last.wallAt = wallAt;
            last.wallPlusXAt = wallPlusXAt;
            last.wallPlusYAt = wallPlusYAt;
        }
    }
    mArea2 += area2;
    mFloor2 += floor2;
    mScoredWalls += scored;
    mPatternedWalls += patterned;
    // By now every entry holds current addresses and figures, which CopyCells needs. Without known
    // places the copy must not be trusted, so it is marked invalid.
    if (placeable)
        CopyCells();
    else
        mCellCopy.valid = false;
}

// Compares live grid memory with the bytes kept by CopyCells and stops at the first difference.
// Call it only while the recorded places still hold.
bool Room::CellsAsCopied() const
{
    const unsigned char* bytes = mCellCopy.bytes.data();
    for (const CellRun& run : mCellCopy.runs)
        if (std::memcmp(run.at, bytes + run.offset, run.length) != 0)
            return false;
    return true;
}

// Needs the runs in address order and apart from one another, as CopyCells leaves them. Offsets
// are assigned afterwards, because joining changes the lengths.
void Room::JoinNearRuns(std::vector<CellRun>& runs) const
{
    // A room's rows lie apart in their level's block, a run of floors and one
    // of walls for each: a recount compared each on its own, a library call a
    // run. Runs of one block a little apart are compared as one, the bytes
    // between them with them; those are the block's cells of other tiles,
    // which change as seldom as the room's own, and a change there costs
    // only the walk of the room's tiles that it sends the count to. Runs of
    // different blocks stay apart: what lies between two blocks is no cell.
    constexpr std::uintptr_t kMaxGap = 256;
    const CellPlaces& places = mCountedPlaces;
    struct Block
    {
        std::uintptr_t begin;
        std::uintptr_t end;
    };
    Block blocks[2 * CellPlaces::kLevels];
    int blockCount = 0;
    const auto addBlock = [&](const void* block, const int(&shape)[3]) {
        if (!block || shape[0] <= 0 || shape[1] <= 0 || shape[2] <= 0)
            return;
        // A block is taken as a table of row pointers followed by its cells. With 8-byte pointers,
        // 64 rows of 64 cells of 8 bytes come to 512 + 32768 = 33280 bytes.
        const auto rows = static_cast<std::uintptr_t>(shape[0]);
        const std::uintptr_t size = rows * sizeof(unsigned char*) + rows * static_cast<std::uintptr_t>(shape[1]) *
                                                                        static_cast<std::uintptr_t>(shape[2]);
        const auto begin = reinterpret_cast<std::uintptr_t>(block);
        blocks[blockCount++] = {begin, begin + size};
    };
    for (int l = 0; l < places.floorLevels && l < CellPlaces::kLevels; ++l)
        addBlock(places.floorBlock[l], places.floorShape[l]);
    for (int l = 0; l < places.wallLevels && l < CellPlaces::kLevels; ++l)
        addBlock(places.wallBlock[l], places.wallShape[l]);
    // Returns the block that holds the whole run, or -1. A run with no known block is never
    // joined, as the bytes beside it may not be readable.
    const auto blockOf = [&](std::uintptr_t begin, std::uintptr_t end) {
        for (int b = 0; b < blockCount; ++b)
            if (begin >= blocks[b].begin && end <= blocks[b].end)
                return b;
        return -1;
    };
    // Compacts in place: kept never passes i, so no unread run is overwritten. keptBlock always
    // belongs to the last run kept.
    std::size_t kept = 0;
    int keptBlock = -1;
    for (std::size_t i = 0; i < runs.size(); ++i)
    {
        const auto begin = reinterpret_cast<std::uintptr_t>(runs[i].at);
        const std::uintptr_t end = begin + runs[i].length;
        const int block = blockOf(begin, end);
        if (i > 0 && block >= 0 && block == keptBlock)
        {
            CellRun& last = runs[kept - 1];
            const auto lastEnd = reinterpret_cast<std::uintptr_t>(last.at) + last.length;
            // The subtraction is unsigned and relies on the sorted, separate runs to stay
            // positive. A run ending at 100 takes in one starting at 300, a gap of 200, but not
            // one starting at 400.
            if (begin - lastEnd <= kMaxGap)
            {
                last.length = static_cast<std::uint32_t>(end - reinterpret_cast<std::uintptr_t>(last.at));
                continue;
            }
        }
        runs[kept++] = runs[i];
        keptBlock = block;
    }
    runs.resize(kept);
}

// Gathers the addresses the tiles were counted from, merges them into runs and copies the bytes
// there, along with the room's totals. CountTiles can then answer an unchanged room from the
// totals alone.
void Room::CopyCells()
{
    struct Read
    {
        const unsigned char* at;
        std::uint32_t length;
    };
    std::vector<Read> reads;
    reads.reserve(mTileCounts.size() * 4);
    const auto add = [&reads](const unsigned char* at, std::uint32_t length) {
        // kNoCell lies in no grid block and does not change. A cell that comes into range later
        // does so through a new grid shape, which the recorded places detect.
        if (at != kNoCell)
            reads.push_back({at, length});
    };
    CellCopy& copy = mCellCopy;
    copy.area2 = copy.floor2 = copy.scoredWalls = copy.patternedWalls = 0;
    for (const TileCount& counted : mTileCounts)
    {
        add(counted.floorAt, 1);
        add(counted.wallAt, sizeof(std::uint64_t));
        add(counted.wallPlusXAt, sizeof(std::uint64_t));
        add(counted.wallPlusYAt, sizeof(std::uint64_t));
        copy.area2 += counted.area2;
        copy.floor2 += counted.floor2;
        copy.scoredWalls += counted.scoredWalls;
        copy.patternedWalls += counted.patternedWalls;
    }
    // The reads of neighbouring tiles meet and overlap: in address order
    // they join into runs that hold no byte no tile reads.
    std::sort(reads.begin(), reads.end(),
              [](const Read& a, const Read& b) { return std::less<const unsigned char*>()(a.at, b.at); });
    copy.runs.clear();
    copy.bytes.clear();
    for (const Read& read : reads)
    {
        if (!copy.runs.empty())
        {
            CellRun& run = copy.runs.back();
            const unsigned char* end = run.at + run.length;
            // Joins when the read starts at or before the run's end. Floor cells at 10 and 11
            // become one run of length 2: the first ends at 11, just where the second begins.
            if (!std::less<const unsigned char*>()(end, read.at))
            {
                const unsigned char* readEnd = read.at + read.length;
                // A read lying wholly inside the run must not shorten it.
                if (std::less<const unsigned char*>()(end, readEnd))
                    run.length = static_cast<std::uint32_t>(readEnd - run.at);
                continue;
            }
        }
        copy.runs.push_back({read.at, 0, read.length});
    }
    JoinNearRuns(copy.runs);
    for (CellRun& run : copy.runs)
    {
        // An offset is kept instead of a pointer because the vector may move its storage while
        // later runs are appended.
        run.offset = static_cast<std::uint32_t>(copy.bytes.size());
        copy.bytes.insert(copy.bytes.end(), run.at, run.at + run.length);
    }
    copy.tiles = mTileCounts.size();
    copy.valid = true;
}

// Walks the chain of objects from the given one and adds each to the totals that ComputeRoom,
// GetAmbientLight and GetObjectDensity use.
void Room::CollectObjectStats(ObjectIterator iterator)
{
    for (; *iterator; ++iterator)
    {
        cXObject* object = *iterator;
        ++mObjectCount;
        const short kind = object->GetData(kFieldKind);
        if (kind >= 5 && kind <= 7)
            ++mKind5To7Count;
        else if (kind == 4)
            ++mKind4Count;
        const short type = object->GetType();
        if (type == cXObject::kTypePerson)
            ++mPersonCount;
        // Portal light is summed apart from other light because ComputeRoom scales it by the level
        // outside. Portals also stay out of mLightObjectCount, so they do not block the overhead
        // lights.
        if (object->CanContributeLight())
        {
            if (type != cXObject::kTypePortal)
                ++mLightObjectCount;
            const short contribution = object->GetLightingContribution();
            // A light contributing 0 still counts as a light object, but adds no light and no
            // position.
            if (contribution != 0)
            {
                if (type == cXObject::kTypePortal)
                    mPortalLight += contribution;
                else
                    mOtherLight += contribution;
                if (object->GetObjectLightSource() == 1)
                {
                    EVec3 position = IsoToWorld(object->GetLocation(), 0.0f);
                    // The recorded point is raised 5 units above the object's own location.
                    position.y += 5.0f;
                    mLightPositions.push_back(position);
                }
            }
        }
        // The room sums its objects' dirtiness: the persons' dirtiness need adds it.
        mObjectValueSum += object->GetData(kFieldDirtiness);
        const short impact = object->GetData(kFieldRoomScoreImpact);
        mImpactSum += impact;
        // Zero counts as well, so outdoors an object with no impact still earns the good-object
        // credit.
        if (impact >= 0)
            ++mNonNegativeImpactCount;
    }
}

// Converts the gathered totals into light and score. It reads them without changing them, and must
// run after CountTiles.
void Room::ComputeRoom()
{
    if (IsOutside())
    {
        mAmbientLight = RoomManager::GetOutsideAmbientLevel();
        // With the default factors, 12 objects of non-negative impact and an impact sum of -4 give
        // 12 * 1 + (-4) * 2 = 4. Area, floors and walls play no part outdoors.
        mScore = static_cast<float>(mNonNegativeImpactCount) * sOutdoorGoodMultiplier +
                 static_cast<float>(mImpactSum) * sOutdoorBadMultiplier;
        return;
    }
    const float area = static_cast<float>(GetArea());
    const float outside = RoomManager::GetOutsideAmbientLevel();
    // Contributions are in hundredths and spread over the area: a sum of 100 in a room of 30 gives
    // 1 / 30 * 30 = 1.0, full light.
    const float other = Ratio(static_cast<float>(mOtherLight) / 100.0f, area) * sLightContributionFactor;
    float portal = Ratio(static_cast<float>(mPortalLight) / 100.0f, area) * outside * sLightContributionFactor;
    // Portals cannot make a room brighter than it is outside, however many there are; other lights
    // are added after this cap.
    if (portal > outside)
        portal = outside;
    float light = portal + other;
    // Keeps the light between 0 and 1 and snaps values near the ends, so a sum of 0.99 counts as
    // full light and a negative one as none.
    if (light < 0.01f)
        light = 0.0f;
    else if (light >= 0.99f)
        light = 1.0f;
    mAmbientLight = light;
    // Grows with the area up to the clip and then stays level. With the defaults, 15 tiles give 15
    // / 60 * 60 - 30 = -15, and 60 or more give 30.
    const float areaScore =
        (area < sAreaScoreClip ? area : sAreaScoreClip) / sAreaScoreClip * sAreaScoreRange + sAreaScoreLowLimit;
    const float lightScore = light * sLightScoreRange + sLightScoreLowLimit;
    // The impact is spread over the area held between 10 and 45, so tiny rooms do not magnify it
    // and huge ones do not lose it. A sum of 9 scores 90 / 10 = 9 in a room of 5 and 90 / 45 = 2
    // in a room of 90.
    float effective = area;
    if (effective < sEffectiveAreaLowClip)
        effective = sEffectiveAreaLowClip;
    if (effective > sEffectiveAreaHighClip)
        effective = sEffectiveAreaHighClip;
    const float impactScore = Ratio(static_cast<float>(mImpactSum) * sRoomImpactMultiplier, effective);
    // The share of floored area moves this from -40 to 0 by default, so bare ground costs points
    // and a full floor merely avoids the loss. The wall score works alike; with no scored walls
    // Ratio gives 0 and the low limit applies.
    const float floorScore =
        Ratio(static_cast<float>(mFloor2), static_cast<float>(mArea2)) * sFloorScoreRange + sFloorScoreLowLimit;
    const float wallScore =
        Ratio(static_cast<float>(mPatternedWalls), static_cast<float>(mScoredWalls)) * sWallScoreRange +
        sWallScoreLowLimit;
    mScore = wallScore + (floorScore + (impactScore + (areaScore + lightScore)));
}

// Runs only after a change has been flagged. Rooms are brought up to date first, because the
// outdoor sum and the indoor area below are built from their results.
void RoomManager::UpdateRoomsData()
{
    if (!mRoomsChanged)
        return;
    mRoomsChanged = false;
    // The constants have to be in place before any room is computed, as ComputeRoom reads them
    // directly.
    if (!sConstantsRead)
        ReadRoomScoreConstants();
    if (mRooms.empty())
        return;
    int indoorArea = 0;
    for (auto& entry : mRooms)
    {
        Room* room = entry.second.get();
        if (room->GetUsed())
        {
            UpdateRoomData(room);
            if (!room->IsOutside())
                indoorArea += room->GetArea();
        }
    }
    // Outdoor rooms are pooled into one score for the lot. With the defaults, a sum of 60 at time
    // 2 gives 60 / 3 - 50 = -30; the result is then held between -100 and 100.
    mOutdoorScoreSum = 0.0f;
    for (auto& entry : mRooms)
        if (entry.second->GetUsed() && entry.second->IsOutside())
            mOutdoorScoreSum += entry.second->BasicScore();
    mOutdoorScore = mOutdoorScoreSum / sOutdoorObjectDivisor;
    switch (TimeOfDay())
    {
    case 0:
        mOutdoorScore += sOutdoorDaylightBonus;
        break;
    case 2:
        mOutdoorScore += sOutdoorNightBonus;
        break;
    case 1:
    case 3:
        mOutdoorScore += sOutdoorDawnDuskBonus;
        break;
    default:
        break;
    }
    if (mOutdoorScore < -100.0f)
        mOutdoorScore = -100.0f;
    if (mOutdoorScore > 100.0f)
        mOutdoorScore = 100.0f;
    // The simulator's global is a short, so the area is narrowed here; outdoor rooms are not part
    // of it.
    if (cSimulator* simulator = GetSimulator())
        simulator->SetGlobal(kIndoorAreaGlobal, static_cast<short>(indoorArea));
    GetWorldServices().PrepareForBudgetWindow();
}

// Recounts one dirty room. With no tiles or no tile data the count is skipped, but ComputeRoom
// still runs on the cleared totals, so nothing from the last count survives.
void RoomManager::UpdateRoomData(Room* room)
{
    if (!room || !room->IsDirty())
        return;
    // Taken before the clearing below, which wipes the values it is worked out from.
    const float before = room->GetAmbientLight();
    room->SetDirty(false);
    room->ClearRoomData();
    room->ClearData();
    const auto data = GetTileData();
    if (!room->GetTiles().empty() && data)
    {
        room->SetIsPool(false);
        room->CountTiles(*data, ObjectModule::Get());
    }
    room->ComputeRoom();
    // The room's own lot is rescored, whichever lot the player is on.
    if (room->GetAmbientLight() != before)
        RoomScoreChanged(room->GetID());
}

// All outdoor rooms answer with the one shared lot score; an indoor room answers with its own, and
// a null room with 0.
float RoomManager::GetRoomEnvironmentScore(const Room* room) const
{
    if (!room)
        return 0.0f;
    return room->IsOutside() ? mOutdoorScore : room->BasicScore();
}

// Outdoor rooms are left out, since each would add the same shared score again.
float RoomManager::GetHouseScore() const
{
    float sum = 0.0f;
    for (const auto& entry : mRooms)
        if (!entry.second->IsOutside())
            sum += GetRoomEnvironmentScore(entry.second.get());
    return sum;
}

// Full level by day, half at times 1 and 3, none at time 2, scaled by a lighting parameter.
// ComputeRoom uses it both as the light of outdoor rooms and as the cap on portal light indoors,
// so windows give nothing at time 2.
float RoomManager::GetOutsideAmbientLevel()
{
    float level = 1.0f;
    switch (TimeOfDay())
    {
    case 1:
    case 3:
        level = 0.5f;
        break;
    case 2:
        level = 0.0f;
        break;
    default:
        break;
    }
    return level * GetWorldServices().GetLightingParameter(kLightingOutdoorScale);
}
