// B-spline volume records: the first byte picks the reader (memory, file,
// typed stream), the rest is the record.
#include "engine/formats/graphics/BSplineVolume.h"
#include "foundation/io/EMemoryStream.h"
#include "tests/support/MemoryFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 0x7FFFFFFF)
        return 0;
    BSplineVolume volume;
    switch (data[0] % 3)
    {
    case 0:
        volume.Read(data + 1, size - 1);
        break;
    case 1:
    {
        MemoryFile file(std::vector<unsigned char>(data + 1, data + size));
        volume.Read(&file);
        break;
    }
    default:
    {
        EMemoryReadStream stream(data + 1, static_cast<int>(size - 1));
        volume.Read(stream);
        break;
    }
    }
    return 0;
}
