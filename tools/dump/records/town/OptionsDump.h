// The options file beside the saves, read by the game's own rules and
// described one entry a line, by section, with a note where the file is not
// the size the game writes.
#pragma once

#include <string>
#include <vector>

std::string DescribeOptionsFile(const std::vector<unsigned char>& bytes);
