// What one menu entry carries: its label with a person's name put in, the
// four arguments of the social interaction (the topic's subject by its town
// id), the order of two entries for one place, and the passive topics the
// awareness check leaves with the manager.
#include "simulation/social/manager/SocialManagerCalls.h"
#include "tests/simulation/social/manager/SocialGameFixture.h"

namespace
{

using namespace socialgame;

std::string Ascii(const BString2& text)
{
    std::string out;
    for (unsigned int i = 0; i < text.length(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

// Answers for one topic, whose pointer is only compared: its name and the
// person it is about.
struct TopicHooks : SocialGame::Hooks
{
    int subject = 0;
    ActiveTopics::Names GetTopicName(const ActiveTopic*) override { return static_cast<ActiveTopics::Names>(42); }
    int GetTopicSubject(const ActiveTopic*) override { return subject; }
};

class Candidates : public SocialGame
{
protected:
    Candidates()
    {
        topicHooks.game = this;
        SetSocialManagerHooks(&topicHooks);
    }
    // A topic object the hooks answer for; nothing of it is read.
    std::shared_ptr<ActiveTopic> Topic()
    {
        return {std::shared_ptr<void>(), reinterpret_cast<ActiveTopic*>(&mStorage)};
    }

    TopicHooks topicHooks;

private:
    int mStorage = 0;
};

TEST_F(Candidates, LabelsPutInTheNameOfThePersonTheActionNames)
{
    Neighbor* a = Adult();
    Neighbor* b = Adult(true);
    b->GetSelector()->SetUserLastName(u"Marlowe");
    const auto label = [&](int action, Neighbor* target) {
        return Ascii(SocialActionCandidate(SocialActionPreCandidate(static_cast<Action::Names>(action), nullptr))
                         .GetNameText(target));
    };
    const std::u16string name = b->GetSelector()->GetUserFullName();
    const std::string full(name.begin(), name.end());
    ASSERT_NE(full, "");
    EXPECT_EQ(label(37, b), "Chat with " + full);
    // A name the action puts in but whose text has no token: no label.
    EXPECT_EQ(label(38, b), "");
    // The target's partner: none keeps the text as it is.
    EXPECT_EQ(label(40, b), "Ask about $TavFullName");
    a->GetFamilyRelationships().mPartnerGUID = b->GetGUID();
    EXPECT_EQ(label(40, a), "Ask about " + full);
    // No row, no label.
    EXPECT_EQ(label(300, b), "");
}

TEST_F(Candidates, TheTopicsSubjectTravelsAsItsTownId)
{
    Neighbor* subject = Adult();
    topicHooks.subject = subject->GetGUID();
    ASSERT_GT(static_cast<unsigned int>(subject->GetGUID()), 0xFFFFu) << "the GUID must not fit the argument";
    SocialActionCandidate candidate(SocialActionPreCandidate(static_cast<Action::Names>(12), Topic()));
    candidate.SetExtra(77);
    short params[4] = {};
    candidate.SetupActionParam(params);
    EXPECT_EQ(params[0], 12);
    EXPECT_EQ(params[1], 42);
    EXPECT_EQ(params[2], subject->GetID());
    EXPECT_EQ(GUIDToNeighbor(topicHooks.subject), subject);
    EXPECT_EQ(params[3], 77);
    // Without a topic the two topic arguments are 0.
    SocialActionCandidate plain(SocialActionPreCandidate(static_cast<Action::Names>(12), nullptr));
    plain.SetupActionParam(params);
    EXPECT_EQ(params[1], 0);
    EXPECT_EQ(params[2], 0);
}

TEST_F(Candidates, TheEntryThatWinsAPlace)
{
    const auto pre = [&](int action, unsigned int trait, bool required, bool topic) {
        SocialActionPreCandidate entry(static_cast<Action::Names>(action), topic ? Topic() : nullptr);
        entry.SetTrait(trait, required);
        return entry;
    };
    struct Row
    {
        SocialActionPreCandidate one;
        SocialActionPreCandidate other;
        bool oneWins;
    };
    const Row rows[] = {
        {pre(3, 0, false, false), pre(4, 7, true, true), true},    // the lower action
        {pre(3, 7, false, false), pre(3, 0, false, true), true},   // a trait over none
        {pre(3, 7, true, false), pre(3, 8, true, false), false},   // two traits: the receiver loses
        {pre(3, 7, true, false), pre(3, 7, false, true), true},    // required over encouraged
        {pre(3, 7, false, true), pre(3, 7, false, false), true},   // a topic over none
        {pre(3, 7, false, false), pre(3, 7, false, false), false}, // equal: the receiver loses
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.one.HasHigherPriorityThan(row.other), row.oneWins)
            << row.one.GetAction() << "/" << row.one.GetTrait() << " against " << row.other.GetAction() << "/"
            << row.other.GetTrait();
}

TEST_F(Candidates, TheAwarenessChecksTopicsStayWithTheManager)
{
    Neighbor* a = Adult();
    Simulation::Socializing::HandlePassiveActiveTopics(a, {5, 9});
    EXPECT_EQ(Social(a).GetPassiveTopics(), (std::vector<ActiveTopics::Names>{static_cast<ActiveTopics::Names>(5),
                                                                              static_cast<ActiveTopics::Names>(9)}));
    // A record without a social manager is left alone.
    Simulation::Socializing::HandlePassiveActiveTopics(nullptr, {1});
}

} // namespace
