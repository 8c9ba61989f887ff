/*
 * Compiles a list of names, colours and short labels into small icon pictures, each a texture and
 * the shader that shows it. CompileIconSheet checks each line, and MakeIconPicture checks the
 * label and has TextureText write the picture as drawing statements for the texture compiler.
 * ShaderText does the same for the shader compiler, naming the texture that IconSheetTextureName
 * derives. The label check must come before TextureText, which looks up glyphs without testing for
 * a missing one.
 */
#include "tools/disc/graphics/IconSheetWriter.h"

#include "engine/resource/EResourceFormats.h"
#include "tools/disc/graphics/ShaderWriter.h"
#include "tools/disc/graphics/TextureWriter.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <set>
#include <sstream>

namespace tavsdisc
{

namespace
{

constexpr int kSide = 32;
// Four glyphs at single scale take 4 * 6 - 1 = 23 texels, which fits the 28 inside the rim; a
// fifth would need 29.
constexpr std::size_t kMaxLabel = 4;

// Five columns by seven rows, the top row first, bit 4 the leftmost column.
struct Glyph
{
    char c;
    std::array<std::uint8_t, 7> rows;
};

// Capitals and digits only. In 'T', 0x1f fills all five columns of the top row and 0x04 sets the
// middle one in the rows below.
constexpr Glyph kGlyphs[] = {
    {'A', {0x0e, 0x11, 0x11, 0x1f, 0x11, 0x11, 0x11}}, {'B', {0x1e, 0x11, 0x11, 0x1e, 0x11, 0x11, 0x1e}},
    {'C', {0x0e, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0e}}, {'D', {0x1e, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1e}},
    {'E', {0x1f, 0x10, 0x10, 0x1e, 0x10, 0x10, 0x1f}}, {'F', {0x1f, 0x10, 0x10, 0x1e, 0x10, 0x10, 0x10}},
    {'G', {0x0e, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0f}}, {'H', {0x11, 0x11, 0x11, 0x1f, 0x11, 0x11, 0x11}},
    {'I', {0x0e, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0e}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0c}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1f}},
    {'M', {0x11, 0x1b, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0e, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0e}}, {'P', {0x1e, 0x11, 0x11, 0x1e, 0x10, 0x10, 0x10}},
    {'Q', {0x0e, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0d}}, {'R', {0x1e, 0x11, 0x11, 0x1e, 0x14, 0x12, 0x11}},
    {'S', {0x0f, 0x10, 0x10, 0x0e, 0x01, 0x01, 0x1e}}, {'T', {0x1f, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0e}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0a, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0a}}, {'X', {0x11, 0x11, 0x0a, 0x04, 0x0a, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0a, 0x04, 0x04, 0x04, 0x04}}, {'Z', {0x1f, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1f}},
    {'0', {0x0e, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0e}}, {'1', {0x04, 0x0c, 0x04, 0x04, 0x04, 0x04, 0x0e}},
    {'2', {0x0e, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1f}}, {'3', {0x1f, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0e}},
    {'4', {0x02, 0x06, 0x0a, 0x12, 0x1f, 0x02, 0x02}}, {'5', {0x1f, 0x10, 0x1e, 0x01, 0x01, 0x11, 0x0e}},
    {'6', {0x06, 0x08, 0x10, 0x1e, 0x11, 0x11, 0x0e}}, {'7', {0x1f, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0e, 0x11, 0x11, 0x0e, 0x11, 0x11, 0x0e}}, {'9', {0x0e, 0x11, 0x11, 0x0f, 0x01, 0x02, 0x0c}},
};

// Small letters find their capital's glyph; null means the character cannot be drawn. The cast to
// unsigned char is needed because toupper is undefined for other negative values.
const Glyph* FindGlyph(char c)
{
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& glyph : kGlyphs)
        if (glyph.c == upper)
            return &glyph;
    return nullptr;
}

// Eight digits with alpha last, so 0x336699 with 0xff gives "336699FF". The mask keeps the colour
// to six digits, and the buffer holds exactly eight and the terminator.
std::string Hex(std::uint32_t rgb, std::uint32_t alpha)
{
    char text[9];
    std::snprintf(text, sizeof text, "%06X%02X", static_cast<unsigned>(rgb & 0xffffff), static_cast<unsigned>(alpha));
    return text;
}

// Scales each channel to three fifths, rounding down, so 0xFF becomes 0x99 and 0x80 becomes 0x4C.
// Working a channel at a time keeps one from carrying into the next.
std::uint32_t Darker(std::uint32_t rgb)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (((rgb >> shift) & 0xff) * 3 / 5) << shift;
    return out;
}

