// A timed sleep on a semaphore that a one-shot alarm releases.
#pragma once

#include "foundation/thread/ESyncObject.h"

class ESleep
{
public:
    ESleep();
    ~ESleep();
    ESleep(const ESleep&) = delete;
    ESleep& operator=(const ESleep&) = delete;

    // Blocks the calling thread for about that many milliseconds.
    void Sleep(unsigned int milliseconds);

private:
    static void AlarmHandler(OSAlarm* alarm);

    ESemaphore mSemaphore;
    OSAlarm mAlarm;
};
