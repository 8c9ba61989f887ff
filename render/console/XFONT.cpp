#include "render/console/XFONT.h"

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
    double r = rgb[0];
    double g = rgb[1];
    double b = rgb[2];
    double y = 16.0 + (65.738 * r + 129.057 * g + 25.064 * b) / 256.0;
    double cb = 128.0 + (-37.945 * r - 74.494 * g + 112.439 * b) / 256.0;
    double cr = 128.0 + (112.439 * r - 94.154 * g - 18.285 * b) / 256.0;
    // Truncated towards zero, then the low byte.
    yuv[0] = static_cast<unsigned long>(static_cast<long>(y)) & 0xFFu;
    yuv[1] = static_cast<unsigned long>(static_cast<long>(cb)) & 0xFFu;
    yuv[2] = static_cast<unsigned long>(static_cast<long>(cr)) & 0xFFu;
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
    std::int64_t offset = 2 * std::int64_t{XfbWidth} * row + 2 * column;
    if (offset < 0 || offset + 2 > m_fbSize)
        return;
    auto value = static_cast<std::uint16_t>(yuv[0] << 8 | ((x & 1) != 0 ? yuv[2] : yuv[1]));
    std::memcpy(static_cast<unsigned char*>(m_xfb) + offset, &value, sizeof value);
}
