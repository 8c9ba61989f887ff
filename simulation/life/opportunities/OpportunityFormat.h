// The opportunity tables of the objects database as the disc stores them:
// the 212-byte definition rows of "OpportunityData" and the four small
// tables their references lead to. Every number big-endian. The reader, the
// content tables and the dumper share these offsets.
#pragma once

namespace opportunityformat
{

inline constexpr const char* kTableName = "OpportunityData";
inline constexpr unsigned int kRowSize = 212;

inline constexpr const char* kEventTableName = "OpportunityEventData";
inline constexpr const char* kRequirementTableName = "OpportunityRequirementData";
inline constexpr const char* kRewardTableName = "OpportunityRewardData";
inline constexpr const char* kObjectTableName = "OpportunityObjectData";
inline constexpr unsigned int kEventSize = 12;
inline constexpr unsigned int kRequirementSize = 12;
inline constexpr unsigned int kRewardSize = 4;
inline constexpr unsigned int kObjectSize = 12;

// The definition row.
inline constexpr unsigned int kNameAt = 0;
// Seven text keys from here: title, description, hint, completion,
// secondary completion, failure, progress.
inline constexpr unsigned int kTextKeysAt = 4;
inline constexpr unsigned int kCareerIdAt = 32;
inline constexpr unsigned int kIconAt = 36;
inline constexpr unsigned int kFlag40At = 40;
inline constexpr unsigned int kIsOrderedAt = 41;
inline constexpr unsigned int kTimingKindAt = 44;
inline constexpr unsigned int kTimeoutDaysAt = 45;
inline constexpr unsigned int kTimeoutTimeOfDayAt = 48;
inline constexpr unsigned int kEventRefsAt = 60; // three references
inline constexpr int kEventRefs = 3;
inline constexpr unsigned int kCompletionEventAt = 72;
inline constexpr unsigned int kCategoryAt = 76;
inline constexpr unsigned int kTargetTypeAt = 77;
inline constexpr unsigned int kTargetDataAt = 78;
inline constexpr unsigned int kTargetInteractionNameAt = 80;
inline constexpr unsigned int kByte84At = 84;
inline constexpr unsigned int kTargetLengthAt = 85;
inline constexpr unsigned int kTargetDaysAt = 86;
inline constexpr unsigned int kTargetStartTimeAt = 88;
inline constexpr unsigned int kTargetEndTimeAt = 92;
inline constexpr unsigned int kTargetObjectAt = 96;
inline constexpr unsigned int kTargetItemsRequiredAt = 100;
inline constexpr unsigned int kTargetItemsDeletedAt = 101;
inline constexpr unsigned int kStartObjectAt = 104;
inline constexpr unsigned int kStartObjectStateAt = 108;
inline constexpr unsigned int kObjectRequiredAt = 110;
inline constexpr unsigned int kStartObjectCountedAt = 111;
inline constexpr unsigned int kRequirementRefsAt = 124; // four references
inline constexpr int kRequirementRefs = 4;
inline constexpr unsigned int kByte140At = 140;
inline constexpr unsigned int kRewardRefsAt = 144;        // three references
inline constexpr unsigned int kFailureRewardRefsAt = 192; // three references
inline constexpr int kRewardRefs = 3;
inline constexpr unsigned int kByte208At = 208;

// The event sub-record: id, sub-id, count type (byte), spare byte, count
// (signed 16-bit).
inline constexpr unsigned int kEventIdAt = 0;
inline constexpr unsigned int kEventSubIdAt = 4;
inline constexpr unsigned int kEventCountTypeAt = 8;
inline constexpr unsigned int kEventCountAt = 10;
// The requirement sub-record: kind (byte), three spare, value, minimum,
// maximum, two spare.
inline constexpr unsigned int kRequirementKindAt = 0;
inline constexpr unsigned int kRequirementValueAt = 4;
inline constexpr unsigned int kRequirementMinimumAt = 8;
inline constexpr unsigned int kRequirementMaximumAt = 9;
// The reward sub-record: type, data, amount (signed 16-bit).
inline constexpr unsigned int kRewardTypeAt = 0;
inline constexpr unsigned int kRewardDataAt = 1;
inline constexpr unsigned int kRewardAmountAt = 2;
// The object sub-record: kind (byte), three spare, value, extra.
inline constexpr unsigned int kObjectKindAt = 0;
inline constexpr unsigned int kObjectValueAt = 4;
inline constexpr unsigned int kObjectExtraAt = 8;

} // namespace opportunityformat
