/*
 * Diagnostics go to stderr by three routes: reports print only while an atomic switch, off at
 * start, is on; faults ignore that switch; a panic prints and then aborts the process.
 */
#include "platform/os/OS.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

namespace
{
std::atomic<bool> gReportEnabled{false};

std::mutex gFaultLock;
// Built on first use, so a fault reported during static initialisation still finds a constructed
// set.
std::set<std::string>& FaultsSeen()
{
    static std::set<std::string> seen;
    return seen;
}
} // namespace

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

void OSHostReportFault(const char* text)
{
    if (!text || !*text)
        return;
    std::lock_guard<std::mutex> guard(gFaultLock);
    // A text already in the set is dropped, so a fault repeated every frame prints once.
    if (!FaultsSeen().insert(text).second)
        return;
    std::fputs(text, stderr);
    std::fflush(stderr);
}
