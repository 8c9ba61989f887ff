// A record as the game writes it: a counting pass sizes the buffer, a
// writing pass fills it. For the dumps that make sample records, and the fuzz
// targets and tests that check what the writers write.
#pragma once

#include "simulation/base/save/ReconBuffer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace records
{

struct Written
{
    std::vector<unsigned char> bytes; // as many as the count said
    bool failed = false;              // the write ran out or was refused
    int position = 0;                 // where the write ended
};

// Runs `stream` (called with a ReconBuffer*) once counting and once writing;
// bytes the write skips keep `fill`.
template <typename Stream>
Written CountAndWrite(Stream&& stream, std::uint8_t fill = 0)
{
    ReconBuffer counter;
    stream(&counter);
    Written out;
    out.bytes.assign(static_cast<std::size_t>(counter.GetPosition()), fill);
    ReconBuffer writer(out.bytes.data(), static_cast<int>(out.bytes.size()), ReconBuffer::kWrite);
    stream(&writer);
    out.failed = writer.Failed();
    out.position = writer.GetPosition();
    return out;
}

} // namespace records
