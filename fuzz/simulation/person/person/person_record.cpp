// A person's save record from any block, at a version the first byte picks:
// the reader must stay inside the block and refuse counts beyond the
// animator's props, the queue, the increments or the bytes left; a record it accepts must write back to
// bytes that read and write again the same.
#include "tools/dump/records/people/PersonRecordDump.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 1 << 14)
        return 0;
    static constexpr int kVersions[] = {100, 138, 139, 190, 191, 200, 220, 226};
    const int version = kVersions[data[0] & 7];
    const std::vector<unsigned char> record(data + 1, data + size);
    bool passes = false;
    DescribePersonRecord(record, version, &passes);
    bool read = false;
    const std::vector<unsigned char> written = RereadPersonRecord(record, version, &read);
    if (passes && !read)
        std::abort();
    if (!read)
        return 0;
    bool again = false;
    if (RereadPersonRecord(written, version, &again) != written || !again)
        std::abort();
    return 0;
}
