/*
 * Draws text in the system font into a 16-bit luma and chroma frame buffer, writing the pixels
 * directly. XOSFontSetXFB must name the buffer and XOSFontStartup load the font before text can
 * appear. XOSFontDrawString measures each word, wraps it if needed, then fetches the texels of its
 * glyphs and passes them to XOSFontDrawChar, which turns four-bit intensities into luma through
 * kColorLUT. The font memory is owned here, while the frame buffer stays the caller's.
 */
#include "engine/console/XOSFont.h"

#include "foundation/memory/QZHeap.h"
#include "platform/os/OS.h"

#include <atomic>
#include <cstring>

namespace
{

constexpr int kCell = OS_FONT_CELL;
constexpr int kCellTexelBytes = kCell * kCell / 2; // 288
constexpr int kLineHeight = 24;
constexpr int kTabWidth = 48;
constexpr int kMargin = 48;

// Read by tests from another thread.
std::atomic<void*> s_OSFontData{nullptr};
void* s_OSFontTempArea = nullptr;
std::uint16_t* s_OSFontXfb = nullptr;
int s_OSFontXfbWidth = 0;
int s_OSFontXfbSize = 0;

// Luma in the high byte, neutral chroma in the low; the top step reaches
// full white (235) rather than continuing the ramp.
constexpr std::uint16_t kColorLUT[16] = {
    0x1080, 0x1E80, 0x2C80, 0x3980, 0x4780, 0x5580, 0x6380, 0x7080,
    0x7E80, 0x8C80, 0x9A80, 0xA780, 0xB580, 0xC380, 0xD180, 0xEB80,
};

// Any unit with a low byte of 0x0A matches, such as 0x010A, and so does the byte-swapped 0x0A00.
// XOSFontDrawString itself breaks lines only on 0x000A and 0x0A00.
bool IsLineBreak(std::uint16_t unit)
{
    return (unit & 0xFF) == 0x0A || unit == 0x0A00;
}

// The glyph of one unit: its low byte is looked up as a one-character text.
int LookUpGlyph(std::uint16_t unit, unsigned int* texels, bool forDrawing)
{
    if (forDrawing && unit == 0x2122)
        unit = 0x99; // the trademark sign's place in the font
    char text[2] = {static_cast<char>(unit & 0xFF), 0};
    std::int32_t width = 0;
    // A caller that only wants the width passes no texels, yet the lookup still needs a
    // glyph-sized place to write.
    alignas(32) unsigned int scratch[kCellTexelBytes / 4];
    OSGetFontTexel(text, texels ? texels : scratch, 0, 6, &width);
    return width;
}

int GlyphWidth(std::uint16_t unit)
{
    return LookUpGlyph(unit, nullptr, false);
}

} // namespace

void XOSFontSetXFB(void* xfb, int widthPixels, int sizeBytes)
{
    s_OSFontXfb = static_cast<std::uint16_t*>(xfb);
    s_OSFontXfbWidth = widthPixels > 0 ? widthPixels : 0;
    s_OSFontXfbSize = sizeBytes > 0 ? sizeBytes : 0;
}

void XOSFontStartup()
{
    if (s_OSFontData.load())
        return;
    bool sjis = OSGetFontEncode() == OS_FONT_ENCODE_SJIS;
    std::uint32_t fontSize = sjis ? OS_FONT_SIZE_SJIS : OS_FONT_SIZE_ANSI;
    std::uint32_t tempSize = sjis ? OS_FONT_ROM_SIZE_SJIS : OS_FONT_ROM_SIZE_ANSI;
    void* font = MainHeap()->MallocAlignedWrapper(fontSize, 32, 0, 0);
    s_OSFontTempArea = MainHeap()->MallocAlignedWrapper(tempSize, 32, 0, 0);
    OSLoadFont(font, s_OSFontTempArea);
    // Published only after loading, so another thread does not see a font that is still being
    // filled.
    s_OSFontData.store(font);
    MainHeap()->Free(s_OSFontTempArea);
    s_OSFontTempArea = nullptr;
}

void XOSFontShutdown()
{
    // The exchange makes a second shutdown find null and free nothing.
    if (void* font = s_OSFontData.exchange(nullptr))
    {
        OSHostForgetFont(font);
        MainHeap()->Free(font);
    }
    s_OSFontXfb = nullptr;
    s_OSFontXfbWidth = 0;
}

bool XOSFontIsLoaded()
{
    return s_OSFontData.load() != nullptr;
}

void XOSFontClearScreen()
{
    if (!s_OSFontXfb)
        return;
    int units = s_OSFontXfbSize / 2;
    for (int i = 0; i < units; ++i)
        s_OSFontXfb[i] = 0x1080;
}

