// The game's floor set, the table "FloorSet" of the tiles database
// "TAVSTILES": one row a floor pattern, indexed by the pattern byte a lot
// keeps per tile. A row gives a leading word, the floor shader's resource id
// and the floor's type; type 10 marks grass-like patterns that are not
// floors.
#pragma once

#include <vector>

class EQTableSet;
class EReadReason;

struct FloorTile
{
    static constexpr unsigned int kGrassType = 10;

    unsigned int lead = 0;
    unsigned int shaderId = 0;
    unsigned int type = 0;
};

struct FloorSetRow
{
    static constexpr const char* kTableName = "FloorSet";
    static constexpr const char* kDatabase = "TAVSTILES";
    static constexpr unsigned int kLeadAt = 0;
    static constexpr unsigned int kShaderAt = 4;
    static constexpr unsigned int kTypeAt = 8;
    static constexpr unsigned int kSize = 12;
    // What the build catalogue sells a row as; a shorter row sells nothing.
    static constexpr unsigned int kPriceAt = 12;
    static constexpr unsigned int kIconAt = 16;
    static constexpr unsigned int kNameAt = 20;
    // Non-zero for a floor the player may take up and pick.
    static constexpr unsigned int kCatalogueAt = 24;
    static constexpr unsigned int kCatalogueSize = 28;
};

// Every row in row order. False, with the reason, when the table is missing
// or its rows are too short or run past the tables; the list is then empty.
bool ReadFloorSet(const EQTableSet* tables, std::vector<FloorTile>& out, EReadReason* reason);
