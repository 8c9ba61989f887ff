// Writes valid inputs for every fuzz target, made by the program's own
// writers, into <folder>/<target>/.
#include "foundation/EBoundTreeNode.h"
#include "foundation/EHostFile.h"
#include "foundation/EMemoryStream.h"
#include "foundation/LZSSCompressor.h"
#include "foundation/QZHeap.h"
#include "simulation/base/BString.h"
#include "simulation/base/EFilePVNFileManager.h"
#include "simulation/base/IFFResFile2.h"
#include "simulation/base/ReconBuffer.h"
#include "simulation/base/cSimulator.h"
#include "tests/simulation/base/TreeFixture.h"
#include "tools/disc/DiscWriter.h"
#include "tools/disc/ObjectDbCompiler.h"
#include "tools/disc/QuickdataCompiler.h"
#include "tools/disc/TreeAssembler.h"
#include "simulation/base/ReconBuilder.h"
#include "simulation/base/SlotDescriptor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// Chunk files written by the chunk-file code itself, into the target's seed
// folder through the engine's file layer: one empty, one with free space
// and a saved directory, and the same without its directory (walked).
bool ChunkFiles(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    if (!EHostFile::SetRoot(folder.c_str()))
        return false;
    EFilePVNFileManager manager;
    PVNFileManager* previous = SetPVNFileManager(&manager);
    bool ok = true;
    {
        IFFResFile2 empty;
        ok &= empty.Create(StackString<1024>("empty.iff")) == 0;
        IFFResFile2 file;
        const StackString<1024> name("saved_map.iff");
        ok &= file.Create(name) == 0 && file.Open(name) == 0;
        const unsigned int types[] = {0x4F424A44 /* OBJD */, 0x53545223 /* STR# */, 0x42484156 /* BHAV */};
        for (short id = 1; id <= 6; ++id)
        {
            Memory::HandleNode* handle = Memory::HAlloc_nodbg(MainHeap(), 24 * id);
            std::memset(handle->data, id, static_cast<std::size_t>(24 * id));
            StackString<64> resource("resource ");
            resource.appendNum(id);
            file.Add(handle, static_cast<int>(types[id % 3]), id, resource, id == 4);
            file.Write(handle);
        }
        file.Remove(file.GetByID(static_cast<int>(types[2]), 3, nullptr));
        ok &= file.Close() == 0;
    }
    SetPVNFileManager(previous);
    std::ifstream in(folder / "saved_map.iff", std::ios::binary);
    Bytes walked((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (walked.size() < 64)
        return false;
    std::fill(walked.begin() + 60, walked.begin() + 64, 0);
    return ok && Save(folder, "walked.iff", walked);
}

} // namespace

// A simulator's record and a running object's tree stack, as the
// simulator_record target reads them after its version byte.
class SeedFinder : public BehaviorFinder
{
public:
    explicit SeedFinder(Behavior* behavior) : mpBehavior(behavior) {}
    void ReconBehavior(Behavior** behavior, ReconBuffer* buffer, int) override
    {
        int index = *behavior == mpBehavior ? 1 : 0;
        buffer->Recon32(&index);
    }

private:
    Behavior* mpBehavior;
};

Bytes SimulatorRecord(unsigned char versionIndex, int version)
{
    using namespace treetest;
    TestBehavior behavior;
    behavior.Add(4096, {{Node(kAddLocal, 1, E, {0, 1}), Node(4200, 2, 0, {1, 2, 3, 4}), Node(kWait, 0, E, {2})}, 2, 3});
    behavior.Add(4200, {{Node(kParamToLocal, T, F, {1, 0})}, 4, 1});
    SeedFinder finder(&behavior);
    cSimulator sim;
    sim.Init();
    sim.ReleasePause();
    for (int i = 0; i < 40; ++i)
        sim.SimulateOneTick();
    TestObject object(1, &behavior);
    object.Initialize(8, nullptr);
    object.Reset(&behavior, 4096);
    short args[4] = {1, 2, 3, 4};
    object.Gosub(&behavior, args, 4200, false);
    auto stream = [&](ReconBuffer& buffer)
    {
        sim.DoStream(&buffer, version);
        object.GetStack().ReconStream(&buffer, version, &finder);
    };
    ReconBuffer counter;
    stream(counter);
    Bytes out(static_cast<std::size_t>(counter.GetPosition()));
    ReconBuffer writer(out.data(), static_cast<int>(out.size()), ReconBuffer::kWrite);
    stream(writer);
    out.insert(out.begin(), versionIndex);
    return out;
}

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

// Two tables with every field kind, rows, vectors and row references; with
// texts in two languages when asked.
const char* const kTableSource = R"({
  "tables": [
    {"name": "Alpha", "fields": [{"name": "id", "type": "i32"}, {"name": "label", "type": "string"},
                                 {"name": "next", "type": "row:Beta"}, {"name": "list", "type": "vector:row:Beta"}],
     "rows": [{"name": "a", "id": 1, "label": "ay", "next": "x", "list": ["x", "y"]},
              {"name": "b", "id": 2, "label": "bee", "list": []}]},
    {"name": "Beta", "fields": [{"name": "v", "type": "f32"}, {"name": "words", "type": "vector:string"}],
     "rows": [{"name": "x", "v": 1.5, "words": ["one", "two"]}, {"name": "y", "v": 2.5}]}
  ]
})";

