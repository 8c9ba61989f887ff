#include "platform/os/OS.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace
{
std::atomic<bool> gReportEnabled{false};
}

void OSPanic(const char* file, int line, const char* fmt, ...)
{
    std::fprintf(stderr, "%s:%d: ", file ? file : "?", line);
    va_list args;
    va_start(args, fmt);
    std::vfprintf(stderr, fmt, args);
    va_end(args);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::abort();
}

void OSReport(const char* fmt, ...)
{
    if (!gReportEnabled.load(std::memory_order_relaxed))
        return;
    va_list args;
    va_start(args, fmt);
    std::vfprintf(stderr, fmt, args);
    va_end(args);
}

void OSHostSetReportEnabled(bool enabled)
{
    gReportEnabled.store(enabled);
}

bool OSHostReportEnabled()
{
    return gReportEnabled.load();
}
