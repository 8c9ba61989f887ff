// The game's wall set, the table "WallSet" of the tiles database
// "TAVSTILES": one row a wall covering the build catalogue sells, whose
// third word is the covering's wallpaper shader. A lot's saved wall
// patterns are rows of it.
#pragma once

#include <vector>

class EQTableSet;
class EReadReason;

struct WallSetRow
{
    static constexpr const char* kTableName = "WallSet";
    static constexpr const char* kDatabase = "TAVSTILES";
    static constexpr unsigned int kIdAt = 0;
    static constexpr unsigned int kIconAt = 4;
    static constexpr unsigned int kWallpaperAt = 8;
    static constexpr unsigned int kSize = 12;
    // What the build catalogue sells a row as; a shorter row sells nothing.
    static constexpr unsigned int kPriceAt = 12;
    static constexpr unsigned int kTypeAt = 16;
    static constexpr unsigned int kNameAt = 20;
    static constexpr unsigned int kCatalogueSize = 24;
};

// The table "FenceSet" of the same database: one row a fence the build
// catalogue sells, found by the wall style it draws.
struct FenceSetRow
{
    static constexpr const char* kTableName = "FenceSet";
    static constexpr unsigned int kIconAt = 0;
    static constexpr unsigned int kPriceAt = 4;
    static constexpr unsigned int kNameAt = 8;
    static constexpr unsigned int kStyleAt = 12;
    static constexpr unsigned int kSize = 16;
};

// The wallpaper shader id of every row, in row order. False, with the
// reason, when the table is missing or its rows are too short or run past
// the tables; the list is then empty.
bool ReadWallSetWallpapers(const EQTableSet* tables, std::vector<unsigned int>& out, EReadReason* reason);
