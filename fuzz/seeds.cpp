// Writes valid inputs for every fuzz target, made by the program's own
// writers, into <folder>/<target>/.
#include "foundation/EBoundTreeNode.h"
#include "foundation/EMemoryStream.h"
#include "foundation/LZSSCompressor.h"
#include "simulation/base/BString.h"
#include "simulation/base/ReconBuffer.h"
#include "tools/disc/CharacterWriter.h"
#include "tools/disc/DiscWriter.h"
#include "tools/disc/FontWriter.h"
#include "tools/disc/ModelWriter.h"

#include <cstdio>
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

// A model of two weldable submodels, one skinned with palettes and weights,
// one with morph deltas and index data, plus a light, dummy and camera.
Bytes Model(unsigned int version)
{
    tavsdisc::ModelDesc desc;
    std::string error;
    tavsdisc::CompileModelText("version 74\nflags weldable\nsubmodel -1\npart a\nstrip\n"
                               "v 0 0 0 0 0 1 0 0\nv 1 0 0 0 0 1 1 0\nv 0 1 0 0 0 1 0 1\n"
                               "light spot 1 1 1 2\ndummy d 0 1 0\ncamera c 0 0 5 0.7\n",
                               desc, error);
    desc.version = version;
    tavsdisc::ModelSubModel sub;
    sub.node = 1;
    tavsdisc::ModelPart part;
    part.flags = 0x200 | 0x100 | 0x20 | 0x10;
    tavsdisc::ModelStrip strip;
    strip.positions = {0, 0, 0, 2, 0, 0};
    strip.skin = true;
    strip.weightsOn = true;
    strip.weights = {255, 0, 0, 0, 0, 128, 0, 0};
    strip.palette = {{2, 0}};
    for (auto& deltas : strip.morphDeltas)
        deltas.assign(8, 3);
    strip.indexCount = 2;
    strip.indexData = {1, 2, 3, 4};
    strip.order = {0, 1};
    part.strips = {strip};
    sub.parts = {part};
    desc.subModels.push_back(sub);
    tavsdisc::ModelVolume volume;
    volume.name = "v";
    volume.nx = volume.ny = volume.nz = 3;
    volume.frames = 2;
    volume.points.assign(2 * 27 * 3, 0.5f);
    desc.volumes = {volume};
    tavsdisc::ComputeModelBounds(desc);
    return tavsdisc::WriteModel(desc);
}

tavsdisc::FontDesc Font()
{
    tavsdisc::FontDesc desc;
    tavsdisc::FontSizeDesc size;
    size.nominal = 12;
    size.cellHeight = 14;
    size.glyphs = {{'A', 0, 10, 0, 0}, {'V', 10, 20, 0, 1}, {' ', 20, 24, 0, 0}};
    size.pages = {{1, 64, 64}, {2, 64, 64}};
    desc.sizes = {size};
    desc.metrics = {900, -200, 1000, 0, 0, 300};
    desc.kerning = {{tavsdisc::FontPairKey('A', 'V'), -80}};
    return desc;
}

tavsdisc::CharacterDesc Skeleton()
{
    tavsdisc::CharacterDesc desc;
    std::string error;
    tavsdisc::CompileCharacterText("node root -1 0 0 0\nnode l_arm 0 -1 0 0\nnode r_arm 0 1 0 0\n"
                                   "node lefthand 1 -2 0 0\nnode righthand 2 2 0 0\n",
                                   desc, error);
    return desc;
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
    ok &= Save(root / "model", "v74", Model(74));
    ok &= Save(root / "model", "v57", Model(57));
    ok &= Save(root / "font", "current", tavsdisc::WriteFont(Font()));
    ok &= Save(root / "font", "old_form", tavsdisc::WriteFontOldForm(Font(), "old"));
    ok &= Save(root / "character", "current", tavsdisc::WriteCharacter(Skeleton()));
    ok &= Save(root / "character", "old_form", tavsdisc::WriteCharacterOldForm(Skeleton(), "old"));
    if (!ok)
    {
        std::fprintf(stderr, "tavs-fuzz-seeds: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
