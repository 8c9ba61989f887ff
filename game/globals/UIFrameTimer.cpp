/*
 * Keeps a current and a previous clock reading, in seconds and in milliseconds, and publishes
 * their difference as the length of the frame. Timer_Init must run first, since it supplies the
 * clock; Timer_StartFrame then moves the readings on, and Timer_GetTicks repeats the same answer
 * until the next frame starts.
 */
#include "game/globals/UIFrameTimer.h"

#include "engine/core/EClock.h"

#include <cmath>

namespace
{

EClock* gpClock = nullptr;
float fCurrentTime = 0.0f;
float fPrevTime = 0.0f;
float fFrameTime = 0.0f;
std::uint32_t uCurrentTime = 0;
std::uint32_t uPrevTime = 0;
std::uint32_t uFrameTime = 0;

constexpr float kLongestFrame = 0.5f;

float ReadClock()
{
    return _pClockMan->GetSec(gpClock);
}

// Truncated; a reading that is no number or below zero counts as 0, one
// past the 32 bits as their top, so the conversion is always defined.
std::uint32_t Milliseconds(float seconds)
{
    const double ms = static_cast<double>(seconds) * 1000.0;
    if (!(ms >= 0.0))
        return 0;
    if (ms >= 4294967295.0)
        return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(ms);
}

} // namespace

int Timer_Init(EClock* clock)
{
    gpClock = clock;
    _pClockMan->Start(clock);
    fCurrentTime = ReadClock();
    uCurrentTime = Milliseconds(fCurrentTime);
    fPrevTime = fCurrentTime;
    uPrevTime = uCurrentTime;
    fFrameTime = 0.0f;
    uFrameTime = 0;
    return 1;
}

void Timer_StartFrame()
{
    fPrevTime = fCurrentTime;
    uPrevTime = uCurrentTime;
    fCurrentTime = ReadClock();
    uCurrentTime = Milliseconds(fCurrentTime);
    fFrameTime = fCurrentTime - fPrevTime;
    // Whole readings are subtracted, so truncation does not add up over many frames: 1000.6 ms and
    // 1017.1 ms give 1017 - 1000 = 17.
    uFrameTime = uCurrentTime - uPrevTime;
    // The negated test also catches a difference that is no number.
    if (!(fFrameTime >= 0.0f && fFrameTime <= kLongestFrame))
    {
        // A fresh reading makes the next frame count from here.
        fCurrentTime = fPrevTime = ReadClock();
        uCurrentTime = uPrevTime = Milliseconds(fCurrentTime);
        fFrameTime = 0.0f;
        uFrameTime = 0;
    }
}

std::uint32_t Timer_GetTicks()
{
    return uFrameTime;
}
