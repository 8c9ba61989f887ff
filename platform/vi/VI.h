// Host stand-in for the console's video interface: a retrace that ticks from
// the host clock, retrace callbacks run as interrupts would (with interrupts
// disabled), and a frame buffer that becomes the shown one at the retrace
// after it was flushed.
#pragma once

#include <cstdint>

using VIRetraceCallback = void (*)(std::uint32_t retraceCount);

// A video mode: the sizes of the embedded frame buffer the graphics
// processor draws into, of the external frame buffer the video shows, and of
// the picture on the screen.
struct GXRenderModeObj
{
    std::uint32_t tvMode = 0; // VI_TV_*
    std::uint16_t fbWidth = 640;
    std::uint16_t efbHeight = 480;
    std::uint16_t xfbHeight = 480;
    std::uint16_t viXOrigin = 40;
    std::uint16_t viYOrigin = 0;
    std::uint16_t viWidth = 640;
    std::uint16_t viHeight = 480;
    std::uint32_t scanMode = 2; // VI_SCAN_*
    // How the processor copies the picture out: field mode, anti-aliasing,
    // its sample pattern and the vertical filter's seven coefficients.
    std::uint32_t fieldRendering = 0;
    std::uint8_t aa = 0;
    std::uint8_t samplePattern[12][2] = {{6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6},
                                         {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}};
    std::uint8_t vfilter[7] = {0, 0, 21, 22, 21, 0, 0};
};

inline constexpr std::uint32_t VI_TV_NTSC = 0;
inline constexpr std::uint32_t VI_TV_PAL = 1;
inline constexpr std::uint32_t VI_TV_EURGB60 = 5;

inline constexpr std::uint32_t VI_SCAN_INTERLACED = 0;
inline constexpr std::uint32_t VI_SCAN_NON_INTERLACED = 1;
inline constexpr std::uint32_t VI_SCAN_PROGRESSIVE = 2;

// External frame buffers hold YUV 4:2:2 pictures: one 16-bit unit a pixel,
// in host byte order, luma in the high byte and chroma in the low byte; even
// pixels carry Cb and odd pixels Cr. Rows are the mode's fbWidth rounded up
// to 16 pixels. Black is luma 16 with chroma 128 (0x1080).
inline constexpr std::uint16_t VI_XFB_BLACK = 0x1080;
constexpr std::uint32_t VIPadFrameBufferWidth(std::uint32_t width)
{
    return (width + 15u) & ~15u;
}

// Starts the retrace. Safe to call more than once.
void VIInit();
// Takes the mode the picture is shown in; a null mode is ignored.
void VIConfigure(const GXRenderModeObj* renderMode);
// The mode last configured (640 x 480 progressive before any).
const GXRenderModeObj& VIGetConfiguredMode();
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

// Host: writes a YUV 4:2:2 frame buffer of the given size as an RGB PNG file.
// False, with the file removed, when it cannot be written.
bool VIHostWriteFramePNG(const void* frameBuffer, std::uint32_t width, std::uint32_t height, const char* path);

// Host: the time between retraces in time-base ticks (default 1/60 s). A
// headless run may shorten it to run frames faster than real time.
void VIHostSetRetraceInterval(std::int64_t ticks);
std::int64_t VIHostGetRetraceInterval();
// Every frame buffer flushed while the screen is not black is handed to
// this sink (platform/host), with the configured mode's size, on the
// flushing thread. Null: none.
class VideoSink;
void VIHostSetVideoSink(VideoSink* sink);
// Host: whether the sink will look at the next frame it is handed (VideoSink::
// Keeps); true with no sink, so that whoever reads a frame buffer directly
// still finds its picture there.
bool VIHostKeepsNextFrame();
// Host test mode: retraces run only on demand. VIHostRunRetrace runs one
// (its callbacks on the caller's thread, with interrupts disabled), and
// VIWaitForRetrace runs one itself instead of waiting.
void VIHostSetManualRetrace(bool manual);
void VIHostRunRetrace();
// Host: the frame clock of a scripted run. On, each game frame is exactly
// two 60 Hz retraces of time, as the game's frame time counts it (the
// renderer's swap needs two retraces since the last): VIHostBeginFrame (the
// engine's frame start) advances the virtual time base by those retraces,
// plays their audio frames on the manual audio clock (each once the disc
// reads queued before it are done), then runs them on the caller's thread;
// with
// `wait` it first waits for the frame's moment on the host clock, without
// it frames run as fast as the host allows. The retrace thread idles, and
// VIWaitForRetrace runs a retrace itself. The frame drawn before must have
// reached its end on the graphics processor first, or its swap waits a
// frame. Off, retraces and sound run on their own threads and the time base
// is the host's. VIHostBeginFrame does nothing then.
void VIHostSetFrameClock(bool on, bool wait);
bool VIHostHasFrameClock();
// The retraces of one frame of the frame clock.
int VIHostGetFrameClockRetraces();
void VIHostBeginFrame();
// Host: the console switches off after this frame: VIHostBeginFrame runs
// the next frame's retraces (which may still show the frame drawn last)
// and then never returns. Cleared by VIHostSetFrameClock.
void VIHostEndFrames();
// Video as a fresh start finds it: 60 Hz retraces, no retrace callbacks, the
// screen black. The retrace thread, once running, keeps running.
void VIHostReset();
