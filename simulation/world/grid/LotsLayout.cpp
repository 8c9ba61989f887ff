#include "simulation/world/grid/LotsLayout.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/world/rooms/cXPortal.h"

#include <algorithm>

namespace
{
LotsLayout* gLayout = nullptr;
LotsLayout sDefaultLotsLayout;
LotsLayout* sLotsLayout = &sDefaultLotsLayout;
} // namespace

LotsLayout& GetLotsLayout()
{
    return *sLotsLayout;
}

void SetLotsLayout(LotsLayout* layout)
{
    sLotsLayout = layout ? layout : &sDefaultLotsLayout;
}

LotsLayout* GetTownLayout()
{
    return gLayout;
}

void SetTownLayout(LotsLayout* layout)
{
    gLayout = layout;
}

int LogicalLot::InitTileDataSet(int levels)
{
    if (!mTileData)
    {
        const int originX = static_cast<int>(mMinX);
        const int originY = static_cast<int>(mMinY);
        mTileData = std::make_shared<TileDataSet>(static_cast<int>(mMaxX) - originX, static_cast<int>(mMaxY) - originY,
                                                  originX, originY, levels, mElevationTile);
    }
    return mTileData->GetLevels();
}

void LogicalLot::DoStream(ReconBuffer* buffer, int version)
{
    int levels = mTileData ? mTileData->GetLevels() : 0;
    buffer->ReconInt(&levels);
    if (buffer->Failed())
        return;
    if (buffer->IsReading())
    {
        // A lot holds 1 to 4 levels, and one with tile data keeps its own.
        const int have = mTileData ? mTileData->GetLevels() : TileDataSet::kMaxLevels;
        if (levels < 1 || levels > have)
        {
            buffer->CheckCount(-1);
            return;
        }
        InitTileDataSet(levels);
    }
    // A lot without a rectangle only takes a surplus record to drop it.
    const bool dropped = mMaxX <= mMinX || mMaxY <= mMinY;
    if (mTileData)
        mTileData->DoStream(buffer, version, dropped);
}

void LogicalLot::GetObjects(std::vector<const std::vector<cXObject*>*>& out) const
{
    ObjectModule* registry = ObjectModule::Get();
    if (!registry)
        return;
    if (mpChunksRegistry != registry || mChunksChanges != registry->GetChangeCount() || mChunks.empty())
    {
        const int across = std::max(1, (static_cast<int>(mMaxX - mMinX) + kChunkTiles - 1) / kChunkTiles);
        const int down = std::max(1, (static_cast<int>(mMaxY - mMinY) + kChunkTiles - 1) / kChunkTiles);
        mChunks.assign(static_cast<std::size_t>(across * down), {});
        for (cXObject* object = registry->GetFirstXObject(); object; object = object->GetNextObject())
        {
            const EVec3 at = object->GetLocationVec();
            if (!Contains(EVec2{at.x, at.y}))
                continue;
            const int cx = std::min(across - 1, static_cast<int>((at.x - mMinX) / kChunkTiles));
            const int cy = std::min(down - 1, static_cast<int>((at.y - mMinY) / kChunkTiles));
            mChunks[static_cast<std::size_t>(cy * across + cx)].push_back(object);
        }
        mChunkLists.clear();
        for (const std::vector<cXObject*>& chunk : mChunks)
            mChunkLists.push_back(&chunk);
        mpChunksRegistry = registry;
        mChunksChanges = registry->GetChangeCount();
    }
    out.insert(out.end(), mChunkLists.begin(), mChunkLists.end());
}

cXObject* LogicalLot::GetMailBoxOnLot() const
{
    std::vector<const std::vector<cXObject*>*> chunks;
    GetObjects(chunks);
    for (const std::vector<cXObject*>* chunk : chunks)
        for (cXObject* object : *chunk)
            if (object->GetGUID() == kMailboxGUID)
                return object;
    return nullptr;
}

EVec3 LogicalLot::GetMailBoxPosition() const
{
    if (const cXObject* mailbox = GetMailBoxOnLot())
    {
        const EVec3 at = mailbox->GetLocationVec();
        return {at.y, at.x, at.z};
    }
    return {(mMinY + mMaxY) / 2.0f, (mMinX + mMaxX) / 2.0f, 1.0f};
}

