// The studio-range conversion from RGB to the video's YUV that both the
// display copy and the pixel writer of the disc error screen use: luma, blue
// and red difference, each truncated towards zero to its low byte.
#pragma once

#include <cstdint>

inline void GXRGBToYUV(double r, double g, double b, std::uint32_t* yuv)
{
    double y = 16.0 + (65.738 * r + 129.057 * g + 25.064 * b) / 256.0;
    double cb = 128.0 + (-37.945 * r - 74.494 * g + 112.439 * b) / 256.0;
    double cr = 128.0 + (112.439 * r - 94.154 * g - 18.285 * b) / 256.0;
    yuv[0] = static_cast<std::uint32_t>(static_cast<std::int32_t>(y)) & 0xFFu;
    yuv[1] = static_cast<std::uint32_t>(static_cast<std::int32_t>(cb)) & 0xFFu;
    yuv[2] = static_cast<std::uint32_t>(static_cast<std::int32_t>(cr)) & 0xFFu;
}
