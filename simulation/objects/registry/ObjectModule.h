// The registry of every live object of the loaded world. It hands out the
// short ids by which trees, saves and the rest of the game name objects,
// keeps the object list the simulator ticks and the lists of persons,
// vehicles, shells, portals and objects out of the world, one status word per
// object (idle count and person flags), and the root object of every tile.
// It builds objects from catalogue kinds and deletes them at once or, through
// its kill queue, at the end of the tick. It owns every registered object;
// a removed object goes to the object streaming, which destroys it.
#pragma once

#include "simulation/base/common/SimServices.h"
#include "simulation/base/objectdata/SlotDescriptor.h"
#include "simulation/base/tree/Commander.h"
#include "simulation/objects/object/CTilePt.h"

#include <memory>
#include <vector>

class cXMTObject;
class cXObject;
class iResFile;
class ReconBuffer;
class Neighbor;
class ObjSelector;
struct EBound3;

// Walks the containment tree under an object in pre-order: down into the
// first occupied slot (the object stacked on top counts as slot 0), else up
// to the parent's next occupied slot, ending when it would climb above the
// start.
class ObjectIterator
{
public:
    ObjectIterator() = default;
    ObjectIterator(cXObject* start, int type) { init(start, type); }
    void init(cXObject* start, int type);
    // From the root object of the tile.
    void init(const CTilePt& tile, int type);
    cXObject* operator*() const { return mpCurrent; }
    cXObject* Get() const { return mpCurrent; }
    ObjectIterator& operator++();
    int GetType() const { return mType; }

private:
    cXObject* mpStart = nullptr;
    cXObject* mpCurrent = nullptr;
    int mType = 0;
};

class ObjectModule : public SimObjectModule, public Commander
{
public:
    enum TavFlag
    {
        kSimulated = 1,
        kIndependent = 2,
        kErrorPending = 4,
        kAutonomous = 8,
    };
    // Ids 0x4000 to 0x400F name special objects kept apart from the rest.
    static constexpr short kFirstReservedID = 0x4000;
    static constexpr int kReservedCount = 16;
    // Asks for the first free reserved id.
    static constexpr short kAnyReservedID = 0x3FFF;
    // In this game state ids count from 1025.
    static constexpr int kHighIdGameState = 2;
    static constexpr short kHighIdStart = 1025;
    static constexpr short kGlobalRoutingSlotsID = 100;
    // Global events.
    static constexpr short kNewOutOfWorldObject = 138;
    static constexpr short kRoomScoreChanged = 141;
    static constexpr short kUpdateWallAdjacencies = 148;
    static constexpr short kReloadRoutingSlots = 153;
    // Idle status of a fresh slot, and of a cleared one.
    static constexpr short kIdleFresh = -1;
    static constexpr short kIdleCleared = -2;
    static constexpr int kNoRoom = 251;
    // A service person starts with this person data at this value.
    static constexpr int kServicePersonDataIndex = 13;
    static constexpr short kServicePersonDataValue = 2;

    using TileTable = std::vector<std::vector<short>>;

    // The tile table takes the world's size as it is now.
    ObjectModule();
    ~ObjectModule() override;
    ObjectModule(const ObjectModule&) = delete;
    ObjectModule& operator=(const ObjectModule&) = delete;

    // The game's registry: the one installed with SetObjectModule, when it is
    // one of these.
    static ObjectModule* Get();

    void Init();
    void Destroy();
    bool IsInitialised() const { return mInitialised; }
    void LoadGlobalRoutingSlots();
    const std::vector<RoutingSlot>& GetGlobalRoutingSlots() const { return mGlobalRoutingSlots; }

    // Registration.
    short GetNewId();
    void InternalAddObject(cXObject* object, short& id, bool append);
    short AddObject(cXObject* object, short id, bool append);
    short AddObject(cXObject* object, short id) { return AddObject(object, id, false); }
    void PostAddObject(cXObject* object);
    void RemoveObject(cXObject* object);
    void ObjectPositionChanged(cXObject* object);
    // A new number at every registration, removal and move, never one that
    // another registry had, so that what is built from the objects' places
    // knows when to build again.
    unsigned int GetChangeCount() const { return mChanges; }
    // The same kind of number, new only when the portals a tile look-up
    // finds may have changed: a portal's tile entry, or the object an id
    // names. Persons walking do not change it, so what is counted of the
    // portals per tile can be kept.
    unsigned int GetPortalTileChangeCount() const { return mTileChanges; }

