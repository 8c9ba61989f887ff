/*
 * Decides which tavs stand in the world around the selected tav and which wait outside it. Each
 * known tav has one record in mKnownTavs, and the limbo, reserved and spawned maps hold pointers
 * to those records, so a record may go only together with its entries there. An update first takes
 * out distant tavs, then spawns at most one reservation, then scores limbo tavs and reserves a
 * place for at most one of them. AssignTav makes reservations, SpawnTav turns one into a tav in
 * the world, and DespawnTav2 parks the tav in limbo again. DoStream saves the records first and
 * then the three sets as ids.
 */
#include "simulation/life/spawner/SpawnerManager.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/GameTime.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/life/careers/CareerDataManager.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/person/autonomy/FBA.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/household/InventoryItems.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/record/Relationships.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/lotpath/WorldSpacePartition.h"
#include "simulation/world/traffic/WorldPathPlanner.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Simulation
{

namespace
{

SpawnerGameServices s_defaultGame;
// Starts at the default and returns to it when null is set, so GetSpawnerGameServices can
// dereference it without a test.
SpawnerGameServices* s_game = &s_defaultGame;
// Not owned: whoever made the spawner must clear this before deleting it.
SpawnerManager* s_townSpawner = nullptr;

// Person-data entries of the record that keep a tav in the world.
constexpr int kKeepInWorldEntryA = 82;
constexpr int kKeepInWorldEntryB = 98;
// The interaction object's data field and the value that does not count as
// sharing the selected household's object.
constexpr int kSharedObjectField = 59;
constexpr short kSharedObjectExempt = 68;
// The waypoint kinds and reaches of the spawn-point search.
constexpr unsigned char kWayPointNearKinds = 16;
constexpr unsigned char kWayPointEntranceKinds = 1;
constexpr unsigned char kWayPointStreetKinds = 4;
constexpr float kWayPointNearReach = 48.0f;
constexpr float kWayPointFarReach = 96.0f;
constexpr unsigned int kWayPointCandidates = 25;
// The object flag of a person the spawner took out of the world.
constexpr unsigned int kMiscDespawned = 0x2000;

// A stored count of elements of `bytesEach` bytes, against the bytes left,
// before anything is sized by it; the reason carries the numbers.
bool CheckRecordCount(ReconBuffer* stream, unsigned int count, int bytesEach, const char* what)
{
    // Packed numbers take less than their width; CheckCount knows them.
    const long long need = static_cast<long long>(count) * bytesEach;
    // Both sides are worked out in 64 bits. A count of 200,000,000 records of 44 bytes needs
    // 8,800,000,000 bytes, which would wrap in 32 bits and could pass for a small need.
    const long long left = static_cast<long long>(stream->GetSize()) - stream->GetPosition();
    if (!stream->IsCompressed() && need > left)
    {
        stream->Refuse(EReadCode::kBadCount, "spawner: %u %s of %d bytes announced, %lld bytes left", count, what,
                       bytesEach, left);
        return false;
    }
    return stream->CheckCount(static_cast<int>(count), bytesEach);
}

// Tavs are known by their 16-bit object ids, 0 naming none; another stored
// id would alias a live one once narrowed.
bool CheckTavId(ReconBuffer* stream, unsigned int id)
{
    // For example 65541 would narrow to 5 and answer to another tav's id.
    if (id != 0 && id <= 0xFFFFu)
        return true;
    stream->Refuse(EReadCode::kBadValue, "spawner: tav id %u outside 1 to 65535", id);
    return false;
}

// A float as the record keeps it: its 32-bit pattern.
void ReconFloat(ReconBuffer* stream, float* value)
{
    // The bit pattern keeps the value exact: 12.75 comes back as 12.75, where a conversion to an
    // integer would give 12.
    unsigned int bits = std::bit_cast<unsigned int>(*value);
    stream->Recon32(&bits);
    if (stream->IsReading())
        *value = std::bit_cast<float>(bits);
}

// Tile order, as lot bounds and waypoints keep it.
EVec3 Exchanged(const EVec3& p)
{
    // The swap is its own inverse, so one function serves both directions: (3, 7, 0) becomes (7,
    // 3, 0) and back again.
    return {p.y, p.x, p.z};
}

Neighbor* RecordOf(const cXObject* person)
{
    // GetNeighbor is not const, and the cast lets the scoring methods work from const persons. A
    // null person gives a null record, which callers have to test.
    return person ? const_cast<cXObject*>(person)->GetNeighbor() : nullptr;
}

const WorldSpacePartition* Waypoints()
{
    const WorldPathPlanner* planner = WorldPathPlanner::GetInstance();
    return planner ? planner->GetSpacePartition() : nullptr;
}

bool IsStreet(const AbstractLot* lot)
{
    // A place with no lot counts as street, and so does a lot that is neither a logical lot nor a
    // rabbit hole. Callers may therefore pass the result of LotAt untested.
    return !lot || (!lot->IsLogicalLot() && !lot->IsRabbitHole());
}

} // namespace

void HeadlessTavInstance::GetOrient(EMat4& out) const
{
    // GetLookAtPos gives row 2 x row 0 as its "up"; with row 2 the height
    // axis that is the facing when row 0 is facing x height.
    EVec3 facing = mpPerson ? mpPerson->GetDirectionVector() : EVec3(1.0f, 0.0f, 0.0f);
    // The height part is dropped so that the projected spawn point lies level with the tav.
    facing.z = 0.0f;
    const EVec3 height(0.0f, 0.0f, 1.0f);
    out = EMat4();
    // The order of the product matters. Facing (1, 0, 0) gives row 0 as (0, -1, 0), and row 2 x
    // row 0 is then (1, 0, 0) again; the other order would turn the result backwards.
    out.SetRow(0, facing / height, 0.0f);
    out.SetRow(1, facing, 0.0f);
    out.SetRow(2, height, 0.0f);
    out.SetRow(3, mpPerson ? SpawnerManager::PositionOf(mpPerson) : EVec3(0.0f, 0.0f, 0.0f), 1.0f);
}

SpawnerGameServices::~SpawnerGameServices() = default;

const HeadlessTavInstance* SpawnerGameServices::GetDisplayInstance(const cXObject* person)
{
    if (!person)
        return nullptr;
    // The instance is made at the first request for a person and the same one is handed out
    // afterwards, keyed by the person's address.
    return &mInstances.try_emplace(person, person).first->second;
}

SpawnerGameServices& GetSpawnerGameServices()
{
    return *s_game;
}

void SetSpawnerGameServices(SpawnerGameServices* services)
{
    s_game = services ? services : &s_defaultGame;
}

SpawnerManager* GetTownSpawner()
{
    return s_townSpawner;
}

void SetTownSpawner(SpawnerManager* spawner)
{
    s_townSpawner = spawner;
}

const EVec3 SpawnerManager::kLimboPosition{496.0f, 16.0f, 0.0f};

SpawnerManager::SpawnerManager()
{
    // The update asks for a time later than mNextUpdateTime, so nothing happens until the clock
    // has moved on by a second. Starting both times at now also keeps the first pass from counting
    // as overdue for a full update.
    const auto now = static_cast<unsigned int>(GameTime::Now().GetSeconds());
    mLastFullUpdateTime = now;
    mNextUpdateTime = now;
}

SpawnerManager::~SpawnerManager() = default;

unsigned int SpawnerManager::Now() const
{
    return static_cast<unsigned int>(GameTime::Now().GetSeconds());
}

cXPerson* SpawnerManager::GetSelectedTav() const
{
    return PersonCast(GetObjectWorldServices().GetSelectedPerson());
}

EVec3 SpawnerManager::PositionOf(const cXObject* object)
{
    // Positions in this class have x and y swapped against the object's own location. Null gives
    // the origin, which cannot be told from a real place there, so a caller to whom that matters
    // must test first.
    return object ? Exchanged(object->GetLocationVec()) : EVec3(0.0f, 0.0f, 0.0f);
}

cXPerson* SpawnerManager::PersonOf(unsigned int id)
{
    // Ids above 32767 turn negative here, 40000 becoming -25536. The caller must expect null,
    // since an id can outlast its person.
    return PersonCast(cXObject::GetObjectFromID(static_cast<short>(id)));
}

void SpawnerManager::People(const IdMap& ids, std::vector<cXPerson*>& out)
{
    // Ids without a live person are left out, so the list can be shorter than the set.
    out.clear();
    for (const auto& [id, record] : ids)
        if (cXPerson* person = PersonOf(id))
            out.push_back(person);
}

void SpawnerManager::GetAllPeople(std::vector<cXPerson*>& out) const
{
    out.clear();
    for (const auto& [id, record] : mKnownTavs)
        if (cXPerson* person = PersonOf(id))
            out.push_back(person);
}

SpawnerManager::TavSpawnerData* SpawnerManager::Find(unsigned int id)
{
    const auto found = mKnownTavs.find(id);
    return found == mKnownTavs.end() ? nullptr : &found->second;
}

const SpawnerManager::TavSpawnerData* SpawnerManager::GetData(unsigned int id) const
{
    const auto found = mKnownTavs.find(id);
    return found == mKnownTavs.end() ? nullptr : &found->second;
}

AbstractLot* SpawnerManager::LotAt(const EVec3& position) const
{
    // The layout looks lots up in tile order, so the position is swapped back first. Passing a
    // position straight to the layout would find the lot at the mirrored place.
    return GetLotsLayout().GetLotAt(Exchanged(position));
}

AbstractLot* SpawnerManager::Root() const
{
    return GetLotsLayout().GetRoot();
}

// Registration.

void SpawnerManager::RegisterTav(cXObject* object, bool assignNow)
{
    auto* person = PersonCast(object);
    if (!person || person->IsBeingKilled())
        return;
    const unsigned int id = Key(person->GetID());
    // A tav the spawner knows already, as a loaded game's are, keeps its
    // record and its place in the sets: assigning it afresh would lose what
    // was saved and leave a spawned tav in limbo as well.
    if (!mKnownTavs.try_emplace(id).second)
        return;
    const EVec3 at = PositionOf(person);
    // A red-listed tav, or one to be assigned now, gets a reservation where it stands, and the
    // zero times ask AssignTav for its defaults. Any other tav gets only its data and waits in
    // limbo for FindBestMatch to choose it.
    if (IsRedListed(person) || assignNow)
        AssignTav(static_cast<short>(id), at, false, kSpawnPriorityNone, 0, 0, 0, 0);
    else
    {
        SetSpawnData(id, LotAt(at), at, 0, 0, kSpawnPriorityNone, 0, 0);
        mLimboTavs[id] = &mKnownTavs[id];
    }
}

void SpawnerManager::UnregisterTav(cXObject* object)
{
    auto* person = PersonCast(object);
    if (!person)
        return;
    const unsigned int id = Key(person->GetID());
    mLimboTavs.erase(id);
    // As the world goes, every person goes while the town keeps its records,
    // inventories included, for the next world or its save.
    const ObjectModule* registry = ObjectModule::Get();
    if (!registry || !(registry->IsKillingAllObjects() || registry->IsDestroying()))
        ClearTavInventory(person);
    // The sets point to the record inside mKnownTavs, so every entry of this id must go with it.
    // One left behind would point to freed memory at the next pass.
    mSpawnedTavs.erase(id);
    mKnownTavs.erase(id);
    mReservedTavs.erase(id);
}

// Queries.

bool SpawnerManager::IsTavSpawned(const cXObject* object)
{
    return object && object->IsPerson() && IsTavSpawned(Key(object->GetID()));
}

bool SpawnerManager::GetSpawnFlag(unsigned int id, unsigned int mask) const
{
    const TavSpawnerData* record = GetData(id);
    return record && (record->flags & mask) != 0;
}

unsigned int SpawnerManager::GetMaxSpawnedCount() const
{
    // The sum is kept to one byte: a game limit of 20 with an allowance of 2 gives 23, while a sum
    // of 256 gives 0. RemoveFarAwayTavs counts the allowance anew in each pass, so this limit can
    // change between updates.
    return (GetSpawnerGameServices().GetMaxSpawnedTavs() + mExtraSpawnAllowance + 1u) % 256u;
}

AbstractLot* SpawnerManager::GetLimboTavLot(unsigned int id) const
{
    // Null means either that the tav is not in limbo or that its record names no lot.
    const auto found = mLimboTavs.find(id);
    return found == mLimboTavs.end() ? nullptr : found->second->lot;
}

short SpawnerManager::GetNextSpawnedTavID(short previous)
{
    // Pass 0 to start and the last answer to go on; 0 also marks the end, as it names no tav. If
    // the previous tav has left the set in the meantime, the walk ends at once, so callers should
    // not despawn the tav they continue from.
    if (previous == 0)
        return mSpawnedTavs.empty() ? short{0} : static_cast<short>(mSpawnedTavs.begin()->first);
    auto found = mSpawnedTavs.find(Key(previous));
    if (found == mSpawnedTavs.end() || ++found == mSpawnedTavs.end())
        return 0;
    return static_cast<short>(found->first);
}

short SpawnerManager::GetNextTavID(short previous)
{
    if (previous == 0)
        return mKnownTavs.empty() ? short{0} : static_cast<short>(mKnownTavs.begin()->first);
    auto found = mKnownTavs.find(Key(previous));
    if (found == mKnownTavs.end() || ++found == mKnownTavs.end())
        return 0;
    return static_cast<short>(found->first);
}

bool SpawnerManager::IsLimboPos(const EVec3& p)
{
    // The exact comparison works because the limbo coordinates are whole numbers, which floats
    // hold without rounding. The argument must be in this class's order, as PositionOf gives it,
    // not in tile order.
    return p.x == kLimboPosition.x && p.y == kLimboPosition.y && p.z == kLimboPosition.z;
}

unsigned char SpawnerManager::GetTavsAssignedToLotCount(const AbstractLot* lot) const
{
    // Counts reservations, not the tavs already standing on the lot. The update uses it so that
    // arrivals still on their way count against the lot's target.
    unsigned char count = 0;
    for (const auto& [id, record] : mReservedTavs)
        if (record->lot == lot)
            ++count;
    return count;
}

EVec3 SpawnerManager::GetTavExpectedPos(short shortId)
{
    // Tries the surest source first: the actual place of a spawned tav, then the reserved
    // position. Failing both, it draws a point on a lot, so two calls for the same waiting tav can
    // give different answers.
    const unsigned int id = Key(shortId);
    cXPerson* person = PersonOf(id);
    if (IsTavSpawned(id))
        return PositionOf(person);
    const TavSpawnerData* record = GetData(id);
    if (IsReservedTav(id) && record)
        return record->position;
    AbstractLot* lot = record ? record->lot : nullptr;
    // The root lot says nothing about where the tav belongs, so it counts as no lot. The home lot,
    // the lot its autonomy would choose and the fallback lot are then tried in that order.
    if (!lot || lot == Root())
    {
        lot = person ? person->GetHomeLot() : nullptr;
        if (!lot && person)
            lot = person->GetFBA().FindLocalAutonomyLot();
        if (!lot)
            lot = GetLotsLayout().GetAbstractLotFromID(kFallbackLotID);
    }
    // This stays the answer if there is no lot or the lot has no extent. If all tries on a lot are
    // turned down, the last point tried is returned.
    EVec3 out(0.0f, 0.0f, 0.0f);
    if (lot)
        FindBestSpawnLocation(lot, out, person);
    return out;
}

// Commands.

void SpawnerManager::SetSpawnFlag(unsigned int id, unsigned int mask, bool on)
{
    if (TavSpawnerData* record = Find(id))
        record->flags = on ? record->flags | mask : record->flags & ~mask;
}

void SpawnerManager::SetSpawnData(unsigned int id, AbstractLot* lot, const EVec3& position, unsigned int startTime,
                                  unsigned int endTime, int priority, unsigned int setFlags, unsigned int clearFlags)
{
    TavSpawnerData* record = Find(id);
    if (!record)
        return;
    // Bits are set first and cleared second, so a bit in both masks ends up clear: flags 1 with
    // set 6 and clear 2 give 5.
    record->flags = (record->flags | setFlags) & ~clearFlags;
    record->lot = lot;
    record->position = position;
    record->priority = priority;
    record->startTime = startTime;
    record->endTime = endTime;
    const cXPerson* selected = GetSelectedTav();
    record->lastDistance = selected ? GetPositionDelta(position, PositionOf(selected)) + 1.0f : 0.0f;
}

void SpawnerManager::AssignTav(short shortId, const EVec3& position, bool reserveOnly, int priority, int setFlags,
                               int clearFlags, int startTime, int endTime)
{
    const unsigned int id = Key(shortId);
    TavSpawnerData* record = Find(id);
    if (!record)
        return;
    // A standing reservation of higher priority is kept, unless the call brings flags to set. One
    // at priority 3 ignores a call at 2, while an equal priority replaces the data.
    if (IsReservedTav(id) && record->priority > priority && setFlags == 0)
        return;
    const unsigned int now = Now();
    // Zero stands for a default here: the start becomes now, and the end depends on whether the
    // position is on a logical lot. A real time of 0 therefore cannot be passed.
    const unsigned int start = startTime == 0 ? now : static_cast<unsigned int>(startTime);
    const unsigned int end = endTime == 0 ? GetDefaultEndTime(position) : static_cast<unsigned int>(endTime);
    SetSpawnData(id, LotAt(position), position, start, end, priority, static_cast<unsigned int>(setFlags),
                 static_cast<unsigned int>(clearFlags));
    // DespawnTav2 comes this way while the tav is still in the spawned set. The branch has to
    // stand before the test below, which would otherwise return without the reservation.
    if (reserveOnly)
    {
        mReservedTavs[id] = record;
        return;
    }
    // A tav already in the world gets the new data in its record but no reservation.
    if (IsTavSpawned(id))
        return;
    mReservedTavs[id] = record;
    mLimboTavs.erase(id);
    cXPerson* person = PersonOf(id);
    // The selected tav does not wait for UpdateReservedTavs, which would weigh its range, its
    // score and the limit on spawned tavs. It goes into the world at once.
    if (person && person == GetSelectedTav())
        SpawnTav(id, position, true);
}

void SpawnerManager::UnassignTav(short shortId, bool removeReservation)
{
    const unsigned int id = Key(shortId);
    TavSpawnerData* record = Find(id);
    if (!record)
        return;
    // This clears the persistent bits too, so the tav loses whatever protection they gave it.
    record->flags = 0;
    record->endTime = 0;
    record->lot = nullptr;
    record->position = EVec3(0.0f, 0.0f, 0.0f);
    record->priority = kSpawnPriorityNone;
    if (IsReservedTav(id))
    {
        // Only a reserved tav is moved to limbo; a spawned one without a reservation just has its
        // record reset. UpdateReservedTavs passes false and erases the entry through its own
        // iterator, which an erase here would invalidate.
        mLimboTavs[id] = record;
        if (removeReservation)
            mReservedTavs.erase(id);
    }
}

void SpawnerManager::SpawnTav(unsigned int id, const EVec3& position, bool fromReservation)
{
    TavSpawnerData* record = Find(id);
    if (!record)
        return;
    cXPerson* person = PersonOf(id);
    const unsigned int now = Now();
    // The sets change only for a spawn from a reservation. Otherwise the call just moves the
    // person, ends the travelling state and restarts the rest time.
    if (fromReservation)
    {
        mReservedTavs.erase(id);
        mLimboTavs.erase(id);
        mSpawnedTavs[id] = record;
        if (person && person != GetSelectedTav())
        {
            // The score is taken before the stamp is renewed, so it still reflects the previous
            // teleport. The next full update brings the new stamp into it.
            record->staticScore = CalculateStaticScore(person, *record);
            record->teleportStamp = now;
        }
    }
    record->flags &= ~static_cast<unsigned int>(kSpawnFlagTravelling);
    if (person)
        TeleportIn(person, position);
    // The rest holds back the whole update, removals included, so reserved tavs arrive one at a
    // time rather than in a burst. Persistent tavs have a rest time of their own.
    mNextUpdateTime = now + (GetSpawnFlag(id, kPersistentMask) ? kRestAfterPersistentSpawn : kRestAfterSpawn);
}

void SpawnerManager::DespawnTav(short id, bool)
{
    if (IsTavSpawned(Key(id)))
        DespawnTav2(Key(id), true);
}

void SpawnerManager::DespawnTav2(unsigned int id, bool forget)
{
    // With forget false the tav is parked but keeps its inventory and its entry in the spawned
    // set. The caller must then finish the work, as RemoveFarAwayTavs does with ClearTavInventory
    // and LeaveSpawned.
    TavSpawnerData* record = Find(id);
    cXPerson* person = PersonOf(id);
    if (!record || !person)
        return;
    if (IsTavSpawned(id))
    {
        person->CleanupUI();
        const unsigned int now = Now();
        // Unlike in SpawnTav, the stamp is renewed before the score, so the penalty for a recent
        // teleport counts at once and the tav is less likely to be picked again straight away.
        record->teleportStamp = now;
        if (person != GetSelectedTav())
            record->staticScore = CalculateStaticScore(person, *record);
        // A tav with a priority keeps a reservation at the place it leaves, so it can return
        // there. This has to happen before ParkInLimbo, after which its position would be the
        // limbo one.
        if (record->priority != kSpawnPriorityNone)
        {
            const EVec3 at = PositionOf(person);
            if (now > record->endTime)
                AssignTav(static_cast<short>(id), at, true, kSpawnPriorityNormal, 0, 0, 0, 0);
            else
            {
                // The later end wins: an end of 5000 against a default of 4000 stays 5000. Passing
                // the record's own priority also gets past the refusal in AssignTav, which only a
                // strictly higher one triggers.
                record->endTime = std::max(record->endTime, GetDefaultEndTime(person));
                AssignTav(static_cast<short>(id), at, true, record->priority, 0, 0, static_cast<int>(record->startTime),
                          static_cast<int>(record->endTime));
            }
        }
    }
    ParkInLimbo(person);
    person->SetMiscFlag(kMiscDespawned, true);
    if (forget)
    {
        ClearTavInventory(person);
        LeaveSpawned(id, record);
    }
}

void SpawnerManager::LeaveSpawned(unsigned int id, TavSpawnerData* record)
{
    // This invalidates an iterator standing on the entry, so a caller walking the spawned set must
    // find its place again by id.
    mSpawnedTavs.erase(id);
    // One that is not waiting for a place again waits in limbo rather than
    // in no set at all, where nothing would ever bring it back.
    if (!IsReservedTav(id))
        mLimboTavs[id] = record;
}

bool SpawnerManager::SpawnTavIfPermanent(unsigned int id)
{
    // False means either that no persistent bit is set or that the tav is in the world already.
    if (!GetSpawnFlag(id, kPersistentMask) || IsTavSpawned(id))
        return false;
    SpawnTav(id, GetTavExpectedPos(static_cast<short>(id)), false);
    return true;
}

void SpawnerManager::TeleportIn(cXPerson* person, const EVec3& position)
{
    // A person already standing there is spawned where it stands.
    const EVec3 at = PositionOf(person);
    // Only the tile has to match: (10.2, 5.9) and (10.8, 5.1) both lie in tile (10, 5), so the
    // person is left alone. A person not in the world is teleported even when the coordinates
    // agree.
    if (person->IsInWorld() && std::floor(at.x) == std::floor(position.x) && std::floor(at.y) == std::floor(position.y))
        return;
    // Read before the move, because UpdateAndRegisterLot is told where the person came from. Read
    // afterwards, the old and the new place would be the same.
    const EVec3 before = person->GetLocationVec();
    person->Teleport(position, true, false, true, false, nullptr, true);
    person->UpdateAndRegisterLot(before, false);
}

void SpawnerManager::ParkInLimbo(cXPerson* person)
{
    // The old place is kept for the lot registration at the end. The tile point below takes y
    // first, so limbo's 16 and 496 tiles become 256 and 7936 sixteenths.
    const EVec3 before = person->GetLocationVec();
    person->CancelAllActions();
    if (person->IsInWorld())
        person->Pickup();
    // The limbo position in tile order, in sixteenths of a tile. Placed as a
    // load places a person standing there, footprint and room with it, so
    // that a save and its reload hold the same person.
    person->SetLocation(FTilePt{static_cast<int>(kLimboPosition.y) * 16, static_cast<int>(kLimboPosition.x) * 16},
                        person->GetLevel());
    person->SetElevation(kLimboPosition.z);
    person->UpdateAndRegisterLot(before, false);
}

// The per-tick update.

void SpawnerManager::UpdateSpawnerManager()
{
    cXPerson* selected = GetSelectedTav();
    // Every range and the projected point are measured from the selected tav, and its display
    // instance gives the facing. Without either, no tav is removed or added.
    if (!selected || !GetSpawnerGameServices().GetDisplayInstance(selected))
        return;
    const unsigned int now = Now();
    if (!(now > mNextUpdateTime))
        return;
    // Distant tavs go first, since that frees places and recounts the extra allowance.
    // UpdateReservedTavs then measures the spawned set against the renewed limit.
    RemoveFarAwayTavs();
    UpdateReservedTavs();
    const EVec3 here = PositionOf(selected);
    // A full pass runs when the selected tav has moved far enough or enough time has passed. The
    // other passes work through the lots that the last full pass collected.
    const bool full = GetPositionDelta(here, mLastUpdatePosition) > kFullUpdateDistance ||
                      now - mLastFullUpdateTime >= kFullUpdateSeconds;
    if (full)
    {
        // The order matters. This call reads the old mLastFullUpdateTime to place the search
        // centre, BuildProximityLots needs that centre, and the static scores need the projected
        // point for their distance to home.
        FindProjectedSpawnPoint();
        mLastFullUpdateTime = now;
        mLastUpdatePosition = here;
        BuildProximityLots();
        UpdateStaticScores();
        AbstractLot* lot = LotAt(mProjectedSpawnPoint);
        if (!lot || lot == Root() || !CheckSpawningConditions(lot))
            return;
        // Zero means that no limbo tav scored above zero for this lot, and the pass ends without a
        // reservation.
        const unsigned int best = FindBestMatch(lot);
        if (best == 0)
            return;
        EVec3 point;
        if (FindBestSpawnLocation(point, PersonOf(best)))
            AssignTav(static_cast<short>(best), point, false, kSpawnPriorityNormal, 0, 0, 0, 0);
        return;
    }
    if (mProximityLots.empty())
        return;
    // Each partial pass tries a single lot from the back of the list. One that got a tav returns
    // to the front and has its next turn after the others, while one that failed stays out until a
    // full pass rebuilds the list.
    AbstractLot* lot = mProximityLots.back();
    unsigned int best = 0;
    EVec3 point;
    // The order of the tests is needed: best must be set before PersonOf reads it, and point
    // before LotAt does. The last test counts reservations, so a target of 3 with 3 tavs already
    // on their way takes no more.
    const bool success = CheckSpawningConditions(lot) && (best = FindBestMatch(lot)) != 0 &&
                         FindBestSpawnLocation(lot, point, PersonOf(best)) && LotAt(point) == lot &&
                         GetTavsAssignedToLotCount(lot) < lot->GetTargetPopulation();
    mProximityLots.pop_back();
    if (success)
    {
        AssignTav(static_cast<short>(best), point, false, kSpawnPriorityNormal, 0, 0, 0, 0);
        mProximityLots.insert(mProximityLots.begin(), lot);
    }
}

void SpawnerManager::FindProjectedSpawnPoint()
{
    cXPerson* selected = GetSelectedTav();
    const HeadlessTavInstance* instance = GetSpawnerGameServices().GetDisplayInstance(selected);
    if (!selected || !instance)
        return;
    EMat4 orient;
    instance->GetOrient(orient);
    EVec3 eye;
    EVec3 target;
    EVec3 facing;
    orient.GetLookAtPos(eye, target, facing);
    // A zero vector has no direction to normalize. It is left as it is, and the projected point
    // then falls on the selected tav itself.
    if (facing.Mag() > 0.0f)
        facing.Normalize();
    const EVec3 here = PositionOf(selected);
    mProjectedSpawnPoint = here + facing * kProjectionDistance;
    // A full pass that comes early was caused by movement, so lots are sought around the point
    // ahead. One that comes on time finds a tav that stayed near, and the search centres on its
    // own position.
    const int since = static_cast<int>(Now() - mLastFullUpdateTime);
    mSpawnCentre = since < static_cast<int>(kFullUpdateSeconds) ? mProjectedSpawnPoint : here;
}

void SpawnerManager::BuildProximityLots()
{
    mProximityLots.clear();
    AbstractLot* root = Root();
    if (!root)
        return;
    root->GetLotsInRadius(&mProximityLots, EVec2(mSpawnCentre.x, mSpawnCentre.y), kProximityRadius, false);
    // Lots already at their target are dropped now, so the partial passes do not spend their turns
    // on them.
    std::erase_if(mProximityLots,
                  [](const AbstractLot* lot) { return lot->GetCurrentPopulation() >= lot->GetTargetPopulation(); });
}

bool SpawnerManager::CheckSpawningConditions(const AbstractLot* lot) const
{
    const unsigned int population = lot->GetCurrentPopulation();
    // True while the population is below either bound: with a minimum of 2 and a maximum of 6,
    // five still pass and six do not.
    return population < lot->GetMinPopulation() || population < lot->GetMaxPopulation();
}

void SpawnerManager::UpdateStaticScores()
{
    const cXPerson* selected = GetSelectedTav();
    // Reserved tavs are left out because UpdateReservedTavs picks among them by priority and
    // distance, not by this score.
    for (IdMap* set : {&mLimboTavs, &mSpawnedTavs})
        for (auto& [id, record] : *set)
        {
            cXPerson* person = PersonOf(id);
            if (person != selected)
                record->staticScore = CalculateStaticScore(person, *record);
        }
}

// Scores.

int SpawnerManager::CalculateStaticScore(cXPerson* person, const TavSpawnerData& record)
{
    if (!person)
        return 0;
    // These are the parts that do not depend on a lot, kept in the record so that CalculateScore
    // can reuse them for every lot. The random 0 to 255 varies the choice between tavs that are
    // otherwise nearly equal.
    return (Rand() & 255) + CalculateTeleportStampScore(record.teleportStamp) + CalculateTimeStampScore(person) +
           CalculateIntrinsicAvailability(person) + CalculateLotOwnership(person) +
           CalculateRelationshipWithPlayer(person) + (person->IsTargetedByOpportunity() ? 150 : 0);
}

int SpawnerManager::CalculateTeleportStampScore(unsigned int stamp) const
{
    // The penalty is greatest right after a teleport and shrinks by 3 points a second until the
    // window is over. The subtraction is unsigned, so a stamp later than now wraps to a huge value
    // and costs nothing.
    const unsigned int elapsed = Now() - stamp;
    if (elapsed > kFullUpdateSeconds)
        return 0;
    return static_cast<int>(-3.0f * static_cast<float>(kFullUpdateSeconds - elapsed));
}

int SpawnerManager::CalculateTimeStampScore(const cXPerson* person) const
{
    constexpr unsigned int kRenderWindow = 2700;
    // A tav rendered 700 seconds ago loses 2000 points, and after 2700 seconds it loses none. This
    // keeps a tav that was just in view from being the next to turn up elsewhere.
    const unsigned int elapsed = Now() - (person ? person->GetLastTimeRendered() : 0u);
    return elapsed <= kRenderWindow ? -static_cast<int>(kRenderWindow - elapsed) : 0;
}

int SpawnerManager::CalculateIntrinsicAvailability(cXPerson* person) const
{
    const Neighbor* record = RecordOf(person);
    int score = 0;
    // Each of these deductions is meant to outweigh the ordinary bonuses. Only the 13000 for a
    // running assignment to the lot can make up for one of them, and not for both.
    if (person->IsBaby() || (record && record->IsToddlerDependingOnMe(true, true)))
        score -= 10000;
    const Careers::CareerDataManager* careers = GetCareerDataManager();
    if (record && careers && careers->ShouldBeAtWork(record))
        score -= 10000;
    return score;
}

int SpawnerManager::CalculateLotOwnership(cXPerson* person) const
{
    const Neighbor* record = RecordOf(person);
    const Family* family = record ? record->GetFamily() : nullptr;
    if (!family || family->GetHouseNumber() <= 0)
        return 0;
    const LogicalLot* home = GetLotsLayout().GetLogicalLotFromID(family->GetHouseNumber());
    if (!home)
        return 0;
    // Lot bounds are in tile order, so the y range gives the centre's x and the x range its y.
    const EVec3 centre((home->GetMinY() + home->GetMaxY()) * 0.5f, (home->GetMinX() + home->GetMaxX()) * 0.5f, 0.0f);
    const float d = GetPositionDelta(mProjectedSpawnPoint, centre);
    // Measured from the projected point, not from the selected tav, so people who live where the
    // player is heading come forward. A home 10 tiles inside the limit adds 250.
    return d > kHomeLotDistance ? 0 : static_cast<int>((kHomeLotDistance - d) * 25.0f);
}

int SpawnerManager::CalculateRelationshipWithPlayer(cXPerson* person) const
{
    const Neighbor* record = RecordOf(person);
    const Neighbor* selected = RecordOf(GetSelectedTav());
    if (!record || !selected)
        return 0;
    TownRelationships& relationships = GetTownRelationships();
    float liking =
        relationships.GetRelationship(record, selected, false) ? relationships.GetLiking(record, selected) : 0.0f;
    // Dislike also draws a tav in, at half the weight of liking: -40 counts as 20 and adds 200
    // points. A pair without a relationship adds nothing.
    if (liking < 0.0f)
        liking *= -0.5f;
    return static_cast<int>(10.0f * liking);
}

int SpawnerManager::CalculateLotBonus(const TavSpawnerData& record, const AbstractLot* lot) const
{
    if (!GetSelectedTav() || record.lot != lot)
        return 0;
    const unsigned int now = Now();
    // The large bonus holds only between start and end, both included. A tav that RegisterTav put
    // in limbo has both times at 0, so it gets the 50 for its own lot unless the clock itself
    // reads 0.
    return now >= record.startTime && now <= record.endTime ? 13000 : 50;
}

int SpawnerManager::CalculateLotAvailability(cXPerson* person, const AbstractLot* lot) const
{
    const Neighbor* record = RecordOf(person);
    int score = 0;
    // On a lot that is not public a resident gains 300 and anyone else loses 10000, a tav without
    // a record included.
    if (!lot->IsPublic())
    {
        const Family* family = record ? record->GetFamily() : nullptr;
        score += family && family->GetHouseNumber() == lot->GetLogicalLotID() ? 300 : -10000;
    }
    // The deduction is larger than the 13000 lot bonus, so an assignment alone does not bring a
    // tav to a lot other than the one it is restricted to.
    if (record && record->GetRestrictedLotID() > 0 && record->GetRestrictedLotID() != lot->GetLogicalLotID())
        score -= 30000;
    if (record && record->IsViolatingCurfew(lot->GetLogicalLotID()))
        score -= 10000;
    return score;
}

int SpawnerManager::CalculateRelationshipWithSpawnedTavs(cXPerson* person, const AbstractLot* lot) const
{
    const Neighbor* record = RecordOf(person);
    const cXPerson* selected = GetSelectedTav();
    if (!record)
        return 0;
    TownRelationships& relationships = GetTownRelationships();
    float sum = 0.0f;
    for (cXObject* other : lot->GetTavList())
    {
        const Neighbor* otherRecord = RecordOf(other);
        // The selected tav is passed over because the static score already counts the liking for
        // it.
        if (other == selected || !otherRecord || otherRecord == record)
            continue;
        float liking = relationships.GetLiking(record, otherRecord);
        if (liking < 0.0f)
            liking *= -0.5f;
        sum += liking;
    }
    return static_cast<int>(sum);
}

int SpawnerManager::CalculateVenueAdvertisement(cXPerson* person, const AbstractLot* lot) const
{
    const CommodityManager* commodities = person ? person->GetCommodityManager() : nullptr;
    if (!commodities || !lot)
        return 0;
    FBA& fba = person->GetFBA();
    float sum = 0.0f;
    // Each need is weighed by what the lot offers for it, so a need with a modifier of 0 adds
    // nothing, however urgent it is.
    for (const auto& [kind, commodity] : commodities->GetCommodities())
        sum += static_cast<float>(lot->GetScoreModifier(static_cast<unsigned int>(kind))) *
               fba.ComputeScore(commodity.GetValue(), kind, person->GetTavType());
    return static_cast<int>(sum);
}

int SpawnerManager::CalculateScore(cXPerson* person, const TavSpawnerData& record, AbstractLot* lot)
{
    // Without a person or a lot only the stored part can be given.
    if (!person || !lot)
        return record.staticScore;
    return record.staticScore + CalculateLotBonus(record, lot) + CalculateLotAvailability(person, lot) +
           CalculateRelationshipWithSpawnedTavs(person, lot) + CalculateVenueAdvertisement(person, lot);
}

unsigned int SpawnerManager::FindBestMatch(AbstractLot* lot)
{
    const cXPerson* selected = GetSelectedTav();
    unsigned int best = 0;
    // Starting at 0 means that a tav must score above zero to be chosen at all, which is how the
    // large deductions keep tavs out. On a tie the tav met first stays.
    int bestScore = 0;
    for (const auto& [id, record] : mLimboTavs)
    {
        cXPerson* person = PersonOf(id);
        const Neighbor* neighbor = RecordOf(person);
        if (!person || person == selected || (neighbor && neighbor->GetServiceNPCType() != 0))
            continue;
        // Members of a family without an adult are not brought into the world. A tav without a
        // family passes.
        if (Family* family = neighbor ? neighbor->GetFamily() : nullptr; family && !family->HasAdult())
            continue;
        const int score = CalculateScore(person, *record, lot);
        if (score > bestScore)
        {
            bestScore = score;
            best = id;
        }
    }
    return best;
}

// Where to spawn.

bool SpawnerManager::FindBestSpawnLocation(EVec3& out, cXPerson* candidate)
{
    cXPerson* selected = GetSelectedTav();
    if (!selected)
        return false;
    const EVec3 here = PositionOf(selected);
    const bool street = IsStreet(selected->GetCurrentLot());
    EVec3 direction(0.0f, 0.0f, 0.0f);
    if (street)
    {
        const EVec3 ahead = mProjectedSpawnPoint - here;
        // Only the stronger axis is used, so the point lies straight along x or y: an offset of
        // (30, -5) gives the direction (1, 0).
        if (std::fabs(ahead.x) > std::fabs(ahead.y))
            direction.x = ahead.x > 0.0f ? 1.0f : -1.0f;
        else
            direction.y = ahead.y > 0.0f ? 1.0f : -1.0f;
    }
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        if (street)
        {
            // Gives 45 to 75 tiles along the chosen axis. The start is drawn within the 16-tile
            // block the selected tav stands in, so x = 53.4 gives 48 to 63.
            const float distance = static_cast<float>(45 + Rand() % 31);
            out.x = static_cast<float>((static_cast<int>(here.x) & ~15) + (Rand() & 15));
            out.y = static_cast<float>((static_cast<int>(here.y) & ~15) + (Rand() & 15));
            out.z = here.z;
            out += direction * distance;
        }
        else
        {
            out = mProjectedSpawnPoint;
            // Away from the street the projected point itself is spread by -10 to 9 tiles on both
            // axes, so that the four tries differ.
            out.x += static_cast<float>(Rand() % 20 - 10);
            out.y += static_cast<float>(Rand() % 20 - 10);
        }
        if (AdjustPosition(out, candidate, direction.x != 0.0f, direction.y != 0.0f))
            return true;
    }
    return false;
}

