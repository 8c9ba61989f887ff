#include "simulation/town/record/Relationships.h"

#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/record/Neighbor.h"

#include <algorithm>

namespace TownStandIn
{

Neighbor* Relationship::GetOtherTav(const Neighbor* record) const
{
    if (!record || !Involves(record->GetGUID()))
        return nullptr;
    return GUIDToNeighbor(record->GetGUID() == mGuidA ? mGuidB : mGuidA);
}

void Relationship::MakeAcquaintances()
{
    if (mLTR.GetState() == LongTermRelationship::kStranger)
        mLTR.SetState(LongTermRelationship::kAcquaintance);
}

Relationship* RelationshipManager::GetRelationship(int guidA, int guidB, bool create)
{
    if (guidA == 0 || guidB == 0 || guidA == guidB)
        return nullptr;
    for (const std::unique_ptr<Relationship>& at : mRelationships)
        if (at->Involves(guidA) && at->Involves(guidB))
            return at.get();
    if (!create)
        return nullptr;
    mRelationships.push_back(std::make_unique<Relationship>(guidA, guidB));
    return mRelationships.back().get();
}

Relationship* RelationshipManager::GetRelationship(const Neighbor* a, const Neighbor* b, bool create)
{
    return a && b ? GetRelationship(a->GetGUID(), b->GetGUID(), create) : nullptr;
}

std::vector<Relationship*> RelationshipManager::GetTavRelationships(const Neighbor* record) const
{
    std::vector<Relationship*> out;
    if (!record)
        return out;
    for (const std::unique_ptr<Relationship>& at : mRelationships)
        if (at->Involves(record->GetGUID()))
            out.push_back(at.get());
    return out;
}

void RelationshipManager::DeleteTavRelationships(const Neighbor* record)
{
    if (!record)
        return;
    const int guid = record->GetGUID();
    mRelationships.erase(std::remove_if(mRelationships.begin(), mRelationships.end(),
                                        [guid](const std::unique_ptr<Relationship>& at) { return at->Involves(guid); }),
                         mRelationships.end());
}

void RelationshipManager::Clear()
{
    mRelationships.clear();
    mLTRLiking.clear();
    mSameSexCount = 0;
}

bool RelationshipManager::GetLTRLiking(int state, float& liking) const
{
    const auto at = mLTRLiking.find(state);
    if (at == mLTRLiking.end())
        return false;
    liking = at->second;
    return true;
}

} // namespace TownStandIn

namespace
{
TownStandIn::RelationshipManager& OwnStore()
{
    static TownStandIn::RelationshipManager s_store;
    return s_store;
}
} // namespace

TownStandIn::RelationshipManager& GetTownRelationships()
{
    return OwnStore();
}

void ClearTownRelationships()
{
    OwnStore().Clear();
}
