// A fixed-size queue of word-sized messages (usually pointers) between
// threads, over a preallocated ring: no allocation after Create.
#pragma once

#include "foundation/thread/ESyncObject.h"

#include <cstdint>

class EMsgQueue
{
public:
    // Pointer-sized, so that a pointer can travel as a message.
    using Message = std::uintptr_t;

    EMsgQueue() = default;
    ~EMsgQueue();
    EMsgQueue(const EMsgQueue&) = delete;
    EMsgQueue& operator=(const EMsgQueue&) = delete;

    bool Create(int capacity);
    void Destroy();
    // Waits for a free slot when `wait`; otherwise fails at once on a full queue.
    bool Send(Message message, bool wait);
    // Waits for a message when `wait`; otherwise fails at once on an empty
    // queue. `message` may be null to drop the message.
    bool Receive(Message* message, bool wait);
    int GetCount() const;
    bool IsEmpty() const { return GetCount() == 0; }
    bool IsCreated() const { return mSlotCount != 0; }

private:
    ESemaphore mFreeSlots;
    ESemaphore mMessages;
    int mWriteIndex = 0;
    int mReadIndex = 0;
    int mSlotCount = 0; // capacity + 1; 0 while not created
    Message* mpRing = nullptr;
    bool mOwnsRing = false;
};