    // Lookups.
    SimObject* GetObjectFromID(int id) override;
    cXObject* GetXObjectFromID(int id) const;
    // 0x4000 to 0x400F read the reserved table; anything else is a raw
    // registry index.
    cXObject* GetObject(int index) const;
    int GetNumObjects() override;
    cXObject* GetObjectByGUID(int guid) const;
    cXObject* GetPersonByGUID(int guid) const;
    bool IsValidObject(const cXObject* object) const;
    cXObject* GetFirstXObject() const { return mpHead; }
    cXObject* GetLastXObject() const { return mpTail; }
    SimObject* GetFirstObject() override;
    const std::vector<SimObject*>& GetPersonList() override { return mPersons; }
    const std::vector<SimObject*>& GetSecondObjectList() override { return mOutOfWorld; }
    const std::vector<cXObject*>& GetVehicleList() const { return mVehicles; }
    const std::vector<cXObject*>& GetShellList() const { return mShells; }
    const std::vector<cXObject*>& GetPortalList() const { return mPortals; }
    const std::vector<short>& GetKillQueue() const { return mKillQueue; }
    cXObject* GetSelectedPerson();
    void AdvanceSelectedPerson();

    // The root object of a tile; tiles outside the world read 0 and are not
    // written.
    // Inline: a room's recount asks it of every tile.
    short GetTileObjectID(const CTilePt& tile) const
    {
        const int x = tile.GetX();
        const int y = tile.GetY();
        return IsTileInTable(x, y) ? (*mpTiles)[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] : 0;
    }
    void SetTileObjectID(const CTilePt& tile, short id);
    // Where the root object id of a tile is kept, null for a tile outside
    // the table. The table keeps its shape while the registry lives, so the
    // place holds for as long as GetTileTableId() answers the same.
    const short* GetTileObjectSlot(const CTilePt& tile) const
    {
        const int x = tile.GetX();
        const int y = tile.GetY();
        return IsTileInTable(x, y) ? &(*mpTiles)[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] : nullptr;
    }
    // Differs between any two registries' tables.
    unsigned int GetTileTableId() const { return mTileTableId; }
    // A new number whenever any tile's root object id changes; every write
    // of the table goes through SetTileObjectID or the load that empties
    // it. While it answers the same, the tiles that held no object hold
    // none.
    unsigned int GetTileEntryChangeCount() const { return mTileEntryChanges; }
    bool IsTileInTable(int x, int y) const
    {
        return y >= 0 && static_cast<std::size_t>(y) < mpTiles->size() && x >= 0 &&
               static_cast<std::size_t>(x) < (*mpTiles)[static_cast<std::size_t>(y)].size();
    }
    int GetTileColumns() const;
    int GetTileRows() const;

    // Status words. An id that names no registry slot reads 0 and false and
    // writes nothing.
    int GetIdleStatus(int id) override;
    void SetIdleStatus(int id, int status) override;
    bool GetTavFlag(int id, SimObjectModule::TavFlag flag) override
    {
        return GetTavFlag(id, static_cast<TavFlag>(flag));
    }
    void SetTavFlag(int id, SimObjectModule::TavFlag flag, bool on) override
    {
        SetTavFlag(id, static_cast<TavFlag>(flag), on);
    }
    bool GetTavFlag(int id, TavFlag flag) const;
    void SetTavFlag(int id, TavFlag flag, bool on);
    void ClearIdleStatus(int id);

    // Creation and deletion.
    cXObject* ConstructObject(ObjSelector* selector, cXMTObject* lead);
    short MakeNewOutOfWorldObject(ObjSelector* selector, const short* ids);
    // The live person of a person record, made out of the world from the
    // record's kind; null when the record names no kind or its kind makes no
    // person.
    cXObject* CreateNeighbor(Neighbor* record);
    void KillObject(short id);
    void KillOutOfWorldObject(short id, bool part);
    void AddToKillQueue(short id, bool keepFlag);
    void KillQueueFlush();
    // The queued kills are forgotten, not done.
    void ClearKillQueue() { mKillQueue.clear(); }
    void KillAllObjects();
    bool IsKillingAllObjects() const { return mKillingAll; }
    // Every object goes as the registry is destroyed.
    bool IsDestroying() const { return mDestroying; }
    void KillBoundedObjects(const EBound3& bound, bool inside, bool despawnPersons, bool teleportPersons);
    void UpdateTavObjects();

