// The job-history block of a career record (from version 178 the list of
// slots, before it the older map the game drops), then operations on the
// list it loaded: reading again into it, emptying and filling slots, and
// saving. The reader must stay inside the block and refuse counts it cannot
// hold; a block read into a list that holds entries leaves the list as a new
// one would be; what is saved reads back and saves again byte for byte.
#include "fuzz/FuzzOps.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/life/careers/JobHistory.h"
#include "tools/dump/records/RecordBytes.h"

#include <cstdint>
#include <memory>
#include <vector>

using namespace Simulation::Careers;

namespace
{

using List = std::vector<std::unique_ptr<JobHistory>>;

constexpr int kVersions[] = {150, 158, 177, 178, 226};

bool Read(List& list, const std::vector<unsigned char>& bytes, int version)
{
    std::vector<unsigned char> copy(bytes);
    ReconBuffer stream(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    if (version < 178)
    {
        std::vector<JobHistory> kept;
        ReadLegacyJobHistoryMap(&stream, version, &kept);
        if (!stream.Failed())
            for (const JobHistory& entry : kept)
                fuzzops::Check(entry.IsPartTime() == false, "the older map knows no part-time jobs");
    }
    else
        StreamJobHistoryList(list, &stream, version);
    fuzzops::Check(stream.GetPosition() <= static_cast<int>(copy.size()), "the reader stays in the block",
                   stream.GetPosition(), static_cast<long long>(copy.size()));
    return !stream.Failed() && stream.GetPosition() == static_cast<int>(copy.size());
}

std::vector<unsigned char> Save(List& list, int version)
{
    return records::CountAndWrite([&](ReconBuffer* buffer) { StreamJobHistoryList(list, buffer, version); }).bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    const fuzzops::Input input = fuzzops::Split(bytes, size);
    fuzzops::Ops ops(input.ops);
    const int version = kVersions[ops.Byte() % 5];
    List list;
    if (!Read(list, input.data, version) || version < 178)
        return 0;

    while (!ops.Done())
    {
        const std::uint8_t op = ops.Byte();
        const std::uint8_t arg = ops.Byte();
        switch (op % 4)
        {
        case 0:
        {
            // Into the list as it stands: the same as into a new one.
            List fresh;
            Read(fresh, input.data, version);
            fuzzops::Check(Read(list, input.data, version), "a block reads into a used list");
            fuzzops::Check(Save(list, version) == Save(fresh, version), "as into a new one");
            break;
        }
        case 1:
            if (!list.empty())
                list[arg % list.size()].reset();
            break;
        case 2:
            list.push_back(std::make_unique<JobHistory>(static_cast<short>(arg % 12), static_cast<short>(arg % 10),
                                                        static_cast<unsigned char>(arg % 4),
                                                        static_cast<int>(arg * 0x01010101u), (arg & 0x80) != 0));
            break;
        default:
            if (!list.empty())
                list.pop_back();
            break;
        }
    }

    const std::vector<unsigned char> saved = Save(list, version);
    List again;
    fuzzops::Check(Read(again, saved, version), "a saved block reads back whole");
    fuzzops::Check(Save(again, version) == saved, "and saves again byte for byte");
    return 0;
}
