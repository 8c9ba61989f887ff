// A prefab house recipe: every record with its byte offset and words, then
// what the game's reader makes of them (footprint, extent, size, price).
#pragma once

#include <string>
#include <vector>

namespace hutrecipedump
{

// False, with the reader's reason, when a record runs past the data; the
// records before it are described.
bool DescribeHutRecipe(const std::vector<unsigned char>& bytes, std::string& out, std::string& error);

} // namespace hutrecipedump
