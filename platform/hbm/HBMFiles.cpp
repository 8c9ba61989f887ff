/*
 * Turns the home menu's files into structures and back, one byte at a time, so the host's byte
 * order and alignment do not matter. The two readers work alike: they check the length of the
 * header, then its fields, then the length those fields call for, and fill a local result that
 * reaches the caller only when everything has passed. The writers do not check the values they are
 * given, so keeping to the limits the readers enforce is up to the caller. The bitmap is
 * little-endian and is only written here; the other two formats are big-endian.
 */
#include "platform/hbm/HBMFiles.h"

#include "platform/gx/GX.h"
#include "platform/gx/GXTexture.h"

namespace
{

// Reads two bytes without a length check, so the caller must have made sure they are there. The
// bytes 01 02 give 0x0102, which is 258.
std::uint16_t U16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

std::uint32_t U32(const std::uint8_t* p)
{
    // Each byte is widened to unsigned before its shift; a plain byte would become a signed int,
    // and a top byte of 0x80 or more would reach its sign bit.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Keeps only the low 16 bits of the value, which is what lets Put32 hand over its two halves.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    Put16(out, value >> 16);
    Put16(out, value & 0xFFFF);
}

void Put32LE(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::string Hex(std::uint32_t value)
{
    char text[16];
    static const char* digits = "0123456789ABCDEF";
    text[0] = '0';
    text[1] = 'x';
    // Takes the highest four bits first and does not drop leading zeros, so 0x1F comes out as
    // 0x0000001F.
    for (int i = 0; i < 8; ++i)
        text[2 + i] = digits[(value >> (28 - 4 * i)) & 0xF];
    text[10] = 0;
    return text;
}

} // namespace

bool HBMReadLayout(const std::uint8_t* data, std::size_t size, HBMLayout& out, std::string& error)
{
    if (!data || size < kHBMLayoutHeaderSize)
    {
        error = "home menu layout: " + std::to_string(data ? size : 0) + " bytes, shorter than its " +
                std::to_string(kHBMLayoutHeaderSize) + "-byte header";
        return false;
    }
    if (U32(data) != kHBMLayoutMagic)
    {
        error = "home menu layout: magic " + Hex(U32(data)) + " at offset 0, expected " + Hex(kHBMLayoutMagic);
        return false;
    }
    if (U16(data + 4) != kHBMLayoutVersion)
    {
        error = "home menu layout: version " + std::to_string(U16(data + 4)) + " at offset 4, expected " +
                std::to_string(kHBMLayoutVersion);
        return false;
    }
    const std::uint16_t count = U16(data + 6);
    // Bounding the count here also keeps the size worked out from it small.
    if (count == 0 || count > kHBMLayoutMaxButtons)
    {
        error = "home menu layout: " + std::to_string(count) + " buttons at offset 6, expected 1 to " +
                std::to_string(kHBMLayoutMaxButtons);
        return false;
    }
    // Two buttons need 12 + 2 * 16 = 44 bytes. A longer file is accepted and the bytes after the
    // last button are ignored.
    const std::size_t needed = kHBMLayoutHeaderSize + count * kHBMLayoutButtonSize;
    if (size < needed)
    {
        error = "home menu layout: " + std::to_string(count) + " buttons need " + std::to_string(needed) +
                " bytes, the file has " + std::to_string(size);
        return false;
    }
    HBMLayout layout;
    layout.backdrop = U32(data + 8);
    for (std::uint16_t i = 0; i < count; ++i)
    {
        const std::size_t at = kHBMLayoutHeaderSize + i * kHBMLayoutButtonSize;
        const std::uint8_t* p = data + at;
        HBMLayoutButton button;
        // The cast brings back the sign of the stored 16 bits: 0xFFF6 is read as -10.
        button.x = static_cast<std::int16_t>(U16(p));
        button.y = static_cast<std::int16_t>(U16(p + 2));
        button.width = U16(p + 4);
        button.height = U16(p + 6);
        button.colour = U32(p + 8);
        button.result = static_cast<std::int32_t>(U32(p + 12));
        if (button.width == 0 || button.height == 0)
        {
            error = "home menu layout: button " + std::to_string(i) + " at offset " + std::to_string(at) + " is " +
                    std::to_string(button.width) + " by " + std::to_string(button.height) + ", an empty rectangle";
            return false;
        }
        // Negative answers are refused because the menu uses -1 for "nothing chosen yet"; such a
        // button would never close it.
        if (button.result < 0)
        {
            error = "home menu layout: button " + std::to_string(i) + " at offset " + std::to_string(at + 12) +
                    " answers " + std::to_string(button.result) + ", expected 0 or more";
            return false;
        }
        layout.buttons.push_back(button);
    }
    out = std::move(layout);
    return true;
}

// Writes the fields in the order HBMReadLayout takes them. For the result to be readable again the
// layout needs 1 to 8 buttons, none of them empty or with a negative answer.
std::vector<std::uint8_t> HBMWriteLayout(const HBMLayout& layout)
{
    std::vector<std::uint8_t> out;
    Put32(out, kHBMLayoutMagic);
    Put16(out, kHBMLayoutVersion);
    Put16(out, static_cast<std::uint32_t>(layout.buttons.size()));
    Put32(out, layout.backdrop);
    for (const HBMLayoutButton& button : layout.buttons)
    {
        Put16(out, static_cast<std::uint16_t>(button.x));
        Put16(out, static_cast<std::uint16_t>(button.y));
        Put16(out, button.width);
        Put16(out, button.height);
        Put32(out, button.colour);
        Put32(out, static_cast<std::uint32_t>(button.result));
    }
    return out;
}

bool HBMReadIconTexture(const std::uint8_t* data, std::size_t size, HBMIconTexture& out, std::string& error)
{
    if (!data || size < kHBMIconHeaderSize)
    {
        error = "home menu icon texture: " + std::to_string(data ? size : 0) + " bytes, shorter than its " +
                std::to_string(kHBMIconHeaderSize) + "-byte header";
        return false;
    }
    if (U32(data) != kHBMIconMagic)
    {
        error = "home menu icon texture: magic " + Hex(U32(data)) + " at offset 0, expected " + Hex(kHBMIconMagic);
        return false;
    }
    HBMIconTexture icon;
    icon.width = U16(data + 4);
    icon.height = U16(data + 6);
    icon.format = U32(data + 8);
    if (icon.width == 0 || icon.height == 0 || icon.width > kHBMIconMaxSide || icon.height > kHBMIconMaxSide)
    {
        error = "home menu icon texture: " + std::to_string(icon.width) + " by " + std::to_string(icon.height) +
                " texels at offset 4, expected 1 to " + std::to_string(kHBMIconMaxSide) + " each";
        return false;
    }
    if (icon.format != GX_TF_RGBA8)
    {
        error = "home menu icon texture: format " + std::to_string(icon.format) + " at offset 8, expected " +
                std::to_string(GX_TF_RGBA8);
        return false;
    }
    // The texels are stored as tiles, so their size comes from LevelSize and not from width times
    // height.
    const std::size_t needed = kHBMIconHeaderSize + GXTexture::LevelSize(icon.format, icon.width, icon.height);
    if (size < needed)
    {
        error = "home menu icon texture: " + std::to_string(icon.width) + " by " + std::to_string(icon.height) +
                " texels need " + std::to_string(needed) + " bytes, the file has " + std::to_string(size);
        return false;
    }
    // Points into the caller's bytes, which must therefore outlive the icon.
    icon.texels = data + kHBMIconHeaderSize;
    out = icon;
    return true;
}

std::vector<std::uint8_t> HBMWriteIconTexture(std::uint16_t width, std::uint16_t height,
                                              const std::vector<std::uint8_t>& rgba)
{
    std::vector<std::uint8_t> out;
    Put32(out, kHBMIconMagic);
    Put16(out, width);
    Put16(out, height);
    Put32(out, GX_TF_RGBA8);
    const std::size_t header = out.size();
    out.resize(header + GXTexture::LevelSize(GX_TF_RGBA8, width, height));
    // The resize above has filled the texels with zeros, and they stay so when rgba is too short:
    // a 4 by 4 icon needs 64 bytes. The target address is taken only now because the resize may
    // move the buffer.
    if (rgba.size() >= std::size_t{width} * height * 4)
        GXTexture::Tile(GX_TF_RGBA8, rgba.data(), width, height, out.data() + header);
    return out;
}

// Puts out 54 header bytes and 56 * 56 * 3 = 9408 pixel bytes, 9462 in all. A bitmap row must fill
// a multiple of four bytes; 56 * 3 = 168 already does, so the rows need no padding.
std::vector<std::uint8_t> HBMWriteIconBitmap(const std::vector<std::uint8_t>& bgr)
{
    // The common bitmap header: file header, then the 40-byte information
    // header of a 24-bit image without compression.
    const std::uint32_t pixels = kHBMBitmapSide * kHBMBitmapSide * 3;
    std::vector<std::uint8_t> out = {'B', 'M'};
    Put32LE(out, static_cast<std::uint32_t>(kHBMBitmapSize));
    Put32LE(out, 0);
    Put32LE(out, static_cast<std::uint32_t>(kHBMBitmapHeaderSize));
    Put32LE(out, 40);
    Put32LE(out, kHBMBitmapSide);
    // A positive height tells bitmap readers that the bottom row comes first, which is the order
    // bgr has to be in.
    Put32LE(out, kHBMBitmapSide);
    // The number of planes, 1, and then the bits per pixel, 24, each as a 16-bit little-endian
    // value.
    out.push_back(1);
    out.push_back(0);
    out.push_back(24);
    out.push_back(0);
    Put32LE(out, 0);
    Put32LE(out, pixels);
    for (int i = 0; i < 4; ++i)
        Put32LE(out, 0);
    out.resize(kHBMBitmapHeaderSize);
    out.insert(out.end(), bgr.begin(), bgr.end());
    // Brings the file to the size its header states: missing pixels become zero, which is black,
    // and surplus bytes are cut off.
    out.resize(kHBMBitmapSize);
    return out;
}
