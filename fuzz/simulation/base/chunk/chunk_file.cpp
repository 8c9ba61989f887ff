// Chunk files, stateful: the input's bytes are the file on disc, and the
// operations open it in one of its two forms, look resources up, add and
// remove some, update, and close and open it again. What was added reads
// back with its bytes after a reopen; what was removed is gone.
#include "fuzz/FuzzOps.h"

#include "foundation/memory/QZHeap.h"
#include "simulation/base/chunk/IFFBehResFile.h"
#include "simulation/base/save/PVNFileManager.h"
#include "tests/support/MemoryFileManager.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace
{

using fuzzops::Check;

constexpr const char* kFileName = "fuzz.iff";

constexpr int kTypes[] = {0x4F424A44, 0x42484156, 0x46555A5A}; // 'OBJD', 'BHAV', 'FUZZ'
using Key = std::pair<int, short>;

std::vector<unsigned char> Bytes(Memory::HandleNode* handle)
{
    if (!handle || !handle->data || handle->size <= 0)
        return {};
    const auto* data = static_cast<const unsigned char*>(handle->data);
    return std::vector<unsigned char>(data, data + handle->size);
}

// The resources this run added, with their bytes, and those it removed.
struct Model
{
    std::map<Key, std::vector<unsigned char>> added;
    std::map<Key, bool> removed;
};

void CheckModel(IFFResFile2& file, const Model& model)
{
    for (const auto& [key, bytes] : model.added)
    {
        Memory::HandleNode* handle = file.GetByID(key.first, key.second, nullptr);
        Check(handle != nullptr, "an added resource is found", file.GetError(), key.second);
        Check(Bytes(handle) == bytes, "an added resource keeps its bytes", handle->size,
              static_cast<long long>(bytes.size()));
    }
    for (const auto& [key, gone] : model.removed)
        Check(file.GetByID(key.first, key.second, nullptr) == nullptr, "a removed resource is gone", key.first,
              key.second);
}

// The ordinary form leaves the behaviour chunks out of its map when it
// opens a file; the behaviour form keeps them.
bool HiddenOnOpen(int type, bool behaviour)
{
    return !behaviour && type == 0x42484156;
}

void Run(IFFResFile2& file, fuzzops::Ops& ops, bool behaviour)
{
    StackString<1024> path(kFileName);
    if (file.Open(path) != 0)
        return;
    Model model;
    bool open = true;
    for (int step = 0; step < 48 && !ops.Done(); ++step)
    {
        const int type = kTypes[ops.Byte() % 3];
        switch (ops.Byte() % 6)
        {
        case 0: // every resource of a type, by index
            if (open)
                for (short i = 1; i <= file.Count(type); ++i)
                    file.GetByIndex(type, i, nullptr);
            break;
        case 1: // a new resource of n bytes under a free id
        {
            if (!open || !file.Writable())
                break;
            const short id = file.FindUniqueID(type);
            if (file.GetByID(type, id, nullptr) != nullptr)
                break;
            const int size = ops.Byte() % 97;
            Memory::HandleNode* handle = Memory::HAlloc_nodbg(MainHeap(), size);
            if (!handle)
                break;
            std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
            for (int i = 0; i < size; ++i)
                bytes[static_cast<std::size_t>(i)] = static_cast<unsigned char>(id * 7 + i);
            if (size)
                std::memcpy(handle->data, bytes.data(), bytes.size());
            file.Add(handle, type, id, StackString<64>("fuzz"), false);
            if (file.GetError() != 0)
            {
                Memory::HFree(handle);
                break;
            }
            file.Write(handle);
            if (file.GetError() == 0)
            {
                model.added[{type, id}] = bytes;
                model.removed.erase({type, id});
            }
            else
                model.added.erase({type, id}); // in the map, not known to be on disc
            break;
        }
        case 2: // remove one added earlier, or the first of a type
        {
            if (!open)
                break;
            Memory::HandleNode* handle = nullptr;
            Key key{type, 0};
            if (!model.added.empty() && (ops.Byte() & 1))
            {
                key = model.added.begin()->first;
                handle = file.GetByID(key.first, key.second, nullptr);
            }
            else
            {
                handle = file.GetByIndex(type, 1, nullptr);
                short id = 0;
                if (handle)
                    file.GetID(handle, &id);
                key.second = id;
            }
            if (!handle)
                break;
            const bool ours = model.added.count(key) != 0;
            file.Remove(handle);
            // A damaged file may hold two resources under one id; only the
            // ids this run chose are known to be unique.
            if (file.GetError() == 0 && ours)
            {
                model.added.erase(key);
                model.removed[key] = true;
            }
            break;
        }
        case 3:
            if (open)
                file.Update();
            break;
        case 4: // close, and open again
            if (open && file.Close() != 0)
            {
                // Nothing is known of what reached the disc.
                model = Model();
            }
            open = file.Open(path) == 0;
            for (auto at = model.added.begin(); at != model.added.end();)
                if (HiddenOnOpen(at->first.first, behaviour))
                {
                    model.removed[at->first] = true;
                    at = model.added.erase(at);
                }
                else
                    ++at;
            if (open)
                CheckModel(file, model);
            break;
        case 5: // look up what was added
            if (open)
                CheckModel(file, model);
            break;
        }
    }
    if (open)
        file.Close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzops::Input input = fuzzops::Split(data, size);
    std::vector<std::vector<std::uint8_t>> runs{input.ops};
    // Without operations, both forms read every resource, remove one, add
    // one and reopen.
    if (input.ops.empty())
        runs = {{0, 0, 0, 0, 2, 0, 1, 40, 0, 4}, {1, 0, 0, 0, 2, 0, 1, 40, 0, 4}};
    MemoryFileManager files;
    for (const std::vector<std::uint8_t>& run : runs)
    {
        fuzzops::Ops ops(run);
        files.mFiles = {{kFileName, input.data}};
        const bool behaviour = ops.Byte() & 1;
        std::unique_ptr<IFFResFile2> file(behaviour ? new IFFBehResFile : new IFFResFile2);
        Run(*file, ops, behaviour);
    }
    return 0;
}
