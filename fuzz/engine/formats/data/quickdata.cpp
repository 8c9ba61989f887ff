// Named data tables: a quick-data payload loaded in every language form and
// walked through every lookup, and the same bytes as a compact table image.
#include "engine/formats/data/ERQuickdata.h"
#include "foundation/io/EMemoryFile.h"
#include "fuzz/TableImage.h"

#include <cstdint>
#include <vector>

namespace
{

// Visits tables, rows and fields by index and feeds each answer back into the lookups by name and
// by row. The caps of 64 tables, 64 rows and 8 strings bound the work when the input claims huge
// counts.
void Walk(const EQTableSet& tables)
{
    // Being volatile, the sum keeps the compiler from dropping the reads whose results go nowhere
    // else.
    volatile unsigned int sink = 0;
    for (unsigned int t = 0; t < tables.GetTableCount() && t < 64; ++t)
    {
        ERQTable<> table = tables.getTableByIndex(t);
        // The comparison is only added to the sum, so a name that finds another table is not a
        // failure.
        sink = sink + (tables.getTable(table.name()).Record() == table.Record());
        for (unsigned int r = 0; r < table.rowCount() && r < 64; ++r)
        {
            ERQRow row = table[r];
            const char* name = table.RowName(r);
            sink = sink + tables.getRow(table, name).Offset();
            unsigned int index = 0;
            sink = sink + tables.findRow(row, &index).Record() + index;
            // Offsets 0, 4, 8 and 12 are each read as a string, a string vector and a row vector,
            // whatever the field really holds.
            for (unsigned int field = 0; field < 16; field += 4)
            {
                const char* text = row.String(field);
                sink = sink + (text ? static_cast<unsigned char>(text[0]) : 0u);
                VECTOR<const char*> strings(row, field);
                for (unsigned int i = 0; i < strings.size() && i < 8; ++i)
                    sink = sink + (strings[i] ? 1u : 0u);
                VECTOR<ERQRef<ERQRow>> rows(row, field);
                sink = sink + rows.VectorGetByIndex(0).U32(0) + rows.end();
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<unsigned char> bytes(data, data + size);
    for (int language : {0, 1, -1})
    {
        // A new file and a new object for each language, so no load depends on the one before.
        EMemoryFile file(bytes.data(), static_cast<unsigned int>(bytes.size()));
        ERQuickdata quickdata;
        if (quickdata.Load(&file, language, static_cast<unsigned int>(size)))
            Walk(quickdata.GetTables());
    }
    fuzztables::WithTableImage(data, size, [](EQTableSet& tables) { Walk(tables); });
    return 0;
}
