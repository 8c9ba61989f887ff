// A town's save as the town fuzz target reads it and its seeds are written:
// the resources of the neighbourhood file one after another, each as its
// type (4 bytes, least significant first), its id (2), its length (4) and
// its stored block.
#pragma once

#include "foundation/memory/QZHeap.h"
#include "simulation/base/common/StackString.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/town/household/HouseholdRecord.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace townsave
{

inline constexpr int kTypes[] = {Neighborhood::kRecordType, Neighbor::kRecordType, kHouseholdRecordType};

// Fills the file from the framed resources; a frame cut short ends it.
inline void Fill(NghResFile& file, const std::uint8_t* data, std::size_t size)
{
    StackString<64> name;
    std::size_t at = 0;
    while (size - at >= 10)
    {
        const auto word = [&](std::size_t i, int n) {
            std::uint32_t v = 0;
            for (int k = n - 1; k >= 0; --k)
                v = (v << 8) | data[i + static_cast<std::size_t>(k)];
            return v;
        };
        const std::uint32_t type = word(at, 4);
        const auto id = static_cast<short>(word(at + 4, 2));
        const std::uint32_t length = word(at + 6, 4);
        at += 10;
        if (length > size - at || length > (1u << 20))
            return;
        Memory::HandleNode* handle = Memory::HAlloc_nodbg(MainHeap(), static_cast<int>(length));
        if (!handle)
            return;
        if (length)
            std::memcpy(handle->data, data + at, length);
        file.Add(handle, static_cast<int>(type), id, name, true);
        at += length;
    }
}

// The file's town resources, framed.
inline std::vector<std::uint8_t> Frame(NghResFile& file)
{
    std::vector<std::uint8_t> out;
    for (int type : kTypes)
        for (short i = 1; i <= file.Count(type); ++i)
        {
            Memory::HandleNode* handle = file.GetByIndex(type, i, nullptr);
            if (!handle)
                continue;
            short id = -1;
            file.GetID(handle, &id);
            const auto put = [&out](std::uint32_t v, int n) {
                for (int k = 0; k < n; ++k)
                    out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
            };
            put(static_cast<std::uint32_t>(type), 4);
            put(static_cast<std::uint16_t>(id), 2);
            put(static_cast<std::uint32_t>(handle->size), 4);
            const auto* bytes = static_cast<const std::uint8_t*>(handle->data);
            out.insert(out.end(), bytes, bytes + handle->size);
        }
    return out;
}

} // namespace townsave
