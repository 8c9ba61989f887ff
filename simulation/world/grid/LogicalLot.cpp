// The buildable lot's own rules: activation, values, heights, the resets
// and the protected objects that survive them, its portals and who can
// reach what on it.
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/FindGoodLocationParams.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/town/services/LifeServices.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/rooms/cXPortal.h"

#include <algorithm>
#include <set>

LotWallManager::~LotWallManager() = default;

namespace
{
// Null until SetWallManagerFactory installs one; CreateWallManager then answers null, and an
// activated lot runs without a wall manager.
WallManagerFactory gWallManagerFactory = nullptr;
}

void SetWallManagerFactory(WallManagerFactory factory)
{
    gWallManagerFactory = factory;
}

std::unique_ptr<LotWallManager> LotTreeServices::CreateWallManager(LogicalLot& lot)
{
    return gWallManagerFactory ? gWallManagerFactory(lot) : nullptr;
}

LogicalLot::~LogicalLot()
{
    // mRoomManager is part of this lot and dies with it, so an installed pointer to it would
    // dangle. The test keeps the destruction of one lot from taking away the room manager of
    // another.
    if (RoomManager::GetRoomManager() == &mRoomManager)
        RoomManager::SetPlayerLotInstance(nullptr);
    DeactivateLot();
}

void LogicalLot::Init()
{
    ValidateLot();
    InitPortals();
}

void LogicalLot::ValidateLot() const
{
    // Width and height are looked at and nothing depends on them: a lot of
    // any rectangle loads.
    [[maybe_unused]] const float width = mMaxX - mMinX;
    [[maybe_unused]] const float height = mMaxY - mMinY;
}

void LogicalLot::ActivateLot()
{
    // Activating twice is harmless to the wall manager: one that exists is kept. A lot without bit
    // 0 in mDisplayFlag gets none, but its room manager is installed all the same.
    mActive = true;
    if ((mDisplayFlag & 1) != 0 && !mpWallManager)
        mpWallManager = GetLotTreeServices().CreateWallManager(*this);
    RoomManager::SetPlayerLotInstance(&mRoomManager);
}

// Leaves the installed room manager alone; activating another lot replaces it and the destructor
// clears it.
void LogicalLot::DeactivateLot()
{
    mActive = false;
    mpWallManager.reset();
}

// Appends to out without clearing it. The pointers are copied out of the chunks, so the caller's
// list does not change when the lot's own lists do.
void LogicalLot::GetObjects(std::vector<cXObject*>& out) const
{
    std::vector<const std::vector<cXObject*>*> chunks;
    GetObjects(chunks);
    for (const std::vector<cXObject*>* chunk : chunks)
        out.insert(out.end(), chunk->begin(), chunk->end());
}

// Takes a lot-local tile. Without tile data the height is 0, here and in the three methods that
// follow.
float LogicalLot::GetHeightFromGroundOfStory(const CTilePt& local) const
{
    return mTileData ? mTileData->GetHeightFromGroundOfLevel(local) : 0.0f;
}

float LogicalLot::GetInsideHeightFromGroundOfStory(const CTilePt& local) const
{
    return mTileData ? mTileData->GetInsideHeightFromGroundOfLevel(local) : 0.0f;
}

float LogicalLot::GetElevatedHeightOfStory(const CTilePt& local) const
{
    return mTileData ? mTileData->GetElevatedHeightOfLevel(local) : 0.0f;
}

float LogicalLot::GetInsideElevatedHeightOfStory(const CTilePt& local) const
{
    return mTileData ? mTileData->GetInsideElevatedHeightOfLevel(local) : 0.0f;
}

int LogicalLot::ComputeCurrentValue() const
{
    int value = mTerrainPrice;
    std::vector<cXObject*> objects;
    GetObjects(objects);
    // An object of several tiles is counted once, through its lead. With a terrain price of 1000
    // and a two-tile object whose lead is worth 300, the lot is worth 1300.
    for (cXObject* object : objects)
        if (!object->IsMultiTile() || object->GetLeadObject() == object)
            value += object->GetCurrentValue();
    return value;
}

