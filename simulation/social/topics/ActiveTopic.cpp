/*
 * Keeps the conversation topics a neighbor holds and gathers the candidates for talking to another
 * neighbor. Each topic carries a time stamp and the GUIDs of its subject and holder; its data row
 * supplies an age limit, an importance, flags and the name of a test. GetActiveTopics is the way
 * in for a pair: it answers a service NPC with at most one topic, and otherwise has
 * BuildUpSortedTopics run the sources in a fixed order, then adds a few general topics. Additions
 * to the result go through AddToListIfPassesTests, which filters, and AddToList, which refuses
 * duplicates. Lists hold shared pointers, so one topic object can sit in several lists, and a new
 * stamp shows in each of them.
 */
#include "simulation/social/topics/ActiveTopic.h"

#include "foundation/io/EChecksum.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/GameTime.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/social/conversation/Conversation.h"
#include "simulation/social/data/SocialManagerData.h"
#include "simulation/social/manager/SocialManagerHooks.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/traits/TraitManager.h"
#include "simulation/world/grid/LotsLayout.h"

#include <algorithm>

namespace Simulation::Socializing
{

namespace
{

// First record version that stores a topic's fields. Below it DoStream moves no bytes, and
// MinActiveTopicBytes must report 0 to match.
constexpr int kVersionTopics = 161;
constexpr int kCharismaSkill = 1;
constexpr int kAnyParty = 255;

int Now()
{
    return GameTime::Now().GetSeconds();
}

// Topics store GUIDs and look the neighbor up again at each test, so a topic can outlast its
// subject. GUID 0 stands for nobody, which is what GuidOf gives for null; the tests must therefore
// accept null.
Neighbor* FindTav(int guid)
{
    Neighborhood* town = GetNeighborhood();
    return town && guid != 0 ? town->FindNeighborByGUID(guid) : nullptr;
}

int GuidOf(const Neighbor* tav)
{
    return tav ? tav->GetGUID() : 0;
}

// Identity is the topic and its subject only. Holder, stamp and trait kind are ignored, so two
// topics that differ just in those count as duplicates.
bool SameKey(const ActiveTopic& a, const ActiveTopic& b)
{
    return a.topic == b.topic && a.subjectGuid == b.subjectGuid;
}

int CareerLevel(Neighbor* tav, int career)
{
    return tav ? GetSocialManagerHooks().GetCareerLevel(tav, career) : 0;
}

// The level is narrowed to a signed 16-bit value before the comparison. A null neighbor fails
// whatever the level asked for.
bool HasCareerTopic(Neighbor* tav, int career, int level)
{
    return tav && static_cast<short>(CareerLevel(tav, career)) >= level;
}

int SkillLevel(const Neighbor* tav, int skill)
{
    const Skills::SkillManager* skills = tav ? Skills::GetSkillManager(tav) : nullptr;
    return skills ? skills->GetCurrentLevel(skill) : 0;
}

// Returns the home lot's id when home is true, else that of the lot the person is on now. 0 means
// no live person or no lot, so callers must rule out 0 before comparing two results, or two people
// without a lot would seem to share one.
int LotOf(cXObject* person, bool home)
{
    auto* live = PersonCast(person);
    AbstractLot* lot = live ? (home ? live->GetHomeLot() : live->GetCurrentLot()) : nullptr;
    return lot ? lot->GetLogicalLotID() : 0;
}

} // namespace

// A new topic is stamped with the current time. When a record is read, DoStream overwrites the
// stamp, except for an old version, where the topic keeps these defaults.
ActiveTopic::ActiveTopic() : recency(Now()) {}

ActiveTopic::ActiveTopic(ActiveTopics::Names topic_, int subjectGuid_, int holderGuid_)
    : recency(Now()), topic(topic_), subjectGuid(subjectGuid_), holderGuid(holderGuid_)
{
}

void ActiveTopic::UpdateRecency()
{
    recency = Now();
}

// Checks the age first, then the row's named test. A topic without a row has neither limit nor
// test and passes.
bool ActiveTopic::PassesTestFunction() const
{
    const ActiveTopicDataRow* row = FindActiveTopicRow(topic);
    // A maximum age of 0 means no expiry.
    if (row && row->MaxAgeHours() != 0)
    {
        // Unsigned, as the age of a topic stamped in the future wraps to a
        // large one and expires it.
        const unsigned int age = static_cast<unsigned int>(Now() - recency) / GameTime::SecondsInAnHour;
        // Age is in whole hours and the limit itself still passes: with a maximum of 4, a topic
        // aged 4 h 59 min gives 4 and stays, while one aged 5 h gives 5 and fails.
        if (age > row->MaxAgeHours())
            return false;
    }
    return ActiveTopicTests::SpecificActiveTopicTest(topic, FindTav(subjectGuid), FindTav(holderGuid));
}

// One routine both reads and writes, so the order of the four fields is the record format. The
// trait kind is not stored; UpdateTraits sets it when it rebuilds the trait topics.
void ActiveTopic::DoStream(ReconBuffer* buffer, int version)
{
    if (version < kVersionTopics)
        return;
    // The enum travels through an int so that it takes exactly 32 bits, and is assigned back only
    // on reading.
    int name = topic;
    buffer->Recon32(&recency);
    buffer->Recon32(&name);
    buffer->Recon32(&subjectGuid);
    buffer->Recon32(&holderGuid);
    if (buffer->IsReading())
        topic = static_cast<ActiveTopics::Names>(name);
}

// Far more topics than any list of a holder keeps.
constexpr int kMaxFieldlessTopics = 4096;

// Four 32-bit fields make 16 bytes. This must change together with ActiveTopic::DoStream, since
// the list reader uses it to judge whether a stored count can fit in the bytes left.
int MinActiveTopicBytes(int version)
{
    return version < kVersionTopics ? 0 : 16;
}

// Null when the social data is not there. Callers read a null row as: no age limit, no test, not
// limited, not shareable, importance 0.
const ActiveTopicDataRow* FindActiveTopicRow(ActiveTopics::Names topic)
{
    const SocialManagerData* data = GetSocialManagerHooks().GetData();
    return data ? data->GetActiveTopicQuickData().GetActiveTopicData(topic) : nullptr;
}

// Service types not listed, 3 among them, give kNone, which GetActiveTopics then drops through
// IsValid.
ActiveTopics::Names GetServiceTopic(int serviceType)
{
    switch (serviceType)
    {
    case 1:
        return static_cast<ActiveTopics::Names>(192);
    case 2:
        return static_cast<ActiveTopics::Names>(199);
    case 4:
        return static_cast<ActiveTopics::Names>(198);
    case 5:
        return static_cast<ActiveTopics::Names>(197);
    case 6:
        return static_cast<ActiveTopics::Names>(117);
    case 7:
        return static_cast<ActiveTopics::Names>(220);
    case 8:
        return static_cast<ActiveTopics::Names>(225);
    default:
        return ActiveTopics::kNone;
    }
}

// ---------------------------------------------------------------- tests

void ActiveTopicTests::Initialize()
{
    // Registering a name with this is not the same as leaving it out: Run passes a name it can't
    // find, so deleting such an entry would turn a topic that is always refused into one that is
    // always allowed.
    auto never = [](Neighbor*, Neighbor*) { return false; };
    // The names are keys, hashed and matched against the name in the data row, so their spelling
    // has to stay as the rows have it. Mind which neighbor each test looks at: "HasPregnancyTopic"
    // asks the subject, "IsPregant" the holder.
    const std::pair<const char*, Test> tests[] = {
        {"IsGhost", [](Neighbor* subject, Neighbor*) { return subject && subject->IsGhost(); }},
        {"HasJournalismCareer", never},
        {"HasLawEnforcementCareer",
         [](Neighbor* subject, Neighbor*) {
             // Either of the neighbor's two careers is enough.
             SocialManagerHooks& h = GetSocialManagerHooks();
             return subject && (h.GetCareer(subject, false) == 1 || h.GetCareer(subject, true) == 1);
         }},
        {"HasVisitTopic", [](Neighbor*, Neighbor*) { return true; }},
        {"HasCampaignDonationTopic", never},
        {"HasInspirationalSpeechTopic", never},
        {"HasCareerDoctorTopic", [](Neighbor* subject, Neighbor*) { return HasCareerTopic(subject, 8, 4); }},
        {"HasCareerJournalismTopic", never},
        {"HasCareerAthleticTopic", [](Neighbor* subject, Neighbor*) { return HasCareerTopic(subject, 5, 7); }},
        {"HasCareerMusicTopic", [](Neighbor* subject, Neighbor*) { return HasCareerTopic(subject, 7, 7); }},
        {"HasSmoothRecoveryTopic",
         [](Neighbor* subject, Neighbor*) { return subject && SkillLevel(subject, kCharismaSkill) >= 5; }},
        {"HasTrashcanTopic", never},
        {"HasPregnancyTopic", [](Neighbor* subject, Neighbor*) { return subject && subject->IsPregnant(); }},
        {"HasPartyPreparationTopic",
         [](Neighbor*, Neighbor* holder) {
             return holder && GetSocialManagerHooks().IsPreparingAParty(holder, kAnyParty);
         }},
        {"HasPartyHappeningTopic",
         [](Neighbor*, Neighbor* holder) {
             return holder && GetSocialManagerHooks().IsHostOfAParty(holder, kAnyParty);
         }},
        {"HasGettingMarriedTopic",
         [](Neighbor* subject, Neighbor* holder) {
             // The subject must be the holder's partner, compared by GUID.
             if (!subject || !holder || holder->GetPartnerGUID() != subject->GetGUID())
                 return false;
             RelationshipManager* relationships = GetSocialManagerHooks().GetRelationships();
             const Relationship* relationship =
                 relationships ? relationships->GetRelationship(holder, subject, false) : nullptr;
             // Passes as long as the two are not already spouses. With no relationship found there
             // is no such state, so the partner link alone decides.
             return !(relationship && relationship->GetLTR().GetState() == LTR::kSpouse);
         }},
        {"IsPregant", [](Neighbor*, Neighbor* holder) { return holder && holder->IsPregnant(); }},
        {"HasOpportunityTopic", never},
        {"CanTrainTav", never},
        {"CanSalute", never},
    };
    // Cleared first, so calling Initialize again rebuilds the table rather than adding to it.
    mTests.clear();
    for (const auto& [name, test] : tests)
        mTests[EChecksum::Compute(name)] = test;
}

// Fails only when a registered function says no; an empty or unknown name sets no condition.
bool ActiveTopicTests::Run(const char* name, Neighbor* subject, Neighbor* holder) const
{
    if (!name || !*name)
        return true;
    const auto found = mTests.find(EChecksum::Compute(name));
    return found == mTests.end() || found->second(subject, holder);
}

// Takes the test's name from the topic's row and runs it on the hooks' registry. With no row, no
// name or no registry the topic passes.
bool ActiveTopicTests::SpecificActiveTopicTest(ActiveTopics::Names topic, Neighbor* subject, Neighbor* holder)
{
    const ActiveTopicDataRow* row = FindActiveTopicRow(topic);
    const char* name = row ? row->TestName() : nullptr;
    if (!name || !*name)
        return true;
    const ActiveTopicTests* tests = GetSocialManagerHooks().GetActiveTopicTests();
    return !tests || tests->Run(name, subject, holder);
}

// ---------------------------------------------------------------- lists

ActiveTopicList& TavActiveTopics::ListFor(const ActiveTopic& topic)
{
    // Must choose as AddEventTopic does, or RemoveEventTopic would search the list the topic was
    // not put in.
    const ActiveTopicDataRow* row = FindActiveTopicRow(topic.topic);
    return row && row->LimitedEvent() ? mLimitedEventTopics : mEventTopics;
}

// Stores the topic without running its test. Entries that are stale or fail are dropped later,
// when BuildUpSortedTopics prunes both event lists.
void TavActiveTopics::AddEventTopic(const ActiveTopicPtr& topic)
{
    if (!topic)
        return;
    const ActiveTopicDataRow* row = FindActiveTopicRow(topic->topic);
    if (row && row->LimitedEvent())
        AddToList(mLimitedEventTopics, topic, kLimitedTopicLimit);
    else
        AddToList(mEventTopics, topic, skNoMaxNumTopic);
}

// Matches by key, not by pointer, so a freshly made topic with the same topic and subject removes
// the held one.
void TavActiveTopics::RemoveEventTopic(const ActiveTopicPtr& topic)
{
    if (!topic)
        return;
    ActiveTopicList& list = ListFor(*topic);
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const ActiveTopicPtr& held) { return SameKey(*held, *topic); });
    if (found != list.end())
        list.erase(found);
}

