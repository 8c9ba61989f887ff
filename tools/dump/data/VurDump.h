// A UI movie's image and constant file as the player reads them: the
// header, every character, frame and control, and every action stream
// disassembled with its constants; or the checker's refusal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vurdump
{

// False, with the checker's reason, when the player would refuse the movie.
bool DescribeMovie(const std::vector<std::uint8_t>& image, const std::vector<std::uint8_t>& constants, std::string& out,
                   std::string& error);

} // namespace vurdump
