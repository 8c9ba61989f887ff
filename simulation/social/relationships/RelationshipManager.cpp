/*
 * Keeps one Relationship object for a pair of persons and files it in two sets, one under each
 * person, keyed by the other's GUID. The sets hold plain pointers, so the manager deletes the
 * objects itself and has to take a relationship out of both sets first. Lookups go through one
 * person's set; creation, removal and loading keep the two sides matching. Loading gathers and
 * checks all pairs before it files any, and the consistency pass can then add the ties that
 * families imply. The first part holds the default hooks, which forward to the town's and the
 * social managers' services.
 */
#include "simulation/social/relationships/RelationshipManager.h"

#include "simulation/social/manager/PersonSocialManager.h"
#include "simulation/social/manager/SocialManagerHooks.h"
#include "simulation/social/services/SocialCallbacks.h"

#include "simulation/person/motives/EventManager.h"
#include "simulation/town/services/Player.h"

#include "simulation/base/common/SimCoreStatics.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/GameTime.h"
#include "simulation/objects/services/RecordManagers.h"
#include "simulation/social/data/SocialManagerData.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/LifeServices.h"
#include "simulation/town/services/NeighborhoodServices.h"

#include <algorithm>
#include <set>
#include <utility>

namespace Simulation::Socializing
{

RelationshipHooks::~RelationshipHooks() = default;

Neighbor* RelationshipHooks::FindTav(int guid)
{
    // GUID 0 stands for no person, which is also what GuidOf gives for a null record.
    return guid != 0 ? GUIDToNeighbor(guid) : nullptr;
}

bool RelationshipHooks::HasLifetimeReward(Neighbor* tav, int reward)
{
    // The cast gives null for a missing manager or one of another type, and both then count as not
    // having the reward.
    const auto* rewards = tav ? dynamic_cast<const LifetimeRewardManager*>(tav->GetLifetimeRewardManager()) : nullptr;
    // The range is tested before the cast to 16 bits; otherwise 65536 would wrap to 0 and be
    // answered as reward 0.
    return rewards && reward >= 0 && reward <= 0xFFFF &&
           rewards->HasLifetimeReward(static_cast<unsigned short>(reward));
}

float RelationshipHooks::GetLifetimeRewardValue(int reward)
{
    return reward >= 0 && reward < kLifetimeRewardCount ? kLayoutLifetimeRewards[reward].customValue : 0.0f;
}

bool RelationshipHooks::IsConversationActor(Neighbor* a)
{
    const PersonSocialManager* manager = GetPersonSocialManager(a);
    const Conversation* conversation = manager ? manager->GetConversation() : nullptr;
    return conversation && conversation->IsActor(a);
}

void RelationshipHooks::AddTopic(Neighbor* tav, int topic, Neighbor* about)
{
    // A person without a social manager has nowhere to keep topics, so the request is dropped
    // silently.
    if (PersonSocialManager* manager = GetPersonSocialManager(tav))
        manager->AddTopic(static_cast<ActiveTopics::Names>(topic), about);
}

void RelationshipHooks::RemoveTopic(Neighbor* tav, int topic, Neighbor* about)
{
    if (PersonSocialManager* manager = GetPersonSocialManager(tav))
        manager->RemoveEventTopic(static_cast<ActiveTopics::Names>(topic), about);
}

void RelationshipHooks::NotifyWish(Neighbor* tav, int wish, Neighbor* naming)
{
    if (!tav)
        return;
    Wishes::Notification notification;
    notification.id = static_cast<unsigned short>(wish);
    // With nobody to name, the notification carries the generic parameter instead of a person's
    // id.
    notification.param = naming ? naming->GetID() : Wishes::kGenericParam;
    GetNeighborhoodServices().NotifyWishes(tav, notification);
}

void RelationshipHooks::NotifySpouseChange(Neighbor* tav, Neighbor* other, bool married)
{
    GetLifeServices().NotifySpouseChange(tav, other, married);
}

int RelationshipHooks::Now()
{
    return GameTime::Now().GetSeconds();
}

Neighbor* RelationshipHooks::GetSelectedTav()
{
    return Player::GetSelectedNeighbor();
}

void RelationshipHooks::DisplayTNS(int guid, int index, short a, short b, short c)
{
    Socializing::DisplayTNS(guid, static_cast<SocialTNSIndices>(index), a, b, c);
}

void RelationshipHooks::DisplayCareerOfTav(Neighbor* viewer, Neighbor* subject, bool slot)
{
    // The namespace has to be spelled out: the bare name would find this method, which takes the
    // same parameters, and the call would recurse without end.
    Socializing::DisplayCareerOfTav(viewer, subject, slot);
}

void RelationshipHooks::NotifyEvent(int event, int value, Neighbor* about)
{
    // Without an event manager the event is lost, not queued. A null record is passed on as a null
    // person.
    if (Events::EventManager* events = Events::GetEventManager())
        events->Notify(static_cast<Events::EventID>(event), static_cast<unsigned int>(value),
                       about ? about->GetPerson() : nullptr);
}

int RelationshipHooks::GetCareerTopic(Neighbor* tav, bool partTime)
{
    return GetSocialManagerHooks().GetCareerTopic(tav, partTime);
}

void RelationshipHooks::UpdateSocializingUI(Neighbor* tav)
{
    if (PersonSocialManager* manager = GetPersonSocialManager(tav))
        manager->UpdateSocializingUI();
}

namespace
{

int GuidOf(const Neighbor* tav)
{
    return tav ? tav->GetGUID() : 0;
}

// One instance, made on first use, serves every manager built without hooks. That is why mpHooks
// can be used without a null test.
RelationshipHooks& DefaultHooks()
{
    static RelationshipHooks s_hooks;
    return s_hooks;
}

// The fewest bytes a relationship's record can take: two GUIDs, the
// context's fixed part and two counts, the long-term record, three times
// and the state before the last interaction.
constexpr int kMinRelationshipBytes = 8 + 32 + 24 + 12 + 17;

} // namespace

Relationship* TavRelationships::Find(int guid) const
{
    const auto found = mMap.find(guid);
    return found == mMap.end() ? nullptr : found->second;
}

// Commodity definitions and hooks are borrowed, not owned, so whatever is passed in has to outlive
// the manager.
RelationshipManager::RelationshipManager(const EQTableSet* tables, const CommodityDefQuickData* commodities,
                                         RelationshipHooks* hooks)
    : mLTRData(tables), mSTCData(tables), mpCommodities(commodities), mpHooks(hooks ? hooks : &DefaultHooks())
{
}

RelationshipManager::~RelationshipManager()
{
    // Destroying the map would free the sets but not the relationships, since the sets hold plain
    // pointers.
    Clear();
}

const CommodityDefQuickData* RelationshipManager::GetCommodityDefs() const
{
    // Definitions given at construction win. Otherwise the social tables are asked on each call,
    // so tables that appear later are still found.
    if (mpCommodities)
        return mpCommodities;
    const SocialManagerData* data = GetSocialManagerData();
    return data ? &data->GetCommodityDefQuickData() : nullptr;
}

void RelationshipManager::Clear()
{
    // The list is taken first because the sets are the only record of the objects. It names each
    // one once; deleting while walking the sets would free a relationship twice, once from each
    // side.
    const std::vector<Relationship*> all = GetAllRelationships();
    mTavSets.clear();
    for (Relationship* relationship : all)
        delete relationship;
}

std::vector<Relationship*> RelationshipManager::GetAllRelationships() const
{
    std::vector<Relationship*> all;
    std::set<const Relationship*> seen;
    for (const auto& [guid, set] : mTavSets)
        for (const auto& [other, relationship] : set->GetMap())
            if (relationship && seen.insert(relationship).second)
                all.push_back(relationship);
    return all;
}

// Looking in a's set is enough because relationships are filed under both persons. Even with
// create the result can be null: for a null person, or when a and b are the same.
Relationship* RelationshipManager::GetRelationship(Neighbor* a, Neighbor* b, bool create)
{
    if (!a || !b)
        return nullptr;
    if (const TavRelationships* set = GetTavRelationships(a))
        if (Relationship* found = set->Find(b->GetGUID()))
            return found;
    return create ? CreateNewRelationship(a, b) : nullptr;
}

Relationship* RelationshipManager::GetRelationship(int guidA, int guidB, bool create)
{
    return GetRelationship(mpHooks->FindTav(guidA), mpHooks->FindTav(guidB), create);
}

// The pair must not have a relationship yet. Insert overwrites the entry, and the older object
// would then be in no set and never be deleted, so callers look the pair up first.
Relationship* RelationshipManager::CreateNewRelationship(Neighbor* a, Neighbor* b)
{
    // A person has no relationship with itself: the two sides would be one
    // entry, and removing it would leave the other pointing at nothing.
    if (!a || !b || a == b)
        return nullptr;
    auto* relationship = new Relationship(this, a, b);
    TavRelationships* setA = GetTavRelationships(a);
    if (!setA)
        setA = CreateTavRelationships(a);
    TavRelationships* setB = GetTavRelationships(b);
    if (!setB)
        setB = CreateTavRelationships(b);
    setA->Insert(b->GetGUID(), relationship);
    setB->Insert(a->GetGUID(), relationship);
    return relationship;
}

TavRelationships* RelationshipManager::CreateTavRelationships(const Neighbor* tav)
{
    if (!tav)
        return nullptr;
    auto& slot = mTavSets[tav->GetGUID()];
    // This replaces a set the person already has and frees the set without its relationships. The
    // callers here therefore create one only after finding none.
    slot = std::make_unique<TavRelationships>();
    return slot.get();
}

TavRelationships* RelationshipManager::GetTavRelationships(const Neighbor* tav) const
{
    if (!tav)
        return nullptr;
    const auto found = mTavSets.find(tav->GetGUID());
    return found == mTavSets.end() ? nullptr : found->second.get();
}

void RelationshipManager::DeleteTavRelationships(const Neighbor* tav)
{
    TavRelationships* set = GetTavRelationships(tav);
    if (!set)
        return;
    // The pointers are copied out because RemoveRelationship erases from this same set, which
    // would invalidate an iterator walking it.
    std::vector<Relationship*> list;
    for (const auto& [guid, relationship] : set->GetMap())
        list.push_back(relationship);
    for (Relationship* relationship : list)
        RemoveRelationship(relationship);
    // The person's own set goes last. The other persons keep theirs, even if now empty.
    mTavSets.erase(tav->GetGUID());
}

void RelationshipManager::RemoveRelationship(Relationship* relationship)
{
    if (!relationship)
        return;
    // Both GUIDs are read up front, while the relationship still exists, since each side's entry
    // is keyed by the opposite person.
    const int guid1 = GuidOf(relationship->GetTav1());
    const int guid2 = GuidOf(relationship->GetTav2());
    if (const auto found = mTavSets.find(guid1); found != mTavSets.end())
        found->second->Erase(guid2);
    if (const auto found = mTavSets.find(guid2); found != mTavSets.end())
        found->second->Erase(guid1);
    delete relationship;
}

bool RelationshipManager::AreStrangers(int guidA, int guidB)
{
    // Asking does not create anything: a pair without a relationship, or a GUID without a record,
    // simply counts as strangers.
    const Relationship* relationship = GetRelationship(guidA, guidB, false);
    return !relationship || relationship->GetLTR().GetState() == LTR::kStranger;
}

LTR::Names RelationshipManager::GetCurrentLTR(Neighbor* a, Neighbor* b)
{
    const Relationship* relationship = GetRelationship(a, b, false);
    return relationship ? relationship->GetLTR().GetState() : LTR::kStranger;
}

LTR::Names RelationshipManager::GetCurrentLTR(const TavRelationships* set, const Neighbor* other) const
{
    const Relationship* relationship = set && other ? set->Find(other->GetGUID()) : nullptr;
    return relationship ? relationship->GetLTR().GetState() : LTR::kStranger;
}

STC::Names RelationshipManager::GetCurrentSTC(Neighbor* a, Neighbor* b)
{
    const Relationship* relationship = GetRelationship(a, b, false);
    // A pair without a relationship is in the neutral context kOK, just as its long-term state is
    // reported as stranger.
    return relationship ? relationship->GetSTC().GetCurrent() : STC::kOK;
}

STC::Names RelationshipManager::GetCurrentSTC(const TavRelationships* set, const Neighbor* other) const
{
    const Relationship* relationship = set && other ? set->Find(other->GetGUID()) : nullptr;
    return relationship ? relationship->GetSTC().GetCurrent() : STC::kOK;
}

// The map is ordered by GUID, so if several persons match, the one with the lowest GUID is
// returned.
Neighbor* RelationshipManager::GetTavWithLTR(const Neighbor* tav, LTR::Names state) const
{
    if (const TavRelationships* set = GetTavRelationships(tav))
        for (const auto& [guid, relationship] : set->GetMap())
            if (relationship->GetLTR().GetState() == state)
                return relationship->GetOtherTav(tav);
    return nullptr;
}

Neighbor* RelationshipManager::GetTavWithSTC(const Neighbor* tav, STC::Names context) const
{
    if (const TavRelationships* set = GetTavRelationships(tav))
        for (const auto& [guid, relationship] : set->GetMap())
            if (relationship->GetSTC().GetCurrent() == context)
                return relationship->GetOtherTav(tav);
    return nullptr;
}

bool RelationshipManager::IsInRomanticRelationship(const TavRelationships* set) const
{
    if (set)
        for (const auto& [guid, relationship] : set->GetMap())
            if (relationship->GetLTR().AreRomantic())
                return true;
    return false;
}

int RelationshipManager::GetNumberOfFriends(const TavRelationships* set) const
{
    int friends = 0;
    if (set)
        for (const auto& [guid, relationship] : set->GetMap())
            if (relationship->GetLTR().AreFriends())
                ++friends;
    return friends;
}

void RelationshipManager::CheckConsistency(const std::vector<Neighbor*>& tavs, const std::vector<Family*>& households)
{
    // While this is on, changes of state made by the repairs must not send their notices.
    mConsistencyPass = true;
    const SocialLTRData* friendRow = mLTRData.GetLTRData(LTR::kFriend);
    // New kin start at the bottom of the friend row's forced liking range, or at 0 if the table
    // has no such row.
    const float kinLiking = friendRow ? static_cast<float>(friendRow->ForcedLikingMin()) : 0.0f;
    for (Neighbor* tav : tavs)
    {
        if (!tav)
            continue;
        if (Neighbor* partner = mpHooks->FindTav(tav->GetPartnerGUID()); partner && partner != tav)
        {
            Relationship* relationship = GetRelationship(tav, partner, false);
            if (!relationship)
            {
                // The state is forced only for a relationship made here; an existing one keeps its
                // state. Two persons who are both young adults or older become spouses, any other
                // pair partners.
                relationship = CreateNewRelationship(tav, partner);
                relationship->TryForceChangeState(
                    tav->IsYoungAdultOrAbove() && partner->IsYoungAdultOrAbove() ? LTR::kSpouse : LTR::kPartner);
            }
            // The flags are added to existing relationships too, so a loaded couple that lacks
            // them gets them back.
            relationship->GetLTR().AddInteractionFlag(LongTermRelationship::kFlagCouple);
            if (!tav->ChildrenGUIDs().empty())
                relationship->GetLTR().AddInteractionFlag(LongTermRelationship::kFlagParents);
        }
        std::vector<int> kin(tav->ChildrenGUIDs().begin(), tav->ChildrenGUIDs().end());
        kin.insert(kin.end(), tav->SiblingGUIDs().begin(), tav->SiblingGUIDs().end());
        for (int guid : kin)
        {
            Neighbor* relative = mpHooks->FindTav(guid);
            // Kin who already have a relationship are left as they are. With siblings 5 and 6, the
            // turn of 5 makes the pair and the turn of 6 finds it.
            if (!relative || relative == tav || GetRelationship(tav, relative, false))
                continue;
            Relationship* relationship = CreateNewRelationship(tav, relative);
            relationship->GetLTR().UpdateLiking(kinLiking);
            relationship->LearnFamilyInformation();
        }
    }
    // Households come after couples and kin, so ties made above are found there and, unless still
    // at stranger, are not touched.
    for (Family* household : households)
        ForceFamilyConsistency(household, true);
    mConsistencyPass = false;
}

void RelationshipManager::ForceFamilyConsistency(Family* family, bool learnTraits)
{
    if (!family)
        return;
    // The earlier value is restored at the end because CheckConsistency calls this with the pass
    // already on. Clearing the flag here would end that pass after the first household.
    const bool was = mConsistencyPass;
    mConsistencyPass = true;
    const SocialLTRData* acquaintanceRow = mLTRData.GetLTRData(LTR::kAcquaintance);
    const float liking = acquaintanceRow ? static_cast<float>(acquaintanceRow->ForcedLikingMin()) : 0.0f;
    const int count = family->CountMembers();
    // Pairs are visited in both orders: three members give six visits for three pairs. The second
    // visit skips a pair that the first has moved beyond stranger.
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j)
        {
            if (i == j)
                continue;
            const FamilyMember* first = family->GetIndexedMember(i);
            const FamilyMember* second = family->GetIndexedMember(j);
            Neighbor* a = first ? mpHooks->FindTav(first->guid) : nullptr;
            Neighbor* b = second ? mpHooks->FindTav(second->guid) : nullptr;
            if (!a || !b || a == b)
                continue;
            Relationship* relationship = GetRelationship(a, b, false);
            if (relationship && relationship->GetLTR().GetState() != LTR::kStranger)
                continue;
            // This returns the existing stranger relationship or makes a new one. It cannot be
            // null, as both persons are known and differ.
            relationship = GetRelationship(a, b, true);
            relationship->GetLTR().UpdateLiking(liking);
            // Each of the two learns a trait of the other, as far as the relationship holds
            // information about that person.
            if (learnTraits)
                for (Neighbor* subject : {b, a})
                    if (InformationLearnedAboutTav* info = relationship->GetInformationAbout(subject))
                        info->LearnOneTrait();
        }
    mConsistencyPass = was;
}

