// The stored form of a two-dimensional array, read through the save stream:
// any bytes are refused or give an array whose cells were all filled.
#include "simulation/base/ReconBuffer.h"
#include "simulation/base/c2DArray.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 20)
        return 0;
    std::vector<unsigned char> bytes(data, data + size);
    _c2DArray array(1, 0, 0, "fuzz");
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    array.DoStream(&reader, false);
    return 0;
}
