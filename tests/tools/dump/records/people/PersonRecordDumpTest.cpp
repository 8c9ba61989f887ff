/*
 * Takes one filled spec through the person record's writer, describer and rereader, all at version
 * 226. The text must show the values that the spec put in, and reading the record and writing it
 * again must give the same bytes. A cut record has to be refused with a reason.
 */
#include "tools/dump/records/people/PersonRecordDump.h"

#include <gtest/gtest.h>

namespace
{

// Values are picked to be recognisable in the text. The person data prints as "2=4", meaning index
// 2 holds 4, and the fraction bits 0x3E800000 are the float 0.25 shown behind the cursor.
PersonRecordSpec Spec()
{
    PersonRecordSpec spec;
    spec.personData = {0, 0, 4};
    spec.queue = {{2, 40, false, false, false}, {3, 90, true, false, false}};
    spec.objectStack = {{2, true}};
    spec.increments = {{0x01000001, 0.5f, 80.0f}};
    spec.running = true;
    spec.need = 0x01000003;
    spec.props = {{true, 0x00C0FFEE}};
    spec.skillPlaying = true;
    spec.fractionBits = 0x3E800000;
    spec.cursor = 400;
    spec.skill = 0xABCD1234;
    spec.events = 2;
    return spec;
}

TEST(PersonRecordDump, DescribesWhatTheWriterPutIn)
{
    const std::vector<unsigned char> record = WritePersonRecord(Spec(), 226);
    ASSERT_FALSE(record.empty());
    bool passes = false;
    const std::string text = DescribePersonRecord(record, 226, &passes);
    EXPECT_TRUE(passes) << text;
    // Each piece is searched for on its own, so their order in the text is not checked. Numbers
    // shown with their bits pin the exact float: 0.5 is 0x3F000000 and 80 is 0x42A00000.
    for (const char* line :
         {"animator: 1 props\n    0: model 0x00C0FFEE, drawn\n",
          "skill: playing, animation 0xABCD1234, cursor 400 ms (+0.25), 2 notes\n", "own look kept aside: no\n",
          "person data: 2=4\n", "queued interactions: 2\n", ", entry 3, priority 90, ", "flags 0x400\n",
          "object stack: 1\n", "depth 2, change icon yes\n", "commodity increments: 1\n",
          "0: commodity 0x01000001, delta 0.5 (0x3F000000), limit 80 (0x42A00000)\n", "running: yes\n",
          "autonomy need: 0x01000003\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;

    bool read = false;
    // Comparing whole records also covers fields that the text above does not mention.
    EXPECT_EQ(RereadPersonRecord(record, 226, &read), record);
    EXPECT_TRUE(read);
}

TEST(PersonRecordDump, ARefusedRecordSaysWhy)
{
    std::vector<unsigned char> record = WritePersonRecord(Spec(), 226);
    // The size is unsigned, so subtracting 20 from a shorter record would wrap to a huge size. The
    // assertion stops the test before that.
    ASSERT_GT(record.size(), 20u);
    record.resize(record.size() - 20);
    bool passes = true;
    const std::string text = DescribePersonRecord(record, 226, &passes);
    EXPECT_FALSE(passes);
    EXPECT_NE(text.find("refused: "), std::string::npos) << text;
}

} // namespace
