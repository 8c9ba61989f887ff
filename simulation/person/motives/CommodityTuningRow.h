// The layout of a row of the named data table "CommodityTuningData": the
// tuning loader reads it, and the table's writer and dumper in tools/ take
// their field offsets from it.
#pragma once

#include "engine/formats/data/ERQuickdata.h"
#include "simulation/base/common/CommodityKind.h"

namespace Simulation
{

// One row of "CommodityTuningData". The table compiler's source and the
// dumper take their field offsets from here.
struct CommodityTuningRow : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr const char* kTableName = "CommodityTuningData";
    static constexpr unsigned int kSize = 28;
    static constexpr unsigned int kKindOffset = 0;
    static constexpr unsigned int kStageOffset = 4;
    static constexpr unsigned int kWeightOffset = 6;
    static constexpr unsigned int kDecayTimeOffset = 8;
    static constexpr unsigned int kFirstSpareOffset = 12;
    static constexpr unsigned int kSecondSpareOffset = 16;
    static constexpr unsigned int kDesireCurveOffset = 20;
    static constexpr unsigned int kTimeOfDayCurveOffset = 24;
    // Rows of a later stage are skipped.
    static constexpr int kLastStage = 6;

    CommodityKind Kind() const { return static_cast<CommodityKind>(U32(kKindOffset)); }
    int Stage() const { return U8(kStageOffset); }
    unsigned short Weight() const { return U16(kWeightOffset); }
    float DecayTime() const { return F32(kDecayTimeOffset); }
    float FirstSpare() const { return F32(kFirstSpareOffset); }
    float SecondSpare() const { return F32(kSecondSpareOffset); }
    VECTOR<float> DesireCurvePoints() const { return VECTOR<float>(*this, kDesireCurveOffset); }
    VECTOR<float> TimeOfDayCurvePoints() const { return VECTOR<float>(*this, kTimeOfDayCurveOffset); }
};

} // namespace Simulation
