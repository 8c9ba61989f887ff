// The rows of the story-progression tuning tables of the objects database:
// the action table and the eight measurement tables, 16- and 20-byte
// big-endian records. The tuning reader, the content writer in tools/ and
// the dumper take their offsets and table names from here.
#pragma once

#include "engine/formats/data/ERQuickdata.h"

namespace Simulation
{
namespace StoryProgression
{

// One story action: its weight and the delay group that holds it back after
// it ran. The row's name is the action's name.
struct DemographicActionRow : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr const char* kTableName = "DemographicActions";
    static constexpr unsigned int kSize = 16;
    static constexpr unsigned int kWeightOffset = 0;
    static constexpr unsigned int kDelayGroupOffset = 4;
    static constexpr unsigned int kMinimumDelayOffset = 8;
    static constexpr unsigned int kMaximumDelayOffset = 12;

    float Weight() const { return F32(kWeightOffset); }
    int DelayGroup() const { return U8(kDelayGroupOffset); }
    float MinimumDelay() const { return F32(kMinimumDelayOffset); }
    float MaximumDelay() const { return F32(kMaximumDelayOffset); }
};

// What every measurement row ends with: the measurement's weight (read from
// the first row only) and an action that raises and one that lowers the
// value, each an empty text or none when the row names no action.
struct DemographicRowTail : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = 20;
    static constexpr unsigned int kWeightOffset = 8;
    static constexpr unsigned int kIncreaseOffset = 12;
    static constexpr unsigned int kDecreaseOffset = 16;

    float Weight() const { return F32(kWeightOffset); }
    const char* Increase() const { return String(kIncreaseOffset); }
    const char* Decrease() const { return String(kDecreaseOffset); }
};

// A point of a curve over one measured value; a negative desirability keeps
// the row out of the curve.
struct DemographicLotDensity : DemographicRowTail
{
    using DemographicRowTail::DemographicRowTail;
    static constexpr const char* kTableName = "DemographicLotDensity";
    static constexpr unsigned int kValueOffset = 0;
    static constexpr unsigned int kDesirabilityOffset = 4;

    float Value() const { return F32(kValueOffset); }
    float Desirability() const { return F32(kDesirabilityOffset); }
};

// One histogram bucket [lower, upper) with its desired share; bounds are
// unsigned bytes.
struct DemographicCareerLevel : DemographicRowTail
{
    using DemographicRowTail::DemographicRowTail;
    static constexpr const char* kTableName = "DemographicCareerLevel";
    static constexpr unsigned int kLowerOffset = 0;
    static constexpr unsigned int kUpperOffset = 1;
    static constexpr unsigned int kShareOffset = 4;

    float Lower() const { return static_cast<float>(U8(kLowerOffset)); }
    float Upper() const { return static_cast<float>(U8(kUpperOffset)); }
    float Share() const { return F32(kShareOffset); }
};

// As a career-level bucket, with signed 16-bit bounds: liking runs from -100
// to 100.
struct DemographicRelationshipLiking : DemographicRowTail
{
    using DemographicRowTail::DemographicRowTail;
    static constexpr const char* kTableName = "DemographicRelationshipLiking";
    static constexpr unsigned int kLowerOffset = 0;
    static constexpr unsigned int kUpperOffset = 2;
    static constexpr unsigned int kShareOffset = 4;

    float Lower() const { return static_cast<float>(I16(kLowerOffset)); }
    float Upper() const { return static_cast<float>(I16(kUpperOffset)); }
    float Share() const { return F32(kShareOffset); }
};

// How a measurement table's rows are laid out.
enum class DemographicRowKind
{
    kDensity,
    kCareerLevel,
    kRelationship,
};

struct DemographicTableInfo
{
    const char* table;
    const char* key;
    DemographicRowKind kind;
};

// The measurement tables in the order they are read, with the tuning key
// each one fills.
inline constexpr DemographicTableInfo kDemographicTables[] = {
    {"DemographicCareerLevel", "CareerLevel", DemographicRowKind::kCareerLevel},
    {"DemographicLotDensity", "LotDensity", DemographicRowKind::kDensity},
    {"DemographicPopulationDensity", "PopulationDensity", DemographicRowKind::kDensity},
    {"DemographicAdultEmployment", "AdultEmployment", DemographicRowKind::kDensity},
    {"DemographicElderEmployment", "ElderEmployment", DemographicRowKind::kDensity},
    {"DemographicFamilySize", "FamilySize", DemographicRowKind::kCareerLevel},
    {"DemographicGenderBalance", "GenderBalance", DemographicRowKind::kDensity},
    {"DemographicRelationshipLiking", "RelationshipLiking", DemographicRowKind::kRelationship},
};

} // namespace StoryProgression
} // namespace Simulation
