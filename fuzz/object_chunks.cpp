// The chunk-file forms of object data: one chunk's bytes read as a tree, as
// behaviour constants, as a slot list and as a definition.
#include "simulation/base/ObjectDataBehaviorTree.h"
#include "simulation/base/ObjectDataObjDefinition.h"
#include "simulation/base/ObjectDataTables.h"
#include "simulation/base/SlotDescriptor.h"
#include "tests/simulation/base/FakeResFile.h"

#include <cstdint>
#include <cstring>

namespace
{

// Feeds the same bytes to four loaders through a folder that knows a single file. The entry point
// stores a copy of the input under each of the four resource types, installs the folder globally,
// then lets each loader look up file 1 and chunk 1 and reads back what it accepted. The folder
// only borrows the file, so the file must outlive it.
class OneFileFolder : public ObjectDataFolder
{
public:
    explicit OneFileFolder(iResFile* file) : mpFile(file) {}
    iResFile* GetFileByID(unsigned int id) override { return id == 1 ? mpFile : nullptr; }
    NamespaceSelector* GetNamespaceSelector(unsigned int) override { return nullptr; }

private:
    iResFile* mpFile;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 20)
        return 0;
    FakeResFile file;
    char none[1];
    StringBuffer noName(none, sizeof none);
    for (int type : {IFFBehaviorTree::kResourceType, ObjectDataBehaviorConstants::kResourceType,
                     IFFSlotDescList::kResourceType, ObjectDataObjDefinition::kResourceType})
    {
        Memory::HandleNode* handle = Memory::HAlloc_nodbg(MainHeap(), static_cast<int>(size));
        if (!handle)
            return 0;
        // An empty input may come with a null pointer, which memcpy must not be given even for
        // zero bytes.
        if (size != 0)
            std::memcpy(handle->data, data, size);
        file.Add(handle, type, 1, noName, false);
    }
    OneFileFolder folder(&file);
    SetObjectDataFolder(&folder);
    // Being volatile, the sum has to be stored each time, so the compiler cannot drop the reads
    // that feed it.
    volatile int sink = 0;
    IFFBehaviorTree tree;
    if (tree.LoadFromDataID(ObjectDataID{1, 1}))
    {
        for (int i = 0; i < tree.GetNumNodes(); ++i)
            sink = sink + tree.GetNode(static_cast<unsigned int>(i))->GetOpcode();
        sink = sink + tree.GetNumParams() + tree.GetNumLocals() + tree.GetTreeVersion();
    }
    IFFBehaviorConstants constants;
    if (constants.LoadFromDataID(ObjectDataID{1, 1}))
    {
        for (int i = 0; i < constants.CountValues(); ++i)
            sink = sink + constants.GetValue(i);
    }
    IFFSlotDescList slots;
    if (slots.LoadFromDataID(ObjectDataID{1, 1}))
        sink = sink + slots.GetNumSlots();
    ObjectDataObjDefinition definition;
    if (definition.LoadFromIFFByID(1, 1))
        sink = sink + definition.GetResID();
    // The folder and file are locals, so the global pointer is cleared before they go out of
    // scope.
    SetObjectDataFolder(nullptr);
    return 0;
}
