// The buffer front ends of the formatting core and the debug print.
#include "foundation/text/Printf.h"

#include "platform/os/OS.h"

int Vsnprintf(char* buffer, unsigned long size, const char* format, va_list arguments)
{
    SnprintfContext8 context;
    context.buffer = buffer;
    context.capacity = size;
    int result = VprintfCore8(StringWriter8, &context, format, arguments);
    if (buffer != nullptr && size != 0 && result >= 0)
    {
        // The writer stores at most size bytes while result counts the complete output, so the
        // terminator goes after a text that fits and over the last byte of one that was cut: with
        // size 8, a result of 3 clears buffer[3] and a result of 10 clears buffer[7].
        unsigned long end = static_cast<unsigned long>(result) < size ? static_cast<unsigned long>(result) : size - 1;
        buffer[end] = 0;
    }
    return result;
}

int Vsnprintf8(char* buffer, unsigned long size, const char* format, va_list arguments)
{
    return Vsnprintf(buffer, size, format, arguments);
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
    // The limit does not reflect the real buffer, so the caller must have room for the complete
    // output and its terminator.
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

int FaultPrintf(const char* format, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    int result = Vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    if (result >= 1)
        OSHostReportFault(text);
    return result;
}

int Printf(const char* format, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    int result = Vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    // The finished text is passed as an argument, so a '%' in it is not parsed a second time. An
    // empty or failed result prints nothing.
    if (result >= 1)
        OSReport("%s", text);
    return result;
}
