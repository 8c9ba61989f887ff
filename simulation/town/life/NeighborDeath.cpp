// A person's death: the partner, the household, friends and relatives hear
// of it, the town remembers the dead, and a household left without adults
// breaks up.
#include "simulation/objects/object/cXObject.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/neighborhood/UnlockManager.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/record/Relationships.h"
#include "simulation/town/services/HouseholdServices.h"
#include "simulation/town/services/LifeServices.h"

#include <vector>

namespace
{
constexpr int kMoodletSpouseDied = 88;
constexpr int kMoodletMourning = 122;
constexpr int kDeathOrigin = 167;
constexpr unsigned short kWishSomeoneDied = 0xC4A2;
constexpr int kMotiveOrphaned = 0x01000001;
constexpr float kOrphanedMotiveValue = -100.0f;
} // namespace

// Holds the partner in a local from the start because both mourning passes below compare against
// it: the partner gets the spouse moodlet and is kept out of the general mourning one. The town
// may be null, in which case the record of the dead and the wish notification are skipped while
// the rest still runs.
void Neighbor::OnDeath()
{
    LifeServices& life = GetLifeServices();
    Neighbor* partner = GetPartner();
    if (partner)
    {
        life.NotifySpouseDead(partner, this);
        life.AddMoodlet(partner, kMoodletSpouseDied, kDeathOrigin);
    }
    if (IsInPlayerHousehold())
        GetNeighborServices().UnlockFeature(UnlockManager::gUnlockMPGhost, false);
    Neighborhood* town = GetNeighborhood();
    if (town)
        town->AddDeadNeighborInfo(this);
    if (GetHouseholdServices().GetSelectedRecord() == this)
        life.OnSelectedPlayerDeath();
    if (town)
    {
        Wishes::Notification notification;
        // 0xC4A2 is 50338, above the signed 16-bit maximum of 32767, so the id is held as -15198
        // with the same bits. Code matching it has to compare shorts.
        notification.id = static_cast<short>(kWishSomeoneDied);
        notification.param = mID;
        town->NotifyAllNeighbors(notification);
    }

    // Gathered once for two uses, the mourning just below and the break-up at the end. The dead
    // person and members without a record are left out.
    std::vector<Neighbor*> others;
    if (mpFamily)
        for (int i = 0; i < mpFamily->CountMembers(); ++i)
            if (const FamilyMember* member = mpFamily->GetIndexedMember(i))
                if (Neighbor* record = GUIDToNeighbor(member->guid); record && record != this)
                    others.push_back(record);
    for (Neighbor* record : others)
        if (record != partner)
            life.AddMoodlet(record, kMoodletMourning, kDeathOrigin);

    TownRelationships& relationships = GetTownRelationships();
    for (Neighbor* other : relationships.GetOthers(this))
    {
        if (!other || other == partner)
            continue;
        // Blood relation covers only siblings, parents and children, so a grandparent living
        // elsewhere mourns here only as a friend or romantic tie.
        if (IsBloodRelated(other) || relationships.Test(this, other, TownRelationships::kFriends) ||
            relationships.Test(this, other, TownRelationships::kRomantic))
            life.AddMoodlet(other, kMoodletMourning, kDeathOrigin);
    }

    // The selected household is exempt from the break-up, even with no adult left.
    if (!mpFamily || mpFamily->HasAdult() || IsInSelectedHousehold())
        return;
    for (Neighbor* record : others)
    {
        cXObject* person = record->GetPerson();
        if (!person)
            continue;
        // A spawned member stays and has the motive set to -100; one that is not spawned goes to
        // the kill queue.
        if (life.IsSpawned(person))
            life.SetCommodity(record, kMotiveOrphaned, kOrphanedMotiveValue);
        else
            life.AddToKillQueue(person);
    }
}
