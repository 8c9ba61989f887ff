// A block of a save container, as the dump tests read back what a writer put
// there.
#pragma once

#include "simulation/base/save/NghResFile.h"

#include <vector>

namespace dumptest
{

// The bytes of the block of that type and id; none when there is no such block.
inline std::vector<unsigned char> BlockOf(NghResFile& file, int type, short id)
{
    Memory::HandleNode* handle = file.GetByID(type, id, nullptr);
    if (!handle || !handle->data)
        return {};
    const auto* data = static_cast<const unsigned char*>(handle->data);
    return std::vector<unsigned char>(data, data + handle->size);
}

} // namespace dumptest