bool SpawnerManager::FindBestSpawnLocation(const AbstractLot* lot, EVec3& out, cXPerson* candidate)
{
    if (!lot)
        return false;
    const EBound3& bound = lot->GetBounds();
    const int width = static_cast<int>(bound.max.x - bound.min.x);
    const int depth = static_cast<int>(bound.max.y - bound.min.y);
    // A lot without extent has no point to offer.
    if (width <= 0 || depth <= 0)
        return false;
    // AdjustPosition decides partly by chance, so a new try can succeed where the last one failed.
    // The count is limited because a lot may have no fitting place at all.
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        const float tileX = bound.min.x + static_cast<float>(Rand() % width);
        const float tileY = bound.min.y + static_cast<float>(Rand() % depth);
        // The bounds are in tile order, so the drawn pair is swapped into this class's order.
        out = EVec3(tileY, tileX, bound.min.z);
        if (AdjustPosition(out, candidate, false, false))
            return true;
    }
    return false;
}

bool SpawnerManager::AdjustPosition(EVec3& pos, cXPerson* candidate, bool jitterX, bool jitterY)
{
    // The lot of the first point is kept, because the final test requires the moved point to be on
    // the same one. A neighbour or waypoint across the boundary thus makes the try fail.
    AbstractLot* lot = LotAt(pos);
    const LogicalLot* logical = lot ? lot->GetLogicalLot() : nullptr;
    const WorldSpacePartition* waypoints = Waypoints();
    bool moved = false;
    // Half the tries look for a tav to stand beside. From here on `moved` lets at most one of the
    // placing steps take effect, and each later step runs only if the earlier ones found nothing.
    if (Rand() & 1)
        if (const cXPerson* by = GetTavToSpawnBy(candidate, lot))
        {
            pos = PositionOf(by);
            const float step = (Rand() & 1) ? 1.0f : -1.0f;
            // The new tav stands one tile away along a single axis, in one of four directions, and
            // not on the other's tile.
            if (Rand() & 1)
                pos.x += step;
            else
                pos.y += step;
            moved = true;
        }
    const bool rabbitHole = lot && lot->IsRabbitHole();
    // A rabbit hole that has not yet given a place must use a waypoint, and the try fails without
    // one. Elsewhere this is a matter of chance, and a missing waypoint leaves the later steps to
    // run.
    if (!moved && (rabbitHole || (Rand() & 1)))
    {
        const WayPoint* waypoint = nullptr;
        if (waypoints)
        {
            waypoint = waypoints->GetClosestWayPoint(Exchanged(pos), false, kWayPointNearKinds, kWayPointNearReach,
                                                     logical, kWayPointCandidates);
            // The second search takes another kind of waypoint and twice the reach, 96 instead of
            // 48, and runs only when the first finds none.
            if (!waypoint)
                waypoint = waypoints->GetClosestWayPoint(Exchanged(pos), false, kWayPointEntranceKinds,
                                                         kWayPointFarReach, logical, kWayPointCandidates);
        }
        if (waypoint)
        {
            pos = Exchanged(waypoint->GetPosition());
            moved = true;
        }
        else if (rabbitHole)
            return false;
    }
    if (!moved && (Rand() & 1) && candidate && lot)
        if (const cXObject* object = candidate->GetFBA().GetObjectToSolveNeeds(lot))
        {
            pos = PositionOf(object);
            moved = true;
        }
    // A street position counts only at a waypoint, so without one the try fails. A point already
    // moved beside a tav or to a waypoint or object is not moved again.
    if (!moved && IsStreet(lot))
    {
        const WayPoint* waypoint = waypoints
                                       ? waypoints->GetClosestWayPoint(Exchanged(pos), false, kWayPointStreetKinds,
                                                                       kWayPointNearReach, logical, kWayPointCandidates)
                                       : nullptr;
        if (!waypoint)
            return false;
        pos = Exchanged(waypoint->GetPosition());
    }
    // Gives -4 to 3 tiles along the street, so tavs sent to the same waypoint do not all land on
    // one spot. The lot test comes after this, since the shift can cross a boundary.
    if (jitterX)
        pos.x += static_cast<float>(3 - (Rand() & 7));
    if (jitterY)
        pos.y += static_cast<float>(3 - (Rand() & 7));
    if (LotAt(pos) != lot)
        return false;
    cXPerson* selected = GetSelectedTav();
    // The selected tav is exempt from the tests below: the distance is measured from it, so it
    // could not meet the minimum.
    if (candidate && candidate == selected)
        return true;
    // Someone else's home is refused, and without a candidate nobody can be shown to live there,
    // so that is refused too.
    if (lot && !lot->IsPublic() && lot->IsLogicalLot() && (!candidate || candidate->GetHomeLot() != lot))
        return false;
    if (!selected)
        return false;
    const float d = GetPositionDelta(pos, PositionOf(selected));
    // Both ends of the range are accepted. The lower one keeps arrivals from appearing right
    // beside the selected tav, the upper one from landing where RemoveFarAwayTavs would take them
    // out again.
    return d >= kMinSpawnDistance && d <= kMaxSpawnDistance;
}

