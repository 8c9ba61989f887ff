/*
 * Turns the rows of the objects database's opportunity table into heap-allocated definitions, kept
 * in one process-wide map by name. Loading checks the table first, then each row's references, and
 * only then constructs a definition, which copies the plain fields and allocates its own
 * sub-records. The map owns the definitions and hands out plain pointers, so a pointer lasts until
 * its entry is replaced or the dictionary is destroyed. Display texts are a separate copy: they
 * are fetched by the definition's keys and then have their placeholders replaced in place.
 */
#include "simulation/life/opportunities/Opportunity.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/life/opportunities/OpportunityFormat.h"
#include "simulation/life/opportunities/OpportunityServices.h"
#include "simulation/objects/registry/ObjectFolder.h"

namespace Simulation
{
namespace Opportunities
{

using namespace opportunityformat;

// Indexed by OpportunityToken, so an entry and its enumerator must keep the same position.
const char16_t* const gszOpportunityTextToReplace[kTokenCount] = {u"{TavName}", u"{RabbitHoleName}",
                                                                  u"{TavCareerLevel}", u"{Number}"};

const unsigned int sRabbitholeIdToGuidConversion[kRabbitHoles] = {
    0x75A50996, 0x1282E7BD, 0xF92FBC44, 0x44A9B9A3, 0x29F24692, 0x52E3725B, 0x1430D32D, 0x8EE3F956,
    0xAD14BE40, 0x7BF6B1DD, 0x9CBA3645, 0xADBE078A, 0x8172FC4A, 0x41CBCDBA, 0};

const unsigned int sPaintingIdToGuidConversion[kPaintings] = {
    0x69AEEDA6, 0x2396C2F8, 0xDDDF8482, 0x460AC97B, 0x4196B5AD, 0xD472AB0C, 0x45802E0B, 0x1A9B5F98, 0x369C39D1};

const float sCommunityEventsPositions[kCommunityPlaces][2] = {{224, 424}, {286, 145}, {233, 311}, {334, 132},
                                                              {352, 287}, {426, 148}, {333, 369}};

// The count is stored signed in the row but held unsigned, so a row value of -1 becomes 65535
// here.
EventInfo::EventInfo(const ERQRow& row)
    : mID(row.U32(kEventIdAt)), mSubID(row.I32(kEventSubIdAt)), mCountType(row.U8(kEventCountTypeAt)),
      mCount(static_cast<unsigned short>(row.I16(kEventCountAt)))
{
}

// The order of the calls is the save layout: id, sub-id, count type, count. Reading and writing
// share this path, so a reordering or a changed width breaks existing saves.
void EventInfo::DoStream(ReconBuffer* stream, int version)
{
    // Takes nothing from the stream and leaves the members as they were.
    if (version < 160)
        return;
    stream->Recon32(&mID);
    if (version < 186)
    {
        // Older saves kept the sub-id in a byte.
        unsigned char subId = static_cast<unsigned char>(mSubID);
        stream->Recon8(&subId);
        // When writing, the member keeps its full value and only the low byte goes out: 300 is
        // saved as 44. When reading, the byte is widened without sign, giving 0 to 255.
        if (stream->IsReading())
            mSubID = subId;
    }
    else
        stream->Recon32(&mSubID);
    stream->Recon32(&mCountType);
    stream->Recon16(&mCount);
}

namespace
{

// Exactly 1 counts as true; a byte of 2 or 255 gives false, unlike a plain conversion to bool.
bool Flag(const ERQRow& row, unsigned int at)
{
    return row.U8(at) == 1;
}

// The references a row makes, each to the start of a row of its table.
struct SubTables
{
    ERQCheckedTable<> events;
    ERQCheckedTable<> requirements;
    ERQCheckedTable<> rewards;
    ERQCheckedTable<> objects;
};

// Offsets count from the start of the image, as table.rows() does. With rows at 1000, a stride of
// 12 and 3 rows, 1024 passes (24 / 12 = row 2), 1030 fails on the remainder and 1036 fails because
// it would be row 3.
bool LandsOnRow(const ERQTable<>& table, const EQImage* image, unsigned int offset)
{
    // Zero means the row makes no such reference, so it passes even when the table is absent.
    if (offset == 0)
        return true;
    // An offset has meaning only within its own image. The lower bound must be tested before the
    // subtraction below, which is unsigned and would wrap to a huge value.
    if (!table || table.Image() != image || offset < table.rows())
        return false;
    const unsigned int from = offset - table.rows();
    return from % table.stride() == 0 && from / table.stride() < table.rowCount();
}

// The first reference of the row that leads outside its table, or -1.
int BadReference(const ERQRow& row, const SubTables& tables)
{
    // The result is the byte position of the reference within the row, not its value: a bad second
    // event reference gives 60 + 4 = 64.
    const EQImage* image = row.Image();
    auto check = [&](const ERQTable<>& table, unsigned int at) { return LandsOnRow(table, image, row.U32(at)); };
    for (int i = 0; i < kEventRefs; ++i)
        if (!check(tables.events, kEventRefsAt + 4 * static_cast<unsigned int>(i)))
            return static_cast<int>(kEventRefsAt) + 4 * i;
    if (!check(tables.events, kCompletionEventAt))
        return kCompletionEventAt;
    if (!check(tables.objects, kTargetObjectAt))
        return kTargetObjectAt;
    if (!check(tables.objects, kStartObjectAt))
        return kStartObjectAt;
    for (int i = 0; i < kRequirementRefs; ++i)
        if (!check(tables.requirements, kRequirementRefsAt + 4 * static_cast<unsigned int>(i)))
            return static_cast<int>(kRequirementRefsAt) + 4 * i;
    // The two reward lists are checked in turn, slot by slot, so a bad reference at 192 is
    // reported before one at 148.
    for (int i = 0; i < kRewardRefs; ++i)
    {
        if (!check(tables.rewards, kRewardRefsAt + 4 * static_cast<unsigned int>(i)))
            return static_cast<int>(kRewardRefsAt) + 4 * i;
        if (!check(tables.rewards, kFailureRewardRefsAt + 4 * static_cast<unsigned int>(i)))
            return static_cast<int>(kFailureRewardRefsAt) + 4 * i;
    }
    return -1;
}

// The caller owns the result; null means the row names no object.
ObjectInfo* ReadObject(const ERQRow& row, unsigned int at)
{
    const ERQRow sub = row.Row(at);
    if (!sub)
        return nullptr;
    return new ObjectInfo{sub.U8(kObjectKindAt), sub.I32(kObjectValueAt), sub.I32(kObjectExtraAt)};
}

// Empty slots are skipped, so a position in the list is not a slot number: with the first of three
// references absent, the second one's reward sits at index 0.
void ReadRewards(const ERQRow& row, unsigned int at, std::vector<RewardInfo*>& out)
{
    for (int i = 0; i < kRewardRefs; ++i)
        if (const ERQRow sub = row.Row(at + 4 * static_cast<unsigned int>(i)))
            out.push_back(new RewardInfo{sub.U8(kRewardTypeAt), sub.U8(kRewardDataAt), sub.I16(kRewardAmountAt)});
}

} // namespace

// Follows the row's references without checking them, so BadReference must have accepted the row
// first.
Opportunity::Opportunity(const ERQRow& row)
    : mName(row.U32(kNameAt)), mCategory(row.U8(kCategoryAt)), mCareerId(row.U8(kCareerIdAt)), mIcon(row.U32(kIconAt)),
      mFlag40(Flag(row, kFlag40At)), mIsOrdered(Flag(row, kIsOrderedAt)), mTimingKind(row.U8(kTimingKindAt)),
      mTimeoutDays(row.U8(kTimeoutDaysAt)), mTimeoutTimeOfDay(row.I32(kTimeoutTimeOfDayAt)),
      mTargetType(row.U8(kTargetTypeAt)), mTargetData(row.U8(kTargetDataAt)), mByte84(row.U8(kByte84At)),
      mByte208(row.U8(kByte208At)), mTargetLength(row.U8(kTargetLengthAt)), mTargetDays(row.U8(kTargetDaysAt)),
      mTargetStartTime(row.I32(kTargetStartTimeAt)), mTargetEndTime(row.I32(kTargetEndTimeAt)),
      mTargetItemsRequired(row.U8(kTargetItemsRequiredAt)), mTargetItemsDeleted(Flag(row, kTargetItemsDeletedAt)),
      mStartObjectState(row.U8(kStartObjectStateAt)), mObjectRequired(Flag(row, kObjectRequiredAt)),
      mStartObjectCounted(Flag(row, kStartObjectCountedAt)), mByte140(row.U8(kByte140At))
{
    // Seven keys lie side by side at bytes 4 to 28; the eighth is stored apart, at byte 80, and is
    // read after the loop.
    for (int i = 0; i < OpportunityTextIndex::kTargetInteractionName; ++i)
        mTextKeys[static_cast<std::size_t>(i)] = row.U32(kTextKeysAt + 4 * static_cast<unsigned int>(i));
    mTextKeys[OpportunityTextIndex::kTargetInteractionName] = row.U32(kTargetInteractionNameAt);
    if (const ERQRow completion = row.Row(kCompletionEventAt))
        mpCompletionEvent = new EventInfo(completion);
    mpTargetObject = ReadObject(row, kTargetObjectAt);
    mpStartObject = ReadObject(row, kStartObjectAt);
    for (int i = 0; i < kEventRefs; ++i)
        if (const ERQRow event = row.Row(kEventRefsAt + 4 * static_cast<unsigned int>(i)))
            mEvents.push_back(new EventInfo(event));
    for (int i = 0; i < kRequirementRefs; ++i)
        if (const ERQRow sub = row.Row(kRequirementRefsAt + 4 * static_cast<unsigned int>(i)))
            mRequirements.push_back(new RequirementInfo{sub.U8(kRequirementKindAt), sub.I32(kRequirementValueAt),
                                                        sub.U8(kRequirementMinimumAt), sub.U8(kRequirementMaximumAt)});
    ReadRewards(row, kRewardRefsAt, mRewards);
    ReadRewards(row, kFailureRewardRefsAt, mFailureRewards);
}

// Every sub-record was allocated by the constructor and belongs to this object alone, which is why
// copying is deleted in the class.
Opportunity::~Opportunity()
{
    delete mpCompletionEvent;
    delete mpTargetObject;
    delete mpStartObject;
    for (EventInfo* event : mEvents)
        delete event;
    for (RequirementInfo* requirement : mRequirements)
        delete requirement;
    for (RewardInfo* reward : mRewards)
        delete reward;
    for (RewardInfo* reward : mFailureRewards)
        delete reward;
}

unsigned int Opportunity::GetTextKey(int index) const
{
    return index >= 0 && index < OpportunityTextIndex::kCount ? mTextKeys[static_cast<std::size_t>(index)] : 0u;
}

// A null definition leaves the earlier texts standing; ResetData is what empties them. Fetched
// texts still carry their placeholders.
void OpportunityTexts::SetData(const Opportunity* definition)
{
    if (!definition)
        return;
    for (int i = 0; i < OpportunityTextIndex::kCount; ++i)
        mTexts[static_cast<std::size_t>(i)] = GetOpportunityServices().GetText(definition->GetTextKey(i));
}

void OpportunityTexts::ResetData()
{
    for (std::u16string& text : mTexts)
        text.clear();
}

const std::u16string& OpportunityTexts::GetLocString(int index) const
{
    // Static, so the returned reference stays valid after the call. Negative indexes get it too,
    // whereas operator[] checks nothing.
    static const std::u16string kEmpty;
    return index >= 0 && index < OpportunityTextIndex::kCount ? mTexts[static_cast<std::size_t>(index)] : kEmpty;
}

void UpdateOpportunityTextEntry(std::u16string& text, const std::u16string& token, const std::u16string& value)
{
    // An empty token is found at every position, the end included, so the loop below would never
    // finish.
    if (token.empty())
        return;
    // Each pass starts after the value it put in, so a value that holds the
    // token cannot make it repeat for ever.
    for (std::size_t at = text.find(token); at != std::u16string::npos; at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
}

void UpdateOpportunityTextCommon(const std::u16string& token, const std::u16string& value, OpportunityTexts& texts)
{
    // The placeholder is gone once replaced, so showing a different value later needs SetData
    // again first.
    for (int i = 0; i < OpportunityTextIndex::kCount; ++i)
        UpdateOpportunityTextEntry(texts[i], token, value);
}

OpportunityDictionary::Map* OpportunityDictionary::smOpportunityDictionary = nullptr;
std::string OpportunityDictionary::smLoadReason;

void OpportunityDictionary::InitData(const EQTableSet* tables)
{
    // Created before any early return, so after a failed load lookups meet an empty map. An
    // existing map is kept, and its entries stay unless a row of the same name replaces them.
    if (!smOpportunityDictionary)
        smOpportunityDictionary = new Map;
    smLoadReason.clear();
    if (!tables)
        return;
    const ERQTable<> found = tables->getTable(kTableName);
    if (!found)
        return;
    EReadReason reason;
    const ERQCheckedTable<> table(found, kRowSize, ERQRowSize::kAtLeast, &reason, kTableName);
    if (!table)
    {
        smLoadReason = reason.GetText();
        return;
    }
    // A sub-table that is missing or refused does not stop the load: it costs only the rows with a
    // nonzero reference into it.
    SubTables sub{ERQCheckedTable<>(tables->getTable(kEventTableName), kEventSize),
                  ERQCheckedTable<>(tables->getTable(kRequirementTableName), kRequirementSize),
                  ERQCheckedTable<>(tables->getTable(kRewardTableName), kRewardSize),
                  ERQCheckedTable<>(tables->getTable(kObjectTableName), kObjectSize)};
    for (unsigned int i = 0; i < table.rowCount(); ++i)
    {
        const ERQRow row = table[i];
        // A refused row adds to the reason and the loop goes on. Row numbers start at 0, and the
        // text reads like "OpportunityData row 3: the reference at byte 64 (1030) does not start a
        // row of its table".
        if (const int bad = BadReference(row, sub); bad >= 0)
        {
            smLoadReason += std::string(smLoadReason.empty() ? "" : "; ") + kTableName + " row " + std::to_string(i) +
                            ": the reference at byte " + std::to_string(bad) + " (" +
                            std::to_string(row.U32(static_cast<unsigned int>(bad))) +
                            ") does not start a row of its table";
            continue;
        }
        auto* definition = new Opportunity(row);
        // A new name gets a null slot, for which the delete does nothing; a repeated name frees
        // the earlier definition, so pointers to that one go stale.
        const Opportunity*& slot = (*smOpportunityDictionary)[definition->GetName()];
        delete slot;
        slot = definition;
    }
}

// Without an object folder this still creates the dictionary and clears the load reason.
void OpportunityDictionary::InitData()
{
    const ObjectFolder* folder = GetObjectFolder();
    InitData(folder ? folder->GetObjectsDatabase() : nullptr);
}

// Invalidates every definition pointer handed out. Setting the map back to null makes a second
// call harmless and lets InitData start afresh; the load reason is left as it was.
void OpportunityDictionary::DestroyData()
{
    if (!smOpportunityDictionary)
        return;
    for (auto& entry : *smOpportunityDictionary)
        delete entry.second;
    delete smOpportunityDictionary;
    smOpportunityDictionary = nullptr;
}

// Null covers both an unknown name and a dictionary not yet loaded. Looking up with find, not the
// subscript operator, keeps unknown names from adding null entries to the map.
const Opportunity* OpportunityDictionary::GetOpportunityDefinition(OpportunityNames name)
{
    if (!smOpportunityDictionary)
        return nullptr;
    auto found = smOpportunityDictionary->find(name);
    return found == smOpportunityDictionary->end() ? nullptr : found->second;
}

} // namespace Opportunities
} // namespace Simulation
