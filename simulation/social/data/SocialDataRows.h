// The row layouts of the six social tables of the objects database. The
// indexes read them in place, the table writers of the tests and the demo
// take their offsets from here. Every value is big-endian as stored; a text
// column is a pointer to a zero-terminated string, a list column a counted
// list.
#pragma once

#include "engine/formats/data/ERQuickdata.h"

namespace Simulation::Socializing
{

// One element of a list of bytes.
struct SocialByte : ERQRow
{
    using ERQRow::ERQRow;
    // Element width in bytes. It has to agree with the U8 read in Value(), as a list of these
    // packs one value into each byte.
    static constexpr unsigned int kSize = 1;
    unsigned char Value() const { return U8(0); }
};

// One element of a list of 16-bit words.
struct SocialWord : ERQRow
{
    using ERQRow::ERQRow;
    // Two bytes per element, matching the U16 read. The high byte comes first, so the stored bytes
    // 01 02 give 0x0102, which is 258.
    static constexpr unsigned int kSize = 2;
    unsigned short Value() const { return U16(0); }
};

// A view over one stored commodity row. The accessors decode their column on each call and keep no
// copy, so the row's data has to outlive the view.
struct CommodityDefDataRow : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr const char* kTableName = "SocialCommodityDefData";
    // Length of the whole stored row, not the end of the last named column. The named columns stop
    // after byte 10, yet the row runs to byte 23, so shrinking this to fit them would misplace the
    // rows that follow.
    static constexpr unsigned int kSize = 24;
    static constexpr unsigned int kIdOffset = 0;
    static constexpr unsigned int kNameKeyOffset = 4;
    static constexpr unsigned int kPositiveOffset = 8;
    static constexpr unsigned int kContextFlagOffset = 9;
    static constexpr unsigned int kShownOffset = 10;

    int Id() const { return U8(kIdOffset); }
    const char* NameKey() const { return String(kNameKeyOffset); }
    // Flags are stored as whole bytes, and any non-zero value counts as true, so 2 reads the same
    // as 1.
    bool IsPositive() const { return U8(kPositiveOffset) != 0; }
    bool ContextFlag() const { return U8(kContextFlagOffset) != 0; }
    bool IsShown() const { return U8(kShownOffset) != 0; }
};

// A commodity's name, then ten score columns.
struct CommodityTabDataRow : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr const char* kTableName = "SocialCommodityTabData";
    static constexpr unsigned int kSize = 44;
    static constexpr unsigned int kNameOffset = 0;
    // Scores are 4-byte floats numbered from 1: column 3 is at 4 + 4 * 2 = 12, and column 10 is at
    // 40, ending exactly at the row size of 44. Score() does no range check; column 0 would land
    // on offset 0, the name pointer, and column 11 would start past the row.
    static constexpr unsigned int kFirstScoreOffset = 4;
    // Highest valid column, inclusive. A loop over the scores runs from 1 to kColumns, not from 0
    // to kColumns - 1.
    static constexpr int kColumns = 10;

    const char* Name() const { return String(kNameOffset); }
    // Columns 1 to 10.
    float Score(int column) const { return F32(kFirstScoreOffset + 4 * static_cast<unsigned int>(column - 1)); }
};

