// Person records' relationships, social managers, moodlets and wishes as the
// object primitives see them, kept in memory by fake record pointers.
#pragma once

#include "simulation/objects/services/ObjectSocialServices.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace socialtest
{

// Social action rows a test enters, installed for its life.
class TestActionSource : public Simulation::Socializing::SocialActionSource
{
public:
    // Publishing happens on construction and the destructor sets the global back to null, not to
    // an earlier source, so with two of these alive the first to die leaves none installed.
    TestActionSource() { Simulation::Socializing::SetSocialActionSource(this); }
    ~TestActionSource() override { Simulation::Socializing::SetSocialActionSource(nullptr); }
    TestActionSource(const TestActionSource&) = delete;
    TestActionSource& operator=(const TestActionSource&) = delete;

    // An unknown action returns false and leaves *out untouched, so a caller must look at the
    // result before using the view.
    bool GetSocialAction(int action, Simulation::Socializing::SocialActionView* out) const override
    {
        const auto found = actions.find(action);
        if (found == actions.end())
            return false;
        *out = found->second;
        return true;
    }

    std::map<int, Simulation::Socializing::SocialActionView> actions;
};

// A conversation a test sets up.
class TestConversation : public Simulation::Socializing::ConversationView
{
public:
    // Plain pointer comparison: while `with` keeps its default null, asking about a null partner
    // answers true. IsActor behaves the same way with `actor`.
    bool IsInProgressWith(const Neighbor* other) const override { return other == with; }
    bool IsActor(const Neighbor* record) const override { return record == actor; }
    unsigned char GetCurrentTopic() const override { return topic; }
    // hasAction alone decides whether there is an action; filling in `action` without setting it
    // still yields null. The pointer leads into this object and is good only as long as the
    // conversation lives.
    const Simulation::Socializing::SocialActionRecord* GetCurrentSocialAction() const override
    {
        return hasAction ? &action : nullptr;
    }

    const Neighbor* with = nullptr;
    const Neighbor* actor = nullptr;
    unsigned char topic = 0;
    bool hasAction = false;
    Simulation::Socializing::SocialActionRecord action;
};

class TestSocialManager : public Simulation::Socializing::SocialManager
{
public:
    int GenerateActionMenus(Neighbor* other) override { return Hear("menus", other); }
    // The arguments become one row in the order action, p1, p2, p3. p2 is cast to int so that all
    // four fit in one vector; a value above INT_MAX would show up as negative.
    int StartSocializingWith(Neighbor* other, int action, int p1, unsigned int p2, int p3) override
    {
        starts.push_back({action, p1, static_cast<int>(p2), p3});
        return Hear("start", other);
    }
    // Outcomes go to their own list and "done" joins the common call log. The answer that Hear
    // returns is dropped, as this call has no result.
    void SocialActionDone(Neighbor* other, int outcome) override
    {
        outcomes.push_back(outcome);
        Hear("done", other);
    }
    short GetSocialFeedback(Neighbor*) override { return feedback; }
    Simulation::Socializing::ConversationView* GetConversation() override { return conversation; }
    void AddTopic(int topic, Neighbor* about) override { topics.emplace_back(topic, about); }
    int IsReservedByATav() override { return reserved; }

    // Logs the name of the call in order of arrival and returns the one preset answer, which menus
    // and starts therefore share. The partner is not recorded, so a test can check what was called
    // and when, but not with whom.
    int Hear(const char* what, Neighbor*)
    {
        calls.emplace_back(what);
        return answer;
    }

    int answer = 0;
    short feedback = 0;
    int reserved = 0;
    Simulation::Socializing::ConversationView* conversation = nullptr;
    std::vector<std::string> calls;
    std::vector<std::vector<int>> starts;
    std::vector<int> outcomes;
    std::vector<std::pair<int, Neighbor*>> topics;
};

class Services : public ObjectSocialServices
{
public:
    using Pair = std::pair<Neighbor*, Neighbor*>;
    struct Relationship
    {
        int state = 1;
        float liking = 0.0f;
    };
    struct Moodlet
    {
        int intensity;
        int duration;
        int axis;
        int origin;
    };

    // Orders the two pointers by address, so that (a, b) and (b, a) reach the same entry.
    // Relationships are therefore mutual: a liking changed from one side is read back from the
    // other.
    static Pair Key(Neighbor* a, Neighbor* b) { return a < b ? Pair{a, b} : Pair{b, a}; }
    // `creates` counts requests, not new entries: asking twice with create for the same pair
    // leaves one entry and creates at 2. An existing entry keeps its state and liking; a new one
    // starts at state 1 and liking 0.
    bool GetRelationship(Neighbor* a, Neighbor* b, bool create) override
    {
        if (create)
            ++creates;
        if (create && !relationships.count(Key(a, b)))
            relationships[Key(a, b)] = Relationship{};
        return relationships.count(Key(a, b)) != 0;
    }
    // at() throws std::out_of_range for a pair with no entry, so the relationship has to be
    // entered first, by the test or by GetRelationship with create. GetLiking and UpdateLiking
    // have the same precondition.
    int GetRelationshipState(Neighbor* a, Neighbor* b) override { return relationships.at(Key(a, b)).state; }
    float GetLiking(Neighbor* a, Neighbor* b) override { return relationships.at(Key(a, b)).liking; }
    // The delta is added without clamping, so a sum may leave whatever range the callers expect.
    bool UpdateLiking(Neighbor* a, Neighbor* b, float delta) override
    {
        relationships.at(Key(a, b)).liking += delta;
        return true;
    }
    // Every predicate asked is logged, even those answered false by default. `parents` holds
    // directed {parent, child} pairs and must not go through Key: with {p, c} entered, (p, c, 7)
    // and (c, p, 8) are true, while (c, p, 7) is false. Predicate 2 is true for any pair with an
    // entry, in either order.
    bool TestRelationship(Neighbor* a, Neighbor* b, int predicate) override
    {
        tested.push_back(predicate);
        // Predicate 7: the first is a parent of the second; 8 the reverse.
        if (predicate == 7)
            return parents.count({a, b}) != 0;
        if (predicate == 8)
            return parents.count({b, a}) != 0;
        return predicate == 2 && relationships.count(Key(a, b)) != 0;
    }
    Simulation::Socializing::SocialManager* GetSocialManager(Neighbor* record) override
    {
        auto found = managers.find(record);
        return found == managers.end() ? nullptr : found->second;
    }
    bool HasMoodletManager(Neighbor*) override { return true; }
    // Keyed by record and name, so adding a moodlet again replaces its four values instead of
    // stacking a second one.
    void AddMoodlet(Neighbor* record, int name, int intensity, int duration, int axis, int origin) override
    {
        moodlets[{record, name}] = Moodlet{intensity, duration, axis, origin};
    }
    void RemoveMoodlet(Neighbor* record, int name) override { moodlets.erase({record, name}); }
    bool HasMoodlet(Neighbor* record, int name) override { return moodlets.count({record, name}) != 0; }
    // Only the factor is noted; the stored duration stays as it was. The factor is logged even
    // when the record lacks the moodlet and the result is false.
    bool AdjustMoodletTimeout(Neighbor* record, int name, float factor) override
    {
        factors.push_back(factor);
        return HasMoodlet(record, name);
    }
    // A positive audience must be listed in `known`; otherwise the call fails with *out at 0 and
    // nothing is logged. Zero and negative audiences are accepted without that check. An accepted
    // notification is logged and gets the preset answer.
    bool NotifyWishes(short audience, const Wishes::ObjectNotification& notification, int* out) override
    {
        *out = 0;
        if (audience > 0 && !known.count(audience))
            return false;
        sent.emplace_back(audience, notification);
        *out = answer;
        return true;
    }

    std::map<Pair, Relationship> relationships;
    std::set<Pair> parents;
    int creates = 0;
    std::vector<int> tested;
    std::map<Neighbor*, Simulation::Socializing::SocialManager*> managers;
    std::map<std::pair<Neighbor*, int>, Moodlet> moodlets;
    std::vector<float> factors;
    std::set<short> known;
    std::vector<std::pair<short, Wishes::ObjectNotification>> sent;
    int answer = 0;
};

} // namespace socialtest