// The picture as texture text: the tile, its rim and the label, two texels
// a glyph dot for short labels so that they read at a glance.
std::string TextureText(std::uint32_t rgb, const std::string& label)
{
    // The statements build up in layers: the darker fill, then the tile inset by 2 texels so that
    // the fill shows as a rim, then the label's dots.
    std::ostringstream text;
    text << "size " << kSide << ' ' << kSide << '\n';
    text << "fill " << Hex(Darker(rgb), 0xff) << '\n';
    text << "rect 2 2 " << kSide - 2 << ' ' << kSide - 2 << ' ' << Hex(rgb, 0xff) << '\n';
    const int scale = label.size() <= 2 ? 2 : 1;
    // Five columns and a blank one. The gap after the last glyph is taken off the width so that
    // the label centres: "AB" at scale 2 is 2 * 12 - 2 = 22 wide and starts at 5, with its top at
    // (32 - 14) / 2 = 9.
    const int advance = 6 * scale;
    const int width = static_cast<int>(label.size()) * advance - scale;
    const int left = (kSide - width) / 2;
    const int top = (kSide - 7 * scale) / 2;
    for (std::size_t i = 0; i < label.size(); ++i)
    {
        const Glyph* glyph = FindGlyph(label[i]);
        const int x0 = left + static_cast<int>(i) * advance;
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 5; ++column)
                if (glyph->rows[static_cast<std::size_t>(row)] & (0x10 >> column))
                {
                    const int x = x0 + column * scale;
                    const int y = top + row * scale;
                    // Each lit dot is its own rectangle, given by its first corner and the corner
                    // just past it, one or two texels a side.
                    text << "rect " << x << ' ' << y << ' ' << x + scale << ' ' << y + scale << " FFFFFFFF\n";
                }
    }
    return text.str();
}

// The same pass as a font page's shader, with an alpha test added.
std::string ShaderText(const std::string& texture)
{
    return "shader\nsort 0\npass\ntexture " + texture + "\npassflags 0x48\nalphatest 0.25\n";
}

} // namespace

// An empty label is refused as well as a long one. The size is tested first, so the character
// check runs on at most four characters.
bool MakeIconPicture(std::uint32_t rgb, const std::string& label, TextureImage& out, std::string& error)
{
    if (label.empty() || label.size() > kMaxLabel)
    {
        error = "label \"" + label + "\" has " + std::to_string(label.size()) + " characters, 1 to " +
                std::to_string(kMaxLabel) + " fit";
        return false;
    }
    for (const char c : label)
        if (!FindGlyph(c))
        {
            error = "label \"" + label + "\" has a character other than a letter or digit";
            return false;
        }
    return CompileTextureText(TextureText(rgb, label), out, error);
}

std::string IconSheetTextureName(const std::string& name)
{
    return name + "_PICTURE";
}

// Entry i of shaders draws with entry i of textures. Both lists are emptied first, and after a
// failure they still hold the pictures of the lines before it.
bool CompileIconSheet(const std::string& text, std::vector<Resource>& shaders, std::vector<Resource>& textures,
                      std::string& error)
{
    shaders.clear();
    textures.clear();
    std::istringstream lines(text);
    std::string line;
    // Names are told apart as the resource ids fold them.
    std::set<std::uint32_t> seen;
    // Blank and comment lines are counted too, so the number in a message matches the text.
    for (int number = 1; std::getline(lines, line); ++number)
    {
        // A '#' anywhere on the line starts a comment, so a colour written as #FF0000 is cut away
        // with the label and the line fails as incomplete.
        if (const std::size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string name, colour, label, extra;
        if (!(words >> name))
            continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        // Reading a fourth word must fail; if it succeeds, the line has too many.
        if (!(words >> colour >> label) || (words >> extra))
        {
            error = where + "expected NAME RRGGBB LABEL";
            return false;
        }
        // With six hex digits assured, the stoul below can neither throw nor exceed 24 bits.
        if (colour.size() != 6 || colour.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        {
            error = where + "colour \"" + colour + "\" is not six hex digits";
            return false;
        }
        // The set holds ids, so two spellings that give the same id count as one name.
        if (!seen.insert(ResourceId(name)).second)
        {
            error = where + "picture " + name + " is named twice";
            return false;
        }
        const std::uint32_t rgb = static_cast<std::uint32_t>(std::stoul(colour, nullptr, 16));
        TextureImage image;
        if (!MakeIconPicture(rgb, label, image, error))
        {
            error = where + error;
            return false;
        }
        const std::string texture = IconSheetTextureName(name);
        Bytes shader;
        if (!CompileShaderText(ShaderText(texture), shader, error))
        {
            error = where + error;
            return false;
        }
        textures.push_back(
            Resource{ResourceId(texture), MakeDataHeader(EFormats::kTextures.maxVersion, EFormats::kTextures.magic,
                                                         MakeTexturePayload(image))});
        // The shader takes the picture's own name, so that is the name to ask for; the texture is
        // reached through the shader.
        shaders.push_back(Resource{ResourceId(name), std::move(shader)});
    }
    return true;
}

} // namespace tavsdisc
