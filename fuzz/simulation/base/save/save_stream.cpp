// Save-stream records: the raw and the bit-packed forms of a record shape
// that mixes numbers, texts and marks.
#include "simulation/base/common/BString.h"
#include "simulation/base/save/ReconBuffer.h"

#include <cstdint>
#include <vector>

namespace
{

// One fixed order of fields serves both forms. Every target has a starting value, so a read that
// fails early leaves nothing undefined.
void ReadRecord(ReconBuffer& in)
{
    int version = 0;
    in.ReconInt(&version);
    short small[3] = {};
    in.Recon16(small, 3);
    BString text;
    in.ReconString(text);
    in.ReconMark();
    BString2 wide;
    in.ReconString(wide);
    int packed = 0;
    in.ReconCmprInt(&packed, &scheme16);
    int bits = 0;
    in.ReconBits(5, &bits);
    bool flag = false;
    in.ReconBool(&flag);
    in.ReadToNextMark();
    unsigned char bytes[7] = {};
    in.Recon8(bytes, 7);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> copy(data, data + size);
    ReconBuffer raw(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    ReadRecord(raw);
    // A second buffer starts again at the first byte, and compression is switched on before
    // anything is read, so the same input is tried whole in the bit-packed form.
    ReconBuffer packed(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    packed.EnableCompression();
    ReadRecord(packed);
    return 0;
}
