// A pregnancy on the mother's record, from conception to labour, and the
// babies a person looks after.
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/record/ITavDescription.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/record/Relationships.h"
#include "simulation/town/services/HouseholdServices.h"
#include "simulation/town/services/LifeServices.h"
#include "simulation/town/services/NeighborhoodServices.h"
#include "simulation/town/services/TownServices.h"

namespace
{
constexpr int kLabourHour = 24;
constexpr int kShowingHour = 8;
constexpr int kFullBellyHour = 20;
constexpr int kMoodletLabour = 9;
constexpr int kMoodletPregnantWalk = 10;
constexpr int kMoodletNausea = 124;
constexpr int kMoodletShowing = 142;
constexpr int kPregnancyOrigin = 120;
constexpr int kTopicPregnant = 208;
constexpr int kTopicShowing = 207;
constexpr int kTopicBaby = 238;
constexpr unsigned short kWishPregnant = 0x51BB;
constexpr unsigned short kWishFatherOfBaby = 0x03D1;
constexpr int kMaternityLeaveDays = 40;
constexpr int kBellyMorphRegion = 6;
constexpr unsigned int kPartnerFlag = 128;

// p is a fraction from 0 to 1, so 0.2f succeeds on about one draw in five.
bool Chance(float p)
{
    return static_cast<float>(Rand()) / static_cast<float>(kRandMax + 1) < p;
}
} // namespace

int Neighbor::GetTimeSinceConception() const
{
    return mConceptionTime.GetDeltaSeconds();
}

// This and the next two tests check IsPregnant first, because the conception time has meaning only
// during a pregnancy. The effects start at 3, 8 and 11 game hours.
bool Neighbor::ShouldDecayHungerAndBladderFasterForPregnancy() const
{
    return IsPregnant() && GetTimeSinceConception() >= 3 * GameTime::SecondsInAnHour;
}

bool Neighbor::ShouldWearPregnancyClothes() const
{
    return IsPregnant() && GetTimeSinceConception() >= 8 * GameTime::SecondsInAnHour;
}

bool Neighbor::ShouldUsePregnantWalk() const
{
    return IsPregnant() && GetTimeSinceConception() >= 11 * GameTime::SecondsInAnHour;
}

// Every condition is tested before anything is written, so a false return leaves the record
// unchanged. The household must have a free place with existing pregnancies counted, and it must
// be the selected one.
bool Neighbor::MakePregnant(int fatherGuid)
{
    if (IsMale() || IsPregnant() || !(IsYoungAdult() || IsAdult()) || !mpFamily ||
        mpFamily->CountMembersIncludingPregnancy() >= static_cast<int>(NghResFile::s_nNumTavsPerFamily) ||
        !IsInSelectedHousehold())
        return false;
    LifeServices& life = GetLifeServices();
    mPersonData[kPregnant] = 1;
    mPersonData[kBabyGender] = static_cast<short>(Rand() % 2);
    life.AddTopic(this, kTopicPregnant, nullptr);
    mConceptionTime = GameTime::Now();
    NotifyOwnWishes(kWishPregnant);

    // The GUID is kept even when no record is found for it, and reset to 0 only when the record
    // found is not male. UpdatePregnancyHourly treats 0 as no known father.
    mBabyBiologicalFatherGUID = fatherGuid;
    if (Neighbor* father = GUIDToNeighbor(fatherGuid))
    {
        if (father->IsMale())
        {
            Wishes::Notification notification;
            notification.id = static_cast<short>(kWishFatherOfBaby);
            notification.param = mID;
            GetNeighborhoodServices().NotifyWishes(father, notification);
        }
        else
        {
            mBabyBiologicalFatherGUID = 0;
        }
    }
    if (mpPerson)
    {
        // Burning is ruled out for the pregnancy; UpdatePregnancy calls ResetFlammability once
        // labour begins.
        mpPerson->SetCanBurn(false);
        mpPerson->SetIsBurning(false);
    }
    return true;
}

