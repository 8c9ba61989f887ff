// The studio-range conversion from RGB to the video's YUV that both the
// display copy and the pixel writer of the disc error screen use: luma, blue
// and red difference, each truncated towards zero to its low byte.
#pragma once

#include <cstdint>

// Each part on its own, for a caller that needs only some of them (the
// display copy takes each pixel's luma but a pair's chroma).
inline std::uint32_t GXRGBToY(double r, double g, double b)
{
    double y = 16.0 + (65.738 * r + 129.057 * g + 25.064 * b) / 256.0;
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(y)) & 0xFFu;
}

inline std::uint32_t GXRGBToCb(double r, double g, double b)
{
    double cb = 128.0 + (-37.945 * r - 74.494 * g + 112.439 * b) / 256.0;
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(cb)) & 0xFFu;
}

inline std::uint32_t GXRGBToCr(double r, double g, double b)
{
    double cr = 128.0 + (112.439 * r - 94.154 * g - 18.285 * b) / 256.0;
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(cr)) & 0xFFu;
}

// The same parts in whole numbers, for a caller that converts a whole
// picture a frame: the luma of a pixel's bytes, and the blue and red
// difference of the mean of two pixels given as the sums of their bytes
// (0 to 510). The exact result differs from the doubles above only where it
// is a whole number, which the doubles may reach from just below; there the
// doubles decide, so that every result is theirs to the bit.
inline std::uint32_t GXBytesToY(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    const std::uint32_t n = 16u * 256000u + 65738u * r + 129057u * g + 25064u * b;
    if (n % 256000u == 0)
        return GXRGBToY(r, g, b);
    return (n / 256000u) & 0xFFu;
}

inline std::uint32_t GXPairSumsToCb(std::int32_t r, std::int32_t g, std::int32_t b)
{
    const std::int32_t n = 128 * 512000 - 37945 * r - 74494 * g + 112439 * b;
    if (n % 512000 == 0)
        return GXRGBToCb(r / 2.0, g / 2.0, b / 2.0);
    return static_cast<std::uint32_t>(n / 512000) & 0xFFu;
}

inline std::uint32_t GXPairSumsToCr(std::int32_t r, std::int32_t g, std::int32_t b)
{
    const std::int32_t n = 128 * 512000 + 112439 * r - 94154 * g - 18285 * b;
    if (n % 512000 == 0)
        return GXRGBToCr(r / 2.0, g / 2.0, b / 2.0);
    return static_cast<std::uint32_t>(n / 512000) & 0xFFu;
}

inline void GXRGBToYUV(double r, double g, double b, std::uint32_t* yuv)
{
    yuv[0] = GXRGBToY(r, g, b);
    yuv[1] = GXRGBToCb(r, g, b);
    yuv[2] = GXRGBToCr(r, g, b);
}
