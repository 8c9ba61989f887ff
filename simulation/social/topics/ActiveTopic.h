// What a person has to talk about: one topic with when it was raised, whom
// it is about and who holds it; a person's three lists of topics; and the
// named tests a topic's row can ask for. The topics decide which topical
// socials the menus and the autonomy offer.
#pragma once

#include "simulation/social/vocabulary/SocialNames.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class Neighbor;
class ReconBuffer;

namespace Simulation::Socializing
{

class Conversation;
struct ActiveTopicDataRow;

class ActiveTopic
{
public:
    // Stamped now, about nobody.
    ActiveTopic();
    ActiveTopic(ActiveTopics::Names topic, int subjectGuid, int holderGuid);

    void UpdateRecency();
    // The row's age limit and its named test, with the subject and the
    // holder found by GUID.
    bool PassesTestFunction() const;
    // Nothing before save version 161; then recency, topic, subject, holder.
    void DoStream(ReconBuffer* buffer, int version);

    int recency = 0;
    ActiveTopics::Names topic = ActiveTopics::kNone;
    int subjectGuid = 0;
    int holderGuid = 0;
    // The trait that made a trait topic; not saved.
    unsigned int traitKind = 0;
};

using ActiveTopicPtr = std::shared_ptr<ActiveTopic>;
using ActiveTopicList = std::vector<ActiveTopicPtr>;

// The row of a topic in the game's topic table; null when there is none.
const ActiveTopicDataRow* FindActiveTopicRow(ActiveTopics::Names topic);

// The topic a working service visitor brings, by its service type; 0 for
// none.
ActiveTopics::Names GetServiceTopic(int serviceType);

class ActiveTopicTests
{
public:
    using Test = std::function<bool(Neighbor* subject, Neighbor* holder)>;

    ActiveTopicTests() = default;
    void Initialize();
    // The topic's named test; a topic without a row or a test, or with an
    // unknown test name, passes.
    static bool SpecificActiveTopicTest(ActiveTopics::Names topic, Neighbor* subject, Neighbor* holder);
    bool Run(const char* name, Neighbor* subject, Neighbor* holder) const;
    std::size_t Size() const { return mTests.size(); }

private:
    std::unordered_map<std::uint32_t, Test> mTests;
};

class TavActiveTopics
{
public:
    static constexpr unsigned int skNoMaxNumTopic = 0xFFFFFFFFu;
    // The limited list's limit: a topic is evicted once it holds more.
    static constexpr unsigned int kLimitedTopicLimit = 8;

    explicit TavActiveTopics(Neighbor* owner) : mpOwner(owner) {}

    void AddEventTopic(const ActiveTopicPtr& topic);
    void RemoveEventTopic(const ActiveTopicPtr& topic);
    // The topics the owner can raise with the other now, first additions
    // first.
    void GetActiveTopics(Neighbor* other, Conversation* conversation, ActiveTopicList& out);

    void BuildUpSortedTopics(Neighbor* other, Conversation* conversation, ActiveTopicList& out);
    void UpdateChangeableTopics(Neighbor* other, ActiveTopicList& out);
    void UpdateTraits();
    void AddTavTraitsTopics(ActiveTopicList& out, Neighbor* other);
    void AddShortTermContextTopics(ActiveTopicList& out, Neighbor* other);
    void AddWorkTopics(ActiveTopicList& out, Neighbor* other);
    void AddAdultToChildTopics(ActiveTopicList& out, Neighbor* other);
    void AddVisitingTopics(ActiveTopicList& out, Neighbor* other);
    void AddConversationTopics(ActiveTopicList& out, Conversation* conversation);

    static void RemoveInvalidTopics(ActiveTopicList& list);
    static void AddToListIfPassesTests(ActiveTopicList& list, const ActiveTopicPtr& topic);
    static void AddToListIfPassesTests(ActiveTopicList& list, ActiveTopics::Names topic, const Neighbor* subject,
                                       const Neighbor* holder);
    static void AddToListIfPassesTests(ActiveTopicList& list, const ActiveTopicList& source);
    static void AddToList(ActiveTopicList& list, const ActiveTopicPtr& topic, unsigned int limit);
    static void RemoveLessImportantTopic(ActiveTopicList& list);
    // A 32-bit count, checked against the bytes left, then the topics.
    static void ReconActiveTopicPtrList(ReconBuffer* buffer, int version, ActiveTopicList& list);

    void DoStream(ReconBuffer* buffer, int version);

    Neighbor* GetOwner() const { return mpOwner; }
    const ActiveTopicList& GetTraitTopics() const { return mTraitTopics; }
    const ActiveTopicList& GetLimitedEventTopics() const { return mLimitedEventTopics; }
    const ActiveTopicList& GetEventTopics() const { return mEventTopics; }

private:
    ActiveTopicList& ListFor(const ActiveTopic& topic);

    Neighbor* mpOwner;
    ActiveTopicList mTraitTopics;
    ActiveTopicList mLimitedEventTopics;
    ActiveTopicList mEventTopics;
};

// The topics of the record's social manager; null without one.
TavActiveTopics* GetTavActiveTopics(const Neighbor* record);

// The smallest an ActiveTopic record can be at a version, for count checks.
int MinActiveTopicBytes(int version);

} // namespace Simulation::Socializing
