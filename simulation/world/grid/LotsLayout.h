// The island's lots as the simulation sees them. `LotsLayout` is the lot
// table: the buildable lots (`LogicalLot`) in table order, whose 1-based
// positions are the lot ids, a 10 x 10 grid of buckets that finds the lot
// under a point, the active and the player's lot, and the tree of
// `AbstractLot` nodes that nest by containment, each with its objects by
// commodity, its persons, populations and venue modifiers.
//
// Coordinates: lot bounds and the lookups by position take tile order (tile
// x first); world-order positions (tile y first) are named so. A rectangle
// holds a point when min <= p < max on both axes. Lot ids are 1-based and -1
// means none.
//
// What needs the layers above the world (chunks of the world layout,
// persons' traits, the spawner, the options record, the house, the live-mode
// screens) comes through `LotTreeServices`, which the level installs.
#pragma once

#include "foundation/math/EBound.h"
#include "foundation/math/EVector.h"
#include "simulation/base/tree/AlarmManager.h"
#include "simulation/base/tree/GameTime.h"
#include "simulation/base/tree/ScoreSorter.h"
#include "simulation/objects/object/CTilePt.h"
#include "simulation/world/grid/TileDataSet.h"
#include "simulation/world/rooms/RoomManager.h"
#include "simulation/world/traffic/WayPoint.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ReconBuffer;
class WorldLighting;
class cXObject;
class cXPortal;
class Family;
class Neighbor;
class LogicalLot;
class AbstractLot;

using LotKindId = int;

// The wall manager of the active lot: the presentation's walls of the lot.
// Nothing draws walls headless, so there is none there.
class LotWallManager
{
public:
    virtual ~LotWallManager();
};

// The presentation's maker of a lot's wall manager; null (the default)
// makes none.
using WallManagerFactory = std::unique_ptr<LotWallManager> (*)(LogicalLot&);
void SetWallManagerFactory(WallManagerFactory factory);

// What the lot tree asks of the layers above the world. The level installs
// its own; the defaults stand for a game without a world layout: one list
// of every object in the rectangle, every person spawned, no traits, no
// house built, no tutorials.
class LotTreeServices
{
public:
    virtual ~LotTreeServices();

    // The object lists of the world chunks a tile-order rectangle overlaps,
    // in chunk order.
    virtual void GetChunkObjects(const EBound3& tileBound, std::vector<const std::vector<cXObject*>*>& out);
    virtual bool IsTavSpawned(const cXObject*) { return true; }
    // The person's traits, as commodity ids.
    virtual void GetTraits(cXObject*, std::vector<unsigned int>&) {}
    virtual cXObject* GetSelectedPerson();

    // The game shell and the live-mode screens.
    virtual bool IsHouseBuilt() { return false; }
    virtual bool HasCurrentPerson() { return GetSelectedPerson() != nullptr; }
    virtual void RecalcHouse() {}
    virtual void RefreshHouse() {}
    virtual bool HasSelectionMarker() { return false; }
    virtual bool GetTutorialPlayed(int) { return true; }
    virtual void SetTutorialPlayed(int, bool) {}
    virtual void CreateBuildBuyTarget(int) {}
    // The screen position of a world-order position; false when it is off
    // screen. Nothing is drawn headless, so nothing is on screen.
    virtual bool TransformToScreen(const EVec3&, EVec2&) { return false; }

    // The presentation's walls of a lot made active, from the factory the
    // presentation installed; none headless.
    virtual std::unique_ptr<LotWallManager> CreateWallManager(LogicalLot& lot);
    // A lot's floors and walls were emptied: the presentation drops their
    // floor and wall instances and the animators their wall data.
    virtual void OnLotLayersReset(LogicalLot&) {}
    // The player holds an object in a buy tool; nobody does headless.
    virtual bool IsPlayerUsingObject(int) { return false; }
    // Builds the lot's shell again from its furnished or unfurnished recipe;
    // the level, which reads recipes, does it.
    virtual void ResetShellToRecipe(LogicalLot&, bool) {}

private:
    struct ChunkCache
    {
        const void* registry = nullptr;
        unsigned changes = 0;
        bool built = false;
        std::vector<std::vector<cXObject*>> lists;
    };
    std::map<std::array<float, 4>, ChunkCache> mChunkCache;
};

