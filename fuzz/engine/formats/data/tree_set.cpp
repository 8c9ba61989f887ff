// Behaviour-tree sets, stateful: one set object loads the input's bytes (a
// data header and a chunk file of trees) again and again, whole, cut short,
// after other bytes in the file, and emptied. A loaded set indexes its trees
// in id order, each found again by its id and its name; a refused load
// leaves nothing behind; the same bytes always give the same trees.
#include "fuzz/FuzzOps.h"

#include "engine/formats/data/EROrvikTreeSet.h"
#include "foundation/io/EMemoryFile.h"

#include <cstdint>
#include <cstring>
#include <strings.h>
#include <vector>

namespace
{

using fuzzops::Check;

// The ids in index order, after checking what the set answers for each.
std::vector<int> CheckSet(const EROrvikTreeSet& set)
{
    std::vector<int> ids;
    const int count = set.GetTreeCount();
    Check(count >= 0, "a tree count", count, 0);
    Check(set.GetTreeIDByIndex(0) == 0 && set.GetTreeIDByIndex(count + 1) == 0, "indexes outside the set");
    volatile unsigned int sink = 0;
    for (int i = 1; i <= count; ++i)
    {
        const int id = set.GetTreeIDByIndex(i);
        Check(ids.empty() || id >= ids.back(), "ids in id order", id, ids.empty() ? 0 : ids.back());
        ids.push_back(id);
        const EROrvikTreeSet::TreeRecord* record = set.GetTreeRecord(id);
        Check(record != nullptr && record->id == id, "a tree found by its id", id, 0);
        Check(set.GetBehaviorTree(id) == record->code, "the tree's code by its id", id, 0);
        if (record->code && record->codeSize > 0)
            sink = sink + record->code[record->codeSize - 1];
        if (record->name)
        {
            const EROrvikTreeSet::TreeRecord* named = set.GetTreeRecord(set.GetTreeIDByName(record->name));
            Check(named != nullptr && named->name && strcasecmp(named->name, record->name) == 0,
                  "a tree found by its name", id, 0);
        }
    }
    return ids;
}

bool Load(EROrvikTreeSet& set, const std::vector<std::uint8_t>& bytes, unsigned int skip, unsigned int size)
{
    EMemoryFile file(bytes.data(), static_cast<unsigned int>(bytes.size()));
    file.Seek(skip, EFile::eSeekStart);
    return set.Load(&file, size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzops::Input input = fuzzops::Split(data, size);
    const std::vector<std::uint8_t>& bytes = input.data;
    const auto whole = static_cast<unsigned int>(bytes.size());
    EROrvikTreeSet set;
    // The trees of the whole input, loaded once into a set of their own.
    std::vector<int> reference;
    bool loads = false;
    {
        EROrvikTreeSet first;
        loads = Load(first, bytes, 0, whole);
        if (loads)
            reference = CheckSet(first);
    }
    if (input.ops.empty())
        input.ops = {0};
    fuzzops::Ops ops(input.ops);
    for (int step = 0; step < 16 && !ops.Done(); ++step)
    {
        switch (ops.Byte() % 4)
        {
        case 0: // the whole input again, into the set as it is
        {
            const bool loaded = Load(set, bytes, 0, whole);
            Check(loaded == loads, "the same bytes load the same way", loaded, loads);
            if (loaded)
                Check(CheckSet(set) == reference, "the same bytes give the same trees");
            break;
        }
        case 1: // cut short
        {
            const unsigned int cut = whole ? ops.U16() % whole : 0;
            if (!Load(set, bytes, 0, cut))
                Check(set.GetTreeCount() == 0 && set.GetTreeIDByIndex(1) == 0, "a refused load keeps nothing");
            else
                CheckSet(set);
            break;
        }
        case 2: // after other bytes in the same file
        {
            std::vector<std::uint8_t> padded(ops.Byte() % 64, 0xA5);
            const auto skip = static_cast<unsigned int>(padded.size());
            padded.insert(padded.end(), bytes.begin(), bytes.end());
            const bool loaded = Load(set, padded, skip, whole);
            Check(loaded == loads, "the file's position does not matter", loaded, loads);
            if (loaded)
                Check(CheckSet(set) == reference, "the same trees after other bytes");
            break;
        }
        case 3:
            set.Deallocate();
            Check(set.GetTreeCount() == 0, "an emptied set", set.GetTreeCount(), 0);
            break;
        }
    }
    return 0;
}
