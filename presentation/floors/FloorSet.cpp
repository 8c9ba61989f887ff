/*
 * Copies the floor set table into a plain list, row by row, so that the list index equals the
 * pattern byte.
 */
#include "presentation/floors/FloorSet.h"

#include "engine/formats/data/ERQuickdata.h"
#include "foundation/io/EReadReason.h"

bool ReadFloorSet(const EQTableSet* tables, std::vector<FloorTile>& out, EReadReason* reason)
{
    // Emptied first, so a failed read leaves no rows of an earlier call.
    out.clear();
    const ERQTable<> table = tables ? tables->getTable(FloorSetRow::kTableName) : ERQTable<>();
    if (!table)
    {
        if (reason)
            reason->Set(EReadCode::kBadValue, 0, "the tiles database has no table \"%s\"", FloorSetRow::kTableName);
        return false;
    }
    // Rows longer than 12 bytes pass too, as the catalogue's columns follow these three.
    const ERQCheckedTable<> rows(table, FloorSetRow::kSize, ERQRowSize::kAtLeast, reason, FloorSetRow::kTableName);
    if (!rows)
        return false;
    out.reserve(rows.rowCount());
    for (unsigned int i = 0; i < rows.rowCount(); ++i)
        out.push_back({rows[i].U32(FloorSetRow::kLeadAt), rows[i].U32(FloorSetRow::kShaderAt),
                       rows[i].U32(FloorSetRow::kTypeAt)});
    return true;
}
