// A prefab house recipe: the floors, walls, objects and extra footprint
// tiles of one catalogue building, relative to the building's own origin,
// as read from its stored records (HutRecipeFormat.h).
#pragma once

#include "foundation/math/EBound.h"
#include "simulation/objects/object/CTilePt.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct HRHeader
{
    int size = 16;
    int price = 0;
};

struct HRFloorRecord
{
    CTilePt tile;
    unsigned char pattern = 0;
};

struct HRObjectRecord
{
    CTilePt tile;
    // 0, 2, 4 or 6, added to the building's direction.
    int direction = 0;
    int guid = 0;
    // The placement pass that tries it next; -1 once placed.
    int pass = 0;
};

struct HRWallRecord
{
    CTilePt tile;
    // One bit per segment 1, 2, 4, 8, 16, 32 (the last two diagonal).
    int mask = 0;
    int style = 0;
    // 0 = none.
    int side1 = 0;
    int side2 = 0;
    int patternThisSide = 0;
    int patternOtherSide = 0;
    unsigned char floor1 = 0;
    unsigned char floor2 = 0;
};

struct HRObjectFloorRecord
{
    CTilePt tile;
};

// Holds a tile and matches tiles of the same x and y at any level.
struct CTilePtCompareNoLevel
{
    CTilePt tile;
    bool operator()(const CTilePt& other) const { return other.GetX() == tile.GetX() && other.GetY() == tile.GetY(); }
};

class HutRecipe
{
public:
    HutRecipe() = default;
    ~HutRecipe() { ReleaseResources(); }
    HutRecipe(const HutRecipe&) = delete;
    HutRecipe& operator=(const HutRecipe&) = delete;

    // Every record goes, the footprint empties and the recipe reads as not
    // loaded; header, sizes and bounds stay until the next read.
    void ReleaseResources();

    std::vector<std::unique_ptr<HRFloorRecord>> floors;
    std::vector<std::unique_ptr<HRWallRecord>> walls;
    std::vector<std::unique_ptr<HRObjectRecord>> objects;
    std::vector<std::unique_ptr<HRObjectFloorRecord>> objectFloors;
    HRHeader header;
    // Every distinct (x, y) of the recipe, at level 1.
    std::vector<CTilePt> footprint;
    bool loaded = false;
    int sizeX = 1;
    int sizeY = 1;
    int levels = 1;
    EBound3 bounds{};
    // Why the last read dropped a record, with its byte offset; empty when
    // every record was whole.
    std::string readError;
};

// The box of the tiles as (x, y, level); false and a zero box for none.
bool CalcShellBounds(const std::vector<CTilePt>& tiles, EBound3& out);
