// The rows of the two relationship tables of the objects database: one row
// a long-term state ("SocialLTRData") and one row a short-term context
// ("SocialSTCData"). The tables' indexes read them in place; the tests' and
// the demo's writers take the offsets from here.
#pragma once

#include "engine/formats/data/ERQuickdata.h"

namespace Simulation::Socializing
{

// Both types are typed views over raw table rows: a static offset names where a field lies in the
// row, and an accessor reads it there through the byte, integer, float or string reader of ERQRow.
// Nothing is cached or converted beyond turning flag bytes into bool, so offset and reader width
// have to change together. The offsets and row sizes are public so that code writing such rows can
// share them with the readers.
struct SocialLTRData : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr const char* kTableName = "SocialLTRData";
    // The last field read starts at 80 and takes four bytes, so the accessors reach up to byte 84.
    // The row is still 88 bytes long, and a writer has to keep that length.
    static constexpr unsigned int kSize = 88;
    static constexpr unsigned int kIdOffset = 0;
    static constexpr unsigned int kMaleNameOffset = 4;
    static constexpr unsigned int kFemaleNameOffset = 8;
    // Bytes 12 to 19 are eight separate one-byte fields. A four-byte read at 12 would mix in the
    // three neighbours, so their accessors use U8.
    static constexpr unsigned int kDesiredCommodity1Offset = 12;
    static constexpr unsigned int kDesiredCommodity2Offset = 13;
    static constexpr unsigned int kStateGroupOffset = 14;
    static constexpr unsigned int kKeepsFlag8000Offset = 15;
    static constexpr unsigned int kIsFriendsOffset = 16;
    static constexpr unsigned int kIsRomanticOffset = 17;
    static constexpr unsigned int kIsExesOffset = 18;
    static constexpr unsigned int kLtrKindOffset = 19;
    static constexpr unsigned int kMenuKindOffset = 25;
    static constexpr unsigned int kLikingBoundOffset = 36;
    static constexpr unsigned int kRequiredFlagsOffset = 40;
    static constexpr unsigned int kMinDaysOffset = 44;
    static constexpr unsigned int kStoryLiking1Offset = 48;
    static constexpr unsigned int kStoryLiking2Offset = 52;
    static constexpr unsigned int kSetsPartnerOffset = 56;
    static constexpr unsigned int kSocialMultiplierOffset = 60;
    static constexpr unsigned int kAcceptMoodThresholdOffset = 64;
    static constexpr unsigned int kForcedLikingMinOffset = 76;
    static constexpr unsigned int kForcedLikingMaxOffset = 80;

    // The id is stored in one byte, so a row can be numbered from 0 to 255 though the result is an
    // int.
    int Id() const { return U8(kIdOffset); }
    const char* MaleName() const { return String(kMaleNameOffset); }
    const char* FemaleName() const { return String(kFemaleNameOffset); }
    int DesiredCommodity1() const { return U8(kDesiredCommodity1Offset); }
    int DesiredCommodity2() const { return U8(kDesiredCommodity2Offset); }
    int StateGroup() const { return U8(kStateGroupOffset); }
    // Flag bytes count as set for every nonzero value, not just for 1.
    bool KeepsFlag8000() const { return U8(kKeepsFlag8000Offset) != 0; }
    bool IsFriends() const { return U8(kIsFriendsOffset) != 0; }
    bool IsRomantic() const { return U8(kIsRomanticOffset) != 0; }
    bool IsExes() const { return U8(kIsExesOffset) != 0; }
    int LtrKind() const { return U8(kLtrKindOffset); }
    int MenuKind() const { return U8(kMenuKindOffset); }
    // 0: no condition; below 0 a ceiling, above 0 a floor, both included.
    int LikingBound() const { return I32(kLikingBoundOffset); }
    // 0: no condition; else one of the bits at least.
    unsigned int RequiredFlags() const { return U32(kRequiredFlagsOffset); }
    // This is a single byte although the next field starts four bytes on, which limits the
    // condition to 255 days.
    int MinDays() const { return U8(kMinDaysOffset); }
    int StoryLiking1() const { return I32(kStoryLiking1Offset); }
    int StoryLiking2() const { return I32(kStoryLiking2Offset); }
    bool SetsPartner() const { return U8(kSetsPartnerOffset) != 0; }
    float SocialMultiplier() const { return F32(kSocialMultiplierOffset); }
    int AcceptMoodThreshold() const { return I32(kAcceptMoodThresholdOffset); }
    // RelationshipManager takes this lower end as the starting liking of repaired ties: the friend
    // row's for kin, the acquaintance row's for members of one household.
    int ForcedLikingMin() const { return I32(kForcedLikingMinOffset); }
    int ForcedLikingMax() const { return I32(kForcedLikingMaxOffset); }
};

// Liking has three steps here, low, mid and high. Low and mid pair a float change with an integer
// bound, while the high step has a change and no bound.
struct SocialSTCData : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr const char* kTableName = "SocialSTCData";
    // The last field starts at 80 and takes four bytes, so it ends exactly at the row's end. A
    // field added behind it needs a larger size here.
    static constexpr unsigned int kSize = 84;
    static constexpr unsigned int kNameOffset = 0;
    static constexpr unsigned int kCommodityNameOffset = 16;
    static constexpr unsigned int kRangeMinOffset = 20;
    static constexpr unsigned int kRangeMaxOffset = 24;
    static constexpr unsigned int kCharismaPointsOffset = 52;
    static constexpr unsigned int kLikingChangeLowOffset = 60;
    static constexpr unsigned int kLikingBoundLowOffset = 64;
    static constexpr unsigned int kLikingChangeMidOffset = 68;
    static constexpr unsigned int kLikingBoundMidOffset = 72;
    static constexpr unsigned int kLikingChangeHighOffset = 76;
    static constexpr unsigned int kAcceptMoodThresholdOffset = 80;

    const char* Name() const { return String(kNameOffset); }
    const char* CommodityName() const { return String(kCommodityNameOffset); }
    // The context holds progress from RangeMin up to, not including, RangeMax.
    unsigned int RangeMin() const { return U32(kRangeMinOffset); }
    // Since this end is excluded, neighbouring rows can share a value: with one row from 0 to 20
    // and the next from 20 to 40, a progress of 20 belongs to the second alone.
    unsigned int RangeMax() const { return U32(kRangeMaxOffset); }
    int CharismaPoints() const { return I32(kCharismaPointsOffset); }
    float LikingChangeLow() const { return F32(kLikingChangeLowOffset); }
    int LikingBoundLow() const { return I32(kLikingBoundLowOffset); }
    float LikingChangeMid() const { return F32(kLikingChangeMidOffset); }
    int LikingBoundMid() const { return I32(kLikingBoundMidOffset); }
    float LikingChangeHigh() const { return F32(kLikingChangeHighOffset); }
    int AcceptMoodThreshold() const { return I32(kAcceptMoodThresholdOffset); }
};

} // namespace Simulation::Socializing
