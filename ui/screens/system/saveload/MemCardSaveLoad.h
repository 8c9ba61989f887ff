// What the save-slot menu sees of the flow it runs: a load or a save that
// ends in a result code, 0 while it still runs.
#pragma once

#include <cstdint>

class MemCardSaveLoad
{
public:
    virtual ~MemCardSaveLoad() = default;
    virtual std::int32_t GetResult() = 0;
};
