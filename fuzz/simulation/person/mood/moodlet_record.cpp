// A person's moodlet record from any block, at a version the first byte
// picks: the reader must stay inside the block, refuse a count it cannot
// hold, keep only moodlets with a definition, and a
// record it accepts must write back to bytes it reads the same way.
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/town/record/Neighbor.h"
#include "tools/dump/records/RecordBytes.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace Simulation::Moodlets;

namespace
{

// Names 0 to 150 have a plain definition; the rest are unknown, so that both
// ways of reading an instance are taken.
void DefineNames()
{
    static bool defined = false;
    if (defined)
        return;
    defined = true;
    MoodletManager::ParseMoodletData(nullptr);
    MoodletManager::Dictionary* dictionary = MoodletManager::GetMoodletDictionary();
    for (MoodletNames name = 0; name <= 150; ++name)
    {
        Moodlet* definition = MoodletManager::MoodletFactory(name);
        definition->MoodletGuid(name);
        definition->TimeoutTavMinutes(static_cast<int>(name) * 60 - 1);
        (*dictionary)[name] = definition->CreateMoodletInstance();
    }
}

std::vector<unsigned char> Write(MoodletManager& manager, int version)
{
    records::Written written = records::CountAndWrite([&](ReconBuffer* buffer) { manager.DoStream(buffer, version); });
    if (written.failed || written.position != static_cast<int>(written.bytes.size()))
        std::abort();
    return written.bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 1 << 16)
        return 0;
    DefineNames();
    static constexpr int kVersions[] = {149, 150, 164, 165, 166, 167, 200, 226};
    const int version = kVersions[data[0] & 7];
    std::vector<unsigned char> record(data + 1, data + size);
    Neighbor owner(1, nullptr);
    MoodletManager manager(&owner);
    ReconBuffer stream(record.data(), static_cast<int>(record.size()), ReconBuffer::kRead);
    manager.DoStream(&stream, version);
    if (stream.GetPosition() > static_cast<int>(record.size()))
        std::abort();
    for (const MoodletInstance* instance : manager.GetInstances())
        if (!instance->mpDefinition)
            std::abort();
    if (stream.Failed())
    {
        if (!manager.GetInstances().empty() || !manager.GetTimers().empty())
            std::abort();
        return 0;
    }
    const std::vector<unsigned char> written = Write(manager, version);
    MoodletManager again(&owner);
    std::vector<unsigned char> copy(written);
    ReconBuffer reread(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    again.DoStream(&reread, version);
    if (reread.Failed() || Write(again, version) != written)
        std::abort();
    manager.UpdateMoodlets(60);
    manager.RemoveAllNegativeMoodlets();
    return 0;
}
