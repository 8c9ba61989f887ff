// Host stand-in for the console's audio interface: the output end of the
// audio pipeline and the clock that paces it.
//
// The hardware plays one audio frame of stereo 16-bit samples at a time and
// raises an interrupt when it needs the next; here the frame clock is a host
// thread that calls the registered frame callback once every frame period,
// with interrupts disabled, as that interrupt would. The callback fills the
// frame (the voice mixer does, see platform/ax) and hands it back through
// AIHostSubmitFrame.
//
// Where the samples go is the host's choice: nowhere (the default, a
// headless run), or a WAV file. Tests switch the clock to manual and step it
// frame by frame, so that what they hear does not depend on scheduling.
#pragma once

#include <cstdint>
#include <string>

inline constexpr std::uint32_t AI_SAMPLE_RATE = 32000;
// Stereo sample pairs per audio frame: 5 ms.
inline constexpr std::uint32_t AI_FRAME_SAMPLES = 160;

using AIDMACallback = void (*)();

// Starts the frame clock (a host thread, unless the clock is manual). The
// console takes a stack for its audio thread; the host ignores it. Later
// calls do nothing.
void AIInit(void* stack);
bool AICheckInit();
// The callback that fills each frame; returns the previous one.
AIDMACallback AIRegisterDMACallback(AIDMACallback callback);

// ---------------------------------------------------------------------------
// Host controls

// Called by the frame callback with the frame's AI_FRAME_SAMPLES pairs
// (left, right interleaved). A frame without a submission is silence.
void AIHostSubmitFrame(const std::int16_t* interleaved);
// The frame being built, for a callback chained after the one that
// submitted it (a movie's sound adds itself there); silence when nothing was
// submitted yet. Null outside the frame callback. Interrupts disabled.
std::int16_t* AIHostGetFrame();

// Every played frame is handed to this sink (platform/host), with
// interrupts disabled; null: none. Answers the sink it replaces, which the
// caller may then finish: no frame reaches it any more.
class AudioSink;
AudioSink* AIHostSetAudioSink(AudioSink* sink);

// A manual clock runs no thread: frames happen only in AIHostStepFrames,
// which runs the callback `count` times on the calling thread. Switching
// back to the real-time clock starts the thread again when AIInit has run.
void AIHostSetManualClock(bool manual);
void AIHostStepFrames(int count);
// Frames played since start-up.
std::uint64_t AIHostGetFrameCount();
// Stops the clock thread, forgets AIInit, the callback and the sink, and
// returns to the real-time clock (which starts at the next AIInit).
void AIHostReset();