// A duplicate is not added: the held entry gets a new stamp and keeps its place, holder and trait
// kind. Because the entry is shared, this also renews its age in other lists that hold the same
// object.
void TavActiveTopics::AddToList(ActiveTopicList& list, const ActiveTopicPtr& topic, unsigned int limit)
{
    for (const ActiveTopicPtr& held : list)
        if (SameKey(*held, *topic))
        {
            held->UpdateRecency();
            return;
        }
    // Room is made only after the duplicate search, so renewing a held topic does not push another
    // one out.
    if (limit != skNoMaxNumTopic && list.size() > limit)
        RemoveLessImportantTopic(list);
    list.push_back(topic);
}

// Removes exactly one entry from a list that is not empty: the least important among the oldest,
// where "oldest" covers everything stamped within an hour of the oldest one.
void TavActiveTopics::RemoveLessImportantTopic(ActiveTopicList& list)
{
    if (list.empty())
        return;
    const int now = Now();
    std::size_t candidate = 0;
    unsigned int importance = 0;
    const ActiveTopic* oldest = nullptr;
    // Only stamps strictly before now qualify. If none does, candidate and importance both stay 0;
    // as no unsigned importance is below 0, the front entry goes.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->recency < now && (!oldest || list[i]->recency < oldest->recency))
        {
            oldest = list[i].get();
            candidate = i;
        }
    if (oldest)
    {
        const ActiveTopicDataRow* row = FindActiveTopicRow(oldest->topic);
        importance = row ? row->Importance() : 0;
    }
    // Widened to 64 bits so that adding the hour cannot overflow an int. Example: stamps 1000,
    // 4000 and 5000 with importances 5, 2 and 1 give a limit of 4600; the third is spared as too
    // recent, and the second goes because 2 < 5.
    const long long limit = static_cast<long long>(oldest ? oldest->recency : list.front()->recency) + 3600;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        if (list[i]->recency > limit)
            continue;
        const ActiveTopicDataRow* row = FindActiveTopicRow(list[i]->topic);
        const unsigned int own = row ? row->Importance() : 0;
        // Strictly less, so on equal importance the oldest entry, or the one found earlier,
        // remains the choice.
        if (own < importance)
        {
            candidate = i;
            importance = own;
        }
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(candidate));
}

