// The wishes resource as the game reads it: its header, every event, the
// lifetime wishes, each tree with its nodes and children, and the icon
// tables.
#pragma once

#include <string>
#include <vector>

namespace wishesdump
{

// False, with the reader's reason, when the resource is refused.
bool DescribeWishes(const std::vector<unsigned char>& bytes, std::string& out, std::string& error);

} // namespace wishesdump
