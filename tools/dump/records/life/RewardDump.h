// A tav's lifetime-reward record, written and read by the rewards' own
// streaming, described readably: the rewards it owns and the motive
// multipliers they give.
#pragma once

#include <string>
#include <vector>

// The record as the game writes it at the version, for the owned mask.
std::vector<unsigned char> WriteLifetimeRewardRecord(unsigned int owned, int version);

// What the game reads of a record: the owned rewards by name, the bits no
// reward has, the multipliers, and the reason when it is refused. `passes`,
// when given, says whether the game reads the whole record.
std::string DescribeLifetimeRewardRecord(const std::vector<unsigned char>& record, int version, bool* passes = nullptr);