void TavActiveTopics::RemoveInvalidTopics(ActiveTopicList& list)
{
    std::erase_if(list, [](const ActiveTopicPtr& topic) { return !topic->PassesTestFunction(); });
}

// The filter in front of AddToList. It accepts null and kNone quietly, so callers can pass on
// whatever topic a trait or moodlet names. No size limit applies on this path.
void TavActiveTopics::AddToListIfPassesTests(ActiveTopicList& list, const ActiveTopicPtr& topic)
{
    if (!topic || topic->topic == ActiveTopics::kNone || !topic->PassesTestFunction())
        return;
    AddToList(list, topic, skNoMaxNumTopic);
}

void TavActiveTopics::AddToListIfPassesTests(ActiveTopicList& list, ActiveTopics::Names topic, const Neighbor* subject,
                                             const Neighbor* holder)
{
    // The topic is stamped now, so its age is 0 hours and in practice only the named test can
    // refuse it.
    AddToListIfPassesTests(list, std::make_shared<ActiveTopic>(topic, GuidOf(subject), GuidOf(holder)));
}

// Passes on the pointers, not copies, so the result shares its topics with the source list.
void TavActiveTopics::AddToListIfPassesTests(ActiveTopicList& list, const ActiveTopicList& source)
{
    for (const ActiveTopicPtr& topic : source)
        AddToListIfPassesTests(list, topic);
}