cXPerson* SpawnerManager::GetTavToSpawnBy(cXPerson* candidate, const AbstractLot* lot) const
{
    if (!candidate || !lot)
        return nullptr;
    const Neighbor* record = RecordOf(candidate);
    const Family* family = record ? record->GetFamily() : nullptr;
    TownRelationships& relationships = GetTownRelationships();
    const std::vector<cXObject*> people = lot->GetTavList();
    for (cXObject* object : people)
    {
        auto* other = PersonCast(object);
        if (!other || other == candidate)
            continue;
        const Neighbor* otherRecord = RecordOf(other);
        float chance = 13.0f;
        if (family)
        {
            const Family* otherFamily = otherRecord ? otherRecord->GetFamily() : nullptr;
            // The chance is out of 128, so people of the same house number are joined about three
            // times in four and others about one time in ten. House numbers are compared, not
            // family objects.
            chance = otherFamily && otherFamily->GetHouseNumber() == family->GetHouseNumber() ? 95.25f : 13.0f;
        }
        else if (record && otherRecord && relationships.GetRelationship(record, otherRecord, false))
            chance = 13.0f + 0.5f * relationships.GetLiking(record, otherRecord);
        // A tav without a family who dislikes the other by 26 or more comes to 0 or less and is
        // passed over.
        if (!(chance > 0.0f))
            continue;
        if (candidate->GetFBA().WantToDoSocial() || other->GetFBA().WantToDoSocial())
            chance *= 1.3f;
        // The draw runs from 0 to 127. With the social factor 95.25 becomes 123.8, so 123 of the
        // 128 draws succeed. The first success ends the walk, which favours tavs early in the
        // lot's list.
        if ((Rand() & 127) < static_cast<int>(chance))
            return other;
    }
    return nullptr;
}

