// The save file's section packer: any bytes must decode within the output
// buffer, and whatever decodes must encode and decode back to itself.
#include "foundation/io/LZSSCompressor.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    std::vector<unsigned char> out(size * 9 + 64);
    int n = LZSSCompressor::Decode(data, static_cast<int>(size), out.data(), static_cast<int>(out.size()));
    if (n < -1 || n > static_cast<int>(out.size()))
        std::abort();
    if (n <= 0)
        return 0;
    std::vector<unsigned char> packed(static_cast<std::size_t>(n) * 9 / 8 + 16);
    int p = LZSSCompressor::Encode(out.data(), n, packed.data(), static_cast<int>(packed.size()));
    if (p < 0)
        std::abort(); // every block fits in 9/8 of its size plus a group
    std::vector<unsigned char> back(static_cast<std::size_t>(n));
    int m = LZSSCompressor::Decode(packed.data(), p, back.data(), n);
    if (m != n || back != std::vector<unsigned char>(out.begin(), out.begin() + n))
        std::abort();
    return 0;
}
