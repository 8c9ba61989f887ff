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

} // namespace tavsdisc
