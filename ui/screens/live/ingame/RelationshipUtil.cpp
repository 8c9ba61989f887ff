/*
 * Answers questions about how two neighbor records stand to each other, and decides whether a
 * candidate passes a filter as seen from the selected person. The selected record, the
 * relationship manager and a record's current lot come through a replaceable services pointer,
 * while family, career and skill data are read from the records themselves. Relationship questions
 * funnel through one lookup that yields null when a party or the manager is missing, so the
 * callers turn null into "no", zero progress or the stranger state. The filter at the end combines
 * these same tests.
 */
#include "ui/screens/live/ingame/RelationshipUtil.h"

#include "engine/resource/EResourceManager.h"
#include "game/globals/EGlobal.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/record/Neighbor.h"

#include <memory>

namespace UI
{

using Simulation::Careers::GetPersonCareerManager;
using Simulation::Careers::PersonCareerManager;
using Simulation::Socializing::Relationship;
using Simulation::Socializing::RelationshipManager;

namespace
{

RelationshipUtil::Services sRelationshipGameServices;
// Never null: it starts at the game's own services and SetServices falls back to them.
RelationshipUtil::Services* sRelationshipServices = &sRelationshipGameServices;
std::unique_ptr<RelationshipUtil> sRelationshipUtil;

constexpr float kMinLiking = -100.0f;
constexpr float kMaxLiking = 100.0f;

} // namespace

RelationshipUtil::Services::~Services() = default;

const Neighbor* RelationshipUtil::Services::GetSelectedRecord()
{
    cXPerson* person = _globals.GetSelectedPerson();
    return person ? person->GetNeighbor() : nullptr;
}

RelationshipManager* RelationshipUtil::Services::GetRelationships()
{
    return ::GetRelationshipManager();
}

// The lot serves only as an identity to compare. Null means that the record, its object, the
// person or the lot is absent.
const void* RelationshipUtil::Services::GetCurrentLot(const Neighbor* record)
{
    cXObject* object = record ? record->GetPerson() : nullptr;
    cXPerson* person = object ? object->AsPerson() : nullptr;
    return person ? person->GetCurrentLot() : nullptr;
}

// Null restores the game's services. The pointer is not owned, so a replacement must stay alive
// until it is swapped out.
void RelationshipUtil::SetServices(Services* services)
{
    sRelationshipServices = services ? services : &sRelationshipGameServices;
}

RelationshipUtil& RelationshipUtil::GetSingleton()
{
    if (!sRelationshipUtil)
        sRelationshipUtil = std::make_unique<RelationshipUtil>();
    return *sRelationshipUtil;
}

// References handed out earlier dangle after this; the next GetSingleton call builds a new object.
void RelationshipUtil::DestroySingleton()
{
    sRelationshipUtil.reset();
}

Relationship* RelationshipUtil::Between(const Neighbor* a, const Neighbor* b)
{
    RelationshipManager* manager = sRelationshipServices->GetRelationships();
    if (!manager || !a || !b)
        return nullptr;
    return manager->GetRelationship(a->GetGUID(), b->GetGUID(), false);
}

bool RelationshipUtil::IsFamily(const Neighbor* a, const Neighbor* b)
{
    return a && b && (a->IsBloodRelated(b) || a->IsMarriedTo(b));
}

// The limit is inclusive: a liking of 40 passes a minLiking of 40. Without a relationship the
// answer is no, however low the limit.
bool RelationshipUtil::IsFriend(const Neighbor* a, const Neighbor* b, int minLiking)
{
    const Relationship* relationship = Between(a, b);
    return relationship && relationship->GetLTR().GetLiking() >= static_cast<float>(minLiking);
}

bool RelationshipUtil::IsCoworker(const Neighbor* a, const Neighbor* b)
{
    const PersonCareerManager* careers = a && b ? GetPersonCareerManager(a) : nullptr;
    return careers && (careers->IsCoworkerOf(b->GetGUID()) || careers->IsBossOf(b->GetGUID()));
}

// Looks from b's career towards a, the reverse of the boss test in IsCoworker, so the argument
// order matters.
bool RelationshipUtil::IsBoss(const Neighbor* a, const Neighbor* b)
{
    const PersonCareerManager* careers = a && b ? GetPersonCareerManager(b) : nullptr;
    return careers && careers->IsBossOf(a->GetGUID());
}

bool RelationshipUtil::IsSkillLevelReachMinimum(const Neighbor* n, int skill, int min)
{
    // Comes before the null check, so a minimum of 0 passes even without a record or the skill.
    if (min == 0)
        return true;
    const auto* skills = n ? dynamic_cast<const Simulation::Skills::SkillManager*>(n->GetSkillManager()) : nullptr;
    if (!skills || !skills->GetSkill(skill))
        return false;
    return static_cast<int>(skills->GetCurrentLevel(skill)) >= min;
}

bool RelationshipUtil::IsInSameLot(const Neighbor* a, const Neighbor* b)
{
    const void* lotA = sRelationshipServices->GetCurrentLot(a);
    const void* lotB = sRelationshipServices->GetCurrentLot(b);
    // Two missing lots must not count as the same place, hence the null tests before the
    // comparison.
    return lotA && lotB && lotA == lotB;
}

bool RelationshipUtil::IsInSameHousehold(const Neighbor* a, const Neighbor* b)
{
    return a && b && a->GetFamily() && a->GetFamily() == b->GetFamily();
}

RelationshipManager* RelationshipUtil::GetRelationshipManager()
{
    return sRelationshipServices->GetRelationships();
}

Relationship* RelationshipUtil::GetRelationshipWith(const Neighbor* n)
{
    return Between(sRelationshipServices->GetSelectedRecord(), n);
}

float RelationshipUtil::GetRelationshipProgress(const Neighbor* n)
{
    const Relationship* relationship = GetRelationshipWith(n);
    if (!relationship)
        return 0.0f;
    // Maps liking from -100..100 onto 0..1: -100 gives 0, 0 gives 0.5 and 50 gives 0.75. The
    // result is not clamped.
    return (relationship->GetLTR().GetLiking() + kMaxLiking) / (kMaxLiking - kMinLiking);
}

const char* RelationshipUtil::GetRelationshipShaderName(int state)
{
    // Indexed by state number, so the order must not change. States 0 and 1 share the stranger
    // name.
    static const char* const kNames[kHighestState + 1] = {
        "RELATIONSHIPS_STATE_STRANGER",    "RELATIONSHIPS_STATE_STRANGER",       "RELATIONSHIPS_STATE_AQUAINTANCE",
        "RELATIONSHIPS_STATE_DISLIKED",    "RELATIONSHIPS_STATE_FRIEND_DISTANT", "RELATIONSHIPS_STATE_FRIEND",
        "RELATIONSHIPS_STATE_FRIEND_GOOD", "RELATIONSHIPS_STATE_FRIEND_BEST",    "RELATIONSHIPS_STATE_FRIEND_OLD",
        "RELATIONSHIPS_STATE_FRIEND_BFF",  "RELATIONSHIPS_STATE_DATE",           "RELATIONSHIPS_STATE_EX_SPOUSE",
        "RELATIONSHIPS_STATE_EX_ROMANCE",  "RELATIONSHIPS_STATE_ENEMY",          "RELATIONSHIPS_STATE_ENEMY_OLD",
        "RELATIONSHIPS_STATE_PARTNERS",    "RELATIONSHIPS_STATE_FIANCEE",        "RELATIONSHIPS_STATE_SPOUSE",
    };
    return state >= 0 && state <= kHighestState ? kNames[state] : nullptr;
}

unsigned int RelationshipUtil::GetRelationshipShader(const Neighbor* n)
{
    const Relationship* relationship = GetRelationshipWith(n);
    // No relationship is shown as state 1, a stranger. A state outside the table ends as id 0.
    const int state = relationship ? static_cast<int>(relationship->GetLTR().GetState()) : 1;
    const char* name = GetRelationshipShaderName(state);
    return name ? EResourceManager::CalcId(name, true) : 0;
}

// The meaning of value depends on the filter: a minimum liking for the friend filters, a minimum
// level for the skill filters, and unused by the others.
bool RelationshipUtil::IsTavMatch(const Neighbor* candidate, eTavFilter filter, int value, int skill)
{
    const Neighbor* self = sRelationshipServices->GetSelectedRecord();
    // Applies to every filter, even the one for everyone: the selected person is never a match,
    // and with nobody selected nothing matches.
    if (!self || !candidate || candidate == self)
        return false;
    const auto friendOrFamily = [&] { return IsFriend(self, candidate, value) || IsFamily(self, candidate); };
    const int type = candidate->GetNeighborPersonData(kPersonTypeEntry);
    switch (filter)
    {
    case kTavFilterEveryone:
        return true;
    case kTavFilterFriends:
        return IsFriend(self, candidate, value);
    case kTavFilterCoworkers:
        return IsCoworker(self, candidate);
    case kTavFilterFamily:
        return IsFamily(self, candidate);
    case kTavFilterSkill:
        return IsSkillLevelReachMinimum(candidate, skill, value);
    case kTavFilterSameLot:
        return IsInSameLot(self, candidate);
    case kTavFilterHousehold:
        return IsInSameHousehold(self, candidate);
    case kTavFilterSkillOnLot:
        return IsSkillLevelReachMinimum(candidate, skill, value) && IsInSameLot(self, candidate);
    case kTavFilterKnown:
        // A coworker who is neither friend nor family needs progress above 0. Having no
        // relationship gives exactly 0 and fails, as does a liking of -100, while -99 gives 0.005
        // and passes.
        return friendOrFamily() || (IsCoworker(self, candidate) && GetRelationshipProgress(candidate) > 0.0f);
    case kTavFilterFriendsOrFamily:
        return friendOrFamily();
    case kTavFilterGrownOnLot:
        // Together with the child filter below, which wants exactly 1, this leaves type 2 matched
        // by neither.
        return IsInSameLot(self, candidate) && type >= 3;
    case kTavFilterChildOrAbove:
        return candidate->IsChildOrAbove();
    case kTavFilterChildOrAboveFriendsOrFamily:
        return candidate->IsChildOrAbove() && friendOrFamily();
    case kTavFilterChildOnLot:
        return IsInSameLot(self, candidate) && type == 1;
    case kTavFilterChildOrAboveOnLot:
        return IsInSameLot(self, candidate) && candidate->IsChildOrAbove();
    case kTavFilterWork:
        // The two calls check the boss link from both careers, so it counts whichever side holds
        // it.
        return IsCoworker(self, candidate) || IsBoss(self, candidate);
    }
    // Reached only by a filter value outside the cases above, which matches nobody.
    return false;
}

} // namespace UI
