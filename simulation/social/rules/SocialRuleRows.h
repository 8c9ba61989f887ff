// The two halves of a social rule as the objects database stores them: the
// conditions and outcome ("SocialLHSData", 64-byte rows) and the effects
// ("SocialRHSData", 104-byte rows). Their writers, dumpers and tests take
// the offsets from here.
#pragma once

#include "engine/formats/data/ERQuickdata.h"

namespace Simulation::Socializing
{

// Several columns hold a signed condition: v > 0 requires the value v,
// v < 0 any value but -v, 0 nothing.
struct SocialLHSDataRow : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr const char* kTableName = "SocialLHSData";
    // The last column starts at byte 61 and is one byte wide, so the columns end at 62; the
    // remaining two bytes bring the row to a multiple of four.
    static constexpr unsigned int kSize = 64;
    // A column's width is set by the accessor that reads it, not by its offset. Action is read as
    // 16 bits, so it fills bytes 0 and 1 and the commodity follows at 2. A new column must fit
    // between its neighbours at the width its accessor uses.
    static constexpr unsigned int kActionOffset = 0;
    static constexpr unsigned int kCommodityOffset = 2;
    static constexpr unsigned int kRuleGroupOffset = 3;
    static constexpr unsigned int kSTCPositiveOffset = 4;
    static constexpr unsigned int kSTCCommodityOffset = 5;
    static constexpr unsigned int kSTCOffset = 6;
    // The 16-bit columns start on even bytes. STC before this one is a single byte at 6, so byte 7
    // is left over.
    static constexpr unsigned int kTargetMoodOffset = 8;
    static constexpr unsigned int kLTROffset = 10;
    static constexpr unsigned int kLowestLikingOffset = 12;
    static constexpr unsigned int kHighestLikingOffset = 14;
    // A vector column takes four bytes in the row, as the step from 16 to 20 to 24 shows.
    static constexpr unsigned int kActorTraitsOffset = 16;
    static constexpr unsigned int kTargetTraitsOffset = 20;
    static constexpr unsigned int kSkillOffset = 24;
    static constexpr unsigned int kSkillLevelOffset = 25;
    static constexpr unsigned int kActorIncreasedOffset = 26;
    static constexpr unsigned int kActorDecreasedOffset = 28;
    static constexpr unsigned int kTargetIncreasedOffset = 30;
    static constexpr unsigned int kTargetDecreasedOffset = 32;
    static constexpr unsigned int kTestOffset = 36;
    static constexpr unsigned int kCommittedOffset = 40;
    static constexpr unsigned int kGenderPreferenceOffset = 41;
    static constexpr unsigned int kChancesOffset = 42;
    static constexpr unsigned int kActorAgesOffset = 44;
    static constexpr unsigned int kTargetAgesOffset = 48;
    static constexpr unsigned int kBetrayedOffset = 52;
    static constexpr unsigned int kPriorityOffset = 56;
    static constexpr unsigned int kOutcomeOffset = 60;
    static constexpr unsigned int kLikingChangeOffset = 61;
    // The target mood column's "no condition".
    static constexpr int kNoMoodCondition = -101;
    // The skill column's "no condition".
    static constexpr int kNoSkill = 100;

