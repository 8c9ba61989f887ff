// The text the dumps are written in.
#pragma once

#include <string>

namespace dumptext
{

// Appends a printf-formatted line (at most 511 characters) to `out`.
void Append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A zero-ended wide text as ASCII, '?' for every other character.
std::string Printable(const unsigned short* text);

} // namespace dumptext
