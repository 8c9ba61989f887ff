/*
 * Loads the motive tuning table into one map per life stage, keyed by commodity kind, and looks
 * entries up with a fallback stage. The three Initialize overloads narrow from the objects
 * database to a table set to the table itself, which is checked as a whole before a row is read. A
 * rejected table therefore leaves the maps as they were, with the reason kept in shared static
 * state.
 */
#include "simulation/person/CommodityTuning.h"

#include "simulation/objects/ObjectFolder.h"

namespace Simulation
{

CommodityTuning::EntryMap CommodityTuning::smCommodityTuningEntries[kStageCount];
EReadReason CommodityTuning::smLoadReason;

void CommodityTuning::Initialize()
{
    ObjectFolder* folder = GetObjectFolder();
    Initialize(folder ? folder->GetObjectsDatabase() : nullptr);
}

bool CommodityTuning::Initialize(const EQTableSet* tables)
{
    smLoadReason.Clear();
    if (!tables)
        return true;
    return Initialize(ERQTable<CommodityTuningRow>(tables->getTable(CommodityTuningRow::kTableName)));
}

bool CommodityTuning::Initialize(const ERQTable<CommodityTuningRow>& table)
{
    smLoadReason.Clear();
    if (!table)
        return true;
    const EQImage* image = table.Image();
    const unsigned int count = table.rowCount();
    if (count == 0)
        return true;
    if (table.rowSize() < CommodityTuningRow::kSize)
    {
        smLoadReason.Set(EReadCode::kBadValue, table.Record(), "%s: rows of %u bytes, %u expected",
                         CommodityTuningRow::kTableName, table.rowSize(), CommodityTuningRow::kSize);
        return false;
    }
    // The last row needs only its own bytes, not a full stride: 3 rows at stride 32 span 2 * 32 +
    // 28 = 92. The 64-bit product keeps a huge row count from wrapping round and passing the
    // check. A count of 0 has already returned, so count - 1 cannot underflow.
    const unsigned long long span =
        static_cast<unsigned long long>(count - 1) * table.stride() + CommodityTuningRow::kSize;
    if (table.rows() == 0 || !image->Holds(table.rows(), span))
    {
        smLoadReason.Set(EReadCode::kBadCount, table.Record(), "%s: %u rows of %u bytes at %u, image of %u bytes",
                         CommodityTuningRow::kTableName, count, table.stride(), table.rows(), image->Size());
        return false;
    }
    for (unsigned int i = 0; i < count; ++i)
    {
        const CommodityTuningRow row = table[i];
        const int stage = row.Stage();
        if (stage > CommodityTuningRow::kLastStage)
            continue;
        // A repeated kind and stage overwrites the earlier entry in place, so pointers handed out
        // stay valid across a reload; map growth does not move entries either.
        CommodityTuningEntry& entry = smCommodityTuningEntries[stage][static_cast<int>(row.Kind())];
        entry.mWeight = static_cast<float>(row.Weight());
        entry.mDecayTime = row.DecayTime();
        entry.mSpare[0] = row.FirstSpare();
        entry.mSpare[1] = row.SecondSpare();
        entry.mDesireCurve.Initialize(row.DesireCurvePoints(), 1.0f, 1.0f);
        entry.mTimeOfDayCurve.Initialize(row.TimeOfDayCurvePoints(), 1.0f, 1.0f);
    }
    return true;
}

bool CommodityTuning::IsValid(CommodityKind kind, int stage, EntryMap::const_iterator& entry)
{
    if (stage < 0 || stage >= kStageCount)
        return false;
    const EntryMap& map = smCommodityTuningEntries[stage];
    entry = map.find(static_cast<int>(kind));
    return entry != map.end();
}

const CommodityTuningEntry* CommodityTuning::GetCommodityTuningEntry(CommodityKind kind, int stage)
{
    EntryMap::const_iterator entry;
    // A stage out of range also falls back: stage 9 fails the first test and is answered from
    // stage 4.
    if (IsValid(kind, stage, entry) || IsValid(kind, kFallbackStage, entry))
        return &entry->second;
    return nullptr;
}

void CommodityTuning::Clear()
{
    for (EntryMap& map : smCommodityTuningEntries)
        map.clear();
}

} // namespace Simulation