// Keeping the world's population.

bool SpawnerManager::IsWithinSpawnRange(const EVec3& position) const
{
    const cXPerson* selected = GetSelectedTav();
    return selected && GetPositionDelta(position, PositionOf(selected)) < kMaxSpawnDistance;
}

void SpawnerManager::UpdateNormalPriority(unsigned int id, const EVec3& position)
{
    TavSpawnerData* record = Find(id);
    const cXPerson* selected = GetSelectedTav();
    // Only the priorities from leaving to approaching follow the distance. Others were set on
    // purpose by an assignment and must not be overwritten here.
    if (!record || !selected || record->priority < kSpawnPriorityLeaving ||
        record->priority > kSpawnPriorityApproaching)
        return;
    const EVec3 d = PositionOf(selected) - position;
    const float s = d * d;
    // The squared distance is compared with the value of the last pass: 400 before and 361 now
    // means approaching, and an unchanged value means normal.
    record->priority = s < record->lastDistance    ? kSpawnPriorityApproaching
                       : s == record->lastDistance ? kSpawnPriorityNormal
                                                   : kSpawnPriorityLeaving;
    record->lastDistance = s;
}

void SpawnerManager::RemoveFarAwayTavs()
{
    // Counted afresh in each pass, one for every red-listed tav out of range. Without the reset
    // the limit on spawned tavs would grow with every update.
    mExtraSpawnAllowance = 0;
    for (auto it = mSpawnedTavs.begin(); it != mSpawnedTavs.end();)
    {
        const unsigned int id = it->first;
        TavSpawnerData* record = it->second;
        cXPerson* person = PersonOf(id);
        // A spawned id whose person is gone would end every later pass
        // here: it leaves the set and the pass goes on.
        if (!person)
        {
            it = mSpawnedTavs.erase(it);
            continue;
        }
        const EVec3 at = PositionOf(person);
        UpdateNormalPriority(id, at);
        Neighbor* neighbor = RecordOf(person);
        if (record->flags & kSpawnFlagRestricted)
        {
            const AbstractLot* current = person->GetCurrentLot();
            if (neighbor && current && current->GetLogicalLotID() == neighbor->GetRestrictedLotID())
            {
                // The restriction flag has done its work once the tav stands on the lot. If it was
                // only a visit, the record's restriction is lifted as well, so that the tav may go
                // elsewhere afterwards.
                record->flags &= ~static_cast<unsigned int>(kSpawnFlagRestricted);
                if (record->flags & kSpawnFlagVisitLot)
                {
                    record->flags &= ~static_cast<unsigned int>(kSpawnFlagVisitLot);
                    neighbor->RestrictToLot(0, 0);
                }
            }
        }
        const Family* family = neighbor ? neighbor->GetFamily() : nullptr;
        if (family && LotsLayout::IsLotOutOfTown(family->GetHouseNumber()) && person->IsHome())
            person->SetToDespawn(true);
        if (person->ToDespawn())
        {
            // DespawnTav2 may reserve the place again, so UnassignTav has to follow and drop that
            // reservation. The request is cleared last; left standing, it would take the tav out
            // again after its next spawn.
            DespawnTav2(id, false);
            UnassignTav(static_cast<short>(id), true);
            ClearTavInventory(person);
            LeaveSpawned(id, record);
            person->SetToDespawn(false);
        }
        else if (!IsWithinSpawnRange(at))
        {
            // A red-listed tav stays however far away it is, and raises the limit by one so that
            // it does not take a place from tavs nearby.
            if (IsRedListed(person))
                ++mExtraSpawnAllowance;
            else if (CanDespawnTav(person))
            {
                // Here the reservation that DespawnTav2 may have made is kept, so the tav can come
                // back if the selected tav returns in time.
                DespawnTav2(id, false);
                ClearTavInventory(person);
                LeaveSpawned(id, record);
            }
        }
        // LeaveSpawned may have erased this entry, so the walk goes on from the id rather than the
        // iterator: after 7 in {3, 7, 12} it finds 12 whether or not 7 is still there.
        it = mSpawnedTavs.upper_bound(id);
    }
}

