// The tables the lot layout is built and tuned from: "LotData" of the
// "WORLD" tables (one row a tree node), and "TimeSlices" and
// "VenuesTuningData" of the objects' tables. One layout each, shared by the
// reader, the dumper and the tests' fixtures.
#pragma once

#include "level/lots/LotTableLayouts.h"
#include "simulation/world/grid/LotsLayout.h"

#include <string>
#include <vector>

class EQTableSet;
class WorldLayout;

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
// The text of a key of the table in the game's language; null when the
// language has none.
using LotTextLookup = const unsigned short* (*)(const char* key);
// What a lot shows for one of its keys: the key's text, or the key itself
// where the language has no text for it (an empty key stays empty).
std::vector<unsigned short> LotText(const std::string& key, LotTextLookup texts);
// The rows the layout takes: those that name a chunk, their rectangle set,
// their names and descriptions in the language `texts` looks up. Each
// skipped row gets one line in `skipped`.
std::vector<LotsLayout::LotRow> ToLayoutRows(const std::vector<LotTableRow>& rows, std::vector<std::string>* skipped,
                                             LotTextLookup texts = nullptr);
// False when the table is missing (or its rows are shorter than a time).
bool ReadTimeSlices(const EQTableSet& objects, std::vector<unsigned short>& out, std::string& reason);
// False when the table is missing or its rows are too short.
bool ReadVenueTuning(const EQTableSet& objects, std::vector<AbstractLot::TuningRow>& out, std::string& reason);
