/*
 * Converts an RGB colour to YUV and stores it as one 16-bit pixel in a frame buffer held in
 * globals. XFONTInit and XFONTSetFrameBuffer have to run first: with no buffer, or a size of zero,
 * nothing is written.
 */
#include "render/console/XFONT.h"

#include "platform/gx/GXYuv.h"

#include <cstdint>
#include <cstring>

int XfbWidth = 0;
int m_fbSize = 0;
void* m_xfb = nullptr;

void XFONTInit(int xfbWidth, int fbSize)
{
    XfbWidth = xfbWidth;
    m_fbSize = fbSize;
}

void XFONTSetFrameBuffer(void* xfb)
{
    m_xfb = xfb;
}

void RGBtoYUV(unsigned char* rgb, unsigned long* yuv, int brightness)
{
    std::uint32_t converted[3];
    GXRGBToYUV(rgb[0], rgb[1], rgb[2], converted);
    for (int i = 0; i < 3; ++i)
        yuv[i] = converted[i];
    if (brightness != 100)
    {
        unsigned long scaled = yuv[0] * static_cast<unsigned long>(brightness) / 100u;
        yuv[0] = scaled > 255u ? 255u : scaled;
    }
}

void XFONTDrawRGBPixel(unsigned char* rgb, int originX, int originY, int x, int y)
{
    unsigned long yuv[3];
    RGBtoYUV(rgb, yuv, 100);
    if (m_xfb == nullptr)
        return;
    // A pixel outside the buffer would write over whatever lies beside it.
    std::int64_t column = std::int64_t{originX} + x;
    std::int64_t row = std::int64_t{originY} + y;
    // Two bytes a pixel: with 640 across, row 2 and column 3 give 2 * 640 * 2 + 2 * 3 = 2566.
    std::int64_t offset = 2 * std::int64_t{XfbWidth} * row + 2 * column;
    if (offset < 0 || offset + 2 > m_fbSize)
        return;
    // Luma fills the high byte; even x stores yuv[1], odd x yuv[2].
    auto value = static_cast<std::uint16_t>(yuv[0] << 8 | ((x & 1) != 0 ? yuv[2] : yuv[1]));
    std::memcpy(static_cast<unsigned char*>(m_xfb) + offset, &value, sizeof value);
}
