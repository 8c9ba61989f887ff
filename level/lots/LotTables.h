// The tables the lot layout is built and tuned from: "LotData" of the
// "WORLD" tables (one row a tree node), and "TimeSlices" and
// "VenuesTuningData" of the objects' tables. One layout each, shared by the
// reader, the dumper and the tests' fixtures.
#pragma once

#include "simulation/world/grid/LotsLayout.h"

#include <string>
#include <vector>

class EQTableSet;
class WorldLayout;

struct LotDataLayout
{
    static constexpr const char* kDatabase = "WORLD";
    static constexpr const char* kTable = "LotData";
    static constexpr unsigned kSize = 60;
    enum FieldOffset : unsigned
    {
        kNameKey = 0,
        kDescriptionKey = 4,
        kShaderID = 8,
        kTerrainPrice = 12,
        kChunkName = 16,
        kOffsetX = 20,
        kOffsetY = 24,
        kWidth = 28,
        kHeight = 32,
        kKind = 36,
        kAccess = 40,
        kEdit = 44,
        kLotKind = 48,
        kOriginX = 52,
        kOriginY = 56,
    };
};

struct TimeSlicesLayout
{
    static constexpr const char* kTable = "TimeSlices";
    static constexpr unsigned kSize = 4;
};

struct VenuesTuningLayout
{
    static constexpr const char* kTable = "VenuesTuningData";
    static constexpr unsigned kSize = 184;
    static constexpr unsigned kMinPopulation = 0;
    static constexpr unsigned kMaxPopulation = 1;
    static constexpr unsigned kInsidePopulation = 2;
    static constexpr unsigned kModifiers = 4;
    static constexpr unsigned kModifierCount = 90;
};

// One "LotData" row as the table holds it, with where its chunk lies.
struct LotTableRow
{
    std::string name;
    std::string description;
    std::string chunk;
    std::string kind;
    std::string access;
    std::string edit;
    unsigned shaderID = 0;
    int terrainPrice = 0;
    unsigned offsetX = 0;
    unsigned offsetY = 0;
    unsigned width = 0;
    unsigned height = 0;
    int lotKind = 0;
    unsigned originX = 0;
    unsigned originY = 0;
    // Where the chunk's first tile lies; false when the row names no chunk.
    bool hasChunk = false;
    unsigned chunkX = 0;
    unsigned chunkY = 0;
};

// Reads every "LotData" row in table order. False, with a reason carrying
// the numbers, when the table is missing or its rows are too short.
bool ReadLotTable(const EQTableSet& world, const WorldLayout& chunks, std::vector<LotTableRow>& out,
                  std::string& reason);
// The rows the layout takes: those that name a chunk, their rectangle set.
// Each skipped row gets one line in `skipped`.
std::vector<LotsLayout::LotRow> ToLayoutRows(const std::vector<LotTableRow>& rows, std::vector<std::string>* skipped);
// False when the table is missing (or its rows are shorter than a time).
bool ReadTimeSlices(const EQTableSet& objects, std::vector<unsigned short>& out, std::string& reason);
// False when the table is missing or its rows are too short.
bool ReadVenueTuning(const EQTableSet& objects, std::vector<AbstractLot::TuningRow>& out, std::string& reason);
