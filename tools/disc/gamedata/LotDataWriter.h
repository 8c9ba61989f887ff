// Writes the source of the lot tables for the table compiler, every field at
// the offset the game's row layouts give: the "LotData" table of a "WORLD"
// source, and the time slices and venue tuning of the objects' tables.
#pragma once

#include <string>
#include <vector>

namespace tavsdisc
{

struct LotDataSourceRow
{
    std::string name;
    std::string description;
    unsigned int shader = 0;
    int terrainPrice = 0;
    std::string chunk;
    unsigned int x = 0;
    unsigned int y = 0;
    unsigned int width = 0;
    unsigned int height = 0;
    std::string kind = "LogicalLot";
    std::string access = "Private";
    std::string edit;
    int lotKind = 0;
    unsigned int originX = 0;
    unsigned int originY = 0;
};

struct VenueTuningSourceRow
{
    unsigned int minPopulation = 0;
    unsigned int maxPopulation = 0;
    unsigned int insidePopulation = 0;
    // (commodity index, modifier); the others are 0.
    std::vector<std::pair<unsigned int, int>> modifiers;
};

// A whole compiler source holding the "LotData" table, rows in order.
std::string LotDataSource(const std::vector<LotDataSourceRow>& rows);
// A whole compiler source holding "TimeSlices" (hour x 100 + minute) and
// "VenuesTuningData".
std::string LotTuningSource(const std::vector<unsigned int>& slices, const std::vector<VenueTuningSourceRow>& rows);

// All three in one source, as the fuzz seeds take them.
std::string LotTablesSource(const std::vector<LotDataSourceRow>& rows, const std::vector<unsigned int>& slices,
                            const std::vector<VenueTuningSourceRow>& venues);

} // namespace tavsdisc
