/*
 * Copies one named row of the lighting table out of the quickdata image into a plain
 * LightingSequence. ReadLightingSequence checks the table, finds the row, then walks its list of
 * entries, taking scalars straight from the row and colours through the Colour helper, which
 * insists on three floats. Everything is gathered in a local sequence and moved to the caller at
 * the very end, so a failure on the way leaves the caller's sequence as it was and the reason
 * filled in.
 */
#include "level/lights/LightingSequence.h"

namespace Level
{

namespace
{

using E = lightingformat::LightingEntryLayout;

// Gives the bare row the record size of one entry, so that VECTOR<EntryRow> can step from entry to
// entry.
class EntryRow : public ERQRow
{
public:
    static constexpr unsigned kSize = E::kSize;
    using ERQRow::ERQRow;
};

class SequenceRow : public ERQRow
{
public:
    using L = lightingformat::LightingSequenceLayout;
    static constexpr unsigned kSize = L::kSize;
    static constexpr const char* kTableName = L::kTable;
    using ERQRow::ERQRow;
    VECTOR<EntryRow> Entries() const { return VECTOR<EntryRow>(*this, L::kEntries); }
};

// A colour of three floats; false for a list of another length.
bool Colour(const EntryRow& row, unsigned field, EVec3& out)
{
    const VECTOR<float> list(row, field);
    if (list.size() != 3)
        return false;
    out = EVec3(list[0], list[1], list[2]);
    return true;
}

} // namespace

bool ReadLightingSequence(const EQTableSet* tables, const char* rowName, LightingSequence& out, EReadReason& reason)
{
    ERQCheckedTable<SequenceRow> table(tables, &reason);
    if (!table)
    {
        // A reason already set while the table was checked is more exact, so this general one only
        // fills the gap.
        if (!reason.IsSet())
            reason.Set(EReadCode::kBadValue, 0, "lighting: no table \"%s\"", lightingformat::kSequenceTable);
        return false;
    }
    const ERQRow found = tables->getRow(ERQTable<>(table), rowName ? rowName : "");
    if (!found)
    {
        reason.Set(EReadCode::kBadValue, 0, "lighting: the table \"%s\" has no row \"%s\"",
                   lightingformat::kSequenceTable, rowName ? rowName : "");
        return false;
    }
    const VECTOR<EntryRow> rows = SequenceRow(found.Image(), found.Offset()).Entries();
    LightingSequence read;
    read.entries.reserve(rows.size());
    for (unsigned i = 0; i < rows.size(); ++i)
    {
        const EntryRow row = rows[i];
        // Fields the table has no column for, such as the cloud colour, the fixed directions and
        // the shadow angles, keep the defaults of LightingEntry.
        LightingEntry e;
        e.time = row.F32(E::kTime);
        e.flags = row.U32(E::kFlags);
        e.ambientIntensity = row.F32(E::kAmbientIntensity);
        e.ambient2Intensity = row.F32(E::kAmbient2Intensity);
        e.pointLightDimmer = row.F32(E::kPointLightDimmer);
        e.sunElevation = row.F32(E::kSunElevation);
        e.sunAzimuth = row.F32(E::kSunAzimuth);
        e.sunIntensity = row.F32(E::kSunIntensity);
        e.moonElevation = row.F32(E::kMoonElevation);
        e.moonAzimuth = row.F32(E::kMoonAzimuth);
        e.moonIntensity = row.F32(E::kMoonIntensity);
        e.sky.directionalIntensity = row.F32(E::kSkyIntensity);
        e.sky.ambientIntensity = row.F32(E::kSkyAmbientIntensity);
        // Pairing each colour's field with its target and name lets one loop read all six and name
        // the bad one in the reason.
        const struct
        {
            unsigned field;
            EVec3* colour;
            const char* name;
        } colours[] = {
            {E::kAmbientColour, &e.ambientColour, "ambient"},
            {E::kAmbient2Colour, &e.ambient2Colour, "ambient2"},
            {E::kSunColour, &e.sunColour, "sun"},
            {E::kMoonColour, &e.moonColour, "moon"},
            {E::kSkyColour, &e.sky.directionalColour, "sky"},
            {E::kSkyAmbientColour, &e.sky.ambientColour, "skyAmbient"},
        };
        for (const auto& c : colours)
        {
            if (!Colour(row, c.field, *c.colour))
            {
                reason.Set(EReadCode::kBadCount, row.Offset() + c.field,
                           "lighting: entry %u of \"%s\" has a %s colour of %u values, not 3", i, rowName, c.name,
                           VECTOR<float>(row, c.field).size());
                return false;
            }
        }
        read.entries.push_back(e);
    }
    // An empty sequence is refused here, so a successful read has at least one entry to
    // interpolate.
    if (read.entries.empty())
    {
        reason.Set(EReadCode::kBadCount, found.Offset(), "lighting: \"%s\" has no entries", rowName);
        return false;
    }
    out = std::move(read);
    return true;
}

} // namespace Level
