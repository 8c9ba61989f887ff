/*
 * Writes and describes commodity records through CommodityManager and lists the rows of the
 * commodity tuning table. Both record functions first install a service that allows no traits to
 * be drawn, so the values come from the input and not from chance. The describer also walks the
 * raw bytes a second time, because commodities the manager rejects leave no trace in it. The
 * tuning function loads the table into shared state merely to learn whether it is accepted, clears
 * it, and prints from the rows themselves.
 */
#include "tools/dump/records/life/CommodityDump.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/motives/CommodityTuning.h"
#include "simulation/person/services/CommodityServices.h"
#include "simulation/town/record/Neighbor.h"
#include "tools/dump/records/RecordBytes.h"

#include <cstdio>
#include <cstring>
#include <memory>

using namespace Simulation;

namespace
{

// Reading tops a record's traits up by random draws; a description shows
// only what the record holds.
class NoTopUp : public CommodityServices
{
public:
    // With a maximum of zero there is no room for a random trait, whatever argument is passed.
    int GetMaxTraits(int) override { return 0; }
};

// Installs services for the length of a block, early returns included. It does not own them, so
// they must be declared before the scope. The destructor sets null and does not restore an earlier
// value, so scopes must not be nested.
class ServicesScope
{
public:
    explicit ServicesScope(CommodityServices* services) { SetCommodityServices(services); }
    ~ServicesScope() { SetCommodityServices(nullptr); }
    ServicesScope(const ServicesScope&) = delete;
    ServicesScope& operator=(const ServicesScope&) = delete;
};

// The format must hold exactly one conversion for a double. Text beyond 63 characters is cut off.
std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Curve(const DesireCurve& curve)
{
    std::string text;
    for (const EVec2& point : curve.GetPoints())
        text += "(" + Format("%g", point.x) + ", " + Format("%g", point.y) + ")";
    return text.empty() ? "none" : text;
}

} // namespace

// Numbers are relative to the first kind of their group, so kFirstTrait + 2 gives "trait 2". A
// kind in no group is shown whole in hex, which lets unknown values from a record be named too.
std::string CommodityKindName(unsigned int kind)
{
    const auto id = static_cast<CommodityKind>(kind);
    char text[32];
    if (IsMotive(id))
        std::snprintf(text, sizeof text, "motive %u", kind - kFirstMotive);
    else if (IsTrait(id))
        std::snprintf(text, sizeof text, "trait %u", kind - kFirstTrait);
    else if (IsSkill(id))
        std::snprintf(text, sizeof text, "skill %u", kind - kFirstSkill);
    else
        std::snprintf(text, sizeof text, "kind 0x%08X", kind);
    return text;
}

std::vector<unsigned char> WriteCommodityRecord(const std::vector<std::pair<unsigned int, float>>& values, int version)
{
    NoTopUp services;
    ServicesScope scope(&services);
    Neighbor record(1, nullptr);
    CommodityManager manager(&record);
    for (const auto& [kind, value] : values)
    {
        // The commodity is added before its value is set, so that SetCommodity finds it in the
        // manager.
        manager.AddCommodity(static_cast<CommodityKind>(kind));
        manager.SetCommodity(static_cast<CommodityKind>(kind), value);
    }
    return records::CountAndWrite([&](ReconBuffer* buffer) { manager.DoStream(buffer, version); }).bytes;
}

