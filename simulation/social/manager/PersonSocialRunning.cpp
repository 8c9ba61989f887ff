// A person's social manager while a social runs: starting one (or waiting
// for a busy target), the updates around each animated exchange, its end,
// leaving the conversation, the reservations two persons hold on each
// other, and the manager's record.
#include "simulation/base/common/CommodityKind.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/RandomUtil.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/person/PersonScreens.h"
#include "simulation/social/data/SocialManagerData.h"
#include "simulation/social/manager/PersonSocialManager.h"
#include "simulation/social/manager/SocialManagerHooks.h"
#include "simulation/social/manager/SocialManagerServices.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/LifeServices.h"
#include "simulation/town/services/NeighborhoodServices.h"

#include <cstring>

namespace Simulation::Socializing
{

namespace
{

// Runs one person's side of a social exchange. StartSocializingWith either reserves a busy target
// or puts both persons in one Conversation and begins a session there. PreActionUpdate,
// PostActionUpdate and SocialActionDone then follow around the animation, and each tests that the
// conversation is in progress with the given target before touching it. The ConversationManager
// creates and removes the Conversation, while reservations are a pair of entries, one in each
// person's manager, that have to change together. DoStream writes and reads the same fields in one
// fixed order.
constexpr int kVersionSocialManager = 161;
// Each version gates a block of DoStream. A record of version 170, for example, holds the base
// fields and the action memory but no party guests or passive topics.
constexpr int kVersionSocialMemory = 167;
constexpr int kVersionSocialParty = 187;
// Seconds after its last social a person stays in a conversation.
constexpr int kStayInConversation = 900;
constexpr int kWishSocialStarted = 24621;
constexpr int kWishInsulted = 44866;
constexpr int kWishWasInsulted = 50196;
constexpr int kEventSocialDone = 9;
constexpr float kSocialBonus = 20.0f;
constexpr int kFight = 172;

int Now()
{
    return GameTime::Now().GetSeconds();
}

ConversationManager* Conversations()
{
    return GetSocialManagerHooks().GetConversations();
}

// Does nothing unless both records exist. The id is cast to unsigned short, which holds values up
// to 65535, so 50196 passes unchanged where a signed short would not hold it.
void NotifyWish(Neighbor* to, int wish, const Neighbor* about)
{
    if (!to || !about)
        return;
    Wishes::Notification notification;
    notification.id = static_cast<unsigned short>(wish);
    notification.param = about->GetID();
    GetNeighborhoodServices().NotifyWishes(to, notification);
}

// Reads the current value and writes back the sum, so 30 is passed on as 50. A record without
// commodities, or without the social motive, is skipped.
void AddSocialBonus(Neighbor* tav)
{
    CommodityManager* commodities = tav ? GetCommodityManager(tav) : nullptr;
    if (commodities && commodities->HasCommodity(kMotiveSocial))
        commodities->UpdateCommodity(kMotiveSocial, commodities->GetCommodity(kMotiveSocial) + kSocialBonus, false);
}

bool IsAutonomous(const Neighbor* tav)
{
    cXObject* person = tav ? tav->GetPerson() : nullptr;
    return person && GetSocialManagerHooks().IsAutonomous(person);
}

// The test on tav keeps a null record from matching when no one is selected and both pointers are
// null.
bool IsSelected(const Neighbor* tav)
{
    return tav && GetSocialManagerHooks().GetSelectedTav() == tav;
}

UI::UpperLeftView* TargetPanel()
{
    InGameActionScreens* screens = GetInGameActionScreens();
    return screens ? screens->GetAction() : nullptr;
}

// Maps and sets of ints as a count and the entries in key order; on
// reading, the count is checked against the bytes left and a repeated key
// keeps its first value.
void StreamMap(ReconBuffer* buffer, std::map<int, int>& map)
{
    int count = static_cast<int>(map.size());
    // Recon32 works both ways: when saving it writes the count, when reading it replaces the map's
    // own size with the stored one.
    buffer->Recon32(&count);
    if (!buffer->IsReading())
    {
        for (const auto& [stored, held] : map)
        {
            int key = stored;
            int value = held;
            buffer->Recon32(&key);
            buffer->Recon32(&value);
        }
        return;
    }
    // Cleared before the checks below, so a failed or implausible count leaves an empty map rather
    // than the old entries.
    map.clear();
    // An entry takes 8 bytes, a 32-bit key and a 32-bit value, so a count of 10 needs 80 bytes.
    if (buffer->Failed() || !buffer->CheckCount(count, 8))
        return;
    for (int i = 0; i < count && !buffer->Failed(); ++i)
    {
        int key = 0;
        int value = 0;
        buffer->Recon32(&key);
        buffer->Recon32(&value);
        // Failure is tested after both reads, so a pair cut off halfway is never stored.
        if (!buffer->Failed())
            map.emplace(key, value);
    }
}

// Carries each float as its bit pattern in an int, so that the layout is that of StreamMap and the
// value comes back exactly. When writing, it returns before the map is cleared, leaving the live
// values alone.
void StreamFloatMap(ReconBuffer* buffer, std::map<int, float>& map)
{
    std::map<int, int> bits;
    for (const auto& [key, value] : map)
    {
        int raw = 0;
        static_assert(sizeof raw == sizeof value);
        std::memcpy(&raw, &value, sizeof raw);
        bits.emplace(key, raw);
    }
    StreamMap(buffer, bits);
    if (!buffer->IsReading())
        return;
    map.clear();
    for (auto [key, raw] : bits)
    {
        float value = 0.0f;
        std::memcpy(&value, &raw, sizeof value);
        map.emplace(key, value);
    }
}

void StreamSet(ReconBuffer* buffer, std::set<int>& set)
{
    int count = static_cast<int>(set.size());
    buffer->Recon32(&count);
    if (!buffer->IsReading())
    {
        for (int value : set)
            buffer->Recon32(&value);
        return;
    }
    set.clear();
    if (buffer->Failed() || !buffer->CheckCount(count, 4))
        return;
    for (int i = 0; i < count && !buffer->Failed(); ++i)
    {
        int value = 0;
        buffer->Recon32(&value);
        if (!buffer->Failed())
            set.insert(value);
    }
}

void StreamTime(ReconBuffer* buffer, GameTime& time)
{
    int seconds = time.GetSeconds();
    buffer->Recon32(&seconds);
    // A failed read keeps the time the manager already had.
    if (buffer->IsReading() && !buffer->Failed())
        time = GameTime(seconds);
}

} // namespace

// ---------------------------------------------------------------- starting

int PersonSocialManager::StartSocializingWith(Neighbor* target, int action, int topic, unsigned int subject,
                                              int opportunity)
{
    if (!CanSocializeWith(target, IsAutonomous(mpOwner)))
        return 0;
    PersonSocialManager* targets = GetPersonSocialManager(target);
    Conversation* theirs = targets ? targets->GetConversation() : nullptr;
    // A target animating in another conversation is not interrupted: the pair is reserved and 1 is
    // returned. A result of 1 therefore means accepted, not that a session has begun, and
    // mCurrentOpportunity is untouched on this path.
    if (theirs && theirs != mpConversation && theirs->IsAnimating())
    {
        ReserveConversationWith(target);
        return 1;
    }
    // Two persons already sharing a conversation keep it and its social limit. Otherwise both
    // leave what they have, which must come before CreateConversation, because leaving afterwards
    // would remove the new conversation.
    if (!mpConversation || theirs != mpConversation)
    {
        LeaveConversation(true);
        if (targets)
            targets->LeaveConversation(true);
        ConversationManager* conversations = Conversations();
        Conversation* made = conversations ? conversations->CreateConversation(mpOwner, target) : nullptr;
        if (!made)
            return 0;
        // Drawn once and given to both managers, so the two persons work to the same limit.
        const int maximum = RandomUtil::GetInt(2, 4);
        mMaxSocialsInConversation = maximum;
        if (targets)
            targets->mMaxSocialsInConversation = maximum;
    }
    // Nothing here assigns mpConversation after the creation above, so this test also covers the
    // new conversation not having been attached to this manager.
    const bool ok =
        mpConversation && mpConversation->InitializeNewSession(mpOwner, target, static_cast<Action::Names>(action),
                                                               static_cast<ActiveTopics::Names>(topic),
                                                               static_cast<unsigned short>(subject));
    if (ok)
    {
        NotifyWish(mpOwner, kWishSocialStarted, target);
        NotifyWish(target, kWishSocialStarted, mpOwner);
        if (IsSelected(mpOwner))
            if (UI::UpperLeftView* panel = TargetPanel())
                panel->ShowRelation(true, target, true);
    }
    // Stored whether or not the session began; the return value alone tells which.
    mCurrentOpportunity = static_cast<unsigned int>(opportunity);
    return ok ? 1 : 0;
}

int PersonSocialManager::PreActionUpdate(Neighbor* target)
{
    if (!mpConversation || !mpConversation->IsInProgressWith(target))
        return 0;
    RelationshipManager* relationships = GetSocialManagerHooks().GetRelationships();
    if (Relationship* relationship = relationships ? relationships->GetRelationship(mpOwner, target, true) : nullptr)
    {
        // The stamp and the step from stranger to acquaintance come before
        // UpdateBeforeInteraction, so they stand even if that call refuses and 0 is returned.
        relationship->SetStamp1(Now());
        if (relationship->GetLTR().GetState() == LTR::kStranger)
            relationship->MakeAcquaintances();
    }
    const SocialManagerData* data = Data();
    const int commodity = data ? data->GetActionQuickData().GetActionCommodity(mpConversation->GetAction()) : 0;
    // Both persons are told, each with the other as the subject: the owner has insulted, the
    // target was insulted.
    if (commodity == Commodity::kInsulting || commodity == Commodity::kSteamed)
    {
        NotifyWish(mpOwner, kWishInsulted, target);
        NotifyWish(target, kWishWasInsulted, mpOwner);
    }
    if (!mpConversation->UpdateBeforeInteraction(IsAutonomous(mpOwner)))
        return 0;
    // Reached only when the conversation accepted the exchange, so a refused one never starts
    // stacking.
    StartActionStacking(target);
    return 1;
}

int PersonSocialManager::PostActionUpdate(Neighbor* target)
{
    if (!mpConversation || !mpConversation->IsInProgressWith(target))
        return 0;
    if (!mpConversation->UpdateAfterInteraction())
        return 0;
    // The exchange is filled from mpConversation, so this has to come before the possible
    // LeaveConversation below, which sets that pointer to null. Without a relationship, liking
    // keeps the default that Exchange gives it.
    SocialAutonomyServices::Exchange exchange;
    exchange.actor = mpOwner->GetGUID();
    exchange.target = target->GetGUID();
    exchange.action = mpConversation->GetAction();
    exchange.outcome = mpConversation->GetRule().GetLHS().Outcome();
    RelationshipManager* relationships = GetSocialManagerHooks().GetRelationships();
    if (const Relationship* relationship =
            relationships ? relationships->GetRelationship(mpOwner, target, false) : nullptr)
        exchange.liking = relationship->GetLTR().GetLiking();
    SocialAutonomyServices::NoteExchange(exchange);
    // A leave asked for during the social is carried out here, once the exchange is noted. Passing
    // false keeps any reservation, so a person waiting for this one is not dropped.
    if (mLeaveAfterSocial)
        LeaveConversation(false);
    GetLifeServices().NotifyEvent(kEventSocialDone, Person());
    return 1;
}

void PersonSocialManager::SocialActionDone(Neighbor* target, int code)
{
    StopActionStacking();
    // Empties the animation cache. Kind 3 is none of the kinds 0, 1 and 2 that GetSocialAnimRef
    // looks up a name for.
    mSocialAnimRefID = 0;
    mSocialAnimKind = 3;
    if (mpConversation && mpConversation->IsInProgressWith(target))
    {
        // On a normal finish, code 0, the session is ended from the actor's side alone; the
        // target's call leaves it running. With any other code either side ends it.
        if (mpConversation->IsActor(mpOwner))
        {
            // Both records are taken before EndCurrentSession, so the bonus does not depend on
            // what ending the session does to them.
            Neighbor* actor = mpConversation->GetActor();
            Neighbor* other = mpConversation->GetTarget();
            mpConversation->EndCurrentSession();
            if (code == 0 || code == 6)
            {
                AddSocialBonus(actor);
                AddSocialBonus(other);
            }
        }
        else if (code != 0)
            mpConversation->EndCurrentSession();
    }
    // Every code but 0 drops the reservation. Code 6 therefore gives the bonus above and still
    // releases a waiting person.
    if (code != 0)
    {
        ClearConversationReservation();
        return;
    }
    // Someone was waiting for this person, who is now free. The waiting side moves from kReserving
    // to kMayStart, which CanStartSocialWithReservedTav tests, while this side stays kReserved.
    if (mReservationContext == kReserved && mpReservedTav)
        if (PersonSocialManager* reserving = GetPersonSocialManager(mpReservedTav))
            reserving->SetReservation(mpOwner, kMayStart);
}

void PersonSocialManager::LeaveConversation(bool clearReservation)
{
    StopActionStacking();
    if (mpConversation)
    {
        // Kept in a local because RemoveConversation may change mpConversation; the comparison
        // below clears the member only if it still points at the conversation being left.
        Conversation* conversation = mpConversation;
        if (ConversationManager* conversations = Conversations())
            conversations->RemoveConversation(conversation);
        // A conversation the manager does not hold is only forgotten.
        if (mpConversation == conversation)
            mpConversation = nullptr;
    }
    if (clearReservation)
        ClearConversationReservation();
}

short PersonSocialManager::GetSocialFeedback(Neighbor* target)
{
    return mpConversation && mpConversation->IsInProgressWith(target) ? mpConversation->GetFeedbackAfterInteraction()
                                                                      : 0;
}

// A reservation counts as active, so a person still waiting for a busy target is reported as
// engaged without having any conversation.
bool PersonSocialManager::IsHavingActiveConversation() const
{
    return (mpConversation && mpConversation->GetState() != Conversation::kIdle) || HasConversationReservation();
}

Neighbor* PersonSocialManager::GetConversationPartner() const
{
    return mpConversation ? mpConversation->GetConversationPartnerOf(mpOwner) : nullptr;
}

bool PersonSocialManager::ShouldStayInCurrentConversation() const
{
    if (!mpConversation)
        return false;
    if (mpConversation->GetState() != Conversation::kIdle)
        return true;
    const int elapsed = Now() - mWhenLastSocialized.GetSeconds();
    Neighbor* selected = GetSocialManagerHooks().GetSelectedTav();
    // In a conversation with the selected person only the time counts; the limit on socials is not
    // applied. With 600 seconds elapsed and the limit reached, this person stays with the selected
    // one but would leave anyone else. At exactly 900 seconds both cases end.
    if (mpOwner != selected && selected && mpConversation->ContainTav(selected))
        return elapsed < kStayInConversation;
    if (elapsed >= kStayInConversation)
        return false;
    return !ReachedNbOfSocialActionsInConversation();
}

// ---------------------------------------------------------------- reservations

void PersonSocialManager::SetReservation(const Neighbor* tav, int context)
{
    // Changes this side alone. Callers have to update the other person's manager as well to keep
    // the pair matched.
    mpReservedTav = tav;
    mReservationContext = context;
}

// Old reservations on both sides are cleared first, which also frees their former partners. If A
// held one with B, and C held one with D, then A reserving C releases B and D before A becomes
// kReserving and C kReserved.
void PersonSocialManager::ReserveConversationWith(const Neighbor* other)
{
    ClearConversationReservation();
    PersonSocialManager* others = GetPersonSocialManager(other);
    if (others)
        others->ClearConversationReservation();
    SetReservation(other, kReserving);
    if (others)
        others->SetReservation(mpOwner, kReserved);
}

void PersonSocialManager::ClearConversationReservation()
{
    if (!HasConversationReservation())
        return;
    // The partner goes first, since mpReservedTav is needed to find it. SetReservation is used
    // instead of a clearing call on the partner, which would call back into this manager.
    if (PersonSocialManager* others = GetPersonSocialManager(mpReservedTav))
        others->SetReservation(nullptr, kNoReservation);
    SetReservation(nullptr, kNoReservation);
}

int PersonSocialManager::IsReservingOtherTav(Neighbor* tav)
{
    return HasConversationReservation() && mpReservedTav == tav && mReservationContext == kReserving;
}

int PersonSocialManager::IsReservedByATav()
{
    return HasConversationReservation() && mReservationContext == kReserved;
}

// True only on the waiting side, after the reserved person's social finished with code 0. Before
// that the same pair answers to IsReservingOtherTav.
int PersonSocialManager::CanStartSocialWithReservedTav(Neighbor* tav)
{
    return HasConversationReservation() && mpReservedTav == tav && mReservationContext == kMayStart;
}

// ---------------------------------------------------------------- player and animations

void PersonSocialManager::StartActionStacking(Neighbor* target)
{
    if (IsSelected(mpOwner) && target && target->GetPerson())
        GetSocialManagerHooks().StackActionsOn(target->GetPerson());
}

void PersonSocialManager::StopActionStacking()
{
    if (IsSelected(mpOwner))
        GetSocialManagerHooks().StopActionStacking();
}

// Refreshes the panel only when the selected person is the one this conversation is in progress
// with.
void PersonSocialManager::UpdateSocializingUI()
{
    Neighbor* selected = GetSocialManagerHooks().GetSelectedTav();
    if (mpConversation && selected && mpConversation->IsInProgressWith(selected))
        if (UI::UpperLeftView* panel = TargetPanel())
            panel->NotifyRelationChanged();
}

bool PersonSocialManager::GetSocialAnimRef(short kind, unsigned int& out)
{
    // One id is cached together with its kind, so asking for another kind replaces it. An id of 0
    // never counts as cached, and such a lookup is repeated on the next call.
    if (mSocialAnimRefID != 0 && mSocialAnimKind == kind)
    {
        out = mSocialAnimRefID;
        return true;
    }
    out = 0;
    if (!mpConversation || mpConversation->GetState() == Conversation::kIdle || !mpConversation->GetRule().IsValid())
        return false;
    const bool conversationActor = mpConversation->IsActor(mpOwner);
    // In a fight the winner plays the actor's animations, whoever began it. If the target won,
    // actorSide is true and conversationActor false, and CalcSocialAnimId is told that the sides
    // are swapped.
    const bool actorSide = mpConversation->GetAction() == kFight ? mHasWonFight : conversationActor;
    const SocialRHSDataRow& rhs = mpConversation->GetRule().GetRHS();
    const char* name = nullptr;
    if (kind == 0)
        name = actorSide ? rhs.ActorFirstAnim() : rhs.TargetFirstAnim();
    else if (kind == 1)
    {
        const VECTOR<const char*> loops = actorSide ? rhs.ActorLoops() : rhs.TargetLoops();
        // The index lives in the conversation, so both persons pick the same position in their own
        // loop lists. An index past the end of a shorter list gives no name, hence id 0 and false.
        const unsigned int index = mpConversation->GetLoopIndex();
        name = index < loops.size() ? loops[index] : nullptr;
    }
    else if (kind == 2)
        name = actorSide ? rhs.ActorLastAnim() : rhs.TargetLastAnim();
    unsigned int id = 0;
    if (name && *name)
        id = mpConversation->CalcSocialAnimId(name, actorSide, kind == 1, actorSide != conversationActor);
    mSocialAnimRefID = id;
    mSocialAnimKind = static_cast<unsigned short>(kind);
    out = id;
    return id != 0;
}

int PersonSocialManager::SetRandomAnimLoopIndex(Neighbor* target)
{
    if (!mpConversation || !mpConversation->IsInProgressWith(target))
        return 0;
    mpConversation->SetRandomAnimLoopIndex();
    return 1;
}

// ---------------------------------------------------------------- record

void PersonSocialManager::DoStream(ReconBuffer* buffer, int version)
{
    // Older records hold none of these fields; the manager keeps its present values and nothing is
    // read from the buffer.
    if (version < kVersionSocialManager)
        return;
    const bool reading = buffer->IsReading();
    // The calls from here on define the record's layout for both saving and loading. A new field
    // needs its own version test, or older records would be read out of step.
    mpTopics->DoStream(buffer, version);
    StreamMap(buffer, mIntendedCommodityByTav);
    StreamTime(buffer, mWhenLastSocialized);
    buffer->Recon16(&mIncreasedEffectiveness);
    buffer->Recon16(&mDecreasedEffectiveness);
    StreamMap(buffer, mChancesLeft);
    StreamMap(buffer, mWhenSocialDoneToMe);
    buffer->Recon32(&mSocialAnimRefID);
    buffer->Recon16(&mSocialAnimKind);
    buffer->Recon32(&mCurrentOpportunity);
    StreamSet(buffer, mTopicalSocialsUsed);
    StreamTime(buffer, mDaredevilWatchThisTime);
    if (version >= kVersionSocialMemory)
    {
        StreamFloatMap(buffer, mShortTermDesireByTav);
        buffer->Recon32(&mMaxSocialsInConversation);
        buffer->Recon32(&mSocialsPerformed);
        StreamMap(buffer, mWhenPerformed);
        StreamMap(buffer, mRechargesLeft);
    }
    if (version >= kVersionSocialParty)
    {
        StreamSet(buffer, mPartyGuests);
        int count = static_cast<int>(mPassiveTopics.size());
        buffer->Recon32(&count);
        // Names are read into a separate list, because HandlePassiveActiveTopics has to compare
        // them with the mPassiveTopics still held.
        std::vector<ActiveTopics::Names> passive;
        if (!reading)
            for (ActiveTopics::Names topic : mPassiveTopics)
            {
                int name = topic;
                buffer->Recon32(&name);
            }
        else if (!buffer->Failed() && buffer->CheckCount(count, 4))
            for (int i = 0; i < count && !buffer->Failed(); ++i)
            {
                int name = 0;
                buffer->Recon32(&name);
                passive.push_back(static_cast<ActiveTopics::Names>(name));
            }
        buffer->ReconBool(&mHasWonFight);
        // Applied after the last field and only if nothing failed, so a damaged record leaves the
        // passive topics as they were. The topic store was loaded at the top, so the topics are
        // added to its loaded state.
        if (reading && !buffer->Failed())
            HandlePassiveActiveTopics(passive);
    }
}

} // namespace Simulation::Socializing
