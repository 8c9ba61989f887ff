// Picture tests: a drawn picture (a PNG the program wrote) against a golden
// PNG in the source tree. A match has every channel within 4 of the golden's
// for at least 99.9 % of the pixels. A failure writes the picture and a
// difference image beside the golden and says how far it was off;
// TAVS_UPDATE_GOLDEN=1 writes the golden instead. Under TAVS_NO_GL=1 picture
// tests skip, and only then.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace picture
{

struct Image
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgb; // rows of red, green, blue
};

bool ReadPng(const std::string& path, Image& image, std::string& error);
bool WritePng(const std::string& path, const Image& image);

inline constexpr int kTolerance = 4;
inline constexpr double kShare = 0.999;

// True when `actual` matches the golden (or the golden was written, under
// TAVS_UPDATE_GOLDEN=1); otherwise false with the share of matching pixels,
// the largest difference and where the picture and the difference went.
bool MatchesGolden(const Image& actual, const std::string& goldenPath, std::string& report);

bool Skipped();

} // namespace picture