std::string DescribeCommodityRecord(const std::vector<unsigned char>& record, int version, bool* passes)
{
    NoTopUp services;
    ServicesScope scope(&services);
    Neighbor owner(1, nullptr);
    CommodityManager manager(&owner);
    // The standard motives are there before any load; show what the record
    // itself brings.
    std::vector<CommodityKind> standard;
    // The kinds are collected first and removed afterwards, as removing entries while looping over
    // the same container could invalidate the loop.
    for (const auto& entry : manager.GetCommodities())
        standard.push_back(entry.first);
    for (CommodityKind kind : standard)
        manager.RemoveCommodity(kind);

    std::vector<unsigned char> copy(record);
    ReconBuffer stream(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    manager.DoStream(&stream, version);
    std::string text =
        "commodity record, version " + std::to_string(version) + ", " + std::to_string(record.size()) + " bytes\n";
    const bool read = !stream.Failed();
    const bool whole = read && stream.GetPosition() == static_cast<int>(record.size());
    // Checked ahead of failure, because an older version holds no commodities whatever the stream
    // reports.
    if (version < CommodityManager::kFirstStreamVersion)
        text += "  no commodities before version " + std::to_string(CommodityManager::kFirstStreamVersion) + "\n";
    else if (!read)
        text += std::string("  refused: ") + stream.GetReason().GetText() + "\n";
    else
    {
        // The count is the record's first four bytes, lowest byte first: 03 00 00 00 gives 3. It
        // is read again here since the manager knows only how many it kept.
        unsigned int stored = 0;
        for (int i = 0; i < 4 && i < static_cast<int>(record.size()); ++i)
            stored |= static_cast<unsigned int>(record[static_cast<std::size_t>(i)]) << (8 * i);
        text += "  " + std::to_string(stored) + " stored, " + std::to_string(manager.GetCount()) + " kept\n";
        for (const auto& [kind, commodity] : manager.GetCommodities())
            text += "  " + CommodityKindName(kind) + ": " + Format("%g", commodity.GetValue()) + "\n";
        // Entries are 8 bytes each after the 4-byte count, and the bound stops a count larger than
        // the record. With a count of 3 and 20 bytes, entries end at 12 and 20, and the third,
        // ending at 28, is not read.
        for (unsigned int i = 0; i < stored && 4 + 8 * (i + 1) <= record.size(); ++i)
        {
            const std::size_t at = 4 + 8 * static_cast<std::size_t>(i);
            // The top byte is made unsigned before the shift by 24, which could otherwise overflow
            // a signed int.
            const unsigned int kind = record[at] | record[at + 1] << 8 | record[at + 2] << 16 |
                                      static_cast<unsigned int>(record[at + 3]) << 24;
            if (!IsValidCommodity(static_cast<CommodityKind>(kind)))
                text += "  dropped " + CommodityKindName(kind) + ": no commodity\n";
            else if (IsTraitUnavailable(static_cast<CommodityKind>(kind)))
                text += "  dropped " + CommodityKindName(kind) + ": an unavailable trait\n";
        }
    }
    if (read && !whole)
        text += "  " + std::to_string(record.size() - static_cast<std::size_t>(stream.GetPosition())) +
                " bytes after the record\n";
    if (passes)
        *passes = whole;
    return text;
}

std::string DescribeCommodityTuning(const EQTableSet& tables, bool* passes)
{
    const ERQTable<CommodityTuningRow> table(tables.getTable(CommodityTuningRow::kTableName));
    std::string text;
    // A missing table counts as a pass, since a default decay time then applies.
    if (!table)
    {
        if (passes)
            *passes = true;
        return std::string("no table \"") + CommodityTuningRow::kTableName + "\": every commodity decays in 48 hours\n";
    }
    const bool loads = CommodityTuning::Initialize(table);
    // Initialize fills tuning shared by the whole program, so it is emptied at once, whether or
    // not the load succeeded.
    CommodityTuning::Clear();
    text += std::string("table \"") + CommodityTuningRow::kTableName + "\": " + std::to_string(table.rowCount()) +
            " rows of " + std::to_string(table.rowSize()) + " bytes\n";
    if (!loads)
    {
        text += std::string("  refused: ") + CommodityTuning::GetLoadReason().GetText() + "\n";
        if (passes)
            *passes = false;
        return text;
    }
    // Reads the table's own rows, so those past the last stage are still listed, marked as
    // skipped.
    for (unsigned int i = 0; i < table.rowCount(); ++i)
    {
        const CommodityTuningRow row = table[i];
        DesireCurve desire;
        desire.Initialize(row.DesireCurvePoints(), 1.0f, 1.0f);
        DesireCurve day;
        day.Initialize(row.TimeOfDayCurvePoints(), 1.0f, 1.0f);
        text += "  " + CommodityKindName(row.Kind()) + " stage " + std::to_string(row.Stage()) +
                (row.Stage() > CommodityTuningRow::kLastStage ? " (skipped)" : "") + ": weight " +
                std::to_string(row.Weight()) + ", " + Format("%g", row.DecayTime()) + " hours, desire " +
                Curve(desire) + ", day " + Curve(day) + "\n";
    }
    if (passes)
        *passes = true;
    return text;
}