// Meant to be called repeatedly. Labour is checked on every call, while the hourly events and
// belly growth run only when the game minute has changed.
void Neighbor::UpdatePregnancy()
{
    if (!IsPregnant())
        return;
    LifeServices& life = GetLifeServices();
    // Uses the hour stored by an earlier call, so labour starts on the first call after hour 24
    // was recorded. The kLabourStarted flag keeps it to once. A mother in a vehicle waits, and
    // since this test precedes the minute check, labour can begin on the first call after she gets
    // out.
    if (mPregnancyHour >= kLabourHour && mPersonData[kLabourStarted] == 0 && !(mpPerson && life.IsInVehicle(mpPerson)))
    {
        life.AddMoodlet(this, kMoodletLabour, kPregnancyOrigin);
        mPersonData[kLabourStarted] = 1;
        if (mpPerson)
        {
            life.CancelAllActions(mpPerson);
            life.QueueHospitalTrip(mpPerson);
        }
        if (IsInSelectedHousehold())
        {
            if (GetHouseholdServices().GetSelectedRecord() != this && mpPerson)
                life.SwitchPerson(mpPerson);
            life.ShowTutorial(27, "pregnancy.going_hospital", true);
        }
        ResetFlammability();
    }

    const int seconds = GetTimeSinceConception();
    const int minutes = seconds / GameTime::SecondsInAMinute;
    if (minutes == mPregnancyMinute)
        return;
    const int hours = seconds / GameTime::SecondsInAnHour;
    if (hours != mPregnancyHour)
        UpdatePregnancyHourly(hours);
    // Growth is linear from hour 8 to hour 20: hour 8 gives 0, hour 14 gives 6/12 = 0.5 and hour
    // 20 gives 1. It is refreshed twelve times an hour, and also when no minute has been stored
    // yet.
    if (hours >= kShowingHour && (mPregnancyMinute == 0 || minutes % (GameTime::MinutesInAnHour / 12) == 0))
        SetPregnancyMorphValue(static_cast<float>(seconds - kShowingHour * GameTime::SecondsInAnHour) /
                               static_cast<float>((kFullBellyHour - kShowingHour) * GameTime::SecondsInAnHour));
    // Stored last because UpdatePregnancyHourly and the belly test above both read the previous
    // minute, where 0 means that no update has been recorded.
    mPregnancyMinute = minutes;
    mPregnancyHour = hours;
}

// Runs when the hour differs from the stored one. At hour 12, for example, she gets the topic for
// the pregnant walk stage, a 20% chance of the walk moodlet and a separate 10% chance of nausea.
void Neighbor::UpdatePregnancyHourly(int hour)
{
    if (!IsPregnant())
        return;
    LifeServices& life = GetLifeServices();
    const bool first = mPregnancyMinute == 0;
    if (hour == 3 && !first)
        life.AddMoodlet(this, kMoodletNausea, kPregnancyOrigin);
    // With no earlier update recorded, a pregnancy already past hour 7 only gets its clothes; the
    // moodlet, topics, leave and partner reactions of hour 8 are not set off.
    if (hour > 7 && first)
    {
        WearRandomPregnancyClothes();
    }
    else if (hour == kShowingHour)
    {
        if (life.IsAtWork(this))
            life.KickOutFromWork(this);
        life.AddMoodlet(this, kMoodletShowing, kPregnancyOrigin);
        life.AddTopic(this, kTopicShowing, nullptr);
        WearRandomPregnancyClothes();
        mPersonData[kMaternityLeave] = kMaternityLeaveDays;

        Neighbor* partner = GetPartner();
        const int fatherGuid = mBabyBiologicalFatherGUID;
        // When the father is the partner, the same pointer is used for both, so the comparison
        // below recognises them as one person.
        Neighbor* father = fatherGuid != 0 && fatherGuid == GetPartnerGUID() ? partner : GUIDToNeighbor(fatherGuid);
        if (partner)
        {
            const bool trusted = GetTownRelationships().HasInteractionFlag(partner, this, kPartnerFlag);
            // The partner takes it well when he or she is the father, when no father is recorded,
            // or when a male partner has the interaction flag set. Otherwise the partner reacts as
            // cheated on. A father who is not the partner gets the topic only if the mother has no
            // partner.
            if (partner == father || fatherGuid == 0 || (partner->IsMale() && trusted))
                life.AddTopic(partner, kTopicBaby, this);
            else
                life.OnIWasCheatedOn(partner, this, 3);
        }
        else if (father)
        {
            life.AddTopic(father, kTopicBaby, this);
        }
        if (GetHouseholdServices().GetSelectedRecord() == this)
            life.ShowTutorial(37, "pregnancy.begin_showing", false);
    }
    if (ShouldUsePregnantWalk())
    {
        life.AddTopic(this, kTopicBaby, nullptr);
        if (!first && Chance(0.2f))
            life.AddMoodlet(this, kMoodletPregnantWalk, kPregnancyOrigin);
    }
    if (hour > 3 && !first && Chance(0.1f))
        life.AddMoodlet(this, kMoodletNausea, kPregnancyOrigin);
}

