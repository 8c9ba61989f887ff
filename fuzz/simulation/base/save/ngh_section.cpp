// One packed section of a neighbourhood save, in either byte order: it is
// refused or unpacked, and every entry it answers lies inside the section.
#include "simulation/base/save/NghLayout.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (bool bigEndian : {true, false})
    {
        NghUnpackedSection section;
        if (NghUnpackSection(data, size, bigEndian, section) != kNghSectionOK)
            continue;
        if (section.bytes.size() != 28 + std::size_t{section.header.unpackedSize})
            std::abort();
        for (const NghSectionEntry& entry : section.entries)
            if (entry.offset < 28 || std::size_t{entry.offset} + entry.length > section.bytes.size())
                std::abort();
    }
    return 0;
}
