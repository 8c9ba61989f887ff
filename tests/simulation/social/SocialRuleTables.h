// The two social rule tables as text for the disc's table compiler, their
// field offsets taken from the row layouts: tests, the benchmark and the
// fuzz seeds compile the rows they need.
#pragma once

#include "simulation/social/rules/SocialRuleRows.h"
#include "tests/simulation/social/SocialTables.h"

#include <string>

namespace socialtest
{

// Rows: {"action", "commodity", "ruleGroup", "stcPositive", "stcCommodity",
// "stc", "mood" (default 0: give -101 for no condition), "ltr",
// "lowestLiking", "highestLiking", "actorTraits", "targetTraits", "skill",
// "skillLevel", "actorIncreased", "actorDecreased", "targetIncreased",
// "targetDecreased", "test", "committed", "genderPreference", "chances",
// "actorAges", "targetAges", "betrayed", "priority", "outcome", "liking"}.
inline std::string LHSTable(const std::string& rows)
{
    using Row = Simulation::Socializing::SocialLHSDataRow;
    const std::string fields =
        Field("action", "u16", Row::kActionOffset) + ", " + Field("commodity", "u8", Row::kCommodityOffset) + ", " +
        Field("ruleGroup", "u8", Row::kRuleGroupOffset) + ", " + Field("stcPositive", "i8", Row::kSTCPositiveOffset) +
        ", " + Field("stcCommodity", "i8", Row::kSTCCommodityOffset) + ", " + Field("stc", "i8", Row::kSTCOffset) +
        ", " + Field("mood", "i16", Row::kTargetMoodOffset) + ", " + Field("ltr", "i8", Row::kLTROffset) + ", " +
        Field("lowestLiking", "i16", Row::kLowestLikingOffset) + ", " +
        Field("highestLiking", "i16", Row::kHighestLikingOffset) + ", " +
        Field("actorTraits", "vector:i32", Row::kActorTraitsOffset) + ", " +
        Field("targetTraits", "vector:i32", Row::kTargetTraitsOffset) + ", " + Field("skill", "i8", Row::kSkillOffset) +
        ", " + Field("skillLevel", "u8", Row::kSkillLevelOffset) + ", " +
        Field("actorIncreased", "u16", Row::kActorIncreasedOffset) + ", " +
        Field("actorDecreased", "u16", Row::kActorDecreasedOffset) + ", " +
        Field("targetIncreased", "u16", Row::kTargetIncreasedOffset) + ", " +
        Field("targetDecreased", "u16", Row::kTargetDecreasedOffset) + ", " +
        Field("test", "string", Row::kTestOffset) + ", " + Field("committed", "i8", Row::kCommittedOffset) + ", " +
        Field("genderPreference", "i8", Row::kGenderPreferenceOffset) + ", " +
        Field("chances", "i8", Row::kChancesOffset) + ", " + Field("actorAges", "string", Row::kActorAgesOffset) +
        ", " + Field("targetAges", "string", Row::kTargetAgesOffset) + ", " +
        Field("betrayed", "i8", Row::kBetrayedOffset) + ", " + Field("priority", "f32", Row::kPriorityOffset) + ", " +
        Field("outcome", "u8", Row::kOutcomeOffset) + ", " + Field("liking", "i8", Row::kLikingChangeOffset);
    return Table(Row::kTableName, Row::kSize, fields, rows);
}

// A left-hand row with no conditions (liking -100 to 100, any mood, no
// skill) of an action, commodity, priority and outcome; `extra` adds or
// overrides columns (", \"ltr\": -13").
inline std::string LHSRow(int action, int commodity, double priority, int outcome, int tag,
                          const std::string& extra = "")
{
    return R"({"action": )" + std::to_string(action) + R"(, "commodity": )" + std::to_string(commodity) +
           R"(, "mood": -101, "lowestLiking": -100, "highestLiking": 100, "skill": 100, "priority": )" +
           std::to_string(priority) + R"(, "outcome": )" + std::to_string(outcome) + R"(, "liking": )" +
           std::to_string(tag) + extra + "}";
}

// Rows: {"action", "commodity", "points", "actorFirst", "targetFirst",
// "actorLoops", "targetLoops", "thirdLoops", "actorLast", "targetLast",
// "before", "after", "flagsAdded", "flagsRemoved", "actorTopic",
// "targetTopic", "thirdPerson", "topicRemoved", "actorMoodletsAdded",
// "actorMoodletsRemoved", "targetMoodletsAdded", "targetMoodletsRemoved",
// "learn", "learnChance", "charisma", "targetLearns", "actorLearns"}.
inline std::string RHSTable(const std::string& rows)
{
    using Row = Simulation::Socializing::SocialRHSDataRow;
    const std::string fields =
        Field("action", "u16", Row::kActionOffset) + ", " + Field("commodity", "u8", Row::kCommodityOffset) + ", " +
        Field("points", "u16", Row::kSTCPointsOffset) + ", " +
        Field("actorFirst", "string", Row::kActorFirstAnimOffset) + ", " +
        Field("targetFirst", "string", Row::kTargetFirstAnimOffset) + ", " +
        Field("actorLoops", "vector:string", Row::kActorLoopsOffset) + ", " +
        Field("targetLoops", "vector:string", Row::kTargetLoopsOffset) + ", " +
        Field("thirdLoops", "vector:u32", Row::kThirdLoopsOffset) + ", " +
        Field("actorLast", "string", Row::kActorLastAnimOffset) + ", " +
        Field("targetLast", "string", Row::kTargetLastAnimOffset) + ", " +
        Field("before", "string", Row::kCallbackBeforeOffset) + ", " +
        Field("after", "string", Row::kCallbackAfterOffset) + ", " +
        Field("flagsAdded", "vector:u32", Row::kFlagsAddedOffset) + ", " +
        Field("flagsRemoved", "vector:u32", Row::kFlagsRemovedOffset) + ", " +
        Field("actorTopic", "u16", Row::kActorTopicOffset) + ", " +
        Field("targetTopic", "u16", Row::kTargetTopicOffset) + ", " +
        Field("thirdPerson", "u16", Row::kThirdPersonOffset) + ", " +
        Field("topicRemoved", "u16", Row::kTopicRemovedOffset) + ", " +
        Field("actorMoodletsAdded", "vector:u8", Row::kActorMoodletsAddedOffset) + ", " +
        Field("actorMoodletsRemoved", "vector:u8", Row::kActorMoodletsRemovedOffset) + ", " +
        Field("targetMoodletsAdded", "vector:u8", Row::kTargetMoodletsAddedOffset) + ", " +
        Field("targetMoodletsRemoved", "vector:u8", Row::kTargetMoodletsRemovedOffset) + ", " +
        Field("learn", "u8", Row::kLearnOffset) + ", " + Field("learnChance", "u8", Row::kLearnChanceOffset) + ", " +
        Field("charisma", "i8", Row::kCharismaOffset) + ", " +
        Field("targetLearns", "vector:u32", Row::kTraitsTargetLearnsOffset) + ", " +
        Field("actorLearns", "vector:u32", Row::kTraitsActorLearnsOffset);
    return Table(Row::kTableName, Row::kSize, fields, rows);
}

inline std::string RHSRow(int action, int commodity, const std::string& extra = "")
{
    return R"({"action": )" + std::to_string(action) + R"(, "commodity": )" + std::to_string(commodity) + extra + "}";
}

} // namespace socialtest