    // Read unsigned, so ids run from 0 to 65535. Row 0 is not a missing value: the manager files
    // generic rules under action 0.
    int Action() const { return U16(kActionOffset); }
    int Commodity() const { return U8(kCommodityOffset); }
    int RuleGroup() const { return U8(kRuleGroupOffset); }
    // A signed condition. A stored byte of 0xFB reads as -5, which accepts any value but 5, while
    // 5 accepts nothing else and 0 accepts everything.
    int STCPositive() const { return Signed(kSTCPositiveOffset); }
    int STCCommodity() const { return Signed(kSTCCommodityOffset); }
    int STC() const { return Signed(kSTCOffset); }
    // Compare with kNoMoodCondition before using the value. Unlike in the signed condition
    // columns, 0 does not mean "no condition" here, since a mood can itself be 0.
    int TargetMood() const { return I16(kTargetMoodOffset); }
    int LTR() const { return Signed(kLTROffset); }
    int LowestLiking() const { return I16(kLowestLikingOffset); }
    int HighestLiking() const { return I16(kHighestLikingOffset); }
    // The vector is built from this row and the column's offset at each call, so a loop that needs
    // it repeatedly can keep it in a local.
    VECTOR<int> ActorTraits() const { return {*this, kActorTraitsOffset}; }
    VECTOR<int> TargetTraits() const { return {*this, kTargetTraitsOffset}; }
    // Skill 0 is a real skill (the fight callbacks use it), so the column marks "no condition"
    // with kNoSkill. That value, 100, is below 127 and so survives the signed read unchanged.
    int Skill() const { return Signed(kSkillOffset); }
    int SkillLevel() const { return U8(kSkillLevelOffset); }
    // The effectiveness masks are read unsigned: with the top bit set, 0x8000 stays 32768 instead
    // of turning negative. This matches the unsigned short that SocialRuleHooks takes for its
    // bits.
    unsigned short ActorIncreased() const { return U16(kActorIncreasedOffset); }
    unsigned short ActorDecreased() const { return U16(kActorDecreasedOffset); }
    unsigned short TargetIncreased() const { return U16(kTargetIncreasedOffset); }
    unsigned short TargetDecreased() const { return U16(kTargetDecreasedOffset); }
    const char* Test() const { return String(kTestOffset); }
    int Committed() const { return Signed(kCommittedOffset); }
    int GenderPreference() const { return Signed(kGenderPreferenceOffset); }
    int Chances() const { return Signed(kChancesOffset); }
    const char* ActorAges() const { return String(kActorAgesOffset); }
    const char* TargetAges() const { return String(kTargetAgesOffset); }
    int Betrayed() const { return Signed(kBetrayedOffset); }
    // The one floating-point column. The manager keeps rows of the same action and commodity in
    // descending order of it, so a larger number is tried sooner.
    float Priority() const { return F32(kPriorityOffset); }
    // A commodity, not a success flag. Together with the action it is the key that finds the
    // right-hand row, so a changed outcome also selects different effects.
    int Outcome() const { return U8(kOutcomeOffset); }
    int LikingChange() const { return Signed(kLikingChangeOffset); }

private:
    // The cast to signed char must come before the widening to int. Byte 0xFF then gives -1;
    // widened directly it would give 255, and "any value but 1" would become "exactly 255". Values
    // run from -128 to 127.
    int Signed(unsigned int field) const { return static_cast<signed char>(U8(field)); }
};