// Returns false before anything is touched when the services report an object in use. The order
// matters: protected objects are lifted, the rest is killed, the layers are cleared, and then the
// lifted ones return.
bool LogicalLot::ResetToEmpty(bool keepProtected)
{
    LotTreeServices& services = GetLotTreeServices();
    if (services.IsPlayerUsingObject(0))
        return false;
    ProtectedObjectMap kept;
    if (keepProtected)
        PickupProtectedObjects(kept);
    mpSwimmingPool = nullptr;
    if (mTileData)
    {
        if (ObjectModule* module = ObjectModule::Get())
        {
            // Every tile of the data up to the far edge of its last tile, at
            // any height; persons are moved off.
            const auto [low, high] = mTileData->GetWorldBounds();
            // With a last tile of 63 the bound ends at 63.999: an object at 63.5 is inside, one at
            // 64.0 on the next tile is not.
            const EBound3 bound(EVec3{low.GetXf(), low.GetYf(), -1.0e6f},
                                EVec3{high.GetXf() + 0.999f, high.GetYf() + 0.999f, 1.0e6f});
            module->KillBoundedObjects(bound, true, false, true);
        }
    }
    mpShell = nullptr;
    if (mTileData)
    {
        mTileData->ResetLayers(mRoomManager);
        services.OnLotLayersReset(*this);
        mTileData->ResetLevelHeights();
    }
    // Last, so that CanPlace judges the emptied lot and not the walls and floors that were just
    // removed.
    if (keepProtected)
        RepositionProtectedObjects(kept);
    return true;
}

bool LogicalLot::RemoveShell(bool keepProtected)
{
    if (!ResetToEmpty(keepProtected))
        return false;
    // The reset clears the wall layer directly, so the rooms have to be rebuilt from it
    // afterwards.
    if (cFixedWorld* world = GetFixedWorld())
        world->CommitWallChanges();
    return true;
}

void LogicalLot::ResetToDefault(bool furnished)
{
    if (mpShell)
        GetLotTreeServices().ResetShellToRecipe(*this, furnished);
    else
        ResetToEmpty(true);
    // Runs after either branch, even a refused reset: objects may have been killed or made, and
    // mPortals holds plain pointers to them.
    InitPortals();
}

void LogicalLot::PickupProtectedObjects(ProtectedObjectMap& map)
{
    if (!mpOwner)
        return;
    // The list of ids ends at the first 0.
    for (const unsigned int* guid = PROTECTED_OBJS_ARRAY; *guid != 0; ++guid)
    {
        std::vector<cXObject*> objects;
        mpOwner->GetObjectsByGUID(objects, static_cast<int>(*guid));
        for (cXObject* object : objects)
        {
            // The tile is taken before the pickup, because it is where RepositionProtectedObjects
            // will try to put the object back.
            const std::pair<CTilePt, int> key{object->GetCTilePt(), static_cast<int>(*guid)};
            // The map holds one object a key: a second one on the tile is
            // left standing rather than lifted and lost.
            if (map.count(key) != 0)
                continue;
            object->Pickup();
            map[key] = object;
        }
    }
}

void LogicalLot::RepositionProtectedObjects(const ProtectedObjectMap& map)
{
    for (const auto& [key, object] : map)
    {
        const CTilePt& tile = key.first;
        FTilePt at = tile.ToFTilePt();
        if (!object->CanPlace(at, tile.GetLevel(), nullptr, 0))
        {
            // Something now stands there: the nearest place it can stand,
            // rather than losing it out of the world.
            FindGoodLocationParams params;
            params.SetStartLocation(at, tile.GetLevel());
            params.SetPreferEmptyTiles(true);
            FTilePt found = at;
            // When the search fails, at keeps the original tile and the object is placed there
            // regardless of CanPlace. The level stays the original one in both cases.
            if (object->FindGoodLocation(params, &found))
                at = found;
        }
        object->Place(at, tile.GetLevel(), nullptr, 0);
    }
}

