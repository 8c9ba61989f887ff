// Interim front ends over the host's formatter, so that callers can be
// written against the final interface while the formatting core is built.
#include "foundation/Printf.h"

#include "platform/os/OS.h"

#include <cstdio>

int Vsnprintf(char* buffer, unsigned long size, const char* format, va_list arguments)
{
    return std::vsnprintf(buffer, size, format, arguments);
}

int Snprintf(char* buffer, unsigned long size, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    int result = Vsnprintf(buffer, size, format, arguments);
    va_end(arguments);
    return result;
}

int Vsprintf(char* buffer, const char* format, va_list arguments)
{
    return Vsnprintf(buffer, 0x7FFFFFFF, format, arguments);
}

int Sprintf(char* buffer, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    int result = Vsprintf(buffer, format, arguments);
    va_end(arguments);
    return result;
}

int Printf(const char* format, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    int result = Vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    if (result >= 1)
        OSReport("%s", text);
    return result;
}