// The effects of a rule once it has been chosen: animations, callbacks, relationship flags,
// topics, moodlets and what each side learns. Bytes 6 and 7, 16 to 19 and 40 to 51 have no
// accessor, yet they count toward the row size, so offsets after them must not be closed up.
struct SocialRHSDataRow : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr const char* kTableName = "SocialRHSData";
    // The last column is a four-byte vector slot at 100, which ends exactly at 104.
    static constexpr unsigned int kSize = 104;
    static constexpr unsigned int kActionOffset = 0;
    static constexpr unsigned int kCommodityOffset = 2;
    static constexpr unsigned int kSTCPointsOffset = 4;
    static constexpr unsigned int kActorFirstAnimOffset = 8;
    static constexpr unsigned int kTargetFirstAnimOffset = 12;
    static constexpr unsigned int kActorLoopsOffset = 20;
    static constexpr unsigned int kTargetLoopsOffset = 24;
    static constexpr unsigned int kThirdLoopsOffset = 28;
    static constexpr unsigned int kActorLastAnimOffset = 32;
    static constexpr unsigned int kTargetLastAnimOffset = 36;
    static constexpr unsigned int kCallbackBeforeOffset = 52;
    static constexpr unsigned int kCallbackAfterOffset = 56;
    static constexpr unsigned int kFlagsAddedOffset = 60;
    static constexpr unsigned int kFlagsRemovedOffset = 64;
    static constexpr unsigned int kActorTopicOffset = 68;
    static constexpr unsigned int kTargetTopicOffset = 70;
    static constexpr unsigned int kThirdPersonOffset = 72;
    static constexpr unsigned int kTopicRemovedOffset = 74;
    static constexpr unsigned int kActorMoodletsAddedOffset = 76;
    static constexpr unsigned int kActorMoodletsRemovedOffset = 80;
    static constexpr unsigned int kTargetMoodletsAddedOffset = 84;
    static constexpr unsigned int kTargetMoodletsRemovedOffset = 88;
    static constexpr unsigned int kLearnOffset = 92;
    static constexpr unsigned int kLearnChanceOffset = 93;
    static constexpr unsigned int kCharismaOffset = 94;
    static constexpr unsigned int kTraitsTargetLearnsOffset = 96;
    static constexpr unsigned int kTraitsActorLearnsOffset = 100;

    int Action() const { return U16(kActionOffset); }
    int Commodity() const { return U8(kCommodityOffset); }
    unsigned short STCPoints() const { return U16(kSTCPointsOffset); }
    const char* ActorFirstAnim() const { return String(kActorFirstAnimOffset); }
    const char* TargetFirstAnim() const { return String(kTargetFirstAnimOffset); }
    VECTOR<const char*> ActorLoops() const { return {*this, kActorLoopsOffset}; }
    VECTOR<const char*> TargetLoops() const { return {*this, kTargetLoopsOffset}; }
    // Read only for its length here; its elements are the data author's.
    VECTOR<unsigned int> ThirdLoops() const { return {*this, kThirdLoopsOffset}; }
    const char* ActorLastAnim() const { return String(kActorLastAnimOffset); }
    const char* TargetLastAnim() const { return String(kTargetLastAnimOffset); }
    // The before and after columns hold names, not code. SocialCallbacks turns such a name into a
    // function through its checksum, so the spelling in the data must match the registered one
    // exactly.
    const char* CallbackBefore() const { return String(kCallbackBeforeOffset); }
    const char* CallbackAfter() const { return String(kCallbackAfterOffset); }
    VECTOR<unsigned int> FlagsAdded() const { return {*this, kFlagsAddedOffset}; }
    VECTOR<unsigned int> FlagsRemoved() const { return {*this, kFlagsRemovedOffset}; }
    int ActorTopic() const { return U16(kActorTopicOffset); }
    int TargetTopic() const { return U16(kTargetTopicOffset); }
    // The column is 16 bits wide and all of them are tested: a stored 256, whose low byte is 0,
    // still reads as true.
    bool ThirdPerson() const { return U16(kThirdPersonOffset) != 0; }
    int TopicRemoved() const { return U16(kTopicRemovedOffset); }
    // Moodlet elements are single bytes, so these lists can name ids up to 255. The highest id
    // SocialCallbacks gives out, 206, fits.
    VECTOR<unsigned char> ActorMoodletsAdded() const { return {*this, kActorMoodletsAddedOffset}; }
    VECTOR<unsigned char> ActorMoodletsRemoved() const { return {*this, kActorMoodletsRemovedOffset}; }
    VECTOR<unsigned char> TargetMoodletsAdded() const { return {*this, kTargetMoodletsAddedOffset}; }
    VECTOR<unsigned char> TargetMoodletsRemoved() const { return {*this, kTargetMoodletsRemovedOffset}; }
    bool Learn() const { return U8(kLearnOffset) != 0; }
    // The raw byte, 0 to 255. Its scale is not applied here, so the reader of the chance has to
    // supply it.
    int LearnChance() const { return U8(kLearnChanceOffset); }
    // Can lower as well as raise: byte 0xFE reads as -2. The cast is written out because the
    // left-hand row's Signed helper is private to that type.
    int Charisma() const { return static_cast<signed char>(U8(kCharismaOffset)); }
    // Elements are unsigned here while the left-hand trait columns use int. Trait ids such as
    // 0x1100001E are positive in both, so they compare equal after conversion.
    VECTOR<unsigned int> TraitsTargetLearns() const { return {*this, kTraitsTargetLearnsOffset}; }
    VECTOR<unsigned int> TraitsActorLearns() const { return {*this, kTraitsActorLearnsOffset}; }
};

} // namespace Simulation::Socializing
