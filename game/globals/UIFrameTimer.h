// How the UI player reads time: the milliseconds its last frame took, read
// from an engine clock at the start of each UI frame. A frame longer than
// half a second, or a clock that went backwards, counts as no time at all,
// so that a load or a pause never makes the interface jump.
#pragma once

#include <cstdint>

struct EClock;

// Starts the clock and takes its first reading; 1.
int Timer_Init(EClock* clock);
void Timer_StartFrame();
// 0 until the first frame was started.
std::uint32_t Timer_GetTicks();
