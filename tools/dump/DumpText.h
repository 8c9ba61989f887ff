// The text the dumps are written in.
#pragma once

#include <string>
#include <vector>

namespace dumptext
{

// Appends a printf-formatted line (at most 511 characters) to `out`.
void Append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A zero-ended wide text as ASCII, '?' for every other character.
std::string Printable(const unsigned short* text);

// The version in a record block's header, read in the byte order the block
// says it was converted to; false, with a line saying so, when the block is
// too short for the header.
bool ReadRecordVersion(const std::vector<unsigned char>& block, std::string& out, int& version);

} // namespace dumptext