// One social action: who may perform it, what blocks or favours it, and how it plays. The row only
// reports these conditions; applying them is left to the caller.
struct SocialActionDataRow : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr const char* kTableName = "SocialActionData";
    // The last column starts at 88 and takes 4 bytes, which gives 92. The gaps between offsets,
    // such as 58 to 71, are part of the stored layout, so the columns can't be packed closer
    // together.
    static constexpr unsigned int kSize = 92;
    static constexpr unsigned int kIdOffset = 0;
    static constexpr unsigned int kNameKeyOffset = 4;
    static constexpr unsigned int kRuleGroupOffset = 8;
    static constexpr unsigned int kActorAgesOffset = 12;
    static constexpr unsigned int kTargetAgesOffset = 16;
    static constexpr unsigned int kHouseholdAutonomyOffset = 20;
    static constexpr unsigned int kNeverAutonomousOffset = 21;
    static constexpr unsigned int kCommodityOffset = 22;
    static constexpr unsigned int kRequiredTraitsOffset = 24;
    static constexpr unsigned int kForbiddingTraitsOffset = 28;
    static constexpr unsigned int kAutonomyForbiddingTraitsOffset = 32;
    static constexpr unsigned int kEncouragingTraitsOffset = 36;
    static constexpr unsigned int kKnownTargetTraitsOffset = 40;
    static constexpr unsigned int kNotWhilePregnantOffset = 44;
    static constexpr unsigned int kNotWhileCarryingBabyOffset = 45;
    static constexpr unsigned int kTestNameOffset = 48;
    static constexpr unsigned int kCoolDownDaysOffset = 52;
    // The two liking bounds are signed 16-bit values, unlike the unsigned ids. The stored bytes FF
    // CE mean -50; read through U16 they would become 65486 and the range test would go wrong.
    static constexpr unsigned int kLowestLikingOffset = 54;
    static constexpr unsigned int kHighestLikingOffset = 56;
    static constexpr unsigned int kLowestLoopsOffset = 72;
    static constexpr unsigned int kHighestLoopsOffset = 73;
    static constexpr unsigned int kChancesOffset = 75;
    static constexpr unsigned int kRechargesOffset = 76;
    static constexpr unsigned int kLeaveAfterOffset = 77;
    static constexpr unsigned int kJealousyOffset = 79;
    static constexpr unsigned int kContextOnRequestOffset = 81;
    static constexpr unsigned int kRepeatableOffset = 83;
    static constexpr unsigned int kTopLevelOffset = 84;
    static constexpr unsigned int kBalloonOffset = 88;

    // Widened from an unsigned 16-bit value, so the result is 0 to 65535 and never negative.
    int Id() const { return U16(kIdOffset); }
    const char* NameKey() const { return String(kNameKeyOffset); }
    int RuleGroup() const { return U8(kRuleGroupOffset); }
    const char* ActorAges() const { return String(kActorAgesOffset); }
    const char* TargetAges() const { return String(kTargetAgesOffset); }
    bool HouseholdAutonomy() const { return U8(kHouseholdAutonomyOffset) != 0; }
    bool NeverAutonomous() const { return U8(kNeverAutonomousOffset) != 0; }
    int Commodity() const { return U8(kCommodityOffset); }
    // Trait lists hold plain 32-bit elements, whereas the lists in ListedActionsRow hold bytes or
    // 16-bit words. The row itself keeps a 4-byte column for each list, hence offsets 24, 28, 32,
    // 36 and 40.
    VECTOR<unsigned int> RequiredTraits() const { return {*this, kRequiredTraitsOffset}; }
    VECTOR<unsigned int> ForbiddingTraits() const { return {*this, kForbiddingTraitsOffset}; }
    VECTOR<unsigned int> AutonomyForbiddingTraits() const { return {*this, kAutonomyForbiddingTraitsOffset}; }
    VECTOR<unsigned int> EncouragingTraits() const { return {*this, kEncouragingTraitsOffset}; }
    VECTOR<unsigned int> KnownTargetTraits() const { return {*this, kKnownTargetTraitsOffset}; }
    bool NotWhilePregnant() const { return U8(kNotWhilePregnantOffset) != 0; }
    bool NotWhileCarryingBaby() const { return U8(kNotWhileCarryingBabyOffset) != 0; }
    const char* TestName() const { return String(kTestNameOffset); }
    int CoolDownDays() const { return U8(kCoolDownDaysOffset); }
    int LowestLiking() const { return I16(kLowestLikingOffset); }
    int HighestLiking() const { return I16(kHighestLikingOffset); }
    int LowestLoops() const { return U8(kLowestLoopsOffset); }
    int HighestLoops() const { return U8(kHighestLoopsOffset); }
    int Chances() const { return U8(kChancesOffset); }
    int Recharges() const { return U8(kRechargesOffset); }
    bool LeaveAfter() const { return U8(kLeaveAfterOffset) != 0; }
    int Jealousy() const { return U8(kJealousyOffset); }
    bool ContextOnRequest() const { return U8(kContextOnRequestOffset) != 0; }
    bool Repeatable() const { return U8(kRepeatableOffset) != 0; }
    bool TopLevel() const { return U8(kTopLevelOffset) != 0; }
    unsigned int Balloon() const { return U32(kBalloonOffset); }
};

