/*
 * Finds social animation sets by id through one replaceable manager, which is borrowed, not owned;
 * a pointer from GetRef stays good while other sets are added.
 */
#include "simulation/person/presentation/AnimationRecords.h"

namespace
{

SocialAnimationSetManager s_defaultSets;
SocialAnimationSetManager* s_sets = &s_defaultSets;

} // namespace

const SocialAnimationSet* SocialAnimationSetManager::GetRef(unsigned int id) const
{
    const auto found = mSets.find(id);
    return found == mSets.end() ? nullptr : &found->second;
}

SocialAnimationSetManager& SocialAnimationSetManager::Get()
{
    return *s_sets;
}

void SocialAnimationSetManager::Set(SocialAnimationSetManager* manager)
{
    s_sets = manager ? manager : &s_defaultSets;
}
