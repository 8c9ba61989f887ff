// Two persons who talk, on the social game's tables plus the rules: action
// 10 (friendly, loops 2 to 2, two chances and a recharge), 11 (friendly,
// loops 1 to 4, jealousy 1), 12 (a rule that changes liking by -5), 13
// (liking +10), 295 (the smooth recovery), 20 (jealousy 3), 21 (insulting,
// refused). Each rule has its right-hand row. The conversations, the topic
// tests and the persons around the actor are the fixture's.
#pragma once

#include "simulation/social/conversation/Conversation.h"
#include "simulation/social/topics/ActiveTopic.h"
#include "tests/simulation/social/SocialRuleTables.h"
#include "tests/simulation/social/manager/SocialGameFixture.h"

#include <utility>
#include <vector>

namespace talktest
{

using namespace Simulation::Socializing;

// Gives only the rows, joined by commas, without a table around them; TalkSource puts them into
// the action table. The id and second number of each row recur in that action's left-hand and
// right-hand rows (20 and 7, 21 and 4), so a new action has to be added in all three places.
inline std::string TalkActions()
{
    using socialgame::ActionRow;
    // The optional third text continues the fields of a JSON row, which is why it begins with a
    // comma.
    return ActionRow(10, 5, R"(, "lowestLoops": 2, "highestLoops": 2, "chances": 2, "recharges": 1)") + ", " +
           ActionRow(11, 5, R"(, "lowestLoops": 1, "highestLoops": 4, "jealousy": 1)") + ", " + ActionRow(12, 5) +
           ", " + ActionRow(13, 5) + ", " + ActionRow(295, 5) + ", " + ActionRow(20, 7, R"(, "jealousy": 3)") + ", " +
           ActionRow(21, 4);
}

inline std::string TalkSource()
{
    using socialtest::LHSRow;
    using socialtest::RHSRow;
    // All tables go into one source text, which the constructor of Talk hands to the base class.
    std::string commodities;
    // Nine commodities with ids 1 to 9, of which 5, 6 and 7 are positive. Action 20 (commodity 7)
    // therefore falls on the positive side and action 21 (commodity 4) does not.
    for (int id = 1; id <= 9; ++id)
        commodities += std::string(id > 1 ? ", " : "") + R"({"id": )" + std::to_string(id) + R"(, "nameKey": "C)" +
                       std::to_string(id) + R"(", "positive": )" + (id >= 5 && id <= 7 ? "1" : "0") +
                       R"(, "shown": 1})";
    const std::string lhs = LHSRow(10, 5, 1.0, 5, 0) + ", " + LHSRow(11, 5, 1.0, 5, 0) + ", " +
                            LHSRow(12, 5, 1.0, 5, -5) + ", " + LHSRow(13, 5, 1.0, 5, 10) + ", " +
                            LHSRow(295, 5, 1.0, 5, 0) + ", " + LHSRow(20, 7, 1.0, 7, 0) + ", " +
                            LHSRow(21, 4, 1.0, 4, 0);
    // Action 11 lists three loop names but may run up to 4 loops, so a long run has more loops
    // than names.
    const std::string rhs = RHSRow(10, 5, R"(, "points": 10, "actorFirst": "soc_wave", "targetLast": "soc_nod")") +
                            ", " + RHSRow(11, 5, R"(, "points": 10, "actorLoops": ["l1", "l2", "l3"])") + ", " +
                            RHSRow(12, 5) + ", " + RHSRow(13, 5) + ", " + RHSRow(295, 5) + ", " + RHSRow(20, 7) + ", " +
                            RHSRow(21, 4);
    const std::string topics = R"({"id": 50, "maxAgeHours": 3}, )"
                               R"({"id": 51, "test": "IsGhost"}, {"id": 52, "test": "NoSuchTest"})";
    // Every entry starts with a comma because the list is appended to the topics above, which are
    // never empty. Eight of the ten topics end up with importance 9.
    std::string limited;
    // Limited topics 60 to 69 of importance 9, but 61 (1) and 62 (0).
    for (int id = 60; id <= 69; ++id)
        limited += R"(, {"id": )" + std::to_string(id) + R"(, "limitedEvent": 1, "importance": )" +
                   std::to_string(id == 61   ? 1
                                  : id == 62 ? 0
                                             : 9) +
                   "}";
    return socialtest::Source(socialtest::CommodityDefTable(commodities) + ", " +
                              socialtest::ActionTable(TalkActions()) + ", " +
                              socialtest::LTRTable(socialgame::kStates) + ", " +
                              socialtest::STCTable(socialgame::kContexts) + ", " + socialtest::LHSTable(lhs) + ", " +
                              socialtest::RHSTable(rhs) + ", " + socialtest::ActiveTopicTable(topics + limited));
}

