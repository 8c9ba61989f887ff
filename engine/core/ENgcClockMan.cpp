#include "engine/core/ENgcClockMan.h"

#include "platform/os/OS.h"

constinit ENgcClockMan _ngcClockMan;
EClockMan* _pClockMan = &_ngcClockMan;

ENgcClockMan::~ENgcClockMan()
{
    if (_pClockMan == this)
        _pClockMan = nullptr;
}

void ENgcClockMan::Start(EClock* clock)
{
    clock->mLastReading = OSGetTime();
    clock->mSeconds = 0.0f;
}

float ENgcClockMan::GetSec(EClock* clock)
{
    OSTime now = OSGetTime();
    // A clock read before it was started (a static one read before the
    // engine's start) counts from this reading: the time base's own value
    // is no time that passed, and its low half would add anything from 0
    // to half a minute depending on the hour the game was started.
    if (clock->mLastReading == 0)
    {
        clock->mLastReading = now;
        return clock->mSeconds;
    }
    auto elapsed =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(clock->mLastReading));
    if (elapsed < 0)
        elapsed = 0;
    clock->mSeconds += static_cast<float>(static_cast<std::uint32_t>(elapsed)) * (1.0f / OS_TIMER_CLOCK);
    clock->mLastReading = now;
    return clock->mSeconds;
}