LotTreeServices& GetLotTreeServices();
// Null restores the defaults.
void SetLotTreeServices(LotTreeServices* services);

// The bounds rules of the lot code.
namespace LotBounds
{
// min <= p < max on x and y.
inline bool Contains(const EBound3& b, float x, float y)
{
    return x >= b.min.x && x < b.max.x && y >= b.min.y && y < b.max.y;
}
// Edges touching count.
inline bool Overlap(const EBound3& a, const EBound3& b)
{
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}
// inner lies within outer, shared edges included.
inline bool IsWithin(const EBound3& inner, const EBound3& outer)
{
    return inner.min.x >= outer.min.x && inner.max.x <= outer.max.x && inner.min.y >= outer.min.y &&
           inner.max.y <= outer.max.y;
}
} // namespace LotBounds

// One group of like objects of a node's object map and the best value the
// group's first object advertised.
struct tLOData
{
    std::vector<int> ids;
    int value = 0;
};

// A commodity's groups on a node and the node's score modifier for it.
struct tLOMEntry
{
    std::vector<tLOData> groups;
    int modifier = 0;
};

// Orders the best-lot sorter's nodes by node index, so that a seed repeats
// a draw whatever the nodes' addresses.
struct LotByIndex
{
    bool operator()(const AbstractLot* a, const AbstractLot* b) const;
};

class AbstractLot
{
public:
    enum Flags : unsigned char
    {
        kPublic = 0x01,
        kEmpty = 0x02,
        kEditable = 0x04,
        kLogicalLot = 0x08,
        kRabbitHole = 0x10,
        kEditableForPlayer = 0x20,
    };
    static constexpr unsigned kNameBytes = 32;
    static constexpr unsigned kDescChars = 128;
    // The commodities the lot code tests by number.
    static constexpr unsigned kSleepCommodity = 0x1000002;
    static constexpr unsigned kInvitationCommodity = 0x1000016;
    static constexpr unsigned kInvitationGUID = 375144999;
    static constexpr int kBedCategory = 4;

    // A stand-in node that keeps a fixed lot id, outside any tree: the id is
    // also its node index, and id 0 is the root.
    explicit AbstractLot(int id);
    // A node of the lot tree; the world lighting is not kept.
    AbstractLot(WorldLighting* lighting, const unsigned short* name, unsigned x1, unsigned y1, unsigned x2, unsigned y2,
                LotKindId kind);
    virtual ~AbstractLot();
    AbstractLot(const AbstractLot&) = delete;
    AbstractLot& operator=(const AbstractLot&) = delete;

    static void ResetAbstractLotIndex() { sAbstractLotIndex = 0; }
    static unsigned GetNextAbstractLotIndex() { return sAbstractLotIndex; }

    // Tree.
    void AddChild(AbstractLot* node);
    void CreateChild(AbstractLot* node);
    void SetParent(AbstractLot* parent) { mpParent = parent; }
    AbstractLot* GetParent() const { return mpParent; }
    const std::vector<AbstractLot*>& GetChildren() const { return mChildren; }
    // The deepest node holding a world-order position.
    AbstractLot* GetLotAt(const EVec2& worldPos);
    AbstractLot* GetAbstractLotFromID(unsigned index);
    unsigned GetAbstractLotID() const { return mIndex; }
    bool IsRoot() const { return mRoot; }
    void SetRoot(bool on) { mRoot = on; }
    void GetLotsInRadius(std::vector<AbstractLot*>* out, const EVec2& worldCentre, float halfSize, bool all);
    float GetPosToBoundarySquaredDistance(EVec2 worldPos) const;
    const EBound3& GetBounds() const { return mBounds; }

