// The options block at the start of a save (or a block on its own), printed
// through the game's own reader: its header, whether it is taken, and the
// record it holds.
#pragma once

#include <string>
#include <vector>

// The text, and whether the game takes the block.
std::string DescribeOptionsBlock(const std::vector<unsigned char>& bytes, bool* taken);
