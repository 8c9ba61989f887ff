// Attachment files in both forms, read again into the same object, refreshed,
// and written back and read again, which must give the same nodes.
#include "engine/resource/EResourceTypes.h"
#include "fuzz/FuzzOps.h"
#include "tests/support/MemoryFile.h"
#include "tools/disc/graphics/EffectsWriter.h"

#include <cstdint>

namespace
{

// Writes the nodes out as an attachment file, loads that into a separate object and returns what
// it read. The source is only read, so the caller can compare the two lists afterwards.
std::vector<AttachmentNode> RoundTrip(const REffectsAttachment& attachment)
{
    tavsdisc::AttachmentDesc desc;
    for (const AttachmentNode& node : attachment.GetNodes())
        desc.nodes.push_back({node.type, node.second, node.orderValue, node.emitterId});
    MemoryFile file(tavsdisc::WriteAttachment(desc));
    REffectsAttachment again;
    fuzzops::Check(again.Load(&file), "a written attachment loads");
    return again.GetNodes();
}

} // namespace

// The operation bytes choose, step by step, between loading, refreshing and a round trip, all on
// one object, so each step meets the state the last one left. The body runs at least once, even
// without operations.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzzops::Input input = fuzzops::Split(data, size);
    fuzzops::Ops ops(input.ops);
    REffectsAttachment attachment;
    do
    {
        // Made anew for each step, so a read starts at the front wherever the last one stopped.
        MemoryFile file(std::vector<unsigned char>(input.data.begin(), input.data.end()));
        switch (ops.Byte() % 3)
        {
        case 0:
            attachment.Load(&file, static_cast<unsigned int>(input.data.size()));
            break;
        case 1:
            attachment.Refresh(&file);
            break;
        default:
        {
            const std::vector<AttachmentNode> again = RoundTrip(attachment);
            fuzzops::Check(again.size() == attachment.GetNodes().size(), "nodes after a round trip",
                           static_cast<long long>(again.size()), static_cast<long long>(attachment.GetNodes().size()));
            // Nodes are matched by position, so their order has to survive as well as their
            // values.
            for (std::size_t i = 0; i < again.size(); ++i)
                fuzzops::Check(again[i].emitterId == attachment.GetNodes()[i].emitterId &&
                                   again[i].type == attachment.GetNodes()[i].type &&
                                   again[i].orderValue == attachment.GetNodes()[i].orderValue,
                               "a node after a round trip", static_cast<long long>(i));
            break;
        }
        }
    } while (!ops.Done());
    return 0;
}
