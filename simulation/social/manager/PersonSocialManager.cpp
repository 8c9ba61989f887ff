/*
 * Decides which socials one person may do to another, and turns them into pie menu entries or into
 * one pick for autonomy. CanSocializeWith is the gate for the pair; the collectors then gather
 * actions from the active topics and the short-term contexts, keeping those that pass
 * TestActionData. TestCandidateAction filters again when the entries are made. The menu path ends
 * in MakeOrvikActionString, the autonomous path in a scored list with a random pick near its top.
 * The time and the person of the last social attempt with the player are static, shared by all
 * managers.
 */
#include "simulation/social/manager/PersonSocialManager.h"

#include "simulation/base/common/CommodityKind.h"
#include "simulation/base/objectdata/ObjectDataServices.h"
#include "simulation/base/tree/RandomUtil.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/person/mood/MoodManager.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/social/data/SocialManagerData.h"
#include "simulation/social/manager/SocialManagerHooks.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/social/rules/SocialRuleManager.h"
#include "simulation/social/tests/SocialTests.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/traits/TraitManager.h"
#include "simulation/world/grid/LotsLayout.h"

#include <algorithm>

namespace Simulation::Socializing
{

namespace
{

// Traits the choice of socials reads.
constexpr int kTraitFamilyOriented = 0x1100000A;
constexpr int kTraitFlirt = 0x1100001A;
constexpr int kTraitHopelessRomantic = 0x1100001B;
constexpr int kTraitLoner = 0x1100001D;
constexpr int kTraitShy = 0x1100002E;

// Fixed lists of the menus.
constexpr Action::Names kOpeningActions[] = {static_cast<Action::Names>(194), static_cast<Action::Names>(198)};
constexpr Action::Names kGreetingActions[] = {static_cast<Action::Names>(191), static_cast<Action::Names>(202)};
constexpr Action::Names kVisitorActions[] = {static_cast<Action::Names>(211), static_cast<Action::Names>(212),
                                             static_cast<Action::Names>(43), static_cast<Action::Names>(44)};
constexpr int kGoodbye = 184;
constexpr int kGoodbyeInsulted = 187;
constexpr int kGoodbyeRomantic = 186;
constexpr int kGoodbyeFriends = 185;
constexpr int kAskForOpportunity = 360;
constexpr int kOpportunitySocial = 361;
constexpr int kOpportunityCompletion = 133;
// The charisma greetings' topics follow this one, one a level.
constexpr int kCharismaTopicBase = 209;
constexpr int kCharismaSkill = 1;
constexpr const char* kCannotTalkNowKey = "objectsdb/misc:Socialization.Cannot_Talk_Now.Name";

// A guard on the context ladders, which the tables could make circular.
constexpr int kMaxLadderSteps = 64;

int CurrentLotID(cXObject* person)
{
    auto* live = PersonCast(person);
    AbstractLot* lot = live ? live->GetCurrentLot() : nullptr;
    // 0 stands for no lot. The restriction tests compare this with a non-zero lot, so a person who
    // is on no lot counts as being elsewhere.
    return lot ? lot->GetLogicalLotID() : 0;
}

bool HasIn(const VECTOR<unsigned int>& list, unsigned int value)
{
    for (unsigned int i = 0; i < list.size(); ++i)
        if (list[i] == value)
            return true;
    return false;
}

std::vector<unsigned int> ToVector(const VECTOR<unsigned int>& list)
{
    std::vector<unsigned int> out;
    for (unsigned int i = 0; i < list.size(); ++i)
        out.push_back(list[i]);
    return out;
}

std::vector<int> ToVector(const VECTOR<SocialWord>& list)
{
    std::vector<int> out;
    for (unsigned int i = 0; i < list.size(); ++i)
        out.push_back(list[i].Value());
    return out;
}

int Now()
{
    return GameTime::Now().GetSeconds();
}

bool InSocialMotiveFailure(const Neighbor* tav, bool strict)
{
    if (!tav)
        return false;
    if (tav->IsInMotiveFailure())
        return true;
    const CommodityManager* commodities = GetCommodityManager(tav);
    if (!commodities)
        return false;
    // Outright failure has already answered above; these motives only matter short of it. The
    // strict form waits for the desperate condition, the other one already answers at the critical
    // condition. A person without a commodity manager is not held to be failing.
    for (CommodityKind motive : {kMotiveHunger, kMotiveBladder, kMotiveEnergy})
        if (strict ? commodities->IsMotiveInDesperateCondition(motive)
                   : commodities->IsMotiveInCriticalCondition(motive))
            return true;
    return false;
}

bool LocomotionRefuses(cXObject* person)
{
    const int state = GetSocialManagerHooks().GetLocomotionState(person);
    // States 1 to 3 refuse a social on either side. ShouldDisplayUnavailability looks at state 2
    // alone.
    return state >= 1 && state <= 3;
}

BString2 Join(const BString2& path, const BString2& level)
{
    // An empty path must not leave a separator in front, so joining "" and "B" gives just "B",
    // while "A" and "B" give both with the separator between them.
    if (path.length() == 0)
        return level;
    BString2 out = path;
    out += MenuLevelSeparator();
    out += level;
    return out;
}

} // namespace

// Only the address is used here, as the mark of this class handed to the base; the value has no
// meaning.
const char PersonSocialManager::kExactClass = 0;
int PersonSocialManager::smGuidOfTavAttemptedSocialWithPlayer = 0;

void PersonSocialManager::ResetStatics()
{
    // The time and the person describe one attempt, so they are reset together. A time left behind
    // would go on holding back AllowSocialAttemptWithPlayer.
    smWhenSomeoneAttemptedSocialWithPlayer = GameTime();
    smGuidOfTavAttemptedSocialWithPlayer = 0;
}

PersonSocialManager::PersonSocialManager(Neighbor* owner)
    : NeighborManager(kSocial, &kExactClass), mpOwner(owner), mpTopics(std::make_unique<TavActiveTopics>(owner))
{
    ClearCommodityActionMenuCount();
}

PersonSocialManager::~PersonSocialManager()
{
    // Done in the body of the destructor, while the topics and the other members still exist.
    LeaveConversation(true);
}

PersonSocialManager* GetPersonSocialManager(const Neighbor* record)
{
    return record ? ManagerCast<PersonSocialManager>(record->GetSocialManager()) : nullptr;
}

const SocialManagerData* PersonSocialManager::Data() const
{
    return GetSocialManagerHooks().GetData();
}

const SocialActionDataRow* PersonSocialManager::Row(int action) const
{
    const SocialManagerData* data = Data();
    // Null means either no social data or no row for the action. Callers treat both alike, as an
    // action that cannot be used.
    return data ? data->GetActionQuickData().GetSocialAction(static_cast<Action::Names>(action)) : nullptr;
}

Relationship* PersonSocialManager::RelationshipWith(Neighbor* target) const
{
    RelationshipManager* relationships = GetSocialManagerHooks().GetRelationships();
    return relationships && target ? relationships->GetRelationship(mpOwner, target, false) : nullptr;
}

LTR::Names PersonSocialManager::LTRWith(Neighbor* target) const
{
    const Relationship* relationship = RelationshipWith(target);
    // Two people without a relationship count as strangers, so the tables are read under that
    // state.
    return relationship ? relationship->GetLTR().GetState() : LTR::kStranger;
}

cXObject* PersonSocialManager::Person() const
{
    return mpOwner ? mpOwner->GetPerson() : nullptr;
}

int PersonSocialManager::GetWhenSocialDoneToMe(Action::Names action) const
{
    const auto found = mWhenSocialDoneToMe.find(action);
    // 0 stands for never; the cool-down test in TestCandidateAction only looks at times above 0.
    return found == mWhenSocialDoneToMe.end() ? 0 : found->second;
}

unsigned char PersonSocialManager::GetCommodityMenuCount(int commodity) const
{
    // Commodities count from 1 and the slots from 0, so commodity 8 reads slot 7. Anything outside
    // 1 to 8 answers 0 and does not touch the array.
    return commodity >= 1 && commodity <= 8 ? mCommodityMenuCount[commodity - 1] : 0;
}

void PersonSocialManager::ClearCommodityActionMenuCount()
{
    std::fill(std::begin(mCommodityMenuCount), std::end(mCommodityMenuCount), static_cast<unsigned char>(0));
}

// ---------------------------------------------------------------- filters

bool PersonSocialManager::IsInSocialMotiveFailure(bool strict) const
{
    return InSocialMotiveFailure(mpOwner, strict);
}

// The answer for the pair as a whole, before any action is looked at. A social ordered by the
// player passes more easily in most respects; the autonomous form adds tests for curfew, work, lot
// restrictions, traits and running conversations.
bool PersonSocialManager::CanSocializeWith(Neighbor* target, bool autonomous) const
{
    SocialManagerHooks& hooks = GetSocialManagerHooks();
    // Has to come first, since the tests below use both records without checking them again.
    if (!target || !mpOwner || target == mpOwner)
        return false;
    if (mpOwner->IsBaby() || target->IsBaby())
        return false;
    if (autonomous && (mpOwner->IsViolatingCurfew(0) || target->IsViolatingCurfew(0)))
        return false;
    // The strict flag is the reverse of autonomous: a target in critical condition stops an
    // autonomous social, while the player is refused only at desperate condition or outright
    // failure.
    if (InSocialMotiveFailure(target, !autonomous))
        return false;
    cXObject* actor = Person();
    cXObject* other = target->GetPerson();
    if ((actor && actor->IsBurning()) || (other && other->IsBurning()))
        return false;
    auto* actorPerson = PersonCast(actor);
    auto* otherPerson = PersonCast(other);
    // The live person answers when there is one; the record is asked only when the owner has no
    // body.
    if (actorPerson ? actorPerson->IsSleeping() : mpOwner->IsSleeping())
        return false;
    // A sleeping target holds back autonomy only, so the player can still pick a social with
    // someone asleep.
    if (autonomous && (otherPerson ? otherPerson->IsSleeping() : target->IsSleeping()))
        return false;
    if (actor && LocomotionRefuses(actor))
        return false;
    if (target->GetServiceNPCType() == 3 || target->IsDismissedServiceNPC())
        return false;
    if (autonomous && target->IsActiveServiceNPC())
        return false;
    // Read in both modes because the target tests further down use it again. 0 means no
    // restriction.
    const int actorRestricted = actor ? hooks.GetRestrictedLot(actor) : 0;
    if (actor && autonomous)
    {
        if (actorRestricted != 0 && CurrentLotID(actor) != actorRestricted)
            return false;
        if (hooks.WantsToWork(actor))
            return false;
    }
    if (other)
    {
        if (!hooks.IsBodyVisible(other) || LocomotionRefuses(other))
            return false;
        if (autonomous)
        {
            int priority = 0;
            bool mustRun = false;
            // The two values are filled by the hook and count only when it reports a running
            // interaction, hence the order of the condition. Priority 49 can still be interrupted,
            // 50 cannot, and mustRun blocks at any priority.
            if (hooks.GetRunningInteraction(other, priority, mustRun) && (priority >= 50 || mustRun))
                return false;
            const int targetRestricted = hooks.GetRestrictedLot(other);
            if (targetRestricted != 0 && CurrentLotID(other) != targetRestricted)
                return false;
            // An actor tied to a lot has already been found on it above, so here the target has to
            // be on that lot too.
            if (actorRestricted != 0 && actor && CurrentLotID(actor) != CurrentLotID(other))
                return false;
            if (hooks.WantsToWork(other))
                return false;
        }
        if (otherPerson && otherPerson->GetPersonData(31) == 1)
            return false;
        if (!other->IsInWorld() || (actor && !actor->IsInWorld()))
            return false;
    }
    if (!autonomous)
    {
        // Asked for the player only: a target of a household other than the selected one is
        // refused when its person data 2 is set. A target without a family passes.
        const Family* household = target->GetFamily();
        if (household && household->GetHouseNumber() != hooks.GetSelectedFamilyHouse() &&
            target->GetNeighborPersonData(2) != 0)
            return false;
    }
    if (autonomous)
    {
        // A loner of child age or above starts socials only with friends, so having no
        // relationship at all also refuses. Pairs with someone younger are exempt.
        if (mpOwner->IsChildOrAbove() && target->IsChildOrAbove() && mpOwner->HasTrait(kTraitLoner))
        {
            const Relationship* relationship = RelationshipWith(target);
            if (!relationship || !relationship->GetLTR().AreFriends())
                return false;
        }
        // The one who last approached the player is left alone by others for kApproachedRest
        // seconds, so that the attempt is not cut into by an autonomous social.
        // UpdateSocialAttemptWithPlayer sets both values.
        if (target->GetGUID() == smGuidOfTavAttemptedSocialWithPlayer &&
            Now() - smWhenSomeoneAttemptedSocialWithPlayer.GetSeconds() < kApproachedRest)
            return false;
        // A target busy in a conversation with others is refused unless the hook makes an
        // exception for this pair. When the two already talk to each other the whole test is
        // skipped; otherwise they could not go on.
        if (!hooks.IsInConversationWith(mpOwner, target) &&
            (hooks.IsHavingActiveConversation(target) || hooks.ShouldStayInCurrentConversation(target)) &&
            !hooks.CanStartSocialWithReservedTav(mpOwner, target))
            return false;
    }
    return true;
}

bool PersonSocialManager::IsAutonomousAction(const SocialActionDataRow* row, Neighbor* target, bool autonomous) const
{
    if (!autonomous)
        return true;
    if (row->NeverAutonomous())
        return false;
    // Without this mark the action may not run by itself when either side lives in the primary
    // family's house. The target may be null here, as TestActionData allows.
    if (!row->HouseholdAutonomy())
    {
        const int played = GetSocialManagerHooks().GetPrimaryFamilyHouse();
        for (const Neighbor* tav : {static_cast<const Neighbor*>(mpOwner), static_cast<const Neighbor*>(target)})
            if (tav && tav->GetFamily() && tav->GetFamily()->GetHouseNumber() == played)
                return false;
    }
    return true;
}

bool PersonSocialManager::HasATrait(Neighbor* tav, const std::vector<unsigned int>& traits) const
{
    // One held trait is enough. Zero entries are empty places in the list, and a list with nothing
    // else in it answers false.
    for (unsigned int trait : traits)
        if (trait != 0 && tav && tav->HasTrait(static_cast<int>(trait)))
            return true;
    return false;
}

bool PersonSocialManager::AreTraitsKnownByActor(const std::vector<unsigned int>& traits, Neighbor* target, bool) const
{
    // The listed traits must all pass. One that the owner has too passes at once; any other must
    // be held by the target and be recorded as known in the relationship. With traits X and Y and
    // an owner who has X, only Y is asked of the target. The target is used unchecked, so callers
    // need to pass one.
    Relationship* relationship = RelationshipWith(target);
    for (unsigned int trait : traits)
    {
        if (trait == 0 || mpOwner->HasTrait(static_cast<int>(trait)))
            continue;
        if (!target->HasTrait(static_cast<int>(trait)))
            return false;
        InformationLearnedAboutTav* known = relationship ? relationship->GetInformationAbout(target) : nullptr;
        if (!known || !known->KnowsTrait(static_cast<int>(trait)))
            return false;
    }
    return true;
}

bool PersonSocialManager::IsSocialActionValidWithBabyInArms(const SocialActionDataRow* row) const
{
    return !(row->NotWhileCarryingBaby() && Person() && GetSocialManagerHooks().IsCarryingBaby(Person()));
}

bool PersonSocialManager::IsCommodityAvailable(Commodity::Names commodity, Neighbor* target) const
{
    // Only the amorous commodity depends on the pair.
    return commodity != Commodity::kAmorous || mpOwner->CanHaveRomanceWith(target);
}

STC::Names PersonSocialManager::GetCurrentSTC(Neighbor*, Relationship* relationship, bool& actorSide) const
{
    // Set before the early return, so the caller gets a defined value without a relationship too.
    actorSide = false;
    if (!relationship)
        return STC::kOK;
    // True when the current context is held on the owner's side; it decides which of a context
    // row's two lists is used.
    actorSide = relationship->GetSTC().GetCurrentTav() == mpOwner;
    return relationship->GetSTC().GetCurrent();
}

// The tests that rest on the action's row: who may do it, to whom, and whether by itself. The
// collectors call this before an action enters a set. A null target is allowed and skips the tests
// that concern the target.
bool PersonSocialManager::TestActionData(Action::Names action, Neighbor* target,
                                         const std::shared_ptr<ActiveTopic>& topic, bool autonomous) const
{
    const SocialActionDataRow* row = Row(action);
    if (!row || !mpOwner)
        return false;
    if (!IsAutonomousAction(row, target, autonomous))
        return false;
    const std::vector<unsigned int> required = ToVector(row->RequiredTraits());
    // A list of zeros only means no requirement. HasATrait would answer false for such a list, so
    // this has to be known before it is asked, or the action would be refused to everyone.
    bool anyRequired = false;
    for (unsigned int trait : required)
        anyRequired = anyRequired || trait != 0;
    if (anyRequired && !HasATrait(mpOwner, required))
        return false;
    // A person with a service type is not held back by forbidding traits, but the required traits
    // above still apply.
    if (mpOwner->GetServiceNPCType() == 0)
    {
        if (HasATrait(mpOwner, ToVector(row->ForbiddingTraits())))
            return false;
        if (autonomous && HasATrait(mpOwner, ToVector(row->AutonomyForbiddingTraits())))
            return false;
    }
    if (!IsSocialActionValidWithBabyInArms(row))
        return false;
    const int actorAges = CharStringToAgeGenderType(row->ActorAges());
    // A mask of 0 sets no condition. The letters "YA" give 0x18, so an owner of age type 0x10
    // passes and one of 0x20 does not.
    if (actorAges != 0 && (actorAges & mpOwner->GetAgeType()) == 0)
        return false;
    if (target)
    {
        if (row->Commodity() == Commodity::kAmorous && !mpOwner->CanHaveRomanceWith(target))
            return false;
        // The target's traits are asked only as far as the owner has learned them, so an action
        // does not give away a trait that is still unknown.
        if (!AreTraitsKnownByActor(ToVector(row->KnownTargetTraits()), target, autonomous))
            return false;
        const int targetAges = CharStringToAgeGenderType(row->TargetAges());
        if (targetAges != 0 && (targetAges & target->GetAgeType()) == 0)
            return false;
        // The test gets its own copy of the pointer, so the topic checked at the end is still the
        // one the caller passed.
        std::shared_ptr<ActiveTopic> given = topic;
        if (!SocialTests::SpecificActionTest(action, mpOwner, target, given, autonomous))
            return false;
    }
    // Asked apart from the target block, and only for actions that come from a topic: a social
    // already used on that topic is not offered again.
    if (topic && GetSocialManagerHooks().IsTopicalSocialUsed(mpOwner, topic.get(), action))
        return false;
    return true;
}

// The tests that rest on the present state of the two people. The last argument is not used, so
// the answer is the same for the menu and for autonomy.
bool PersonSocialManager::TestCandidateAction(Action::Names action, Neighbor* target, bool) const
{
    const SocialActionDataRow* row = Row(action);
    if (!row || !target)
        return false;
    if (!IsSocialActionValidWithBabyInArms(row))
        return false;
    SocialManagerHooks& hooks = GetSocialManagerHooks();
    // The action now running between the two is not offered again unless its row marks it as
    // repeatable.
    if (hooks.IsInConversationWith(mpOwner, target) && hooks.GetConversationAction(mpOwner, target) == action &&
        !row->Repeatable())
        return false;
    // The time is kept by the target, so the cool-down counts whoever did the social to them. With
    // 2 days, a social done 47 hours ago is still refused and one done 48 hours ago is allowed.
    if (const int days = row->CoolDownDays(); days > 0)
    {
        const PersonSocialManager* targets = GetPersonSocialManager(target);
        const int done = targets ? targets->GetWhenSocialDoneToMe(action) : 0;
        if (done > 0 && (Now() - done) / GameTime::SecondsInADay < days)
            return false;
    }
    if (const Relationship* relationship = RelationshipWith(target))
    {
        // Both ends of the range are allowed: with 20 to 50, a liking of 50 passes and 50.5 does
        // not. Without a relationship there is no liking to test, and the range is passed over.
        const float liking = relationship->GetLTR().GetLiking();
        if (liking < static_cast<float>(row->LowestLiking()) || liking > static_cast<float>(row->HighestLiking()))
            return false;
    }
    if (row->NotWhilePregnant() && (mpOwner->IsPregnant() || target->IsPregnant()))
        return false;
    if (row->Commodity() == Commodity::kFunny)
    {
        const Mood::MoodManager* mood = Mood::GetMoodManager(mpOwner);
        // Without a mood manager the state is taken as 0, which lets funny socials through.
        const int state = mood ? mood->GetMoodState() : 0;
        if (state == 1 || state == 2)
            return false;
    }
    return true;
}

int PersonSocialManager::IsActionAvailable(int action, Neighbor* target)
{
    cXObject* actor = Person();
    // An owner without a body counts as autonomous and so meets the stricter tests.
    const bool autonomous = actor ? GetSocialManagerHooks().IsAutonomous(actor) : true;
    const auto name = static_cast<Action::Names>(action);
    // The order matters: CanSocializeWith turns away a null target or owner before the other tests
    // run.
    return CanSocializeWith(target, autonomous) && TestActionData(name, target, nullptr, autonomous) &&
           TestCandidateAction(name, target, autonomous);
}

int PersonSocialManager::IsActionAccepted(int action, Neighbor* target)
{
    const SocialRule rule =
        SocialRuleManager::FindMostSuitableRule(mpOwner, target, static_cast<Action::Names>(action), nullptr);
    // No matching rule counts as a refusal.
    return rule.IsValid() && rule.IsSocialAccepted();
}

// ---------------------------------------------------------------- collectors

void PersonSocialManager::GetActionsFromActionList(Neighbor* target, PreCandidateSet& set,
                                                   const std::vector<int>& actions,
                                                   const std::shared_ptr<ActiveTopic>& topic, bool autonomous)
{
    for (int action : actions)
    {
        const auto name = static_cast<Action::Names>(action);
        // A number without an action row drops out here too, since TestActionData needs the row.
        // Each action kept takes the topic along, so that later steps know what it is about.
        if (TestActionData(name, target, topic, autonomous))
            InsertPreCandidate(set, SocialActionPreCandidate(name, topic));
    }
}

void PersonSocialManager::GetActionsFromTopicList(Neighbor* target, PreCandidateSet& set,
                                                  const std::shared_ptr<ActiveTopic>& topic, LTR::Names ltr,
                                                  bool topicIsActors, bool autonomous)
{
    const SocialManagerData* data = Data();
    // The topic is tested first, because its name is asked for in the same expression.
    const ATActionDataRow* row =
        data && topic ? data->GetATActionQuickData().GetATAction(GetSocialManagerHooks().GetTopicName(topic.get()), ltr)
                      : nullptr;
    if (!row)
        return;
    // Collected apart so that each action can be offered as a trait entry before it goes in as a
    // plain one.
    PreCandidateSet scratch;
    GetActionsFromActionList(target, scratch, ToVector(row->Actions(topicIsActors)), topic, autonomous);
    // For the menu an action with a fitting trait goes in once, marked with that trait; the others
    // go in plain. Autonomy has no use for headings and takes them all plain.
    for (const auto& [action, pre] : scratch)
        if (autonomous || !InsertTraitEncouragingOrRequiringSocial(pre, set))
            InsertPreCandidate(set, pre);
}

void PersonSocialManager::GetActiveTopicActions(Neighbor* target, PreCandidateSet& set, bool autonomous)
{
    SocialManagerHooks& hooks = GetSocialManagerHooks();
    TopicList topics;
    hooks.GetActiveTopics(mpOwner, target, topics);
    // Read once, as the state between the two is the same for every topic.
    const LTR::Names ltr = LTRWith(target);
    // A topic row has two lists; which one applies depends on whether the owner is the holder of
    // the topic.
    for (const std::shared_ptr<ActiveTopic>& topic : topics)
        GetActionsFromTopicList(target, set, topic, ltr, hooks.GetTopicHolder(topic.get()) == mpOwner->GetGUID(),
                                autonomous);
}

void PersonSocialManager::GetActionsFromSTCList(Neighbor* target, PreCandidateSet& set, STC::Names stc, LTR::Names ltr,
                                                bool useFirstList, bool autonomous)
{
    const SocialManagerData* data = Data();
    const STCActionDataRow* row = data ? data->GetSTCActionQuickData().GetSTCAction(stc, ltr) : nullptr;
    // A context without a row for this state simply adds nothing.
    if (row)
        GetActionsFromActionList(target, set, ToVector(row->Actions(useFirstList)), nullptr, autonomous);
}

void PersonSocialManager::GetSTCActionsForNotAutonomous(Neighbor* target, STC::Names first, STC::Names current,
                                                        bool actorSide, LTR::Names ltr, PreCandidateSet& set)
{
    RelationshipManager* relationships = GetSocialManagerHooks().GetRelationships();
    // Follows the ladder from the first context to its end. The step limit ends the walk if the
    // next links should lead round in a circle.
    STC::Names stc = first;
    for (int step = 0; stc != STC::kNone && step < kMaxLadderSteps; ++step)
    {
        PreCandidateSet scratch;
        // The second list is used in one case only: at the current context when it is not on the
        // owner's side. At every other step the first list is used.
        GetActionsFromSTCList(target, scratch, stc, ltr, !(stc == current && !actorSide), false);
        // The insert is tried at every step, so trait actions come in from the whole ladder, while
        // plain ones are added only at the current context.
        for (const auto& [action, pre] : scratch)
            if (!InsertTraitEncouragingOrRequiringSocial(pre, set) && stc == current)
                InsertPreCandidate(set, pre);
        stc = relationships ? relationships->GetShortTermContextQuickData().GetNextSTC(stc) : STC::kNone;
    }
}

void PersonSocialManager::GetSTCActionsForAutonomous(Neighbor* target, STC::Names stc, LTR::Names ltr,
                                                     PreCandidateSet& set)
{
    RelationshipManager* relationships = GetSocialManagerHooks().GetRelationships();
    // Walks backwards and adds the first list of each step passed. Starting at kNone adds nothing,
    // which is the case when no context comes before the current one.
    for (int step = 0; stc != STC::kNone && step < kMaxLadderSteps; ++step)
    {
        GetActionsFromSTCList(target, set, stc, ltr, true, true);
        stc = relationships ? relationships->GetShortTermContextQuickData().GetPreviousSTC(stc) : STC::kNone;
    }
}

void PersonSocialManager::GetSTCActions(Neighbor* target, PreCandidateSet& set, bool autonomous)
{
    const SocialManagerData* data = Data();
    RelationshipManager* relationships = GetSocialManagerHooks().GetRelationships();
    if (!data || !relationships)
        return;
    const ShortTermContextQuickData& ladder = relationships->GetShortTermContextQuickData();
    Relationship* relationship = RelationshipWith(target);
    const LTR::Names ltr = relationship ? relationship->GetLTR().GetState() : LTR::kStranger;
    // 0 without a relationship, so that every commodity is then handled as not current.
    const int currentCommodity = relationship ? relationship->GetSTC().GetCurrentCommodity() : 0;
    const CommodityDefQuickData& commodities = data->GetCommodityDefQuickData();
    for (auto it = commodities.CommodityDefDataMapBegin(); it != commodities.CommodityDefDataMapEnd(); ++it)
    {
        const auto commodity = static_cast<Commodity::Names>(it->first);
        // No context is looked up for the neutral commodity.
        if (commodity == Commodity::kNeutral)
            continue;
        const STC::Names weakest = ladder.GetSTCForCommodity(commodity, ShortTermContextQuickData::kfMinValue);
        const bool current = commodity == currentCommodity;
        if (!IsCommodityAvailable(commodity, target))
            continue;
        bool actorSide = false;
        // The current commodity uses the context the two are really in; the others start from the
        // weakest context of their own ladder, with actorSide left false.
        const STC::Names used = current ? GetCurrentSTC(target, relationship, actorSide) : weakest;
        PreCandidateSet scratch;
        // The menu walks the whole ladder. Autonomy takes the steps before the current context for
        // the current commodity, and only the second list of the weakest context for the others.
        if (!autonomous)
            GetSTCActionsForNotAutonomous(target, weakest, used, actorSide, ltr, scratch);
        else if (current)
            GetSTCActionsForAutonomous(target, ladder.GetPreviousSTC(used), ltr, scratch);
        else
            GetActionsFromSTCList(target, scratch, used, ltr, false, true);
        for (const auto& [action, pre] : scratch)
        {
            // Actions marked as on request show up only while their commodity is the current one.
            // With any other commodity they are held back, as is an action without a row.
            const SocialActionDataRow* row = Row(action);
            if (current || (row && !row->ContextOnRequest()))
                InsertPreCandidate(set, pre);
        }
    }
}

bool PersonSocialManager::IsTraitEncouragingOrRequiringSocial(Action::Names action, bool& required,
                                                              unsigned int& trait) const
{
    required = false;
    trait = 0;
    const SocialActionDataRow* row = Row(action);
    if (!row || !mpOwner)
        return false;
    std::vector<int> traits;
    mpOwner->GetTraits(traits);
    const VECTOR<unsigned int> requiring = row->RequiredTraits();
    const VECTOR<unsigned int> encouraging = row->EncouragingTraits();
    // A requiring trait wins at once; an encouraging one is only remembered, and the first of
    // those stays. If the owner holds an encouraging trait and after it a requiring one, the
    // answer is the second with required set.
    for (int held : traits)
    {
        const auto kind = static_cast<unsigned int>(held);
        if (HasIn(requiring, kind))
        {
            trait = kind;
            required = true;
            return true;
        }
        if (trait == 0 && HasIn(encouraging, kind))
            trait = kind;
    }
    return trait != 0;
}

bool PersonSocialManager::InsertTraitEncouragingOrRequiringSocial(SocialActionPreCandidate pre,
                                                                  PreCandidateSet& set) const
{
    // The entry is taken by value, as the trait is written into this copy and the caller's stays
    // plain. A false answer leaves the set untouched and lets the caller decide about a plain
    // insert.
    bool required = false;
    unsigned int trait = 0;
    if (!IsTraitEncouragingOrRequiringSocial(pre.GetAction(), required, trait))
    {
        // When none of the owner's traits fits, the trait tied to the topic is used instead, and
        // never as a required one.
        const unsigned int topicTrait =
            pre.GetTopic() ? GetSocialManagerHooks().GetTopicTrait(pre.GetTopic().get()) : 0;
        if (!IsTrait(static_cast<CommodityKind>(topicTrait)))
            return false;
        trait = topicTrait;
        required = false;
    }
    pre.SetTrait(trait, required);
    // The set holds one entry for each action. A later one replaces it only with a higher
    // priority, so an equal one keeps the entry that came first.
    const auto found = set.find(static_cast<int>(pre.GetAction()));
    if (found == set.end())
        set.emplace(static_cast<int>(pre.GetAction()), pre);
    else if (pre.HasHigherPriorityThan(found->second))
        found->second = pre;
    return true;
}

// ---------------------------------------------------------------- entries

void PersonSocialManager::AddActionsForPieMenu(Neighbor* target, const PreCandidateSet& set, CandidateList& out,
                                               const BString2& label, unsigned char& count, unsigned int icon)
{
    const BString2 more = Data() ? Data()->GetCaption(SocialManagerData::kMoreCaption) : BString2();
    for (const auto& [action, pre] : set)
    {
        // The count belongs to the caller and runs on between calls, so several groups under one
        // heading share the same limit.
        if (count >= kEntriesPerHeading)
            break;
        // Tested before anything is counted, so a refused action takes up no place under the
        // heading.
        if (!TestCandidateAction(pre.GetAction(), target, false))
            continue;
        SocialActionCandidate candidate(pre);
        const SocialActionDataRow* row = Row(action);
        // An action marked as top level drops the heading but still uses up a place in the count.
        BString2 path = row && row->TopLevel() ? BString2() : label;
        // Full levels push later entries deeper. If a level held 6, the first six entries would
        // sit under the heading itself, the next six one level down and the six after them two
        // levels down.
        for (int level = 0; level < count / kEntriesPerLevel; ++level)
            path = Join(path, more);
        candidate.SetPath(path);
        // The icon of the heading goes before the trait of the single entry; the commodity
        // headings pass 0 and so leave it to the trait.
        if (icon != 0)
            candidate.SetIcon(icon);
        else if (IsTrait(static_cast<CommodityKind>(pre.GetTrait())))
            candidate.SetIcon(TraitManager::GetTraitIconSmall(pre.GetTrait()));
        out.push_back(candidate);
        ++count;
    }
}

void PersonSocialManager::AddCommodityActionsForPieMenu(Neighbor* target, const PreCandidateSet& set,
                                                        CandidateList& out)
{
    const SocialManagerData* data = Data();
    if (!data)
        return;
    std::map<int, PreCandidateSet> groups;
    BuildCommodityActionMap(set, groups);
    // The counts belong to one menu. Left over from the last one, they would push new entries down
    // or shut them out.
    ClearCommodityActionMenuCount();
    const CommodityDefQuickData& commodities = data->GetCommodityDefQuickData();
    Relationship* relationship = RelationshipWith(target);
    for (int commodity = Commodity::kFirst; commodity <= Commodity::kLast; ++commodity)
    {
        const auto name = static_cast<Commodity::Names>(commodity);
        const CommodityDefDataRow* row = commodities.GetSocialCommodityDef(name);
        if (!row)
            continue;
        // Steamed actions are left out while the context between the two is positive.
        if (name == Commodity::kSteamed && (relationship ? relationship->GetSTC().IsPositive() : false))
            continue;
        if (name == Commodity::kAmorous && !mpOwner->CanHaveRomanceWith(target))
            continue;
        const auto group = groups.find(commodity);
        if (!row->IsShown() || group == groups.end() || group->second.empty())
            continue;
        // Neutral actions go under the friendly heading and steamed ones under the insulting
        // heading. Each pair shares caption, count and limit, and the slots of neutral and steamed
        // are never raised here.
        int heading = commodity;
        if (name == Commodity::kNeutral)
            heading = Commodity::kFriendly;
        else if (name == Commodity::kSteamed)
            heading = Commodity::kInsulting;
        const CommodityDefDataRow* headingRow =
            commodities.GetSocialCommodityDef(static_cast<Commodity::Names>(heading));
        // The caption comes from the heading's row and not from the commodity's own, which was
        // only needed to see whether it is shown.
        const BString2 label(GetLocStringOfKey(headingRow ? headingRow->NameKey() : nullptr, false));
        AddActionsForPieMenu(target, group->second, out, label, mCommodityMenuCount[heading - 1], 0);
    }
}

void PersonSocialManager::AddTraitActionsForPieMenu(Neighbor* target, const PreCandidateSet& set, CandidateList& out,
                                                    const BString2& specialLabel)
{
    std::map<unsigned int, PreCandidateSet> groups;
    BuildTraitActionMap(set, groups);
    if (groups.empty())
        return;
    std::vector<int> traits;
    mpOwner->GetTraits(traits);
    // Headings appear in the order in which the owner holds the traits. A group whose trait the
    // owner does not hold gives no entries.
    for (int held : traits)
    {
        const auto trait = static_cast<unsigned int>(held);
        const auto group = groups.find(trait);
        if (group == groups.end())
            continue;
        const BString2 heading = Join(specialLabel, BString2(TraitManager::GetTraitName(trait)));
        // Each trait has its own heading, so each starts counting from 0, unlike the shared counts
        // of the commodities.
        unsigned char count = 0;
        AddActionsForPieMenu(target, group->second, out, heading, count, TraitManager::GetTraitIconSmall(trait));
    }
}

void PersonSocialManager::AddGoodbyeActionsForPieMenu(Neighbor* target, CandidateList& out)
{
    // No goodbye is offered to a target who is a guest in the owner's home.
    if (target->IsVisitingAtTargetHome(mpOwner))
        return;
    // Otherwise there must be something to leave: a conversation between the two, or the owner's
    // own visit at the target's home.
    if (!GetSocialManagerHooks().IsInConversationWith(mpOwner, target) && !mpOwner->IsVisitingAtTargetHome(target))
        return;
    int action = kGoodbye;
    if (const Relationship* relationship = RelationshipWith(target))
    {
        const int commodity = relationship->GetSTC().GetCurrentCommodity();
        const SocialLTRData* row = relationship->GetCurrentLTRData();
        // The first fitting case wins: an insulting or steamed mood goes before a couple's
        // romantic goodbye, and that before the one for friends. Friends in the middle of a
        // quarrel so get the insulted form. With no case the plain one stays.
        if (commodity == Commodity::kInsulting || commodity == Commodity::kSteamed)
            action = kGoodbyeInsulted;
        else if (relationship->GetSTC().IsRomantic() &&
                 relationship->GetLTR().HasInteractionFlag(LongTermRelationship::kFlagCouple))
            action = kGoodbyeRomantic;
        else if (row && row->IsFriends())
            action = kGoodbyeFriends;
    }
    const auto name = static_cast<Action::Names>(action);
    // No path is set, so the goodbye stands at the top of the menu.
    if (TestActionData(name, target, nullptr, false) && TestCandidateAction(name, target, false))
        out.emplace_back(SocialActionPreCandidate(name, nullptr));
}

void PersonSocialManager::AddVisitorActionsForPieMenu(Neighbor* target, CandidateList& out)
{
    const BString2 visiting = Data() ? Data()->GetCaption(SocialManagerData::kVisitingCaption) : BString2();
    for (Action::Names action : kVisitorActions)
        if (TestActionData(action, target, nullptr, false) && TestCandidateAction(action, target, false))
        {
            SocialActionCandidate candidate(SocialActionPreCandidate(action, nullptr));
            candidate.SetPath(visiting);
            out.push_back(candidate);
        }
}

void PersonSocialManager::AddOpportunityActionsForPieMenu(Neighbor* target, CandidateList& out)
{
    SocialManagerHooks& hooks = GetSocialManagerHooks();
    const BString2 more = Data() ? Data()->GetCaption(SocialManagerData::kMoreCaption) : BString2();
    BString2 path = Data() ? Data()->GetCaption(SocialManagerData::kOpportunityCaption) : BString2();
    // One count is for the whole heading and stops the list; the other is for the present level
    // and starts again with each new one.
    int made = 0;
    int level = 0;
    const auto ask = static_cast<Action::Names>(kAskForOpportunity);
    if (TestActionData(ask, target, nullptr, false) && TestCandidateAction(ask, target, false))
        if (const unsigned int request = hooks.GetOpportunityRequest(target, mpOwner))
        {
            SocialActionCandidate candidate(SocialActionPreCandidate(ask, nullptr));
            candidate.SetPath(path);
            candidate.SetExtra(request);
            out.push_back(candidate);
            ++made;
            ++level;
        }
    std::vector<SocialManagerHooks::OpportunitySocial> socials;
    hooks.GetOpportunitySocials(mpOwner, target, socials);
    for (const SocialManagerHooks::OpportunitySocial& social : socials)
    {
        if (made >= kEntriesPerHeading)
            break;
        // The opportunities share two actions between them, so the tests answer alike for all of
        // one kind; what tells the entries apart is their name and extra value.
        const auto action =
            static_cast<Action::Names>(social.completesWithSocial ? kOpportunityCompletion : kOpportunitySocial);
        if (!TestActionData(action, target, nullptr, false) || !TestCandidateAction(action, target, false))
            continue;
        if (level > kEntriesPerLevel)
        {
            // The path is kept from round to round, so each further level adds one more step to
            // the path that is already there.
            path = Join(path, more);
            level = 0;
        }
        SocialActionCandidate candidate(SocialActionPreCandidate(action, nullptr));
        candidate.SetPath(path);
        // The length is given along with the text, so the name does not depend on a closing zero.
        candidate.SetName(BString2(social.name.data(), static_cast<std::uint32_t>(social.name.size())));
        candidate.SetExtra(social.opportunity);
        out.push_back(candidate);
        ++made;
        ++level;
    }
}

// ---------------------------------------------------------------- menus

void PersonSocialManager::TryTopLevel(Neighbor* target, Action::Names action, const std::shared_ptr<ActiveTopic>& topic,
                                      CandidateList& out)
{
    // Only the tests of the present state run here. The fixed opening and greeting lists come
    // without having gone through TestActionData; actions from a collected set already have. With
    // no path set, the entry stands at the top of the menu.
    if (TestCandidateAction(action, target, false))
        out.emplace_back(SocialActionPreCandidate(action, topic));
}

void PersonSocialManager::GetServiceInteractionsForPieMenu(Neighbor* target, CandidateList& out)
{
    PreCandidateSet set;
    // For service people only the topics count; the contexts are not asked, and the empty label
    // puts the entries straight into the menu.
    GetActiveTopicActions(target, set, false);
    unsigned char count = 0;
    AddActionsForPieMenu(target, set, out, BString2(), count, 0);
}

void PersonSocialManager::GetNewConversationActionsForPieMenu(Neighbor* target, CandidateList& out)
{
    for (Action::Names action : kOpeningActions)
        TryTopLevel(target, action, nullptr, out);
    PreCandidateSet set;
    GetActiveTopicActions(target, set, false);
    const SocialManagerData* data = Data();
    for (const auto& [action, pre] : set)
    {
        // The topic's own row decides whether its actions are open to strangers, so both the data
        // and a topic are needed. A plain action without a topic is never offered here.
        const ActiveTopicDataRow* row = data && pre.GetTopic()
                                            ? data->GetActiveTopicQuickData().GetActiveTopicData(
                                                  GetSocialManagerHooks().GetTopicName(pre.GetTopic().get()))
                                            : nullptr;
        // The topic only served to choose the action; the entry itself is made without one.
        if (row && row->OfferedToStrangers())
            TryTopLevel(target, pre.GetAction(), nullptr, out);
    }
}

void PersonSocialManager::GetCharismaSpecificGreetsForPieMenu(Neighbor* target, CandidateList& out)
{
    const Skills::SkillManager* skills = Skills::GetSkillManager(mpOwner);
    // Without a skill manager the level is 0 and no such greeting is offered.
    const int level = skills ? skills->GetCurrentLevel(kCharismaSkill) : 0;
    if (level < 1)
        return;
    SocialManagerHooks& hooks = GetSocialManagerHooks();
    // Each level has its own topic: level 1 gives 210, level 3 gives 212. Level 0 has to be turned
    // away above, as it would name the base number itself.
    std::shared_ptr<ActiveTopic> topic =
        hooks.MakeTopic(static_cast<ActiveTopics::Names>(kCharismaTopicBase + level), mpOwner);
    if (!topic || !hooks.TopicPassesTest(topic.get(), mpOwner))
        return;
    const SocialManagerData* data = Data();
    const ATActionDataRow* row =
        data ? data->GetATActionQuickData().GetATAction(hooks.GetTopicName(topic.get()), LTRWith(target)) : nullptr;
    if (!row)
        return;
    PreCandidateSet set;
    // The topic was made for the owner, so the first of the row's two lists is taken without
    // asking who holds it.
    GetActionsFromActionList(target, set, ToVector(row->FirstActions()), topic, false);
    for (const auto& [action, pre] : set)
        TryTopLevel(target, pre.GetAction(), topic, out);
}

void PersonSocialManager::GetGreetingActionsForPieMenu(Neighbor* target, CandidateList& out)
{
    for (Action::Names action : kGreetingActions)
        TryTopLevel(target, action, nullptr, out);
    GetCharismaSpecificGreetsForPieMenu(target, out);
}

void PersonSocialManager::GetRegularActionsForPieMenu(Neighbor* target, CandidateList& out)
{
    if (target == mpOwner)
        return;
    // One set serves twice, grouped by commodity and later by trait, and so has to be complete
    // before the first entries are made.
    PreCandidateSet set;
    GetActiveTopicActions(target, set, false);
    GetSTCActions(target, set, false);
    // The calls add to the end of the list, so their order is the order of the entries: visiting,
    // goodbye, commodities, opportunities and traits.
    AddVisitorActionsForPieMenu(target, out);
    AddGoodbyeActionsForPieMenu(target, out);
    AddCommodityActionsForPieMenu(target, set, out);
    AddOpportunityActionsForPieMenu(target, out);
    AddTraitActionsForPieMenu(target, set, out,
                              Data() ? Data()->GetCaption(SocialManagerData::kSpecialCaption) : BString2());
}

void PersonSocialManager::GetAllInteractionsForPieMenu(Neighbor* target, CandidateList& out)
{
    // Also turns away a null target, which the lines below rely on.
    if (!CanSocializeWith(target, false))
        return;
    if (target->IsActiveServiceNPC())
    {
        GetServiceInteractionsForPieMenu(target, out);
        return;
    }
    Relationship* relationship = RelationshipWith(target);
    if (!relationship || relationship->GetLTR().GetState() == LTR::kStranger)
    {
        GetNewConversationActionsForPieMenu(target, out);
        return;
    }
    // Whole hours, cut off: after 24 hours and 59 minutes this is 24 and the regular menu still
    // opens; from 25 on, people of different homes have to greet again.
    const int hours = (Now() - relationship->GetLastSTCChangeTime()) / GameTime::SecondsInAnHour;
    if (!mpOwner->LivesInSameHome(target) && hours > 24)
    {
        const SocialLTRData* row = relationship->GetCurrentLTRData();
        // A missing row counts as kind 0 and opens the same menu as for strangers.
        const int kind = row ? row->MenuKind() : 0;
        if (kind == 0 || kind == 1)
            GetNewConversationActionsForPieMenu(target, out);
        else
            GetGreetingActionsForPieMenu(target, out);
        return;
    }
    GetRegularActionsForPieMenu(target, out);
}

bool PersonSocialManager::ShouldDisplayUnavailability(const Neighbor* target) const
{
    cXObject* other = target ? target->GetPerson() : nullptr;
    // Without a visible body, or while the target burns, no notice is given at all.
    if (!other || !GetSocialManagerHooks().IsBodyVisible(other) || other->IsBurning())
        return false;
    if (Person() && GetSocialManagerHooks().GetLocomotionState(Person()) == 2)
        return false;
    return target->GetServiceNPCType() != 3;
}

bool PersonSocialManager::MakeOrvikActionString(const SocialActionCandidate& candidate, const Neighbor* target)
{
    const BString2 label = candidate.GetNameText(target);
    // An entry without a label makes no string, and the false answer lets GenerateActionMenus tell
    // that nothing was made.
    if (label.length() == 0)
        return false;
    const BString2 text = Join(candidate.GetPath(), label);
    short params[4] = {};
    candidate.SetupActionParam(params);
    // The answer below tells only that there was a label; without a live owner no string is made,
    // yet it is still true.
    if (cXObject* actor = Person())
        actor->MakeNewActionString(text, params, nullptr, 1, candidate.GetIcon(), candidate.GetIcon() == 0);
    return true;
}

int PersonSocialManager::GenerateActionMenus(Neighbor* target)
{
    // Answered as done, so that no notice of unavailability is made either.
    if (!cXObject::IsAllowedToMakeActionString())
        return 1;
    CandidateList candidates;
    GetAllInteractionsForPieMenu(target, candidates);
    bool made = false;
    // The call stands before the flag on purpose: the other way round, the first success would cut
    // the expression short and the remaining entries would never be made.
    for (const SocialActionCandidate& candidate : candidates)
        made = MakeOrvikActionString(candidate, target) || made;
    if (made)
        return 1;
    // 0 is returned only when nothing was made and no notice is due.
    if (!ShouldDisplayUnavailability(target))
        return 0;
    // The notice is an entry with a name alone, and so goes straight into the menu.
    SocialActionCandidate unavailable;
    unavailable.SetName(BString2(GetLocStringOfKey(kCannotTalkNowKey, false)));
    MakeOrvikActionString(unavailable, target);
    return 1;
}

// ---------------------------------------------------------------- autonomy

bool PersonSocialManager::GetHighestDesireWithCommodity(unsigned int trait, float& best) const
{
    // The trait number is also used as the commodity kind whose shortfall is read. The result
    // comes back in best, which only ever rises, so several calls leave the largest value and not
    // a sum.
    if (mpOwner->HasTrait(static_cast<int>(trait)))
        if (const CommodityManager* commodities = GetCommodityManager(mpOwner))
            best = std::max(best, commodities->GetAmountMissingForMax(static_cast<CommodityKind>(trait)));
    return false;
}

float PersonSocialManager::GetSocialLTRMultiplier(Neighbor* target) const
{
    // Stays 0 without a relationship or without a row for its state, so a stranger draws nobody
    // unless a rule below raises it.
    float m = 0.0f;
    const Relationship* relationship = RelationshipWith(target);
    if (relationship)
        if (const SocialLTRData* row = relationship->GetCurrentLTRData())
            m = row->SocialMultiplier();
    if (!target)
        return m;
    // This sets the value and does not just raise it: a row of 2.0 comes down to 1.0 for people of
    // one home. The rules after it can only raise it again.
    if (mpOwner->LivesInSameHome(target))
        m = 1.0f;
    if (mpOwner->HasTrait(kTraitFlirt))
        m = std::max(m, 1.0f);
    if (mpOwner->GetServiceNPCType() == 5 && target->IsTeenOrBelow())
        m = std::max(m, 1.5f);
    if ((mpOwner->IsChildOrBelow() && target->IsChildOrBelow()) || (mpOwner->IsTeen() && target->IsTeen()) ||
        (mpOwner->IsElder() && target->IsElder()))
        m = std::max(m, 1.5f);
    // Has to come last, because it cancels whatever the rules above have raised: a loner toward a
    // disliked peer goes from 1.5 to 0. Without a relationship it does not apply.
    if (mpOwner->HasTrait(kTraitLoner) && relationship && relationship->GetLTR().GetState() <= LTR::kDisliked)
        m = 0.0f;
    return m;
}

float PersonSocialManager::CalculateDesireToSocializeWith(Neighbor* target) const
{
    const CommodityManager* commodities = GetCommodityManager(mpOwner);
    const float missing = commodities ? commodities->GetAmountMissingForMax(kMotiveSocial) : 0.0f;
    const float m = GetSocialLTRMultiplier(target);
    float traitDesire = 0.0f;
    if (target)
    {
        if (mpOwner->IsPreferedGender(target->IsMale()))
            GetHighestDesireWithCommodity(0x1100000C, traitDesire);
        if (target->IsChildOrBelow() && mpOwner->IsBloodRelated(target))
            GetHighestDesireWithCommodity(kTraitFamilyOriented, traitDesire);
        for (unsigned int trait : {0x11000022u, 0x11000009u, 0x11000004u, 0x11000011u})
            GetHighestDesireWithCommodity(trait, traitDesire);
    }
    // With 40 missing, a multiplier of 1.5, a trait desire of 20 and a short-term desire of 5,
    // this gives 5 + (20 + 60) = 85. Without a target all the parts are 0.
    return GetShortTermDesireToSocializeWith(target) + (traitDesire + missing * m);
}

void PersonSocialManager::AddShortTermDesireToSocializeWith(const Neighbor* target, float amount)
{
    if (target)
        mShortTermDesireByTav[target->GetGUID()] += amount;
}

void PersonSocialManager::RemoveShortTermDesireToSocializeWith(const Neighbor* target)
{
    if (target)
        mShortTermDesireByTav.erase(target->GetGUID());
}

float PersonSocialManager::GetShortTermDesireToSocializeWith(const Neighbor* target) const
{
    // A null target is turned into the end of the map, so one test covers both it and a person
    // without an entry.
    const auto found = target ? mShortTermDesireByTav.find(target->GetGUID()) : mShortTermDesireByTav.end();
    return found == mShortTermDesireByTav.end() ? 0.0f : found->second;
}

Commodity::Names PersonSocialManager::GetDesiredSocialCommodity(Neighbor* target) const
{
    RelationshipManager* relationships = GetSocialManagerHooks().GetRelationships();
    const STC::Names stc = relationships ? relationships->GetCurrentSTC(mpOwner, target) : STC::kNone;
    // A romantic context decides by itself, before the wishes of the long-term state are looked
    // at.
    if (stc == STC::kSeductive || stc == STC::kHot)
        return Commodity::kAmorous;
    int a = 0;
    if (const Relationship* relationship = RelationshipWith(target))
        if (const SocialLTRData* row = relationship->GetCurrentLTRData())
        {
            a = row->DesiredCommodity1();
            // A first wish beyond the last commodity counts as none.
            if (a == 0 || a > Commodity::kLast)
                a = 0;
            const int b = row->DesiredCommodity2();
            // The second wish, if valid, is taken outright when there is no first one, and
            // otherwise on a coin flip. The coin is tossed only when there are two to choose from,
            // so repeated calls may then differ.
            if (b >= Commodity::kFirst && b <= Commodity::kLast && (a == 0 || RandomUtil::CoinFlip()))
                a = b;
        }
    // Friendly is the answer when neither wish can be used or there is no relationship yet.
    return a != 0 ? static_cast<Commodity::Names>(a) : Commodity::kFriendly;
}

bool PersonSocialManager::GetAllInteractionsForAutonomy(Neighbor* target, CandidateList& out)
{
    if (!CanSocializeWith(target, true))
        return false;
    PreCandidateSet set;
    GetActiveTopicActions(target, set, true);
    if (!target->IsActiveServiceNPC())
        GetSTCActions(target, set, true);
    // The entries keep their topic, which the scoring needs to find the matching rule.
    for (const auto& [action, pre] : set)
        if (TestCandidateAction(pre.GetAction(), target, false))
            out.emplace_back(pre);
    return !out.empty();
}

bool PersonSocialManager::GetHighestScoringInteractionForAutonomy(Neighbor* target, SocialActionCandidate& out)
{
    CandidateList candidates;
    // The answer is not needed, since an empty list is dealt with at the end.
    GetAllInteractionsForAutonomy(target, candidates);
    const Relationship* relationship = RelationshipWith(target);
    const bool sameHome = mpOwner->LivesInSameHome(target);
    const bool blood = mpOwner->IsBloodRelated(target);
    const bool spouses = relationship && relationship->GetLTR().GetState() == LTR::kSpouse;
    const SocialManagerData* data = Data();
    CandidateList ordered;
    for (SocialActionCandidate& candidate : candidates)
    {
        // A hopeless romantic keeps 1.0 for every candidate, so nothing is ranked and the first
        // five gathered are the ones drawn from.
        float score = 1.0f;
        if (!mpOwner->HasTrait(kTraitHopelessRomantic))
        {
            // Asked anew for each candidate, so with two wishes open the coin flip may measure two
            // candidates against different ones.
            const Commodity::Names desired = GetDesiredSocialCommodity(target);
            const SocialRule rule =
                SocialRuleManager::FindMostSuitableRule(mpOwner, target, candidate.GetAction(), candidate.GetTopic());
            const auto intended = static_cast<Commodity::Names>(rule.GetIntendedCommodity());
            // The wish picks the row and the commodity the rule intends picks the column; without
            // social data every candidate scores 0.
            score = data ? data->GetCommodityTabQuickData().GetSocialScoreFromCommodityTab(desired, intended) : 0.0f;
            // Tripling works both ways: a score of 10 becomes 30, and one of -10 falls to -30 and
            // further back in the list.
            if (mpOwner->HasTrait(kTraitFamilyOriented) && (sameHome || blood || spouses))
                score *= 3.0f;
        }
        candidate.SetScore(score);
        // Inserting before the first lower score keeps the best in front and leaves equal scores
        // in the order they came: 5, 8, 5 becomes 8 and then the two fives.
        const auto at = std::find_if(ordered.begin(), ordered.end(),
                                     [score](const SocialActionCandidate& c) { return c.GetScore() < score; });
        ordered.insert(at, candidate);
    }
    if (!ordered.empty())
    {
        // The pick is random among the five best, or among all when there are fewer, so the
        // highest score does not win every time.
        const int n = std::min<int>(static_cast<int>(ordered.size()), 5);
        out = ordered[static_cast<std::size_t>(RandomUtil::GetInt(0, n - 1))];
    }
    // With no candidate the caller's entry is left as it was, so it should come in with no action
    // for this answer to mean that nothing was found.
    return out.GetAction() != Action::kNone;
}

bool PersonSocialManager::AllowSocialAttemptWithPlayer() const
{
    SocialManagerHooks& hooks = GetSocialManagerHooks();
    Neighbor* selected = hooks.GetSelectedTav();
    cXObject* selectedPerson = selected ? selected->GetPerson() : nullptr;
    cXObject* own = Person();
    if (!selectedPerson || !own)
        return false;
    if (hooks.GetRoom(own) != hooks.GetRoom(selectedPerson))
        return false;
    // The interval is shared by everyone: after one person's attempt nobody else may approach the
    // player until it has passed.
    if (Now() - smWhenSomeoneAttemptedSocialWithPlayer.GetSeconds() < kApproachInterval)
        return false;
    // A distance of exactly 10.0 is still near enough.
    if (own->CalcShortDistance(selectedPerson) > 10.0f)
        return false;
    // Someone who knows the player must like them, and a liking of 0 is not enough. Shyness counts
    // only when there is no relationship yet.
    if (const Relationship* relationship = RelationshipWith(selected))
        return !relationship->GetLTR().AreEnemies() && relationship->GetLTR().GetLiking() > 0.0f;
    return !mpOwner->HasTrait(kTraitShy);
}

void PersonSocialManager::UpdateSocialAttemptWithPlayer()
{
    // Called for the person who makes the attempt. Time and person have to be set together,
    // because CanSocializeWith reads them as a pair to leave this person alone for a while.
    smWhenSomeoneAttemptedSocialWithPlayer = GameTime(Now());
    smGuidOfTavAttemptedSocialWithPlayer = mpOwner ? mpOwner->GetGUID() : 0;
}

} // namespace Simulation::Socializing
