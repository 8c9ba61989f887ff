// Family ties, partners, romance and relationship levels of a person record.
#include "simulation/base/save/NghResFile.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/record/Relationships.h"
#include "simulation/town/services/HouseholdServices.h"
#include "simulation/town/services/LifeServices.h"

#include <vector>

namespace
{
constexpr int kPartnerTopicTrait = 0x1100000B;
constexpr int kNewPartnerTopic = 174;
constexpr int kFianceeState = 16;
constexpr int kSpouseState = 17;
constexpr int kFirstRomanceMoodlet = 73;
constexpr int kFirstRomanceOrigin = 138;
constexpr int kPrefersMalesData = Neighbor::kPrefersMales;
constexpr int kPrefersFemalesData = Neighbor::kPrefersFemales;

int StateBetween(const Neighbor* a, const Neighbor* b)
{
    return GetTownRelationships().GetState(a, b);
}
} // namespace

// Compares family numbers, with a negative selected number meaning that no household is being
// played. IsInSelectedHousehold asks a similar question through the selected person's record
// instead, so it is false whenever nobody is selected.
bool Neighbor::IsInPlayerHousehold() const
{
    const int controlled = GetHouseholdServices().GetSelectedFamilyNumber();
    return mpFamily && controlled >= 0 && mpFamily->GetFamilyNumber() == controlled;
}

bool Neighbor::IsInSelectedHousehold() const
{
    const Neighbor* selected = GetHouseholdServices().GetSelectedRecord();
    return selected && LivesInSameHome(selected);
}

// Writes the tie on both records: the child's GUID goes into this parent's set, and the parent's
// sex decides whether the child's father or mother field is overwritten. IsParentTo reads only the
// child's fields, so the two sides must change together.
void Neighbor::SetParentTo(Neighbor* child)
{
    if (!child)
        return;
    AddChildGUID(child->GetGUID());
    if (IsMale())
        child->SetFatherGUID(mGUID);
    else
        child->SetMotherGUID(mGUID);
    GetTownRelationships().TieFamily(this, child, true);
}

void Neighbor::SetSiblingTo(Neighbor* other)
{
    if (!other || other == this)
        return;
    AddSiblingGUID(other->GetGUID());
    other->AddSiblingGUID(mGUID);
    GetTownRelationships().TieFamily(this, other, false);
}

bool Neighbor::IsParentTo(const Neighbor* other) const
{
    // The zero test matters because a child without a known parent holds 0 in that field, and a
    // record with GUID 0 would otherwise match it.
    return other && mGUID != 0 && (other->GetMotherGUID() == mGUID || other->GetFatherGUID() == mGUID);
}

bool Neighbor::IsSiblingTo(const Neighbor* other) const
{
    return other && mFamilyRelationships.mSiblings.count(other->GetGUID()) != 0;
}

bool Neighbor::IsBloodRelated(const Neighbor* other) const
{
    return IsSiblingTo(other) || IsParentTo(other) || (other && other->IsParentTo(this));
}

// True only with no partner and at least one own child in the same household; children living
// elsewhere do not count. A member without a record is harmless, since IsParentTo returns false
// for null.
bool Neighbor::IsSingleParent() const
{
    if (GetPartnerGUID() != 0 || !mpFamily)
        return false;
    for (int i = 0; i < mpFamily->CountMembers(); ++i)
        if (const FamilyMember* member = mpFamily->GetIndexedMember(i))
            if (IsParentTo(GUIDToNeighbor(member->guid)))
                return true;
    return false;
}

// Parents are found by walking the records this person has relationships with, so a parent absent
// from that list gets no topic.
void Neighbor::AddTopicToParent(int topic)
{
    for (Neighbor* other : GetTownRelationships().GetOthers(this))
    {
        if (other && other->IsParentTo(this))
            GetLifeServices().AddTopic(other, topic, this);
    }
}

// Removes this person from the records of others first and empties its own lists last, because the
// loops need those lists to find whom to update.
void Neighbor::RemoveAllRelationships()
{
    if (mpRelMatrix)
        mpRelMatrix->Clear();
    ClearPartner();
    for (int parent : {mFamilyRelationships.mFatherGUID, mFamilyRelationships.mMotherGUID})
        if (Neighbor* record = GUIDToNeighbor(parent))
            record->ChildrenGUIDs().erase(mGUID);
    for (int guid : mFamilyRelationships.mChildren)
        if (Neighbor* child = GUIDToNeighbor(guid))
        {
            // The child's field is cleared only if it still names this person, so a parent
            // assigned later is not wiped.
            if (IsMale() && child->GetFatherGUID() == mGUID)
                child->SetFatherGUID(0);
            else if (!IsMale() && child->GetMotherGUID() == mGUID)
                child->SetMotherGUID(0);
        }
    for (int guid : mFamilyRelationships.mSiblings)
        if (Neighbor* sibling = GUIDToNeighbor(guid))
            sibling->SiblingGUIDs().erase(mGUID);
    mFamilyRelationships.Reset();
}

Neighbor* Neighbor::GetPartner() const
{
    return GetPartnerGUID() != 0 ? GUIDToNeighbor(GetPartnerGUID()) : nullptr;
}