// Rebuilds the trait topics from the owner's present traits, so nothing carries over from earlier
// calls or from a loaded record. The owner is both subject and holder.
void TavActiveTopics::UpdateTraits()
{
    mTraitTopics.clear();
    if (!mpOwner)
        return;
    std::vector<int> traits;
    mpOwner->GetTraits(traits);
    for (int kind : traits)
    {
        auto topic = std::make_shared<ActiveTopic>(
            static_cast<ActiveTopics::Names>(TraitManager::GetTrait(static_cast<unsigned int>(kind)).GetActiveTopic()),
            mpOwner->GetGUID(), mpOwner->GetGUID());
        // If two traits lead to the same topic, the second is a duplicate, and the entry keeps the
        // kind of the first.
        topic->traitKind = static_cast<unsigned int>(kind);
        AddToListIfPassesTests(mTraitTopics, topic);
    }
}

// Gathers topics from moodlets and from the other neighbor's event lists. The owner's moodlets
// count without further condition, while what comes from the other neighbor must have a row marked
// shareable.
void TavActiveTopics::UpdateChangeableTopics(Neighbor* other, ActiveTopicList& out)
{
    if (const Moodlets::MoodletManager* moodlets = Moodlets::GetMoodletManager(mpOwner))
        for (const Moodlets::MoodletInstance* instance : moodlets->GetInstances())
            if (instance && instance->mpDefinition)
                AddToListIfPassesTests(out, static_cast<ActiveTopics::Names>(instance->mpDefinition->GetTopic()),
                                       mpOwner, mpOwner);
    if (const Moodlets::MoodletManager* moodlets = Moodlets::GetMoodletManager(other))
        for (const Moodlets::MoodletInstance* instance : moodlets->GetInstances())
        {
            if (!instance || !instance->mpDefinition)
                continue;
            const auto topic = static_cast<ActiveTopics::Names>(instance->mpDefinition->GetTopic());
            const ActiveTopicDataRow* row = FindActiveTopicRow(topic);
            if (row && row->Shareable())
                AddToListIfPassesTests(out, topic, other, other);
        }
    const TavActiveTopics* otherTopics = GetTavActiveTopics(other);
    if (!otherTopics)
        return;
    // The other neighbor's lists are only read here: topics that fail are skipped, not erased.
    // Those taken keep their own subject and holder.
    for (const ActiveTopicList* list : {&otherTopics->mLimitedEventTopics, &otherTopics->mEventTopics})
        for (const ActiveTopicPtr& topic : *list)
        {
            const ActiveTopicDataRow* row = FindActiveTopicRow(topic->topic);
            if (row && row->Shareable())
                AddToListIfPassesTests(out, topic);
        }
}