// Changes the stored description as well as the person object, so the clothes are recorded even
// while she has no person object.
void Neighbor::WearRandomPregnancyClothes()
{
    if (!IsPregnant())
        return;
    if (ITavDescription* description = GetSelectorTavDescription(mpSelector))
        description->WearRandomPregnancyClothes();
    if (mpPerson)
        GetLifeServices().WearRandomPregnancyClothes(mpPerson);
}

void Neighbor::SetPregnancyMorphValue(float value)
{
    if (!IsPregnant())
        return;
    // The value goes into the description before the model is updated, and it is set even if there
    // is no model to refresh.
    if (ITavDescription* description = GetSelectorTavDescription(mpSelector))
        description->SetMorphTargetValue(kBellyMorphRegion, value);
    if (mpPerson)
        GetLifeServices().UpdateTavModel(mpPerson);
}

// Care is held on both sides: the GUID in this person's set and a caregiver entry on the baby's
// person object. A baby without a person object gets only the first.
void Neighbor::AddBabyUnderCare(Neighbor* baby)
{
    if (!baby)
        return;
    mBabiesUnderCare.insert(baby->GetGUID());
    if (baby->GetPerson())
        GetLifeServices().AddCaregiver(baby->GetPerson(), mGUID);
}

void Neighbor::RemoveBabyUnderCare(Neighbor* baby)
{
    // erase returns 0 for a baby not in the set, so the caregiver entry is removed only for babies
    // this person really had.
    if (!baby || mBabiesUnderCare.erase(baby->GetGUID()) == 0)
        return;
    if (baby->GetPerson())
        GetLifeServices().RemoveCaregiver(baby->GetPerson(), mGUID);
}

// The set is emptied after the loop, since it is the only list here of the babies whose caregiver
// entries must go.
void Neighbor::ClearBabiesUnderCare()
{
    for (int guid : mBabiesUnderCare)
        if (Neighbor* baby = GUIDToNeighbor(guid); baby && baby->GetPerson())
            GetLifeServices().RemoveCaregiver(baby->GetPerson(), mGUID);
    mBabiesUnderCare.clear();
}

// Appends to the caller's vector without clearing it, and skips GUIDs that have no record.
void Neighbor::GetBabiesIAmCurrentlyResponsibleFor(std::vector<Neighbor*>& babies) const
{
    for (int guid : mBabiesUnderCare)
        if (Neighbor* baby = GUIDToNeighbor(guid))
            babies.push_back(baby);
}

// True as soon as one spawned baby in the world lacks a caregiver on the lot. With testCarried,
// babies being carried are passed over. countMe decides whether this person or null is handed to
// the caregiver check.
bool Neighbor::IsToddlerDependingOnMe(bool testCarried, bool countMe) const
{
    LifeServices& life = GetLifeServices();
    for (int guid : mBabiesUnderCare)
    {
        const Neighbor* baby = GUIDToNeighbor(guid);
        cXObject* person = baby ? baby->GetPerson() : nullptr;
        if (!person || !person->IsInWorld() || !life.IsSpawned(person))
            continue;
        if (testCarried && life.IsCarriedByPerson(person))
            continue;
        if (!life.HasCaregiverOnTheLot(person, countMe ? this : nullptr))
            return true;
    }
    return false;
}

// Returns the first match in the set's order, not the neediest baby. GetBabyCommodity receives
// value by reference, so use it only when a baby is returned.
Neighbor* FindBabyFromCommodity(const Neighbor* carer, unsigned int kind, float& value)
{
    if (!carer)
        return nullptr;
    for (int guid : carer->mBabiesUnderCare)
    {
        Neighbor* baby = GUIDToNeighbor(guid);
        if (baby && baby->IsBaby() && GetLifeServices().GetBabyCommodity(baby, static_cast<int>(kind), value))
            return baby;
    }
    return nullptr;
}
