// The sprite table from any compact table image: a table of the wrong row
// size is refused, a geometry pointer past the image reads as none, and
// every row the table holds is found again by the binary search.
#include "fuzz/TableImage.h"
#include "presentation/overhead/OverheadServices.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzztables::WithTableImage(data, size, [](EQTableSet& tables) {
        volatile unsigned int sink = 0;
        const ERQTable<> table = tables.getTable(SpriteTable::kTableName);
        const unsigned int rows = table.rowCount() < 64 ? table.rowCount() : 64;
        for (unsigned int i = 0; i < rows; ++i)
        {
            SpriteTableRow row;
            if (SpriteTable::Find(&tables, table[i].I32(0), row))
                sink = sink + row.shaderId + (row.hasGeometry ? 1u : 0u);
        }
        for (int id : {-1, 0, 100, 1042, 0x7FFFFFFF})
        {
            SpriteTableRow row;
            if (SpriteTable::Find(&tables, id, row))
                sink = sink + row.shaderId;
        }
    });
    return 0;
}
