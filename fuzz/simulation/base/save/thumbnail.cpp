// The thumbnail unpacker over any block, with an output just large enough
// for a record: it never writes past it.
#include "simulation/base/save/ThumbnailCompresser.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    std::vector<unsigned char> out(ThumbnailCompresser::kRecordSize);
    int n = ThumbnailCompresser::Decode(data, static_cast<int>(size), out.data(), static_cast<int>(out.size()));
    if (n > static_cast<int>(out.size()))
        std::abort();
    return 0;
}