void SpawnerManager::UpdateReservedTavs()
{
    const unsigned int now = Now();
    const cXPerson* selected = GetSelectedTav();
    unsigned int best = 0;
    int bestScore = 0;
    for (auto it = mReservedTavs.begin(); it != mReservedTavs.end();)
    {
        const unsigned int id = it->first;
        TavSpawnerData* record = it->second;
        // An expired reservation sends its tav back to limbo. UnassignTav must leave the entry
        // alone here, since the iterator is still needed for the erase.
        if (now > record->endTime)
        {
            UnassignTav(static_cast<short>(id), false);
            it = mReservedTavs.erase(it);
            continue;
        }
        UpdateNormalPriority(id, record->position);
        const bool persistent = (record->flags & kPersistentMask) != 0;
        // A persistent tav is not held back by range, but it still waits for its start time.
        if (now < record->startTime || (!IsWithinSpawnRange(record->position) && !persistent))
        {
            ++it;
            continue;
        }
        const float d = selected ? GetPositionDelta(record->position, PositionOf(selected)) : 0.0f;
        if (d >= kMinSpawnDistance || persistent)
        {
            // One step of priority outweighs the distance: priority 2 at distance 60 scores 29940,
            // while priority 3 at distance 90 scores 39910. Within a priority the nearer place
            // wins, and a persistent tav gains a further 100000.
            const int score = (persistent ? 100000 : 0) + 10000 * record->priority + static_cast<int>(10000.0f - d);
            if (score > bestScore)
            {
                bestScore = score;
                best = id;
            }
            ++it;
            continue;
        }
        // The place is now too close for an arrival. An ordinary reservation is given up, while
        // one of higher priority waits until the selected tav has moved off.
        if (record->priority <= kSpawnPriorityApproaching)
        {
            UnassignTav(static_cast<short>(id), false);
            it = mReservedTavs.erase(it);
            continue;
        }
        ++it;
    }
    if (best == 0)
        return;
    if (mSpawnedTavs.size() >= GetMaxSpawnedCount())
    {
        const unsigned int worst = FindWorstTavToDespawn(best);
        // The search returns the candidate itself when no spawned tav scores below it, and then
        // nobody is displaced.
        if (worst != best && worst != 0)
        {
            DespawnTav2(worst, true);
            // The displaced tav may have kept a reservation. A later start keeps it from competing
            // for the place again in the next pass.
            if (TavSpawnerData* displaced = Find(worst); displaced && IsReservedTav(worst))
                displaced->startTime = now + kDisplacedHoldSeconds;
        }
    }
    // Asked again because the set may still be full, for instance when nobody could be displaced.
    // The reservation then waits for a later pass.
    if (mSpawnedTavs.size() < GetMaxSpawnedCount())
        SpawnTav(best, mKnownTavs[best].position, true);
}

