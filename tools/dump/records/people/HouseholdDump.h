// The 'FAMI' record of a household, read by the game's own streaming and
// described one fact a line: the numbers, the members, the name, each
// inventory with its items and journal, the owned objects and, for the
// player's household, its statistics.
#pragma once

#include <string>
#include <vector>

// `block`: the stored resource, its 12-byte header first. `id`: the
// resource id, which says whose household it is (bit 0x4000: the
// player's). `passes`, when given, says whether the game reads the whole
// record.
std::string DescribeHouseholdRecord(const std::vector<unsigned char>& block, int id, bool* passes = nullptr);
