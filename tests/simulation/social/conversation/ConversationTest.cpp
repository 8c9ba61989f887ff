/*
 * Checks how conversations begin, count their loops, change liking, remind onlookers, keep topics,
 * name animations and survive a save. A test usually starts an action by its number and then reads
 * the result from the conversation, from a person's social side or from the pair's liking. Manager
 * and persons both refer to a conversation, so tests that start several in a row leave one before
 * the next. The record tests write a manager through DoStream, read the bytes into a second
 * manager and call OnLoadFixUp, which brings back the rule and the persons' links. The last suite
 * feeds in malformed records, which must fail and leave no conversation behind.
 */
#include "engine/resource/EResourceManager.h"
#include "simulation/base/save/ReconBuffer.h"
#include "tests/simulation/social/conversation/TalkFixture.h"
#include "tools/dump/records/RecordBytes.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

using namespace talktest;

class ConversationTest : public Talk
{
};

TEST_F(ConversationTest, APersonInAConversationCannotBeInASecondOne)
{
    Neighbor* third = Adult();
    // The refusals below cover a busy target, a busy actor, one person on both sides and a missing
    // person. None may leave a trace: the manager still holds one conversation and the third
    // person is still free.
    ASSERT_NE(conversations.CreateConversation(actor, target), nullptr);
    EXPECT_EQ(conversations.CreateConversation(third, target), nullptr);
    EXPECT_EQ(conversations.CreateConversation(actor, third), nullptr);
    EXPECT_EQ(conversations.CreateConversation(third, third), nullptr);
    EXPECT_EQ(conversations.CreateConversation(third, nullptr), nullptr);
    EXPECT_EQ(conversations.GetConversations().size(), 1u);
    EXPECT_EQ(Social(third).GetConversation(), nullptr);
}

// The loop count draws lowest + r mod (highest - lowest): never the
// highest itself, and 1 when the range is empty.
TEST_F(ConversationTest, LoopCountsStayBelowTheHighest)
{
    std::set<int> counts2;
    std::set<int> counts4;
    // Repeated draws let the sets show the whole range. Action 11 must give exactly 1, 2 and 3,
    // which is 1 + r mod 3 for a range from 1 to 4; with 64 draws a missing value is very
    // unlikely.
    for (int i = 0; i < 64; ++i)
    {
        counts2.insert(Start(10)->GetLoopCount());
        // Frees both persons; the next Start would otherwise find them in a conversation.
        Social(actor).LeaveConversation(true);
        counts4.insert(Start(11)->GetLoopCount());
        Social(actor).LeaveConversation(true);
    }
    EXPECT_EQ(counts2, (std::set<int>{1}));
    EXPECT_EQ(counts4, (std::set<int>{1, 2, 3}));
}

TEST_F(ConversationTest, ARuleLikingChangeIsExactWhateverTheTraits)
{
    // The mean-spirited trait scales every other change.
    neighbors.traits[actor] = {0x11000004};
    // Starting from 12, the rule's change of -5 must arrive whole and give 7; a scaled change
    // would land on another number.
    Relate(actor, target)->GetLTR().SetLiking(12.0f);
    Exchange(12);
    EXPECT_FLOAT_EQ(Liking(), 7.0f);
}

TEST_F(ConversationTest, SmoothRecoveryUndoesThePreviousChange)
{
    Relate(actor, target)->GetLTR().SetLiking(3.0f);
    Exchange(13);
    ASSERT_FLOAT_EQ(Liking(), 13.0f);
    Exchange(295);
    // Compared with == and not with the tolerant float check: 3 goes up by 10 to 13 and must come
    // back to precisely 3, without a rounding remainder.
    EXPECT_TRUE(Relate(actor, target)->GetLTR().GetLiking() == 3.0f) << Liking();
}

