// The home menu's data of the demo disc, "DATA/HomeButton2": a layout a
// console language, the sound archives, the message table and settings, and
// the icon shown while the menu is not allowed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tavsdisc
{

inline constexpr const char* kHomeMenuFolder = "DATA/HomeButton2";

// The menu of three buttons the game offers: back to the game, the
// console's menu, reset.
std::vector<std::uint8_t> HomeMenuLayout();
// The icon as a texture file and as a bitmap file.
std::vector<std::uint8_t> HomeMenuIconTexture();
std::vector<std::uint8_t> HomeMenuIconBitmap();

// Writes every file of the folder under the disc root.
bool WriteHomeMenu(const std::filesystem::path& disc, std::string& error);

// The save banner the console's data management shows beside the game's
// saves: kSaveBannerSize bytes, a header, the two comment lines (32 UTF-16
// units each, high byte first) at kSaveBannerComments, and the picture and
// icon frames, left black. The game writes it to the flash at its first
// start and knows its saves by it.
inline constexpr std::size_t kSaveBannerSize = 61600;
inline constexpr std::size_t kSaveBannerComments[2] = {0x20, 0x60};
std::vector<std::uint8_t> SaveBanner();
// One banner for each console language, at the disc root.
bool WriteSaveBanners(const std::filesystem::path& disc, std::string& error);

} // namespace tavsdisc
