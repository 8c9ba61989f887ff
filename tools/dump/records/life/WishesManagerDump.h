// A tav's wishes manager record, read by the manager's own streaming over a
// wishes resource that names its trees and nodes, described readably.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the game reads of the record at the save version: the six slots and
// which are promised, the four waiting lists, what became of wishes let go
// and what the lifetime wish keeps, and the reason when it is refused.
// `resource`: the wishes resource's bytes (a wish whose tree it lacks reads
// as an empty slot, as in the game). `passes`, when given, says whether the
// game reads the whole record.
std::string DescribeWishesManagerRecord(const std::vector<unsigned char>& record, int version,
                                        const std::vector<std::uint8_t>& resource, bool* passes = nullptr);
