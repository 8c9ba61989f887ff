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
    auto elapsed =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(clock->mLastReading));
    if (elapsed < 0)
        elapsed = 0;
    clock->mSeconds += static_cast<float>(static_cast<std::uint32_t>(elapsed)) * (1.0f / OS_TIMER_CLOCK);
    clock->mLastReading = now;
    return clock->mSeconds;
}
