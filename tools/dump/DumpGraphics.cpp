/*
 * Reads texture, shader, UI movie and packed archive data out of a file and prints what the
 * engine's own readers make of it. An entry point loads the whole file into memory, places a
 * reader at the given offset, lets the resource load from the bytes that remain and prints the
 * verdict before the details. The resource is released before the memory file, and the file's
 * reason text is printed before either goes. DumpVur and DumpGeo share one holder that does this
 * release in its destructor, while DumpBig walks the directory in the raw bytes without any
 * resource object. A refusal is told on standard error and gives exit code 1.
 */
#include "tools/dump/DumpGraphics.h"

#include "engine/formats/data/ERFlash.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/formats/graphics/ERTexture.h"
#include "engine/formats/graphics/EShader.h"
#include "engine/formats/graphics/EShaderFormat.h"
#include "engine/formats/graphics/ETexture.h"
#include "foundation/io/BigDirectory.h"
#include "foundation/io/ByteOrder.h"
#include "foundation/io/EFile.h"
#include "foundation/io/EMemoryFile.h"
#include "tools/common/CommandLine.h"
#include "tools/dump/ResourceDump.h"
#include "tools/dump/data/VurDump.h"
#include "ui/core/host/VurGeoLayout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{

using Bytes = std::vector<unsigned char>;

// Reads the file whole and prints the reason itself when it fails, so callers only have to return.
bool ReadAll(const std::string& path, Bytes& bytes)
{
    std::string error;
    if (!tavscli::ReadFile(path, bytes, error))
    {
        std::fprintf(stderr, "tavs-dump: %s\n", error.c_str());
        return false;
    }
    // Positions and lengths below are 32-bit. With this cap the cast of an offset in Open and the
    // byte counts taken by the readers lose nothing.
    if (bytes.size() > 0xFFFFFFFFu)
    {
        std::fprintf(stderr, "tavs-dump: %s is larger than 4 GiB\n", path.c_str());
        return false;
    }
    return true;
}

// On success the caller owns `file` and must call Destroy on it. On failure the pointer is left as
// it was and the reason has been printed, so there is nothing to give back.
bool Open(const std::string& path, unsigned long offset, EOwnedMemoryFile*& file)
{
    Bytes bytes;
    if (!ReadAll(path, bytes))
        return false;
    // An offset equal to the size passes and leaves zero bytes to read. With a 100-byte file, 100
    // is accepted and 101 is refused.
    if (offset > bytes.size())
    {
        std::fprintf(stderr, "tavs-dump: offset %lu is past the end of %s (%zu bytes)\n", offset, path.c_str(),
                     bytes.size());
        return false;
    }
    // The bytes move into the memory file, so the local vector must not be used after this line.
    // That is why the offset is checked first.
    file = new EOwnedMemoryFile(std::move(bytes));
    file->Seek(static_cast<unsigned int>(offset), EFile::eSeekStart);
    return true;
}

// Taking an unsigned char keeps bytes from 0x80 up out of the range test as negative numbers, so
// they come out as a dot like the control bytes do.
char Printable(unsigned char c)
{
    return c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '.';
}

// The size handed to LoadSized. It relies on the position not being past the end, which Open's
// offset check ensures: a 100-byte file opened at 40 leaves 60. A position past the end would wrap
// to a huge unsigned count.
unsigned int Remaining(EFile& file)
{
    return file.GetLength() - file.Tell();
}

// `fileForm` is true for a texture read straight from a file and false for one taken out of a UI
// movie's archive, where the line about stored levels is left out.
void DescribeTexture(const ETexture& texture, const char* indent, bool fileForm)
{
    const ETextureDef& def = texture.GetDef();
    std::printf("%s%ux%u format %u, %u bits a pixel, %d level%s, flags %08x, ", indent, def.width, def.height,
                def.format, def.bitsPerPixel, texture.GetLevelCount(), texture.GetLevelCount() == 1 ? "" : "s",
                def.flags);
    // This finishes the line begun above: both branches end with the line break that the first
    // print leaves out.
    if (def.paletteFlag)
        std::printf("palette of %u entries at %u bits\n", def.paletteSize, def.bitsPerPaletteEntry);
    else
        std::printf("no palette\n");
    if (fileForm)
        std::printf("%s  levels stored %s\n", indent,
                    ERTexture::IsRawLevel(def.bitsPerPixel, def.format) ? "raw" : "run-length coded");
}

} // namespace

