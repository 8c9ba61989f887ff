/*
 * Checks how active topics age, answer their named tests, merge, get evicted and are saved. Topics
 * are made with a recency set back from the current time and handed to TavActiveTopics, which
 * files each in one of two event lists: topics 60 to 69 go to the limited list, topic 52 to the
 * other. The tests then read those lists back. The last one also compares the written bytes and
 * loads them into a second set of lists.
 */
#include "simulation/base/save/ReconBuffer.h"
#include "tests/simulation/social/conversation/TalkFixture.h"
#include "tools/dump/records/RecordBytes.h"

#include <gtest/gtest.h>

namespace
{

using namespace talktest;

class TopicLists : public Talk
{
protected:
    // Recency is a time stamp and not an age, so a topic 500 seconds old is stored as Now() - 500.
    ActiveTopicPtr Topic(int topic, int ageSeconds, int subject = 0)
    {
        auto made =
            std::make_shared<ActiveTopic>(static_cast<Simulation::Socializing::ActiveTopics::Names>(topic), subject, 0);
        made->recency = Now() - ageSeconds;
        return made;
    }
    // Keeps the order of the list, so a comparison also proves where the survivors of an eviction
    // stand.
    static std::vector<int> Names(const ActiveTopicList& list)
    {
        std::vector<int> out;
        for (const ActiveTopicPtr& topic : list)
            out.push_back(topic->topic);
        return out;
    }
};

TEST_F(TopicLists, ATopicExpiresOnceItsWholeHoursPassItsMaximum)
{
    // 3 h 59 min is 14340 seconds, which counts as 3 whole hours and passes; 14400 seconds make 4
    // and fail.
    EXPECT_TRUE(Topic(50, 3 * 3600 + 59 * 60)->PassesTestFunction()) << "3 h 59 min";
    EXPECT_FALSE(Topic(50, 4 * 3600)->PassesTestFunction()) << "4 h";
    EXPECT_TRUE(Topic(52, 100 * 3600)->PassesTestFunction()) << "no age limit, unknown test";
    EXPECT_TRUE(Topic(53, 0)->PassesTestFunction()) << "no row";
}

TEST_F(TopicLists, NamedTestsLookAtTheSubject)
{
    EXPECT_EQ(topicTests.Size(), 20u);
    EXPECT_FALSE(Topic(51, 0, actor->GetGUID())->PassesTestFunction()) << "not a ghost";
    actor->SetIsGhost(true);
    EXPECT_TRUE(Topic(51, 0, actor->GetGUID())->PassesTestFunction());
    EXPECT_FALSE(Topic(51, 0, 0)->PassesTestFunction()) << "nobody is no ghost";
    EXPECT_TRUE(topicTests.Run("HasVisitTopic", nullptr, nullptr));
    EXPECT_FALSE(topicTests.Run("CanSalute", actor, actor));
    EXPECT_TRUE(topicTests.Run("", nullptr, nullptr));
}

TEST_F(TopicLists, TheSameTopicAboutTheSamePersonIsRenewed)
{
    TavActiveTopics topics(actor);
    ActiveTopicPtr first = Topic(52, 500, 7);
    // The test keeps its own pointer to this topic, to see below that renewal updates the stored
    // object in place: its recency moves from 500 seconds ago to now.
    topics.AddEventTopic(first);
    topics.AddEventTopic(Topic(52, 0, 7));
    // Another subject makes another topic, so the list holds two entries after three adds.
    topics.AddEventTopic(Topic(52, 0, 8));
    EXPECT_EQ(topics.GetEventTopics().size(), 2u);
    EXPECT_EQ(first->recency, Now());
    // The topic passed in is a new object, so removal must match by topic and subject and not by
    // pointer.
    topics.RemoveEventTopic(Topic(52, 0, 8));
    EXPECT_EQ(topics.GetEventTopics().size(), 1u);
}

TEST_F(TopicLists, TheLimitedListEvictsTheLeastImportantNearTheOldest)
{
    // 61 is the least important within the hour after the oldest (60);
    // 62 is less important still, but younger.
    TavActiveTopics topics(actor);
    // Ages in seconds for topics 60 to 68. The oldest is 7200, so the hour after it reaches down
    // to age 3600 and takes in just 60 and 61.
    const int ages[] = {7200, 7000, 100, 3000, 3000, 3000, 3000, 3000, 3000};
    for (int i = 0; i < 9; ++i)
        topics.AddEventTopic(Topic(60 + i, ages[i]));
    ASSERT_EQ(topics.GetLimitedEventTopics().size(), 9u);
    EXPECT_TRUE(topics.GetEventTopics().empty());
    // The list is full at nine; the tenth topic pushes out 61 and goes to the end.
    topics.AddEventTopic(Topic(69, 0));
    EXPECT_EQ(Names(topics.GetLimitedEventTopics()), (std::vector<int>{60, 62, 63, 64, 65, 66, 67, 68, 69}));
}

TEST_F(TopicLists, ServiceVisitorsBringTheirTopic)
{
    // Types 3 and 9 bring no topic, which reads as 0.
    const std::pair<int, int> cases[] = {{1, 192}, {2, 199}, {3, 0},   {4, 198}, {5, 197},
                                         {6, 117}, {7, 220}, {8, 225}, {9, 0}};
    for (const auto& [type, topic] : cases)
        EXPECT_EQ(GetServiceTopic(type), topic) << "type " << type;
}

TEST_F(TopicLists, TheListsRecordHasEachListInOrder)
{
    TavActiveTopics topics(actor);
    ActiveTopicPtr limited = Topic(60, 0, 3);
    // A fixed stamp replaces the current time, so the expected bytes do not depend on the clock.
    limited->recency = 0x11;
    ActiveTopicPtr event = Topic(52, 0, 4);
    event->recency = 0x22;
    topics.AddEventTopic(limited);
    topics.AddEventTopic(event);
    // Each list starts with a four-byte count, low byte first. A topic then takes four such
    // numbers: recency, topic, subject and a last one that is 0 here. That makes 4 + 20 + 20 = 44
    // bytes.
    const std::vector<unsigned char> expected = {
        0, 0, 0, 0,                                                     // trait topics
        1, 0, 0, 0, 0x11, 0, 0, 0, 60, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, // limited
        1, 0, 0, 0, 0x22, 0, 0, 0, 52, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, // the others
    };
    const records::Written written = records::CountAndWrite([&](ReconBuffer* buffer) { topics.DoStream(buffer, 161); });
    EXPECT_EQ(written.bytes, expected);
    // Version 160 still writes the three counts but nothing for each topic, hence 12 bytes.
    const records::Written old = records::CountAndWrite([&](ReconBuffer* buffer) { topics.DoStream(buffer, 160); });
    EXPECT_EQ(old.bytes, (std::vector<unsigned char>{0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0})) << "topics without fields";

    TavActiveTopics loaded(target);
    // The reader takes a pointer to writable bytes, so it gets a copy and the expected bytes stay
    // constant.
    std::vector<unsigned char> copy = expected;
    ReconBuffer reader(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    loaded.DoStream(&reader, 161);
    ASSERT_FALSE(reader.Failed());
    EXPECT_EQ(Names(loaded.GetLimitedEventTopics()), std::vector<int>{60});
    EXPECT_EQ(loaded.GetEventTopics()[0]->subjectGuid, 4);
}

} // namespace
