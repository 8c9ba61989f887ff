// The packed archive directory inside UI movie resources.
#include "foundation/io/BigDirectory.h"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    BIG_typeofheader(data, size);
    BIG_sizeofheader(data, size);
    int count = BIG_count(data, size);
    int version = 0;
    unsigned value = 0;
    BIG_debuginfo(data, size, &version, &value);
    int offset = 0, length = 0;
    for (int i = 0; i < 8 && i <= count; ++i)
    {
        int index = i;
        const char* name = BIG_locateentryz(data, size, nullptr, &index, &offset, &length);
        if (name)
        {
            std::string copy(name);
            int found = -1;
            if (!BIG_locateentry(data, size, copy.c_str(), &found, &offset, &length))
                __builtin_trap(); // a name read from the directory must be found again
        }
    }
    return 0;
}