    // Flags and identity.
    void SetPublic(bool on) { SetFlag(kPublic, on); }
    void SetEmpty(bool on) { SetFlag(kEmpty, on); }
    void SetEditable(bool on) { SetFlag(kEditable, on); }
    void SetEditableForPlayer(bool on) { SetFlag(kEditableForPlayer, on); }
    void SetLogicalLot(LogicalLot* lot, bool isRabbitHole);
    void SetLotDesc(const unsigned short* text);
    bool IsPublic() const { return (mFlags & kPublic) != 0; }
    bool IsEmpty() const { return (mFlags & kEmpty) != 0; }
    bool IsEditable() const { return (mFlags & kEditable) != 0; }
    bool IsEditableForPlayer() const { return (mFlags & kEditableForPlayer) != 0; }
    bool IsRabbitHole() const { return (mFlags & kRabbitHole) != 0; }
    bool IsLogicalLot() const { return (mFlags & (kLogicalLot | kRabbitHole)) != 0; }
    bool IsHouseLot() const { return !IsPublic() && IsEditable() && mKind == 0 && mpLogicalLot; }
    unsigned char GetFlags() const { return mFlags; }
    LogicalLot* GetLogicalLot() const { return mpLogicalLot; }
    // 1-based; -1 for a node without a buildable lot (a stand-in keeps its id).
    int GetLogicalLotID() const;
    Family* GetFamily() const;
    const char* GetName() const { return mName.c_str(); }
    const std::vector<unsigned short>& GetLotDesc() const { return mDesc; }
    unsigned GetShaderID() const { return mShaderID; }
    void SetShaderID(unsigned id) { mShaderID = id; }
    // The lot's kind: 0 residential, others a venue type.
    int GetLotKind() const { return mKind; }
    void SetLotKind(int kind) { mKind = kind; }
    // What a community lot serves as; 0 for a house lot.
    int GetCommunityLotType() const { return mCommunityType; }
    void SetCommunityLotType(int type) { mCommunityType = type; }

    // Objects, from the world chunks the node's rectangle overlaps.
    void GetObjects(std::vector<const std::vector<cXObject*>*>& out) const;
    void GetObjectsByGUID(std::vector<cXObject*>& out, int guid) const;
    unsigned short CountObjectsInCategory(int category) const;
    unsigned short CountDirtyObjectsInCategory(int category) const;
    unsigned short CountBrokenObjectsInCategory(int category) const;
    int GetCountOfFurnitureObjectsFromGroup(short group) const;
    bool IsObjectValidFurniture(cXObject* object) const;

    // Object map.
    void BuildTreeLOMs();
    void BuildLOM();
    void AddObjectToLOM(cXObject* object);
    void RemoveObjectFromLOM(cXObject* object);
    bool CanSolveCommodity(unsigned commodity) const;
    const tLOMEntry* GetLOMEntry(unsigned commodity) const;
    const std::map<unsigned, tLOMEntry>& GetLOM() const { return mLOM; }

    // Population and venue tuning.
    virtual void RegisterTav(cXObject* person);
    virtual void UnregisterTav(cXObject* person);
    const std::vector<cXObject*>& GetTavList() const { return mTavs; }
    const std::vector<cXObject*>& GetTavs() const { return mTavs; }
    unsigned short GetCurrentPopulation() const { return static_cast<unsigned short>(mTavs.size()); }
    unsigned char GetMinPopulation() const { return mMinPopulation; }
    unsigned short GetMaxPopulation() const;
    unsigned short GetTargetPopulation() const;
    unsigned short GetInsidePopulation() const;
    // Rows of the venue tuning: each 4 bytes of populations then a signed
    // 16-bit modifier per commodity index.
    struct TuningRow
    {
        unsigned char minPopulation = 0;
        unsigned char maxPopulation = 0;
        unsigned short insidePopulation = 0;
        std::vector<short> modifiers;
    };
    // Null rows: the table is missing and nothing changes.
    void BuildTreeModifiers(unsigned slice, unsigned sliceCount, const std::vector<TuningRow>* rows);
    int GetScoreModifier(unsigned commodity) const;

