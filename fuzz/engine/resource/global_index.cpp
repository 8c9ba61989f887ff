// The global index: a file checked as a whole, then every folder index in
// it read through a manager's lookups.
#include "engine/resource/EFolder.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/io/EReadReason.h"

#include <cstdint>
#include <vector>

namespace
{

class IndexView : public EResourceManager
{
public:
    EResource* AllocateAndLoadResource(EFile*, unsigned int, unsigned int) override { return nullptr; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The loader keeps the index in its own block; so does this.
    std::vector<unsigned char> bytes(data, data + size);
    EReadReason reason;
    if (!EFolder::Validate(bytes.data(), bytes.size(), reason))
        return 0;
    EFolder index(bytes.data());
    IndexView view;
    for (unsigned int i = 0; i + 1 < index.GetCount(); i += 2)
    {
        index.FindFolderIndex(reinterpret_cast<const char*>(index[static_cast<int>(i)]));
        view.SetFolderIndex(index[static_cast<int>(i + 1)]);
        unsigned int position = 0;
        unsigned int length = 0;
        for (int k = 0; k < view.GetIndexSize(); ++k)
        {
            EResourceManager::ResourceIndexRecord record{};
            view.GetIndexRecord(k, record);
            view.LookupId(record.id, position, length);
            view.LookupId(record.id + 1, position, length);
        }
    }
    view.SetFolderIndex(nullptr);

    // Held against archives of a length the input chooses, the index keeps
    // only entries inside them, and stays well-formed where a folder is left.
    const std::uint64_t archiveSize = size == 0 ? 0 : std::uint64_t{data[size - 1]} << (data[0] % 32);
    EFolder::RefuseEntriesPastArchives(
        bytes.data(),
        [archiveSize](const char*, std::uint64_t& length) {
            length = archiveSize;
            return true;
        },
        [](const EReadReason& refused) {
            if (!refused.IsSet())
                __builtin_trap();
        });
    for (unsigned int i = 0; i + 1 < index.GetCount(); i += 2)
    {
        const auto* name = index[static_cast<int>(i)];
        if (name[0] == 0)
            continue;
        const EFolderIndex folder(index[static_cast<int>(i + 1)]);
        for (unsigned int k = 0; k < folder.GetCount(); ++k)
        {
            if (std::uint64_t{folder.GetPosition(k)} + folder.GetLength(k) > archiveSize)
                __builtin_trap();
        }
    }
    return 0;
}
