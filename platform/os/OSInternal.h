// Shared by the pieces of the host OS layer; never included outside it.
#pragma once

#include "platform/os/OS.h"

#include <chrono>

namespace os_detail
{

// Thrown by OSExitThread and by a cancelled thread's next wait; caught by the
// thread's entry trampoline, so the thread's stack unwinds as it ends.
struct ThreadExitUnwind
{
    void* value;
};

// While alive, the calling thread does not hold the interrupt lock; the lock
// is taken back on destruction. Used round every host block, so that a
// thread waiting with interrupts disabled does not stop the rest of the
// machine, just as a console thread switch restores the next thread's mask.
class InterruptRelease
{
public:
    InterruptRelease();
    ~InterruptRelease();
    InterruptRelease(const InterruptRelease&) = delete;
    InterruptRelease& operator=(const InterruptRelease&) = delete;

private:
    bool mHeld;
};

// Throws ThreadExitUnwind when the calling thread has been cancelled, and
// blocks while a suspension of it is pending.
void ThreadCheckpoint(OSThread* self);

std::chrono::steady_clock::time_point TimeToSteady(OSTime time);
// The time alarms are due by: the time base, or under a virtual one the
// virtual time plus the host time since it last moved.
OSTime AlarmNow();
// Has the alarm thread look again at its earliest alarm (the virtual time
// base moved).
void WakeAlarms();

// Wakes every thread asleep on the semaphore, so that each looks again at
// what it waits for (its cancellation, say).
void WakeSemaphoreSleepers(OSSemaphore* sem);

} // namespace os_detail
