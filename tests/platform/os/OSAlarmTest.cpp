/*
 * Checks when alarms fire, in what order, and that cancelled ones do not, then that waits keep
 * their length under a virtual time base. CountRun, the usual handler, finds its Record through
 * the alarm's user data and signals a semaphore on which the test waits. The semaphore and the
 * user data must therefore be set before the alarm is armed.
 */
#include "platform/os/OS.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{

// Shared between a test and its alarm handler, hence the atomics. It must outlive the alarm, and
// done needs OSInitSemaphore before use.
struct Record
{
    std::atomic<int> runs{0};
    std::atomic<bool> interruptsDisabled{false};
    OSSemaphore done;
};

// Signals last, so a test that wakes from the wait finds the flag and the count already written.
void CountRun(OSAlarm* alarm)
{
    auto* record = static_cast<Record*>(OSGetAlarmUserData(alarm));
    record->interruptsDisabled = OSInterruptsDisabled();
    record->runs.fetch_add(1);
    OSSignalSemaphore(&record->done);
}

TEST(OSAlarm, FiresOnceWithInterruptsDisabled)
{
    Record record;
    OSInitSemaphore(&record.done, 0);
    OSAlarm alarm;
    OSCreateAlarm(&alarm);
    OSSetAlarmUserData(&alarm, &record);
    OSTime before = OSGetTime();
    OSSetAlarm(&alarm, OSMillisecondsToTicks(5), CountRun);
    OSWaitSemaphore(&record.done);
    EXPECT_GE(OSGetTime() - before, OSMillisecondsToTicks(5));
    // Six times the alarm's delay, so that a wrong second firing would have time to be counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(record.runs.load(), 1);
    EXPECT_TRUE(record.interruptsDisabled.load());
}

TEST(OSAlarm, CancelledAlarmNeverFires)
{
    Record record;
    OSInitSemaphore(&record.done, 0);
    OSAlarm alarm;
    OSCreateAlarm(&alarm);
    OSSetAlarmUserData(&alarm, &record);
    OSSetAlarm(&alarm, OSMillisecondsToTicks(20), CountRun);
    OSCancelAlarm(&alarm);
    // Waits well past the 20 ms at which the alarm would have fired.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(record.runs.load(), 0);
}

TEST(OSAlarm, EarlierAlarmFiresFirst)
{
    struct Order
    {
        std::atomic<int> next{0};
        int slot[2] = {-1, -1};
        OSSemaphore done;
    } order;
    OSInitSemaphore(&order.done, 0);
    // The handler is passed as a plain function, so the lambda cannot capture; it reaches the
    // local order through this static pointer.
    static Order* sOrder = nullptr;
    sOrder = &order;
    auto handler = [](OSAlarm* alarm) {
        // Each run takes the next slot, so the slots list the alarms' numbers in the order they
        // fired.
        int position = sOrder->next.fetch_add(1);
        sOrder->slot[position] = static_cast<int>(reinterpret_cast<std::intptr_t>(OSGetAlarmUserData(alarm)));
        OSSignalSemaphore(&sOrder->done);
    };
    OSAlarm late, early;
    OSCreateAlarm(&late);
    OSCreateAlarm(&early);
    OSSetAlarmUserData(&late, reinterpret_cast<void*>(2));
    OSSetAlarmUserData(&early, reinterpret_cast<void*>(1));
    // The later alarm is armed first, so firing in arming order would give 2, 1 and fail.
    OSSetAlarm(&late, OSMillisecondsToTicks(30), handler);
    OSSetAlarm(&early, OSMillisecondsToTicks(5), handler);
    // One wait for each alarm: both must have run before the slots are read and order goes away.
    OSWaitSemaphore(&order.done);
    OSWaitSemaphore(&order.done);
    EXPECT_EQ(order.slot[0], 1);
    EXPECT_EQ(order.slot[1], 2);
}

TEST(OSAlarm, AnAlarmArmedAfterAnEarlierOneLeavesBothOnTime)
{
    Record early, late;
    OSInitSemaphore(&early.done, 0);
    OSInitSemaphore(&late.done, 0);
    OSAlarm first, second;
    OSCreateAlarm(&first);
    OSCreateAlarm(&second);
    OSSetAlarmUserData(&first, &early);
    OSSetAlarmUserData(&second, &late);
    OSTime before = OSGetTime();
    OSSetAlarm(&first, OSMillisecondsToTicks(5), CountRun);
    OSSetAlarm(&second, OSMillisecondsToTicks(25), CountRun);
    OSWaitSemaphore(&early.done);
    // The second alarm is due about 20 ms after the first, so it should not have run yet.
    EXPECT_EQ(late.runs.load(), 0) << "the later alarm ran with the earlier";
    OSWaitSemaphore(&late.done);
    EXPECT_GE(OSGetTime() - before, OSMillisecondsToTicks(25));
}

// Under a virtual time base the frame's time stands still between frames;
// a wait begun long after the last frame must still last its own length.
class VirtualTimeWaits : public ::testing::Test
{
protected:
    // The 60 ms pause is longer than the 20 ms waits in the tests. A deadline counted from the
    // frame's frozen time would already be 40 ms past, and the wait would end at once.
    void SetUp() override
    {
        OSHostSetVirtualTime(true);
        // No frame moves the time for a while, as in a long frame.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    void TearDown() override { OSHostSetVirtualTime(false); }

    static std::chrono::milliseconds Since(std::chrono::steady_clock::time_point start)
    {
        // Measured on the host's steady clock, which virtual time does not stop. The cast drops
        // fractions, so a result of 20 means 20 full milliseconds passed.
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    }
};

TEST_F(VirtualTimeWaits, AnAlarmArmedLateInAFrameIsNotDueAtOnce)
{
    Record record;
    OSInitSemaphore(&record.done, 0);
    OSAlarm alarm;
    OSCreateAlarm(&alarm);
    OSSetAlarmUserData(&alarm, &record);
    auto start = std::chrono::steady_clock::now();
    OSSetAlarm(&alarm, OSMillisecondsToTicks(20), CountRun);
    OSWaitSemaphore(&record.done);
    EXPECT_GE(Since(start).count(), 20);
}

TEST_F(VirtualTimeWaits, ASleepBegunLateInAFrameLastsItsLength)
{
    auto start = std::chrono::steady_clock::now();
    OSSleepTicks(OSMillisecondsToTicks(20));
    EXPECT_GE(Since(start).count(), 20);
}

} // namespace
