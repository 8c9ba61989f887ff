// A save record as a streaming routine writes it, for the round trips and
// byte-level fixtures of every saved record.
#pragma once

#include "simulation/base/save/ReconBuffer.h"
#include "tools/dump/records/RecordBytes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace recordtest
{

// Runs `stream` (called with a ReconBuffer*) once counting, to size the
// buffer, and once writing into it. The write must not fail and must end
// where the count did; bytes it skips keep `fill`.
template <typename Stream>
std::vector<std::uint8_t> WriteRecord(Stream&& stream, std::uint8_t fill = 0)
{
    records::Written written = records::CountAndWrite(stream, fill);
    EXPECT_FALSE(written.failed);
    EXPECT_EQ(written.position, static_cast<int>(written.bytes.size()));
    return written.bytes;
}

} // namespace recordtest
