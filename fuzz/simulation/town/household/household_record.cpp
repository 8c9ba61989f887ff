// A household's save record with its three inventories: a damaged record
// must neither crash the reader nor leave a household that writes back
// other than it reads. The first byte picks the record version, the second
// whether the record is the player household's (with its statistics).
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/town/household/FamilyImpl.h"
#include "tools/dump/records/RecordBytes.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
// Every version at which the record or an item body changes.
constexpr int kVersions[] = {101, 102, 108, 109, 113, 115, 121, 122, 123, 134,
                             135, 143, 187, 188, 219, 220, 221, 222, 226};

std::vector<std::uint8_t> Write(FamilyImpl& family, int version)
{
    records::Written written = records::CountAndWrite([&](ReconBuffer* buffer) { family.DoStream(buffer, version); });
    if (written.failed || written.position != static_cast<int>(written.bytes.size()))
    {
        std::fprintf(stderr, "household record: wrote %d bytes, counted %d\n", written.position,
                     static_cast<int>(written.bytes.size()));
        std::abort();
    }
    return written.bytes;
}

std::unique_ptr<FamilyImpl> Make(bool player)
{
    return std::unique_ptr<FamilyImpl>(player ? new PlayerFamilyImpl(3) : new FamilyImpl(3));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int version = kVersions[data[0] % (sizeof(kVersions) / sizeof(kVersions[0]))];
    const bool player = (data[1] & 1) != 0;
    std::vector<std::uint8_t> copy(data + 2, data + size);
    std::unique_ptr<FamilyImpl> family = Make(player);
    ReconBuffer in(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    family->DoStream(&in, version);
    if (in.Failed())
        return 0;
    // A name that still begins with a number sign loses it again on the next
    // read, as every stored name does: only the other records must write
    // back as they read.
    const unsigned short* name = family->GetName();
    if (name && name[0] == u'#')
        return 0;
    // What was read writes back and reads again to the same bytes.
    std::vector<std::uint8_t> first = Write(*family, version);
    std::unique_ptr<FamilyImpl> again = Make(player);
    ReconBuffer reread(first.data(), static_cast<int>(first.size()), ReconBuffer::kRead);
    again->DoStream(&reread, version);
    if (reread.Failed() || Write(*again, version) != first)
    {
        std::fprintf(stderr, "household record: version %d does not write back as it reads\n", version);
        std::abort();
    }
    return 0;
}
