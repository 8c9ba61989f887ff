// The layout of a row of the named data table "MoodletsData": the moodlet
// table's parse reads it, and the table's writer and dumper in tools/ take
// their field offsets from it. A flag byte is true only when it holds 1.
#pragma once

#include "engine/formats/data/ERQuickdata.h"

namespace Simulation
{
namespace Moodlets
{

// Reads a row in place: each accessor fetches its field from a fixed byte offset, with the width
// its getter names. An offset and its getter belong together and must change together, along with
// the tools that use the offsets.
struct MoodletsDataRow : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr const char* kTableName = "MoodletsData";
    // The length of a whole row in bytes. A field must end within it: the last one starts at 80.
    // Some bytes between the fields, such as 22 to 27, have no accessor.
    static constexpr unsigned int kSize = 84;
    static constexpr unsigned int kNameOffset = 0;
    static constexpr unsigned int kNameKeyOffset = 4;
    static constexpr unsigned int kDescriptionKeyOffset = 8;
    static constexpr unsigned int kHelpTextKeyOffset = 12;
    static constexpr unsigned int kFirstPersonKeyOffset = 16;
    static constexpr unsigned int kCategoryOffset = 20;
    static constexpr unsigned int kPermanentOffset = 21;
    static constexpr unsigned int kAxisOffset = 28;
    static constexpr unsigned int kPolarityOffset = 29;
    static constexpr unsigned int kEffectOffset = 32;
    static constexpr unsigned int kDelayOffset = 36;
    static constexpr unsigned int kTimeoutOffset = 40;
    static constexpr unsigned int kAutoSolveOffset = 48;
    static constexpr unsigned int kSolveTimeOffset = 52;
    static constexpr unsigned int kExtremeOffset = 57;
    static constexpr unsigned int kFacialIdleOffset = 60;
    // This field and the next are 16 bits wide, at bytes 64 to 65 and 66 to 67, so they need U16;
    // a 32-bit read here would mix the two.
    static constexpr unsigned int kIncreasedOffset = 64;
    static constexpr unsigned int kReducedOffset = 66;
    static constexpr unsigned int kShaderOffset = 72;
    static constexpr unsigned int kTopicOffset = 76;
    static constexpr unsigned int kBalloonOffset = 80;

    static bool Flag(unsigned char byte) { return byte == 1; }

    // One byte is read although the next field starts at 4, so a name lies between 0 and 255.
    unsigned int Name() const { return U8(kNameOffset); }
    unsigned int NameKey() const { return U32(kNameKeyOffset); }
    unsigned int DescriptionKey() const { return U32(kDescriptionKeyOffset); }
    unsigned int HelpTextKey() const { return U32(kHelpTextKeyOffset); }
    unsigned int FirstPersonKey() const { return U32(kFirstPersonKeyOffset); }
    int Category() const { return U8(kCategoryOffset); }
    bool Permanent() const { return Flag(U8(kPermanentOffset)); }
    int Axis() const { return U8(kAxisOffset); }
    int Polarity() const { return U8(kPolarityOffset); }
    // This value, like the delay, timeout, solve time and topic, is signed and can be negative.
    // Category, axis and polarity come from single bytes and cannot.
    int Effect() const { return I32(kEffectOffset); }
    int Delay() const { return I32(kDelayOffset); }
    int Timeout() const { return I32(kTimeoutOffset); }
    bool AutoSolve() const { return Flag(U8(kAutoSolveOffset)); }
    int SolveTime() const { return I32(kSolveTimeOffset); }
    bool Extreme() const { return Flag(U8(kExtremeOffset)); }
    const char* FacialIdle() const { return String(kFacialIdleOffset); }
    unsigned short Increased() const { return U16(kIncreasedOffset); }
    unsigned short Reduced() const { return U16(kReducedOffset); }
    unsigned int Shader() const { return U32(kShaderOffset); }
    int Topic() const { return I32(kTopicOffset); }
    bool Balloon() const { return Flag(U8(kBalloonOffset)); }
};

} // namespace Moodlets
} // namespace Simulation
