// The home menu's files of "DATA/HomeButton2" as the menu reads them: a
// layout archive's buttons, or the icon texture's size and format.
#pragma once

#include <string>
#include <vector>

namespace homemenudump
{

// False, with the reader's reason, when the menu would refuse the file.
bool DescribeHomeMenuFile(const std::vector<unsigned char>& bytes, std::string& out, std::string& error);

} // namespace homemenudump