    // Per tick and broadcasts.
    int PostTav(bool pausedAtAll) override;
    void DayChanged() override;
    int DoCommand(short code, int argument) override;
    void UpdateWallAdjacencies();
    void ClearAwarenessOfObject(cXObject* object);
    void CleanupPeople(cXObject* object);
    void DisableBuyAndBuild(cXObject* object);
    void EnableBuyAndBuild(cXObject* object);
    bool IsBuyAndBuildBlocked() const { return !mBlockers.empty(); }
    bool SetTutorialObject(cXObject* object);
    cXObject* GetTutorialObject() const { return mpTutorialObject; }
    void AddObjectsToDeleteList(cXObject* object);
    // Level 0: every level; objects on level 0 move to level 1 first.
    void UpdateRooms(int level);
    void InvalidateAllRoutes();
    bool IsFamilyMemberAwakeAndVisible();
    bool IsSelectionSwitchingAllowed();
    // Restoring: the selection is the one the loaded game was saved with,
    // so the person keeps what it was doing.
    void SelectPlayerTavs(bool restoring = false);
    // The values of the lot's objects and what kinds stand on it.
    void ComputeStats(int* valueA, int* valueB, bool* hasKind1, bool* hasKind9, bool* outsideTile);
    // Mode 0 clears highlight bits 5, mode 1 bits 40, mode 2 bits 45.
    void TurnOffAllHighlights(unsigned int mode);
    void GetObjectsWithCursorHighlight(unsigned int mask, std::vector<cXObject*>& out);

    // The save record of the loaded house's objects ('ObjM'), and the list
    // of kinds whose objects go after loading ('DUMP', written empty).
    static constexpr int kRecordType = 0x4F626A4D;     // 'ObjM'
    static constexpr int kDemolishedType = 0x44554D50; // 'DUMP'
    static constexpr short kRecordID = 1;
    // Versions that added a part of the record.
    static constexpr int kObjectTableVersion = 47;
    static constexpr int kBlockerVersion = 52;
    static constexpr int kStatusVersion = 54;
    static constexpr int kPersonFlagsVersion = 57;
    static constexpr int kUserNameVersion = 64;
    static constexpr int kNoPostInitVersion = 194;
    int Save(iResFile* file);
    // A failed read skips the checks that follow a load and answers its
    // error; the objects read so far stay registered for the caller to
    // clear.
    int Load(iResFile* file);
    void PostLoad(iResFile* file, int arg, int transition);
    void killDemolishedObjects(iResFile* file);
    void BreakHierarchyCycles();
    void DoStream(ReconBuffer* buffer, int version);
    // An object as its id; reading gives null for 0 and for an id that
    // names no registered object.
    void DoReconObject(ReconBuffer* buffer, cXObject** object);
    void DoReconPerson(ReconBuffer* buffer, cXObject** person);

private:
    void ReconObjectTable(ReconBuffer* buffer, int version, std::vector<cXObject*>& read);
    void ReconObjectBlock(ReconBuffer* buffer, int version, cXObject* object);
    std::vector<int>::iterator StatusWord(int id);
    std::vector<int>::const_iterator StatusWord(int id) const;
    bool HasStatusWord(int id) const { return id >= 1 && static_cast<std::size_t>(id) <= mStatus.size(); }
    void Unlink(cXObject* object);
    bool IsQueued(short id) const;

    bool mInitialised = false;
    std::vector<int> mStatus;
    cXObject* mpHead = nullptr;
    cXObject* mpTail = nullptr;
    std::shared_ptr<TileTable> mpTiles;
    std::vector<cXObject*> mBlockers;
    std::vector<short> mKillQueue;
    std::vector<SimObject*> mPersons;
    std::vector<cXObject*> mVehicles;
    std::vector<cXObject*> mShells;
    std::vector<cXObject*> mPortals;
    std::vector<SimObject*> mOutOfWorld;
    std::vector<RoutingSlot> mGlobalRoutingSlots;
    cXObject* mpTutorialObject = nullptr;
    bool mKillingAllBusy = false;
    std::vector<cXObject*> mRegistry;
    cXObject* mReserved[kReservedCount] = {};
    bool mKillingAll = false;
    // Set while Destroy takes every object away.
    bool mDestroying = false;
    unsigned int mChanges = 0;
    unsigned int mTileChanges = 0;
    unsigned int mTileTableId = 0;
    unsigned int mTileEntryChanges = 0;
    void TilesChanged();
};
