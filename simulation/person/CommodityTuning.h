// Motive tuning per commodity kind and life stage, from the named data table
// "CommodityTuningData" of the objects database: an autonomy weight, the
// hours a motive takes to fall from full to empty, the desire curve and the
// time-of-day curve. Loaded once; commodities keep pointers to the entries.
#pragma once

#include "engine/ERQuickdata.h"
#include "foundation/EReadReason.h"
#include "simulation/person/CommodityKind.h"
#include "simulation/person/DesireCurve.h"

#include <unordered_map>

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

struct CommodityTuningEntry
{
    float mWeight = 0.0f;
    // Game hours for a fall of the full 200 points.
    float mDecayTime = 0.0f;
    // Kept as the table has them; nothing reads them.
    float mSpare[2] = {};
    // How satisfied a motive at value x (-100 to 100) is.
    DesireCurve mDesireCurve;
    // The motive's value at hour x, for people the player cannot select.
    DesireCurve mTimeOfDayCurve;
};

class CommodityTuning
{
public:
    static constexpr int kStageCount = 7;
    static constexpr int kFallbackStage = 4;
    using EntryMap = std::unordered_map<int, CommodityTuningEntry>;

    // Loads the table from the objects database; without it nothing loads
    // and every lookup answers null.
    static void Initialize();
    // Loads the table of a table set. False, with the reason kept, when the
    // table's rows do not have the row's size or do not lie in the image;
    // a missing table loads nothing and is no fault.
    static bool Initialize(const EQTableSet* tables);
    static bool Initialize(const ERQTable<CommodityTuningRow>& table);
    static const EReadReason& GetLoadReason() { return smLoadReason; }

    static bool IsValid(CommodityKind kind, int stage, EntryMap::const_iterator& entry);
    // The stage's entry, else the adult one, else null. Entries live as long
    // as the program (or until Clear).
    static const CommodityTuningEntry* GetCommodityTuningEntry(CommodityKind kind, int stage);
    // Empties the maps. Commodities point into them: only for a program (or
    // a test) that has no person left.
    static void Clear();

    static EntryMap smCommodityTuningEntries[kStageCount];

private:
    static EReadReason smLoadReason;
};

} // namespace Simulation
