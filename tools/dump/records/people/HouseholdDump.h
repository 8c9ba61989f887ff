// The 'FAMI' record of a household, read by the game's own streaming and
// described one fact a line: the numbers, the members, the name, each
// inventory with its items and journal, the owned objects and, for the
// player's household, its statistics.
#pragma once

#include <string>
#include <vector>

// `block`: the stored resource, its 12-byte header first. `id`: the
// resource id, whose bit 0x4000 marks a playable household. `playerGuid`:
// the player's primary person, whose household is the player's; 0 when
// the save did not say. `passes`, when given, says whether the game reads
// the whole record.
std::string DescribeHouseholdRecord(const std::vector<unsigned char>& block, int id, bool* passes = nullptr,
                                    int playerGuid = 0);
