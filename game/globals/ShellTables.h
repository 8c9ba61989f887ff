// Resource ids and constants of the game shell that the loading screen, the
// live mode's level data, the start screen and the main menu read: each id
// is computed once from its name at start-up and never written again.
#pragma once

#include "foundation/math/EVector.h"

#include <array>

inline constexpr int kLoadingShaderCount = 16;

// The loading screen's animation frames: entry n - 1 is "Load_Screen",
// then n in four digits, then n again ("Load_Screen00011" to
// "Load_Screen001616").
extern const std::array<unsigned int, kLoadingShaderCount> g_loadingShaderIds;

// "CEILING" and "NPC_BIGTHUMB_GENERIC", which live mode loads with the level
// data and frees with it.
inline constexpr int kLevelShaderCount = 2;
extern const unsigned int g_levelShaders[kLevelShaderCount];

// The start screen's prompt to press start: its colour, and its place in
// fractions of the screen.
extern const EVec4 s_press_start_color;
extern const EVec2 s_press_start_position;

// The main menu's animation, loaded by a background job.
extern const unsigned int qlm7_animated_main_menu_id;
