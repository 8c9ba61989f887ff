// A whole save area as the flash would hand it over (the input, zero-padded
// to the area's size): every subsection goes through the save-device copy's
// checks, then the save file unpacks what was accepted, house included.
#include "simulation/base/MemoryCardCache.h"
#include "simulation/base/NghResFile.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const NghLayout& layout = s_nghLayout17;
    if (size > layout.GetTotalSize())
        return 0;
    static std::vector<unsigned char> area;
    area.assign(layout.GetTotalSize(), 0);
    std::memcpy(area.data(), data, size);
    NghResFile file;
    MemoryCardCache* cache = file.GetMemoryCardCache();
    for (NghSubSectionIterator it(&layout); it.GetCurrSubSectionSize() != 0; it.Next())
        cache->CacheNghSection(&layout, reinterpret_cast<char*>(&area[it.GetOffset()]), it.GetOffset(),
                               it.GetCurrSubSectionSize(), false);
    file.LoadFromMemoryCardCache();
    file.LoadHouseContents(1, nullptr, true);
    return 0;
}