    // Choice.
    AbstractLot* FindBestLot(unsigned commodity, cXObject* person);
    AbstractLot* GetBestChildren(unsigned commodity, cXObject* person);
    static float ApplyAttenuation(EVec3 a, EVec3 b, bool nearby);
    // Street waypoints near the lots around the selected person that the
    // screen does not show, in world order: where a visitor can appear
    // without being seen to pop in. Appends to out.
    void FindWaypointsOutsideScreen(std::vector<EVec3>& out);

    // Of the node's chunks, the first object that the kind filter admits,
    // the predicate holds for and the tav can see; null when none.
    using ObjectPredicate = bool (cXObject::*)() const;
    cXObject* CanSeeObject(const Neighbor* tav, ObjectPredicate predicate) const;

private:
    void SetFlag(unsigned char bit, bool on) { mFlags = static_cast<unsigned char>(on ? mFlags | bit : mFlags & ~bit); }
    void Init();
    // The best advertised value per commodity of the object's tree table.
    static bool BestAds(cXObject* object, std::map<unsigned, int>& best);

    static unsigned sAbstractLotIndex;

    EBound3 mBounds;
    unsigned char mFlags = 0;
    LotKindId mKind = 0;
    int mCommunityType = 0;
    std::string mName;
    std::vector<unsigned short> mDesc;
    unsigned mShaderID = 0;
    AbstractLot* mpParent = nullptr;
    std::vector<AbstractLot*> mChildren;
    LogicalLot* mpLogicalLot = nullptr;
    std::map<unsigned, tLOMEntry> mLOM;
    std::vector<cXObject*> mTavs;
    unsigned char mMinPopulation = 0;
    unsigned char mMaxPopulation = 0;
    unsigned short mTargetPopulation = 0;
    unsigned short mInsidePopulation = 0;
    unsigned mIndex = 0;
    int mFixedLotId = -1;
    bool mRoot = false;
};

// Orders the protected objects of a lot by tile (x, then y) and GUID.
struct ProtectedObjectKeyLess
{
    bool operator()(const std::pair<CTilePt, int>& a, const std::pair<CTilePt, int>& b) const
    {
        if (a.first < b.first)
            return true;
        if (b.first < a.first)
            return false;
        return a.second < b.second;
    }
};
using ProtectedObjectMap = std::map<std::pair<CTilePt, int>, cXObject*, ProtectedObjectKeyLess>;

class LogicalLot
{
public:
    // The objects a reset of the lot keeps, up to the terminating 0: the
    // mailbox and the lot's second fixture.
    static constexpr unsigned int PROTECTED_OBJS_ARRAY[] = {0x0402ED15, 0x01D60D23, 0};

    // An empty lot: no rectangle and no tile data.
    LogicalLot() = default;
    LogicalLot(int id, float minX, float minY, float maxX, float maxY, CTilePt elevationTile = CTilePt(0, 0, 1))
        : mId(id), mMinX(minX), mMinY(minY), mMaxX(maxX), mMaxY(maxY), mElevationTile(elevationTile)
    {
    }
    virtual ~LogicalLot();
    LogicalLot(const LogicalLot&) = delete;
    LogicalLot& operator=(const LogicalLot&) = delete;

    // Checks the lot's shape (nothing it finds changes anything), then
    // introduces the lot's portals to each other.
    void Init();
    // Has nothing to refuse: any rectangle, even an empty one, is a lot.
    void ValidateLot() const;

