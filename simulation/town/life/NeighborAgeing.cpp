// Ageing: the age in days follows game time while the person is live, one
// stage at most per step, and each stage change starts what the new stage
// brings.
#include "simulation/base/tree/SimRand.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/life/LifeSpan.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/ITavDescription.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/HouseholdServices.h"
#include "simulation/town/services/LifeServices.h"
#include "simulation/town/services/NeighborhoodServices.h"
#include "simulation/town/services/TownServices.h"

namespace
{
// Wish notifications of the stage changes.
constexpr unsigned short kDaysLeftInStage = 0x1710;
constexpr unsigned short kBecameTeen = 0xF23F;
constexpr unsigned short kResidentBecameYoungAdult = 0x5E7A;
constexpr unsigned short kBecameYoungAdult = 0x80A9;
constexpr unsigned short kBecameAdult = 0x596E;
constexpr unsigned short kBecameElder = 0xFD87;
// Midnight traits.
constexpr int kMidnightTraitA = 0x11000021;
constexpr int kMidnightTraitB = 0x11000031;
constexpr int kMoodletLastDay = 0;
constexpr int kServiceRoleAgeless = 3;

// The record's ID goes into param so that receivers can tell whom the news is about; without a
// record the generic parameter is used.
Wishes::Notification MakeNotification(unsigned short id, const Neighbor* record, int value = 0)
{
    Wishes::Notification notification;
    notification.id = static_cast<short>(id);
    notification.param = record ? record->GetID() : Wishes::kGenericParam;
    notification.value = value;
    return notification;
}
} // namespace

// The birth time of a person who starts in a stage: now, and for every stage
// but the baby's some hours of the day before, so the household's people do
// not all age on the same tick.
GameTime InitTimeOfBirth(int ageType)
{
    GameTime time = GameTime::Now();
    // The shift back is always shorter than a day less one hour, so a person set up now has not
    // yet gained a day at its first update.
    if (ageType != Neighbor::kAgeBaby)
        time += -(Rand() % (GameTime::SecondsInADay - GameTime::SecondsInAnHour));
    return time;
}

void Neighbor::NotifyOwnWishes(unsigned short id, int value)
{
    Wishes::Notification notification = MakeNotification(id, this, value);
    GetNeighborhoodServices().NotifyWishes(this, notification);
}

