// A save record as a streaming routine writes it, for the round trips and
// byte-level fixtures of every saved record.
#pragma once

#include "simulation/base/save/ReconBuffer.h"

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
    ReconBuffer counter;
    stream(&counter);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(counter.GetPosition()), fill);
    ReconBuffer writer(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kWrite);
    stream(&writer);
    EXPECT_FALSE(writer.Failed());
    EXPECT_EQ(writer.GetPosition(), counter.GetPosition());
    return bytes;
}

} // namespace recordtest
