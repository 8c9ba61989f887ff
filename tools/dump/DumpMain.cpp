// tavs-dump: prints the disc's resource files readably: a global index, the
// resources of one folder's archive, or one resource data header.
#include "engine/EFolder.h"
#include "foundation/ByteOrder.h"
#include "tools/dump/ResourceDump.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<unsigned char>;

const char* const kUsage = "usage: tavs-dump index FILE\n"
                           "       tavs-dump archive DISC_DIR FOLDER\n"
                           "       tavs-dump header FILE [OFFSET]\n"
                           "       tavs-dump model|font|character FILE [OFFSET [LENGTH]]\n";

bool ReadWhole(const std::string& path, Bytes& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "tavs-dump: cannot open %s\n", path.c_str());
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::string MagicText(unsigned int magic)
{
    char text[5];
    for (int i = 0; i < 4; ++i)
    {
        auto c = static_cast<char>(magic >> (24 - 8 * i));
        text[i] = c >= 0x20 && c < 0x7F ? c : '.';
    }
    text[4] = 0;
    return text;
}

// Describes the data header at `at` of `size` bytes; answers false when
// there is none that fits.
bool DescribeHeader(const Bytes& bytes, std::size_t at, std::size_t size, std::string& text)
{
    char line[200];
    if (size < 20 || at + size > bytes.size())
    {
        text = "no data header (too short)";
        return false;
    }
    const unsigned char* p = bytes.data() + at;
    unsigned int version = ReadU32BE(p);
    unsigned int magic = ReadU32BE(p + 4);
    unsigned int third = ReadU32BE(p + 8);
    unsigned int extra = ReadU32BE(p + 12);
    if (static_cast<unsigned long long>(extra) + 20 > size)
    {
        std::snprintf(line, sizeof(line), "magic '%s' (%08x) version %u: extra length %u runs past the resource",
                      MagicText(magic).c_str(), magic, version, extra);
        text = line;
        return false;
    }
    unsigned int payload = ReadU32BE(p + 16 + extra);
    std::snprintf(line, sizeof(line), "magic '%s' (%08x) version %u third %08x extra %u payload %u%s",
                  MagicText(magic).c_str(), magic, version, third, extra, payload,
                  20ull + extra + payload > size ? " (runs past the resource)" : "");
    text = line;
    return true;
}

void PrintFolderIndex(const unsigned char* block, unsigned int size)
{
    bool header = ReadU32BE(block) == 0;
    unsigned int count = header ? ReadU32BE(block + 4) : ReadU32BE(block);
    unsigned int start = header ? 20 : 4;
    std::printf("  %s form, %u resources, %u bytes\n", header ? "header" : "plain", count, size);
    for (unsigned int i = 0; i < count; ++i)
    {
        const unsigned char* pair = block + start + 4 * count + 8 * i;
        std::printf("    %08x  at %10u  length %10u\n", ReadU32BE(block + start + 4 * i), ReadU32BE(pair),
                    ReadU32BE(pair + 4));
    }
}

bool LoadIndex(const std::string& path, Bytes& bytes)
{
    if (!ReadWhole(path, bytes))
        return false;
    char error[256];
    if (!EFolder::Validate(bytes.data(), bytes.size(), error, sizeof(error)))
    {
        std::fprintf(stderr, "tavs-dump: %s: %s\n", path.c_str(), error);
        return false;
    }
    return true;
}

int DumpIndex(const std::string& path)
{
    Bytes bytes;
    if (!LoadIndex(path, bytes))
        return 1;
    EFolder index(bytes.data());
    std::printf("%s: %u blocks, %u bytes used of %zu\n", path.c_str(), index.GetCount(), index.GetDataSize(),
                bytes.size());
    for (unsigned int i = 0; i + 1 < index.GetCount(); i += 2)
    {
        std::printf("folder \"%s\"\n", reinterpret_cast<const char*>(index[static_cast<int>(i)]));
        PrintFolderIndex(index[static_cast<int>(i + 1)],
                         index.GetBlockOffset(static_cast<int>(i + 2)) - index.GetBlockOffset(static_cast<int>(i + 1)));
    }
    return 0;
}