class Talk : public socialgame::SocialGame
{
public:
    struct TalkHooks : Hooks
    {
        // The pointers stay null until the constructor of Talk fills them in, which it does before
        // it installs the hooks.
        ConversationManager* conversations = nullptr;
        ActiveTopicTests* topicTests = nullptr;
        // Set by a test to decide who is near; it is empty at first, so by default nobody is
        // around.
        std::vector<std::pair<Neighbor*, float>> around;
        // Counts the requests for the persons around, including those answered with an empty list.
        int broadcasts = 0;
        ConversationManager* GetConversations() override { return conversations; }
        const ActiveTopicTests* GetActiveTopicTests() override { return topicTests; }
        bool IsInConversationWith(Neighbor* a, Neighbor* b) override
        {
            // The qualified call takes the answer of SocialManagerHooks itself, whatever Hooks in
            // between would say.
            return SocialManagerHooks::IsInConversationWith(a, b);
        }
        void GetSpawnedTavs(Neighbor*, std::vector<std::pair<Neighbor*, float>>& out) override
        {
            ++broadcasts;
            out = around;
        }
    };

protected:
    Talk() : socialgame::SocialGame(TalkSource())
    {
        // The rule structures receive pointers to tables, data and relationships that belong to
        // the base class. The destructor of Talk runs before those members are destroyed, so the
        // rules are taken down while they still exist.
        SocialRuleManager::CreateDataStructures(&compiled.Tables(), data.get(), relationships.get());
        topicTests.Initialize();
        talkHooks.game = this;
        talkHooks.conversations = &conversations;
        talkHooks.topicTests = &topicTests;
        SetSocialManagerHooks(&talkHooks);
        actor = Adult();
        target = Adult(true);
    }
    ~Talk() override { SocialRuleManager::DestroyDataStructures(); }
    void TearDown() override
    {
        // The manager is a member and would outlive TearDown, so it is emptied by hand before the
        // base class takes down its own state.
        conversations.Clear();
        socialgame::SocialGame::TearDown();
    }

    // A started session of the action between the two.
    Conversation* Start(int action)
    {
        // The check does not stop the test: after a refused start the caller still receives
        // whatever GetConversation returns.
        EXPECT_EQ(Social(actor).StartSocializingWith(target, action, 0, 0, 0), 1) << "action " << action;
        return Social(actor).GetConversation();
    }
    // One whole exchange of the actor's: before, after and its end.
    void Exchange(int action, int code = 0)
    {
        // The order is start, update before, update after, end. The code reaches only the last
        // step; a test that needs to look in between calls Start and goes on by itself.
        Start(action);
        EXPECT_EQ(Social(actor).PreActionUpdate(target), 1);
        EXPECT_EQ(Social(actor).PostActionUpdate(target), 1);
        Social(actor).SocialActionDone(target, code);
    }
    float Liking() { return Relate(actor, target)->GetLTR().GetLiking(); }

    ConversationManager conversations;
    ActiveTopicTests topicTests;
    TalkHooks talkHooks;
    Neighbor* actor = nullptr;
    Neighbor* target = nullptr;
};

} // namespace talktest