// Works in whole elapsed days since mLastAgeUpdate. Calls made before a full day has passed change
// nothing, so it can be called as often as wanted. The new age is limited first by the person's
// maximum age and then by the end of the current stage; only after that are stage changes, the
// last day and death handled.
void Neighbor::UpdateAge()
{
    if (GetServiceNPCType() == kServiceRoleAgeless)
        return;
    LifeServices& life = GetLifeServices();
    const short oldAge = mPersonData[kAgeInDays];
    const int oldFlag = GetAgeType();
    // Runs once per record: it sets the starting time if there is none and enrols children and
    // teens who have no school career yet.
    if (!mAgeInitialized)
    {
        // Zero seconds means that no time was ever set; a time already present is kept.
        if (mLastAgeUpdate.GetSeconds() == 0)
            mLastAgeUpdate = InitTimeOfBirth(oldFlag);
        if ((oldFlag == kAgeChild || oldFlag == kAgeTeen) && !life.IsInSchoolCareer(this))
            life.JoinCareer(this, LifeServices::kSchoolCareerID,
                            oldFlag == kAgeTeen ? LifeServices::kStartingSchoolLevelForTeens
                                                : LifeServices::kMinimumJobLevel,
                            false);
        mAgeInitialized = true;
    }

    const GameTime now = GameTime::Now();
    const int elapsedDays = mLastAgeUpdate.GetDeltaSeconds(now) / GameTime::SecondsInADay;
    // While an action is pending the time stamp is left alone, so the waiting days add up and are
    // counted by a later call.
    if (elapsedDays <= 0 || (mpPerson && life.HasActionPending(mpPerson)))
        return;
    // Zero means not set yet. The limit is then stored in the record, and later updates use that
    // stored number.
    if (mPersonData[kMaximumAge] == 0)
        mPersonData[kMaximumAge] = static_cast<short>(LifeSpan::GetSingleton().GetMaximumAge());

    int newAge = oldAge + elapsedDays;
    if (newAge > mPersonData[kMaximumAge])
        newAge = mPersonData[kMaximumAge];
    // Stops at the first day of the next stage, so that no stage is skipped. A child of 8 days who
    // is 5 days behind gets 9, not 13, and since the time stamp moves to now, the other days are
    // dropped.
    if (oldFlag != kAgeElder && newAge > GetEndingAge(oldFlag))
        newAge = GetEndingAge(oldFlag);
    SetNeighborPersonData(kAgeInDays, static_cast<short>(newAge));
    mLastAgeUpdate = now;

    // The flag is read again after the age is stored; comparing it with oldFlag is what detects
    // the stage change.
    const int newFlag = GetAgeType();
    if (newFlag != oldFlag)
    {
        Neighborhood* town = GetNeighborhood();
        if (oldFlag == kAgeChild && newFlag == kAgeTeen)
        {
            Wishes::Notification notification = MakeNotification(kBecameTeen, this);
            if (town)
                town->NotifyAllResidents(notification);
        }
        else if (oldFlag == kAgeTeen && newFlag == kAgeYoungAdult)
        {
            // The school question is settled before the residents and the person's own wishes hear
            // of the new stage.
            ManageTeenToYoungAdultTransition();
            Wishes::Notification notification = MakeNotification(kResidentBecameYoungAdult, this);
            if (town)
                town->NotifyAllResidents(notification);
            NotifyOwnWishes(kBecameYoungAdult);
        }
        else if (oldFlag == kAgeYoungAdult && newFlag == kAgeAdult)
        {
            NotifyOwnWishes(kBecameAdult);
        }
        else if (oldFlag == kAgeAdult && newFlag == kAgeElder)
        {
            NotifyOwnWishes(kBecameElder);
        }
        SetTavType(GetTavTypeFromAgeType(newFlag));
        const Neighbor* selected = GetHouseholdServices().GetSelectedRecord();
        // People in the selected person's home get the tutorial window and no direct change of
        // traits here. Others have their traits randomized at once, but only on becoming a teen or
        // a young adult.
        if (selected && LivesInSameHome(selected))
            ShowAgedUpTutorial(newFlag);
        else if (newFlag == kAgeTeen || newFlag == kAgeYoungAdult)
            life.RandomizeExistingTraits(this, 2);
    }

    // The last-day and death checks belong to a step that moved the age, so they are not repeated
    // for a person whose age stands still.
    if (newAge == oldAge)
        return;
    // With a maximum of 48 this is the step that lands on 47.
    if (newAge + 1 == mPersonData[kMaximumAge])
        life.AddMoodlet(this, kMoodletLastDay, 0);
    // Only marks the person as dying, and only if it has a live object.
    if (newAge >= mPersonData[kMaximumAge] && mpPerson)
        mPersonData[kDying] = 1;
}

// Pension and midnight traits come first because the stage countdown below may return early.
void Neighbor::DayPassed()
{
    GetLifeServices().PayPension(this);
    UpdateTraitAtMidnight(kMidnightTraitA);
    UpdateTraitAtMidnight(kMidnightTraitB);
    const int next = GetNextAgeType();
    // A teen of 13 days has 16 - 13 = 3 days left. Zero is still reported to the family; a
    // negative count means there is no coming stage to announce.
    const short daysLeft = static_cast<short>(GetStartingAge(next) - mPersonData[kAgeInDays]);
    if (daysLeft < 0)
        return;
    if (Neighborhood* town = GetNeighborhood())
    {
        Wishes::Notification notification = MakeNotification(kDaysLeftInStage, this, daysLeft);
        town->NotifyFamily(mpFamily, notification);
    }
}

// Brings the description and the live model into line with a new stage. Asking for the current
// stage does nothing, so the random redraw below cannot happen without a change.
void Neighbor::ChangeAgeType(int ageType)
{
    const int current = GetAgeType();
    if (ageType == current)
        return;
    LifeServices& life = GetLifeServices();
    // A person who leaves the elder stage is no longer near the end of life, so the last-day
    // moodlet must go.
    if (current == kAgeElder)
        life.RemoveMoodlet(this, kMoodletLastDay);
    ITavDescription* description = GetSelectorTavDescription(mpSelector);
    // Age and gender are bits of one value, so the gender is put back in beside the new age.
    if (description)
        description->UpdateAgeRelatedData(ageType | description->GetGender());
    // The player's household and service persons keep their looks; other people get a newly
    // randomized description.
    if (description && !IsInPlayerHousehold() && !IsServiceNPC())
        description->RandomizeNPCDescForNewAgeType();
    // The description is updated first, so the model is refreshed after the new data is in place.
    // A record without a live person needs nothing more.
    if (mpPerson)
    {
        if (ageType == kAgeTeen)
            life.CreateAnimator(mpPerson);
        life.UpdateTavModel(mpPerson);
    }
}

