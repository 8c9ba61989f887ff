// The town's waypoint graph as the game reads it: every waypoint in name
// order with its position, kinds and links.
#pragma once

#include <string>
#include <vector>

namespace waypointsdump
{

// False, with the reader's reason, when the graph does not read whole.
bool DescribeWaypoints(const std::vector<unsigned char>& bytes, std::string& out, std::string& error);
// The kind bits by name, "none" for none.
std::string KindNames(unsigned char kinds);

} // namespace waypointsdump
