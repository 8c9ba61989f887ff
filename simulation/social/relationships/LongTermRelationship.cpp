/*
 * Keeps the long-term standing between two people as a liking, a set of interaction flags and a
 * state described by a row of the manager's table. Changes to liking or flags end in UpdateLTR,
 * where UpdateState picks the state that fits and ChangeState moves to it, with its partners,
 * topics, moodlets, wishes and events. ChangeState may itself add or remove flags, which starts
 * UpdateLTR again inside the first call, so the order of its steps matters. TryForceChangeState
 * works the other way round: it takes a state and gives liking and flags values that suit it.
 * Without a manager no row is found and the state falls back to stranger.
 */
#include "simulation/social/relationships/LongTermRelationship.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/GameTime.h"
#include "simulation/base/tree/RandomUtil.h"
#include "simulation/social/relationships/Relationship.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/record/Neighbor.h"

#include <algorithm>
#include <bit>

namespace Simulation::Socializing
{

namespace
{

// Topics, moodlets, wishes and the event a change of state sends.
constexpr int kTopicPartnerDisliked = 109;
constexpr int kTopicEngaged = 110;
constexpr int kTopicFiancee = 235;
constexpr int kMoodletRomance = 73;
constexpr int kMoodletBetrayed = 88;
constexpr int kMoodletHeartbroken = 17;
constexpr int kMoodletFriendshipLost = 113;
constexpr int kMoodletNewFriend = 127;
constexpr int kOriginConversation = 138;
constexpr int kOriginElsewhere = 104;
constexpr int kWishFriendshipLost = 20670;
constexpr int kWishEnemy = 41648;
constexpr int kWishRomanticInterest = 863;
constexpr int kWishBestFriend = 53691;
constexpr int kWishBestFriendForever = 64149;
constexpr int kWishMetActor = 20391;
constexpr int kWishMet = 36495;
constexpr int kWishParents = 40029;
constexpr int kWishCouple = 17678;
constexpr int kEventStateChanged = 22;
constexpr int kBetrayalHours = 48;

// The age types are compared by order as well as by equality, so a higher number must mean an
// older age.
constexpr int kAgeChildOrBelow = 2;
constexpr int kAgeTeen = 4;
constexpr int kAgeYoungAdult = 8;

} // namespace

LongTermRelationship::LongTermRelationship(Relationship* relationship) : mpRelationship(relationship)
{
    // Now() reads mpRelationship, which the initializer list has already set; without a
    // relationship or manager the time is 0.
    mStateStartTime = Now();
}

Neighbor* LongTermRelationship::Tav1() const
{
    return mpRelationship ? mpRelationship->GetTav1() : nullptr;
}

Neighbor* LongTermRelationship::Tav2() const
{
    return mpRelationship ? mpRelationship->GetTav2() : nullptr;
}

// While this is true, new flags send no wishes and a lost friendship is not announced; the state
// itself still changes.
bool LongTermRelationship::ConsistencyPass() const
{
    return mpRelationship && mpRelationship->GetManager() && mpRelationship->GetManager()->IsConsistencyPass();
}

int LongTermRelationship::Now() const
{
    return mpRelationship && mpRelationship->GetManager() ? mpRelationship->GetManager()->GetHooks().Now() : 0;
}

const SocialLTRData* LongTermRelationship::GetRow(int state) const
{
    const RelationshipManager* manager = mpRelationship ? mpRelationship->GetManager() : nullptr;
    // Null stands both for a missing manager and for a state without a row, and callers treat the
    // two alike.
    return manager ? manager->GetLongTermRelationshipQuickData().GetLTRData(static_cast<LTR::Names>(state)) : nullptr;
}

// Sent twice, so that each person is once the one notified and once the other party.
void LongTermRelationship::NotifyEach(int wish)
{
    RelationshipManager* manager = mpRelationship ? mpRelationship->GetManager() : nullptr;
    if (!manager)
        return;
    manager->GetHooks().NotifyWish(Tav1(), wish, Tav2());
    manager->GetHooks().NotifyWish(Tav2(), wish, Tav1());
}

void LongTermRelationship::SetLiking(float liking)
{
    // Unlike UpdateLiking, this leaves kFlagDisliked and the last change as they were.
    mLiking = std::clamp(liking, kMinLiking, kMaxLiking);
    UpdateLTR();
}

void LongTermRelationship::UpdateLiking(float delta)
{
    if (mpRelationship)
        mpRelationship->MakeAcquaintances();
    mLiking = std::clamp(mLiking + delta, kMinLiking, kMaxLiking);
    // Comes after the new liking is stored, because removing the flag already runs UpdateLTR,
    // which picks a state by that liking.
    if (mLiking >= 0.0f)
        RemoveInteractionFlag(kFlagDisliked);
    // Keeps the change that was asked for, not the part left after clamping at a bound.
    mLastLikingChange = delta;
    UpdateLTR();
}

void LongTermRelationship::UpdateLikingFromSTC(STC::Names context, float scale)
{
    const RelationshipManager* manager = mpRelationship ? mpRelationship->GetManager() : nullptr;
    // The change is looked up with the current liking, so the same context can count differently
    // as the relationship grows; `scale` then multiplies it.
    if (manager)
        UpdateLiking(scale * manager->GetShortTermContextQuickData().GetLikingChange(context, mLiking));
}

void LongTermRelationship::UndoCurrentLTR(unsigned int flags, float liking)
{
    // Flags and liking are both put back before the one update, so no state is picked from a mix
    // of old and new. The state is not restored directly but worked out again.
    mInteractionFlags = flags;
    mLiking = liking;
    UpdateLTR();
}

void LongTermRelationship::AddInteractionFlag(unsigned int bits)
{
    // A flag already held sends no second wish and starts no new search for a state.
    if (HasInteractionFlag(bits))
        return;
    mInteractionFlags |= bits;
    RelationshipManager* manager = mpRelationship ? mpRelationship->GetManager() : nullptr;
    // kFlagWasFriends is a mark that ChangeState sets for itself, so it brings no wish.
    if (manager && !ConsistencyPass() && (bits & kFlagWasFriends) == 0)
    {
        RelationshipHooks& hooks = manager->GetHooks();
        Neighbor* tav1 = Tav1();
        Neighbor* tav2 = Tav2();
        const bool talking = hooks.IsInConversationWith(tav1, tav2);
        // Only the first branch that matches runs. Met and couple added together, as
        // TryForceChangeState can do, send just the wishes for having met. The wish for parents is
        // the one that needs no conversation.
        if (bits & kFlagBestFriends)
        {
            if (talking)
                NotifyEach(kWishBestFriendForever);
        }
        else if (bits & kFlagMet)
        {
            if (talking)
            {
                // If the first person is not the conversation's actor, the second is taken to be,
                // without asking.
                Neighbor* actor = hooks.IsConversationActor(tav1) ? tav1 : tav2;
                hooks.NotifyWish(actor, kWishMetActor, actor == tav1 ? tav2 : tav1);
                NotifyEach(kWishMet);
            }
        }
        else if (bits & kFlagParents)
            NotifyEach(kWishParents);
        else if ((bits & kFlagCouple) && talking)
            NotifyEach(kWishCouple);
    }
    UpdateLTR();
}

void LongTermRelationship::RemoveInteractionFlag(unsigned int bits)
{
    if (!HasInteractionFlag(bits))
        return;
    mInteractionFlags &= ~bits;
    UpdateLTR();
}

void LongTermRelationship::UpdateLTR()
{
    // Read before the state moves, since the comparison at the end needs the old answer.
    const bool wereFriends = AreFriends();
    ChangeState(UpdateState());
    UpdateUI();
    Neighbor* tav1 = Tav1();
    Neighbor* tav2 = Tav2();
    RelationshipManager* manager = mpRelationship ? mpRelationship->GetManager() : nullptr;
    if (!manager || !tav1 || !tav2)
        return;
    // This looks at the present liking, not at a drop below zero, so the topic is added again on
    // each update for as long as the partners dislike each other.
    if (mLiking < 0.0f && tav1->GetPartnerGUID() != 0 && tav1->GetPartnerGUID() == tav2->GetGUID())
    {
        manager->GetHooks().AddTopic(tav1, kTopicPartnerDisliked, nullptr);
        manager->GetHooks().AddTopic(tav2, kTopicPartnerDisliked, nullptr);
    }
    if (wereFriends && !AreFriends() && !ConsistencyPass())
        NotifyEach(kWishFriendshipLost);
}

LTR::Names LongTermRelationship::UpdateState()
{
    // The scan runs from the last state down and takes the first row that passes all tests. When
    // several fit, the later one in LTR::Names wins, so the order of that enum is part of the
    // rule.
    for (int state = LTR::kLast; state >= LTR::kFirst; --state)
    {
        const SocialLTRData* row = GetRow(state);
        // A state the table has no row for is never reached.
        if (!row)
            continue;
        if (IsRelationshipInappropriate(row))
        {
            // Notes the state the pair is about to lose because its romance is no longer allowed.
            if (state == mState)
                mLostState = mState;
            continue;
        }
        // The sign gives the direction of the test: a bound of 40 needs a liking of at least 40, a
        // bound of -40 needs -40 or less, and 0 asks nothing.
        const int bound = row->LikingBound();
        if (bound < 0 && mLiking > static_cast<float>(bound))
            continue;
        if (bound > 0 && mLiking < static_cast<float>(bound))
            continue;
        // One of the required bits is enough: a row asking for binary 110 accepts flags of 010.
        if (row->RequiredFlags() != 0 && (mInteractionFlags & row->RequiredFlags()) == 0)
            continue;
        // The division counts whole days, so one day and 23 hours is 1. The start time is kept
        // while the state stays within its group, so days in an earlier state of that group count
        // too.
        if (row->MinDays() != 0 && (Now() - mStateStartTime) / GameTime::SecondsInADay < row->MinDays())
            continue;
        // Relatives pass over this state however long they have known each other, and the scan
        // goes on to lower ones.
        if (state == LTR::kOldFriend && AreBloodRelated())
            continue;
        return static_cast<LTR::Names>(state);
    }
    return LTR::kStranger;
}

bool LongTermRelationship::IsRelationshipInappropriate(const SocialLTRData* row) const
{
    if (!row || !row->IsRomantic())
        return false;
    const Neighbor* tav1 = Tav1();
    const Neighbor* tav2 = Tav2();
    // With a person missing the ages can't be compared, so romance is ruled out. Rows that are not
    // romantic were let through above.
    if (!tav1 || !tav2)
        return true;
    const int a = tav1->GetAgeType();
    const int b = tav2->GetAgeType();
    const auto teenOrYoungAdult = [](int age) { return age == kAgeTeen || age == kAgeYoungAdult; };
    // Takes the teen first: with anyone but a teen or a young adult the answer is settled here,
    // for instance for ages 2 and 4.
    if ((a == kAgeTeen && !teenOrYoungAdult(b)) || (b == kAgeTeen && !teenOrYoungAdult(a)))
        return true;
    // Such a pair may keep the romantic state it is already in, as when one of two teens grows up,
    // but can't move to another romantic one.
    if ((a == kAgeTeen && b == kAgeYoungAdult) || (a == kAgeYoungAdult && b == kAgeTeen))
        return mState != row->Id();
    const auto teenOrBelow = [](int age) { return age <= kAgeTeen; };
    // Catches what remains across the line: ages 2 and 8 stop here, 2 and 2 at the last test,
    // while 4 and 4 or two young adults pass.
    if ((teenOrBelow(a) && !teenOrBelow(b)) || (teenOrBelow(b) && !teenOrBelow(a)))
        return true;
    return a <= kAgeChildOrBelow || b <= kAgeChildOrBelow;
}

void LongTermRelationship::ChangeState(LTR::Names state)
{
    // Also ends the inner calls that flag changes start when the state they find is the one
    // already set.
    if (state == mState)
        return;
    RelationshipManager* manager = mpRelationship ? mpRelationship->GetManager() : nullptr;
    Neighbor* tav1 = Tav1();
    Neighbor* tav2 = Tav2();
    // Without a manager and both people there is no one to affect, so only the state is recorded.
    if (!manager || !tav1 || !tav2)
    {
        mState = state;
        return;
    }
    RelationshipHooks& hooks = manager->GetHooks();
    const LTR::Names old = mState;
    if (state == LTR::kFiancee)
    {
        hooks.AddTopic(tav1, kTopicFiancee, tav2);
        hooks.AddTopic(tav1, kTopicEngaged, tav2);
        hooks.AddTopic(tav2, kTopicFiancee, tav1);
        hooks.AddTopic(tav2, kTopicEngaged, tav1);
    }
    else if (state == LTR::kExSpouse || state == LTR::kEx)
    {
        hooks.NotifySpouseChange(tav1, tav2, false);
        hooks.NotifySpouseChange(tav2, tav1, false);
    }
    else if (state == LTR::kEnemy)
        NotifyEach(kWishEnemy);
    if (old == LTR::kFiancee)
    {
        hooks.RemoveTopic(tav1, kTopicFiancee, tav2);
        hooks.RemoveTopic(tav2, kTopicFiancee, tav1);
    }
    // Sent while mState still holds the old state; listeners get the new one as an argument.
    SendChangeStateNotification(state);

    const SocialLTRData* oldRow = GetRow(old);
    const SocialLTRData* row = GetRow(state);
    // The clock restarts only when the group changes. After five days in one state, a move to
    // another of the same group that needs six takes just one more day.
    if (old == LTR::kNone || !oldRow || !row || row->StateGroup() != oldRow->StateGroup())
        mStateStartTime = Now();
    // Only leaving a state that makes partners ends a partnership. A couple
    // the town, a family or a save records keeps its partner while the
    // relationship moves among the other states: a household's repair after
    // a load makes its strangers acquaintances, and would otherwise part
    // every couple that had not yet reached a partner state.
    if (row && row->SetsPartner())
        tav1->SetPartner(tav2);
    else if (oldRow && oldRow->SetsPartner() && tav1->GetPartnerGUID() != 0 &&
             tav1->GetPartnerGUID() == tav2->GetGUID())
        tav1->ClearPartner();
    // Must be set before the flag calls below. They run UpdateLTR, and with the old state still in
    // place the same change would start all over again inside this one.
    mState = state;

    if (state == LTR::kPartner || state == LTR::kFiancee || state == LTR::kSpouse || state == LTR::kRomanticInterest)
    {
        tav1->SetFirstRomance(tav2);
        tav2->SetFirstRomance(tav1);
        if (state == LTR::kSpouse)
        {
            hooks.AddMarriage(tav1);
            hooks.AddMarriage(tav2);
            hooks.NotifySpouseChange(tav1, tav2, true);
            hooks.NotifySpouseChange(tav2, tav1, true);
            mpRelationship->LearnFamilyInformation();
        }
        else if (state == LTR::kRomanticInterest)
            NotifyEach(kWishRomanticInterest);
    }
    else
    {
        // Any state outside the four above takes the romance moodlet from both, whether or not the
        // old state was romantic.
        hooks.RemoveMoodlet(tav1, kMoodletRomance);
        hooks.RemoveMoodlet(tav2, kMoodletRomance);
    }

    if (row && row->IsFriends())
    {
        // The flag still tells about the time before this change, as it is added only afterwards.
        // Friends made again lose the sadness over each other, first-time friends get the
        // new-friend moodlet, and relatives get neither.
        if (HasInteractionFlag(kFlagWasFriends))
        {
            hooks.RemoveMoodletSource(tav1, kMoodletFriendshipLost, tav2->GetGUID());
            hooks.RemoveMoodletSource(tav2, kMoodletFriendshipLost, tav1->GetGUID());
        }
        else if (!AreBloodRelated())
        {
            hooks.AddMoodlet(tav1, kMoodletNewFriend, kOriginConversation, tav2->GetGUID());
            hooks.AddMoodlet(tav2, kMoodletNewFriend, kOriginConversation, tav1->GetGUID());
        }
        AddInteractionFlag(kFlagWasFriends);
        if (state == LTR::kBestFriend || state == LTR::kBestFriendForever)
        {
            AddInteractionFlag(kFlagBestFriends);
            NotifyEach(state == LTR::kBestFriend ? kWishBestFriend : kWishBestFriendForever);
        }
    }
    else if (row && !row->IsRomantic() && HasInteractionFlag(kFlagWasFriends) &&
             !HasInteractionFlag(kFlagFriendshipLost))
    {
        // kFlagFriendshipLost, set at the end of this branch, keeps the loss from being mourned
        // twice while the flag stands. A move to a romantic state does not count as a loss.
        const int origin = hooks.IsInConversationWith(tav1, tav2) ? kOriginConversation : kOriginElsewhere;
        hooks.AddMoodlet(tav1, kMoodletFriendshipLost, origin, tav2->GetGUID());
        hooks.AddMoodlet(tav2, kMoodletFriendshipLost, origin, tav1->GetGUID());
        hooks.RemoveMoodletSource(tav1, kMoodletNewFriend, tav2->GetGUID());
        hooks.RemoveMoodletSource(tav2, kMoodletNewFriend, tav1->GetGUID());
        AddInteractionFlag(kFlagFriendshipLost);
    }

    // The flag survives only in a state whose row keeps it and is either romantic or of kind 3. It
    // is removed last because the removal can move the state again.
    if (HasInteractionFlag(kFlagKept) && !(row && row->KeepsFlag8000() && (row->IsRomantic() || row->LtrKind() == 3)))
        RemoveInteractionFlag(kFlagKept);

    // The state may have moved again through the flags above; the notice is
    // for the change this call made.
    if (old != LTR::kNone && old != state)
        hooks.RunStateChangeTree(tav1, state, tav2);
}

void LongTermRelationship::SendChangeStateNotification(LTR::Names state)
{
    RelationshipManager* manager = mpRelationship ? mpRelationship->GetManager() : nullptr;
    if (!manager)
        return;
    manager->GetHooks().PostEvent(kEventStateChanged, state, Tav1());
    manager->GetHooks().PostEvent(kEventStateChanged, state, Tav2());
}

bool LongTermRelationship::TryForceChangeState(LTR::Names state)
{
    const SocialLTRData* row = GetRow(state);
    // Both refusals come before anything is written, so on false the liking, flags and state are
    // unchanged.
    if (!row || IsRelationshipInappropriate(row))
        return false;
    Neighbor* tav1 = Tav1();
    if (row->IsRomantic() && (!tav1 || !tav1->CanHaveRomanceWith(Tav2())))
        return false;
    // Written directly, since SetLiking would pick a state at once, from the old flags.
    mLiking =
        RandomUtil::GetFloat(static_cast<float>(row->ForcedLikingMin()), static_cast<float>(row->ForcedLikingMax()));
    if (state == LTR::kStranger)
        mInteractionFlags = 0;
    else
    {
        // Having met and being a couple outlast a forced change, except one to stranger. The flags
        // are zeroed first because AddInteractionFlag ignores those already held.
        const unsigned int kept = mInteractionFlags & (kFlagMet | kFlagCouple);
        mInteractionFlags = 0;
        if (kept)
            AddInteractionFlag(kept);
    }
    // The required flags must be there before the state, or the next UpdateLTR would find the
    // row's condition unmet and leave the state again.
    ChangeFlagsForState(state);
    ChangeState(state);
    UpdateUI();
    return true;
}

void LongTermRelationship::ChangeFlagsForState(LTR::Names state)
{
    const SocialLTRData* row = GetRow(state);
    // All bits the row lists are added, although UpdateState is content with one.
    if (row && row->RequiredFlags() != 0)
        AddInteractionFlag(row->RequiredFlags());
}

bool LongTermRelationship::AreFriends() const
{
    const SocialLTRData* row = mState == LTR::kNone ? nullptr : GetRow(mState);
    return row && row->IsFriends();
}

bool LongTermRelationship::AreRomantic() const
{
    const SocialLTRData* row = GetRow(mState);
    return row && row->IsRomantic();
}

bool LongTermRelationship::AreExes() const
{
    const SocialLTRData* row = GetRow(mState);
    return row && row->IsExes();
}

bool LongTermRelationship::AreBloodRelated() const
{
    const Neighbor* tav1 = Tav1();
    return tav1 && tav1->IsBloodRelated(Tav2());
}

int LongTermRelationship::GetMoodThresholdForAcceptRequest() const
{
    const SocialLTRData* row = GetRow(mState);
    return row ? row->AcceptMoodThreshold() : 0;
}

// Each side has its own time: the first person's in one field, anybody else's in the other. The
// caller must therefore pass one of the two people; GetBetrayedTime chooses in the same way.
void LongTermRelationship::OnHaveBeenBetrayed(Neighbor* tav)
{
    (tav && tav == Tav1() ? mBetrayedTime1 : mBetrayedTime2) = Now();
}

int LongTermRelationship::GetBetrayedTime(const Neighbor* tav) const
{
    return tav && tav == Tav1() ? mBetrayedTime1 : mBetrayedTime2;
}

bool LongTermRelationship::WasTavBetrayed(Neighbor* tav) const
{
    const int when = GetBetrayedTime(tav);
    // A time of 0 means no betrayal is on record. Hours are counted whole, so 47 hours and 59
    // minutes still counts and 48 hours does not.
    if (when == 0 || (Now() - when) / GameTime::SecondsInAnHour >= kBetrayalHours)
        return false;
    RelationshipManager* manager = mpRelationship ? mpRelationship->GetManager() : nullptr;
    Neighbor* who = tav == Tav1() ? tav : Tav2();
    // A recent time is not enough: the person must still have one of the two moodlets, so the
    // betrayal ends early if both are gone.
    return manager && (manager->GetHooks().HasMoodlet(who, kMoodletBetrayed) ||
                       manager->GetHooks().HasMoodlet(who, kMoodletHeartbroken));
}

void LongTermRelationship::DoStream(ReconBuffer* buffer, int, Relationship* owner)
{
    // The floats travel as their raw bits through the integer calls, so a saved value comes back
    // exactly.
    unsigned int liking = std::bit_cast<unsigned int>(mLiking);
    unsigned int last = std::bit_cast<unsigned int>(mLastLikingChange);
    int state = mState;
    int lost = mLostState;
    buffer->Recon32(&liking);
    buffer->Recon32(&last);
    buffer->Recon32(&mInteractionFlags);
    buffer->Recon32(&state);
    buffer->Recon32(&lost);
    buffer->Recon32(&mStateStartTime);
    if (buffer->IsReading())
    {
        // Liking never leaves its bounds; outside them (or not a number) the
        // record is damaged, and every state test would answer wrongly.
        const float read = std::bit_cast<float>(liking);
        // Written as a negated range test because comparisons with a NaN are false: asking for
        // "below the minimum or above the maximum" would let one through.
        if (!(read >= kMinLiking && read <= kMaxLiking))
        {
            buffer->Refuse(EReadCode::kBadValue, "relationship liking %g outside %g to %g", static_cast<double>(read),
                           static_cast<double>(kMinLiking), static_cast<double>(kMaxLiking));
            return;
        }
        mLiking = read;
        mLastLikingChange = std::bit_cast<float>(last);
        mState = static_cast<LTR::Names>(state);
        mLostState = static_cast<LTR::Names>(lost);
        // Betrayal times are not part of the save, so after a load neither person counts as
        // betrayed until it happens again.
        mBetrayedTime1 = 0;
        mBetrayedTime2 = 0;
        mpRelationship = owner;
    }
}

} // namespace Simulation::Socializing