// Offers the other neighbor's traits, but only those the owner has learned. Without a relationship
// or learned information there are none.
void TavActiveTopics::AddTavTraitsTopics(ActiveTopicList& out, Neighbor* other)
{
    RelationshipManager* relationships = GetSocialManagerHooks().GetRelationships();
    Relationship* relationship = relationships ? relationships->GetRelationship(mpOwner, other, false) : nullptr;
    InformationLearnedAboutTav* known = relationship ? relationship->GetInformationAbout(other) : nullptr;
    if (!known)
        return;
    std::vector<int> traits;
    other->GetTraits(traits);
    for (int kind : traits)
        if (known->KnowsTrait(kind))
            AddToListIfPassesTests(out,
                                   static_cast<ActiveTopics::Names>(
                                       TraitManager::GetTrait(static_cast<unsigned int>(kind)).GetActiveTopic()),
                                   other, other);
}

// Looks at the owner's relationships with third neighbors, leaving out the one being talked to,
// and makes the third neighbor the subject.
void TavActiveTopics::AddShortTermContextTopics(ActiveTopicList& out, Neighbor* other)
{
    RelationshipManager* relationships = GetSocialManagerHooks().GetRelationships();
    const TavRelationships* mine = relationships ? relationships->GetTavRelationships(mpOwner) : nullptr;
    if (!mine)
        return;
    const SocialManagerData* data = GetSocialManagerHooks().GetData();
    for (const auto& [guid, relationship] : mine->GetMap())
    {
        Neighbor* third = relationship->GetOtherTav(mpOwner);
        if (!third || third == other)
            continue;
        // Whole hours again: a change 5 h 59 min ago gives 5 and still counts, one 6 h ago does
        // not.
        if ((Now() - relationship->GetLastSTCChangeTime()) / GameTime::SecondsInAnHour >= 6)
            continue;
        const Commodity::Names commodity = relationship->GetSTC().GetCurrentCommodity();
        if (commodity == Commodity::kAmorous)
            AddToListIfPassesTests(out, static_cast<ActiveTopics::Names>(31), third, mpOwner);
        else if (!(data && data->GetCommodityDefQuickData().IsCommodityPositive(commodity)))
            AddToListIfPassesTests(out, static_cast<ActiveTopics::Names>(32), third, mpOwner);
    }
}

