// The population manager's record (nothing before version 194, no spawn
// flags before 196), then operations on the tavs it loaded: assigning,
// unassigning, spawning, flagging, and reading the record again. The reader
// must stay inside the record; every set holds known tavs only and walks in
// ascending id; what is saved reads back and saves again byte for byte.
#include "fuzz/FuzzOps.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/life/spawner/SpawnerManager.h"
#include "tools/dump/records/RecordBytes.h"

#include <cstdint>
#include <vector>

using TownSpawner = Simulation::SpawnerManager;

namespace
{

constexpr int kVersions[] = {193, 194, 195, 196};

bool Read(TownSpawner& tavs, const std::vector<unsigned char>& bytes, int version)
{
    std::vector<unsigned char> copy(bytes);
    ReconBuffer stream(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    tavs.DoStream(&stream, version);
    fuzzops::Check(stream.GetPosition() <= static_cast<int>(copy.size()), "the reader stays in the record",
                   stream.GetPosition(), static_cast<long long>(copy.size()));
    return !stream.Failed();
}

std::vector<unsigned char> Save(TownSpawner& tavs, int version)
{
    return records::CountAndWrite([&](ReconBuffer* buffer) { tavs.DoStream(buffer, version); }).bytes;
}

// The n-th known id, wrapping; 0 when none is known.
short NthId(TownSpawner& tavs, unsigned int n)
{
    if (tavs.GetTotalNumTavs() == 0)
        return 0;
    n %= tavs.GetTotalNumTavs();
    short id = tavs.GetNextTavID(0);
    while (n-- > 0 && id != 0)
        id = tavs.GetNextTavID(id);
    return id;
}

void CheckSets(TownSpawner& tavs)
{
    unsigned int walked = 0;
    unsigned int previous = 0;
    for (short id = tavs.GetNextTavID(0); id != 0; id = tavs.GetNextTavID(id), ++walked)
    {
        const auto key = static_cast<unsigned short>(id);
        fuzzops::Check(walked == 0 || key > previous, "the known tavs walk in ascending id", key, previous);
        previous = key;
    }
    fuzzops::Check(walked <= tavs.GetTotalNumTavs(), "the walk visits known tavs only", walked, tavs.GetTotalNumTavs());
    for (short id = tavs.GetNextSpawnedTavID(0); id != 0; id = tavs.GetNextSpawnedTavID(id))
        fuzzops::Check(tavs.GetData(static_cast<unsigned short>(id)) != nullptr, "a spawned tav is known",
                       static_cast<unsigned short>(id));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size > 1 << 12)
        return 0;
    const fuzzops::Input input = fuzzops::Split(bytes, size);
    fuzzops::Ops ops(input.ops);
    const int version = kVersions[ops.Byte() % 4];
    TownSpawner tavs;
    if (!Read(tavs, input.data, version))
        return 0;
    CheckSets(tavs);

    while (!ops.Done())
    {
        const std::uint8_t op = ops.Byte();
        const std::uint8_t arg = ops.Byte();
        const short id = NthId(tavs, arg);
        switch (op % 6)
        {
        case 0:
        {
            // Into the tavs as they stand: the same as into a new spawner.
            TownSpawner fresh;
            Read(fresh, input.data, version);
            fuzzops::Check(Read(tavs, input.data, version), "a record reads again");
            fuzzops::Check(Save(tavs, version) == Save(fresh, version), "as into a new spawner");
            break;
        }
        case 1:
            tavs.AssignTav(id, EVec3(static_cast<float>(arg), 16.0f, 0.0f), (op & 8) != 0, arg % 7, arg & 15, 0, 0, 0);
            fuzzops::Check(id == 0 || (op & 8) == 0 || tavs.IsReservedTav(static_cast<unsigned short>(id)) ||
                               tavs.GetData(static_cast<unsigned short>(id))->priority > arg % 7,
                           "a reservation is kept", id);
            break;
        case 2:
            tavs.UnassignTav(id, (op & 8) != 0);
            break;
        case 3:
            tavs.SpawnTav(static_cast<unsigned short>(id), EVec3(0.0f, 0.0f, 0.0f), true);
            break;
        case 4:
            tavs.SetSpawnFlag(static_cast<unsigned short>(id), arg & 15, (op & 8) != 0);
            break;
        default:
            tavs.DespawnTav(id, true);
            tavs.UpdateSpawnerManager();
            break;
        }
        CheckSets(tavs);
    }

    const std::vector<unsigned char> saved = Save(tavs, version);
    TownSpawner again;
    fuzzops::Check(Read(again, saved, version), "a saved record reads back whole");
    fuzzops::Check(Save(again, version) == saved, "and saves again byte for byte");
    return 0;
}
