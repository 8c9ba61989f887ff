// Writes valid inputs for every fuzz target, made by the program's own
// writers, into <folder>/<target>/.
#include "foundation/EBoundTreeNode.h"
#include "foundation/EMemoryStream.h"
#include "foundation/LZSSCompressor.h"
#include "simulation/base/BString.h"
#include "simulation/base/MemoryCardCache.h"
#include "simulation/base/NghLayout.h"
#include "simulation/base/NghResFile.h"
#include "simulation/base/ReconBuffer.h"
#include "simulation/base/ThumbnailCompresser.h"
#include "simulation/base/c2DArray.h"
#include "tools/disc/DiscWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<unsigned char>;

bool Save(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes)
{
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

void PutBE(Bytes& out, unsigned long long value, int width)
{
    for (int i = width - 1; i >= 0; --i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

Bytes Packed(const Bytes& input)
{
    Bytes out(input.size() * 9 / 8 + 16);
    int n = LZSSCompressor::Encode(input.data(), static_cast<int>(input.size()), out.data(),
                                   static_cast<int>(out.size()));
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
}

Bytes BigDirectory(char fourth, int width)
{
    Bytes body;
    const char* names[] = {"shell.vur", "shell.const", "menu.vur"};
    for (int i = 0; i < 3; ++i)
    {
        PutBE(body, 0x100u * static_cast<unsigned>(i + 1), width);
        PutBE(body, 40u + static_cast<unsigned>(i), width < 5 ? width : 4);
        for (const char* c = names[i]; *c; ++c)
            body.push_back(static_cast<unsigned char>(*c));
        body.push_back(0);
    }
    for (char c : std::string("L042"))
        body.push_back(static_cast<unsigned char>(c));
    PutBE(body, 0xDEADBEEF, 4);
    Bytes out = {'B', 'I', 'G', static_cast<unsigned char>(fourth), 0, 0, 0, 0};
    PutBE(out, 3, 4);
    PutBE(out, 16 + body.size(), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes DataHeader(unsigned version, unsigned extra)
{
    Bytes out;
    PutBE(out, version, 4);
    for (char c : std::string("TEST"))
        out.push_back(static_cast<unsigned char>(c));
    PutBE(out, 0, 4);
    PutBE(out, extra, 4);
    for (unsigned i = 0; i < extra; ++i)
        out.push_back(static_cast<unsigned char>(i));
    PutBE(out, 8, 4);
    PutBE(out, 0x0102030405060708ull, 8);
    return out;
}

Bytes BoundTree()
{
    EBoundTreeNode root, left, right;
    root.m_bound = EBound3({-1, -2, -3}, {4, 5, 6});
    left.m_pParent = &root;
    right.m_pParent = &root;
    root.m_pChildren[0] = &left;
    root.m_pChildren[1] = &right;
    EMemoryWriteStream out;
    out << &root;
    Bytes bytes;
    for (int i = 0; i < out.GetPosition(); ++i)
        bytes.push_back(out[i]);
    return bytes;
}

Bytes SaveRecord(bool compressed)
{
    auto stream = [&](ReconBuffer& buffer) {
        int version = 226;
        buffer.ReconInt(&version);
        short small[3] = {1, -2, 300};
        buffer.Recon16(small, 3);
        BString text("Bella");
        buffer.ReconString(text);
        buffer.ReconMark();
        const unsigned short name[] = {'M', 'o', 'r', 't', 'i', 'm', 'e', 'r', 0};
        BString2 wide(name);
        buffer.ReconString(wide);
        int packed = 1234;
        buffer.ReconCmprInt(&packed, &scheme16);
        int bits = 19;
        buffer.ReconBits(5, &bits);
        bool flag = true;
        buffer.ReconBool(&flag);
        buffer.ReadToNextMark();
        unsigned char bytes[7] = {1, 2, 3, 4, 5, 6, 7};
        buffer.Recon8(bytes, 7);
    };
    ReconBuffer counter(nullptr, 0, ReconBuffer::kCount);
    if (compressed)
        counter.EnableCompression();
    stream(counter);
    Bytes out(static_cast<std::size_t>(counter.GetPosition()) + 8);
    ReconBuffer writer(out.data(), static_cast<int>(out.size()), ReconBuffer::kWrite);
    if (compressed)
        writer.EnableCompression();
    stream(writer);
    out.resize(static_cast<std::size_t>(writer.GetPosition()));
    return out;
}

} // namespace

// A global index of two folders, one in each folder-index form.
Bytes GlobalIndex()
{
    std::vector<std::pair<std::string, Bytes>> folders;
    for (bool headerForm : {false, true})
    {
        tavsdisc::Folder folder{headerForm ? "datasets" : "binaries", {}, headerForm};
        for (unsigned int id : {0x10u, 0x2000u, 0x7FFFFFFFu, 0xFFFFFFF0u})
            folder.resources.push_back(tavsdisc::Resource{id + (headerForm ? 1u : 0u), Bytes(8 + id % 5)});
        tavsdisc::BuiltFolder built;
        std::string error;
        tavsdisc::BuildFolder(folder, built, error);
        folders.emplace_back(folder.name, built.indexBlock);
    }
    Bytes index;
    std::string error;
    tavsdisc::BuildIndexFile(folders, index, error);
    return index;
}

// A packed section of three records in either byte order.
Bytes NghSection(bool bigEndian)
{
    NghSectionBuilder builder;
    builder.Add(NghFourCC('T', 'A', 'T', 'T'), 1, "town attributes", 15);
    builder.Add(NghFourCC('T', 'A', 'V', 'I'), 1, "tavs of the house", 17);
    builder.Add(NghFourCC('H', 'O', 'U', 'S'), 1, "house record", 12);
    Bytes unpacked(28 + builder.UnpackedSize());
    builder.Build(0, 17, unpacked.data(), bigEndian);
    Bytes stored(4096);
    stored.resize(NghPackSection(unpacked.data(), stored.data(), 4096, bigEndian, 6144));
    return stored;
}

// The first sections of a save area as the save file packs them: marker,
// host, both, thumbnails and the house, cut after the house's header so the
// seed stays small (the target pads it).
Bytes SaveArea()
{
    NghResFile file;
    StackString<64> name;
    auto add = [&](std::uint32_t type, short id, const char* text) {
        Memory::HandleNode* handle = Memory::HAlloc_nodbg(MainHeap(), static_cast<int>(std::strlen(text)));
        std::memcpy(handle->data, text, std::strlen(text));
        file.Add(handle, static_cast<int>(type), id, name, true);
    };
    add(NghFourCC('T', 'A', 'T', 'T'), 1, "town");
    add(NghFourCC('T', 'A', 'V', 'I'), 1, "tavs");
    add(NghFourCC('H', 'O', 'U', 'S'), 1, "house");
    add(NghFourCC('N', 'G', 'B', 'H'), 1, "neighbourhood");
    add(NghFourCC('A', 'r', 'r', 'y'), 1, "floor floor floor");
    add(NghFourCC('o', 'b', 'j', 't'), 7, "chair");
    if (file.SaveToMemoryCardCache() != 1)
        return {};
    const NghLayout& layout = s_nghLayout17;
    Bytes area(layout.GetSectionOffset(NghLayout::kHouses) + 4096, 0);
    std::memcpy(&area[layout.GetSectionOffset(NghLayout::kMarker)], "VALID SAVE GAME", 16);
    for (NghSubSectionIterator it(&layout); it.GetCurrSubSectionSize() != 0; it.Next())
        if (it.GetSection() >= NghLayout::kHost)
        {
            Bytes section(it.GetCurrSubSectionSize());
            file.GetMemoryCardCache()->GetSection(&layout, reinterpret_cast<char*>(section.data()), it.GetOffset(),
                                                  it.GetCurrSubSectionSize());
            std::size_t keep = std::min<std::size_t>(section.size(), area.size() - it.GetOffset());
            std::memcpy(&area[it.GetOffset()], section.data(), keep);
        }
    return area;
}

Bytes Thumbnail(int mode)
{
    Bytes record(ThumbnailCompresser::kRecordSize);
    for (std::size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<unsigned char>(i * 13);
    Bytes packed(6144);
    packed.resize(static_cast<std::size_t>(ThumbnailCompresser::Encode(
        record.data(), static_cast<int>(record.size()), packed.data(), 6144, mode == 0 ? 6144 : 2048)));
    return packed;
}

Bytes TwoDArray(bool packed)
{
    _c2DArray array(2, 4, 24, "seed");
    for (int r = 0; r < 4; ++r)
        for (int i = 0; i < 48; ++i)
            array.GetRow(r)[i] = static_cast<unsigned char>(i < 20 ? 1 : i * r);
    ReconBuffer counter;
    array.DoStream(&counter, packed);
    Bytes bytes(static_cast<std::size_t>(counter.GetPosition()));
    ReconBuffer writer(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kWrite);
    array.DoStream(&writer, packed);
    return bytes;
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: tavs-fuzz-seeds FOLDER\n");
        return 2;
    }
    std::filesystem::path root(argv[1]);
    bool ok = true;
    const Bytes sample = Text("Bella Goth, Mortimer Goth; Kitchen Counter x4; Single Bed x2; "
                              "Bella Goth, Mortimer Goth; Kitchen Counter x4; Single Bed x2;");
    ok &= Save(root / "lzss", "text", Packed(sample));
    ok &= Save(root / "lzss", "zeros", Packed(Bytes(300, 0)));
    ok &= Save(root / "big_directory", "bigf", BigDirectory('F', 4));
    ok &= Save(root / "big_directory", "big3", BigDirectory('3', 3));
    ok &= Save(root / "big_directory", "big8", BigDirectory('8', 8));
    ok &= Save(root / "data_header", "plain", DataHeader(1, 0));
    ok &= Save(root / "data_header", "extra", DataHeader(2, 12));
    ok &= Save(root / "structure_stream", "bound_tree", BoundTree());
    ok &= Save(root / "utf8", "mixed", Text("Caf\xC3\xA9 \xE2\x84\xA2 \xF0\x9F\x98\x80 plain"));
    ok &= Save(root / "scan_text", "line", Text("42 Bella 3.5"));
    ok &= Save(root / "scan_text", "pair", Text("speed = 3"));
    ok &= Save(root / "save_stream", "raw", SaveRecord(false));
    ok &= Save(root / "save_stream", "packed", SaveRecord(true));
    ok &= Save(root / "global_index", "two_folders", GlobalIndex());
    ok &= Save(root / "ngh_section", "flash", NghSection(true));
    ok &= Save(root / "ngh_section", "disc", NghSection(false));
    ok &= Save(root / "save_area", "save", SaveArea());
    ok &= Save(root / "thumbnail", "stored", Thumbnail(0));
    ok &= Save(root / "thumbnail", "palette", Thumbnail(2));
    ok &= Save(root / "two_d_array", "raw", TwoDArray(false));
    ok &= Save(root / "two_d_array", "packed", TwoDArray(true));
    if (!ok)
    {
        std::fprintf(stderr, "tavs-fuzz-seeds: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