void RelationshipManager::DoStream(ReconBuffer* buffer, int version)
{
    if (!buffer->IsReading())
    {
        // The layout is a count of owners, then for each owner its GUID, its number of entries,
        // and per entry the other's GUID and the whole relationship. A pair 5-9 is thus written
        // twice, under 5 with key 9 and under 9 with key 5, and the reading half depends on this
        // order.
        int count = static_cast<int>(mTavSets.size());
        buffer->Recon32(&count);
        for (auto& [owner, set] : mTavSets)
        {
            int guid = owner;
            buffer->Recon32(&guid);
            int entries = static_cast<int>(set->Size());
            buffer->Recon32(&entries);
            for (auto& [other, relationship] : set->GetMap())
            {
                int key = other;
                buffer->Recon32(&key);
                relationship->DoStream(buffer, version);
            }
        }
        // The reading half tests the same version. If the two differed, everything read after this
        // point would be shifted by four bytes.
        if (version >= kVersionSameSexLevel)
            buffer->Recon32(&mSameSexPreferenceLevel);
        return;
    }

    // The old relationships go before anything is read, and new ones are filed only after the
    // whole record was read, so a failed load leaves none behind.
    Clear();
    // Each relationship read once; a second copy of a pair is dropped for
    // the first. Every kept one is then filed under both of its persons.
    std::map<std::pair<int, int>, std::unique_ptr<Relationship>> pairs;
    // Owners are remembered apart from the pairs so that a person whose set was saved empty gets
    // an empty set again.
    std::vector<int> owners;
    int count = 0;
    buffer->Recon32(&count);
    // An owner takes at least eight bytes, its GUID and its entry count.
    if (!buffer->CheckCount(count, 8))
        return;
    for (int i = 0; i < count && !buffer->Failed(); ++i)
    {
        int owner = 0;
        int entries = 0;
        buffer->Recon32(&owner);
        buffer->Recon32(&entries);
        // An entry takes at least 97 bytes, 4 for the key and 93 for the relationship, so with 970
        // bytes left a count above 10 cannot be true.
        if (!buffer->CheckCount(entries, 4 + kMinRelationshipBytes))
            return;
        owners.push_back(owner);
        for (int j = 0; j < entries && !buffer->Failed(); ++j)
        {
            int key = 0;
            buffer->Recon32(&key);
            // Until it is filed the relationship is held by a unique_ptr, so each early return or
            // skipped entry below frees it.
            auto relationship = std::make_unique<Relationship>(this);
            relationship->DoStream(buffer, version);
            if (buffer->Failed())
                return;
            const Neighbor* tav1 = relationship->GetTav1();
            const Neighbor* tav2 = relationship->GetTav2();
            // A person who is gone, a person with itself, or a pair other
            // than the one the entry stands for cannot be filed on both sides.
            if (!tav1 || !tav2 || tav1 == tav2)
                continue;
            const int guid1 = tav1->GetGUID();
            const int guid2 = tav2->GetGUID();
            if (!((guid1 == owner && guid2 == key) || (guid1 == key && guid2 == owner)))
                continue;
            // The smaller GUID goes first in the key, so 5-9 and 9-5 meet as one pair. If the key
            // exists, try_emplace does not move from the pointer, and the second copy is freed at
            // the end of this round.
            pairs.try_emplace(std::minmax(guid1, guid2), std::move(relationship));
        }
    }
    // A save of version 170 ends without the level, which then starts at 0 instead of keeping the
    // value from before the load.
    if (version >= kVersionSameSexLevel)
        buffer->Recon32(&mSameSexPreferenceLevel);
    else
        mSameSexPreferenceLevel = 0;
    if (buffer->Failed())
        return;
    // Owners without a record are passed over, and the test for an existing set keeps an owner
    // listed twice from having it replaced.
    for (int owner : owners)
        if (Neighbor* tav = mpHooks->FindTav(owner); tav && !GetTavRelationships(tav))
            CreateTavRelationships(tav);
    for (auto& [key, relationship] : pairs)
    {
        // Ownership passes from the unique_ptr to the manager here; from now on RemoveRelationship
        // or Clear has to delete the object.
        Relationship* kept = relationship.release();
        // A side may lack a set when its own owner entry was not in the save, so the sets are made
        // before the two inserts below use them unchecked.
        for (Neighbor* side : {kept->GetTav1(), kept->GetTav2()})
            if (!GetTavRelationships(side))
                CreateTavRelationships(side);
        GetTavRelationships(kept->GetTav1())->Insert(kept->GetTav2()->GetGUID(), kept);
        GetTavRelationships(kept->GetTav2())->Insert(kept->GetTav1()->GetGUID(), kept);
    }
}

} // namespace Simulation::Socializing
