#include "tools/dump/DumpText.h"

#include <cstdarg>
#include <cstdio>

namespace dumptext
{

void Append(std::string& out, const char* format, ...)
{
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    out += line;
}

std::string Printable(const unsigned short* text)
{
    std::string out;
    for (; text && *text; ++text)
        out += *text >= 32 && *text < 127 ? static_cast<char>(*text) : '?';
    return out;
}

} // namespace dumptext
