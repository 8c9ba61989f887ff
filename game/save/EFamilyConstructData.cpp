/*
 * Carries a household in the making into the town: its name through a fixed buffer of 16-bit
 * characters, and the relations between its slots into the neighbour records. The name calls
 * change nothing until CreateText has made the buffer. Relations are resolved from slot to GUID to
 * record, so the persons must already stand in the town's records when SaveAllFamilyRelationships
 * runs.
 */
#include "game/save/EFamilyConstructData.h"

#include "simulation/base/common/StringBuffer2.h"
#include "simulation/social/relationships/Relationship.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"

void EFamilyConstructData::GiveFamilyPart(Family* family) const
{
    if (!family || !mpText)
        return;
    unsigned short name[kTextCharacters];
    StringBuffer2 text(name, kTextCharacters);
    // The limit of 255 leaves the last of the 256 places for the terminator.
    text.append(mpText.get(), kTextCharacters - 1);
    family->SetName(&text);
}

void EFamilyConstructData::TakeFamilyPart(const Family* family)
{
    if (!family || !mpText)
        return;
    StringBuffer2 text(mpText.get(), kTextCharacters);
    family->GetName(&text);
}

std::u16string EFamilyConstructData::GetFamilyName() const
{
    std::u16string name;
    // The count bounds the walk as well as the terminator, so a full buffer without a zero ends
    // after 256 characters.
    for (int i = 0; mpText && i < kTextCharacters && mpText[static_cast<std::size_t>(i)] != 0; ++i)
        name.push_back(static_cast<char16_t>(mpText[static_cast<std::size_t>(i)]));
    return name;
}

void EFamilyConstructData::SaveAllFamilyRelationships() const
{
    Neighborhood* town = GetNeighborhood();
    if (!town)
        return;
    // A slot number past 5 gives null, and so does a negative one, which turns into a huge
    // unsigned value.
    auto recordOf = [&](unsigned int slot) -> Neighbor* {
        if (slot >= static_cast<unsigned int>(kSlotCount) || !mSlots[slot].IsTavInSlot())
            return nullptr;
        return town->FindNeighborByGUID(mSlots[slot].GetGUID());
    };
    for (unsigned int i = 0; i < static_cast<unsigned int>(kSlotCount); ++i)
    {
        Neighbor* record = recordOf(i);
        if (!record)
            continue;
        for (const auto& [slot, relation] : mSlots[i].GetRelations())
        {
            Neighbor* other = recordOf(slot);
            if (!other)
                continue;
            switch (relation)
            {
            case kConstructRelationSpouse:
                if (auto* manager = GetRelationshipManager())
                    if (auto* pair = manager->GetRelationship(record, other, true))
                        pair->TryForceChangeState(Simulation::Socializing::LTR::kSpouse);
                break;
            case kConstructRelationParent:
                // The call goes to the other person, the reverse of the sibling case: slot 0
                // holding slot 1 as parent calls SetParentTo on slot 1's record with slot 0's.
                other->SetParentTo(record);
                break;
            case kConstructRelationSibling:
                record->SetSiblingTo(other);
                break;
            default:
                break;
            }
        }
    }
}