// Builds a separate child record from this baby and returns it, or null if no town or new
// character can be had. The baby's gender, household and parent descriptions must be set
// beforehand. The baby leaves the household here, but deleting its record is left to the caller.
Neighbor* Neighbor::ManageBabyToChildTransition()
{
    Neighborhood* town = GetNeighborhood();
    if (!town)
        return nullptr;
    Neighbor* child = nullptr;
    if (town->AddNewCharacter(&child, false) != 0 || !child)
        return nullptr;
    LifeServices& life = GetLifeServices();
    const int gender = IsMale() ? ITavDescription::kGenderMale : ITavDescription::kGenderFemale;
    const unsigned int flags = static_cast<unsigned int>(gender | kAgeChild);
    // If the new record already has a description, that one is filled in and stays with its
    // selector. Otherwise a temporary one is made, copied into the child and deleted here.
    if (ITavDescription* held = GetSelectorTavDescription(child->GetSelector()))
    {
        held->CreateFromParents(mpFatherDescription, mpMotherDescription, flags);
        child->CopyDataFromTavDescription(held);
    }
    else if (ITavDescription* made = CreateTavDescription(0))
    {
        made->CreateFromParents(mpFatherDescription, mpMotherDescription, flags);
        child->CopyDataFromTavDescription(made);
        delete made;
    }
    // The gender bit in the description does not replace this field, so the record gets it
    // separately.
    child->mPersonData[kGender] = mPersonData[kGender];

    // Remembered before the baby is taken out, so the child can join the same household
    // afterwards.
    Family* household = mpFamily;
    town->RemoveFromFamily(this, false);
    if (household)
        town->AddToFamily(child, household);

    if (cXObject* person = life.CreateLivePerson(child))
        child->SetPerson(person);
    // Only the baby's live object is queued for removal; this record is still needed by the
    // caller.
    if (mpPerson)
        life.AddToKillQueue(mpPerson);
    if (!life.IsInSchoolCareer(child))
        life.JoinCareer(child, LifeServices::kSchoolCareerID, LifeServices::kMinimumJobLevel, false);
    mLastAgeUpdate = GameTime::Now();
    return child;
}

// Only a teen at exactly the maximum level is asked about staying in school; at every other level
// graduation follows at once.
void Neighbor::ManageTeenToYoungAdultTransition()
{
    LifeServices& life = GetLifeServices();
    if (mPersonData[kMainJobLevel] == LifeServices::kMaximumJobLevel)
        life.AskContinueInSchool(this);
    else
        life.GraduateFromSchool(this);
}

void Neighbor::ShowAgedUpTutorial(int ageType)
{
    LifeServices& life = GetLifeServices();
    // The name is set before a window opens, and is empty without a selector. It is set even for
    // stages that show no window.
    life.SetUIString("TavName", mpSelector ? mpSelector->GetUserFullName() : std::u16string());
    switch (ageType)
    {
    case kAgeYoungAdult:
        life.ShowTutorialWindow("TUT_launchWishMAK", LifeServices::kAgedUpCallback);
        break;
    case kAgeTeen:
        life.ShowTutorialWindow("TUT_launchTraitsMAK", LifeServices::kAgedUpTraitsCallback);
        break;
    case kAgeElder:
        life.ShowTutorialWindow("TUT_launchElderMAK", LifeServices::kNoCallback);
        break;
    default:
        break;
    }
}

void Neighbor::TutorialAgedUpCallback(int)
{
    LifeServices& life = GetLifeServices();
    // The new wish is in place before its change is announced.
    life.SetRandomLifetimeWish(this);
    life.NotifyLTWishChanged();
    life.RandomizeExistingTraits(this, 2);
}

void Neighbor::TutorialAgedUpTraitsCallback(int)
{
    GetLifeServices().RandomizeExistingTraits(this, 2);
}
