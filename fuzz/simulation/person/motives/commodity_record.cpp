// A person's commodity record from any block, at a version the first byte
// picks: the reader must stay inside the block, refuse a count it cannot
// hold, and keep only commodities a person may hold, within -100 to 100.
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/town/record/Neighbor.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace Simulation;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 1 << 16)
        return 0;
    static constexpr int kVersions[] = {141, 142, 200, 201};
    const int version = kVersions[data[0] & 3];
    std::vector<unsigned char> record(data + 1, data + size);
    Neighbor owner(1, nullptr);
    CommodityManager manager(&owner);
    ReconBuffer stream(record.data(), static_cast<int>(record.size()), ReconBuffer::kRead);
    manager.DoStream(&stream, version);
    if (stream.GetPosition() > static_cast<int>(record.size()))
        std::abort();
    for (const auto& [kind, commodity] : manager.GetCommodities())
    {
        if (!IsValidCommodity(kind) || IsTraitUnavailable(kind))
            std::abort();
        if (!(commodity.GetValue() >= -100.0f && commodity.GetValue() <= 100.0f))
            std::abort();
    }
    return 0;
}