// Rebuilds the list from the module's portals in three passes: choose those of this lot, link each
// with the portals it leads to, then mark the rooms that gained a link.
void LogicalLot::InitPortals()
{
    mPortals.clear();
    ObjectModule* module = ObjectModule::Get();
    if (!module)
        return;
    // The installed layout is preferred to the town's. With neither, the lot number stored in the
    // portal decides where it belongs.
    const LotsLayout* layout = LotsLayout::Instance() ? LotsLayout::Instance() : GetTownLayout();
    std::set<short> doomed;
    for (cXObject* object : module->GetPortalList())
    {
        auto* portal = dynamic_cast<cXPortal*>(object);
        // A portal being killed is still listed while its kill asks the lot
        // for new lists; listing it would leave the others pointing at it.
        if (!portal || portal->IsBeingKilled())
            continue;
        const FTilePt average = portal->GetAverageLocation();
        // Object coordinates count 16 to a tile, so an average x of 168 becomes 10.5.
        const EVec2 at(static_cast<float>(average.x) / 16.0f, static_cast<float>(average.y) / 16.0f);
        const bool here =
            layout ? layout->GetLogicalLotPtrFromPosition(at) == this : portal->GetData(cXPortal::kFieldLot) == mId;
        if (!here || portal->GetTreeID(15) == 0 || !portal->GetOtherSide())
            continue;
        // A portal in room 0 is kept on level 1 only; one in room 0 on level 2 is not listed and
        // its whole object is killed.
        if (portal->GetPortalRoom() != 0 || portal->GetLevel() == 1)
            mPortals.push_back(portal);
        else
            doomed.insert(portal->GetLeadObject()->GetID());
    }
    // Killing waits until the walk over the module's list is done, as a kill may change that list.
    // The set holds lead ids, so an object doomed through both of its sides is killed once.
    for (short id : doomed)
        module->KillObject(id);
    std::set<unsigned char> connected;
    for (cXPortal* portal : mPortals)
    {
        portal->ClearKnownPortals();
        for (cXPortal* other : mPortals)
        {
            if (other == portal)
                continue;
            // A portal knows its own other side and the portals that share its room. A door with
            // sides in rooms 0 and 2 therefore connects both rooms.
            if ((other == portal->GetOtherSide() || other->GetPortalRoom() == portal->GetPortalRoom()) &&
                portal->AddKnownPortal(other))
            {
                connected.insert(portal->GetPortalRoom());
                connected.insert(other->GetPortalRoom());
            }
        }
    }
    // Used rooms missing from the set are marked unconnected, which clears marks from an earlier
    // run; unused rooms keep theirs.
    for (const auto& [id, room] : mRoomManager.GetRooms())
        if (room && room->GetUsed() != 0)
            room->SetIsConnectedWithPortal(connected.count(id) != 0);
}

// Goes from the cheapest answer to the strictest: same room, then a connected target room, then a
// right to be on the lot, and last an unlocked way in.
bool LogicalLot::IsObjectReachable(const cXObject* person, const cXObject* object) const
{
    if (!person || !object)
        return false;
    auto room = [](const cXObject* o) { return static_cast<unsigned char>(o->GetData(kFieldRoom) & 0xFF); };
    auto lot = [](const cXObject* o) { return static_cast<short>(o->GetData(kFieldLotID)); };
    if (room(person) == room(object) && lot(person) == lot(object))
        return true;
    if (!mRoomManager.IsRoomConnectedToPortal(room(object)))
        return false;
    if (mpOwner && mpOwner->IsPublic())
        return true;
    // The test against 0 keeps a home lot of 0 from matching a lot whose id is 0.
    if (GetLifeServices().GetHomeLot(person) == mId && mId != 0)
        return true;
    // A person already in a room of the object's lot needs no unlocked entrance.
    if (room(person) != 0 && lot(person) == lot(object))
        return true;
    // For anyone else one portal in room 0 that is not locked to them is enough. The route from
    // there to the object is not traced.
    for (cXPortal* portal : mPortals)
        if (portal->GetPortalRoom() == 0 && !portal->IsLocked(person))
            return true;
    return false;
}
