/*
 * Checks the dumps of a person's social manager and of a conversation. The manager's record is
 * streamed out of a real manager after a few calls on it, so the test follows the layout that the
 * simulation itself writes. The conversation's bytes are spelled out by hand, which fixes its
 * layout here.
 */
#include "tools/dump/records/people/SocialDump.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/social/manager/PersonSocialManager.h"
#include "tools/dump/records/RecordBytes.h"

#include <gtest/gtest.h>

namespace
{

using namespace Simulation::Socializing;

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(SocialDump, AManagersRecordShowsItsTopicsAndMemories)
{
    PersonSocialManager manager(nullptr);
    manager.AddTopic(static_cast<ActiveTopics::Names>(12));
    manager.RegisterActionPerformed(static_cast<Action::Names>(5));
    manager.SetHasWonFight(true);
    const std::vector<unsigned char> record =
        records::CountAndWrite([&](ReconBuffer* buffer) { manager.DoStream(buffer, 226); }).bytes;
    bool passes = false;
    const std::string text = DescribeSocialManagerRecord(record, 226, &passes);
    EXPECT_TRUE(passes) << text;
    EXPECT_TRUE(Has(text, "event topics: 1\n    topic 12 about 0 held by 0")) << text;
    EXPECT_TRUE(Has(text, "socials 1 of 4, won fight 1")) << text;

    std::vector<unsigned char> damaged = record;
    // Raises the low byte of the count to 255 while the record keeps its length.
    damaged[8] = 0xFF; // the event topics' count
    const std::string refused = DescribeSocialManagerRecord(damaged, 226, &passes);
    EXPECT_FALSE(passes);
    EXPECT_TRUE(Has(refused, "refused: ")) << refused;
}

TEST(SocialDump, AConversationRecordShowsEachSlot)
{
    // Two slots, each led by a 32-bit presence word: 0 for the empty slot 0, 1 for slot 1. Then
    // come state 2, the persons 0x21 = 33 and 0x22 = 34, action 9 and topic 0, the loop bytes 1
    // and 3, and 0x40 = 64 for the jealousy.
    const std::vector<unsigned char> record = {2,    0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0x21, 0, 0, 0,
                                               0x22, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 1, 3, 0x40, 0, 0, 0};
    bool passes = false;
    const std::string text = DescribeConversationRecord(record, 226, &passes);
    EXPECT_TRUE(passes) << text;
    EXPECT_TRUE(Has(text, "slot 0: empty")) << text;
    EXPECT_TRUE(Has(text, "slot 1: state 2, 33 to 34, action 9, topic 0, loop 1 of 3, jealousy told 64")) << text;
    // One slot whose presence word is 5, neither 0 nor 1, so it is refused instead of being read
    // as a filled slot.
    const std::string refused = DescribeConversationRecord({1, 0, 0, 0, 5, 0, 0, 0}, 226, &passes);
    EXPECT_FALSE(passes);
    EXPECT_TRUE(Has(refused, "presence word 5")) << refused;
}

} // namespace
