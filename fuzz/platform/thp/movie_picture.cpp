// The picture decoder: the first two bytes give the size in 16-pixel units,
// the rest is the JPEG picture.
#include "platform/thp/THP.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    std::uint32_t width = 16u * (1u + data[0] % 16);
    std::uint32_t height = 16u * (1u + data[1] % 16);
    static void* decoder = THPCreateVideoDecoder();
    std::vector<std::uint8_t> y(width * height), u(width * height / 4), v(width * height / 4);
    THPVideoDecode(decoder, data + 2, size - 2, width, height, y.data(), u.data(), v.data());
    return 0;
}
