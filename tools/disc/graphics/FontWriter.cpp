/*
 * Turns a font description into the engine's stored font data and the resources that draw it.
 * CompileFontText parses the description, finds the face and rasterises it into a FontDesc with a
 * matching list of page images. WriteFont and WriteFontOldForm carry that FontDesc through
 * BuildFontData and WriteStoredFontData, and differ only in what precedes the data.
 * MakeFontPageResources takes the same FontDesc and images and must be given them in the order
 * CompileFontText appended them. Font and resources meet only through the id of the shader name,
 * so both sides have to build that name alike.
 */
#include "tools/disc/graphics/FontWriter.h"

#include "engine/formats/graphics/ERFont.h"
#include "engine/resource/EResourceFormats.h"
#include "foundation/io/EMemoryStream.h"
#include "tools/disc/ByteWriter.h"
#include "tools/disc/DiscWriter.h"
#include "tools/disc/LineReader.h"
#include "tools/disc/graphics/ShaderWriter.h"
#include "tools/disc/graphics/TextureWriter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

namespace tavsdisc
{

namespace
{

// Face metrics and kerning are scaled to this many units an em, whatever the face's own grid is.
constexpr int kEm = 1000;
const char* const kFontFolder = "/usr/share/fonts";

// The font file of that plain name under the system's font folder.
bool FindFace(const std::string& file, std::string& path, std::string& error)
{
    // The name is later compared with the last component of each path, so one holding a separator
    // could not match.
    if (file.empty() || file.find('/') != std::string::npos || file.find('\\') != std::string::npos || file == "." ||
        file == "..")
    {
        error = "face \"" + file + "\" must be a plain file name";
        return false;
    }
    std::error_code code;
    // The error_code overloads keep a missing or unreadable folder from throwing: the loop ends
    // and the search reports the face as not found. The first match in directory order wins, and
    // that order is unspecified.
    for (auto it = std::filesystem::recursive_directory_iterator(kFontFolder, code);
         !code && it != std::filesystem::recursive_directory_iterator(); it.increment(code))
    {
        if (it->is_regular_file(code) && it->path().filename() == file)
        {
            path = it->path().string();
            return true;
        }
    }
    error = "face \"" + file + "\" is not under " + kFontFolder;
    return false;
}

// The statements of one description as parsed; sizes keep the order they were written in, which
// becomes the order of the sizes and pages in the font.
struct Source
{
    std::string face;
    std::vector<int> sizes;
    std::vector<std::uint32_t> chars;
    int page = 256;
};

// Statements may come in any order and may repeat: sizes and chars add up over their lines, while
// a later face or page replaces the earlier one.
bool ParseSource(const std::string& text, Source& source, std::string& error)
{
    LineReader lines(text, LineReader::Comments::kFromHash);
    auto fail = [&](const std::string& why) { return lines.Fail(error, why); };
    while (lines.Next())
    {
        std::istringstream& in = lines.Words();
        const std::string& word = lines.First();
        if (word == "face")
        {
            if (!(in >> source.face))
                return fail("face needs a file name");
        }
        else if (word == "sizes")
        {
            int size;
            while (in >> size)
            {
                if (size < 4 || size > 128)
                    return fail("sizes run from 4 to 128 pixels");
                source.sizes.push_back(size);
            }
        }
        else if (word == "chars")
        {
            std::string range;
            while (in >> range)
            {
                unsigned long first = 0;
                unsigned long last = 0;
                // Without a dash, substr(0, npos) is the whole word and the range is that single
                // code; "65-90" gives 26 codes. Codes are decimal numbers, not the characters
                // themselves.
                std::size_t dash = range.find('-');
                try
                {
                    first = std::stoul(range.substr(0, dash));
                    last = dash == std::string::npos ? first : std::stoul(range.substr(dash + 1));
                }
                catch (const std::exception&)
                {
                    return fail("bad character range \"" + range + "\"");
                }
                // The upper limit keeps each code within the 16 bits it has in a kerning pair key.
                if (first == 0 || last < first || last > 0xFFFF)
                    return fail("character ranges lie within 1 to 65535");
                for (unsigned long c = first; c <= last; ++c)
                    source.chars.push_back(static_cast<std::uint32_t>(c));
            }
        }
        else if (word == "page")
        {
            if (!(in >> source.page) || source.page < 16 || source.page > 2048)
                return fail("page runs from 16 to 2048 pixels");
        }
        else
            return fail("unknown statement \"" + word + "\"");
    }
    if (source.face.empty() || source.sizes.empty() || source.chars.empty())
    {
        error = "a font needs a face, sizes and chars";
        return false;
    }
    // Ranges may overlap, and a code left in twice would get two glyphs and repeated kerning
    // pairs: "65-70 68-72" lists 11 codes and leaves 8.
    std::sort(source.chars.begin(), source.chars.end());
    source.chars.erase(std::unique(source.chars.begin(), source.chars.end()), source.chars.end());
    return true;
}

// Rounds to the nearest unit, for negative values too: at 2048 units an em, 1900 becomes 928 and
// -45 becomes -22.
int EmUnits(long fontUnits, int unitsPerEm)
{
    return static_cast<int>(std::lround(static_cast<double>(fontUnits) * kEm / unitsPerEm));
}

} // namespace

// Each size, glyph and page is made with new, handed to its container and not freed here. A size
// receives its glyphs and pages before it is added to the data.
void BuildFontData(const FontDesc& desc, EFontData& data)
{
    data.Deallocate();
    for (const FontSizeDesc& sizeDesc : desc.sizes)
    {
        auto* size = new EFontSize;
        size->mNominalSize = sizeDesc.nominal;
        size->mCellHeight = sizeDesc.cellHeight;
        size->mMode = sizeDesc.mode;
        for (const FontGlyph& glyphDesc : sizeDesc.glyphs)
        {
            auto* glyph = new EFontCharacter;
            glyph->x0 = glyphDesc.x0;
            glyph->x1 = glyphDesc.x1;
            glyph->row = glyphDesc.row;
            glyph->page = glyphDesc.page;
            size->AddGlyph(glyphDesc.code, glyph);
        }
        for (const FontPageDesc& pageDesc : sizeDesc.pages)
        {
            auto* page = new EFontPage;
            page->shaderId = pageDesc.shaderId;
            page->width = pageDesc.width;
            page->height = pageDesc.height;
            size->AddPage(page);
        }
        data.AddSize(size);
    }
    // The description keeps the metrics in the stream's order.
    for (int i = 0; i < 6; ++i)
        data.mMetrics[EFontData::kStreamOrder[i]] = desc.metrics[static_cast<std::size_t>(i)];
    // Undoes FontPairKey: 0x00410056 splits into first character 65 and second character 86.
    for (const auto& [key, spacing] : desc.kerning)
        data.SetKerning(key >> 16, key & 0xFFFF, spacing);
}

Bytes WriteStoredFontData(EFontData& data)
{
    EMemoryWriteStream stream;
    // The stored object's type chain: the font data, then its base.
    for (const ETypeInfo* type = data.GetTypeInfo(); type; type = type->GetBase())
        stream << type->GetVersion();
    data.Write(stream);
    // After the write the stream's position is the number of bytes written, so it gives the size
    // of the copy.
    Bytes bytes(static_cast<std::size_t>(stream.GetPosition()));
    for (int i = 0; i < stream.GetPosition(); ++i)
        bytes[static_cast<std::size_t>(i)] = stream[i];
    return bytes;
}

// The engine objects exist only for this call; the bytes are the result.
Bytes WriteFontData(const FontDesc& desc)
{
    EFontData data;
    BuildFontData(desc, data);
    return WriteStoredFontData(data);
}

Bytes WriteFont(const FontDesc& desc)
{
    return MakeDataHeader(EFormats::kFonts.maxVersion, EFormats::kFonts.magic, WriteFontData(desc));
}

// The same stored data as WriteFont, but led by the caller's prefix text in place of the data
// header.
Bytes WriteFontOldForm(const FontDesc& desc, const std::string& prefix)
{
    ByteWriter w;
    w.Text(prefix);
    w.Raw(WriteFontData(desc));
    return w.bytes;
}

// A false result can leave sizes and pages from before the failure in the outputs, so callers must
// test it before using them.
bool CompileFontText(const std::string& text, const std::string& name, FontDesc& desc,
                     std::vector<FontPageImage>& pages, std::string& error)
{
    desc = FontDesc{};
    pages.clear();
    Source source;
    std::string path;
    // The description is checked before the disk is searched, and both come before FreeType
    // starts, so this return has nothing to release.
    if (!ParseSource(text, source, error) || !FindFace(source.face, path, error))
        return false;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
    {
        error = "FreeType cannot start";
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0 || !FT_IS_SCALABLE(face))
    {
        // Closing the library also releases a face that opened but was not scalable, so one call
        // covers both failures.
        FT_Done_FreeType(library);
        error = "cannot open the scalable face " + path;
        return false;
    }
    int units = face->units_per_EM;
    // These come from the unscaled face and hold for all sizes. The descender is normally negative
    // and keeps its sign.
    desc.metrics[0] = EmUnits(face->ascender, units);
    desc.metrics[1] = EmUnits(face->descender, units);
    desc.metrics[2] = kEm;
    desc.metrics[3] = 0;
    desc.metrics[4] = 0;
    FT_UInt space = FT_Get_Char_Index(face, ' ');
    // FT_LOAD_NO_SCALE gives the advance in font units, so no pixel size need be set yet. A face
    // without a space glyph gets a quarter of an em, 250.
    desc.metrics[5] = space != 0 && FT_Load_Glyph(face, space, FT_LOAD_NO_SCALE) == 0
                          ? EmUnits(face->glyph->advance.x, units)
                          : kEm / 4;

    // Tries each ordered pair, so the work grows with the square of the character count: 95
    // characters mean 9025 lookups. Glyph index 0 means the face lacks the character, and pairs
    // with no adjustment are not stored.
    if (FT_HAS_KERNING(face))
    {
        for (std::uint32_t a : source.chars)
        {
            FT_UInt ia = FT_Get_Char_Index(face, a);
            for (std::uint32_t b : source.chars)
            {
                FT_UInt ib = FT_Get_Char_Index(face, b);
                FT_Vector kern{};
                if (ia != 0 && ib != 0 && FT_Get_Kerning(face, ia, ib, FT_KERNING_UNSCALED, &kern) == 0 && kern.x != 0)
                    desc.kerning.emplace_back(FontPairKey(a, b), EmUnits(kern.x, units));
            }
        }
    }

    bool ok = true;
    for (int pixels : source.sizes)
    {
        // A width of 0 tells FreeType to use the height for both. Failures from here on leave the
        // loop by break, not return, so that the face and library are still closed below.
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0)
        {
            error = "the face has no size " + std::to_string(pixels);
            ok = false;
            break;
        }
        FontSizeDesc size;
        size.nominal = pixels;
        size.mode = 1;
        // FreeType's scaled metrics are in 64ths of a pixel. The ascent rounds up and the descent
        // rounds down, away from the baseline, so the cell does not cut them: 950 and -240 give 15
        // and -4, and a cell of 15 + 4 + 1 = 20 pixels.
        int ascent = static_cast<int>(std::ceil(static_cast<double>(face->size->metrics.ascender) / 64.0));
        int descent = static_cast<int>(std::floor(static_cast<double>(face->size->metrics.descender) / 64.0));
        size.cellHeight = ascent - descent + 1;
        int page = source.page;
        // Only whole rows count: a 256 pixel page with 20 pixel cells has 12 rows and leaves its
        // last 16 pixel rows unused.
        int rows = page / size.cellHeight;
        if (rows == 0)
        {
            error = "a page of " + std::to_string(page) + " pixels holds no row of size " + std::to_string(pixels);
            ok = false;
            break;
        }
        int x = 0;
        int row = 0;
        // Starts at -1 because newPage increments before use, which numbers the first page 0 for
        // each size.
        int pageIndex = -1;
        // Adds one image to the list shared by all sizes and one page to the current size. The two
        // must grow together, as MakeFontPageResources pairs them by counting. The shader id is
        // made from the same text as FontPageShaderName returns, so a change to one needs the
        // other.
        auto newPage = [&] {
            FontPageImage image;
            image.width = page;
            image.height = page;
            image.pixels.assign(static_cast<std::size_t>(page) * static_cast<std::size_t>(page), 0);
            pages.push_back(std::move(image));
            FontPageDesc pageDesc;
            pageDesc.shaderId = ResourceId(name + "_" + std::to_string(pixels) + "_" + std::to_string(++pageIndex));
            pageDesc.width = page;
            pageDesc.height = page;
            size.pages.push_back(pageDesc);
            x = 0;
            row = 0;
        };
        // Opening a page before the first glyph means pages.back() belongs to this size, and that
        // a size has a page even if no glyph is drawn.
        newPage();
        for (std::uint32_t c : source.chars)
        {
            FT_UInt index = FT_Get_Char_Index(face, c);
            // A character the face lacks or cannot render is left out of the font without an
            // error.
            if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0)
                continue;
            FT_GlyphSlot slot = face->glyph;
            // A pixel of margin each side: the glyph loop overlaps
            // neighbours by one pixel on either side.
            int width = static_cast<int>(std::lround(static_cast<double>(slot->advance.x) / 64.0)) + 2;
            // An advance of 590 is 9.2 pixels, rounded to 9 and widened to 11. A glyph wider than
            // the page would not fit on a fresh row either, so it is dropped.
            if (width > page)
                continue;
            // A glyph is not split across rows: with x at 250, a width of 11 passes 256 and moves
            // to the next row, or to a new page after the last one.
            if (x + width > page)
            {
                x = 0;
                if (++row >= rows)
                    newPage();
            }
            FontGlyph glyph;
            glyph.code = c;
            glyph.x0 = x;
            // The right edge is exclusive and equals the next glyph's x0 in the same row.
            glyph.x1 = x + width;
            glyph.row = static_cast<std::uint16_t>(row);
            glyph.page = static_cast<std::uint16_t>(pageIndex);
            size.glyphs.push_back(glyph);
            // Taken only after the newPage call above, since adding a page can move the images in
            // memory.
            FontPageImage& image = pages.back();
            const FT_Bitmap& bitmap = slot->bitmap;
            // The copy below expects one coverage byte a pixel with rows running downwards. A
            // glyph in another layout keeps its record and its cell, whose pixels stay zero.
            if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.pitch < 0)
            {
                x += width;
                continue;
            }
            // The 1 skips the left margin. Vertically the baseline lies ascent pixels below the
            // cell's top: for row 1, cell 20, ascent 15 and a bitmap top of 11, the bitmap starts
            // at 20 + 15 - 11 = 24.
            int originX = x + 1 + slot->bitmap_left;
            int originY = row * size.cellHeight + ascent - slot->bitmap_top;
            for (unsigned int by = 0; by < bitmap.rows; ++by)
            {
                for (unsigned int bx = 0; bx < bitmap.width; ++bx)
                {
                    int px = originX + static_cast<int>(bx);
                    int py = originY + static_cast<int>(by);
                    // Ink can reach outside the advance box, as in slanted letters. Clipping it to
                    // the cell protects the neighbouring glyphs and keeps the index inside the
                    // page.
                    if (px < x || px >= x + width || py < row * size.cellHeight || py >= (row + 1) * size.cellHeight)
                        continue;
                    // Source rows are stepped by pitch, which may be larger than the bitmap's
                    // width.
                    image.pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(page) +
                                 static_cast<std::size_t>(px)] =
                        bitmap.buffer[by * static_cast<unsigned int>(bitmap.pitch) + bx];
                }
            }
            x += width;
        }
        desc.sizes.push_back(std::move(size));
    }
    // The face belongs to the library, so it is closed first.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok;
}

