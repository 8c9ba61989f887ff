// 16-bit text for the string and stream tests, from and back to ASCII.
#pragma once

#include <string>
#include <vector>

namespace widetest
{

// 16-bit text from ASCII, terminated.
inline std::vector<unsigned short> Wide(const char* text)
{
    std::vector<unsigned short> wide;
    for (; *text; ++text)
        wide.push_back(static_cast<unsigned char>(*text));
    wide.push_back(0);
    return wide;
}

// Terminated 16-bit text as 8-bit characters; none for no text.
inline std::string Narrow(const unsigned short* text)
{
    std::string narrow;
    for (; text && *text; ++text)
        narrow.push_back(static_cast<char>(*text));
    return narrow;
}

} // namespace widetest