// One topic that can come up in a conversation, with its lifetime, weight and offering conditions.
// Its id has the same 16-bit width as the key of ATActionDataRow.
struct ActiveTopicDataRow : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr const char* kTableName = "SocialActiveTopicData";
    static constexpr unsigned int kSize = 44;
    static constexpr unsigned int kIdOffset = 0;
    static constexpr unsigned int kShareableOffset = 2;
    // Because 0 means no limit, test for it before comparing ages; otherwise a topic one hour old
    // would already exceed its maximum.
    static constexpr unsigned int kMaxAgeHoursOffset = 4;
    static constexpr unsigned int kImportanceOffset = 8;
    static constexpr unsigned int kLimitedEventOffset = 12;
    static constexpr unsigned int kTestNameOffset = 20;
    static constexpr unsigned int kOfferedToStrangersOffset = 28;
    static constexpr unsigned int kOncePerConversationOffset = 29;

    int Id() const { return U16(kIdOffset); }
    bool Shareable() const { return U8(kShareableOffset) != 0; }
    // 0: the topic never expires.
    unsigned int MaxAgeHours() const { return U32(kMaxAgeHoursOffset); }
    // Unsigned, so compare two importances directly instead of subtracting them: 1 - 2 wraps to
    // 4294967295.
    unsigned int Importance() const { return U32(kImportanceOffset); }
    bool LimitedEvent() const { return U8(kLimitedEventOffset) != 0; }
    const char* TestName() const { return String(kTestNameOffset); }
    bool OfferedToStrangers() const { return U8(kOfferedToStrangersOffset) != 0; }
    bool OncePerConversation() const { return U8(kOncePerConversationOffset) != 0; }
};

// The actions a topic or a context offers to the long-term states listed
// (every state when the list is empty), in two lists the caller picks from.
struct ListedActionsRow : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = 16;
    // The key's width differs by table, so this base only fixes its position and each derived row
    // supplies its own Key().
    static constexpr unsigned int kKeyOffset = 0;
    static constexpr unsigned int kStatesOffset = 4;
    static constexpr unsigned int kFirstActionsOffset = 8;
    static constexpr unsigned int kSecondActionsOffset = 12;

    VECTOR<SocialByte> States() const { return {*this, kStatesOffset}; }
    VECTOR<SocialWord> FirstActions() const { return {*this, kFirstActionsOffset}; }
    VECTOR<SocialWord> SecondActions() const { return {*this, kSecondActionsOffset}; }
    // Chooses by the flag alone and doesn't look at States(). The caller has to match the
    // long-term state first, treating an empty state list as a match.
    VECTOR<SocialWord> Actions(bool first) const { return first ? FirstActions() : SecondActions(); }
};

// Keyed by a 16-bit topic.
struct ATActionDataRow : ListedActionsRow
{
    using ListedActionsRow::ListedActionsRow;
    static constexpr const char* kTableName = "SocialATActionData";
    // The width matters because the high byte is stored first: topic 5 is stored as 00 05, and a
    // one-byte read here would return 0.
    int Key() const { return U16(kKeyOffset); }
};

// Keyed by a byte-sized context.
struct STCActionDataRow : ListedActionsRow
{
    using ListedActionsRow::ListedActionsRow;
    static constexpr const char* kTableName = "SocialSTCActionData";
    // The key is the single byte at offset 0. A 16-bit read would take in the next byte too and
    // turn context 5 into at least 0x0500, which is 1280.
    int Key() const { return U8(kKeyOffset); }
};

} // namespace Simulation::Socializing
