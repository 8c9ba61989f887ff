/*
 * Copies the counter-model rows into a list, clearing it first so that no failure leaves old rows
 * behind.
 */
#include "presentation/objects/CounterModelTable.h"

#include "engine/formats/data/ERQuickdata.h"
#include "foundation/io/EReadReason.h"

bool ReadCounterModelTable(const EQTableSet* tables, std::vector<ECntrMdlLkupNode>& out, EReadReason* reason)
{
    out.clear();
    const ERQTable<> table = tables ? tables->getTable(CounterModelRow::kTableName) : ERQTable<>();
    if (!table)
    {
        if (reason)
            reason->Set(EReadCode::kBadValue, 0, "the objects database has no table \"%s\"",
                        CounterModelRow::kTableName);
        return false;
    }
    // Rows longer than 16 bytes are accepted and their extra bytes ignored. The check receives
    // `reason` itself, so the failure return below adds nothing.
    const ERQCheckedTable<> rows(table, CounterModelRow::kSize, ERQRowSize::kAtLeast, reason,
                                 CounterModelRow::kTableName);
    if (!rows)
        return false;
    out.reserve(rows.rowCount());
    for (unsigned int i = 0; i < rows.rowCount(); ++i)
        out.push_back({rows[i].U32(CounterModelRow::kCounterAt), rows[i].U32(CounterModelRow::kSinkAt),
                       rows[i].U32(CounterModelRow::kCounterWithSinkAt), rows[i].U32(CounterModelRow::kUnusedAt)});
    return true;
}
