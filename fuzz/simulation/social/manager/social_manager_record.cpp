// A person's social manager record, read into a manager that already holds
// a record, then a run of the manager's memories and topics: the reader must
// stay inside the block and refuse counts it cannot hold; an action uses
// one chance; and what is saved reads back, and once read saves again byte
// for byte.
#include "fuzz/FuzzOps.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/social/manager/PersonSocialManager.h"
#include "tools/dump/records/RecordBytes.h"

#include <cstdint>
#include <vector>

using namespace Simulation::Socializing;

namespace
{

std::vector<unsigned char> Save(PersonSocialManager& manager, int version)
{
    return records::CountAndWrite([&](ReconBuffer* buffer) { manager.DoStream(buffer, version); }).bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    const fuzzops::Input input = fuzzops::Split(bytes, size);
    fuzzops::Ops ops(input.ops);
    static constexpr int kVersions[] = {161, 166, 167, 186, 187, 226, 160, 200};
    const int version = kVersions[ops.Byte() & 7];

    PersonSocialManager manager(nullptr);
    manager.AddTopic(static_cast<ActiveTopics::Names>(7));
    manager.RegisterActionPerformed(static_cast<Action::Names>(3));
    std::vector<unsigned char> record(input.data);
    ReconBuffer stream(record.data(), static_cast<int>(record.size()), ReconBuffer::kRead);
    manager.DoStream(&stream, version);
    fuzzops::Check(stream.GetPosition() <= static_cast<int>(record.size()), "the reader stays in the block",
                   stream.GetPosition(), static_cast<long long>(record.size()));
    if (stream.Failed())
        return 0;

    while (!ops.Done())
    {
        const std::uint8_t op = ops.Byte();
        const auto action = static_cast<Action::Names>(ops.Byte());
        switch (op % 6)
        {
        case 0:
        {
            const int before = manager.GetNumChancesLeft(action);
            manager.RegisterActionPerformed(action);
            fuzzops::Check(manager.GetNumChancesLeft(action) == (before > 0 ? before - 1 : before),
                           "an action uses one chance, when it has one", manager.GetNumChancesLeft(action), before);
            fuzzops::Check(manager.HowRecently(action) == -1, "and is the latest", manager.HowRecently(action), -1);
            break;
        }
        case 1:
            manager.UpdateChancesLeft(action);
            break;
        case 2:
            manager.AddTopic(static_cast<ActiveTopics::Names>(action));
            break;
        case 3:
            manager.RemoveEventTopic(static_cast<ActiveTopics::Names>(action));
            break;
        case 4:
            manager.AddUsedTopicalSocial(action);
            break;
        default:
            manager.ClearActionMemory();
            break;
        }
    }

    const std::vector<unsigned char> saved = Save(manager, version);
    PersonSocialManager again(nullptr);
    std::vector<unsigned char> copy(saved);
    ReconBuffer reread(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    again.DoStream(&reread, version);
    fuzzops::Check(!reread.Failed(), "a saved record reads back");
    fuzzops::Check(reread.GetPosition() == static_cast<int>(saved.size()), "and reads whole", reread.GetPosition(),
                   static_cast<long long>(saved.size()));
    // Reading hands the passive topics to the topic list again, so a record
    // saved after one of them left the list comes back with it: what a
    // reader saves is what every later reader saves.
    const std::vector<unsigned char> resaved = Save(again, version);
    PersonSocialManager third(nullptr);
    std::vector<unsigned char> copy2(resaved);
    ReconBuffer reread2(copy2.data(), static_cast<int>(copy2.size()), ReconBuffer::kRead);
    third.DoStream(&reread2, version);
    fuzzops::Check(!reread2.Failed(), "a record saved after reading reads back");
    fuzzops::Check(Save(third, version) == resaved, "and saves again byte for byte");
    return 0;
}