    int GetLogicalLotID() const { return mId; }
    void SetLogicalLotID(int id) { mId = id; }
    float GetMinX() const { return mMinX; }
    float GetMinY() const { return mMinY; }
    float GetMaxX() const { return mMaxX; }
    float GetMaxY() const { return mMaxY; }
    EBound3 GetBounds() const { return {EVec3{mMinX, mMinY, 1.0f}, EVec3{mMaxX, mMaxY, 1.0f}}; }
    bool Contains(const EVec2& p) const { return p.x >= mMinX && p.x < mMaxX && p.y >= mMinY && p.y < mMaxY; }
    // The tree node of the lot; null for a lot outside a tree.
    AbstractLot* GetOwner() const { return mpOwner; }
    void SetOwner(AbstractLot* owner) { mpOwner = owner; }
    const std::string& GetName() const { return mName; }
    const char* GetLotName() const { return mName.c_str(); }
    void SetName(std::string name) { mName = std::move(name); }
    // Ten times the table's terrain price.
    int GetTerrainPrice() const { return mTerrainPrice; }
    void SetTerrainPrice(int price) { mTerrainPrice = price; }
    // Bit 0: the lot gets a wall manager when it is activated.
    unsigned char GetDisplayFlag() const { return mDisplayFlag; }
    void SetDisplayFlag(unsigned char flag) { mDisplayFlag = flag; }
    // The active lot is the one whose rooms and walls are live: its room
    // manager is the player lot's, and it holds the presentation's walls.
    void ActivateLot();
    void DeactivateLot();
    bool IsActive() const { return mActive; }
    LotWallManager* GetWallManager() const { return mpWallManager.get(); }

    const std::shared_ptr<TileDataSet>& GetTileDataSet() const { return mTileData; }
    void SetTileDataSet(std::shared_ptr<TileDataSet> data) { mTileData = std::move(data); }
    // Makes tile data for the lot's whole-tile rectangle when it has none;
    // the level count of the lot's tile data.
    int InitTileDataSet(int levels);
    // The lot record: a level count, then the tile data.
    void DoStream(ReconBuffer* buffer, int version);
    // The entrance waypoints that lead onto the lot.
    LotWaypointList& GetLotWaypointList() { return mWaypoints; }
    const LotWaypointList& GetLotWaypointList() const { return mWaypoints; }
    RoomManager* GetRoomManager() { return &mRoomManager; }
    const RoomManager* GetRoomManager() const { return &mRoomManager; }
    // The lot's usable portals: those on the lot with an entry tree and an
    // other side, in a room or on the ground floor. A door standing outside
    // on an upper floor leads nowhere and is deleted with all its parts.
    // Portals that know each other mark both their rooms connected.
    void InitPortals();
    const std::vector<cXPortal*>& GetPortals() const { return mPortals; }
    // The objects standing on the lot, from the world's chunks that the lot's
    // rectangle overlaps, each list in the order objects entered it.
    void GetObjects(std::vector<const std::vector<cXObject*>*>& out) const;
    void GetObjects(std::vector<cXObject*>& out) const;
    // Whether the person can get to the object: in the same room of the same
    // lot; else not when the object's room has no door; else on a public lot,
    // the person's home lot, from a room of the same lot, or through an
    // outside door of the lot that is not locked against the person.
    bool IsObjectReachable(const cXObject* person, const cXObject* object) const;
    // The portal of the room through which the mover best leaves towards
    // the target, by the portals' chains; null when none leads there.
    cXPortal* FindBestPortal(cXObject* mover, const FTilePt& target, unsigned char room);
    cXPortal* FindBestPortal(cXObject* mover, cXObject* target);
    // The prefabricated house body and the one swimming pool bound to the
    // lot; null when none.
    cXObject* GetShell() const { return mpShell; }
    void SetShell(cXObject* shell) { mpShell = shell; }
    cXObject* GetSwimmingPool() const { return mpSwimmingPool; }
    void SetSwimmingPool(cXObject* pool) { mpSwimmingPool = pool; }
    // The lot's mailbox: the first object of the mailbox kind standing on
    // the lot; null when it has none.
    static constexpr unsigned int kMailboxGUID = 0x0402ED15;
    cXObject* GetMailBoxOnLot() const;
    // Where a visitor walks onto the lot, in world order: the nearest
    // entrance waypoint of the lot to its centre, else the nearest street
    // waypoint of the lot, else the mailbox position.
    EVec3 GetEntrancePosition() const;
    // Where the mailbox stands, in the presentation's order (tile y first,
    // as a teleport that swaps its axes takes it); the lot's centre, in the
    // same order, when it has no mailbox.
    EVec3 GetMailBoxPosition() const;
    // Stories and heights of a lot-local tile or a height; 1 and 0.0 without
    // tile data.
    int GetStoryFromHeight(float z) const;
    int GetInsideStoryFromHeight(const EVec3& position) const;
    float GetElevation() const { return mTileData ? mTileData->GetElevation() : 0.0f; }
    float GetHeightFromGroundOfStory(const CTilePt& local) const;
    float GetInsideHeightFromGroundOfStory(const CTilePt& local) const;
    float GetElevatedHeightOfStory(const CTilePt& local) const;
    float GetInsideElevatedHeightOfStory(const CTilePt& local) const;
    // The tile data's story count; 0 without tile data.
    int GetNbStory() const { return mTileData ? mTileData->GetLevels() : 0; }

