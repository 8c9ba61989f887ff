/*
 * Builds UI movie files: a manifest's lines become named archive entries, and the archive is
 * wrapped in a data header. CompileFlashManifest makes entries from inline text, copied files, PNG
 * textures or movie sources, which AssembleMovie turns into several entries at once. Entries keep
 * the order of the manifest. MakeFlashFile runs only after every line has succeeded, so a failing
 * manifest leaves the caller's file bytes untouched.
 */
#include "tools/disc/graphics/FlashWriter.h"

#include "engine/resource/EResourceFormats.h"
#include "tools/disc/LineReader.h"
#include "tools/disc/graphics/MovieAssembler.h"
#include "tools/disc/graphics/TextureWriter.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace tavsdisc
{

Bytes MakeGeometryFile(const Bytes& body)
{
    Bytes out;
    out.reserve(sizeof(EFormats::kFlashGeometrySignature) + body.size());
    // The signature is copied over its whole array, the same length sizeof reserves for.
    for (char c : EFormats::kFlashGeometrySignature)
        out.push_back(static_cast<std::uint8_t>(c));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

bool MakeFlashFile(const std::vector<BigEntry>& entries, Bytes& file, std::string& error, BigKind kind, int width)
{
    // The archive is built apart from the output, which is assigned only once that has worked.
    Bytes archive;
    if (!MakeBigArchive(entries, kind, archive, error, width))
        return false;
    file = MakeDataHeader(EFormats::kFlashes.maxVersion, EFormats::kFlashes.magic, archive);
    return true;
}

namespace
{

// A path inside the folder: relative, and never through "..".
bool InsideFolder(const std::string& path)
{
    std::filesystem::path p(path);
    // The root name is tested as well because a Windows path such as "C:art" has a drive and still
    // counts as relative.
    if (path.empty() || p.is_absolute() || p.has_root_name())
        return false;
    // Whole path parts are compared, so "a..b" passes, while "a/../b" is refused even though it
    // would end up inside the folder.
    for (const auto& part : p)
    {
        if (part == "..")
            return false;
    }
    return true;
}

std::string RestOfLine(std::istringstream& in)
{
    std::string rest;
    std::getline(in, rest);
    // Only the blanks before the text go; those inside it and at its end belong to the entry. A
    // line of nothing but blanks gives an empty body.
    std::size_t start = rest.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : rest.substr(start);
}

} // namespace

bool CompileFlashManifest(const std::string& text, const std::filesystem::path& folder, Bytes& file, std::string& error)
{
    LineReader lines(text, LineReader::Comments::kFirstWord);
    std::vector<BigEntry> entries;
    auto fail = [&](const std::string& why) { return lines.Fail(error, why); };
    while (lines.Next())
    {
        std::istringstream& in = lines.Words();
        const std::string& kind = lines.First();
        std::string name;
        if (!(in >> name))
            return fail(kind + " wants a name");
        BigEntry entry{name, {}};
        if (kind == "text" || kind == "geometry")
        {
            std::string rest = RestOfLine(in);
            Bytes body(rest.begin(), rest.end());
            entry.data = kind == "text" ? body : MakeGeometryFile(body);
        }
        else if (kind == "movie")
        {
            std::string path;
            // The path is read as one word, so it cannot contain spaces.
            if (!(in >> path) || !InsideFolder(path))
                return fail("movie wants a source inside " + folder.string());
            std::ifstream source(folder / path, std::ios::binary);
            if (!source)
                return fail("cannot read " + (folder / path).string());
            const std::string sourceText((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
            AssembledMovie movie;
            std::string why;
            if (!AssembleMovie(sourceText, movie, why))
                return fail(path + ": " + why);
            // One movie line gives two or three entries: "menu" becomes menu.vur, menu.const and,
            // if the movie has geometry, menu.geo. The continue then skips the shared push at the
            // end of the loop, which would add an empty "menu" entry.
            entries.push_back({name + ".vur", std::move(movie.image)});
            entries.push_back({name + ".const", std::move(movie.constants)});
            if (!movie.geometry.empty())
                entries.push_back({name + ".geo", std::move(movie.geometry)});
            continue;
        }
        else if (kind == "file" || kind == "texture")
        {
            std::string path;
            if (!(in >> path) || !InsideFolder(path))
                return fail(kind + " wants a path inside " + folder.string());
            if (kind == "file")
            {
                std::ifstream source(folder / path, std::ios::binary);
                if (!source)
                    return fail("cannot read " + (folder / path).string());
                entry.data.assign(std::istreambuf_iterator<char>(source), std::istreambuf_iterator<char>());
            }
            else
            {
                // Two numbers may follow the path; left out, they are 0.
                unsigned long a = 0;
                unsigned long b = 0;
                in >> a >> b;
                TextureImage image;
                // The reason lands in the caller's error first, and fail then reports it through
                // the line reader.
                if (!TextureFromPng(folder / path, false, image, error))
                    return fail(error);
                if (image.format != 132)
                    return fail(path + ": UI movie textures are palettised PNG images");
                entry.data = MakeTgq(image, static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b));
            }
        }
        else
            return fail("unknown entry kind \"" + kind + "\"");
        entries.push_back(std::move(entry));
    }
    // A manifest with no entries, such as an empty one, is an error and never reaches the archive
    // writer.
    if (entries.empty())
        return fail("a UI movie lists at least its image");
    return MakeFlashFile(entries, file, error);
}

} // namespace tavsdisc
