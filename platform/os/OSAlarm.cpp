#include "platform/os/OSInternal.h"

#include <condition_variable>
#include <mutex>
#include <new>

#include <pthread.h>

namespace
{

// One host thread plays the decrementer interrupt: it sleeps until the
// earliest armed alarm is due and runs handlers with interrupts disabled.
// The armed list is intrusive so that arming never allocates.
struct AlarmQueue
{
    std::mutex mutex;
    std::condition_variable changed;
    OSAlarm* head = nullptr;
    OSAlarm* running = nullptr;
    bool started = false;
    pthread_t thread{};
};

AlarmQueue& Queue()
{
    alignas(AlarmQueue) static unsigned char storage[sizeof(AlarmQueue)];
    static AlarmQueue* queue = new (storage) AlarmQueue;
    return *queue;
}

thread_local bool tOnAlarmThread = false;

void Unlink(AlarmQueue& queue, OSAlarm* alarm)
{
    for (OSAlarm** link = &queue.head; *link; link = &(*link)->next)
    {
        if (*link == alarm)
        {
            *link = alarm->next;
            break;
        }
    }
    alarm->next = nullptr;
    alarm->armed = false;
}

void InsertSorted(AlarmQueue& queue, OSAlarm* alarm)
{
    OSAlarm** link = &queue.head;
    while (*link && (*link)->fireTime <= alarm->fireTime)
        link = &(*link)->next;
    alarm->next = *link;
    *link = alarm;
    alarm->armed = true;
}

} // namespace

void os_detail::WakeAlarms()
{
    AlarmQueue& queue = Queue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    queue.changed.notify_all();
}

namespace
{

void* AlarmThread(void*)
{
    tOnAlarmThread = true;
    AlarmQueue& queue = Queue();
    for (;;)
    {
        {
            std::unique_lock<std::mutex> lock(queue.mutex);
            while (!queue.head || queue.head->fireTime > os_detail::AlarmNow())
            {
                if (!queue.head)
                    queue.changed.wait(lock);
                else
                    queue.changed.wait_until(lock, os_detail::TimeToSteady(queue.head->fireTime));
            }
        }
        // The interrupt lock comes first and the queue lock second, so that a
        // thread cancelling an alarm with interrupts disabled can never find
        // its handler half run.
        OSDisableInterrupts();
        {
            std::unique_lock<std::mutex> lock(queue.mutex);
            while (queue.head && queue.head->fireTime <= os_detail::AlarmNow())
            {
                OSAlarm* alarm = queue.head;
                Unlink(queue, alarm);
                queue.running = alarm;
                OSAlarmHandler handler = alarm->handler;
                lock.unlock();
                if (handler)
                    handler(alarm);
                lock.lock();
                queue.running = nullptr;
                queue.changed.notify_all();
            }
        }
        OSRestoreInterrupts(true);
    }
    return nullptr;
}

void StartAlarmThread(AlarmQueue& queue)
{
    if (queue.started)
        return;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    int error = pthread_create(&queue.thread, &attr, AlarmThread, nullptr);
    pthread_attr_destroy(&attr);
    if (error != 0)
        OSPanic(__FILE__, __LINE__, "the host refused the alarm thread (error %d)", error);
    queue.started = true;
}

} // namespace

void OSCreateAlarm(OSAlarm* alarm)
{
    alarm->handler = nullptr;
    alarm->fireTime = 0;
    alarm->userData = nullptr;
    alarm->next = nullptr;
    alarm->armed = false;
}

void OSSetAlarm(OSAlarm* alarm, OSTime ticks, OSAlarmHandler handler)
{
    AlarmQueue& queue = Queue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    if (alarm->armed)
        Unlink(queue, alarm);
    alarm->handler = handler;
    // Counted from the clock the alarm thread compares with: under a virtual
    // time base the frame's own time is behind it, and an alarm armed late
    // in a frame would be due at once (a thread re-arming its alarm would
    // spin until the next frame).
    alarm->fireTime = os_detail::AlarmNow() + (ticks > 0 ? ticks : 0);
    InsertSorted(queue, alarm);
    StartAlarmThread(queue);
    // The alarm thread sleeps until the earliest alarm; one that does not
    // come first changes nothing it waits for. Waking it for every arming
    // costs a round trip per sleep of every thread that sleeps on an alarm.
    if (queue.head == alarm)
        queue.changed.notify_all();
}

void OSCancelAlarm(OSAlarm* alarm)
{
    AlarmQueue& queue = Queue();
    std::unique_lock<std::mutex> lock(queue.mutex);
    if (alarm->armed)
        Unlink(queue, alarm);
    if (!tOnAlarmThread)
        queue.changed.wait(lock, [&] { return queue.running != alarm; });
}

void OSSetAlarmUserData(OSAlarm* alarm, void* data)
{
    alarm->userData = data;
}

void* OSGetAlarmUserData(const OSAlarm* alarm)
{
    return alarm->userData;
}