void XOSFontDrawChar(const unsigned int* texels, int x, int y)
{
    if (!s_OSFontXfb || !texels || s_OSFontXfbWidth <= 0)
        return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(texels);
    // Bytes to pixels to rows: 614400 bytes at a width of 640 give 480 rows.
    int rows = s_OSFontXfbSize / 2 / s_OSFontXfbWidth;
    for (int r = 0; r < kCell; ++r)
    {
        int py = y + r;
        if (py < 0 || py >= rows)
            continue;
        std::uint16_t* line = s_OSFontXfb + static_cast<long>(py) * s_OSFontXfbWidth;
        for (int c = 0; c < 3; ++c)
        {
            // The cell is three tiles by three, with 4 bytes to a tile row and 32 to a tile. For r
            // = 10 and c = 1 the offset is 4 * (2 + 24 + 8) = 136, which is row 2 of the fifth
            // tile.
            const unsigned char* word = bytes + 4 * ((r % 8) + (r / 8) * 24 + c * 8);
            for (int b = 0; b < 4; ++b)
            {
                // Each byte holds two texels, the high half on the left; the two are clipped
                // separately so that a cell cut by the edge still shows its visible part.
                int px = x + 8 * c + 2 * b;
                if (px >= 0 && px < s_OSFontXfbWidth)
                    line[px] = kColorLUT[word[b] >> 4];
                if (px + 1 >= 0 && px + 1 < s_OSFontXfbWidth)
                    line[px + 1] = kColorLUT[word[b] & 0x0F];
            }
        }
    }
}

void XOSFontDrawPixel(int x, int y, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    if (!s_OSFontXfb || s_OSFontXfbWidth <= 0 || x < 0 || y < 0 || x >= s_OSFontXfbWidth)
        return;
    const int rows = s_OSFontXfbSize / 2 / s_OSFontXfbWidth;
    if (y >= rows)
        return;
    // Studio-range BT.601, as the video encoder expects.
    const int luma = (66 * red + 129 * green + 25 * blue + 128) / 256 + 16;
    // Pure red gives luma 82 with chroma 91 on an even column and 240 on an odd one, so a coloured
    // area needs both columns drawn.
    const int chroma = (x & 1) == 0 ? (-38 * red - 74 * green + 112 * blue + 128) / 256 + 128
                                    : (112 * red - 94 * green - 18 * blue + 128) / 256 + 128;
    s_OSFontXfb[static_cast<long>(y) * s_OSFontXfbWidth + x] = static_cast<std::uint16_t>((luma << 8) | chroma);
}

void XOSFontGetWordSize(const std::uint16_t* text, int& width, int& count)
{
    width = 0;
    count = 0;
    if (!text)
        return;
    for (; *text != 0; ++text)
    {
        std::uint16_t unit = *text;
        if (IsLineBreak(unit))
            return;
        // A blank ends the word without being counted, unless it comes first. "AB C" is therefore
        // taken as AB, then the blank, then C.
        if ((unit & 0xFF) == 0x20)
        {
            if (count == 0)
            {
                width = GlyphWidth(unit);
                count = 1;
            }
            return;
        }
        width += GlyphWidth(unit);
        ++count;
    }
}

void XOSFontGetStringLineSize(const std::uint16_t* text, int& maxWidth, int& maxCount)
{
    maxWidth = 0;
    maxCount = 0;
    if (!text)
        return;
    int width = 0;
    int count = 0;
    for (; *text != 0; ++text)
    {
        if (IsLineBreak(*text))
        {
            if (width > maxWidth)
                maxWidth = width;
            if (count > maxCount)
                maxCount = count;
            width = 0;
            count = 0;
        }
        // The break's own glyph counts towards the line after it.
        width += GlyphWidth(*text);
        ++count;
    }
    // The last line has no break after it, so it is compared here. Width and count are tracked
    // apart and may come from different lines.
    if (width > maxWidth)
        maxWidth = width;
    if (count > maxCount)
        maxCount = count;
}

int XOSFontDrawString(int x, int y, const std::uint16_t* text)
{
    if (!text)
        return 0;
    int rightLimit = s_OSFontXfbWidth - kMargin;
    int penX = x;
    int penY = y;
    while (*text != 0)
    {
        std::uint16_t unit = *text;
        if (unit == 0x000A || unit == 0x0A00)
        {
            penX = x;
            penY += kLineHeight;
            ++text;
            continue;
        }
        if (unit == 0x0009)
        {
            penX += kTabWidth;
            ++text;
            continue;
        }
        int wordWidth = 0;
        int wordCount = 0;
        XOSFontGetWordSize(text, wordWidth, wordCount);
        // With a 640-pixel buffer the limit is 592, so a 40-pixel word at 560 moves to the next
        // line. A plain blank does not wrap, and a word wider than the line is not split.
        if (penX + wordWidth > rightLimit && unit != 0x0020)
        {
            penX = x;
            penY += kLineHeight;
        }
        if (penX < kMargin)
            penX = kMargin;
        if (wordCount == 0)
        {
            // A lone line-break byte in another unit: nothing to draw, but
            // the walk must move on.
            ++text;
            continue;
        }
        for (int i = 0; i < wordCount; ++i, ++text)
        {
            alignas(32) unsigned int texels[kCellTexelBytes / 4];
            std::memset(texels, 0, sizeof(texels));
            int advance = LookUpGlyph(*text, texels, true);
            XOSFontDrawChar(texels, penX, penY);
            penX += advance;
        }
    }
    return 0;
}