// Index 0 is the career asked for with false, index 1 the one with true, which the last loop
// treats as part time. A career of 0 means none.
void TavActiveTopics::AddWorkTopics(ActiveTopicList& out, Neighbor* other)
{
    SocialManagerHooks& hooks = GetSocialManagerHooks();
    const int mine[2] = {hooks.GetCareer(mpOwner, false), hooks.GetCareer(mpOwner, true)};
    const int theirs[2] = {hooks.GetCareer(other, false), hooks.GetCareer(other, true)};
    const bool employed = (mine[0] != 0 || mine[1] != 0) && (theirs[0] != 0 || theirs[1] != 0);
    if (employed)
    {
        bool shared = false;
        // Compares across both slots: {5, 0} against {0, 5} is a match. The test for 0 keeps two
        // empty slots from matching.
        for (int a : mine)
            for (int b : theirs)
                shared = shared || (a != 0 && a == b);
        if (shared)
            AddToListIfPassesTests(out, static_cast<ActiveTopics::Names>(113), mpOwner, mpOwner);
        if (hooks.IsBossOf(other, mpOwner, false) || hooks.IsBossOf(other, mpOwner, true))
            AddToListIfPassesTests(out, static_cast<ActiveTopics::Names>(114), other, mpOwner);
    }
    // Does not need both to be employed, hence its place outside the block above. Only slots where
    // the owner now has no career are asked, and the first hit ends the search.
    for (bool partTime : {false, true})
        if (mine[partTime ? 1 : 0] == 0 && hooks.HasLostJobWithBoss(mpOwner, other, partTime))
        {
            AddToListIfPassesTests(out, static_cast<ActiveTopics::Names>(115), other, mpOwner);
            return;
        }
}

// Applies when exactly one of the two is a young adult or above. The owner is the subject either
// way; the holder is the adult.
void TavActiveTopics::AddAdultToChildTopics(ActiveTopicList& out, Neighbor* other)
{
    const bool ownerAdult = mpOwner->IsYoungAdultOrAbove();
    const bool otherAdult = other->IsYoungAdultOrAbove();
    if (ownerAdult && !otherAdult)
        AddToListIfPassesTests(out, static_cast<ActiveTopics::Names>(206), mpOwner, mpOwner);
    else if (!ownerAdult && otherAdult)
        AddToListIfPassesTests(out, static_cast<ActiveTopics::Names>(206), mpOwner, other);
}

// The subject is the visitor and the holder the one at home. If the other's home is lot 12 and the
// owner is on lot 12, the owner is the subject; in the reverse case the other is.
void TavActiveTopics::AddVisitingTopics(ActiveTopicList& out, Neighbor* other)
{
    if (mpOwner->LivesInSameHome(other))
        return;
    cXObject* mine = mpOwner->GetPerson();
    cXObject* theirs = other->GetPerson();
    if (!mine || !theirs)
        return;
    const int otherHome = LotOf(theirs, true);
    const int ownerHome = LotOf(mine, true);
    if (otherHome != 0 && otherHome == LotOf(mine, false))
        AddToListIfPassesTests(out, static_cast<ActiveTopics::Names>(116), mpOwner, other);
    else if (ownerHome != 0 && ownerHome == LotOf(theirs, false))
        AddToListIfPassesTests(out, static_cast<ActiveTopics::Names>(116), other, mpOwner);
}

// The conversation prunes its own list first, which changes the conversation itself and not just
// the result.
void TavActiveTopics::AddConversationTopics(ActiveTopicList& out, Conversation* conversation)
{
    if (!conversation)
        return;
    conversation->RemoveInvalidTopics();
    AddToListIfPassesTests(out, conversation->GetEventTopics());
}

