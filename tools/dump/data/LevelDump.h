// A level resource as the level reads it, in either of its forms: its
// versions, update tree, counts, every instance with its record, the lists,
// the mid-lot objects with each progression level, and the masks.
#pragma once

#include <string>
#include <vector>

namespace leveldump
{

// The file form (the disc's bytes) is tried first, then the stream form;
// a form counts only when it reads every byte. False, with the reasons of
// both readers, when neither does.
bool DescribeLevel(const std::vector<unsigned char>& bytes, std::string& out, std::string& error);

} // namespace leveldump
