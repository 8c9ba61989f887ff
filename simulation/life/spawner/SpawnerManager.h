// The town's population manager: which tavs other than the selected one are
// in the world around it (spawned), which wait for a place and a time to
// appear (reserved) and which are parked out of the world (limbo).
//
// Positions here are in the presentation's order (tile y first), as the
// selected tav's facing and a teleport that swaps its axes take them; lot
// bounds and waypoints keep tile order and are exchanged where they meet.
// Every set is ordered by id, so one seed replays the same spawns.
#pragma once

#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"
#include "simulation/person/services/PersonServices.h"

#include <map>
#include <vector>

class AbstractLot;
class ReconBuffer;
class cXObject;
class cXPerson;

namespace Simulation
{

// The display instance of a tav while nothing draws: its orientation turns
// the tav's facing into the frame whose look-at "up" vector is that facing.
class HeadlessTavInstance
{
public:
    explicit HeadlessTavInstance(const cXObject* person) : mpPerson(person) {}
    const cXObject* GetPerson() const { return mpPerson; }
    void GetOrient(EMat4& out) const;

private:
    const cXObject* mpPerson;
};

// What the spawner asks of the game: the debug option "max spawned tavs"
// and the selected tav's display instance. The defaults stand for a
// headless game: 11 tavs, and a headless instance for every person.
class SpawnerGameServices
{
public:
    static constexpr unsigned char kDefaultMaxSpawnedTavs = 11;
    virtual ~SpawnerGameServices();
    virtual unsigned char GetMaxSpawnedTavs() { return kDefaultMaxSpawnedTavs; }
    // Null until the person has one.
    virtual const HeadlessTavInstance* GetDisplayInstance(const cXObject* person);

private:
    std::map<const cXObject*, HeadlessTavInstance> mInstances;
};

SpawnerGameServices& GetSpawnerGameServices();
// Null restores the default.
void SetSpawnerGameServices(SpawnerGameServices* services);

class SpawnerManager : public ::SpawnerManager
{
public:
    enum SpawnPriority : int
    {
        kSpawnPriorityNone = 0,
        kSpawnPriorityLeaving = 1,
        kSpawnPriorityNormal = 2,
        kSpawnPriorityApproaching = 3,
        kSpawnPriorityInvited = 6,
    };
    enum SpawnFlag : unsigned int
    {
        kSpawnFlagRestricted = 1,
        kSpawnFlagVisitLot = 2,
        kSpawnFlagKeep = 4,
        kSpawnFlagTravelling = 8,
        kPersistentMask = 13,
    };

    struct TavSpawnerData
    {
        int staticScore = 0;
        unsigned int teleportStamp = 0;
        int priority = kSpawnPriorityNormal;
        unsigned int flags = 0;
        EVec3 position{0.0f, 0.0f, 0.0f};
        float lastDistance = 0.0f;
        AbstractLot* lot = nullptr;
        unsigned int startTime = 0;
        unsigned int endTime = 0;
    };

    static constexpr int kVersionRecord = 194;
    static constexpr int kVersionFlags = 196;
    static constexpr float kFullUpdateDistance = 16.0f;
    static constexpr unsigned int kFullUpdateSeconds = 600;
    static constexpr float kProjectionDistance = 60.0f;
    static constexpr float kProximityRadius = 48.0f;
    static constexpr float kHomeLotDistance = 64.0f;
    static constexpr float kMinSpawnDistance = 45.0f;
    static constexpr float kMaxSpawnDistance = 75.0f;
    static constexpr unsigned int kRestAfterSpawn = 150;
    static constexpr unsigned int kRestAfterPersistentSpawn = 30;
    static constexpr unsigned int kLotAssignmentSeconds = 3600;
    static constexpr unsigned int kStreetAssignmentSeconds = 900;
    static constexpr unsigned int kDisplacedHoldSeconds = 300;
    static constexpr int kFallbackLotID = 22;
    static const EVec3 kLimboPosition;

    SpawnerManager();
    ~SpawnerManager() override;

    // Registration, from the person's post-initialisation and its deletion.
    void RegisterTav(cXObject* person, bool assignNow) override;
    void UnregisterTav(cXObject* person) override;

    // Queries.
    bool IsTavSpawned(const cXObject* person) override;
    bool IsTavSpawned(unsigned int id) const { return mSpawnedTavs.count(id) != 0; }
    bool IsReservedTav(unsigned int id) const { return mReservedTavs.count(id) != 0; }
    bool IsLimboTav(unsigned int id) const { return mLimboTavs.count(id) != 0; }
    bool IsPersistent(short id) override { return GetSpawnFlag(Key(id), kPersistentMask); }
    bool IsRestricted(unsigned int id) const { return GetSpawnFlag(id, kSpawnFlagRestricted); }
    bool GetSpawnFlag(unsigned int id, unsigned int mask) const;
    unsigned int GetTotalNumTavs() const { return static_cast<unsigned int>(mKnownTavs.size()); }
    unsigned int GetMaxSpawnedCount() const;
    AbstractLot* GetLimboTavLot(unsigned int id) const override;
    void GetSpawnedPeople(std::vector<cXPerson*>& out) const { People(mSpawnedTavs, out); }
    void GetLimboPeople(std::vector<cXPerson*>& out) const { People(mLimboTavs, out); }
    void GetReservedPeople(std::vector<cXPerson*>& out) const { People(mReservedTavs, out); }
    void GetAllPeople(std::vector<cXPerson*>& out) const;
    short GetNextSpawnedTavID(short previous) override;
    short GetNextTavID(short previous) override;
    static bool IsLimboPos(const EVec3& p);
    EVec3 GetTavExpectedPos(short id) override;
    unsigned char GetTavsAssignedToLotCount(const AbstractLot* lot) const;
    // The record of a known id; null otherwise.
    const TavSpawnerData* GetData(unsigned int id) const;
    std::size_t CountSpawned() const { return mSpawnedTavs.size(); }
    std::size_t CountReserved() const { return mReservedTavs.size(); }
    std::size_t CountLimbo() const { return mLimboTavs.size(); }

