// Where each frame's wall time went, for a run that asks (tavs
// --frame-times FILE). The game's loop marks the end of each part of its
// frame; the graphics back end counts the programs and textures it had to
// make, which a frame pays for when they are first used. Nothing is kept
// while recording is off, so the marks cost a run that does not ask nothing
// but a load of one flag.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class OSFramePhase : std::uint8_t
{
    kDrawWait,  // the graphics processor finishing the frame before
    kLoads,     // the background thread finishing what the frame before posted
    kPresent,   // the retraces, the presented frame handed to its sinks
    kMovie,     // a playing movie's decoding
    kUi,        // the UI player's update
    kGame,      // the state machines: the flow, the house's tick and its drawing
    kStreaming, // the streamer's main-thread step
    kAudio,     // the sound front end
    kDraw,      // the shaders' update and the frame's draw lists
    kEnd,       // the frame's end: the display copy sent to the processor
    kCount
};

enum class OSFrameFirstUse : std::uint8_t
{
    kProgram,
    kTexture,
    kCount
};

struct OSFrameTime
{
    std::uint32_t frame = 0;
    double seconds = 0.0;
    double phases[static_cast<int>(OSFramePhase::kCount)] = {};
    std::uint32_t firstUses[static_cast<int>(OSFrameFirstUse::kCount)] = {};
};

// Starts (clearing what was kept) or stops keeping frame times.
void OSHostRecordFrameTimes(bool on);
// Closes the frame begun before, if any, and begins frame `frame`.
void OSHostFrameBegins(std::uint32_t frame);
// The wall time since the frame began or since its last mark goes to
// `phase` (on the frame's own thread).
void OSHostFramePhaseEnds(OSFramePhase phase);
// A program or texture made for its first use (on any thread); it counts
// against the frame that is running.
void OSHostFrameFirstUse(OSFrameFirstUse use);
// The frames closed so far.
std::vector<OSFrameTime> OSHostFrameTimes();

// The text a run writes and a bench reads back: a header naming the
// columns, then one line a frame (its number, then milliseconds: the
// frame, each phase; then the first uses).
std::string OSFrameTimesText(const std::vector<OSFrameTime>& frames);
// False, saying which line and what it held, for a text that is not one
// OSFrameTimesText writes.
bool OSParseFrameTimes(const std::string& text, std::vector<OSFrameTime>& frames, std::string& error);

// The frame-time distribution of a run: the median, the 99th percentile,
// the worst, and the worst of the frames that began once the run had
// played `settleSeconds`.
struct OSFrameTimeSummary
{
    std::size_t frames = 0;
    double median = 0.0;
    double p99 = 0.0;
    double worst = 0.0;
    std::size_t settledFrom = 0; // index of the first settled frame
    double settledWorst = 0.0;
};
OSFrameTimeSummary OSSummariseFrameTimes(const std::vector<OSFrameTime>& frames, double settleSeconds);
