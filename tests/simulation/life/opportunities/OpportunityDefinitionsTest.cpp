// The definitions read from the opportunity tables, the texts and their
// placeholders, and the status record.
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/life/opportunities/OpportunityFormat.h"
#include "tests/simulation/life/opportunities/OpportunityGame.h"
#include "tools/dump/records/RecordBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace opptest;
using tavsdisc::OpportunityDataSourceRow;
using tavsdisc::OpportunityEventSource;
using tavsdisc::OpportunityObjectSource;
using tavsdisc::OpportunityRequirementSource;
using tavsdisc::OpportunityRewardSource;

namespace
{

// Adds nothing to OpportunityGame; it gives these tests a group name of their own.
class Definitions : public OpportunityGame
{
};

// A row with only its name set, the key by which the dictionary finds it. Each test fills in just
// the fields it is about.
OpportunityDataSourceRow Row(unsigned int name)
{
    OpportunityDataSourceRow row;
    row.name = name;
    return row;
}

// Nearly every field gets a value of its own, so that two fields read from each other's place show
// up as a wrong number.
TEST_F(Definitions, ARowReadsItsFieldsAndSkipsEmptySlots)
{
    OpportunityDataSourceRow row = Row(12);
    // Keys 100 to 107 fill the eight places. Index 8, asked for below, lies past them and gives 0
    // instead of reading on.
    for (unsigned int i = 0; i < 8; ++i)
        row.textKeys[i] = 100 + i;
    row.careerId = 3;
    row.icon = 0xABCDEF01;
    row.flag40 = 1;
    row.ordered = 2; // only 1 is true
    row.timingKind = 1;
    row.timeoutDays = 2;
    row.timeoutTimeOfDay = 61200;
    // The values are id, sub-id, count type and count. The second slot stays empty, and the
    // definition closes the gap: slot 2 comes out as event 1.
    row.events[0] = OpportunityEventSource{24, 7, 1, 3};
    row.events[2] = OpportunityEventSource{32, -1, 0, 1};
    row.completion = OpportunityEventSource{28, 0, 0, 1};
    row.category = 2;
    row.targetType = 1;
    row.targetData = 6;
    row.targetLength = 8;
    row.targetDays = 2;
    // The start is greater than the end on purpose. Both come back as written, neither swapped nor
    // limited.
    row.targetStartTime = 79200;
    row.targetEndTime = 7200;
    row.targetObject = OpportunityObjectSource{7, 11, 2};
    row.targetItemsRequired = 2;
    row.targetItemsDeleted = 1;
    row.startObject = OpportunityObjectSource{1, 0x1234, 0};
    row.startObjectState = 1;
    row.objectRequired = 1;
    // The values are kind, value, minimum and maximum. Slots 0 and 2 stay empty, so an empty slot
    // in front is skipped as well as one in between.
    row.requirements[1] = OpportunityRequirementSource{1, 0x10000002, 3, 10};
    row.requirements[3] = OpportunityRequirementSource{15, 77, 0, 0};
    row.rewards[0] = OpportunityRewardSource{1, 0, 500};
    // The values are type, data and amount. A negative amount keeps its sign, and the third slot
    // comes out as the first entry.
    row.failureRewards[2] = OpportunityRewardSource{10, 4, -20};
    row.byte84 = 84;
    // 140 and 208 do not fit a signed byte: read as signed they would come out as -116 and -48.
    row.byte140 = 140;
    row.byte208 = 208;
    Define({row});

    const Opportunity* definition = OpportunityDictionary::GetOpportunityDefinition(12);
    ASSERT_NE(definition, nullptr);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(definition->GetTextKey(i), 100u + static_cast<unsigned int>(i));
    EXPECT_EQ(definition->GetTextKey(8), 0u);
    EXPECT_EQ(definition->GetCareerId(), 3);
    EXPECT_EQ(definition->GetIcon(), 0xABCDEF01u);
    EXPECT_TRUE(definition->GetFlag40());
    EXPECT_FALSE(definition->IsOrdered());
    EXPECT_TRUE(definition->IsTimed());
    EXPECT_EQ(definition->GetTimeoutDays(), 2);
    EXPECT_EQ(definition->GetTimeoutTimeOfDay(), 61200);
    // Event 2 is empty: events 1 then 3.
    ASSERT_EQ(definition->GetEvents().size(), 2u);
    EXPECT_TRUE(definition->GetEvents()[0]->IdsMatch(24, 7));
    EXPECT_EQ(definition->GetEvents()[0]->GetEventCount(), 3);
    EXPECT_EQ(definition->GetEvents()[0]->GetCountType(), 1);
    EXPECT_TRUE(definition->GetEvents()[1]->IdsMatch(32, -1));
    ASSERT_NE(definition->GetCompletionEvent(), nullptr);
    EXPECT_EQ(definition->GetCompletionEvent()->GetID(), 28u);
    EXPECT_EQ(definition->GetCategory(), 2);
    EXPECT_EQ(definition->GetTargetType(), 1);
    EXPECT_EQ(definition->GetTargetData(), 6);
    EXPECT_EQ(definition->GetTargetLength(), 8);
    EXPECT_EQ(definition->GetTargetDays(), 2);
    EXPECT_EQ(definition->GetTargetStartTime(), 79200);
    EXPECT_EQ(definition->GetTargetEndTime(), 7200);
    ASSERT_NE(definition->GetTargetObject(), nullptr);
    EXPECT_EQ(definition->GetTargetObject()->kind, 7);
    EXPECT_EQ(definition->GetTargetObject()->value, 11);
    EXPECT_EQ(definition->GetTargetObject()->extra, 2);
    EXPECT_EQ(definition->GetTargetInteractionNumItemsReqd(), 2);
    EXPECT_TRUE(definition->GetTargetInteractionItemsDeleted());
    ASSERT_NE(definition->GetStartObject(), nullptr);
    EXPECT_EQ(definition->GetStartObject()->value, 0x1234);
    EXPECT_EQ(definition->GetStartObjectState(), 1);
    EXPECT_TRUE(definition->GetObjectRequiredOnCompletion());
    // Never set in the row, so this shows that an untouched flag reads as false next to a
    // neighbour that is set.
    EXPECT_FALSE(definition->GetStartObjectCounted());
    ASSERT_EQ(definition->GetRequirements().size(), 2u);
    EXPECT_EQ(definition->GetRequirements()[0]->kind, 1);
    EXPECT_EQ(definition->GetRequirements()[0]->value, 0x10000002);
    EXPECT_EQ(definition->GetRequirements()[0]->minimum, 3);
    EXPECT_EQ(definition->GetRequirements()[0]->maximum, 10);
    EXPECT_EQ(definition->GetRequirements()[1]->kind, 15);
    ASSERT_EQ(definition->GetRewards().size(), 1u);
    EXPECT_EQ(definition->GetRewards()[0]->amount, 500);
    ASSERT_EQ(definition->GetFailureRewards().size(), 1u);
    EXPECT_EQ(definition->GetFailureRewards()[0]->type, 10);
    EXPECT_EQ(definition->GetFailureRewards()[0]->data, 4);
    EXPECT_EQ(definition->GetFailureRewards()[0]->amount, -20);
    EXPECT_EQ(definition->GetByte84(), 84);
    EXPECT_EQ(definition->GetByte140(), 140);
    EXPECT_EQ(definition->GetByte208(), 208);
}

TEST_F(Definitions, ALaterRowOfANameReplacesTheEarlierAndAMissingTableLeavesNone)
{
    OpportunityDataSourceRow first = Row(5);
    first.icon = 1;
    OpportunityDataSourceRow second = Row(5);
    second.icon = 2;
    Define({first, Row(6), second});
    ASSERT_NE(OpportunityDictionary::GetDictionary(), nullptr);
    // Three rows with two names leave two entries, and the later row 5 with icon 2 is the one
    // kept.
    EXPECT_EQ(OpportunityDictionary::GetDictionary()->size(), 2u);
    EXPECT_EQ(OpportunityDictionary::GetOpportunityDefinition(5)->GetIcon(), 2u);
    EXPECT_EQ(OpportunityDictionary::GetOpportunityDefinition(7), nullptr);

    OpportunityDictionary::DestroyData();
    EXPECT_EQ(OpportunityDictionary::GetOpportunityDefinition(5), nullptr) << "no dictionary";
    tavsdisc::CompiledTableSet empty("{\"tables\": []}");
    OpportunityDictionary::InitData(&empty.Tables());
    // Loading without the table still makes a dictionary, an empty one. That differs from the
    // state after DestroyData, where there is none; a lookup gives null then too.
    ASSERT_NE(OpportunityDictionary::GetDictionary(), nullptr);
    EXPECT_TRUE(OpportunityDictionary::GetDictionary()->empty());
}

// A reference that leads outside its table, or into the middle of a row, is
// never followed: the row is left out and the reason names it.
TEST_F(Definitions, ARowWhoseReferenceMissesItsTableIsLeftOut)
{
    // Row 1 stays intact through both rounds, which shows that one bad row does not cost the
    // others.
    OpportunityDataSourceRow good = Row(1);
    good.events[0] = OpportunityEventSource{24, 1, 0, 1};
    Define({good, Row(2)});
    // Row 2 (the second definition) gets a reference into the event row's
    // middle, then one past the image.
    const ERQTable<> table = compiled.Tables().getTable(opportunityformat::kTableName);
    ASSERT_TRUE(table);
    // A real reference is needed as the starting point: two bytes further on it still lies inside
    // the image, but not at the start of a row.
    const unsigned int eventRef = table[0].U32(opportunityformat::kEventRefsAt);
    ASSERT_NE(eventRef, 0u);
    // The image is offered for reading only, and the test damages it in place. The dictionary
    // keeps what it has read until it is loaded again.
    auto* bytes = const_cast<unsigned char*>(compiled.Image().Data());
    const unsigned int at = table[1].Offset() + opportunityformat::kCompletionEventAt;
    // A check against the size of the image alone would let the first value through; only the
    // second lies beyond the end.
    for (unsigned int bad : {eventRef + 2, 0x7FFFFFF0u})
    {
        // The image holds its numbers with the high byte first, so 0x7FFFFFF0 is written as 7F FF
        // FF F0.
        bytes[at] = static_cast<unsigned char>(bad >> 24);
        bytes[at + 1] = static_cast<unsigned char>(bad >> 16);
        bytes[at + 2] = static_cast<unsigned char>(bad >> 8);
        bytes[at + 3] = static_cast<unsigned char>(bad);
        OpportunityDictionary::DestroyData();
        OpportunityDictionary::InitData(&compiled.Tables());
        EXPECT_NE(OpportunityDictionary::GetOpportunityDefinition(1), nullptr);
        EXPECT_EQ(OpportunityDictionary::GetOpportunityDefinition(2), nullptr);
        // The reason counts rows from zero, so row 1 is the definition named 2, and it prints the
        // bad reference as a decimal number.
        EXPECT_NE(OpportunityDictionary::GetLoadReason().find("row 1: the reference at byte 72 (" +
                                                              std::to_string(bad) + ")"),
                  std::string::npos)
            << OpportunityDictionary::GetLoadReason();
    }
}

TEST_F(Definitions, TextsComeFromTheKeysAndEveryPlaceholderIsReplaced)
{
    OpportunityDataSourceRow row = Row(3);
    // Text 1 is the description and text 6 the progress. The keys lead to the service's texts,
    // which have to be there before SetData.
    row.textKeys[1] = 50;
    row.textKeys[6] = 51;
    row.targetType = 1;
    Define({row});
    services.texts[50] = u"Take {TavName} the book, then tell {TavName}";
    services.texts[51] = u"{Number} of 3";
    OpportunityTexts texts;
    texts.SetData(OpportunityDictionary::GetOpportunityDefinition(3));
    EXPECT_EQ(texts.GetLocString(OpportunityTextIndex::kDescription), u"Take {TavName} the book, then tell {TavName}");
    EXPECT_EQ(texts.GetLocString(8), u"");
    // Changes the texts held by this object, in every place where the token stands.
    UpdateOpportunityTextCommon(gszOpportunityTextToReplace[kTokenTavName], u"Mira", texts);
    EXPECT_EQ(texts.GetLocString(OpportunityTextIndex::kDescription), u"Take Mira the book, then tell Mira");
    // A value that holds the token is put in once, not for ever.
    std::u16string text = u"{Number}!";
    // The search has to go on behind the inserted value. Starting over from the front would find
    // the token again each time and never end.
    UpdateOpportunityTextEntry(text, u"{Number}", u"{Number}{Number}");
    EXPECT_EQ(text, u"{Number}{Number}!");
    // A null definition leaves the texts as they are, replacements included. Only ResetData
    // empties them.
    texts.SetData(nullptr);
    EXPECT_EQ(texts.GetLocString(OpportunityTextIndex::kDescription), u"Take Mira the book, then tell Mira");
    texts.ResetData();
    EXPECT_EQ(texts.GetLocString(OpportunityTextIndex::kProgress), u"");
}

TEST_F(Definitions, StatusProgressAndWhatTheTownViewShows)
{
    OpportunityDataSourceRow counted = Row(1);
    // The status takes its target interaction time from this length, so it starts at 8.
    counted.targetLength = 8;
    OpportunityDataSourceRow plain = Row(2);
    OpportunityDataSourceRow hole = Row(3);
    hole.targetType = 2;
    hole.targetData = 4;
    OpportunityDataSourceRow far = Row(4);
    far.targetType = 3;
    far.targetData = 7;
    Define({counted, plain, hole, far});

    OpportunityStatus eight(1, kActive);
    EXPECT_EQ(eight.GetTargetInteractionTime(), 8);
    EXPECT_FALSE(eight.HasTarget());
    eight.SetTargetInteractionTime(2);
    // 2 of 8 gives 25. If the time were taken as what is left, the result would be 75.
    EXPECT_FLOAT_EQ(eight.GetCompletionStatus(), 25.0f);
    OpportunityStatus none(2, kActive);
    // With no length to divide by, the done flag decides alone: 0 or 100.
    EXPECT_FLOAT_EQ(none.GetCompletionStatus(), 0.0f);
    none.SetTargetInteractionDone(true);
    EXPECT_FLOAT_EQ(none.GetCompletionStatus(), 100.0f);
    // No definition has the name 99. Such a status reports 0 even when it is marked as done.
    OpportunityStatus unknown(99, kActive);
    unknown.SetTargetInteractionDone(true);
    EXPECT_FLOAT_EQ(unknown.GetCompletionStatus(), 0.0f);

    // Passed by reference and overwritten with the definition's target type. It starts with a
    // different value so that the change can be seen.
    OpportunityTargetType type = kTargetTav;
    OpportunityStatus rabbit(3, kActive);
    EXPECT_TRUE(rabbit.HasTarget());
    EXPECT_EQ(rabbit.GetTargetedObjectGuidForUI(type), 0x44A9B9A3u);
    EXPECT_EQ(type, kTargetRabbitHole);
    OpportunityStatus place(4, kActive);
    // The type is still written when no object is found, so a caller has to check the GUID for 0
    // as well.
    EXPECT_EQ(place.GetTargetedObjectGuidForUI(type), 0u) << "place index 7 is none";
    EXPECT_EQ(type, kTargetCommunityPlace);
    type = kTargetNone;
    EXPECT_EQ(unknown.GetTargetedObjectGuidForUI(type), 0u);
    EXPECT_EQ(type, kTargetNone) << "left unchanged without a definition";
}

// The status record as a table of bytes: little-endian words, one byte for
// the target time and each flag.
TEST(OpportunityStatusRecord, HoldsTheseBytes)
{
    OpportunityStatus status;
    // An event slot begins with a word that says whether an event follows. An empty slot is that
    // word alone, and a filled one adds id, sub-id and count type as words and the count as two
    // bytes.
    std::vector<unsigned char> source = {
        7,   0, 0, 0,             // name
        4,   0, 0, 0,             // status: active
        4,   3, 2, 1,             // partner GUID
        100, 0, 0, 0,             // status time
        200, 1, 0, 0,             // deadline
        3,                        // target interaction time
        1,                        // done
        1,   0, 0, 0, 5, 0, 0, 0, // one alarm id
        2,   0, 0, 0,             // two event slots
        1,   0, 0, 0,             // present
        28,  0, 0, 0, 9, 0, 0, 0, // id, sub-id
        1,   0, 0, 0, 2, 0,       // count type, count
        0,   0, 0, 0,             // an empty slot
        9,   0, 0, 0,             // target id
        1,                        // has a target
    };
    ReconBuffer reading(source.data(), static_cast<int>(source.size()), ReconBuffer::kRead);
    status.DoStream(&reading, 205);
    ASSERT_FALSE(reading.Failed()) << reading.GetReason().GetText();
    // Reading must stop exactly at the end; a field read too short or too long would show here
    // even if the values happened to agree.
    EXPECT_EQ(reading.GetPosition(), static_cast<int>(source.size()));
    EXPECT_EQ(status.GetName(), 7u);
    EXPECT_EQ(status.GetStatus(), kActive);
    EXPECT_EQ(status.GetPartnerGUID(), 0x01020304);
    EXPECT_EQ(status.GetSaveTime().GetSeconds(), 100);
    // The low byte comes first: 200 + 1 * 256 = 456.
    EXPECT_EQ(status.GetAlarmTime().GetSeconds(), 456);
    EXPECT_EQ(status.GetTargetInteractionTime(), 3);
    EXPECT_TRUE(status.IsTargetInteractionDone());
    EXPECT_EQ(status.GetAlarmIDs(), std::vector<unsigned int>{5});
    ASSERT_EQ(status.GetEvents().size(), 2u);
    ASSERT_NE(status.GetEvents()[0], nullptr);
    EXPECT_TRUE(status.GetEvents()[0]->IdsMatch(28, 9));
    EXPECT_EQ(status.GetEvents()[0]->GetCountType(), 1);
    EXPECT_EQ(status.GetEvents()[0]->GetEventCount(), 2);
    // The empty slot is kept as a null entry and not dropped, so the place of an event in the list
    // survives a save. Code that walks the list has to expect null.
    EXPECT_EQ(status.GetEvents()[1], nullptr);
    EXPECT_EQ(status.GetTargetId(), 9);
    EXPECT_TRUE(status.HasTarget());

    // The same DoStream writes the record, and the result must match the source byte for byte.
    const records::Written written = records::CountAndWrite([&](ReconBuffer* b) { status.DoStream(b, 205); });
    EXPECT_FALSE(written.failed);
    EXPECT_EQ(written.bytes, source);
}

// Older saves: one byte for each sub-id before 186, no target before 205,
// nothing at all before 160.
TEST(OpportunityStatusRecord, OlderVersionsReadTheirOwnLayout)
{
    // 45 bytes: 22 up to the flags, a word for no alarms, a word for one slot, then the event with
    // 4 for presence, 4 for its id, 1 for its sub-id, 4 for its count type and 2 for its count.
    // The sub-id 200 must be read as unsigned.
    std::vector<unsigned char> v185 = {7, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,   0, 0, 0, 0, 0, 0, 0,
                                       0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 40, 0, 0, 0, 200, 0, 0, 0, 0, 1, 0};
    OpportunityStatus status;
    ReconBuffer reading(v185.data(), static_cast<int>(v185.size()), ReconBuffer::kRead);
    status.DoStream(&reading, 185);
    ASSERT_FALSE(reading.Failed()) << reading.GetReason().GetText();
    EXPECT_EQ(reading.GetPosition(), static_cast<int>(v185.size()));
    ASSERT_EQ(status.GetEvents().size(), 1u);
    EXPECT_TRUE(status.GetEvents()[0]->IdsMatch(40, 200));
    EXPECT_EQ(status.GetEvents()[0]->GetEventCount(), 1);
    // Version 185 holds no target, so a fresh status keeps the values it was made with.
    EXPECT_EQ(status.GetTargetId(), 0);
    EXPECT_FALSE(status.HasTarget());

    // At 186 the same event takes four bytes for its sub-id.
    const auto at186 = records::CountAndWrite([&](ReconBuffer* b) { status.DoStream(b, 186); });
    // Four bytes in place of one for the single sub-id make 48 instead of 45. The target fields
    // are still absent at 186.
    EXPECT_EQ(at186.bytes.size(), v185.size() + 3);
    const auto at159 = records::CountAndWrite([&](ReconBuffer* b) { status.DoStream(b, 159); });
    EXPECT_TRUE(at159.bytes.empty());
}

// Counts the bytes left cannot hold are refused before anything is sized.
TEST(OpportunityStatusRecord, RefusesCountsTheBytesCannotHold)
{
    // Five words and two single bytes, all zero: everything that comes before the alarm count.
    std::vector<unsigned char> header(22, 0);
    // The first tail claims 268435455 alarm ids with four bytes left. The second has no alarms and
    // claims three event slots, which need at least twelve bytes, with four left. The third claims
    // the largest possible slot count with nothing behind it.
    for (std::vector<unsigned char> tail : {std::vector<unsigned char>{0xFF, 0xFF, 0xFF, 0x0F, 1, 0, 0, 0},
                                            std::vector<unsigned char>{0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0},
                                            std::vector<unsigned char>{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}})
    {
        std::vector<unsigned char> bytes(header);
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        OpportunityStatus status;
        ReconBuffer reading(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
        status.DoStream(&reading, 205);
        // A refusal is recorded in the buffer, so whoever loads a record has to ask Failed
        // afterwards.
        EXPECT_TRUE(reading.Failed());
        // The first tail does have the bytes for one id, so one may have been read before the
        // refusal.
        EXPECT_LE(status.GetAlarmIDs().size(), 1u);
        EXPECT_TRUE(status.GetEvents().empty());
    }
}

} // namespace
