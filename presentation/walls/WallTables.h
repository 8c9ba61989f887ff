// The prefabricated wall models: fifteen rows of straight walls (plain, four
// door openings, ten window openings) and the diagonal wall, each in nine
// end variants, and the ten sub-model shaders whose order the wall parts
// draw and switch by. Filled by InitWallTables before any wall is built.
#pragma once

#include <string>

inline constexpr int kWallTableRows = 15;
inline constexpr int kWallTableWords = 10;
inline constexpr int kWallVariants = 9;
inline constexpr int kWallShaderCount = 10;
// A door's row is its custom wall style + 1, a window's + 5.
inline constexpr int kWallDoorRowBase = 1;
inline constexpr int kWallWindowRowBase = 5;
inline constexpr int kWallDoorRows = 4;
inline constexpr int kWallWindowRows = 10;

// Word v (0 to 8) of a row is the model id of end variant v; the tenth word
// is never read.
extern unsigned int g_wallTable[kWallTableRows][kWallTableWords];
extern unsigned int g_diagWallTable[kWallVariants];
// Shader-name ids: NORTHLOW, NORTH, NORTHN, NORTHW, NORTHE, then the five
// black fills.
extern unsigned int kWallShaderOrder[kWallShaderCount];

extern const char* const kWallRowBaseNames[kWallTableRows];
extern const char* const kWallDiagonalBaseName;
extern const char* const kWallVariantSuffixes[kWallVariants];
extern const char* const kWallShaderOrderNames[kWallShaderCount];

// Row -1 is the diagonal wall. The resource name of a model, as the content
// names it.
std::string WallModelName(int row, int variant);

// Computes every id from its name. Safe to call again.
void InitWallTables();
