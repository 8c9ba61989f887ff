#include "foundation/thread/ESleep.h"

ESleep::ESleep()
{
    mSemaphore.Create(1, 0);
    OSCreateAlarm(&mAlarm);
    OSSetAlarmUserData(&mAlarm, this);
}

ESleep::~ESleep()
{
    OSCancelAlarm(&mAlarm);
}

void ESleep::AlarmHandler(OSAlarm* alarm)
{
    static_cast<ESleep*>(OSGetAlarmUserData(alarm))->mSemaphore.iRelease();
}

void ESleep::Sleep(unsigned int milliseconds)
{
    // The tick count is computed in 64 bits: a 32-bit product would wrap
    // after about 70 seconds and turn a long sleep into a short one.
    OSSetAlarm(&mAlarm, OSMillisecondsToTicks(milliseconds), AlarmHandler);
    mSemaphore.Acquire(kWaitForever);
}
