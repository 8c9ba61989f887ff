// The chunk-file forms of object data, stateful: one chunk's bytes are
// stored as a tree, as behaviour constants, as a slot list and as a
// definition, and the operations load them into readers that are kept,
// save the readers under an id (their own or another) and load those back.
// A reader stays what it was across its own save, and what is saved loads
// back the same.
#include "fuzz/FuzzOps.h"

#include "simulation/base/objectdata/ObjectDataBehaviorTree.h"
#include "simulation/base/objectdata/ObjectDataObjDefinition.h"
#include "simulation/base/objectdata/ObjectDataTables.h"
#include "simulation/base/objectdata/SlotDescriptor.h"
#include "tests/simulation/base/chunk/FakeResFile.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

using fuzzops::Check;

// Answers for file 1 alone, with the file it was given and doesn't own; every other file id gives
// null. All loads and saves below therefore go through ObjectDataID{1, id} or file number 1.
class OneFileFolder : public ObjectDataFolder
{
public:
    explicit OneFileFolder(iResFile* file) : mpFile(file) {}
    iResFile* GetFileByID(unsigned int id) override { return id == 1 ? mpFile : nullptr; }
    NamespaceSelector* GetNamespaceSelector(unsigned int) override { return nullptr; }

private:
    iResFile* mpFile;
};

// A tree as its accessors read it.
struct TreeView
{
    // The node count sits at index 1, and Run relies on that place when it reports
    // before.header[1] in a failed check.
    std::vector<int> header;
    std::vector<unsigned char> nodes;
    bool operator==(const TreeView&) const = default;
};

// Copies everything out of the tree, so the view stays valid when the tree's own block is freed or
// moved. A tree without data gives an empty view, and the early return keeps GetNode(0) from being
// asked of it.
TreeView View(const ObjectDataBehaviorTree& tree)
{
    TreeView view;
    if (!tree.HasTreeData())
        return view;
    view.header = {tree.GetStructVersion(), tree.GetNumNodes(),  tree.GetType(),
                   tree.GetNumParams(),     tree.GetNumLocals(), tree.GetTreeVersion()};
    // The nodes are taken as one run of bytes from node 0, kNodeSize for each, so the comparison
    // covers whole nodes and not just their opcodes.
    const auto* first = reinterpret_cast<const unsigned char*>(tree.GetNode(0));
    view.nodes.assign(first, first + ObjectDataBehaviorTree::kNodeSize * tree.GetNumNodes());
    return view;
}

std::vector<int> Values(const IFFBehaviorConstants& constants)
{
    std::vector<int> values;
    for (int i = 0; i < constants.CountValues(); ++i)
        values.push_back(constants.GetValue(i));
    return values;
}

// Whatever takes a freed block next is filled, so that a reader still
// pointing into it shows.
void Scribble(std::size_t size)
{
    // The block is filled and freed at once: what matters is the pattern left in memory that a
    // stale pointer may still reach. A size of 0 becomes 1, so there is a byte to fill.
    void* block = MainHeap()->MallocWrapper(size ? size : 1, 0);
    if (block)
    {
        std::memset(block, 0x7F, size ? size : 1);
        MainHeap()->Free(block);
    }
}

