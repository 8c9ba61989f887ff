/*
 * Turns the raw disc tables into typed rows in two stages: the Read functions check a table's
 * shape and copy its fields, then ToLayoutRows converts lot rows into world rectangles and drops
 * those that cannot form one. The readers fill a local list and move it to the caller at the end,
 * so a failed read leaves the caller's list untouched. ReadLotTable looks chunks up by name, so
 * the world layout must hold its chunks before it runs.
 */
#include "level/lots/LotTables.h"

#include "engine/formats/data/ERQuickdata.h"
#include "level/lots/WorldLayout.h"

namespace
{

// A null string field becomes an empty string, since building a std::string from null is
// undefined.
std::string Text(const char* text)
{
    return text ? std::string(text) : std::string();
}

// Widens byte by byte without decoding, so an ASCII key keeps its length and characters.
std::vector<unsigned short> Wide(const std::string& text)
{
    return std::vector<unsigned short>(text.begin(), text.end());
}

// Must pass before a field is read. On failure the reason names the table and what was wrong with
// it.
bool CheckRows(const ERQTable<>& table, const char* name, unsigned size, std::string& reason)
{
    if (!table)
    {
        reason = std::string("no table \"") + name + "\"";
        return false;
    }
    // Wider rows are accepted, since fields are read by offset from the row's start: for a 60-byte
    // layout, 64-byte rows pass and 56-byte rows fail. An empty table has no row to measure and
    // passes this test.
    if (table.rowCount() != 0 && table.rowSize() < size)
    {
        reason = std::string("table \"") + name + "\": rows of " + std::to_string(table.rowSize()) +
                 " bytes, at least " + std::to_string(size) + " expected";
        return false;
    }
    // A row count from the image is trusted only when its last row ends
    // inside the image.
    EReadReason why;
    if (!CheckTableRows(table, size, ERQRowSize::kAtLeast, &why, name))
    {
        reason = why.GetText();
        return false;
    }
    return true;
}

} // namespace

bool ReadLotTable(const EQTableSet& world, const WorldLayout& chunks, std::vector<LotTableRow>& out,
                  std::string& reason)
{
    const ERQTable<> table = world.getTable(LotDataLayout::kTable);
    if (!CheckRows(table, LotDataLayout::kTable, LotDataLayout::kSize, reason))
        return false;
    // The list holds this table's rows alone, even when it held others.
    std::vector<LotTableRow> read;
    // The row count is used for the allocation only after CheckRows has accepted it.
    read.reserve(table.rowCount());
    for (unsigned i = 0; i < table.rowCount(); ++i)
    {
        const ERQRow row = table[i];
        LotTableRow lot;
        lot.name = Text(row.String(LotDataLayout::kNameKey));
        lot.description = Text(row.String(LotDataLayout::kDescriptionKey));
        lot.shaderID = row.U32(LotDataLayout::kShaderID);
        lot.terrainPrice = row.I32(LotDataLayout::kTerrainPrice);
        lot.chunk = Text(row.String(LotDataLayout::kChunkName));
        lot.offsetX = row.U32(LotDataLayout::kOffsetX);
        lot.offsetY = row.U32(LotDataLayout::kOffsetY);
        lot.width = row.U32(LotDataLayout::kWidth);
        lot.height = row.U32(LotDataLayout::kHeight);
        lot.kind = Text(row.String(LotDataLayout::kKind));
        lot.access = Text(row.String(LotDataLayout::kAccess));
        lot.edit = Text(row.String(LotDataLayout::kEdit));
        lot.lotKind = row.I32(LotDataLayout::kLotKind);
        lot.originX = row.U32(LotDataLayout::kOriginX);
        lot.originY = row.U32(LotDataLayout::kOriginY);
        // A row whose chunk is unknown is still kept, with hasChunk unset, so the caller's list
        // mirrors the table and ToLayoutRows can report the row by its index.
        if (const ELotChunk* chunk = chunks.GetLotChunk(lot.chunk.c_str()))
        {
            lot.hasChunk = true;
            lot.chunkX = chunk->GetTileX();
            lot.chunkY = chunk->GetTileY();
        }
        read.push_back(std::move(lot));
    }
    out = std::move(read);
    return true;
}

// Looks the key up and copies the zero-terminated text. A missing lookup, an empty key, or a text
// that is null or empty gives the key itself, widened.
std::vector<unsigned short> LotText(const std::string& key, LotTextLookup texts)
{
    const unsigned short* text = texts && !key.empty() ? texts(key.c_str()) : nullptr;
    if (!text || !*text)
        return Wide(key);
    std::vector<unsigned short> out;
    for (; *text; ++text)
        out.push_back(*text);
    return out;
}