// For "menu", size 16 and page 0 the name is "menu_16_0".
std::string FontPageShaderName(const std::string& name, int nominal, std::size_t page)
{
    return name + "_" + std::to_string(nominal) + "_" + std::to_string(page);
}

std::string FontPageTextureName(const std::string& shader)
{
    return shader + "_PAGE";
}

// Adds a texture and then its shader to out for each page, without emptying out first; entries
// added before a failure stay there.
bool MakeFontPageResources(const FontDesc& desc, const std::string& name, const std::vector<FontPageImage>& pages,
                           std::vector<FontPageResource>& out, std::string& error)
{
    // The pages come size by size, in the order the sizes list them.
    std::size_t next = 0;
    for (const FontSizeDesc& size : desc.sizes)
    {
        for (std::size_t p = 0; p < size.pages.size(); ++p, ++next)
        {
            // Fewer images than pages is an error; extra images are ignored.
            if (next >= pages.size())
            {
                error = "the font names more pages than it has images";
                return false;
            }
            const FontPageImage& page = pages[next];
            const std::string shader = FontPageShaderName(name, size.nominal, p);
            const std::string texture = FontPageTextureName(shader);
            TextureImage image;
            image.width = static_cast<std::uint16_t>(page.width);
            image.height = static_cast<std::uint16_t>(page.height);
            // 32-bit texels, red first: white, the coverage as alpha.
            image.format = 133;
            image.bitsPerPixel = 32;
            // The glyph loop reads a cell row from its last texel row at the
            // top of the screen to its first at the bottom: each row of
            // cells goes in upside down.
            Bytes texels(page.pixels.size() * 4, 0xFF);
            const auto width = static_cast<std::size_t>(page.width);
            const int cell = size.cellHeight;
            for (int y = 0; y < page.height; ++y)
            {
                // With a cell of 20, row 23 is the fourth of band 1 and goes to 20 + 19 - 3 = 36.
                // A partial band at the bottom of the page holds no glyphs and is copied unturned.
                const int band = cell > 0 ? y / cell : 0;
                const bool inBand = cell > 0 && (band + 1) * cell <= page.height;
                const int to = inBand ? band * cell + (cell - 1 - y % cell) : y;
                // Only the fourth byte of each texel is set; the other three keep the 0xFF fill,
                // which makes the white.
                for (std::size_t x = 0; x < width; ++x)
                    texels[(static_cast<std::size_t>(to) * width + x) * 4 + 3] =
                        page.pixels[static_cast<std::size_t>(y) * width + x];
            }
            image.levels.push_back(std::move(texels));
            out.push_back(
                {"textures", ResourceId(texture),
                 MakeDataHeader(EFormats::kTextures.maxVersion, EFormats::kTextures.magic, MakeTexturePayload(image))});
            Bytes file;
            // The shader refers to its texture by name, so this must be the string whose id the
            // texture was stored under.
            if (!CompileShaderText("shader\nsort 0\npass\ntexture " + texture + "\npassflags 0x48\n", file, error))
                return false;
            out.push_back({"shaders", ResourceId(shader), std::move(file)});
        }
    }
    return true;
}

} // namespace tavsdisc
