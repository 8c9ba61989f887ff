// The home menu's own files, defined once: the library reads them, the disc
// builder writes them and the dumper prints them.
//
// Layout ("homeBtn*.arc"), big-endian:
//   0  u32 magic 'HBML'     4  u16 version (1)     6  u16 button count (1..8)
//   8  u32 backdrop colour (RGBA, drawn over the frozen game frame)
//   12 buttons, 16 bytes each:
//      s16 centre x, s16 centre y (menu units: x -416..416 on a wide screen
//      or -304..304, y -228..228 upwards), u16 width, u16 height (above 0),
//      u32 colour (RGBA), s32 the number the menu answers when the button is
//      chosen (0 back to the game; 1 and 2 the game's own).
//
// Icon texture ("homeBtnIcon.tpl"), big-endian:
//   0  u32 magic 'HBMT'     4  u16 width     6  u16 height (1..256 each)
//   8  u32 texture format (GX_TF_RGBA8)      12 the texels as GX tiles
//
// Icon bitmap ("homeBtnIcon.dat"): a 54-byte bitmap header, then the
// 56 x 56 icon as bottom-up rows of blue-green-red bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::uint32_t kHBMLayoutMagic = 0x48424D4C; // 'HBML'
inline constexpr std::uint16_t kHBMLayoutVersion = 1;
inline constexpr std::size_t kHBMLayoutHeaderSize = 12;
inline constexpr std::size_t kHBMLayoutButtonSize = 16;
inline constexpr std::uint16_t kHBMLayoutMaxButtons = 8;

inline constexpr std::uint32_t kHBMIconMagic = 0x48424D54; // 'HBMT'
inline constexpr std::size_t kHBMIconHeaderSize = 12;
inline constexpr std::uint16_t kHBMIconMaxSide = 256;

inline constexpr std::size_t kHBMBitmapHeaderSize = 54;
inline constexpr std::uint32_t kHBMBitmapSide = 56;
inline constexpr std::size_t kHBMBitmapSize = kHBMBitmapHeaderSize + kHBMBitmapSide * kHBMBitmapSide * 3;

struct HBMLayoutButton
{
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint32_t colour = 0;
    std::int32_t result = 0;
};

struct HBMLayout
{
    std::uint32_t backdrop = 0;
    std::vector<HBMLayoutButton> buttons;
};

// False with the reason (offsets, counts, what was found) for a layout the
// menu cannot show; `out` is then left as it was.
bool HBMReadLayout(const std::uint8_t* data, std::size_t size, HBMLayout& out, std::string& error);
std::vector<std::uint8_t> HBMWriteLayout(const HBMLayout& layout);

struct HBMIconTexture
{
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint32_t format = 0;
    const std::uint8_t* texels = nullptr; // into the file's bytes
};

bool HBMReadIconTexture(const std::uint8_t* data, std::size_t size, HBMIconTexture& out, std::string& error);
// `rgba`: width x height texels of red, green, blue, alpha bytes, top row
// first.
std::vector<std::uint8_t> HBMWriteIconTexture(std::uint16_t width, std::uint16_t height,
                                              const std::vector<std::uint8_t>& rgba);

// `bgr`: the 56 x 56 texels, bottom row first.
std::vector<std::uint8_t> HBMWriteIconBitmap(const std::vector<std::uint8_t>& bgr);
