/*
 * Carries out the object primitives' moodlet calls on the moodlet manager of the record they name.
 * Each call looks the manager up afresh, so for a null record or one without a manager, changes do
 * nothing and questions answer false. One file-wide instance serves them all once it has been
 * installed.
 */
#include "simulation/person/services/PersonSocialServices.h"
#include "simulation/base/common/KnownCast.h"

#include "simulation/person/mood/MoodletManager.h"
#include "simulation/town/record/Neighbor.h"

namespace Simulation
{

namespace
{

Moodlets::MoodletManager* MoodletsOf(Neighbor* record)
{
    return record ? ManagerCast<Moodlets::MoodletManager>(record->GetMoodletManager()) : nullptr;
}

PersonSocialServices gServices;

} // namespace

bool PersonSocialServices::HasMoodletManager(Neighbor* record)
{
    return MoodletsOf(record) != nullptr;
}

void PersonSocialServices::AddMoodlet(Neighbor* record, int name, int intensity, int duration, int axis, int origin)
{
    if (Moodlets::MoodletManager* manager = MoodletsOf(record))
        manager->AddElement(static_cast<Moodlets::MoodletNames>(name), intensity, duration,
                            static_cast<Mood::MoodAxis>(axis), static_cast<Moodlets::Origin>(origin));
}

void PersonSocialServices::RemoveMoodlet(Neighbor* record, int name)
{
    if (Moodlets::MoodletManager* manager = MoodletsOf(record))
        manager->RemoveElement(static_cast<Moodlets::MoodletNames>(name));
}

bool PersonSocialServices::HasMoodlet(Neighbor* record, int name)
{
    const Moodlets::MoodletManager* manager = MoodletsOf(record);
    return manager && manager->HasElement(static_cast<Moodlets::MoodletNames>(name));
}

bool PersonSocialServices::AdjustMoodletTimeout(Neighbor* record, int name, float factor)
{
    Moodlets::MoodletManager* manager = MoodletsOf(record);
    // False covers both a missing manager and an adjustment the manager itself answers with false.
    return manager && manager->AdjustTimeout(static_cast<Moodlets::MoodletNames>(name), factor);
}

void InstallPersonSocialServices()
{
    // The registered object is static, so the caller owns nothing and a second call registers the
    // same address again.
    SetObjectSocialServices(&gServices);
}

} // namespace Simulation