// The verdict goes to standard output with the reason, and a refusal is repeated on standard error
// so that it is still seen when the output is redirected.
int DumpTexture(const std::string& path, unsigned long offset)
{
    EOwnedMemoryFile* file = nullptr;
    if (!Open(path, offset, file))
        return 1;
    auto* texture = new ERTexture;
    bool ok = texture->LoadSized(*file, Remaining(*file));
    std::printf("%s at %lu: texture, %s%s%s\n", path.c_str(), offset, ok ? "reads" : "does not read", ok ? "" : ": ",
                ok ? "" : file->GetReason().GetText());
    if (!ok)
        std::fprintf(stderr, "tavs-dump: %s at %lu: the texture does not read: %s\n", path.c_str(), offset,
                     file->GetReason().GetText());
    // The inner texture is only asked for after a successful load, since a refused one may have
    // nothing to describe.
    if (ok)
        DescribeTexture(*texture->GetTexture(), "  ", true);
    // The resource goes before the file it was read from, and both go after the last use of the
    // file's reason text.
    texture->SafeDelete();
    file->Destroy();
    return ok ? 0 : 1;
}

int DumpShader(const std::string& path, unsigned long offset)
{
    EOwnedMemoryFile* file = nullptr;
    if (!Open(path, offset, file))
        return 1;
    // The header is checked before the shader object is made, so this early exit has only the file
    // to give back.
    if (!HasHeaderOf(*file, EShaderFormat::kFormat, path, offset, "a shader"))
    {
        file->Destroy();
        return 1;
    }
    auto* shader = new ERShader;
    bool ok = shader->LoadSized(*file, Remaining(*file));
    std::printf("%s at %lu: shader, %s%s%s\n", path.c_str(), offset, ok ? "reads" : "does not read", ok ? "" : ": ",
                ok ? "" : file->GetReason().GetText());
    if (!ok)
        std::fprintf(stderr, "tavs-dump: %s at %lu: the shader does not read: %s\n", path.c_str(), offset,
                     file->GetReason().GetText());
    // A multi-shader holds a list of states that point to other shaders by id, and is described by
    // that list. A plain shader is described by its passes instead.
    if (ok && shader->IsMultiShader())
    {
        const MultiShaderInfo& info = shader->GetMultiShaderInfo();
        static const char* const kModes[] = {"weather", "time of day", "explicit"};
        // The mode comes from the file, so it is tested against the three names before it indexes
        // them. Mode 1 prints "time of day", mode 3 or -1 prints "unknown".
        std::printf("  multi-shader, mode %s, blend %.3g s, %u states\n",
                    info.mode >= 0 && info.mode < 3 ? kModes[info.mode] : "unknown",
                    static_cast<double>(info.blendTime), info.stateCount);
        for (int i = 0; i < info.stateCount; ++i)
            std::printf("    state %3u  shader %08x\n", info.stateValues[i], info.stateShaderIds[i]);
    }
    else if (ok && shader->GetShader())
    {
        const EShaderDef& def = shader->GetShader()->GetDef();
        std::printf("  %u pass%s, sort %d, flags %08x, word %u, colours (%g %g %g %g) (%g %g %g %g)\n", def.passCount,
                    def.passCount == 1 ? "" : "es", def.sortOffset, def.flags, def.word2,
                    static_cast<double>(def.material.colour0[0]), static_cast<double>(def.material.colour0[1]),
                    static_cast<double>(def.material.colour0[2]), static_cast<double>(def.material.colour0[3]),
                    static_cast<double>(def.material.colour1[0]), static_cast<double>(def.material.colour1[1]),
                    static_cast<double>(def.material.colour1[2]), static_cast<double>(def.material.colour1[3]));
        for (int i = 0; i < def.passCount; ++i)
        {
            const EShaderRenderPassDef& pass = def.passes[static_cast<std::size_t>(i)];
            std::printf("    pass %d: texture %08x, flags %04x, blend %u, alpha %u, alpha test %g, texcoord %u, "
                        "scroll (%g %g)\n",
                        i, shader->GetTextureId(i), pass.passFlags, pass.blendMode, pass.alphaLevel,
                        static_cast<double>(pass.alphaThreshold), pass.texCoordMode,
                        static_cast<double>(pass.scroll[0]), static_cast<double>(pass.scroll[1]));
        }
        // The texture count belongs to the shader as a whole, while the timing of the sequence is
        // read from the first pass.
        if (shader->GetMultiTextureCount())
        {
            const EShaderRenderPassDef& first = def.passes[0];
            std::printf("    sequence of %u textures, %u frames an image, %u steps\n", shader->GetMultiTextureCount(),
                        first.framesPerImage, first.sequenceLength);
        }
    }
    shader->SafeDelete();
    file->Destroy();
    return ok ? 0 : 1;
}