unsigned int SpawnerManager::GetDespawnScore(unsigned int id)
{
    const TavSpawnerData* record = GetData(id);
    if (!record)
        return 0;
    cXPerson* person = PersonOf(id);
    // A higher score means more reason to stay. Leaving and approaching are both treated as normal
    // and differ only through the factor, which weights the rendered and distance parts.
    int priority = record->priority;
    float m = 1.0f;
    if (priority == kSpawnPriorityLeaving)
    {
        priority = kSpawnPriorityNormal;
        m = 0.75f;
    }
    else if (priority == kSpawnPriorityApproaching)
    {
        priority = kSpawnPriorityNormal;
        m = 1.25f;
    }
    // A candidate that is still waiting is judged by its reserved place, so it can be compared
    // with tavs already in the world.
    const EVec3 at = IsTavSpawned(id) && person ? PositionOf(person) : record->position;
    const cXPerson* selected = GetSelectedTav();
    const float distance = selected ? GetPositionDelta(at, PositionOf(selected)) : 0.0f;
    // Converting a negative float to unsigned is undefined, so it becomes 0: an approaching tav at
    // distance 40 gains 75 points, and one beyond 100 gains none.
    const auto unsignedOf = [](float v) { return v > 0.0f ? static_cast<unsigned int>(v) : 0u; };
    unsigned int score = 0;
    if (record->flags & kPersistentMask)
        score += 100000;
    if (person && person->WasSeenRecently())
        score += 10000;
    score += 1000u * static_cast<unsigned int>(std::max(priority, 0));
    score += unsignedOf(100.0f * m * (person && person->GetLastTimeRendered() != 0 ? 1.0f : 0.0f));
    score += unsignedOf(m * (100.0f - distance));
    return score;
}