// The order of these calls is the order of the result, and it also decides duplicates: the first
// source to supply a topic and subject keeps the entry. Topics are appended, so whatever the
// caller left in the list stays.
void TavActiveTopics::BuildUpSortedTopics(Neighbor* other, Conversation* conversation, ActiveTopicList& out)
{
    if (!other || !mpOwner)
        return;
    UpdateChangeableTopics(other, out);
    // Must come before the trait topics are copied on the next step, which would otherwise offer
    // the previous set.
    UpdateTraits();
    AddToListIfPassesTests(out, mTraitTopics);
    AddTavTraitsTopics(out, other);
    AddToListIfPassesTests(out, static_cast<ActiveTopics::Names>(254), nullptr, mpOwner);
    AddShortTermContextTopics(out, other);
    AddWorkTopics(out, other);
    // Erases expired or failing topics from the owner's stored lists for good; the additions below
    // would merely skip them.
    RemoveInvalidTopics(mLimitedEventTopics);
    RemoveInvalidTopics(mEventTopics);
    AddToListIfPassesTests(out, mLimitedEventTopics);
    AddToListIfPassesTests(out, mEventTopics);
    AddAdultToChildTopics(out, other);
    AddConversationTopics(out, conversation);
    AddVisitingTopics(out, other);
}

// Does nothing unless both neighbors exist, which the helpers rely on when they use them
// unchecked.
void TavActiveTopics::GetActiveTopics(Neighbor* other, Conversation* conversation, ActiveTopicList& out)
{
    if (!other || !mpOwner)
        return;
    // An active service NPC gets its service topic and nothing else: traits, moodlets and events
    // are not consulted. There is no subject, so a test that needs one refuses the topic.
    if (other->IsActiveServiceNPC())
    {
        const ActiveTopics::Names topic = GetServiceTopic(other->GetServiceNPCType());
        if (ActiveTopics::IsValid(topic))
            AddToListIfPassesTests(out, topic, nullptr, other);
        return;
    }
    BuildUpSortedTopics(other, conversation, out);
    if (mpOwner->LivesInSameHome(other))
        AddToListIfPassesTests(out, static_cast<ActiveTopics::Names>(249), nullptr, mpOwner);
    AddToListIfPassesTests(out, static_cast<ActiveTopics::Names>(248), nullptr, mpOwner);
    AddToListIfPassesTests(out, static_cast<ActiveTopics::Names>(185), nullptr, mpOwner);
    if (SkillLevel(mpOwner, kCharismaSkill) != 0)
        AddToListIfPassesTests(out, static_cast<ActiveTopics::Names>(184), nullptr, mpOwner);
}

// ---------------------------------------------------------------- record

void TavActiveTopics::ReconActiveTopicPtrList(ReconBuffer* buffer, int version, ActiveTopicList& list)
{
    // The count goes first, then that many topics. On writing it is the list's size; on reading
    // the stored value replaces it.
    int count = static_cast<int>(list.size());
    buffer->Recon32(&count);
    if (!buffer->IsReading())
    {
        for (const ActiveTopicPtr& topic : list)
            topic->DoStream(buffer, version);
        return;
    }
    // Cleared before the failure check, so a failed or refused read leaves an empty list rather
    // than the old topics.
    list.clear();
    if (buffer->Failed())
        return;
    // A record older than the topics' fields stores a count of topics with
    // nothing of them, so the bytes left bound nothing: such a count is held
    // to what a list could ever hold instead.
    if (MinActiveTopicBytes(version) == 0)
    {
        if (count < 0 || count > kMaxFieldlessTopics)
        {
            buffer->Refuse(EReadCode::kBadCount, "topic list: %d topics stored, at most %d", count,
                           kMaxFieldlessTopics);
            return;
        }
    }
    else if (!buffer->CheckCount(count, MinActiveTopicBytes(version)))
        return;
    // The count has been bounded by now, but the buffer can still fail partway. The loop then
    // stops, and the topic being read is dropped while those completed stay. For an old version no
    // bytes are read, and each topic is a default one stamped now.
    for (int i = 0; i < count && !buffer->Failed(); ++i)
    {
        auto topic = std::make_shared<ActiveTopic>();
        topic->DoStream(buffer, version);
        if (!buffer->Failed())
            list.push_back(topic);
    }
}

// The order of the three lists is part of the record format and has to stay the same for reading
// and writing.
void TavActiveTopics::DoStream(ReconBuffer* buffer, int version)
{
    ReconActiveTopicPtrList(buffer, version, mTraitTopics);
    ReconActiveTopicPtrList(buffer, version, mLimitedEventTopics);
    ReconActiveTopicPtrList(buffer, version, mEventTopics);
}

} // namespace Simulation::Socializing
