// The simulator's conversation record, read into a manager that already
// holds conversations, then a run of operations on what it read: the reader
// must stay inside the block and refuse counts it cannot hold; a refused
// record leaves no conversation; and what is saved reads back and saves
// again byte for byte.
#include "fuzz/FuzzOps.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/social/conversation/Conversation.h"
#include "tools/dump/records/RecordBytes.h"

#include <cstdint>
#include <vector>

using namespace Simulation::Socializing;

namespace
{

std::vector<unsigned char> Save(ConversationManager& manager, int version)
{
    return records::CountAndWrite([&](ReconBuffer* buffer) { manager.DoStream(buffer, version); }).bytes;
}

void Read(ConversationManager& manager, std::vector<unsigned char> record, int version, bool mustPass)
{
    ReconBuffer stream(record.data(), static_cast<int>(record.size()), ReconBuffer::kRead);
    manager.DoStream(&stream, version);
    fuzzops::Check(stream.GetPosition() <= static_cast<int>(record.size()), "the reader stays in the block",
                   stream.GetPosition(), static_cast<long long>(record.size()));
    if (stream.Failed())
        fuzzops::Check(manager.GetConversations().empty(), "a refused record leaves nothing");
    if (mustPass)
    {
        fuzzops::Check(!stream.Failed(), "a saved record reads back");
        fuzzops::Check(stream.GetPosition() == static_cast<int>(record.size()), "and reads whole", stream.GetPosition(),
                       static_cast<long long>(record.size()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    const fuzzops::Input input = fuzzops::Split(bytes, size);
    fuzzops::Ops ops(input.ops);
    static constexpr int kVersions[] = {187, 200, 226, 160};
    const int version = kVersions[ops.Byte() & 3];

    // A manager with slots of its own is read over.
    ConversationManager manager;
    {
        ConversationManager seed;
        std::vector<unsigned char> two = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        ReconBuffer stream(two.data(), static_cast<int>(two.size()), ReconBuffer::kRead);
        manager.DoStream(&stream, version);
    }
    Read(manager, input.data, version, false);

    while (!ops.Done())
    {
        const std::uint8_t op = ops.Byte();
        const auto& held = manager.GetConversations();
        Conversation* conversation = held.empty() ? nullptr : held[ops.Byte() % held.size()];
        if (!conversation)
            continue;
        switch (op % 4)
        {
        case 0:
            conversation->AddEventTopic(static_cast<ActiveTopics::Names>(ops.Byte()), nullptr, nullptr);
            break;
        case 1:
            conversation->RemoveEventTopic(static_cast<ActiveTopics::Names>(ops.Byte()));
            break;
        case 2:
            conversation->EndCurrentSession();
            fuzzops::Check(conversation->GetState() == 0, "an ended session is idle");
            break;
        default:
            manager.RemoveConversation(conversation);
            break;
        }
    }

    const std::vector<unsigned char> saved = Save(manager, version);
    ConversationManager again;
    Read(again, saved, version, true);
    fuzzops::Check(Save(again, version) == saved, "and saves again byte for byte");
    return 0;
}