std::string ArchivePathOf(const std::string& folder)
{
    std::string path = "DATA/" + folder.substr(0, 8) + ".ARC";
    for (char& c : path)
    {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return path;
}

int DumpArchive(const std::string& disc, const std::string& folder)
{
    const unsigned char* block = nullptr;
    Bytes indexes[2];
    const char* names[2] = {"DATA/INDEX.IND", "DATA/INDEX1.IND"};
    for (int k = 0; k < 2 && !block; ++k)
    {
        std::string path = disc + "/" + names[k];
        if (k == 1 && !std::ifstream(path))
            break;
        if (!LoadIndex(path, indexes[k]))
            return 1;
        block = EFolder(indexes[k].data()).FindFolderIndex(folder.c_str());
    }
    if (!block)
    {
        std::fprintf(stderr, "tavs-dump: no index lists the folder \"%s\"\n", folder.c_str());
        return 1;
    }
    std::string archivePath = disc + "/" + ArchivePathOf(folder);
    Bytes archive;
    if (!ReadWhole(archivePath, archive))
        return 1;
    bool header = ReadU32BE(block) == 0;
    unsigned int count = header ? ReadU32BE(block + 4) : ReadU32BE(block);
    unsigned int start = header ? 20 : 4;
    std::printf("%s: folder \"%s\", %u resources, %zu bytes\n", archivePath.c_str(), folder.c_str(), count,
                archive.size());
    int bad = 0;
    for (unsigned int i = 0; i < count; ++i)
    {
        unsigned int id = ReadU32BE(block + start + 4 * i);
        const unsigned char* pair = block + start + 4 * count + 8 * i;
        unsigned int position = ReadU32BE(pair);
        unsigned int length = ReadU32BE(pair + 4);
        std::string text;
        if (static_cast<unsigned long long>(position) + length > archive.size())
        {
            text = "past the end of the archive";
            ++bad;
        }
        else
            DescribeHeader(archive, position, length, text);
        std::printf("  %08x  at %10u  length %10u  %s\n", id, position, length, text.c_str());
    }
    return bad ? 1 : 0;
}

int DumpHeader(const std::string& path, const char* offsetText)
{
    Bytes bytes;
    if (!ReadWhole(path, bytes))
        return 1;
    std::size_t offset = offsetText ? std::strtoul(offsetText, nullptr, 0) : 0;
    if (offset > bytes.size())
    {
        std::fprintf(stderr, "tavs-dump: offset %zu is past the end of %s (%zu bytes)\n", offset, path.c_str(),
                     bytes.size());
        return 1;
    }
    std::string text;
    bool ok = DescribeHeader(bytes, offset, bytes.size() - offset, text);
    std::printf("%s at %zu: %s\n", path.c_str(), offset, text.c_str());
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "index") == 0)
        return DumpIndex(argv[2]);
    if (argc >= 4 && std::strcmp(argv[1], "archive") == 0)
        return DumpArchive(argv[2], argv[3]);
    if (argc >= 3 && std::strcmp(argv[1], "header") == 0)
        return DumpHeader(argv[2], argc >= 4 ? argv[3] : nullptr);
    using ResourceDumper = int (*)(const std::string&, std::size_t, std::size_t);
    const struct
    {
        const char* kind;
        ResourceDumper dump;
    } kResourceDumpers[] = {{"model", DumpModel}, {"font", DumpFont}, {"character", DumpCharacter}};
    for (const auto& dumper : kResourceDumpers)
    {
        if (argc >= 3 && std::strcmp(argv[1], dumper.kind) == 0)
            return dumper.dump(argv[2], argc >= 4 ? std::strtoul(argv[3], nullptr, 0) : 0,
                               argc >= 5 ? std::strtoul(argv[4], nullptr, 0) : 0);
    }
    std::fputs(kUsage, argc > 1 && std::strcmp(argv[1], "--help") == 0 ? stdout : stderr);
    return argc > 1 && std::strcmp(argv[1], "--help") == 0 ? 0 : 2;
}