void LogicalLot::InitPortals()
{
    ObjectModule* module = ObjectModule::Get();
    if (!module)
        return;
    std::vector<cXPortal*> portals;
    for (cXObject* object : module->GetPortalList())
        // A portal being killed is still listed while its kill asks the lot
        // for new lists; listing it would leave the others pointing at it.
        if (auto* portal = dynamic_cast<cXPortal*>(object);
            portal && portal->GetData(cXPortal::kFieldLot) == mId && !portal->IsBeingKilled())
            portals.push_back(portal);
    for (cXPortal* portal : portals)
    {
        portal->ClearKnownPortals();
        for (cXPortal* other : portals)
            if (other != portal)
                portal->AddKnownPortal(other);
        if (Room* room = mRoomManager.GetRoom(portal->GetPortalRoom()))
            room->SetIsConnectedWithPortal(true);
    }
}

namespace
{

// The portals of the registry that stand on the lot.
std::vector<cXPortal*> PortalsOfLot(const LogicalLot& lot)
{
    std::vector<cXPortal*> portals;
    ObjectModule* module = ObjectModule::Get();
    if (!module)
        return portals;
    for (cXObject* object : module->GetPortalList())
    {
        auto* portal = dynamic_cast<cXPortal*>(object);
        if (!portal)
            continue;
        const EVec3 at = portal->GetLocationVec();
        if (portal->GetData(cXPortal::kFieldLot) == lot.GetLogicalLotID() || lot.Contains(EVec2(at.x, at.y)))
            portals.push_back(portal);
    }
    return portals;
}

} // namespace

cXPortal* LogicalLot::FindBestPortal(cXObject* mover, const FTilePt& target, unsigned char room)
{
    cXPortal* best = nullptr;
    float bestDistance = 10000.0f;
    std::unordered_map<unsigned char, bool> visited;
    for (cXPortal* portal : PortalsOfLot(*this))
    {
        if (portal->GetPortalRoom() != room)
            continue;
        float distance = portal->CalcShortDistance(&target);
        cXPortal* found = portal->PortalRouteSearch(mover, visited, distance);
        if (found && distance < bestDistance)
        {
            best = found;
            bestDistance = distance;
        }
    }
    return best;
}

cXPortal* LogicalLot::FindBestPortal(cXObject* mover, cXObject* target)
{
    if (!target)
        return nullptr;
    return FindBestPortal(mover, target->GetAverageLocation(),
                          static_cast<unsigned char>(target->GetData(kFieldRoom) & 0xFF));
}

void AbstractLot::RegisterTav(cXObject* person)
{
    if (IsRoot() || !person || std::find(mTavs.begin(), mTavs.end(), person) != mTavs.end())
        return;
    mTavs.push_back(person);
}

void AbstractLot::UnregisterTav(cXObject* person)
{
    mTavs.erase(std::remove(mTavs.begin(), mTavs.end(), person), mTavs.end());
}

AbstractLot* LotsLayout::GetLotAt(const EVec3& position)
{
    return GetLot(GetWorldGrid().GetLotIDAt(position));
}

AbstractLot* LotsLayout::GetLot(int id)
{
    std::unique_ptr<AbstractLot>& lot = mTreeLots[id];
    if (!lot)
        lot = std::make_unique<AbstractLot>(id);
    return lot.get();
}

LogicalLot* LotsLayout::GetLogicalLotFromID(int id) const
{
    for (const auto& lot : mLots)
        if (lot->GetLogicalLotID() == id)
            return lot.get();
    return nullptr;
}

LogicalLot* LotsLayout::GetLogicalLotPtrFromPosition(const EVec2& p) const
{
    for (const auto& lot : mLots)
        if (lot->Contains(p))
            return lot.get();
    return nullptr;
}

LogicalLot* LotsLayout::GetClosestLogicalLot(const EVec2& p) const
{
    LogicalLot* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& lot : mLots)
    {
        const float dx = p.x < lot->GetMinX()   ? lot->GetMinX() - p.x
                         : p.x > lot->GetMaxX() ? p.x - lot->GetMaxX()
                                                : 0.0f;
        const float dy = p.y < lot->GetMinY()   ? lot->GetMinY() - p.y
                         : p.y > lot->GetMaxY() ? p.y - lot->GetMaxY()
                                                : 0.0f;
        const float distance = dx * dx + dy * dy;
        if (!best || distance < bestDistance)
        {
            best = lot.get();
            bestDistance = distance;
        }
    }
    return best;
}
