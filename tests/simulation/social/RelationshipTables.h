// The two relationship tables as text for the disc's table compiler, their
// offsets taken from the row layouts.
#pragma once

#include "simulation/social/relationships/RelationshipDataRows.h"
#include "tests/simulation/social/SocialTables.h"

#include <string>

namespace socialtest
{

// Rows are JSON objects keyed by the column names below, joined by commas with none at the end. A
// row may leave columns out: the stranger of the relationship fixture gives only id 1 and group 1.
// A new column needs its name, its stored type and its offset constant here, and the type must
// have the width the row layout keeps at that offset.
inline std::string LTRTable(const std::string& rows)
{
    using Row = Simulation::Socializing::SocialLTRData;
    const std::string fields =
        Field("id", "u8", Row::kIdOffset) + ", " + Field("maleName", "string", Row::kMaleNameOffset) + ", " +
        Field("femaleName", "string", Row::kFemaleNameOffset) + ", " +
        Field("desired1", "u8", Row::kDesiredCommodity1Offset) + ", " +
        Field("desired2", "u8", Row::kDesiredCommodity2Offset) + ", " + Field("group", "u8", Row::kStateGroupOffset) +
        ", " + Field("keeps8000", "u8", Row::kKeepsFlag8000Offset) + ", " +
        Field("friends", "u8", Row::kIsFriendsOffset) + ", " + Field("romantic", "u8", Row::kIsRomanticOffset) + ", " +
        Field("exes", "u8", Row::kIsExesOffset) + ", " + Field("kind", "u8", Row::kLtrKindOffset) + ", " +
        Field("menu", "u8", Row::kMenuKindOffset) + ", " + Field("likingBound", "i32", Row::kLikingBoundOffset) + ", " +
        Field("flags", "u32", Row::kRequiredFlagsOffset) + ", " + Field("minDays", "u8", Row::kMinDaysOffset) + ", " +
        Field("story1", "i32", Row::kStoryLiking1Offset) + ", " + Field("story2", "i32", Row::kStoryLiking2Offset) +
        ", " + Field("partner", "u8", Row::kSetsPartnerOffset) + ", " +
        Field("multiplier", "f32", Row::kSocialMultiplierOffset) + ", " +
        Field("mood", "i32", Row::kAcceptMoodThresholdOffset) + ", " +
        Field("forcedMin", "i32", Row::kForcedLikingMinOffset) + ", " +
        Field("forcedMax", "i32", Row::kForcedLikingMaxOffset);
    // The row size comes from the same layout as the offsets, so the two stay in step when the
    // layout changes.
    return Table(Row::kTableName, Row::kSize, fields, rows);
}

// The commodity is text here, so a row writes "Friendly" where the commodity definitions use a
// number. The low and mid changes each have a liking bound beside them and the high one has none:
// the fixture's first row gives 1.0 with bound 0, 2.0 with bound 50, and 3.0 alone.
inline std::string STCTable(const std::string& rows)
{
    using Row = Simulation::Socializing::SocialSTCData;
    const std::string fields =
        Field("name", "string", Row::kNameOffset) + ", " + Field("commodity", "string", Row::kCommodityNameOffset) +
        ", " + Field("min", "u32", Row::kRangeMinOffset) + ", " + Field("max", "u32", Row::kRangeMaxOffset) + ", " +
        Field("charisma", "i32", Row::kCharismaPointsOffset) + ", " + Field("low", "f32", Row::kLikingChangeLowOffset) +
        ", " + Field("boundLow", "i32", Row::kLikingBoundLowOffset) + ", " +
        Field("mid", "f32", Row::kLikingChangeMidOffset) + ", " + Field("boundMid", "i32", Row::kLikingBoundMidOffset) +
        ", " + Field("high", "f32", Row::kLikingChangeHighOffset) + ", " +
        Field("mood", "i32", Row::kAcceptMoodThresholdOffset);
    return Table(Row::kTableName, Row::kSize, fields, rows);
}

} // namespace socialtest