const char* const kTextSource = R"({
  "languages": ["english", "german"],
  "tables": [
    {"name": "Words", "fields": [{"name": "text", "type": "text"}],
     "rows": [{"name": "hello", "text": {"english": "Hello", "german": "Hallo"}}]}
  ]
})";

Bytes Quickdata(bool texts)
{
    Bytes payload;
    std::string error;
    tavsdisc::CompileQuickdata(texts ? kTextSource : kTableSource, payload, error);
    return payload;
}

Bytes CompactTables()
{
    Bytes image;
    std::string error;
    tavsdisc::CompileCompactTables(kTableSource, image, error);
    return image;
}

Bytes TreeSet()
{
    Bytes code = Text("tree code");
    Bytes chunks = tavsdisc::MakeChunkFile({tavsdisc::Chunk{tavsdisc::kChunkTypeTree, 30, "Main", code},
                                            tavsdisc::Chunk{tavsdisc::kChunkTypeTree, 5, "Init", code}});
    return tavsdisc::MakeDataHeader(8, 0x4F52564Bu, chunks);
}

// Every kind of object data in one database.
Bytes ObjectDatabaseImage()
{
    Bytes image;
    std::string error;
    tavsdisc::CompileObjectDatabase(R"({"props": [{"name": "hat", "id": 7}], "objects": [
        {"name": "chair", "treeSet": "chair", "definitions": [{"id": 1}],
         "treeTables": [{"id": 1, "entries": [{"index": 0, "checkTree": 2, "actionTree": 3, "name": "Sit",
                                               "flags": ["visitors"], "ads": [{"motive": 3, "min": 5, "range": 6}]}]}],
         "slots": [{"id": 1, "slots": [{"type": "routing", "flags": 5}, {"type": "object"}]}],
         "functionTables": [{"id": 1, "trees": {"0": 4096}}], "constants": [{"id": 1, "values": [1, 2]}],
         "stringSets": [{"id": 1, "strings": ["one"]}], "locStringSets": [{"id": 1, "strings": ["Sit"]}],
         "sounds": [{"id": 1, "sound": 5}], "propTables": [{"id": 1, "props": ["hat"]}]},
        {"name": "lamp"}]})",
                                    image, error);
    if (!error.empty())
        std::fprintf(stderr, "tavs-fuzz-seeds: object database: %s\n", error.c_str());
    return image;
}

Bytes TreeChunk()
{
    std::vector<tavsdisc::AssembledTree> trees;
    std::string error;
    tavsdisc::AssembleTrees("tree 1 T params 1 locals 1\n 0: 9 1 false 3\n 1: 9 true error\n", trees, error);
    return trees.empty() ? Bytes() : trees[0].record;
}

Bytes SlotChunk()
{
    IFFSlotDescList list;
    SlotDescriptor routing;
    routing.type = kSlotRouting;
    list.AddSlot(routing);
    list.AddSlot(SlotDescriptor());
    SimpleReconObject<IFFSlotDescList> wrapped(&list, IFFSlotDescList::kResourceType);
    Memory::HandleNode* handle = ReconBuilder::Compact(&wrapped, 168);
    Bytes out;
    if (handle)
        out.assign(static_cast<unsigned char*>(handle->data), static_cast<unsigned char*>(handle->data) + handle->size);
    Memory::HFree(handle);
    return out;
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
    ok &= Save(root / "quickdata", "tables", Quickdata(false));
    ok &= Save(root / "quickdata", "texts", Quickdata(true));
    ok &= Save(root / "quickdata", "compact", CompactTables());
    ok &= Save(root / "tree_set", "trees", TreeSet());
    ok &= ChunkFiles(root / "chunk_file");
    ok &= Save(root / "object_database", "objects", ObjectDatabaseImage());
    ok &= Save(root / "object_chunks", "tree", TreeChunk());
    ok &= Save(root / "object_chunks", "slots", SlotChunk());
    ok &= Save(root / "object_chunks", "constants", Bytes{0x80, 0x02, 0x00, 0x05, 0xFF, 0xFE});
    ok &= Save(root / "object_chunks", "definition", Bytes(196, 0));
    ok &= Save(root / "simulator_record", "v207", SimulatorRecord(7, 207));
    ok &= Save(root / "simulator_record", "v100", SimulatorRecord(4, 100));
    ok &= Save(root / "simulator_record", "v20", SimulatorRecord(0, 20));
    if (!ok)
    {
        std::fprintf(stderr, "tavs-fuzz-seeds: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
