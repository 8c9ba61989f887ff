/*
 * Runs a social exchange between two persons, from the choice of a rule to its effects, and keeps
 * the list of open conversations. A session first picks a rule for the action and topic; the step
 * before the interaction then changes the relationship, the social motive and jealousy, and the
 * step after it settles moodlets, topics, flags, skill, wishes and feedback. Ending a session
 * drops the rule but keeps the pair, while terminating also detaches both from their social
 * managers. The manager class owns the conversations. Rules are not saved, so a loaded
 * conversation needs its fix-up before it is used.
 */
#include "simulation/social/conversation/Conversation.h"

#include "simulation/base/common/CommodityKind.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/IsoHelpers.h"
#include "simulation/person/mood/MoodManager.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/social/data/SocialManagerData.h"
#include "simulation/social/manager/PersonSocialManager.h"
#include "simulation/social/manager/SocialManagerHooks.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/NeighborhoodServices.h"

#include "engine/resource/EResourceManager.h"

#include <algorithm>
#include <cctype>

namespace Simulation::Socializing
{

namespace
{

// Moodlets the outcome of a social gives or takes.
constexpr unsigned int kMoodletBetrayed = 17;
constexpr unsigned int kMoodletBored = 18;
constexpr unsigned int kMoodletComforted = 31;
constexpr unsigned int kMoodletCreepedOut = 36;
constexpr unsigned int kMoodletEnemy = 53;
constexpr unsigned int kMoodletFirstRomance = 73;
constexpr unsigned int kMoodletHilarious = 89;
constexpr unsigned int kMoodletJustMarried = 107;
constexpr unsigned int kMoodletMyLove = 123;
constexpr unsigned int kMoodletNewlyEngaged = 129;
constexpr unsigned int kMoodletOffended = 134;
constexpr unsigned int kMoodletSteamed = 194;
constexpr unsigned int kSocialOrigin = 138;
constexpr unsigned int kComfortOrigin = 76;

constexpr int kTraitCharismaticTopic = 0x11000027;
constexpr int kTraitGoodSenseOfHumor = 0x11000011;
constexpr int kTraitMeanSpirited = 0x11000004;
constexpr int kTraitGoodComforter = 0x1100000F;
constexpr int kTraitHotHeaded = 0x11000009;
constexpr int kCharismaSkill = 1;
constexpr int kTopicFunny = 63;

// State, two GUIDs, action, topic flag, two lists' counts, loop bytes, time.
constexpr int kMinConversationBytes = 1 + 4 + 4 + 2 + 1 + 4 + 1 + 1 + 4;

int Now()
{
    return GameTime::Now().GetSeconds();
}

PersonSocialManager* ManagerOf(const Neighbor* tav)
{
    return GetPersonSocialManager(tav);
}

// The steps before an interaction pass false for create and do nothing without a relationship;
// UpdateAfterInteraction passes true.
Relationship* RelationshipOf(Neighbor* a, Neighbor* b, bool create)
{
    RelationshipManager* relationships = GetSocialManagerHooks().GetRelationships();
    return relationships && a && b ? relationships->GetRelationship(a, b, create) : nullptr;
}

const SocialManagerData* Data()
{
    return GetSocialManagerHooks().GetData();
}

const SocialActionDataRow* ActionRow(int action)
{
    const SocialManagerData* data = Data();
    return data ? data->GetActionQuickData().GetSocialAction(static_cast<Action::Names>(action)) : nullptr;
}

// Without loaded data no commodity counts as positive.
bool IsPositiveCommodity(int commodity)
{
    const SocialManagerData* data = Data();
    return data && data->GetCommodityDefQuickData().IsCommodityPositive(static_cast<Commodity::Names>(commodity));
}

Moodlets::MoodletManager* MoodletsOf(const Neighbor* tav)
{
    return tav ? Moodlets::GetMoodletManager(tav) : nullptr;
}

bool HasMoodlet(const Neighbor* tav, unsigned int moodlet)
{
    const Moodlets::MoodletManager* moodlets = MoodletsOf(tav);
    return moodlets && moodlets->HasElement(moodlet);
}

void AddMoodlet(const Neighbor* tav, unsigned int moodlet, unsigned int origin)
{
    if (Moodlets::MoodletManager* moodlets = MoodletsOf(tav))
        moodlets->AddElement(moodlet, origin);
}

void RemoveMoodlet(const Neighbor* tav, unsigned int moodlet)
{
    if (Moodlets::MoodletManager* moodlets = MoodletsOf(tav))
        moodlets->RemoveElement(moodlet);
}

// A moodlet of the person names the other as its source.
bool MoodletNamesSource(const Neighbor* tav, unsigned int moodlet, const Neighbor* source)
{
    const Moodlets::MoodletManager* moodlets = MoodletsOf(tav);
    if (!moodlets || !source)
        return false;
    // Sources are kept per moodlet and hold GUIDs, not record pointers. A moodlet may have no
    // entry, or an entry with a null list, and both mean that nobody is named.
    const auto found = moodlets->GetSources().find(moodlet);
    return found != moodlets->GetSources().end() && found->second &&
           found->second->Contains(static_cast<unsigned int>(source->GetGUID()), false);
}

// Applies a relative change by reading the motive and writing back the sum. A person without a
// commodity manager or without the social motive is left alone.
void ChangeSocialMotive(Neighbor* tav, float delta)
{
    CommodityManager* commodities = tav ? GetCommodityManager(tav) : nullptr;
    if (commodities && commodities->HasCommodity(kMotiveSocial))
        commodities->UpdateCommodity(kMotiveSocial, commodities->GetCommodity(kMotiveSocial) + delta, false);
}

// A person without a skill manager counts as level 0, which also keeps UpdateAfterInteraction from
// awarding charisma points.
int SkillLevel(const Neighbor* tav, int skill)
{
    const Skills::SkillManager* skills = tav ? Skills::GetSkillManager(tav) : nullptr;
    return skills ? skills->GetCurrentLevel(skill) : 0;
}

void NotifyWish(Neighbor* to, int wish, const Neighbor* about)
{
    if (!to || !about)
        return;
    Wishes::Notification notification;
    notification.id = static_cast<unsigned short>(wish);
    // The wish is told the other person's town id, not the GUID used for topics and moodlet
    // sources.
    notification.param = about->GetID();
    GetNeighborhoodServices().NotifyWishes(to, notification);
}

std::vector<unsigned char> Bytes(const VECTOR<unsigned char>& list)
{
    std::vector<unsigned char> out;
    for (unsigned int i = 0; i < list.size(); ++i)
        out.push_back(list[i]);
    return out;
}

// GUID 0 stands for nobody. DoStream writes 0 for an absent member, so it comes back as null
// without a search.
Neighbor* FindTav(int guid)
{
    Neighborhood* town = GetNeighborhood();
    return town && guid != 0 ? town->FindNeighborByGUID(guid) : nullptr;
}

} // namespace

// ---------------------------------------------------------------- helpers

int GetFeedbackGroupFromCommodity(int commodity)
{
    // Pairs of commodity and feedback group. A commodity that is not listed gives 0, which
    // GetFeedbackAfterInteraction turns into no feedback at all.
    static constexpr std::pair<int, int> kGroups[] = {{2, 2}, {3, 2}, {4, 4}, {5, 1}, {6, 1}, {7, 3}, {8, 2}, {9, 4}};
    for (const auto& [key, group] : kGroups)
        if (key == commodity)
            return group;
    return 0;
}

void AddRemoveMoodletsOnTav(Neighbor* tav, const std::vector<unsigned char>& moodlets, bool add)
{
    for (unsigned char moodlet : moodlets)
    {
        // Values from kNoMoodlet upwards name no moodlet, so such entries in a rule's list are
        // passed over.
        if (moodlet >= Moodlets::kNoMoodlet)
            continue;
        if (add)
            AddMoodlet(tav, moodlet, kSocialOrigin);
        else
            RemoveMoodlet(tav, moodlet);
    }
}

// UpdateContextMoodlets calls this just before it gives one of these four, so that they replace
// each other instead of piling up.
void RemoveSocialContextMoodlets(Neighbor* tav)
{
    for (unsigned int moodlet : {kMoodletBored, kMoodletCreepedOut, kMoodletSteamed, kMoodletHilarious})
        RemoveMoodlet(tav, moodlet);
}

// Keeps the low three bits of the draw, so the result is 0 to 7. Callers narrow it further with a
// modulo.
unsigned int SRand8()
{
    return SRand(0x10000) & 7u;
}

// The id is written even when the answer is false, so a caller may use it only after a true
// result. The prefix goes directly before the name: "a2a_" and "wave" are looked up as "a2a_wave".
bool CalculateAnimID(const std::string& name, const char* prefix, unsigned int& id)
{
    const std::string prefixed = std::string(prefix) + name;
    id = EResourceManager::CalcId(prefixed.c_str(), true);
    return GetSocialManagerHooks().IsAnimationValid(id);
}

// ---------------------------------------------------------------- conversation

Conversation::Conversation() : mLastJealousyBroadcast(GameTime::Now()) {}

// Only stores the pair. The social managers learn of the conversation from
// ConversationManager::CreateConversation, or from OnLoadFixUp after a load.
Conversation::Conversation(Neighbor* actor, Neighbor* target)
    : mpActor(actor), mpTarget(target), mLastJealousyBroadcast(GameTime::Now())
{
}

bool Conversation::ContainTav(const Neighbor* tav) const
{
    // The null test matters because a terminated or newly made conversation has null members,
    // which a null argument would otherwise match.
    return tav && (tav == mpActor || tav == mpTarget);
}

bool Conversation::IsActor(const Neighbor* record) const
{
    return record && record == mpActor;
}

Neighbor* Conversation::GetConversationPartnerOf(const Neighbor* tav) const
{
    if (!tav)
        return nullptr;
    if (tav == mpActor)
        return mpTarget;
    if (tav == mpTarget)
        return mpActor;
    return nullptr;
}

bool Conversation::IsInProgressWith(const Neighbor* other) const
{
    return ContainTav(other) && mState != kIdle;
}

unsigned char Conversation::GetCurrentTopic() const
{
    return mCurrentTopic ? static_cast<unsigned char>(mCurrentTopic->topic) : 0;
}

// The pointer leads into this conversation, and the next session or EndCurrentSession overwrites
// what it shows. Read it at once rather than keeping it.
const SocialActionRecord* Conversation::GetCurrentSocialAction() const
{
    return mAction != Action::kNone && mRule.IsValid() ? &mRecord : nullptr;
}

void Conversation::RefreshActionRecord()
{
    // Starting from an empty record keeps the animation names of the previous rule from lingering
    // when the new rule is invalid. The action is set in either case.
    mRecord = SocialActionRecord();
    mRecord.action = mAction;
    if (!mRule.IsValid())
        return;
    const SocialRHSDataRow& rhs = mRule.GetRHS();
    // A std::string must not be built from a null pointer, so a missing name becomes an empty one.
    auto text = [](const char* name) { return std::string(name ? name : ""); };
    mRecord.actorNames[0] = text(rhs.ActorFirstAnim());
    mRecord.actorNames[1] = text(rhs.ActorLastAnim());
    mRecord.recipientNames[0] = text(rhs.TargetFirstAnim());
    mRecord.recipientNames[1] = text(rhs.TargetLastAnim());
}

bool Conversation::UpdateActorAndAudience(Neighbor* actor, Neighbor* target)
{
    // Membership is tested before the pair is overwritten. Swapping the roles of the two members
    // therefore returns true, while bringing in someone new returns false, and the new pair is
    // stored either way.
    const bool members = ContainTav(actor) && ContainTav(target);
    mpActor = actor;
    mpTarget = target;
    return members;
}

// An invalid topic leaves the current one in place. The topic records mpActor as its source, so
// the actor must be set before this is called, as InitializeNewSession does.
void Conversation::UpdateCurrentActiveTopic(ActiveTopics::Names topic, unsigned short personId)
{
    if (!ActiveTopics::IsValid(topic))
        return;
    // The subject arrives as the person's town id.
    Neighborhood* town = GetNeighborhood();
    const Neighbor* subject = town && personId != 0 ? town->FindNeighborByID(personId) : nullptr;
    mCurrentTopic =
        std::make_shared<ActiveTopic>(topic, subject ? subject->GetGUID() : 0, mpActor ? mpActor->GetGUID() : 0);
}

bool Conversation::InitializeNewSession(Neighbor* actor, Neighbor* target, Action::Names action,
                                        ActiveTopics::Names topic, unsigned short personId)
{
    // State, pair, topic and action are set before the rule is sought, so they stay set even when
    // no rule fits and the result is false.
    mState = kSessionStarted;
    mpActor = actor;
    mpTarget = target;
    UpdateCurrentActiveTopic(topic, personId);
    // Clears the wish to leave that an earlier social may have set through its LeaveAfter flag;
    // otherwise it would carry over into this session.
    if (PersonSocialManager* manager = ManagerOf(actor))
        manager->SetLeaveConversationAfterSocialAction(false);
    mAction = action;
    mRule = SocialRuleManager::FindMostSuitableRule(actor, target, action, mCurrentTopic);
    RefreshActionRecord();
    if (!mRule.IsValid())
        return false;
    const SocialActionDataRow* row = ActionRow(action);
    // The upper bound is exclusive: bounds of 2 and 5 draw from a span of 3 and give 2, 3 or 4
    // loops. A refused social, a missing row or bounds without a span give a single loop.
    const int lo = row ? row->LowestLoops() : 1;
    const int hi = row ? row->HighestLoops() : 1;
    mLoopCount = static_cast<unsigned char>(
        lo < hi && mRule.IsSocialAccepted() ? lo + static_cast<int>(SRand8() % static_cast<unsigned int>(hi - lo)) : 1);
    SetRandomAnimLoopIndex();
    return true;
}

void Conversation::SetRandomAnimLoopIndex()
{
    // Needs the rule of the new session, so it runs after the rule is chosen. With no loops or
    // just one the index is 0, which also avoids a modulo by zero. With 3 loops a draw of 7 gives
    // index 1.
    const unsigned int n = mRule.IsValid() ? mRule.GetRHS().ActorLoops().size() : 0;
    mLoopIndex = static_cast<unsigned char>(n > 1 ? SRand8() % n : 0);
}

// An accepted smooth recovery takes back the previous change to the relationship instead of adding
// its own, so the steps before the interaction treat it apart.
bool Conversation::IsInSmoothRecovery() const
{
    return mAction == kSmoothRecovery && mRule.IsValid() && mRule.IsSocialAccepted();
}

float Conversation::EffectModifier() const
{
    if (mRule.IsAccepted())
        return 1.0f;
    float tunable = 1.0f;
    // The actor is looked at first, so when both are offended the actor's tunable decides. The
    // value starts at 1, which leaves the effect at full strength if the hook does not write to
    // it.
    for (const Neighbor* tav : {mpActor, mpTarget})
        if (HasMoodlet(tav, kMoodletOffended))
        {
            GetSocialManagerHooks().GetMoodletSocialTunable(tav, kMoodletOffended, tunable);
            return tunable;
        }
    return 1.0f;
}

// Uses the rule and both persons without testing them; UpdateBeforeInteraction has checked them
// first.
void Conversation::UpdateTavsBeforeInteraction(bool isAutonomous)
{
    const SocialRHSDataRow& rhs = mRule.GetRHS();
    const SocialManagerData* data = Data();
    // The commodity belongs to the action named by the rule's right-hand side, which is looked up
    // separately from mAction. Without data or a row it counts as neutral.
    const int c = data && ActionRow(rhs.Action())
                      ? data->GetActionQuickData().GetActionCommodity(static_cast<Action::Names>(rhs.Action()))
                      : Commodity::kNeutral;
    PersonSocialManager* actors = ManagerOf(mpActor);
    if (c == Commodity::kFunny && mpTarget->HasTrait(kTraitCharismaticTopic) && actors)
        actors->AddTopic(static_cast<ActiveTopics::Names>(kTopicFunny));
    if (!isAutonomous)
    {
        // Actions 191 and 194 do not record an intended commodity, so whatever the player intended
        // before stays in force.
        if (rhs.Action() != 194 && rhs.Action() != 191 && actors)
            actors->SetPlayerIntendedSocialCommodity(mpTarget, static_cast<Commodity::Names>(c));
        if (c == Commodity::kAmorous)
        {
            // Only a social that was not autonomous shifts preferences. The actor's shifts even
            // when the social is refused, the target's only when it is accepted.
            mpActor->IncreaseGenderPreference(mpTarget->IsMale());
            if (mRule.IsSocialAccepted())
                mpTarget->IncreaseGenderPreference(mpActor->IsMale());
        }
    }
    for (const Neighbor* tav : {mpActor, mpTarget})
        if (PersonSocialManager* manager = ManagerOf(tav))
            manager->SetWhenLastSocialized(GameTime::Now());
}

bool Conversation::UpdateBeforeInteraction(bool isAutonomous)
{
    if (!mRule.IsValid() || !mpActor || !mpTarget)
        return false;
    mState = kInteracting;
    UpdateTavsBeforeInteraction(isAutonomous);
    // The callback runs before the relationship is touched, so it still sees the values from
    // before this social.
    GetSocialManagerHooks().ActionCallback(mRule.GetRHS().CallbackBefore(), mpActor, mpTarget, mCurrentTopic);
    UpdateConversationBeforeInteraction();
    return true;
}

void Conversation::UpdateConversationBeforeInteraction()
{
    Relationship* relationship = RelationshipOf(mpActor, mpTarget, false);
    // Comes before the relationship test, so the chances are updated even between two persons who
    // have no relationship yet.
    if (PersonSocialManager* actors = ManagerOf(mpActor))
        actors->UpdateChancesLeft(mAction);
    if (!relationship)
        return;
    const bool recovering = IsInSmoothRecovery();
    // A recovery restores the last backup. Taking a new one here would overwrite it with the very
    // values that are to be undone.
    if (!recovering)
        relationship->BackUpRelationshipAttributes();
    const float m = EffectModifier();
    ShortTermContext& stc = relationship->GetSTC();
    // The context is a reference to live data, so the old values must be copied before Update
    // changes them. The motive step compares them with the new ones.
    const Commodity::Names oldCommodity = stc.GetCurrentCommodity();
    const float oldValue = stc.GetCurrentValue();
    const STC::Names oldContext = stc.GetCurrent();
    const SocialRHSDataRow& rhs = mRule.GetRHS();
    // The modifier scales the rule's points: 10 points at a modifier of 0.5 move the context by 5.
    stc.Update(mpActor, mpTarget, static_cast<Commodity::Names>(rhs.Commodity()),
               m * static_cast<float>(rhs.STCPoints()));
    // Must follow the context update, because liking is derived from the context the social has
    // just produced.
    UpdateLTRBeforeInteraction(m);
    // Remembers whether the context was positive before this social. A recovery leaves the earlier
    // note untouched, as it does the backup.
    if (!recovering)
        relationship->GetPrevRelationRef().wasPositive = IsPositiveCommodity(oldCommodity);
    UpdateMotivesBeforeInteraction(oldCommodity, oldValue, oldContext);
    BroadcastJealousy();
    UpdateLoverEnemyMoodlets();
}

void Conversation::UpdateLTRBeforeInteraction(float x)
{
    Relationship* relationship = RelationshipOf(mpActor, mpTarget, false);
    if (!relationship)
        return;
    if (IsInSmoothRecovery())
    {
        relationship->UndoRelationship(mpActor);
        return;
    }
    // These four actions leave liking as it is.
    if (mAction == 360 || mAction == 361 || mAction == 362 || mAction == 133)
        return;
    LongTermRelationship& ltr = relationship->GetLTR();
    // A fixed change in the rule replaces the computed one, so none of the trait, moodlet or skill
    // adjustments below apply to it.
    if (const int change = mRule.GetLHS().LikingChange(); change != 0)
    {
        ltr.UpdateLiking(static_cast<float>(change));
        return;
    }
    const int commodity = mRule.GetRHS().Commodity();
    // Sets a floor rather than multiplying: a factor of 1 becomes 3, and one already above 3
    // stays.
    if (commodity == Commodity::kFunny &&
        (mpActor->HasTrait(kTraitGoodSenseOfHumor) || mpTarget->HasTrait(kTraitGoodSenseOfHumor)))
        x = std::max(x, 3.0f);
    // Between partners, a romance moodlet held by either one can raise the factor to its tunable.
    // The largest value wins and they do not add up: tunables of 2 and 1.5 on a factor of 1 give
    // 2.
    if (mpActor->GetPartnerGUID() == mpTarget->GetGUID() && commodity == Commodity::kAmorous)
        for (unsigned int moodlet : {kMoodletFirstRomance, kMoodletNewlyEngaged, kMoodletJustMarried})
            if (HasMoodlet(mpActor, moodlet) || HasMoodlet(mpTarget, moodlet))
            {
                const Neighbor* holder = HasMoodlet(mpActor, moodlet) ? mpActor : mpTarget;
                // Starts from the present factor, so a hook that answers true without writing
                // changes nothing.
                float v = x;
                if (GetSocialManagerHooks().GetMoodletSocialTunable(holder, moodlet, v))
                    x = std::max(x, v);
            }
    // Comes after the floors above, so its cap wins over them: a funny social lifted to 3 drops to
    // 0.75 when the outcome is 1 or 3. With outcome 0 the factor is at least 1.25.
    if (mpActor->HasTrait(kTraitMeanSpirited) || mpTarget->HasTrait(kTraitMeanSpirited))
    {
        const int outcome = mRule.GetActionOutcome();
        if (outcome == 1 || outcome == 3)
            x = std::min(x, 0.75f);
        else if (outcome == 0)
            x = std::max(x, 1.25f);
    }
    // Adds the actor's share of the maximum charisma level, so level 5 of 10 adds 0.5. It comes
    // after the caps and can therefore exceed them. The test for a zero maximum prevents a
    // division by zero.
    if (mAction == 73 && mRule.IsSocialAccepted())
    {
        const Skills::SkillManager* skills = Skills::GetSkillManager(mpActor);
        const int maximum = skills ? skills->GetMaximumLevel(kCharismaSkill) : 0;
        if (maximum != 0)
            x += static_cast<float>(SkillLevel(mpActor, kCharismaSkill)) / static_cast<float>(maximum);
    }
    ltr.UpdateLikingFromSTC(relationship->GetSTC().GetCurrent(), x);
}

// Compares the context from before the social, passed in by the caller, with the one stored now,
// so it must run after the short-term context is updated.
void Conversation::UpdateMotivesBeforeInteraction(Commodity::Names oldCommodity, float oldValue, STC::Names oldContext)
{
    Relationship* relationship = RelationshipOf(mpActor, mpTarget, false);
    if (!relationship)
        return;
    const ShortTermContext& stc = relationship->GetSTC();
    const Commodity::Names current = stc.GetCurrentCommodity();
    const float value = stc.GetCurrentValue();
    const bool oldPos = IsPositiveCommodity(oldCommodity);
    const bool newPos = IsPositiveCommodity(current);
    // The value has climbed far enough to enter another context, either within the same commodity
    // or starting from neutral. A climb that stays inside one context does not count.
    const bool rose = value > oldValue && (current == oldCommodity || oldCommodity == Commodity::kNeutral) &&
                      stc.GetCurrent() != oldContext;
    // At the top of a commodity there is no further context to enter, so repeating it earns only a
    // share. Neutral and friendly are left out and never earn this share.
    const bool peak = stc.IsMaximumSTCForCommodity(stc.GetCurrent(), value) && current == oldCommodity &&
                      oldCommodity != Commodity::kNeutral && oldCommodity != Commodity::kFriendly;
    const unsigned int range = stc.GetRangeOfSTC(stc.GetCurrent());
    const float p = static_cast<float>(mRule.GetRHS().STCPoints());
    // The share is the rule's points over the width of the context: 5 points in a range of 20 give
    // 0.25, which is 0.5 for each person on outcome 0 or -1.5 for the loser. An empty range gives
    // 0.
    const float share = range != 0 ? p / static_cast<float>(range) : 0.0f;
    switch (mRule.GetActionOutcome())
    {
    case 0:
        if ((!oldPos && newPos) || rose)
        {
            // Outcome 0 rewards both persons, in full when the context turns positive or rises.
            ChangeSocialMotive(mpActor, 2.0f);
            ChangeSocialMotive(mpTarget, 2.0f);
        }
        else if (peak)
        {
            ChangeSocialMotive(mpActor, 2.0f * share);
            ChangeSocialMotive(mpTarget, 2.0f * share);
        }
        break;
    case 3:
    case 1:
    {
        // Outcome 3 costs the actor and outcome 1 the target; the other person's motive does not
        // change.
        Neighbor* loser = mRule.GetActionOutcome() == 3 ? mpActor : mpTarget;
        if ((oldPos && !newPos) || rose)
            ChangeSocialMotive(loser, -6.0f);
        else if (peak)
            ChangeSocialMotive(loser, -6.0f * share);
        break;
    }
    default:
        break;
    }
}

// Runs both before and after the interaction and withdraws the moodlets as well as giving them, so
// they follow changes in liking or in the flags.
void Conversation::UpdateLoverEnemyMoodlets()
{
    Relationship* relationship = RelationshipOf(mpActor, mpTarget, false);
    if (!relationship)
        return;
    // Being partners is not enough: at a liking of 0 or below the love moodlet is taken away.
    const bool lovers = mpActor->GetPartnerGUID() == mpTarget->GetGUID() && relationship->GetLTR().GetLiking() > 0.0f;
    const bool enemies = relationship->GetLTR().AreEnemies();
    for (const Neighbor* tav : {mpActor, mpTarget})
    {
        if (lovers)
            AddMoodlet(tav, kMoodletMyLove, kSocialOrigin);
        else
            RemoveMoodlet(tav, kMoodletMyLove);
        if (enemies)
            AddMoodlet(tav, kMoodletEnemy, kSocialOrigin);
        else
            RemoveMoodlet(tav, kMoodletEnemy);
    }
}

void Conversation::UpdateContextMoodlets()
{
    Relationship* relationship = RelationshipOf(mpActor, mpTarget, false);
    if (!relationship)
        return;
    const int c = mRule.GetRHS().Commodity();
    // UpdateBeforeInteraction has already changed this context, so a social that has just tipped
    // it into a new state counts towards that state here.
    const ShortTermContext& stc = relationship->GetSTC();
    const STC::Names context = stc.GetCurrent();
    const Commodity::Names contextCommodity = stc.GetCurrentCommodity();
    const Mood::MoodManager* targetMood = Mood::GetMoodManager(mpTarget);
    if (mpActor->HasTrait(kTraitGoodComforter) && targetMood && targetMood->IsInNegativeMood() &&
        c == Commodity::kFriendly)
        AddMoodlet(mpTarget, kMoodletComforted, kComfortOrigin);
    // The betrayal is lifted only when the target is named as its source. Getting on well with
    // somebody else does not heal it.
    if (HasMoodlet(mpActor, kMoodletBetrayed) && stc.IsPositive() &&
        MoodletNamesSource(mpActor, kMoodletBetrayed, mpTarget))
        RemoveMoodlet(mpActor, kMoodletBetrayed);
    if ((context == 4 || context == 3) && c == Commodity::kBoring)
    {
        RemoveSocialContextMoodlets(mpTarget);
        AddMoodlet(mpTarget, kMoodletBored, kSocialOrigin);
    }
    if (contextCommodity == Commodity::kCreepy && c == Commodity::kCreepy)
    {
        RemoveSocialContextMoodlets(mpTarget);
        if (Moodlets::MoodletManager* moodlets = MoodletsOf(mpTarget))
        {
            if (!moodlets->HasElement(kMoodletCreepedOut))
                moodlets->AddElement(kMoodletCreepedOut, kSocialOrigin);
            moodlets->AddElement(kMoodletCreepedOut, kSocialOrigin, static_cast<unsigned int>(mpActor->GetGUID()));
        }
    }
    // Both persons share this one, whereas the bored and creeped-out moodlets go to the target
    // alone.
    if (context == 17 && c == Commodity::kFunny)
        for (Neighbor* tav : {mpActor, mpTarget})
        {
            RemoveSocialContextMoodlets(tav);
            AddMoodlet(tav, kMoodletHilarious, kSocialOrigin);
        }
    if (contextCommodity == Commodity::kSteamed || contextCommodity == Commodity::kInsulting)
    {
        const SocialLTRData* row = relationship->GetCurrentLTRData();
        if (row && row->LtrKind() == 3)
            for (Neighbor* tav : {mpActor, mpTarget})
            {
                // The other context moodlets are cleared for both persons, but one with the
                // hot-headed trait is not given the steamed one in return.
                RemoveSocialContextMoodlets(tav);
                if (!tav->HasTrait(kTraitHotHeaded))
                    AddMoodlet(tav, kMoodletSteamed, kSocialOrigin);
            }
    }
    else
    {
        // Steamed ends as soon as the context is neither steamed nor insulting. While it is still
        // one of these but the relationship kind is not 3, the moodlet is left as it is.
        RemoveMoodlet(mpActor, kMoodletSteamed);
        RemoveMoodlet(mpTarget, kMoodletSteamed);
    }
}

void Conversation::NotifyWishesAfterInteraction()
{
    const bool accepted = mRule.IsSocialAccepted();
    int wish = 0;
    // The first match decides, so at most one wish is notified. The first three cases count even
    // when refused: action 195 always gives 0xDACD, while action 171 gives 0x0E01 only when
    // accepted.
    if (mAction >= 191 && mAction <= 199)
        wish = 0xDACD;
    else if (mAction == 265)
        wish = 0xCD69;
    else if (mAction == 267)
        wish = 0xE778;
    else if (accepted && mAction == 171)
        wish = 0x0E01;
    else if (accepted && mAction == 227)
        wish = 0x9E67;
    else if (accepted && mAction == 320)
        wish = 0x6A17;
    if (wish != 0)
        NotifyWish(mpActor, wish, mpTarget);
}

bool Conversation::UpdateAfterInteraction()
{
    if (!mRule.IsValid() || !mpActor || !mpTarget)
        return false;
    const SocialRHSDataRow& rhs = mRule.GetRHS();
    PersonSocialManager* actors = ManagerOf(mpActor);
    PersonSocialManager* targets = ManagerOf(mpTarget);

    // Charisma.
    if (SkillLevel(mpActor, kCharismaSkill) > 0 && mRule.IsSocialAccepted())
    {
        float points = static_cast<float>(rhs.Charisma());
        // A value of -1 means that the points come from the current short-term context. If that
        // has no row the award is 0.
        if (rhs.Charisma() == -1)
        {
            points = 0.0f;
            RelationshipManager* relationships = GetSocialManagerHooks().GetRelationships();
            const Relationship* relationship = RelationshipOf(mpActor, mpTarget, false);
            if (relationships && relationship)
                if (const SocialSTCData* row =
                        relationships->GetShortTermContextQuickData().GetSTCData(relationship->GetSTC().GetCurrent()))
                    points = static_cast<float>(row->CharismaPoints());
        }
        if (Skills::SkillManager* skills = Skills::GetSkillManager(mpActor))
            skills->AddSkillPoints(kCharismaSkill, points, true, true);
    }

    // The actor's memory of the action.
    if (actors)
    {
        // An action counts as a used topical social only when the session has a topic, but it is
        // registered as performed in either case.
        if (mCurrentTopic)
            actors->AddUsedTopicalSocial(mAction);
        actors->RegisterActionPerformed(mAction);
    }
    for (PersonSocialManager* manager : {actors, targets})
        if (manager)
            manager->SetWhenLastSocialized(GameTime::Now());

    // Additions come before removals, so a moodlet that stands in both lists ends up removed.
    AddRemoveMoodletsOnTav(mpActor, Bytes(rhs.ActorMoodletsAdded()), true);
    AddRemoveMoodletsOnTav(mpActor, Bytes(rhs.ActorMoodletsRemoved()), false);
    AddRemoveMoodletsOnTav(mpTarget, Bytes(rhs.TargetMoodletsAdded()), true);
    AddRemoveMoodletsOnTav(mpTarget, Bytes(rhs.TargetMoodletsRemoved()), false);

    // Topics raised by the action.
    const auto actorTopic = static_cast<ActiveTopics::Names>(rhs.ActorTopic());
    // Both topics are recorded as coming from the actor; only the subject differs. With the
    // third-person flag the actor's topic is also raised about the subject of the current topic.
    AddEventTopic(actorTopic, mpActor, mpActor);
    AddEventTopic(static_cast<ActiveTopics::Names>(rhs.TargetTopic()), mpTarget, mpActor);
    if (rhs.ThirdPerson() && mCurrentTopic)
        if (Neighbor* third = FindTav(mCurrentTopic->subjectGuid))
            AddEventTopic(actorTopic, third, mpActor);
    // Runs after the additions, so a topic that is both raised and removed by the rule does not
    // remain.
    RemoveEventTopic(static_cast<ActiveTopics::Names>(rhs.TopicRemoved()));

    // Asks for the relationship to be created, unlike the steps before the interaction, so that a
    // first social has somewhere to keep its flags and time.
    Relationship* relationship = RelationshipOf(mpActor, mpTarget, true);
    if (relationship)
    {
        const VECTOR<unsigned int> added = rhs.FlagsAdded();
        for (unsigned int i = 0; i < added.size(); ++i)
            relationship->GetLTR().AddInteractionFlag(added[i]);
        const VECTOR<unsigned int> removed = rhs.FlagsRemoved();
        for (unsigned int i = 0; i < removed.size(); ++i)
            relationship->GetLTR().RemoveInteractionFlag(removed[i]);
    }
    UpdateLoverEnemyMoodlets();
    UpdateContextMoodlets();
    if (relationship)
    {
        GetSocialManagerHooks().ConsiderLearningAboutTargetTav(relationship, mpActor, mpTarget, mRule);
        relationship->SetLastSTCChangeTime(Now());
    }
    NotifyWishesAfterInteraction();

    if (const SocialActionDataRow* row = ActionRow(mAction))
    {
        // The cooldown is kept with the target, as the time this action was last done to them.
        // Only actions that have cooldown days are noted.
        if (row->CoolDownDays() != 0 && targets)
            targets->SetWhenSocialDoneToMe(mAction);
        // This flag stays up until the actor's next session starts, where InitializeNewSession
        // clears it.
        if (row->LeaveAfter() && actors)
            actors->SetLeaveConversationAfterSocialAction(true);
    }
    const FeedBack feedback = GetFeedbackAfterInteraction();
    for (PersonSocialManager* manager : {actors, targets})
        if (manager)
            manager->DisplaySocialFeedback(feedback);
    // Called last, so the callback finds moodlets, topics, flags and feedback already settled.
    GetSocialManagerHooks().ActionCallback(rhs.CallbackAfter(), mpActor, mpTarget, mCurrentTopic);
    return true;
}

// The members and the event topics survive, so the same pair can start another session with what
// was raised so far.
void Conversation::EndCurrentSession()
{
    mState = kIdle;
    mAction = Action::kNone;
    mCurrentTopic.reset();
    mRule = SocialRule();
    mRecord = SocialActionRecord();
    mLoopCount = 1;
    mLoopIndex = 0;
}

void Conversation::Terminate()
{
    for (Neighbor* tav : {mpActor, mpTarget})
        if (PersonSocialManager* manager = ManagerOf(tav))
        {
            manager->ClearActionMemory();
            manager->ClearTopicalSocialsAlreadyUsed();
            // The manager may already point to another conversation, and that link must not be
            // cut.
            if (manager->GetConversation() == this)
                manager->SetConversation(nullptr);
        }
    // The members are cleared only after the loop, which needs them to reach their managers.
    mpActor = nullptr;
    mpTarget = nullptr;
    EndCurrentSession();
}

void Conversation::AddEventTopic(ActiveTopics::Names topic, Neighbor* about, Neighbor* from)
{
    if (!ActiveTopics::IsValid(topic) || !about || !from)
        return;
    for (const ActiveTopicPtr& held : mEventTopics)
        if (held->topic == topic && held->subjectGuid == about->GetGUID())
        {
            held->UpdateRecency();
            return;
        }
    mEventTopics.push_back(std::make_shared<ActiveTopic>(topic, about->GetGUID(), from->GetGUID()));
}

void Conversation::RemoveEventTopic(ActiveTopics::Names topic)
{
    if (!ActiveTopics::IsValid(topic))
        return;
    // Removes the topic for every subject, not just for one person.
    std::erase_if(mEventTopics, [topic](const ActiveTopicPtr& held) { return held->topic == topic; });
}

void Conversation::RemoveInvalidTopics()
{
    TavActiveTopics::RemoveInvalidTopics(mEventTopics);
}

FeedBack Conversation::GetFeedbackAfterInteraction() const
{
    if (!mRule.IsValid())
        return 0;
    const int outcome = mRule.GetLHS().Outcome();
    if (outcome == Commodity::kNeutral)
        return 0;
    const int change = mRule.GetLHS().LikingChange();
    // The result is the group plus an offset. Commodity 7 has group 3: accepted with a liking gain
    // it gives 3 + 1 = 4, and refused with a liking loss 3 + 4 = 7.
    int k = 0;
    if (mRule.IsAccepted())
        k = change > 0 ? 1 : 0;
    else
        k = outcome == Commodity::kInsulting || outcome == Commodity::kSteamed || change < 0 ? 4 : 3;
    const int group = GetFeedbackGroupFromCommodity(outcome);
    return static_cast<FeedBack>(group == 0 ? 0 : group + k);
}

void Conversation::BroadcastJealousy()
{
    const SocialActionDataRow* row = ActionRow(mAction);
    // Level 0 means that the action makes nobody jealous. The broadcast time below is renewed all
    // the same, so Update waits a full interval before it tries again.
    const int level = row ? row->Jealousy() : 0;
    if (level != 0 && mpActor && mpTarget)
    {
        std::vector<std::pair<Neighbor*, float>> onlookers;
        GetSocialManagerHooks().GetSpawnedTavs(mpActor, onlookers);
        for (const auto& [tav, distance] : onlookers)
        {
            // The two talking are not their own onlookers, and somebody exactly at the limit
            // distance is already too far away.
            if (!tav || ContainTav(tav) || distance >= kJealousyDistance)
                continue;
            PersonSocialManager* manager = ManagerOf(tav);
            if (!manager)
                continue;
            // The actor is checked first. The target is checked only when that gave no result and
            // the social was accepted, since a target who refused has not joined in.
            if (!manager->CheckCheating(mpActor, mpTarget, level) && mRule.IsSocialAccepted())
                manager->CheckCheating(mpTarget, mpActor, level);
        }
    }
    mLastJealousyBroadcast = GameTime::Now();
}

// Repeats the broadcast during a long interaction, so onlookers who come near after it began are
// reached too. The first broadcast goes out from UpdateConversationBeforeInteraction.
void Conversation::Update()
{
    if (mState == kInteracting && Now() - mLastJealousyBroadcast.GetSeconds() >= kJealousyInterval)
        BroadcastJealousy();
}

unsigned int Conversation::CalcSocialAnimId(const std::string& name, bool actorSide, bool allowLarge, bool swap) const
{
    std::string stripped;
    for (char c : name)
        if (!std::isspace(static_cast<unsigned char>(c)))
            stripped += c;
    // Swapping changes whose build decides the prefix. The actorSide flag only affects the
    // alternatives tried after the first prefix.
    const Neighbor* first = swap ? mpTarget : mpActor;
    const Neighbor* second = swap ? mpActor : mpTarget;
    const bool firstChild = first && first->IsChild();
    const bool secondChild = second && second->IsChild();
    // With allowLarge off, a large person is treated as an average one and the "f" prefixes drop
    // out.
    const bool firstLarge = allowLarge && first && first->IsFat();
    const bool secondLarge = allowLarge && second && second->IsFat();
    // Prefixes are listed by preference, the closest fit first. For a child actor with a large
    // adult target, on the actor's side and without a swap, the order is "c2f_", "c2a_", "c2c_"
    // and finally "a2a_".
    std::vector<const char*> prefixes;
    if (firstChild && secondChild)
        prefixes = {"c2c_", actorSide ? "c2a_" : "a2c_"};
    else if (firstChild)
    {
        if (secondLarge)
            prefixes.push_back("c2f_");
        prefixes.push_back("c2a_");
        prefixes.push_back(actorSide ? "c2c_" : "a2a_");
    }
    else if (secondChild)
    {
        if (firstLarge)
            prefixes.push_back("f2c_");
        prefixes.push_back("a2c_");
        prefixes.push_back(actorSide ? "a2a_" : "c2c_");
    }
    else if (mAction == 133)
        prefixes = {"a2o_"};
    else if (firstLarge && secondLarge)
        prefixes = {"f2f_", actorSide ? "f2a_" : "a2f_", actorSide ? "a2f_" : "f2a_"};
    else if (firstLarge)
        prefixes = {"f2a_"};
    else if (secondLarge)
        prefixes = {"a2f_"};
    else
        prefixes = {"a2a_"};
    // Makes "a2a_" the last resort of every list without adding it twice in a row. The std::string
    // makes this compare text rather than addresses.
    if (std::string(prefixes.back()) != "a2a_")
        prefixes.push_back("a2a_");
    unsigned int id = 0;
    for (const char* prefix : prefixes)
        if (CalculateAnimID(stripped, prefix, id))
            return id;
    // The fallback id is returned without asking whether its animation is valid.
    return EResourceManager::CalcId("a2a_soc_neutral_greet_x", true);
}

// ---------------------------------------------------------------- record

void Conversation::DoStream(ReconBuffer* buffer, int version)
{
    const bool reading = buffer->IsReading();
    // The values go through locals so that the same calls serve writing and reading. The order and
    // widths of these calls are the saved layout, so changing them makes existing saves
    // unreadable.
    signed char state = static_cast<signed char>(mState);
    int actor = mpActor ? mpActor->GetGUID() : 0;
    int target = mpTarget ? mpTarget->GetGUID() : 0;
    short action = static_cast<short>(mAction);
    bool hasTopic = mCurrentTopic != nullptr;
    int lastBroadcast = mLastJealousyBroadcast.GetSeconds();
    buffer->Recon8(&state);
    buffer->Recon32(&actor);
    buffer->Recon32(&target);
    buffer->Recon16(&action);
    buffer->ReconBool(&hasTopic);
    if (hasTopic)
    {
        // The topic must exist before it can read itself. A fresh one is made, so a topic object
        // shared with others is not overwritten.
        if (reading)
            mCurrentTopic = std::make_shared<ActiveTopic>();
        mCurrentTopic->DoStream(buffer, version);
    }
    else if (reading)
        mCurrentTopic.reset();
    TavActiveTopics::ReconActiveTopicPtrList(buffer, version, mEventTopics);
    buffer->Recon8(&mLoopIndex);
    buffer->Recon8(&mLoopCount);
    buffer->Recon32(&lastBroadcast);
    if (!reading)
        return;
    mState = state;
    mSavedActor = actor;
    mSavedTarget = target;
    // Either lookup can give null when the town has no such person; OnLoadFixUp then rejects the
    // conversation.
    mpActor = FindTav(actor);
    mpTarget = FindTav(target);
    mAction = static_cast<Action::Names>(action);
    mLastJealousyBroadcast = GameTime(lastBroadcast);
    // An old rule must not remain beside the newly read action. OnLoadFixUp finds the matching one
    // again.
    mRule = SocialRule();
    mRecord = SocialActionRecord();
}

bool Conversation::OnLoadFixUp()
{
    // Both members must exist, have a person and be different. False tells the manager to delete
    // this conversation.
    if (!mpActor || !mpTarget || !mpActor->GetPerson() || !mpTarget->GetPerson() || mpActor == mpTarget)
        return false;
    // An idle conversation has no action and so needs no rule. Any other state cannot go on
    // without one.
    if (mState != kIdle)
    {
        mRule = SocialRuleManager::FindMostSuitableRule(mpActor, mpTarget, mAction, mCurrentTopic);
        if (!mRule.IsValid())
            return false;
        RefreshActionRecord();
    }
    // The social managers are linked only after all the checks have passed, so a rejected
    // conversation is not handed to them here.
    for (Neighbor* tav : {mpActor, mpTarget})
        if (PersonSocialManager* manager = ManagerOf(tav))
            manager->SetConversation(this);
    return true;
}

// ---------------------------------------------------------------- manager

ConversationManager::~ConversationManager()
{
    for (Conversation* conversation : mConversations)
        if (conversation)
        {
            // Detaches the members first; otherwise their social managers would keep a pointer to
            // deleted memory.
            conversation->Terminate();
            delete conversation;
        }
}

Conversation* ConversationManager::FindConversationOf(const Neighbor* tav) const
{
    // Slots can be null between reading a save and OnLoadFixUp, so each is tested.
    for (Conversation* conversation : mConversations)
        if (conversation && conversation->ContainTav(tav))
            return conversation;
    return nullptr;
}

Conversation* ConversationManager::CreateConversation(Neighbor* a, Neighbor* b)
{
    // A person can be in only one conversation at a time, so the call fails if either is already
    // in one. The returned pointer stays owned by the manager.
    if (!a || !b || a == b || FindConversationOf(a) || FindConversationOf(b))
        return nullptr;
    auto* conversation = new Conversation(a, b);
    mConversations.push_back(conversation);
    for (Neighbor* tav : {a, b})
        if (PersonSocialManager* manager = ManagerOf(tav))
        {
            manager->ClearActionMemory();
            manager->SetConversation(conversation);
        }
    return conversation;
}

void ConversationManager::RemoveConversation(const Conversation* conversation)
{
    // The argument is only compared, not followed, so a pointer that is not in the list does no
    // harm.
    const auto found = std::find(mConversations.begin(), mConversations.end(), conversation);
    if (found == mConversations.end())
        return;
    Conversation* owned = *found;
    // Leaves the list before it is terminated, so no search can find a conversation that is being
    // taken down.
    mConversations.erase(found);
    if (owned)
    {
        owned->Terminate();
        delete owned;
    }
}

void ConversationManager::UpdateConversations()
{
    // By index: an update may not add or remove, but a copy keeps the walk
    // safe should a jealousy reaction end a conversation.
    const std::vector<Conversation*> walk = mConversations;
    for (Conversation* conversation : walk)
        if (conversation &&
            std::find(mConversations.begin(), mConversations.end(), conversation) != mConversations.end())
            conversation->Update();
}

void ConversationManager::DoStream(ReconBuffer* buffer, int version)
{
    int count = static_cast<int>(mConversations.size());
    buffer->Recon32(&count);
    if (buffer->IsReading())
    {
        // The members of what was open are set free before the slots are
        // read over.
        for (Conversation* conversation : mConversations)
            if (conversation)
                conversation->Terminate();
        // Each slot takes at least its presence word.
        if (buffer->Failed() || !buffer->CheckCount(count, 4))
        {
            Clear();
            return;
        }
        // Slots beyond the saved count are deleted here, and resize then only adds null ones. With
        // 5 open and 3 saved, two are deleted and three are read over.
        while (static_cast<int>(mConversations.size()) > count)
        {
            delete mConversations.back();
            mConversations.pop_back();
        }
        mConversations.resize(static_cast<std::size_t>(count), nullptr);
    }
    for (int i = 0; i < count && !buffer->Failed(); ++i)
    {
        // A reference to the pointer itself, so creating or deleting below changes the list. The
        // list must not be resized inside this loop.
        Conversation*& slot = mConversations[static_cast<std::size_t>(i)];
        // When writing, an empty slot is stored as 0 and nothing follows it.
        int present = slot ? 1 : 0;
        buffer->ReconInt(&present);
        if (buffer->IsReading())
        {
            if (buffer->Failed())
                break;
            if (present != 0 && present != 1)
            {
                buffer->Refuse(EReadCode::kBadValue, "conversation slot %d: presence word %d, expected 0 or 1", i,
                               present);
                break;
            }
            // Checks that the buffer can still hold the smallest possible conversation before
            // memory is taken for one.
            if (present && !buffer->CheckCount(1, kMinConversationBytes))
                break;
            if (present && !slot)
                slot = new Conversation();
            else if (!present && slot)
            {
                delete slot;
                slot = nullptr;
            }
        }
        if (present)
            slot->DoStream(buffer, version);
    }
    // Nothing half-read survives.
    if (buffer->IsReading() && buffer->Failed())
        Clear();
}

// Works like the destructor but also empties the list, so the manager can be used again.
void ConversationManager::Clear()
{
    for (Conversation* conversation : mConversations)
        if (conversation)
        {
            conversation->Terminate();
            delete conversation;
        }
    mConversations.clear();
}

void ConversationManager::OnLoadFixUp()
{
    for (std::size_t i = 0; i < mConversations.size();)
    {
        Conversation* conversation = mConversations[i];
        if (conversation && conversation->OnLoadFixUp())
        {
            ++i;
            continue;
        }
        // The index does not advance here, because erasing moves the next conversation into this
        // place. Empty slots are dropped in the same way, so none remain afterwards.
        mConversations.erase(mConversations.begin() + static_cast<std::ptrdiff_t>(i));
        if (conversation)
        {
            conversation->Terminate();
            delete conversation;
        }
    }
}

} // namespace Simulation::Socializing