// Output positions can differ from table positions, because skipped rows leave no gap. With three
// rows and the second one skipped, the third becomes output row 1, while messages use the table
// index.
std::vector<LotsLayout::LotRow> ToLayoutRows(const std::vector<LotTableRow>& rows, std::vector<std::string>* skipped,
                                             LotTextLookup texts)
{
    std::vector<LotsLayout::LotRow> out;
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const LotTableRow& row = rows[i];
        // Saved lot ids count the rows that make lots: a row without a chunk
        // is left out, and said so.
        if (!row.hasChunk)
        {
            if (skipped)
                skipped->push_back("row " + std::to_string(i) + " \"" + row.name + "\": no world chunk \"" + row.chunk +
                                   "\"");
            continue;
        }
        // Offsets and sizes come from the disc: a rectangle whose far edge
        // wraps past 32 bits would turn inside out.
        const unsigned long long x2 = static_cast<unsigned long long>(row.chunkX) + row.offsetX + row.width;
        const unsigned long long y2 = static_cast<unsigned long long>(row.chunkY) + row.offsetY + row.height;
        if (x2 > 0xFFFFFFFFull || y2 > 0xFFFFFFFFull)
        {
            if (skipped)
                skipped->push_back("row " + std::to_string(i) + " \"" + row.name + "\": its rectangle ends at " +
                                   std::to_string(x2) + " " + std::to_string(y2) + ", past 32 bits");
            continue;
        }
        LotsLayout::LotRow lot;
        lot.name = LotText(row.name, texts);
        lot.description = LotText(row.description, texts);
        lot.shaderID = row.shaderID;
        lot.terrainPrice = row.terrainPrice;
        // The 32-bit sums cannot wrap after the test above. Chunk 100, offset 20 and width 30 give
        // x1 = 120 and x2 = 150.
        lot.x1 = row.chunkX + row.offsetX;
        lot.y1 = row.chunkY + row.offsetY;
        lot.x2 = lot.x1 + row.width;
        lot.y2 = lot.y1 + row.height;
        lot.kind = row.kind;
        lot.access = row.access;
        lot.edit = row.edit;
        lot.lotKind = row.lotKind;
        lot.originX = row.originX;
        lot.originY = row.originY;
        out.push_back(std::move(lot));
    }
    return out;
}

bool ReadTimeSlices(const EQTableSet& objects, std::vector<unsigned short>& out, std::string& reason)
{
    const ERQTable<> table = objects.getTable(TimeSlicesLayout::kTable);
    if (!CheckRows(table, TimeSlicesLayout::kTable, TimeSlicesLayout::kSize, reason))
        return false;
    std::vector<unsigned short> read;
    // A slice takes a 4-byte row, of which the low 16 bits are kept: 0x00010168 reads as 0x0168,
    // or 360. Table order is preserved.
    for (unsigned i = 0; i < table.rowCount(); ++i)
        read.push_back(static_cast<unsigned short>(table[i].U32(0) & 0xFFFF));
    out = std::move(read);
    return true;
}

bool ReadVenueTuning(const EQTableSet& objects, std::vector<AbstractLot::TuningRow>& out, std::string& reason)
{
    const ERQTable<> table = objects.getTable(VenuesTuningLayout::kTable);
    if (!CheckRows(table, VenuesTuningLayout::kTable, VenuesTuningLayout::kSize, reason))
        return false;
    std::vector<AbstractLot::TuningRow> read;
    for (unsigned i = 0; i < table.rowCount(); ++i)
    {
        const ERQRow row = table[i];
        AbstractLot::TuningRow tuning;
        tuning.minPopulation = row.U8(VenuesTuningLayout::kMinPopulation);
        tuning.maxPopulation = row.U8(VenuesTuningLayout::kMaxPopulation);
        tuning.insidePopulation = row.U16(VenuesTuningLayout::kInsidePopulation);
        // Modifiers are signed 16-bit values packed from byte 4. The last one, m = 89, starts at 4
        // + 178 = 182 and ends at 184, exactly the row size checked above, so the count and kSize
        // must change together.
        for (unsigned m = 0; m < VenuesTuningLayout::kModifierCount; ++m)
            tuning.modifiers.push_back(row.I16(VenuesTuningLayout::kModifiers + 2 * m));
        read.push_back(std::move(tuning));
    }
    out = std::move(read);
    return true;
}