int DumpFlash(const std::string& path, unsigned long offset)
{
    EOwnedMemoryFile* file = nullptr;
    if (!Open(path, offset, file))
        return 1;
    auto* flash = new ERFlash;
    bool ok = flash->LoadSized(*file, Remaining(*file));
    std::printf("%s at %lu: UI movie, %s%s%s\n", path.c_str(), offset, ok ? "reads" : "does not read", ok ? "" : ": ",
                ok ? "" : file->GetReason().GetText());
    if (!ok)
        std::fprintf(stderr, "tavs-dump: %s at %lu: the UI movie does not read: %s\n", path.c_str(), offset,
                     file->GetReason().GetText());
    // Tested apart from `ok`, so a directory the reader still holds is listed even after a failed
    // load. The exit code follows `ok` alone.
    if (const FlashBigFile* big = flash->PeekFlashBigData())
    {
        int version = 0;
        unsigned value = 0;
        // Asked before the line is printed because its answer decides whether the trailer's two
        // values are added to that line.
        bool trailer = BIG_debuginfo(big->GetHeader(), big->GetHeaderSize(), &version, &value) != 0;
        std::printf("  directory kind %d, %d entries, header %u bytes",
                    BIG_typeofheader(big->GetHeader(), big->GetHeaderSize()), big->GetCount(), big->GetHeaderSize());
        if (trailer)
            std::printf(", trailer version %03d value %08x", version, value);
        std::printf("\n");
        for (int i = 0; i < big->GetCount(); ++i)
        {
            // An entry may come without a name. It prints as "?" and the lookups by name below for
            // geometry and data are skipped for it.
            const char* name = big->GetEntryName(i);
            std::printf("    %-24s %8u bytes", name ? name : "?", big->GetEntrySize(i));
            int a = 0;
            int b = 0;
            if (big->IsTexture(i))
            {
                // The texture comes with a reference that has to be dropped again once it is
                // described. A null result means that the entry is marked as a texture but holds
                // none.
                if (ERTexture* texture = big->GetTexture(name, a, b))
                {
                    std::printf("  texture, values %d %d\n", a, b);
                    DescribeTexture(*texture->GetTexture(), "      ", false);
                    // Gives back the reference taken by GetTexture above. Without it the texture
                    // would outlive the movie's release below.
                    texture->DelRef();
                }
                else
                    std::printf("  texture, empty\n");
            }
            else if (name && big->GetGeometry(name))
                std::printf("  geometry\n");
            else
                std::printf("%s\n", name && big->GetDataSection(name) ? "" : "  empty");
        }
    }
    flash->SafeDelete();
    file->Destroy();
    return ok ? 0 : 1;
}

// A UI movie archive read at an offset, and the movie asked of it: the one
// named, else the archive's own without ".vur". Gives the archive and the
// file back as it goes.
struct MovieArchive
{
    // Declaring the deleted copy constructor takes away the implicit default one, so it is asked
    // for here.
    MovieArchive() = default;
    // The struct owns two raw pointers. A copy would release both a second time in its destructor.
    MovieArchive(const MovieArchive&) = delete;
    MovieArchive& operator=(const MovieArchive&) = delete;
    // Either pointer can still be null when opening failed, so each is tested. The movie goes
    // before its file, in the same order as in the functions above.
    ~MovieArchive()
    {
        if (flash)
            flash->SafeDelete();
        if (file)
            file->Destroy();
    }

    EOwnedMemoryFile* file = nullptr;
    ERFlash* flash = nullptr;
    // Null, and said why, when the archive does not read.
    const FlashBigFile* big = nullptr;
    // The movie's name without an extension. Callers add ".vur", ".const" or ".geo" to it to find
    // the entries.
    std::string name;
};

