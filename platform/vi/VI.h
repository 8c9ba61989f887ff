// Host stand-in for the console's video interface: a retrace that ticks from
// the host clock, retrace callbacks run as interrupts would (with interrupts
// disabled), and a frame buffer that becomes the shown one at the retrace
// after it was flushed.
#pragma once

#include <cstdint>

using VIRetraceCallback = void (*)(std::uint32_t retraceCount);

struct GXRenderModeObj;

inline constexpr std::uint32_t VI_SCAN_INTERLACED = 0;
inline constexpr std::uint32_t VI_SCAN_NON_INTERLACED = 1;
inline constexpr std::uint32_t VI_SCAN_PROGRESSIVE = 2;

// Starts the retrace. Safe to call more than once.
void VIInit();
void VIConfigure(const GXRenderModeObj* renderMode);
void VISetBlack(bool black);
bool VIIsBlack();
std::uint32_t VIGetScanMode();
void VISetNextFrameBuffer(void* frameBuffer);
// The frame buffer set last is shown from the next retrace on.
void VIFlush();
void* VIGetCurrentFrameBuffer();
// Blocks until the next retrace has happened.
void VIWaitForRetrace();
std::uint32_t VIGetRetraceCount();
// Each returns the callback it replaces.
VIRetraceCallback VISetPreRetraceCallback(VIRetraceCallback callback);
VIRetraceCallback VISetPostRetraceCallback(VIRetraceCallback callback);

// Host: the time between retraces in time-base ticks (default 1/60 s). A
// headless run may shorten it to run frames faster than real time.
void VIHostSetRetraceInterval(std::int64_t ticks);
std::int64_t VIHostGetRetraceInterval();
