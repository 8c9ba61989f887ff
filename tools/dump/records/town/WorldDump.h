// The world grid as text: every lot of a world record, or the one lot a lot
// text builds, with its levels, floor, room and flag grids and its wall
// segments with their styles.
#pragma once

#include <string>
#include <vector>

class TileDataSet;

namespace worlddump
{

// A world record's stream (the lot count, then each lot). False, with the
// reason, when the record does not read whole.
bool DescribeWorldRecord(const std::vector<unsigned char>& record, std::string& out, std::string& error);
std::string DescribeLot(const TileDataSet& data, int xSize, int ySize);

} // namespace worlddump