// False when the file does not open.
bool OpenMovie(const std::string& path, const std::string& wanted, unsigned long offset, MovieArchive& movie)
{
    // The only failure reported as false. An archive that opens but does not read still answers
    // true with `big` null, so callers must test `big` before using it.
    if (!Open(path, offset, movie.file))
        return false;
    movie.flash = new ERFlash;
    // The archive is taken only after a successful load; otherwise `big` stays null and the reason
    // below is printed.
    movie.big = movie.flash->LoadSized(*movie.file, Remaining(*movie.file)) ? movie.flash->PeekFlashBigData() : nullptr;
    movie.name = wanted;
    if (!movie.big)
        std::fprintf(stderr, "tavs-dump: %s at %lu: the UI movie does not read: %s\n", path.c_str(), offset,
                     movie.file->GetReason().GetText());
    else if (movie.name.empty() && movie.big->GetFlashName())
    {
        movie.name = movie.big->GetFlashName();
        // "main.vur" has 8 characters, so the last 4 are compared and the name becomes "main". The
        // size test keeps a name that is only ".vur" from becoming empty.
        if (movie.name.size() > 4 && movie.name.compare(movie.name.size() - 4, 4, ".vur") == 0)
            movie.name.resize(movie.name.size() - 4);
    }
    return true;
}

int DumpVur(const std::string& path, const std::string& wanted, unsigned long offset)
{
    MovieArchive movie;
    if (!OpenMovie(path, wanted, offset, movie))
        return 1;
    const FlashBigFile* big = movie.big;
    const std::string& name = movie.name;
    // Starts as a failure and becomes 0 only when both entries are there and the description
    // accepts them.
    int code = 1;
    if (big)
    {
        unsigned int imageSize = 0;
        unsigned int constSize = 0;
        // Both entries are needed together: the streams in the first are described with the
        // constants in the second. Their sizes come back through the last argument.
        const unsigned char* image = big->GetDataSection((name + ".vur").c_str(), &imageSize);
        const unsigned char* constants = big->GetDataSection((name + ".const").c_str(), &constSize);
        if (!image || !constants)
            std::fprintf(stderr, "tavs-dump: %s: the archive holds no %s.vur and %s.const\n", path.c_str(),
                         name.c_str(), name.c_str());
        else
        {
            std::string out;
            std::string error;
            const bool ok =
                vurdump::DescribeMovie(std::vector<std::uint8_t>(image, image + imageSize),
                                       std::vector<std::uint8_t>(constants, constants + constSize), out, error);
            std::printf("%s: UI movie %s, %s%s%s\n", path.c_str(), name.c_str(), ok ? "reads" : "refused",
                        ok ? "" : ": ", ok ? "" : error.c_str());
            // Printed whatever the verdict, so a refused movie still shows what was described up
            // to that point.
            std::fputs(out.c_str(), stdout);
            if (!ok)
                std::fprintf(stderr, "tavs-dump: %s: movie %s refused: %s\n", path.c_str(), name.c_str(),
                             error.c_str());
            code = ok ? 0 : 1;
        }
    }
    return code;
}

// Shared by DumpGeo and by the dump of a geometry entry on its own, so the two print the same
// text.
void PrintGeometry(const vurgeo::Geometry& geometry)
{
    std::printf("geometry: %zu characters, %zu textures\n", geometry.characters.size(), geometry.textures.size());
    for (const vurgeo::Character& character : geometry.characters)
    {
        std::printf("character %u: %zu units\n", character.id, character.units.size());
        for (const vurgeo::Unit& unit : character.units)
        {
            // Only textured units carry a texture character and coordinates worth printing. A type
            // that is neither solid nor textured is listed as not drawn.
            const bool textured = vurgeo::IsTextured(unit.type);
            std::printf("  %s (type %u) colour %08X, %d triangles",
                        unit.type == vurgeo::kUnitSolid ? "solid"
                        : textured                      ? "textured"
                                                        : "not drawn",
                        unit.type, unit.colour, unit.TriangleCount());
            if (textured)
                std::printf(", texture character %u, uv %g %g %g %g", unit.textureCharacter,
                            static_cast<double>(unit.uv[0]), static_cast<double>(unit.uv[1]),
                            static_cast<double>(unit.uv[2]), static_cast<double>(unit.uv[3]));
            std::printf("\n");
        }
    }
    for (const vurgeo::Texture& texture : geometry.textures)
        std::printf("texture of character %u: %03u.tgq, cache %d\n", texture.character, texture.index, texture.cached);
}

