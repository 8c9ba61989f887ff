// The counter-model table, "ECntrMdlLkupTable" of the objects database
// "TAVSOBJECTS": one row a counter model, naming the sink piece drawn on it
// and the counter's model with the sink's hole.
#pragma once

#include "presentation/objects/ITavsObjectModel.h"

#include <vector>

class EQTableSet;
class EReadReason;

struct CounterModelRow
{
    static constexpr const char* kTableName = "ECntrMdlLkupTable";
    static constexpr const char* kDatabase = "TAVSOBJECTS";
    static constexpr unsigned int kCounterAt = 0;
    static constexpr unsigned int kSinkAt = 4;
    static constexpr unsigned int kCounterWithSinkAt = 8;
    static constexpr unsigned int kUnusedAt = 12;
    static constexpr unsigned int kSize = 16;
};

// Every row in row order. False, with the reason, when the table is missing
// or its rows are too short or run past the tables; the list is then empty.
bool ReadCounterModelTable(const EQTableSet* tables, std::vector<ECntrMdlLkupNode>& out, EReadReason* reason);
