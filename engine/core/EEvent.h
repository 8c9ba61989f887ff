// An unsignalled counting event: each release signals once (up to the
// maximum pending), each wait consumes one signal.
#pragma once

#include "foundation/thread/ESyncObject.h"

class EEvent : public ESemaphore
{
public:
    explicit EEvent(int maximum) { Create(maximum, 0); }
    ~EEvent() override { Destroy(); }

    // Waits without limit when `forever`, otherwise only takes a pending
    // signal; answers whether a signal was taken.
    bool Wait(bool forever) { return Acquire(forever ? kWaitForever : 0); }
};
