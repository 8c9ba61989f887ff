// Host stand-in for the console's system configuration: the settings the
// player made in the console's own menus. The host keeps plausible defaults
// (English, stereo, 4:3, EU-RGB60 off) that tests and host options change.
#pragma once

#include <cstdint>

inline constexpr std::uint8_t SC_LANG_JAPANESE = 0;
inline constexpr std::uint8_t SC_LANG_ENGLISH = 1;
inline constexpr std::uint8_t SC_LANG_GERMAN = 2;
inline constexpr std::uint8_t SC_LANG_FRENCH = 3;
inline constexpr std::uint8_t SC_LANG_SPANISH = 4;
inline constexpr std::uint8_t SC_LANG_ITALIAN = 5;
inline constexpr std::uint8_t SC_LANG_DUTCH = 6;

inline constexpr std::uint8_t SC_SOUND_MONO = 0;
inline constexpr std::uint8_t SC_SOUND_STEREO = 1;
inline constexpr std::uint8_t SC_SOUND_SURROUND = 2;

inline constexpr std::uint8_t SC_ASPECT_STD = 0;  // 4:3
inline constexpr std::uint8_t SC_ASPECT_WIDE = 1; // 16:9

std::uint8_t SCGetLanguage();
std::uint8_t SCGetSoundMode();
std::uint8_t SCGetAspectRatio();
// 1 when a 50 Hz console may show 60 Hz over RGB.
std::uint8_t SCGetEuRgb60Mode();

// Host: change a setting. Values outside the console's ranges are refused
// (false, the setting stays).
bool SCHostSetLanguage(std::uint8_t language);
bool SCHostSetSoundMode(std::uint8_t mode);
bool SCHostSetAspectRatio(std::uint8_t aspect);
bool SCHostSetEuRgb60Mode(std::uint8_t on);
// Host: the plausible defaults again, for a fresh start in the same process.
void SCHostReset();