TEST_F(ConversationTest, AnAnimatingConversationRemindsOnlookersEvery180Seconds)
{
    Neighbor* onlooker = Adult(true);
    talkHooks.around = {{onlooker, 2.0f}};
    Start(11);
    ASSERT_EQ(Social(actor).PreActionUpdate(target), 1);
    ASSERT_TRUE(Social(actor).GetConversation()->IsAnimating());
    // Taken after the animation has begun, so that broadcasts made while starting are not counted
    // as reminders.
    const int told = talkHooks.broadcasts;
    SetClock(1, 12, 2, 59);
    conversations.UpdateConversations();
    EXPECT_EQ(talkHooks.broadcasts, told) << "179 seconds";
    SetClock(1, 12, 3, 0);
    conversations.UpdateConversations();
    EXPECT_EQ(talkHooks.broadcasts, told + 1) << "180 seconds";
    // The clock has not moved since the reminder at 180 seconds, so a second update must stay
    // silent: the wait is measured from the last broadcast, not from the start of the
    // conversation.
    conversations.UpdateConversations();
    EXPECT_EQ(talkHooks.broadcasts, told + 1) << "the clock starts again";
}

TEST_F(ConversationTest, RemovingAnEventTopicRemovesEveryEntryOfIt)
{
    Conversation* talk = conversations.CreateConversation(actor, target);
    talk->AddEventTopic(static_cast<ActiveTopics::Names>(52), actor, actor);
    talk->AddEventTopic(static_cast<ActiveTopics::Names>(52), target, actor);
    talk->AddEventTopic(static_cast<ActiveTopics::Names>(52), target, actor);
    talk->AddEventTopic(static_cast<ActiveTopics::Names>(50), target, actor);
    talk->AddEventTopic(static_cast<ActiveTopics::Names>(255), target, actor);
    talk->AddEventTopic(static_cast<ActiveTopics::Names>(50), nullptr, actor);
    // Six calls leave three entries, two of topic 52 and one of topic 50. So topic 255 adds
    // nothing, and one of the three calls for 52 and one of the two for 50 are dropped as well.
    ASSERT_EQ(talk->GetEventTopics().size(), 3u);
    // Both entries of 52 have to go in one call; stopping at the first match would leave two
    // entries in the list.
    talk->RemoveEventTopic(static_cast<ActiveTopics::Names>(52));
    ASSERT_EQ(talk->GetEventTopics().size(), 1u);
    EXPECT_EQ(talk->GetEventTopics()[0]->topic, 50);
}

TEST_F(ConversationTest, FeedbackFollowsTheOutcomeCommodity)
{
    struct Case
    {
        int action;
        short feedback;
    };
    // Accepted friendly outcomes are group 1, +1 only for a liking gain;
    // the refused insult is group 4 + 4.
    for (const Case& c : {Case{10, 1}, Case{13, 2}, Case{12, 1}, Case{21, 8}})
    {
        Start(c.action);
        EXPECT_EQ(Social(actor).GetSocialFeedback(target), c.feedback) << "action " << c.action;
        Social(actor).LeaveConversation(true);
    }
    // Commodities 1 and 10 belong to no feedback group and give 0.
    EXPECT_EQ(GetFeedbackGroupFromCommodity(1), 0);
    EXPECT_EQ(GetFeedbackGroupFromCommodity(10), 0);
}

TEST_F(ConversationTest, TheViewGivesTheRulesAnimationNames)
{
    Conversation* talk = Start(10);
    const SocialActionRecord* record = talk->GetCurrentSocialAction();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->action, 10);
    EXPECT_EQ(record->actorNames[0], "soc_wave");
    EXPECT_EQ(record->recipientNames[1], "soc_nod");
    // A slot for which the rule has no name reads as an empty string.
    EXPECT_TRUE(record->actorNames[1].empty());
    // Ending the session takes the action record away while the conversation itself can still be
    // asked, so callers must expect null here.
    talk->EndCurrentSession();
    EXPECT_EQ(talk->GetCurrentSocialAction(), nullptr);
}

