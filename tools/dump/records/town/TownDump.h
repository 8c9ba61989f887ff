// The town's own records of a save, read by the game's own streaming and
// described one fact a line: the town record ('NGBH'), the person list
// ('NBRS') and a house's record ('HOUS').
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool IsTownRecordType(std::uint32_t type);
// `block`: the stored resource, its record header first. `passes`, when
// given, says whether the game reads the whole record.
std::string DescribeTownRecords(std::uint32_t type, const std::vector<unsigned char>& block, bool* passes = nullptr);