int DumpGeo(const std::string& path, const std::string& wanted, unsigned long offset)
{
    MovieArchive movie;
    if (!OpenMovie(path, wanted, offset, movie))
        return 1;
    const FlashBigFile* big = movie.big;
    int code = 1;
    const std::string entry = movie.name + ".geo";
    unsigned int size = 0;
    // A null archive gives null here as well. Its reason was already printed by OpenMovie, so the
    // message below is kept for an archive that reads but lacks the entry.
    const unsigned char* bytes = big ? big->GetGeometry(entry.c_str()) : nullptr;
    if (big && !bytes)
        std::fprintf(stderr, "tavs-dump: %s: the archive holds no geometry %s\n", path.c_str(), entry.c_str());
    if (bytes)
    {
        // GetGeometry gives the bytes but no size, so the same entry is asked for again as a data
        // section just to learn its length.
        big->GetDataSection(entry.c_str(), &size);
        vurgeo::Geometry geometry;
        std::string error;
        if (!vurgeo::Read(bytes, size, geometry, error))
        {
            std::printf("%s: geometry %s, %u bytes, refused: %s\n", path.c_str(), entry.c_str(), size, error.c_str());
            std::fprintf(stderr, "tavs-dump: %s: geometry %s refused: %s\n", path.c_str(), entry.c_str(),
                         error.c_str());
        }
        else
        {
            std::printf("%s: geometry %s, %u bytes\n", path.c_str(), entry.c_str(), size);
            PrintGeometry(geometry);
            // The only place that turns the code to success: a missing archive, a missing entry
            // and a refused one all keep the 1.
            code = 0;
        }
    }
    return code;
}

int DumpBig(const std::string& path, unsigned long offset)
{
    Bytes bytes;
    if (!ReadAll(path, bytes))
        return 1;
    if (offset > bytes.size())
    {
        std::fprintf(stderr, "tavs-dump: offset %lu is past the end of %s (%zu bytes)\n", offset, path.c_str(),
                     bytes.size());
        return 1;
    }
    // From here on all positions count from `offset`, not from the start of the file, and
    // `available` is the limit for them.
    const unsigned char* header = bytes.data() + offset;
    unsigned long available = bytes.size() - offset;
    int kind = BIG_typeofheader(header, available);
    unsigned int size = BIG_sizeofheader(header, available);
    int count = BIG_count(header, available);
    if (kind == 0)
    {
        // The other message shows the first four bytes, so fewer than four must be handled apart
        // to keep from reading past the end.
        if (available < 4)
            std::fprintf(stderr, "tavs-dump: %s at %lu: %lu bytes hold no archive directory\n", path.c_str(), offset,
                         available);
        else
            std::fprintf(stderr,
                         "tavs-dump: %s at %lu: no packed archive directory (it begins '%c%c%c%c', bytes %02x %02x "
                         "%02x %02x)\n",
                         path.c_str(), offset, Printable(header[0]), Printable(header[1]), Printable(header[2]),
                         Printable(header[3]), header[0], header[1], header[2], header[3]);
        return 1;
    }
    // A header size larger than the bytes at hand is only noted here. The entry loop below decides
    // what fails.
    std::printf("%s at %lu: packed archive directory kind %d, %d entries, header %u bytes%s\n", path.c_str(), offset,
                kind, count, size, size > available ? " (runs past the file)" : "");
    int version = 0;
    unsigned value = 0;
    if (BIG_debuginfo(header, available, &version, &value))
        std::printf("  trailer version %03d value %08x\n", version, value);
    int bad = 0;
    for (int i = 0; i < count; ++i)
    {
        // The entry is asked for by number, with no name. A fresh copy is passed because the call
        // takes a pointer to it and the loop's own counter must not change.
        int index = i;
        int at = 0;
        int length = 0;
        const char* name = BIG_locateentry(header, available, nullptr, &index, &at, &length);
        // An entry that cannot be located ends the walk, since those after it are found through
        // the same directory. It counts as one bad entry.
        if (!name)
        {
            std::printf("  entry %d: not in the directory\n", i);
            ++bad;
            break;
        }
        // Both numbers are signed ints in the interface, so they are made unsigned first and added
        // in 64 bits. A position of 0xFFFFFFF0 and a length of 0x20 then give 0x100000010, which
        // is refused, instead of wrapping to 0x10.
        bool outside =
            static_cast<unsigned long long>(static_cast<unsigned int>(at)) + static_cast<unsigned int>(length) >
            available;
        bad += outside ? 1 : 0;
        std::printf("  %-24s at %10u  length %10u%s\n", name, static_cast<unsigned int>(at),
                    static_cast<unsigned int>(length), outside ? "  (past the end of the file)" : "");
    }
    if (bad)
        std::fprintf(stderr, "tavs-dump: %s at %lu: %d entries of the archive's directory are refused (see above)\n",
                     path.c_str(), offset, bad);
    // One refused entry is enough to fail the whole directory, although all entries that could be
    // located have been printed.
    return bad ? 1 : 0;
}
