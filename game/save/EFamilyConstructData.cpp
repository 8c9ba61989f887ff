#include "game/save/EFamilyConstructData.h"

#include "simulation/social/relationships/Relationship.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"

void EFamilyConstructData::SaveAllFamilyRelationships() const
{
    Neighborhood* town = GetNeighborhood();
    if (!town)
        return;
    auto recordOf = [&](int slot) -> Neighbor* {
        if (slot < 0 || slot >= kSlotCount || !mSlots[static_cast<std::size_t>(slot)].hasPerson)
            return nullptr;
        return town->FindNeighborByGUID(mSlots[static_cast<std::size_t>(slot)].guid);
    };
    for (int i = 0; i < kSlotCount; ++i)
    {
        Neighbor* record = recordOf(i);
        if (!record)
            continue;
        for (const auto& [slot, relation] : mSlots[static_cast<std::size_t>(i)].relations)
        {
            Neighbor* other = recordOf(slot);
            if (!other)
                continue;
            switch (relation)
            {
            case kRelationSpouse:
                if (auto* manager = GetRelationshipManager())
                    if (auto* pair = manager->GetRelationship(record, other, true))
                        pair->TryForceChangeState(Simulation::Socializing::LTR::kSpouse);
                break;
            case kRelationParent:
                other->SetParentTo(record);
                break;
            case kRelationSibling:
                record->SetSiblingTo(other);
                break;
            default:
                break;
            }
        }
    }
}