TEST_F(ConversationTest, AnimationIdsFallBackToTheNeutralGreeting)
{
    Conversation* talk = Start(10);
    // Nothing exists: the greeting.
    EXPECT_EQ(talk->CalcSocialAnimId("soc wave", true, false, false),
              EResourceManager::CalcId("a2a_soc_neutral_greet_x", true));
    // Accepts a single animation id, so the test decides which candidate name counts as existing.
    struct Animations : TalkHooks
    {
        unsigned int valid = 0;
        bool IsAnimationValid(unsigned int id) override { return id == valid; }
    } animations;
    // These hooks stand in for the fixture's own, so they need the same links to the game and the
    // manager.
    animations.game = this;
    animations.conversations = &conversations;
    animations.valid = EResourceManager::CalcId("a2a_soc_wave", true);
    SetSocialManagerHooks(&animations);
    // The blank in front and the tab behind must be trimmed before the prefix is added, or the id
    // would not match.
    EXPECT_EQ(talk->CalcSocialAnimId(" soc_wave\t", true, true, false), animations.valid);
    // The local hooks end with this test, so the fixture's are put back before anything can call
    // through a dangling pointer.
    SetSocialManagerHooks(&talkHooks);
}

// ---------------------------------------------------------------- records

std::vector<unsigned char> Le32(int value)
{
    // Shifting the unsigned value keeps negative numbers well defined. The lowest byte comes
    // first: 0x0A0B0C0D becomes 0D 0C 0B 0A.
    const auto v = static_cast<unsigned int>(value);
    return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v >> 16),
            static_cast<unsigned char>(v >> 24)};
}