    // The terrain price and the current value of every object standing on
    // the lot, a multi-tile object counted once, by its lead.
    virtual int ComputeCurrentValue() const;

    // Empties the lot: every object on its tiles goes (persons are moved
    // off), floors and walls are cleared and the rooms found again. With
    // keepProtected the protected objects are lifted first and put back.
    // False, changing nothing, while the player holds an object.
    bool ResetToEmpty(bool keepProtected);
    // The same, and the walls' changes are committed.
    bool RemoveShell(bool keepProtected);
    // Builds the shell again from its recipe, or without a shell empties the
    // lot keeping the protected objects.
    void ResetToDefault(bool furnished);
    // Lifts every protected object of the lot out of the world, keyed by its
    // tile and GUID. A second one of a GUID on one tile stays where it is.
    void PickupProtectedObjects(ProtectedObjectMap& map);
    // Puts each lifted object back at its tile's centre and level; one that
    // cannot stand there goes to the nearest free place.
    void RepositionProtectedObjects(const ProtectedObjectMap& map);

private:
    int mId = 0;
    std::string mName;
    int mTerrainPrice = 0;
    bool mActive = false;
    unsigned char mDisplayFlag = 1;
    std::unique_ptr<LotWallManager> mpWallManager;
    AbstractLot* mpOwner = nullptr;
    cXObject* mpShell = nullptr;
    cXObject* mpSwimmingPool = nullptr;
    float mMinX = 0.0f;
    float mMinY = 0.0f;
    float mMaxX = 0.0f;
    float mMaxY = 0.0f;
    CTilePt mElevationTile{0, 0, 1};
    std::shared_ptr<TileDataSet> mTileData;
    LotWaypointList mWaypoints;
    RoomManager mRoomManager{this};
    std::vector<cXPortal*> mPortals;
};

// The position index of the lot list: a 10 x 10 grid over the union of the
// lots' bounds, each cell listing in table order the lots that overlap it.
class LogicalLotBuckets
{
public:
    static constexpr int kCells = 10;
    explicit LogicalLotBuckets(const std::vector<LogicalLot*>& lots);
    LogicalLot* Find(const EVec2& p) const;
    const EBound3& GetUnion() const { return mUnion; }
    const std::vector<LogicalLot*>& GetBucket(int row, int column) const { return mBuckets[row][column]; }

private:
    EVec3 mCellSize;
    EBound3 mUnion;
    std::vector<LogicalLot*> mBuckets[kCells][kCells];
};

class LotsLayout : public AlarmListener
{
public:
    static constexpr int kOutOfTownLots[2] = {54, 55};
    // Lot ids run from here to GetLastLotID().
    static constexpr int kFirstLotID = 1;
    static constexpr int kTutorialEmptyLot = 14;
    static constexpr int kTutorialBuildWalls = 16;
    static constexpr int kTutorialLifeIsHard = 18;