// Keeps partnership mutual by calling itself on the other record. For A and B, A stores B, B
// stores A, and B's call back to A stops at the equality test. The steps after that call therefore
// run once for each side, B's before A's. Passing null only ends the current partnership.
void Neighbor::SetPartner(Neighbor* other)
{
    const int guid = other ? other->GetGUID() : 0;
    if (guid == GetPartnerGUID())
        return;
    if (GetPartnerGUID() != 0)
    {
        if (Neighbor* current = GetPartner())
            current->ClearPartner();
        // ClearPartner on the former partner normally clears this side too; this line covers a
        // stored GUID that no longer resolves to a record.
        SetPartnerGUID(0);
    }
    if (other && other->GetPartnerGUID() != 0 && other->GetPartnerGUID() != mGUID)
        other->ClearPartner();
    // Must be stored before the recursive call below, since the equality test relies on it to end
    // the recursion.
    SetPartnerGUID(guid);
    if (!other)
        return;
    other->SetPartner(this);
    IncreaseGenderPreference(other->IsMale());
    GetTownRelationships().SetPartnerKnown(other, this);
    LifeServices& life = GetLifeServices();
    if (HasTrait(kPartnerTopicTrait))
        life.AddTopic(this, kNewPartnerTopic, nullptr);
    life.NotifyNewPartner(this, guid);
}

void Neighbor::ClearPartner()
{
    if (GetPartnerGUID() == 0)
        return;
    Neighbor* former = GetPartner();
    // Zeroed before calling the former partner, whose own ClearPartner calls back here and must
    // find nothing left to clear.
    SetPartnerGUID(0);
    if (former)
        former->ClearPartner();
}

bool Neighbor::IsEngagedTo(const Neighbor* other) const
{
    return other && StateBetween(this, other) == kFianceeState;
}

bool Neighbor::IsMarriedTo(const Neighbor* other) const
{
    return other && StateBetween(this, other) == kSpouseState;
}

bool Neighbor::IsEngaged() const
{
    const Neighbor* partner = GetPartner();
    return partner && IsEngagedTo(partner);
}

bool Neighbor::IsMarried() const
{
    const Neighbor* partner = GetPartner();
    return partner && IsMarriedTo(partner);
}

// Engagement requires an existing partnership, and a pair already married is refused. A pair
// already engaged still passes, which CanGetMarriedWith depends on.
bool Neighbor::CanGetEngagedWith(const Neighbor* other) const
{
    if (!other || other->GetGUID() != GetPartnerGUID() || IsMarriedTo(other))
        return false;
    // A ghost may only wed while it lives with the selected person.
    for (const Neighbor* one : {static_cast<const Neighbor*>(this), other})
        if (one->IsGhost() && !one->IsInSelectedHousehold())
            return false;
    return true;
}

// Beyond the engagement conditions, the couple must share a home or be able to. If they live
// apart, one of them has to be the selected person, and the other must fit into that person's
// household.
bool Neighbor::CanGetMarriedWith(const Neighbor* other, bool atParty) const
{
    if (!other || !CanGetEngagedWith(other))
        return false;
    if (atParty && !GetLifeServices().AreAtTheirWeddingParty(this, other))
        return false;
    if (LivesInSameHome(other))
        return true;
    const Neighbor* selected = GetHouseholdServices().GetSelectedRecord();
    if (selected == this)
        return other->CanMoveInWith(this);
    if (selected == other)
        return CanMoveInWith(other);
    return false;
}

bool Neighbor::CanMoveInWith(const Neighbor* other) const
{
    if (!other || LivesInSameHome(other) || !other->GetFamily())
        return false;
    // Counts everyone who would need a place. A household of 4 with a pregnant newcomer and 2
    // single-parent kids gives 4 + 1 + 1 + 2 = 8, which passes only if the family limit is at
    // least 8.
    int count = other->GetFamily()->CountMembersIncludingPregnancy() + 1;
    if (IsPregnant())
        ++count;
    if (mpFamily)
        count += mpFamily->CountNumKidsWithSingleParent();
    return count <= static_cast<int>(NghResFile::s_nNumTavsPerFamily);
}

