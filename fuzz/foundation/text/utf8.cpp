// UTF-8 text from files converted to the program's 16-bit text.
#include "foundation/text/QZStdCString.h"

#include <cstdint>
#include <vector>

// Converts the input twice, first with ample room, then into three units.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One unit per input byte plus one, so empty input still gets a one-element buffer.
    std::vector<unsigned short> out(size + 1);
    QZ::StdC::CopyUTF8ToUCS2(reinterpret_cast<const char*>(data), static_cast<int>(size), out.data(),
                             static_cast<int>(out.size()));
    std::vector<unsigned short> tiny(3);
    QZ::StdC::CopyUTF8ToUCS2(reinterpret_cast<const char*>(data), static_cast<int>(size), tiny.data(), 3);
    return 0;
}
