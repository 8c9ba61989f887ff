/*
 * Copies the rows of the tuning table into one static hash map per life stage and answers lookups
 * from those maps. The three Initialize overloads form a chain: find the database, pick the table
 * by name, then check and copy its rows. A lookup made before that chain has run finds nothing.
 */
#include "simulation/person/motives/CommodityTuning.h"

#include "simulation/objects/registry/ObjectFolder.h"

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

bool CommodityTuning::Initialize(const ERQTable<CommodityTuningRow>& found)
{
    smLoadReason.Clear();
    if (!found || found.rowCount() == 0)
        return true;
    // The check comes before the first write, so a refused table leaves the maps as they were.
    const ERQCheckedTable<CommodityTuningRow> table(found, &smLoadReason);
    if (!table)
        return false;
    const unsigned int count = table.rowCount();
    for (unsigned int i = 0; i < count; ++i)
    {
        const CommodityTuningRow row = table[i];
        const int stage = row.Stage();
        // Stage is read from an unsigned byte, so only the upper bound needs a test before it
        // indexes the array.
        if (stage > CommodityTuningRow::kLastStage)
            continue;
        // A repeated kind and stage overwrites the entry in place; unordered_map keeps element
        // addresses through a rehash, so pointers already handed out stay valid.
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
    // An out-of-range stage also falls back: stage 9 fails the first test, then stage 4 is
    // searched.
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
