// A queued interaction's save record: a damaged record must neither crash
// the reader nor leave a record that cannot be written back. The first byte
// picks the record version.
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/base/save/ReconBuffer.h"
#include "tools/dump/records/RecordBytes.h"

#include <cstdint>
#include <vector>

namespace
{
constexpr int kVersions[] = {115, 116, 226};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const int version = kVersions[data[0] % (sizeof(kVersions) / sizeof(kVersions[0]))];
    std::vector<std::uint8_t> copy(data + 1, data + size);
    ReconBuffer in(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    Interaction loaded;
    loaded.DoStream(&in, version);
    Interaction copied(loaded);
    records::CountAndWrite([&](ReconBuffer* buffer) { copied.DoStream(buffer, version); });
    Interaction::sLastUniqueID = 0;
    return 0;
}
