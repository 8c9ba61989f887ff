// A person's social manager's small memories and services: its topics, the
// topical socials used in the current conversation, the chances of each
// action, when socials were done to it, jealousy, the effectiveness of its
// socials, woohoo, forced socials, party guests and feedback.
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/social/data/SocialManagerData.h"
#include "simulation/social/manager/PersonSocialManager.h"
#include "simulation/social/manager/SocialManagerHooks.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/NeighborhoodServices.h"
#include "simulation/town/traits/TraitManager.h"

#include <algorithm>
#include <limits>

namespace Simulation::Socializing
{

namespace
{

// Remembers what a person has done socially and applies the effects of jealousy, traits and
// parties. The action memory turns on one counter: RegisterActionPerformed stamps actions with it,
// HowRecently measures from it, and UpdateChancesLeft uses that distance to give chances back.
// CheckCheating picks one of two reactions, which share the feedback and relationship steps and
// stop there at level 1. Topic additions pass through AddEventTopic into the person's topic store,
// and forced socials and woohoo end as interactions queued on a person.
constexpr unsigned int kMoodletBetrayed = 17;
constexpr unsigned int kMoodletPartyWoo = 185;
constexpr unsigned int kMoodletSomeoneCheated = 205;
constexpr unsigned int kJealousyOrigin = 125;
constexpr unsigned int kPartyOrigin = 116;
constexpr int kPartyGuestsForMoodlet = 3;
constexpr int kEventCheatedOn = 201;
constexpr int kEventCheater = 271;
constexpr int kEventCheaterSeen = 272;
constexpr int kWishCaughtCheating = 36425;
constexpr int kWishThirdParty = 42400;
constexpr int kWishCheatedOn = 43726;
constexpr short kFeedbackCheated = 7;
constexpr short kFeedbackBetrayed = 8;
constexpr int kBedWooHooEntry = 8;
constexpr int kSocialEntry = 25;
constexpr int kForcedPriority = 100;
constexpr const char* kFeedbackTree = "Social - Feedback Display";
constexpr const char* kBedTree = "Social - Find Double Bed";

int Now()
{
    return GameTime::Now().GetSeconds();
}

void NotifyWish(Neighbor* to, int wish, const Neighbor* about)
{
    if (!to || !about)
        return;
    Wishes::Notification notification;
    notification.id = static_cast<unsigned short>(wish);
    notification.param = about->GetID();
    GetNeighborhoodServices().NotifyWishes(to, notification);
}

// The event is posted even without a record; the hook then receives a null person.
void PostEvent(int event, const Neighbor* about)
{
    GetSocialManagerHooks().PostEvent(event, about ? about->GetPerson() : nullptr);
}

// Both ends are included: 362 is accepted and 363 refused.
bool IsActionInRange(int action)
{
    return action >= Action::kFirst && action <= 362;
}

} // namespace

// ---------------------------------------------------------------- topics

TavActiveTopics* GetTavActiveTopics(const Neighbor* record)
{
    PersonSocialManager* manager = GetPersonSocialManager(record);
    return manager ? manager->GetTopics() : nullptr;
}

void PersonSocialManager::AddTopic(int topic, Neighbor* about)
{
    AddTopic(static_cast<ActiveTopics::Names>(topic), about);
}

void PersonSocialManager::AddTopic(ActiveTopics::Names topic)
{
    AddTopic(topic, mpOwner, mpOwner);
}

void PersonSocialManager::AddTopic(ActiveTopics::Names topic, Neighbor* subject)
{
    AddTopic(topic, subject, mpOwner);
}

// The other AddTopic overloads end here. A missing subject or holder is recorded as GUID 0 rather
// than refused.
void PersonSocialManager::AddTopic(ActiveTopics::Names topic, Neighbor* subject, Neighbor* holder)
{
    AddEventTopic(
        std::make_shared<ActiveTopic>(topic, subject ? subject->GetGUID() : 0, holder ? holder->GetGUID() : 0));
}

void PersonSocialManager::AddEventTopic(const ActiveTopicPtr& topic)
{
    if (mpTopics)
        mpTopics->AddEventTopic(topic);
}

void PersonSocialManager::RemoveEventTopic(ActiveTopics::Names topic)
{
    RemoveEventTopic(topic, mpOwner);
}

void PersonSocialManager::RemoveEventTopic(ActiveTopics::Names topic, Neighbor* subject)
{
    const int owner = mpOwner ? mpOwner->GetGUID() : 0;
    // Builds a fresh topic to describe the one to remove, so a match has to rest on its contents
    // and not on the pointer. The holder is always the owner, unlike AddTopic, which can name
    // another.
    if (mpTopics)
        mpTopics->RemoveEventTopic(std::make_shared<ActiveTopic>(topic, subject ? subject->GetGUID() : 0, owner));
}

// Brings the passive topics in line with a new list. With A and B held and B and C given, A is
// removed, then B and C are both added, B being passed on again although it was held already.
void PersonSocialManager::HandlePassiveActiveTopics(const std::vector<ActiveTopics::Names>& topics)
{
    for (ActiveTopics::Names topic : mPassiveTopics)
        if (std::find(topics.begin(), topics.end(), topic) == topics.end())
            RemoveEventTopic(topic);
    // Replaced only after the loop above, which needs the old list to find the topics that dropped
    // out.
    mPassiveTopics = topics;
    for (ActiveTopics::Names topic : topics)
        AddTopic(topic);
}

void PersonSocialManager::AddUsedTopicalSocial(Action::Names action)
{
    if (IsActionInRange(action))
        mTopicalSocialsUsed.insert(action);
}

bool PersonSocialManager::HasTopicalSocialAlreadyBeenUsed(Action::Names action) const
{
    return mTopicalSocialsUsed.count(action) != 0;
}

// ---------------------------------------------------------------- action memory

void PersonSocialManager::RegisterActionPerformed(Action::Names action)
{
    // A count read from a save may already sit at the top; it stays there
    // rather than wrapping to a count older than every action remembered.
    if (mSocialsPerformed < std::numeric_limits<int>::max())
        ++mSocialsPerformed;
    // Stamped after the increment, so the newest action carries the counter's own value and
    // HowRecently gives -1 for it.
    mWhenPerformed[action] = mSocialsPerformed;
    // The first use copies the allowance out of the data row: with 3 chances there and no entry
    // yet, 2 is stored. At 0 nothing is written, so the count never goes below zero.
    const int chances = GetNumChancesLeft(action);
    if (chances > 0)
        mChancesLeft[action] = chances - 1;
}

// After five socials, the action stamped 5 gives 5 - 5 - 1 = -1, the one before it 0, and the one
// stamped 3 gives 1. An action never performed gives the largest int, so it ranks as the least
// recent.
int PersonSocialManager::HowRecently(Action::Names action) const
{
    const auto found = mWhenPerformed.find(action);
    if (found == mWhenPerformed.end())
        return 0x7FFFFFFF;
    // Both numbers may come from a save, so the difference is taken wide and
    // kept within what an int answers.
    const long long since = static_cast<long long>(mSocialsPerformed) - found->second - 1;
    return static_cast<int>(
        std::clamp<long long>(since, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Until an entry is stored, the data row's figure is the answer, and 0 if there is no row. Looking
// it up stores nothing.
int PersonSocialManager::GetNumChancesLeft(Action::Names action) const
{
    if (const auto found = mChancesLeft.find(action); found != mChancesLeft.end())
        return found->second;
    const SocialActionDataRow* row = Row(action);
    return row ? row->Chances() : 0;
}

int PersonSocialManager::GetNumRechargesLeft(Action::Names action) const
{
    if (const auto found = mRechargesLeft.find(action); found != mRechargesLeft.end())
        return found->second;
    const SocialActionDataRow* row = Row(action);
    return row ? row->Recharges() : 0;
}

void PersonSocialManager::UpdateChancesLeft(Action::Names action)
{
    const SocialActionDataRow* row = Row(action);
    if (!row)
        return;
    const int chances = GetNumChancesLeft(action);
    const int recharges = GetNumRechargesLeft(action);
    // The test for 0 or more keeps the action just performed, which gives -1, from recovering at
    // once. With 3 chances in the row, 1 left and 2 recharges, the result is 2 chances and 1
    // recharge; the row's figure is never exceeded.
    if (HowRecently(action) >= 0 && chances < row->Chances() && recharges > 0)
    {
        mChancesLeft[action] = chances + 1;
        mRechargesLeft[action] = recharges - 1;
    }
}

// The stamps only have meaning against the counter, so they are cleared together. With the counter
// back at 0, a surviving stamp of 5 would give -6 and block recharging until the counter caught
// up. The used topical socials and the times of socials done to this person are kept.
void PersonSocialManager::ClearActionMemory()
{
    mSocialsPerformed = 0;
    mWhenPerformed.clear();
    mChancesLeft.clear();
    mRechargesLeft.clear();
}

void PersonSocialManager::SetWhenSocialDoneToMe(Action::Names action)
{
    mWhenSocialDoneToMe[action] = Now();
}

// ---------------------------------------------------------------- jealousy

bool PersonSocialManager::CheckCheating(Neighbor* other, Neighbor* thirdParty, int level)
{
    if (level == 0 || !other)
        return false;
    const Relationship* relationship = RelationshipWith(other);
    if (!relationship)
        return false;
    const SocialLTRData* row = relationship->GetCurrentLTRData();
    // A romantic tie with the cheater comes first, and the partner check below is then never
    // reached. The answer is true even when OnIWasCheatedOn returns early because the moodlet is
    // already there.
    if (row && row->IsRomantic())
    {
        OnIWasCheatedOn(other, thirdParty, level);
        return true;
    }
    Neighbor* partner = other->GetPartner();
    // No one is wronged on this path if there is no partner or the partner is the third party. The
    // owner being the partner is left out too, since this branch is about someone else's hurt.
    if (!partner || partner == thirdParty || partner == mpOwner)
        return false;
    const Relationship* withPartner = RelationshipWith(partner);
    // Either tie is enough: a blood relation counts without any relationship record, which is why
    // withPartner may be null.
    if (mpOwner->IsBloodRelated(partner) || (withPartner && withPartner->GetLTR().AreFriends()))
    {
        OnSomeoneICareAboutWasCheatedOn(partner, other, thirdParty, level);
        return true;
    }
    return false;
}

void PersonSocialManager::OnIWasCheatedOn(Neighbor* cheater, Neighbor* thirdParty, int level)
{
    Moodlets::MoodletManager* moodlets = Moodlets::GetMoodletManager(mpOwner);
    // The moodlet doubles as a guard: while it lasts, further incidents bring no feedback,
    // relationship loss or events.
    if (!cheater || (moodlets && moodlets->HasElement(kMoodletBetrayed)))
        return;
    DisplayCheatingFeedback(level);
    UpdateRelationshipOnJealousy(cheater, thirdParty, level);
    // Level 1 ends here without a moodlet, so the guard above is not set and the next mild
    // incident counts again.
    if (level <= 1)
        return;
    if (moodlets)
        moodlets->AddElement(kMoodletBetrayed, kJealousyOrigin, static_cast<unsigned int>(cheater->GetGUID()));
    PostEvent(kEventCheatedOn, cheater);
    NotifyWish(cheater, kWishCaughtCheating, mpOwner);
    if (thirdParty)
    {
        PostEvent(kEventCheater, thirdParty);
        NotifyWish(thirdParty, kWishThirdParty, cheater);
    }
    PostEvent(kEventCheaterSeen, mpOwner);
    NotifyWish(mpOwner, kWishCheatedOn, cheater);
    // These two are about the cheater and held by the owner, through the overload that fills in
    // the holder.
    AddTopic(static_cast<ActiveTopics::Names>(243), cheater);
    AddTopic(static_cast<ActiveTopics::Names>(244), cheater);
}

void PersonSocialManager::OnSomeoneICareAboutWasCheatedOn(Neighbor* victim, Neighbor* cheater, Neighbor* thirdParty,
                                                          int level)
{
    Moodlets::MoodletManager* moodlets = Moodlets::GetMoodletManager(mpOwner);
    // Guarded by a different moodlet from OnIWasCheatedOn, so having one does not silence the
    // other reaction.
    if (moodlets && moodlets->HasElement(kMoodletSomeoneCheated))
        return;
    DisplayCheatingFeedback(level);
    UpdateRelationshipOnJealousy(cheater, thirdParty, level);
    if (level <= 1)
        return;
    if (moodlets)
        moodlets->AddElement(kMoodletSomeoneCheated, kJealousyOrigin);
    // The victim is both subject and holder here, yet the topics go into this person's own store.
    AddTopic(static_cast<ActiveTopics::Names>(245), victim, victim);
    AddTopic(static_cast<ActiveTopics::Names>(246), victim, victim);
}

void PersonSocialManager::UpdateRelationshipOnJealousy(Neighbor* cheater, Neighbor* thirdParty, int level)
{
    float points = 0.0f;
    float liking = 0.0f;
    bool betrayed = false;
    // Maps the level to the strength of the reaction. Level 2 passes 150 points, -30 liking and
    // the betrayed mark; level 1 passes 50 and -10 without the mark. An unlisted level still makes
    // the calls below, with zeros.
    switch (level)
    {
    case 3:
        points = 300.0f;
        liking = -60.0f;
        betrayed = true;
        break;
    case 2:
        points = 150.0f;
        liking = -30.0f;
        betrayed = true;
        break;
    case 1:
        points = 50.0f;
        liking = -10.0f;
        break;
    default:
        break;
    }
    RelationshipManager* relationships = GetSocialManagerHooks().GetRelationships();
    if (!relationships)
        return;
    // The same amounts go to the owner's relationship with the cheater and with the third party.
    // Null records are skipped, as is the owner, who may be one of the two.
    for (Neighbor* tav : {cheater, thirdParty})
        if (tav && tav != mpOwner)
            if (Relationship* relationship = relationships->GetRelationship(mpOwner, tav, true))
                relationship->UpdateOnJealousy(tav, mpOwner, Commodity::kInsulting, points, liking, betrayed);
}

void PersonSocialManager::DisplayCheatingFeedback(int level)
{
    if (level == 0)
        return;
    DisplaySocialFeedback(level == 1 ? kFeedbackCheated : kFeedbackBetrayed);
}

void PersonSocialManager::DisplaySocialFeedback(short feedback)
{
    cXObject* person = Person();
    if (!person)
        return;
    // The tree takes four shorts, and the feedback code travels in the first.
    short params[4] = {feedback, 0, 0, 0};
    person->RunTree(person->GetBehavior(), person->GetID(), kFeedbackTree, params);
}

// ---------------------------------------------------------------- effectiveness

void PersonSocialManager::UpdateSocialEffectiveness()
{
    // Worked out once and then reused, so a later change of traits or moodlets does not show in
    // the bits until this flag is cleared.
    if (mEffectivenessComputed)
        return;
    // The trait and moodlet helpers add to these two by reference, so bits from an earlier
    // computation must go first.
    mIncreasedEffectiveness = 0;
    mDecreasedEffectiveness = 0;
    if (mpOwner)
    {
        std::vector<int> traits;
        mpOwner->GetTraits(traits);
        for (int kind : traits)
            TraitManager::AddSocialEffectiveness(static_cast<unsigned int>(kind), mIncreasedEffectiveness,
                                                 mDecreasedEffectiveness);
        if (const Moodlets::MoodletManager* moodlets = Moodlets::GetMoodletManager(mpOwner))
            moodlets->AddSocialEffectiveness(mIncreasedEffectiveness, mDecreasedEffectiveness);
    }
    mEffectivenessComputed = true;
}

// True if at least one of the asked bits is set: a mask of 6 matches a stored 2. Updating first
// lets callers ask without preparing anything.
bool PersonSocialManager::HasIncreasedEffectiveness(unsigned short bits)
{
    UpdateSocialEffectiveness();
    return (mIncreasedEffectiveness & bits) != 0;
}

bool PersonSocialManager::HasDecreasedEffectiveness(unsigned short bits)
{
    UpdateSocialEffectiveness();
    return (mDecreasedEffectiveness & bits) != 0;
}

// ---------------------------------------------------------------- woohoo, forced socials, parties

short PersonSocialManager::FindABedForWooHoo()
{
    cXObject* person = Person();
    if (!person)
        return 0;
    // A result of 0 from the tree means there is no bed to report. Otherwise the bed's object id
    // is taken from the person's temp 0, which has to be read before another tree can overwrite
    // it.
    if (person->RunTree(person->GetBehavior(), person->GetID(), kBedTree, nullptr) == 0)
        return 0;
    return person->GetTemp(0);
}

void PersonSocialManager::DoWooHoo(const Neighbor* partner, bool flag)
{
    const short bed = FindABedForWooHoo();
    auto* person = PersonCast(Person());
    // An id of 0 stands for no bed, so it is never looked up; without a bed object nothing is
    // queued.
    cXObject* bedObject = bed != 0 && person ? person->GetObjectFromID(bed) : nullptr;
    if (!bedObject)
        return;
    Interaction interaction(person, bedObject, kBedWooHooEntry, kForcedPriority);
    const cXObject* partnerPerson = partner ? partner->GetPerson() : nullptr;
    // The first slot carries the partner's object id, or 0 if the partner has no person object,
    // and the second carries the flag as 0 or 1.
    const short stack[4] = {static_cast<short>(partnerPerson ? partnerPerson->GetID() : 0), static_cast<short>(flag), 0,
                            0};
    interaction.SetStackVars(stack);
    person->AddAction(&interaction, false);
}

void PersonSocialManager::ForceSocialAction(Action::Names action, Neighbor* target, bool letSelectedTargetAct)
{
    if (!target || !IsActionInRange(action))
        return;
    // The roles swap only if the caller allows it and the target is the selected person; the
    // target then performs the action on the owner.
    const bool targetActs = letSelectedTargetAct && GetSocialManagerHooks().GetSelectedTav() == target;
    Neighbor* actor = targetActs ? target : mpOwner;
    Neighbor* other = targetActs ? mpOwner : target;
    auto* actorPerson = PersonCast(actor ? actor->GetPerson() : nullptr);
    auto* otherPerson = PersonCast(other ? other->GetPerson() : nullptr);
    // Checked before any queue is touched, so a failed request does not cost either person their
    // current actions.
    if (!actorPerson || !otherPerson)
        return;
    Interaction interaction(actorPerson, otherPerson, kSocialEntry, kForcedPriority);
    short stack[4] = {};
    SocialActionCandidate(SocialActionPreCandidate(action, nullptr)).SetupActionParam(stack);
    interaction.SetStackVars(stack);
    // Both queues are emptied before AddAction; done afterwards, this would cancel the forced
    // social as well.
    actorPerson->CancelAllActions();
    otherPerson->CancelAllActions();
    interaction.SetPushToHead(true);
    interaction.SetMustRun(true);
    actorPerson->AddAction(&interaction, false);
}

void PersonSocialManager::AddPartyWoo(Neighbor* guest)
{
    // The set refuses a guest already counted, so repeats with the same guest end here and bring
    // the moodlet no closer.
    if (!guest || !mPartyGuests.insert(guest->GetGUID()).second)
        return;
    // Reached for the third different guest and again for each new one after that, so the moodlet
    // is requested anew each time.
    if (static_cast<int>(mPartyGuests.size()) >= kPartyGuestsForMoodlet)
        if (Moodlets::MoodletManager* moodlets = Moodlets::GetMoodletManager(mpOwner))
            moodlets->AddElementPaused(kMoodletPartyWoo, kPartyOrigin);
}

// Keeps one commodity for each person by GUID; a new choice replaces the earlier one, and a null
// record is ignored.
void PersonSocialManager::SetPlayerIntendedSocialCommodity(Neighbor* tav, Commodity::Names commodity)
{
    if (tav)
        mIntendedCommodityByTav[tav->GetGUID()] = commodity;
}

} // namespace Simulation::Socializing
