/*
 * Masking interrupts means holding one process-wide mutex, and a per-thread flag records whether
 * the caller holds it. Disable and restore both return the state before the call, so nested pairs
 * unwind properly when each restore is given its own disable's result.
 */
#include "platform/os/OSInternal.h"

#include <mutex>
#include <new>

namespace
{

// Never destroyed: detached host threads may still mask interrupts while the
// program's statics are torn down.
std::mutex& InterruptMutex()
{
    alignas(std::mutex) static unsigned char storage[sizeof(std::mutex)];
    static std::mutex* mutex = new (storage) std::mutex;
    return *mutex;
}

thread_local bool tInterruptsDisabled = false;

} // namespace

bool OSDisableInterrupts()
{
    // A nested disable has to return here, because locking this non-recursive mutex twice on one
    // thread would deadlock.
    if (tInterruptsDisabled)
        return false;
    InterruptMutex().lock();
    tInterruptsDisabled = true;
    return true;
}

bool OSRestoreInterrupts(bool enabled)
{
    bool wasEnabled = !tInterruptsDisabled;
    if (enabled && tInterruptsDisabled)
    {
        tInterruptsDisabled = false;
        InterruptMutex().unlock();
    }
    return wasEnabled;
}

bool OSEnableInterrupts()
{
    return OSRestoreInterrupts(true);
}

bool OSInterruptsDisabled()
{
    return tInterruptsDisabled;
}

namespace os_detail
{

InterruptRelease::InterruptRelease() : mHeld(tInterruptsDisabled)
{
    if (mHeld)
        OSRestoreInterrupts(true);
}

InterruptRelease::~InterruptRelease()
{
    if (mHeld)
        OSDisableInterrupts();
}

} // namespace os_detail
