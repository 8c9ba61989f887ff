// The town's waypoint graph as stored on the disc: a count, that many
// waypoint records, then as many link records. Every number little-endian.
// The reader, the writer of tools/ and the dumper share these.
#pragma once

#include <cstddef>

namespace waypointsformat
{

inline constexpr char kResourceName[] = "WAYPOINTS_BIN";
inline constexpr std::size_t kCountSize = 4;
// Name, the tile y, the tile x, the height, the kind code.
inline constexpr std::size_t kRecordSize = 17;
// Name and link count; then four bytes a linked name.
inline constexpr std::size_t kLinkHeadSize = 5;
inline constexpr std::size_t kLinkNameSize = 4;
inline constexpr int kMaxLinks = 255;

// The kind bits a stored code stands for. Code 0 is a street; codes 1 to 8
// pick one bit; a main entrance (0x80) is always an entrance (0x01) too. A
// code whose bit would lie outside the byte stands for no kind at all.
constexpr unsigned char KindFromCode(unsigned int code)
{
    unsigned int kind = 0;
    if (code == 0)
        kind = 0x02;
    else if (code <= 8)
        kind = 1u << (code - 1);
    if (kind & 0x80)
        kind |= 0x01;
    return static_cast<unsigned char>(kind);
}

} // namespace waypointsformat
