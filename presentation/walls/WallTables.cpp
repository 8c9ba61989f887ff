/*
 * Composes the resource names of the wall models from a base name and an end suffix, and turns
 * them into ids. The id tables hold zeros until InitWallTables runs. Each id sits at the index of
 * its name, so reordering a name array changes what an index means.
 */
#include "presentation/walls/WallTables.h"

#include "engine/resource/EResourceManager.h"

unsigned int g_wallTable[kWallTableRows][kWallTableWords];
unsigned int g_diagWallTable[kWallVariants];
unsigned int kWallShaderOrder[kWallShaderCount];

// Indexed by row: door style 2 plus base 1 gives row 3, WALL_STRAIGHT_DOOR_DOUBLE, and window
// style 2 plus base 5 gives row 7, WALL_WINDOW_HALFHEIGHT.
const char* const kWallRowBaseNames[kWallTableRows] = {
    "WALL_STRAIGHT",
    "WALL_STRAIGHT_DOOR",
    "WALL_STRAIGHT_DOOR_DOUBLE_LEFT",
    "WALL_STRAIGHT_DOOR_DOUBLE",
    "WALL_STRAIGHT_DOOR_DOUBLE_RIGHT",
    "WALL_WINDOW_FULLHEIGHT",
    "WALL_WINDOW_LARGEPUNCHED",
    "WALL_WINDOW_HALFHEIGHT",
    "WALL_WINDOW_SMALLPUNCHED",
    "WALL_WINDOW_STOREFRONTLEFT",
    "WALL_WINDOW_STOREFRONTMIDDLE",
    "WALL_WINDOW_STOREFRONTRIGHT",
    "WALL_WINDOW_PEEKHOLEFANCY",
    "WALL_WINDOW_ALIEN",
    "WALL_WINDOW_FANCY",
};

const char* const kWallDiagonalBaseName = "WALL_DIAGONAL";

const char* const kWallVariantSuffixes[kWallVariants] = {
    "",          "_BOTH_EXTENDS", "_RIGHT_EXTENDS",     "_LEFT_EXTENDS",     "_RIGHT_CAP",
    "_LEFT_CAP", "_BOTHCAP",      "_RIGHT_EXTENDS_CAP", "_LEFT_EXTENDS_CAP",
};

const char* const kWallShaderOrderNames[kWallShaderCount] = {
    "NORTHLOW",
    "NORTH",
    "NORTHN",
    "NORTHW",
    "NORTHE",
    "WALL_BLACKLOWTOP",
    "WALL_BLACK",
    "WALL_BLACK_ANGLENW",
    "WALL_BLACK_ANGLENE",
    "WALL_BLACKLOW",
};

std::string WallModelName(int row, int variant)
{
    // Both arrays are indexed unchecked below, so a bad row or variant yields an empty name here.
    // Row 1 with variant 4 gives WALL_STRAIGHT_DOOR_RIGHT_CAP.
    if (variant < 0 || variant >= kWallVariants || row < -1 || row >= kWallTableRows)
        return {};
    return std::string(row < 0 ? kWallDiagonalBaseName : kWallRowBaseNames[row]) + kWallVariantSuffixes[variant];
}

void InitWallTables()
{
    for (int row = 0; row < kWallTableRows; ++row)
    {
        for (int v = 0; v < kWallVariants; ++v)
            g_wallTable[row][v] = EResourceManager::CalcId(WallModelName(row, v).c_str(), true);
        g_wallTable[row][kWallVariants] = 0;
    }
    for (int v = 0; v < kWallVariants; ++v)
        g_diagWallTable[v] = EResourceManager::CalcId(WallModelName(-1, v).c_str(), true);
    for (int j = 0; j < kWallShaderCount; ++j)
        kWallShaderOrder[j] = EResourceManager::CalcId(kWallShaderOrderNames[j], true);
}