    // Commands.
    void AssignTav(short id, const EVec3& position, bool reserveOnly, int priority, int setFlags, int clearFlags,
                   int startTime, int endTime) override;
    void UnassignTav(short id, bool removeReservation) override;
    void SpawnTav(unsigned int id, const EVec3& position, bool fromReservation);
    void DespawnTav(short id, bool forget) override;
    void DespawnTav2(unsigned int id, bool forget);
    bool SpawnTavIfPermanent(unsigned int id);
    void SetSpawnFlag(unsigned int id, unsigned int mask, bool on);
    void SetRestricted(unsigned int id, bool on) { SetSpawnFlag(id, kSpawnFlagRestricted, on); }
    void SetSpawnData(unsigned int id, AbstractLot* lot, const EVec3& position, unsigned int startTime,
                      unsigned int endTime, int priority, unsigned int setFlags, unsigned int clearFlags);

    // The per-tick update and the save record.
    void UpdateSpawnerManager();
    void DoStream(ReconBuffer* stream, int version);

    // Scores, public for the tests of their rules.
    int CalculateTeleportStampScore(unsigned int stamp) const;
    int CalculateTimeStampScore(const cXPerson* person) const;
    int CalculateScore(cXPerson* person, const TavSpawnerData& record, AbstractLot* lot);
    unsigned int GetDespawnScore(unsigned int id);
    unsigned int FindWorstTavToDespawn(unsigned int candidate);
    unsigned int FindBestMatch(AbstractLot* lot);
    bool AdjustPosition(EVec3& pos, cXPerson* candidate, bool jitterX, bool jitterY);
    bool FindBestSpawnLocation(EVec3& out, cXPerson* candidate);
    bool FindBestSpawnLocation(const AbstractLot* lot, EVec3& out, cXPerson* candidate);
    const EVec3& GetProjectedSpawnPoint() const { return mProjectedSpawnPoint; }
    const EVec3& GetSpawnCentre() const { return mSpawnCentre; }

    // Where a person stands, in the spawner's order.
    static EVec3 PositionOf(const cXObject* object);

protected:
    // The game clock in game seconds and the selected tav; tests set both.
    virtual unsigned int Now() const;
    virtual cXPerson* GetSelectedTav() const;
    // Moves a person into the world at a position, or parks it at the limbo
    // position, exactly there.
    virtual void TeleportIn(cXPerson* person, const EVec3& position);
    virtual void ParkInLimbo(cXPerson* person);

private:
    using IdMap = std::map<unsigned int, TavSpawnerData*>;

    static unsigned int Key(short id) { return static_cast<unsigned short>(id); }
    static cXPerson* PersonOf(unsigned int id);
    static void People(const IdMap& ids, std::vector<cXPerson*>& out);
    TavSpawnerData* Find(unsigned int id);
    TavSpawnerData& Record(unsigned int id) { return mKnownTavs[id]; }
    AbstractLot* LotAt(const EVec3& position) const;
    AbstractLot* Root() const;
    void LeaveSpawned(unsigned int id, TavSpawnerData* record);

    void RemoveFarAwayTavs();
    void UpdateReservedTavs();
    void UpdateNormalPriority(unsigned int id, const EVec3& position);
    void FindProjectedSpawnPoint();
    void BuildProximityLots();
    bool CheckSpawningConditions(const AbstractLot* lot) const;
    void UpdateStaticScores();
    int CalculateStaticScore(cXPerson* person, const TavSpawnerData& record);
    int CalculateIntrinsicAvailability(cXPerson* person) const;
    int CalculateLotOwnership(cXPerson* person) const;
    int CalculateRelationshipWithPlayer(cXPerson* person) const;
    int CalculateLotBonus(const TavSpawnerData& record, const AbstractLot* lot) const;
    int CalculateLotAvailability(cXPerson* person, const AbstractLot* lot) const;
    int CalculateRelationshipWithSpawnedTavs(cXPerson* person, const AbstractLot* lot) const;
    int CalculateVenueAdvertisement(cXPerson* person, const AbstractLot* lot) const;
    cXPerson* GetTavToSpawnBy(cXPerson* candidate, const AbstractLot* lot) const;
    bool IsWithinSpawnRange(const EVec3& position) const;
    bool IsRedListed(cXPerson* person) const;
    bool CanDespawnTav(cXPerson* person) const;
    unsigned int GetDefaultEndTime(const EVec3& position) const;
    unsigned int GetDefaultEndTime(cXPerson* person) const;
    void ClearTavInventory(cXPerson* person) const;
    void ReconIdSet(ReconBuffer* stream, IdMap& ids);

    EVec3 mLastUpdatePosition{0.0f, 0.0f, 0.0f};
    unsigned int mLastFullUpdateTime = 0;
    unsigned int mNextUpdateTime = 0;
    std::map<unsigned int, TavSpawnerData> mKnownTavs;
    IdMap mSpawnedTavs;
    IdMap mReservedTavs;
    IdMap mLimboTavs;
    std::vector<AbstractLot*> mProximityLots;
    EVec3 mProjectedSpawnPoint{0.0f, 0.0f, 0.0f};
    EVec3 mSpawnCentre{0.0f, 0.0f, 0.0f};
    unsigned char mExtraSpawnAllowance = 0;
};

// The game's spawner while a game runs; null otherwise.
SpawnerManager* GetTownSpawner();
void SetTownSpawner(SpawnerManager* spawner);

} // namespace Simulation
