// Model files: the payload with its submodels, shader parts and strip
// command streams. A model that loads is welded to a copy of itself and
// drawn headless, which walks every vertex and node it holds.
#include "engine/resource/EResourceTypes.h"
#include "tests/support/MemoryFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<unsigned char> bytes(data, data + size);
    MemoryFile first(bytes);
    MemoryFile second(bytes);
    auto* model = new ERModel;
    auto* copy = new ERModel;
    if (model->LoadModel(&first, static_cast<unsigned int>(size)) &&
        copy->LoadModel(&second, static_cast<unsigned int>(size)))
    {
        model->WeldSharedVerts(copy, 0.5f);
        EMat4 matrices[4];
        EACNodeState nodes[4];
        model->DrawHierarchical(nullptr, matrices, nodes, 4);
    }
    model->SafeDelete();
    copy->SafeDelete();
    return 0;
}
