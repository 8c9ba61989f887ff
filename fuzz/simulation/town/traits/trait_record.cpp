// A trait list's record from any block, after a sequence of list operations
// the operation bytes choose: the reader must stay inside the block, refuse
// a count it cannot hold and keep the list it had, and a record it accepts
// must write back to the same bytes. The operations must keep the list free
// of repeats and of what is not an available trait, and a refused
// replacement must leave it as it was.
#include "fuzz/FuzzOps.h"
#include "simulation/base/common/CommodityKind.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/town/traits/TraitManager.h"
#include "tools/dump/records/RecordBytes.h"

#include <algorithm>
#include <cstdint>
#include <vector>

using Simulation::TraitManager;

namespace
{

std::vector<unsigned char> Write(TraitManager& traits)
{
    records::Written written = records::CountAndWrite([&](ReconBuffer* buffer) { traits.DoStream(buffer, 226); });
    fuzzops::Check(!written.failed && written.position == static_cast<int>(written.bytes.size()),
                   "the record writes as it counts", written.position, static_cast<long long>(written.bytes.size()));
    return written.bytes;
}

// Kinds near the traits, some outside them.
unsigned int Kind(fuzzops::Ops& ops)
{
    return 0x10FFFFFEu + ops.Byte() % 0x3Au;
}

void CheckList(const TraitManager& traits)
{
    const std::vector<unsigned int>& list = traits.GetTraits();
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const auto kind = static_cast<Simulation::CommodityKind>(list[i]);
        fuzzops::Check(Simulation::IsTrait(kind) && !Simulation::IsTraitUnavailable(kind), "only available traits",
                       list[i], 0);
        fuzzops::Check(std::count(list.begin(), list.end(), list[i]) == 1, "no repeats", list[i], 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 12)
        return 0;
    const fuzzops::Input input = fuzzops::Split(data, size);
    fuzzops::Ops ops(input.ops);
    TraitManager traits;
    while (!ops.Done())
    {
        const std::uint8_t op = ops.Byte();
        const std::vector<unsigned int> before = traits.GetTraits();
        switch (op % 4)
        {
        case 0:
            traits.AddTrait(Kind(ops));
            break;
        case 1:
            traits.RemoveTrait(Kind(ops));
            break;
        case 2:
            if (!traits.ReplaceTrait(ops.Byte() % 8, Kind(ops)))
                fuzzops::Check(traits.GetTraits() == before, "a refused replacement keeps the list",
                               traits.GetNumTraits(), static_cast<long long>(before.size()));
            break;
        default:
        {
            TraitManager copy;
            std::vector<unsigned char> bytes = Write(traits);
            ReconBuffer stream(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
            copy.DoStream(&stream, 226);
            fuzzops::Check(!stream.Failed() && copy == traits, "a written list reads back", copy.GetNumTraits(),
                           traits.GetNumTraits());
            break;
        }
        }
        CheckList(traits);
    }

    const std::vector<unsigned int> held = traits.GetTraits();
    std::vector<unsigned char> record(input.data);
    ReconBuffer stream(record.data(), static_cast<int>(record.size()), ReconBuffer::kRead);
    traits.DoStream(&stream, 226);
    fuzzops::Check(stream.GetPosition() <= static_cast<int>(record.size()), "the reader stays in the block",
                   stream.GetPosition(), static_cast<long long>(record.size()));
    if (stream.Failed())
    {
        fuzzops::Check(traits.GetTraits() == held, "a refused record keeps the list", traits.GetNumTraits(),
                       static_cast<long long>(held.size()));
        return 0;
    }
    const std::vector<unsigned char> written = Write(traits);
    fuzzops::Check(std::equal(written.begin(), written.end(), input.data.begin(),
                              input.data.begin() + std::min(written.size(), input.data.size())) &&
                       written.size() == static_cast<std::size_t>(stream.GetPosition()),
                   "an accepted record writes back to its bytes", static_cast<long long>(written.size()),
                   stream.GetPosition());
    return 0;
}
