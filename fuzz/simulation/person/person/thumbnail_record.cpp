// An object type's thumbnail record from any block, at a version the first
// byte picks: the reader must stay inside the block, and what it installs
// must keep the last palette entry transparent.
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/catalog/ThumbnailLoader.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 1 << 16)
        return 0;
    const int version = data[0] & 1 ? 134 : 133;
    std::vector<unsigned char> record(data + 1, data + size);
    ObjSelector selector;
    ReconBuffer stream(record.data(), static_cast<int>(record.size()), ReconBuffer::kRead);
    ThumbnailLoader(&selector).DoStream(&stream, version);
    if (stream.GetPosition() > static_cast<int>(record.size()))
        std::abort();
    if (selector.mpThumbnail && selector.mpThumbnail->palette[SelectorThumbnail::kPaletteBytes - 1] != 0)
        std::abort();
    return 0;
}
