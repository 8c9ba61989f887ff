// The world grid as text: every lot of a world record, or the one lot a lot
// text builds, with its levels, floor, room and flag grids and its wall
// segments with their styles.
#pragma once

#include <string>
#include <vector>

class TileDataSet;

namespace worlddump
{

// A world record's stream (the lot count, then each lot), streamed as
// `version` wrote it. False, with the reason, when the record does not read
// whole. Without `grids` each level shows its wall segments only, as a
// save's dump shows a lot.
bool DescribeWorldRecord(const std::vector<unsigned char>& record, std::string& out, std::string& error,
                         int version = 226, bool grids = true);
std::string DescribeLot(const TileDataSet& data, int xSize, int ySize, bool grids = true);

} // namespace worlddump
