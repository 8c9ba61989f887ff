/*
 * Passes messages through a ring guarded by two counting semaphores, one for free slots and one
 * for waiting messages. Send takes a free slot and releases a message; Receive does the reverse,
 * so a full or empty ring is caught before an index moves.
 */
#include "foundation/thread/EMsgQueue.h"

#include "foundation/memory/QZHeap.h"

EMsgQueue::~EMsgQueue()
{
    if (mSlotCount != 0)
        Destroy();
}

bool EMsgQueue::Create(int capacity)
{
    if (capacity <= 0)
        return false;
    // The spare slot keeps a full ring's indices apart; if they met, GetCount would report 0.
    auto* ring =
        static_cast<Message*>(MainHeap()->MallocWrapper(static_cast<unsigned long>(capacity + 1) * sizeof(Message), 0));
    if (!ring)
        return false;
    if (!mFreeSlots.Create(capacity, capacity) || !mMessages.Create(capacity, 0))
    {
        mFreeSlots.Destroy();
        mMessages.Destroy();
        MainHeap()->Free(ring);
        return false;
    }
    mpRing = ring;
    mOwnsRing = true;
    mWriteIndex = 0;
    mReadIndex = 0;
    mSlotCount = capacity + 1;
    return true;
}

void EMsgQueue::Destroy()
{
    mSlotCount = 0;
    mFreeSlots.Destroy();
    mMessages.Destroy();
    if (mOwnsRing)
        MainHeap()->Free(mpRing);
    mpRing = nullptr;
    mOwnsRing = false;
}

bool EMsgQueue::Send(Message message, bool wait)
{
    if (!mFreeSlots.Acquire(wait ? kWaitForever : 0))
        return false;
    // Several senders can be past the semaphore at once, so storing and advancing must not be
    // interrupted.
    bool enabled = OSDisableInterrupts();
    mpRing[mWriteIndex] = message;
    mWriteIndex = (mWriteIndex + 1) % mSlotCount;
    OSRestoreInterrupts(enabled);
    // Released after the store, so a woken receiver finds the message in place.
    mMessages.Release();
    return true;
}

bool EMsgQueue::Receive(Message* message, bool wait)
{
    if (!mMessages.Acquire(wait ? kWaitForever : 0))
        return false;
    bool enabled = OSDisableInterrupts();
    if (message)
        *message = mpRing[mReadIndex];
    mReadIndex = (mReadIndex + 1) % mSlotCount;
    OSRestoreInterrupts(enabled);
    mFreeSlots.Release();
    return true;
}

int EMsgQueue::GetCount() const
{
    bool enabled = OSDisableInterrupts();
    int count = mWriteIndex - mReadIndex;
    OSRestoreInterrupts(enabled);
    // The write index may have wrapped: with 5 slots, write 1 and read 4 give -3 + 5 = 2.
    if (count < 0)
        count += mSlotCount;
    return count;
}
