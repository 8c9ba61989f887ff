// The layout of a row of the named data table "PassiveInfluenceData": the
// passive influence tuning reads it, and the table's writer and dumper in
// tools/ take their field offsets from it.
#pragma once

#include "engine/formats/data/ERQuickdata.h"

namespace Simulation
{

// One byte of a counted byte list.
struct PassiveInfluenceByte : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = 1;
    unsigned char Value() const { return U8(0); }
};

// One 16-bit word of a counted word list.
struct PassiveInfluenceWord : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = 2;
    unsigned short Value() const { return U16(0); }
};

struct PassiveInfluenceData : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr const char* kTableName = "PassiveInfluenceData";
    static constexpr const char* kByteRecord = "PassiveInfluenceByte";
    static constexpr const char* kWordRecord = "PassiveInfluenceWord";
    static constexpr unsigned int kSize = 28;
    static constexpr unsigned int kIdOffset = 0;
    static constexpr unsigned int kAnimationOffset = 8;
    static constexpr unsigned int kMoodletsOffset = 12;
    static constexpr unsigned int kTopicsOffset = 16;
    static constexpr unsigned int kTraitOffset = 20;
    static constexpr unsigned int kSkillOffset = 24;
    static constexpr unsigned int kPointsOffset = 26;

    unsigned short Id() const { return U16(kIdOffset); }
    unsigned char Animation() const { return U8(kAnimationOffset); }
    // Moodlet name, origin, moodlet name, origin...
    VECTOR<PassiveInfluenceByte> Moodlets() const { return VECTOR<PassiveInfluenceByte>(*this, kMoodletsOffset); }
    VECTOR<PassiveInfluenceWord> Topics() const { return VECTOR<PassiveInfluenceWord>(*this, kTopicsOffset); }
    unsigned int Trait() const { return U32(kTraitOffset); }
    unsigned char Skill() const { return U8(kSkillOffset); }
    unsigned short Points() const { return U16(kPointsOffset); }
};

} // namespace Simulation
