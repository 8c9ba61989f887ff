/*
 * Copies one column of the wall set table into a list whose index equals the row number.
 */
#include "presentation/walls/WallSet.h"

#include "engine/formats/data/ERQuickdata.h"
#include "foundation/io/EReadReason.h"

bool ReadWallSetWallpapers(const EQTableSet* tables, std::vector<unsigned int>& out, EReadReason* reason)
{
    out.clear();
    const ERQTable<> table = tables ? tables->getTable(WallSetRow::kTableName) : ERQTable<>();
    if (!table)
    {
        if (reason)
            reason->Set(EReadCode::kBadValue, 0, "the tiles database has no table \"%s\"", WallSetRow::kTableName);
        return false;
    }
    // Rows longer than 12 bytes pass too, such as 24-byte catalogue rows; the id read at byte 8
    // ends at byte 12, inside the smallest accepted row.
    const ERQCheckedTable<> rows(table, WallSetRow::kSize, ERQRowSize::kAtLeast, reason, WallSetRow::kTableName);
    if (!rows)
        return false;
    out.reserve(rows.rowCount());
    for (unsigned int i = 0; i < rows.rowCount(); ++i)
        out.push_back(rows[i].U32(WallSetRow::kWallpaperAt));
    return true;
}