std::vector<unsigned char> Cat(std::initializer_list<std::vector<unsigned char>> parts)
{
    std::vector<unsigned char> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

TEST_F(ConversationTest, TheManagersRecordHasItsFieldsInOrder)
{
    Conversation* talk = Start(11);
    ASSERT_EQ(Social(actor).PreActionUpdate(target), 1);
    talk->UpdateCurrentActiveTopic(static_cast<ActiveTopics::Names>(52), static_cast<unsigned short>(target->GetID()));
    // Four different bytes, so that a wrong byte order or a shifted field shows in the comparison.
    talk->GetCurrentActiveTopic()->recency = 0x0A0B0C0D;
    talk->AddEventTopic(static_cast<ActiveTopics::Names>(50), target, actor);
    talk->GetEventTopics()[0]->recency = 0x100;
    // Persons are written by GUID, even in the topic that was set above with the person's shorter
    // ID. The rule itself is not stored, only its action number, so loading has to look it up
    // again.
    const std::vector<unsigned char> expected = Cat({
        {0x01, 0x00, 0x00, 0x00}, // one slot
        {0x01, 0x00, 0x00, 0x00}, // present
        {0x02},                   // state: animating
        Le32(actor->GetGUID()),
        Le32(target->GetGUID()),
        {0x0B, 0x00}, // action 11
        {0x01},       // a current topic
        {0x0D, 0x0C, 0x0B, 0x0A},
        {0x34, 0x00, 0x00, 0x00},
        Le32(target->GetGUID()),
        Le32(actor->GetGUID()),
        {0x01, 0x00, 0x00, 0x00}, // one event topic
        {0x00, 0x01, 0x00, 0x00},
        {0x32, 0x00, 0x00, 0x00},
        Le32(target->GetGUID()),
        Le32(actor->GetGUID()),
        {talk->GetLoopIndex(), talk->GetLoopCount()},
        Le32(talk->GetLastJealousyBroadcast().GetSeconds()),
    });
    const records::Written written =
        records::CountAndWrite([&](ReconBuffer* buffer) { conversations.DoStream(buffer, 187); });
    ASSERT_FALSE(written.failed);
    EXPECT_EQ(written.bytes, expected);

    // Read into a fresh manager and fixed up, the rule comes back.
    ConversationManager loaded;
    std::vector<unsigned char> copy = expected;
    // The old links are cut and the old manager is emptied before the fix-up, so the links checked
    // below can only come from the loaded manager.
    Social(actor).SetConversation(nullptr);
    Social(target).SetConversation(nullptr);
    Live(actor);
    Live(target);
    ReconBuffer reader(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    loaded.DoStream(&reader, 187);
    ASSERT_FALSE(reader.Failed()) << reader.GetReason().GetText();
    // Reading must use up every byte; a remainder would mean that reader and writer disagree on
    // the layout.
    EXPECT_EQ(reader.GetPosition(), static_cast<int>(copy.size()));
    conversations.Clear();
    loaded.OnLoadFixUp();
    ASSERT_EQ(loaded.GetConversations().size(), 1u);
    Conversation* back = loaded.GetConversations()[0];
    EXPECT_TRUE(back->GetRule().IsValid());
    EXPECT_EQ(back->GetAction(), 11);
    EXPECT_EQ(back->GetActor(), actor);
    EXPECT_EQ(Social(target).GetConversation(), back);
    const records::Written again = records::CountAndWrite([&](ReconBuffer* buffer) { loaded.DoStream(buffer, 187); });
    EXPECT_EQ(again.bytes, expected);
    loaded.Clear();
    EXPECT_EQ(Social(actor).GetConversation(), nullptr);
}

TEST_F(ConversationTest, AConversationWhoseRuleIsGoneIsDroppedAndBothAreFree)
{
    Live(actor);
    Live(target);
    Start(10);
    const records::Written written =
        records::CountAndWrite([&](ReconBuffer* buffer) { conversations.DoStream(buffer, 187); });
    conversations.Clear();
    // Action 10 has no rule once the record comes back.
    std::vector<unsigned char> copy = written.bytes;
    // Skips the slot count (4), the presence word (4), the state (1) and two GUIDs (4 each) to
    // reach byte 17, the low byte of the action. The high byte is 0, so action 10 becomes 99. A
    // field added before the action moves this offset.
    copy[4 + 4 + 1 + 4 + 4] = 99;
    ConversationManager loaded;
    ReconBuffer reader(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    loaded.DoStream(&reader, 187);
    // An unknown action does not fail the read; the conversation is dropped only by the fix-up
    // that follows.
    ASSERT_FALSE(reader.Failed());
    loaded.OnLoadFixUp();
    EXPECT_TRUE(loaded.GetConversations().empty());
    EXPECT_EQ(Social(actor).GetConversation(), nullptr);
    EXPECT_EQ(Social(target).GetConversation(), nullptr);
    EXPECT_NE(loaded.CreateConversation(actor, target), nullptr);
    loaded.Clear();
}

struct BadRecord
{
    // Becomes part of the test's name, where GoogleTest allows only letters, digits and
    // underscores.
    const char* name;
    std::vector<unsigned char> bytes;
};

class ConversationRecordRefusal : public Talk, public ::testing::WithParamInterface<BadRecord>
{
};

TEST_P(ConversationRecordRefusal, IsRefusedAndLeavesNothing)
{
    ConversationManager loaded;
    std::vector<unsigned char> copy = GetParam().bytes;
    ReconBuffer reader(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    loaded.DoStream(&reader, 187);
    EXPECT_TRUE(reader.Failed());
    EXPECT_TRUE(loaded.GetConversations().empty());
}

// The first count claims 65535 slots with four bytes left, and the second reads as -1. In the last
// record bytes 0 to 19 form one plain conversation without a current topic; bytes 20 to 23 then
// claim 65535 event topics, though only seven bytes follow and a single topic takes sixteen.
INSTANTIATE_TEST_SUITE_P(
    Conversations, ConversationRecordRefusal,
    ::testing::Values(BadRecord{"count_past_the_end", {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
                      BadRecord{"negative_count", {0xFF, 0xFF, 0xFF, 0xFF}},
                      BadRecord{"presence_word_2", {0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00}},
                      BadRecord{"topic_count_past_the_end",
                                {0x01, 0, 0, 0,    0x01, 0,    0, 0, 0x00, 0, 0, 0, 0, 0, 0, 0,
                                 0,    0, 0, 0x00, 0xFF, 0xFF, 0, 0, 0,    0, 0, 0, 0, 0, 0}}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