    // One row of the lot table as the level hands it over, its chunk found.
    struct LotRow
    {
        std::vector<unsigned short> name;
        std::vector<unsigned short> description;
        unsigned shaderID = 0;
        int terrainPrice = 0;
        unsigned x1 = 0;
        unsigned y1 = 0;
        unsigned x2 = 0;
        unsigned y2 = 0;
        std::string kind;
        std::string access;
        std::string edit;
        LotKindId lotKind = 0;
        unsigned originX = 0;
        unsigned originY = 0;
    };

    LotsLayout() = default;
    ~LotsLayout() override;
    LotsLayout(const LotsLayout&) = delete;
    LotsLayout& operator=(const LotsLayout&) = delete;

    // The layout the level built; null when none.
    static LotsLayout* Instance() { return sLotLayout; }
    static int GetLastLotID() { return kLastLotID; }

    // Builds the tree and the lot list from the table's rows, the root
    // covering xExtent x yExtent tiles, then the buckets; the first lot
    // becomes active. False, building nothing, when the rows make no lot or
    // the layout was built already. The player and active lot start at the
    // game's current lot id, as the globals hold it.
    bool InitializeLayout(WorldLighting* lighting, unsigned xExtent, unsigned yExtent, const std::vector<LotRow>& rows,
                          int currentLotId = 31);
    bool IsBuilt() const { return mpRoot != nullptr; }
    // The times of day (hour x 100 + minute) of the venue tuning's slices, in
    // order; each fires once a game day from the first one after now.
    void SetTimeSlices(const std::vector<unsigned short>& slices, GameTime now);
    const std::vector<unsigned short>& GetTimeSlices() const { return mTimeSlices; }
    void SetVenueTuning(std::vector<AbstractLot::TuningRow> rows, bool present);
    void OnAlarmReceive(Alarm* alarm) override;
    // The slice in force at now: the last one passed today, else the last of
    // the day before; -1 without slices.
    int GetSliceAt(GameTime now) const;
    // Leaves the modifiers as they are without slices.
    void BuildTreeModifiersAt(GameTime now);
    const std::vector<unsigned>& GetAlarms() const { return mAlarms; }

    // The lot-tree node under the x and y of a tile-order position: the
    // deepest node of the tree, or without a tree the stand-in node of the
    // world grid's lot there.
    virtual AbstractLot* GetLotAt(const EVec3& position);
    // The deepest node holding a world-order position; the root at the limbo
    // position.
    AbstractLot* GetLotAtWorld(const EVec2& worldPos);
    static bool IsLimboPos(const EVec3& worldPos)
    {
        return worldPos.x == 496.0f && worldPos.y == 16.0f && worldPos.z == 0.0f;
    }
    // The node of a lot id (0 the root); a stand-in node when there is no tree.
    AbstractLot* GetLot(int id);
    AbstractLot* GetRoot() { return mpRoot ? mpRoot : GetLot(0); }
    AbstractLot* GetAbstractLotFromID(int index)
    {
        return mpRoot ? mpRoot->GetAbstractLotFromID(static_cast<unsigned>(index)) : nullptr;
    }

    // Takes the lots in layout order (a layout built without a table).
    void AddLogicalLot(std::unique_ptr<LogicalLot> lot);
    int GetNumLogicalLots() const { return static_cast<int>(mLots.size()); }
    LogicalLot* GetLogicalLotFromIndex(unsigned int index) const
    {
        return index < mLots.size() ? mLots[index].get() : nullptr;
    }
    // Every logical lot, in layout order.
    using LogicalLotIterator = std::vector<std::unique_ptr<LogicalLot>>::const_iterator;
    LogicalLotIterator LogicalLotBegin() const { return mLots.begin(); }
    LogicalLotIterator LogicalLotEnd() const { return mLots.end(); }
    LogicalLot* GetLogicalLotFromID(int id) const;
    int GetLogicalLotIDFromPtr(const LogicalLot* lot) const;
    bool IsValidLot(int id) const { return GetLogicalLotFromID(id) != nullptr; }
    static bool IsLotOutOfTown(int id) { return id == kOutOfTownLots[0] || id == kOutOfTownLots[1]; }
    static int GetRandomOutOfTownLot();

