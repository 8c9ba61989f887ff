// Motive tuning per commodity kind and life stage, from the named data table
// "CommodityTuningData" of the objects database: an autonomy weight, the
// hours a motive takes to fall from full to empty, the desire curve and the
// time-of-day curve. Loaded once; commodities keep pointers to the entries.
#pragma once

#include "engine/formats/data/ERQuickdata.h"
#include "foundation/io/EReadReason.h"
#include "simulation/base/common/CommodityKind.h"
#include "simulation/person/motives/CommodityTuningRow.h"
#include "simulation/person/motives/DesireCurve.h"

#include <unordered_map>

namespace Simulation
{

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
