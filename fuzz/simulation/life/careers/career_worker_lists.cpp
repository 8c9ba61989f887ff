// The careers' worker lists of the town record, then operations on what was
// loaded: workers joining and leaving, reading the record again into the
// loaded lists, and saving. The reader must stay inside the block and
// refuse counts it cannot hold; no list holds a GUID twice; read into lists
// that hold more careers than the record, the record replaces them, else
// it adds its workers to theirs; what is saved reads back and saves again
// byte for byte.
#include "fuzz/FuzzOps.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/life/careers/CareerDataManager.h"
#include "tools/dump/records/RecordBytes.h"
#include "tools/dump/records/people/RelationshipDump.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

using Simulation::Careers::CareerDataManager;

namespace
{

using Lists = std::map<short, std::vector<int>>;

bool Read(CareerDataManager& data, const std::vector<unsigned char>& bytes, int version)
{
    std::vector<unsigned char> copy(bytes);
    ReconBuffer stream(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    data.DoStream(&stream, version);
    fuzzops::Check(stream.GetPosition() <= static_cast<int>(copy.size()), "the reader stays in the block",
                   stream.GetPosition(), static_cast<long long>(copy.size()));
    return !stream.Failed() && stream.GetPosition() == static_cast<int>(copy.size());
}

std::vector<unsigned char> Save(CareerDataManager& data, int version)
{
    return records::CountAndWrite([&](ReconBuffer* buffer) { data.DoStream(buffer, version); }).bytes;
}

Lists Snapshot(const CareerDataManager& data)
{
    Lists lists;
    for (const auto& [careerId, list] : data.GetWorkerLists())
        if (list)
        {
            std::vector<int> workers = list->GetWorkers();
            std::vector<int> sorted = workers;
            std::sort(sorted.begin(), sorted.end());
            fuzzops::Check(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end(), "no GUID twice");
            lists[careerId] = workers;
        }
    return lists;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    const fuzzops::Input input = fuzzops::Split(bytes, size);
    fuzzops::Ops ops(input.ops);
    const int version = ops.Byte() % 2 == 0 ? 140 : 226;
    AnyGuidPersons persons;
    CareerDataManager data(nullptr);
    if (!Read(data, input.data, version))
        return 0;
    Snapshot(data);

    while (!ops.Done())
    {
        const std::uint8_t op = ops.Byte();
        const std::uint8_t arg = ops.Byte();
        // Careers 0 to 7, persons 1 to 16.
        const short careerId = static_cast<short>(arg & 7);
        Neighbor* person = persons.FindTav(1 + (arg >> 3) % 16);
        switch (op % 3)
        {
        case 0:
            data.AddWorker(person, careerId);
            break;
        case 1:
            data.RemoveWorker(person, careerId);
            break;
        default:
        {
            CareerDataManager fresh(nullptr);
            Read(fresh, input.data, version);
            const Lists read = Snapshot(fresh);
            // The record read whole once, so its count is there.
            const std::size_t count = static_cast<std::size_t>(input.data[0]) | std::size_t{input.data[1]} << 8 |
                                      std::size_t{input.data[2]} << 16 | std::size_t{input.data[3]} << 24;
            const bool replaced = data.GetWorkerLists().size() > count;
            fuzzops::Check(Read(data, input.data, version), "the record reads into used lists");
            const Lists after = Snapshot(data);
            if (replaced)
                fuzzops::Check(after == read, "lists holding more careers than the record are replaced");
            for (const auto& [readCareer, workers] : read)
            {
                // Every worker of the record is in the list, after those
                // the list held unless it was replaced.
                const auto found = after.find(readCareer);
                fuzzops::Check(found != after.end(), "every list of the record is there");
                for (int guid : workers)
                    fuzzops::Check(std::find(found->second.begin(), found->second.end(), guid) != found->second.end(),
                                   "every worker of the record is in its list", guid);
            }
            break;
        }
        }
        Snapshot(data);
    }

    const std::vector<unsigned char> saved = Save(data, version);
    CareerDataManager again(nullptr);
    fuzzops::Check(Read(again, saved, version), "saved lists read back whole");
    fuzzops::Check(Save(again, version) == saved, "and save again byte for byte");
    return 0;
}