    // The lot whose rectangle holds a tile-order point; null off every lot.
    LogicalLot* GetLogicalLotPtrFromPosition(const EVec2& p) const;
    bool IsInsideLogicalLot(const EVec2& p) const { return GetLogicalLotPtrFromPosition(p) != nullptr; }
    int GetLogicalLotIDFromPosition(const EVec3& p) const;
    // The lot whose rectangle lies nearest a point (0 inside it); the first
    // of equally near lots; null when there are none.
    LogicalLot* GetClosestLogicalLot(const EVec2& p) const;
    // Both on one lot, or both on none.
    bool IsOnSameLogicalLot(const EVec2& a, const EVec2& b) const
    {
        return GetLogicalLotPtrFromPosition(a) == GetLogicalLotPtrFromPosition(b);
    }
    int GetStoryFromHeight(const EVec3& p) const;
    int GetInsideStoryFromHeight(const EVec3& p) const;
    float GetElevation(const CTilePt& tile) const;
    // Heights of a world tile's story on the lot under it, asked in the
    // lot's own tiles; 0.0 off every lot or on a lot without tiles.
    float GetHeightFromGroundOfStory(const CTilePt& tile) const;
    float GetInsideHeightFromGroundOfStory(const CTilePt& tile) const;
    float GetElevatedHeightOfStory(const CTilePt& tile) const;
    float GetInsideElevatedHeightOfStory(const CTilePt& tile) const;
    // The records of the persons standing in the chunks of the node at a
    // world-order position who are inside the rabbit hole `value`; nothing
    // when that node has no buildable lot.
    void GetTavsInRabbitHole(EVec3 worldPos, short value, std::vector<Neighbor*>& out);
    // The lot under the position is another than the active one and has a
    // house shell, while the house is built.
    bool IsPrivateLogicalLotChangeWillOccur(const EVec2& p) const;

    // Active and player lot.
    LogicalLot* GetActiveLogicalLot() const;
    LogicalLot* GetPlayerLogicalLot() const;
    int GetPlayerLogicalLotId() const { return mPlayerLot; }
    void SetPlayerLogicalLotToId(int id);
    bool ActivateLogicalLotFromIndex(unsigned index);
    void ActivateLogicalLotFromPosition(const EVec2& p);
    // By lot id, for a layout built without a table.
    void SetActiveLogicalLot(int id);
    void SetPlayerLogicalLot(int id);
    void TutorialEmptyLotCallback(int answer);
    void TutorialBuildWallsback(int answer);

    const LogicalLotBuckets* GetBuckets() const { return mpBuckets.get(); }

private:
    static LotsLayout* sLotLayout;
    static int kLastLotID;

    std::vector<std::unique_ptr<LogicalLot>> mLots;
    std::map<int, std::unique_ptr<AbstractLot>> mTreeLots;
    // Lot ids (index + 1): a layout made without a table names its lots freely.
    int mPlayerLot = 0;
    int mActiveLot = 0;
    AbstractLot* mpRoot = nullptr;
    std::unique_ptr<LogicalLotBuckets> mpBuckets;
    std::vector<unsigned short> mTimeSlices;
    std::vector<unsigned> mAlarms;
    std::vector<AbstractLot::TuningRow> mTuning;
    bool mHasTuning = false;
};

// The layout persons register on; a default one until a game installs its
// own. Null restores the default.
LotsLayout& GetLotsLayout();
void SetLotsLayout(LotsLayout* layout);

// The current house's layout; null when there is no house.
LotsLayout* GetTownLayout();
void SetTownLayout(LotsLayout* layout);