unsigned int SpawnerManager::FindWorstTavToDespawn(unsigned int candidate)
{
    // Without a candidate the bar is so high that any tav that can be despawned falls below it.
    // With one, only a strictly lower score counts, so equals are not exchanged back and forth.
    const unsigned int bar = candidate == 0 ? 0x7FFFFFFFu : GetDespawnScore(candidate);
    unsigned int worst = candidate;
    unsigned int worstScore = bar;
    for (const auto& [id, record] : mSpawnedTavs)
    {
        cXPerson* person = PersonOf(id);
        if (!person || !CanDespawnTav(person))
            continue;
        const unsigned int score = GetDespawnScore(id);
        if (score < worstScore)
        {
            worstScore = score;
            worst = id;
        }
    }
    return worst;
}

bool SpawnerManager::IsRedListed(cXPerson* person) const
{
    const cXPerson* selected = GetSelectedTav();
    if (!selected || !person)
        return false;
    // The persistent bits decide alone. The remaining tests look at what the tav is doing now, so
    // the answer can change from one pass to the next.
    if (GetSpawnFlag(Key(person->GetID()), kPersistentMask))
        return true;
    const Interaction* action = person->GetCurrentAction();
    const cXObject* target = action ? action->GetObject() : nullptr;
    const Neighbor* selectedRecord = RecordOf(selected);
    Family* family = selectedRecord ? selectedRecord->GetFamily() : nullptr;
    if (!target || !family)
        return false;
    for (int i = 0; i < family->CountMembers(); ++i)
    {
        const FamilyMember* member = family->GetIndexedMember(i);
        const Neighbor* record = member ? GUIDToNeighbor(member->guid) : nullptr;
        auto* other = record ? PersonCast(record->GetPerson()) : nullptr;
        if (!other)
            continue;
        // A tav busy with a member of the selected household is protected. So is one using the
        // same object as a member, except for objects that carry the exempt value.
        if (other == target)
            return true;
        const Interaction* otherAction = other->GetCurrentAction();
        if (otherAction && otherAction->GetObject() == target &&
            target->GetData(kSharedObjectField) != kSharedObjectExempt)
            return true;
    }
    return false;
}

