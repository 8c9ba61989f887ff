// A person's commodity record, written and read by the commodity manager's
// own streaming, and the commodity tuning table read through the game's row
// layout, both described readably.
#pragma once

#include <string>
#include <utility>
#include <vector>

class EQTableSet;

// The record of an adult holding the standard motives and the given kinds
// and values besides (or instead, for a standard motive's value).
std::vector<unsigned char> WriteCommodityRecord(const std::vector<std::pair<unsigned int, float>>& values, int version);

// What the game reads of a record: one line per kept commodity, the kinds it
// drops, and the reason when it is refused. `passes`, when given, says
// whether the game reads the whole record.
std::string DescribeCommodityRecord(const std::vector<unsigned char>& record, int version, bool* passes = nullptr);

// "CommodityTuningData" of a table set, one line per row; `passes` says
// whether the game loads it.
std::string DescribeCommodityTuning(const EQTableSet& tables, bool* passes = nullptr);

// "motive 1", "trait 52", "skill 12" or the number.
std::string CommodityKindName(unsigned int kind);
