/*
 * Tells an icon texture from a layout archive by the first four bytes and describes it through the
 * matching HBM reader. Text is added only after the reader accepts the file, so on failure out is
 * unchanged and error holds the reader's reason.
 */
#include "tools/dump/data/HomeMenuDump.h"

#include "platform/hbm/HBMFiles.h"

#include <cstdarg>
#include <cstdio>

namespace homemenudump
{

namespace
{

// Declared apart from its definition because GCC does not accept the attribute there; it lets the
// compiler check the arguments, from the second on, against the format.
std::string Line(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Line(const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

const char* ButtonMeaning(std::int32_t result)
{
    switch (result)
    {
    case 0:
        return "back to the game";
    case 1:
        return "the console's menu";
    case 2:
        return "reset";
    default:
        return "the game's own";
    }
}

} // namespace

bool DescribeHomeMenuFile(const std::vector<unsigned char>& bytes, std::string& out, std::string& error)
{
    // Most significant byte first: 12 34 56 78 gives 0x12345678. Fewer than four bytes give 0
    // instead of a read past the end. Each byte is widened before its shift, so the top one cannot
    // overflow an int.
    const std::uint32_t magic = bytes.size() >= 4 ? (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
                                                        (std::uint32_t{bytes[2]} << 8) | bytes[3]
                                                  : 0;
    if (magic == kHBMIconMagic)
    {
        HBMIconTexture icon;
        if (!HBMReadIconTexture(bytes.data(), bytes.size(), icon, error))
            return false;
        out += Line("icon texture: %u by %u texels, format %u, %zu bytes\n", unsigned{icon.width},
                    unsigned{icon.height}, icon.format, bytes.size());
        return true;
    }
    HBMLayout layout;
    if (!HBMReadLayout(bytes.data(), bytes.size(), layout, error))
        return false;
    out += Line("layout: %zu buttons, backdrop %08X\n", layout.buttons.size(), layout.backdrop);
    for (std::size_t i = 0; i < layout.buttons.size(); ++i)
    {
        const HBMLayoutButton& b = layout.buttons[i];
        out += Line("  button %zu: centre (%d, %d), %u by %u, colour %08X, answers %d (%s)\n", i, b.x, b.y,
                    unsigned{b.width}, unsigned{b.height}, b.colour, b.result, ButtonMeaning(b.result));
    }
    return true;
}

} // namespace homemenudump