// Moves this person, and possibly the household's younger members, into the other's family. The
// list of movers is completed before anything moves, so the source family is not changed while it
// is being indexed. movedKids excludes this person and is 0 after any failure.
bool Neighbor::MoveInWith(Neighbor* other, int& movedKids)
{
    movedKids = 0;
    Neighborhood* town = GetNeighborhood();
    if (!town || !CanMoveInWith(other))
        return false;
    Family* target = other->GetFamily();
    Family* source = mpFamily;
    std::vector<Neighbor*> movers;
    if (source && source->CountNumKidsWithSingleParent() > 1)
        for (int i = 0; i < source->CountMembers(); ++i)
            if (const FamilyMember* member = source->GetIndexedMember(i))
                if (Neighbor* record = GUIDToNeighbor(member->guid);
                    record && record != this && !record->IsYoungAdultOrAbove())
                    movers.push_back(record);
    movers.push_back(this);

    // Everyone moves or nobody does: a failed add takes back the moves made.
    std::vector<Neighbor*> moved;
    // Walks the completed moves backwards and returns each record to the source family, or leaves
    // it without one if there was no source. If the town cannot take a record out of the target,
    // the member is removed from the target directly.
    auto undo = [&]() {
        for (auto it = moved.rbegin(); it != moved.rend(); ++it)
        {
            if (town->RemoveFromFamily(*it, false) != 0)
                target->RemoveMember((*it)->GetGUID());
            (*it)->SetFamily(nullptr);
            if (source)
                town->AddToFamily(*it, source);
        }
        movedKids = 0;
    };
    for (Neighbor* record : movers)
    {
        if (source && town->RemoveFromFamily(record, false) != 0)
        {
            undo();
            return false;
        }
        if (town->AddToFamily(record, target) != 0)
        {
            // This record has left the source but is not yet in moved, so undo would miss it; it
            // is put back here first. If a third mover fails, the third returns here, then undo
            // returns the second and the first.
            record->SetFamily(nullptr);
            if (source)
                town->AddToFamily(record, source);
            undo();
            return false;
        }
        moved.push_back(record);
        if (record != this)
            ++movedKids;
    }
    return true;
}

bool Neighbor::LivesInSameHome(const Neighbor* other) const
{
    return other && mpFamily && other->GetFamily() &&
           mpFamily->GetFamilyNumber() == other->GetFamily()->GetFamilyNumber();
}

// Teens pair only with teens, and young adults or older only with each other. A teen with a young
// adult fails at the teen test, before the last line is reached.
bool Neighbor::CanHaveRomanceWith(const Neighbor* other) const
{
    if (!other || IsChildOrBelow() || other->IsChildOrBelow() || IsBloodRelated(other))
        return false;
    if (IsTeen() || other->IsTeen())
        return IsTeen() && other->IsTeen();
    return IsYoungAdultOrAbove() && other->IsYoungAdultOrAbove();
}

bool Neighbor::CanHaveAutonomousRomance(const Neighbor* other) const
{
    if (!other || IsInPlayerHousehold() || other->IsInPlayerHousehold())
        return false;
    return CanHaveRomanceWith(other) && CheckAutonomousGenderPreference(other);
}

// Passes when both scores are above zero for the other's sex. Failing that, it is enough that
// neither is below zero, though a same-sex pair then also needs the town's setting. Two people
// with scores of 0 pass if their sexes differ; a single -1 fails in every case.
bool Neighbor::CheckAutonomousGenderPreference(const Neighbor* other) const
{
    if (!other)
        return false;
    if (CanAutonomouslyBeRomanticWithGender(other->IsMale()) && other->CanAutonomouslyBeRomanticWithGender(IsMale()))
        return true;
    return (IsMale() != other->IsMale() || GetTownRelationships().AllowSameSexGenderPreferences()) &&
           NotOpposedToRomanceWithGender(other->IsMale()) && other->NotOpposedToRomanceWithGender(IsMale());
}

bool Neighbor::CanAutonomouslyBeRomanticWithGender(bool male) const
{
    return mPersonData[male ? kPrefersMalesData : kPrefersFemalesData] > 0;
}

bool Neighbor::NotOpposedToRomanceWithGender(bool male) const
{
    return mPersonData[male ? kPrefersMalesData : kPrefersFemalesData] >= 0;
}

// Returns the index of the stronger preference slot, not its score. A tie, including 0 and 0,
// falls to the opposite sex.
int Neighbor::GetGenderPreference() const
{
    const short males = mPersonData[kPrefersMalesData];
    const short females = mPersonData[kPrefersFemalesData];
    if (males > females)
        return kPrefersMalesData;
    if (females > males)
        return kPrefersFemalesData;
    return IsMale() ? kPrefersFemalesData : kPrefersMalesData;
}

bool Neighbor::IsPreferedGender(bool male) const
{
    return GetGenderPreference() == (male ? kPrefersMalesData : kPrefersFemalesData);
}

// Starting from 0 and 0, one step toward males gives 2 and -1. That -1 is enough for
// NotOpposedToRomanceWithGender to reject females, so a single partnership affects later
// autonomous romance.
void Neighbor::IncreaseGenderPreference(bool towardMale)
{
    const int toward = towardMale ? kPrefersMalesData : kPrefersFemalesData;
    const int away = towardMale ? kPrefersFemalesData : kPrefersMalesData;
    mPersonData[toward] = static_cast<short>(mPersonData[toward] + 2);
    mPersonData[away] = static_cast<short>(mPersonData[away] - 1);
    if (towardMale == IsMale())
        GetTownRelationships().IncreaseSameSexPreferenceLevel();
}

// The other person is ignored; only the fact of a first romance is recorded, and the moodlet is
// given once.
void Neighbor::SetFirstRomance(Neighbor*)
{
    if (HadFirstRomance())
        return;
    mPersonData[kFirstRomance] = 1;
    GetLifeServices().AddMoodlet(this, kFirstRomanceMoodlet, kFirstRomanceOrigin);
}