bool SpawnerManager::CanDespawnTav(cXPerson* person) const
{
    // RemoveFarAwayTavs and FindWorstTavToDespawn both ask this, so a new reason to keep a tav
    // belongs here. A despawn on request through ToDespawn does not pass this test.
    if (person->IsPersonDying() || IsRedListed(person) || person->WasSeenRecently())
        return false;
    const Neighbor* record = RecordOf(person);
    return !(record && (record->GetNeighborPersonData(kKeepInWorldEntryA) == 1 ||
                        record->GetNeighborPersonData(kKeepInWorldEntryB) == 1));
}

unsigned int SpawnerManager::GetDefaultEndTime(const EVec3& position) const
{
    // A position off any logical lot gets the street time, and so does one with no lot at all.
    const AbstractLot* lot = LotAt(position);
    return Now() + (lot && lot->IsLogicalLot() ? kLotAssignmentSeconds : kStreetAssignmentSeconds);
}

unsigned int SpawnerManager::GetDefaultEndTime(cXPerson* person) const
{
    const AbstractLot* lot = person ? person->GetCurrentLot() : nullptr;
    return Now() + (lot && lot->IsLogicalLot() ? kLotAssignmentSeconds : kStreetAssignmentSeconds);
}

void SpawnerManager::ClearTavInventory(cXPerson* person) const
{
    Neighbor* record = RecordOf(person);
    const Neighbor* selected = RecordOf(GetSelectedTav());
    // Housemates of the selected tav keep their things. With nobody selected there is no household
    // to spare, and the inventory is cleared.
    if (!record || (selected && record->LivesInSameHome(selected)))
        return;
    record->GetInventory().Clear();
}

// The save record.

void SpawnerManager::ReconIdSet(ReconBuffer* stream, IdMap& ids)
{
    unsigned int count = static_cast<unsigned int>(ids.size());
    stream->Recon32(&count);
    if (stream->IsReading())
    {
        ids.clear();
        if (!CheckRecordCount(stream, count, 4, "ids"))
            return;
        for (unsigned int i = 0; i < count && !stream->Failed(); ++i)
        {
            unsigned int id = 0;
            stream->Recon32(&id);
            // The entry points to the record read before, and an id without one gets a fresh
            // record, so the pointer is not null. An id that fails the check is not entered.
            if (!stream->Failed() && CheckTavId(stream, id))
                ids[id] = &mKnownTavs[id];
        }
        return;
    }
    for (auto& [id, record] : ids)
    {
        unsigned int key = id;
        stream->Recon32(&key);
    }
}

void SpawnerManager::DoStream(ReconBuffer* stream, int version)
{
    // Older saves hold nothing of the spawner, so the stream is not touched and the maps stay as
    // they are.
    if (version < kVersionRecord)
        return;
    // Each record holds ten values, the flags from their version on.
    const int recordBytes = (version >= kVersionFlags ? 11 : 10) * 4;
    unsigned int count = static_cast<unsigned int>(mKnownTavs.size());
    stream->Recon32(&count);
    if (stream->IsReading())
    {
        // All four maps are emptied together, since the sets would otherwise point to records that
        // are gone.
        mKnownTavs.clear();
        mSpawnedTavs.clear();
        mReservedTavs.clear();
        mLimboTavs.clear();
        if (!CheckRecordCount(stream, count, recordBytes, "records"))
            return;
        for (unsigned int i = 0; i < count && !stream->Failed(); ++i)
        {
            unsigned int id = 0;
            stream->Recon32(&id);
            int score = 0;
            unsigned int stamp = 0;
            float x = 0.0f;
            float y = 0.0f;
            float distance = 0.0f;
            unsigned int start = 0;
            unsigned int end = 0;
            int priority = 0;
            unsigned int flags = 0;
            int lotId = 0;
            // The reads must follow the order of the writes below, value for value, as nothing in
            // the data marks a field.
            stream->Recon32(&score);
            stream->Recon32(&stamp);
            ReconFloat(stream, &x);
            ReconFloat(stream, &y);
            ReconFloat(stream, &distance);
            stream->Recon32(&start);
            stream->Recon32(&end);
            stream->Recon32(&priority);
            if (version >= kVersionFlags)
                stream->Recon32(&flags);
            stream->Recon32(&lotId);
            // Tested before the record is made, so a cut-off or refused entry leaves no
            // half-filled one behind. Flags missing from an older version stay 0.
            if (stream->Failed() || !CheckTavId(stream, id))
                break;
            TavSpawnerData& record = mKnownTavs[id];
            record.staticScore = score;
            record.teleportStamp = stamp;
            record.position = EVec3(x, y, 0.0f);
            record.lastDistance = distance;
            record.startTime = start;
            record.endTime = end;
            record.priority = priority;
            record.flags = flags;
            // The lot is saved as an id, 0 meaning none, so the lots must be in the layout before
            // the spawner is read.
            record.lot = lotId != 0 ? GetLotsLayout().GetAbstractLotFromID(lotId) : nullptr;
        }
    }
    else
    {
        for (auto& [key, record] : mKnownTavs)
        {
            unsigned int id = key;
            EVec3 at = record.position;
            // A spawned tav may have walked away from its recorded place, so its current position
            // is saved. The record itself is not changed.
            if (IsTavSpawned(key))
                if (const cXPerson* person = PersonOf(key))
                    at = PositionOf(person);
            float x = at.x;
            float y = at.y;
            float distance = record.lastDistance;
            int lotId = record.lot ? static_cast<int>(record.lot->GetAbstractLotID()) : 0;
            stream->Recon32(&id);
            stream->Recon32(&record.staticScore);
            stream->Recon32(&record.teleportStamp);
            ReconFloat(stream, &x);
            ReconFloat(stream, &y);
            ReconFloat(stream, &distance);
            stream->Recon32(&record.startTime);
            stream->Recon32(&record.endTime);
            stream->Recon32(&record.priority);
            if (version >= kVersionFlags)
                stream->Recon32(&record.flags);
            stream->Recon32(&lotId);
        }
    }
    // The sets follow the records because reading them turns ids into pointers to those records.
    // Their order is fixed by the format, since nothing in the data tells one list from another.
    ReconIdSet(stream, mSpawnedTavs);
    ReconIdSet(stream, mReservedTavs);
    ReconIdSet(stream, mLimboTavs);
}

} // namespace Simulation