void Run(fuzzops::Ops& ops, std::size_t chunkSize)
{
    // The four readers outlive the loop, so each step meets whatever earlier loads, failed ones
    // included, left in them.
    IFFBehaviorTree tree;
    IFFBehaviorConstants constants;
    IFFSlotDescList slots;
    ObjectDataObjDefinition definition;
    // Being volatile, this keeps the reads that feed it from being optimised away.
    volatile int sink = 0;
    for (int step = 0; step < 32 && !ops.Done(); ++step)
    {
        // Gives ids 1 to 3: a byte of 5 gives 1 + 5 % 3 = 3. The file starts with id 1 alone for
        // each type, so loads of 2 and 3 find nothing until a save has put something there.
        const auto id = static_cast<std::uint16_t>(1 + ops.Byte() % 3);
        switch (ops.Byte() % 8)
        {
        case 0:
            if (tree.LoadFromDataID(ObjectDataID{1, id}))
                for (int i = 0; i < tree.GetNumNodes(); ++i)
                    sink = sink + tree.GetNode(static_cast<unsigned int>(i))->GetOpcode();
            break;
        case 1:
            // Indexes 0 to 3 go past the single tree the file starts with, so misses are exercised
            // as well as hits.
            tree.LoadFromIndex(1, ops.Byte() % 4);
            break;
        case 2: // saved, the reader checked, then the saved tree loaded back
        {
            if (!tree.HasTreeData())
                break;
            // Taken before the save, as both later comparisons need the tree as it was.
            const TreeView before = View(tree);
            Check(tree.SaveDataByID(ObjectDataID{1, id}), "saving a tree");
            // Two sizes are tried, the input chunk's and the saved tree's (header plus nodes),
            // since a block released by the save may have had either. This has to come before the
            // reader is viewed again.
            Scribble(chunkSize);
            Scribble(ObjectDataBehaviorTree::kHeaderSize + before.nodes.size());
            Check(View(tree) == before, "a reader across its own save", tree.GetNumNodes(), before.header[1]);
            IFFBehaviorTree again;
            Check(again.LoadFromDataID(ObjectDataID{1, id}), "loading a saved tree");
            Check(View(again) == before, "a saved tree loads back the same", again.GetNumNodes(), before.header[1]);
            break;
        }
        case 3:
            constants.LoadFromDataID(ObjectDataID{1, id});
            break;
        case 4:
        {
            const std::vector<int> before = Values(constants);
            // A refused save ends the step without a complaint, whereas a tree that has data must
            // save.
            if (!constants.SaveDataByID(ObjectDataID{1, id}))
                break;
            Check(Values(constants) == before, "constants across their own save");
            IFFBehaviorConstants again;
            Check(again.LoadFromDataID(ObjectDataID{1, id}), "loading saved constants");
            Check(Values(again) == before, "saved constants load back the same",
                  static_cast<long long>(Values(again).size()), static_cast<long long>(before.size()));
            break;
        }
        case 5:
            if (slots.LoadFromDataID(ObjectDataID{1, id}))
                sink = sink + slots.GetNumSlots();
            break;
        case 6:
        {
            const int before = slots.GetNumSlots();
            if (!slots.SaveDataByID(ObjectDataID{1, id}))
                break;
            IFFSlotDescList again;
            Check(again.LoadFromDataID(ObjectDataID{1, id}), "loading saved slots");
            // Only the number of slots is compared here, not what the slots hold.
            Check(again.GetNumSlots() == before, "saved slots load back", again.GetNumSlots(), before);
            break;
        }
        case 7:
            if (definition.LoadFromIFFByID(1, static_cast<short>(id)))
            {
                StackString<64> name("fuzz");
                // The target id is drawn afresh, so a definition loaded from one id may be saved
                // under another. The id it then reports is read but not checked.
                definition.SaveToIFFFile(1, static_cast<short>(1 + ops.Byte() % 3), name);
                sink = sink + definition.GetResID();
            }
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 20)
        return 0;
    // The fallback operations below are pairs of an id byte and an operation byte: 0, 3 means id 1
    // and case 3, the constants. The four pairs thus load the tree, the constants, the slots and
    // the definition from id 1.
    fuzzops::Input input = fuzzops::Split(data, size);
    // Without operations, each reader loads the chunk once.
    if (input.ops.empty())
        input.ops = {0, 0, 0, 3, 0, 5, 0, 7};
    FakeResFile file;
    char none[1];
    StringBuffer noName(none, sizeof none);
    for (int type : {IFFBehaviorTree::kResourceType, ObjectDataBehaviorConstants::kResourceType,
                     IFFSlotDescList::kResourceType, ObjectDataObjDefinition::kResourceType})
    {
        // Each type gets a handle of its own with the same bytes, so a save under one type can't
        // alter the chunk of another.
        Memory::HandleNode* handle = Memory::HAlloc_nodbg(MainHeap(), static_cast<int>(input.data.size()));
        if (!handle)
            return 0;
        if (!input.data.empty())
            std::memcpy(handle->data, input.data.data(), input.data.size());
        file.Add(handle, type, 1, noName, false);
    }
    OneFileFolder folder(&file);
    // The readers find their file through this global, so it must be set before Run and cleared
    // before the folder and the file, both locals, go away.
    SetObjectDataFolder(&folder);
    fuzzops::Ops ops(input.ops);
    Run(ops, input.data.size());
    SetObjectDataFolder(nullptr);
    return 0;
}
